// Index: creation and attributes; reading and storing values; binding, storing and validating; drawing;
// mouse and keys in the cell; the main window's messages while it edits; clipboard, find and replace.
//
// Call flow of an edit: InitForCell (format, value, range) -> a key, a typed character or a click starts
// editing (StartEditing / OnTextInput / ActivateAt) -> DrawCell shows the main window over the cell ->
// the window's gadgets change the value (OnChanging marks the control modified, OnChanged tells the grid)
// -> StoreValue writes the stored form through the grid.
#include "grid/extras/CGXDateTimeCtrl.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "grid/controls/GXCellNumbers.h"
#include "grid/core/CGXFindReplaceState.h"
#include "grid/core/CGXFlagScope.h"
#include "grid/core/CGXGridCore.h"
#include "grid/core/CGXRange.h"
#include "grid/core/CGXStylesMap.h"
#include "grid/core/CGXSysColorTable.h"
#include "grid/core/gxstrings.h"
#include "grid/extras/CGXBCalendar.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/StringApi.h"
#include "platform/gdi/CDC.h"

IMPLEMENT_DYNAMIC(CGXCaptiveDateTimeCtrl, CGXBDateTimeCtrl)
IMPLEMENT_DYNAMIC(CGXDateTimeCtrl, CGXBDateTimeCtrl)

const CGXControlClass CGXDateTimeCtrl::controlClassCGXDateTimeCtrl = {"CGXDateTimeCtrl", &CGXStatic::classCGXStatic};

