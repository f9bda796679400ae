// A host whose own threads save and read settings files of their own while its main thread ends the process: they are
// still saving as the end runs and are only stopped by it. It draws a text in a window of its own, may load the module
// and open its modeless decoupling wizard (left open: the module's unload closes it at the end), starts the threads,
// waits until each has saved a few times and then ends; its exit handler waits for one more save of each thread,
// which then runs after the objects of static storage the libraries destroy at exit are gone (ProcessEnd_test.cpp
// runs it).
//
//   brimstead_saving_threads_host LIBRARY BOARD FOLDER DOORS END
//     LIBRARY  the module library, or "none"
//     DOORS    how the threads save, one or several joined by '+': "profile" (WritePrivateProfileString, then
//              GetPrivateProfileString reads the value back), "registry" (the registry store kept in a file),
//              "atomic" (a whole file replaced with plat::WriteFileAtomically); two threads for each
//     END      "return" (main returns), "exit" (main calls exit), "plat-exit" (main calls plat::Exit),
//              "exit-elsewhere" (another thread calls exit while main waits for it)
//
// Every line of the host goes to the buffered standard output; the last is written just before the end, so that it
// arrives only when the process's end flushes the output. A thread that finds its save refused or its value not read
// back says so on the standard error.
#include "brimstead/BrimsteadExports.h"
#include "host/BoardFile.h"
#include "host/HostBoard.h"
#include "host/HostCallbackLog.h"
#include "host/HostLedger.h"
#include "host/HostSystem.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/PrivateProfile.h"
#include "platform/base/RegistryStore.h"
#include "platform/base/Terminate.h"
#include "platform/gdi/gdiapi.h"
#include "platform/window/windowapi.h"

#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the host hands the module lives as long as the process: the module's unload may still read it.
struct HostObjects {
  host::HostLedger ledger;
  std::unique_ptr<host::HostBoard> board;
  std::unique_ptr<host::HostSystem> system;
  host::HostCallbackLog callback;
};

HostObjects& Host() {
  static auto& objects = *new HostObjects;
  return objects;
}

// The rounds every thread has saved so far; main waits for a few of each.
struct Progress {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> rounds;
};

Progress& TheProgress() {
  static auto& progress = *new Progress;
  return progress;
}

constexpr int kNoMoreRounds = 1 << 24;

void Round(int thread, int rounds) {
  Progress& p = TheProgress();
  std::lock_guard lock(p.mutex);
  p.rounds[thread] += rounds;
  p.changed.notify_all();
}

// One save (and read back) through the door; false, with a line on the standard error, where it failed.
bool Save(const std::string& door, const std::string& file, int thread, int round) {
  const std::string value = "thread " + std::to_string(thread) + " round " + std::to_string(round);
  if (door == "profile") {
    char read[64] = {};
    if (!WritePrivateProfileString("host", "value", value.c_str(), file.c_str()) ||
        GetPrivateProfileString("host", "value", "", read, sizeof read, file.c_str()) != value.size() ||
        value != read) {
      std::fprintf(stderr, "profile save %s of %s read back \"%s\"\n", value.c_str(), file.c_str(), read);
      return false;
    }
    return true;
  }
  if (door == "registry") {
    HKEY key = nullptr;
    const std::string name = "Software\\Host\\Thread" + std::to_string(thread);
    LSTATUS status = RegCreateKeyEx(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                    nullptr);
    if (status == ERROR_SUCCESS) {
      status = RegSetValueEx(key, "value", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1));
      RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) std::fprintf(stderr, "registry save %s answered %ld\n", value.c_str(), long(status));
    return status == ERROR_SUCCESS;
  }
  int err = 0;
  if (!plat::WriteFileAtomically(file, value, err)) {
    std::fprintf(stderr, "atomic save %s of %s failed: %s\n", value.c_str(), file.c_str(), std::strerror(err));
    return false;
  }
  return true;
}

