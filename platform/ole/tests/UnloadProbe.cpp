// A library that registers with the platform through one door at a time and takes back what it registered as it
// unloads, as a module does (LibraryUnload_test.cpp loads, unloads and loads it again).
#include "platform/base/GlobalMemory.h"
#include "platform/base/LibraryObject.h"
#include "platform/base/LibraryUnload.h"
#include "platform/base/ProcessEnd.h"
#include "platform/base/ResourceTable.h"
#include "platform/controls/ThemeProvider.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/HelpService.h"
#include "platform/ole/OleApi.h"
#include "platform/window/AutomationProvider.h"
#include "platform/window/windowapi.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

int g_calls = 0;   // calls of the library's code through what it registered
const char kText[] = "probe text";
const BYTE kBitmap[48] = {40};

HINSTANCE Instance() { return plat::ResourceTable::ModuleHandle("unload-probe"); }

LRESULT ProbeWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ++g_calls;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT ProbeHookProc(int code, WPARAM wParam, LPARAM lParam) {
  ++g_calls;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void ProbeTimerProc(HWND, UINT, UINT_PTR, DWORD) { ++g_calls; }
void ProbeEndWork() { ++g_calls; }

class ProbeWnd : public CWnd {
protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    ++g_calls;
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void PostNcDestroy() override { delete this; }
};

class ProbeData final : public plat::ole::ComObject<IDataObject, IID_IDataObject> {
public:
  ULONG Release() override {
    ++g_calls;
    return ComObject::Release();
  }
  HRESULT QueryGetData(const FORMATETC*) override { return S_OK; }
  HRESULT GetData(const FORMATETC*, STGMEDIUM* medium) override {
    ++g_calls;
    *medium = STGMEDIUM{TYMED_HGLOBAL, GlobalAlloc(GMEM_MOVEABLE, 4), nullptr};
    return S_OK;
  }
};

class ProbeTheme final : public plat::ThemeProvider {
public:
  HTHEME Open(HWND, const std::wstring&) override { return ++g_calls, nullptr; }
  HRESULT Close(HTHEME) override { return E_FAIL; }
  HRESULT DrawBackground(HTHEME, HDC, int, int, const RECT&) override { return E_FAIL; }
  HRESULT DrawEdge(HTHEME, HDC, int, int, const RECT&, UINT, UINT) override { return E_FAIL; }
  bool Active() const override { return ++g_calls, true; }
};

class ProbeHelp final : public plat::HelpService {
public:
  int Show(HWND, const std::string&, UINT, DWORD_PTR) override { return ++g_calls; }
};

class ProbeAutomation final : public plat::AutomationProvider {
public:
  bool SupplyInput() override { return ++g_calls, false; }
  std::optional<plat::SystemAnswer> Answer(const plat::SystemRequest&) override { return ++g_calls, std::nullopt; }
};

ProbeTheme g_theme;
ProbeHelp g_help;
ProbeAutomation g_automation;

WNDCLASSEX ProbeClass(const char* name, UINT style, WNDPROC proc) {
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = Instance();
  wc.lpszClassName = name;
  return wc;
}

}  // namespace

// What the library's code has been called for since it loaded.
extern "C" int ProbeCalls() { return g_calls; }

