#include "app/process_memory.h"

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
  }
  if (!rss || !hwm) return std::nullopt;
  return m;
}

}  // namespace mech::app
