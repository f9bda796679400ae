// The spin, password, hot-spot and scroll-bar cells: stepping through the arrows, masking, the hot spot's
// click and the scroll bar's room.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "grid/controls/CGXButton.h"
#include "grid/controls/CGXHotSpotEdit.h"
#include "grid/controls/CGXPasswordControl.h"
#include "grid/controls/CGXSpinEdit.h"
#include "grid/controls/CGXVScrollEdit.h"
#include "grid/controls/GXCellNumbers.h"
#include "grid/controls/tests/edittest.h"
#include "grid/core/CGXStylesMap.h"
#include "grid/core/CGXUserAttribute.h"
#include "grid/core/gxnumbertext.h"
#include "platform/window/AutomationProvider.h"

namespace enginetest {
namespace {

CGXStyle Control(WORD id) {
  CGXStyle style;
  style.SetControl(id);
  return style;
}

// Every box answered OK, until the test ends however it ends.
struct Answered {
  plat::ScriptedAutomation automation;
  Answered() {
    automation.Reply(plat::SystemUiKind::MessageBox, {IDOK, {}, 0}, {}, true);
    plat::SetAutomationProvider(&automation);
  }
  ~Answered() { plat::SetAutomationProvider(nullptr); }
};

std::vector<std::string> ShownBoxes() {
  std::vector<std::string> boxes;
  for (const auto& shown : plat::ShownLog())
    if (shown.request.kind == plat::SystemUiKind::MessageBox) boxes.emplace_back(shown.request.text);
  return boxes;
}

// Numbers shown in the two forms the spin's steps are judged by here: format 1 (scientific) and format 2 (fixed),
// each in the style's places; any other value shows as it is.
class PlacedNumbers : public MinimalNumbers {
 public:
  CString FormatText(const CGXStyle& style, LPCTSTR value, unsigned, int, int) override {
    char* end = nullptr;
    const double v = std::strtod(value, &end);
    const UINT format = style.GetFormat();
    if (end == value || *end != '\0' || (format != 1 && format != 2)) return value;
    char buffer[64];
    const int places = static_cast<int>(style.GetPlaces());
    std::snprintf(buffer, sizeof buffer, format == 1 ? "%.*e" : "%.*f", places, v);
    return buffer;
  }
};

// A step moves the number the cell keeps (a double) by exactly one, in its own direction, over the whole range
// where a double holds every whole number (2^53 either way); past it, or for no finite number, there is no step.
TEST(SpinStep, BoundsWrapStartAndTheEndsOfTheKeptNumber) {
  using B = CGXSpinEdit::Bounds;
  using R = CGXSpinEdit::Refusal;
  constexpr int64_t two53 = int64_t{1} << 53;
  const std::optional<double> none;
  struct Case {
    const char* text;
    B bounds;
    bool up;
    std::optional<double> expected;
    std::optional<R> why = {};  // checked where given
  } cases[] = {
      {"5", {1, 5, {}, true}, true, 1},      // wraps to the minimum
      {"1", {1, 5, {}, true}, false, 5},     // and to the maximum
      {"5", {1, 5, {}, false}, true, 5},     // held without wrap
      {"5", {{}, 5, {}, true}, true, 5},     // wrap needs the other bound
      {"", {20, {}, 10, false}, true, 20},   // the start value, raised to the minimum
      {"", {{}, {}, 10, false}, false, 10},  // the start value alone
      {"abc", {}, true, 1},                  // no number reads as 0
      {"9", {1, 5, {}, false}, false, 5},    // outside the bounds: clamped after the step
      // A number with a fraction moves by exactly one as its digits say (its whole part was stepped: 2.5 up was
      // 3), and stays where that would pass a bound.
      {"2.5", {}, true, 3.5},
      {"7.6", {}, false, 6.6},
      {"-16384.99", {}, true, -16383.99},
      {"9.6", {0, 10, {}, false}, true, 9.6},
      {"9.6", {0, 10, {}, true}, true, 0},
      {"0.5", {0, 10, {}, false}, false, 0.5},
      {"12.5", {0, 10, {}, false}, false, 10},
      {"5", {two53 + 2, {}, {}, false}, true, none},  // clamped past 2^53: no step
      // The 32-bit ends are no ends: the step goes on past them.
      {"2147483647", {}, true, 2147483648},
      {"-2147483648", {}, false, -2147483649},
      {"3000000000", {}, true, 3000000001},
      {"-3000000000", {}, false, -3000000001},
      {"3e9", {}, true, 3000000001},
      {"99999999999", {}, false, 99999999998},
      {"4999999999", {{}, 5000000000, {}, false}, true, 5000000000},  // bounds past 32 bits
      {"5000000000", {{}, 5000000000, {}, false}, true, 5000000000},
      {"-5000000000", {-5000000000, -1, {}, true}, false, -1},
      {"", {{}, {}, 8000000000, false}, true, 8000000000},
      // The ends of the whole numbers a double holds: a step past them, or from past them, is no step.
      {"9007199254740991", {}, true, two53},
      {"9007199254740992", {}, true, none},
      {"9007199254740992", {}, false, two53 - 1},
      {"-9007199254740992", {}, false, none},
      {"-9007199254740992", {}, true, -two53 + 1},
      {"9007199254740993", {}, false, none},
      {"9007199254740993", {1, 5, {}, false}, false, none},  // not clamped from where it cannot be read exactly
      {"1e20", {}, true, none},
      {"99999999999999999999", {}, false, none},
      {"-1e400", {}, true, none},
      {"1e400", {}, false, none},
      {"inf", {}, true, none},  // no finite number, as 1e400: it read as 0
      {"-inf", {1, 5, {}, false}, false, none},
      {"NaN", {}, true, none},
      {"1e+15", {}, true, 1000000000000001},  // a number as a number cell keeps it
      {"123456789012345", {}, false, 123456789012344},
      {"9007199254740992", {}, true, none, R::stepPast},  // the step would end past 2^53, not the value
      {"nan", {}, false, none, R::pastRange},
      // A fraction whose step no double holds exactly is no step: the sum of the doubles rounded it (a half lost
      // at 2^52, 1e-20 lost and then stepped down to 0), and the form's check passed with the rounded sum.
      {"4503599627370495.5", {}, true, none, R::notHeld},
      {"-4503599627370495.5", {}, false, none, R::notHeld},
      {"4503599627370494.5", {}, true, 4503599627370495.5, R::none},  // the last one that lands
      {"-4503599627370494.5", {}, false, -4503599627370495.5},
      {"1e-20", {}, true, none, R::notHeld},
      {"1e-20", {}, false, none, R::notHeld},
      {"0.30000000000000004", {}, true, none, R::notHeld},
      {"4.9e-324", {}, false, none, R::notHeld},  // the least subnormal number
      {"0.0625", {}, false, -0.9375, R::none},    // past 0 both ways, as the digits say
      {"-0.25", {}, true, 0.75},
      {"1.5", {}, false, 0.5},
      {"-0.0", {}, true, 1},
      {"-0.0", {}, false, -1},
      {"4503599627370495.5", {0, 10, {}, false}, true, 10},  // clamped to a bound: a whole number, held exactly
      // No whole number inside the bounds (3 and 2 are 2.5 and 2.5 read inward): no step, nor any clamp, wrap or
      // start value (the arrow wrote 2, below the bounds set).
      {"5", {3, 2, {}, false}, true, none, R::noWholeNumber},
      {"5", {3, 2, {}, true}, false, none, R::noWholeNumber},
      {"2", {5, 3, {}, true}, true, none, R::noWholeNumber},
      {"", {3, 2, 2, false}, true, none, R::noWholeNumber},
      {"abc", {3, 3, {}, false}, true, 3, R::none},  // one whole number inside: that one
      {"5", {{}, {}, {}, false, true}, false, none, R::noWholeNumber},  // a bound beyond 64 bits
      // One above the minimum steps to it, one below the maximum to it; with wrap too (a strict test held them).
      {"2", {1, 5, {}, false}, false, 1, R::none},
      {"2", {1, 5, {}, true}, false, 1, R::none},
      {"4", {1, 5, {}, false}, true, 5, R::none},
      {"4", {1, 5, {}, true}, true, 5, R::none},
      {"2.5", {1, 5, {}, false}, false, 1.5},  // a fraction one above the minimum
      {"1.5", {1, 5, {}, false}, false, 1.5},  // less than one above: held
      {"3.5", {1, 5, {}, false}, true, 4.5},
      {"4.5", {1, 5, {}, false}, true, 4.5},
      {"11.5", {0, 10, {}, false}, false, 10},  // a half above the maximum after the step: brought to it
      {"-1.5", {0, 10, {}, false}, true, 0},
      // The number as written, not the double it reads as: 4503599627370496.5 read as 4503599627370496 and stepped
      // by one half; 9007199254740991.5 read as 2^53.
      {"4503599627370496.5", {}, true, none, R::notHeld},
      {"4503599627370496.5", {}, false, 4503599627370495.5, R::none},
      {"4503599627370496.25", {}, true, none, R::notHeld},
      {"-4503599627370496.5", {}, true, -4503599627370495.5, R::none},
      {"9007199254740991.5", {}, true, none, R::stepPast},
      {"9007199254740991.5", {}, false, none, R::notHeld},
      {"9007199254740992.5", {}, false, none, R::pastRange},
      {"-9007199254740992.5", {}, true, none, R::pastRange},
      {"0.10000000000000000001", {}, true, none, R::notHeld},
      {"1e-400", {}, true, none, R::notHeld},  // read as 0 and stepped to 1
      // Against a bound exactly: 4503599627370496.5 is no more than one below 4503599627370497, and stays.
      {"4503599627370496.5", {{}, 4503599627370497, {}, false}, true, 4503599627370496, R::none},
      {"4503599627370496.5", {4503599627370496, {}, {}, false}, false, 4503599627370496, R::none},
      {"4503599627370496.5", {{}, 4503599627370496, {}, false}, false, 4503599627370495.5, R::none},
      // A bound or start value the arrow would go to past 2^53 is no step, and the refusal names it: the arrows
      // wrote 2^53, outside the bounds, and blamed the value.
      {"5", {two53 + 1, {}, {}, false}, true, none, R::minimumPast},
      {"5", {two53 + 1, {}, {}, false}, false, none, R::minimumPast},
      {"5", {100000000000000000, {}, {}, false}, true, none, R::minimumPast},
      {"5", {{}, -two53 - 1, {}, false}, false, none, R::maximumPast},
      {"5", {-two53 - 1, 5, {}, true}, true, none, R::minimumPast},
      {"-5", {-5, two53 + 1, {}, true}, false, none, R::maximumPast},
      {"", {{}, {}, two53 + 1, false}, true, none, R::startPast},
      {"", {{}, {}, -two53 - 1, false}, false, none, R::startPast},
      {"", {{}, 10, two53 + 1, false}, true, 10, R::none},  // the start value brought within the bounds
      {"9007199254740992", {{}, two53 + 5, {}, false}, true, none, R::stepPast},
      {"9007199254740992", {-two53, two53, {}, true}, true, -two53, R::none},  // wrapped at the end
  };
  for (const Case& c : cases) {
    // The number the cell keeps after the arrow: the step, the value as it is, or none where it is refused.
    const CGXSpinEdit::Stepped s = CGXSpinEdit::Step(c.text, c.bounds, c.up);
    const std::optional<double> after = s.why != R::none ? none
                                        : s.moved        ? std::optional<double>(s.number)
                                                         : std::optional<double>(gx::DecimalNumber(c.text));
    EXPECT_EQ(after, c.expected) << c.text << " up " << c.up;
    if (c.why) {
      EXPECT_EQ(s.why, *c.why) << c.text << " up " << c.up;
    }
  }
}

// Bounds and start values are read over the whole range of 64 bits; one past it is held at its end.
TEST(SpinStep, BoundsAreReadPast32Bits) {
  const struct {
    const char* text;
    std::optional<int64_t> read;
  } cases[] = {{"5000000000", 5000000000},
               {"-5000000000", -5000000000},
               {"2.5e9", 2500000000},
               {"1e30", std::numeric_limits<int64_t>::max()},
               {"-1e30", std::numeric_limits<int64_t>::min()},
               {"", std::nullopt}};
  for (const auto& c : cases) {
    CGXStyle style;
    style.SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, c.text)
        .SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, c.text)
        .SetUserAttribute(GX_IDS_UA_SPINSTART, c.text);
    const CGXSpinEdit::Bounds b = CGXSpinEdit::ReadBounds(style);
    EXPECT_EQ(b.minimum, c.read) << c.text;
    EXPECT_EQ(b.maximum, c.read) << c.text;
    EXPECT_EQ(b.start, c.read) << c.text;
  }
}

