// A store file that cannot be used is set aside with a message and the game starts with defaults;
// a folder that cannot be written leaves a working store for the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/prefs_store.h"
#include "store_test_support.h"

namespace mech {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

std::vector<fs::path> AsideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-")) found.push_back(entry.path());
  }
  return found;
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path& file)> damage;
};

std::vector<DamageCase> DamageCases() {
  return {
      {"GarbageBytes",
       [](const fs::path& file) {
         std::string bytes;
         for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 7919 + 13) % 251));
         WriteFile(file, bytes);
       }},
      {"TextFile", [](const fs::path& file) { WriteFile(file, "COINS=100\n"); }},
      {"OtherProgramsDatabase",
       [](const fs::path& file) { RunSql(file, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
      {"SettingsTableOfAnotherShape",
       [](const fs::path& file) { RunSql(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value BLOB)"); }},
      {"DamagedPages",
       [](const fs::path& file) {
         {
           auto store = PrefsStore::OpenFolder(file.parent_path());
           for (int i = 0; i < 400; ++i) store->SetString("KEY_" + std::to_string(i), std::string(40, 'v'));
         }
         std::string bytes = ReadFile(file);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 31);
         WriteFile(file, bytes);
       }},
  };
}

TEST(PrefsRecovery, UnusableFileIsSetAsideAndDefaultsServed) {
  Log::SetEcho(false);
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.sqlite";
    c.damage(file);
    const std::string damagedBytes = ReadFile(file);
    Log::Clear();

    auto store = PrefsStore::OpenFolder(dir.Path());

    auto aside = AsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), damagedBytes);
    auto lines = Log::All();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].error);
    EXPECT_NE(lines[0].text.find(file.string()), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find(aside[0].string()), std::string::npos) << lines[0].text;

    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("COINS", 100), 100);
    EXPECT_FALSE(store->HasKey("KEY_1"));
    store->SetInt("COINS", 30);
    store.reset();

    // The fresh file is a good store: the next run keeps the value and reports nothing.
    Log::Clear();
    auto reopened = PrefsStore::OpenFolder(dir.Path());
    EXPECT_EQ(reopened->GetInt("COINS", 100), 30);
    EXPECT_TRUE(Log::All().empty());
    EXPECT_EQ(AsideFiles(dir.Path()).size(), 1u);
  }
  Log::SetEcho(true);
}

TEST(PrefsRecovery, EmptyFileBecomesAStoreWithoutBeingSetAside) {
  TempDir dir;
  WriteFile(dir.Path() / "prefs.sqlite", "");
  Log::Clear();
  auto store = PrefsStore::OpenFolder(dir.Path());
  store->SetInt("COINS", 1);
  EXPECT_EQ(store->GetInt("COINS", 100), 1);
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_TRUE(AsideFiles(dir.Path()).empty());
  EXPECT_FALSE(Log::Contains("Stored settings"));
}

TEST(PrefsRecovery, UnwritableFolderLeavesAMemoryStoreForTheRun) {
  Log::SetEcho(false);
  TempDir dir;
  WriteFile(dir.Path() / "not-a-folder", "x");
  Log::Clear();
  auto store = PrefsStore::OpenFolder(dir.Path() / "not-a-folder" / "mechshift");
  EXPECT_FALSE(store->IsPersistent());
  ASSERT_EQ(Log::All().size(), 1u);
  EXPECT_TRUE(Log::All()[0].error);
  EXPECT_TRUE(Log::Contains("progress will not be kept"));
  store->SetInt("COINS", 42);
  EXPECT_EQ(store->GetInt("COINS", 100), 42);
  Log::SetEcho(true);
}

