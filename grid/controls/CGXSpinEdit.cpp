#include "grid/controls/CGXSpinEdit.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "grid/controls/CGXButton.h"
#include "grid/controls/CGXCheckBox.h"
#include "grid/controls/GXCellNumbers.h"
#include "grid/core/CGXData.h"
#include "grid/core/CGXGridCore.h"
#include "grid/core/CGXStylesMap.h"
#include "grid/core/gxnumbertext.h"
#include "grid/core/gxstrings.h"

IMPLEMENT_DYNAMIC(CGXSpinEdit, CGXEditControl)

const CGXControlClass CGXSpinEdit::gxClassCGXSpinEdit = {"CGXSpinEdit", &CGXEditControl::gxClassCGXEditControl};

namespace {

constexpr int kArrowColumn = 14;

// The largest whole number the cell's number (a double) keeps exactly together with its neighbours: the arrows step
// numbers up to it either way, one by one.
constexpr int64_t kLargestStepped = int64_t{1} << 53;

// A bound or start value: a number set as one is read as that number; a number past 64 bits is held at the end of
// the range it lies past. A bound stands for the whole numbers inside it (a fraction rounds the lower one up, the
// upper one down); a start value is read as its whole part. `beyond` is set for a bound past 64 bits on their far
// side (a minimum past the largest one), held where the whole number at the end would meet it, which none does.
enum class Reading { start, lower, upper };
std::optional<int64_t> OptionalAttribute(const CGXStyle& style, WORD id, Reading reading, bool* beyond = nullptr) {
  if (!style.HasUserAttribute(id)) return std::nullopt;
  const CString text = gx::NumberAttributeText(style, id);
  if (text.IsEmpty()) return std::nullopt;
  if (reading == Reading::start) return gx::SaturatedWholeNumber(text);
  return gx::WholeBound(text, reading == Reading::lower ? gx::BoundSide::lower : gx::BoundSide::upper, beyond);
}

bool PastLargest(const gx::ExactNumber& n) {
  constexpr auto largest = static_cast<uint64_t>(kLargestStepped);
  return n.huge || n.whole > largest || (n.whole == largest && n.HasFraction());
}

// The number the arrows read from a text of the number the cell keeps, in every digit it has ("7.6",
// "4503599627370496.5", "9007199254740993"; no number reads as 0). Empty for a number past 2^53 either way or no
// finite number: the cell keeps a double, which holds every whole number up to 2^53 and no longer each one past
// it.
std::optional<gx::ExactNumber> SteppedNumber(const char* text) {
  std::optional<gx::ExactNumber> n = gx::ReadExactNumber(text);
  if (!n) {
    if (!gx::WholeNumber(text)) return std::nullopt;  // "inf", "nan"
    return gx::ExactNumber{};
  }
  if (PastLargest(*n)) return std::nullopt;
  return n;
}

// A whole number of 64 bits (a bound, a start value) as a number the arrows step.
gx::ExactNumber FromWhole(int64_t whole) {
  gx::ExactNumber n;
  n.negative = whole < 0;
  n.whole = n.negative ? 0 - static_cast<uint64_t>(whole) : static_cast<uint64_t>(whole);
  return n;
}

// The largest whole number not above `n`, a number stepped (within 2^53 and one) or a whole number of 64 bits;
// with the fraction's presence it orders `n` exactly against any whole number: n < k where Floor(n) < k, n > k
// where Floor(n) > k or equals it with a fraction.
int64_t Floor(const gx::ExactNumber& n) {
  const int64_t whole = n.SignedWhole().value_or(0);
  return n.negative && n.HasFraction() ? whole - 1 : whole;
}

bool Above(const gx::ExactNumber& n, int64_t bound) {
  const int64_t floor = Floor(n);
  return floor > bound || (floor == bound && n.HasFraction());
}

bool Same(const gx::ExactNumber& a, const gx::ExactNumber& b) {
  const bool zero = a.whole == 0 && !a.HasFraction();  // 0 and -0 alike
  return a.whole == b.whole && a.fraction == b.fraction && a.longFraction == b.longFraction && a.huge == b.huge &&
         (a.negative == b.negative || zero);
}

// A double in the fewest digits that read back as it, without an exponent ("8.6", "0.00000000000000000001").
std::string ShortestFixed(double number) {
  char buffer[512];  // the longest, a subnormal number's, takes some 330
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
  return std::string(buffer, written.ptr);
}

// `n` (within 2^53) one more or one less as its decimal digits say: "7.6" up is 8.6 and "-16384.99" up -16383.99,
// where the sum of the doubles lies a step beside it (-16383.990000000002), and "4503599627370496.5" up
// 4503599627370497.5, where the double it reads as (4503599627370496) stepped to a whole number.
gx::ExactNumber OneFrom(const gx::ExactNumber& n, bool up) {
  if (!n.HasFraction()) return FromWhole(*n.SignedWhole() + (up ? 1 : -1));
  // The whole part moved by one, a fraction that passes 0 complemented to 1 on the other side of it (its length
  // stays: a fraction too long to keep stays too long).
  gx::ExactNumber r;
  r.negative = n.negative;
  r.whole = n.whole;
  r.fraction = n.fraction;
  r.longFraction = n.longFraction;
  if (up != n.negative) {
    ++r.whole;
  } else if (r.whole > 0) {
    --r.whole;
  } else {
    // 0.f less 1 is -(1 - 0.f): the last digit (never 0 in the fewest digits) from 10, every other one from 9.
    for (std::size_t i = 0; i < r.fraction.size(); ++i)
      r.fraction[i] = static_cast<char>('0' + (i + 1 == r.fraction.size() ? 10 : 9) - (r.fraction[i] - '0'));
    r.negative = !n.negative;
  }
  return r;
}

// The double that is `n` exactly (within 2^53), if there is one: a whole number, or a number with a fraction that
// a double's fewest digits give back. 4503599627370496.5 lies between two doubles, and 1.00000000000000000001
// reads as 1; the sum of the doubles rounded either to another number.
std::optional<double> HeldNumber(const gx::ExactNumber& n) {
  if (!n.HasFraction()) return static_cast<double>(Floor(n));
  if (n.longFraction) return std::nullopt;
  const std::string exact = (n.negative ? "-" : "") + std::to_string(n.whole) + "." + n.fraction;
  double result = 0;
  std::from_chars(exact.data(), exact.data() + exact.size(), result, std::chars_format::fixed);
  if (ShortestFixed(result) != exact) return std::nullopt;
  return result;
}

// The number a text keeps as it is written there ("4503599627370496.5", "1e-20"), for a message.
std::string WrittenNumber(const char* text) {
  const std::optional<gx::ExactNumber> n = gx::ReadExactNumber(text);
  return n ? std::string(n->written) : std::string("0");
}

// A step as the cell keeps it: a whole number in its digits, a number with a fraction as every number is kept.
std::string StepText(double step) {
  if (step != std::trunc(step)) return gx::ExactNumberText(step);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(step));
  return buffer;
}

