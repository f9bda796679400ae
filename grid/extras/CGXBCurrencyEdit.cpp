/*
 * A currency amount editor that stores its value as a magnitude plus a sign flag, renders it
 * through an owned Format object, and paints, selects and edits the text itself instead of relying
 * on a native edit control. Each edit (typed digit, delete, backspace, paste, clear) builds a
 * candidate string and pushes it through WM_SETTEXT, where OnSetText parses it back into the
 * value. SetAbsValue then writes the format's rendering, so the window shows formatted text rather
 * than the raw candidate. Selection (m_nSelStart/m_nSelEnd, with -1/0 written to clear it and 0/-1
 * meaning all) and the caret index m_nCaret are kept by the class and mapped to pixels through
 * GetTextRect and the current font. One level of undo is kept, and the parent hears of edits
 * through WM_COMMAND with EN_UPDATE and EN_CHANGE. WindowProc routes messages to these handlers
 * and passes the rest to CGXBDropEdit.
 */
#include "grid/extras/CGXBCurrencyEdit.h"

#include <algorithm>
#include <cstring>

#include "grid/controls/CGXControl.h"
#include "grid/core/CGXSysColorTable.h"
#include "grid/extras/CGXBCalculator.h"
#include "grid/extras/GXExtras.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/ResourceTable.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CPaintDC.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/SysColors.h"

IMPLEMENT_DYNAMIC(CGXBCurrencyEdit, CGXBDropEdit)

