#include "platform/store/prefs_store.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <optional>
#include <system_error>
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

struct Opened {
  std::unique_ptr<PrefsConnection> connection;
  Problem problem = Problem::None;
  std::string reason;
};

// Errors that say nothing about the file's contents: moving the file aside would not help and
// would hide a good store from the next run.
bool IsAccessProblem(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_NOMEM:
      return true;
    default:
      return false;
  }
}

// The store's own table, or an empty database to put it in; anything else is not our file.
std::optional<std::string> SchemaProblem(sqlite3* db) {
  std::string tables;
  if (int rc = QueryFirst(db, "SELECT count(*) FROM sqlite_schema", &tables); rc != SQLITE_OK) {
    return ErrorText(db);
  }
  if (tables == "0") return std::nullopt;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &statement,
                         nullptr) != SQLITE_OK) {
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
    out.problem = (!existed || IsAccessProblem(rc)) ? Problem::CannotWrite : Problem::Damaged;
    out.reason = std::move(reason);
    out.connection.reset();
    return std::move(out);
  };

  int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(c.db));
  sqlite3_extended_result_codes(c.db, 1);
  sqlite3_busy_timeout(c.db, 5000);  // another instance of the game may be mid-write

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
  return true;
}

const std::string kNotKept = "; using a memory store, progress will not be kept after this run";

}  // namespace

PrefsStore::PrefsStore(std::unique_ptr<PrefsConnection> connection, fs::path filePath)
    : connection_(std::move(connection)), filePath_(std::move(filePath)) {}

PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::OpenMemory() {
  return std::unique_ptr<PrefsStore>(new PrefsStore(OpenMemoryConnection(), {}));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenFolder(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    Log::Error("Stored settings: cannot create the folder " + dir.string() + " (" + ec.message() + ")" + kNotKept);
    return OpenMemory();
  }
  const fs::path file = dir / kFileName;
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
    Log::Error("Stored settings: cannot use " + file.string() + " (" + opened.reason + ")" + kNotKept);
    return OpenMemory();
  }
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(opened.connection), file));
}

void PrefsStore::FallBackToMemory(const std::string& reason) {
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
  Log::Error("Stored settings: writing " + filePath_.string() + " failed (" + reason + ")" + kNotKept);
  connection_ = std::move(memory);
  filePath_.clear();
}

template <typename Run>
void PrefsStore::Write(Run run) {
  if (!connection_) return;
  int rc = run(*connection_);
  if (rc == SQLITE_DONE) return;
  FallBackToMemory(ErrorText(connection_->db));
  if (connection_) run(*connection_);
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

void PrefsStore::SetInt(std::string_view key, int32_t value) {
  Write([&](PrefsConnection& c) { return Use(c.setInt).Text(1, key).Int(2, value).Step(); });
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

void PrefsStore::SetString(std::string_view key, std::string_view text) {
  Write([&](PrefsConnection& c) { return Use(c.setText).Text(1, key).Text(2, text).Step(); });
}

bool PrefsStore::HasKey(std::string_view key) {
  if (!connection_) return false;
  return Use(connection_->has).Text(1, key).Step() == SQLITE_ROW;
}

void PrefsStore::DeleteKey(std::string_view key) {
  Write([&](PrefsConnection& c) { return Use(c.remove).Text(1, key).Step(); });
}

}  // namespace mech
