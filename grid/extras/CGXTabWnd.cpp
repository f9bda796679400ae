/*
 * Hosts sheet windows above a bottom strip holding a tab beam, an optional horizontal scroll bar,
 * a splitter between the two, and optional vertical bar and size box, showing one sheet at a time
 * in the rectangle left over. The tab beam reports selection, rename and may-select requests
 * through window messages that WindowProc sends on to OnTabSelected, OnRename and AskChange. These
 * hide the old sheet, save its scroll state, show the new one and restore its state onto the tab
 * window's own bars. RecalcLayout places every child from the splitter position m_nSplitter, which
 * OnSize rescales and dragging moves. Renames go through a one-at-a-time edit popup that ends by
 * message and is destroyed later from the queue.
 */
#include "grid/extras/CGXTabWnd.h"

#include <algorithm>
#include <set>

#include "grid/core/CGXSysColorTable.h"
#include "platform/base/CException.h"
#include "platform/base/ResourceTable.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CPaintDC.h"
#include "platform/gdi/CDC.h"
#include "platform/window/windowapi.h"
#include "platform/base/LibraryObject.h"

IMPLEMENT_DYNCREATE(CGXTabWnd, CWnd)

namespace {

constexpr char kClassName[] = "CGXTabWnd";
constexpr UINT kIdHScroll = 0xEA00, kIdVScroll = 0xEA10, kIdSizeBox = 0xEA20, kIdBeam = 0xEA01, kIdRename = 23001;
constexpr UINT kSplitterCursor = 30980;
// A rename popup that ended is destroyed from the queue, never inside its own message handling.
constexpr UINT kDestroyRename = WM_APP + 0x3A1;

// Objects created by the class procedure; PostNcDestroy deletes an object only if it is in this
// set, so tab windows built by CGXTabWnd::Create stay owned by their creator.
std::set<CGXTabWnd*>& OwnedByWindow() {
  static auto& windows = plat::MakeLibraryObject<std::set<CGXTabWnd*>>();
  return windows;
}

// The first message to a window of this class builds its C++ object, subclasses the window, and
// makes DefWindowProc the superclass procedure. It then sends the message through the procedure
// the subclassing installed, so later messages never come back here.
LRESULT TabClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* tabs = new CGXTabWnd;
  OwnedByWindow().insert(tabs);
  tabs->SubclassWindow(hwnd);
  *tabs->GetSuperWndProcAddr() = ::DefWindowProc;
  return ::CallWindowProc(reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWLP_WNDPROC)), hwnd, message, wParam,
                          lParam);
}

// The tab window is the sheet's parent, found only through the permanent handle map; any other
// parent gives null.
CGXTabWnd* TabWndOf(CWnd* sheet) {
  if (!sheet || !sheet->m_hWnd) return nullptr;
  HWND parent = ::GetParent(sheet->m_hWnd);
  return parent ? dynamic_cast<CGXTabWnd*>(CWnd::FromHandlePermanent(parent)) : nullptr;
}

// Holds the popups whose rename ended until the queue destroys them.
std::vector<std::unique_ptr<CGXEditLabelPopup>>& DyingPopups() {
  static auto& dying = plat::MakeLibraryObject<std::vector<std::unique_ptr<CGXEditLabelPopup>>>();
  return dying;
}

}  // namespace

// ---- The rename popup ---------------------------------------------------------------------------------------

BOOL CGXEditLabelPopup::Create(const CString& text, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                               CFont* font) {
  // Created as a child of the tab window, so its notifications reach CGXTabWnd::WindowProc.
  if (!CWnd::CreateEx(0, "EDIT", text, style | WS_CHILD, rect, parent, id)) return FALSE;
  if (font) SetFont(font, FALSE);
  // Selects all the text so typing replaces the old label.
  SendMessage(EM_SETSEL, 0, -1);
  return TRUE;
}

LRESULT CGXEditLabelPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Asks for every key, so a dialog around the tab window does not take Return or Escape before
    // the popup sees them.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CWnd::WindowProc(message, wParam, lParam);
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        // m_bDone makes sure the parent hears of the end only once, whether it comes from a key or
        // from a lost focus.
        if (!m_bDone) {
          m_bDone = TRUE;
          if (CWnd* parent = GetParent())
            parent->SendMessage(wParam == VK_RETURN ? gxtab::kRenameAccepted : gxtab::kRenameCancelled);
        }
        return 0;
      }
      break;
    case WM_KEYUP:
    case WM_CHAR:
      // The matching key-up and character of Return or Escape are swallowed too, so the edit
      // control never handles them.
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;
      break;
    // Losing focus without Return counts as a cancel.
    case WM_KILLFOCUS:
      if (!m_bDone) {
        m_bDone = TRUE;
        if (CWnd* parent = GetParent()) parent->SendMessage(gxtab::kRenameCancelled);
      }
      break;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- The process-wide interface -----------------------------------------------------------------------------

