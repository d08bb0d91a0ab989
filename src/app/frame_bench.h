#pragma once
// The windowed frame benchmark (--bench-frames): the wall time of each presented frame after a
// warm-up, summed up as the figures a performance note quotes.
#include <string>
#include <vector>

namespace mech::app {

struct FrameTimeSummary {
  int frames = 0;
  double p50Ms = 0.0;
  double p99Ms = 0.0;
  double meanMs = 0.0;
  double fps = 0.0;  // frames over their total time, not one over the median
  // CPU time a frame cost: every thread of the process (the GL driver's too), and the main one.
  double cpuMsPerFrame = -1.0;  // negative: not measured
  double mainThreadMsPerFrame = -1.0;
  double trianglesPerFrame = -1.0;  // the 3D view's mean; negative: not counted
};

// The process's and the calling thread's CPU time so far.
struct CpuTimes {
  double processMs = 0.0;
  double mainThreadMs = 0.0;
  static CpuTimes Now();
  CpuTimes operator-(const CpuTimes& o) const { return {processMs - o.processMs, mainThreadMs - o.mainThreadMs}; }
};

// Nearest-rank percentile (0..100) of the samples; 0 for none.
double Percentile(std::vector<double> samples, double percent);
FrameTimeSummary Summarise(const std::vector<double>& frameSeconds);
// One line: "frame benchmark: 600 frames after 300 warm-up, 1280x720, <renderer>, ...: p50 ... fps",
// and the CPU figures after it when they were measured.
std::string FormatSummary(const FrameTimeSummary& s, int warmup, const std::string& context);

}  // namespace mech::app
