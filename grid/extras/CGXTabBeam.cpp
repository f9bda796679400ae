/*
 * Draws and runs a horizontal strip of sheet tabs with optional scroll-arrow buttons at its left,
 * meant to sit below a grid. Tabs are CGXTabInfo records owned in m_tabs; m_nFirst is the leftmost
 * tab shown and m_nCurrent the highlighted one, and every geometry helper measures from these two
 * plus m_nMargin and the button area. Mouse handling turns clicks into scrolling, selection and
 * rename requests, and asks or tells the notify window (the parent by default) through gxtab
 * messages. Painting is double-buffered and repaints everything from the same geometry, so any
 * change to tabs, widths or m_nFirst only needs an Invalidate.
 */
#include "grid/extras/CGXTabBeam.h"

#include <algorithm>
#include <set>

#include "foundation/VisualStyles.h"
#include "grid/core/CGXGridGlobals.h"
#include "grid/core/CGXSysColorTable.h"
#include "platform/base/CException.h"
#include "platform/base/ResourceTable.h"
#include "platform/framework/CPaintDC.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CRgn.h"
#include "platform/window/windowapi.h"
#include "platform/base/LibraryObject.h"

IMPLEMENT_DYNAMIC(CGXTabInfo, CObject)
IMPLEMENT_DYNCREATE(CGXTabBeam, CWnd)

namespace {

constexpr char kClassName[] = "CGXTabBeam";
// Identifier of the repeat timer that TrackButton starts, OnRepeat re-arms, OnButtonUp kills and
// WM_TIMER dispatches.
constexpr UINT_PTR kRepeatTimer = 1;

// Beams the class procedure made for windows of a dialog template: they belong to their windows.
std::set<CGXTabBeam*>& OwnedByWindow() {
  // A function-local static, so one set exists per process and is built on first use.
  static auto& beams = plat::MakeLibraryObject<std::set<CGXTabBeam*>>();
  return beams;
}

// Runs for the first message of a window made from the registered class, for example from a dialog
// template: it creates the C++ object, subclasses the window so later messages reach
// CGXTabBeam::WindowProc, routes unhandled messages to DefWindowProc, and replays the current
// message through the new procedure.
LRESULT BeamClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* beam = new CGXTabBeam;
  OwnedByWindow().insert(beam);
  beam->SubclassWindow(hwnd);
  *beam->GetSuperWndProcAddr() = ::DefWindowProc;
  return ::CallWindowProc(reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWLP_WNDPROC)), hwnd, message, wParam,
                          lParam);
}

// Both the system theme and the application theming must be on; otherwise every drawing path falls
// back to plain GDI fills.
BOOL Themed() { return SafeIsThemeActive() && SafeIsAppThemed(); }

}  // namespace

CGXTabInfo::~CGXTabInfo() {
  // The extra object is deleted only when InsertTab was asked to take it over through
  // deleteObject.
  if (bDeleteExtra) delete pExtra;
}

// ---- Life ---------------------------------------------------------------------------------------------------

CGXTabBeam::CGXTabBeam() {
  // Height and button width both follow the horizontal scroll bar height, so the buttons are
  // square; OnSettingChange re-reads the metric.
  m_nHeight = m_nButtonWidth = ::GetSystemMetrics(SM_CYHSCROLL);
  // Loaded here as well as in Create so tabs inserted before the window exists get brushes in the
  // system colours.
  LoadColors();
}

CGXTabBeam::~CGXTabBeam() {
  // The beam owns each CGXTabInfo; deleting one also deletes its extra object when bDeleteExtra is
  // set.
  for (INT_PTR i = 0; i < m_tabs.GetSize(); ++i) delete m_tabs.GetAt(i);
  m_tabs.RemoveAll();
}

void CGXTabBeam::PostNcDestroy() {
  // erase returns 1 only for beams that BeamClassProc created, so those die with their window
  // while beams made through Create are left to whoever created them.
  if (OwnedByWindow().erase(this)) delete this;
}

void CGXTabBeam::RegisterWindowClass(HINSTANCE instance) {
  WNDCLASS wc{};
  // An existing registration is kept, so calling this on every Create costs one lookup.
  if (::GetClassInfo(instance, kClassName, &wc)) return;
  // Global so dialog templates of any module can name the class; CS_DBLCLKS is what makes
  // WM_LBUTTONDBLCLK, and so OnDoubleClick, reach the window.
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = BeamClassProc;
  wc.hInstance = instance;
  wc.hCursor = CGXSysColorTable::GetArrowCursor();
  wc.lpszClassName = kClassName;
  // Failure is reported by throwing a heap-allocated exception, in the MFC manner, not by a return
  // value.
  if (!::RegisterClass(&wc)) throw new CResourceException;
}

