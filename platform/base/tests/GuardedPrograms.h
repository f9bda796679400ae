// Programs a test starts, under the hang guard (Waiting.h): a tool that it waits for, and a program in the background
// that it waits for while it serves what the program needs.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/ProgramLauncher.h"
#include "platform/base/tests/Waiting.h"

namespace brimtest {

// xdotool with `arguments`; true when it did its work. Guarded: its --sync waits for something that may never come.
inline bool Xdotool(const std::string& arguments) { return plat::RunCommand(Guarded("xdotool " + arguments)) == 0; }

// A command run by /bin/sh in the background while the test goes on (serving the X server, say). It runs under
// `timeout`, in a process group of its own with everything it starts, ended past the hang guard. It never outlives
// this object: the destructor ends what still runs (the whole group) and waits for it, so that nothing it started
// writes into a folder the test removes afterwards.
class BackgroundRun {
 public:
  explicit BackgroundRun(const std::string& command) {
    std::vector<std::string> words = GuardWords();
    words.insert(words.end(), {"/bin/sh", "-c", command});
    if (plat::SpawnProgram(words, pid_) != 0) pid_ = -1;
  }
  ~BackgroundRun() {
    if (Ended()) return;
    ::kill(pid_, SIGTERM);  // timeout hands it on to the group, and kills what is left 10 s later
    Reap(0);
  }
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  bool Started() const { return pid_ > 0; }
  // True once it has ended (or never started).
  bool Ended() { return pid_ <= 0 || status_ >= 0 || Reap(WNOHANG); }
  // Waits for its end, running `between` meanwhile (see WaitFor).
  testing::AssertionResult WaitForEnd(const std::string& what, const std::function<void()>& between = {}) {
    if (!Started()) return testing::AssertionFailure() << what << " could not be started";
    return WaitFor(what + "'s end", [this] { return Ended(); }, between);
  }
  // Its exit code once it has ended (124 when the guard ended it), else -1.
  int ExitCode() const { return status_ >= 0 && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

 private:
  bool Reap(int flags) {
    int status = 0;
    pid_t got;
    while ((got = ::waitpid(pid_, &status, flags)) < 0 && errno == EINTR) {
    }
    if (got != pid_) return got < 0;  // not ended yet, or no longer ours to wait for
    status_ = status;
    return true;
  }

  pid_t pid_ = -1;
  int status_ = -1;
};

}  // namespace brimtest
