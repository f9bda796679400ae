// What the on-screen tests share to wait without a clock's verdict (platform/base/tests/Waiting.h): waits that serve
// the presenter and the window queue until the awaited state has come; xdotool guarded only against a hang
// (GuardedPrograms.h).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/base/tests/GuardedPrograms.h"
#include "platform/base/tests/Waiting.h"
#include "platform/display/SdlPresenter.h"
#include "platform/window/Pump.h"

namespace brimtest {

// Serves the presenter's events and the queue (with `pump`, by default without pre-translation) until `came` holds;
// fails saying that `what` never came once the hang guard has passed.
inline testing::AssertionResult ServeUntil(plat::SdlPresenter& presenter, const std::function<bool()>& came,
                                           const std::string& what = "the state waited for",
                                           const std::function<void()>& pump = [] { plat::RunUntilIdle(); }) {
  return WaitFor(what, came, [&] {
    presenter.WaitForEvents(20);
    pump();
  });
}

// Waits until the presenter's window is shown and holds the X keyboard focus (real input sent before is lost).
inline bool WaitUntilFocused(plat::SdlPresenter& presenter) {
  return presenter.WaitUntilFocused(std::chrono::duration_cast<std::chrono::milliseconds>(kHangGuard).count());
}

}  // namespace brimtest