// Registers through the door named; `host` is a window of the host's for the doors that need one. True when the
// registration was made.
extern "C" bool ProbeRegister(const char* door, HWND host) {
  const std::string d = door;
  if (d == "RegisterClass" || d == "RegisterClassEx global" || d == "instance class, platform procedure") {
    const WNDCLASSEX wc = d == "RegisterClass" ? ProbeClass("ProbeClass", 0, &ProbeWindowProc)
                          : d == "RegisterClassEx global"
                              ? ProbeClass("ProbeGlobalClass", CS_GLOBALCLASS, &ProbeWindowProc)
                              : ProbeClass("ProbePlainClass", CS_GLOBALCLASS, &DefWindowProc);
    if (d == "RegisterClass") {
      WNDCLASS plain{wc.style, wc.lpfnWndProc, 0, 0, wc.hInstance, nullptr, nullptr, nullptr, nullptr, wc.lpszClassName};
      return RegisterClass(&plain) != 0;
    }
    return RegisterClassEx(&wc) != 0;
  }
  if (d == "host's instance, platform procedure") {   // as a library that registers under the process's instance
    WNDCLASSEX wc = ProbeClass("ProbeHostInstanceClass", 0, &DefWindowProc);
    wc.hInstance = AfxGetInstanceHandle();
    return RegisterClassEx(&wc) != 0;
  }
  if (d == "host window subclassed")
    return SetWindowLongPtr(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ProbeWindowProc)) != 0;
  if (d == "class-library window") {
    auto* wnd = new ProbeWnd;
    return wnd->CreateEx(0, AfxRegisterWndClass(0), "probe", WS_CHILD, 0, 0, 10, 10, host, 0);
  }
  if (d == "WH_GETMESSAGE hook" || d == "WH_CBT hook")
    return SetWindowsHookEx(d == "WH_CBT hook" ? WH_CBT : WH_GETMESSAGE, &ProbeHookProc, nullptr,
                            GetCurrentThreadId()) != nullptr;
  if (d == "thread timer") return SetTimer(nullptr, 0, 50, &ProbeTimerProc) != 0;
  if (d == "host window timer") return SetTimer(host, 7, 50, &ProbeTimerProc) != 0;
  if (d == "string resource") {
    plat::ResourceTable::AddString(plat::ResourceTable::ModuleHandle("unload-probe-strings"), 1, kText);
    return true;
  }
  if (d == "bitmap resource") {
    plat::ResourceTable::AddResource(plat::ResourceTable::ModuleHandle("unload-probe-strings"), RT_BITMAP,
                                     MAKEINTRESOURCE(2), kBitmap);
    return true;
  }
  if (d == "bitmap made at the start") {   // bytes the library's static object holds, on the heap
    static const std::vector<BYTE> made(std::begin(kBitmap), std::end(kBitmap));
    plat::ResourceTable::AddResource(plat::ResourceTable::ModuleHandle("unload-probe-strings"), RT_BITMAP,
                                     MAKEINTRESOURCE(3), made);
    return true;
  }
  if (d == "heap string resource") {
    // Longer than a string keeps in itself: made on the heap, freed with the library's static objects.
    static const std::string text = std::string(kText) + " held on the heap";
    plat::ResourceTable::AddStrings(plat::ResourceTable::ModuleHandle("unload-probe-strings"), {{1, text}});
    return true;
  }
  if (d == "process-end work") {
    plat::RunAtProcessEnd(&ProbeEndWork);
    return true;
  }
  if (d == "object clipboard") {
    auto* data = new ProbeData;
    const bool set = SUCCEEDED(OleSetClipboard(data));
    data->Release();
    return set;
  }
  if (d == "object server") {
    plat::ole::ServerInfo server;
    server.clsid = CLSID{0x5eed, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    server.progId = "Probe.Object";
    server.create = []() -> IUnknown* { return ++g_calls, nullptr; };
    plat::ole::RegisterServer(server);
    return true;
  }
  if (d == "theme provider") return plat::SetThemeProvider(&g_theme), true;
  if (d == "help service") return plat::HelpService::Install(&g_help), true;
  if (d == "automation provider") return plat::SetAutomationProvider(&g_automation), true;
  return false;
}

namespace {
// A process-wide object of the library's code: it says in the host's log that it went.
struct ProbeKept {
  std::vector<int>* log;
  int id;
  ~ProbeKept() { log->push_back(id); }
};
bool g_keepToTheEnd = false;
}  // namespace

// Makes a library object that writes `id` to `log` as it is freed.
extern "C" void ProbeKeep(std::vector<int>* log, int id) { plat::MakeLibraryObject<ProbeKept>(log, id); }
// The unload then does what a library's end function does at the process's end: it keeps its objects.
extern "C" void ProbeUnloadAsAtTheEnd() { g_keepToTheEnd = true; }

// The library's unload: everything it registered goes while its code is still mapped, and its objects with it.
__attribute__((destructor)) static void ProbeUnload() {
  plat::ReleaseLibraryRegistrations(Instance());
  if (g_keepToTheEnd)
    plat::KeepLibraryObjectsToTheEnd();
  else
    plat::ReleaseLibraryObjects();
}
