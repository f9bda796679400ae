// Waiting in a test for what another program, the X server or an event loop brings. A wait ends as soon as the
// awaited thing has come, however fast or busy the machine is; its guard only ends a hang, and a wait that reaches it
// says what never came. No verdict comes from the clock.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace brimtest {

// How long a test waits at most for anything (a window, a program's end, a tool's answer): far past what the slowest
// machine takes under any load, so that only a hang meets it.
inline constexpr std::chrono::seconds kHangGuard{180};

// The words that start a program under the hang guard: past it, it is ended (SIGTERM, and SIGKILL 10 s later) with
// everything it started.
inline std::vector<std::string> GuardWords() {
  return {"timeout", "--kill-after=10", std::to_string(kHangGuard.count())};
}

// `command` for /bin/sh under the hang guard: a tool waiting for something that never comes (xdotool's --sync) cannot
// hang the test.
inline std::string Guarded(const std::string& command) {
  std::string guarded;
  for (const std::string& word : GuardWords()) guarded += word + " ";
  return guarded + command;
}

// Asks `came` until it answers true, running `between` after each no (by default a pause of 10 ms). Succeeds as soon
// as it came; once `guard` has passed, fails saying that `what` never came.
inline testing::AssertionResult WaitFor(const std::string& what, const std::function<bool()>& came,
                                        const std::function<void()>& between = {},
                                        std::chrono::milliseconds guard = kHangGuard) {
  const auto end = std::chrono::steady_clock::now() + guard;
  while (!came()) {
    if (std::chrono::steady_clock::now() >= end)
      return testing::AssertionFailure() << what << " never came (the wait's guard against a hang ended it after "
                                         << std::chrono::duration_cast<std::chrono::seconds>(guard).count() << " s)";
    if (between)
      between();
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return testing::AssertionSuccess();
}

}  // namespace brimtest
