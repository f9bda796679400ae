/*
 * Runs a wizard's step list: a column of step names on the left, a vertical scroll bar at that
 * column's right edge, a button bar along the bottom, and the pages in the rest of the window.
 * AddStep creates each page hidden and stores its node in a fixed array, so a step's index is its
 * order of addition. Every change of the current step goes through MoveToStep, which deactivates
 * the old page, may redirect the target, activates the new page, then updates the buttons, title,
 * scroll bar and drawing. A step's row counts only visible steps, so VisibleRowOf and
 * StepOfVisibleRow convert between rows and indexes. Button-bar events reach OnWizardBarEvent
 * through BarEvent, and the owner's page guard and the callback are asked before any page is
 * called; the keyboard's mark (m_nMarked) is kept apart from the current step.
 */
#include "brimstead/wizards/VornWizTabCtrl.h"

#include "brimstead/wizards/AnchorLayout.h"
#include "brimstead/wizards/VornWizCtlBar.h"
#include "brimstead/wizards/VornWizard.h"
#include "brimstead/wizards/WizardResources.h"
#include "platform/framework/CPaintDC.h"
#include "platform/framework/CPropertyPage.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/SysColors.h"

#include <algorithm>

using namespace brimwiz;

BEGIN_MESSAGE_MAP(CVornWizTabCtrl, CModuleDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CWizStepColumn, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {
// The column's window class, registered on the first Create and found by the lookup on later ones.
const char* const kStepColumnClass = "BrimWizSteps";
}  // namespace

// ---- The step column's window --------------------------------------------------------------------------------

bool CWizStepColumn::Create(CWnd* parent, const CRect& rect) {
  WNDCLASS wc{};
  // Registration happens only when the lookup fails, so a second column reuses the class instead
  // of failing on a duplicate registration.
  if (!::GetClassInfo(nullptr, kStepColumnClass, &wc)) {
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kStepColumnClass;
    if (!::RegisterClass(&wc))
      return false;
  }
  // WS_TABSTOP lets the dialog's tab navigation stop on the column; it covers the list area at the
  // list's origin.
  return CWnd::CreateEx(0, kStepColumnClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, IDC_WIZ_STEPS) !=
         FALSE;
}

LRESULT CWizStepColumn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETDLGCODE) {
    // The arrows move the mark; Enter takes the marked step instead of pressing the wizard's default button.
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
      return DLGC_WANTARROWS | DLGC_WANTMESSAGE;
    return DLGC_WANTARROWS;
  }
  CModuleScope scope;
  return CWnd::WindowProc(message, wParam, lParam);
}

void CWizStepColumn::OnPaint() {
  CPaintDC dc(this);
  // m_List is the owning step list; the column only hosts its drawing and input.
  m_List.DrawSteps(&dc);
}

// Nothing is erased: DrawSteps fills the column's whole background itself.
BOOL CWizStepColumn::OnEraseBkgnd(CDC*) { return TRUE; }

void CWizStepColumn::OnLButtonDown(UINT, CPoint point) {
  // The column lies at the list's origin: its points are the list's.
  const int row = m_List.HitTest(point);
  // HitTest answers a visible row, scroll included; rows below the last visible step are ignored.
  if (row >= 0 && row < m_List.VisibleStepCount())
    m_List.ClickStep(m_List.StepOfVisibleRow(row));
}

void CWizStepColumn::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  switch (nChar) {
    case VK_UP:
    // MoveMark takes -1 and 1 as a walk of one selectable step, and -2 and 2 as a jump to the
    // first or last one.
    case VK_LEFT: m_List.MoveMark(-1); return;
    case VK_DOWN:
    case VK_RIGHT: m_List.MoveMark(1); return;
    case VK_HOME: m_List.MoveMark(-2); return;
    case VK_END: m_List.MoveMark(2); return;
    case VK_RETURN:
    case VK_SPACE: {
      // Selecting a step hands the focus to the list (and on to its page): the keyboard stays on the column.
      const HWND self = m_hWnd;
      if (m_List.ClickStep(m_List.GetMarkedStep()) && ::IsWindow(self) && ::IsWindowVisible(self))
        ::SetFocus(self);
      return;
    }
    default: CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
  }
}

void CWizStepColumn::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  m_List.OnColumnFocus(true);
}

void CWizStepColumn::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  m_List.OnColumnFocus(false);
}

// ---- The step list -----------------------------------------------------------------------------------------------

