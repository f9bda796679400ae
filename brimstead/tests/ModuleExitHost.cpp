// A host that ends with modeless wizards open, as a host application does when its user quits: it loads the module
// library, opens the modeless wizard of each object named (in order: an object made while another's wizard is open
// takes the record, and the older wizard says so and closes), walks the last one's pages, and then ends with that
// wizard open, after unloading the module or with the module loaded. The module's end then destroys the wizard in the
// process's end (ModuleLibrary_test.cpp runs it).
//
//   brimstead_exit_host LIBRARY BOARD OBJECTS FIRST-USE END [WITH]
//     OBJECTS    decoupling, bypass, via-model, extractor, or several joined by '+', made in that order
//     FIRST-USE  "window-first": the host makes a window and turns its message queue before it loads the module;
//                "module-first": it loads the module before it uses any window
//     END        "unload": dlclose before main returns; "loaded": main returns with the module loaded; "exit" and
//                "plat-exit": the main thread calls std::exit or plat::Exit with the module loaded;
//                "loaded-exit-elsewhere": with the module loaded, a second thread calls exit while main waits for it;
//                "exit-elsewhere-clicking": a second thread calls exit while the main thread goes on clicking through
//                the last wizard's pages: two exit handlers of the host's, one made before the load (it runs after
//                the module's static objects went) and one made after the load and before the first wizard (it runs
//                after the objects the wizards first made went), each wait until the main thread has clicked "< Back"
//                to the first page and "Next >" to the last again, every page drawn
//     WITH       "-", or some of these joined by '+':
//                "manager-before", "manager-after": the host keeps the last object in a plug-in manager of static
//                storage made before (after) the load, whose destructor does what pdnhost's host does at its end:
//                if the wizard is still up it closes it, then it unloads the module;
//                "modal": the last wizard runs modal and the host ends from inside its loop (a timer of the host's,
//                or its idle work for plat-exit);
//                "groups": over the last wizard (decoupling) the groups dialog is open, and the host ends from
//                inside its loop;
//                "lent": a host object of static storage made before the load takes every object the module lends
//                as the module loads (the models helper, the four interface objects, the model editor's, groups
//                dialog's and capacitor models dialog's objects), asks each just before the end and again in its
//                destructor, and says what they answered both times;
//                "reload": the host takes the lent objects (with "lent"), gives them back, unloads the module and
//                loads it again before the first wizard
//
// Every line goes to the buffered standard output; the host's last, "host: main returns" (or the line that says how
// the process ends), is written just before the end, so that it arrives only when the process's end flushes the
// output. What the end tells the host after it (OnClosed, the manager's lines) is written as it happens.
//
// Built also as a library whose ExitHostMain is the host's main (brimstead_exit_host_part): a launcher loads the
// platform library on a worker thread first, then this host, which loads the module, on the main thread.
#include "brimstead/BrimsteadExports.h"
#include "host/BoardFile.h"
#include "host/HostBoard.h"
#include "host/HostCapacitorModel.h"
#include "host/HostCallbackLog.h"
#include "host/HostLedger.h"
#include "host/HostSystem.h"
#include "platform/base/Terminate.h"
#include "platform/base/VirtualClock.h"
#include "platform/controls/winctrl.h"
#include "platform/framework/ControlCodes.h"
#include "platform/window/AutomationProvider.h"
#include "platform/window/windowapi.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The host's callback: lines go to the log, and once the host has said how it ends, OnClosed is written at once.
class EndingCallback final : public CHostWizardCallback {
public:
  bool Run() override { return log.Run(); }
  bool MayClose() override { return log.MayClose(); }
  void OnClosed() override {
    if (ending)
      std::printf("callback: OnClosed\n");
    else
      log.OnClosed();
  }
  void SelectNet(int one, CHostNet* net) override { log.SelectNet(one, net); }
  void Notify(int event, int one) override { log.Notify(event, one); }
  void HostCommand(int command, int zero) override { log.HostCommand(command, zero); }

  host::HostCallbackLog log;
  bool ending = false;
};