namespace {

constexpr WORD kCheckListControl = 52542, kTabbedComboControl = 52541, kCheckBox3dControl = 52523;
constexpr WORD kTabKeyColumn = 51028, kTabTextColumn = 51029, kTabShowAllColumns = 51030;
constexpr UINT kNoEditChoices = 20060, kValidationChoices = 20061, kFormatTypeChoices = 20062;
constexpr UINT kFieldFlags = DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
const COleDateTime kDefaultMin(-657434.0), kDefaultMax(2958465.0);

// The whole text is a number (white space around it allowed), read by the grid's one reader of decimal numbers:
// "0x10", "inf" and "nan", which the C library reads as numbers, are none here as at every other door.
bool ReadsAsNumber(const CString& text, double& value) {
  bool whole = false;
  value = gx::DecimalNumber(text, &whole);
  return whole;
}

// How a value text reads as a whole, the one decision of every door to a cell's value (a value read, a text
// pasted, replaced, filled or set as the editor's text): a text that is a number as a whole is that DATE number
// (valid or not) before it is a date text, since the cell stores its value so ("%.13g"): 12:00 on 31 December
// 1899 is "1.5", which parses as 5 January of this year, 14:24 on 4 January 1900 "5.6" (5 June), and "-1.25"
// (6:00 on 29 December 1899) a day of this year too. Any other text, unless input as number, is a date in the
// user's locale, the DATE 0 as well ("12/30/1899", "0:00"). (A text given at a door is read in the cell's own
// format before this: ReadsInFormat.)
enum class WholeText { Other, Number, Date };

WholeText ReadWholeText(const CString& text, BOOL inputAsNumber, COleDateTime& out) {
  double number = 0;
  if (ReadsAsNumber(text, number)) {
    out = COleDateTime(number);
    return WholeText::Number;
  }
  if (!inputAsNumber && out.ParseDateTime(text, 0, LANG_USER_DEFAULT)) return WholeText::Date;
  return WholeText::Other;
}

bool IsDigits(const CString& text) {
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

bool IsField(const CGXBDTGadget* g) {
  return g->IsKindOf(RUNTIME_CLASS(CGXBDTNumericGadget)) || g->IsKindOf(RUNTIME_CLASS(CGXBDTListGadget));
}

// Gives a window's fields the tokens one by one, in the format's order. Two passes: a day refused in one month
// (29 before the month 2 of a leap year is set) is taken once the month is there. The tokens are taken whole or
// not at all: every token must be taken by its field in the last pass, when the other fields hold their tokens
// (a day the month lacks, such as 2/30, is refused, and no day is lowered to fit), a numeric field takes only
// digits ("2/30/2024" as one token is no month 2), and no token may be left over.
bool TakeFields(CGXBDateTimeCtrl& window, const std::vector<CString>& tokens) {
  bool all = true;
  size_t next = 0;
  for (int pass = 0; pass < 2; ++pass) {
    all = true;
    next = 0;
    for (int i = window.GetFixedCount(); i < window.GetGadgetCount() && next < tokens.size(); ++i) {
      CGXBDTGadget* g = window.GetGadget(i);
      if (!IsField(g)) continue;
      const CString& token = tokens[next++];
      BOOL taken = FALSE;
      if (auto* list = dynamic_cast<CGXBDTListGadget*>(g)) {
        // The first pass searches from the entry after the shown one; the second keeps the entry found.
        taken = list->FindEntry(token, list->GetValue() + (pass == 0 ? 1 : 0)) >= 0;
      } else if (IsDigits(token) && token.GetLength() <= 9) {
        taken = window.OnGadgetNotify(GXDT_SET, g->GetFieldId(), std::atoi(token));
      }
      all = all && taken;
    }
  }
  return all && next == tokens.size();
}

// The text without the white space around it (blanks, tabs, line ends): a line copied from a column or a
// terminal ends in line ends, which are no part of the value at any reader.
CString Trimmed(const CString& text) {
  int begin = 0, end = text.GetLength();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return begin == 0 && end == text.GetLength() ? text : text.Mid(begin, end - begin);
}

// A text as a format's text compares: white space around it dropped, numbers without their leading zeros,
// letters in upper case ("04/01/2024 12:00" and "4/1/2024 12:00" are one text of the format "d/M/yyyy H:mm").
CString Comparable(const CString& text) {
  const CString trimmed = Trimmed(text);
  const int end = trimmed.GetLength();
  CString out;
  bool inNumber = false;
  for (int i = 0; i < end; ++i) {
    const char c = trimmed[i];
    const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (digit && !inNumber && c == '0' && i + 1 < end && std::isdigit(static_cast<unsigned char>(trimmed[i + 1])))
      continue;
    inNumber = digit;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

COleDateTime Midnight(const COleDateTime& value) {
  return COleDateTime(value.GetYear(), value.GetMonth(), value.GetDay(), 0, 0, 0);
}

// The value of an empty cell: 0:00 of 30 December 1899 for a format without a date, else 0:00 today.
COleDateTime EmptyDefault(BOOL showsDate, int formatType) {
  if (formatType == CGXBDateTimeCtrl::Time || (formatType == CGXBDateTimeCtrl::Custom && !showsDate))
    return COleDateTime(1899, 12, 30, 0, 0, 0);
  return Midnight(COleDateTime::GetCurrentTime());
}

// The text's next run of digits or of letters from `at` (what lies between the runs is the format's literals);
// empty after the last one. Read one at a time: most texts a cell draws fail at their first run.
CString NextRun(const CString& text, int& at) {
  const int length = text.GetLength();
  const auto kind = [&](int i) {
    const auto c = static_cast<unsigned char>(text[i]);
    return std::isdigit(c) ? 1 : (std::isalpha(c) || c >= 0x80) ? 2 : 0;
  };
  while (at < length && kind(at) == 0) ++at;
  const int begin = at;
  for (const int first = at < length ? kind(at) : 0; at < length && kind(at) == first; ++at)
    if (IsDBCSLeadByte(static_cast<BYTE>(text[at])) && at + 1 < length) ++at;
  return text.Mid(begin, at - begin);
}

// The digits of a number without its leading zeros (at least one).
int SignificantDigits(const CString& digits) {
  int zeros = 0;
  while (zeros + 1 < digits.GetLength() && digits[zeros] == '0') ++zeros;
  return digits.GetLength() - zeros;
}

// The text's runs given to a window's fields one token a field, in the format's order. A run of digits over
// numeric fields that touch ("HHmm", "yyyyMMdd") is cut by their widths: a field with leading zeros takes its width
// ("MM" 2 digits), one without them ("H", "yyyy") what the others leave, so one such field at most (`cut` is
// set). FALSE: the runs do not fit the fields (a number longer than its field or on a named one, a run the
// widths do not cut).
bool FieldTokens(const CGXBDateTimeCtrl& window, const CString& text, std::vector<CString>& tokens, bool& cut) {
  const auto numeric = [&](int i) {
    return i < window.GetGadgetCount() ? dynamic_cast<CGXBDTNumericGadget*>(window.GetGadget(i)) : nullptr;
  };
  int field = window.GetFixedCount(), at = 0;
  for (CString run = NextRun(text, at); !run.IsEmpty(); run = NextRun(text, at)) {
    while (field < window.GetGadgetCount() && !IsField(window.GetGadget(field))) ++field;
    if (field >= window.GetGadgetCount()) return false;  // a run left over
    // Digits go to a numeric field, letters to a named one (a month's, a weekday's): no other takes them.
    if (!numeric(field) != !std::isdigit(static_cast<unsigned char>(run[0]))) return false;
    int last = field;
    if (numeric(field))
      while (numeric(last + 1)) ++last;
    if (last == field) {
      const CGXBDTNumericGadget* g = numeric(field);
      if (g && SignificantDigits(run) > g->GetWidthInDigits()) return false;
      tokens.push_back(run);
      ++field;
      continue;
    }
    // Touching fields: the fixed widths, and what is left for the one field without leading zeros.
    int fixed = 0, open = -1;
    for (int i = field; i <= last; ++i) {
      if (numeric(i)->HasLeadingZeros()) {
        fixed += numeric(i)->GetWidthInDigits();
      } else {
        if (open >= 0) return false;  // two widths open: no one cut
        open = i;
      }
    }
    // A four-digit year shows 3 or 4 digits (the years 100 to 9999).
    const int rest = run.GetLength() - fixed;
    const int least = open >= 0 && numeric(open)->GetFieldId() == GXDT_YEAR4 ? 3 : 1;
    if (open < 0 ? rest != 0 : (rest < least || rest > numeric(open)->GetWidthInDigits())) return false;
    for (int i = field, from = 0; i <= last; ++i) {
      const int width = i == open ? rest : numeric(i)->GetWidthInDigits();
      tokens.push_back(run.Mid(from, width));
      from += width;
    }
    cut = true;
    field = last + 1;
  }
  return !tokens.empty();
}

// How a text reads in the format a window shows: Date where the text is what the format shows for a date
// (Comparable), its runs of digits and of letters given to the fields in order over the empty cell's value for
// what the format leaves out, and the date read shows as the text again. The text a cell shows and copies is so
// its value, whatever the user's locale reads it as ("04/01/2024 12:00" in the format "dd/MM/yyyy HH:mm" is
// 4 January, not 1 April). Refused where a run of digits cut by the widths of touching fields is no date there ("2561" in
// "HHmm") and the text holds nothing the format does not show: it has the format's shape, so no other reading
// (a DATE number) takes it. No: any other text ("-2561" is a number).
enum class OwnText { No, Date, Refused };

// Whether every character of a text other than digits and letters is one of the format's literals.
bool OnlyLiteralsBetween(const CGXBDateTimeCtrl& window, const CString& text) {
  CString literals;
  for (int i = window.GetFixedCount(); i < window.GetGadgetCount(); ++i)
    if (!IsField(window.GetGadget(i))) literals += window.GetGadget(i)->GetText();
  for (int i = 0; i < text.GetLength(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c < 0x80 && literals.Find(static_cast<char>(c)) < 0) return false;
  }
  return true;
}

OwnText ReadsInFormat(CGXBDateTimeCtrl& window, const CString& text, BOOL showsDate, COleDateTime& out) {
  std::vector<CString> tokens;
  bool cut = false;
  if (!FieldTokens(window, text, tokens, cut)) return OwnText::No;
  const OwnText otherwise = cut && OnlyLiteralsBetween(window, text) ? OwnText::Refused : OwnText::No;
  window.SetDateTime(EmptyDefault(showsDate, window.GetFormatType()));
  if (!TakeFields(window, tokens)) return otherwise;
  CString shown;
  for (int i = window.GetFixedCount(); i < window.GetGadgetCount(); ++i) shown += window.GetGadget(i)->GetText();
  if (Comparable(shown) != Comparable(text)) return otherwise;
  out = window.GetDateTime();
  return OwnText::Date;
}

int AttributeNumber(const CGXStyle& style, WORD id, int absent) {
  if (!style.HasUserAttribute(id)) return absent;
  const CString text = style.GetUserAttributeText(id);
  return text.IsEmpty() ? absent : std::atoi(text);
}

// A field's text as a search compares it: numbers as "%d", list entries as shown.
CString FieldText(const CGXBDTGadget* g) {
  if (g->IsKindOf(RUNTIME_CLASS(CGXBDTNumericGadget))) {
    CString text;
    text.Format("%d", g->GetValue());
    return text;
  }
  return g->IsKindOf(RUNTIME_CLASS(CGXBDTListGadget)) ? g->GetText() : CString();
}

// The style's minimum, maximum and validation mode.
struct DateRange {
  COleDateTime lo = kDefaultMin, hi = kDefaultMax;
  UINT mode = 0;
};

DateRange ReadRange(const CGXStyle& style) {
  DateRange r;
  if (!CGXDateTimeCtrl::ReadValue(style.GetUserAttributeText(GX_IDS_UA_DATEMIN), FALSE, r.lo)) r.lo = kDefaultMin;
  if (!CGXDateTimeCtrl::ReadValue(style.GetUserAttributeText(GX_IDS_UA_DATEMAX), FALSE, r.hi)) r.hi = kDefaultMax;
  r.mode = static_cast<UINT>(std::clamp(AttributeNumber(style, GX_IDS_UA_DATEVALIDMODE, 0), 0, 3));
  return r;
}

// The style's range set on a window. A range the window refuses (maximum before minimum) leaves it without one.
void ApplyBounds(CGXBDateTimeCtrl& window, const CGXStyle& style) {
  const DateRange r = ReadRange(style);
  if (!window.SetValidationRange(r.lo, r.hi, r.mode)) window.SetValidationRange(kDefaultMin, kDefaultMax, 0);
}

}  // namespace

CGXDateTimeCtrl::CGXDateTimeCtrl(CGXGridCore* grid, UINT controlId) : CGXBWindowCell(grid), m_nControlId(controlId) {}

CGXDateTimeCtrl::~CGXDateTimeCtrl() {
  if (m_hWnd) DestroyWindow();
  if (m_display.m_hWnd) m_display.DestroyWindow();
  if (m_drawing.m_hWnd) m_drawing.DestroyWindow();
}

CRuntimeClass* CGXDateTimeCtrl::GetWindowRuntimeClass() { return RUNTIME_CLASS(CGXDateTimeCtrl); }

void CGXDateTimeCtrl::RegisterUserAttributes(CGXStylesMap* map) {
  CGXStyle noEdit, validation, formatType, check;
  noEdit.SetControl(kCheckListControl).SetChoiceList(gx::LoadGridString(kNoEditChoices));
  for (CGXStyle* s : {&validation, &formatType}) {
    s->SetControl(kTabbedComboControl);
    s->SetUserAttribute(kTabKeyColumn, "1").SetUserAttribute(kTabTextColumn, "0");
    s->SetUserAttribute(kTabShowAllColumns, "0");
  }
  validation.SetChoiceList(gx::LoadGridString(kValidationChoices));
  formatType.SetChoiceList(gx::LoadGridString(kFormatTypeChoices));
  check.SetControl(kCheckBox3dControl);
  map->AddUserAttribute(GX_IDS_UA_DATENOEDIT, &noEdit);
  map->AddUserAttribute(GX_IDS_UA_DATEMIN);
  map->AddUserAttribute(GX_IDS_UA_DATEMAX);
  map->AddUserAttribute(GX_IDS_UA_DATEVALIDMODE, &validation);
  map->AddUserAttribute(GX_IDS_UA_DATEFORMATTYPE, &formatType);
  map->AddUserAttribute(GX_IDS_UA_CUSTOMFORMAT);
  map->AddUserAttribute(GX_IDS_UA_FASTINPUT, &check);
  map->AddUserAttribute(GX_IDS_UA_DATETIMEASNUMBER);
  map->AddUserAttribute(GX_IDS_UA_DATETIMEPRECISION);
}

BOOL CGXDateTimeCtrl::CreateWindows(DWORD style, const RECT& rect) {
  CWnd* grid = GetGridWnd();
  const DWORD windowStyle = style | WS_CHILD | WS_TABSTOP;
  const CRect offScreen(30000, 30000, 30500, 30100);
  if (!m_display.m_hWnd && !m_display.Create(windowStyle, offScreen, grid, m_nControlId + 1)) return FALSE;
  if (!m_drawing.m_hWnd && !m_drawing.Create(windowStyle, offScreen, grid, m_nControlId + 2)) return FALSE;
  return m_hWnd || Create(windowStyle, rect, grid, m_nControlId);
}

// ---- Values

BOOL CGXDateTimeCtrl::ReadValue(const CString& given, BOOL inputAsNumber, COleDateTime& out) {
  const CString text = Trimmed(given);
  COleDateTime read;
  if (ReadWholeText(text, inputAsNumber, read) != WholeText::Other) {
    if (read.GetStatus() != COleDateTime::valid) return FALSE;
    out = read;
    return TRUE;
  }
  // A text that only begins with a number (a forced number input's date text, "1/1/2000" as 1) is that number;
  // decision: one whose number is 0 counts as empty, as an empty or unreadable text does.
  const double number = gx::DecimalNumber(text);
  if (number == 0.0) return FALSE;
  const COleDateTime value(number);
  if (value.GetStatus() != COleDateTime::valid) return FALSE;
  out = value;
  return TRUE;
}

BOOL CGXDateTimeCtrl::ReadText(CGXBDateTimeCtrl& window, const CString& given, const CGXStyle& style, bool atDoor,
                               COleDateTime& out) const {
  const CString text = Trimmed(given);
  const BOOL asNumber = AttributeNumber(style, GX_IDS_UA_DATETIMEASNUMBER, 0) != 0;
  if (!window.m_hWnd) const_cast<CGXDateTimeCtrl*>(this)->CreateWindows(0, CRect(0, 0, 1, 1));
  if (window.m_hWnd) {
    const BOOL showsDate = const_cast<CGXDateTimeCtrl*>(this)->ApplyFormat(&window, style);
    COleDateTime read;
    switch (ReadsInFormat(window, text, showsDate, read)) {
      case OwnText::Date: out = read; return TRUE;
      case OwnText::Refused: return FALSE;
      case OwnText::No: break;
    }
  }
  if (atDoor) return ReadWholeText(text, asNumber, out) != WholeText::Other;
  return ReadValue(text, asNumber, out);
}

BOOL CGXDateTimeCtrl::ReadCellValue(const CString& text, const CGXStyle& style, COleDateTime& out) const {
  return ReadText(m_display, text, style, false, out);
}

COleDateTime CGXDateTimeCtrl::CellValue(const CString& text, const CGXStyle& style) const {
  COleDateTime value;
  if (ReadCellValue(text, style, value)) return value;
  const BOOL showsDate = const_cast<CGXDateTimeCtrl*>(this)->ApplyFormat(&m_display, style);
  return EmptyDefault(showsDate, m_display.GetFormatType());
}

CString CGXDateTimeCtrl::StoredForm(const COleDateTime& value, BOOL inputAsNumber) const {
  if (!m_bStoreAsNumber && !inputAsNumber) return value.Format(0, LANG_USER_DEFAULT);
  CString text;
  text.Format("%.*g", m_nPrecision, static_cast<double>(static_cast<DATE>(value)));
  return text;
}

CString CGXDateTimeCtrl::StoredFormFor(const COleDateTime& value, BOOL inputAsNumber, const CGXStyle& style) const {
  const CString first = StoredForm(value, inputAsNumber), number = StoredForm(value, TRUE);
  // The cell's own format reads its text first: a stored form that is the text of another date there is written
  // as the DATE number, then as that number with a zero more ("1263.0": a run the format has no field for), then
  // with an exponent.
  CString zero = number, exponent;
  if (number.Find('e') < 0) zero += number.Find('.') < 0 ? ".0" : "0";
  exponent.Format("%.*e", m_nPrecision - 1, static_cast<double>(static_cast<DATE>(value)));
  const CString* const candidates[] = {&first, &number, &zero, &exponent};
  for (const CString* candidate : candidates) {
    COleDateTime back;
    if (ReadCellValue(*candidate, style, back) && StoredForm(back, TRUE) == number) return *candidate;
  }
  return first;
}

BOOL CGXDateTimeCtrl::ApplyFormat(CGXBDateTimeCtrl* window, const CGXStyle& style) {
  const CString typeText = style.HasUserAttribute(GX_IDS_UA_DATEFORMATTYPE)
                               ? style.GetUserAttributeText(GX_IDS_UA_DATEFORMATTYPE)
                               : CString();
  const CString custom =
      style.HasUserAttribute(GX_IDS_UA_CUSTOMFORMAT) ? style.GetUserAttributeText(GX_IDS_UA_CUSTOMFORMAT) : CString();
  int type = std::clamp(std::atoi(typeText), 0, 4);
  if (type != Custom && !typeText.IsEmpty()) {
    // Formats are applied at every drawn cell: the gadgets are built again only for a change.
    if (window->GetFormatType() != type || !window->GetCustomFormat().IsEmpty()) window->SetFormatType(type);
  } else if (typeText.IsEmpty() && custom.IsEmpty()) {
    type = ShortDate;
    if (window->GetFormatType() != type || !window->GetCustomFormat().IsEmpty()) window->SetFormatType(type);
  } else {
    type = Custom;
    if (window->GetFormatType() != Custom || window->GetCustomFormat() != custom) window->SetCustomFormat(custom);
  }
  if (type == ShortDate || type == LongDate || type == DateTime) return TRUE;
  return window->HasDateFields();
}

BOOL CGXDateTimeCtrl::SplitTokens(const CString& text, std::vector<CString>& tokens) const {
  CString token;
  auto flush = [&] {
    if (!token.IsEmpty()) tokens.push_back(token);
    token.Empty();
  };
  const int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    const char c = text[i];
    if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < length) {
      token += text.Mid(i, 2);
      ++i;
    } else if (c == '\r' || c == '\n' || c == ' ' || m_strTokenSeps.Find(c) >= 0) {
      flush();
    } else {
      token += c;
    }
  }
  flush();
  return !tokens.empty();
}

BOOL CGXDateTimeCtrl::LoadDisplayWindow(const CGXStyle& style, const CString& value) const {
  auto& self = const_cast<CGXDateTimeCtrl&>(*this);
  if (!m_display.m_hWnd) self.CreateWindows(0, CRect(0, 0, 1, 1));
  if (!m_display.m_hWnd) return FALSE;
  COleDateTime date;
  if (!ReadCellValue(value, style, date)) return FALSE;
  m_display.SetDateTime(date);
  return TRUE;
}

CString CGXDateTimeCtrl::JoinedText(const CGXBDateTimeCtrl& window) {
  CString text;
  for (int i = window.GetFixedCount(); i < window.GetGadgetCount(); ++i) text += window.GetGadget(i)->GetText();
  return text;
}

// ---- Binding, storing, validating

void CGXDateTimeCtrl::InitForCell(ROWCOL row, ROWCOL col) {
  CGXFlagScope initialising(m_bInitialising, TRUE);
  CGXStatic::InitForCell(row, col);
  m_bEditing = FALSE;
  if (!m_hWnd) CreateWindows(0, CRect(0, 0, 1, 1));
  const CGXStyle& style = GetCachedStyle();
  SetNoEditFields(static_cast<UINT>(AttributeNumber(style, GX_IDS_UA_DATENOEDIT, 0)));
  m_bDateShown = ApplyFormat(this, style);
  m_bInputAsNumber = AttributeNumber(style, GX_IDS_UA_DATETIMEASNUMBER, 0) != 0;
  SetEditedValue(style.GetIncludeValue() ? style.GetValue() : CString());
  m_nPrecision = std::clamp(AttributeNumber(style, GX_IDS_UA_DATETIMEPRECISION, 13), 13, 15);
  ApplyBounds(*this, style);
  SetFastInput(AttributeNumber(style, GX_IDS_UA_FASTINPUT, 1) != 0);
  SetModified(FALSE);
  if (m_hWnd && (Grid()->ParamSettings().m_wActivateFlags & 4) && NotifyEditStart()) SetEditingState(TRUE);
  m_bModified = FALSE;
}

BOOL CGXDateTimeCtrl::GetEditedValue(CString& out) const {
  if (!m_bModified) return CGXStatic::GetEditedValue(out);
  if (m_bStoreAsNumber || m_bInputAsNumber) {
    out = StoredFormFor(GetDateTime(), TRUE, const_cast<CGXDateTimeCtrl*>(this)->GetCachedStyle());
  } else {
    out = GetDateTime().Format("%#c");
  }
  return TRUE;
}

void CGXDateTimeCtrl::SetEditedValue(const CString& text) {
  if (!m_hWnd) return;
  SetDateTime(CellValue(text, GetCachedStyle()));
  NotifyModified();
}

BOOL CGXDateTimeCtrl::ValidateValue() {
  if (IsTypingNumber())
    if (CGXBDTGadget* g = CurrentGadget()) g->SetActive(FALSE);  // commits the typed digits
  // The maximum length and the bounds judge the value the edit stores, as they judge a pasted one, not the text
  // the editor shows: in the cell's format that reads as another date in the user's locale ("04/01/2000" as
  // 1 April) or as none ("16/01/2000").
  CString value;
  if (!GetEditingState() || !GetModifiedState() || !GetEditedValue(value) || value.IsEmpty())
    return CGXStatic::ValidateValue();
  const CGXStyle& style = GetCachedStyle();
  const UINT limit = style.IsIncluded(GX_IN_MAXLENGTH) ? style.GetMaxLength() : 0;
  if (limit > 0 && WarnIfTooLong(Grid(), JudgedValue(value, style).GetLength(), limit, GX_IDS_TYPED_TOO_LONG))
    return FALSE;
  // The range the cell has now judges the edited date, as it judges the arrows and typed fields (RefreshRange).
  RefreshRange();
  if (!IsInRange(GetDateTime())) {
    CString message;
    message.Format(gx::LoadGridString(GX_IDS_DATE_OUT_OF_RANGE), m_min.Format(0, LANG_USER_DEFAULT).GetString(),
                   m_max.Format(0, LANG_USER_DEFAULT).GetString());
    Grid()->SetWarningText(message);
    return FALSE;
  }
  return !BreaksBounds(value, style) && Grid()->ValidateCell(GetRow(), GetCol());
}

void CGXDateTimeCtrl::ActivateCurrentOnly(BOOL activate) {
  const CGXBDTGadget* current = CurrentGadget();
  int index = GetCurrentGadget();
  if (!current || !current->IsEditable()) index = FirstEditable();
  for (int i = GetFixedCount(); i < GetGadgetCount(); ++i)
    if (i != index && GetGadget(i)->IsActive()) GetGadget(i)->SetActive(FALSE);
  if (index >= 0) SetCurrentGadget(index, activate);
}

BOOL CGXDateTimeCtrl::NotifyEditStart() {
  if (!CGXStatic::NotifyEditStart()) return FALSE;
  ActivateCurrentOnly(TRUE);
  return TRUE;
}

void CGXDateTimeCtrl::GetEditText(CString& out) const {
  if (IsInitialized() && m_bModified) {
    const CGXStyle& style = const_cast<CGXDateTimeCtrl*>(this)->GetCachedStyle();
    const CString value = StoredFormFor(GetDateTime(), m_bInputAsNumber, style);
    if (!GetDisplayText(out, GetRow(), GetCol(), &value, style))
      out = GetDateTime().Format(0, LANG_USER_DEFAULT);
    return;
  }
  CGXStatic::GetEditText(out);
}

void CGXDateTimeCtrl::SetEditText(const CString& text) {
  if (!IsInitialized() || !m_hWnd) return;
  if (!m_bEditing) StartEditing();
  COleDateTime value(0.0);
  if (!text.IsEmpty()) {
    if (!AcceptsText(text)) return;
    // The text the editor shows for the value it holds (GetEditText; the grid gives an edit back so after a
    // refused store) keeps that value whole: in the cell's own format it may read as another date ("04/01/1900"
    // as 1 April) or as a number ("2024" for "yyyy"), and the parts the format leaves out would be lost.
    const COleDateTime held = GetDateTime();
    const CString heldValue = StoredFormFor(held, m_bInputAsNumber, GetCachedStyle());
    CString shown;
    if (GetDisplayText(shown, GetRow(), GetCol(), &heldValue, GetCachedStyle()) && text == shown)
      value = held;
    else if (!ReadGivenText(text, GetCachedStyle(), value))
      return;
    if (value.GetStatus() != COleDateTime::valid || !ReadsBack(value, m_bInputAsNumber, GetCachedStyle())) return;
  }
  if (!OnChanging(value)) return;
  SetDateTime(value);
  NotifyModified();
}

BOOL CGXDateTimeCtrl::GetDisplayText(CString& out, ROWCOL, ROWCOL, const CString* value,
                                     const CGXStyle& style) const {
  out.Empty();
  const CString text = value ? *value : (style.GetIncludeValue() ? style.GetValue() : CString());
  if (text.IsEmpty() || !LoadDisplayWindow(style, text)) return FALSE;
  out = JoinedText(m_display);
  return TRUE;
}

BOOL CGXDateTimeCtrl::ReadGivenText(const CString& text, const CGXStyle& style, COleDateTime& out) const {
  return ReadText(m_display, text, style, true, out);
}

BOOL CGXDateTimeCtrl::ReadsBack(const COleDateTime& value, BOOL inputAsNumber, const CGXStyle& style,
                                CString* stored) const {
  const CString form = StoredFormFor(value, inputAsNumber, style);
  if (stored) *stored = form;
  COleDateTime back;
  return ReadCellValue(form, style, back) && StoredFormFor(back, inputAsNumber, style) == form;
}

BOOL CGXDateTimeCtrl::ConvertTextForCell(CString& text, ROWCOL row, ROWCOL col, const CGXStyle& style) {
  text = Trimmed(text);  // a text of white space alone is the empty one
  if (text.IsEmpty()) return TRUE;
  if (!m_display.m_hWnd) CreateWindows(0, CRect(0, 0, 1, 1));
  if (!m_display.m_hWnd) return FALSE;
  // Decision: the display window converts, never the main window, whose value belongs to the cell being
  // edited (a range paste or a replace-all converts texts for other cells meanwhile).
  const BOOL asNumber = AttributeNumber(style, GX_IDS_UA_DATETIMEASNUMBER, 0) != 0;
  // A date outside the cell's minimum and maximum is refused, as its editor refuses it typed. The display
  // window holds the bounds only for this check: the fields below take their tokens one by one, and a date
  // within the bounds may pass outside them on the way.
  auto store = [&](const COleDateTime date) {  // a copy: the bounds may move the window's value
    ApplyBounds(m_display, style);
    const BOOL within = m_display.IsInRange(date);
    m_display.SetValidationRange(kDefaultMin, kDefaultMax, 0);
    CString stored;
    if (!within || !ReadsBack(date, asNumber, style, &stored)) return FALSE;
    text = stored;
    return TRUE;
  };
  // A text in the cell's own format, else one read whole as the cell reads its value: a stored number (a copied
  // cell's value) reads back as itself.
  COleDateTime read;
  if (ReadGivenText(text, style, read)) return read.GetStatus() == COleDateTime::valid && store(read);
  std::vector<CString> tokens;
  if (!SplitTokens(text, tokens)) return FALSE;
  const COleDateTime current = CellValue(Grid()->GetCellValue(row, col), style);
  m_display.SetDateTime(current);
  return TakeFields(m_display, tokens) && store(m_display.GetDateTime());
}

void CGXDateTimeCtrl::GetStyleValueText(CString& out, const CGXStyle& style) const {
  out = style.GetIncludeValue() ? style.GetValue() : CString();
  // A date text (in the cell's own format or the user's locale) as its DATE number; a number stays as it is.
  COleDateTime parsed;
  double number = 0;
  if (ReadGivenText(out, style, parsed) && parsed.GetStatus() == COleDateTime::valid &&
      !(ReadsAsNumber(out, number) && COleDateTime(number) == parsed))
    out.Format("%f", static_cast<double>(static_cast<DATE>(parsed)));
}

BOOL CGXDateTimeCtrl::StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style, int mode, int type,
                                 const CGXStyle* composed) {
  if (!CGXStatic::StoreStyle(row, col, style, mode, type, composed)) return FALSE;
  if (!style || (mode != 0 && mode != 1) || !Grid()->MatchesCurrentCell(row, col)) return TRUE;
  if (style->GetIncludeValue() && !m_bModified) {
    RedrawIfChanged();
  } else if (IsInitialized() && (style->HasUserAttribute(GX_IDS_UA_DATENOEDIT) ||
                                 style->HasUserAttribute(GX_IDS_UA_DATEFORMATTYPE) ||
                                 style->HasUserAttribute(GX_IDS_UA_CUSTOMFORMAT))) {
    DropCachedStyle();
    m_bDateShown = ApplyFormat(this, GetCachedStyle());
    ActivateCurrentOnly(::GetFocus() == m_hWnd);
  } else if (!style->GetIncludeValue() && m_bModified && IsInitialized() && !style->IsIncluded(GX_IN_CONTROLID)) {
    // A style that changes neither the value nor the format (a colour, the bounds) keeps the edit the user has
    // not stored yet: it is judged at Return with the bounds the cell then has (ValidateValue). Unbinding the
    // control here threw the typed date away.
    DropCachedStyle();
    Grid()->RedrawCell(row, col);
  } else if (!style->GetIncludeValue()) {
    RedrawIfChanged();
  }
  return TRUE;
}

