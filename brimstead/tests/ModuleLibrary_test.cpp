// The module library loaded and unloaded the way a host does it: what it exports, what happens at load, the order
// of its static objects and start-up, and what unloading takes away (the keyboard hook, open wizards).
#include "brimstead/BrimsteadExports.h"
#include "host/HostCallbackLog.h"
#include "platform/base/ProgramLauncher.h"
#include "platform/base/ResourceTable.h"
#include "platform/base/SystemError.h"
#include "platform/base/tests/CapturedRun.h"
#include "platform/base/tests/LoadedLibrary.h"
#include "platform/base/tests/TempDir.h"
#include "platform/base/tests/Waiting.h"
#include "platform/framework/CWinApp.h"
#include "platform/window/Pump.h"
#include "platform/window/windowapi.h"

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::set<std::string> DefinedDynamicSymbols(const char* library) {
  std::set<std::string> names;
  const std::string command = std::string("nm -D --defined-only ") + library;
  FILE* pipe = plat::OpenCommand(command);
  if (!pipe)
    return names;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (fields >> address >> type >> name)
      names.insert(name);
  }
  plat::CloseCommand(pipe);
  return names;
}

int CountTopLevelWindows() {
  int count = 0;
  EnumWindows([](HWND, LPARAM counter) -> BOOL {
    ++*reinterpret_cast<int*>(counter);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&count));
  return count;
}

// Drop-down lists of combo boxes are hidden top-level windows of their own: only the shown ones count here.
int CountVisibleTopLevelWindows() {
  int count = 0;
  EnumWindows([](HWND hwnd, LPARAM counter) -> BOOL {
    if (IsWindowVisible(hwnd)) ++*reinterpret_cast<int*>(counter);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&count));
  return count;
}

template <class Fn>
Fn Export(void* library, const char* name) {
  return reinterpret_cast<Fn>(dlsym(library, name));
}

class ModuleLibrary : public ::testing::Test {
protected:
  void SetUp() override { plat::ResetWindowSystem(); }
  void TearDown() override {
    ::unsetenv("BRIM_MODULE_TRACE");
    plat::ResetWindowSystem();
  }
};

TEST_F(ModuleLibrary, ExportsOnlyItsFactories) {
  const std::set<std::string> expected = {"CreateBrimstead", "CreateBypassWizard", "CreateViaModelWizard",
                                          "CreateModelExtractorWizard", "GetDecouplingModelsHelper",
                                          "CreateCapacitorModelEditorDialog",
                                          "CreateDecouplingGroupsDialog",
                                          "CreateCapacitorModelsDialog"};
  EXPECT_EQ(DefinedDynamicSymbols(BRIM_MODULE_LIBRARY), expected);
  EXPECT_EQ(DefinedDynamicSymbols(BRIM_TEST_MODULE_LIBRARY), expected);
}