// A bound stands for the whole numbers inside it, set as a text or as a double: a minimum with a fraction rounded
// up, a maximum down (both were cut toward zero: 0.5 was 0), on both sides of 0; the start value is its whole part.
TEST(SpinStep, ABoundWithAFractionAdmitsTheWholeNumbersInsideIt) {
  const struct {
    double bound;
    int64_t minimum, maximum, start;
  } cases[] = {{0.5, 1, 0, 0},
               {10.5, 11, 10, 10},
               {-0.5, 0, -1, 0},
               {-1.5, -1, -2, -1},
               {2.0, 2, 2, 2},
               {1e-9, 1, 0, 0},
               {-2.5e9, -2500000000, -2500000000, -2500000000},
               {4503599627370495.5, 4503599627370496, 4503599627370495, 4503599627370495}};
  for (const auto& c : cases)
    for (const bool asDouble : {true, false}) {
      CGXStyle style;
      for (const WORD id : {GX_IDS_UA_SPINBOUND_MIN, GX_IDS_UA_SPINBOUND_MAX, GX_IDS_UA_SPINSTART}) {
        if (asDouble)
          style.SetUserAttribute(id, &(new CGXUserAttribute)->SetDoubleValue(c.bound));
        else
          style.SetUserAttribute(id, gx::ExactNumberText(c.bound).c_str());
      }
      const CGXSpinEdit::Bounds b = CGXSpinEdit::ReadBounds(style);
      EXPECT_EQ(b.minimum, c.minimum) << c.bound << (asDouble ? " as a double" : " as a text");
      EXPECT_EQ(b.maximum, c.maximum) << c.bound << (asDouble ? " as a double" : " as a text");
      EXPECT_EQ(b.start, c.start) << c.bound << (asDouble ? " as a double" : " as a text");
    }
}

