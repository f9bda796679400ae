/*
 * Test support for the module's wizard: windows of a logging class record every message they
 * receive, and a factory registered by InstallFakeWizardDialogs hands the module fake wizard
 * dialogs built from such windows. ResetTestWindows resets the window system, clears the log and
 * registers the class, so it must run before any logging window is made. A fake dialog builds a
 * popup with Finish, Cancel and, unless suppressed, a start page holding a disabled "Use last
 * configuration" button. Its modal result comes from the shared fakes record's callback. Building
 * turns the app's keyboard hook on and Destroy turns it off, so each build needs a matching
 * Destroy.
 */
#include "brimstead/tests/ModuleTestSupport.h"

#include "brimstead/AnalysisData.h"
#include "brimstead/ModuleApp.h"
#include "platform/window/Pump.h"

#include <gtest/gtest.h>

#include <memory>

namespace brimtest {
namespace {
// Shared by every logging window; only ResetTestWindows empties it.
std::vector<LoggedMessage> g_log;
// Null while no fakes are installed, in which case MakeFake makes nothing and DoModal answers
// IDCANCEL.
std::unique_ptr<FakeWizardDialogs> g_fakes;

LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_log.push_back({hwnd, message, wParam});
  // "Use last configuration" loads as the start page does: the file the host asked for, else its last configuration,
  // which becomes the host's last configuration only once it has loaded. A withdrawn load's click loads nothing.
  if (message == BM_CLICK && GetDlgCtrlID(hwnd) == WizardUseLastConfigurationControl)
    if (CAnalysisData* record = GetAnalysisData(); record && !record->OfferWithdrawn(wParam))
      record->SettleLastConfiguration(record->RestoreFrom(record->LastConfigurationToLoad()));
  return DefWindowProc(hwnd, message, wParam, lParam);
}

CWizardDialogLink* MakeFake(int kind, HWND parent) {
  if (!g_fakes)
    return nullptr;
  auto* dialog = new CFakeWizardDialog(kind, parent);
  // Read at creation, so changing failCreate later affects only dialogs made afterwards.
  dialog->m_bFailCreate = g_fakes->failCreate;
  g_fakes->made.push_back(dialog);
  return dialog;
}

HWND Child(HWND parent, int id, const char* text) {
  // A child window takes its control id through the menu handle, which is how GetDlgItem and
  // GetDlgCtrlID find these controls.
  return CreateWindowEx(0, LoggingClass(), text, WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}
}  // namespace

void ResetTestWindows() {
  plat::ResetWindowSystem();
  g_log.clear();
  WNDCLASS wc{};
  wc.lpfnWndProc = LoggingProc;
  wc.lpszClassName = LoggingClass();
  RegisterClass(&wc);
}

const char* LoggingClass() { return "BrimLoggingWnd"; }
std::vector<LoggedMessage>& MessageLog() { return g_log; }

// Copies of the matching entries, in the order they were received.
std::vector<LoggedMessage> Logged(UINT message) {
  std::vector<LoggedMessage> found;
  for (const LoggedMessage& entry : g_log)
    if (entry.message == message)
      found.push_back(entry);
  return found;
}

// Drains only what is already queued, on every window, and returns without waiting for more.
void PumpPending() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// Swallows character messages and counts them; every other message goes on to normal translation.
BOOL CKeyTakingWnd::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_CHAR)
    return FALSE;
  ++m_nTaken;
  return TRUE;
}

CFakeWizardDialog::~CFakeWizardDialog() {
  if (g_fakes)
    ++g_fakes->deleted;
  // A dialog deleted with its window still up leaves the window pointing at freed memory: the tests look for that.
  EXPECT_EQ(m_Wnd.m_hWnd, nullptr) << "wizard dialog deleted while its window exists";
  if (m_Wnd.m_hWnd)
    Destroy();
}

void CFakeWizardDialog::Configure(const CWizardDialogSettings& settings) {
  m_Settings = settings;
  m_Names.clear();
  if (settings.names)
    for (INT_PTR i = 0; i < settings.names->GetSize(); ++i)
      m_Names.emplace_back(settings.names->GetAt(i).GetString());
  m_Settings.names = nullptr;   // the dialog keeps its own copy
}

bool CFakeWizardDialog::Build(bool modeless) {
  if (m_bFailCreate)
    return false;
  if (!m_Wnd.CreateEx(0, LoggingClass(), "wizard", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                      modeless ? nullptr : m_hParent, nullptr))
    return false;
  m_hFinish = Child(m_Wnd.m_hWnd, 0x3025, "Finish");
  m_hCancel = Child(m_Wnd.m_hWnd, IDCANCEL, "Cancel");
  if (!m_bNoStartPage) {
    m_hStartPage = Child(m_Wnd.m_hWnd, WizardStartPageTemplate, "start");
    HWND useLast = Child(m_hStartPage, WizardUseLastConfigurationControl, "Use last configuration");
    EnableWindow(useLast, FALSE);
  }
  // As the wizard dialogs do when their window is initialised.
  GetModuleApp()->UseKeyboardHook(true);
  return true;
}

INT_PTR CFakeWizardDialog::DoModal() {
  if (!Build(false))
    return -1;
  const INT_PTR result = g_fakes ? g_fakes->modal(*this) : IDCANCEL;
  // The window goes before the dialog object, so the destructor's check holds after a modal run.
  if (m_Wnd.m_hWnd)
    Destroy();
  return result;
}

bool CFakeWizardDialog::CreateModeless() { return Build(true); }

void CFakeWizardDialog::Destroy() {
  if (!m_Wnd.m_hWnd)
    return;
  m_Wnd.DestroyWindow();
  // Cleared so that FindPageControl and the tests see no stale handles.
  m_hFinish = m_hCancel = m_hStartPage = nullptr;
  GetModuleApp()->UseKeyboardHook(false);
}

HWND CFakeWizardDialog::FindPageControl(int controlId, int pageTemplateId) {
  // The page is looked up as a child of the dialog by its template id, then the control within
  // that page; either lookup failing yields nullptr.
  HWND page = m_Wnd.m_hWnd ? GetDlgItem(m_Wnd.m_hWnd, pageTemplateId) : nullptr;
  return page ? GetDlgItem(page, controlId) : nullptr;
}

bool CFakeWizardDialog::NotifyActivePageNetChanged() {
  ++m_nNetChanges;
  return true;
}

bool CFakeWizardDialog::RefreshActivePage() {
  ++m_nRefreshes;
  return true;
}

FakeWizardDialogs& InstallFakeWizardDialogs() {
  // Reinstalling discards the earlier record and its counts.
  g_fakes = std::make_unique<FakeWizardDialogs>();
  RegisterWizardDialogFactory(&MakeFake);
  return *g_fakes;
}

void RemoveFakeWizardDialogs() {
  // The factory is unregistered first, so no dialog is made against a record that is already gone.
  RegisterWizardDialogFactory(nullptr);
  g_fakes.reset();
}

}  // namespace brimtest