TEST_F(ModuleLibrary, LoadingStartsTheApplicationAndRegistersTheDecouplingWizard) {
  ASSERT_EQ(AfxGetApp(), nullptr);
  WNDCLASS gridClass{};
  ASSERT_FALSE(GetClassInfo(AfxGetInstanceHandle(), "GXWND", &gridClass));
  const int windowsBefore = CountTopLevelWindows();
  void* library = dlopen(BRIM_MODULE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  // The application object exists and its start-up ran (the class library's start-up names the application).
  ASSERT_NE(AfxGetApp(), nullptr);
  EXPECT_STREQ(AfxGetAppName(), "Brimstead") << "the module's title string names the application";
  // The cells' bitmaps, made while the library starts (during static initialisation), are whole: check boxes,
  // radio buttons and drop-down arrows draw in the module's grids.
  const HINSTANCE gridModule = plat::ResourceTable::ModuleHandle("grid");
  for (UINT id : {20024u, 20025u, 20026u, 20019u, 20028u}) {
    HRSRC bitmap = FindResource(gridModule, MAKEINTRESOURCE(id), RT_BITMAP);
    EXPECT_GT(SizeofResource(gridModule, bitmap), 40u) << id;
  }
  // The start-up started the grid library: its window classes are there, but no window.
  EXPECT_TRUE(GetClassInfo(AfxGetInstanceHandle(), "GXWND", &gridClass));
  EXPECT_EQ(CountTopLevelWindows(), windowsBefore);
  // The cells' pictures the start-up registered have their bytes (the start-up runs before the library's other
  // static objects are made).
  const HINSTANCE grid = plat::ResourceTable::ModuleHandle("grid");
  for (UINT picture : {20024u, 20026u}) {
    HRSRC found = FindResource(grid, MAKEINTRESOURCE(picture), RT_BITMAP);
    ASSERT_NE(found, nullptr) << picture;
    EXPECT_GT(SizeofResource(grid, found), 40u) << picture;
  }

  auto createBrimstead = Export<CreateBrimsteadFn>(library, "CreateBrimstead");
  auto createBypass = Export<CreateBypassWizardFn>(library, "CreateBypassWizard");
  auto createViaModel = Export<CreateViaModelWizardFn>(library, "CreateViaModelWizard");
  auto createExtractor = Export<CreateModelExtractorWizardFn>(library, "CreateModelExtractorWizard");
  auto getHelper = Export<GetDecouplingModelsHelperFn>(library, "GetDecouplingModelsHelper");
  auto createEditor = Export<CreateCapacitorModelEditorDialogFn>(library, "CreateCapacitorModelEditorDialog");
  auto createGroups = Export<CreateDecouplingGroupsDialogFn>(library, "CreateDecouplingGroupsDialog");
  auto createModels = Export<CreateCapacitorModelsDialogFn>(library, "CreateCapacitorModelsDialog");
  ASSERT_TRUE(createBrimstead && createBypass && createViaModel && createExtractor && getHelper && createEditor &&
              createGroups && createModels);

  CBrimsteadAPITable* decoupling = createBrimstead();
  EXPECT_EQ(createBrimstead(), decoupling);
  EXPECT_TRUE(decoupling->IsLumpedAnalysis());
  host::HostCallbackLog callback;
  // The decoupling wizard is the module's own dialog, built from the templates it registered.
  ASSERT_TRUE(decoupling->SetCallback(&callback));
  const int shownBefore = CountVisibleTopLevelWindows();
  ASSERT_TRUE(decoupling->CreateModeless());
  EXPECT_EQ(CountVisibleTopLevelWindows(), shownBefore + 1);
  char caption[64] = {};
  GetWindowText(decoupling->GetWizardWindow(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Brimstead");
  decoupling->Close();   // answers false whatever it did
  EXPECT_EQ(decoupling->GetWizardWindow(), nullptr);
  EXPECT_EQ(CountTopLevelWindows(), windowsBefore);
  EXPECT_EQ(callback.Lines(), (std::vector<std::string>{"Notify 1 1", "OnClosed"}));
  // The other wizards' dialogs are the module's too, each with its caption.
  const std::pair<CWizardAPI*, const char*> others[] = {{createBypass(), "Bypass Wizard"},
                                                        {createViaModel(), "Via Model Extractor"},
                                                        {createExtractor(), "PDN Model Extractor"}};
  for (const auto& [other, expected] : others) {
    SCOPED_TRACE(expected);
    callback.Clear();
    ASSERT_TRUE(other->SetCallback(&callback));
    ASSERT_TRUE(other->CreateModeless());
    GetWindowText(other->GetWizardWindow(), caption, sizeof caption);
    EXPECT_STREQ(caption, expected);
    other->Close();
    EXPECT_EQ(other->GetWizardWindow(), nullptr);
    EXPECT_EQ(callback.Lines(), (std::vector<std::string>{"Notify 1 1", "OnClosed"}));
  }
  EXPECT_EQ(CountTopLevelWindows(), windowsBefore);
  callback.Clear();
  EXPECT_TRUE(createBypass()->IsDistributedAnalysis());
  EXPECT_EQ(createViaModel()->GetNormalImpedance(), 50.0);
  EXPECT_EQ(createExtractor()->GetNormalImpedance(), 0.1);
  ASSERT_NE(getHelper(), nullptr);
  EXPECT_STREQ(getHelper()->GetModelDescription(nullptr), "<undefined>");
  // Each call makes a new editor object, deleted by the host; before a run it answers the model handed in.
  CCapacitorModelEditorAPITable* editor = createEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetModel(), nullptr);
  editor->Delete();
  EXPECT_TRUE(callback.Lines().empty());
  // So does the groups dialog's; without a board its run does not start and opens no window.
  CDecouplingGroupsAPITable* groups = createGroups();
  ASSERT_NE(groups, nullptr);
  EXPECT_TRUE(groups->IsReady(1));
  EXPECT_EQ(groups->RunModal(), -1);
  EXPECT_EQ(CountTopLevelWindows(), windowsBefore);
  groups->Delete();
  // And the capacitor models dialog's; without a system its run answers 2 at once and opens no window.
  CCapacitorModelsAPITable* models = createModels();
  ASSERT_NE(models, nullptr);
  EXPECT_EQ(models->RunModal(), 2);
  EXPECT_EQ(CountTopLevelWindows(), windowsBefore);
  models->Delete();

  ASSERT_EQ(dlclose(library), 0);
  EXPECT_EQ(AfxGetApp(), nullptr);   // the application object went with the library
  // The templates pointed into the module's code: they went with it.
  const HINSTANCE module = plat::ResourceTable::ModuleHandle("brimstead");
  EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(1000), RT_DIALOG), nullptr);
}

