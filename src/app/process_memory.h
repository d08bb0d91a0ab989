#pragma once
// The resident memory of this process as the kernel counts it (Linux /proc/self/status), and what
// the C library's heap holds of it.
#include <optional>

namespace mech::app {

struct ProcessMemory {
  long long residentKb = 0;  // VmRSS: resident now
  long long peakKb = 0;      // VmHWM: the most ever resident
  long long anonKb = 0;      // RssAnon: the resident part that is the process's own (heap, stacks)
  long long fileKb = 0;      // RssFile: the resident part mapped from files (code of the libraries)
  // The allocator's arenas (glibc's mallinfo2): in use by live blocks, and free for reuse (pages of
  // which the trim already gave back count here too, so this is no resident figure). -1 where the
  // C library does not tell.
  long long heapInUseKb = -1;
  long long heapFreeKb = -1;

  // Empty where the kernel does not tell (no /proc).
  static std::optional<ProcessMemory> Read();
};

}  // namespace mech::app