void CGXTabBeam::UnregisterWindowClass(HINSTANCE instance) { ::UnregisterClass(kClassName, instance); }

BOOL CGXTabBeam::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  RegisterWindowClass(AfxGetInstanceHandle());
  // The object exists already: the window is made with the plain procedure and attached here.
  if (!CWnd::CreateEx(0, "GXWND", "", style | WS_CHILD, rect, parent, id)) return FALSE;
  BuildFonts();
  CRect r;
  GetWindowRect(&r);
  SetWindowPos(nullptr, 0, 0, r.Width(), m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  LoadColors();
  return TRUE;
}

void CGXTabBeam::BuildFonts() {
  m_fontNormal.DeleteObject();
  m_fontBold.DeleteObject();
  // "Arial", variable pitch and Swiss family, clip precision 0x12; the platform maps the face.
  const int height = std::max(m_nHeight - 2, 1);
  m_fontNormal.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, 0x12,
                          DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
  m_fontBold.CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, 0x12, DEFAULT_QUALITY,
                        VARIABLE_PITCH | FF_SWISS, "Arial");
}

// Tabs follow system colours unless their flags say otherwise: bit 1 keeps a custom normal colour
// and bit 2 a custom current colour, so a tab with flags 1 keeps brNormal but gets a fresh
// brCurrent.
void CGXTabBeam::LoadColors() {
  m_clrText = ::GetSysColor(COLOR_WINDOWFRAME);
  m_clrFace = ::GetSysColor(COLOR_3DFACE);
  m_clrWindow = ::GetSysColor(COLOR_WINDOW);
  m_clrEmpty = ::GetSysColor(COLOR_SCROLLBAR);
  m_brFace.DeleteObject();
  m_brWindow.DeleteObject();
  m_brBlack.DeleteObject();
  m_penShadow.DeleteObject();
  m_brFace.CreateSolidBrush(m_clrFace);
  m_brWindow.CreateSolidBrush(m_clrWindow);
  m_brBlack.CreateSolidBrush(RGB(0, 0, 0));
  m_penShadow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_3DSHADOW));
  for (INT_PTR i = 0; i < m_tabs.GetSize(); ++i) {
    CGXTabInfo& t = GetTab(static_cast<int>(i));
    if (!(t.flags & 1)) {
      t.clrNormal = m_clrFace;
      t.brNormal.DeleteObject();
      t.brNormal.CreateSolidBrush(m_clrFace);
    }
    if (!(t.flags & 2)) {
      t.clrCurrent = m_clrWindow;
      t.brCurrent.DeleteObject();
      t.brCurrent.CreateSolidBrush(m_clrWindow);
    }
  }
}

// The explicit notify window wins; without one, messages go to the parent.
CWnd* CGXTabBeam::GetNotifyWnd() const { return m_pNotifyWnd ? m_pNotifyWnd : GetParent(); }

int CGXTabBeam::ClientWidth() const {
  // Without a window the width is 0, so fitting and scrolling code sees no room.
  if (!m_hWnd) return 0;
  CRect r;
  GetClientRect(&r);
  return r.Width();
}

// ---- Geometry -----------------------------------------------------------------------------------------------

int CGXTabBeam::GetTabLeft(int index) const {
  // Returns the x of a tab's left slant: it starts right of the button area (one pixel further
  // when buttons show) and adds, or for tabs scrolled out subtracts, width plus margin per tab.
  // With that start at 52, margin 5, widths 40 and m_nFirst 2, tab 4 is at 142 and tab 0 at -38.
  int x = GetButtonAreaWidth() + (m_bShowButtons ? 1 : 0);
  if (index >= m_nFirst) {
    for (int i = m_nFirst; i < index && i < GetCount(); ++i) x += GetTab(i).nWidth + m_nMargin;
  } else {
    for (int i = index; i < m_nFirst; ++i) x -= GetTab(i).nWidth + m_nMargin;
  }
  return x;
}

// Each visible tab owns the span from its left to left plus width plus one margin, so the second
// slant is shared with the next tab; points left of the first visible tab or past the last return
// -1.
int CGXTabBeam::TabFromX(int x) const {
  int left = GetTabLeft(m_nFirst);
  if (x < left) return -1;
  for (int i = m_nFirst; i < GetCount(); ++i) {
    const int right = left + GetTab(i).nWidth + m_nMargin;
    if (x < right) return i;
    left = right;
  }
  return -1;
}

