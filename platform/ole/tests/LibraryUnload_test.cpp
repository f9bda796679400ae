// What a library registered with the platform goes with it when it unloads: a library (UnloadProbe.cpp) registers
// through each door, is unloaded, and what it registered is then used as a host would use it; it is loaded again,
// elsewhere, and registers afresh. The use after the unload runs in a child process: a registration left behind
// calls into unmapped code there.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/LibraryObject.h"
#include "platform/base/LibraryUnload.h"
#include "platform/base/ProcessEnd.h"
#include "platform/base/ResourceTable.h"
#include "platform/base/SystemError.h"
#include "platform/base/tests/LoadedLibrary.h"
#include "platform/controls/ThemeProvider.h"
#include "platform/framework/HelpService.h"
#include "platform/ole/OleApi.h"
#include "platform/window/AutomationProvider.h"
#include "platform/window/Pump.h"
#include "platform/window/TimerTable.h"
#include "platform/window/windowapi.h"

namespace {

const CLSID kProbeServer{0x5eed, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
HINSTANCE ProbeStrings() { return plat::ResourceTable::ModuleHandle("unload-probe-strings"); }

LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeHostWindow() {
  WNDCLASS wc{};
  wc.lpfnWndProc = HostProc;
  wc.lpszClassName = "UnloadHostWnd";
  RegisterClass(&wc);
  return CreateWindowEx(0, "UnloadHostWnd", "host", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                        nullptr);
}

int CountChildren(HWND parent) {
  int count = 0;
  EnumChildWindows(parent, [](HWND, LPARAM counter) -> BOOL {
    ++*reinterpret_cast<int*>(counter);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&count));
  return count;
}

void Pump(HWND host) {
  PostMessage(host, WM_USER, 0, 0);
  plat::AdvanceAndPump(200);
}

// One door: how the host uses what came through it; whether it is gone (null: nothing to see but that using it
// calls nothing); whether the use runs the library's code while it is loaded.
struct DoorRow {
  const char* door;
  void (*use)(HWND host);
  bool (*gone)(HWND host);
  bool reachesCode;
};

void PrintTo(const DoorRow& row, std::ostream* out) { *out << row.door; }

HWND MakeOf(const char* cls, HINSTANCE instance) {
  return CreateWindowEx(0, cls, "made by name", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, instance, nullptr);
}

bool Refused(const char* cls, HINSTANCE instance) {
  SetLastError(0);
  return !MakeOf(cls, instance) && GetLastError() == ERROR_CANNOT_FIND_WND_CLASS;
}

HINSTANCE ProbeInstance() { return plat::ResourceTable::ModuleHandle("unload-probe"); }

int ProbeString() {
  char text[32] = {};
  return LoadString(ProbeStrings(), 1, text, sizeof text);
}

const DoorRow kDoors[] = {
    {"RegisterClass", [](HWND) { MakeOf("ProbeClass", ProbeInstance()); },
     [](HWND) { return Refused("ProbeClass", ProbeInstance()); }, true},
    {"RegisterClassEx global", [](HWND) { MakeOf("ProbeGlobalClass", nullptr); },
     [](HWND) { return Refused("ProbeGlobalClass", nullptr); }, true},
    {"instance class, platform procedure", [](HWND) { MakeOf("ProbePlainClass", nullptr); },
     [](HWND) { return Refused("ProbePlainClass", nullptr); }, false},
    {"host's instance, platform procedure", [](HWND) { MakeOf("ProbeHostInstanceClass", AfxGetInstanceHandle()); },
     [](HWND) {   // the host's own class under that instance stays
       WNDCLASS kept{};
       return Refused("ProbeHostInstanceClass", AfxGetInstanceHandle()) && GetClassInfo(nullptr, "UnloadHostWnd", &kept);
     }, false},
    {"host window subclassed", [](HWND host) { SendMessage(host, WM_USER, 0, 0); },
     [](HWND host) { return !IsWindow(host); }, true},
    {"class-library window",
     [](HWND host) {
       EnumChildWindows(host, [](HWND child, LPARAM) -> BOOL { return SendMessage(child, WM_USER, 0, 0), TRUE; }, 0);
     },
     [](HWND host) { return CountChildren(host) == 0; }, true},
    {"WH_GETMESSAGE hook", &Pump, nullptr, true},
    {"WH_CBT hook", [](HWND) { MakeHostWindow(); }, nullptr, true},
    {"thread timer", &Pump, nullptr, true},
    {"host window timer", &Pump, [](HWND host) { return !plat::TimerTable::Instance().Exists(host, 7); }, true},
    {"string resource", [](HWND) { ProbeString(); }, [](HWND) { return ProbeString() == 0; }, false},
    {"bitmap resource",
     [](HWND) { SizeofResource(ProbeStrings(), FindResource(ProbeStrings(), MAKEINTRESOURCE(2), RT_BITMAP)); },
     [](HWND) { return FindResource(ProbeStrings(), MAKEINTRESOURCE(2), RT_BITMAP) == nullptr; }, false},
    {"bitmap made at the start", [](HWND) { FindResource(ProbeStrings(), MAKEINTRESOURCE(3), RT_BITMAP); },
     [](HWND) { return FindResource(ProbeStrings(), MAKEINTRESOURCE(3), RT_BITMAP) == nullptr; }, false},
    {"heap string resource", [](HWND) { ProbeString(); }, [](HWND) { return ProbeString() == 0; }, false},
    {"process-end work", [](HWND) {}, nullptr, false},   // the child runs the end's work
    {"object clipboard", [](HWND) { OleFlushClipboard(); }, nullptr, true},
    {"object server",
     [](HWND) {
       if (const auto* server = plat::ole::FindServer(kProbeServer)) server->create();
     },
     [](HWND) { return plat::ole::FindServer(kProbeServer) == nullptr; }, true},
    {"theme provider", [](HWND) { plat::CurrentThemeProvider().Active(); },
     [](HWND) { return !plat::CurrentThemeProvider().Active(); }, true},
    {"help service", [](HWND) { plat::HelpService::Current().Show(nullptr, "probe.hlp", 0, 0); },
     [](HWND) {
       const std::size_t before = plat::HelpService::Current().calls.size();
       plat::HelpService::Current().Show(nullptr, "probe.hlp", 0, 0);
       return plat::HelpService::Current().calls.size() == before + 1;
     }, true},
    {"automation provider", [](HWND) { if (auto* p = plat::GetAutomationProvider()) p->SupplyInput(); },
     [](HWND) { return plat::GetAutomationProvider() == nullptr; }, true},
};

std::string DoorName(const ::testing::TestParamInfo<DoorRow>& info) {
  std::string name = info.param.door;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// The probe library and the two calls it exports.
class Probe : public LoadedLibrary {
public:
  Probe() : LoadedLibrary(BRIM_UNLOAD_PROBE_LIBRARY) {}
  bool Register(const char* door, HWND host) const {
    return Symbol<bool (*)(const char*, HWND)>("ProbeRegister")(door, host);
  }
  int Calls() const { return Symbol<int (*)()>("ProbeCalls")(); }
};

class LibraryUnload : public ::testing::TestWithParam<DoorRow> {
protected:
  void SetUp() override { plat::ResetWindowSystem(); }
  void TearDown() override {
    plat::SetThemeProvider(nullptr);
    plat::HelpService::Install(nullptr);
    plat::HelpService::Current().calls.clear();
    plat::SetAutomationProvider(nullptr);
    plat::ole::UnregisterServer(kProbeServer);
    OleFlushClipboard();
    plat::ResourceTable::RemoveModule(ProbeStrings());
    plat::ResetWindowSystem();
  }
};

// Unloaded, what came through each door is gone, and using it as before calls nothing: a window of a class that went
// with the library is refused as an unknown class. Loaded again, elsewhere, the door registers afresh and reaches
// the new load's code.
TEST_P(LibraryUnload, WhatTheLibraryRegisteredGoesWithItAndALaterLoadRegistersItAgain) {
  const DoorRow& row = GetParam();
  EXPECT_EXIT(
      {
        HWND host = MakeHostWindow();
        Probe probe;
        if (!probe.Loaded() || !probe.Register(row.door, host)) std::_Exit(2);
        if (probe.Unload() != 0 || !probe.Reserved()) std::_Exit(4);
        row.use(host);
        const bool gone = !row.gone || row.gone(host);
        plat::detail::RunProcessEndWork();   // what the main thread's end runs
        std::_Exit(gone ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");

  HWND host = MakeHostWindow();
  Probe first;
  ASSERT_TRUE(first.Loaded()) << dlerror();
  ASSERT_TRUE(first.Register(row.door, host));
  ASSERT_EQ(first.Unload(), 0);
  ASSERT_TRUE(first.Reserved());
  if (!IsWindow(host)) host = MakeHostWindow();
  Probe second;
  ASSERT_TRUE(second.Loaded()) << dlerror();
  EXPECT_NE(second.Base(), first.Base());
  ASSERT_TRUE(second.Register(row.door, host)) << "registered again";
  const int before = second.Calls();
  row.use(host);
  if (row.reachesCode) {
    EXPECT_GT(second.Calls(), before);
  }
  if (row.gone) {
    EXPECT_FALSE(row.gone(host));
  }
  EXPECT_EQ(second.Unload(), 0);
  if (row.gone) {
    EXPECT_TRUE(row.gone(host));
  }
}

INSTANTIATE_TEST_SUITE_P(Doors, LibraryUnload, ::testing::ValuesIn(kDoors), DoorName);

// A library's objects (plat::MakeLibraryObject) go with its unload, the latest made first, and only its own: the main
// program's and another load's stay; a library that keeps them to the process's end (its end function at exit) frees
// none, nor does a release called from the main program. Each row's objects log their ids as they are freed.
struct KeptRow {
  const char* name;
  bool releaseFromMain;   // the main program calls the release before the unload
  bool keepToTheEnd;      // the library's end function keeps its objects
  std::vector<int> afterRelease, afterUnload;   // the log after the main program's release and after the unload
};

struct MainKept {
  std::vector<int>* log;
  int id;
  ~MainKept() { log->push_back(id); }
};

const KeptRow kKeptRows[] = {
    {"unload frees the library's objects, latest first", false, false, {}, {2, 1}},
    {"a release from the main program frees nothing", true, false, {}, {2, 1}},
    {"kept to the process's end", false, true, {}, {}},
};

class LibraryObjects : public ::testing::TestWithParam<KeptRow> {};

TEST_P(LibraryObjects, GoWithTheirLibrarysUnloadOnly) {
  const KeptRow& row = GetParam();
  static std::vector<int> log;   // written by the objects kept to the process's end, never freed here
  log.clear();
  plat::MakeLibraryObject<MainKept>(&log, 10);   // the main program's: never freed
  Probe probe;
  ASSERT_TRUE(probe.Loaded()) << dlerror();
  const auto keep = probe.Symbol<void (*)(std::vector<int>*, int)>("ProbeKeep");
  keep(&log, 1);
  keep(&log, 2);
  if (row.keepToTheEnd) probe.Symbol<void (*)()>("ProbeUnloadAsAtTheEnd")();
  if (row.releaseFromMain) plat::ReleaseLibraryObjects();
  EXPECT_EQ(log, row.afterRelease);
  ASSERT_EQ(probe.Unload(), 0);
  EXPECT_EQ(log, row.afterUnload);
  // A later load releases nothing of the last one's, kept or freed.
  Probe second;
  ASSERT_TRUE(second.Loaded()) << dlerror();
  ASSERT_EQ(second.Unload(), 0);
  EXPECT_EQ(log, row.afterUnload);
}

INSTANTIATE_TEST_SUITE_P(Rows, LibraryObjects, ::testing::ValuesIn(kKeptRows),
                         [](const ::testing::TestParamInfo<KeptRow>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The main program and the platform library never unload: a call from the main program takes nothing back.
TEST(LibraryImage, TheMainProgramAndThePlatformAreNoLibraryToTakeBack) {
  plat::ResetWindowSystem();
  WNDCLASS wc{};
  wc.lpfnWndProc = HostProc;
  wc.lpszClassName = "KeptHostWnd";
  ASSERT_TRUE(RegisterClass(&wc));
  for (const void* address : {reinterpret_cast<const void*>(&HostProc),
                              reinterpret_cast<const void*>(&DefWindowProc), static_cast<const void*>(nullptr)})
    EXPECT_TRUE(plat::LibraryImage::Holding(address, nullptr).Empty());
  plat::ReleaseLibraryRegistrations(nullptr);   // called from the main program
  EXPECT_TRUE(GetClassInfo(nullptr, "KeptHostWnd", &wc));
  plat::ResetWindowSystem();
}

}  // namespace
