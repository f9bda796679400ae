/*
 * Registers the texts of the grid's cell controls: a constant table pairs numeric ids with
 * strings, and one call hands the whole table to the grid's string registration. The entries are
 * of two kinds: labels naming style attributes of the spin, check box, progress, tab list, radio
 * and push button controls, and messages explaining why a paste, replace, typed value or arrow
 * step was refused or kept. Many messages are printf-style templates, so whoever formats them must
 * pass arguments in the order and types of their specifiers.
 */
#include "grid/controls/gxcontrolstrings.h"

#include "grid/core/gxstrings.h"

namespace {

// Constant-initialised data, so the table exists before any dynamic initialisation runs. Each
// specifier fixes the argument type: in 51058, %d is a signed character count and %u an unsigned
// limit. So the values 5 and 3 give "the cell would hold 5 characters, and it takes at most 3". In
// 51060, %ld takes two longs, and 1 and 10 give "Type a whole number from 1 to 10." In 51069 and
// 51075–51078, %lld needs a long long, while the %s slots take numbers already formatted as text.
constexpr plat::ResourceTable::StringEntry kStrings[] = {
    {51014, "SpinBound: Min. Value"},
    {51015, "SpinBound: Max. Value"},
    {51016, "SpinBound: Wrap Value"},
    {51019, "Checkbox: Checked Value"},
    {51020, "Checkbox: Unchecked Value"},
    {51021, "SpinEdit: start value"},
    {51025, "Progress: Lower Bound"},
    {51026, "Progress: Upper Bound"},
    {51027, "Progress: Caption"},
    {51028, "TabList: Key Column"},
    {51029, "TabList: Text Column"},
    {51030, "TabList: Show all columns"},
    {51031, "TabList: Display Column Titles"},
    {51032, "TabList: Column Widths"},
    {51033, "TabList: Sort Columns"},
    {51055, "TabList: Unique choicelist id"},
    {51057, "RadioButton: Alignment"},
    {51058, "The pasted text does not fit: the cell would hold %d characters, and it takes at most %u. Nothing "
            "was pasted."},
    {51059, "A replaced text is not a value its cell takes (not one of its choices, too long, against the cell's "
            "mask or out of its bounds): that cell keeps its value."},
    {51060, "Type a whole number from %ld to %ld."},
    {51061, "Type a whole number of at least %ld."},
    {51062, "Type a whole number of at most %ld."},
    {51063, "A replacement would leave a cell empty that may not be cleared: that cell keeps its value."},
    {51064, "A pasted text holds a control character (a tab or another character that cannot be typed) that a "
            "one-line cell does not take: nothing was pasted."},
    {51065, "Type a number from %s to %s."},
    {51066, "Type a number of at least %s."},
    {51067, "Type a number of at most %s."},
    {51068, "The typed value does not fit: the cell would hold %d characters, and it takes at most %u."},
    {51069, "The arrows step whole numbers up to %lld either way, and this value lies beyond or is no finite "
            "number: it is kept as it is. Type the value instead."},
    {51070, "The cell's number format would show %s as another number: the value is kept as it is. Type the "
            "value instead."},
    {51071, "One step %s from %s is no number the cell can keep exactly (it keeps about 16 significant "
            "digits): the value is kept as it is. Type the value instead."},
    {51072, "No whole number lies between %s and %s, the bounds this cell was given: the cell keeps its value."},
    {51073, "No whole number the cell can keep is at least %s, the minimum this cell was given: the cell keeps its "
            "value."},
    {51074, "No whole number the cell can keep is at most %s, the maximum this cell was given: the cell keeps its "
            "value."},
    {51075, "The arrows step whole numbers up to %lld either way, and one step %s from %s would end beyond: the "
            "value is kept as it is. Type the value instead."},
    {51076, "The arrows step whole numbers up to %lld either way, and the minimum this cell was given, %s, lies "
            "beyond: the value is kept as it is. Type the value instead."},
    {51077, "The arrows step whole numbers up to %lld either way, and the maximum this cell was given, %s, lies "
            "beyond: the value is kept as it is. Type the value instead."},
    {51078, "The arrows step whole numbers up to %lld either way, and the start value this cell was given, %s, lies "
            "beyond: the cell is kept as it is. Type the value instead."},
    {51079, "The arrows step the number a formula gives once it is stored, and the formula typed here is not "
            "stored yet: it is kept as it is. Press Return to store it, then step its number."},
    {51080, "One step gives a value that does not fit: the cell would hold %d characters, and it takes at most %u. "
            "The value is kept as it is."},
    {52568, "RadioButton: Text Alignment"},
    {52569, "Pushbutton face color"},
    {52794, "Dao bitmap user attribute"},
};

}  // namespace

// One call passes the whole table at once. The table is constant data, so this may run early in
// start-up without waiting for other static objects to be constructed.
void GXRegisterControlStrings() { gx::AddGridStrings(kStrings); }