// A value judged against the bounds: a decimal number (blanks around it) that is a whole number of 64 bits, read
// in every digit ("9007199254740993", "1e+14" as the cell keeps 10^14); empty for any other text ("2.5",
// "4503599627370496.5", "12abc", "1e400").
std::optional<int64_t> JudgedWhole(const char* text) {
  const std::optional<gx::ExactNumber> n = gx::ReadExactNumber(text);
  if (!n || !n->alone || n->HasFraction()) return std::nullopt;
  return n->SignedWhole();
}

}  // namespace

CGXSpinEdit::CGXSpinEdit(CGXGridCore* grid, UINT id)
    : CGXEditControl(grid, id), m_pUp(new CGXUpArrowButton(this)), m_pDown(new CGXDownArrowButton(this)) {
  AppendChild(m_pUp);
  AppendChild(m_pDown);
}

CRuntimeClass* CGXSpinEdit::GetWindowRuntimeClass() { return RUNTIME_CLASS(CGXSpinEdit); }

void CGXSpinEdit::RegisterUserAttributes(CGXStylesMap* map) {
  if (!map) return;
  CGXStyle spin;
  spin.SetControl(GX_IDS_CTRL_SPINEDIT);
  spin.SetWrapText(FALSE);
  CGXStyle check;
  check.SetControl(GX_IDS_CTRL_CHECKBOX3D);
  map->AddUserAttribute(GX_IDS_UA_SPINBOUND_MIN, &spin);
  map->AddUserAttribute(GX_IDS_UA_SPINBOUND_MAX, &spin);
  map->AddUserAttribute(GX_IDS_UA_SPINBOUND_WRAP, &check);
  map->AddUserAttribute(GX_IDS_UA_SPINSTART, &spin);
}

