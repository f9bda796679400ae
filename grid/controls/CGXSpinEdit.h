// The spin cell: an edit cell with up and down arrows at its right edge that step an integer between the
// bounds the cell's user attributes give (51014 minimum, 51015 maximum, 51016 wrap, 51021 start value).
//
// Call flow: the arrow under the point becomes the active child -> its click (and each repeat while held) ->
// OnChildClicked -> the cell's style as it is now (its bounds: ReadBounds) -> the number the cell keeps
// (NumberToStep: its stored value, a formula's number, or the typed text read as a typed value is) -> Step, in
// exact decimal digits -> the step in the cell's form, read back as the same number (else the value stays, with a
// box) -> the window text, modified, the grid told of the click. Return -> ValidateValue, also on the style as it
// is now -> BreaksBounds. The step the arrow would write is judged as the edit's end judges a text
// (TakesEditedText: the maximum length, the bounds), so that an arrow writes only what Return takes.
#pragma once

#include <cstdint>
#include <optional>

#include "grid/controls/CGXEditControl.h"

class CGXUpArrowButton;
class CGXDownArrowButton;

constexpr WORD GX_IDS_CTRL_SPINEDIT = 52519;
constexpr WORD GX_IDS_UA_SPINBOUND_MIN = 51014, GX_IDS_UA_SPINBOUND_MAX = 51015, GX_IDS_UA_SPINBOUND_WRAP = 51016,
               GX_IDS_UA_SPINSTART = 51021;

class CGXSpinEdit : public CGXEditControl {
  DECLARE_DYNAMIC(CGXSpinEdit)

 public:
  CGXSpinEdit(CGXGridCore* grid, UINT id);

  static const CGXControlClass gxClassCGXSpinEdit;
  const CGXControlClass* GetControlClass() const override { return &gxClassCGXSpinEdit; }
  CRuntimeClass* GetWindowRuntimeClass() override;

  void InitForCell(ROWCOL row, ROWCOL col) override;
  CRect ComputeInnerRect(const CRect& cell, const CGXStyle& style) const override;
  using CGXControl::ComputeInnerRect;
  CSize AddBordersToSize(CSize size, const CGXStyle& style) const override;
  void OnChildClicked(CGXChild* child) override;
  // The edit's end judges the bounds the cell has then, which a program may have set while the editor was open.
  BOOL ValidateValue() override;
  // A text typed, pasted or replaced must be a whole number within the bounds, as the arrows keep it: else the
  // cell's message (its validation message, else the grid's text naming the bounds) and the cell keeps its
  // value. The validation bounds of every cell follow.
  BOOL BreaksBounds(const CString& text, const CGXStyle& style) override;
  // `inner` is the text area; the arrows take the 14 pixels right of it.
  void LayOutChildren(ROWCOL row, ROWCOL col, const CRect& inner) override;

  // The bounds and start value of a cell's style (empty texts: none), the wrap flag. A bound is read as the whole
  // numbers inside it: a minimum of 0.5 is 1, a maximum of 10.5 is 10 (-0.5 is 0 and -1). The arrows, their wrap,
  // the start value's clamp and BreaksBounds all read the bounds here.
  struct Bounds {
    std::optional<int64_t> minimum, maximum, start;
    bool wrap = false;
    // A bound lies past the whole numbers of 64 bits on their far side (a minimum of 1e30).
    bool beyond = false;
    // No whole number lies inside the bounds (2.5 and 2.5, a minimum above the maximum, a bound beyond): no value
    // meets them.
    bool Empty() const { return beyond || (minimum && maximum && *minimum > *maximum); }
  };
  static Bounds ReadBounds(const CGXStyle& style);
  // Why an arrow leaves the value as it is: the number lies past 2^53 either way or is no finite number; the step
  // would end past 2^53; the step's exact result is no number a double holds; no whole number lies inside the
  // bounds; the minimum, the maximum or the start value the arrow would go to lies past 2^53; the editor holds a
  // formula typed in, whose number is known only once it is stored.
  enum class Refusal {
    none,
    pastRange,
    stepPast,
    notHeld,
    noWholeNumber,
    minimumPast,
    maximumPast,
    startPast,
    formulaTyped
  };
  // What an arrow does: the value becomes `number` (moved), or stays as it is, held at a bound or refused (`why`).
  struct Stepped {
    Refusal why = Refusal::none;
    bool moved = false;
    double number = 0;
  };
  // One step up or down from `text`, a number as the cell keeps it, read in every digit it has (an empty text with
  // a start value: that value, unstepped): exactly one more or less, a number with a fraction too ("7.6" up is
  // 8.6), unless that passes a bound; there it wraps to the other bound, or the value stays (at or past the bound
  // it would pass). A value outside the bounds is then brought to the nearer one; every comparison with a bound is
  // exact. Refused where the number cannot move by exactly one: one past 2^53 either way (the cell keeps a double,
  // which holds every whole number up to that and no longer each one past it) or no finite number, a step that
  // would end past 2^53, or one whose exact result a double cannot hold (4503599627370495.5 up,
  // 4503599627370496.5 up, 1e-20 up); where a bound or the start value the value would go to lies past 2^53; and
  // wherever no whole number lies inside the bounds.
  static Stepped Step(const CString& text, const Bounds& bounds, bool up);
  // The number a text of the cell's window keeps, as a text: the cell's own conversion, then its number format
  // ("1,999" in a grouped number cell is "1999", "(5)" is "-5"), as the text would be stored.
  CString KeptText(const CString& shown, const CGXStyle& style);
  // The number the arrows step, as a text: while the editor holds the cell's own text (not modified), the value
  // the cell keeps (its shown form may be another number: "8" for 7.6 under 0 places; a formula's is the number it
  // gives in every digit, "10" for "=5*2", 0.3333333333333333 for "=1/3", which the sheet shows in 14); once typed
  // in or stepped, the editor's text as a typed value is read (KeptText). Empty where there is no such number: a
  // formula that gives none (a text, an error), or a formula typed in, whose number is known only once it is
  // stored. `why` then tells the two apart (pastRange, formulaTyped).
  std::optional<CString> NumberToStep(const CGXStyle& style, Refusal& why);
  // The message of a cell whose bounds hold no whole number, naming them as they were set.
  static CString NoWholeNumberMessage(const CGXStyle& style);

  // Registers the four attributes with the styles map, each with the style the style sheet edits it in.
  static void RegisterUserAttributes(CGXStylesMap* map);

  CGXUpArrowButton* UpButton() const { return m_pUp; }
  CGXDownArrowButton* DownButton() const { return m_pDown; }

 private:
  CGXUpArrowButton* m_pUp;
  CGXDownArrowButton* m_pDown;
};