namespace {

// Name registered by GXRegisterCurrencyEditClass and handed back by WindowClassName.
constexpr char kClassName[] = "CGXBCurrencyEdit";
// Command ids shared by the context menu items and the WM_COMMAND dispatch in WindowProc, so a
// menu choice reaches the same handler as the matching key.
constexpr UINT kIdEditClear = 57632, kIdEditCopy = 57634, kIdEditCut = 57635, kIdEditPaste = 57637,
               kIdEditSelectAll = 57642, kIdEditUndo = 57643;

// ASCII digits only; any other character, including a locale digit, counts as a non-digit
// everywhere below.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Counts digits from the first nonzero one on, so leading zeros are skipped but trailing zeros
// count: "0.050" gives 2 and "1,200.00" gives 6.
int CGXBCurrencyEdit::SignificantDigits(const CString& text) {
  int n = 0;
  for (int i = 0; i < text.GetLength(); ++i)
    if (IsDigit(text[i]) && (n > 0 || text[i] != '0')) ++n;
  return n;
}

// Returns TRUE at once when the class already exists for this instance; otherwise registers it.
// CS_DBLCLKS is what lets WM_LBUTTONDBLCLK reach WindowProc for its select-all.
BOOL GXRegisterCurrencyEditClass(HINSTANCE instance) {
  WNDCLASS wc{};
  if (GetClassInfo(instance, kClassName, &wc)) return TRUE;
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = instance;
  wc.hCursor = CGXSysColorTable::GetArrowCursor();
  wc.lpszClassName = kClassName;
  return RegisterClass(&wc) != 0;
}

// The Format is owned by this object and freed in the destructor.
CGXBCurrencyEdit::CGXBCurrencyEdit() : m_pFormat(new Format(TRUE)) {}

CGXBCurrencyEdit::~CGXBCurrencyEdit() { delete m_pFormat; }

// Registration runs on every call, but it is idempotent because GXRegisterCurrencyEditClass checks
// GetClassInfo first.
LPCSTR CGXBCurrencyEdit::WindowClassName() const {
  GXRegisterCurrencyEditClass(AfxGetInstanceHandle());
  return kClassName;
}

// Yields an empty string before the window exists, so the text helpers see empty text rather than
// failing.
CString CGXBCurrencyEdit::WindowText() const {
  CString text;
  if (m_hWnd) GetWindowText(text);
  return text;
}

// ---- Value and format

void CGXBCurrencyEdit::SetValue(double value, BOOL redraw) { SetAbsValue(value < 0 ? -value : value, value < 0, redraw); }

// Magnitude and sign are compared as values and as booleans, so any nonzero negative counts as
// TRUE. A call that changes neither does nothing, not even a reformat. Without a window the value
// is only stored. Example: SetValue(-12.5) arrives here as 12.5 with negative TRUE.
void CGXBCurrencyEdit::SetAbsValue(double magnitude, BOOL negative, BOOL redraw) {
  if (magnitude == m_dValue && (negative != FALSE) == (m_bNegative != FALSE)) return;
  m_dValue = magnitude;
  m_bNegative = negative;
  if (!m_hWnd) return;
  CString text;
  m_pFormat->FormatValue(m_dValue, text, m_bNegative);
  // The text about to be replaced becomes the undo record, so undo returns to the previous amount.
  SaveUndoState(nullptr, -1);
  // Parsing is switched off so the formatted string is not fed back through OnSetText into this
  // method.
  SetWindowTextUnformatted(text);
  if (redraw) InvalidateEdit();
}

void CGXBCurrencyEdit::SetFormat(const Format& format) {
  // Formats that compare equal cause no reformat or repaint.
  if (!(*m_pFormat != format)) return;
  *m_pFormat = format;
  if (!m_hWnd) return;
  CString text;
  m_pFormat->FormatValue(m_dValue, text, m_bNegative);
  SetWindowTextUnformatted(text);
  InvalidateEdit();
}

// Setting m_bParseOnSet to FALSE makes OnSetText store the text verbatim. The previous flag is
// restored rather than set to TRUE, so a nested call keeps the outer caller's mode.
void CGXBCurrencyEdit::SetWindowTextUnformatted(const char* text) {
  const BOOL old = m_bParseOnSet;
  m_bParseOnSet = FALSE;
  SetWindowText(text);
  m_bParseOnSet = old;
}

// Honours the WM_SETREDRAW state held in m_bRedraw, which is how SetCandidate suppresses painting.
void CGXBCurrencyEdit::InvalidateEdit(BOOL erase) {
  if (m_bRedraw && m_hWnd) Invalidate(erase);
}

// In raw mode the text is stored by the default procedure and repainted. In parse mode a failed
// parse returns FALSE and leaves text and value as they were; that is how editing rejects an
// invalid candidate. If the parse yields the stored magnitude and sign, SetAbsValue returns early
// and the candidate never reaches the window.
LRESULT CGXBCurrencyEdit::OnSetText(LPCSTR text) {
  if (!m_bParseOnSet) {
    const LRESULT result = DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    InvalidateEdit();
    return result;
  }
  double value = 0.0;
  BOOL negative = FALSE;
  // A null text is parsed as an empty string.
  if (!m_pFormat->ParseValue(text ? CString(text) : CString(), value, negative)) return FALSE;
  SetAbsValue(value, negative, TRUE);
  return TRUE;
}

// ---- Selection, caret, text geometry

BOOL CGXBCurrencyEdit::SetSel(int start, int end) {
  const int length = WindowText().GetLength();
  // The pair -1/0 clears the selection and leaves the caret where it is.
  if (start == -1 && end == 0) {
    m_nSelStart = -1, m_nSelEnd = 0;
  } else if (start == 0 && end == -1) {
    m_nSelStart = 0, m_nSelEnd = -1;
    SetCaretPosition(length, FALSE);
  } else {
    // Any other pair must lie within 0..length, or FALSE is returned with nothing changed. start
    // may exceed end for a backward selection and is stored as given; the caret follows end.
    if (start < 0 || start > length || end < 0 || end > length) return FALSE;
    m_nSelStart = start, m_nSelEnd = end;
    SetCaretPosition(end, FALSE);
  }
  InvalidateEdit(FALSE);
  return TRUE;
}

// Index 0 is left, 1 centre and 2 right; before the window exists nothing is stored.
void CGXBCurrencyEdit::SetTextAlignment(int index) {
  const DWORD add = index == 2 ? ES_RIGHT : index == 1 ? ES_CENTER : ES_LEFT;
  if (m_hWnd) ModifyStyle(ES_LEFT | ES_CENTER | ES_RIGHT, add);
}

int CGXBCurrencyEdit::GetTextAlignment() const {
  const DWORD style = m_hWnd ? GetStyle() : 0;
  // ES_LEFT is zero, so right and centre are tested and left is the fallback; without a window the
  // result is 0.
  return (style & ES_RIGHT) ? 2 : (style & ES_CENTER) ? 1 : 0;
}

void CGXBCurrencyEdit::SetReadOnly(BOOL readOnly) {
  // The flags are compared as booleans, so setting the current state again costs no style change
  // or repaint.
  if ((IsReadOnly() != FALSE) == (readOnly != FALSE)) return;
  ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
  // The background is erased because its colour depends on read-only state.
  InvalidateEdit(TRUE);
}

// The selection bounds are normalised: -1 as end means the text length, and a backward pair is
// swapped. Example: "1,234.00" with selection 2..4 and insert "9" gives "1," + "9" + "4.00" =
// "1,94.00". With no selection the text comes back unchanged.
void CGXBCurrencyEdit::BuildReplacedText(const char* insert, CString& result) const {
  const CString text = WindowText();
  if (!HasSelection()) {
    result = text;
    return;
  }
  int lo = m_nSelStart, hi = m_nSelEnd == -1 ? text.GetLength() : m_nSelEnd;
  if (lo > hi) std::swap(lo, hi);
  result = text.Left(lo) + CString(insert ? insert : "") + text.Mid(hi);
}

// Uses the same bound normalisation as BuildReplacedText; with no selection the result is empty.
void CGXBCurrencyEdit::GetSelectedText(CString& result) const {
  result.Empty();
  if (!HasSelection()) return;
  const CString text = WindowText();
  int lo = m_nSelStart, hi = m_nSelEnd == -1 ? text.GetLength() : m_nSelEnd;
  if (lo > hi) std::swap(lo, hi);
  result = text.Mid(lo, hi - lo);
}

HFONT CGXBCurrencyEdit::CurrentFont() const {
  // Falls back to the stock GUI font until WM_SETFONT supplies one.
  return m_hFont ? m_hFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Returns the box the text actually occupies: the client area less margins, narrowed to the
// measured text width and placed by alignment, one border down and one font height tall. Example:
// client 0..100, margins 2 and 2, text 40 wide, border 1, right-aligned gives left 98-1-40=57 and
// right 97.
void CGXBCurrencyEdit::GetTextRect(CRect& r) {
  GetClientRect(&r);
  r.left += m_nLeftMarginPx;
  r.right -= m_nRightMarginPx;
  const CString text = WindowText();
  CClientDC dc(this);
  const HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(CurrentFont()));
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  const int width = dc.GetTextExtent(text).cx;
  dc.SelectObject(old);
  const int border = GetSystemMetrics(SM_CXBORDER);
  const int top = GetSystemMetrics(SM_CYBORDER);
  switch (GetTextAlignment()) {
    case 2: r.left = r.right - border - width; break;
    case 1: r.left = (r.left + r.right) / 2 - width / 2; break;
    default: r.left += border; break;
  }
  r.right = r.left + width;
  r.top = top;
  r.bottom = top + tm.tmHeight;
}

// Shift or a mouse drag makes a move extend the selection. With select TRUE and no selection, an
// extending move anchors a new one at the old caret. An existing selection has its end moved, and
// a plain move clears it. The pixel x is the text box left plus the extent of the first pos
// characters.
void CGXBCurrencyEdit::SetCaretPosition(int pos, BOOL select) {
  const bool extending = GetKeyState(VK_SHIFT) < 0 || m_bMouseSelecting;
  const CString text = WindowText();
  // An out-of-range target, such as Left at index 0 asking for -1, leaves the caret still. The
  // only effect is that a non-extending move clears the selection.
  if (pos < 0 || pos > text.GetLength()) {
    if (select && !extending && HasSelection()) {
      m_nSelStart = -1, m_nSelEnd = 0;
      InvalidateEdit();
    }
    return;
  }
  if (select) {
    if (!HasSelection()) {
      if (extending && pos != m_nCaret) m_nSelStart = m_nCaret, m_nSelEnd = pos;
    } else if (extending) {
      m_nSelEnd = pos;
    } else {
      m_nSelStart = -1, m_nSelEnd = 0;
    }
    InvalidateEdit();
  }
  if (m_hWnd) {
    CRect r;
    GetTextRect(r);
    CClientDC dc(this);
    const HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(CurrentFont()));
    // Position 0 sits at the box edge without a zero-length measure.
    const int x = r.left + (pos > 0 ? dc.GetTextExtent(text, pos).cx : 0);
    dc.SelectObject(old);
    SetCaretPos(x, r.top);
  }
  // The logical caret is stored even without a window, so later edits start from it.
  m_nCaret = pos;
}

// Walks the characters from the text box left and returns the first one whose midpoint lies right
// of the point, or the length past the last. Example: 8-pixel characters from x=10 and a click at
// 15: 10+4 is not past 15, then 18+4 is, so the result is 1.
int CGXBCurrencyEdit::CharFromPoint(CPoint pt) {
  CRect r;
  GetTextRect(r);
  const CString text = WindowText();
  CClientDC dc(this);
  const HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(CurrentFont()));
  int left = r.left, result = text.GetLength();
  for (int i = 0; i < text.GetLength(); ++i) {
    const int w = dc.GetTextExtent(text.GetString() + i, 1).cx;
    if (left + w / 2 > pt.x) {
      result = i;
      break;
    }
    left += w;
  }
  dc.SelectObject(old);
  return result;
}

