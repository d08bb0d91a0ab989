#include "platform/store/prefs_store.h"

#include <sqlite3.h>

#include <climits>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/log.h"

namespace mech {
namespace fs = std::filesystem;

namespace {

enum class Kind : int { Int = 0, Text = 1 };

constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, "
    "text_value TEXT) WITHOUT ROWID";
const std::vector<std::string> kColumns = {"key", "kind", "int_value", "text_value"};

std::string ErrorText(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

// One use of a kept statement: bind, step, and always reset so the statement is ready again.
class Use {
 public:
  explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
  ~Use() { sqlite3_reset(statement_); }
  Use& Text(int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty key or text is still a text.
    sqlite3_bind_text64(statement_, index, text.data() != nullptr ? text.data() : "", text.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
    return *this;
  }
  Use& Int(int index, int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  int Step() { return sqlite3_step(statement_); }
  sqlite3_stmt* Statement() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

// Runs a statement that answers at most one row; the first column's text goes to *first.
int QueryFirst(sqlite3* db, const char* sql, std::string* first = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW && first != nullptr) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    *first = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(statement);
  return (rc == SQLITE_ROW || rc == SQLITE_DONE) ? SQLITE_OK : rc;
}

enum class Problem { None, Damaged, CannotWrite };

}  // namespace

struct PrefsConnection {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* setInt = nullptr;
  sqlite3_stmt* setText = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* remove = nullptr;

  ~PrefsConnection() {
    for (sqlite3_stmt* statement : {get, setInt, setText, has, remove}) sqlite3_finalize(statement);
    sqlite3_close(db);
  }

  int PrepareAll() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&get, "SELECT kind, int_value, text_value FROM prefs WHERE key = ?1"},
        {&setInt, "INSERT OR REPLACE INTO prefs (key, kind, int_value, text_value) VALUES (?1, 0, ?2, NULL)"},
        {&setText, "INSERT OR REPLACE INTO prefs (key, kind, int_value, text_value) VALUES (?1, 1, NULL, ?2)"},
        {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
    };
    for (auto [slot, sql] : statements) {
      int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
  }
};

namespace {

constexpr int kBusyMilliseconds = 100;

// Saves are the player's own: owner-only, whatever the umask.
void MakePrivate(const fs::path& file) {
  std::error_code ec;
  for (const std::string& path : {file.string(), file.string() + "-wal", file.string() + "-shm"}) {
    if (fs::is_regular_file(path, ec))
      fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  }
}

struct Opened {
  std::unique_ptr<PrefsConnection> connection;
  Problem problem = Problem::None;
  std::string reason;
};

// Only what SQLite itself calls damage may send a file aside. Anything else (a lock, a full disk,
// a permission or a folder that cannot be opened) says nothing about the contents: moving the
// file would hide a good store, and the player's progress with it, from every later run.
bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The store's own table, or an empty database to put it in; anything else is not our file.
std::optional<std::string> SchemaProblem(sqlite3* db) {
  std::string tables;
  if (int rc = QueryFirst(db, "SELECT count(*) FROM sqlite_schema", &tables); rc != SQLITE_OK) {
    return ErrorText(db);
  }
  if (tables == "0") return std::nullopt;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &statement, nullptr) !=
      SQLITE_OK) {
    return ErrorText(db);
  }
  std::vector<std::string> columns;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  }
  sqlite3_finalize(statement);
  if (columns.empty()) return "no settings table in it";
  if (columns != kColumns) return "the settings table has unexpected columns";
  return std::nullopt;
}

Opened OpenFile(const fs::path& file) {
  Opened out;
  out.connection = std::make_unique<PrefsConnection>();
  auto& c = *out.connection;
  std::error_code ec;
  const bool existed = fs::exists(file, ec);
  auto fail = [&](int rc, std::string reason) {
    out.problem = (existed && IsDamage(rc)) ? Problem::Damaged : Problem::CannotWrite;
    out.reason = std::move(reason);
    out.connection.reset();
    return std::move(out);
  };

  int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(c.db));
  // Before the log and the index exist: SQLite gives them the mode of the file.
  MakePrivate(file);
  sqlite3_extended_result_codes(c.db, 1);
  // Another instance of the game may be mid-write. A write runs inside a frame, so it waits only
  // briefly; a longer lock sends the run to memory, and later writes try the file again.
  sqlite3_busy_timeout(c.db, kBusyMilliseconds);