TEST_F(ModuleLibrary, StaticOrderStartUpAndWhatUnloadingTakesAway) {
  const TempDir temp("brim-module-trace");
  const std::string tracePath = temp / "trace.txt";
  ::setenv("BRIM_MODULE_TRACE", tracePath.c_str(), 1);   // read by the stand-in wizards from their loading on
  void* library = dlopen(BRIM_TEST_MODULE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto createBrimstead = Export<CreateBrimsteadFn>(library, "CreateBrimstead");
  auto createBypass = Export<CreateBypassWizardFn>(library, "CreateBypassWizard");
  ASSERT_TRUE(createBrimstead && createBypass);

  // Two modeless wizards: the hook is in place, and a character for either becomes a null message.
  host::HostCallbackLog callback;
  CBrimsteadAPITable* decoupling = createBrimstead();
  CBypassWizardAPITable* bypass = createBypass();
  decoupling->SetCallback(&callback);
  bypass->SetCallback(&callback);
  ASSERT_TRUE(decoupling->CreateModeless());
  ASSERT_TRUE(bypass->CreateModeless());
  HWND first = decoupling->GetWizardWindow();
  HWND second = bypass->GetWizardWindow();
  ASSERT_TRUE(IsWindow(first) && IsWindow(second));
  PostMessage(second, WM_CHAR, 'k', 1);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_NULL);

  // The host unloads with both wizards open: the hook and the windows must go with the library.
  ASSERT_EQ(dlclose(library), 0);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_FALSE(IsWindow(second));
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "BrimHostWnd";
  RegisterClass(&wc);
  HWND hostWindow = CreateWindowEx(0, "BrimHostWnd", "host", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                   nullptr, nullptr);
  PostMessage(hostWindow, WM_CHAR, 'k', 1);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));   // a hook left behind would call unloaded code
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_CHAR));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>('k'));

  // The application object is constructed before the module's other static objects and starts after them; at
  // unload the wizard windows the host left open are destroyed while the application (and the grid library it
  // started) still runs, then it exits, before the static objects are destroyed, those made after the start-up
  // (by the first wizard) too.
  std::ifstream trace(tracePath);
  std::stringstream text;
  text << trace.rdbuf();
  EXPECT_EQ(text.str(), "statics app=1 started=0\n"
                        "wizard destroyed app=1 started=1\n"
                        "wizard destroyed app=1 started=1\n"
                        "made by the first wizard destroyed app=1 started=0\n"
                        "unload app=1 started=0\n");
}

