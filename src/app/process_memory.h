#pragma once
// The resident memory of this process as the kernel counts it (Linux /proc/self/status).
#include <optional>

namespace mech::app {

struct ProcessMemory {
  long long residentKb = 0;  // VmRSS: resident now
  long long peakKb = 0;      // VmHWM: the most ever resident

  // Empty where the kernel does not tell (no /proc).
  static std::optional<ProcessMemory> Read();
};

}  // namespace mech::app
