// A host that ends with modeless wizards open, as a host application does when its user quits: it loads the module
// library, opens the modeless wizard of each object named (in order: an object made while another's wizard is open
// takes the record, and the older wizard says so and closes), walks the last one's pages, and then returns from main
// with that wizard open, after unloading the module or with the module loaded, or another thread ends the process.
// The module's unload then destroys the wizard in the process's end (ModuleLibrary_test.cpp runs it).
//
//   brimstead_exit_host LIBRARY BOARD OBJECTS FIRST-USE END
//     OBJECTS    decoupling, bypass, via-model, extractor, or several joined by '+', made in that order
//     FIRST-USE  "window-first": the host makes a window and turns its message queue before it loads the module;
//                "module-first": it loads the module before it uses any window
//     END        "unload": dlclose before main returns; "loaded": main returns with the module loaded;
//                "loaded-exit-elsewhere": with the module loaded, a second thread calls exit while main waits for it
//
// Every line goes to the buffered standard output; the last, "host: main returns" (or "host: another thread ends
// the process"), is written just before the end, so that it arrives only when the process's end flushes the output.
#include "brimstead/BrimsteadExports.h"
#include "host/BoardFile.h"
#include "host/HostBoard.h"
#include "host/HostCallbackLog.h"
#include "host/HostLedger.h"
#include "host/HostSystem.h"
#include "platform/controls/winctrl.h"
#include "platform/framework/ControlCodes.h"
#include "platform/window/AutomationProvider.h"
#include "platform/window/windowapi.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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
  plat::ScriptedAutomation automation;
};

HostObjects& Host() {
  static HostObjects& objects = *new HostObjects;
  return objects;
}

LRESULT HostWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A window of the host's own, with a message through its queue.
void UseAWindow() {
  WNDCLASS wc{};
  wc.lpfnWndProc = HostWindowProc;
  wc.lpszClassName = "BrimExitHostWnd";
  RegisterClass(&wc);
  HWND window = CreateWindowEx(0, "BrimExitHostWnd", "host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                               nullptr, nullptr);
  PostMessage(window, WM_USER, 0, 0);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    DispatchMessage(&msg);
  std::printf("host: window %s\n", IsWindow(window) ? "made" : "missing");
}

void Pump() {
  MSG msg;
  for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// The enabled push button of the window's children whose text is `text`, or null.
HWND FindButton(HWND parent, const char* text) {
  struct Search {
    const char* text;
    HWND found;
  } search{text, nullptr};
  EnumChildWindows(parent, [](HWND child, LPARAM data) -> BOOL {
    auto* s = reinterpret_cast<Search*>(data);
    char caption[64] = {};
    GetWindowText(child, caption, sizeof caption);
    if (std::strcmp(caption, s->text) == 0 && IsWindowVisible(child) && IsWindowEnabled(child)) {
      s->found = child;
      return FALSE;
    }
    return TRUE;
  }, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

CWizardAPI* Make(void* library, const std::string& kind) {
  const char* factory = kind == "decoupling" ? "CreateBrimstead"
                        : kind == "bypass"    ? "CreateBypassWizard"
                        : kind == "via-model" ? "CreateViaModelWizard"
                        : kind == "extractor" ? "CreateModelExtractorWizard"
                                              : nullptr;
  if (!factory)
    return nullptr;
  auto make = reinterpret_cast<CWizardAPI* (*)()>(dlsym(library, factory));
  return make ? make() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s LIBRARY BOARD OBJECTS window-first|module-first END\n", argv[0]);
    return 2;
  }
  const std::string library = argv[1], boardFile = argv[2], firstUse = argv[4], end = argv[5];
  std::vector<std::string> objects;
  std::stringstream names(argv[3]);
  for (std::string name; std::getline(names, name, '+');)
    objects.push_back(name);

  HostObjects& host = Host();
  host.board = host::LoadBoardFile(boardFile, host.ledger);
  host.system = std::make_unique<host::HostSystem>(host.ledger, "exit host");
  host.system->AddBoard(host.board.get());
  if (firstUse == "window-first")
    UseAWindow();
  void* module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "cannot load %s: %s\n", library.c_str(), dlerror());
    return 2;
  }
  std::printf("host: module loaded\n");
  if (firstUse == "module-first")
    UseAWindow();
  // The boxes the wizards bring up (a wizard whose settings are gone, a page that refuses to be left) are answered.
  host.automation.Reply(plat::SystemUiKind::MessageBox, {IDOK, {}, 0}, "", true);
  plat::SetAutomationProvider(&host.automation);

  HWND last = nullptr;
  for (const std::string& kind : objects) {
    CWizardAPI* api = Make(module, kind);
    if (!api) {
      std::fprintf(stderr, "no object %s\n", kind.c_str());
      return 2;
    }
    api->SetCallback(&host.callback);
    api->SetSystem(host.system.get());
    const bool opened = api->CreateModeless();
    Pump();
    last = api->GetWizardWindow();
    std::printf("host: %s wizard %s\n", kind.c_str(), opened && IsWindow(last) ? "open" : "not open");
  }
  // The last wizard's pages, as far as "Next >" goes: each page's windows (grids, edits, lists) are made.
  int pages = 1;
  for (HWND next; pages < 12 && IsWindow(last) && (next = FindButton(last, "Next >")); ++pages) {
    SendMessage(next, BM_CLICK, 0, 0);
    Pump();
  }
  std::printf("host: %d pages seen, %zu boxes answered\n", pages, plat::ShownLog().size());
  for (const std::string& line : host.callback.Lines())
    std::printf("callback: %s\n", line.c_str());
  std::printf("host: wizard %s\n", IsWindow(last) ? "left open" : "closed");

  if (end == "unload") {
    const int closed = dlclose(module);
    std::printf("host: module unloaded (%d), wizard %s\n", closed, IsWindow(last) ? "still there" : "gone");
  }
  plat::SetAutomationProvider(nullptr);
  if (end == "loaded-exit-elsewhere") {
    std::printf("host: another thread ends the process\n");
    std::thread([] { std::exit(0); }).join();
  }
  std::printf("host: main returns\n");
  return 0;
}