TEST_F(EditCellTest, TheVariantsAreMadeForTheirIdsAndTheSpinAttributesRegistered) {
  g = MakeRecordingGrid();
  EXPECT_EQ(g->ControlForId(52519)->GetControlClass(), &CGXSpinEdit::gxClassCGXSpinEdit);
  EXPECT_EQ(g->ControlForId(52537)->GetControlClass(), &CGXPasswordControl::gxClassCGXPasswordControl);
  EXPECT_EQ(g->ControlForId(52518)->GetControlClass(), &CGXHotSpotEdit::gxClassCGXHotSpotEdit);
  EXPECT_EQ(g->ControlForId(52521)->GetControlClass(), &CGXVScrollEdit::gxClassCGXVScrollEdit);
  CGXStylesMap map;
  CGXSpinEdit::RegisterUserAttributes(&map);
  const auto& attributes = map.GetUserAttributeMap();
  for (WORD id : {51014, 51015, 51016, 51021}) EXPECT_EQ(attributes.count(id), 1u) << id;
}

TEST_F(EditCellTest, SpinArrowsSplitTheColumnRightOfTheTextForOddAndEvenHeights) {
  g = MakeRecordingGrid();
  auto* spin = ControlOf<CGXSpinEdit>(g, GX_IDS_CTRL_SPINEDIT);
  for (int height : {17, 18, 5}) {
    const CRect inner(10, 3, 60, 3 + height);
    spin->LayOutChildren(1, 1, inner);
    const CRect up = spin->UpButton()->GetRect(), down = spin->DownButton()->GetRect();
    EXPECT_EQ(up.left, inner.right);
    EXPECT_EQ(up.Width(), 14);
    EXPECT_EQ(up.top, inner.top + 1);
    EXPECT_EQ(down.bottom, inner.bottom - 1);
    EXPECT_EQ(up.bottom, down.top);  // they share the middle line
    EXPECT_EQ(up.Height(), (height - 2) / 2) << height;
  }
}