BOOL CGXTabWndInterface::TabName(CWnd* sheet, CString& name, BOOL bSet) {
  // A sheet that has no tab window, or that the beam does not hold, fails with FALSE and leaves
  // name untouched.
  CGXTabWnd* tabs = TabWndOf(sheet);
  const int index = tabs ? tabs->GetBeam().FindTab(sheet) : -1;
  if (index < 0) return FALSE;
  // A rename made through this interface does not send kRenamed to the sheet.
  if (bSet)
    tabs->SetTabName(index, name, FALSE);
  else
    name = tabs->GetBeam().GetTab(index).sLabel;
  return TRUE;
}

void CGXTabWndInterface::GetTabName(CString& result, CWnd* sheet, int index) {
  // Cleared first, so an unknown sheet or an out-of-range index returns an empty name.
  result.Empty();
  CGXTabWnd* tabs = TabWndOf(sheet);
  if (tabs && index >= 0 && index < tabs->GetBeam().GetCount()) result = tabs->GetBeam().GetTab(index).sLabel;
}

// ---- Life ---------------------------------------------------------------------------------------------------

CGXTabWnd::CGXTabWnd(CRuntimeClass* beamClass) {
  // A class that makes something other than a tab beam is deleted and replaced by a plain
  // CGXTabBeam, so m_pBeam is never null.
  CObject* beam = beamClass ? beamClass->CreateObject() : nullptr;
  m_pBeam = dynamic_cast<CGXTabBeam*>(beam);
  if (!m_pBeam) {
    delete beam;
    m_pBeam = new CGXTabBeam;
  }
  CGXGridGlobals& g = CGXGridGlobals::Get();
  // Grids under a tab window use its scroll bars: the window is made from either class.
  g.AddRegisteredClassName(kClassName);
  g.AddRegisteredClassName("GxMdiFrame");
  // One interface object serves the whole process: only the first tab window creates it, and the
  // globals' auto-delete list owns it.
  if (!g.m_pTabWndInt) {
    auto* tabs = new CGXTabWndInterface;
    g.m_pTabWndInt = tabs;
    g.AddToAutoDeleteList(tabs);
  }
  m_hArrow = CGXSysColorTable::GetArrowCursor();
  m_brFace.CreateSolidBrush(::GetSysColor(COLOR_3DFACE));
  ReadMetrics();
}

// The popup is destroyed before the beam it was laid out against.
CGXTabWnd::~CGXTabWnd() {
  m_pActivePane = nullptr;
  m_pRename.reset();
  delete m_pBeam;
  m_pBeam = nullptr;
}

// The active sheet while its window lives: a sheet destroyed behind the tab window's back is forgotten.
CWnd* CGXTabWnd::Active() {
  if (!m_pActivePane) return nullptr;
  // A handle that is gone, or that now belongs to another object, clears both members, so callers
  // never touch a destroyed sheet.
  if (!::IsWindow(m_hActivePane) || CWnd::FromHandlePermanent(m_hActivePane) != m_pActivePane) {
    m_pActivePane = nullptr;
    m_hActivePane = nullptr;
  }
  return m_pActivePane;
}

void CGXTabWnd::PostNcDestroy() {
  if (OwnedByWindow().erase(this)) delete this;
}

void CGXTabWnd::RegisterWindowClass(HINSTANCE instance) {
  WNDCLASS wc{};
  // Registering twice is skipped; CS_GLOBALCLASS makes the class usable by any module in the
  // process.
  if (::GetClassInfo(instance, kClassName, &wc)) return;
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = TabClassProc;
  wc.hInstance = instance;
  wc.lpszClassName = kClassName;
  if (!::RegisterClass(&wc)) throw new CResourceException;
}

void CGXTabWnd::UnregisterWindowClass(HINSTANCE instance) { ::UnregisterClass(kClassName, instance); }

void CGXTabWnd::ReadMetrics() {
  m_cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
  m_cyHScroll = ::GetSystemMetrics(SM_CYHSCROLL);
  // The bottom strip is the height of a horizontal scroll bar, plus 2 pixels when m_bWin4 is set.
  m_cyBottom = m_cyHScroll + (CGXGridGlobals::Get().m_bWin4 ? 2 : 0);
}

