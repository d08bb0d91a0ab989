// A store file that cannot be used is set aside with a message and the game starts with defaults;
// a folder that cannot be written leaves a working store for the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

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