TEST_F(EditCellTest, ClickingTheSpinArrowsStepsTheValueAndTellsTheGrid) {
  CGXStyle style = Control(GX_IDS_CTRL_SPINEDIT);
  style.SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, "5");
  Grid("4", style);
  const CRect cell = g->CalcCellRect(2, 1);
  const int arrowX = cell.Width() - 8;
  Click(g, 2, 1, arrowX, 4);  // the upper half: up
  EXPECT_EQ(Text(), "5");
  EXPECT_TRUE(edit->GetModifiedState());
  g->CGXGridCore::UpdateWindow();
  Pump();
  Click(g, 2, 1, arrowX, 4);  // at the maximum: held
  EXPECT_EQ(Text(), "5");
  Click(g, 2, 1, arrowX, cell.Height() - 4);  // down
  EXPECT_EQ(Text(), "4");
  const Log log = g->Take();
  EXPECT_GE(std::count(log.begin(), log.end(), "clicked 2,1"), 3);
  Key(VK_DOWN);
  EXPECT_EQ(Value(2, 1), "4");
}

// A spin cell's text stays within its maximum length, typed or stepped by an arrow (up past 99, down past -9, an
// empty cell's start value: kept, with the box that says the step does not fit, where it stayed with no word); a
// step that fits is taken.
TEST_F(EditCellTest, ASpinCellKeepsItsMaximumLengthAtEveryDoor) {
  enum Door { typed, up, down };
  const struct {
    const char *value, *start;
    Door door;
    const char* expected;
    bool box = false;
  } cases[] = {{"99", "", typed, "10"},      {"99", "", up, "99", true}, {"-9", "", down, "-9", true},
               {"", "100", up, "", true},    {"98", "", up, "99"},       {"-8", "", down, "-9"}};
  Answered answered;
  for (const auto& c : cases) {
    Grid(c.value, Control(GX_IDS_CTRL_SPINEDIT).SetMaxLength(2).SetUserAttribute(GX_IDS_UA_SPINSTART, c.start));
    plat::ClearShownLog();
    const CRect cell = g->CalcCellRect(2, 1);
    if (c.door == typed)
      Type("100");
    else
      Click(g, 2, 1, cell.Width() - 8, c.door == up ? 4 : cell.Height() - 4);
    Key(VK_RETURN);
    EXPECT_EQ(Value(2, 1), c.expected) << c.value << " door " << c.door;
    EXPECT_EQ(ShownBoxes().size(), c.box ? 1u : 0u) << c.value << " door " << c.door;
  }
}

TEST_F(EditCellTest, ASpinCellThatIsReadOnlyDoesNotStep) {
  CGXStyle style = Control(GX_IDS_CTRL_SPINEDIT);
  style.SetReadOnly(TRUE);
  Grid("4", style);
  Click(g, 2, 1, g->CalcCellRect(2, 1).Width() - 8, 4);
  EXPECT_EQ(Text(), "4");
  EXPECT_FALSE(edit->GetModifiedState());
}

// An arrow on a number it cannot move by exactly one (past 2^53 either way, or no finite number: "inf" and "nan"
// stepped to 1) leaves the text as it is and says why, once a click; a step back inside the range is taken. A
// number format stores every digit of the step: through 14 digits 123456789012345 up stored 123456789012340, and
// 123456789012340 stayed.
TEST_F(EditCellTest, ASpinArrowLeavesANumberItCannotStepByOneAsItIsAndSaysWhy) {
  const std::string past = "The arrows step whole numbers up to 9007199254740992 either way";
  const CGXStyle spin = Control(GX_IDS_CTRL_SPINEDIT);
  const struct {
    const char* value;
    bool up;
    const char* stored;
    const std::string* box = nullptr;
    CGXStyle style = Control(GX_IDS_CTRL_SPINEDIT);
  } cases[] = {{"9007199254740992", true, "9007199254740992", &past},
               {"-9007199254740992", false, "-9007199254740992", &past},
               {"9007199254740993", false, "9007199254740993", &past},
               {"1e20", true, "1e20", &past},
               {"inf", true, "inf", &past},
               {"nan", false, "nan", &past},
               {"1e400", true, "1e400", &past},
               {"9007199254740992", false, "9007199254740991"},
               {"3000000000", true, "3000000001"},
               {"123456789012345", true, "123456789012346", nullptr, CGXStyle(spin).SetFormat(5).SetPlaces(0)},
               {"123456789012340", false, "123456789012339", nullptr, CGXStyle(spin).SetFormat(2).SetPlaces(0)},
               {"1e+15", true, "1000000000000001", nullptr, CGXStyle(spin).SetFormat(23).SetPlaces(0)}};
  Answered answered;
  for (const auto& c : cases) {
    Grid(c.value, c.style);
    plat::ClearShownLog();
    const CRect cell = g->CalcCellRect(2, 1);
    Click(g, 2, 1, cell.Width() - 8, c.up ? 4 : cell.Height() - 4);
    Key(VK_RETURN);
    EXPECT_EQ(Value(2, 1), c.stored) << c.value << (c.up ? " up" : " down");
    const std::vector<std::string> boxes = ShownBoxes();
    if (c.box) {
      ASSERT_EQ(boxes.size(), 1u) << c.value;
      EXPECT_EQ(boxes[0].rfind(*c.box, 0), 0u) << boxes[0];
    } else {
      EXPECT_TRUE(boxes.empty()) << c.value;
    }
  }
}

