#include "foundation/data_files.h"

#include <cstdlib>
#include <filesystem>

namespace mech {

std::string ShippedDataFile(const char* environmentVariable, const std::string& fileName) {
  if (const char* env = std::getenv(environmentVariable); env && *env) return env;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  fs::path relative = fs::path("data") / fileName;
  // Beside the binary (a build folder), one up (build/ of a checkout), the installed share folder
  // (<prefix>/bin/../share/mechshift/data), then the checkout it was built from.
  for (const fs::path& candidate :
       {exe.parent_path() / relative, exe.parent_path().parent_path() / relative,
        exe.parent_path().parent_path() / "share" / "mechshift" / relative, fs::path(MECH_SOURCE_DIR) / relative}) {
    if (fs::exists(candidate, ec)) return candidate.string();
  }
  return (fs::path(MECH_SOURCE_DIR) / relative).string();
}

}  // namespace mech