// Loaded without a trace file named, as pdnhost and most tests load them, the stand-in wizards write no trace: not
// in the temporary folder (the test programs check theirs) and not at the name in /tmp they once wrote for every
// process that loaded them.
TEST_F(ModuleLibrary, TheStandInWizardsWriteNoTraceUnlessAFileIsNamed) {
  const std::string oldTrace = "/tmp/brim_module_trace_" + std::to_string(::getpid()) + ".txt";
  std::remove(oldTrace.c_str());   // left by a finished process that had this number
  void* library = dlopen(BRIM_TEST_MODULE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto createBrimstead = Export<CreateBrimsteadFn>(library, "CreateBrimstead");
  ASSERT_TRUE(createBrimstead);
  host::HostCallbackLog callback;
  CBrimsteadAPITable* decoupling = createBrimstead();
  decoupling->SetCallback(&callback);
  ASSERT_TRUE(decoupling->CreateModeless());
  ASSERT_EQ(dlclose(library), 0);   // the wizard goes with the library: every point that traces was passed
  EXPECT_FALSE(std::filesystem::exists(oldTrace));
}

// What the module registered with the platform goes with it when the host unloads it, and a later load, elsewhere,
// registers it afresh: the grid's global window class (which a dialog template or a host names), its plain classes
// (registered under the process's instance), its pictures (made at its start-up) and texts, and a grid window the host made of the class and left
// open. Each row runs in a child process, since a registration left behind calls into the unloaded code there.
struct RegisteredRow {
  const char* name;
  bool gridMadeBefore;   // the host makes a window of the grid's class before the unload and leaves it open
  bool reload;           // the module is loaded again (at another address) before the check
  // The check after the unload (and the reload): true when the host finds what it should.
  bool (*check)(const LoadedLibrary* reloaded, HWND madeBefore);
};

void PrintTo(const RegisteredRow& row, std::ostream* out) { *out << row.name; }

HWND MakeGridByName() {
  return CreateWindowEx(0, "CGXGridWnd", "grid", WS_OVERLAPPED | WS_VSCROLL, 0, 0, 200, 120, nullptr, nullptr,
                        plat::ResourceTable::ModuleHandle("brimstead"), nullptr);
}

bool RefusedAsUnknown(const char* className) {
  SetLastError(0);
  return !CreateWindowEx(0, className, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                         plat::ResourceTable::ModuleHandle("brimstead"), nullptr) &&
         GetLastError() == ERROR_CANNOT_FIND_WND_CLASS;
}

// A grid window made by name whose first message reached the class procedure of the library loaded now: the
// window's object is a grid of that load, it takes messages, answers its queries and goes. (It is not painted: a
// grid that nobody initialised refuses to paint, a dialog initialises the grids it names.)
bool GridWorks(const LoadedLibrary* reloaded) {
  WNDCLASS wc{};
  if (!GetClassInfo(nullptr, "CGXGridWnd", &wc) || !reloaded->Holds(reinterpret_cast<const void*>(wc.lpfnWndProc)))
    return false;
  HWND grid = MakeGridByName();
  if (!grid) return false;
  const CWnd* object = CWnd::FromHandlePermanent(grid);
  if (!object || !reloaded->Holds(*reinterpret_cast<const void* const*>(object))) return false;
  ShowWindow(grid, SW_SHOW);
  SetWindowPos(grid, nullptr, 0, 0, 300, 150, SWP_NOZORDER | SWP_NOMOVE);
  return IsWindowVisible(grid) && SendMessage(grid, WM_USER + 3, 5, 0) == 0 && DestroyWindow(grid) && !IsWindow(grid);
}

bool GridPicture() {
  const HINSTANCE grid = plat::ResourceTable::ModuleHandle("grid");
  HRSRC found = FindResource(grid, MAKEINTRESOURCE(20024), RT_BITMAP);
  return found && SizeofResource(grid, found) > 40 && LockResource(LoadResource(grid, found)) != nullptr;
}

const RegisteredRow kRegisteredRows[] = {
    {"grid class made by name after the unload", false, false,
     [](const LoadedLibrary*, HWND) { return RefusedAsUnknown("CGXGridWnd"); }},
    {"grid class made by name after a reload", false, true,
     [](const LoadedLibrary* reloaded, HWND) { return GridWorks(reloaded); }},
    {"grid window made by name and left open at the unload", true, false,
     [](const LoadedLibrary*, HWND before) { return !IsWindow(before) && RefusedAsUnknown("CGXGridWnd"); }},
    {"grid window left open, then a reload", true, true,
     [](const LoadedLibrary* reloaded, HWND before) { return !IsWindow(before) && GridWorks(reloaded); }},
    {"plain grid class after the unload", false, false,
     [](const LoadedLibrary*, HWND) { return RefusedAsUnknown("GXWND"); }},
    {"plain grid class after a reload", false, true, [](const LoadedLibrary*, HWND) {
       WNDCLASS wc{};
       return GetClassInfo(plat::ResourceTable::ModuleHandle("brimstead"), "GXWND", &wc) != FALSE;
     }},
    {"grid pictures and texts after the unload", false, false, [](const LoadedLibrary*, HWND) {
       char text[64] = {};
       return !GridPicture() && LoadString(plat::ResourceTable::ModuleHandle("grid"), 20139, text, sizeof text) == 0;
     }},
    {"grid pictures after a reload", false, true, [](const LoadedLibrary*, HWND) { return GridPicture(); }},
};

std::string RegisteredRowName(const ::testing::TestParamInfo<RegisteredRow>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class WhatTheModuleRegistered : public ModuleLibrary, public ::testing::WithParamInterface<RegisteredRow> {};

TEST_P(WhatTheModuleRegistered, GoesWithTheUnloadAndComesBackWithTheNextLoad) {
  const RegisteredRow& row = GetParam();
  EXPECT_EXIT(
      {
        LoadedLibrary first(BRIM_MODULE_LIBRARY);
        if (!first.Loaded()) std::_Exit(2);
        HWND before = row.gridMadeBefore ? MakeGridByName() : nullptr;
        if (row.gridMadeBefore && !before) std::_Exit(3);
        if (first.Unload() != 0 || !first.Reserved()) std::_Exit(4);
        std::optional<LoadedLibrary> second;
        if (row.reload && !second.emplace(BRIM_MODULE_LIBRARY).Loaded()) std::_Exit(5);
        std::_Exit(row.check(row.reload ? &*second : nullptr, before) ? 0 : 6);
      },
      ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Rows, WhatTheModuleRegistered, ::testing::ValuesIn(kRegisteredRows), RegisteredRowName);

// A host that ends with modeless wizards open, as a host application does when its user quits
// (brimstead_exit_host): it opens the wizards of the objects named in order (a later object takes the record, and
// the earlier wizard says so and closes), walks the last one's pages and ends with it open, after unloading the module
// or with it loaded; or it ends from inside a loop of the module (a modal wizard, the groups dialog). The module's
// end then finds alive everything it touches, whichever the host or the module used first: no sanitizer report,
// status 0 and the host's output whole, its last line written just before the end, and the host told OnClosed once
// for the wizard the end closes (none when another thread ends the process: the wizard is the main thread's). A plug-in manager of the host's static storage that closes its wizard and unloads
// the module at its end finds the object the module lent it. With the stand-in wizards the trace shows the order: the
// wizards go while the application runs, before the process-wide object the first of them made.
struct ExitRow {
  const char* library;    // "module" (the module library) or "stand-in" (its copy with the stand-in wizards)
  const char* objects;    // made in this order, '+' between
  const char* firstUse;   // "window-first": the host used a window before loading the module; "module-first": after
  const char* end;        // "unload": dlclose before main returns; "loaded": main returns with the module loaded;
                          // "exit", "plat-exit": the main thread ends the process with the module loaded;
                          // "loaded-exit-elsewhere": with the module loaded, another thread calls exit;
                          // "exit-elsewhere-clicking": as that, while the main thread clicks through the pages
  const char* with = "-";  // the host's WITH ('+' between): "manager-before", "manager-after", "modal", "groups",
                           // "lent", "reload"; "platform-thread": the host loads the platform library on a worker
                           // thread first
};

void PrintTo(const ExitRow& row, std::ostream* out) {
  *out << row.library << " " << row.objects << " " << row.firstUse << " " << row.end << " " << row.with;
}

std::string ExitRowName(const ::testing::TestParamInfo<ExitRow>& info) {
  std::string name = std::string(info.param.library) + "_" + info.param.objects + "_" + info.param.firstUse + "_" +
                     info.param.end;
  if (std::string(info.param.with) != "-")
    name += std::string("_") + info.param.with;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

bool RowHas(const ExitRow& row, const std::string& what) {
  return ("+" + std::string(row.with) + "+").find("+" + what + "+") != std::string::npos;
}

class EndingWithWizardsOpen : public ::testing::TestWithParam<ExitRow> {};

TEST_P(EndingWithWizardsOpen, TheUnloadFindsEverythingItTouchesAndTheHostsOutputArrives) {
  const ExitRow& row = GetParam();
  const bool standIn = std::string(row.library) == "stand-in";
  const TempDir temp("brim-exit-host");
  const std::string trace = temp / "trace.txt";
  const char* source = std::getenv("BRIM_SOURCE_DIR");
  const std::string board = std::string(source ? source : "..") + "/samples/boards/demo8.json";
  std::string with = row.with, program = BRIM_EXIT_HOST_PROGRAM;
  if (RowHas(row, "platform-thread")) {
    program = std::string(BRIM_EXIT_HOST_LATE_PLATFORM) + " " + BRIM_PLATFORM_LIBRARY + " " + BRIM_EXIT_HOST_PART;
    with = with == "platform-thread" ? "-" : with.substr(std::string("platform-thread+").size());
  }
  // Guarded only against a host that hangs (an exit handler waiting for clicks that never come).
  const CapturedRun run = RunCaptured("BRIM_MODULE_TRACE=" + trace + " " +
                                      brimtest::Guarded(program + " " +
                                                        (standIn ? BRIM_TEST_MODULE_LIBRARY : BRIM_MODULE_LIBRARY) +
                                                        " " + board + " " + row.objects + " " + row.firstUse + " " +
                                                        row.end + " " + with));
  ASSERT_TRUE(run.started);
  const std::string& output = run.output;
  const int status = run.status;
  std::stringstream traceText;
  traceText << std::ifstream(trace).rdbuf();

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << run.errors;
  EXPECT_EQ(run.errors, "");
  std::vector<std::string> objects;
  std::stringstream names(row.objects);
  for (std::string name; std::getline(names, name, '+');)
    objects.push_back(name);
  // Every object the module lends answers at the end as it did just before (with "lent").
  const bool lent = RowHas(row, "lent");
  const std::string answers = "helper 1 2 1 \"cap_100n_0402.s2p\"; wizards 10 01 01 01; editor 0 groups 1 models 1";
  std::string loaded = "host: module loaded\n";
  if (RowHas(row, "reload"))
    loaded += (lent ? "host: lent objects of the first load answer: " + answers + "\n" : "") +
              "host: module unloaded (0) and loaded again (loaded)\n";
  std::string expected = std::string(row.firstUse) == "window-first" ? "host: window made\n" + loaded
                                                                       : loaded + "host: window made\n";
  for (const std::string& object : objects)
    expected += "host: " + object + " wizard open\n";
  EXPECT_EQ(output.substr(0, expected.size()), expected);
  if (!standIn) {
    // Each object's wizard said "Notify 1 1" as it opened; only the replaced ones closed before the end.
    std::string callback;
    for (size_t opened = 0; opened < objects.size(); ++opened)
      callback += "callback: Notify 1 1\n";
    for (size_t closed = 1; closed < objects.size(); ++closed)
      callback += "callback: OnClosed\n";
    EXPECT_NE(output.find(callback + "host: wizard left open\n"), std::string::npos) << output;
    if (lent) {
      EXPECT_NE(output.find("host: lent objects answer: " + answers + "\n" + callback), std::string::npos) << output;
    }
  }
  // The end: how the host ends, then what the module's end tells it (the wizard's OnClosed, once) and what a manager
  // finds. When another thread ends the process the module's end leaves the main thread's windows alone: a manager
  // finds the wizard open and closes it itself, and the main thread clicking through the pages as the exit handlers
  // run finds its wizard whole, the same number of clicks each time.
  const std::string end = row.end;
  const bool manager = RowHas(row, "manager-before") || RowHas(row, "manager-after");
  const bool managerFirst = manager && end == "loaded-exit-elsewhere";
  const std::string closed = standIn ? "" : "callback: OnClosed\n";
  std::string last = "host: wizard left open\n";
  if (end == "unload")
    last += closed + "host: module unloaded (0), wizard gone\nhost: main returns\n";
  else
    last += end == "loaded"      ? "host: main returns\n"
            : end == "exit"      ? "host: the main thread exits\n"
            : end == "plat-exit" ? "host: the main thread ends through plat::Exit\n"
            : end == "loaded-exit-elsewhere" ? "host: another thread ends the process\n"
                                             : "host: another thread ends the process while the main thread clicks\n";
  if (end == "exit-elsewhere-clicking") {
    std::smatch clicks;
    const bool found = std::regex_search(output, clicks, std::regex("host: exit handler 1: ([0-9]+) clicks, wizard "));
    EXPECT_TRUE(found && std::stoi(clicks[1]) >= 2) << output;
    const std::string count = found ? clicks[1].str() : "?";
    last += "host: exit handler 1: " + count + " clicks, wizard open\nhost: exit handler 2: " + count +
            " clicks, wizard open\n";
  }
  if (managerFirst)
    last += "host: manager finds a wizard open\n" + closed + "host: manager unloads the module (0)\n";
  else if (end != "unload" && end != "loaded-exit-elsewhere" && end != "exit-elsewhere-clicking")
    last += closed + (manager ? "host: manager finds no wizard\nhost: manager unloads the module (0)\n" : "");
  if (lent)
    last += "host: lent objects at the end answer: " + answers + "\n";
  ASSERT_GE(output.size(), last.size()) << output;
  EXPECT_EQ(output.substr(output.size() - last.size()), last) << output;
  if (standIn) {
    std::string order = "statics app=1 started=0\n";
    for (size_t open = 0; open < objects.size(); ++open)
      order += "wizard destroyed app=1 started=1\n";
    order += "made by the first wizard destroyed app=1 started=0\nunload app=1 started=0\n";
    EXPECT_EQ(traceText.str(), order);
  }
}

// Every object's wizard left open, alone and as the second of two (the first closed for it); the host's first use of
// a window before and after the load; the module unloaded by the host, left to the process's end, and left to an
// end that another thread brings (the module's end then leaves the main thread's wizard open and tells no OnClosed).
// The stand-in wizards show the order for two wizards left open at the host's unload and at the
// main thread's end.
// A plug-in manager of static storage made before and after the load, at each end of the process. The end from inside
// a loop of the module: a modal wizard and the groups dialog over a modeless one, the end in a timer of the host's
// (exit on the main thread, another thread's exit while the main thread waits in the loop) or its idle work
// (plat::Exit). The platform library loaded by a worker thread before the module on the main thread.
std::vector<ExitRow> ExitRows() {
  std::vector<ExitRow> rows;
  for (const char* objects : {"decoupling", "bypass", "via-model", "extractor", "decoupling+bypass",
                              "decoupling+extractor", "extractor+via-model"})
    for (const char* firstUse : {"window-first", "module-first"})
      for (const char* end : {"unload", "loaded", "loaded-exit-elsewhere"}) {
        rows.push_back({"module", objects, firstUse, end});
        if (std::string(objects) == "decoupling+bypass" && std::string(end) != "loaded-exit-elsewhere")
          rows.push_back({"stand-in", objects, firstUse, end});
      }
  // (The stand-in's trace shows the order of a main thread's end.)
  for (const char* end : {"loaded", "exit", "plat-exit", "loaded-exit-elsewhere"})
    for (const char* manager : {"manager-before", "manager-after"}) {
      rows.push_back({"module", "decoupling+extractor", "module-first", end, manager});
      if (std::string(end) != "loaded-exit-elsewhere")
        rows.push_back({"stand-in", "decoupling", "window-first", end, manager});
    }
  for (const char* end : {"exit", "plat-exit", "loaded-exit-elsewhere"}) {
    rows.push_back({"module", "decoupling", "module-first", end, "modal"});
    rows.push_back({"module", "bypass+extractor", "window-first", end, "modal"});
    rows.push_back({"module", "decoupling", "module-first", end, "groups"});
    rows.push_back({"module", "decoupling", "window-first", end, "manager-after+modal"});
  }
  for (const char* end : {"loaded", "exit", "loaded-exit-elsewhere"})
    rows.push_back({"module", "decoupling", "module-first", end, "platform-thread"});
  for (const char* end : {"loaded", "plat-exit"})
    rows.push_back({"stand-in", "decoupling", "module-first", end, "platform-thread"});
  rows.push_back({"module", "extractor", "module-first", "loaded", "platform-thread+manager-before"});
  // Every lent object held by a host object of static storage made before the load, at each end, also after an unload
  // and a load again. Another thread's exit while the main thread clicks through each wizard's pages.
  for (const char* end : {"loaded", "exit", "plat-exit", "loaded-exit-elsewhere"}) {
    rows.push_back({"module", "decoupling+extractor", "module-first", end, "lent"});
    rows.push_back({"module", "decoupling", "window-first", end, "lent+reload"});
  }
  for (const char* objects : {"decoupling", "bypass", "via-model", "extractor"})
    rows.push_back({"module", objects, "module-first", "exit-elsewhere-clicking"});
  rows.push_back({"module", "bypass+extractor", "window-first", "exit-elsewhere-clicking", "reload"});
  rows.push_back({"module", "decoupling", "module-first", "exit-elsewhere-clicking", "platform-thread"});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Rows, EndingWithWizardsOpen, ::testing::ValuesIn(ExitRows()), ExitRowName);

}  // namespace
