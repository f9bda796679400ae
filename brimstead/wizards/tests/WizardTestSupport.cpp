/*
 * Gives each wizard window test a fresh window system, virtual clock, 1024×768 desktop and
 * scripted automation, with the wizard resources and a one-edit test page template registered.
 * Input helpers send keys, clicks and mouse moves through the input router and then pump until
 * idle. SampleProjectTest adds a loaded sample board, a temporary project file and the dialog
 * factory on top of that base. WizardRunTest then drives the wizard through the API object.
 * CRecordingPage logs each wizard notification and returns the answers a test sets.
 */
#include "brimstead/wizards/tests/WizardTestSupport.h"

#include "brimstead/wizards/DWPage.h"
#include "brimstead/wizards/VornWizCtlBar.h"
#include "brimstead/wizards/WizardResources.h"
#include "grid/controls/GXCellControls.h"
#include "grid/core/CGXControlFactory.h"
#include "grid/core/CGXGridWnd.h"
#include "grid/core/gxlayoutresources.h"
#include "grid/core/tests/gridwindowclasses.h"
#include "grid/features/CGXCellTipPlugin.h"
#include "grid/features/CGXCellTipWnd.h"
#include "grid/features/gxfeatures.h"
#include "host/BoardFile.h"
#include "host/tests/HostTestBoards.h"
#include "platform/base/ResourceTable.h"
#include "platform/base/tests/TempDir.h"
#include "platform/base/VirtualClock.h"
#include "platform/controls/winctrl.h"
#include "platform/display/Desktop.h"
#include "platform/display/ReferenceImage.h"
#include "platform/framework/CWinThread.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/window/InputRouter.h"
#include "platform/window/Pump.h"

#include <unistd.h>

#include <fstream>
#include <set>