void CGXDateTimeCtrl::RefreshRange() {
  // The range the cell has now: a program may have given it another while the edit is open (StoreStyle keeps
  // the edit), which the range set when the edit began does not hold. The value stays as it is: an edited
  // date outside the new range is Return's to refuse, with its message.
  if (!IsInitialized()) return;
  CGXStyle style;
  Grid()->ComposeCellStyle(GetRow(), GetCol(), style);
  const DateRange r = ReadRange(style);
  if (!TakeRange(r.lo, r.hi, r.mode)) TakeRange(kDefaultMin, kDefaultMax, 0);
}

BOOL CGXDateTimeCtrl::OnChanging(const COleDateTime&) {
  ForgetFindPosition();
  if (IsCellReadOnly()) return FALSE;
  m_bModified = TRUE;
  return TRUE;
}

void CGXDateTimeCtrl::OnChanged() {
  // Decision: the window shows its own change while it edits; hiding it to refresh the cell would take
  // the focus from it in the middle of typing. A change without the window shown refreshes the cell.
  if (!(m_bEditing && IsWindowVisible())) HideAndInvalidate();
  if (m_bModified) NotifyModified();
}

// ---- Geometry and drawing

CSize CGXDateTimeCtrl::AddBordersToSize(CSize size, const CGXStyle& style) const {
  CSize out = CGXStatic::AddBordersToSize(size, style);
  out.cx += 5;
  return out;
}

