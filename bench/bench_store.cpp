// Cost of one stored-settings write and one read on a file-backed store (WAL, autocommit).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/date_time.h"
#include "platform/store/prefs_store.h"

namespace {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mech-bench-store-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A store holding about as many keys as a player's progress does.
std::unique_ptr<mech::PrefsStore> FilledStore(const ScratchFolder& folder) {
  mech::Log::SetEcho(false);
  auto store = mech::PrefsStore::OpenFolder(folder.Path());
  for (int form = 0; form < 4; ++form) {
    for (int skin = 0; skin < 7; ++skin) store->SetInt("PlayerIndex" + std::to_string(form) + std::to_string(skin), 1);
  }
  store->SetInt("COINS", 100);
  return store;
}

void BM_SetInt(benchmark::State& state) {
  ScratchFolder folder;
  auto store = FilledStore(folder);
  int32_t coins = 0;
  for (auto _ : state) store->SetInt("COINS", ++coins);
  if (!store->IsPersistent()) state.SkipWithError("store fell back to memory");
}
BENCHMARK(BM_SetInt)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The tail of single writes: a write that has to fold the write-ahead log back into the file
// holds up the frame it is made in. Each iteration is 10,000 timed writes; the counters are the
// median, the 99.9th percentile and the slowest of them, in microseconds.
void BM_SetIntTail(benchmark::State& state) {
  ScratchFolder folder;
  auto store = FilledStore(folder);
  std::vector<double> micros(10'000);
  int32_t coins = 0;
  for (auto _ : state) {
    for (double& m : micros) {
      auto start = std::chrono::steady_clock::now();
      store->SetInt("COINS", ++coins);
      m = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99.9_us"] = micros[micros.size() * 999 / 1000];
    state.counters["max_us"] = micros.back();
  }
  if (!store->IsPersistent()) state.SkipWithError("store fell back to memory");
}
BENCHMARK(BM_SetIntTail)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_SetDateStamp(benchmark::State& state) {
  ScratchFolder folder;
  auto store = FilledStore(folder);
  auto now = mech::DateTime::FromParts(2026, 12, 22, 20, 0, 0).value();
  for (auto _ : state) store->SetString("DAILY_BONUS_LAST_TIME_", mech::ToDateStampText(now));
}
BENCHMARK(BM_SetDateStamp)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
  ScratchFolder folder;
  auto store = FilledStore(folder);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("COINS", 100));
}
BENCHMARK(BM_GetInt)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_GetIntAbsent(benchmark::State& state) {
  ScratchFolder folder;
  auto store = FilledStore(folder);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("UNLOCKED_LEVELS_2", 1));
}
BENCHMARK(BM_GetIntAbsent)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