int CStepRows::RowAt(int y, int scrollPos) const {
  // Rows start below the top margin. For example, with topMargin 10, lineHeight 20, y 55 and
  // scroll 2: (55-10)/20 = 2, giving row 4. A point above the margin, or a line height below 1,
  // gives -1.
  const int d = y - topMargin;
  if (d < 0 || lineHeight < 1)
    return -1;
  return d / lineHeight + scrollPos;
}

// Answers a scroll position that shows the row, or pos unchanged when it is already on the page.
// Past the page, it first moves half a page, then puts the row on the last line if that is not
// enough. With rowsPerPage 6, pos 0 and 12 rows: row 7 gives 3, and row 10 gives 10-6+1 = 5.
int CStepRows::ScrollToShow(int row, int pos, int rowsPerPage, int totalRows) {
  const int n = rowsPerPage;
  int p = pos;
  if (row >= p && row < p + n)
    return pos;
  if (row >= p + n) {
    p += n / 2;
    if (row >= p + n)
      p = row - n + 1;
  } else {
    p -= n / 2;
    if (row < p)
      p = row;
  }
  // The position is clamped so the last page stays full, and to 0 when there are fewer rows than a
  // page.
  p = std::min(p, totalRows - n);
  return std::max(p, 0);
}

CVornWizTabCtrl::CVornWizTabCtrl(CVornWizard* owner, CWnd* parent)
    : CModuleDialog(IDD_WIZ_TABCTRL, parent),
      m_pOwner(owner),
      m_Colors{::GetSysColor(COLOR_BTNFACE), RGB(0, 0, 100),     RGB(0, 0, 0),
               RGB(192, 192, 192),           RGB(192, 192, 192), RGB(192, 192, 192)} {}

// The layout goes first because it was given raw pointers to the bar, the scroll bar and the
// pages. The step nodes are owned through the raw array, and AddStep releases them into it.
CVornWizTabCtrl::~CVornWizTabCtrl() {
  m_pLayout.reset();
  m_pColumn.reset();
  for (int i = 0; i < m_nStepCount; ++i) {
    delete m_Steps[i];
    m_Steps[i] = nullptr;
  }
  m_pButtonBar.reset();
  m_pScrollBar.reset();
}

BOOL CVornWizTabCtrl::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect client;
  GetClientRect(&client);

  m_pButtonBar = std::make_unique<CVornWizCtlBar>(this);
  if (m_pButtonBar->Create(IDD_WIZ_CTLBAR, this)) {
    CRect bar;
    m_pButtonBar->GetWindowRect(&bar);
    // The bar keeps its resource height and spans from the list's right edge to the client's right
    // edge along the bottom.
    m_pButtonBar->MoveWindow(m_nListWidth, client.bottom - bar.Height(), client.right - m_nListWidth, bar.Height());
    m_pButtonBar->ShowWindow(SW_SHOW);
  }

  m_pScrollBar = std::make_unique<CScrollBar>();
  // Created without WS_VISIBLE: UpdateScrollBar shows the bar only when the visible steps
  // outnumber the rows that fit. Its actual width is read back and subtracted by ColumnWidth.
  if (m_pScrollBar->Create(WS_CHILD | SBS_VERT | SBS_RIGHTALIGN, CRect(m_nListWidth - 25, 0, m_nListWidth, client.bottom),
                           this, IDC_WIZ_SCROLLBAR)) {
    CRect bar;
    m_pScrollBar->GetWindowRect(&bar);
    m_nScrollBarWidth = bar.Width();
  }

  // Created after the button bar and before the pages: the tab order runs bar, steps, page.
  m_pColumn = std::make_unique<CWizStepColumn>(*this);
  // Without a column, RedrawSteps and OnPaint draw the steps on this window instead.
  if (!m_pColumn->Create(this, CRect(0, 0, std::max(m_nListWidth, 0), client.bottom)))
    m_pColumn.reset();
  PlaceColumn();

  m_pLayout = std::make_unique<CAnchorLayout>(this);
  // The entries are kept so SetGeometry can reset them after moving these controls by hand.
  m_pButtonBarEntry = m_pLayout->Add(m_pButtonBar.get(), AnchorLeft | AnchorRight | AnchorBottom);
  m_pScrollBarEntry = m_pLayout->Add(m_pScrollBar.get(), AnchorLeft | AnchorTop | AnchorBottom);
  m_pButtonBar->SetCallback(&CVornWizTabCtrl::BarEvent, this);
  return TRUE;
}