// Select-all (0/-1) always counts as covering the number and as reaching beyond it. Otherwise the
// selection is compared with the number span from FindNumber: the return says it covers the span,
// and *more says it extends past it on either side. With no number found, the result is FALSE.
BOOL CGXBCurrencyEdit::IsNumberSelected(BOOL* more) const {
  if (more) *more = FALSE;
  if (!HasSelection()) return FALSE;
  if (m_nSelStart == 0 && m_nSelEnd == -1) {
    if (more) *more = TRUE;
    return TRUE;
  }
  int start = 0, end = 0;
  if (!m_pFormat->FindNumber(WindowText(), start, end)) return FALSE;
  const int lo = std::min(m_nSelStart, m_nSelEnd), hi = std::max(m_nSelStart, m_nSelEnd);
  if (more) *more = lo < start || hi - 1 > end;
  return lo <= start && hi >= end;
}

// ---- Digit helpers

int CGXBCurrencyEdit::CountDigits(const char* text) {
  int n = 0;
  // A null pointer counts as zero digits.
  for (; text && *text; ++text) n += IsDigit(*text);
  return n;
}

// n is a zero-based ordinal; the result is -1 when there are too few digits or the text is null.
// Example: "1,234" with n=1 returns 2.
int CGXBCurrencyEdit::FindNthDigit(const char* text, int n) {
  if (!text) return -1;
  for (int i = 0; text[i]; ++i)
    if (IsDigit(text[i]) && n-- == 0) return i;
  return -1;
}

// Counts digits in text[0..pos), stopping early at the terminator. Example: "1,234" with pos 3
// gives 2.
int CGXBCurrencyEdit::CountDigitsBefore(const char* text, int pos) {
  int n = 0;
  for (int i = 0; text && i < pos && text[i]; ++i) n += IsDigit(text[i]);
  return n;
}

int CGXBCurrencyEdit::LastDigitOrdinalBefore(const char* text, int pos) {
  // Gives the ordinal of the last digit before pos; pos 0 or 1 yields 0 without counting. Example:
  // "1,234" with caret 3 gives 2-1=1, the digit '2' at index 2.
  return pos > 1 ? CountDigitsBefore(text, pos) - 1 : 0;
}

BOOL CGXBCurrencyEdit::IsAllDigits(const char* text) {
  // Empty or null text counts as all digits.
  for (; text && *text; ++text)
    if (!IsDigit(*text)) return FALSE;
  return TRUE;
}

// Returns how many characters were removed: "-1,2a" becomes "12" and returns 3.
int CGXBCurrencyEdit::StripNonDigits(CString& text) {
  CString digits;
  for (int i = 0; i < text.GetLength(); ++i)
    if (IsDigit(text[i])) digits += text[i];
  const int removed = text.GetLength() - digits.GetLength();
  text = digits;
  return removed;
}

// ---- Colours and painting

COLORREF CGXBCurrencyEdit::GetEditBackgroundColor() const {
  // Precedence is disabled face colour, then the format's own background, then face or window
  // colour by read-only state.
  if (m_hWnd && !IsWindowEnabled()) return ::GetSysColor(COLOR_BTNFACE);
  COLORREF c = 0;
  if (m_pFormat->GetBackgroundColor(c)) return c;
  return ::GetSysColor(IsReadOnly() ? COLOR_BTNFACE : COLOR_WINDOW);
}

COLORREF CGXBCurrencyEdit::GetEditTextColor() const {
  // When disabled, any extended style selects the shadow colour, and none selects grey text.
  // Otherwise the sign of GetValue chooses the format's negative or positive colour, with the
  // window text colour when the format has none.
  if (m_hWnd && !IsWindowEnabled()) return ::GetSysColor(GetExStyle() ? COLOR_BTNSHADOW : COLOR_GRAYTEXT);
  double value = 0.0;
  GetValue(value);
  COLORREF c = 0;
  if (value < 0 ? m_pFormat->GetNegativeColor(c) : m_pFormat->GetPositiveColor(c)) return c;
  return ::GetSysColor(COLOR_WINDOWTEXT);
}

void CGXBCurrencyEdit::DrawBackground(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  // Grown by one pixel so the outline that Rectangle draws with the current pen lies outside the
  // client area and only the brush fill shows.
  r.InflateRect(1, 1);
  CBrush brush(GetEditBackgroundColor());
  CBrush* old = dc->SelectObject(&brush);
  dc->Rectangle(&r);
  dc->SelectObject(old);
}

void CGXBCurrencyEdit::DrawDecimalLine(CDC* dc, int x) {
  CRect r;
  GetClientRect(&r);
  // Read-only greys the line; otherwise it uses the format's decimal-line colour.
  CPen pen(PS_SOLID, 0, IsReadOnly() ? ::GetSysColor(COLOR_BTNSHADOW) : m_pFormat->m_crDecimalLine);
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(x, r.top);
  // LineTo stops short of its end point, so one is added to reach the bottom row.
  dc->LineTo(x, r.bottom + 1);
  dc->SelectObject(old);
}