// Waits until every thread has made two more rounds: at least one whole save of each runs within the process's end.
// Registered before the first save, so that it runs after every object the saves first made is gone at exit.
void SaveOnceMoreAtTheEnd() {
  Progress& p = TheProgress();
  std::unique_lock lock(p.mutex);
  const std::vector<int> before = p.rounds;
  p.changed.wait(lock, [&] {
    for (size_t t = 0; t < before.size(); ++t)
      if (p.rounds[t] < before[t] + 2) return false;
    return true;
  });
}

// Saves until the process ends (or a save fails).
void SaveForever(std::string door, std::string file, int thread) {
  for (int round = 1; Save(door, file, thread, round); ++round)
    Round(thread, 1);
  Round(thread, kNoMoreRounds);   // nobody waits for a thread that stopped
}

LRESULT HostWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    TextOutA(dc, 10, 10, "The host's own window", 21);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A window of the host's own with a text drawn in it.
void DrawAWindow() {
  WNDCLASS wc{};
  wc.lpfnWndProc = HostWindowProc;
  wc.lpszClassName = "BrimSavingHostWnd";
  RegisterClass(&wc);
  HWND window = CreateWindowEx(0, "BrimSavingHostWnd", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 100,
                               nullptr, nullptr, nullptr, nullptr);
  UpdateWindow(window);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    DispatchMessage(&msg);
  std::printf("host: window %s\n", IsWindow(window) ? "drawn" : "missing");
}

// Loads the module and opens its modeless decoupling wizard; false where that fails.
bool OpenTheModulesWizard(const std::string& library, const std::string& boardFile) {
  HostObjects& host = Host();
  host.board = host::LoadBoardFile(boardFile, host.ledger);
  host.system = std::make_unique<host::HostSystem>(host.ledger, "saving host");
  host.system->AddBoard(host.board.get());
  void* module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto make = module ? reinterpret_cast<CWizardAPI* (*)()>(dlsym(module, "CreateBrimstead")) : nullptr;
  if (!make) {
    std::fprintf(stderr, "cannot load %s: %s\n", library.c_str(), dlerror());
    return false;
  }
  CWizardAPI* api = make();
  api->SetCallback(&host.callback);
  api->SetSystem(host.system.get());
  const bool opened = api->CreateModeless();
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    DispatchMessage(&msg);
  std::printf("host: module loaded, wizard %s\n", opened && IsWindow(api->GetWizardWindow()) ? "open" : "not open");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s LIBRARY|none BOARD FOLDER DOORS END\n", argv[0]);
    return 2;
  }
  const std::string library = argv[1], boardFile = argv[2], folder = argv[3], end = argv[5];
  std::vector<std::string> doors;
  std::stringstream names(argv[4]);
  for (std::string name; std::getline(names, name, '+');)
    doors.push_back(name);

  std::atexit(SaveOnceMoreAtTheEnd);
  DrawAWindow();
  if (library != "none" && !OpenTheModulesWizard(library, boardFile))
    return 2;
  if (!plat::RegistryStore::SetStoreFile(folder + "/store.reg")) {
    std::fprintf(stderr, "cannot keep the registry store in %s\n", folder.c_str());
    return 2;
  }

  constexpr int kThreadsPerDoor = 2;
  constexpr int kRoundsBeforeTheEnd = 3;
  Progress& progress = TheProgress();
  progress.rounds.assign(doors.size() * kThreadsPerDoor, 0);
  for (size_t d = 0; d < doors.size(); ++d)
    for (int t = 0; t < kThreadsPerDoor; ++t) {
      const int thread = static_cast<int>(d) * kThreadsPerDoor + t;
      std::thread(SaveForever, doors[d], folder + "/thread" + std::to_string(thread) + ".ini", thread).detach();
    }
  {
    std::unique_lock lock(progress.mutex);
    progress.changed.wait(lock, [&] {
      for (int rounds : progress.rounds)
        if (rounds < kRoundsBeforeTheEnd) return false;
      return true;
    });
  }
  std::printf("host: %zu threads saving\n", progress.rounds.size());

  if (end == "exit-elsewhere") {
    std::printf("host: another thread ends the process\n");
    std::thread([] { std::exit(0); }).join();
  }
  std::printf("host: the main thread ends the process\n");
  if (end == "exit") std::exit(0);
  if (end == "plat-exit") plat::Exit(0);
  return 0;
}