namespace wiztest {

namespace {
// One visible bordered edit control with id 1001; it gives CRecordingPage pages something to hold
// focus.
const DialogItemTemplate kPageItems[] = {
    {WC_EDIT, "", 1001, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 10, 10, 80, 12},
};
// A child dialog of 200×100 dialog units; SetUp registers it under TestPageTemplate.
const DialogTemplate kPage{DS_SETFONT | WS_CHILD, 0, 0, 0, 200, 100, "", "MS Shell Dlg", 8, kPageItems};
}  // namespace

std::optional<plat::SystemAnswer> HookedAutomation::Answer(const plat::SystemRequest& request) {
  // The hook runs before the scripted answer, so test code can look at or drive the host while the
  // box is still up.
  if (whileShown)
    whileShown(request);
  return plat::ScriptedAutomation::Answer(request);
}

void WizardWindowTest::StartGridLibrary(void (*registerCells)()) {
  // Keyed by function pointer: each distinct registration function runs once per program, together
  // with the layouts and InitGridLibrary, while the window classes are registered again on every
  // call.
  static std::set<void (*)()> started;
  if (started.insert(registerCells).second) {
    registerCells();
    gx::RegisterGridLayouts();
    InitGridLibrary();
  }
  RegisterGridWindowClasses();   // the start-up's, which the window system's reset dropped
}

void WizardWindowTest::RegisterCellsAndFeatures() {
  GXRegisterCellControls();
  GXRegisterEditingFeatures();
}

void WizardWindowTest::RegisterGridWindowClasses() { gxtest::RegisterGridWindowClasses(); }

INT_PTR WizardWindowTest::RunModalDialog(CDialog& dialog, std::function<void()> body) {
  // Queued on the automation and run from inside DoModal's loop; the dialog is cancelled only
  // while it still has a window and is still modal, so a body that ended it keeps its own result.
  automation.Then([&dialog, body] {
    body();
    if (dialog.m_hWnd && dialog.ContinueModal()) dialog.EndDialog(IDCANCEL);
  });
  return dialog.DoModal();
}

void WizardWindowTest::SetUp() {
  // The instance handle is set first, because the test page template below is registered under
  // AfxGetInstanceHandle().
  plat::SetInstanceHandle(plat::ResourceTable::ModuleHandle("wizard-tests"));
  plat::ResetWindowSystem();
  plat::VirtualClock::Reset();
  // Clears the temporary CWnd wrappers so no handle map entry lasts from one test into the next.
  CWnd::DeleteTempMap();
  plat::Desktop::Configure(1024, 768);
  plat::SetAutomationProvider(&automation);
  brimwiz::RegisterWizardResources();
  plat::RegisterDialogTemplate(AfxGetInstanceHandle(), TestPageTemplate, kPage);
}

void WizardWindowTest::TearDown() {
  // The provider is detached before the window system is reset.
  plat::SetAutomationProvider(nullptr);
  plat::ResetWindowSystem();
  CWnd::DeleteTempMap();
}

void WizardWindowTest::Pump() { AfxPumpUntilIdle(); }

void WizardWindowTest::Key(int vk) {
  plat::InputRouter::Instance().KeyPress(vk);
  Pump();
}

void WizardWindowTest::ClickAt(HWND hwnd, int x, int y) {
  plat::InputRouter::Instance().Click(plat::MouseButton::Left, plat::InputRouter::ClientPoint(hwnd, x, y));
  Pump();
}

std::string WizardWindowTest::CellTipText(CGXGridWnd& grid, ROWCOL row, ROWCOL col) {
  const CRect cell = grid.CalcCellRect(row, col);
  auto& input = plat::InputRouter::Instance();
  // The mouse rests 5 pixels inside the cell's left edge, at its vertical centre.
  input.MouseMove(plat::InputRouter::ClientPoint(grid.GetSafeHwnd(), cell.left + 5, cell.CenterPoint().y));
  Pump();
  // The first pump delivers the move; advancing the virtual clock 600 ms and pumping again lets
  // the tip's delay expire.
  plat::VirtualClock::Advance(600);
  Pump();
  std::string text;
  // Text is read only from a visible text-tip window; otherwise the empty string is returned.
  if (auto* tips = dynamic_cast<CGXCellTipPlugin*>(grid.GetCellTipPlugin()))
    if (auto* tip = dynamic_cast<CGXTextCellTipWnd*>(tips->GetManager().FindNode(GX_CELLTIP_TEXT));
        tip && tip->IsWindowVisible())
      text = tip->GetText();
  // Moving to client point (2,2) takes the mouse off the cell again.
  input.MouseMove(plat::InputRouter::ClientPoint(grid.GetSafeHwnd(), 2, 2));
  Pump();
  return text;
}

void WizardWindowTest::Click(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  // For example, a client area of 80×24 is clicked at (40,12).
  ClickAt(hwnd, r.right / 2, r.bottom / 2);
}

std::string WizardWindowTest::Text(HWND hwnd) {
  char text[1024];
  // Texts longer than 1023 characters are cut short.
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

void WizardWindowTest::ExpectMatchesReference(HWND hwnd, const std::string& name) {
  ExpectMatchesFolderReference(hwnd, "brimstead/wizards/tests/reference/", name);
}

void WizardWindowTest::ExpectMatchesFolderReference(HWND hwnd, const std::string& folder, const std::string& name) {
  auto image = plat::Desktop::Capture(hwnd);
  // On a failed capture ASSERT_TRUE returns from this helper, so no comparison is made.
  ASSERT_TRUE(image);
  const plat::ReferenceMatch match = plat::MatchReferenceImage(*image, folder + name + ".png");
  EXPECT_TRUE(match.Matches()) << match.message;
}

bool ReentrantCallback::Run() {
  // The log records the call and gives the answer first; the hook then runs, and the log's answer
  // is returned whatever the hook did.
  const bool answer = log.Run();
  if (onRun)
    onRun();
  return answer;
}

bool ReentrantCallback::MayClose() {
  const bool answer = log.MayClose();
  if (onMayClose)
    onMayClose();
  return answer;
}

void SampleProjectTest::SetUp() {
  WizardWindowTest::SetUp();
  StartGridLibrary();
  // The board is loaded into the fixture's ledger before it is added to the system.
  board = host::LoadBoardFile(host::test::SampleBoard("demo8.json"), ledger);
  system.AddBoard(board.get());
  dir = MakeTempFolder("brim_" + m_Folder);
  project = (dir / "demo8.brd").string();
  // The project file holds the single line "board".
  std::ofstream(project) << "board\n";
  RegisterWizardDialogFactory(&MakeWizardDialog);
}

void SampleProjectTest::TearDown() {
  RegisterWizardDialogFactory(nullptr);
  // The current record is dropped before CheckReleased, and the window system is still up when
  // CheckReleased runs.
  SetCurrentAnalysisData(nullptr);
  CheckReleased();
  std::error_code ignored;
  // A failed removal is ignored, so the test does not fail in teardown.
  std::filesystem::remove_all(dir, ignored);
  WizardWindowTest::TearDown();
}

void WizardRunTest::SetUp() {
  SampleProjectTest::SetUp();
  api = CBrimsteadAPI::Create();
  api->SetCallback(&callback);
  api->SetSystem(&system);
  api->SetProjectFile(project.c_str());
}

void WizardRunTest::TearDown() {
  api->Close();
  // Pumping after Close processes the close's messages before the project fixture tears down.
  Pump();
  SampleProjectTest::TearDown();
}

HWND WizardRunTest::Next() {
  return ::GetDlgItem(Dialog().GetFrame()->GetStepList()->GetButtonBar()->m_hWnd, brimwiz::IDC_WIZ_NEXT);
}

HWND WizardRunTest::Back() {
  return ::GetDlgItem(Dialog().GetFrame()->GetStepList()->GetButtonBar()->m_hWnd, brimwiz::IDC_WIZ_BACK);
}

int WizardRunTest::ActivePageId() {
  CDWPage* page = Dialog().GetActivePage();
  // No active page gives 0, which no GoTo target is expected to be.
  return page ? static_cast<int>(page->GetTemplateId()) : 0;
}

void WizardRunTest::GoTo(int pageId) {
  // If the page is already active, nothing is clicked; after 20 clicks, ASSERT_LT returns from
  // GoTo.
  for (int guard = 0; ActivePageId() != pageId; ++guard) {
    ASSERT_LT(guard, 20) << "page " << pageId << " never became active";
    Click(Next());
  }
}

BOOL CRecordingPage::OnSetActive() {
  // Each handler appends "<verb> <tag>", for example "set 3", and returns its answer field (TRUE
  // or 0 unless the test changes it).
  m_Log.push_back("set " + std::to_string(m_nTag));
  return m_bSetAnswer;
}

BOOL CRecordingPage::OnKillActive() {
  m_Log.push_back("kill " + std::to_string(m_nTag));
  return m_bKillAnswer;
}

LRESULT CRecordingPage::OnWizardBack() {
  m_Log.push_back("back " + std::to_string(m_nTag));
  return m_nBackAnswer;
}

LRESULT CRecordingPage::OnWizardNext() {
  m_Log.push_back("next " + std::to_string(m_nTag));
  return m_nNextAnswer;
}

BOOL CRecordingPage::OnWizardFinish() {
  m_Log.push_back("finish " + std::to_string(m_nTag));
  return m_bFinishAnswer;
}

}  // namespace wiztest