// The trampoline for the bar's C-style callback; userData is the tab control registered in
// OnInitDialog.
bool CVornWizTabCtrl::BarEvent(void* userData, int code, int argument) {
  return static_cast<CVornWizTabCtrl*>(userData)->OnWizardBarEvent(code, argument);
}

// The page area lies right of the list and above the bar's top, or reaches down to the client
// bottom when there is no bar.
CRect CVornWizTabCtrl::PageArea() const {
  CRect client;
  GetClientRect(&client);
  int bottom = client.bottom;
  if (m_pButtonBar && m_pButtonBar->m_hWnd) {
    CRect bar;
    m_pButtonBar->GetWindowRect(&bar);
    ScreenToClient(&bar);
    bottom = bar.top;
  }
  return CRect(m_nListWidth, client.top, client.right, bottom);
}

CWizStepNode* CVornWizTabCtrl::AddStep(CPropertyPage* page, int pageId, LPCSTR name, LPCSTR header,
                                       CWizStepNode* parent, bool enabled, bool visible, int imageId) {
  // The list has room for 256 steps; a step beyond that would have no slot.
  if (m_nStepCount >= MaxSteps)
    return nullptr;
  // The node stays in a unique_ptr until it is stored, so each early return below frees it.
  auto step = std::make_unique<CWizStepNode>(this);
  step->SetName(name ? name : "");
  step->SetHeader(header ? header : "");
  step->SetParent(parent);
  step->SetEnabled(enabled);
  step->SetVisible(visible);
  if (imageId != -1) {
    auto image = std::make_unique<CBitmap>();
    if (image->LoadBitmap(static_cast<UINT>(imageId)))
      step->SetImage(std::move(image));
  }
  if (page) {
    // An uncreated page is created here from pageId; if creation fails, no step is added.
    if (!page->m_hWnd && !page->Create(static_cast<UINT>(pageId), this))
      return nullptr;
    // The page's controls take part in the wizard's one tab order.
    page->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    page->ShowWindow(SW_HIDE);
    // FALSE skips the repaint, since the page is hidden.
    page->MoveWindow(PageArea(), FALSE);
    step->SetPage(page);
    // Only pages added once the layout exists, after OnInitDialog, get anchored.
    if (m_pLayout)
      m_pLayout->Add(page, AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
  }
  m_Steps[m_nStepCount++] = step.get();
  return step.release();
}

// Frees the first node holding the page and shifts later nodes down, so their indexes drop by one;
// an unknown page changes nothing.
void CVornWizTabCtrl::RemoveStep(CPropertyPage* page) {
  for (int i = 0; i < m_nStepCount; ++i) {
    if (m_Steps[i]->GetPage() != page)
      continue;
    delete m_Steps[i];
    std::copy(m_Steps.begin() + i + 1, m_Steps.begin() + m_nStepCount, m_Steps.begin() + i);
    m_Steps[--m_nStepCount] = nullptr;
    return;
  }
}

CWizStepNode* CVornWizTabCtrl::GetStep(int index) const {
  return index >= 0 && index < m_nStepCount ? m_Steps[index] : nullptr;
}

CPropertyPage* CVornWizTabCtrl::GetPage(int index) const {
  CWizStepNode* step = GetStep(index);
  return step ? step->GetPage() : nullptr;
}

// Gives 0 when no step is visible.
int CVornWizTabCtrl::FirstVisibleIndex() const {
  for (int i = 0; i < m_nStepCount; ++i)
    if (m_Steps[i]->IsVisible())
      return i;
  return 0;
}

// This loop and LastEnabledIndex's stop at index 1, so 0 is the answer whenever no later step
// qualifies, whatever step 0's own state.
int CVornWizTabCtrl::LastVisibleIndex() const {
  for (int i = m_nStepCount - 1; i >= 1; --i)
    if (m_Steps[i]->IsVisible())
      return i;
  return 0;
}

int CVornWizTabCtrl::LastEnabledIndex() const {
  for (int i = m_nStepCount - 1; i >= 1; --i)
    if (m_Steps[i]->IsEnabled())
      return i;
  return 0;
}

// On the last visible step Next is hidden; elsewhere it is shown but disabled on the last enabled
// step. For example, with steps 0-4, step 4 hidden and step 3 disabled, current 2 shows a disabled
// Next and current 3 hides it.
void CVornWizTabCtrl::UpdateNextButton() {
  if (!m_pButtonBar)
    return;
  if (m_nCurrent == LastVisibleIndex()) {
    m_pButtonBar->ShowNext(false);
    return;
  }
  m_pButtonBar->ShowNext(true);
  m_pButtonBar->EnableNext(m_nCurrent != LastEnabledIndex());
}

// A jump (neighbour 0): MoveToStep may stop at an earlier step that is unseen or was hidden.
bool CVornWizTabCtrl::SelectStep(int index) { return MoveToStep(index, 0); }

// MoveToStep takes this snapshot before the old page's OnKillActive, which may change which steps
// are visible.
std::vector<bool> CVornWizTabCtrl::HiddenSteps() const {
  std::vector<bool> hidden(static_cast<size_t>(m_nStepCount));
  for (int i = 0; i < m_nStepCount; ++i)
    hidden[static_cast<size_t>(i)] = !m_Steps[i]->IsVisible();
  return hidden;
}

// Answers the first enabled step in [first, last] that was hidden in the snapshot or has never
// been current, else -1. When first is above last, as for backward jumps, the answer is -1.
int CVornWizTabCtrl::FirstShownStep(const std::vector<bool>& hidden, int first, int last) const {
  for (int i = std::max(first, 0); i <= last && i < m_nStepCount && i < static_cast<int>(hidden.size()); ++i)
    if ((hidden[static_cast<size_t>(i)] || m_Steps[i]->IsUnseen()) && m_Steps[i]->IsEnabled())
      return i;
  return -1;
}

// neighbour is 1 for Next, -1 for Back and 0 for a jump to index. Answers true only when the
// current step changed.
bool CVornWizTabCtrl::MoveToStep(int index, int neighbour) {
  CWizStepNode* step = GetStep(index);
  // Nothing happens for a missing step, the current step itself, or when the owner's guard forbids
  // page calls.
  if (!step || index == m_nCurrent || (m_pOwner && !m_pOwner->MayCallPages()))
    return false;
  CPropertyPage* oldPage = GetPage(m_nCurrent);
  const std::vector<bool> hidden = HiddenSteps();
  if (oldPage) {
    // The old page may refuse to be left; it then stays shown and current.
    if (!oldPage->OnKillActive())
      return false;
    oldPage->ShowWindow(SW_HIDE);
  }
  if (neighbour != 0) {
    // The neighbour is recomputed after OnKillActive, since the page may have enabled or disabled
    // steps; it replaces index only when it names a real step other than the current one.
    const int again = NeighbourStep(neighbour);
    if (GetStep(again) && again != m_nCurrent) {
      index = again;
      step = GetStep(index);
    }
  } else if (const int shown = FirstShownStep(hidden, m_nCurrent + 1, index - 1); shown >= 0) {
    index = shown;
    step = GetStep(index);
  }
  CPropertyPage* newPage = step->GetPage();
  if (newPage && !newPage->OnSetActive()) {
    // The page refused: the old page comes back, activated again, so the wizard is never left without a page.
    if (oldPage && oldPage->m_hWnd) {
      oldPage->OnSetActive();
      oldPage->ShowWindow(SW_SHOW);
    }
    return false;
  }
  // The mark follows the current step, so the keyboard resumes from it.
  m_nPrevious = m_nCurrent;
  m_nCurrent = index;
  m_nMarked = index;
  // Once seen, the step no longer stops later forward jumps.
  step->SetUnseen(false);
  if (newPage)
    newPage->ShowWindow(SW_SHOW);
  if (m_pButtonBar)
    m_pButtonBar->ShowBack(index != FirstVisibleIndex());
  UpdateNextButton();
  if (m_pOwner)
    m_pOwner->UpdateTitleBar();
  UpdateScrollBar();
  EnsureVisible(index);
  if (m_hWnd) {
    // The focus goes to the step list's own window after each move.
    SetFocus();
    Invalidate();
  }
  return true;
}

// Forward, this gives the first enabled step after the current one, or MaxSteps (no step, so
// MoveToStep refuses). Backward, it gives the nearest enabled step down to 1, else 0.
int CVornWizTabCtrl::NeighbourStep(int step) const {
  if (step > 0) {
    for (int i = m_nCurrent + 1; i < MaxSteps; ++i)
      if (GetStep(i) && GetStep(i)->IsEnabled())
        return i;
    return MaxSteps;
  }
  for (int i = m_nCurrent - 1; i >= 1; --i)
    if (GetStep(i) && GetStep(i)->IsEnabled())
      return i;
  return 0;
}

bool CVornWizTabCtrl::NextStep() { return MoveToStep(NeighbourStep(1), 1); }

bool CVornWizTabCtrl::PreviousStep() { return MoveToStep(NeighbourStep(-1), -1); }

void CVornWizTabCtrl::GetStepColors(COLORREF* highlight, COLORREF* background, COLORREF* current,
                                    COLORREF* complete, COLORREF* disabled, COLORREF* incomplete) const {
  if (highlight) *highlight = m_Colors.highlight;
  if (background) *background = m_Colors.background;
  if (current) *current = m_Colors.current;
  if (complete) *complete = m_Colors.complete;
  if (disabled) *disabled = m_Colors.disabled;
  if (incomplete) *incomplete = m_Colors.incomplete;
}

void CVornWizTabCtrl::SetStepColors(COLORREF highlight, COLORREF background, COLORREF current, COLORREF complete,
                                    COLORREF disabled, COLORREF incomplete) {
  // StepColorUnchanged leaves a color as it is.
  auto set = [](COLORREF& field, COLORREF value) {
    if (value != StepColorUnchanged)
      field = value;
  };
  set(m_Colors.highlight, highlight);
  set(m_Colors.background, background);
  set(m_Colors.current, current);
  set(m_Colors.complete, complete);
  set(m_Colors.disabled, disabled);
  // StepColorAsComplete copies the complete color after it has been set above, so it takes the new
  // value passed in the same call.
  if (incomplete == StepColorAsComplete)
    m_Colors.incomplete = m_Colors.complete;
  else
    set(m_Colors.incomplete, incomplete);
}

void CVornWizTabCtrl::GetGeometry(int* listWidth, int* leftMargin, int* topMargin, int* lineHeight) const {
  if (listWidth) *listWidth = m_nListWidth;
  if (leftMargin) *leftMargin = m_nLeftMargin;
  if (topMargin) *topMargin = m_nTopMargin;
  if (lineHeight) *lineHeight = m_nLineHeight;
}

// A negative margin, a line height below 1, a negative width or an unchanged width is ignored. A
// new width moves the bar's left edge and the scroll bar's right edge to the list's edge.
void CVornWizTabCtrl::SetGeometry(int listWidth, int leftMargin, int topMargin, int lineHeight) {
  if (leftMargin >= 0)
    m_nLeftMargin = leftMargin;
  if (topMargin >= 0)
    m_nTopMargin = topMargin;
  if (lineHeight >= 1)
    m_nLineHeight = lineHeight;
  if (listWidth < 0 || listWidth == m_nListWidth)
    return;
  m_nListWidth = listWidth;
  if (!m_hWnd)
    return;
  if (m_pButtonBar && m_pButtonBar->m_hWnd) {
    CRect bar;
    m_pButtonBar->GetWindowRect(&bar);
    ScreenToClient(&bar);
    // The width is bar.right - listWidth, so the bar's right edge stays put.
    m_pButtonBar->MoveWindow(listWidth, bar.top, bar.right - listWidth, bar.Height());
    // Resetting the entries makes the layout take the moved rectangles as its new base before
    // Relayout.
    CAnchorLayout::Reset(m_pButtonBarEntry);
  }
  if (m_pScrollBar && m_pScrollBar->m_hWnd) {
    CRect bar;
    m_pScrollBar->GetWindowRect(&bar);
    ScreenToClient(&bar);
    m_pScrollBar->MoveWindow(listWidth - bar.Width(), bar.top, bar.Width(), bar.Height());
    CAnchorLayout::Reset(m_pScrollBarEntry);
  }
  if (m_pLayout)
    m_pLayout->Relayout();
  PlaceColumn();
  if (m_pButtonBar && m_pButtonBar->m_hWnd)
    m_pButtonBar->Invalidate();
}

// The scroll bar counts only while created and visible; otherwise the scroll position is 0 and the
// column takes the list's full width.
bool CVornWizTabCtrl::ScrollBarShown() const {
  return m_pScrollBar && m_pScrollBar->m_hWnd && (m_pScrollBar->GetStyle() & WS_VISIBLE);
}

int CVornWizTabCtrl::ScrollPos() const { return ScrollBarShown() ? m_pScrollBar->GetScrollPos() : 0; }

int CVornWizTabCtrl::ColumnWidth() const {
  return ScrollBarShown() ? m_nListWidth - m_nScrollBarWidth : m_nListWidth;
}

int CVornWizTabCtrl::VisibleStepCount() const {
  int count = 0;
  for (int i = 0; i < m_nStepCount; ++i)
    if (m_Steps[i]->IsVisible())
      ++count;
  return count;
}

// Counts visible steps before index. With steps 0-3 and step 1 hidden, step 3 is row 2.
int CVornWizTabCtrl::VisibleRowOf(int index) const {
  int row = 0;
  for (int i = 0; i < index && i < m_nStepCount; ++i)
    if (m_Steps[i]->IsVisible())
      ++row;
  return row;
}

// The inverse of VisibleRowOf; a row past the last visible step gives -1.
int CVornWizTabCtrl::StepOfVisibleRow(int row) const {
  for (int i = 0, seen = 0; i < m_nStepCount; ++i) {
    if (!m_Steps[i]->IsVisible())
      continue;
    if (seen++ == row)
      return i;
  }
  return -1;
}

int CVornWizTabCtrl::HitTest(CPoint point) const {
  // Points over the scroll bar or right of the list hit no step.
  if (point.x >= ColumnWidth())
    return -1;
  const int row = CStepRows{m_nTopMargin, m_nLineHeight}.RowAt(point.y, ScrollPos());
  return row >= 0 && row < m_nStepCount ? row : -1;
}

void CVornWizTabCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  // A list width of 0 means the list is hidden, so clicks select nothing.
  if (m_nListWidth > 0) {
    const int row = HitTest(point);
    if (row >= 0 && row < VisibleStepCount())
      ClickStep(StepOfVisibleRow(row));
  }
  // ClickStep's callback and page code may have destroyed the window.
  if (m_hWnd)
    CDialog::OnLButtonDown(nFlags, point);
}

