#include "grid/controls/CGXSpinEdit.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "grid/controls/CGXButton.h"
#include "grid/controls/CGXCheckBox.h"
#include "grid/controls/GXCellNumbers.h"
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
  const bool lower = reading == Reading::lower;
  const int64_t bound = gx::WholeBound(text, lower ? gx::BoundSide::lower : gx::BoundSide::upper);
  const int64_t farEnd = lower ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  if (beyond && bound == farEnd && !gx::WholeNumber(text)) *beyond = true;
  return bound;
}

// The number the arrows read from a text of the number the cell keeps: a number with a fraction as it is ("7.6"),
// any other text as a whole number of 64 bits read exactly ("9007199254740993"; no number reads as 0). Empty for a
// number past 2^53 either way or no finite number: the cell keeps a double, which holds every whole number up to
// 2^53 and no longer each one past it.
std::optional<double> SteppedNumber(const char* text) {
  const double number = gx::DecimalNumber(text);
  if (std::isfinite(number) && number != std::trunc(number)) return number;
  const std::optional<int64_t> whole = gx::WholeNumber(text);
  if (!whole || *whole > kLargestStepped || *whole < -kLargestStepped) return std::nullopt;
  return static_cast<double>(*whole);
}

// A double in the fewest digits that read back as it, without an exponent ("8.6", "0.00000000000000000001").
std::string ShortestFixed(double number) {
  char buffer[512];  // the longest, a subnormal number's, takes some 330
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
  return std::string(buffer, written.ptr);
}

// `number` one more or one less as its decimal digits say: "7.6" up is 8.6 and "-16384.99" up -16383.99, where the
// sum of the doubles lies a step beside it (-16383.990000000002). Empty where no double holds that result exactly:
// 4503599627370495.5 up is 4503599627370496.5, which lies between two doubles, and 1e-20 up 1.00000000000000000001;
// the sum of the doubles rounds either to another number (4503599627370496, 1).
std::optional<double> OneFrom(double number, bool up) {
  if (number == std::trunc(number)) return up ? number + 1 : number - 1;  // exact up to 2^53 (the caller's range)
  // The decimal digits, moved by one exactly: the whole part (below 2^52, as there is a fraction) in 64 bits, a
  // fraction that passes 0 complemented to 1 on the other side of it.
  const std::string digits = ShortestFixed(number);
  const bool negative = number < 0;
  const std::size_t point = digits.find('.');
  const std::size_t signLength = negative ? 1 : 0;
  int64_t whole = std::stoll(digits.substr(signLength, point - signLength));
  std::string fraction = digits.substr(point + 1);
  bool resultNegative = negative;
  if (up != negative) {
    ++whole;
  } else if (whole > 0) {
    --whole;
  } else {
    // 0.f less 1 is -(1 - 0.f): the last digit (never 0 in the fewest digits) from 10, every other one from 9.
    for (std::size_t i = 0; i < fraction.size(); ++i)
      fraction[i] = static_cast<char>('0' + (i + 1 == fraction.size() ? 10 : 9) - (fraction[i] - '0'));
    resultNegative = !negative;
  }
  const std::string exact = (resultNegative ? "-" : "") + std::to_string(whole) + "." + fraction;
  double result = 0;
  std::from_chars(exact.data(), exact.data() + exact.size(), result, std::chars_format::fixed);
  if (ShortestFixed(result) != exact) return std::nullopt;
  return result;
}

// A step as the cell keeps it: a whole number in its digits, a number with a fraction as every number is kept.
std::string StepText(double step) {
  if (step != std::trunc(step)) return gx::ExactNumberText(step);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(step));
  return buffer;
}

