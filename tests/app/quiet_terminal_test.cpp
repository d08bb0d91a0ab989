// The unattended demo without a display: it keeps to the real clock, tells its progress on the
// terminal every few seconds and nothing else there, keeps every line in the log file, and ends
// cleanly with its progress stored when it is asked to stop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "run_binary.h"

namespace mech::test {
namespace {

struct DemoRun {
  int exitCode = -1;
  std::vector<std::string> terminal;  // standard error, line by line
  double realSeconds = 0.0;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Starts the binary; `stopAfter` > 0 sends SIGTERM after that many real seconds.
DemoRun RunDemo(const std::string& args, const ScratchDir& data, double stopAfter = 0.0) {
  auto errPath = data.path() / "terminal.txt";
  auto started = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen(errPath.c_str(), "w", stderr);
    std::freopen("/dev/null", "w", stdout);
    std::string command = std::string(MECHSHIFT_BIN) + " " + args + " --data-dir " + data.string();
    ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (stopAfter > 0.0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(stopAfter));
    ::kill(pid, SIGTERM);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  DemoRun run;
  run.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.terminal = Lines(ReadFile(errPath));
  return run;
}

int CountStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

TEST(QuietTerminalTest, TheDemoKeepsToRealTimeAndTellsItsProgressEveryFiveSeconds) {
  ScratchDir data("pacing");
  DemoRun run = RunDemo("--headless --autoplay --seed 3 --quit-after 11", data);
  ASSERT_EQ(run.exitCode, 0);
  int status = CountStarting(run.terminal, "[status] ");
  // Eleven game seconds at real pace take at least eleven real ones: lines at 0, 5 and 10 s.
  // A run that raced ahead of the clock would have ended before its second line.
  EXPECT_GE(status, 3);
  EXPECT_LE(status, static_cast<int>(run.realSeconds / 5.0) + 1);
  // The terminal carries status, warnings and errors only; the rest is in the log file.
  for (const auto& l : run.terminal)
    EXPECT_TRUE(l.rfind("[status] ", 0) == 0 || l.rfind("ERROR: ", 0) == 0 || l.rfind("No sound device", 0) == 0)
        << "on the terminal: " << l;
  std::string logFile = ReadFile(data.path() / "mechshift.log");
  EXPECT_NE(logFile.find("Autoplay: the bot is playing"), std::string::npos);
  EXPECT_NE(logFile.find("[status] main menu"), std::string::npos);
}

TEST(QuietTerminalTest, VerboseShowsEveryLineOnTheTerminal) {
  ScratchDir data("verbose");
  DemoRun run = RunDemo("--headless --autoplay --unpaced --seed 3 --quit-after 1 --verbose", data);
  ASSERT_EQ(run.exitCode, 0);
  bool sawBot = false;
  for (const auto& l : run.terminal) sawBot |= l == "Autoplay: the bot is playing";
  EXPECT_TRUE(sawBot);
}

TEST(QuietTerminalTest, SigtermEndsTheDemoCleanlyWithProgressStored) {
  ScratchDir data("sigterm");
  // The menu pays the daily bonus a moment in: a stored change the stop must not lose.
  DemoRun run = RunDemo("--headless --autoplay --seed 3", data, 9.0);
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_FALSE(run.terminal.empty());
  EXPECT_EQ(run.terminal.back(), "stopped by SIGTERM; progress is saved");
  auto stored = RunBinary("--headless --data-dir " + data.string(),
                          {R"({"cmd":"prefs","op":"get_int","key":"COINS","default":-1})", R"({"cmd":"quit"})"});
  ASSERT_FALSE(stored.answers.empty());
  EXPECT_GT(stored.answers[0]["value"].get<int>(), 100);
}

// The backquote key shows the latest console lines on screen, also those the terminal kept quiet.
TEST(QuietTerminalTest, TheBackquoteKeyTogglesTheConsoleOverlayWithTheLatestLines) {
  ScratchDir data("console");
  auto run = RunBinary("--headless --autoplay --data-dir " + data.string(),
                       {R"({"cmd":"step","frames":2})", R"({"cmd":"get","component":"ConsoleOverlay","field":"shown"})",
                        R"({"cmd":"key","name":"BackQuote","state":"tap"})", R"({"cmd":"step","frames":2})",
                        R"({"cmd":"get","component":"ConsoleOverlay","field":"shown"})",
                        R"({"cmd":"get","component":"ConsoleOverlay","field":"text"})",
                        R"({"cmd":"key","name":"BackQuote","state":"tap"})", R"({"cmd":"step","frames":2})",
                        R"({"cmd":"get","component":"ConsoleOverlay","field":"shown"})", R"({"cmd":"quit"})"});
  ASSERT_EQ(run.answers.size(), 10u) << run.stderrText;
  EXPECT_EQ(run.answers[1]["value"], false);
  EXPECT_EQ(run.answers[4]["value"], true);
  EXPECT_NE(run.answers[5]["value"].get<std::string>().find("Autoplay: the bot is playing"), std::string::npos);
  EXPECT_EQ(run.answers[8]["value"], false);
}

TEST(QuietTerminalTest, ALogFilePastItsSizeIsMovedAsideAtStart) {
  ScratchDir data("rotate");
  {
    std::ofstream big(data.path() / "mechshift.log");
    big << std::string(2 << 20, 'x') << "\n";
  }
  ASSERT_EQ(RunDemo("--headless --unpaced --quit-after 0.5", data).exitCode, 0);
  EXPECT_GE(std::filesystem::file_size(data.path() / "mechshift.log.1"), 2u << 20);
  EXPECT_LT(std::filesystem::file_size(data.path() / "mechshift.log"), 1u << 20);
}

}  // namespace
}  // namespace mech::test