CSize CGXDateTimeCtrl::ComputeCellSize(CDC* dc, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle*,
                                       BOOL vertical) {
  const CString value = style.GetIncludeValue() ? style.GetValue() : CString();
  if (!dc || !LoadDisplayWindow(style, value)) return CSize(0, 0);
  CFont* old = SelectCellFont(dc, style);
  CSize size(0, 0);
  for (int i = m_display.GetFixedCount(); i < m_display.GetGadgetCount(); ++i) {
    CGXBDTGadget* g = m_display.GetGadget(i);
    g->CalcSize(*dc);
    if (vertical)
      size.cy = std::max(size.cy, g->GetRect().Height());
    else
      size.cx += g->GetRect().Width();
  }
  if (vertical) {
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    size.cy = std::max<int>(size.cy, tm.tmHeight + tm.tmExternalLeading + 1);
  }
  if (old) dc->SelectObject(old);
  return AddBordersToSize(size, style);
}

void CGXDateTimeCtrl::LayoutIn(CGXBDateTimeCtrl& window, CDC* dc, const CRect& inner, BOOL button, BOOL spin) {
  // A gadget's measured size depends on the format and the font only, not on the value: the sizes of each
  // format in each font are measured once (measuring text is the costly part of drawing a cell).
  char head[64];
  std::snprintf(head, sizeof head, "%p|%d|%u|", static_cast<void*>(::GetCurrentObject(dc->GetSafeHdc(), OBJ_FONT)),
                window.GetFormatType(), window.GetNoEditFields());
  std::string key(head);
  key += window.GetCustomFormat().GetString();
  if (m_measured.size() > 64) m_measured.clear();  // fonts come and go: the cache stays small
  std::vector<CSize>& sizes = m_measured[key];
  if (static_cast<int>(sizes.size()) != window.GetGadgetCount()) {
    sizes.clear();
    for (int i = 0; i < window.GetGadgetCount(); ++i) {
      window.GetGadget(i)->CalcSize(*dc);
      sizes.push_back(window.GetGadget(i)->GetRect().Size());
    }
  }
  auto height = [&](int i) { return sizes[static_cast<size_t>(i)].cy == -1 ? inner.Height() : sizes[static_cast<size_t>(i)].cy; };
  int x = inner.left + 1;
  for (int i = window.GetFixedCount(); i < window.GetGadgetCount(); ++i) {
    // A cell shows its value's text as one run: each field is as wide as what it shows (the editing window keeps
    // room for the widest value, so that its fields stay put while they are typed into).
    CGXBDTGadget* g = window.GetGadget(i);
    const bool valueField = g->IsKindOf(RUNTIME_CLASS(CGXBDTNumericGadget)) || g->IsKindOf(RUNTIME_CLASS(CGXBDTListGadget));
    const int w = valueField ? static_cast<int>(dc->GetTextExtent(g->GetText()).cx) : sizes[static_cast<size_t>(i)].cx;
    window.GetGadget(i)->SetRect(CRect(x, inner.top + 1, x + w, inner.top + 1 + height(i)));
    x += w;
  }
  int right = inner.right;
  for (int i = 0; i < window.GetFixedCount(); ++i) {
    CGXBDTGadget* g = window.GetGadget(i);
    const bool shown = g->GetFieldId() == GXDT_DROPDOWN ? button : spin;
    if (!shown) {
      g->SetRect(CRect(0, 0, 0, 0));
      continue;
    }
    const int w = sizes[static_cast<size_t>(i)].cx;
    g->SetRect(CRect(right - w, inner.top, right, inner.top + height(i)));
    right -= w;
  }
}

