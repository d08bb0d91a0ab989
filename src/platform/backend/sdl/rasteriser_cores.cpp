/*
 * Keeps a software rasteriser's threads off the core the main thread is working on and gives them
 * that core back while it waits. Arrange finds the threads and usable cores and makes the first
 * placement; BeginWait and EndWait then call Place, which compares a plan from RasteriserCoreFor
 * with placed_ and moves only the threads that differ. Release ends the arrangement and resets the
 * shared state, and the destructor runs it too. Off Linux the methods do nothing and Arrange
 * returns false.
 */
#include "platform/backend/sdl/rasteriser_cores.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#ifdef __linux__
#include <sched.h>
#endif

namespace mech::gl {

std::vector<int> RasteriserCoreFor(const std::vector<int>& cores, int mainCore, int threads) {
  std::vector<int> out(static_cast<size_t>(std::max(threads, 0)), -1);
  if (cores.empty()) return out;
  std::vector<int> free;
  for (int c : cores)
    if (c != mainCore) free.push_back(c);
  // With cores 0 to 3, main core 1 and four threads, the free cores are 0, 2 and 3 and the plan is
  // 0, 2, 3, 0. With main core -1 no core is left out and the plan is 0, 1, 2, 3.
  if (free.empty()) free = cores;  // one core: everything shares it
  for (size_t i = 0; i < out.size(); i++) out[i] = free[i % free.size()];
  return out;
}

RasteriserCores::~RasteriserCores() { Release(); }

#ifdef __linux__
namespace {
// The threads of this process whose name starts with `prefix` and ends in their index, by index.
std::vector<int> ThreadsNamed(const std::string& prefix) {
  std::vector<std::pair<int, int>> found;  // index, thread id
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream comm(entry.path() / "comm");
    std::string name;
    // A thread that ended since the listing has no readable name and is skipped here.
    if (!std::getline(comm, name) || name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) continue;
    const std::string index = name.substr(prefix.size());
    if (index.find_first_not_of("0123456789") != std::string::npos) continue;
    found.emplace_back(std::atoi(index.c_str()), std::atoi(entry.path().filename().c_str()));
  }
  // Sorting by the number puts index 10 after 2, which directory or text order would not.
  std::sort(found.begin(), found.end());
  std::vector<int> out;
  for (const auto& [index, tid] : found) out.push_back(tid);
  return out;
}

bool HoldTo(int tid, int core) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(core, &set);
  return sched_setaffinity(tid, sizeof set, &set) == 0;
}
}  // namespace

bool RasteriserCores::Arrange(std::string* report) {
  // Threads from an earlier call get their cores back before the list of them is replaced.
  Release();
  cpu_set_t mine;
  CPU_ZERO(&mine);
  // Pid 0 means the calling thread, and sched_getcpu below does too, so this belongs on the main
  // thread.
  if (sched_getaffinity(0, sizeof mine, &mine) != 0) {
    if (report) *report = "the process's cores are not known";
    return false;
  }
  std::vector<int> cores;
  for (int c = 0; c < CPU_SETSIZE; c++)
    if (CPU_ISSET(c, &mine)) cores.push_back(c);
  std::vector<int> threads = ThreadsNamed("llvmpipe-");
  if (threads.empty()) {
    if (report) *report = "no rasteriser threads found";
    return false;
  }
  if (cores.size() < 2 || threads.size() < cores.size()) {
    if (report)
      *report = std::to_string(threads.size()) + " rasteriser threads on " + std::to_string(cores.size()) +
                " cores share none with the main thread";
    return false;
  }
  threads_ = std::move(threads);
  cores_ = std::move(cores);
  placed_.assign(threads_.size(), -1);
  Place(sched_getcpu());
  if (report)
    *report = std::to_string(threads_.size()) + " rasteriser threads on " + std::to_string(cores_.size()) +
              " cores kept off the main thread's core while it works";
  return true;
}

void RasteriserCores::Release() {
  if (threads_.empty()) return;
  cpu_set_t all;
  CPU_ZERO(&all);
  for (int c : cores_) CPU_SET(c, &all);
  for (int tid : threads_) sched_setaffinity(tid, sizeof all, &all);  // a thread gone meanwhile is fine
  threads_.clear();
  placed_.clear();
  // A Wait still open now ends on a count of zero, so its EndWait does nothing.
  waits_ = 0;
  // -2 is neither a core nor the -1 of a wait, so the next Place cannot return early.
  lastMainCore_ = -2;
}

void RasteriserCores::Place(int mainCore) {
  if (mainCore == lastMainCore_) return;
  lastMainCore_ = mainCore;
  const std::vector<int> plan = RasteriserCoreFor(cores_, mainCore, static_cast<int>(threads_.size()));
  for (size_t i = 0; i < threads_.size(); i++) {
    if (placed_[i] == plan[i]) continue;
    // A thread that cannot be moved (gone, or its core taken away) keeps its place.
    if (HoldTo(threads_[i], plan[i])) placed_[i] = plan[i];
  }
}

void RasteriserCores::BeginWait() {
  if (waits_++ == 0) Place(-1);
}

void RasteriserCores::EndWait() {
  // The main thread may have changed cores while it waited, so its core is asked for again.
  if (waits_ > 0 && --waits_ == 0) Place(sched_getcpu());
}
#else
bool RasteriserCores::Arrange(std::string* report) {
  if (report) *report = "not on this platform";
  return false;
}
void RasteriserCores::Release() {}
void RasteriserCores::Place(int) {}
void RasteriserCores::BeginWait() {}
void RasteriserCores::EndWait() {}
#endif

}  // namespace mech::gl
