// The daily reminder scheduled by one run of the game and delivered by a later run of
// --deliver-due-notifications, with the game closed in between.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "run_binary.h"

namespace mech::test {
namespace {
// Runs the binary without a script; its standard output.
std::string Output(const std::string& args, int& exitCode, const std::string& env = "") {
  std::string command = env + std::string(MECHSHIFT_BIN) + " " + args + " 2>/dev/null";
  FILE* p = ::popen(command.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = p ? ::pclose(p) : -1;
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}
}  // namespace

TEST(ReminderDelivery, AReminderScheduledAtStartIsDeliveredADayLaterWithTheGameClosed) {
  auto dir = FreshDataDir("reminder");
  std::string data = " --data-dir " + dir.string();
  BinaryRun run =
      RunBinary("--headless --now 2026-12-24T18:00:00" + data, {R"({"cmd":"step","frames":3})", R"({"cmd":"quit"})"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // No session bus for the delivering run, so the log path is the one taken wherever this runs.
  const std::string env = "env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR=/nonexistent ";
  struct Case {
    std::string now;
    std::string output;
  };
  const std::vector<Case> cases = {
      {"2026-12-25T17:59:59", "no notification is due\n"},
      {"2026-12-25T18:00:00", "delivered 1234: Mechshift: Your daily bonus is ready: come back and claim it!\n"},
      {"2026-12-26T18:00:00", "no notification is due\n"},  // delivered once
  };
  for (const Case& c : cases) {
    int code = -1;
    std::string out = Output("--deliver-due-notifications --now " + c.now + data, code, env);
    EXPECT_EQ(code, 0) << c.now;
    EXPECT_EQ(out, c.output) << c.now;
  }
  int code = -1;
  EXPECT_NE(Output("--help", code).find("--deliver-due-notifications"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace mech::test