// Only damage sends a file aside. A store file that cannot be opened at all (here it is a folder,
// which no permission lets SQLite open, even for root) is reported and left exactly as it is.
TEST(PrefsRecovery, AFileThatCannotBeOpenedIsLeftAloneAndReachedOnceItCanBe) {
  Log::SetEcho(false);
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite";
  fs::create_directories(file);
  WriteFile(file / "keep", "progress");
  Log::Clear();
  auto store = PrefsStore::OpenFolder(dir.Path());
  EXPECT_TRUE(AsideFiles(dir.Path()).empty());
  EXPECT_EQ(ReadFile(file / "keep"), "progress");
  EXPECT_TRUE(Log::Contains("left it as it is"));
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_FALSE(store->SetInt("COINS", 5));
  EXPECT_EQ(store->GetInt("COINS", 0), 5);
  ASSERT_TRUE(store->TakeNotice().has_value());
  EXPECT_FALSE(store->TakeNotice().has_value()) << "said once";

  fs::remove_all(file);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the store's retry interval
  EXPECT_TRUE(store->SetInt("GEMS", 2));
  EXPECT_TRUE(store->IsPersistent());
  store.reset();
  auto reopened = PrefsStore::OpenFolder(dir.Path());
  EXPECT_EQ(reopened->GetInt("COINS", 0), 5) << "the write made in memory reached the file too";
  EXPECT_EQ(reopened->GetInt("GEMS", 0), 2);
  Log::SetEcho(true);
}

// Another process holding the file's write lock costs a write a short wait, not seconds; the run
// goes on in memory and writes everything through once the lock is gone.
TEST(PrefsRecovery, AHeldLockSendsWritesToMemoryUntilTheFileCanBeWrittenAgain) {
  Log::SetEcho(false);
  TempDir dir;
  auto store = PrefsStore::OpenFolder(dir.Path());
  ASSERT_TRUE(store->SetInt("LEVEL", 3));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.Path() / "prefs.sqlite").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(store->SetInt("COINS", 7));
  EXPECT_FALSE(store->SetString("NAME", "robot"));
  EXPECT_EQ(store->GetInt("COINS", 0), 7);
  EXPECT_EQ(store->GetInt("LEVEL", 0), 3);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_TRUE(store->DeleteKey("LEVEL"));
  store.reset();
  auto reopened = PrefsStore::OpenFolder(dir.Path());
  EXPECT_EQ(reopened->GetInt("COINS", 0), 7);
  EXPECT_EQ(reopened->GetString("NAME"), "robot");
  EXPECT_FALSE(reopened->HasKey("LEVEL"));
  Log::SetEcho(true);
}

// Saves are private whatever the umask: the folder the store makes is the owner's alone, and so
// are the file, its log, its index and any copy set aside.
TEST(PrefsRecovery, SavesAreOwnerOnlyWhateverTheUmask) {
  Log::SetEcho(false);
  TempDir dir;
  const mode_t old = umask(0);
  const fs::path folder = dir.Path() / "share" / "mechshift";
  auto store = PrefsStore::OpenFolder(folder);
  store->SetInt("COINS", 1);
  const fs::path file = folder / "prefs.sqlite";
  auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
  EXPECT_EQ(mode(folder), fs::perms::owner_all);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    ASSERT_TRUE(fs::exists(file.string() + suffix)) << suffix;
    EXPECT_EQ(mode(file.string() + suffix), fs::perms::owner_read | fs::perms::owner_write) << suffix;
  }
  store.reset();
  WriteFile(file, "COINS=100\n");
  fs::permissions(file, fs::perms::all);
  fs::permissions(folder, fs::perms::all);
  PrefsStore::OpenFolder(folder).reset();
  umask(old);
  EXPECT_EQ(mode(folder), fs::perms::owner_all) << "a folder holding only the store is tightened";
  auto aside = AsideFiles(folder);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(mode(aside[0]), fs::perms::owner_read | fs::perms::owner_write);
  Log::SetEcho(true);
}

// A write the disk refuses mid-run keeps the run consistent in memory. The refusal is made
// with a file-size limit in a child process so that nothing else is affected.
TEST(PrefsRecovery, RefusedWriteMovesTheRunToMemoryKeepingEarlierValues) {
  TempDir dir;
  pid_t pid = fork();
  if (pid == 0) {
    Log::SetEcho(false);
    auto store = PrefsStore::OpenFolder(dir.Path());
    store->SetInt("COINS", 77);
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string big(256 * 1024, 'x');
    store->SetString("BIG", big);
    bool ok = !store->IsPersistent() && store->GetString("BIG") == big && store->GetInt("COINS", 0) == 77 &&
              Log::Contains("progress will not be kept");
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace mech