void CGXDateTimeCtrl::DrawStaticGadget(CDC* dc, CGXBDTGadget* gadget, CPoint offset) {
  CRect r = gadget->GetRect();
  r.OffsetRect(offset);
  dc->DrawText(gadget->GetText(), &r, kFieldFlags);
}

void CGXDateTimeCtrl::DrawNumericGadget(CDC* dc, CGXBDTGadget* gadget, CPoint offset) {
  CRect r = gadget->GetRect();
  r.OffsetRect(offset);
  // Inactive fields keep the DC's colours (the cell's text colour on its background).
  dc->DrawText(gadget->GetText(), &r, kFieldFlags | DT_CENTER);
}

void CGXDateTimeCtrl::DrawListGadget(CDC* dc, CGXBDTGadget* gadget, CPoint offset) {
  DrawNumericGadget(dc, gadget, offset);
}

void CGXDateTimeCtrl::DrawSpinGadget(CDC* dc, CGXBDTGadget* gadget, CPoint offset) {
  CRect r = gadget->GetRect();
  r.OffsetRect(offset);
  CGXBDTSpinGadget::DrawSpin(*dc, r, 0);
}

void CGXDateTimeCtrl::DrawButtonGadget(CDC* dc, CGXBDTGadget* gadget, CPoint offset) {
  const CRect saved = gadget->GetRect();
  CRect r = saved;
  r.OffsetRect(offset);
  gadget->SetRect(r);
  gadget->Draw(*dc);
  gadget->SetRect(saved);
}