bool CVornWizTabCtrl::ClickStep(int index) {
  CWizStepNode* step = GetStep(index);
  if (m_nListWidth < 1 || index == m_nCurrent || !step || !step->IsVisible() || !step->IsEnabled())
    return false;
  // The callback sees WizEventStepClick with the index and may veto the click.
  if (m_pCallback && !m_pCallback(m_pUserData, WizEventStepClick, index))
    return false;
  return SelectStep(index);
}

void CVornWizTabCtrl::MoveMark(int how) {
  auto takes = [this](int i) { return m_Steps[i]->IsVisible() && m_Steps[i]->IsEnabled(); };
  // The walk starts from the mark, or from the current step when the mark is out of range.
  int from = m_nMarked >= 0 && m_nMarked < m_nStepCount ? m_nMarked : m_nCurrent;
  int found = -1;
  if (how == -2 || how == 2) {
    for (int k = 0; k < m_nStepCount && found < 0; ++k) {
      const int i = how < 0 ? k : m_nStepCount - 1 - k;
      if (takes(i))
        found = i;
    }
  } else {
    for (int i = from + how; i >= 0 && i < m_nStepCount && found < 0; i += how)
      if (takes(i))
        found = i;
  }
  // When no visible enabled step is found, or it is already marked, nothing is redrawn.
  if (found < 0 || found == m_nMarked)
    return;
  m_nMarked = found;
  EnsureVisible(found);
  RedrawSteps();
}