BOOL CGXTabWnd::Create(CWnd* parent, DWORD style, UINT id, const RECT& rect) {
  // The scroll-bar styles are remembered and taken off the window itself, because CreateChildren
  // makes separate scroll-bar controls for them.
  m_bHScroll = (style & WS_HSCROLL) != 0;
  m_bVScroll = (style & WS_VSCROLL) != 0;
  if (!CWnd::CreateEx(0, "GxMdiFrame", "", (style & ~(WS_HSCROLL | WS_VSCROLL)) | WS_CLIPCHILDREN, rect, parent, id))
    throw new CResourceException;
  CreateChildren();
  return TRUE;
}

// A size box appears only under m_bWin4, with at least one scroll bar, and when the parent is a
// frame window.
BOOL CGXTabWnd::WantsSizeBox() const {
  CWnd* parent = GetParent();
  return CGXGridGlobals::Get().m_bWin4 && (m_bHScroll || m_bVScroll) && parent &&
         parent->IsKindOf(RUNTIME_CLASS(CFrameWnd));
}

// Each child starts with an empty rectangle; RecalcLayout gives them their places. Any failed
// creation throws CResourceException.
void CGXTabWnd::CreateChildren() {
  if (m_bCreated) return;
  const CRect none(0, 0, 0, 0);
  if (!m_hbar.Create(WS_CHILD | SBS_HORZ | (m_bHScroll ? WS_VISIBLE : 0), none, this, kIdHScroll) ||
      !m_vbar.Create(WS_CHILD | SBS_VERT | (m_bVScroll ? WS_VISIBLE : 0), none, this, kIdVScroll))
    throw new CResourceException;
  m_bSizeBox = WantsSizeBox();
  if (m_bSizeBox && !m_sizebox.Create(WS_CHILD | WS_VISIBLE | SBS_SIZEBOX, none, this, kIdSizeBox))
    throw new CResourceException;
  if (!m_pBeam->Create(WS_CHILD | WS_VISIBLE, none, this, kIdBeam)) throw new CResourceException;
  m_bCreated = TRUE;
}

// ---- Layout -------------------------------------------------------------------------------------------------

CRect CGXTabWnd::GetInsideRect() const {
  // The sheet's area: the client rectangle above the strip and left of the vertical bar, never
  // inverted when the window is tiny.
  CRect r;
  GetClientRect(&r);
  r.bottom = std::max(r.top, r.bottom - m_cyBottom);
  if (m_bVScroll) r.right = std::max(r.left, r.right - m_cxVScroll);
  return r;
}

// The smallest splitter position, the beam's button area plus 20 pixels; MaxSplitter keeps twice
// the strip height free on the right.
int CGXTabWnd::MinSplitter() const { return m_pBeam->GetButtonAreaWidth() + 20; }

int CGXTabWnd::MaxSplitter() const {
  CRect r;
  GetClientRect(&r);
  return r.Width() - 2 * m_cyBottom;
}

