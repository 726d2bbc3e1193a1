#pragma once
// Runs a shell command for the command-line tests: its standard output, its
// exit status (-1 when it did not exit normally) and its standard error,
// which goes through a file in `scratchDir`.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ws::test {

struct ShellResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline ShellResult RunShell(const std::string& command, const std::filesystem::path& scratchDir) {
  const std::string errFile = (scratchDir / "stderr.txt").string();
  ShellResult r;
  FILE* p = ::popen((command + " 2>" + errFile).c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int raw = ::pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::stringstream ss;
  ss << std::ifstream(errFile).rdbuf();
  r.err = ss.str();
  return r;
}

}  // namespace ws::test
