/*
 * Turns the frame times of a benchmark run into one printable line. Summarise fills the wall-clock
 * figures from raw seconds, the caller adds its own CPU and triangle figures, and FormatSummary
 * leaves those out while they are negative.
 */
#include "app/frame_bench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numeric>

namespace mech::app {

double Percentile(std::vector<double> samples, double percent) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  // With 5 samples and 50 percent, 2.5 rounds up to rank 3, which is index 2 once sorted. The
  // result is a measured sample, not an average of two.
  double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(samples.size()));
  // 0 percent gives rank 0, where subtracting one would wrap the unsigned index.
  size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
  return samples[std::min(index, samples.size() - 1)];
}

FrameTimeSummary Summarise(const std::vector<double>& frameSeconds) {
  FrameTimeSummary s;
  s.frames = static_cast<int>(frameSeconds.size());
  if (frameSeconds.empty()) return s;
  double total = std::accumulate(frameSeconds.begin(), frameSeconds.end(), 0.0);
  s.p50Ms = Percentile(frameSeconds, 50.0) * 1000.0;
  s.p99Ms = Percentile(frameSeconds, 99.0) * 1000.0;
  s.meanMs = total / static_cast<double>(s.frames) * 1000.0;
  s.fps = total > 0.0 ? static_cast<double>(s.frames) / total : 0.0;
  return s;
}

CpuTimes CpuTimes::Now() {
  auto ms = [](clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  return {ms(CLOCK_PROCESS_CPUTIME_ID), ms(CLOCK_THREAD_CPUTIME_ID)};
}

std::string FormatSummary(const FrameTimeSummary& s, int warmup, const std::string& context) {
  char line[512];
  // snprintf cuts a long context so that the line stays within 511 characters.
  std::snprintf(line, sizeof line,
                "frame benchmark: %d frames after %d warm-up, %s: p50 %.2f ms, p99 %.2f ms, mean %.2f ms, %.1f fps",
                s.frames, warmup, context.c_str(), s.p50Ms, s.p99Ms, s.meanMs, s.fps);
  std::string text = line;
  if (s.cpuMsPerFrame >= 0.0) {
    std::snprintf(line, sizeof line, "; CPU %.1f ms a frame, main thread %.1f ms", s.cpuMsPerFrame,
                  s.mainThreadMsPerFrame);
    text += line;
  }
  if (s.trianglesPerFrame >= 0.0) {
    std::snprintf(line, sizeof line, "; %.0f triangles a frame", s.trianglesPerFrame);
    text += line;
  }
  return text;
}

}  // namespace mech::app