void CGXDateTimeCtrl::DrawCell(CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                               const CGXStyle*) {
  CGXFlagScope initialising(m_bInitialising, TRUE);
  const BOOL printing = Grid()->IsPrinting();
  if (!(IsBoundToCell(row, col) && m_bEditing && m_hWnd && !printing)) {
    if (m_hWnd && IsBoundToCell(row, col) && IsWindowVisible()) HideWindowPart();
    if (!m_drawing.m_hWnd) CreateWindows(0, CRect(0, 0, 1, 1));
    DrawBackground(dc, rect, style);
    const CRect inner = ComputeInnerRect(rect, style);
    const BOOL current = Grid()->MatchesCurrentCell(row, col) && !printing;
    const BOOL button = m_bAlwaysButton || current;
    const BOOL spin = (m_bAlwaysSpin || current) && !(style.IsIncluded(GX_IN_READONLY) && style.GetReadOnly());
    const CString value = style.GetIncludeValue() ? style.GetValue() : CString();
    COleDateTime date;
    const BOOL hasValue = ReadText(m_drawing, value, style, false, date);  // in the style's format
    if (m_drawing.m_hWnd && hasValue) m_drawing.SetDateTime(date);
    CFont* old = SelectCellFont(dc, style);
    if (m_drawing.m_hWnd) LayoutIn(m_drawing, dc, inner, button, spin);
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&inner);
    COLORREF text = style.GetTextColor(), back = style.GetInterior().GetColor();
    if (Grid()->PrintsBlackAndWhite()) text = RGB(0, 0, 0), back = RGB(255, 255, 255);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    dc->SetBkColor(back);
    CRect clip;
    dc->GetClipBox(&clip);
    for (int i = m_drawing.m_hWnd ? m_drawing.GetGadgetCount() - 1 : -1; i >= 0; --i) {
      CGXBDTGadget* g = m_drawing.GetGadget(i);
      const bool fixed = i < m_drawing.GetFixedCount();
      if (!fixed && !hasValue) continue;  // an empty value shows only the buttons
      CRect overlap;
      if (g->GetRect().IsRectEmpty() || !overlap.IntersectRect(&g->GetRect(), &clip)) continue;
      if (g->IsKindOf(RUNTIME_CLASS(CGXBDTSpinGadget)))
        DrawSpinGadget(dc, g, CPoint(0, 0));
      else if (g->IsKindOf(RUNTIME_CLASS(CGXBDTButtonGadget)))
        DrawButtonGadget(dc, g, CPoint(0, 0));
      else if (g->IsKindOf(RUNTIME_CLASS(CGXBDTNumericGadget)))
        DrawNumericGadget(dc, g, CPoint(0, 0));
      else if (g->IsKindOf(RUNTIME_CLASS(CGXBDTListGadget)))
        DrawListGadget(dc, g, CPoint(0, 0));
      else
        DrawStaticGadget(dc, g, CPoint(0, 0));
    }
    dc->RestoreDC(saved);
    if (old) dc->SelectObject(old);
    DrawChildren(dc, rect, row, col, style);
    return;
  }
  DropCachedStyle();
  const CGXStyle& cached = GetCachedStyle();
  CFont* font = Grid()->LookupFont(cached);
  COLORREF text = cached.GetTextColor(), back = cached.GetInterior().GetColor();
  DrawBackground(dc, rect, cached, TRUE);
  const CRect inner = ComputeInnerRect(rect, cached);
  SetRowColors(text, back);
  if (font) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), FALSE);
  SetEditingState(TRUE);
  MoveWindow(&inner, FALSE);
  ShowWindow(SW_SHOW);
  if (::GetFocus() == Grid()->GridHwnd()) {
    CGXFlagScope moving(Grid()->FocusGuard(), TRUE);
    SetFocus();
  }
  Invalidate();
  UpdateWindow();
  dc->ExcludeClipRect(&inner);
  Grid()->GridWnd()->ValidateRect(&inner);
}

// ---- Mouse and keys in the cell

BOOL CGXDateTimeCtrl::ActivateAt(UINT flags, int x, int y, BOOL force) {
  if (!m_hWnd) return FALSE;
  const CRect inner = ComputeInnerRect(Grid()->CalcCellRect(GetRow(), GetCol()), GetCachedStyle());
  const CPoint at(x - inner.left, y - inner.top);
  {
    CGXFlagScope moving(Grid()->FocusGuard(), TRUE);
    MoveWindow(&inner, FALSE);
  }
  LayoutGadgets();
  const BOOL empty = !GetCachedStyle().GetIncludeValue() || GetCachedStyle().GetValue().IsEmpty();
  // A click on a cell that is not being edited lands on what the cell shows: its fields drawn one after another
  // (DrawCell), not the editing window's wider ones. The field found there is the one the window's own click
  // reaches, at that field's middle.
  int hit = GadgetAt(at);
  bool mapped = false;
  if (!m_bEditing && !empty && (hit < 0 || hit >= GetFixedCount())) {
    const int shown = FieldShownAt(CPoint(x, y));
    if (shown >= GetFixedCount() && shown < GetGadgetCount()) {
      hit = shown;
      mapped = true;
    }
  }
  if (hit >= GetFixedCount() && GetGadget(hit)->IsEditable() && (force || !empty)) SetCurrentGadget(hit, FALSE);
  CPoint sent = at;
  if (mapped) sent.x = GetGadget(hit)->GetRect().CenterPoint().x - m_nScroll;
  ActivateCurrentOnly(TRUE);
  if (!m_bEditing && !NotifyEditStart()) return FALSE;
  SetEditingState(TRUE);
  Grid()->RedrawCell(GetRow(), GetCol(), GX_UPDATENOW);
  Grid()->GridWnd()->UpdateWindow();
  SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(sent.x, sent.y));
  SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(sent.x, sent.y));
  return TRUE;
}

int CGXDateTimeCtrl::FieldShownAt(CPoint point) {
  if (!m_drawing.m_hWnd) return -1;
  const CGXStyle& style = GetCachedStyle();
  const CRect inner = ComputeInnerRect(Grid()->CalcCellRect(GetRow(), GetCol()), style);
  CDC* dc = Grid()->GetCachedDC();
  if (!dc) return -1;
  COleDateTime date;
  if (!ReadText(m_drawing, style.GetIncludeValue() ? style.GetValue() : CString(), style, false, date)) return -1;
  m_drawing.SetDateTime(date);  // in the style's format
  CFont* old = SelectCellFont(dc, style);
  LayoutIn(m_drawing, dc, inner, FALSE, FALSE);
  if (old) dc->SelectObject(old);
  int last = -1;
  for (int i = m_drawing.GetFixedCount(); i < m_drawing.GetGadgetCount(); ++i) {
    const CGXBDTGadget* g = m_drawing.GetGadget(i);
    if (!g->IsEditable()) continue;
    if (g->GetRect().right > point.x) return i;
    last = i;
  }
  return last;
}

