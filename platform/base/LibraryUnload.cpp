/*
 * Finds the loaded segments of the shared object that holds a given address, and runs every
 * registered take-back against them. Tables add a take-back with AddLibraryTakeBack.
 * ReleaseLibraryRegistrations, called from a library's end function, finds the caller's object
 * from its return address, copies the list under the mutex, orders it by stage and calls each
 * take-back outside the lock. An address in the main program, or in the object holding
 * ReleaseLibraryRegistrations, gives an empty image, and then nothing runs.
 */
#include "platform/base/LibraryUnload.h"

#include <link.h>

#include <algorithm>
#include <mutex>

namespace plat {
namespace {

using TakeBack = std::pair<detail::TakeBackStage, void (*)(const LibraryImage&)>;

struct TakeBacks {
  std::mutex mutex;
  std::vector<TakeBack> all;
};

TakeBacks& TheTakeBacks() {
  static auto& takeBacks = *new TakeBacks;   // never destroyed: a library may unload at the process's end
  return takeBacks;
}

struct Search {
  std::uintptr_t address = 0;
  std::uintptr_t platform = 0;
  bool first = true;
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
};

// Compares the distance from the segment's start, so begin + p_memsz is never computed and cannot
// wrap.
bool Within(const dl_phdr_info& object, std::uintptr_t address) {
  for (int i = 0; i < object.dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = object.dlpi_phdr[i];
    const std::uintptr_t begin = object.dlpi_addr + segment.p_vaddr;
    if (segment.p_type == PT_LOAD && address >= begin && address - begin < segment.p_memsz) return true;
  }
  return false;
}

// Returning 0 moves dl_iterate_phdr to the next object and 1 ends the walk; spans are filled only
// for the object that holds the address and is neither the main program nor the platform's.
int Visit(dl_phdr_info* object, size_t, void* data) {
  auto& search = *static_cast<Search*>(data);
  const bool mainProgram = std::exchange(search.first, false);   // the loader lists the main program first
  if (!Within(*object, search.address)) return 0;
  if (mainProgram || Within(*object, search.platform)) return 1;   // never unloaded: nothing to take back
  for (int i = 0; i < object->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = object->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const std::uintptr_t begin = object->dlpi_addr + segment.p_vaddr;
    search.spans.emplace_back(begin, begin + segment.p_memsz);
  }
  return 1;
}

}  // namespace

LibraryImage LibraryImage::Holding(const void* address, HINSTANCE instance) {
  Search search;
  search.address = reinterpret_cast<std::uintptr_t>(address);
  search.platform = reinterpret_cast<std::uintptr_t>(&ReleaseLibraryRegistrations);
  dl_iterate_phdr(&Visit, &search);
  LibraryImage image;
  image.spans_ = std::move(search.spans);
  // An empty image keeps a null instance, whatever the caller passed.
  if (!image.spans_.empty()) image.instance_ = instance;
  return image;
}

bool LibraryImage::Contains(const void* address) const {
  const auto a = reinterpret_cast<std::uintptr_t>(address);
  return std::any_of(spans_.begin(), spans_.end(), [a](const auto& s) { return a >= s.first && a < s.second; });
}

bool LibraryImage::HoldsObject(const void* object) const {
  return object && Contains(*static_cast<const void* const*>(object));
}

bool detail::AddLibraryTakeBack(TakeBackStage stage, void (*takeBack)(const LibraryImage&)) {
  TakeBacks& t = TheTakeBacks();
  std::lock_guard lock(t.mutex);
  t.all.emplace_back(stage, takeBack);
  return true;
}

// The caller's own library, found from its return address: no caller can name another's.
__attribute__((noinline)) void ReleaseLibraryRegistrations(HINSTANCE instance) {
  // noinline gives this function a frame of its own, so the return address lies in the calling
  // library's code.
  const LibraryImage library = LibraryImage::Holding(__builtin_return_address(0), instance);
  if (library.Empty()) return;
  std::vector<TakeBack> all;
  {
    TakeBacks& t = TheTakeBacks();
    std::lock_guard lock(t.mutex);
    all = t.all;
  }
  // Outside the lock: destroying a window runs the library's own code.
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The stable sort keeps registration order within a stage, so every WindowsFirst take-back runs
  // before any Tables one; each gets the same image.
  for (const auto& [stage, takeBack] : all) takeBack(library);
}

}  // namespace plat