// Finds the last tab whose whole outline (width plus two margins) ends inside the client; it is
// never below m_nFirst even when that tab overflows, and is 0 for an empty strip.
int CGXTabBeam::GetLastVisibleTab() const {
  const int width = ClientWidth();
  int last = m_nFirst;
  for (int i = m_nFirst; i < GetCount(); ++i) {
    if (GetTabLeft(i) + GetTab(i).nWidth + 2 * m_nMargin > width) break;
    last = i;
  }
  return std::min(last, std::max(GetCount() - 1, 0));
}

int CGXTabBeam::LastFirstTab() const {
  // Walking back from the end while the tabs still fit the room right of the buttons.
  const int room = ClientWidth() - GetTabLeft(m_nFirst) + (GetTabLeft(m_nFirst) - GetButtonAreaWidth() - 1);
  // Starts with one margin for the right slant of the rightmost tab.
  int used = m_nMargin;
  int first = GetCount() - 1;
  for (int i = GetCount() - 1; i >= 0; --i) {
    used += GetTab(i).nWidth + m_nMargin;
    if (used > room) break;
    first = i;
  }
  return std::max(first, 0);
}

BOOL CGXTabBeam::CanScroll(int code) const {
  // With fewer than two tabs no button is ever enabled.
  if (GetCount() < 2) return FALSE;
  if (code == gxtab::kFirst || code == gxtab::kPrevious) return m_nFirst > 0;
  // Right: a tab lies beyond the client width.
  const int last = GetCount() - 1;
  // The right-hand buttons stay enabled while the last tab's outline overflows the client,
  // whichever tab is first.
  return GetTabLeft(last) + GetTab(last).nWidth + 2 * m_nMargin > ClientWidth();
}

// ---- Tabs ---------------------------------------------------------------------------------------------------

void CGXTabBeam::InsertTab(BOOL beforeCurrent, LPCTSTR name, CObject* object, BOOL deleteObject, int width,
                           LPARAM value) {
  auto* t = new CGXTabInfo;
  t->sLabel = name ? name : "";
  t->pExtra = object;
  t->bDeleteExtra = deleteObject;
  t->lParam = value;
  // 60 is a placeholder that AdjustTabSize replaces when no width was given.
  t->nWidth = width >= 0 ? width : 60;
  t->clrNormal = m_clrFace;
  t->clrCurrent = m_clrWindow;
  t->brNormal.CreateSolidBrush(m_clrFace);
  t->brCurrent.CreateSolidBrush(m_clrWindow);
  const bool first = GetCount() == 0;
  int at = GetCount();
  // With no current tab the new one is appended; otherwise it takes the current index and the
  // current tab shifts right, staying current.
  if (beforeCurrent && m_nCurrent >= 0) {
    at = m_nCurrent;
    ++m_nCurrent;  // the current tab moves one place on
  }
  m_tabs.InsertAt(at, t);
  if (width < 0) AdjustTabSize(at);
  // The first tab ever inserted becomes current and is scrolled to.
  if (first) {
    m_nCurrent = 0;
    ScrollIntoView(0);
  }
  if (m_hWnd) Invalidate(FALSE);
}

void CGXTabBeam::DeleteTab(int index) {
  if (index < 0 || index >= GetCount()) return;
  // Deleting the current tab makes tab 0 current and scrolls back to the start; deleting an
  // earlier one keeps the same tab current, e.g. current 3 becomes 2 when tab 1 goes.
  if (index == m_nCurrent) {
    m_nCurrent = 0;
    m_nFirst = 0;
  } else if (index < m_nCurrent) {
    --m_nCurrent;  // the same tab stays current
  }
  delete m_tabs.GetAt(index);
  m_tabs.RemoveAt(index);
  // An empty strip has no current tab; otherwise m_nFirst is clamped so it still names an existing
  // tab.
  if (GetCount() == 0) {
    m_nCurrent = -1;
    m_nFirst = 0;
  } else if (m_nFirst > GetCount() - 1) {
    m_nFirst = GetCount() - 1;
  }
  if (m_hWnd) Invalidate(FALSE);
}

// Measures in the bold font because the current tab is drawn bold, so the width fits the label in
// either font.
void CGXTabBeam::AdjustTabSize(int index) {
  if (index < 0 || index >= GetCount()) return;
  CGXTabInfo& t = GetTab(index);
  if (!m_fontBold.m_hObject) BuildFonts();
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CFont* old = screen.SelectObject(&m_fontBold);
  // An empty label is measured as a space so the tab keeps a clickable width.
  const CSize extent = screen.GetTextExtent(t.sLabel.IsEmpty() ? CString(" ") : t.sLabel);
  screen.SelectObject(old);
  t.nWidth = extent.cx + m_nMargin;
}

// Returns the first tab whose extra object is this pointer, or -1; a null pointer matches a tab
// without one.
int CGXTabBeam::FindTab(const CObject* object) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetTab(i).pExtra == object) return i;
  return -1;
}

