/*
 * Implements a date and time edit window that splits a format string into a row of gadgets:
 * literal text, numeric fields and name lists, plus optional drop-down and spin gadgets kept at
 * the right edge. m_value holds the single stored date, and ApplyDateTime copies its changed parts
 * into the field gadgets. Gadget notifications flow back through OnGadgetNotify and ChangeField,
 * which build a candidate date, clamp it to the validation range or refuse it, then commit it and
 * notify the parent. All gadgets share one array, with the fixed ones at indices below m_nFixed,
 * and field gadgets are placed in content coordinates scrolled by m_nScroll. Gadgets are built in
 * Create and rebuilt once the window exists whenever the format, the no-edit mask or the system
 * settings change.
 */
#include "grid/extras/CGXBDateTimeCtrl.h"

#include <algorithm>
#include <cstdlib>

#include "grid/core/CGXSysColorTable.h"
#include "grid/extras/CGXBCalendar.h"
#include "grid/extras/GXExtras.h"
#include "grid/extras/GXThemeOwner.h"
#include "platform/base/LocaleTable.h"
#include "platform/base/OleDate.h"
#include "platform/base/StringApi.h"
#include "platform/framework/CPaintDC.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"

IMPLEMENT_DYNAMIC(CGXBDateTimeCtrl, CWnd)

namespace {

// Broken-out fields of a COleDateTime; weekday keeps COleDateTime's numbering, where 1 is Sunday.
struct Parts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, weekday = 0;
};

// Fails on an invalid status or a negative year, so callers can treat a true result as a usable
// set of parts.
bool Split(const COleDateTime& value, Parts& p) {
  if (value.GetStatus() != COleDateTime::valid) return false;
  p = {value.GetYear(), value.GetMonth(), value.GetDay(), value.GetHour(), value.GetMinute(), value.GetSecond(),
       value.GetDayOfWeek()};
  return p.year >= 0;
}

// The result has an invalid status when the parts name no real date, such as day 31 in a 30-day
// month. ChangeField and Validate rely on that to detect overflow.
COleDateTime Build(const Parts& p) {
  COleDateTime out;
  out.SetDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second);
  return out;
}

// Reads a string from the user's default locale into a 256-byte buffer. When the call fails, the
// result is an empty string rather than an error.
CString LocaleText(LCTYPE type) {
  char buffer[256] = {0};
  if (GetLocaleInfo(GetUserDefaultLCID(), type, buffer, sizeof buffer) <= 0) return CString();
  return CString(buffer);
}

// Modulo that never returns a negative value. For example, Wrap(-1, 24) = ((-1 % 24) + 24) % 24 =
// 23, so stepping down from hour 0 gives 23.
int Wrap(int value, int count) { return ((value % count) + count) % count; }

}  // namespace

// The control starts at the current time, with row colours taken from the system window colours.
CGXBDateTimeCtrl::CGXBDateTimeCtrl() : m_value(COleDateTime::GetCurrentTime()) {
  m_crRowText = CGXSysColorTable::GetColor(COLOR_WINDOWTEXT);
  m_crRowBack = CGXSysColorTable::GetColor(COLOR_WINDOW);
  m_crBack = m_crRowBack;
}

// The control owns every gadget in m_gadgets, fixed ones included, and deletes them here after the
// popup and the window are gone.
CGXBDateTimeCtrl::~CGXBDateTimeCtrl() {
  DeletePopupCalendar();
  if (m_hWnd) DestroyWindow();
  for (int i = 0; i < GetGadgetCount(); ++i) delete GetGadget(i);
  m_gadgets.RemoveAll();
}

// Font selection: the parent's font when it reports one, otherwise the stock system font.
BOOL CGXBDateTimeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  LPCSTR cls = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW));
  if (!CreateEx(0, cls, "", style | WS_CHILD, rect, parent, id)) return FALSE;
  HFONT font = parent ? reinterpret_cast<HFONT>(parent->SendMessage(WM_GETFONT)) : nullptr;
  m_hFont = font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  // Fixed gadgets are added only when none exist yet, so calling Create again does not duplicate
  // them. The drop-down is added first, which places it at index 0, and LayoutGadgets puts index 0
  // at the far right with the spin gadget to its left.
  if (m_nFixed == 0) {
    if (style & kDropDown) {
      auto* button = new CGXBDTButtonGadget;
      button->Init(this, m_nArrowBitmap, GXDT_DROPDOWN);
      button->SetFlags(button->GetFlags() | CGXBDTGadget::kFixed);
      m_gadgets.Add(button);
      ++m_nFixed;
    }
    if (style & kSpin) {
      auto* spin = new CGXBDTSpinGadget;
      spin->SetOwner(this);
      spin->SetFieldId(GXDT_SPIN);
      spin->SetFlags(spin->GetFlags() | CGXBDTGadget::kFixed);
      m_gadgets.Add(spin);
      ++m_nFixed;
    }
  }
  // Starts at the first slot after the fixed gadgets; BuildGadgets moves it on to the first
  // editable field if that slot cannot be edited.
  m_nCurrent = m_nFixed;
  DeleteFieldGadgets();
  BuildGadgets();
  LayoutGadgets();
  return TRUE;
}

// ---- Value and range

BOOL CGXBDateTimeCtrl::SetDateTime(const COleDateTime& value) {
  // An invalid date is refused. A valid one is stored as given, and this path does not check it
  // against the validation range.
  if (value.GetStatus() != COleDateTime::valid) return FALSE;
  if (m_hWnd)
    ApplyDateTime(value);
  else
    m_value = value;
  return TRUE;
}

// Compares the old and new values part by part, so that only gadgets whose part changed are
// refreshed. If either value cannot be split, the mask 0xFFFF is used instead.
void CGXBDateTimeCtrl::ApplyDateTime(const COleDateTime& value) {
  Parts a, b;
  UINT mask = 0xFFFF;
  if (Split(m_value, a) && Split(value, b)) {
    mask = 0;
    if (a.hour != b.hour) mask |= GXDT_HOUR12 | GXDT_HOUR24 | GXDT_AMPM;
    if (a.minute != b.minute) mask |= GXDT_MINUTE;
    if (a.second != b.second) mask |= GXDT_SECOND;
    if (a.day != b.day) mask |= GXDT_DAY;
    if (a.weekday != b.weekday) mask |= GXDT_WEEKDAY;
    if (a.month != b.month) mask |= GXDT_MONTH | GXDT_MONTHNAME;
    if (a.year != b.year) mask |= GXDT_YEAR2 | GXDT_YEAR4;
  }
  m_value = value;
  UpdateGadgets(mask);
}

