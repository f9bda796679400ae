/*
 * Keeps a grid's cell contents in a formula-engine sheet, addressed by the integer m_nSheet,
 * instead of the CGXData base; the base keeps only header rows and columns and the nType < 0
 * styles. Each stored cell is a GX_CELL record that holds the value or formula and, wrapped in a
 * CGXFormulaCellStyle, the cell's own style without its value. While the sheet's undoRecording
 * flag is on, records that the engine displaces collect on sh->undoChain. RecordUndo, MoveCells
 * and DeleteRangeName then file that chain into a CGXUndoEngineCellsInfo, in m_removed or
 * m_replaced, and ApplyUndoInfo, MoveCells and SetRangeName enter those records again. The
 * LiveInfos registry ties each such information to its sheet, so that a sheet and its undo records
 * can be destroyed in either order.
 */
#include "grid/formula/CGXFormulaSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "grid/core/CGXDrawingAndFormatting.h"
#include "grid/core/CGXGridCore.h"
#include "grid/core/CGXGridParam.h"
#include "grid/core/CGXStylesMap.h"
#include "grid/core/gxarchive.h"
#include "grid/core/gxnumbertext.h"
#include "grid/core/gxstrings.h"
#include "grid/formula/GxFormula.h"
#include "platform/base/CArchive.h"
#include "platform/base/CDWordArray.h"
#include "platform/base/CException.h"
#include "platform/base/COleDateTime.h"
#include "platform/base/CStringArray.h"
#include "platform/base/ResourceTable.h"
#include "platform/base/LibraryObject.h"

// CGXFormulaSheet is serializable with schema 1, and Serialize also writes and checks its own WORD
// 1 ahead of the base's data.
IMPLEMENT_DYNAMIC(CGXUndoEngineCellsInfo, CObject)
IMPLEMENT_SERIAL(CGXFormulaSheet, CGXData, 1)

namespace {

// The undo records of a sheet live in its engine lists: when the sheet goes first, the information that
// still points at them must forget them (the lists free them), never free them again.
std::map<const CGXUndoEngineCellsInfo*, const CGXFormulaSheet*>& LiveInfos() {
  // Maps each registered undo information to the sheet whose lists hold its records. PendingInfo,
  // MoveCells, DeleteRangeName and ApplyUndoInfo add entries; the information's destructor and the
  // sheet's destructor remove them. MoveCells and ApplyUndoInfo read the map to refuse an
  // information that belongs to another sheet.
  static auto& infos = plat::MakeLibraryObject<std::map<const CGXUndoEngineCellsInfo*, const CGXFormulaSheet*>>();
  return infos;
}

// Reads each link before freeing its record and clears the link first, so that _gx_cell_free is
// handed one record at a time. A null chain does nothing.
void FreeChain(GX_CELL* chain) {
  while (chain) {
    GX_CELL* next = chain->next;
    chain->next = nullptr;
    _gx_cell_free(chain);
    chain = next;
  }
}

// Puts `chain` in front of `list`.
GX_CELL* Prepend(GX_CELL* chain, GX_CELL* list) {
  // An empty chain leaves the list unchanged. Otherwise the walk goes to the chain's tail, so the
  // cost grows with the chain's length. Example: chain A->B and list C give A->B->C, and the
  // newest records come first.
  if (!chain) return list;
  GX_CELL* last = chain;
  while (last->next) last = last->next;
  last->next = list;
  return chain;
}

// Gives null for a null cell or for a cell with no style. The cast relies on every cell style in
// this file being created as a CGXFormulaCellStyle (StoreCellStyle, SetOwnFormat, LoadRecord, and
// Clone for copies).
CGXStyle* StyleOf(const GX_CELL* cell) {
  return cell && cell->style ? &static_cast<CGXFormulaCellStyle*>(cell->style)->Style() : nullptr;
}

// A number's value text: 14 significant digits. A whole number that 14 digits would give back as another
// (123456789012345 as 1.2345678901234e+14) is written in as many as read back as it, so that every reader of the
// value (a number format, the sort, a spin or choice cell) takes the number the cell keeps.
CString ValueNumberText(double v) {
  // A NaN fails the trunc test and goes to %.14g. The v == 0 test turns -0.0 into 0.0 before the
  // exact text is made. Example: 0.1 + 0.2 is written by %.14g as "0.3".
  if (v == std::trunc(v)) return CString(gx::ExactNumberText(v == 0 ? 0.0 : v).c_str());
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14g", v);
  return CString(buf);
}

// Whether a grid cell has a place in the engine (rows 1 to 8388607, columns 1 to 4096). Every door that stores
// a cell or a block refuses any other place: the engine coordinates would clamp it into the last row or column.
bool InEngine(ROWCOL nRow, ROWCOL nCol) {
  // Grid column c is engine column c - 1 (GetRangeName adds the 1 back), so a column is checked as
  // nCol - 1. nCol >= 1 is tested first, so the subtraction cannot wrap. Rows are numbered alike
  // in both, so row 0, the header row, is always refused.
  return nRow >= 1 && nCol >= 1 && nRow <= static_cast<ROWCOL>(GX_MAX_ROW) &&
         nCol - 1 <= static_cast<ROWCOL>(GX_MAX_COL);
}

// Both kinds carry an expression: the expression text reads it, and the archive writes it for
// them.
bool IsFormulaKind(const GX_CELL* cell) {
  return cell->kind() == GX_KIND_FORMULA || cell->kind() == GX_KIND_CONSTFORMULA;
}

// Holds the sheet's undo-recording flag at a value for a scope.
class RecordingScope {
 public:
  // The old value is kept and put back in the destructor, so it returns on every exit path,
  // including the early returns inside InsertRows and MoveCells and a thrown bad_alloc. Copying is
  // deleted so the restore runs once.
  RecordingScope(int sheet, BOOL on) : m_sheet(_gx_sheet_get(sheet)), m_old(m_sheet->undoRecording) {
    m_sheet->undoRecording = on ? 1 : 0;
  }
  ~RecordingScope() { m_sheet->undoRecording = m_old; }
  RecordingScope(const RecordingScope&) = delete;
  RecordingScope& operator=(const RecordingScope&) = delete;

 private:
  GX_SHEET* m_sheet;
  int32_t m_old;
};

using NameRanges = std::vector<std::pair<std::string, GX_RANGE>>;

// The sheet's range names with their ranges, for an undo to put back; none when there is no memory for them
// (the names then stay where the undo's shifting takes them).
NameRanges SheetNameRanges(int sheet) {
  // Copies each name with its range; a record whose name is null is kept under an empty name.
  NameRanges names;
  try {
    for (const GX_NAMED_RANGE* n = _gx_sheet_get(sheet)->names; n; n = n->next)
      names.emplace_back(n->name ? n->name : "", n->range);
  } catch (const std::bad_alloc&) {
    // On bad_alloc the list is dropped whole, and KeepNamesForUndo then keeps nothing.
    names.clear();
  }
  return names;
}

// Gives the names that still exist their kept ranges; whether one of them changed.
bool RestoreNameRanges(int sheet, const NameRanges& names) {
  bool changed = false;
  for (const auto& [name, range] : names) {
    // A name deleted since the snapshot is skipped, and so is one whose three range words still
    // match.
    GX_NAMED_RANGE* record = _gx_find_name(sheet, name.c_str(), nullptr);
    if (!record || (record->range.w0 == range.w0 && record->range.w1 == range.w1 && record->range.w2 == range.w2))
      continue;
    record->range = range;
    changed = true;
  }
  // Marks the sheet modified only when a range was really put back. The result lets callers force
  // a recalculation of the formulas that use the names.
  if (changed) _gx_sheet_get(sheet)->modified = 1;
  return changed;
}

// Keeps the names as they stood before an operation in the information its undo applies (the first
// operation's, when several record into one).
void KeepNamesForUndo(CGXUndoEngineCellsInfo* info, NameRanges&& names) {
  // Returns when there is no information, when an earlier operation already kept its names
  // (m_bNames), or when the snapshot is empty, whether because the sheet has no names or because
  // memory ran out.
  if (!info || info->m_bNames || names.empty()) return;
  info->m_names = std::move(names);
  info->m_bNames = TRUE;
}

// The text behind the constraint-violation style's resource ID; ConstraintStyleId adds this table
// before it registers that style.
constexpr plat::ResourceTable::StringEntry kStrings[] = {{gxfs::kConstraintViolation, "Constraint Violation"}};

}  // namespace

namespace gxfs {
// The list of date formats used by SetValueText's number branch and by the expression text. The
// date branch of SetValueText tests its own list, which leaves out 13, so a cell with format 13
// that receives a date text gets a new format.
BOOL IsDateFormat(UINT f) { return f == 8 || f == 9 || f == 10 || f == 11 || f == 13 || f == 18; }
}  // namespace gxfs

// ---- Small classes ------------------------------------------------------------------------------------------

GX_CELL_STYLE* CGXFormulaCellStyle::Clone() const { return new CGXFormulaCellStyle(m_style->Clone()); }

// Leaves the registry first. The chains are freed here only while they are still attached: when
// the sheet goes first, its destructor has already set both chains to null. The saved name record
// and its name string are released with _gx_free.
CGXUndoEngineCellsInfo::~CGXUndoEngineCellsInfo() {
  auto& live = LiveInfos();
  live.erase(this);
  FreeChain(m_removed);
  FreeChain(m_replaced);
  if (m_savedName) {
    _gx_free(m_savedName->name);
    _gx_free(m_savedName);
  }
}

// The expression header comes from the engine's allocator and is value-initialized; the destructor
// hands it back with _gx_expr_free.
CGXFormula::CGXFormula() : m_expr(static_cast<GX_EXPR*>(_gx_alloc(sizeof(GX_EXPR)))) { *m_expr = GX_EXPR(); }
CGXFormula::~CGXFormula() { _gx_expr_free(m_expr); }

// ---- Life ---------------------------------------------------------------------------------------------------

CGXFormulaSheet::CGXFormulaSheet() {
  // A sheet number of 0 means that the engine could not make a sheet, and this is reported as
  // bad_alloc. The owner field lets the engine sheet lead back to this object.
  m_nSheet = _gx_sheet_create();
  if (m_nSheet == 0) throw std::bad_alloc();
  _gx_sheet_get(m_nSheet)->owner = this;
}