void CGXTabWnd::RecalcLayout(BOOL noSheet) {
  if (!m_hWnd) return;
  if (!m_bCreated) CreateChildren();
  CRect client;
  GetClientRect(&client);
  // A negative m_nSplitter means it has never been set; the first layout puts it at half the
  // width.
  if (m_nSplitter < 0) {
    m_nSplitter = client.Width() / 2;
    m_nSplitter100 = m_nSplitter * 100L;
    m_nClientWidth = client.Width();
  }
  const int stripTop = client.bottom - m_cyBottom;
  // At most five windows are deferred: the two bars, the size box, the beam and the active sheet.
  HDWP dwp = ::BeginDeferWindowPos(5);
  // Each child lies one pixel beyond its rectangle on every side; one already there stays.
  auto place = [&](CWnd& w, CRect r, bool border) {
    if (!w.m_hWnd) return;
    if (border) {
      const bool thin = r.Width() < 2 || r.Height() < 2;
      const bool has = (w.GetStyle() & WS_BORDER) != 0;
      if (thin != has) w.ModifyStyle(thin ? 0 : WS_BORDER, thin ? WS_BORDER : 0);
    }
    r.InflateRect(1, 1);
    CRect now;
    w.GetWindowRect(&now);
    ScreenToClient(&now);
    if (now == r) return;
    dwp = ::DeferWindowPos(dwp, w.m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
  };
  const int right = client.right - (m_bVScroll ? m_cxVScroll : 0);
  // The horizontal bar starts just right of the splitter, for example at 260 + m_nSplitterWidth
  // when m_nSplitter is 260, and ends at the vertical bar.
  if (m_bHScroll) place(m_hbar, CRect(m_nSplitter + m_nSplitterWidth, stripTop, right, client.bottom), true);
  if (m_bVScroll) place(m_vbar, CRect(client.right - m_cxVScroll, client.top, client.right, stripTop), true);
  if (m_bSizeBox && m_sizebox.m_hWnd) {
    place(m_sizebox, CRect(client.right - m_cxVScroll, stripTop, client.right, client.bottom), true);
    // A grip while the corner is the bottom-right corner of a sizable, not maximised frame.
    CWnd* frame = GetParent();
    BOOL grip = FALSE;
    if (frame && (frame->GetStyle() & WS_THICKFRAME) && !frame->IsZoomed()) {
      CRect mine, theirs;
      GetWindowRect(&mine);
      frame->GetClientRect(&theirs);
      frame->ClientToScreen(&theirs);
      grip = mine.BottomRight() == theirs.BottomRight();
    }
    // The control swaps between size-box and size-grip styles and is enabled only as a grip, when
    // it really sits on the frame's resizable corner.
    m_sizebox.ModifyStyle(grip ? SBS_SIZEBOX : SBS_SIZEGRIP, grip ? SBS_SIZEGRIP : SBS_SIZEBOX);
    m_sizebox.EnableWindow(grip);
  }
  // The beam fills the strip up to the splitter, or the whole strip when there is no horizontal
  // bar.
  place(*m_pBeam, CRect(0, stripTop, m_bHScroll ? m_nSplitter : client.right, client.bottom), false);
  const CRect inside = GetInsideRect();
  // With noSheet set, the sheet is neither moved nor told of a size; MoveSplitter uses this
  // because only the strip changes.
  if (!noSheet && Active()) {
    CRect now;
    m_pActivePane->GetWindowRect(&now);
    ScreenToClient(&now);
    if (now != inside)
      dwp = ::DeferWindowPos(dwp, m_pActivePane->m_hWnd, nullptr, inside.left, inside.top, inside.Width(),
                             inside.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::EndDeferWindowPos(dwp);
  if (!noSheet && Active())
    m_pActivePane->SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(inside.Width(), inside.Height()));
  m_bLaidOut = TRUE;
  // The splitter area is repainted at its new position.
  InvalidateRect(CRect(m_nSplitter, stripTop, m_nSplitter + m_nSplitterWidth + 1, client.bottom), TRUE);
}

void CGXTabWnd::MoveSplitter(int x) {
  const int lo = MinSplitter(), hi = MaxSplitter();
  // The splitter stops at the buttons plus 20 pixels and at twice the strip's height from the right.
  x = std::max(lo, std::min(x, hi));
  if (x == m_nSplitter) return;
  // The beam repaints from the leftmost of the old and new positions, where its visible part
  // changed.
  m_pBeam->SetRepaintStart(std::min(x, m_nSplitter));
  m_nSplitter = x;
  m_nSplitter100 = x * 100L;
  RecalcLayout(TRUE);
  UpdateWindow();
}

// ---- Sheets -------------------------------------------------------------------------------------------------

void CGXTabWnd::SaveScrollState(CWnd* sheet, CGXTabInfo& tab) {
  if (!sheet || !sheet->m_hWnd) return;
  // Each sheet reads its state from its own scroll-bar control if it has one, and from its window
  // scroll bars if not.
  for (int b : {SB_HORZ, SB_VERT}) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    CScrollBar* bar = sheet->GetScrollBarCtrl(b);
    const BOOL ok = bar ? bar->GetScrollInfo(&si, 0x17) : sheet->GetScrollInfo(b, &si, 0x17);
    // When the full info cannot be read, at least the range is kept.
    if (!ok) {
      if (bar)
        bar->GetScrollRange(&si.nMin, &si.nMax);
      else
        sheet->GetScrollRange(b, &si.nMin, &si.nMax);
    }
    tab.sbInfo[b] = si;
    tab.nScrollPos[b] = bar ? bar->GetScrollPos() : sheet->GetScrollPos(b);
  }
}

void CGXTabWnd::RestoreScrollState(const CGXTabInfo& tab) {
  for (int b : {SB_HORZ, SB_VERT}) {
    CScrollBar& bar = GetScrollBar(b);
    if (!bar.m_hWnd) continue;
    SCROLLINFO si = tab.sbInfo[b];
    // A saved range whose maximum is 0 leaves the tab window's bar disabled.
    bar.EnableWindow(si.nMax != 0);
    si.cbSize = sizeof si;
    si.fMask = 0x1F;
    // Falls back to the range alone when the full info is refused; the position is then set
    // separately.
    if (!bar.SetScrollInfo(&si, TRUE)) bar.SetScrollRange(si.nMin, si.nMax, TRUE);
    bar.SetScrollPos(tab.nScrollPos[b], TRUE);
  }
}

void CGXTabWnd::ActivateSheet(CWnd* sheet) {
  // The active pointer and its handle are recorded even for a sheet with no window, so Active can
  // later check the pair.
  m_pActivePane = sheet;
  m_hActivePane = sheet ? sheet->m_hWnd : nullptr;
  if (!sheet || !sheet->m_hWnd) return;
  const HWND self = m_hWnd, pane = sheet->m_hWnd;
  sheet->ShowWindow(SW_SHOW);
  sheet->SetFocus();
  // Showing the sheet and giving it focus run other windows' handlers, which may destroy either
  // window; the saved handles are checked before going on.
  if (!::IsWindow(self) || !::IsWindow(pane)) return;
  if (auto* view = dynamic_cast<CView*>(sheet))
    if (CFrameWnd* frame = sheet->GetParentFrame()) frame->SetActiveView(view);
}

void CGXTabWnd::AttachWindow(CWnd* sheet, LPCTSTR name) {
  if (!sheet) return;
  // The first attachment lays out the children so GetInsideRect has a real strip to subtract.
  if (!m_bLaidOut) RecalcLayout(TRUE);
  const CRect inside = GetInsideRect();
  if (sheet->m_hWnd) sheet->MoveWindow(inside.left, inside.top, inside.Width(), inside.Height(), FALSE);
  // The tab is appended, so its index is the new last one.
  m_pBeam->InsertTab(FALSE, name, sheet, FALSE, -1, 0);
  const int index = m_pBeam->GetCount() - 1;
  // The sheet's own scroll bars are hidden; the tab window's bars stand in for them.
  if (sheet->m_hWnd) sheet->ShowScrollBar(SB_BOTH, FALSE);
  // The first attached sheet becomes active; later ones start hidden.
  if (!Active()) {
    ActivateSheet(sheet);
  } else if (sheet->m_hWnd) {
    sheet->ShowWindow(SW_HIDE);
  }
  if (sheet->m_hWnd) sheet->SendMessage(gxtab::kAttached, static_cast<WPARAM>(index));
  SaveScrollState(sheet, m_pBeam->GetTab(index));
}

// Returns 0 to allow the switch to tab `tab` and 1 to refuse it. A bad index or the tab already
// active counts as refused.
LRESULT CGXTabWnd::AskChange(int tab) {
  if (tab < 0 || tab >= m_pBeam->GetCount()) return 1;
  auto* sheet = dynamic_cast<CWnd*>(m_pBeam->GetTab(tab).pExtra);
  CWnd* active = Active();
  if (sheet == active) return 1;  // nothing changes
  // The leaving sheet is asked with wParam 0, and then the entering one with 1; a non-zero reply
  // from either refuses.
  const bool leftOk = !active || active->SendMessage(gxtab::kRefuseChange, 0) == 0;
  const bool enterOk = leftOk && (!sheet || !sheet->m_hWnd || sheet->SendMessage(gxtab::kRefuseChange, 1) == 0);
  if (leftOk && enterOk) return 0;
  // On a refusal, focus returns to the sheet that stays.
  if (Active()) m_pActivePane->SetFocus();
  return 1;
}

void CGXTabWnd::ActivateTab(CWnd* sheet) {
  const int index = m_pBeam->FindTab(sheet);
  if (index < 0) return;
  if (CWnd* active = Active(); active && active != sheet) {
    // The switch happens only when AskChange allows it; the old sheet's scroll state is saved
    // before it is hidden.
    if (AskChange(index) != 0) return;
    const int old = m_pBeam->FindTab(active);
    if (old >= 0) SaveScrollState(active, m_pBeam->GetTab(old));
    active->ShowWindow(SW_HIDE);
  }
  m_pBeam->SetCurrentTab(index);
  ActivateSheet(sheet);
  RestoreScrollState(m_pBeam->GetTab(index));
  if (sheet->m_hWnd) sheet->Invalidate();
  RecalcLayout();
}

void CGXTabWnd::OnTabSelected(int tab) {
  if (tab < 0 || tab >= m_pBeam->GetCount()) return;
  auto* sheet = dynamic_cast<CWnd*>(m_pBeam->GetTab(tab).pExtra);
  if (!sheet) return;
  CWnd* active = Active();
  if (sheet != active) {
    // The beam asked (1927) before it made the tab current: switch without asking again.
    if (active) {
      const int old = m_pBeam->FindTab(active);
      if (old >= 0) SaveScrollState(active, m_pBeam->GetTab(old));
      active->ShowWindow(SW_HIDE);
    }
    m_pBeam->SetCurrentTab(tab);
    ActivateSheet(sheet);
    RestoreScrollState(m_pBeam->GetTab(tab));
    if (sheet->m_hWnd) sheet->Invalidate();
    RecalcLayout();
    return;
  }
  // Reselecting the active tab refocuses its sheet, unless a rename request is already queued for
  // this window; then focus is left for the rename popup.
  MSG pending;
  if (::PeekMessage(&pending, m_hWnd, gxtab::kRename, gxtab::kRename, PM_NOREMOVE)) return;
  ActivateSheet(sheet);
  if (sheet->m_hWnd) sheet->Invalidate();
}

void CGXTabWnd::SetTabName(int index, LPCTSTR name, BOOL notify) {
  if (index < 0 || index >= m_pBeam->GetCount()) return;
  // A null name becomes empty. The beam resizes the tab, and the sheet hears kRenamed only when
  // notify is set.
  m_pBeam->GetTab(index).sLabel = name ? name : "";
  m_pBeam->AdjustTabSize(index);
  if (m_pBeam->m_hWnd) m_pBeam->Invalidate(FALSE);
  if (!notify) return;
  if (auto* sheet = dynamic_cast<CWnd*>(m_pBeam->GetTab(index).pExtra); sheet && sheet->m_hWnd)
    sheet->SendMessage(gxtab::kRenamed, static_cast<WPARAM>(index));
}

CString CGXTabWnd::GetTabNameOfWindow(CWnd* sheet) const {
  const int index = m_pBeam->FindTab(sheet);
  return index >= 0 ? m_pBeam->GetTab(index).sLabel : CString();
}

void CGXTabWnd::DeleteTab(int index) {
  if (index < 0 || index >= m_pBeam->GetCount()) return;
  auto* sheet = dynamic_cast<CWnd*>(m_pBeam->GetTab(index).pExtra);
  // Decided before the beam forgets the tab, since afterwards the sheet cannot be found by index.
  const bool wasActive = sheet && sheet == Active();
  m_pBeam->DeleteTab(index);
  // With no tabs left, the sheet is hidden and no sheet is active.
  if (m_pBeam->GetCount() == 0) {
    if (wasActive && sheet->m_hWnd) sheet->ShowWindow(SW_HIDE);
    m_pActivePane = nullptr;
    m_hActivePane = nullptr;
    return;
  }
  // The beam picks its new current tab; its sheet is shown only if it differs from the one already
  // active.
  auto* current = dynamic_cast<CWnd*>(m_pBeam->GetTab(m_pBeam->GetCurrentTab()).pExtra);
  if (current == m_pActivePane) return;
  if (Active()) m_pActivePane->ShowWindow(SW_HIDE);
  ActivateSheet(current);
  RestoreScrollState(m_pBeam->GetTab(m_pBeam->GetCurrentTab()));
  RecalcLayout();
}

// ---- Renaming -----------------------------------------------------------------------------------------------

void CGXTabWnd::OnRename(int tab) {
  // Only one rename at a time. The tab's sheet can veto it by answering 0 to kMayRename.
  if (m_pRename || tab < 0 || tab >= m_pBeam->GetCount()) return;
  auto* sheet = dynamic_cast<CWnd*>(m_pBeam->GetTab(tab).pExtra);
  if (sheet && sheet->m_hWnd && sheet->SendMessage(gxtab::kMayRename, static_cast<WPARAM>(tab)) == 0) return;
  // 15 "W"s wide, two text lines above the bottom of the inside rectangle.
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CFont* old = screen.SelectObject(m_pBeam->GetNormalFont());
  const CSize w = screen.GetTextExtent(CString("W"));
  screen.SelectObject(old);
  const int b = ::GetSystemMetrics(SM_CYBORDER);
  CRect client;
  GetClientRect(&client);
  // The popup's left edge is the tab's left edge, taken from beam coordinates into this window's.
  POINT at{m_pBeam->GetTabLeft(tab), 0};
  m_pBeam->ClientToScreen(&at);
  ScreenToClient(&at);
  CRect r;
  r.left = at.x;
  r.right = r.left + 15 * w.cx;
  // Two text lines plus borders above the inside rectangle's bottom, but never above the client
  // top.
  r.top = std::max<LONG>(0, GetInsideRect().bottom - 2 * (w.cy + b));
  r.bottom = r.top + w.cy + 4 * b;
  if (r.Width() > client.Width()) r.right = r.left + client.Width();
  // A popup past the right edge is shifted left, but never past x 0. Example: right edge 300,
  // popup 250 to 355: shifted 55 to 195 to 300.
  if (r.right > client.right) r.OffsetRect(-std::min<LONG>(r.right - client.right, r.left), 0);
  DWORD style = WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
  if (!CGXGridGlobals::Get().m_bWin4) style |= WS_DLGFRAME;
  auto popup = std::make_unique<CGXEditLabelPopup>();
  // A failed creation drops the popup and leaves no rename running.
  if (!popup->Create(m_pBeam->GetTab(tab).sLabel, style, r, this, kIdRename, m_pBeam->GetNormalFont())) return;
  m_pRename = std::move(popup);
  m_pRename->SetFocus();
}

void CGXTabWnd::OnRenameAccepted() {
  if (!m_pRename) return;
  CString text;
  // The text is read before EndRename parks the popup, and the beam's current tab gets it.
  m_pRename->GetWindowText(text);
  EndRename();
  SetTabName(m_pBeam->GetCurrentTab(), text, TRUE);
}

void CGXTabWnd::EndRename() {
  if (!m_pRename) return;
  // m_pRename is emptied first, so a cancel sent while the popup loses focus finds no rename and
  // returns at once.
  std::unique_ptr<CGXEditLabelPopup> popup = std::move(m_pRename);
  popup->ShowWindow(SW_HIDE);
  // Focus goes back to the sheet only if the popup held it.
  if (Active() && ::GetFocus() == popup->m_hWnd) m_pActivePane->SetFocus();
  // The popup may still be inside its own WindowProc, which sent the message that led here, so it
  // is parked and destroyed only when kDestroyRename arrives.
  DyingPopups().push_back(std::move(popup));
  PostMessage(kDestroyRename);
}

// ---- Messages -----------------------------------------------------------------------------------------------

void CGXTabWnd::OnSize(UINT type, int cx, int cy) {
  EndRename();
  // The sheet is told a resize starts (1) and later that it is over (0) around the layout.
  if (Active()) m_pActivePane->SendMessage(gxtab::kResizing, 1);
  // Minimized sizes and widths or heights outside 1 to 32766 keep the old layout, but the sheet is
  // still told of the resize.
  if (type != SIZE_MINIMIZED && cx >= 1 && cx <= 32766 && cy >= 1 && cy <= 32766) {
    if (m_nSplitter < 0 || m_nClientWidth <= 0) {
      m_nSplitter = cx / 2;
      m_nSplitter100 = m_nSplitter * 100L;
    } else {
      // The splitter keeps its proportion of the room beyond the buttons.
      const long offset = (m_pBeam->GetButtonAreaWidth() - 20) * 100L;
      // Example: m_nSplitter100 30000, button area 60 (offset 4000), width from 400 to 600: (30000
      // - 4000) * 600 / 400 + 4000 = 43000, so the splitter is at 430. The hundredfold value keeps
      // rounding from drifting over many resizes.
      m_nSplitter100 = (m_nSplitter100 - offset) * cx / m_nClientWidth + offset;
      m_nSplitter = static_cast<int>(m_nSplitter100 / 100);
    }
    m_nClientWidth = cx;
    RecalcLayout();
    UpdateWindow();
  }
  if (Active()) {
    m_pActivePane->SendMessage(gxtab::kResizing, 0);
    CRect r;
    m_pActivePane->GetClientRect(&r);
    m_pActivePane->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
  }
}

void CGXTabWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  const int top = client.bottom - m_cyBottom;
  dc.FillRect(CRect(m_nSplitter, top, m_nSplitter + m_nSplitterWidth + 1, client.bottom), &m_brFace);
  const COLORREF lines[5] = {RGB(0, 0, 0), ::GetSysColor(COLOR_3DHIGHLIGHT), ::GetSysColor(COLOR_3DFACE),
                             ::GetSysColor(COLOR_3DSHADOW), RGB(0, 0, 0)};
  // Five one-pixel vertical lines from m_nSplitter + 1 onward draw the splitter's raised bar.
  for (int i = 0; i < 5; ++i) dc.FillSolidRect(m_nSplitter + 1 + i, top, 1, client.bottom - top, lines[i]);
  // Without m_bWin4, a black line also tops the splitter.
  if (!CGXGridGlobals::Get().m_bWin4) dc.FillSolidRect(m_nSplitter, top, m_nSplitterWidth + 1, 1, RGB(0, 0, 0));
}