BOOL CGXDateTimeCtrl::OnLButtonUpInCell(UINT flags, int x, int y, WORD hit) {
  if (!m_hWnd || GetGadgetCount() == 0) return FALSE;
  const CRect inner = ComputeInnerRect(Grid()->CalcCellRect(GetRow(), GetCol()), GetCachedStyle());
  if (!inner.PtInRect(CPoint(x, y))) return FALSE;
  {
    CGXFlagScope guard(Grid()->FocusGuard(), TRUE);
    if (Grid()->ParamSettings().m_wActivateFlags & 7) ActivateAt(flags, x, y, FALSE);
  }
  CGXStatic::OnLButtonUpInCell(flags, x, y, hit);
  return TRUE;
}

BOOL CGXDateTimeCtrl::OnLButtonDblClkInCell(UINT flags, int x, int y) {
  if (!m_hWnd) return FALSE;
  if (m_bEditing) return CGXStatic::OnLButtonDblClkInCell(flags, x, y);
  ActivateAt(flags, x, y, TRUE);
  CGXStatic::OnLButtonDblClkInCell(flags, x, y);
  return TRUE;
}

BOOL CGXDateTimeCtrl::OnKeyDownInCell(UINT ch, UINT repeat, UINT flags) {
  if (GetKeyState(VK_CONTROL) < 0) return CGXStatic::OnKeyDownInCell(ch, repeat, flags);
  switch (ch) {
    case VK_HOME:
    case VK_END: {
      Grid()->BringCellIntoView(GetRow(), GetCol());
      if (!StartEditing()) return TRUE;
      const int index = ch == VK_HOME ? FirstEditable() : LastEditable();
      if (index >= 0) SetCurrentGadget(index, FALSE);
      ActivateCurrentOnly(TRUE);
      Grid()->RedrawCell(GetRow(), GetCol());
      return TRUE;
    }
    case VK_DELETE:
      if (Grid()->IsReadOnly() || IsCellReadOnly() || !NotifyEditStart()) return TRUE;
      Grid()->StoreValueFromControl(GetRow(), GetCol(), "", 0, nullptr);
      return TRUE;
    default: return CGXStatic::OnKeyDownInCell(ch, repeat, flags);
  }
}

BOOL CGXDateTimeCtrl::OnCharInCell(UINT ch, UINT, UINT) {
  if (ch < 32 || ch == 127) return FALSE;
  const char text[2] = {static_cast<char>(ch), 0};
  return OnTextInput(text);
}

BOOL CGXDateTimeCtrl::OnTextInput(const CString& text) {
  if (!m_hWnd || m_bEditing || IsCellReadOnly()) return FALSE;
  if (!StartEditing()) return FALSE;
  Grid()->RedrawCell(GetRow(), GetCol());
  const int first = FirstEditable();
  if (first >= 0) SetCurrentGadget(first, FALSE);
  ActivateCurrentOnly(TRUE);
  if (text.GetLength() == 1) PostMessage(WM_CHAR, static_cast<BYTE>(text[0]), 0);
  return TRUE;
}

BOOL CGXDateTimeCtrl::OnSysKeyDownInCell(UINT ch, UINT, UINT) {
  if (!m_hWnd || ch != VK_DOWN) return FALSE;
  if (!StartEditing()) return FALSE;
  Grid()->RedrawCell(GetRow(), GetCol(), GX_UPDATENOW);
  if (GetStyle() & kDropDown) PopupCalendar(0, 0, 0);
  return TRUE;
}

// ---- The main window while it edits

void CGXDateTimeCtrl::OnEditKeyDown(UINT key, UINT repeat, UINT flags) {
  if (!m_bEditing) {
    ToGrid(WM_KEYDOWN, key, repeat, flags);
    return;
  }
  Grid()->BringCellIntoView(GetRow(), GetCol());
  bool grid = false;
  if (GetKeyState(VK_CONTROL) < 0) {
    grid = true;
  } else {
    switch (key) {
      case VK_TAB: {
        const bool back = GetKeyState(VK_SHIFT) < 0;
        const int current = GetCurrentGadget();
        grid = !m_bTabFields || current == (back ? FirstEditable() : LastEditable());
        break;
      }
      case VK_RETURN:
      case VK_ESCAPE:
      case VK_PRIOR:
      case VK_NEXT: grid = true; break;
      case VK_DELETE:
        if (IsCellReadOnly()) return;  // as typing: a read-only cell keeps its value
        SetEditingState(FALSE);
        m_bModified = FALSE;
        Grid()->StoreValueFromControl(GetRow(), GetCol(), "", 0, nullptr);
        return;
      default: grid = key >= VK_F1 && key <= 0x87; break;
    }
  }
  if (grid) {
    ToGrid(WM_KEYDOWN, key, repeat, flags);
    return;
  }
  CGXBDateTimeCtrl::WindowProc(WM_KEYDOWN, key, MAKELPARAM(repeat, flags));
}

void CGXDateTimeCtrl::OnEditChar(UINT ch, UINT repeat, UINT flags) {
  if (!m_bEditing || IsCellReadOnly() || ch == VK_BACK) return;
  if (GetKeyState(VK_CONTROL) < 0) {
    if (ch == 3) CopyToClipboard();
    if (ch == 24) CutToClipboard();
    if (ch == 22) PasteFromClipboard();
    return;
  }
  if (ch == '\r' || ch == '\n') return;
  m_bModified = TRUE;
  CGXBDateTimeCtrl::WindowProc(WM_CHAR, ch, MAKELPARAM(repeat, flags));
  NotifyModified();
  ToGrid(WM_CHAR, ch, repeat, flags);
}

LRESULT CGXDateTimeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const UINT repeat = LOWORD(lParam), flags = HIWORD(lParam);
  switch (message) {
    case WM_KEYDOWN: OnEditKeyDown(static_cast<UINT>(wParam), repeat, flags); return 0;
    case WM_CHAR: OnEditChar(static_cast<UINT>(wParam), repeat, flags); return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_SYSCHAR: {
      const BOOL handled = ToGrid(message, static_cast<UINT>(wParam), repeat, flags);
      if (message == WM_KEYUP && m_bModified) NotifyModified();
      if (handled) return 0;
      return DefWindowProc(message, wParam, lParam);
    }
    case WM_SYSKEYDOWN:
      if (wParam == VK_DOWN && (GetStyle() & kDropDown)) {
        PopupCalendar(0, 0, 0);
        return 0;
      }
      if (ToGrid(message, static_cast<UINT>(wParam), repeat, flags)) return 0;
      break;
    case WM_SETFOCUS: SetScrollOffset(0); break;
    case WM_KILLFOCUS:
    case WM_CONTEXTMENU: return CellWindowMessage(message, wParam, lParam);
    case WM_ERASEBKGND: {
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
      CRect client;
      GetClientRect(&client);
      dc->FillSolidRect(&client, RGB(255, 255, 255));
      if (m_pCachedStyle) dc->FillSolidRect(&client, m_pCachedStyle->GetInterior().GetColor());
      return TRUE;
    }
    case WM_LBUTTONUP: {
      LRESULT result = 0;
      {
        CGXFlagScope guard(Grid()->FocusGuard(), TRUE);
        result = CGXBDateTimeCtrl::WindowProc(message, wParam, lParam);
      }
      if (m_bModified) NotifyModified();
      return result;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: break;
  }
  return CGXBDateTimeCtrl::WindowProc(message, wParam, lParam);
}

// ---- Clipboard