CGXFormulaSheet::~CGXFormulaSheet() {
  // The pending information is deleted first; its destructor erases its own registry entry, so the
  // loop below never meets it.
  delete m_pUndoInfo;
  m_pUndoInfo = nullptr;
  // Undo records still held by commands live in this sheet's lists: they go with the sheet.
  for (auto it = LiveInfos().begin(); it != LiveInfos().end();) {
    if (it->second == this) {
      auto* info = const_cast<CGXUndoEngineCellsInfo*>(it->first);
      info->m_removed = info->m_replaced = nullptr;
      it = LiveInfos().erase(it);
    } else {
      ++it;
    }
  }
  // Destroyed last, after every information has let go of the records that the engine lists own.
  _gx_sheet_destroy(m_nSheet);
}

// Created lazily and registered at once. DetachUndoInfo hands it to the caller and clears the
// pointer, so the next recorded operation starts a fresh one.
CGXUndoEngineCellsInfo* CGXFormulaSheet::PendingInfo() {
  if (!m_pUndoInfo) {
    m_pUndoInfo = new CGXUndoEngineCellsInfo;
    LiveInfos()[m_pUndoInfo] = this;
  }
  return m_pUndoInfo;
}

void CGXFormulaSheet::DeleteContents() {
  // The base is cleared first, and a sheet number of 0 stops here before any engine call.
  CGXData::DeleteContents();
  if (!m_nSheet) return;
  GX_SHEET* sh = _gx_sheet_get(m_nSheet);
  // Cells, changed ranges, the count arrays and names; settings stay.
  GX_RANGE all;
  _gx_make_range_ref(&all, 1, 0, GX_MAX_ROW, GX_MAX_COL, 0);
  {
    // With recording off, the deletions below are not pushed onto the undo chain.
    RecordingScope off(m_nSheet, FALSE);
    GxDeferredScope deferred(m_nSheet, GX_LIST_ALL);
    for (auto& list : sh->lists) {
      std::vector<GX_CELL*> cells;
      GX_LIST_ITER it;
      _gx_list_iter_init(&list, &it);
      while (GX_CELL* c = _gx_list_iter_next(&it)) cells.push_back(c);
      for (GX_CELL* c : cells)
        if (c->entered()) _gx_delete_cell(m_nSheet, c);
    }
  }
  _gx_free_changed_ranges(m_nSheet);
  _gx_free_names(m_nSheet);
  // Records pending on the chain belong to no information yet, so they are freed here together
  // with the flag of a pending clear. Iteration, blanks, recalculation and constraint settings are
  // left as they were.
  FreeChain(sh->undoChain);
  sh->undoChain = nullptr;
  sh->pendingClear = 0;
}

// Styles and values live in the same engine records, so dropping all styles clears the whole
// contents.
void CGXFormulaSheet::FreeAllStyles() { DeleteContents(); }

// A null parameter is ignored.
void CGXFormulaSheet::InitParam(void* param) {
  // Copies and cut cells go through the sheet in place, so that their references follow.
  if (auto* p = static_cast<CGXGridParam*>(param)) {
    p->m_bDirectCopyPaste = TRUE;
    p->m_bDirectCutPaste = TRUE;
    p->m_bMarkingEnabled = TRUE;
  }
}

// ---- Cells --------------------------------------------------------------------------------------------------

GX_CELL* CGXFormulaSheet::FindCell(ROWCOL nRow, ROWCOL nCol) const {
  // A place outside the engine has no cell, so readers treat it as empty.
  if (!InEngine(nRow, nCol)) return nullptr;
  return _gx_find_cell(m_nSheet, EngineRow(nRow), EngineCol(nCol));
}

// The record takes the place of whatever stands there (recorded for undo while recording).
void CGXFormulaSheet::ReplaceCell(GX_CELL* fresh) {
  GX_SHEET* sh = _gx_sheet_get(m_nSheet);
  if (GX_CELL* old = _gx_find_cell(m_nSheet, fresh->row, fresh->col)) {
    _gx_remove_cell(m_nSheet, old);
    // While recording, the displaced record goes to the undo chain, and RecordUndo or MoveCells
    // later file it. Otherwise it is freed at once.
    if (sh->undoRecording)
      _gx_push_undo_cell(m_nSheet, old);
    else
      _gx_cell_free(old);
  }
  _gx_insert_cell(m_nSheet, fresh);
}

// A cell with no value, keeping the style of one that stood there.
GX_CELL* CGXFormulaSheet::CreateEmptyCell(int32_t row, int32_t col) {
  GX_SHEET* sh = _gx_sheet_get(m_nSheet);
  // Allocated in list 0, the list that LoadRecord and operator= use for cells that are not
  // formulas or placeholders.
  GX_CELL* cell = _gx_cell_alloc(&sh->lists[0]);
  cell->setKind(GX_KIND_TEXT);
  cell->setValueType(GX_VAL_NONE);
  cell->row = row;
  cell->col = col;
  if (GX_CELL* old = _gx_find_cell(m_nSheet, row, col)) {
    // The style is taken out of the old record before that record is deleted, so a cell's own
    // format survives the clearing of its value.
    cell->style = _gx_cell_take_style(old);
    _gx_delete_cell(m_nSheet, old);
  }
  try {
    _gx_insert_cell(m_nSheet, cell);
  } catch (...) {
    _gx_cell_free(cell);
    throw;
  }
  return cell;
}

void CGXFormulaSheet::StoreCellStyle(GX_CELL* cell, const CGXStyle& style, int mode) {
  // An existing style merges the new one with the caller's mode; without one, a full clone is
  // made. The unique_ptr frees the clone if allocating the wrapper throws.
  if (CGXStyle* own = StyleOf(cell)) {
    own->MergeStyle(style, mode);
  } else {
    std::unique_ptr<CGXStyle> copy(style.Clone());
    cell->style = new CGXFormulaCellStyle(copy.release());
  }
  // The value lives in the engine record, never in the style.
  StyleOf(cell)->SetIncludeValue(FALSE);
}

// Takes engine coordinates. m_bRecalcPending tells Serialize to recalculate before storing;
// Recalc, RecordUndo and MoveCells clear it.
void CGXFormulaSheet::ValueChanged(int32_t row, int32_t col) {
  GX_RANGE at;
  _gx_make_cell_ref(&at, row, col, 0);
  _gx_add_changed_range(m_nSheet, &at);
  m_bRecalcPending = TRUE;
}

// Takes ownership of the whole chain and enters each record at its own engine place. The changed
// flag is optional, the visited and active marks are cleared, and a formula is marked dirty so
// that it is computed again.
void CGXFormulaSheet::EnterRecords(GX_CELL* chain, BOOL markChanged) {
  while (chain) {
    GX_CELL* next = chain->next;
    chain->next = nullptr;
    if (markChanged) chain->flags |= GX_CF_CHANGED;
    chain->flags &= ~(GX_CF_VISITED | GX_CF_ACTIVE);
    if (chain->kind() == GX_KIND_FORMULA) chain->flags |= GX_CF_DIRTY;
    GX_RANGE at;
    _gx_make_cell_ref(&at, chain->row, chain->col, 0);
    // ReplaceCell pushes whatever stood there onto the undo chain when recording is on, so
    // entering undo records can itself record their opposite.
    ReplaceCell(chain);
    _gx_add_changed_range(m_nSheet, &at);
    chain = next;
  }
}

// ExpandToCells turns a row, column or table range into cells over the current extent, taken as at
// least 1 by 1, and min and max order reversed corners. Example: rows 3 to 5 of a 10-row, 4-column
// grid become engine rows 3 to 5, columns 0 to 3.
GX_RANGE CGXFormulaSheet::ToEngine(const CGXRange& range) const {
  CGXRange r(range);
  r.ExpandToCells(1, 1, std::max<ROWCOL>(GetRowCount(), 1), std::max<ROWCOL>(GetColCount(), 1));
  GX_RANGE e;
  _gx_make_range_ref(&e, EngineRow(std::min(r.top, r.bottom)), EngineCol(std::min(r.left, r.right)),
                     EngineRow(std::max(r.top, r.bottom)), EngineCol(std::max(r.left, r.right)), 0);
  return e;
}

// ---- Contents -----------------------------------------------------------------------------------------------

BOOL CGXFormulaSheet::SetExpression(ROWCOL nRow, ROWCOL nCol, LPCTSTR text) {
  // Only text that starts with '=' is taken, and only at a place inside the engine.
  if (!text || text[0] != '=' || !InEngine(nRow, nCol)) return FALSE;
  const int32_t row = EngineRow(nRow), col = EngineCol(nCol);
  GX_SHEET* sh = _gx_sheet_get(m_nSheet);
  if (_gx_enter_formula(m_nSheet, row, col, text, 0, nullptr)) {
    ValueChanged(row, col);
    // From here on the sheet's flag follows m_bUndoRecording, and the cell's immediate
    // recomputation runs under it.
    RecordingScope recording(m_nSheet, m_bUndoRecording);
    GX_CELL* cell = _gx_find_cell(m_nSheet, row, col);
    if (cell && cell->kind() == GX_KIND_FORMULA) {
      GxDeferredScope deferred(m_nSheet, GX_LIST_ALL);
      cell->flags |= GX_CF_DIRTY;
      _gx_recalc_cell(m_nSheet, cell);
    }
    // Files the records that entering the formula displaced into m_removed, and allows a pending
    // clear to be recorded.
    RecordUndo(TRUE, FALSE);
    return TRUE;
  }
  // "ERROR: %s (Pos %d)" inside "Cell %s%d: %s".
  const int code = _gx_get_error_code();
  // Builds "Cell <letters><row>: ERROR: ..." for GetMessage. The row printed is the engine row,
  // which is also the grid row.
  char error[300];
  std::snprintf(error, sizeof error, "ERROR: %s (Pos %d)", _gx_error_text(code), _gx_get_error_pos());
  const char* letters = _gx_column_letters(col);
  const std::string message = std::string("Cell ") + (letters ? letters : "") + std::to_string(row) + ": " + error;
  // The text is cut to the buffer's size minus one so that the terminator always fits.
  const size_t n = std::min(message.size(), sizeof sh->messageBuffer - 1);
  std::memcpy(sh->messageBuffer, message.data(), n);
  sh->messageBuffer[n] = '\0';
  // A zero reportPending lets GetMessage hand the message out.
  sh->reportPending = 0;
  return FALSE;
}