BOOL CGXTabWnd::InSplitter(CPoint point) const {
  CRect client;
  GetClientRect(&client);
  // The grab area exists only with a horizontal bar: from m_nSplitter + 1 to m_nSplitter +
  // m_nSplitterWidth across, within the bottom strip.
  return m_bHScroll && point.x >= m_nSplitter + 1 && point.x <= m_nSplitter + m_nSplitterWidth &&
         point.y >= client.bottom - m_cyBottom && point.y < client.bottom;
}

void CGXTabWnd::OnButtonDown(CPoint point) {
  if (!InSplitter(point)) return;
  m_bDragging = TRUE;
  SetCapture();
}

void CGXTabWnd::OnMouseMove(CPoint point) {
  // The 1 subtracted matches the + 1 where the grab area starts, so the bar stays under the mouse
  // while dragging.
  if (m_bDragging) MoveSplitter(point.x - 1);
}

void CGXTabWnd::OnButtonUp() {
  if (!m_bDragging) return;
  m_bDragging = FALSE;
  if (GetCapture() == this) ::ReleaseCapture();
  m_pBeam->SetRepaintStart(-2);
  m_pBeam->Invalidate(FALSE);
}

BOOL CGXTabWnd::OnSetCursor() {
  POINT p{};
  ::GetCursorPos(&p);
  ScreenToClient(&p);
  if (!m_bDragging && !InSplitter(p)) return FALSE;
  // The splitter cursor comes from the grid module's resources, with the system west-east sizing
  // cursor when it is missing.
  HCURSOR cursor = ::LoadCursor(plat::ResourceTable::ModuleHandle("grid"), MAKEINTRESOURCE(kSplitterCursor));
  if (!cursor) cursor = ::LoadCursor(nullptr, IDC_SIZEWE);
  ::SetCursor(cursor);
  return TRUE;
}