// Every door to the number a spin cell's arrows step, with its rule: the number the cell keeps (its stored value
// while the editor holds the cell's own text; the editor's text read as a typed one once typed in or stepped) one
// more or one less, else the value as it is with the box that says why; the bounds are the whole numbers inside
// the bounds set, at the arrows, their wrap, the start value and the store. No key steps: Up and Down leave the
// cell. The arrows stepped the shown form: 7.6 under 0 places ("8") went to 9 and 7, 1001 under format 1 of 2
// places ("1.00e+03") down to 999 with no box and up to nothing; bounds of 0.5 and 10.5 were 0 and 10.
TEST_F(EditCellTest, EveryDoorToASpinCellsNumberStepsTheNumberItKeeps) {
  PlacedNumbers placed;
  CGXGridGlobals::Get().m_pNumberFormattingImp = &placed;
  Answered answered;
  const CGXStyle spin = Control(GX_IDS_CTRL_SPINEDIT);
  const CGXStyle whole = CGXStyle(spin).SetFormat(2).SetPlaces(0);
  const CGXStyle scientific = CGXStyle(spin).SetFormat(1).SetPlaces(2);
  // A spin cell with bounds set as doubles.
  const auto bounded = [&spin](double minimum, double maximum) {
    return CGXStyle(spin)
        .SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, &(new CGXUserAttribute)->SetDoubleValue(minimum))
        .SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, &(new CGXUserAttribute)->SetDoubleValue(maximum));
  };
  const CGXStyle halves = bounded(0.5, 10.5);
  const CGXStyle wrapped = CGXStyle(halves).SetUserAttribute(GX_IDS_UA_SPINBOUND_WRAP, "1");
  const CGXStyle started = CGXStyle(halves).SetUserAttribute(GX_IDS_UA_SPINSTART, "0");
  // Bounds with no whole number inside them, set as doubles (2.5 and 2.5) or in the wrong order as texts.
  const CGXStyle none = bounded(2.5, 2.5);
  const CGXStyle noneWrapped = CGXStyle(none).SetUserAttribute(GX_IDS_UA_SPINBOUND_WRAP, "1");
  const CGXStyle noneStarted = CGXStyle(none).SetUserAttribute(GX_IDS_UA_SPINSTART, "2");
  const CGXStyle reversed =
      CGXStyle(spin).SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, "5").SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, "3");
  // A bound past the whole numbers of 64 bits, on their far side.
  const CGXStyle farMinimum = CGXStyle(spin).SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, "1e30");
  const CGXStyle farMaximum = CGXStyle(spin).SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, "-1e30");
  const CGXStyle halfPastMinimum = CGXStyle(spin).SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, "9223372036854775807.5");
  // Bounds past 2^53, set as a text and as a double, and a start value there.
  const CGXStyle textMinimum = CGXStyle(spin).SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, "9007199254740993");
  const CGXStyle doubleMinimum =
      CGXStyle(spin).SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, &(new CGXUserAttribute)->SetDoubleValue(1e17));
  const CGXStyle farStart = CGXStyle(spin).SetUserAttribute(GX_IDS_UA_SPINSTART, "9007199254740993");
  // A minimum with a half past 2^52, which no double holds: the whole numbers from 4503599627370497.
  const CGXStyle halfMinimum = CGXStyle(spin).SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, "4503599627370496.5");
  const CGXStyle wide = CGXStyle(spin)
                            .SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, "0")
                            .SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, "10000000000000000");
  // Whole-number bounds set as texts; validation bounds; a maximum length.
  const CGXStyle tens =
      CGXStyle(spin).SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, "0").SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, "10");
  const CGXStyle validated = CGXStyle(spin).SetUserAttribute(GX_IDS_UA_VALID_MAX, "5");
  const CGXStyle twoLong = CGXStyle(spin).SetMaxLength(2);
  const std::string beyond = "The arrows step whole numbers up to 9007199254740992 either way, and ";
  const std::string notShown = "The cell's number format would show ", between = "Type a whole number from 1 to 10.";
  const std::string noWhole = "No whole number lies between 2.5 and 2.5,", notHeld = "One step ";
  const struct {
    const char* door;
    const CGXStyle& style;
    const char *value, *typed;
    // The arrows ('u' up, 'd' down), the keys ('U' Up, 'D' Down) or a program setting the bounds 0 and 3 while
    // the editor is open ('b'), then the edit's end.
    const char* steps;
    const char* stored;
    std::string box = {};  // the start of the one box shown; empty: none
    const char* edited = nullptr;  // the editor's text after the steps, where given
  } cases[] = {
      {"up on the cell's own text", whole, "7.6", "", "u", "7.6", notShown + "8.6 as another"},
      {"down on the cell's own text", whole, "7.6", "", "d", "7.6", notShown + "6.6 as another"},
      {"up on the cell's own text, shown as it is", spin, "7.6", "", "u", "8.6"},
      // The form's whole part is the step's, and still another number ("8" for 8.4 was stored as 8).
      {"up on the cell's own text", whole, "7.4", "", "u", "7.4", notShown + "8.4 as another"},
      {"up on the cell's own text", whole, "-7.4", "", "u", "-7.4", notShown + "-6.4 as another"},
      {"down on the cell's own text", whole, "-7.4", "", "d", "-7.4", notShown + "-8.4 as another"},
      {"down on the cell's own text", scientific, "1001", "", "d", "1000"},
      {"up on the cell's own text", scientific, "1001", "", "u", "1001", notShown + "1002 as another"},
      {"down after a step", scientific, "1001", "", "dd", "999"},
      {"up after a step", scientific, "1001", "", "du", "1000", notShown + "1001 as another"},
      {"up on a typed text", whole, "3", "7.6", "u", "7.6", notShown + "8.6 as another"},
      {"down on a typed text", spin, "3", "7.6", "d", "6.6"},
      {"down on a typed text", scientific, "5", "1001", "d", "1000"},
      {"the Up key", spin, "3", "7.6", "U", "7.6"},
      {"the Down key", whole, "3", "7.6", "D", "7.6"},
      {"up held at the bound", halves, "10", "", "u", "10"},
      {"down held at the bound", halves, "1", "", "d", "1"},
      {"up wrapped", wrapped, "10", "", "u", "1"},
      {"down wrapped", wrapped, "1", "", "d", "10"},
      {"the start value clamped", started, "", "", "u", "1"},
      {"the store below the bounds", halves, "5", "0", "", "5", between},
      {"the store above the bounds", halves, "5", "11", "", "5", between},
      {"the store within the bounds", halves, "5", "10", "", "10"},
      // A step no double holds exactly: the value stays, with the box naming the step (the sum was kept rounded).
      {"up on the cell's own text", spin, "4503599627370495.5", "", "u", "4503599627370495.5",
       notHeld + "up from 4503599627370495.5 is no number"},
      {"down on the cell's own text", spin, "-4503599627370495.5", "", "d", "-4503599627370495.5",
       notHeld + "down from -4503599627370495.5 is no number"},
      {"up on the cell's own text", spin, "1e-20", "", "u", "1e-20", notHeld + "up from 1e-20 is no number"},
      {"down on a typed text", scientific, "3", "1e-20", "d", "1e-20", notHeld + "down from 1e-20"},
      {"up after a step", spin, "4503599627370494.5", "", "uu", "4503599627370495.5", notHeld + "up from 4503"},
      // No whole number inside the bounds: the arrows leave the value (they wrote 2), the store refuses every
      // number, and the box names the bounds as set (it asked for a whole number from 3 to 2).
      {"up with no whole number inside", none, "5", "", "u", "5", noWhole},
      {"down with no whole number inside", noneWrapped, "5", "", "d", "5", noWhole},
      {"up on an empty cell's start value", noneStarted, "", "", "u", "", noWhole},
      {"the store of 2", none, "5", "2", "", "5", noWhole},
      {"the store of 3", none, "5", "3", "", "5", noWhole},
      {"up with a minimum above the maximum", reversed, "4", "", "u", "4", "No whole number lies between 5 and 3,"},
      {"the store with a minimum above the maximum", reversed, "4", "3", "", "4", "No whole number lies between 5"},
      // Such a bound was held at the end of 64 bits, whose whole number then met it (and an arrow went there).
      {"the store of the largest whole number", farMinimum, "5", "9223372036854775807", "", "5",
       "No whole number the cell can keep is at least 1e30,"},
      {"the store of the least whole number", farMaximum, "5", "-9223372036854775808", "", "5",
       "No whole number the cell can keep is at most -1e30,"},
      {"up with a minimum past 64 bits", farMinimum, "5", "", "u", "5", "No whole number the cell can keep is at"},
      {"the store of the largest whole number under a half above it", halfPastMinimum, "5", "9223372036854775807", "",
       "5", "No whole number the cell can keep is at least 9223372036854775807.5,"},
      // The number as written: a half past 2^52 read as the double it rounds to was stepped by one half.
      {"up on the cell's own text", spin, "4503599627370496.5", "", "u", "4503599627370496.5",
       notHeld + "up from 4503599627370496.5 is no number"},
      {"up on a typed text", spin, "3", "4503599627370496.5", "u", "4503599627370496.5",
       notHeld + "up from 4503599627370496.5 is no number"},
      {"down on the cell's own text", spin, "4503599627370496.5", "", "d", "4503599627370495.5"},
      {"up past 2^53 from a half", spin, "9007199254740991.5", "", "u", "9007199254740991.5",
       beyond + "one step up from 9007199254740991.5 would end beyond"},
      {"up from 2^53", spin, "9007199254740992", "", "u", "9007199254740992",
       beyond + "one step up from 9007199254740992 would end beyond"},
      // One above the minimum, one below the maximum, and at them.
      {"down one above the minimum", halves, "2", "", "d", "1"},
      {"down one above the minimum, wrapped", wrapped, "2", "", "d", "1"},
      {"up one below the maximum", halves, "9", "", "u", "10"},
      {"up one below the maximum, wrapped", wrapped, "9", "", "u", "10"},
      {"down at the minimum", halves, "1", "", "d", "1"},
      // A bound or start value past 2^53: the arrows wrote 9007199254740992, below the minimum, with no word, or
      // blamed the value.
      {"up under a minimum past 2^53 as a text", textMinimum, "5", "", "u", "5",
       beyond + "the minimum this cell was given, 9007199254740993, lies beyond"},
      {"down under a minimum past 2^53 as a text", textMinimum, "5", "", "d", "5",
       beyond + "the minimum this cell was given, 9007199254740993, lies beyond"},
      {"up under a minimum past 2^53 as a double", doubleMinimum, "5", "", "u", "5",
       beyond + "the minimum this cell was given, 1e+17, lies beyond"},
      {"up on an empty cell's start value past 2^53", farStart, "", "", "u", "",
       beyond + "the start value this cell was given, 9007199254740993, lies beyond"},
      {"the store of the minimum past 2^53", textMinimum, "5", "9007199254740993", "", "9007199254740993"},
      {"the store below a minimum past 2^53", textMinimum, "5", "9007199254740992", "", "5",
       "Type a whole number of at least 9007199254740993."},
      // The store judges the number in every digit: a half is no whole number, and a minimum with a half past 2^52
      // admits no number below 4503599627370497.
      {"the store of a half past 2^52", wide, "5", "4503599627370496.5", "", "5",
       "Type a whole number from 0 to 10000000000000000."},
      {"the store below a minimum with a half", halfMinimum, "4503599627370498", "4503599627370496", "",
       "4503599627370498", "Type a whole number of at least 4503599627370497."},
      {"down to a minimum with a half", halfMinimum, "4503599627370498", "", "dd", "4503599627370497"},
      // Bounds a program sets while the editor is open are the ones the arrows and the edit's end judge: the up
      // arrow gave 8 and the store took it, past the maximum, with no word.
      {"up after the bounds were set", spin, "5", "7", "bu", "3"},
      {"down after the bounds were set", spin, "5", "7", "bd", "3"},
      {"the store after the bounds were set", spin, "5", "7", "b", "5", "Type a whole number from 0 to 3."},
      {"the store within bounds set since", spin, "5", "2", "b", "2"},
      // An arrow writes only what the edit's end takes, else keeps the value with the end's message: a fraction
      // under whole-number bounds (3.5 and 8.5 were written with no box, and the end refused them), a step past the
      // maximum length (99 stayed with no word) or the validation bounds.
      {"up on a fraction under whole-number bounds", tens, "2.5", "", "u", "2.5", "Type a whole number from 0 to 10.",
       "2.5"},
      {"down on a fraction under whole-number bounds", tens, "9.5", "", "d", "9.5", "Type a whole number from 0 to",
       "9.5"},
      {"up from below whole-number bounds", tens, "-1.5", "", "u", "0", "", "0"},
      {"up past the maximum length", twoLong, "99", "", "u", "99",
       "One step gives a value that does not fit: the cell would hold 3 characters, and it takes at most 2."},
      {"down past the maximum length", twoLong, "-9", "", "d", "-9", "One step gives a value that does not fit"},
      {"up within the maximum length", twoLong, "98", "", "u", "99"},
      {"up past the validation maximum", validated, "5", "", "u", "5", "Type a number of at most 5.", "5"},
      {"up within the validation maximum", validated, "4", "", "u", "5", "", "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.door) + ": " + c.value + (*c.typed ? std::string(", typed ") + c.typed : "") + " " +
                 c.steps);
    Grid(c.value, c.style);
    plat::ClearShownLog();
    if (*c.typed) Type(c.typed);
    const CRect cell = g->CalcCellRect(2, 1);
    for (const char* step = c.steps; *step; ++step) {
      if (*step == 'b') {
        g->SetStyleRange(CGXRange(2, 1), CGXStyle()
                                             .SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, "0")
                                             .SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, "3"));
        Pump();
        continue;
      }
      if (*step == 'U' || *step == 'D') {
        Key(*step == 'U' ? VK_UP : VK_DOWN);
        continue;
      }
      plat::InputRouter::Instance().Click(plat::MouseButton::Left,
                                          CellPoint(g, 2, 1, cell.Width() - 8, *step == 'u' ? 4 : cell.Height() - 4),
                                          plat::InputRouter::Press::Separate);
      Pump();
      g->CGXGridCore::UpdateWindow();
      Pump();
    }
    if (c.edited) {
      EXPECT_EQ(Text(), c.edited);
    }
    // The edit ends as the grid ends it (Return after a box goes to the editor; that is another matter).
    g->CompleteCellEdit(TRUE);
    Pump();
    EXPECT_EQ(Value(2, 1), c.stored);
    const std::vector<std::string> boxes = ShownBoxes();
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
    } else {
      EXPECT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes.empty() ? std::string::npos : boxes[0].rfind(c.box, 0), 0u) << (boxes.empty() ? "" : boxes[0]);
    }
  }
}