// Recomputes m_bPM from the hour, then loads each field gadget whose id bit is in the mask.
// Literal gadgets have id 0 or less and are skipped.
void CGXBDateTimeCtrl::UpdateGadgets(UINT mask) {
  Parts p;
  if (!Split(m_value, p)) return;
  m_bPM = p.hour >= 12;
  for (int i = m_nFixed; i < GetGadgetCount(); ++i) {
    CGXBDTGadget* g = GetGadget(i);
    const int id = g->GetFieldId();
    if (id <= 0 || !(static_cast<UINT>(id) & mask)) continue;
    int v = 0;
    switch (id) {
      case GXDT_DAY: v = p.day; break;
      // Converts to a 12-hour clock: hour 0 shows 12, hour 13 shows 1, and hour 12 shows 12.
      case GXDT_HOUR12: v = p.hour % 12 == 0 ? 12 : p.hour % 12; break;
      case GXDT_HOUR24: v = p.hour; break;
      case GXDT_MINUTE: v = p.minute; break;
      case GXDT_SECOND: v = p.second; break;
      case GXDT_AMPM: v = m_bPM ? 1 : 0; break;
      // List gadgets are indexed from 0, so weekday 1 (Sunday) becomes entry 0 and month 1 becomes
      // entry 0 in the month-name case.
      case GXDT_WEEKDAY: v = p.weekday - 1; break;
      case GXDT_MONTH: v = p.month; break;
      case GXDT_MONTHNAME: v = p.month - 1; break;
      case GXDT_YEAR2: v = p.year % 100; break;
      case GXDT_YEAR4: v = p.year; break;
      default: continue;
    }
    g->SetValue(v, m_hWnd != nullptr);
  }
}

// Projects a value onto the part the range compares. Mode 1 keeps only the time, placed on the
// 1899-12-30 day that TakeRange also uses. Other modes below 3 keep only the date at midnight, and
// mode 3 keeps the whole value.
COleDateTime CGXBDateTimeCtrl::Reduced(const COleDateTime& value) const {
  Parts p;
  if (m_nValidationMode == 3 || !Split(value, p)) return value;
  if (m_nValidationMode == 1) return COleDateTime(1899, 12, 30, p.hour, p.minute, p.second);
  return COleDateTime(p.year, p.month, p.day, 0, 0, 0);
}

// Mode 0 accepts everything. Otherwise a reduced value outside [m_min, m_max] still passes when
// its distance to the nearer bound rounds to 0 seconds. For example, 0.4 s past m_max rounds to 0
// and is accepted, while 0.6 s rounds to 1 and is refused.
BOOL CGXBDateTimeCtrl::IsInRange(const COleDateTime& value) const {
  if (m_nValidationMode == 0) return TRUE;
  const COleDateTime r = Reduced(value);
  if (r.GetStatus() != COleDateTime::valid) return FALSE;
  if (r >= m_min && r <= m_max) return TRUE;
  const double distance = r < m_min ? (m_min - r).GetTotalSeconds() : (r - m_max).GetTotalSeconds();
  return static_cast<long long>(std::abs(distance) + 0.5) == 0;
}

// Tries to pull an out-of-range value onto the nearer bound. Level 0 only accepts values already
// in range. Level -1 copies every field from the bound. Levels 1 to 5 first require that the
// reduced value and the bound agree on all fields above the level, then copy the fields at and
// below it.
BOOL CGXBDateTimeCtrl::Validate(COleDateTime& value, int level) {
  if (value.GetStatus() != COleDateTime::valid) return FALSE;
  if (m_nValidationMode == 0 || IsInRange(value)) return TRUE;
  const COleDateTime reduced = Reduced(value);
  const COleDateTime& bound = reduced < m_min ? m_min : m_max;
  // Levels outside -1..5, and level 0 for an out-of-range value, are refused without any change.
  if (level == 0 || level < -1 || level > 5) return FALSE;
  Parts r, b, v;
  if (!Split(reduced, r) || !Split(bound, b) || !Split(value, v)) return FALSE;
  // agrees[n] is true when every field above level n matches the bound. For example, agrees[2]
  // compares hour, day, month and year.
  const bool agrees[6] = {true,
                          r.minute == b.minute && r.hour == b.hour && r.day == b.day && r.month == b.month &&
                              r.year == b.year,
                          r.hour == b.hour && r.day == b.day && r.month == b.month && r.year == b.year,
                          r.day == b.day && r.month == b.month && r.year == b.year,
                          r.month == b.month && r.year == b.year,
                          r.year == b.year};
  if (level > 0 && !agrees[level]) return FALSE;
  // The fields at and below the level come from the bound; a range of times only keeps the value's date and
  // a range of dates only its time.
  const bool dates = m_nValidationMode != 1, times = m_nValidationMode != 2;
  // Worked example in time mode with a maximum of 14:30:00. The value 14:29:50 stepped to 14:30:50
  // by the minute field arrives with level 1. Hour and minute agree with the bound, so the second
  // is copied and 14:30:00 is accepted.
  const int depth = level == -1 ? 6 : level;
  if (times && depth >= 1) v.second = b.second;
  if (times && depth >= 2) v.minute = b.minute;
  if (times && depth >= 3) v.hour = b.hour;
  if (dates && depth >= 4) v.day = b.day;
  if (dates && depth >= 5) v.month = b.month;
  if (dates && depth >= 6) v.year = b.year;
  const COleDateTime rebuilt = Build(v);
  if (rebuilt.GetStatus() != COleDateTime::valid || !IsInRange(rebuilt)) return FALSE;
  value = rebuilt;
  return TRUE;
}

// The old bounds and mode are saved so that a range which the current value cannot be clamped into
// leaves the control unchanged.
BOOL CGXBDateTimeCtrl::SetValidationRange(const COleDateTime& minimum, const COleDateTime& maximum, UINT mode) {
  const COleDateTime oldMin = m_min, oldMax = m_max;
  const UINT oldMode = m_nValidationMode;
  if (!TakeRange(minimum, maximum, mode)) return FALSE;
  COleDateTime value = m_value;
  // Level -1 clamps the current value fully to the nearer bound, within the fields the mode
  // compares. In mode 3, a value above the maximum becomes the maximum itself.
  if (!Validate(value, -1)) {
    m_min = oldMin, m_max = oldMax, m_nValidationMode = oldMode;
    return FALSE;
  }
  if (m_hWnd)
    ApplyDateTime(value);
  else
    m_value = value;
  return TRUE;
}