void CGXTabWnd::OnSettingChange() {
  RefreshDateTimeSettings();
  ReadMetrics();
  RecalcLayout();
}

LRESULT CGXTabWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The coordinates are read as signed shorts, so a drag past the left or top edge under capture
  // gives negative values, for example 0xFFF6 as -10.
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  switch (message) {
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: {
      CRect client;
      GetClientRect(&client);
      CDC::FromHandle(reinterpret_cast<HDC>(wParam))->FillRect(&client, &m_brFace);
      return TRUE;
    }
    case WM_LBUTTONDOWN: OnButtonDown(point); return 0;
    case WM_MOUSEMOVE: OnMouseMove(point); return 0;
    case WM_LBUTTONUP: OnButtonUp(); return 0;
    case WM_SETCURSOR:
      // Only when the cursor is over this window itself; children keep their own cursors.
      if (reinterpret_cast<HWND>(wParam) == m_hWnd && OnSetCursor()) return TRUE;
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      EndRename();
      // The scroll bars belong to this window, so their messages are handed to the active sheet,
      // which does the scrolling.
      if (Active()) return m_pActivePane->SendMessage(message, wParam, lParam);
      return 0;
    case WM_SETFOCUS:
      if (Active()) m_pActivePane->SetFocus();
      return 0;
    case WM_SYSCOLORCHANGE:
      CGXSysColorTable::Refresh();
      // The face brush is rebuilt from the new system colours before repainting.
      m_brFace.DeleteObject();
      m_brFace.CreateSolidBrush(::GetSysColor(COLOR_3DFACE));
      if (m_pBeam->m_hWnd) m_pBeam->SendMessage(WM_SYSCOLORCHANGE);
      Invalidate();
      return 0;
    case WM_SETTINGCHANGE: OnSettingChange(); return 0;
    case gxtab::kSelected: OnTabSelected(static_cast<int>(wParam)); return 0;
    case gxtab::kRename: OnRename(static_cast<int>(wParam)); return 0;
    // The beam's may-select request gets AskChange's answer: 0 allows it.
    case gxtab::kCanSelect: return AskChange(static_cast<int>(wParam));
    case gxtab::kRenameAccepted: OnRenameAccepted(); return 0;
    case gxtab::kRenameCancelled: EndRename(); return 0;
    case kDestroyRename: DyingPopups().clear(); return 0;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
