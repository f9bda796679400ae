#include "platform/base/LibraryObject.h"

#include "platform/base/LibraryUnload.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <vector>

namespace plat {
namespace {

struct Kept {
  void* object;
  void (*release)(void*);   // null once kept to the process's end
};

struct KeptObjects {
  std::mutex mutex;
  std::vector<Kept> all;   // in the order made
};

KeptObjects& TheKeptObjects() {
  static auto& kept = *new KeptObjects;   // never destroyed: it holds what the process's end leaves
  return kept;
}

// The entries whose release lies in `library`, taken out of the table (latest made first), or kept to the end.
std::vector<Kept> TakeOut(const LibraryImage& library, bool keepToTheEnd) {
  std::vector<Kept> taken;
  if (library.Empty()) return taken;
  KeptObjects& kept = TheKeptObjects();
  std::lock_guard lock(kept.mutex);
  const auto ours = [&](const Kept& k) {
    return k.release && library.Contains(reinterpret_cast<const void*>(k.release));
  };
  if (keepToTheEnd) {
    for (Kept& k : kept.all)
      if (ours(k)) k.release = nullptr;
    return taken;
  }
  std::copy_if(kept.all.rbegin(), kept.all.rend(), std::back_inserter(taken), ours);
  std::erase_if(kept.all, ours);
  return taken;
}

}  // namespace

void KeepLibraryObject(void* object, void (*release)(void*)) {
  if (!object) return;
  KeptObjects& kept = TheKeptObjects();
  std::lock_guard lock(kept.mutex);
  kept.all.push_back({object, release});
}

__attribute__((noinline)) void ReleaseLibraryObjects() {
  const LibraryImage library = LibraryImage::Holding(__builtin_return_address(0), nullptr);
  // Outside the lock: a destructor may make or free objects of its own.
  for (const Kept& k : TakeOut(library, false)) k.release(k.object);
}

__attribute__((noinline)) void KeepLibraryObjectsToTheEnd() {
  TakeOut(LibraryImage::Holding(__builtin_return_address(0), nullptr), true);
}

}  // namespace plat