void CGXSpinEdit::InitForCell(ROWCOL row, ROWCOL col) {
  CGXEditControl::InitForCell(row, col);
  m_pUp->Invalidate();
  m_pDown->Invalidate();
  GetCachedStyle();
}

CRect CGXSpinEdit::ComputeInnerRect(const CRect& cell, const CGXStyle& style) const {
  CRect r = CGXEditControl::ComputeInnerRect(cell, style);
  r.right -= kArrowColumn;
  return r;
}

CSize CGXSpinEdit::AddBordersToSize(CSize size, const CGXStyle& style) const {
  size.cx += kArrowColumn;
  return CGXEditControl::AddBordersToSize(size, style);
}

void CGXSpinEdit::LayOutChildren(ROWCOL, ROWCOL, const CRect& inner) {
  // The rectangle the arrows are laid out in: the text area with the arrow column and its right margin.
  CRect area = inner;
  area.right += kArrowColumn + 1;
  CRect column(area.right - 15, area.top + 1, area.right - 1, area.bottom - 1);
  column.IntersectRect(column, area);
  const LONG middle = column.top + (column.bottom - column.top) / 2;
  m_pUp->SetRect(CRect(column.left, column.top, column.right, middle));
  m_pDown->SetRect(CRect(column.left, middle, column.right, column.bottom));
}

CGXSpinEdit::Bounds CGXSpinEdit::ReadBounds(const CGXStyle& style) {
  Bounds b;
  b.minimum = OptionalAttribute(style, GX_IDS_UA_SPINBOUND_MIN, Reading::lower, &b.beyond);
  b.maximum = OptionalAttribute(style, GX_IDS_UA_SPINBOUND_MAX, Reading::upper, &b.beyond);
  b.start = OptionalAttribute(style, GX_IDS_UA_SPINSTART, Reading::start);
  b.wrap = std::atoi(style.GetUserAttributeText(GX_IDS_UA_SPINBOUND_WRAP)) != 0;
  return b;
}

BOOL CGXSpinEdit::ValidateValue() {
  // The bounds the cell has now: a program may have set others since the editor opened and composed its style.
  // (Composed again at once: the store that follows keeps nothing without it.)
  if (GetEditingState() && GetModifiedState()) {
    DropCachedStyle();
    GetCachedStyle();
  }
  return CGXEditControl::ValidateValue();
}

BOOL CGXSpinEdit::BreaksBounds(const CString& value, const CGXStyle& style) {
  const Bounds b = ReadBounds(style);  // as the arrows read them
  if (!value.IsEmpty() && (b.minimum || b.maximum)) {
    // The number the cell would keep, read from the text the cell would store ("1e+14" for a grouped
    // "100,000,000,000,000"), not its leading digits.
    const std::optional<int64_t> judged = JudgedWhole(JudgedValue(value, style));
    if (b.Empty() || !judged || (b.minimum && *judged < *b.minimum) || (b.maximum && *judged > *b.maximum)) {
      CString message = style.GetUserAttributeText(GX_IDS_UA_VALID_MSG);
      if (message.IsEmpty()) {
        if (b.Empty())
          message = NoWholeNumberMessage(style);  // "from 3 to 2" no number meets
        else if (b.minimum && b.maximum)
          message.Format(gx::LoadGridString(GX_IDS_SPIN_BETWEEN), static_cast<long>(*b.minimum),
                         static_cast<long>(*b.maximum));
        else if (b.minimum)
          message.Format(gx::LoadGridString(GX_IDS_SPIN_AT_LEAST), static_cast<long>(*b.minimum));
        else
          message.Format(gx::LoadGridString(GX_IDS_SPIN_AT_MOST), static_cast<long>(*b.maximum));
      }
      m_pGrid->SetWarningText(message);
      return TRUE;
    }
  }
  return CGXEditControl::BreaksBounds(value, style);
}