// What the host hands the module lives as long as the process: the module's unload may still read it.
struct HostObjects {
  host::HostLedger ledger;
  std::unique_ptr<host::HostBoard> board;
  std::unique_ptr<host::HostSystem> system;
  EndingCallback callback;
  plat::ScriptedAutomation automation;
  std::string end;
  std::string lastKind;
  CWizardAPI* last = nullptr;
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

// A host's plug-in manager of static storage: its destructor, at the process's end, closes the wizard when it is
// still up and unloads the module, as pdnhost's host does at its end.
struct PluginManager {
  void* module = nullptr;
  CWizardAPI* api = nullptr;
  ~PluginManager() {
    if (!module)
      return;
    const bool open = api && api->GetWizardWindow();
    std::printf("host: manager finds %s\n", open ? "a wizard open" : "no wizard");
    if (open) {
      api->Close();
      Pump();
    }
    std::printf("host: manager unloads the module (%d)\n", dlclose(module));
  }
};

PluginManager& Manager() {
  static PluginManager manager;
  return manager;
}

// The lines before the end: what the callback heard, whether the last wizard is still open, and how the process
// ends; from then on the callback writes OnClosed as it comes.
void SayHowItEnds(const char* how) {
  HostObjects& host = Host();
  for (const std::string& line : host.callback.log.Lines())
    std::printf("callback: %s\n", line.c_str());
  std::printf("host: wizard %s\n", host.last && host.last->GetWizardWindow() ? "left open" : "closed");
  host.callback.ending = true;
  if (how)
    std::printf("%s\n", how);
}

// The end from inside a loop of the module: the line before it says what the wizard showed as the loop ran.
[[noreturn]] void EndInTheLoop() {
  HostObjects& host = Host();
  HWND window = host.last ? host.last->GetWizardWindow() : nullptr;
  std::printf("host: %s wizard %s\n", host.lastKind.c_str(), IsWindow(window) ? "open" : "not open");
  if (host.end == "exit") {
    SayHowItEnds("host: the main thread exits");
    std::exit(0);
  }
  if (host.end == "plat-exit") {
    SayHowItEnds("host: the main thread ends through plat::Exit");
    plat::Exit(0);
  }
  SayHowItEnds("host: another thread ends the process");
  std::thread([] { std::exit(0); }).join();
  std::abort();   // never reached: the other thread's exit ends the process
}

void EndFromTheTimer(HWND, UINT, UINT_PTR, DWORD) { EndInTheLoop(); }

// The end comes from inside the next loop that runs: at its first idle moment plat::Exit is called there, and the
// other ends come from a timer of the host's that the idle moment lets fall due.
void EndInTheNextLoop() {
  HostObjects& host = Host();
  if (host.end == "plat-exit") {
    host.automation.Then([] { EndInTheLoop(); });
    return;
  }
  SetTimer(nullptr, 0, 10, &EndFromTheTimer);
  host.automation.Then([] { plat::VirtualClock::Advance(20); });
}

// A host object of static storage that holds every object the module lends: the host asks them just before the end,
// and the object once more as it goes (after the module's static objects, being made before the load). Objects the host owns (the dialogs') are
// given back with their Delete, at its end or before an unload.
struct LentUser {
  CDecouplingModelsHelper* helper = nullptr;
  CWizardAPI* apis[4] = {};
  CCapacitorModelEditorAPITable* editor = nullptr;
  CDecouplingGroupsAPITable* groups = nullptr;
  CCapacitorModelsAPITable* models = nullptr;
  std::string folder;   // the sample model files' folder
  host::HostCapacitorModel model{[] {
    host::CapacitorModelData data;
    data.kind = HostModelTouchstone;
    data.fileName = "cap_100n_0402.s2p";   // found in the model folders (FindModelFile's text)
    return data;
  }()};