// A tab left of the view becomes the first; one to the right advances m_nFirst one step at a time
// until it fits, and the loop stops at index because GetLastVisibleTab never falls below m_nFirst.
// Without a sized window only the left case applies.
void CGXTabBeam::ScrollIntoView(int index) {
  if (index < 0 || index >= GetCount()) return;
  if (index < m_nFirst) {
    m_nFirst = index;
  } else if (m_hWnd && ClientWidth() > 0) {
    while (m_nFirst < index && index > GetLastVisibleTab()) ++m_nFirst;
  }
}

// Does not ask or notify the notify window, and repaints only when the current tab or the scroll
// position changed.
void CGXTabBeam::SetCurrentTab(int index) {
  if (index < 0 || index >= GetCount()) return;
  const int first = m_nFirst;
  const bool changed = index != m_nCurrent;
  m_nCurrent = index;
  ScrollIntoView(index);
  if ((changed || first != m_nFirst) && m_hWnd) Invalidate(FALSE);
}

void CGXTabBeam::ScrollTabs(int code) {
  // Sent before anything moves, so a rename in progress is dropped while the tab positions still
  // match it.
  if (CWnd* parent = GetParent()) parent->SendMessage(gxtab::kRenameCancelled);
  const int limit = LastFirstTab();
  int target = m_nFirst;
  switch (code) {
    case gxtab::kFirst: target = 0; break;
    case gxtab::kPrevious: target = m_nFirst - 1; break;
    case gxtab::kNext: target = m_nFirst + 1; break;
    case gxtab::kLast: target = GetCount() - 1; break;
    default: return;
  }
  // Targets are clamped so no scroll leaves empty room at the right: kLast aims at the last tab
  // but stops at LastFirstTab.
  target = std::max(0, std::min(target, limit));
  if (target == m_nFirst) return;
  // Taken before m_nFirst changes: from first 2 to 3 with width 40 and margin 5, dx is -45 and the
  // strip shifts 45 pixels left.
  const int dx = GetTabLeft(m_nFirst) - GetTabLeft(target);
  m_nFirst = target;
  if (!m_hWnd) return;
  CRect strip;
  GetClientRect(&strip);
  strip.left = GetButtonAreaWidth();
  // Only the strip right of the buttons moves; the whole strip is then invalidated, not just the
  // part uncovered.
  ScrollWindow(dx, 0, &strip, &strip);
  InvalidateRect(&strip, FALSE);
}

// ---- Drawing ------------------------------------------------------------------------------------------------

void CGXTabBeam::DrawTab(CDC* dc, int index, BOOL bHot) {
  if (index < 0 || index >= GetCount()) return;
  CGXTabInfo& t = GetTab(index);
  const int x = GetTabLeft(index), w = t.nWidth, m = m_nMargin;
  // One pixel shorter when the Win4 global is off.
  const int h = CGXGridGlobals::Get().m_bWin4 ? m_nHeight : m_nHeight - 1;
  const bool current = index == m_nCurrent;
  // 1. Wide at the top, narrow at the bottom.
  const POINT pts[4] = {{x, 0}, {x + w + 2 * m, 0}, {x + w + m, h}, {x + m, h}};
  CRgn region;
  region.CreatePolygonRgn(pts, 4, ALTERNATE);
  // 2. The fill.
  CBrush* fill = nullptr;
  // Current and selected tabs use the window colour or their custom current brush; others use the
  // face colour or their custom normal brush.
  if (current || t.bSel)
    fill = (t.flags & 2) ? &t.brCurrent : &m_brWindow;
  else
    fill = (t.flags & 1) ? &t.brNormal : &m_brFace;
  dc->FillRgn(&region, fill);
  // 3. Themed: the header item, hot.
  if (Themed() && ((t.bHot && bHot) || current)) {
    if (HTHEME theme = SafeOpenThemeData(m_hWnd, u"HEADER")) {
      const RECT text{x + m, 0, x + m + w, h};
      SafeDrawThemeBackground(theme, dc->GetSafeHdc(), 1, 2, &text, nullptr);
      SafeCloseThemeData(theme);
    }
  }
  // 4. The frame, and the current tab joined to the sheet above.
  dc->FrameRgn(&region, &m_brBlack, 1, 1);
  // Overwrites the black top edge of the current tab so it looks joined to the sheet above.
  if (current) dc->FillSolidRect(x + 1, 0, w + 2 * m - 2, 1, m_clrWindow);
  // 5. The shadow along the bottom and up the right edge.
  CPen* oldPen = dc->SelectObject(&m_penShadow);
  dc->MoveTo(x + m + 1, h - 1);
  dc->LineTo(x + w + m - 1, h - 1);
  dc->LineTo(x + w + 2 * m - 2, 0);
  dc->SelectObject(oldPen);
  // 6. The name, centred on one line; the current tab in bold.
  CFont* oldFont = dc->SelectObject(current ? &m_fontBold : &m_fontNormal);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc->SetTextColor(m_clrText);
  // The height of "t" gives the line height used to centre the label vertically.
  const CSize t1 = dc->GetTextExtent(CString("t"));
  const int top = std::max(0, (h - t1.cy) / 2);
  CRect text(x + m, top, x + m + w, top + t1.cy);
  dc->DrawText(t.sLabel, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldFont);
}