// Mode 1 moves both bounds onto 1899-12-30 so that only their times are compared. Mode 2 drops
// their times to midnight. Any other mode stores the bounds unchanged.
BOOL CGXBDateTimeCtrl::TakeRange(const COleDateTime& minimum, const COleDateTime& maximum, UINT mode) {
  if (minimum.GetStatus() != COleDateTime::valid || maximum.GetStatus() != COleDateTime::valid || maximum < minimum)
    return FALSE;
  COleDateTime lo = minimum, hi = maximum;
  Parts a, b;
  Split(lo, a), Split(hi, b);
  if (mode == 1) {
    lo = COleDateTime(1899, 12, 30, a.hour, a.minute, a.second);
    hi = COleDateTime(1899, 12, 30, b.hour, b.minute, b.second);
  } else if (mode == 2) {
    lo = COleDateTime(a.year, a.month, a.day, 0, 0, 0);
    hi = COleDateTime(b.year, b.month, b.day, 0, 0, 0);
  }
  // Times alone can come out in the wrong order (18:00 on one day to 8:00 on the next): refused.
  if (lo.GetStatus() != COleDateTime::valid || hi.GetStatus() != COleDateTime::valid || hi < lo) return FALSE;
  m_min = lo, m_max = hi, m_nValidationMode = mode;
  return TRUE;
}

// Called with the candidate value just before ChangeField and the calendar path commit it; both
// give up when it returns FALSE. This implementation always allows the change.
BOOL CGXBDateTimeCtrl::OnChanging(const COleDateTime&) { return TRUE; }

// Tells the parent about the change through WM_COMMAND with the control's id and GXDT_CHANGED.
// Nothing is sent when there is no window or the WS_EX_NOPARENTNOTIFY style is set.
void CGXBDateTimeCtrl::OnChanged() {
  if (!m_hWnd || (GetExStyle() & WS_EX_NOPARENTNOTIFY)) return;
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), GXDT_CHANGED), reinterpret_cast<LPARAM>(m_hWnd));
}

// Returns the century to add to a typed two-digit year. With kCenturyOfValue it comes from the
// stored year, so 1987 gives 1900.
int CGXBDateTimeCtrl::GetCentury(int twoDigitYear) {
  if (GetStyle() & kCenturyOfValue) {
    const int year = m_value.GetStatus() == COleDateTime::valid ? m_value.GetYear()
                                                                  : COleDateTime::GetCurrentTime().GetYear();
    return year / 100 * 100;
  }
  // Otherwise the user's date format decides. 1 January 1999 is formatted, its year text is
  // replaced by the typed digits, the text is parsed again, and the typed value is subtracted from
  // the parsed year. If the year text cannot be found or the parse fails, the result is 1900.
  CString text = COleDateTime(1999, 1, 1, 0, 0, 0).Format(VAR_DATEVALUEONLY, LANG_USER_DEFAULT);
  CString year;
  year.Format("%d", twoDigitYear);
  int at = text.Find("1999");
  int length = 4;
  if (at < 0) at = text.Find("99"), length = 2;
  if (at < 0) return 1900;
  text = text.Left(at) + year + text.Mid(at + length);
  COleDateTime parsed;
  if (!parsed.ParseDateTime(text, 0, LANG_USER_DEFAULT)) return 1900;
  return parsed.GetYear() - twoDigitYear;
}

// ---- Format and gadgets

void CGXBDateTimeCtrl::SetFormatType(int type) {
  // Clearing the custom text keeps FormatText from returning a stale pattern later.
  m_strCustomFormat.Empty();
  m_nFormatType = type;
  Rebuild();
}

void CGXBDateTimeCtrl::SetCustomFormat(const CString& format) {
  m_strCustomFormat = format;
  m_nFormatType = Custom;
  Rebuild();
}

// Each bit of the mask, such as kNoHour or kNoDay, makes the matching field gadgets read-only when
// they are rebuilt.
void CGXBDateTimeCtrl::SetNoEditFields(UINT mask) {
  m_nNoEdit = mask;
  Rebuild();
}

CString CGXBDateTimeCtrl::FormatText() const {
  switch (m_nFormatType) {
    case Custom: return m_strCustomFormat;
    case Time: return LocaleText(LOCALE_STIMEFORMAT);
    case ShortDate: return LocaleText(LOCALE_SSHORTDATE);
    case LongDate: return LocaleText(LOCALE_SLONGDATE);
    // The combined format is the short date, then a space, then the time format.
    case DateTime: return LocaleText(LOCALE_SSHORTDATE) + " " + LocaleText(LOCALE_STIMEFORMAT);
    default: return CString();
  }
}

// Works backwards so that RemoveAt never shifts an index still to be visited. Fixed gadgets below
// m_nFixed are kept.
void CGXBDateTimeCtrl::DeleteFieldGadgets() {
  for (int i = GetGadgetCount() - 1; i >= m_nFixed; --i) {
    delete GetGadget(i);
    m_gadgets.RemoveAt(i);
  }
}

// Any capture and the popup are cleared first, because they may point at gadgets about to be
// deleted. m_nCurrent is reset to 0, and BuildGadgets then moves it to the first editable field.
void CGXBDateTimeCtrl::Rebuild() {
  if (!m_hWnd) return;
  if (m_pCapture) ReleaseMouse(m_pCapture);
  DeletePopupCalendar();
  m_nCurrent = 0;
  m_nScroll = 0;
  DeleteFieldGadgets();
  BuildGadgets();
  LayoutGadgets();
  Invalidate();
}