// Draws into the given DC in order: background, text, then the optional decimal line over it.
void CGXBCurrencyEdit::DrawContents(CDC* dc) {
  DrawBackground(dc);
  const HGDIOBJ oldFont = dc->SelectObject(static_cast<HGDIOBJ>(CurrentFont()));
  dc->SetTextColor(GetEditTextColor());
  dc->SetBkMode(TRANSPARENT);
  CRect r;
  GetTextRect(r);
  CString text = WindowText();
  int lineX = -1;
  if (m_pFormat->m_bDecimalLine) {
    // The separator is blanked in the painted copy only, and the line goes through the middle of
    // that blank. Example: "12.50" with the separator at 2 draws the line at the width of "12"
    // plus half a space.
    const int sep = m_pFormat->FindDecimalSeparator(text);
    if (sep >= 0) {
      text.SetAt(sep, ' ');
      lineX = r.left + dc->GetTextExtent(text, sep).cx + dc->GetTextExtent(" ", 1).cx / 2;
    }
  }
  if (!HasSelection()) {
    dc->DrawText(text, &r, DT_SINGLELINE | DT_NOPREFIX);
  } else {
    int lo = m_nSelStart, hi = m_nSelEnd == -1 ? text.GetLength() : m_nSelEnd;
    if (lo > hi) std::swap(lo, hi);
    dc->DrawText(text.Left(lo), &r, DT_SINGLELINE | DT_NOPREFIX);
    // r ends at the text box's right edge, so DT_RIGHT places the tail there without measuring
    // where it starts.
    dc->DrawText(text.Mid(hi), &r, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    CRect selected = r;
    // The selected run is then painted opaque in highlight colours over its own measured span.
    selected.left = r.left + (lo > 0 ? dc->GetTextExtent(text, lo).cx : 0);
    selected.right = r.left + dc->GetTextExtent(text, hi).cx;
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
    dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    dc->DrawText(text.Mid(lo, hi - lo), &selected, DT_SINGLELINE | DT_NOPREFIX);
  }
  if (lineX >= 0) DrawDecimalLine(dc, lineX);
  dc->SelectObject(oldFont);
}

void CGXBCurrencyEdit::OnPaint() {
  // CPaintDC is built first so the update region is validated even when redraw is off and nothing
  // is drawn.
  CPaintDC paint(this);
  if (!m_bRedraw) return;
  CRect client;
  GetClientRect(&client);
  CDC memory;
  CBitmap bitmap;
  // Painting goes to an off-screen bitmap and is copied in one BitBlt; if the memory DC or bitmap
  // cannot be made, it draws directly instead.
  if (!memory.CreateCompatibleDC(&paint) || !bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height())) {
    DrawContents(&paint);
    return;
  }
  CBitmap* old = memory.SelectObject(&bitmap);
  DrawContents(&memory);
  paint.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
}

// ---- Editing

void CGXBCurrencyEdit::SaveUndoState(const char* text, int caret) {
  // A null text means the current window text, and caret -1 means the current caret. There is only
  // one record, so each save replaces the last.
  m_strUndoText = text ? CString(text) : WindowText();
  m_nUndoCaret = caret == -1 ? m_nCaret : caret;
  if (HasSelection())
    m_nUndoSelStart = m_nSelStart, m_nUndoSelEnd = m_nSelEnd;
  else
    m_nUndoSelStart = -1, m_nUndoSelEnd = 0;
  m_bCanUndo = TRUE;
}