void CGXTabBeam::DrawButton(CDC* dc, int code, BOOL pressed) {
  // With two buttons only codes 1 and 2 are drawn, at positions 0 and 1; with four, code and
  // position are equal.
  const int position = m_nButtons == 2 ? code - 1 : code;
  if (position < 0 || position >= m_nButtons) return;
  const CRect r(position * m_nButtonWidth, 0, (position + 1) * m_nButtonWidth, m_nHeight);
  const BOOL enabled = CanScroll(code);
  const bool win4 = CGXGridGlobals::Get().m_bWin4 != FALSE;
  bool drawn = false;
  if (Themed()) {
    if (HTHEME theme = SafeOpenThemeData(m_hWnd, u"BUTTON")) {
      // The theme state is chosen in the order disabled, pressed, hot, normal.
      const int state = !enabled ? 4 : pressed ? 3 : m_bHotButton[code] ? 2 : 1;
      drawn = SafeDrawThemeBackground(theme, dc->GetSafeHdc(), 1, state, &r, nullptr) == S_OK;
      SafeCloseThemeData(theme);
    }
  }
  // Without a theme, or when it fails, the button gets a frame-coloured border, a face fill, and
  // either sunken shadow edges or a raised highlight and shadow, doubled when Win4 is off.
  if (!drawn) {
    const COLORREF frame = ::GetSysColor(COLOR_WINDOWFRAME), face = ::GetSysColor(COLOR_3DFACE),
                   light = ::GetSysColor(COLOR_3DHIGHLIGHT), shadow = ::GetSysColor(COLOR_3DSHADOW);
    dc->FillSolidRect(&r, frame);
    CRect in(r);
    in.DeflateRect(1, 1);
    dc->FillSolidRect(&in, face);
    if (pressed) {
      dc->FillSolidRect(in.left, in.top, in.Width(), 2, shadow);
      dc->FillSolidRect(in.left, in.top, 1, in.Height(), shadow);
      dc->FillSolidRect(in.right - 1, in.top, 1, in.Height(), shadow);
      dc->FillSolidRect(in.left, in.bottom - 1, in.Width(), 1, shadow);
    } else {
      dc->FillSolidRect(in.left, in.top, in.Width() - 1, 1, light);
      dc->FillSolidRect(in.left, in.top, 1, in.Height() - 1, light);
      dc->FillSolidRect(in.right - 1, in.top, 1, in.Height(), shadow);
      dc->FillSolidRect(in.left, in.bottom - 1, in.Width(), 1, shadow);
      if (!win4) {
        dc->FillSolidRect(in.right - 2, in.top + 1, 1, in.Height() - 1, shadow);
        dc->FillSolidRect(in.left + 1, in.bottom - 2, in.Width() - 1, 1, shadow);
      }
    }
    if (win4) dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, RGB(0, 0, 0));
  }
  // The arrow: one-pixel columns of heights 1, 3, 5, 7 (and 9 from 20 pixels on), and a bar for first and last.
  const int columns = m_nHeight >= 20 ? 5 : 4;
  const int arrowWidth = (m_nHeight < 20 ? 5 : 6) + (win4 ? 2 : 0);
  const bool bar = code == gxtab::kFirst || code == gxtab::kLast;
  const bool left = code == gxtab::kFirst || code == gxtab::kPrevious;
  const COLORREF color = enabled ? RGB(0, 0, 0) : RGB(0x60, 0x60, 0x60);
  const int shift = pressed ? 1 : 0;
  // Centres the arrow in the button; pressing shifts it one pixel right and down.
  const int x0 = r.left + (r.Width() - arrowWidth) / 2 + shift + (win4 ? 1 : 0);
  const int cy = r.top + r.Height() / 2 + shift;
  for (int i = 0; i < columns; ++i) {
    const int height = 2 * i + 1;
    // Column i spans from cy - i to cy + i; left arrows put the one-pixel tip at x0 and widen to
    // the right, right arrows the reverse.
    const int x = left ? x0 + i : x0 + columns - 1 - i;
    dc->FillSolidRect(x, cy - i, 1, height, color);
  }
  if (bar) {
    const int barHeight = m_nHeight >= 20 ? 9 : 7;
    // The bar sits one blank column beyond the arrow's tip.
    const int x = left ? x0 - 2 : x0 + columns + 1;
    dc->FillSolidRect(x, cy - barHeight / 2, 1, barHeight, color);
  }
}