// Scans the format. Quoted text and characters that are not pattern letters become static gadgets.
// A run of one pattern letter becomes one field gadget. Worked example: "dd/MMM/yyyy" gives a
// zero-padded 1..31 day field, "/", a month-name list, "/", and a 0..9999 year field.
void CGXBDateTimeCtrl::BuildGadgets() {
  const CString format = FormatText();
  m_bDateFormat = FALSE;
  CString literal;
  // Merges the pending literal characters into a single static gadget, so a separator like ", "
  // becomes one gadget rather than two.
  auto flush = [&] {
    if (literal.IsEmpty()) return;
    auto* g = new CGXBDTStaticGadget;
    g->Init(this, literal);
    m_gadgets.Add(g);
    literal.Empty();
  };
  auto numeric = [&](int lo, int hi, BOOL zeros, int id, UINT noEdit) {
    auto* g = new CGXBDTNumericGadget;
    g->Init(this, lo, hi, 0, zeros, id);
    if (m_nNoEdit & noEdit) g->SetFlags(g->GetFlags() & ~CGXBDTGadget::kEditable);
    m_gadgets.Add(g);
  };
  auto list = [&](const CStringArray& entries, int id, UINT noEdit) {
    auto* g = new CGXBDTListGadget;
    g->Init(this, entries, 0, id);
    if (m_nNoEdit & noEdit) g->SetFlags(g->GetFlags() & ~CGXBDTGadget::kEditable);
    m_gadgets.Add(g);
  };
  const int length = format.GetLength();
  for (int i = 0; i < length;) {
    const char c = format[i];
    // Quoted text becomes its own static gadget even when it is empty. An unclosed quote runs to
    // the end of the format.
    if (c == '\'' || c == '"') {
      const int end = format.Find(c, i + 1);
      const int stop = end < 0 ? length : end;
      flush();
      literal = format.Mid(i + 1, stop - i - 1);
      flush();
      i = stop + 1;
      continue;
    }
    // strchr also matches the string's terminating '\0', so the explicit test sends an embedded
    // NUL to the literal. A DBCS lead byte is kept together with its trail byte.
    if (!strchr("hHmstdMyg", c) || c == '\0') {
      const int n = (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < length) ? 2 : 1;
      literal += format.Mid(i, n);
      i += n;
      continue;
    }
    int repeat = 1;
    while (i + repeat < length && format[i + repeat] == c) ++repeat;
    i += repeat;
    // 'g' marks the format as containing a date but adds no gadget.
    if (c == 'd' || c == 'M' || c == 'y' || c == 'g') m_bDateFormat = TRUE;
    if (c == 'g') continue;  // the era is not shown
    flush();
    switch (c) {
      case 'h': numeric(1, 12, repeat >= 2, GXDT_HOUR12, kNoHour); break;
      case 'H': numeric(0, 23, repeat >= 2, GXDT_HOUR24, kNoHour); break;
      case 'm': numeric(0, 59, repeat >= 2, GXDT_MINUTE, kNoMinute); break;
      case 's': numeric(0, 59, repeat >= 2, GXDT_SECOND, kNoSecond); break;
      case 't': {
        CStringArray entries;
        for (LCTYPE type : {LOCALE_S1159, LOCALE_S2359}) {
          const CString text = LocaleText(type);
          // A single 't' shows only the first letter of the AM/PM strings, and "tt" shows them in
          // full. Both states are tied to the hour's no-edit bit.
          entries.Add(repeat == 1 ? text.Left(1) : text);
        }
        list(entries, GXDT_AMPM, kNoHour);
        break;
      }
      case 'd':
        // "d" and "dd" are numeric days, with "dd" zero-padded. "ddd" uses short weekday names and
        // "dddd" or longer uses full names; the same counts apply to 'M'.
        if (repeat <= 2) {
          numeric(1, 31, repeat == 2, GXDT_DAY, kNoDay);
        } else {
          CStringArray entries;
          for (int day = 1; day <= 7; ++day) {
            CString name;
            CGXBCalendar::GetLocaleDayName(name, day, repeat >= 4);
            entries.Add(name);
          }
          list(entries, GXDT_WEEKDAY, kNoDay);
        }
        break;
      case 'M':
        if (repeat <= 2) {
          numeric(1, 12, repeat == 2, GXDT_MONTH, kNoMonth);
        } else {
          CStringArray entries;
          for (int month = 1; month <= 12; ++month) {
            CString name;
            CGXBCalendar::GetLocaleMonthName(name, month, repeat >= 4);
            entries.Add(name);
          }
          list(entries, GXDT_MONTHNAME, kNoMonth);
        }
        break;
      case 'y':
        // "y" and "yy" edit a two-digit year. Any longer run edits the full year without padding.
        if (repeat <= 2)
          numeric(0, 99, repeat == 2, GXDT_YEAR2, kNoYear);
        else
          numeric(0, 9999, FALSE, GXDT_YEAR4, kNoYear);
        break;
      default: break;
    }
  }
  flush();
  // Fills every new gadget from m_value, then makes sure the current index points at an editable
  // field gadget. If none exists, it falls back to m_nFixed.
  UpdateGadgets(0xFFFF);
  if (m_nCurrent < m_nFixed || m_nCurrent >= GetGadgetCount() || !GetGadget(m_nCurrent)->IsEditable()) {
    const int first = FirstEditable();
    m_nCurrent = first >= 0 ? first : m_nFixed;
  }
}

// Returns null when the index lies on a fixed gadget or past the end, so fixed gadgets are never
// the current field.
CGXBDTGadget* CGXBDateTimeCtrl::CurrentGadget() const {
  return m_nCurrent >= m_nFixed && m_nCurrent < GetGadgetCount() ? GetGadget(m_nCurrent) : nullptr;
}

// Both searches stay inside the field range [m_nFixed, count) and return -1 when no editable
// gadget lies in that direction.
int CGXBDateTimeCtrl::NextEditable(int from) const {
  for (int i = std::max(from + 1, m_nFixed); i < GetGadgetCount(); ++i)
    if (GetGadget(i)->IsEditable()) return i;
  return -1;
}

int CGXBDateTimeCtrl::PrevEditable(int from) const {
  for (int i = std::min(from - 1, GetGadgetCount() - 1); i >= m_nFixed; --i)
    if (GetGadget(i)->IsEditable()) return i;
  return -1;
}

// Out-of-range indices are ignored. The old gadget is deactivated only when the selection really
// moves, and the new one is activated only on request. The view then scrolls to show it.
void CGXBDateTimeCtrl::SetCurrentGadget(int index, BOOL activate) {
  if (index < m_nFixed || index >= GetGadgetCount()) return;
  if (CGXBDTGadget* old = CurrentGadget(); old && index != m_nCurrent) old->SetActive(FALSE);
  m_nCurrent = index;
  if (activate) GetGadget(index)->SetActive(TRUE);
  MakeCurrentVisible();
}