BOOL CGXDateTimeCtrl::CopyToClipboard() {
  if (!IsInitialized() || !Grid()->MatchesCurrentCell(GetRow(), GetCol())) return FALSE;
  return Grid()->CopyOneRange(CGXRange(GetRow(), GetCol()));
}

BOOL CGXDateTimeCtrl::CutToClipboard() {
  if (!CopyToClipboard()) return FALSE;
  if (IsCellReadOnly() || Grid()->IsReadOnly()) return TRUE;
  SetEditingState(FALSE);
  m_bModified = FALSE;
  Grid()->StoreValueFromControl(GetRow(), GetCol(), "", 0, nullptr);
  return TRUE;
}

BOOL CGXDateTimeCtrl::PasteFromClipboard() {
  if (Grid()->IsReadOnly() || !IsInitialized() || !m_bEditing || IsCellReadOnly()) return FALSE;
  const BOOL opened = GetOpenClipboardWindow() == nullptr && OpenClipboard(Grid()->GridHwnd());
  HANDLE data = GetClipboardData(CF_TEXT);
  if (!data) data = GetClipboardData(CF_OEMTEXT);
  CString text;
  if (data) {
    const char* p = static_cast<const char*>(GlobalLock(static_cast<HGLOBAL>(data)));
    text = p ? CString(p) : CString();
    GlobalUnlock(static_cast<HGLOBAL>(data));
  }
  if (opened) CloseClipboard();
  if (!data) return FALSE;
  TakePastedValue(text);
  ReplaceSelectedText(text);
  return TRUE;
}

BOOL CGXDateTimeCtrl::CanPasteFromClipboard() {
  if (Grid()->IsReadOnly() || !IsInitialized() || !m_bEditing || IsCellReadOnly()) return FALSE;
  return IsClipboardFormatAvailable(CF_TEXT);
}

void CGXDateTimeCtrl::ReplaceSelectedText(LPCTSTR text) {
  if (!IsInitialized()) return;
  const ROWCOL row = GetRow(), col = GetCol();
  const BOOL editing = m_bEditing;
  // The text is stored in the stored form, so that every format reads it back; one that gives no value is
  // refused and the cell keeps its value.
  CString value = text ? text : "";
  if (!ConvertTextForCell(value, row, col, GetCachedStyle())) {
    MessageBeep(0xFFFFFFFF);
    return;
  }
  CGXStatic::ReplaceSelectedText(value);
  // The edited cell shows what was stored; the stored value is no longer a pending edit.
  if (editing && IsBoundToCell(row, col) && m_hWnd) {
    CGXFlagScope initialising(m_bInitialising, TRUE);
    SetDateTime(CellValue(Grid()->GetCellValue(row, col), GetCachedStyle()));
    m_bModified = FALSE;
  }
}

void CGXDateTimeCtrl::GetSelectionText(CString& out) {
  out.Empty();
  if (!m_bEditing) return;
  if (const CGXBDTGadget* g = CurrentGadget(); g && g->IsActive()) out = FieldText(g);
}

// ---- Find and replace

void CGXDateTimeCtrl::ForgetFindPosition() {
  m_nFindRow = m_nFindCol = 0x7FFFFFFF;
  m_strFind.Empty();
  m_nFindNext = 0;
  m_bFound = FALSE;
}

BOOL CGXDateTimeCtrl::GadgetMatches(const CGXBDTGadget* g, const CString& find, BOOL matchCase) {
  if (find.IsEmpty()) return FALSE;
  if (g->IsKindOf(RUNTIME_CLASS(CGXBDTNumericGadget))) {
    // The number the search text begins with, read over 64 bits: past an int it names no field's value (a 32-bit
    // read made "4294967298" day 2).
    if (!std::isdigit(static_cast<unsigned char>(find[0]))) return FALSE;
    errno = 0;
    const long long number = std::strtoll(find, nullptr, 10);
    return errno != ERANGE && number == g->GetValue();
  }
  if (!g->IsKindOf(RUNTIME_CLASS(CGXBDTListGadget))) return FALSE;
  CString shown = g->GetText(), text = find;
  if (!matchCase) shown.MakeUpper(), text.MakeUpper();
  return shown.Left(text.GetLength()) == text;
}

int CGXDateTimeCtrl::FindGadget(const CGXBDateTimeCtrl& window, int from, const CString& find, BOOL matchCase) {
  for (int i = std::max(from, window.GetFixedCount()); i < window.GetGadgetCount(); ++i)
    if (GadgetMatches(window.GetGadget(i), find, matchCase)) return i;
  return -1;
}

BOOL CGXDateTimeCtrl::FindInCell(DWORD_PTR stateArg, DWORD_PTR rowArg, DWORD_PTR colArg, DWORD_PTR fromCurrent,
                                 DWORD_PTR select) {
  auto* state = reinterpret_cast<CGXFindReplaceState*>(stateArg);
  const auto row = static_cast<ROWCOL>(rowArg), col = static_cast<ROWCOL>(colArg);
  if (!state || state->m_strFind.IsEmpty()) return FALSE;
  const CString& find = state->m_strFind;
  if (IsBoundToCell(row, col) && m_bEditing) {
    const bool continued = m_nFindRow == row && m_nFindCol == col && m_strFind == find && !fromCurrent;
    const int at = FindGadget(*this, continued ? m_nFindNext : 0, find, state->m_bCase);
    if (at < 0) {
      if (continued) ForgetFindPosition();
      return FALSE;
    }
    m_nFindRow = row, m_nFindCol = col, m_strFind = find, m_nFindNext = at + 1, m_bFound = TRUE;
    if (select) {
      SetCurrentGadget(at, FALSE);
      ActivateCurrentOnly(TRUE);
    }
    return TRUE;
  }
  CGXStyle style;
  Grid()->ComposeCellStyle(row, col, style);
  if (!LoadDisplayWindow(style, style.GetIncludeValue() ? style.GetValue() : CString())) return FALSE;
  const int at = FindGadget(m_display, 0, find, state->m_bCase);
  if (at < 0) return FALSE;
  if (select) {
    Grid()->BringCellIntoView(row, col);
    Grid()->MoveCurrentCellTo(row, col, GX_UPDATENOW);
    if (IsBoundToCell(row, col) && StartEditing()) {
      SetCurrentGadget(at, FALSE);
      ActivateCurrentOnly(TRUE);
      m_nFindRow = row, m_nFindCol = col, m_strFind = find, m_nFindNext = at + 1, m_bFound = TRUE;
      Grid()->RedrawCell(row, col, GX_UPDATENOW);
    }
  }
  return TRUE;
}

BOOL CGXDateTimeCtrl::ReplaceInCell(DWORD_PTR stateArg, DWORD_PTR rowArg, DWORD_PTR colArg) {
  auto* state = reinterpret_cast<CGXFindReplaceState*>(stateArg);
  const auto row = static_cast<ROWCOL>(rowArg), col = static_cast<ROWCOL>(colArg);
  if (!state || state->m_strFind.IsEmpty() || !IsBoundToCell(row, col) || !m_bEditing || IsCellReadOnly())
    return FALSE;
  const int at = FindGadget(*this, 0, state->m_strFind, state->m_bCase);
  if (at < 0) return FALSE;
  SetCurrentGadget(at, FALSE);
  ActivateCurrentOnly(TRUE);
  CGXBDTGadget* g = GetGadget(at);
  const CString replace = Trimmed(state->m_strReplace);
  // The field takes the replacement as it takes a pasted token: a named field a beginning of one of its names
  // (an empty one begins them all), a number field digits alone ("2x" is no day 2); white space around it is
  // no part of it.
  BOOL changed = FALSE;
  if (auto* list = dynamic_cast<CGXBDTListGadget*>(g))
    changed = !replace.IsEmpty() && list->FindEntry(replace, 0) >= 0;
  else if (IsDigits(replace) && replace.GetLength() <= 9)
    changed = OnGadgetNotify(GXDT_SET, g->GetFieldId(), std::atoi(replace));
  if (!changed) RefuseReplacement();
  return changed;
}
