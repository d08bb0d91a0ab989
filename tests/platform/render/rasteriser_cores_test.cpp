/*
 * Checks how software rasteriser threads are kept off the core the main thread is working on.
 * RasteriserCoreFor decides which core each thread gets; RasteriserCores finds the threads by
 * name, pins them with Arrange, spreads them over the cores while a Wait is alive and gives back
 * their full set with Release. The Linux tests use real threads and read their affinity back from
 * the kernel. Order matters there: the test thread is pinned to two cores first, then the named
 * threads start, then Arrange looks for them.
 */
#include "platform/backend/sdl/rasteriser_cores.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace mech::gl {
namespace {

TEST(RasteriserCoresTest, ThreadsGoRoundTheCoresTheMainThreadIsNotOn) {
  struct Case {
    const char* what;
    std::vector<int> cores;
    int mainCore;
    int threads;
    std::vector<int> expected;
  } cases[] = {
      {"two cores, main on the second", {0, 1}, 1, 2, {0, 0}},
      {"two cores, main on the first", {0, 1}, 0, 2, {1, 1}},
      {"two cores, main waiting", {0, 1}, -1, 2, {0, 1}},
      {"three cores, main in the middle", {2, 5, 7}, 5, 3, {2, 7, 2}},
      {"three cores, main waiting, four threads", {2, 5, 7}, -1, 4, {2, 5, 7, 2}},
      {"main on a core outside the set", {0, 1}, 9, 2, {0, 1}},
      {"one core", {3}, 3, 2, {3, 3}},
      {"no cores", {}, 0, 2, {-1, -1}},
      {"no threads", {0, 1}, 1, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A main core of -1 means it is waiting, so its core is shared out too. With cores 2, 5 and 7
    // and main on 5, three threads go round what is left: 2, 7, 2. If main has the only core, the
    // threads share it; with no cores at all each gets -1.
    EXPECT_EQ(RasteriserCoreFor(c.cores, c.mainCore, c.threads), c.expected);
  }
}

#ifdef __linux__
// A tid of 0 means the calling thread. A failed query gives an empty list, which the size checks
// and comparisons in the tests then catch.
std::vector<int> AllowedCores(int tid) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(tid, sizeof set, &set) != 0) return {};
  std::vector<int> out;
  for (int c = 0; c < CPU_SETSIZE; c++)
    if (CPU_ISSET(c, &set)) out.push_back(c);
  return out;
}

// Threads named as the driver names its rasteriser's, idle until the test ends.
class NamedThreads {
 public:
  NamedThreads(const std::string& prefix, int count) {
    // Sized before any thread starts, so each thread writes its own slot and the vector never
    // reallocates under them.
    tids_.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; i++)
      threads_.emplace_back([this, i, name = prefix + std::to_string(i)] {
        // Named before the thread counts itself as started, so the name is in place when the
        // constructor returns and Arrange can find it. Linux allows 15 characters.
        pthread_setname_np(pthread_self(), name.c_str());
        std::unique_lock lock(mutex_);
        tids_[static_cast<size_t>(i)] = static_cast<int>(syscall(SYS_gettid));
        started_++;
        changed_.notify_all();
        // Waiting releases the mutex, which lets the next thread register. One condition variable
        // carries both the started and the done signal, so both sides wait with a predicate and
        // are woken with notify_all.
        changed_.wait(lock, [this] { return done_; });
      });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_ == count; });
  }
  ~NamedThreads() {
    {
      // The lock has to be gone before the joins: a woken thread needs the mutex to leave its
      // wait, and joining while holding it would deadlock.
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    for (auto& t : threads_) t.join();
  }
  std::vector<int> tids() {
    std::lock_guard lock(mutex_);
    return tids_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int> tids_;
  int started_ = 0;
  bool done_ = false;
  std::vector<std::thread> threads_;
};

// The test's own thread held to two of its cores, as a benchmark pins the game; put back after.
class TwoCores {
 public:
  TwoCores() {
    CPU_ZERO(&saved_);
    sched_getaffinity(0, sizeof saved_, &saved_);
    std::vector<int> mine = AllowedCores(0);
    // With a single core the affinity stays as it was and cores() is empty, which the tests take
    // as the sign to skip.
    if (mine.size() < 2) return;
    cores_ = {mine[0], mine[1]};
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int c : cores_) CPU_SET(c, &two);
    sched_setaffinity(0, sizeof two, &two);
  }
  ~TwoCores() { sched_setaffinity(0, sizeof saved_, &saved_); }
  const std::vector<int>& cores() const { return cores_; }

 private:
  cpu_set_t saved_;
  std::vector<int> cores_;
};

TEST(RasteriserCoresTest, OnTwoCoresTheThreadsShareOneWhileTheMainThreadWorksAndSpreadWhileItWaits) {
  TwoCores two;
  if (two.cores().size() < 2) GTEST_SKIP() << "needs two cores";
  NamedThreads rasteriser("llvmpipe-", 2);  // started after the pinning: they inherit the two cores
  const std::vector<int> tids = rasteriser.tids();
  RasteriserCores cores;
  std::string report;
  ASSERT_TRUE(cores.Arrange(&report)) << report;
  EXPECT_EQ(cores.threadCount(), 2u);
  // The second round shows that ending a wait puts the threads back so that the next one can
  // spread them again.
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    // Working: both on one core (the one the main thread was not on when it last looked).
    const std::vector<int> first = AllowedCores(tids[0]);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(AllowedCores(tids[1]), first);
    {
      RasteriserCores::Wait wait(&cores);
      // A wait inside a wait must not disturb the spread: thread 0 is on the first core and thread
      // 1 on the second while both are alive.
      RasteriserCores::Wait nested(&cores);
      EXPECT_EQ(AllowedCores(tids[0]), std::vector<int>{two.cores()[0]});
      EXPECT_EQ(AllowedCores(tids[1]), std::vector<int>{two.cores()[1]});
    }
    // Only that they share one core is checked, not which, because the main thread may run on
    // either of the two.
    EXPECT_EQ(AllowedCores(tids[1]).size(), 1u);
    EXPECT_EQ(AllowedCores(tids[1]), AllowedCores(tids[0]));
  }
  cores.Release();
  EXPECT_EQ(AllowedCores(tids[0]), two.cores());
  EXPECT_EQ(AllowedCores(tids[1]), two.cores());
}

TEST(RasteriserCoresTest, NothingMovesWhereTheThreadsAreMissingOrFewerThanTheCores) {
  {
    TwoCores two;
    if (two.cores().size() < 2) GTEST_SKIP() << "needs two cores";
    NamedThreads other("worker-", 2);
    RasteriserCores cores;
    std::string report;
    EXPECT_FALSE(cores.Arrange(&report));
    EXPECT_EQ(report, "no rasteriser threads found");
    // A name that matches is not enough: one thread on two cores leaves nothing to arrange, and
    // its affinity must stay at both.
    NamedThreads one("llvmpipe-", 1);
    EXPECT_FALSE(cores.Arrange(&report));
    EXPECT_EQ(AllowedCores(one.tids()[0]), two.cores());
    RasteriserCores::Wait wait(&cores);  // harmless when nothing is arranged
    EXPECT_FALSE(cores.arranged());
  }
}
#endif

}  // namespace
}  // namespace mech::gl