// Field gadgets are placed left to right from x = 1 in unscrolled content coordinates. Fixed
// gadgets are stacked leftwards from the client's right edge, and their total width is kept in
// m_nFixedWidth for scrolling.
void CGXBDateTimeCtrl::LayoutGadgets() {
  if (!m_hWnd) return;
  CClientDC dc(this);
  const HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(m_hFont ? m_hFont : GetStockObject(SYSTEM_FONT)));
  CRect client;
  GetClientRect(&client);
  int x = 1;
  for (int i = m_nFixed; i < GetGadgetCount(); ++i) {
    CGXBDTGadget* g = GetGadget(i);
    g->CalcSize(dc);
    const int w = g->GetRect().Width();
    // A height of -1 from CalcSize means the gadget fills the client height.
    const int h = g->GetRect().Height() == -1 ? client.Height() : g->GetRect().Height();
    g->SetRect(CRect(x, 1, x + w, 1 + h));
    x += w;
  }
  int right = client.right;
  m_nFixedWidth = 0;
  for (int i = 0; i < m_nFixed; ++i) {
    CGXBDTGadget* g = GetGadget(i);
    g->CalcSize(dc);
    const int w = g->GetRect().Width();
    const int h = g->GetRect().Height() == -1 ? client.Height() : g->GetRect().Height();
    g->SetRect(CRect(right - w, 0, right, h));
    right -= w;
    m_nFixedWidth += w;
  }
  dc.SelectObject(old);
  MakeCurrentVisible();
}

