// The frame benchmark runs the real window (late presentation, dynamic resolution on a CPU
// rasteriser) and prints its one line of figures; without a window it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "run_binary.h"

namespace mech::test {
namespace {

// The binary with `args` (no script: the benchmark plays by itself); standard output and the exit code.
struct PlainRun {
  int exitCode = -1;
  std::string out;
};
PlainRun RunPlain(const std::string& prefix, const std::string& args) {
  std::string command = prefix + " " + std::string(MECHSHIFT_BIN) + " " + args + " 2>&1";
  PlainRun run;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return run;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
  int status = ::pclose(p);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(FrameBenchRunTest, PrintsTheFiguresOfTheTimedFramesInAWindow) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  ScratchDir data("frame-bench");
  PlainRun run =
      RunPlain("xvfb-run -a -s \"-screen 0 640x360x24\"",
               "--scene 7 --seed 3 --size 640x360 --bench-frames 12 --bench-warmup 4 --data-dir " + data.string());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  size_t at = run.out.find("frame benchmark: ");
  ASSERT_NE(at, std::string::npos) << run.out;
  std::string line = run.out.substr(at, run.out.find('\n', at) - at);
  EXPECT_EQ(line.rfind("frame benchmark: 12 frames after 4 warm-up, 640x360, ", 0), 0u) << line;
  for (const char* part : {" p50 ", " p99 ", " fps; CPU ", " main thread "})
    EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}

TEST(FrameBenchRunTest, AHeadlessRunIsRefused) {
  ScratchDir data("frame-bench-headless");
  PlainRun run = RunPlain("", "--headless --scene 7 --bench-frames 5 --data-dir " + data.string());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.out.find("--bench-frames"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace mech::test