void CGXTabBeam::Paint() {
  CPaintDC paint(this);
  CRect update = paint.m_ps.rcPaint;
  CRect client;
  GetClientRect(&client);
  // -2 asks for a full repaint, whatever the update region says; it is reset to -1 once done.
  if (m_nRepaintStart == -2) update = client;
  if (update.IsRectEmpty()) return;
  // Off screen into a bitmap of the update rectangle, then copied.
  CDC memory;
  memory.CreateCompatibleDC(&paint);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&paint, update.Width(), update.Height());
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  // The bitmap covers only the update rectangle, and the offset origin lets all drawing below use
  // client coordinates.
  memory.SetViewportOrg(-update.left, -update.top);
  memory.FillSolidRect(&client, m_clrFace);
  CRect strip(client);
  strip.left = GetButtonAreaWidth();
  bool themedBack = false;
  if (Themed()) {
    if (HTHEME theme = SafeOpenThemeData(m_hWnd, u"HEADER")) {
      themedBack = SafeDrawThemeBackground(theme, memory.GetSafeHdc(), 1, 1, &strip, nullptr) == S_OK;
      SafeCloseThemeData(theme);
    }
  }
  if (!themedBack) memory.FillSolidRect(&strip, m_clrEmpty);
  memory.FillSolidRect(client.left, 0, client.Width(), 1, RGB(0, 0, 0));
  // Buttons are drawn first only when the update touches them or a full repaint was asked for.
  if (m_bShowButtons && (update.left < GetButtonAreaWidth() || m_nRepaintStart == -2)) {
    for (int p = 0; p < m_nButtons; ++p) {
      const int code = m_nButtons == 2 ? p + 1 : p;
      DrawButton(&memory, code, m_nPressed == code && m_bPressedLook);
    }
  }
  if (GetCount() > 0) {
    // One tab past the last fully visible one is included so a partly shown tab at the right edge
    // is drawn, clamped to the tab count and never below m_nFirst.
    const int last = std::min(GetCount() - 1, std::max(GetLastVisibleTab() + 1, m_nFirst));
    // Right to left, so each tab's left slant is drawn over its right neighbour; the current tab
    // is drawn last, on top of both.
    for (int i = last; i >= m_nFirst; --i)
      if (i != m_nCurrent) DrawTab(&memory, i, TRUE);
    if (m_nCurrent >= m_nFirst && m_nCurrent <= last) DrawTab(&memory, m_nCurrent, TRUE);
  }
  // The buttons stay on top of a tab scrolled beneath them.
  if (m_bShowButtons && GetCount() > 0 && m_nFirst > 0) {
    for (int p = 0; p < m_nButtons; ++p) {
      const int code = m_nButtons == 2 ? p + 1 : p;
      DrawButton(&memory, code, m_nPressed == code && m_bPressedLook);
    }
  }
  // Reset so the BitBlt source at 0,0 is the bitmap's own corner.
  memory.SetViewportOrg(0, 0);
  paint.BitBlt(update.left, update.top, update.Width(), update.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(oldBitmap);
  if (m_nRepaintStart == -2) m_nRepaintStart = -1;
}

// ---- Mouse --------------------------------------------------------------------------------------------------

int CGXTabBeam::ButtonFromPoint(int x, int y, int required, BOOL scroll) {
  // Returns a button code only when the point is inside the button area, that button can scroll
  // and it matches required (-1 accepts any); with scroll set, the scroll is done too.
  if (!m_bShowButtons || x < 0 || x >= GetButtonAreaWidth() || y < 0 || y >= m_nHeight) return -1;
  // With 17-pixel buttons and four of them, x 40 gives code 2; with two buttons, x 20 gives 1 + 1
  // = 2.
  const int code = x / m_nButtonWidth + (m_nButtons == 2 ? 1 : 0);
  if (!CanScroll(code)) return -1;
  if (required != -1 && code != required) return -1;
  if (scroll) ScrollTabs(code);
  return code;
}

int CGXTabBeam::ClickedTab(int x) const {
  if (x < GetButtonAreaWidth()) return -1;
  // The slanted edge left of the first visible tab belongs to the tab scrolled out before it.
  if (x < GetTabLeft(m_nFirst) + m_nMargin && m_nFirst > 0) return m_nFirst - 1;
  return TabFromX(x);
}