TEST_F(EditCellTest, APasswordCellShowsAsterisksAndGivesNothingToTheClipboard) {
  Grid("secret", Control(GX_IDS_CTRL_PASSWORD));
  CString shown;
  edit->GetEditText(shown);
  EXPECT_EQ(std::string(shown), "******");
  // Drawn as a static cell holding six asterisks.
  Canvas masked(80, 20, RGB(255, 255, 255)), stars(80, 20, RGB(255, 255, 255));
  CGXStyle secret;
  g->ComposeCellStyle(2, 1, secret, TRUE);
  CGXStyle asterisks = secret;
  asterisks.SetControl(GX_IDS_CTRL_STATIC).SetValue("******");
  edit->DrawCell(&masked.dc, CRect(0, 0, 80, 20), 3, 1, secret, nullptr);
  g->ControlForId(GX_IDS_CTRL_STATIC)->DrawCell(&stars.dc, CRect(0, 0, 80, 20), 3, 1, asterisks, nullptr);
  int inked = 0, differing = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x) {
      inked += masked.At(x, y) != RGB(255, 255, 255);
      differing += masked.At(x, y) != stars.At(x, y);
    }
  EXPECT_GT(inked, 10);
  EXPECT_EQ(differing, 0);
  Activate();
  EXPECT_EQ(Text(), "secret");  // the window holds the real text
  EXPECT_EQ(edit->GetPasswordChar(), '*');
  EXPECT_EQ(edit->CreatedStyle() & (ES_PASSWORD | ES_MULTILINE), static_cast<DWORD>(ES_PASSWORD));
  PutOnClipboard("kept");
  edit->SetSel(0, -1);
  plat::InputRouter::Instance().KeyDown(VK_CONTROL);
  Key('X');
  EXPECT_EQ(Clipboard(), "kept");  // cut does nothing
  EXPECT_EQ(Text(), "secret");
  Key('C');
  plat::InputRouter::Instance().KeyUp(VK_CONTROL);
  EXPECT_EQ(Clipboard(), "");  // emptied, nothing copied
}