// A value judged against the bounds: a decimal number (blanks around it) that is a whole number of 64 bits, read
// exactly ("9007199254740993", "1e+14" as the cell keeps 10^14); empty for any other text ("2.5", "12abc", "1e400").
std::optional<int64_t> JudgedWhole(const char* text) {
  bool whole = false;
  const double n = gx::DecimalNumber(text, &whole);
  if (!whole || n != std::trunc(n)) return std::nullopt;
  return gx::WholeNumber(text);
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

BOOL CGXSpinEdit::OnLButtonDownInCell(UINT flags, int x, int y, WORD hit) {
  m_bounds = ReadBounds(GetCachedStyle());
  return CGXEditControl::OnLButtonDownInCell(flags, x, y, hit);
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

std::optional<double> CGXSpinEdit::Step(const CString& text, const Bounds& b, bool up, Refusal* why) {
  const auto refuse = [why](Refusal reason) {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (why) *why = Refusal::none;
  if (b.Empty()) return refuse(Refusal::noWholeNumber);  // no value the bounds admit: none to step to
  double value;
  if (b.start && text.IsEmpty()) {
    value = static_cast<double>(*b.start);  // an empty cell starts at the start value, unstepped
  } else {
    const std::optional<double> kept = SteppedNumber(text);
    if (!kept) return refuse(Refusal::pastRange);
    value = *kept;
    // One step, where it stays within the bounds; else, at (or past) the bound it would pass, the other bound
    // with wrap, or the value as it is.
    const std::optional<int64_t>& passed = up ? b.maximum : b.minimum;
    const std::optional<int64_t>& other = up ? b.minimum : b.maximum;
    // (One past 2^53 is no double: the sum there would round back to 2^53.)
    const bool atEnd = std::fabs(value) == static_cast<double>(kLargestStepped) && (value > 0) == up;
    if (atEnd && !passed) return refuse(Refusal::pastRange);
    // Whether the step stays within the bound, judged on the number before it (the step itself may be no double).
    const bool within = !atEnd && (!passed || (up ? value <= static_cast<double>(*passed) - 1
                                                  : value >= static_cast<double>(*passed) + 1));
    if (within) {
      const std::optional<double> next = OneFrom(value, up);
      if (!next) return refuse(Refusal::notHeld);
      value = *next;
    } else if (b.wrap && other) {
      value = static_cast<double>(*other);
    }
  }
  if (b.minimum && value < static_cast<double>(*b.minimum)) value = static_cast<double>(*b.minimum);
  if (b.maximum && value > static_cast<double>(*b.maximum)) value = static_cast<double>(*b.maximum);
  if (std::fabs(value) > static_cast<double>(kLargestStepped)) return refuse(Refusal::pastRange);
  return value;
}

std::optional<CString> CGXSpinEdit::NumberToStep(const CGXStyle& style) {
  if (GetModifiedState()) {
    const CString typed = WindowText();
    if (IsFormulaText(typed)) return std::nullopt;
    return KeptText(typed, style);
  }
  // The editor holds the cell's own text: the value it started from, a number as it is, a text as a typed one,
  // a formula as the number it gives.
  const CString stored = ValueToEdit(m_nRow, m_nCol, style);
  bool number = false;
  if (IsFormulaText(stored)) {
    const CString value = m_pGrid->GetCellValue(m_nRow, m_nCol);
    gx::DecimalNumber(value, &number);
    if (!number) return std::nullopt;
    return value;
  }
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
  SetEditingState(TRUE);
  if (!m_hWnd) return;
  // The arrows step the number the cell keeps (NumberToStep), not its shown text ("8" for 7.6 under 0 places,
  // "1.00e+03" for 1001), and show the step in the cell's form ("2,000", "(4)").
  const CGXStyle& style = GetCachedStyle();
  CString message;  // why the value stays as it is, where the step cannot keep it
  if (!IsCellReadOnly() && (child == m_pUp || child == m_pDown)) {
    const std::optional<CString> kept = NumberToStep(style);
    Refusal why = Refusal::pastRange;  // a formula that gives no number: none to step
    double step = 0;
    bool stepped = false;
    if (kept) {
      const std::optional<double> next = Step(*kept, m_bounds, child == m_pUp, &why);
      stepped = next.has_value();
      step = next.value_or(0);
    }
    std::string text;
    CString shown;
    if (why == Refusal::noWholeNumber) {
      message = NoWholeNumberMessage(style);
    } else if (why == Refusal::notHeld) {
      message.Format(gx::LoadGridString(GX_IDS_SPIN_NOT_HELD), child == m_pUp ? "up" : "down",
                     gx::ExactNumberText(*SteppedNumber(*kept)).c_str());
    } else if (!stepped) {
      message.Format(gx::LoadGridString(GX_IDS_SPIN_PAST_STEP), static_cast<long long>(kLargestStepped));
    } else if (kept->IsEmpty() || SteppedNumber(*kept) != step) {  // held at a bound: nothing changes
      text = StepText(step);
      CGXStyle number(style);
      number.SetValueType(GX_VT_NUMBER);  // the step is a number, whatever the cell held before
      shown = EditedText(text.c_str(), number);
      // The cell's form must give the step back: "1.23e+03" (format 1 of 2 places) is 1230 whether 1231 or 1229
      // was stepped to, and "9" (0 places) is no 8.6; the editor's text is what the cell stores.
      const CString back = KeptText(shown, style);
      const bool same = step == std::trunc(step) ? gx::WholeNumber(back) == static_cast<int64_t>(step)
                                                  : gx::DecimalNumber(back) == step;
      if (!same) {
        // The message names the step as the cell would keep it, a fraction too.
        message.Format(gx::LoadGridString(GX_IDS_SPIN_NOT_SHOWN), text.c_str());
        shown.Empty();
      }
    }
    // A step whose value would pass the cell's maximum length (which a typed or pasted value meets too) leaves
    // the text as it is, as at a bound.
    const UINT limit = GetLimitText();
    if (!shown.IsEmpty() && (limit == 0 || text.size() <= limit)) {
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
