/*
 * Picks the settings folder from the first usable source and returns its path, without creating
 * the folder or checking that it exists.
 */
#include "platform/store/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace mech {
namespace {

std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::filesystem::path HomeDir() {
  if (auto home = Env("HOME")) return *home;
  // Without HOME, the user database is asked; it has no entry for some user ids, and then the
  // working directory serves as the last resort.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::optional<std::string>& flag) {
  if (flag && !flag->empty()) return *flag;
  if (auto dir = Env("MECHSHIFT_DATA_DIR")) return *dir;
  if (auto xdg = Env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg) / "mechshift";
  }
  return HomeDir() / ".local" / "share" / "mechshift";
}

}  // namespace mech