void CVornWizTabCtrl::OnColumnFocus(bool gained) {
  // The mark starts on the current step each time the column takes the focus.
  if (gained)
    m_nMarked = m_nCurrent;
  RedrawSteps();
}

// Sizes the column to the list width minus any shown scroll bar, and hides it when the list width
// is 0.
void CVornWizTabCtrl::PlaceColumn() {
  if (!m_pColumn || !m_pColumn->m_hWnd || !m_hWnd)
    return;
  CRect client;
  GetClientRect(&client);
  const bool shown = m_nListWidth > 0;
  const CRect wanted(0, 0, shown ? ColumnWidth() : 0, client.Height());
  CRect now;
  m_pColumn->GetWindowRect(&now);
  ScreenToClient(&now);
  const bool visible = (m_pColumn->GetStyle() & WS_VISIBLE) != 0;
  // Skipped when nothing changed: OnPaint reaches here through UpdateScrollBar on every paint.
  if (now == wanted && visible == shown)
    return;
  m_pColumn->SetWindowPos(nullptr, wanted.left, wanted.top, wanted.Width(), wanted.Height(),
                          SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CVornWizTabCtrl::UpdateScrollBar() {
  if (!m_pScrollBar || !m_pScrollBar->m_hWnd || !m_hWnd)
    return;
  if (m_nListWidth < 1) {
    if (ScrollBarShown())
      m_pScrollBar->ShowWindow(SW_HIDE);
    PlaceColumn();
    return;
  }
  CRect client;
  GetClientRect(&client);
  const int rowsPerPage = (client.Height() - 2 * m_nTopMargin) / m_nLineHeight;
  const int visible = VisibleStepCount();
  if (visible > rowsPerPage) {
    int pos = 0;
    // An already shown bar keeps its position; a newly shown one starts at 0.
    if (ScrollBarShown())
      pos = m_pScrollBar->GetScrollPos();
    else
      m_pScrollBar->ShowWindow(SW_SHOW);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The range covers the visible steps and the page is one screen of rows, so the thumb's size
    // reflects the share shown.
    info.nMax = visible - 1;
    info.nPage = static_cast<UINT>(std::max(rowsPerPage, 0));
    info.nPos = pos;
    m_pScrollBar->SetScrollInfo(&info, TRUE);
    // These are cached for EnsureVisible and OnVScroll and refreshed only while the bar is needed.
    m_nRowsPerPage = rowsPerPage;
    m_nScrollRows = visible;
  } else if (ScrollBarShown()) {
    m_pScrollBar->ShowWindow(SW_HIDE);
  }
  // Showing or hiding the bar changes ColumnWidth, so the column is resized.
  PlaceColumn();
}

void CVornWizTabCtrl::EnsureVisible(int index) {
  if (!ScrollBarShown())
    return;
  const int pos = m_pScrollBar->GetScrollPos();
  const int wanted = CStepRows::ScrollToShow(VisibleRowOf(index), pos, m_nRowsPerPage, m_nScrollRows);
  if (wanted != pos) {
    m_pScrollBar->SetScrollPos(wanted, TRUE);
    RedrawSteps();
  }
}

// Line, page, thumb and end codes move the position; other codes are ignored.
void CVornWizTabCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (!ScrollBarShown()) {
    CDialog::OnVScroll(nSBCode, nPos, pScrollBar);
    return;
  }
  int pos = m_pScrollBar->GetScrollPos();
  switch (nSBCode) {
    case SB_LINEUP: --pos; break;
    case SB_LINEDOWN: ++pos; break;
    case SB_PAGEUP: pos -= m_nRowsPerPage; break;
    case SB_PAGEDOWN: pos += m_nRowsPerPage; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = static_cast<int>(nPos); break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = m_nScrollRows - 1; break;
    default: return;
  }
  // Clamped so the last page stays full. With 20 rows and 14 per page, SB_BOTTOM's 19 becomes 6.
  if (pos + m_nRowsPerPage > m_nScrollRows)
    pos = m_nScrollRows - m_nRowsPerPage;
  pos = std::max(pos, 0);
  m_pScrollBar->SetScrollPos(pos, TRUE);
  RedrawSteps();
}

void CVornWizTabCtrl::DrawSteps(CDC* dc) {
  if (m_nListWidth < 1 || !m_hWnd)
    return;
  CRect client;
  GetClientRect(&client);
  const int column = ColumnWidth();
  // The background is filled before the early return, so an empty list is still cleared.
  dc->FillSolidRect(client.left, client.top, column - client.left, client.Height(), m_Colors.background);
  if (!GetCurrentStep())
    return;
  const int scroll = ScrollPos();
  const int currentRow = VisibleRowOf(m_nCurrent);
  // The highlight band sits at the current row less the scroll position, and is clipped when that
  // row is scrolled away.
  dc->FillSolidRect(m_nLeftMargin, (currentRow - scroll) * m_nLineHeight + m_nTopMargin, column - m_nLeftMargin,
                    m_nLineHeight, m_Colors.highlight);

  LOGFONT lf{};
  if (CFont* font = GetFont())
    font->GetLogFont(&lf);
  CFont normal;
  normal.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  CFont bold;
  bold.CreateFontIndirect(&lf);
  CFont* oldFont = dc->SelectObject(&normal);
  dc->SetBkMode(TRANSPARENT);
  // The text is centred in each line using the measured height of the sample string.
  const int textHeight = dc->GetTextExtent("Qwerty", 6).cy;
  int y = m_nTopMargin + (m_nLineHeight - textHeight) / 2;
  int row = 0;
  for (int i = 0; i < m_nStepCount; ++i) {
    const CWizStepNode* step = m_Steps[i];
    if (!step->IsVisible())
      continue;
    // Rows above the scroll position are counted but not drawn.
    if (row++ < scroll)
      continue;
    const bool current = i == m_nCurrent;
    if (current) {
      dc->SetTextColor(m_Colors.current);
      dc->SelectObject(&bold);
    } else if (step->IsEnabled()) {
      dc->SetTextColor(step->IsComplete() ? m_Colors.complete : m_Colors.incomplete);
    } else {
      dc->SetTextColor(m_Colors.disabled);
    }
    // Each step is indented 10 pixels per level, plus 10.
    dc->TextOut(m_nLeftMargin + (step->GetLevel() + 1) * 10, y, step->GetName());
    if (current)
      dc->SelectObject(&normal);
    y += m_nLineHeight;
  }
  dc->SelectObject(oldFont);
  // The keyboard's mark, while the column has the focus: a dotted frame just inside the marked step's band.
  const CWizStepNode* marked = GetStep(m_nMarked);
  // The dotted frame appears only while the column itself has the focus.
  if (m_pColumn && m_pColumn->m_hWnd && ::GetFocus() == m_pColumn->m_hWnd && marked && marked->IsVisible()) {
    const int markedRow = VisibleRowOf(m_nMarked) - scroll;
    if (markedRow >= 0) {
      CRect band(m_nLeftMargin, markedRow * m_nLineHeight + m_nTopMargin, column,
                 (markedRow + 1) * m_nLineHeight + m_nTopMargin);
      band.DeflateRect(1, 1);
      dc->DrawFocusRect(&band);
    }
  }
}

// The steps are drawn at once through a client DC rather than by invalidating.
void CVornWizTabCtrl::RedrawSteps() {
  if (!m_hWnd)
    return;
  // The column's window covers the steps: they are drawn there.
  CWnd* target = m_pColumn && m_pColumn->m_hWnd ? static_cast<CWnd*>(m_pColumn.get()) : this;
  CClientDC dc(target);
  DrawSteps(&dc);
}

void CVornWizTabCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // The area right of the list is filled with the highlight color; pages and the bar cover it.
  dc.FillSolidRect(m_nListWidth, client.top, client.right - m_nListWidth, client.Height(), m_Colors.highlight);
  // Checking the scroll bar here lets a resize or a change in visible steps show or hide it.
  UpdateScrollBar();
  if (m_pColumn && m_pColumn->m_hWnd)
    m_pColumn->Invalidate(FALSE);
  else
    DrawSteps(&dc);
}