void CGXTabBeam::SelectTabAtX(int x, int y) {
  (void)y;
  // Only the clicked position matters; the notify window may refuse the change by returning
  // nonzero from kCanSelect.
  const int tab = ClickedTab(x);
  if (tab < 0) return;
  CWnd* notify = GetNotifyWnd();
  const HWND self = m_hWnd;
  const LRESULT refused = notify ? notify->SendMessage(gxtab::kCanSelect, static_cast<WPARAM>(tab)) : 0;
  // The kCanSelect handler may destroy this window, so no member is touched once the handle is
  // gone.
  if (!::IsWindow(self)) return;
  // The count is checked again because the handler may have deleted tabs.
  if (refused == 0 && tab < GetCount()) {
    // Clicking a tab outside the multi-selection clears it; clicking a selected tab keeps it.
    if (!GetTab(tab).bSel)
      for (int i = 0; i < GetCount(); ++i) GetTab(i).bSel = FALSE;
    const int first = m_nFirst;
    const bool changed = tab != m_nCurrent;
    m_nCurrent = tab;
    ScrollIntoView(tab);
    if (changed || first != m_nFirst) Invalidate(FALSE);
  }
  // Posted even when the change was refused, carrying the unchanged current tab.
  if (notify) notify->PostMessage(gxtab::kSelected, static_cast<WPARAM>(m_nCurrent));
}

// Tracking runs on the window's own messages (capture, a repeat timer and the button-up), not in a nested
// loop: a held button repeats after 200 ms, then every 20 ms faster down to 100 ms.
void CGXTabBeam::TrackButton(UINT endMessage) {
  (void)endMessage;
  m_bTracking = TRUE;
  m_nRepeatDelay = 200;
  // Capture keeps button-up and mouse-move messages coming here when the pointer leaves the strip.
  SetCapture();
  SetTimer(kRepeatTimer, m_nRepeatDelay, nullptr);
}

void CGXTabBeam::OnButtonDown(UINT flags, CPoint point) {
  // A button press scrolls once at once; the timer repeats it while the button stays held.
  const int code = ButtonFromPoint(point.x, point.y, -1, TRUE);
  if (code >= 0) {
    m_nPressed = code;
    m_bPressedLook = TRUE;
    CRect r(0, 0, GetButtonAreaWidth(), m_nHeight);
    InvalidateRect(&r, FALSE);
    TrackButton(WM_LBUTTONUP);
    return;
  }
  if (point.x < GetButtonAreaWidth()) return;
  const int tab = TabFromX(point.x);
  // Ctrl toggles one tab's selection and Shift selects the range to the current tab (current 2,
  // Shift-click on 5 selects 2 to 5); neither changes the current tab or asks the notify window.
  if ((flags & MK_CONTROL) && tab >= 0) {
    GetTab(tab).bSel = !GetTab(tab).bSel;
  } else if ((flags & MK_SHIFT) && tab >= 0 && m_nCurrent >= 0) {
    for (int i = std::min(tab, m_nCurrent); i <= std::max(tab, m_nCurrent); ++i) GetTab(i).bSel = TRUE;
  } else {
    SelectTabAtX(point.x, point.y);
  }
  if (m_hWnd) Invalidate(FALSE);
}

void CGXTabBeam::OnButtonUp() {
  if (!m_bTracking) return;
  m_bTracking = FALSE;
  KillTimer(kRepeatTimer);
  // Capture is released only if this window still holds it, since WM_CAPTURECHANGED also ends
  // tracking.
  if (GetCapture() == this) ::ReleaseCapture();
  const bool wasPressed = m_bPressedLook != FALSE;
  m_nPressed = -1;
  m_bPressedLook = FALSE;
  if (wasPressed) {
    CRect r(0, 0, GetButtonAreaWidth(), m_nHeight);
    InvalidateRect(&r, FALSE);
  }
}

void CGXTabBeam::OnRepeat() {
  if (!m_bTracking) return;
  POINT p{};
  ::GetCursorPos(&p);
  ScreenToClient(&p);
  // Scrolls again only while the pointer is over the pressed button, which OnMove keeps track of
  // in m_bPressedLook.
  if (m_bPressedLook) ButtonFromPoint(p.x, p.y, m_nPressed, TRUE);
  // The delay falls by 20 each repeat, 200, 180, ..., and stays at 100; setting the same timer id
  // replaces the running timer.
  m_nRepeatDelay = std::max<UINT>(100, m_nRepeatDelay - 20);
  SetTimer(kRepeatTimer, m_nRepeatDelay, nullptr);
}

