// The first use of a process-wide object: made as a library object (plat::MakeLibraryObject: the object on the heap
// and an entry in the platform's table) against made as an object of static storage (constructed in place and its
// destructor registered to run at exit, as the compiler does for a function-local static). Each iteration makes one
// object, as a first use does once per object. BM_FirstUse/0 the static way, BM_FirstUse/1 the library object's; the
// counter "ratio" of BM_Compare is the library object's time over the static's (target: within 1.1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/base/LibraryObject.h"

extern "C" int __cxa_atexit(void (*destructor)(void*), void* object, void* dso);
extern "C" void* __dso_handle __attribute__((visibility("hidden")));

namespace {

using Object = std::string;   // a typical kept object: a text, empty until used

void Destroy(void* object) { static_cast<Object*>(object)->~Object(); }

// The static way: storage the program already has (kept to the end, when the registered ends run), the object
// constructed there, its end registered.
void MakeStatic() {
  static auto& storage = *new std::vector<std::unique_ptr<unsigned char[]>>;
  storage.push_back(std::make_unique<unsigned char[]>(sizeof(Object)));
  Object* object = new (storage.back().get()) Object();
  __cxa_atexit(&Destroy, object, &__dso_handle);
  benchmark::DoNotOptimize(object);
}

void MakeKept() { benchmark::DoNotOptimize(&plat::MakeLibraryObject<Object>()); }

void BM_FirstUse(benchmark::State& state) {
  for (auto _ : state) {
    if (state.range(0) == 0)
      MakeStatic();
    else
      MakeKept();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FirstUse)->Arg(0)->Arg(1)->Iterations(200000);

void BM_Compare(benchmark::State& state) {
  constexpr int kObjects = 100000;
  double ratio = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kObjects; ++i) MakeStatic();
    const auto middle = std::chrono::steady_clock::now();
    for (int i = 0; i < kObjects; ++i) MakeKept();
    const auto end = std::chrono::steady_clock::now();
    ratio = std::chrono::duration<double>(end - middle).count() / std::chrono::duration<double>(middle - start).count();
  }
  state.counters["ratio"] = ratio;
}
BENCHMARK(BM_Compare)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
