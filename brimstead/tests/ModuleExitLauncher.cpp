// The exit host of ModuleExitHost.cpp as a host that first loads the platform library on a worker thread, and only
// then, on the main thread, its own code (brimstead_exit_host_part), which loads the module there.
//
//   brimstead_exit_host_late_platform PLATFORM-LIBRARY HOST-PART LIBRARY BOARD OBJECTS FIRST-USE END [WITH]
#include <dlfcn.h>

#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PLATFORM-LIBRARY HOST-PART ARGUMENTS...\n", argv[0]);
    return 2;
  }
  void* platform = nullptr;
  std::thread([&] { platform = dlopen(argv[1], RTLD_NOW | RTLD_GLOBAL); }).join();
  void* part = platform ? dlopen(argv[2], RTLD_NOW | RTLD_GLOBAL) : nullptr;
  auto hostMain = part ? reinterpret_cast<int (*)(int, char**)>(dlsym(part, "ExitHostMain")) : nullptr;
  if (!hostMain) {
    std::fprintf(stderr, "cannot load the host: %s\n", dlerror());
    return 2;
  }
  argv[2] = argv[0];
  return hostMain(argc - 2, argv + 2);
}