void CGXTabBeam::OnDoubleClick(UINT flags, CPoint point) {
  // TabFromX returns -1 or at least m_nFirst, so this tests for a hit on a tab; a double click in
  // the button area counts as another button press.
  if (point.x >= GetButtonAreaWidth() && TabFromX(point.x) >= m_nFirst) {
    // The first click made the tab current; a tab that stayed behind (its sheet or the one shown refused the
    // change, as an edit whose value its cell refuses does) is not renamed, nor is the current one instead.
    if (ClickedTab(point.x) != m_nCurrent) return;
    if (CWnd* notify = GetNotifyWnd()) notify->PostMessage(gxtab::kRename, static_cast<WPARAM>(m_nCurrent));
    return;
  }
  OnButtonDown(flags, point);
}

void CGXTabBeam::OnMove(CPoint point) {
  ::SetCursor(CGXSysColorTable::GetArrowCursor());
  if (m_bTracking) {
    // While tracking, only the pressed look follows the pointer on and off the pressed button;
    // nothing scrolls here.
    const bool over = ButtonFromPoint(point.x, point.y, m_nPressed, FALSE) == m_nPressed;
    if (over != (m_bPressedLook != FALSE)) {
      m_bPressedLook = over;
      CRect r(0, 0, GetButtonAreaWidth(), m_nHeight);
      InvalidateRect(&r, FALSE);
    }
    return;
  }
  // Hot tracking is kept only when themed, since only the themed drawing shows hot states.
  if (!Themed()) return;
  bool changed = false;
  const int code = ButtonFromPoint(point.x, point.y, -1, FALSE);
  for (int c = 0; c < 4; ++c) {
    const BOOL hot = c == code;
    changed |= hot != m_bHotButton[c];
    m_bHotButton[c] = hot;
  }
  const int tab = TabFromX(point.x);
  for (int i = 0; i < GetCount(); ++i) {
    const BOOL hot = i == tab;
    changed |= hot != GetTab(i).bHot;
    GetTab(i).bHot = hot;
  }
  // Asked on every move so WM_MOUSELEAVE arrives and clears the hot states once the pointer
  // leaves.
  TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
  SafeTrackMouseEvent(&tme);
  if (changed) Invalidate(FALSE);
}

void CGXTabBeam::OnSettingChange() {
  RefreshDateTimeSettings();
  const int height = ::GetSystemMetrics(SM_CYHSCROLL);
  // Nothing is rebuilt unless the scroll bar height changed.
  if (height == m_nHeight) return;
  m_nHeight = m_nButtonWidth = height;
  BuildFonts();
  // Every tab is measured again, so widths passed to InsertTab are replaced here.
  for (int i = 0; i < GetCount(); ++i) AdjustTabSize(i);
  Invalidate(FALSE);
}

LRESULT CGXTabBeam::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Signed conversion keeps coordinates left of or above the window negative while the mouse is
  // captured.
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  switch (message) {
    case WM_CREATE:
      // Covers windows made through BeamClassProc, which never run Create.
      if (!m_fontNormal.m_hObject) BuildFonts();
      break;
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: {
      // Only while the splitter moves: the part from the repaint start on.
      if (m_nRepaintStart >= 0) {
        CRect r;
        GetClientRect(&r);
        r.left = m_nRepaintStart;
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        dc->FillSolidRect(&r, m_clrEmpty);
      }
      // Returns TRUE so the default erase never runs; Paint fills the whole update area itself.
      return TRUE;
    }
    case WM_LBUTTONDOWN: OnButtonDown(static_cast<UINT>(wParam), point); return 0;
    case WM_LBUTTONUP: OnButtonUp(); return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick(static_cast<UINT>(wParam), point); return 0;
    case WM_MOUSEMOVE: OnMove(point); return 0;
    case WM_MOUSELEAVE: {
      bool any = false;
      for (BOOL& hot : m_bHotButton) any |= hot != FALSE, hot = FALSE;
      for (int i = 0; i < GetCount(); ++i) any |= GetTab(i).bHot != FALSE, GetTab(i).bHot = FALSE;
      if (any) Invalidate(FALSE);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kRepeatTimer) {
        OnRepeat();
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      // lParam is the window gaining capture; losing it to another window ends tracking as a
      // button-up would.
      if (m_bTracking && reinterpret_cast<HWND>(lParam) != m_hWnd) OnButtonUp();
      break;
    case WM_SYSCOLORCHANGE:
      // The shared colour table is refreshed before LoadColors rebuilds this beam's brushes and
      // pens.
      CGXSysColorTable::Refresh();
      LoadColors();
      Invalidate(FALSE);
      return 0;
    case WM_SETTINGCHANGE: OnSettingChange(); return 0;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