// The visible span in content coordinates excludes the fixed gadgets' width. Example: a client 100
// wide, fixed width 20 and scroll 0 show 1..79, so a field at 70..90 raises m_nScroll by 90 - 79 =
// 11.
void CGXBDateTimeCtrl::MakeCurrentVisible() {
  CGXBDTGadget* g = CurrentGadget();
  if (!g || !m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  const int left = client.left + 1 + m_nScroll, right = client.right - 1 - m_nFixedWidth + m_nScroll;
  const CRect& r = g->GetRect();
  if (r.left >= left && r.right <= right) return;
  if (r.left < left) {
    m_nScroll = r.left;
  } else {
    m_nScroll += r.right - right;
    // A field wider than the view keeps its left edge visible rather than its right.
    if (r.left < client.left + 1 + m_nScroll) m_nScroll = r.left;
  }
  Invalidate();
}

// Fixed gadgets are hit-tested by their rectangle. Field gadgets are tested by x only, in content
// coordinates: the first clickable one whose right edge reaches the point wins. A click past all
// of them selects the last clickable one, and -1 means none is clickable.
int CGXBDateTimeCtrl::GadgetAt(CPoint point) const {
  for (int i = 0; i < m_nFixed; ++i) {
    const CGXBDTGadget* g = GetGadget(i);
    if ((g->IsEditable() || g->TakesMouse()) && g->GetRect().PtInRect(point)) return i;
  }
  int last = -1;
  for (int i = m_nFixed; i < GetGadgetCount(); ++i) {
    const CGXBDTGadget* g = GetGadget(i);
    if (!(g->IsEditable() || g->TakesMouse())) continue;
    if (g->GetRect().right >= point.x + m_nScroll) return i;
    last = i;
  }
  return last;
}

// Field rectangles are moved into client coordinates by subtracting the scroll. The background is
// not erased because Paint fills it itself.
void CGXBDateTimeCtrl::InvalidateGadget(CGXBDTGadget* gadget, BOOL now) {
  if (!m_hWnd) return;
  CRect r = gadget->GetRect();
  if (!gadget->IsFixed()) r.OffsetRect(-m_nScroll, 0);
  InvalidateRect(&r, FALSE);
  if (now) UpdateWindow();
}

void CGXBDateTimeCtrl::CaptureMouse(CGXBDTGadget* gadget) {
  m_pCapture = gadget;
  if (m_hWnd) SetCapture();
}

// Only the gadget that holds the capture can release it, so a stale release from another gadget
// does nothing.
void CGXBDateTimeCtrl::ReleaseMouse(CGXBDTGadget* gadget) {
  if (m_pCapture != gadget) return;
  m_pCapture = nullptr;
  if (m_hWnd && ::GetCapture() == m_hWnd) ReleaseCapture();
}

// ---- Changes

BOOL CGXBDateTimeCtrl::OnGadgetNotify(UINT code, int fieldId, int value) {
  // Sets or clears the typing bit in m_nState according to value.
  if (code == GXDT_TYPING) {
    value ? m_nState |= kTyping : m_nState &= ~kTyping;
    return TRUE;
  }
  // In fast-input mode, a completed field moves the caret to the next editable field, activating
  // it only when the control has focus.
  if (code == GXDT_COMPLETE && IsFastInput()) {
    const int next = NextEditable(m_nCurrent);
    if (next >= 0) SetCurrentGadget(next, ::GetFocus() == m_hWnd);
    return TRUE;
  }
  // A spin notification changes whichever field is current. Other notifications carry their own
  // field id.
  if (fieldId == GXDT_DROPDOWN) return code == GXDT_CLICKED ? PopupCalendar(0, 0, 0) : FALSE;
  if (fieldId == GXDT_SPIN) {
    const CGXBDTGadget* current = CurrentGadget();
    return current && current->GetFieldId() > 0 ? ChangeField(code, current->GetFieldId(), value) : FALSE;
  }
  return ChangeField(code, fieldId, value);
}

// Builds the candidate date from the current parts and the field operation, then validates it with
// a level that matches the field: seconds 0, minutes 1, hours and AM/PM 2, days 3, months 4, years
// 5. GXDT_FIRST and GXDT_LAST raise the level by one, except for years and AM/PM.
BOOL CGXBDateTimeCtrl::ChangeField(UINT code, int fieldId, int value) {
  RefreshRange();
  Parts p;
  if (!Split(m_value, p)) return FALSE;
  COleDateTime next;
  bool dateChanged = false, direct = false;
  int level = 0;
  const bool up = code == GXDT_UP || code == GXDT_UP_STEP, down = code == GXDT_DOWN || code == GXDT_DOWN_STEP;
  const bool set = code == GXDT_ACCEPTS || code == GXDT_SET;
  const int given = (code == GXDT_UP_STEP || code == GXDT_DOWN_STEP) ? value : 1;
  // Steps are capped at 2 for every field except the year, which uses the full amount. A step of 5
  // moves an hour by 2 but a year by 5.
  const int step = std::min(given, 2);
  switch (fieldId) {
    case GXDT_HOUR12:
    case GXDT_HOUR24:
      level = (code == GXDT_FIRST || code == GXDT_LAST) ? 3 : 2;
      if (up) p.hour = Wrap(p.hour + step, 24);
      if (down) p.hour = Wrap(p.hour - step, 24);
      if (set) {
        if (fieldId == GXDT_HOUR24) {
          if (value < 0 || value > 23) return FALSE;
          p.hour = value;
        } else {
          if (value < 1 || value > 12) return FALSE;
          // Keeps the half of the day: typing 12 gives hour 0 in the morning and hour 12 in the
          // afternoon, and 3 in the afternoon gives 15.
          p.hour = value % 12 + (p.hour >= 12 ? 12 : 0);
        }
      }
      if (code == GXDT_FIRST) p.hour = 0;
      if (code == GXDT_LAST) p.hour = 23;
      break;
    case GXDT_MINUTE:
    case GXDT_SECOND: {
      int& part = fieldId == GXDT_MINUTE ? p.minute : p.second;
      level = (fieldId == GXDT_MINUTE ? 1 : 0) + ((code == GXDT_FIRST || code == GXDT_LAST) ? 1 : 0);
      if (up) part = Wrap(part + step, 60);
      if (down) part = Wrap(part - step, 60);
      if (set) {
        if (value < 0 || value > 59) return FALSE;
        part = value;
      }
      if (code == GXDT_FIRST) part = 0;
      if (code == GXDT_LAST) part = 59;
      break;
    }
    case GXDT_AMPM:
      level = 2;
      // Up and down both toggle between the halves of the day by adding 12 hours modulo 24.
      if (up || down) p.hour = Wrap(p.hour + 12, 24);
      if (set) {
        if (value != 0 && value != 1) return FALSE;
        if (value == 1 && p.hour < 12) p.hour += 12;
        if (value == 0 && p.hour >= 12) p.hour -= 12;
      }
      if (code == GXDT_FIRST && p.hour >= 12) p.hour -= 12;
      if (code == GXDT_LAST && p.hour < 12) p.hour += 12;
      break;
    case GXDT_DAY:
    case GXDT_WEEKDAY: {
      level = (code == GXDT_FIRST || code == GXDT_LAST) ? 4 : 3;
      dateChanged = true;
      if (up) {
        p.day += step;
        // Stepping past the month's last day wraps to day 1. Stepping below 1 goes to 31, and the
        // trim loop below then lowers it to the month's real last day, such as 30.
        if (Build(p).GetStatus() != COleDateTime::valid) p.day = 1;
      }
      if (down) {
        p.day -= step;
        if (p.day < 1) p.day = 31;
      }
      if (fieldId == GXDT_DAY) {
        if (set) {
          p.day = value;
          if (Build(p).GetStatus() != COleDateTime::valid) return FALSE;
        }
        if (code == GXDT_FIRST) p.day = 1;
        if (code == GXDT_LAST) p.day = 31;
      } else if (set || code == GXDT_FIRST || code == GXDT_LAST) {
        // The weekday moves the date within its week (Sunday first).
        if (set && (value < 0 || value > 6)) return FALSE;
        const int target = set ? value : code == GXDT_FIRST ? 0 : 6;
        // Example: Wednesday is weekday 4, which is index 3. Choosing index 0 adds -3 days and
        // lands on the Sunday of the same week, keeping the time.
        next = m_value + COleDateTimeSpan(target - (p.weekday - 1), 0, 0, 0);
        direct = true;
        dateChanged = false;
      }
      break;
    }
    case GXDT_MONTH:
    case GXDT_MONTHNAME:
      level = (code == GXDT_FIRST || code == GXDT_LAST) ? 5 : 4;
      dateChanged = true;
      if (up) p.month = p.month % 12 + 1;
      if (down) p.month = p.month == 1 ? 12 : p.month - 1;
      if (set) {
        const int month = fieldId == GXDT_MONTH ? value : value + 1;
        if (month < 1 || month > 12) return FALSE;
        p.month = month;
      }
      if (code == GXDT_FIRST) p.month = 1;
      if (code == GXDT_LAST) p.month = 12;
      break;
    case GXDT_YEAR2:
    case GXDT_YEAR4:
      level = 5;
      dateChanged = true;
      // Stepping is clamped to years 100..9999. A typed two-digit year gets the century from
      // GetCentury, and FIRST or LAST jump to the years of the range bounds.
      if (up) p.year = std::min(p.year + given, 9999);
      if (down) p.year = std::max(p.year - given, 100);
      if (set) p.year = fieldId == GXDT_YEAR4 ? value : value + GetCentury(value);
      if (code == GXDT_FIRST) p.year = m_min.GetYear();
      if (code == GXDT_LAST) p.year = m_max.GetYear();
      break;
    default: return FALSE;
  }
  if (!direct) {
    // A day the new month lacks is lowered to fit, except after a typed year: 29 February typed into a
    // year without it is refused (the date typed does not exist), never made the 28th without a word.
    const bool typedYear = set && (fieldId == GXDT_YEAR2 || fieldId == GXDT_YEAR4);
    if (dateChanged)
      while (p.day > (typedYear ? 29 : 28) && Build(p).GetStatus() != COleDateTime::valid) --p.day;
    next = Build(p);
  }
  if (next.GetStatus() != COleDateTime::valid) return FALSE;
  if (!Validate(next, level)) return FALSE;
  // GXDT_ACCEPTS asks only whether the value would be accepted. It returns after validation
  // without storing anything.
  if (code == GXDT_ACCEPTS) return TRUE;
  if (!OnChanging(next)) return FALSE;
  m_nState |= kModified;
  ApplyDateTime(next);
  OnChanged();
  if (m_hWnd) UpdateWindow();
  return TRUE;
}

// ---- Popup calendar

CGXBPopupCalendar* CGXBDateTimeCtrl::CreatePopupCalendar() {
  // The caller becomes responsible for the object through m_pPopup, and DeletePopupCalendar frees
  // it.
  m_pPopup = new CGXBPopupCalendar;
  return m_pPopup;
}

// m_pPopup is cleared before the window is destroyed, so any GX_WM_CAL_* message handled during
// DestroyWindow finds it null and returns early.
void CGXBDateTimeCtrl::DeletePopupCalendar() {
  CGXBPopupCalendar* popup = m_pPopup;
  m_pPopup = nullptr;
  if (!popup) return;
  if (popup->m_hWnd) popup->DestroyWindow();
  delete popup;
}

// Cancels any mouse operation in the current field, then replaces any existing popup with one
// showing and highlighting m_value below the control's window rectangle. If the window cannot be
// created, the popup is freed. The result is always TRUE.
BOOL CGXBDateTimeCtrl::PopupCalendar(UINT, int, int) {
  if (CGXBDTGadget* current = CurrentGadget()) current->OnCancelMode();
  gx::SetPopupActive(TRUE);
  DeletePopupCalendar();
  CGXBPopupCalendar* popup = CreatePopupCalendar();
  popup->SetDeactivateMode(2);
  popup->SetCalendarFlags(popup->GetCalendarFlags() | 0x1000200);
  popup->SetOtherMonthStyle(popup->GetOtherMonthStyle() | 0x102);
  popup->SetDisplayDate(m_value, FALSE);
  popup->HighlightDate(m_value, TRUE);
  CRect r;
  GetWindowRect(&r);
  if (!popup->CreatePopup(0x90040001, r, this)) DeletePopupCalendar();
  gx::SetPopupActive(FALSE);
  return TRUE;
}

// ---- Messages

void CGXBDateTimeCtrl::OnKeyDownMessage(UINT key) {
  // Left, Right and Tab move between editable fields. F4 opens the calendar only with the
  // drop-down style, and all other keys go to the current field.
  switch (key) {
    case VK_LEFT: {
      const int prev = PrevEditable(m_nCurrent);
      if (prev >= 0) SetCurrentGadget(prev);
      break;
    }
    case VK_RIGHT: {
      const int next = NextEditable(m_nCurrent);
      if (next >= 0) SetCurrentGadget(next);
      break;
    }
    case VK_F4:
      if (GetStyle() & kDropDown) PopupCalendar(0, 0, 0);
      break;
    case VK_TAB: {
      const int to = GetKeyState(VK_SHIFT) < 0 ? PrevEditable(m_nCurrent) : NextEditable(m_nCurrent);
      if (to >= 0) SetCurrentGadget(to);
      break;
    }
    default:
      if (CGXBDTGadget* g = CurrentGadget()) g->OnKeyDown(key);
      break;
  }
}

void CGXBDateTimeCtrl::OnCharMessage(UINT ch) {
  if (ch == '\t') return;
  // Typing the one-character separator that follows the current field, or a space before a blank
  // separator, jumps to the next editable field instead of reaching the gadget. With "d/M/y",
  // typing '/' after the day moves to the month.
  if (m_nCurrent + 1 < GetGadgetCount() && m_nCurrent >= m_nFixed) {
    const CGXBDTGadget* next = GetGadget(m_nCurrent + 1);
    if (next->GetFieldId() == GXDT_LITERAL) {
      CString text = next->GetText();
      text.Trim();
      if ((text.GetLength() == 1 && static_cast<unsigned char>(text[0]) == ch) || (text.IsEmpty() && ch == ' ')) {
        const int to = NextEditable(m_nCurrent);
        if (to >= 0) SetCurrentGadget(to);
        return;
      }
    }
  }
  if (CGXBDTGadget* g = CurrentGadget()) g->OnChar(ch);
}

// Focus that arrives by Tab starts at the first editable field, or at the last one with Shift.
// Other focus changes reactivate the field that was current before.
void CGXBDateTimeCtrl::OnSetFocusMessage() {
  if (GetGadgetCount() <= m_nFixed) return;
  if (GetKeyState(VK_TAB) < 0) {
    if (CGXBDTGadget* g = CurrentGadget()) g->SetActive(FALSE);
    const int to = GetKeyState(VK_SHIFT) < 0 ? LastEditable() : FirstEditable();
    if (to >= 0) SetCurrentGadget(to);
  } else if (CGXBDTGadget* g = CurrentGadget()) {
    g->SetActive(TRUE);
  }
}

void CGXBDateTimeCtrl::OnLButtonDownMessage(UINT flags, CPoint point) {
  const int hit = GadgetAt(point);
  if (hit < 0) return;
  CGXBDTGadget* g = GetGadget(hit);
  // Without focus, the field is selected without being activated, because the following SetFocus
  // reaches OnSetFocusMessage, which activates the current field.
  if (::GetFocus() != m_hWnd) {
    if (g->IsEditable() && !g->IsFixed()) {
      if (CGXBDTGadget* old = CurrentGadget()) old->SetActive(FALSE);
      m_nCurrent = hit;
      MakeCurrentVisible();
    }
    SetFocus();
  } else if (g->IsEditable() && !g->IsFixed() && hit != m_nCurrent) {
    SetCurrentGadget(hit);
  }
  // Field gadgets receive the click in content coordinates, with the scroll added back; fixed
  // gadgets receive client coordinates.
  if (g->TakesMouse()) g->OnLButtonDown(flags, g->IsFixed() ? point : CPoint(point.x + m_nScroll, point.y));
}

// Draws into an off-screen bitmap the size of the client and copies only the clip box to the
// screen. When the client is empty or the memory DC or bitmap cannot be made, it draws directly
// instead. A disabled control uses m_nDisabledColor as its background.
void CGXBDateTimeCtrl::Paint() {
  CPaintDC paint(this);
  m_crBack = IsWindowEnabled() ? CGXSysColorTable::GetColor(COLOR_WINDOW) : CGXSysColorTable::GetColor(m_nDisabledColor);
  CRect client;
  GetClientRect(&client);
  CRect clip;
  paint.GetClipBox(&clip);
  CDC memory;
  CBitmap bitmap;
  if (client.Width() > 0 && client.Height() > 0 && memory.CreateCompatibleDC(&paint) &&
      bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height())) {
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(&client, m_crBack);
    gx::ThemeOwnerScope owner(m_hWnd);
    Draw(memory);
    paint.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &memory, clip.left, clip.top, SRCCOPY);
    memory.SelectObject(old);
  } else {
    paint.FillSolidRect(&client, m_crBack);
    Draw(paint);
  }
}

