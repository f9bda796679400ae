// Whole-file saves written in place, as a picture or a print saved over the user's file in a folder that takes no
// temporary file.
//
// BM_WholeTextInPlace/O/N: a text of N KiB saved over a file of O KiB (sparse past its first MiB, so that a large one
// costs no disk), the file given its old length back before each save. The save keeps for its put-back only the old
// bytes it goes over, so that its cost grows with its text, not with the old file: the bytes it reads (`read_bytes`)
// stay within those and 64 KiB, and the process's resident memory peaks during a save (`peak_growth_mb`, the largest
// of the saves) at most 16 MiB above where it stood besides twice the text (the text as the save holds it, and the old
// bytes it goes over); either check failing is an error. A 31 KB picture over a 1 GiB file takes the time of one over
// a 31 KB file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/AtomicFile.h"
#include "platform/base/FileFaults.h"
#include "platform/base/tests/BytesRead.h"
#include "platform/base/tests/TempDir.h"

namespace {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
std::size_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stoul(line.substr(field.size() + 1)) * 1024;
  return 0;
}

// Starts a new peak of the process's resident memory (VmHWM) at its present size; the present size.
std::size_t ResetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return StatusBytes("VmRSS");
}

void BM_WholeTextInPlace(benchmark::State& state) {
  const off_t oldSize = static_cast<off_t>(state.range(0)) * 1024;
  const std::size_t newSize = static_cast<std::size_t>(state.range(1)) * 1024;
  const TempDir dir("brim-whole-save");
  const std::string file = dir / "picture.png";
  const std::size_t written = std::min<std::size_t>(static_cast<std::size_t>(oldSize), std::size_t{1} << 20);
  std::ofstream(file, std::ios::binary) << std::string(written, 'o');
  const std::string text(newSize, 'n');
  const plat::FileFaultScope faults(plat::ReadOnlyFolderFaults(dir.Path().string()));
  std::size_t read = 0, growth = 0;
  int saves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool ready = ::truncate(file.c_str(), oldSize) == 0;
    const std::size_t before = BytesRead(), resident = ResetPeakMemory();
    state.ResumeTiming();
    int err = 0;
    if (!ready || !plat::WriteFileAtomically(file, text, err)) {
      state.SkipWithError("the save failed");
      break;
    }
    state.PauseTiming();
    read += BytesRead() - before;
    growth = std::max(growth, StatusBytes("VmHWM") - std::min(resident, StatusBytes("VmHWM")));
    ++saves;
    state.ResumeTiming();
  }
  const std::size_t perSave = saves ? read / static_cast<std::size_t>(saves) : 0;
  state.counters["read_bytes"] = static_cast<double>(perSave);
  state.counters["peak_growth_mb"] = static_cast<double>(growth) / (1 << 20);
  if (perSave > std::min(static_cast<std::size_t>(oldSize), newSize) + 64 * 1024)
    state.SkipWithError("the save read more of the old file than it goes over");
  else if (growth > 2 * newSize + (std::size_t{16} << 20))
    state.SkipWithError("the save's memory grew with the old file");
}
BENCHMARK(BM_WholeTextInPlace)
    ->Args({31, 31})
    ->Args({1024 * 1024, 31})
    ->Args({4, 31})
    ->Args({64 * 1024, 4 * 1024})
    ->Unit(benchmark::kMillisecond);

}  // namespace