  void Take(void* library) {
    auto find = [library](const char* name) { return dlsym(library, name); };
    helper = reinterpret_cast<GetDecouplingModelsHelperFn>(find("GetDecouplingModelsHelper"))();
    const char* factories[] = {"CreateBrimstead", "CreateBypassWizard", "CreateViaModelWizard",
                               "CreateModelExtractorWizard"};
    for (int i = 0; i < 4; ++i)
      apis[i] = reinterpret_cast<CWizardAPI* (*)()>(find(factories[i]))();
    editor = reinterpret_cast<CreateCapacitorModelEditorDialogFn>(find("CreateCapacitorModelEditorDialog"))();
    groups = reinterpret_cast<CreateDecouplingGroupsDialogFn>(find("CreateDecouplingGroupsDialog"))();
    models = reinterpret_cast<CreateCapacitorModelsDialogFn>(find("CreateCapacitorModelsDialog"))();
  }
  // What every lent object answers now; the helper is given the model folders again (as a host does at each use).
  std::string Answers() {
    helper->AddModelDirectories(folder.c_str());
    std::string text = "helper " + std::to_string(helper->CheckModelFile(&model)) + " " +
                       std::to_string(helper->GetModelPortCount(&model)) + " " +
                       std::to_string(helper->IsModelValid(&model)) + " \"" + helper->GetModelDescription(&model) +
                       "\"; wizards";
    for (CWizardAPI* api : apis)
      text += " " + std::to_string(api->IsLumpedAnalysis()) + std::to_string(api->IsDistributedAnalysis());
    text += "; editor " + std::to_string(editor->GetModel() != nullptr) + " groups " +
            std::to_string(groups->IsReady(1)) + " models " + std::to_string(models->SetContext(0));
    return text;
  }
  void GiveBack() {
    if (editor) editor->Delete();
    if (groups) groups->Delete();
    if (models) models->Delete();
    helper = nullptr;
    for (CWizardAPI*& api : apis) api = nullptr;
    editor = nullptr;
    groups = nullptr;
    models = nullptr;
  }
  ~LentUser() {
    if (!helper) return;
    std::printf("host: lent objects at the end answer: %s\n", Answers().c_str());
    GiveBack();
  }
};

LentUser& Lent() {
  static LentUser lent;
  return lent;
}

// The exit handlers that wait for the main thread's clicks, and the main thread's count of what it has done.
std::atomic<int> g_exitHandlersReached{0};
std::atomic<int> g_clickRoundsDone{0};

void WaitForTheClicks(int round) {
  g_exitHandlersReached = round;
  while (g_clickRoundsDone.load() < round)   // a host that never clicks is ended by the test's guard against a hang
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// "< Back" to the first page and "Next >" to the last, each page drawn: the number of clicks.
int ClickThroughThePages(HWND wizard) {
  int clicks = 0;
  for (const char* button : {"< Back", "Next >"})
    for (HWND found; clicks < 40 && IsWindow(wizard) && (found = FindButton(wizard, button)); ++clicks) {
      SendMessage(found, BM_CLICK, 0, 0);
      RedrawWindow(wizard, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      Pump();
    }
  return clicks;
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

#ifdef BRIM_EXIT_HOST_PART
extern "C" __attribute__((visibility("default"))) int ExitHostMain(int argc, char** argv) {
#else
int main(int argc, char** argv) {
#endif
  if (argc != 6 && argc != 7) {
    std::fprintf(stderr, "usage: %s LIBRARY BOARD OBJECTS window-first|module-first END [WITH]\n", argv[0]);
    return 2;
  }
  const std::string library = argv[1], boardFile = argv[2], firstUse = argv[4], end = argv[5];
  const std::string with = argc == 7 ? argv[6] : "-";
  const auto has = [&with](const std::string& what) {
    return ("+" + with + "+").find("+" + what + "+") != std::string::npos;
  };
  std::vector<std::string> objects;
  std::stringstream names(argv[3]);
  for (std::string name; std::getline(names, name, '+');)
    objects.push_back(name);

  HostObjects& host = Host();
  host.end = end;
  host.board = host::LoadBoardFile(boardFile, host.ledger);
  host.system = std::make_unique<host::HostSystem>(host.ledger, "exit host");
  host.system->AddBoard(host.board.get());
  if (has("manager-before"))
    Manager();
  if (has("lent"))
    Lent().folder = boardFile.substr(0, boardFile.rfind('/') + 1) + "../models";
  if (end == "exit-elsewhere-clicking")
    std::atexit([] { WaitForTheClicks(2); });   // runs after the module's static objects went
  if (firstUse == "window-first")
    UseAWindow();
  void* module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "cannot load %s: %s\n", library.c_str(), dlerror());
    return 2;
  }
  std::printf("host: module loaded\n");
  if (has("reload")) {
    if (has("lent")) {
      Lent().Take(module);
      std::printf("host: lent objects of the first load answer: %s\n", Lent().Answers().c_str());
      Lent().GiveBack();
    }
    const int closed = dlclose(module);
    module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    std::printf("host: module unloaded (%d) and loaded again (%s)\n", closed, module ? "loaded" : dlerror());
    if (!module)
      return 2;
  }
  if (has("lent"))
    Lent().Take(module);   // before the first wizard, whose object would otherwise be made again
  if (end == "exit-elsewhere-clicking")
    std::atexit([] { WaitForTheClicks(1); });   // runs after what the wizards first made went
  const bool managed = has("manager-before") || has("manager-after");
  if (managed)
    Manager().module = module;
  if (firstUse == "module-first")
    UseAWindow();
  // The boxes the wizards bring up (a wizard whose settings are gone, a page that refuses to be left) are answered.
  host.automation.Reply(plat::SystemUiKind::MessageBox, {IDOK, {}, 0}, "", true);
  plat::SetAutomationProvider(&host.automation);

  for (size_t i = 0; i < objects.size(); ++i) {
    const std::string& kind = objects[i];
    CWizardAPI* api = Make(module, kind);
    if (!api) {
      std::fprintf(stderr, "no object %s\n", kind.c_str());
      return 2;
    }
    api->SetCallback(&host.callback);
    api->SetSystem(host.system.get());
    host.last = api;
    host.lastKind = kind;
    if (managed)
      Manager().api = api;
    if (i + 1 == objects.size() && has("modal")) {
      // The end comes from inside the modal run, which never returns.
      EndInTheNextLoop();
      const bool finished = api->RunModal();
      std::printf("host: %s wizard ran modal and ended (%d) before the end\n", kind.c_str(), finished ? 1 : 0);
      return 1;
    }
    const bool opened = api->CreateModeless();
    Pump();
    const bool open = opened && IsWindow(api->GetWizardWindow());
    std::printf("host: %s wizard %s\n", kind.c_str(), open ? "open" : "not open");
  }
  HWND last = host.last ? host.last->GetWizardWindow() : nullptr;
  // The last wizard's pages, as far as "Next >" goes: each page's windows (grids, edits, lists) are made; with the
  // groups dialog, as far as the page whose button opens it.
  int pages = 1;
  for (HWND next; pages < 12 && IsWindow(last) && (next = FindButton(last, "Next >")); ++pages) {
    if (has("groups")) {
      if (HWND groups = FindButton(last, "Edit Groups...")) {
        // The end comes from inside the groups dialog's loop, which never returns.
        EndInTheNextLoop();
        SendMessage(groups, BM_CLICK, 0, 0);
        std::printf("host: the groups dialog ended before the end\n");
        return 1;
      }
    }
    SendMessage(next, BM_CLICK, 0, 0);
    Pump();
  }
  std::printf("host: %d pages seen, %zu boxes answered\n", pages, plat::ShownLog().size());
  if (has("groups")) {
    std::printf("host: no groups dialog to open\n");
    return 1;
  }
  if (has("lent"))
    std::printf("host: lent objects answer: %s\n", Lent().Answers().c_str());
  SayHowItEnds(nullptr);

  if (end == "unload") {
    const int closed = dlclose(module);
    std::printf("host: module unloaded (%d), wizard %s\n", closed, IsWindow(last) ? "still there" : "gone");
  }
  plat::SetAutomationProvider(nullptr);
  if (end == "loaded-exit-elsewhere") {
    std::printf("host: another thread ends the process\n");
    std::thread([] { std::exit(0); }).join();
  }
  if (end == "exit-elsewhere-clicking") {
    std::printf("host: another thread ends the process while the main thread clicks\n");
    std::thread([] { std::exit(0); }).detach();
    for (int round = 1; round <= 2; ++round) {
      while (g_exitHandlersReached.load() < round)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const int clicks = ClickThroughThePages(last);
      std::printf("host: exit handler %d: %d clicks, wizard %s\n", round, clicks, IsWindow(last) ? "open" : "gone");
      g_clickRoundsDone = round;
    }
    for (;;)
      pause();   // the other thread's exit ends the process
  }
  if (end == "exit") {
    std::printf("host: the main thread exits\n");
    std::exit(0);
  }
  if (end == "plat-exit") {
    std::printf("host: the main thread ends through plat::Exit\n");
    plat::Exit(0);
  }
  std::printf("host: main returns\n");
  return 0;
}