// Fixed gadgets are drawn first and their rectangles are cut from the clip region, so scrolled
// fields cannot paint under them. RestoreDC undoes those clip changes. Field gadgets are drawn
// through a viewport shifted by -m_nScroll.
void CGXBDateTimeCtrl::Draw(CDC& dc) {
  const HGDIOBJ oldFont = dc.SelectObject(static_cast<HGDIOBJ>(m_hFont ? m_hFont : GetStockObject(SYSTEM_FONT)));
  const int saved = dc.SaveDC();
  for (int i = 0; i < m_nFixed; ++i) {
    CGXBDTGadget* g = GetGadget(i);
    CRect r = g->GetRect();
    if (!dc.RectVisible(&r)) continue;
    g->Draw(dc);
    dc.ExcludeClipRect(&r);
  }
  const CPoint origin = dc.SetViewportOrg(-m_nScroll, 0);
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc.SetTextColor(m_crRowText), oldBk = dc.SetBkColor(m_crRowBack);
  for (int i = m_nFixed; i < GetGadgetCount(); ++i) {
    CGXBDTGadget* g = GetGadget(i);
    CRect r = g->GetRect();
    if (dc.RectVisible(&r)) g->Draw(dc);
  }
  dc.SetBkColor(oldBk), dc.SetTextColor(oldText), dc.SetBkMode(oldMode);
  dc.SetViewportOrg(origin);
  dc.RestoreDC(saved);
  dc.SelectObject(oldFont);
}