  std::string check;
  rc = QueryFirst(c.db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(c.db));
  if (check != "ok") {
    out.problem = Problem::Damaged;
    out.reason = "failed its consistency check: " + check;
    out.connection.reset();
    return out;
  }
  if (auto problem = SchemaProblem(c.db)) {
    out.problem = Problem::Damaged;
    out.reason = *problem;
    out.connection.reset();
    return out;
  }
  if (sqlite3_db_readonly(c.db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");

  std::string mode;
  rc = QueryFirst(c.db, "PRAGMA journal_mode = WAL", &mode);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(c.db));
  if (mode != "wal") return fail(SQLITE_READONLY, "cannot switch it to write-ahead logging");
  // In WAL mode NORMAL keeps every committed write through a crash or kill of the game; only a
  // power cut can lose the last writes, and never leaves the file damaged.
  if (rc = QueryFirst(c.db, "PRAGMA synchronous = NORMAL"); rc != SQLITE_OK) return fail(rc, ErrorText(c.db));
  // The log is folded back into the file by the store's checkpoint thread, never inside a write.
  if (rc = QueryFirst(c.db, "PRAGMA wal_autocheckpoint = 0"); rc != SQLITE_OK) return fail(rc, ErrorText(c.db));

  std::string tables;
  QueryFirst(c.db, "SELECT count(*) FROM sqlite_schema", &tables);
  if (tables == "0" && (rc = sqlite3_exec(c.db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return fail(rc, ErrorText(c.db));
  }
  if (rc = c.PrepareAll(); rc != SQLITE_OK) return fail(rc, ErrorText(c.db));
  return out;
}

std::unique_ptr<PrefsConnection> OpenMemoryConnection() {
  auto c = std::make_unique<PrefsConnection>();
  if (sqlite3_open_v2(":memory:", &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      sqlite3_exec(c->db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK || c->PrepareAll() != SQLITE_OK) {
    Log::Error("Stored settings: cannot create a memory store (" + ErrorText(c->db) + "); nothing will be stored");
    return nullptr;
  }
  return c;
}

fs::path AsideName(const fs::path& file) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  fs::path aside = file.string() + ".corrupt-" + stamp;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = file.string() + ".corrupt-" + stamp + "-" + std::to_string(n);
  return aside;
}

// Moves the file and its write-ahead log together, so that a fresh store never replays the old
// log; the shared-memory index is only a cache and is dropped.
bool MoveAside(const fs::path& file, const fs::path& aside, std::string& error) {
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  fs::path wal = file.string() + "-wal";
  if (fs::exists(wal, ec)) fs::rename(wal, aside.string() + "-wal", ec);
  fs::remove(file.string() + "-shm", ec);
  MakePrivate(aside);
  return true;
}

const std::string kNotKept = "; using a memory store, progress will not be kept after this run";

}  // namespace

// Folds the write-ahead log back into the file on a thread of its own, through a connection of its
// own, when the log has grown past kPages. A passive checkpoint never blocks the game's writes, and
// every write is already durable in the log before it is folded in.
class PrefsCheckpointer {
 public:
  static constexpr int kPages = 1000;

  PrefsCheckpointer(const fs::path& file, sqlite3* writer) : writer_(writer) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
      return;  // the writer folds nothing either way; the log is folded when the store closes
    }
    sqlite3_busy_timeout(db_, 1000);
    sqlite3_wal_hook(writer_, &PrefsCheckpointer::OnCommit, this);
    thread_ = std::thread([this] { Run(); });
  }
  ~PrefsCheckpointer() {
    if (db_ == nullptr) return;
    sqlite3_wal_hook(writer_, nullptr, nullptr);
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close(db_);
  }
  PrefsCheckpointer(const PrefsCheckpointer&) = delete;
  PrefsCheckpointer& operator=(const PrefsCheckpointer&) = delete;

 private:
  static int OnCommit(void* self, sqlite3*, const char*, int pages) {
    if (pages >= kPages) {
      auto* me = static_cast<PrefsCheckpointer*>(self);
      {
        std::lock_guard lock(me->mutex_);
        me->due_ = true;
      }
      me->wake_.notify_one();
    }
    return SQLITE_OK;
  }
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || due_; });
      if (stop_) return;
      due_ = false;
      lock.unlock();
      sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
  }

  sqlite3* writer_;
  sqlite3* db_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool due_ = false;
};

