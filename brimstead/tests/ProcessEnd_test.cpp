// A host whose own threads keep saving settings files while its main thread ends the process (SavingThreadsHost.cpp):
// every door to the save lock, with and without the module loaded and its wizard left open, each way of ending.
#include "platform/base/tests/CapturedRun.h"
#include "platform/base/tests/TempDir.h"
#include "platform/base/tests/Waiting.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct EndRow {
  const char* library;  // "none", or "module": the module loaded and its modeless wizard left open
  const char* doors;    // how the threads save, '+' between
  const char* end;      // "return", "exit", "plat-exit" on the main thread; "exit-elsewhere" on another thread
};

void PrintTo(const EndRow& row, std::ostream* out) { *out << row.library << " " << row.doors << " " << row.end; }

std::string EndRowName(const ::testing::TestParamInfo<EndRow>& info) {
  std::string name = std::string(info.param.library) + "_" + info.param.doors + "_" + info.param.end;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class EndingWhileThreadsSave : public ::testing::TestWithParam<EndRow> {};

// Status 0, no sanitizer report and no refused save on the standard error, and the host's output whole: its last
// line is written just before the end and arrives only with the end's flush.
TEST_P(EndingWhileThreadsSave, TheSavesKeepWorkingUntilTheProcessIsGoneAndTheOutputArrives) {
  const EndRow& row = GetParam();
  const bool module = std::string(row.library) == "module";
  const TempDir saves("brim-saves");
  const char* source = std::getenv("BRIM_SOURCE_DIR");
  const std::string board = std::string(source ? source : "..") + "/samples/boards/demo8.json";
  // Guarded only against a host that hangs in its end.
  const CapturedRun run = RunCaptured(brimtest::Guarded(std::string(BRIM_SAVING_THREADS_HOST) + " " +
                                                        (module ? BRIM_MODULE_LIBRARY : "none") + " " + board + " " +
                                                        saves.Path().string() + " " + row.doors + " " + row.end));
  ASSERT_TRUE(run.started);
  const std::string& output = run.output;
  const int status = run.status;

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << run.errors;
  EXPECT_EQ(run.errors, "");
  size_t threads = 0;
  std::stringstream doors(row.doors);
  for (std::string door; std::getline(doors, door, '+');)
    threads += 2;
  const std::string end = row.end;
  const std::string expected = std::string("host: window drawn\n") +
                               (module ? "host: module loaded, wizard open\n" : "") + "host: " +
                               std::to_string(threads) + " threads saving\n" +
                               (end == "exit-elsewhere" ? "host: another thread ends the process\n"
                                                        : "host: the main thread ends the process\n");
  EXPECT_EQ(output, expected);
}

// Each door alone and all at once, without the module, in each way of ending; all doors with the module's wizard
// left open (its unload closes it on the main thread while the threads save), in each way of ending.
std::vector<EndRow> EndRows() {
  std::vector<EndRow> rows;
  for (const char* end : {"return", "exit", "plat-exit", "exit-elsewhere"}) {
    for (const char* doors : {"profile", "registry", "atomic", "profile+registry+atomic"})
      rows.push_back({"none", doors, end});
    rows.push_back({"module", "profile+registry+atomic", end});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Rows, EndingWhileThreadsSave, ::testing::ValuesIn(EndRows()), EndRowName);

}  // namespace