LRESULT CGXBDateTimeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  // Keyboard input is ignored when there are no field gadgets. Mouse clicks still work then, so a
  // lone drop-down button stays usable.
  const bool hasFields = GetGadgetCount() > m_nFixed;
  switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_SETFOCUS: {
      // Default processing runs first so that the window already has focus when the current field
      // is activated.
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      OnSetFocusMessage();
      return result;
    }
    case WM_KILLFOCUS:
      if (CGXBDTGadget* g = CurrentGadget()) g->SetActive(FALSE);
      break;
    case WM_KEYDOWN:
      if (!hasFields) break;
      OnKeyDownMessage(static_cast<UINT>(wParam));
      return 0;
    case WM_SYSKEYDOWN:
      if (hasFields && wParam == VK_DOWN) {
        if (GetStyle() & kDropDown) PopupCalendar(0, 0, 0);
        return 0;
      }
      break;
    case WM_CHAR:
      if (!hasFields) break;
      OnCharMessage(static_cast<UINT>(wParam));
      return 0;
    // Asking for arrows, Tab and characters keeps the dialog manager from using them for its own
    // navigation, so Tab moves between fields.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
      if (GetGadgetCount() == 0) break;
      OnLButtonDownMessage(static_cast<UINT>(wParam), pt);
      return 0;
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_CANCELMODE:
      // While a gadget holds the capture, mouse-up, mouse-move and cancel-mode messages go only to
      // it, with coordinates converted just as for clicks.
      if (CGXBDTGadget* g = m_pCapture) {
        const CPoint at = g->IsFixed() ? pt : CPoint(pt.x + m_nScroll, pt.y);
        if (message == WM_LBUTTONUP) g->OnLButtonUp(static_cast<UINT>(wParam), at);
        if (message == WM_MOUSEMOVE) g->OnMouseMove(static_cast<UINT>(wParam), at);
        if (message == WM_CANCELMODE) g->OnCancelMode();
        return 0;
      }
      break;
    case WM_SIZE:
      LayoutGadgets();
      Invalidate();
      break;
    case WM_SETFONT:
      m_hFont = reinterpret_cast<HFONT>(wParam);
      LayoutGadgets();
      Invalidate();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_hFont);
    case WM_ENABLE: Invalidate(); break;
    case WM_SYSCOLORCHANGE:
      CGXSysColorTable::Refresh();
      for (int i = 0; i < GetGadgetCount(); ++i) GetGadget(i)->OnSysColorChange();
      break;
    case WM_SETTINGCHANGE: Rebuild(); return 0;
    case WM_DESTROY:
      if (m_pCapture) ReleaseMouse(m_pCapture);
      DeletePopupCalendar();
      m_nCurrent = m_nFixed;
      m_nScroll = 0;
      break;
    case WM_NCCALCSIZE:
      // The client edge takes 2 pixels on each side, matching the two 1-pixel 3D frames drawn in
      // WM_NCPAINT.
      if (GetExStyle() & WS_EX_CLIENTEDGE) {
        RECT& r = *reinterpret_cast<RECT*>(lParam);
        InflateRect(&r, -2, -2);
        return 0;
      }
      break;
    case WM_NCPAINT:
      if (GetExStyle() & WS_EX_CLIENTEDGE) {
        if (HDC hdc = GetDCEx(m_hWnd, nullptr, DCX_WINDOW | DCX_CACHE)) {
          CDC* dc = CDC::FromHandle(hdc);
          CRect r;
          GetWindowRect(&r);
          r.OffsetRect(-r.left, -r.top);
          dc->Draw3dRect(&r, CGXSysColorTable::GetColor(COLOR_BTNSHADOW), CGXSysColorTable::GetColor(COLOR_BTNHIGHLIGHT));
          r.DeflateRect(1, 1);
          dc->Draw3dRect(&r, CGXSysColorTable::GetColor(COLOR_3DDKSHADOW), CGXSysColorTable::GetColor(COLOR_BTNFACE));
          ::ReleaseDC(m_hWnd, hdc);
        }
        return 0;
      }
      break;
    // The calendar supplies only the date; the time is kept from m_value. The result is checked
    // against the range without clamping, and when it is refused the popup simply closes.
    case GX_WM_CAL_CHOSEN: {
      if (!m_pPopup) return 0;
      RefreshRange();
      const COleDateTime date = m_pPopup->GetHighlightedDate();
      Parts p;
      if (date.GetStatus() == COleDateTime::valid && Split(m_value, p)) {
        const COleDateTime next(date.GetYear(), date.GetMonth(), date.GetDay(), p.hour, p.minute, p.second);
        if (next.GetStatus() == COleDateTime::valid && IsInRange(next) && OnChanging(next)) {
          m_nState |= kModified;
          ApplyDateTime(next);
          OnChanged();
        }
      }
      DeletePopupCalendar();
      if (m_hWnd && IsWindowVisible()) SetFocus();
      return 0;
    }
    case GX_WM_CAL_CANCELLED:
      if (!m_pPopup) return 0;
      DeletePopupCalendar();
      if (m_hWnd && IsWindowVisible()) SetFocus();
      return 0;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