CGXSpinEdit::Stepped CGXSpinEdit::Step(const CString& text, const Bounds& b, bool up) {
  Stepped result;
  const auto refuse = [&result](Refusal why) {
    result.why = why;
    return result;
  };
  if (b.Empty()) return refuse(Refusal::noWholeNumber);  // no value the bounds admit: none to step to
  gx::ExactNumber value;
  std::optional<gx::ExactNumber> kept;  // the number the text keeps; none for an empty cell's start value
  Refusal past = Refusal::stepPast;     // where a value past 2^53 came from
  bool changed = true;
  if (b.start && text.IsEmpty()) {
    value = FromWhole(*b.start);  // an empty cell starts at the start value, unstepped
    past = Refusal::startPast;
  } else {
    kept = SteppedNumber(text);
    if (!kept) return refuse(Refusal::pastRange);
    value = *kept;
    // One step, where it stays within the bound it moves toward; else, at (or past) that bound, the other bound
    // with wrap, or the value as it is. Judged exactly, on the number before the step (which may be no double).
    const std::optional<int64_t>& passed = up ? b.maximum : b.minimum;
    const std::optional<int64_t>& other = up ? b.minimum : b.maximum;
    const int64_t floor = Floor(value);
    const bool within = !passed || (up ? floor + 1 < *passed || (floor + 1 == *passed && !value.HasFraction())
                                       : floor - 1 >= *passed);
    if (within) {
      value = OneFrom(value, up);
    } else if (b.wrap && other) {
      value = FromWhole(*other);
      past = up ? Refusal::minimumPast : Refusal::maximumPast;
    } else {
      changed = false;
    }
  }
  // A value outside the bounds is brought to the nearer one.
  if (b.minimum && Floor(value) < *b.minimum) {
    value = FromWhole(*b.minimum);
    past = Refusal::minimumPast;
    changed = true;
  }
  if (b.maximum && Above(value, *b.maximum)) {
    value = FromWhole(*b.maximum);
    past = Refusal::maximumPast;
    changed = true;
  }
  if (kept && (!changed || Same(value, *kept))) return result;  // held at a bound: nothing changes
  if (PastLargest(value)) return refuse(past);
  const std::optional<double> number = HeldNumber(value);
  if (!number) return refuse(Refusal::notHeld);
  result.moved = true;
  result.number = *number;
  return result;
}

std::optional<CString> CGXSpinEdit::NumberToStep(const CGXStyle& style, Refusal& why) {
  why = Refusal::pastRange;  // a formula that gives no number: none to step
  if (GetModifiedState()) {
    const CString typed = WindowText();
    if (IsFormulaText(typed)) {
      why = Refusal::formulaTyped;
      return std::nullopt;
    }
    return KeptText(typed, style);
  }
  // The editor holds the cell's own text: the value it started from, a number as it is, a text as a typed one,
  // a formula as the number it gives.
  const CString stored = ValueToEdit(m_nRow, m_nCol, style);
  if (IsFormulaText(stored)) {
    // The number the formula gives, in every digit: the sheet's value text shows 14 of them.
    const CGXData* data = m_pGrid->GetData();
    double number = 0;
    if (!data || !data->GetNumberValue(m_nRow, m_nCol, number)) return std::nullopt;
    return CString(gx::ExactNumberText(number).c_str());
  }
  bool number = false;
  gx::DecimalNumber(stored, &number);
  return number ? stored : KeptText(stored, style);
}

CString CGXSpinEdit::NoWholeNumberMessage(const CGXStyle& style) {
  const Bounds b = ReadBounds(style);
  const CString low = gx::NumberAttributeText(style, GX_IDS_UA_SPINBOUND_MIN);
  const CString high = gx::NumberAttributeText(style, GX_IDS_UA_SPINBOUND_MAX);
  CString message;
  if (b.minimum && b.maximum)
    message.Format(gx::LoadGridString(GX_IDS_SPIN_NO_WHOLE_NUMBER), low, high);
  else if (b.minimum)
    message.Format(gx::LoadGridString(GX_IDS_SPIN_NONE_AT_LEAST), low);
  else
    message.Format(gx::LoadGridString(GX_IDS_SPIN_NONE_AT_MOST), high);
  return message;
}

CString CGXSpinEdit::KeptText(const CString& shown, const CGXStyle& style) {
  CString value = shown;
  if (!ConvertTextForCell(value, m_nRow, m_nCol, style)) value = shown;
  return JudgedValue(value, style);
}

