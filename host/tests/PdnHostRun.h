// Runs the pdnhost program of this build with arguments, for the tests that meet it as a user does.
#pragma once

#include <sys/wait.h>

#include <string>
#include <utility>

#include "platform/base/tests/CapturedRun.h"

namespace host::test {

struct ProgramRun {
  int code = -1;
  std::string output;   // the standard output stream
  std::string errors;   // the standard error stream
};

inline ProgramRun RunProgram(const std::string& arguments, const std::string& program = PDNHOST_PROGRAM) {
  CapturedRun captured = RunCaptured(program + " " + arguments);
  ProgramRun run;
  if (!captured.started)
    return run;
  run.code = WIFEXITED(captured.status) ? WEXITSTATUS(captured.status) : -1;
  run.output = std::move(captured.output);
  run.errors = std::move(captured.errors);
  return run;
}

}  // namespace host::test