void CGXBCurrencyEdit::NotifyParent(UINT code) {
  // Sends the standard edit notification shape: control id and code in wParam, this window's
  // handle in lParam. There is no message when ParentWnd gives null.
  if (CWnd* parent = ParentWnd())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

// Redraw is off while the text goes through OnSetText, so its parse and reformat cause no
// intermediate paint. Re-enabling does not invalidate; the caller's AfterEdit does.
void CGXBCurrencyEdit::SetCandidate(const CString& text) {
  SendMessage(WM_SETREDRAW, FALSE);
  SetWindowText(text);
  SendMessage(WM_SETREDRAW, TRUE);
}

// A caret anywhere from start to end+1 is left alone. Otherwise it goes to the decimal separator,
// just past it when m_nIntegerDigits is 0, or past the number when there is no separator. Only
// m_nCaret changes, not the on-screen caret.
void CGXBCurrencyEdit::MoveCaretIntoNumber() {
  const CString text = WindowText();
  int start = 0, end = 0;
  if (!m_pFormat->FindNumber(text, start, end)) return;
  if (m_nCaret >= start && m_nCaret <= end + 1) return;
  const int sep = m_pFormat->FindDecimalSeparator(text);
  m_nCaret = sep >= 0 ? (m_pFormat->m_nIntegerDigits == 0 ? sep + 1 : sep) : end + 1;
}

// The undo record is the text before the edit with its caret. EN_UPDATE goes out before the
// repaint and EN_CHANGE after it, and unchanged text sends neither.
void CGXBCurrencyEdit::AfterEdit(const CString& oldText, int oldCaret, BOOL hadSelection) {
  const bool changed = WindowText() != oldText;
  if (changed) {
    SaveUndoState(oldText, oldCaret);
    NotifyParent(EN_UPDATE);
  }
  if (hadSelection) {
    m_nSelStart = -1, m_nSelEnd = 0;
    InvalidateEdit();
  }
  if (changed) {
    InvalidateEdit();
    NotifyParent(EN_CHANGE);
  }
}

// Builds the text the typed or pasted string would give, parses it through SetCandidate, then
// places the caret against the reformatted result.
void CGXBCurrencyEdit::DoInsert(const char* insert) {
  if (IsReadOnly() || !insert) return;
  const CString oldText = WindowText();
  const int oldCaret = m_nCaret;
  const BOOL hadSelection = HasSelection();
  // Both are taken before MoveCaretIntoNumber and the later caret moves disturb the state.
  const BOOL wholeNumber = hadSelection && IsNumberSelected();
  MoveCaretIntoNumber();
  int caret = m_nCaret;
  // If FindNumber fails, end stays -1, so any caret counts as after the number.
  int start = 0, end = -1;
  m_pFormat->FindNumber(oldText, start, end);
  const int sep = m_pFormat->FindDecimalSeparator(oldText);
  const int length = oldText.GetLength();
  const bool afterNumber = caret > end;
  const int typed = static_cast<int>(std::strlen(insert));
  // In overwrite mode a caret on the decimal or thousands separator steps past it, so the digit
  // replaces the next digit. Example: "1,234" with the caret at 1 moves to 2.
  if (m_bOverwrite && !hadSelection && (sep >= 0 ? caret <= sep : caret < length) && caret < length) {
    const char c = oldText[caret];
    if ((c == m_pFormat->m_cDecimalSep && sep >= 0) || (m_pFormat->m_cThousandSep && c == m_pFormat->m_cThousandSep))
      ++caret;
  }
  // With no separator, every position is integer part.
  const bool integerPart = sep < 0 || caret <= sep;
  CString candidate;
  if (hadSelection) {
    BuildReplacedText(insert, candidate);
  } else if (integerPart) {
    // Integer digits are inserted unless overwrite has a character under the caret; then one
    // character is replaced and the caret advances.
    if (!m_bOverwrite || (sep < 0 && caret >= length) || caret >= length || typed == 0) {
      candidate = oldText.Left(caret) + insert + oldText.Mid(caret);
    } else {
      candidate = oldText;
      candidate.SetAt(caret, insert[0]);
      ++caret;
    }
  } else if (!afterNumber) {
    // Inside the fraction, typed characters overwrite and the result is cut to the old length,
    // keeping the fraction width. Example: "12.50" with the caret at 3 and "7" typed gives
    // "12.70".
    candidate = (oldText.Left(caret) + insert + oldText.Mid(caret + typed)).Left(length);
  } else if (m_bAppendMode) {
    const int fraction = end - sep;
    CString digits = typed <= fraction ? oldText.Mid(sep + 1 + typed, fraction - typed) + insert
                                       : CString(insert).Right(fraction);
    candidate = oldText.Left(sep + 1) + digits + oldText.Mid(sep + 1 + fraction);
  } else {
    // Otherwise nothing is inserted and the edit has no effect.
    candidate = oldText;
  }
  // A digit that would make the amount one a double does not hold exactly is refused, as a typed character
  // the amount cannot take: what is shown and stored is what was typed.
  if (SignificantDigits(candidate) > kExactDigits && SignificantDigits(candidate) > SignificantDigits(oldText)) {
    MessageBeep(0xFFFFFFFF);
    return;
  }
  // If the parse fails or gives the same amount, the window keeps the old text and delta below is
  // zero.
  SetCandidate(candidate);
  const CString newText = WindowText();
  // delta includes separators added or dropped by reformatting. Example: "999" with the caret at 3
  // and "9" typed shows "9,999", a delta of 2, so the caret goes to 5, behind the last digit.
  const int delta = newText.GetLength() - length;
  if (!hadSelection) {
    caret = integerPart ? caret + delta : std::min(caret + typed, newText.GetLength());
  } else if (wholeNumber) {
    const int newSep = m_pFormat->FindDecimalSeparator(newText);
    // When the whole number was replaced, the caret lands at the separator as in
    // MoveCaretIntoNumber.
    caret = newSep >= 0 ? (m_pFormat->m_nIntegerDigits == 0 ? newSep + 1 : newSep) : newText.GetLength();
  } else {
    caret = std::max(oldCaret, std::min(m_nSelStart, m_nSelEnd == -1 ? length : m_nSelEnd)) + delta;
  }
  int newStart = 0, newEnd = -1;
  // The caret is kept no further than just past the number, so it never lands in text that follows
  // it.
  if (m_pFormat->FindNumber(newText, newStart, newEnd)) caret = std::min(caret, newEnd + 1);
  caret = std::clamp(caret, 0, newText.GetLength());
  SetCaretPosition(caret, FALSE);
  // Comparing with oldText means a rejected candidate leaves no undo record and sends no
  // notifications.
  AfterEdit(oldText, oldCaret, hadSelection);
}

void CGXBCurrencyEdit::DoDelete() {
  if (IsReadOnly()) return;
  const CString oldText = WindowText();
  const int oldCaret = m_nCaret;
  const BOOL hadSelection = HasSelection();
  // With no selection there is nothing to delete at the end of the text.
  if (!hadSelection && m_nCaret >= oldText.GetLength()) return;
  int caret = m_nCaret, target = -1;
  CString candidate;
  if (!hadSelection) {
    if (caret < oldText.GetLength() && !IsDigit(oldText[caret])) {
      // A caret on a non-digit moves to the next digit by ordinal. Example: "1,234" with the caret
      // at 1 has 1 digit before it, so FindNthDigit gives index 2 and the '2' is deleted.
      caret = FindNthDigit(oldText, CountDigitsBefore(oldText, caret));
      if (caret < 0) return;
    }
    const int sep = m_pFormat->FindDecimalSeparator(oldText);
    candidate = oldText;
    // An integer digit is removed. A fraction digit is zeroed and the caret moved right, keeping
    // the fraction width: "12.50" at 3 becomes "12.00" with the caret at 4.
    if (sep < 0 || caret <= sep) {
      candidate.Delete(caret);
    } else {
      candidate.SetAt(caret, '0');
      target = caret + 1;
    }
  } else {
    BuildReplacedText(nullptr, candidate);
    // After removing a selection, the caret goes to the lower of the caret and the selection
    // bounds.
    caret = std::min(caret, std::min(m_nSelStart, m_nSelEnd == -1 ? oldText.GetLength() : m_nSelEnd));
  }
  // Text left with no digit gets a '0' so the parse still yields an amount.
  if (CountDigits(candidate) == 0) candidate += '0';
  SetCandidate(candidate);
  const CString newText = WindowText();
  int newCaret;
  // m_dValue is the freshly parsed amount; a zero amount puts the caret at the separator, or after
  // the number.
  if (m_dValue == 0.0) {
    const int sep = m_pFormat->FindDecimalSeparator(newText);
    int start = 0, end = -1;
    m_pFormat->FindNumber(newText, start, end);
    newCaret = sep >= 0 ? sep : end + 1;
  } else if (target >= 0) {
    newCaret = target;
  } else {
    // The caret returns to the same digit ordinal, so regrouping cannot shift it. Example: "1,234"
    // deleting '1' at 0 shows "234", and ordinal 0 is index 0.
    newCaret = FindNthDigit(newText, CountDigitsBefore(oldText, caret));
    if (newCaret < 0) newCaret = newText.GetLength();
  }
  SetCaretPosition(std::clamp(newCaret, 0, newText.GetLength()), FALSE);
  AfterEdit(oldText, oldCaret, hadSelection);
}

void CGXBCurrencyEdit::DoBackspace() {
  if (IsReadOnly()) return;
  // A selection is removed exactly as Delete would.
  if (HasSelection()) {
    DoDelete();
    return;
  }
  const CString oldText = WindowText();
  const int oldCaret = m_nCaret;
  int start = 0, end = -1;
  // Nothing happens when there is no number or the caret is at or before its start.
  if (!m_pFormat->FindNumber(oldText, start, end) || m_nCaret <= start) return;
  // The ordinal skips separators: "1,234" with the caret at 2 counts 1 digit before it, so ordinal
  // 0, the '1' at index 0, is removed.
  const int ordinal = LastDigitOrdinalBefore(oldText, m_nCaret);
  const int digit = FindNthDigit(oldText, ordinal);
  if (digit < 0) return;
  const int sep = m_pFormat->FindDecimalSeparator(oldText);
  CString candidate = oldText;
  const bool integerPart = sep < 0 || digit < sep;
  int target = digit + 1;
  // Fraction digits are zeroed rather than removed and the caret stays on them. Example: "12.50"
  // with the caret at 4 zeroes the '5' at 3, giving "12.00" with the caret at 3.
  if (integerPart) {
    candidate.Delete(digit);
  } else {
    candidate.SetAt(digit, '0');
    target = digit;
  }
  if (CountDigits(candidate) == 0) candidate += '0';
  SetCandidate(candidate);
  const CString newText = WindowText();
  // A zero amount places the caret as MoveCaretIntoNumber would.
  if (m_dValue == 0.0) {
    const int newSep = m_pFormat->FindDecimalSeparator(newText);
    int s = 0, e = -1;
    m_pFormat->FindNumber(newText, s, e);
    target = newSep >= 0 ? (m_pFormat->m_nIntegerDigits == 0 ? newSep + 1 : newSep) : e + 1;
  } else if (integerPart && m_pFormat->m_nIntegerDigits == -1) {
    // Behind the digit before the removed one, found by its ordinal (grouping may have moved it).
    target = ordinal > 0 ? FindNthDigit(newText, ordinal - 1) + 1 : FindNthDigit(newText, 0);
    // In integer cases that skip this branch, target stays digit + 1, an index into the old text.
    if (target < 0) target = newText.GetLength();
  }
  SetCaretPosition(std::clamp(target, 0, newText.GetLength()), FALSE);
  // A selection was handled by DoDelete above, so none is passed on here.
  AfterEdit(oldText, oldCaret, FALSE);
}

void CGXBCurrencyEdit::ToggleSign() {
  if (IsReadOnly()) return;
  const CString oldText = WindowText();
  BOOL more = FALSE;
  // Only a selection that covers the number and reaches beyond it, as select-all does, forces the
  // sign negative; otherwise the sign flips.
  const BOOL whole = IsNumberSelected(&more) && more;
  const BOOL negative = whole ? TRUE : !m_bNegative;
  int start = 0, oldEnd = -1;
  m_pFormat->FindNumber(oldText, start, oldEnd);
  CString text;
  m_pFormat->FormatValue(m_dValue, text, negative);
  SaveUndoState(nullptr, -1);
  // The magnitude is untouched; only the flag changes, and the text is written unparsed.
  m_bNegative = negative;
  SetWindowTextUnformatted(text);
  int newStart = 0, newEnd = -1;
  m_pFormat->FindNumber(text, newStart, newEnd);
  if (whole) {
    SetSel(newStart, newEnd + 1);
  } else {
    if (HasSelection()) m_nSelStart = -1, m_nSelEnd = 0;
    // The caret moves by however far the number's end moved. Example: a leading sign character
    // added shifts the end, and the caret, by one.
    SetCaretPosition(std::clamp(m_nCaret + newEnd - oldEnd, 0, text.GetLength()), FALSE);
  }
  InvalidateEdit();
  // The sign is part of the value: the parent hears of the change as of any other edit.
  if (text != oldText) {
    NotifyParent(EN_UPDATE);
    NotifyParent(EN_CHANGE);
  }
}

void CGXBCurrencyEdit::OnEditUndo() {
  if (IsReadOnly() || !m_bCanUndo) return;
  const CString oldText = WindowText();
  // The record is copied before SaveUndoState overwrites it with the current state, so a second
  // undo swaps back.
  const CString text = m_strUndoText;
  const int caret = m_nUndoCaret, selStart = m_nUndoSelStart, selEnd = m_nUndoSelEnd;
  SaveUndoState(nullptr, -1);
  SetWindowText(text);
  // The parse recorded the state it replaced; the record is the one taken before it.
  SetSel(selStart, selEnd);
  // The caret exists only while focused, as WM_SETFOCUS creates it.
  if (::GetFocus() == m_hWnd) SetCaretPosition(caret, FALSE);
  if (WindowText() != oldText) {
    NotifyParent(EN_UPDATE);
    NotifyParent(EN_CHANGE);
  }
}

// With no selection nothing happens; SetClipboardText also refuses empty text.
void CGXBCurrencyEdit::OnEditCopy() {
  if (!HasSelection()) return;
  CString text;
  GetSelectedText(text);
  SetClipboardText(text);
}

void CGXBCurrencyEdit::OnEditCut() {
  if (IsReadOnly() || !HasSelection()) return;
  CString text;
  GetSelectedText(text);
  // The selection goes only once it is safe on the clipboard.
  if (SetClipboardText(text)) DoDelete();
}

void CGXBCurrencyEdit::OnEditPaste() {
  if (IsReadOnly()) return;
  CString text;
  // Pasted text goes through the same path as typing, so the parse and the digit limit apply.
  if (GetClipboardText(text) && PreparePasteText(text)) DoInsert(text);
}

BOOL CGXBCurrencyEdit::PreparePasteText(CString& text) {
  // Unless the number is selected, only digits are kept: "-1,234.5" pastes as "12345". A
  // whole-number paste keeps sign and separators for the parse.
  if (!IsNumberSelected()) StripNonDigits(text);
  return TRUE;
}

void CGXBCurrencyEdit::OnEditClear() {
  if (IsReadOnly()) return;
  const CString oldText = WindowText();
  // A selection is removed and the rest parsed, with '0' added if no digit remains; without a
  // selection the amount becomes zero.
  if (HasSelection()) {
    CString text;
    BuildReplacedText(nullptr, text);
    if (CountDigits(text) == 0) text += '0';
    SetWindowText(text);
    m_nSelStart = -1, m_nSelEnd = 0;
    InvalidateEdit();
  } else {
    SetValue(0.0, TRUE);
  }
  // The caret is moved only while focused, because the caret exists only then.
  if (::GetFocus() == m_hWnd) SetCaretPosition(0, FALSE);
  if (WindowText() != oldText) {
    NotifyParent(EN_UPDATE);
    NotifyParent(EN_CHANGE);
  }
}

BOOL CGXBCurrencyEdit::GetClipboardText(CString& text) {
  // Only CF_TEXT is read. The result is TRUE only when the data could be locked.
  if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(nullptr)) return FALSE;
  BOOL ok = FALSE;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(data))) {
      // The length is capped at the block size from GlobalSize, so a missing terminator ends the
      // read there.
      text = CString(p, static_cast<int>(strnlen(p, GlobalSize(data))));
      GlobalUnlock(data);
      CGXControl::TakePastedValue(text);
      ok = TRUE;
    }
  }
  CloseClipboard();
  return ok;
}

