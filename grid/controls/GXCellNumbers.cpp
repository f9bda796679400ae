#include "grid/controls/GXCellNumbers.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "grid/core/CGXUserAttribute.h"
#include "grid/core/gxnumbertext.h"

namespace gx {

namespace {
// The exponent part at `p` ("e", a sign, digits), moving `p` past it; 0 (and `p` kept) where none follows. Held at
// 100000 in size: a number that far out is past every double either way.
long long ReadExponent(const char*& p) {
  if (*p != 'e' && *p != 'E') return 0;
  const char* q = p + 1;
  const bool negative = *q == '-';
  if (*q == '+' || *q == '-') ++q;
  if (!std::isdigit(static_cast<unsigned char>(*q))) return 0;
  long long exponent = 0;
  for (; std::isdigit(static_cast<unsigned char>(*q)); ++q)
    if (exponent < 100000) exponent = exponent * 10 + (*q - '0');
  p = q;
  return negative ? -exponent : exponent;
}
}  // namespace

double DecimalNumber(const char* text, bool* whole) {
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  const char* mantissa = p;
  int digits = 0;
  long long pointExponent = 0;  // decimal exponent of the first significant digit, before the exponent part
  bool significant = false, point = false;
  for (;; ++p) {
    if (*p == '.' && !point) {
      point = true;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p))) break;
    ++digits;
    if (*p != '0' && !significant) significant = true;
    if (!significant && point) --pointExponent;
    if (significant && !point) ++pointExponent;
  }
  if (digits == 0) {
    if (whole) *whole = false;
    return 0.0;
  }
  const char* numberEnd = p;
  const long long exponent = ReadExponent(numberEnd);
  if (whole) {
    const char* rest = numberEnd;
    while (std::isspace(static_cast<unsigned char>(*rest))) ++rest;
    *whole = *rest == '\0';
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(mantissa, numberEnd, value, std::chars_format::general);
  (void)end;
  if (error == std::errc::result_out_of_range)  // beyond the double range: infinite, or below it: zero
    value = significant && pointExponent + exponent > 0 ? HUGE_VAL : 0.0;
  return negative ? -value : value;
}


std::optional<ExactNumber> ReadExactNumber(const char* text) {
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const char* begin = p;
  ExactNumber n;
  n.negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  // 1. The mantissa: `count` digits, `before` of them in front of its point (if any).
  const char* mantissa = p;
  std::size_t count = 0, before = std::string::npos;
  for (;; ++p) {
    if (*p == '.' && before == std::string::npos) {
      before = count;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p))) break;
    ++count;
  }
  if (count == 0) return std::nullopt;
  if (before == std::string::npos) before = count;
  // The mantissa's k-th digit, the point stepped over.
  const auto digit = [mantissa, before](std::size_t k) { return mantissa[k < before ? k : k + 1]; };
  // 2. The exponent, held where DecimalNumber holds it (a number that far out is past 64 bits or below every
  // fraction kept either way).
  const char* end = p;
  const long long exponent = ReadExponent(end);
  n.written = std::string_view(begin, static_cast<std::size_t>(end - begin));
  const char* rest = end;
  while (std::isspace(static_cast<unsigned char>(*rest))) ++rest;
  n.alone = *rest == '\0';
  // 3. The significant digits [first, last] (no leading or trailing zeros), `point` of them before the point:
  // 0.s x 10^point.
  std::size_t first = 0, last = count - 1;
  while (first < count && digit(first) == '0') ++first;
  if (first == count) return n;  // 0
  while (digit(last) == '0') --last;
  const long long size = static_cast<long long>(last - first + 1);
  const long long point = static_cast<long long>(before) - static_cast<long long>(first) + exponent;
  // 4. The whole part: the digits before the point, zeros where the point lies past them.
  if (point > 19) {
    n.huge = true;
  } else {
    for (long long i = 0; i < point; ++i)
      n.whole = n.whole * 10 + (i < size ? digit(first + static_cast<std::size_t>(i)) - '0' : 0);
  }
  // 5. The fraction: zeros where the point lies before the digits, then the digits after it.
  const long long fractionLength = size - point;
  if (fractionLength > static_cast<long long>(ExactNumber::kLongestFraction)) {
    n.longFraction = true;
  } else if (fractionLength > 0) {
    n.fraction.reserve(static_cast<std::size_t>(fractionLength));
    if (point < 0) n.fraction.assign(static_cast<std::size_t>(-point), '0');
    for (long long i = std::max(point, 0LL); i < size; ++i) n.fraction += digit(first + static_cast<std::size_t>(i));
  }
  return n;
}

std::optional<int64_t> ExactNumber::SignedWhole() const {
  constexpr uint64_t kMost = uint64_t{1} << 63;  // the magnitude of the least whole number of 64 bits
  if (huge || whole > (negative ? kMost : kMost - 1)) return std::nullopt;
  // (-2^63 is 0 - 2^63 in 64 bits; a minus sign on 0 leaves 0.)
  return negative ? static_cast<int64_t>(0 - whole) : static_cast<int64_t>(whole);
}

std::optional<int64_t> WholeNumber(const char* text) {
  if (const std::optional<ExactNumber> n = ReadExactNumber(text)) return n->SignedWhole();
  // No decimal number: the C library's infinities and NaNs are no finite number; any other text reads as 0.
  char* end = nullptr;
  const double d = std::strtod(text, &end);
  if (end != text && !std::isfinite(d)) return std::nullopt;
  return 0;
}

int64_t SaturatedWholeNumber(const char* text) {
  if (const std::optional<int64_t> whole = WholeNumber(text)) return *whole;
  const double d = std::strtod(text, nullptr);
  if (std::isnan(d)) return 0;
  return d < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

int64_t WholeBound(const char* text, BoundSide side, bool* beyond) {
  const int64_t whole = SaturatedWholeNumber(text);  // the whole part, or the end of the range it lies past
  const std::optional<ExactNumber> n = ReadExactNumber(text);
  const bool exact = n && n->SignedWhole();  // within 64 bits, read in every digit
  const bool lower = side == BoundSide::lower;
  // Only a fraction moves the bound, and only on the side where the whole part lies outside it.
  int64_t bound = whole;
  if (exact && n->HasFraction()) {
    if (lower && !n->negative && whole < std::numeric_limits<int64_t>::max()) bound = whole + 1;
    if (!lower && n->negative && whole > std::numeric_limits<int64_t>::min()) bound = whole - 1;
  }
  // Held at the far end (the largest whole number for a lower bound), a bound that is not that number itself
  // lies past it: past 64 bits, or a fraction beyond their end.
  const int64_t farEnd = lower ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  if (beyond && whole == farEnd && !(exact && !n->HasFraction())) *beyond = true;
  return bound;
}

CString NumberAttributeText(const CGXStyle& style, WORD id) {
  const CGXAbstractUserAttribute& a = style.GetUserAttribute(id);
  if (const auto* u = dynamic_cast<const CGXUserAttribute*>(&a); u && u->GetKind() == CGXUserAttribute::number)
    return CString(ExactNumberText(u->GetDoubleValue()).c_str());
  return a.GetValue();
}

int ChoiceIndex(const char* text, int base) {
  bool whole = false;
  const double n = DecimalNumber(text, &whole);
  if (!whole || !(n >= base) || n - base > INT_MAX || n != std::trunc(n)) return -1;
  return static_cast<int>(n - base);
}

}  // namespace gx
