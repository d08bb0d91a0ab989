// Which folder the stored settings use for each combination of flag and environment.
#include "platform/store/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

namespace mech {
namespace {

// Checks the folder ResolveDataDir picks by walking a table of flag and environment combinations.
// Each row sets up three ScopedEnv guards, which set or unset one variable for a single loop pass
// and restore the earlier state when destroyed, so no row affects the next one or a later test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The text is copied before Set runs, because setenv may overwrite or move the storage getenv
    // points into. A variable that was unset leaves previous_ empty, and the destructor then
    // unsets it again.
    if (const char* old = getenv(name)) previous_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(previous_); }

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // Held as a bare pointer, so the name must outlive the guard; string literals do.
  const char* name_;
  std::optional<std::string> previous_;
};

struct DirCase {
  const char* name;
  std::optional<std::string> flag, dataDirEnv, xdg, home;
  std::string expected;
};

TEST(ResolveDataDir, PrecedenceFlagThenEnvThenXdgThenHome) {
  const std::optional<std::string> none;
  const DirCase cases[] = {
      {"FlagWinsOverAll", "/flag", "/env", "/xdg", "/home/u", "/flag"},
      {"EnvWhenNoFlag", none, "/env", "/xdg", "/home/u", "/env"},
      {"EmptyFlagCountsAsUnset", "", "/env", "/xdg", "/home/u", "/env"},
      {"XdgWhenNoEnv", none, none, "/xdg", "/home/u", "/xdg/mechshift"},
      {"EmptyEnvCountsAsUnset", none, "", "/xdg", "/home/u", "/xdg/mechshift"},
      {"HomeWhenNoXdg", none, none, none, "/home/u", "/home/u/.local/share/mechshift"},
      {"RelativeXdgIgnored", none, none, "rel/xdg", "/home/u", "/home/u/.local/share/mechshift"},
  };
  for (const DirCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv env("MECHSHIFT_DATA_DIR", c.dataDirEnv);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(ResolveDataDir(c.flag), std::filesystem::path(c.expected));
  }
}

}  // namespace
}  // namespace mech