BOOL CGXBCurrencyEdit::SetClipboardText(const char* text) {
  if (!text || !*text) return FALSE;
  const size_t size = std::strlen(text) + 1;
  // The clipboard takes the block when SetClipboardData succeeds; on every failure path it is
  // freed here.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (!memory) return FALSE;
  if (char* p = static_cast<char*>(GlobalLock(memory))) {
    std::memcpy(p, text, size);
    GlobalUnlock(memory);
  }
  if (!OpenClipboard(nullptr)) {
    GlobalFree(memory);
    return FALSE;
  }
  // The clipboard must be emptied first for this window's data to replace what is there.
  EmptyClipboard();
  const bool taken = SetClipboardData(CF_TEXT, memory) != nullptr;
  CloseClipboard();
  if (!taken) GlobalFree(memory);
  return taken;
}

CMenu* CGXBCurrencyEdit::CreateContextMenu() {
  // The caller owns the menu and frees it with DestroyContextMenu.
  auto* menu = new CMenu;
  menu->CreatePopupMenu();
  const CString text = WindowText();
  const bool readOnly = IsReadOnly(), empty = text.IsEmpty(), selection = HasSelection();
  bool pasteable = false;
  CString clip;
  if (!readOnly && GetClipboardText(clip)) {
    double value = 0.0;
    BOOL negative = FALSE;
    // Paste is offered only when the clipboard text parses under this format; the clipboard is
    // read each time the menu is built.
    pasteable = m_pFormat->ParseValue(clip, value, negative) != FALSE;
  }
  // Every item is a string item, greyed when the condition holds.
  const auto grey = [](bool g) { return static_cast<UINT>(MF_STRING | (g ? MF_GRAYED : 0)); };
  menu->AppendMenu(grey(!m_bCanUndo || readOnly), kIdEditUndo, "&Undo\tCtrl+Z");
  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(grey(empty || !selection || readOnly), kIdEditCut, "Cu&t\tCtrl+X");
  menu->AppendMenu(grey(empty || !selection), kIdEditCopy, "&Copy\tCtrl+C");
  menu->AppendMenu(grey(!pasteable), kIdEditPaste, "&Paste\tCtrl+V");
  menu->AppendMenu(grey(empty || !selection || readOnly), kIdEditClear, "&Delete\tDelete");
  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(grey(empty), kIdEditSelectAll, "Select &All");
  return menu;
}