TEST_F(EditCellTest, TheHotSpotClickReachesTheGrid) {
  Grid("abc", Control(GX_IDS_CTRL_HOTSPOT));
  auto* hot = static_cast<CGXHotSpotEdit*>(edit);
  const CRect cell = g->CalcCellRect(2, 1);
  const CRect inner = hot->ComputeInnerRect(2, 1);
  hot->LayOutChildren(2, 1, inner);
  const CRect button = hot->Button()->GetRect();
  EXPECT_EQ(button.left, inner.right);
  EXPECT_EQ(button.Width(), 13);
  EXPECT_LE(button.bottom, cell.bottom);
  g->Take();
  Click(g, 2, 1, button.CenterPoint().x - cell.left, button.CenterPoint().y - cell.top);
  const Log log = g->Take();
  EXPECT_NE(std::find(log.begin(), log.end(), "clicked 2,1"), log.end());
}

TEST_F(EditCellTest, TheScrollBarEditLeavesRoomForItsBar) {
  CGXStyle style = Control(GX_IDS_CTRL_SCROLLEDIT);
  style.SetWrapText(TRUE);
  Grid("one two three four five six", style);
  g->SetRowHeight(2, 2, 60);
  CGXStyle plain;
  plain.SetWrapText(TRUE);
  const CRect cell = g->CalcCellRect(2, 1);
  const CRect withBar = edit->ComputeInnerRect(cell, style);
  const CRect without = ControlOf<CGXEditControl>(g, GX_IDS_CTRL_EDIT)->ComputeInnerRect(cell, plain);
  EXPECT_EQ(without.right - withBar.right, GetSystemMetrics(SM_CXVSCROLL));
  Activate();
  EXPECT_TRUE(edit->CreatedStyle() & WS_VSCROLL);
  CRect window;
  edit->GetWindowRect(&window);
  g->ScreenToClient(&window);
  EXPECT_LE(window.right, withBar.right + 1);
}

