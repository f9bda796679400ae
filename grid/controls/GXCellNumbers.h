// How the cells read a number from a text: a cell's value, a bound or an index kept as a text. One reading for
// every reader of the same thing, so that no reader takes a shorter form of the number (its leading digits, its
// low 32 bits) for the number the cell keeps:
//   DecimalNumber  the validation's bounds and the value they judge (CGXControl::BreaksBounds)
//   WholeNumber    the spin cell's value and start value; the progress cell's value and bounds
//   WholeBound     the spin cell's bounds: the whole numbers a bound with a fraction admits
//   ExactNumber    the number the spin cell's arrows step and its store judges, in every digit the text has
//   ChoiceIndex    the index a radio-button cell or an index-valued choice box shows and selects
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "grid/core/CGXStyle.h"

namespace gx {

// Decimal floating-point text: leading white space, an optional sign, digits with an optional point, an optional
// exponent. Only that is a number: the C library's readers also take "nan", "inf" and hexadecimal text, and a NaN
// compares false with either bound, so a user could type past every bound. The reading does not depend on the
// process locale. `whole` tells whether nothing but white space follows the number; no number at all reads as 0
// (`whole` false). A number past the double range reads as infinite, one below it as 0.
double DecimalNumber(const char* text, bool* whole = nullptr);

// A decimal number read from the start of a text in DecimalNumber's form, exactly as written: not rounded to a
// double, which holds no half past 2^52 ("4503599627370496.5") and no odd whole number past 2^53
// ("9007199254740993.0"). The fraction's digits are kept up to more than any double's fewest digits take.
struct ExactNumber {
  bool negative = false;  // a minus sign (also on 0)
  // The whole part; `huge` where it has more digits than 64 bits hold (20 or more), which are not kept.
  uint64_t whole = 0;
  bool huge = false;
  // The fraction's digits without trailing zeros ("" for a whole number); `longFraction` where there are more
  // than kLongestFraction of them, which are not kept.
  std::string fraction;
  bool longFraction = false;
  std::string_view written;  // the number's characters in the text: sign, digits and exponent
  bool alone = false;        // nothing but white space follows it

  static constexpr std::size_t kLongestFraction = 400;  // a subnormal double's fewest digits take some 340
  bool HasFraction() const { return longFraction || !fraction.empty(); }
  // The whole part with its sign, where 64 bits hold it ("-2.5" is -2).
  std::optional<int64_t> SignedWhole() const;
};
// Empty where the text starts with no decimal number (no digit: "abc", "inf", "").
std::optional<ExactNumber> ReadExactNumber(const char* text);

// A text as a whole number of 64 bits: an integer text exactly ("9007199254740993"), a number with a fraction or
// an exponent as its whole part, read exactly ("2.5" is 2, "1e+15" is 10^15, "9007199254740993.5" is
// 9007199254740993). A text that is no number reads as 0. Empty where the number lies past 64 bits or is no
// finite number: "1e400", "-1e400", "inf" and "nan" alike.
std::optional<int64_t> WholeNumber(const char* text);

// The same number saturated: one past 64 bits (or infinite) at the end of the range it lies past; "nan" is 0.
int64_t SaturatedWholeNumber(const char* text);

// A bound as the whole numbers it admits, saturated as SaturatedWholeNumber: a lower bound with a fraction rounded
// up ("0.5" is 1, "-0.5" is 0, "4503599627370496.5" is 4503599627370497), an upper one rounded down ("10.5" is 10,
// "-0.5" is -1); a whole bound as it is. `beyond` (when given) is set where the bound lies past the whole numbers
// of 64 bits on their far side (a lower bound past the largest one: "1e30", "9223372036854775807.5"), which no
// whole number meets.
enum class BoundSide { lower, upper };
int64_t WholeBound(const char* text, BoundSide side, bool* beyond = nullptr);

// A style's user attribute as a number's text: a number set as one (a double) written so that it reads back as
// that number, which its own text ("%.13g") may not; any other attribute its text; empty when the style lacks it.
CString NumberAttributeText(const CGXStyle& style, WORD id);

// The 0-based place a value names in a list of choices counted from `base` (0 or 1): -1 unless the value is a
// whole number (blanks around it allowed, "1.0" and "1e0" are 1) at least `base` and within the places an int
// counts. "4294967297" and "1e400" name no place, as "2" names none in a list of two; an empty text none.
int ChoiceIndex(const char* text, int base);

}  // namespace gx
