// The tests' waits: they end as soon as the awaited thing comes, say what never came, and a program started in the
// background never outlives its object.
#include "platform/base/tests/GuardedPrograms.h"
#include "platform/base/tests/TempDir.h"
#include "platform/base/tests/Waiting.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

TEST(Waiting, AWaitEndsWhenTheAwaitedComesAndNamesWhatNeverCame) {
  int asked = 0, between = 0;
  EXPECT_TRUE(brimtest::WaitFor("the third ask", [&] { return ++asked == 3; }, [&] { ++between; }));
  EXPECT_EQ(asked, 3);  // no ask after it came
  EXPECT_EQ(between, 2);
  // Past its guard (none here) a wait fails, naming what never came.
  const testing::AssertionResult never =
      brimtest::WaitFor("the answer", [] { return false; }, {}, std::chrono::milliseconds(0));
  EXPECT_FALSE(never);
  EXPECT_NE(std::string(never.message()).find("the answer never came"), std::string::npos) << never.message();
  EXPECT_EQ(brimtest::Guarded("xdotool key Tab"), "timeout --kill-after=10 180 xdotool key Tab");
}

TEST(Waiting, ABackgroundRunIsWaitedForWithItsExitCode) {
  const TempDir dir("brim-waiting");
  brimtest::BackgroundRun run("echo done > '" + (dir / "mark") + "'; exit 3");
  ASSERT_TRUE(run.Started());
  EXPECT_TRUE(run.WaitForEnd("the mark's writer"));
  EXPECT_TRUE(run.Ended());
  EXPECT_EQ(run.ExitCode(), 3);
  EXPECT_EQ(ReadAll(dir / "mark"), "done");
}

// Whether the process `pid` is gone: no longer there, or ended and not yet reaped.
bool Gone(pid_t pid) {
  const std::string state = ReadAll("/proc/" + std::to_string(pid) + "/stat");
  return state.empty() || state.find(") Z ") != std::string::npos;
}

// What a run started and still runs when its object goes is ended with it, also a program of its own that it started
// (as a script starts the program it runs), before the test goes on to remove the folder it writes in: the run's own
// shell has ended by the time the object is gone, and the program it started ends with it.
TEST(Waiting, ABackgroundRunEndsWithEverythingItStartedWhenItsObjectGoes) {
  const TempDir dir("brim-waiting-ended");
  const std::string shell = dir / "shell", pid = dir / "pid";
  {
    brimtest::BackgroundRun run("echo $$ > \"" + shell + "\"; sh -c 'echo $$ > \"" + pid + ".new\"; mv \"" + pid +
                                ".new\" \"" + pid + "\"; exec sleep 3600' & wait");
    ASSERT_TRUE(brimtest::WaitFor("the program's id", [&] { return !ReadAll(pid).empty(); }));
    EXPECT_FALSE(run.Ended());
  }
  EXPECT_TRUE(Gone(static_cast<pid_t>(std::stol(ReadAll(shell)))));
  const pid_t started = static_cast<pid_t>(std::stol(ReadAll(pid)));
  EXPECT_TRUE(brimtest::WaitFor("the end of the program the run started", [&] { return Gone(started); }));
}

}  // namespace