// A bound holds at every door a text comes into a cell by: typed (the store's validation), pasted on the cell (the
// paste's store) and replaced. A spin cell's own bounds hold there as the validation bounds of the edit and
// password cells do; an empty text is no value out of bounds.
TEST_F(EditCellTest, ABoundedCellTakesATextAtEveryDoorOrAtNone) {
  const CGXStyle valid =
      CGXStyle().SetUserAttribute(GX_IDS_UA_VALID_MIN, "0").SetUserAttribute(GX_IDS_UA_VALID_MAX, "100");
  const CGXStyle password = CGXStyle(valid).SetControl(GX_IDS_CTRL_PASSWORD);
  const CGXStyle spin = Control(GX_IDS_CTRL_SPINEDIT)
                            .SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, "1")
                            .SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, "20");
  // Bounds set as doubles with a fraction stand for the whole numbers inside them (0.5 took 0).
  const CGXStyle halves =
      Control(GX_IDS_CTRL_SPINEDIT)
          .SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, &(new CGXUserAttribute)->SetDoubleValue(0.5))
          .SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, &(new CGXUserAttribute)->SetDoubleValue(10.5));
  const struct {
    const CGXStyle& style;
    const char* text;
    bool taken;
  } cases[] = {{valid, "500", false}, {valid, "50", true},   {valid, "", true},   {password, "-1", false},
               {password, "7", true}, {spin, "25", false},   {spin, "0", false},  {spin, "abc", false},
               {spin, "2.5", false},  {spin, "7", true},     {spin, "", true},    {halves, "0", false},
               {halves, "1", true},   {halves, "10", true},  {halves, "11", false}};
  for (const auto& c : cases)
    for (int door = 0; door < 3; ++door) {  // typed, pasted, replaced
      Grid("12", c.style);
      CString text = c.text;
      CGXStyle composed;
      g->ComposeCellStyle(2, 1, composed, TRUE);
      const BOOL taken = door == 1   ? g->SetCellTextThroughControl(2, 1, text, GX_INVALIDATE)
                         : door == 2 ? edit->StoreReplacedText(text, 2, 1, composed, FALSE)
                                     : (edit->SetEditText(text), edit->ValidateValue());
      if (door == 0 && taken) Key(VK_DOWN);
      EXPECT_EQ(!!taken, c.taken) << c.style.GetControl() << " \"" << c.text << "\" door " << door;
      EXPECT_EQ(Value(2, 1), c.taken ? c.text : "12") << c.style.GetControl() << " \"" << c.text << "\" " << door;
    }
}

}  // namespace
}  // namespace enginetest
