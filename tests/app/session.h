/*
 * Starts the game through a shell with its standard input and output on two pipes, then exchanges
 * one JSON line each way per call. Standard error goes to a file that can be read for failure
 * messages.
 */
#pragma once
// A conversation with the game binary over its automation protocol: one command, one answer.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace mech::test {

// Runs one script, command by command, over a pipe to the binary.
class Session {
 public:
  explicit Session(const std::string& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      std::string command = std::string(MECHSHIFT_BIN) + " " + args + " --script - 2>>" + errPath_;
      execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~Session() {
    // Closing the input first gives the child end of file, so a script without a quit can still
    // end before waitpid blocks on it.
    if (to_) fclose(to_);
    if (from_) fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  nlohmann::json Ask(const nlohmann::json& cmd) {
    std::string line = cmd.dump() + "\n";
    fputs(line.c_str(), to_);
    // Without the flush the command could stay in the stdio buffer while getline waits for its
    // answer.
    fflush(to_);
    char* buf = nullptr;
    size_t cap = 0;
    ssize_t n = getline(&buf, &cap, from_);
    std::string answer = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    free(buf);
    // At end of file the text is empty and parses to a discarded value instead of throwing;
    // callers test is_discarded().
    return nlohmann::json::parse(answer, nullptr, false);
  }
  std::string errors() const {
    std::ifstream in(errPath_);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Named by the test process's id, so sessions in one process append to the same file.
  std::string errPath_ =
      (std::filesystem::temp_directory_path() / ("mechshift-script-" + std::to_string(getpid()) + ".err")).string();

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

}  // namespace mech::test