void CGXBCurrencyEdit::DestroyContextMenu(CMenu* menu) { delete menu; }

void CGXBCurrencyEdit::OnRButtonUp(CPoint pt) {
  // TrackPopupMenu needs screen coordinates. The chosen item arrives as WM_COMMAND, which
  // WindowProc maps to the edit handlers.
  ClientToScreen(&pt);
  CMenu* menu = CreateContextMenu();
  menu->TrackPopupMenu(0, pt.x, pt.y, this);
  DestroyContextMenu(menu);
}

void CGXBCurrencyEdit::CreateEditCaret(int pos) {
  CClientDC dc(this);
  const HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(CurrentFont()));
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  dc.SelectObject(old);
  // The caret is one border wide and one font height tall. A pos of -1 leaves its position to the
  // caller.
  CreateCaret(m_hWnd, nullptr, GetSystemMetrics(SM_CXBORDER), tm.tmHeight);
  if (pos >= 0) SetCaretPosition(pos, FALSE);
  ShowCaret(m_hWnd);
}

void CGXBCurrencyEdit::ReleaseEditCaret() {
  // The selection is cleared before the caret is destroyed when focus leaves.
  SetSel(-1, 0);
  DestroyCaret();
}

BOOL CGXBCurrencyEdit::ShowCalculator() {
  // The popup-active flag brackets creation of the popup.
  gx::SetPopupActive(TRUE);
  CRect r;
  GetWindowRect(&r);
  auto* popup = new CGXBPopupCalculator;
  popup->SetValue(m_dValue);
  popup->m_bAutoDelete = TRUE;
  // The popup is placed over this window's rectangle. Once created, it is seeded with the signed
  // value from GetValue, replacing the magnitude set before creation.
  const BOOL created = popup->Create(WS_POPUP | WS_VISIBLE | CGXBCalculator::kStylePopup, r, this, 0);
  if (created) {
    popup->SetOwner(this);
    double value = 0.0;
    GetValue(value);
    popup->SetValue(value);
  } else {
    // Creation failed, so the popup is deleted here.
    delete popup;
  }
  gx::SetPopupActive(FALSE);
  return created;
}

// ---- Keys and characters

void CGXBCurrencyEdit::OnChar(UINT ch) {
  const char c = static_cast<char>(ch);
  // With no separator configured, decimal holds a space, but the test below also requires a
  // nonzero separator, so a typed space is ignored.
  const char decimal = m_pFormat->m_cDecimalSep ? m_pFormat->m_cDecimalSep : ' ';
  // The separator key moves rather than inserts: the caret jumps past the separator, or past the
  // number. A '-' toggles the sign, digits are inserted, and any other character is ignored.
  if (c == decimal && m_pFormat->m_cDecimalSep) {
    if (HasSelection()) {
      m_nSelStart = -1, m_nSelEnd = 0;
      InvalidateEdit();
    }
    const CString text = WindowText();
    const int sep = m_pFormat->FindDecimalSeparator(text);
    int start = 0, end = -1;
    m_pFormat->FindNumber(text, start, end);
    SetCaretPosition(sep >= 0 ? sep + 1 : end + 1, FALSE);
  } else if (c == '-') {
    ToggleSign();
  } else if (c >= '0' && c <= '9') {
    const char text[2] = {c, '\0'};
    DoInsert(text);
  }
}

void CGXBCurrencyEdit::OnKeyDown(UINT key) {
  // Clipboard actions are posted so they run after the current key message.
  const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  switch (key) {
    case VK_DELETE:
      if (shift)
        PostMessage(WM_CUT);
      else
        DoDelete();
      break;
    case VK_BACK: DoBackspace(); break;
    // Navigation passes select TRUE, so holding Shift extends the selection.
    case VK_HOME: SetCaretPosition(0, TRUE); break;
    case VK_END: SetCaretPosition(WindowText().GetLength(), TRUE); break;
    case VK_LEFT: SetCaretPosition(m_nCaret - 1, TRUE); break;
    case VK_RIGHT: SetCaretPosition(m_nCaret + 1, TRUE); break;
    case VK_INSERT:
      if (ctrl)
        PostMessage(WM_COPY);
      else if (shift)
        PostMessage(WM_PASTE);
      else
        ToggleInsertMode();
      break;
    case 'C':
      if (ctrl) PostMessage(WM_COPY);
      break;
    case 'V':
      if (ctrl) PostMessage(WM_PASTE);
      break;
    case 'X':
      if (ctrl) PostMessage(WM_CUT);
      break;
    case 'Z':
      if (ctrl) PostMessage(WM_UNDO);
      break;
    case VK_F2:
      // F2 opens the calculator only when HasButtonBitmap reports true.
      if (HasButtonBitmap()) ShowCalculator();
      break;
    default: break;
  }
}