void CGXSpinEdit::OnChildClicked(CGXChild* child) {
  const BOOL wasActive = m_bEditing;
  if (!m_bEditing && !NotifyEditStart()) return;
  // The cell's style as it is now, its bounds above all, which a program may have set since the editor opened
  // (the start of an edit composes it afresh).
  if (wasActive) DropCachedStyle();
  SetEditingState(TRUE);
  if (!m_hWnd) return;
  // The arrows step the number the cell keeps (NumberToStep), not its shown text ("8" for 7.6 under 0 places,
  // "1.00e+03" for 1001), and show the step in the cell's form ("2,000", "(4)").
  const CGXStyle& style = GetCachedStyle();
  CString message;  // why the value stays as it is, where the step cannot keep it
  if (!IsCellReadOnly() && (child == m_pUp || child == m_pDown)) {
    const bool up = child == m_pUp;
    Stepped step;
    const std::optional<CString> kept = NumberToStep(style, step.why);
    if (kept) step = Step(*kept, ReadBounds(style), up);
    const char* direction = up ? "up" : "down";
    const auto largest = static_cast<long long>(kLargestStepped);
    std::string text;
    CString shown;
    switch (step.why) {
      case Refusal::noWholeNumber:
        message = NoWholeNumberMessage(style);
        break;
      case Refusal::notHeld:
        message.Format(gx::LoadGridString(GX_IDS_SPIN_NOT_HELD), direction, WrittenNumber(*kept).c_str());
        break;
      case Refusal::pastRange:
        message.Format(gx::LoadGridString(GX_IDS_SPIN_PAST_STEP), largest);
        break;
      case Refusal::stepPast:
        message.Format(gx::LoadGridString(GX_IDS_SPIN_STEP_BEYOND), largest, direction, WrittenNumber(*kept).c_str());
        break;
      case Refusal::minimumPast:
        message.Format(gx::LoadGridString(GX_IDS_SPIN_MINIMUM_BEYOND), largest,
                       gx::NumberAttributeText(style, GX_IDS_UA_SPINBOUND_MIN));
        break;
      case Refusal::maximumPast:
        message.Format(gx::LoadGridString(GX_IDS_SPIN_MAXIMUM_BEYOND), largest,
                       gx::NumberAttributeText(style, GX_IDS_UA_SPINBOUND_MAX));
        break;
      case Refusal::startPast:
        message.Format(gx::LoadGridString(GX_IDS_SPIN_START_BEYOND), largest,
                       gx::NumberAttributeText(style, GX_IDS_UA_SPINSTART));
        break;
      case Refusal::formulaTyped:
        message = gx::LoadGridString(GX_IDS_SPIN_FORMULA_TYPED);
        break;
      case Refusal::none: {
        if (!step.moved) break;  // held at a bound: nothing changes
        text = StepText(step.number);
        CGXStyle number(style);
        number.SetValueType(GX_VT_NUMBER);  // the step is a number, whatever the cell held before
        shown = EditedText(text.c_str(), number);
        // The cell's form must give the step back: "1.23e+03" (format 1 of 2 places) is 1230 whether 1231 or 1229
        // was stepped to, and "9" (0 places) is no 8.6; the editor's text is what the cell stores.
        const CString back = KeptText(shown, style);
        const double stepped = step.number;
        const bool same = stepped == std::trunc(stepped) ? gx::WholeNumber(back) == static_cast<int64_t>(stepped)
                                                         : gx::DecimalNumber(back) == stepped;
        if (!same) {
          // The message names the step as the cell would keep it, a fraction too.
          message.Format(gx::LoadGridString(GX_IDS_SPIN_NOT_SHOWN), text.c_str());
          shown.Empty();
        } else {
          // What the edit's end would refuse (a step past the maximum length, a fraction where the bounds take
          // whole numbers only, a number outside the validation bounds) stays unwritten, with the end's message.
          m_pGrid->SetWarningText("");
          if (!TakesEditedText(shown, style, GX_IDS_SPIN_TOO_LONG)) {
            message = m_pGrid->GetWarningText();
            shown.Empty();
          }
        }
        break;
      }
    }
    if (!shown.IsEmpty()) {
      SetWindowText(shown);
      SetModifiedState(TRUE);
      NotifyModified();
      SetSel(0, -1);
    }
  }
  if (!wasActive)
    HideAndInvalidate();
  else
    UpdateEditWindow();
  if (!message.IsEmpty()) {
    m_pGrid->SetWarningText(message);
    m_pGrid->ShowWarningText();
  }
  CGXControl::OnChildClicked(child);
}
