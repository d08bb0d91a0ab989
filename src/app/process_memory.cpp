/*
 * Fills one snapshot of the process's memory from the kernel's status text, then adds the
 * allocator's own figures where glibc is in use.
 */
#include "app/process_memory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <fstream>
#include <sstream>
#include <string>

namespace mech::app {

std::optional<ProcessMemory> ProcessMemory::Read() {
  std::ifstream status("/proc/self/status");
  if (!status) return std::nullopt;
  ProcessMemory m;
  bool rss = false, hwm = false;
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream in(line);
    std::string key;
    long long kb = 0;
    in >> key >> kb;
    if (key == "VmRSS:") m.residentKb = kb, rss = true;
    if (key == "VmHWM:") m.peakKb = kb, hwm = true;
    if (key == "RssAnon:") m.anonKb = kb;
    if (key == "RssFile:") m.fileKb = kb;
  }
  // Both figures must be there; a missing RssAnon or RssFile line only leaves its 0.
  if (!rss || !hwm) return std::nullopt;
#ifdef __GLIBC__
  const struct mallinfo2 heap = mallinfo2();
  // hblkhd adds large blocks mapped outside the arenas, which uordblks leaves out.
  m.heapInUseKb = static_cast<long long>((heap.uordblks + heap.hblkhd) / 1024);
  m.heapFreeKb = static_cast<long long>(heap.fordblks / 1024);
#endif
  return m;
}

}  // namespace mech::app
