#pragma once
// Runs the game binary with a script on standard input and collects its answers.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace mech::test {

struct BinaryRun {
  int exitCode = -1;
  std::vector<nlohmann::json> answers;
  std::vector<std::string> rawLines;
  std::string stderrText;
};

inline std::filesystem::path FreshDataDir(const std::string& tag) {
  auto dir = std::filesystem::temp_directory_path() / ("mechshift-test-" + tag + "-" + std::to_string(::getpid()) +
                                                       "-" + std::to_string(std::random_device{}()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A scratch data folder removed when it goes out of scope. Declare it before the Session or run
// that uses it: destruction runs in reverse, so the folder goes only after the game process has
// exited and closed its store (removing it earlier races SQLite's own clean-up of -wal and -shm).
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& tag) : path_(FreshDataDir(tag)) {}
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

inline BinaryRun RunBinaryPrefixed(const std::string& prefix, const std::string& args,
                                   const std::vector<std::string>& lines);

inline BinaryRun RunBinary(const std::string& args, const std::vector<std::string>& lines) {
  return RunBinaryPrefixed("", args, lines);
}

// `prefix` runs before the binary on the same command line (a virtual display, say).
inline BinaryRun RunBinaryPrefixed(const std::string& prefix, const std::string& args,
                                   const std::vector<std::string>& lines) {
  ScratchDir scratch("io");
  const auto& dir = scratch.path();
  auto script = dir / "script.jsonl";
  {
    std::ofstream out(script);
    for (auto& l : lines) out << l << "\n";
  }
  auto errPath = dir / "stderr.txt";
  std::string command = prefix + (prefix.empty() ? "" : " ") + std::string(MECHSHIFT_BIN) + " " + args + " --script " +
                        script.string() + " 2>" + errPath.string();
  BinaryRun run;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return run;
  char buf[65536];
  std::string all;
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) all.append(buf, n);
  int status = ::pclose(p);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(all);
  std::string line;
  while (std::getline(in, line)) {
    run.rawLines.push_back(line);
    run.answers.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  std::ifstream err(errPath);
  run.stderrText.assign(std::istreambuf_iterator<char>(err), {});
  return run;
}

}  // namespace mech::test