LRESULT CGXBCurrencyEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      // The base class creates the window first; the initial amount is then written raw so
      // creation does not parse it.
      const LRESULT result = CGXBDropEdit::WindowProc(message, wParam, lParam);
      CString text;
      m_pFormat->FormatValue(m_dValue, text, m_bNegative);
      SetWindowTextUnformatted(text);
      return result;
    }
    case WM_PAINT: OnPaint(); return 0;
    case WM_SETREDRAW:
      // Only m_bRedraw changes; no repaint follows.
      m_bRedraw = wParam != 0;
      return 0;
    case WM_SETFOCUS:
      DefWindowProc(message, wParam, lParam);
      CreateEditCaret(-1);
      // Focus selects the whole text, as WM_SETFOCUS does for a standard edit.
      SetSel(0, -1);
      NotifyParent(EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      DefWindowProc(message, wParam, lParam);
      ReleaseEditCaret();
      NotifyParent(EN_KILLFOCUS);
      return 0;
    // After handling, control falls through to the base class.
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam)); break;
    case WM_CHAR:
      OnChar(static_cast<UINT>(wParam));
      return DefWindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN: {
      const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      // Redraw is off around SetFocus, whose WM_SETFOCUS selects all, so no select-all paint
      // flashes before the click clears it.
      SendMessage(WM_SETREDRAW, FALSE);
      SetFocus();
      SendMessage(WM_SETREDRAW, TRUE);
      m_nSelStart = -1, m_nSelEnd = 0;
      InvalidateEdit();
      SetCaretPosition(CharFromPoint(pt), FALSE);
      m_bMouseSelecting = TRUE;
      // Capture keeps WM_MOUSEMOVE arriving while dragging outside the window.
      SetCapture();
      return DefWindowProc(message, wParam, lParam);
    }
    case WM_MOUSEMOVE:
      if (m_bMouseSelecting) SetCaretPosition(CharFromPoint(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))), TRUE);
      break;
    case WM_LBUTTONUP:
      if (m_bMouseSelecting) {
        m_bMouseSelecting = FALSE;
        ReleaseCapture();
        if (!HasSelection()) {
          int start = 0, end = -1;
          // A plain click that lands outside the number selects the whole text.
          if (m_pFormat->FindNumber(WindowText(), start, end) && (m_nCaret < start || m_nCaret > end)) SetSel(0, -1);
        }
      }
      break;
    case WM_LBUTTONDBLCLK:
      SetSel(0, -1);
      return DefWindowProc(message, wParam, lParam);
    // Arrows and characters come here instead of going to dialog navigation.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    // A null result means the stock GUI font is in use.
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_hFont);
    case WM_SETFONT:
      m_hFont = reinterpret_cast<HFONT>(wParam);
      // The low word of lParam asks for a repaint.
      if (LOWORD(lParam)) InvalidateEdit(TRUE);
      return 0;
    case WM_SETTEXT: return OnSetText(reinterpret_cast<LPCSTR>(lParam));
    case GX_WM_CALCULATOR_RESULT: {
      // The calculator shows the locale's decimal separator; the amount is read with this format's.
      CString text(reinterpret_cast<LPCSTR>(lParam));
      // A temporary calculator object supplies the separator; only its first occurrence is
      // replaced.
      const CString separator = CGXBCalculator().GetDecimalSeparator();
      const int at = separator.IsEmpty() ? -1 : text.Find(separator[0]);
      if (at >= 0) text.SetAt(at, m_pFormat->m_cDecimalSep ? m_pFormat->m_cDecimalSep : ' ');
      // Read-only still reports success, without any change.
      if (IsReadOnly()) return TRUE;
      const CString oldText = WindowText();
      // OnSetText parses directly and sends no notifications, so they are sent here when the text
      // changed.
      const LRESULT parsed = OnSetText(text);
      if (parsed && WindowText() != oldText) {
        NotifyParent(EN_UPDATE);
        NotifyParent(EN_CHANGE);
      }
      return parsed;
    }
    case EM_GETSEL: {
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(m_nSelStart);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(m_nSelEnd);
      // Values that do not fit in 16 bits make the result -1: no selection has start -1, which as
      // unsigned is far above 65535.
      if (static_cast<unsigned>(m_nSelStart) >= 65535u || static_cast<unsigned>(m_nSelEnd) >= 65535u) return -1;
      return MAKELONG(m_nSelStart, m_nSelEnd);
    }
    // Uses the same -1/0 and 0/-1 conventions as SetSel.
    case EM_SETSEL: SetSel(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case EM_CANUNDO: return m_bCanUndo;
    case EM_EMPTYUNDOBUFFER: m_bCanUndo = FALSE; return 0;
    case EM_UNDO:
    case WM_UNDO: OnEditUndo(); return 0;
    case WM_CUT: OnEditCut(); return 0;
    case WM_COPY: OnEditCopy(); return 0;
    case WM_PASTE: OnEditPaste(); return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kIdEditUndo: OnEditUndo(); return 0;
        case kIdEditCut: OnEditCut(); return 0;
        case kIdEditCopy: OnEditCopy(); return 0;
        case kIdEditPaste: OnEditPaste(); return 0;
        case kIdEditClear: OnEditClear(); return 0;
        case kIdEditSelectAll: OnEditSelectAll(); return 0;
        default: break;
      }
      break;
    case EM_SETREADONLY:
      // The style changes only when it differs; the result is always TRUE.
      if ((wParam != 0) != (IsReadOnly() != FALSE)) SetReadOnly(wParam != 0);
      return TRUE;
    case EM_SETMARGINS:
      // EC_USEFONTINFO sets both bits too: it is tested first.
      if (wParam == EC_USEFONTINFO) {
        CClientDC dc(this);
        const HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(CurrentFont()));
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
        // Both margins become the font's average character width.
        m_nLeftMarginPx = m_nRightMarginPx = tm.tmAveCharWidth;
      } else {
        // Left comes from the low word and right from the high word, each only when its flag is
        // set.
        if (wParam & EC_LEFTMARGIN) m_nLeftMarginPx = LOWORD(lParam);
        if (wParam & EC_RIGHTMARGIN) m_nRightMarginPx = HIWORD(lParam);
      }
      return 0;
    case WM_RBUTTONUP:
      OnRButtonUp(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      // The menu has already been tracked and destroyed when the default procedure runs.
      return DefWindowProc(message, wParam, lParam);
    case WM_SYSKEYDOWN:
      if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
        CRect client;
        GetClientRect(&client);
        // Shift+F10 opens the context menu at the client centre; Alt+Backspace posts undo.
        PostMessage(WM_RBUTTONUP, 0, MAKELPARAM(client.Width() / 2, client.Height() / 2));
      } else if (wParam == VK_BACK) {
        PostMessage(WM_UNDO);
      }
      break;
    default: break;
  }
  // Every message that breaks out of the switch also reaches the base class.
  return CGXBDropEdit::WindowProc(message, wParam, lParam);
}
