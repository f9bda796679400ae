#include "platform/base/ProcessEnd.h"

#include "platform/base/LibraryUnload.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace plat {

namespace {

struct EndWork {
  std::mutex mutex;
  std::vector<void (*)()> work;
};

EndWork& TheEndWork() {
  static auto& work = *new EndWork;   // never destroyed: the work runs before static objects go, and after
  return work;
}

bool OnMainThread() { return ::gettid() == ::getpid(); }

// Made on the main thread as the platform loads (and again as work is added there, should the platform have been
// loaded on another thread): its end runs the work, unless another thread-local object of the platform that goes
// after the work went before it and ran it.
void WatchTheMainThreadsEnd() {
  if (!OnMainThread()) return;
  thread_local ProcessEndThreadLocal<bool> watch{};
  (void)watch;
}

const bool kWatching = (WatchTheMainThreadsEnd(), true);

// Work in an unloading library cannot run at the end.
void TakeBackWork(const LibraryImage& library) {
  EndWork& end = TheEndWork();
  std::lock_guard lock(end.mutex);
  std::erase_if(end.work, [&](void (*work)()) { return library.Contains(reinterpret_cast<const void*>(work)); });
}

const bool kTakesBackWork = detail::AddLibraryTakeBack(detail::TakeBackStage::Tables, &TakeBackWork);

}  // namespace

void RunAtProcessEnd(void (*work)()) {
  if (!work) return;
  WatchTheMainThreadsEnd();
  EndWork& end = TheEndWork();
  std::lock_guard lock(end.mutex);
  end.work.push_back(work);
}

void CancelAtProcessEnd(void (*work)()) {
  EndWork& end = TheEndWork();
  std::lock_guard lock(end.mutex);
  std::erase(end.work, work);
}

void detail::RunProcessEndWork() {
  if (!OnMainThread()) return;
  EndWork& end = TheEndWork();
  for (;;) {
    void (*next)() = nullptr;
    {
      std::lock_guard lock(end.mutex);
      if (end.work.empty()) return;
      next = end.work.back();
      end.work.pop_back();
    }
    next();   // outside the lock: the work may cancel work of its own
  }
}

}  // namespace plat