BOOL CGXFormulaSheet::SetTextValue(ROWCOL nRow, ROWCOL nCol, LPCTSTR text) {
  if (!InEngine(nRow, nCol)) return FALSE;
  const int32_t row = EngineRow(nRow), col = EngineCol(nCol);
  // Empty or null text clears the value: a cell with no style of its own is deleted, and one with
  // a style becomes an empty record that keeps it. With no cell, nothing changes and the result is
  // still TRUE.
  if (!text || !*text) {
    // No value; the cell stays only for a style of its own.
    try {
      GX_CELL* old = _gx_find_cell(m_nSheet, row, col);
      if (old && !old->style) {
        _gx_delete_cell(m_nSheet, old);
      } else if (old) {
        CreateEmptyCell(row, col);
      }
      if (old) ValueChanged(row, col);
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
    return TRUE;
  }
  // Non-empty text is stored as text, exactly as given, without any parsing.
  if (!_gx_enter_text(m_nSheet, row, col, text)) return FALSE;
  ValueChanged(row, col);
  return TRUE;
}

BOOL CGXFormulaSheet::SetNumberValue(ROWCOL nRow, ROWCOL nCol, double number) {
  if (!InEngine(nRow, nCol)) return FALSE;
  if (!_gx_enter_number(m_nSheet, EngineRow(nRow), EngineCol(nCol), number)) return FALSE;
  // The engine coordinates are worked out again for the changed-range mark.
  ValueChanged(EngineRow(nRow), EngineCol(nCol));
  return TRUE;
}

BOOL CGXFormulaSheet::SetNumberFormat(ROWCOL nRow, ROWCOL nCol, UINT format, UINT places) {
  // A grid is needed for its work style. The style is released on both the success path and the
  // bad_alloc path.
  CGXGridCore* grid = GetFirstGrid();
  if (!grid || !InEngine(nRow, nCol)) return FALSE;
  CGXStyle* style = grid->NewWorkStyle();
  style->SetFormat(format).SetPlaces(places);
  BOOL ok = TRUE;
  try {
    GX_CELL* cell = FindCell(nRow, nCol);
    // A cell with no value gets an empty record to carry the format.
    if (!cell) cell = CreateEmptyCell(EngineRow(nRow), EngineCol(nCol));
    // gxOverride sets format and places in the existing style and keeps its other attributes.
    StoreCellStyle(cell, *style, gxOverride);
  } catch (const std::bad_alloc&) {
    ok = FALSE;
  }
  grid->ReleaseWorkStyle(style);
  return ok;
}

UINT CGXFormulaSheet::GetNumberFormat(ROWCOL nRow, ROWCOL nCol, UINT* places) const {
  const CGXStyle* style = StyleOf(FindCell(nRow, nCol));
  // Gives 0 and leaves *places untouched when there is no cell, no style or no format.
  if (!style || !style->IsIncluded(GX_IN_FORMAT)) return 0;
  if (places) *places = style->GetPlaces();
  return style->GetFormat();
}

namespace {
// A cell's own number format set without a grid (the date recognition of SetValueText).
void SetOwnFormat(GX_CELL* cell, UINT format, UINT places) {
  // Sets the format directly in the cell's style, without a grid's work style and without merging.
  if (!cell->style) cell->style = new CGXFormulaCellStyle(new CGXStyle);
  StyleOf(cell)->SetFormat(format).SetPlaces(places);
}
}  // namespace

BOOL CGXFormulaSheet::SetValueText(ROWCOL nRow, ROWCOL nCol, LPCTSTR text) {
  if (!InEngine(nRow, nCol)) return FALSE;
  const CString value(text ? text : "");
  // Empty or null text clears the value the same way as SetTextValue.
  if (value.IsEmpty()) return SetTextValue(nRow, nCol, "");
  try {
    double number = 0;
    // A text that the display formatting reads as a number is stored as that number.
    if (GetDrawingAndFormatting().ParseDisplayText(value, number)) {
      if (!SetNumberValue(nRow, nCol, number)) return FALSE;
      GX_CELL* cell = FindCell(nRow, nCol);
      // A number typed into a date-formatted cell would otherwise show as a date, so the cell is
      // given the general format with 15 places.
      if (const CGXStyle* s = StyleOf(cell); s && s->IsIncluded(GX_IN_FORMAT) && gxfs::IsDateFormat(s->GetFormat()))
        SetOwnFormat(cell, gxfs::kFormatGeneral, 15);
      return TRUE;
    }
    // The library has no function table: "#N/A" in any case is the engine's empty result itself, which
    // shows and edits as "#N/A" (handing "=NA()" to the parser would drop the entry).
    if (value.CompareNoCase("#N/A") == 0) {
      // The value type GX_VAL_EMPTY is what ValueTypeText shows as "#N/A", so the text reads back
      // the same.
      GX_CELL* cell = CreateEmptyCell(EngineRow(nRow), EngineCol(nCol));
      cell->setKind(GX_KIND_NUMBER);
      cell->setValueType(GX_VAL_EMPTY);
      ValueChanged(cell->row, cell->col);
      return TRUE;
    }
    // An apostrophe forces text, and the rest is stored unparsed. A lone apostrophe clears the
    // cell and counts as success in any case.
    if (value[0] == '\'') return SetTextValue(nRow, nCol, value.Mid(1)) || value.GetLength() == 1;
    // An '=' text is handed to the formula parser; a parse error stores nothing and returns FALSE.
    if (value[0] == '=') return SetExpression(nRow, nCol, value);
    COleDateTime date;
    if (date.ParseDateTime(value, 0, LANG_USER_DEFAULT) && date.GetStatus() == COleDateTime::valid) {
      // The date's serial number is stored as the value.
      const double d = static_cast<DATE>(date);
      if (!SetNumberValue(nRow, nCol, d)) return FALSE;
      GX_CELL* cell = FindCell(nRow, nCol);
      const CGXStyle* s = StyleOf(cell);
      const UINT have = s && s->IsIncluded(GX_IN_FORMAT) ? s->GetFormat() : 0;
      // A format already on this list is kept. Otherwise the format is chosen from the serial:
      // 45000.0 is whole and takes the date format, 0.25 has whole part 0 and takes the time
      // format, and 45000.5 takes the date and time format. The cast to long long cuts toward
      // zero.
      if (!(have == 8 || have == 9 || have == 10 || have == 11 || have == 18)) {
        const double whole = static_cast<double>(static_cast<long long>(d));
        SetOwnFormat(cell, d == whole ? gxfs::kFormatDate : whole == 0 ? gxfs::kFormatTime : gxfs::kFormatDateTime, 0);
      }
      return TRUE;
    }
    // Anything else is plain text.
    return SetTextValue(nRow, nCol, value);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

BOOL CGXFormulaSheet::GetNumberValue(ROWCOL nRow, ROWCOL nCol, double& number) const {
  // number is set to 0 and the result is FALSE for a missing cell or a value that is not a number.
  number = 0.0;
  GX_CELL* cell = FindCell(nRow, nCol);
  if (!cell) return FALSE;
  // A formula not yet marked visited is computed before its value is read.
  if (cell->kind() == GX_KIND_FORMULA && !(cell->flags & GX_CF_VISITED)) {
    GxDeferredScope deferred(m_nSheet, GX_LIST_ALL);
    _gx_recalc_cell(m_nSheet, cell);
  }
  if (cell->valueType() != GX_VAL_NUMBER) return FALSE;
  number = cell->value.number;
  return TRUE;
}

void CGXFormulaSheet::GetValueText(ROWCOL nRow, ROWCOL nCol, CString& text) const {
  GetCellValueText(FindCell(nRow, nCol), text);
}

void CGXFormulaSheet::GetExpressionText(ROWCOL nRow, ROWCOL nCol, CString& text) const {
  GetCellExpressionText(FindCell(nRow, nCol), text);
}

namespace {
// The text of a value by its type (shared by the value and expression texts). The value text shows a number
// with 14 digits (a whole number with as many as it takes); the expression text, which the editor, undo and the clipboard read back, with as many as
// give the same number again.
CString ValueTypeText(const GX_CELL* cell, bool expression) {
  char buf[9];
  // The expression text puts an apostrophe before text values; SetValueText then reads it back as
  // text, even when it looks like a number or a formula.
  const bool apostrophe = expression;
  switch (cell->valueType()) {
    case GX_VAL_NONE: return CString();
    case GX_VAL_EMPTY: return CString("#N/A");
    case GX_VAL_ERROR: return CString("Error!");
    case GX_VAL_NUMBER:
      // In the expression text, -0.0 becomes 0.0 and _gx_number_text gives the digits; the value
      // text uses ValueNumberText.
      return expression ? CString(_gx_number_text(cell->value.number == 0 ? 0.0 : cell->value.number).c_str())
                        : ValueNumberText(cell->value.number);
    case GX_VAL_TEXT:
    case GX_VAL_INLINE: {
      const char* t = _gx_cell_text(cell, buf);
      return apostrophe ? CString("'") + CString(t ? t : "") : CString(t ? t : "");
    }
    default: return CString("Value?");
  }
}
}  // namespace

void CGXFormulaSheet::GetCellValueText(GX_CELL* cell, CString& text) const {
  text.Empty();
  if (!cell) return;
  // Only an entered record is recomputed here, so the scratch cell of EvaluateFormula is never
  // handed to the engine's recalculation.
  if (cell->kind() == GX_KIND_FORMULA && !(cell->flags & GX_CF_VISITED) && cell->entered()) {
    GxDeferredScope deferred(m_nSheet, GX_LIST_ALL);
    _gx_recalc_cell(m_nSheet, cell);
  }
  // A cell in a cycle shows "Cycle!" only while the iteration limit is 0.
  if ((cell->flags & GX_CF_CYCLE) && _gx_get_iteration_limit(m_nSheet) == 0) {
    text = "Cycle!";
    return;
  }
  text = ValueTypeText(cell, false);
}

void CGXFormulaSheet::GetCellExpressionText(GX_CELL* cell, CString& text) const {
  text.Empty();
  if (!cell) return;
  if (IsFormulaKind(cell)) {
    std::string out;
    try {
      // On bad_alloc the expression text is empty.
      _gx_expr_text(m_nSheet, cell->expr, out);
    } catch (const std::bad_alloc&) {
      out.clear();
    }
    text = CString(out.c_str());
    return;
  }
  text = ValueTypeText(cell, true);
  const CGXStyle* style = StyleOf(cell);
  // A number in a date format shows as its formatted date, so that editing shows the date and
  // SetValueText's date branch reads it back.
  if (cell->valueType() == GX_VAL_NUMBER && style && style->IsIncluded(GX_IN_FORMAT) &&
      gxfs::IsDateFormat(style->GetFormat()))
    text = GetDrawingAndFormatting().FormatDisplayText(*style, text, GX_VT_NUMBER);
}

BOOL CGXFormulaSheet::ParseExpression(LPCTSTR text, CGXFormula& formula) {
  GX_EXPR* expr = formula.GetExpr();
  // The expression's earlier contents are freed and the header is reset, so one CGXFormula can be
  // parsed into again.
  _gx_expr_free_contents(expr);
  *expr = GX_EXPR();
  if (_gx_parse_formula(m_nSheet, text ? text : "", expr)) return TRUE;
  GX_SHEET* sh = _gx_sheet_get(m_nSheet);
  // Unlike SetExpression, the message has no cell part; snprintf cuts it to the buffer.
  std::snprintf(sh->messageBuffer, sizeof sh->messageBuffer, "ERROR: %s (Pos %d)",
                _gx_error_text(_gx_get_error_code()), _gx_get_error_pos());
  sh->reportPending = 0;
  return FALSE;
}

BOOL CGXFormulaSheet::EvaluateFormula(CString& text, const CGXFormula& formula) {
  text.Empty();
  const GX_EXPR* expr = formula.GetExpr();
  // An expression that is empty or never parsed gives FALSE and empty text.
  if (!expr || !expr->nodes || expr->root == GX_NO_NODE) return FALSE;
  // The expression is evaluated as if it stood at engine row 1, column 0, which is grid cell (1,
  // 1).
  GX_ITEM item = _gx_evaluate(m_nSheet, 1, 0, expr->nodes, expr->root);
  GX_VALUE value = _gx_item_to_value(&item);
  GX_CELL scratch;
  BOOL ok = FALSE;
  try {
    _gx_cell_set_value(&scratch, &value);
    text = ValueTypeText(&scratch, false);
    // Any value but an error counts as success; the text is produced even for an error.
    ok = scratch.valueType() != GX_VAL_ERROR;
  } catch (const std::bad_alloc&) {
    ok = FALSE;
  }
  // Text copied into the scratch cell is released with _gx_free, and the evaluation item is freed
  // as well.
  if (scratch.valueType() == GX_VAL_TEXT) _gx_free(scratch.value.text);
  _gx_item_free(&item);
  return ok;
}

BOOL CGXFormulaSheet::EvaluateExpressionText(CString& text, LPCTSTR expression) {
  // Asks the engine for a report before parsing, so that a parse error reaches GetMessage below.
  RequestMessage();
  try {
    CGXFormula formula;
    if (ParseExpression(expression, formula)) return EvaluateFormula(text, formula);
  } catch (const std::bad_alloc&) {
    // Code 5 is the error code that FailedBlockOperation treats as out of memory; its engine text
    // is returned.
    text = _gx_error_text(5);
    return FALSE;
  }
  GetMessage(text);
  return FALSE;
}

// ---- Storing and reading styles -----------------------------------------------------------------------------

BOOL CGXFormulaSheet::StoreStyle(ROWCOL nRow, ROWCOL nCol, const CGXStyle* style, int mode, int nType) {
  // Negative types and the header row and column stay with the base.
  if (nType < 0 || nRow == 0 || nCol == 0) return CGXData::StoreStyle(nRow, nCol, style, mode, nType);
  if (!InEngine(nRow, nCol)) return FALSE;
  // The grid's extent grows to include the cell, even if the store fails later.
  m_nRows = std::max(m_nRows, nRow);
  m_nCols = std::max(m_nCols, nCol);
  const int32_t row = EngineRow(nRow), col = EngineCol(nCol);
  GX_CELL* cell = _gx_find_cell(m_nSheet, row, col);
  // 1. Value-only: the value and nothing else, or nothing at all.
  const DWORD mask = style ? style->GetIncludeMask() : 0;
  // A style that holds nothing but the value, or nothing at all, stores no cell style.
  const bool valueOnly = mask == 0 || mask == GX_IN_VALUE;
  try {
    // 2-4. Removal.
    if (!style || mode == gxRemove || (mode == gxCopy && mask == 0)) {
      if (cell) {
        _gx_delete_cell(m_nSheet, cell);
        ValueChanged(row, col);
      }
      return TRUE;
    }
    // A copy that carries only a value replaces the cell's style with none.
    if (mode == gxCopy && valueOnly && cell) delete _gx_cell_take_style(cell);
    if (mode == gxExclude) {
      if (!cell) return TRUE;
      // Excluding the value deletes a cell with no style, or leaves an empty record that keeps its
      // style; the other excluded attributes then leave the style.
      if (style->GetIncludeValue()) {
        ValueChanged(row, col);
        if (!cell->style) {
          _gx_delete_cell(m_nSheet, cell);
          return TRUE;
        }
        cell = CreateEmptyCell(row, col);
      }
      if (!valueOnly && cell->style) StyleOf(cell)->MergeStyle(*style, gxExclude);
      return TRUE;
    }
    // 5. The value.
    BOOL result = TRUE;
    if (style->GetIncludeValue()) {
      const CString& v = style->GetValue();
      // Number values are parsed with atof. With nType 1 a non-empty text goes through
      // SetValueText and may become a formula or a date; otherwise it is stored literally.
      // Example: "=A1" with nType 1 is a formula, and with nType 0 it is text.
      if (style->GetValueType() == GX_VT_NUMBER)
        result = SetNumberValue(nRow, nCol, std::atof(v));
      else if (v.IsEmpty() || nType != 1)
        result = SetTextValue(nRow, nCol, v);
      else
        result = SetValueText(nRow, nCol, v);
    }
    // A refused value (a formula that does not parse) stores nothing: the cell keeps its value and its style,
    // and the caller learns of the refusal.
    if (!result) return FALSE;
    // 6. The cell's own style.
    if (!valueOnly) {
      // The value setters can replace the record, so the cell is looked up again before its style
      // is stored.
      cell = _gx_find_cell(m_nSheet, row, col);
      if (!cell) cell = CreateEmptyCell(row, col);
      StoreCellStyle(cell, *style, mode);
      return TRUE;
    }
    return result;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

BOOL CGXFormulaSheet::GetStyle(ROWCOL nRow, ROWCOL nCol, CGXStyle& style, int mode, int nType) const {
  // Header cells and negative types are read from the base.
  if (nType < 0 || nRow == 0 || nCol == 0) return CGXData::GetStyle(nRow, nCol, style, mode, nType);
  GX_CELL* cell = FindCell(nRow, nCol);
  if (!cell) return FALSE;
  if (const CGXStyle* own = StyleOf(cell)) {
    // gxCopy makes the cell's own style, or an empty one, the result; other modes merge it into
    // what the caller passed.
    if (mode == gxCopy)
      style = *own;
    else
      style.MergeStyle(*own, mode);
  } else if (mode == gxCopy) {
    style.Free();
  }
  CString text;
  // nType 1 gives the expression text as a formula value; other types give the computed text,
  // typed as number, error or text.
  if (nType == 1) {
    GetCellExpressionText(cell, text);
    style.SetValue(text);
    style.SetValueType(GX_VT_FORMULA);
  } else {
    GetCellValueText(cell, text);
    style.SetValue(text);
    style.SetValueType(cell->valueType() == GX_VAL_NUMBER  ? GX_VT_NUMBER
                       : cell->valueType() == GX_VAL_ERROR ? GX_VT_ERROR
                                                           : GX_VT_TEXT);
  }
  // While constraint checks are on, a violating cell also gets the registered violation style over
  // its own, and it is marked changed again on each read.
  if (_gx_get_constraint_check(m_nSheet) && (cell->flags & GX_CF_VIOLATED)) {
    CGXGridCore* grid = GetFirstGrid();
    CGXStylesMap* map = grid ? grid->GetStylesMap() : nullptr;
    CGXStyle* violation = nullptr;
    if (map && map->LookupStyle(ConstraintStyleId(map), violation) && violation) style.MergeStyle(*violation, gxOverride);
    cell->flags |= GX_CF_CHANGED;
  }
  return TRUE;
}

WORD CGXFormulaSheet::ConstraintStyleId(CGXStylesMap* map) const {
  // Without a styles map the id is 0.
  if (!map) return 0;
  WORD id = map->GetIdFromResourceId(gxfs::kConstraintViolation);
  // On first need the strings are added and a style with a red interior is registered under the
  // resource ID; the id found or made is cached in m_nConstraintStyle.
  if (id == 0) {
    gx::AddGridStrings(kStrings);
    CGXStyle red;
    red.SetInteriorColor(RGB(255, 0, 0));
    id = map->RegisterStyleFromResource(gxfs::kConstraintViolation, red);
  }
  m_nConstraintStyle = id;
  return id;
}

// ---- Rows, columns and blocks -------------------------------------------------------------------------------

BOOL CGXFormulaSheet::InsertRows(ROWCOL nRow, ROWCOL nCount) {
  // A count of 0 goes to the base alone, and a count beyond the engine's rows is refused with
  // nothing changed.
  if (nCount == 0) return CGXData::InsertRows(nRow, nCount);
  if (nCount > static_cast<ROWCOL>(GX_MAX_ROW)) return FALSE;
  {
    RecordingScope recording(m_nSheet, m_bUndoRecording);
    // An engine failure returns before the base shifts its row styles, so the two are never
    // shifted apart.
    if (!_gx_insert_rows(m_nSheet, EngineRow(nRow), static_cast<int32_t>(nCount))) return FALSE;
    // Recalculates and files the records displaced by the insertion and the recalculation into
    // m_replaced.
    RecordUndo(FALSE, TRUE);
  }
  return CGXData::InsertRows(nRow, nCount);
}

BOOL CGXFormulaSheet::InsertCols(ROWCOL nCol, ROWCOL nCount) {
  if (nCount == 0) return CGXData::InsertCols(nCol, nCount);
  // Engine columns run from 0 to GX_MAX_COL, GX_MAX_COL + 1 in all, so one more column is allowed
  // here than the maximum index.
  if (nCount > static_cast<ROWCOL>(GX_MAX_COL) + 1) return FALSE;
  {
    RecordingScope recording(m_nSheet, m_bUndoRecording);
    if (!_gx_insert_cols(m_nSheet, EngineCol(nCol), static_cast<int32_t>(nCount))) return FALSE;
    RecordUndo(FALSE, TRUE);
  }
  return CGXData::InsertCols(nCol, nCount);
}

BOOL CGXFormulaSheet::RemoveRows(ROWCOL nFrom, ROWCOL nTo) {
  // An empty or reversed span, or row 0, goes to the base alone.
  if (nTo < nFrom || nFrom == 0) return CGXData::RemoveRows(nFrom, nTo);
  {
    RecordingScope recording(m_nSheet, m_bUndoRecording);
    // Rows beyond the engine are cut off. Example: removing rows 5 to 10 removes 6 engine rows.
    // When nFrom is itself beyond the engine, only the base changes.
    const ROWCOL last = std::min<ROWCOL>(nTo, GX_MAX_ROW);
    if (nFrom <= last) {
      // A name into the removed lines stays where it was; the insertion that undoes this would move it.
      NameRanges names = m_bUndoRecording ? SheetNameRanges(m_nSheet) : NameRanges();
      _gx_remove_rows(m_nSheet, EngineRow(nFrom), static_cast<int32_t>(last - nFrom + 1));
      // The removed records go into m_removed first; the second call then recalculates and files
      // the records that the recalculation displaced into m_replaced.
      RecordUndo(FALSE, FALSE);
      RecordUndo(FALSE, TRUE);
      // The names as they were before the removal go with its undo; ApplyUndoInfo puts them back
      // when it undoes.
      if (m_bUndoRecording) KeepNamesForUndo(PendingInfo(), std::move(names));
    }
  }
  return CGXData::RemoveRows(nFrom, nTo);
}

BOOL CGXFormulaSheet::RemoveCols(ROWCOL nFrom, ROWCOL nTo) {
  if (nTo < nFrom || nFrom == 0) return CGXData::RemoveCols(nFrom, nTo);
  {
    RecordingScope recording(m_nSheet, m_bUndoRecording);
    // Columns are cut at GX_MAX_COL + 1, the last grid column with an engine place.
    const ROWCOL last = std::min<ROWCOL>(nTo, static_cast<ROWCOL>(GX_MAX_COL) + 1);
    if (nFrom <= last) {
      // A name into the removed lines stays where it was; the insertion that undoes this would move it.
      NameRanges names = m_bUndoRecording ? SheetNameRanges(m_nSheet) : NameRanges();
      _gx_remove_cols(m_nSheet, EngineCol(nFrom), static_cast<int32_t>(last - nFrom + 1));
      RecordUndo(FALSE, FALSE);
      RecordUndo(FALSE, TRUE);
      if (m_bUndoRecording) KeepNamesForUndo(PendingInfo(), std::move(names));
    }
  }
  return CGXData::RemoveCols(nFrom, nTo);
}

BOOL CGXFormulaSheet::MoveRows(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest) {
  if (nTo >= nFrom && nFrom >= 1) {
    RecordingScope recording(m_nSheet, m_bUndoRecording);
    // The second argument selects rows (1) or columns (0).
    _gx_move_rows_cols(m_nSheet, 1, EngineRow(nFrom), EngineRow(nTo), EngineRow(nDest));
    // The records displaced by the move go to m_removed, with a pending clear allowed, and then a
    // recalculation files its own into m_replaced.
    RecordUndo(TRUE, FALSE);
    RecordUndo(FALSE, TRUE);
  }
  return CGXData::MoveRows(nFrom, nTo, nDest);
}

BOOL CGXFormulaSheet::MoveCols(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest) {
  if (nTo >= nFrom && nFrom >= 1) {
    RecordingScope recording(m_nSheet, m_bUndoRecording);
    _gx_move_rows_cols(m_nSheet, 0, EngineCol(nFrom), EngineCol(nTo), EngineCol(nDest));
    RecordUndo(TRUE, FALSE);
    RecordUndo(FALSE, TRUE);
  }
  return CGXData::MoveCols(nFrom, nTo, nDest);
}

namespace {
// Called after an engine block operation has failed; callers reset the error code to 0 beforehand,
// so an old code is never taken for this failure.
BOOL FailedBlockOperation() {
  // The engine changed nothing. Out of memory is told the way any cell store tells it, so that the caller
  // (a paste of several blocks) can say why and take back the blocks done before.
  if (_gx_get_error_code() == 5) AfxThrowMemoryException();
  return FALSE;
}
}  // namespace

BOOL CGXFormulaSheet::CopyCells(const CGXRange& range, ROWCOL destRow, ROWCOL destCol) {
  // The source range is expanded and converted by ToEngine; only the destination corner is
  // checked.
  if (!InEngine(destRow, destCol)) return FALSE;
  GX_RANGE source = ToEngine(range);
  RecordingScope recording(m_nSheet, m_bUndoRecording);
  _gx_set_error_code(0);
  if (!_gx_copy_range(m_nSheet, &source, EngineRow(destRow), EngineCol(destCol), 0)) return FailedBlockOperation();
  GX_RANGE dest;
  // The destination has the source's size and is clamped at the engine's last row and column.
  // Example: engine source rows 2 to 4 copied to row 10 cover rows 10 to 12.
  _gx_make_range_ref(&dest, EngineRow(destRow), EngineCol(destCol),
                     std::min<int64_t>(GX_MAX_ROW, EngineRow(destRow) + int64_t(source.bottom()) - source.top()),
                     std::min<int64_t>(GX_MAX_COL, EngineCol(destCol) + int64_t(source.right()) - source.left()), 0);
  _gx_add_changed_range(m_nSheet, &dest);
  // Files displaced records into m_replaced after the recalculation, allowing a recorded clear.
  RecordUndo(TRUE, TRUE);
  m_nRows = std::max<ROWCOL>(m_nRows, static_cast<ROWCOL>(dest.bottom()));
  // Engine columns are zero-based, so the right edge plus one is the grid column count.
  m_nCols = std::max<ROWCOL>(m_nCols, static_cast<ROWCOL>(dest.right()) + 1);
  return TRUE;
}

BOOL CGXFormulaSheet::MoveCells(const CGXRange& range, ROWCOL destRow, ROWCOL destCol, CObject*& undoInfo,
                                BOOL createUndoInfo) {
  // Mode 0 keeps the recording on during the recalculation that follows the move.
  return MoveCells(range, destRow, destCol, undoInfo, createUndoInfo, 0);
}

BOOL CGXFormulaSheet::MoveCells(const CGXRange& range, ROWCOL destRow, ROWCOL destCol, CObject*& undoInfo,
                                BOOL record, int mode) {
  if (!InEngine(destRow, destCol)) return FALSE;
  GX_SHEET* sh = _gx_sheet_get(m_nSheet);
  auto* info = dynamic_cast<CGXUndoEngineCellsInfo*>(undoInfo);
  // An information registered to another sheet is ignored, as if none had been passed.
  if (info && LiveInfos().count(info) && LiveInfos()[info] != this) info = nullptr;
  GX_RANGE source = ToEngine(range);
  // A name on the overwritten cells stays where it was; the move back would carry it away with its cells.
  NameRanges names = record ? SheetNameRanges(m_nSheet) : NameRanges();
  RecordingScope recording(m_nSheet, record);
  GxDeferredScope deferred(m_nSheet, GX_LIST_ALL);
  // When an information is passed, its m_replaced records go back first, then the block moves,
  // then its m_removed records go back; the order puts the records displaced at the destination
  // and those displaced at the source in their places around the move.
  if (info) {
    GX_CELL* replaced = info->m_replaced;
    info->m_replaced = nullptr;
    EnterRecords(replaced, TRUE);
  }
  _gx_set_error_code(0);
  if (!_gx_move_range(m_nSheet, &source, EngineRow(destRow), EngineCol(destCol))) return FailedBlockOperation();
  bool namesChanged = false;
  if (info) {
    GX_CELL* removed = info->m_removed;
    info->m_removed = nullptr;
    EnterRecords(removed, TRUE);
    // The way back: the names as they stood before the move it undoes (or, for a redo, before that undo).
    if (info->m_bNames) namesChanged = RestoreNameRanges(m_nSheet, info->m_names);
    info->m_names.clear();
    info->m_bNames = FALSE;
  }
  if (record) {
    // A new information is made only when the caller passed no object at all, and it is handed
    // back through undoInfo.
    if (!info && !undoInfo) {
      info = new CGXUndoEngineCellsInfo;
      LiveInfos()[info] = this;
      undoInfo = info;
    }
    // The records displaced by the move, and by entering the kept records, become the records of
    // the way back.
    if (info) info->m_removed = Prepend(sh->undoChain, info->m_removed);
    KeepNamesForUndo(info, std::move(names));
    sh->undoChain = nullptr;
    // Only modes 0 and 3 keep recording during the recalculation below; RecordingScope restores
    // the flag on return.
    sh->undoRecording = (mode == 0 || mode == 3) ? 1 : 0;
  }
  GX_RANGE dest;
  _gx_make_range_ref(&dest, EngineRow(destRow), EngineCol(destCol),
                     std::min<int64_t>(GX_MAX_ROW, EngineRow(destRow) + int64_t(source.bottom()) - source.top()),
                     std::min<int64_t>(GX_MAX_COL, EngineCol(destCol) + int64_t(source.right()) - source.left()), 0);
  _gx_add_changed_range(m_nSheet, &dest);
  const int32_t method = sh->recalcMethod;
  // The recalculation runs with method 1 and the old method is put back afterwards. Changed names
  // force a full recalculation so that formulas that name them compute anew.
  sh->recalcMethod = 1;
  if (namesChanged)
    _gx_recalc_forced(m_nSheet);
  else
    _gx_recalc(m_nSheet);
  sh->recalcMethod = method;
  m_bRecalcPending = FALSE;
  // Records that the recalculation displaced join m_replaced when recording; otherwise they are
  // freed.
  if (record && info) info->m_replaced = Prepend(sh->undoChain, info->m_replaced);
  else FreeChain(sh->undoChain);
  sh->undoChain = nullptr;
  m_nRows = std::max<ROWCOL>(m_nRows, static_cast<ROWCOL>(dest.bottom()));
  m_nCols = std::max<ROWCOL>(m_nCols, static_cast<ROWCOL>(dest.right()) + 1);
  return TRUE;
}

// ---- Sorting ------------------------------------------------------------------------------------------------

BOOL CGXFormulaSheet::MoveDataRows(const CGXRange& sortRange, const CDWordArray& order) {
  return MoveData(TRUE, sortRange, order);
}

BOOL CGXFormulaSheet::MoveDataCols(const CGXRange& sortRange, const CDWordArray& order) {
  return MoveData(FALSE, sortRange, order);
}

BOOL CGXFormulaSheet::MoveData(BOOL rows, const CGXRange& range, const CDWordArray& order) {
  // order[i] is the old index of the line that ends up at position i. An empty order is done at
  // once.
  const INT_PTR n = order.GetSize();
  if (n == 0) return TRUE;
  // The inverse: for each old index, its new one. Anything but a permutation is refused untouched.
  std::vector<int64_t> inverse(static_cast<size_t>(n), -1);
  for (INT_PTR i = 0; i < n; ++i) {
    const DWORD old = order[i];
    // An index out of range or repeated refuses the whole sort before anything changes. Example:
    // order {2, 0, 1} gives inverse {1, 2, 0}, so the first line moves one down.
    if (old >= static_cast<DWORD>(n) || inverse[old] != -1) return FALSE;
    inverse[old] = i;
  }
  // The sorted lines and the span across them, in engine coordinates.
  const bool whole = rows ? (range.IsRows() || range.IsTable()) : (range.IsCols() || range.IsTable());
  const int64_t first = rows ? EngineRow(range.top) : EngineCol(range.left);
  const int64_t last = first + n - 1;
  const int64_t acrossLo = rows ? EngineCol(range.left) : EngineRow(range.top);
  const int64_t acrossHi = rows ? EngineCol(range.right) : EngineRow(range.bottom);
  auto line = [&](const GX_CELL* c) -> int64_t { return rows ? c->row : c->col; };
  auto across = [&](const GX_CELL* c) -> int64_t { return rows ? c->col : c->row; };
  auto inside = [&](int64_t l, int64_t a) { return l >= first && l <= last && (whole || (a >= acrossLo && a <= acrossHi)); };
  auto moved = [&](int64_t l) { return first + inverse[static_cast<size_t>(l - first)]; };

  GX_SHEET* sh = _gx_sheet_get(m_nSheet);
  try {
    GxDeferredScope deferred(m_nSheet, GX_LIST_ALL);
    std::vector<GX_CELL*> taken;
    // Takes entered records from lists 0 and 1 only; records in list 2, the placeholders, keep
    // their places.
    for (int list = 0; list < 2; ++list) {
      GX_LIST_ITER it;
      _gx_list_iter_init(&sh->lists[list], &it);
      while (GX_CELL* c = _gx_list_iter_next(&it))
        if (c->entered() && inside(line(c), across(c))) taken.push_back(c);
    }
    // Each taken record leaves the engine before it is renumbered, so none is found at its old
    // place while others are put in.
    for (GX_CELL* c : taken) {
      _gx_remove_cell(m_nSheet, c);
      (rows ? c->row : c->col) = static_cast<int32_t>(moved(line(c)));
    }
    // References to one sorted line follow it.
    auto adjust = [&](GX_CELL* c) {
      // A record without an expression has nothing to adjust.
      if (!c->expr || !c->expr->nodes) return;
      bool touched = false;
      for (int i = 0; i < c->expr->nodeCount; ++i) {
        GX_EXPR_NODE& node = c->expr->nodes[i];
        if (node.kind != GX_NODE_CELL && node.kind != GX_NODE_RANGE) continue;
        GX_RANGE& r = node.p.range;
        const int64_t lo = rows ? r.top() : r.left(), hi = rows ? r.bottom() : r.right();
        const int64_t aLo = rows ? r.left() : r.top(), aHi = rows ? r.right() : r.bottom();
        // Only references to a single sorted line follow it; ranges spanning several lines, lines
        // outside the block, and, for a cell range, references reaching beyond its span stay as
        // they are.
        if (lo != hi || lo < first || lo > last) continue;
        if (!whole && (aLo < acrossLo || aHi > acrossHi)) continue;
        const auto to = static_cast<uint32_t>(moved(lo));
        if (rows) {
          r.setTop(to);
          r.setBottom(to);
        } else {
          r.setLeft(to);
          r.setRight(to);
        }
        touched = true;
      }
      // A formula whose references moved is marked dirty so that it is computed again.
      if (touched) c->flags |= GX_CF_DIRTY;
    };
    GX_LIST_ITER it;
    // Only the formulas' list is walked, so formulas outside the sorted block follow the lines as
    // well.
    _gx_list_iter_init(&sh->lists[1], &it);
    while (GX_CELL* c = _gx_list_iter_next(&it)) adjust(c);
    for (GX_CELL* c : taken) {
      // Any record still standing at the target place is deleted before the moved record goes in.
      if (GX_CELL* there = _gx_find_cell(m_nSheet, c->row, c->col)) _gx_delete_cell(m_nSheet, there);
      _gx_insert_cell(m_nSheet, c);
      c->flags |= GX_CF_CHANGED;
    }
    GX_RANGE changed;
    // Marks the whole sorted lines as changed, across every column for rows or every row for
    // columns.
    _gx_make_range_ref(&changed, rows ? int32_t(first) : 1, rows ? 0 : int32_t(first),
                       rows ? int32_t(last) : GX_MAX_ROW, rows ? GX_MAX_COL : int32_t(last), 0);
    _gx_add_changed_range(m_nSheet, &changed);
    sh->modified = 1;
    m_bRecalcPending = TRUE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // The base keeps the row and column base styles.
  if (rows)
    CGXData::MoveDataRows(range, order);
  else
    CGXData::MoveDataCols(range, order);
  return TRUE;
}

// ---- Hooks --------------------------------------------------------------------------------------------------

BOOL CGXFormulaSheet::IsCellChanged(ROWCOL nRow, ROWCOL nCol) const {
  const GX_CELL* cell = FindCell(nRow, nCol);
  if (!cell) return FALSE;
  // A formula not yet visited counts as changed even without the changed mark.
  if (cell->kind() == GX_KIND_FORMULA)
    return !(cell->flags & GX_CF_VISITED) || (cell->flags & GX_CF_CHANGED) ? TRUE : FALSE;
  return (cell->flags & GX_CF_CHANGED) ? TRUE : FALSE;
}

// A place with no cell is ignored.
void CGXFormulaSheet::SetCellChanged(ROWCOL nRow, ROWCOL nCol, BOOL changed) {
  if (GX_CELL* cell = FindCell(nRow, nCol)) {
    if (changed)
      cell->flags |= GX_CF_CHANGED;
    else
      cell->flags &= ~GX_CF_CHANGED;
  }
}

void CGXFormulaSheet::SetRangeChanged(const CGXRange& range) {
  GX_RANGE r = ToEngine(range);
  _gx_add_changed_range(m_nSheet, &r);
}

void CGXFormulaSheet::Recalc(BOOL force) {
  // The pending flag is cleared before recalculating, whether forced or not.
  m_bRecalcPending = FALSE;
  GxDeferredScope deferred(m_nSheet, GX_LIST_ALL);
  if (force)
    _gx_recalc_forced(m_nSheet);
  else
    _gx_recalc(m_nSheet);
}

void CGXFormulaSheet::RequestMessage() { _gx_request_report(m_nSheet); }

BOOL CGXFormulaSheet::GetMessage(CString& text) {
  GX_SHEET* sh = _gx_sheet_get(m_nSheet);
  // While a report is pending, nothing is handed out and text is left as it was.
  if (sh->reportPending) return FALSE;
  text = sh->messageBuffer;
  // A message is handed out once: a later recalculation that reports nothing must not show it again.
  sh->messageBuffer[0] = '\0';
  return TRUE;
}

CObject* CGXFormulaSheet::DetachUndoInfo() {
  // The caller takes ownership; the information stays registered, so the sheet's destructor can
  // still detach it if the sheet goes first.
  CObject* info = m_pUndoInfo;
  m_pUndoInfo = nullptr;
  return info;
}

// Only changes the sheet's own flag, which the RecordingScopes of later operations copy into the
// engine; the old value is returned.
BOOL CGXFormulaSheet::EnableUndoRecording(BOOL enable) {
  const BOOL old = m_bUndoRecording;
  m_bUndoRecording = enable ? TRUE : FALSE;
  return old;
}

void CGXFormulaSheet::RecordUndo(BOOL clearAllowed, BOOL withRecalc) {
  GX_SHEET* sh = _gx_sheet_get(m_nSheet);
  // With recalculation, the engine recomputes with method 1 and recording set from
  // m_bUndoRecording, and the old method comes back after.
  if (withRecalc) {
    RecordingScope recording(m_nSheet, m_bUndoRecording);
    const int32_t method = sh->recalcMethod;
    sh->recalcMethod = 1;
    {
      GxDeferredScope deferred(m_nSheet, GX_LIST_ALL);
      _gx_recalc(m_nSheet);
    }
    sh->recalcMethod = method;
    m_bRecalcPending = FALSE;
  }
  if (!sh->undoChain) return;
  // With recording off, the chain and any pending clear are dropped.
  if (!m_bUndoRecording) {
    // Nobody takes the records: they go now.
    FreeChain(sh->undoChain);
    sh->undoChain = nullptr;
    sh->pendingClear = 0;
    return;
  }
  CGXUndoEngineCellsInfo* info = PendingInfo();
  // Records displaced by a recalculation go to m_replaced, and those of the operation itself go to
  // m_removed.
  if (withRecalc)
    info->m_replaced = Prepend(sh->undoChain, info->m_replaced);
  else
    info->m_removed = Prepend(sh->undoChain, info->m_removed);
  // The clear range is overwritten on each filing, so the last one counts. A pending clear is kept
  // only when the caller allows it; InsertRows, for example, passes FALSE.
  info->m_clearRange = sh->undoRange;
  if (sh->pendingClear && clearAllowed) info->m_bClear = TRUE;
  sh->undoChain = nullptr;
  sh->pendingClear = 0;
}

BOOL CGXFormulaSheet::ApplyUndoInfo(CObject* undoInfo, BOOL record, BOOL redo) {
  auto* info = dynamic_cast<CGXUndoEngineCellsInfo*>(undoInfo);
  if (!info) return FALSE;
  // An information registered to another sheet is refused, while an unregistered one is accepted
  // and registered to this sheet at the end.
  if (auto it = LiveInfos().find(info); it != LiveInfos().end() && it->second != this) return FALSE;
  GX_SHEET* sh = _gx_sheet_get(m_nSheet);
  try {
    GxDeferredScope deferred(m_nSheet, GX_LIST_ALL);
    RecordingScope recording(m_nSheet, record);
    // The recorded clear runs first, then the m_replaced records go back. On undo the m_removed
    // records follow, together with the kept names.
    if (info->m_bClear) _gx_clear_range(m_nSheet, &info->m_clearRange);
    GX_CELL* replaced = info->m_replaced;
    info->m_replaced = nullptr;
    EnterRecords(replaced, TRUE);
    if (!redo) {
      GX_CELL* removed = info->m_removed;
      info->m_removed = nullptr;
      EnterRecords(removed, TRUE);
      // The names as they stood before the removal this undoes; formulas naming them compute anew.
      if (info->m_bNames && RestoreNameRanges(m_nSheet, info->m_names)) _gx_recalc_forced(m_nSheet);
      info->m_names.clear();
      info->m_bNames = FALSE;
    }
    // The clear range is marked changed only when one of these two range words is nonzero, and a
    // recalculation is left pending.
    if (info->m_clearRange.w2 != 0 || info->m_clearRange.w0 != 0) _gx_add_changed_range(m_nSheet, &info->m_clearRange);
    m_bRecalcPending = TRUE;
    // The records displaced now are filed on the other side: after an undo into m_removed and
    // after a redo into m_replaced, so the same information serves the next step back. Without
    // recording they are freed.
    if (record) {
      if (redo)
        info->m_replaced = Prepend(sh->undoChain, info->m_replaced);
      else
        info->m_removed = Prepend(sh->undoChain, info->m_removed);
      sh->undoChain = nullptr;
      info->m_bClear = FALSE;
    } else {
      FreeChain(sh->undoChain);
      sh->undoChain = nullptr;
    }
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // The information now belongs to this sheet.
  LiveInfos()[info] = this;
  return TRUE;
}

// ---- Named ranges -------------------------------------------------------------------------------------------

BOOL CGXFormulaSheet::SetRangeName(LPCTSTR name, const CGXRange& range, CObject* undoInfo) {
  auto* info = dynamic_cast<CGXUndoEngineCellsInfo*>(undoInfo);
  // A record saved by DeleteRangeName is put back itself, replacing any name defined since under
  // the same text.
  if (info && info->m_savedName) {
    // The deleted record itself comes back, so formulas that named it can name it again.
    GX_NAMED_RANGE* saved = info->m_savedName;
    info->m_savedName = nullptr;
    if (_gx_find_name(m_nSheet, saved->name, nullptr)) _gx_delete_name(m_nSheet, saved->name);
    _gx_push_name(m_nSheet, saved);
  } else {
    GX_RANGE r = ToEngine(range);
    // A range of one cell gets the kSingle mark.
    if (range.IsCells() && range.top == range.bottom && range.left == range.right) r.set(GX_RANGE::kSingle, true);
    // A name the engine refuses returns FALSE before any recalculation.
    if (!_gx_define_name(m_nSheet, name, &r)) return FALSE;
    GxDeferredScope deferred(m_nSheet, GX_LIST_ALL);
    _gx_recalc_forced(m_nSheet);
  }
  // Cells removed by the deletion that this undoes go back with recording off, and then everything
  // is computed again.
  if (info) {
    GX_CELL* removed = info->m_removed;
    info->m_removed = nullptr;
    GxDeferredScope deferred(m_nSheet, GX_LIST_ALL);
    RecordingScope off(m_nSheet, FALSE);
    EnterRecords(removed, TRUE);
    _gx_recalc_forced(m_nSheet);
  }
  return TRUE;
}

BOOL CGXFormulaSheet::GetRangeName(LPCTSTR name, CGXRange& range) const {
  GX_RANGE r;
  if (!name || !_gx_find_name(m_nSheet, name, &r)) return FALSE;
  // Engine columns are zero-based, so 1 is added to get grid columns; rows are the same in both.
  range = CGXRange(static_cast<ROWCOL>(r.top()), static_cast<ROWCOL>(r.left()) + 1, static_cast<ROWCOL>(r.bottom()),
                   static_cast<ROWCOL>(r.right()) + 1);
  return TRUE;
}

BOOL CGXFormulaSheet::DeleteRangeName(LPCTSTR name, CObject*& undoInfo, BOOL record) {
  if (!name) return FALSE;
  GX_SHEET* sh = _gx_sheet_get(m_nSheet);
  BOOL existed = FALSE;
  {
    RecordingScope recording(m_nSheet, record);
    // The deletion runs with the sheet's recording flag set to record, so the engine may put
    // displaced records onto the chain.
    existed = _gx_delete_name(m_nSheet, name) != 0;
  }
  if (!record) return existed;
  auto* info = dynamic_cast<CGXUndoEngineCellsInfo*>(undoInfo);
  // A new information is made only when the caller passed no object and there is something to
  // keep.
  if (!info && !undoInfo && (existed || sh->undoChain)) {
    info = new CGXUndoEngineCellsInfo;
    LiveInfos()[info] = this;
    undoInfo = info;
  }
  if (info) {
    info->m_removed = Prepend(sh->undoChain, info->m_removed);
    sh->undoChain = nullptr;
    if (existed) {
      // The deleted name record is taken from the engine and kept, replacing and freeing any
      // record saved earlier.
      GX_NAMED_RANGE* saved = _gx_pop_deleted_name(m_nSheet);
      if (info->m_savedName) {
        _gx_free(info->m_savedName->name);
        _gx_free(info->m_savedName);
      }
      info->m_savedName = saved;
    }
  } else {
    // With no information to hold them, the displaced records are freed.
    FreeChain(sh->undoChain);
    sh->undoChain = nullptr;
  }
  return existed;
}

void CGXFormulaSheet::GetNamesText(CStringArray& names) const {
  names.RemoveAll();
  for (const GX_NAMED_RANGE* n = _gx_sheet_get(m_nSheet)->names; n; n = n->next) {
    const char* ref = _gx_ref_text(&n->range);
    CString entry;
    // Each entry reads "name=reference", the form that SetNamesText and the archive read back.
    entry.Format("%s=%s", n->name ? n->name : "", ref ? ref : "");
    names.Add(entry);
  }
}

void CGXFormulaSheet::SetNamesText(const CStringArray& names) {
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    const CString& entry = names[i];
    const int eq = entry.Find('=');
    // An entry with no '=' or with '=' first is skipped, as is one whose reference does not parse;
    // a name the engine refuses is dropped without notice.
    if (eq <= 0) continue;
    GX_RANGE r;
    if (!_gx_parse_ref(entry.Mid(eq + 1), &r)) continue;
    _gx_define_name(m_nSheet, entry.Left(eq), &r);
  }
  // A single forced recalculation follows all the definitions.
  GxDeferredScope deferred(m_nSheet, GX_LIST_ALL);
  _gx_recalc_forced(m_nSheet);
}

// ---- Settings -----------------------------------------------------------------------------------------------

void CGXFormulaSheet::SetIterationLimit(int n) { _gx_set_iteration_limit(m_nSheet, n); }
int CGXFormulaSheet::GetIterationLimit() const { return _gx_get_iteration_limit(m_nSheet); }
void CGXFormulaSheet::SetBlanksAreZeros(BOOL b) { _gx_set_blanks_zero(m_nSheet, b ? 1 : 0); }
BOOL CGXFormulaSheet::GetBlanksAreZeros() const { return _gx_get_blanks_zero(m_nSheet); }
void CGXFormulaSheet::SetRecalcMode(BOOL manual) { _gx_set_manual_recalc(m_nSheet, manual ? 1 : 0); }
BOOL CGXFormulaSheet::GetRecalcMode() const { return _gx_get_manual_recalc(m_nSheet); }
void CGXFormulaSheet::SetRecalcMethod(int method) { _gx_set_recalc_method(m_nSheet, method); }
int CGXFormulaSheet::GetRecalcMethod() const { return _gx_get_recalc_method(m_nSheet); }
BOOL CGXFormulaSheet::GetConstraintCheck() const { return _gx_get_constraint_check(m_nSheet); }

void CGXFormulaSheet::SetConstraintCheck(BOOL b) {
  _gx_set_constraint_check(m_nSheet, b ? 1 : 0);
  // Turning checks on with a grid present registers the violation style at once.
  if (CGXGridCore* grid = b ? GetFirstGrid() : nullptr) ConstraintStyleId(grid->GetStylesMap());
}

// ---- Assignment ---------------------------------------------------------------------------------------------

CGXData& CGXFormulaSheet::operator=(const CGXData& other) {
  // Assigning a sheet to itself changes nothing; otherwise the engine is cleared first.
  if (this == &other) return *this;
  DeleteContents();
  if (const auto* sheet = dynamic_cast<const CGXFormulaSheet*>(&other)) {
    GX_SHEET* from = _gx_sheet_get(sheet->m_nSheet);
    GX_SHEET* to = _gx_sheet_get(m_nSheet);
    {
      GxDeferredScope deferred(m_nSheet, GX_LIST_ALL);
      // Placeholders, values, formulas: each entered copy is entered here too, so that look-ups, iteration
      // and the archive see it.
      for (int list : {2, 0, 1}) {
        GX_LIST_ITER it;
        _gx_list_iter_init(&from->lists[list], &it);
        while (GX_CELL* c = _gx_list_iter_next(&it)) {
          if (!c->entered()) continue;
          GX_CELL* copy = _gx_cell_copy_to_list(&to->lists[list], c);
          // The copied style pointer is cleared before cloning, so that a failure frees only the
          // copy and never touches the source's style.
          copy->style = nullptr;
          try {
            if (c->style) copy->style = c->style->Clone();
            if (GX_CELL* there = _gx_find_cell(m_nSheet, copy->row, copy->col)) _gx_delete_cell(m_nSheet, there);
            _gx_insert_cell(m_nSheet, copy);
          } catch (...) {
            _gx_cell_free(copy);
            throw;
          }
        }
      }
    }
    // Settings and names follow the cells. SetNamesText ends in a forced recalculation.
    CGXData::operator=(other);
    SetIterationLimit(sheet->GetIterationLimit());
    SetBlanksAreZeros(sheet->GetBlanksAreZeros());
    SetRecalcMode(sheet->GetRecalcMode());
    SetRecalcMethod(sheet->GetRecalcMethod());
    SetConstraintCheck(sheet->GetConstraintCheck());
    CStringArray names;
    sheet->GetNamesText(names);
    SetNamesText(names);
    return *this;
  }
  // The source is a plain CGXData: its cell styles are taken out of m_cells and stored in the
  // engine.
  CGXData::operator=(other);
  // The base's cell styles move into the engine; only the header column stays in the base's rows.
  INT_PTR lastKept = 0;
  for (INT_PTR r = 1; r < m_cells.GetSize(); ++r) {
    CGXStylePtrArray* rowStyles = m_cells.GetAt(r);
    if (!rowStyles) continue;
    for (INT_PTR c = 1; c < rowStyles->GetSize(); ++c) {
      std::unique_ptr<CGXStyle> style(rowStyles->Detach(c));
      if (!style) continue;
      const auto row = static_cast<ROWCOL>(r), col = static_cast<ROWCOL>(c);
      // A stored value goes through SetValueText, so formulas, dates and numbers are parsed; an
      // empty value clears the cell.
      if (style->GetIncludeValue()) {
        if (style->GetValue().IsEmpty())
          SetTextValue(row, col, "");
        else
          SetValueText(row, col, style->GetValue());
      }
      const DWORD mask = style->GetIncludeMask();
      // Other attributes replace any style already on the cell.
      if (mask != 0 && mask != GX_IN_VALUE) {
        GX_CELL* cell = FindCell(row, col);
        if (!cell) cell = CreateEmptyCell(EngineRow(row), EngineCol(col));
        delete _gx_cell_take_style(cell);
        StoreCellStyle(cell, *style, gxCopy);
      }
    }
    // A row keeps only its column 0 entry; a row without one is set to null.
    if (rowStyles->GetSize() > 0 && rowStyles->GetAt(0)) {
      rowStyles->SetSize(1);
      lastKept = r;
    } else {
      m_cells.SetAtGrow(r, nullptr);
    }
  }
  // Trailing rows without a header entry are cut off. Example: with a header entry only in row 2
  // of rows 1 to 5, lastKept is 2 and three rows remain.
  if (m_cells.GetSize() > lastKept + 1) m_cells.SetSize(lastKept + 1);
  Recalc(TRUE);
  return *this;
}

// ---- Archive ------------------------------------------------------------------------------------------------

namespace {

// Any malformed record in the archive ends loading with badIndex.
[[noreturn]] void ThrowBadRecord() { AfxThrowArchiveException(CArchiveException::badIndex); }

}  // namespace

void CGXFormulaSheet::Serialize(CArchive& ar) {
  GX_SHEET* sh = _gx_sheet_get(m_nSheet);
  if (ar.IsStoring()) {
    // The archive holds the values as computed: values stored since the last recalculation are computed first.
    if (m_bRecalcPending) Recalc(FALSE);
    ar << WORD{1};
    CGXData::Serialize(ar);
    // The settings follow as five WORDs: iteration limit, blanks as zeros, manual mode,
    // recalculation method and constraint check, the order that loading reads them in.
    ar << static_cast<WORD>(GetIterationLimit()) << static_cast<WORD>(GetBlanksAreZeros())
       << static_cast<WORD>(GetRecalcMode()) << static_cast<WORD>(GetRecalcMethod())
       << static_cast<WORD>(GetConstraintCheck());
    CStringArray names;
    GetNamesText(names);
    names.Serialize(ar);
    GxDeferredScope deferred(m_nSheet, GX_LIST_ALL);
    for (int list : {0, 1, 2}) {
      GX_LIST_ITER it;
      _gx_list_iter_init(&sh->lists[list], &it);
      while (GX_CELL* c = _gx_list_iter_next(&it)) {
        if (!c->entered()) continue;
        // A formula not yet visited is computed before its value is written.
        if (c->kind() == GX_KIND_FORMULA && !(c->flags & GX_CF_VISITED)) _gx_recalc_cell(m_nSheet, c);
        // Each record is written as tag 1, kind, value type, the 8 flag bits from bit 15 (the
        // marks), and its engine row and column.
        ar << BYTE{1} << static_cast<BYTE>(c->kind()) << static_cast<BYTE>(c->valueType())
           << static_cast<BYTE>((c->flags >> 15) & 0xFF) << static_cast<DWORD>(c->row) << static_cast<DWORD>(c->col);
        // The style object may be null; the expression text follows for formula kinds, and the
        // value by type for all but placeholders.
        ar << static_cast<const CObject*>(StyleOf(c));
        if (IsFormulaKind(c)) {
          std::string text;
          if (c->expr) _gx_expr_text(m_nSheet, c->expr, text);
          ar << CString(text.c_str());
        }
        if (c->kind() != GX_KIND_PLACEHOLDER) {
          char buf[9];
          switch (c->valueType()) {
            case GX_VAL_ERROR: ar << static_cast<WORD>(c->value.error.code); break;
            case GX_VAL_NUMBER: ar << c->value.number; break;
            case GX_VAL_TEXT:
            case GX_VAL_INLINE: {
              const char* t = _gx_cell_text(c, buf);
              ar << CString(t ? t : "");
              break;
            }
            default: break;
          }
        }
      }
    }
    // Tag 0 ends the records.
    ar << BYTE{0};
    return;
  }
  WORD schema = 0;
  ar >> schema;
  // Any schema but 1 is refused with badSchema.
  if (schema != 1) AfxThrowArchiveException(CArchiveException::badSchema);
  CGXData::Serialize(ar);
  WORD settings[5] = {};
  for (WORD& w : settings) ar >> w;
  // The engine is cleared after the settings are read and before they and the names are applied.
  DeleteContents();
  // The base's part stays as read; the engine starts empty.
  SetIterationLimit(settings[0]);
  SetBlanksAreZeros(settings[1]);
  SetRecalcMode(settings[2]);
  SetRecalcMethod(settings[3]);
  SetConstraintCheck(settings[4]);
  CStringArray names;
  names.Serialize(ar);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    const CString& entry = names[i];
    const int eq = entry.Find('=');
    if (eq <= 0) continue;
    GX_RANGE r;
    if (!_gx_parse_ref(entry.Mid(eq + 1), &r)) continue;
    // Engine columns are turned back into grid columns by adding 1 before SetRangeName converts
    // them again.
    SetRangeName(entry.Left(eq),
                 CGXRange(static_cast<ROWCOL>(r.top()), static_cast<ROWCOL>(r.left()) + 1,
                          static_cast<ROWCOL>(r.bottom()), static_cast<ROWCOL>(r.right()) + 1),
                 nullptr);
  }
  GxDeferredScope deferred(m_nSheet, GX_LIST_ALL);
  for (;;) {
    BYTE tag = 0;
    ar >> tag;
    if (tag == 0) break;
    // Any tag other than 0 or 1 is a bad record.
    if (tag != 1) ThrowBadRecord();
    LoadRecord(ar);
  }
  // No recalculation here: the archive holds the values as they were computed, marks included.
}

void CGXFormulaSheet::LoadRecord(CArchive& ar) {
  BYTE kind = 0, type = 0, marks = 0;
  DWORD row = 0, col = 0;
  ar >> kind >> type >> marks >> row >> col;
  // A kind or value type beyond the known ones, or a row or column outside the engine, refuses the
  // record.
  if (kind > GX_KIND_CONSTFORMULA || type > GX_VAL_INLINE || !gx_row_ok(row) || !gx_col_ok(col)) ThrowBadRecord();
  // A repeated object would give two cells one style: refused like any other bad record.
  std::unique_ptr<CObject> styleObject(gx::ReadOwnedObject(ar, RUNTIME_CLASS(CGXStyle)));
  CString expression;
  if (kind == GX_KIND_FORMULA || kind == GX_KIND_CONSTFORMULA) {
    ar >> expression;
  }
  GX_VALUE value;
  value.type = GX_VAL_NONE;
  CString text;
  // Values are read in the same layout Serialize writes: an error as a WORD code, a number as a
  // double, text as a CString.
  if (kind != GX_KIND_PLACEHOLDER) {
    switch (type) {
      case GX_VAL_ERROR: {
        WORD code = 0;
        ar >> code;
        value.type = GX_VAL_ERROR;
        value.error.code = code;
        break;
      }
      case GX_VAL_NUMBER:
        value.type = GX_VAL_NUMBER;
        ar >> value.number;
        break;
      case GX_VAL_TEXT:
      case GX_VAL_INLINE:
        ar >> text;
        value.type = GX_VAL_TEXT;
        value.text = const_cast<char*>(text.GetString());
        break;
      default: value.type = type; break;
    }
  } else {
    // A placeholder's value type is read from the header, but a type with data becomes none, since
    // nothing was written for it.
    value.type = type;
    if (value.type == GX_VAL_TEXT || value.type == GX_VAL_INLINE || value.type == GX_VAL_ERROR ||
        value.type == GX_VAL_NUMBER)
      value.type = GX_VAL_NONE;  // a placeholder carries no value in the archive
  }

  GX_SHEET* sh = _gx_sheet_get(m_nSheet);
  // A formula that no longer parses becomes a text constant holding its text, at its place, with its style.
  GX_EXPR parsed;
  bool formula = kind == GX_KIND_FORMULA || kind == GX_KIND_CONSTFORMULA;
  // A formula whose text no longer parses becomes text holding that formula text, at its place and
  // with its style.
  if (formula && !_gx_parse_formula(m_nSheet, expression, &parsed)) {
    formula = false;
    kind = GX_KIND_TEXT;
    text = expression;
    value.type = GX_VAL_TEXT;
    value.text = const_cast<char*>(text.GetString());
  }
  // Placeholders go to list 2, formulas to list 1, and all others, constant formulas included, to
  // list 0.
  GX_CELL_LIST* list = &sh->lists[kind == GX_KIND_PLACEHOLDER ? 2 : kind == GX_KIND_FORMULA ? 1 : 0];
  GX_CELL* cell = nullptr;
  try {
    cell = _gx_cell_alloc(list);
    cell->setKind(kind);
    cell->row = static_cast<int32_t>(row);
    cell->col = static_cast<int32_t>(col);
    // The marks go back to flag bit 15 and up, and the active mark is cleared.
    cell->flags |= static_cast<uint32_t>(marks) << 15;
    cell->flags &= ~GX_CF_ACTIVE;
    if (formula) {
      auto* header = static_cast<GX_EXPR*>(_gx_alloc(sizeof(GX_EXPR)));
      *header = parsed;
      // The parsed expression moves into a heap header, and the local is reset so the catch below
      // cannot free it twice.
      parsed = GX_EXPR();
      cell->expr = header;
    }
    _gx_cell_set_value(cell, &value);
    if (auto* style = dynamic_cast<CGXStyle*>(styleObject.get())) {
      // The record now owns the style.
      styleObject.release();
      cell->style = new CGXFormulaCellStyle(style);
    }
    GX_CELL* there = _gx_find_cell(m_nSheet, cell->row, cell->col);
    // A record at a taken place replaces what stands there, unless it is a placeholder, which is
    // dropped.
    if (!there) {
      _gx_insert_cell(m_nSheet, cell);
    } else if (kind != GX_KIND_PLACEHOLDER) {
      _gx_delete_cell(m_nSheet, there);
      _gx_insert_cell(m_nSheet, cell);
    } else {
      // A placeholder for a position already taken: nothing to keep.
      _gx_cell_free(cell);
    }
  } catch (const std::bad_alloc&) {
    // On bad_alloc the parse result and any record not yet entered are freed, and the failure is
    // raised as a memory exception.
    _gx_expr_free_contents(&parsed);
    if (cell && !cell->entered()) _gx_cell_free(cell);
    AfxThrowMemoryException();
  }
}