PrefsStore::PrefsStore(std::unique_ptr<PrefsConnection> connection, fs::path filePath, fs::path wantedFile)
    : connection_(std::move(connection)), filePath_(std::move(filePath)), wantedFile_(std::move(wantedFile)) {
  if (connection_ && !filePath_.empty())
    checkpointer_ = std::make_unique<PrefsCheckpointer>(filePath_, connection_->db);
  if (!wantedFile_.empty()) {
    nextRetry_ = std::chrono::steady_clock::now() + kRetryInterval;
    notice_ = "Progress is not being saved: cannot use " + wantedFile_.string() + ". Trying again.";
  }
}

PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::OpenMemory() {
  return std::unique_ptr<PrefsStore>(new PrefsStore(OpenMemoryConnection(), {}));
}

namespace {

// The folder is tightened when the store made it, or when nothing but the store lives in it; a
// folder of the user's own (given with --data-dir) keeps its mode.
void MakeFolderPrivate(const fs::path& dir, bool created) {
  std::error_code ec;
  if (!created) {
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      if (!entry.path().filename().string().starts_with(PrefsStore::kFileName)) return;
    }
    if (ec) return;
  }
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::OpenFolder(const fs::path& dir) {
  std::error_code ec;
  const fs::path file = dir / kFileName;
  const bool existed = fs::is_directory(dir, ec);
  fs::create_directories(dir, ec);
  if (ec) {
    Log::Error("Stored settings: cannot create the folder " + dir.string() + " (" + ec.message() + ")" + kNotKept);
    return std::unique_ptr<PrefsStore>(new PrefsStore(OpenMemoryConnection(), {}, file));
  }
  MakeFolderPrivate(dir, !existed);
  Opened opened = OpenFile(file);
  if (opened.problem == Problem::Damaged) {
    const fs::path aside = AsideName(file);
    std::string moveError;
    if (!MoveAside(file, aside, moveError)) {
      Log::Error("Stored settings: " + file.string() + " is unusable (" + opened.reason +
                 ") and could not be moved aside (" + moveError + ")" + kNotKept);
      return OpenMemory();
    }
    Log::Error("Stored settings: " + file.string() + " is unusable (" + opened.reason + "); moved it to " +
               aside.string() + " and starting with empty settings");
    opened = OpenFile(file);
  }
  if (opened.problem != Problem::None) {
    Log::Error("Stored settings: cannot use " + file.string() + " (" + opened.reason + "); left it as it is" +
               kNotKept);
    return std::unique_ptr<PrefsStore>(new PrefsStore(OpenMemoryConnection(), {}, file));
  }
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(opened.connection), file));
}

std::optional<std::string> PrefsStore::TakeNotice() {
  if (noticeGiven_ || !notice_) return std::nullopt;
  noticeGiven_ = true;
  return notice_;
}

void PrefsStore::FallBackToMemory(const std::string& reason) {
  checkpointer_.reset();  // its hook belongs to the connection about to close
  auto memory = OpenMemoryConnection();
  if (memory && connection_) {
    // Carry over what the file holds so the rest of the run reads consistent values.
    if (sqlite3_backup* copy = sqlite3_backup_init(memory->db, "main", connection_->db, "main")) {
      sqlite3_backup_step(copy, -1);
      sqlite3_backup_finish(copy);
    }
    for (sqlite3_stmt* statement : {memory->get, memory->setInt, memory->setText, memory->has, memory->remove}) {
      sqlite3_finalize(statement);
    }
    memory->get = memory->setInt = memory->setText = memory->has = memory->remove = nullptr;
    if (memory->PrepareAll() != SQLITE_OK) memory.reset();
  }
  Log::Error("Stored settings: writing " + filePath_.string() + " failed (" + reason + ")" + kNotKept +
             " unless the file can be written again");
  connection_ = std::move(memory);
  wantedFile_ = filePath_;
  filePath_.clear();
  nextRetry_ = std::chrono::steady_clock::now() + kRetryInterval;
  if (!notice_) notice_ = "Progress is not being saved: writing " + wantedFile_.string() + " failed. Trying again.";
}