BOOL CVornWizTabCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CVornWizTabCtrl::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (m_pLayout)
    m_pLayout->Relayout();
  PlaceColumn();
  if (m_pButtonBar && m_pButtonBar->m_hWnd)
    m_pButtonBar->Invalidate();
}

// The guard and the callback may each veto. Then Finish, Back and Next call the current page's
// handler; any other code answers the callback's result.
bool CVornWizTabCtrl::OnWizardBarEvent(int code, int argument) {
  if (m_pOwner && !m_pOwner->MayCallPages())
    return false;
  CPropertyPage* page = GetPage(m_nCurrent);
  if (code == WizEventCancel && page)
    page->OnKillActive();   // stores the page's controls and refreshes its valid flag; the answer is not used
  bool answer = true;
  if (m_pCallback) {
    answer = m_pCallback(m_pUserData, code, argument);
    if (!answer)
      return false;
  }
  if (code != WizEventFinish && code != WizEventBack && code != WizEventNext)
    return answer;
  // The callback may have run foreign code (the host's Run may close the wizard): re-check the window and take
  // the page again.
  if (!m_hWnd)
    return false;
  page = GetPage(m_nCurrent);
  switch (code) {
    case WizEventFinish:
      return page ? page->OnWizardFinish() != FALSE : false;
    case WizEventBack: {
      if (!page)
        return false;
      // A negative result vetoes and 0 moves to the previous enabled step; any positive result
      // answers true without moving here.
      const LRESULT result = page->OnWizardBack();
      if (result < 0)
        return false;
      if (result == 0)
        PreviousStep();
      return true;
    }
    case WizEventNext: {
      if (!page)
        return false;
      // This follows the same rule as Back: negative vetoes, 0 moves to the next enabled step, and
      // positive answers true without a move.
      const LRESULT result = page->OnWizardNext();
      if (result < 0)
        return false;
      if (result == 0)
        NextStep();
      return true;
    }
    default:
      return answer;
  }
}
