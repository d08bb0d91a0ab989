// Values outlive the process that wrote them, including one killed without any chance to close.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/store/prefs.h"
#include "store_test_support.h"

namespace mech {
namespace {

using test::TempDir;

// Runs body in a child process and answers how it ended (the raw waitpid status).
int RunInChild(const std::function<void()>& body) {
  Prefs::Close();  // an open database must not be shared across fork
  pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST(PrefsPersistence, ReadsBackWhatAnEarlierProcessWrote) {
  TempDir dir;
  int status = RunInChild([&] {
    Prefs::Open(dir.String());
    Prefs::SetInt("COINS", 250);
    Prefs::SetInt("UNLOCKED_LEVELS_0", 1);
    Prefs::SetInt("UNLOCKED_LEVELS_0", 2);
    Prefs::SetString("DAILY_BONUS_LAST_TIME_", "-8584036372854775808");
    Prefs::SetInt("BOSS_ID", 3);
    Prefs::DeleteKey("BOSS_ID");
    Prefs::Close();
  });
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  Prefs::Open(dir.String());
  EXPECT_EQ(Prefs::GetInt("COINS", 100), 250);
  EXPECT_EQ(Prefs::GetInt("UNLOCKED_LEVELS_0", 1), 2);
  EXPECT_EQ(Prefs::GetString("DAILY_BONUS_LAST_TIME_"), "-8584036372854775808");
  EXPECT_FALSE(Prefs::HasKey("BOSS_ID"));
  Prefs::Close();
}

TEST(PrefsPersistence, WritesSurviveKillRightAfterThem) {
  TempDir dir;
  int status = RunInChild([&] {
    Prefs::Open(dir.String());
    Prefs::SetInt("COINS", 100);
    Prefs::SetInt("COINS", 175);
    Prefs::SetString("TIMED_UNLOCK_", "-8584036372854775808");
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  // The child never closed, so its writes are still only in the write-ahead log.
  ASSERT_TRUE(std::filesystem::exists(dir.Path() / "prefs.sqlite-wal"));

  Prefs::Open(dir.String());
  EXPECT_TRUE(Prefs::Store().IsPersistent());
  EXPECT_EQ(Prefs::GetInt("COINS", 0), 175);
  EXPECT_EQ(Prefs::GetString("TIMED_UNLOCK_"), "-8584036372854775808");
  Prefs::Close();
}

}  // namespace
}  // namespace mech
