// A shell command run to its end with both of its output streams kept, for the tests that start a program as a user
// or a host does and judge what it wrote.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/ProgramLauncher.h"
#include "platform/base/tests/TempDir.h"

struct CapturedRun {
  bool started = false;
  int status = -1;      // the shell's wait status
  std::string output;   // the standard output stream, read to its end
  std::string errors;   // the standard error stream, sent to a file of its own
};

inline CapturedRun RunCaptured(const std::string& command) {
  CapturedRun run;
  const TempDir temp("brim-captured-run");
  const std::string errors = temp / "errors.txt";
  FILE* pipe = plat::OpenCommand(command + " 2>" + errors);
  if (!pipe)
    return run;
  run.started = true;
  char buffer[4096];
  for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, read);
  run.status = plat::CloseCommand(pipe);
  std::ostringstream text;
  text << std::ifstream(errors, std::ios::binary).rdbuf();
  run.errors = text.str();
  return run;
}