namespace {

// Replaces what `file` holds with what `memory` holds, in one transaction.
bool CopyAll(PrefsConnection& memory, PrefsConnection& file) {
  if (sqlite3_exec(file.db, "BEGIN IMMEDIATE; DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(file.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  sqlite3_stmt* rows = nullptr;
  sqlite3_stmt* put = nullptr;
  bool ok = sqlite3_prepare_v2(memory.db, "SELECT key, kind, int_value, text_value FROM prefs", -1, &rows, nullptr) ==
                SQLITE_OK &&
            sqlite3_prepare_v2(file.db, "INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4)",
                               -1, &put, nullptr) == SQLITE_OK;
  while (ok && sqlite3_step(rows) == SQLITE_ROW) {
    for (int column = 0; column < 4; ++column) sqlite3_bind_value(put, column + 1, sqlite3_column_value(rows, column));
    ok = sqlite3_step(put) == SQLITE_DONE;
    sqlite3_reset(put);
  }
  sqlite3_finalize(rows);
  sqlite3_finalize(put);
  ok = ok && sqlite3_exec(file.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) sqlite3_exec(file.db, "ROLLBACK", nullptr, nullptr, nullptr);
  return ok;
}

}  // namespace

bool PrefsStore::TryReachFile() {
  if (wantedFile_.empty() || !connection_) return false;
  auto now = std::chrono::steady_clock::now();
  if (now < nextRetry_) return false;
  nextRetry_ = now + kRetryInterval;
  std::error_code ec;
  fs::create_directories(wantedFile_.parent_path(), ec);
  Opened opened = OpenFile(wantedFile_);
  if (opened.problem != Problem::None || !CopyAll(*connection_, *opened.connection)) return false;
  Log::Info("Stored settings: " + wantedFile_.string() + " can be written again; progress is kept again");
  connection_ = std::move(opened.connection);
  filePath_ = std::move(wantedFile_);
  wantedFile_.clear();
  checkpointer_ = std::make_unique<PrefsCheckpointer>(filePath_, connection_->db);
  return true;
}

template <typename Run>
bool PrefsStore::Write(Run run) {
  if (!connection_) return false;
  if (!IsPersistent()) {
    run(*connection_);
    return TryReachFile();  // the write is in memory now, and goes to the file with the rest
  }
  int rc = run(*connection_);
  if (rc == SQLITE_DONE) return true;
  FallBackToMemory(ErrorText(connection_->db));
  if (connection_) run(*connection_);
  return false;
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) {
  if (!connection_) return defaultValue;
  Use query(connection_->get);
  if (query.Text(1, key).Step() != SQLITE_ROW) return defaultValue;
  sqlite3_stmt* row = query.Statement();
  if (sqlite3_column_int(row, 0) != static_cast<int>(Kind::Int)) return defaultValue;
  int64_t value = sqlite3_column_int64(row, 1);
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER || value < INT32_MIN || value > INT32_MAX) return defaultValue;
  return static_cast<int32_t>(value);
}

bool PrefsStore::SetInt(std::string_view key, int32_t value) {
  return Write([&](PrefsConnection& c) { return Use(c.setInt).Text(1, key).Int(2, value).Step(); });
}

std::string PrefsStore::GetString(std::string_view key) {
  if (!connection_) return {};
  Use query(connection_->get);
  if (query.Text(1, key).Step() != SQLITE_ROW) return {};
  sqlite3_stmt* row = query.Statement();
  if (sqlite3_column_int(row, 0) != static_cast<int>(Kind::Text)) return {};
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
  if (text == nullptr) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2)));
}

bool PrefsStore::SetString(std::string_view key, std::string_view text) {
  return Write([&](PrefsConnection& c) { return Use(c.setText).Text(1, key).Text(2, text).Step(); });
}

bool PrefsStore::HasKey(std::string_view key) {
  if (!connection_) return false;
  return Use(connection_->has).Text(1, key).Step() == SQLITE_ROW;
}

bool PrefsStore::DeleteKey(std::string_view key) {
  return Write([&](PrefsConnection& c) { return Use(c.remove).Text(1, key).Step(); });
}

}  // namespace mech
