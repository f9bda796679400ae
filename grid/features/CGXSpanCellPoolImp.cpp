/*
 * Row and column edits are passed on to a span cell pool when one is given. The rest implements a
 * covered-cell pool: m_bands maps a starting row to a sorted list of non-overlapping column runs,
 * each tagged with a range's POSITION, and that list holds for every row up to the next band's
 * key. SetRange splits bands at the range's edges, edits each band's runs with Assign and
 * ClearFrom, and then Join merges neighbouring bands that became equal. Lookup caches the band it
 * found last, and SetRange resets that cache. SyncPool rebuilds a pool from a range list, and the
 * installers create each implementation once.
 */
#include "grid/features/CGXSpanCellPoolImp.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "grid/core/CGXGridGlobals.h"
#include "grid/core/CGXRangeList.h"
#include "platform/base/LibraryObject.h"

IMPLEMENT_DYNAMIC(CGXCoveredCellPool, CObject)

void CGXSpanCellPoolImp::InsertRows(CGXSpanCellPool* pool, ROWCOL row, ROWCOL count) {
  // A null pool is skipped, here and in the five forwarders below.
  if (pool) pool->InsertRows(row, count);
}
void CGXSpanCellPoolImp::RemoveRows(CGXSpanCellPool* pool, ROWCOL from, ROWCOL to) {
  if (pool) pool->RemoveRows(from, to);
}
void CGXSpanCellPoolImp::MoveRows(CGXSpanCellPool* pool, ROWCOL from, ROWCOL to, ROWCOL dest) {
  if (pool) pool->MoveRows(from, to, dest);
}
void CGXSpanCellPoolImp::InsertCols(CGXSpanCellPool* pool, ROWCOL col, ROWCOL count) {
  if (pool) pool->InsertCols(col, count);
}
void CGXSpanCellPoolImp::RemoveCols(CGXSpanCellPool* pool, ROWCOL from, ROWCOL to) {
  if (pool) pool->RemoveCols(from, to);
}
void CGXSpanCellPoolImp::MoveCols(CGXSpanCellPool* pool, ROWCOL from, ROWCOL to, ROWCOL dest) {
  if (pool) pool->MoveCols(from, to, dest);
}

// ---- Covered-cell pool -----------------------------------------------------------------------------------

POSITION CGXCoveredCellPool::At(const Runs& runs, ROWCOL col) {
  // Only the last run starting at or before `col` can hold it. With runs [2,4] and [7,9], col 8
  // steps back to [7,9] and gets its position; col 5 steps back to [2,4] and gets null.
  auto it = std::upper_bound(runs.begin(), runs.end(), col, [](ROWCOL c, const Run& r) { return c < r.left; });
  if (it == runs.begin()) return nullptr;
  --it;
  return col <= it->right ? it->position : nullptr;
}

// The runs are rebuilt in order, with the new run placed where the first run right of it begins. A
// null position starts as already placed, so the call only clears. Assigning 4..6 to B over
// [1,10]A gives [1,3]A, [4,6]B, [7,10]A.
void CGXCoveredCellPool::Assign(Runs& runs, ROWCOL left, ROWCOL right, POSITION position) {
  Runs out;
  out.reserve(runs.size() + 2);
  bool placed = !position;
  auto place = [&] {
    if (placed) return;
    placed = true;
    out.push_back({left, right, position});
  };
  for (const Run& r : runs) {
    if (r.right < left) {
      out.push_back(r);
      continue;
    }
    if (r.left > right) {
      place();
      out.push_back(r);
      continue;
    }
    // The run overlaps the columns: what lies outside them stays.
    if (r.left < left) out.push_back({r.left, left - 1, r.position});
    place();
    if (r.right > right) out.push_back({right + 1, r.right, r.position});
  }
  place();
  // Touching runs of one position become one.
  Runs joined;
  joined.reserve(out.size());
  for (const Run& r : out) {
    // The 64-bit sum keeps a run ending at 0xFFFFFFFF from wrapping to 0 and joining a run that
    // starts at column 0.
    if (!joined.empty() && joined.back().position == r.position && std::uint64_t{joined.back().right} + 1 == r.left)
      joined.back().right = r.right;
    else
      joined.push_back(r);
  }
  runs.swap(joined);
}

void CGXCoveredCellPool::ClearFrom(Runs& runs, ROWCOL col, POSITION position) {
  // Touching runs of one position are one run: the cells holding it from `col` on end with the run.
  auto it = std::upper_bound(runs.begin(), runs.end(), col, [](ROWCOL c, const Run& r) { return c < r.left; });
  // No run starts at or before `col`, so nothing holds it.
  if (it == runs.begin()) return;
  --it;
  // Only the run at `col` that belongs to `position` is cut back; another range's cells stay.
  if (col > it->right || it->position != position) return;
  Assign(runs, col, it->right, nullptr);
}

void CGXCoveredCellPool::Split(ROWCOL row) {
  auto it = m_bands.upper_bound(row);
  if (it == m_bands.begin()) {
    // Rows before the first band hold no runs, so the new band starts empty.
    m_bands.emplace(row, Runs());
    return;
  }
  --it;
  // The new band copies the runs of the band it splits, so no row's cells change.
  if (it->first != row) m_bands.emplace_hint(std::next(it), row, it->second);
}

void CGXCoveredCellPool::Join(ROWCOL from, ROWCOL to) {
  auto it = m_bands.upper_bound(from);
  // Stepping back two bands lets the band holding `from` merge with the one before it.
  for (int i = 0; i < 2 && it != m_bands.begin(); ++i) --it;  // the band holding `from` and the one before
  auto stop = m_bands.upper_bound(to);
  if (stop != m_bands.end()) ++stop;  // the band starting after `to` is looked at as well
  // A first band that holds nothing says what the rows before it say.
  while (it != stop && it == m_bands.begin() && it->second.empty()) it = m_bands.erase(it);
  if (it == stop) return;
  for (auto next = std::next(it); next != stop;) {
    // A band equal to the last band kept adds nothing and is erased.
    if (next->second == it->second) {
      next = m_bands.erase(next);
    } else {
      it = next;
      ++next;
    }
  }
}

std::size_t CGXCoveredCellPool::RunCount() const {
  std::size_t n = 0;
  for (const auto& [row, runs] : m_bands) n += runs.size();
  return n;
}

POSITION CGXCoveredCellPool::Lookup(ROWCOL row, ROWCOL col) const {
  if (!m_found || row < m_foundFirst || row >= m_foundEnd) {
    static const auto& none = plat::MakeLibraryObject<Runs>();
    auto next = m_bands.upper_bound(row);
    // With no later band, the cached band reaches one past the largest 32-bit row.
    m_foundEnd = next == m_bands.end() ? std::uint64_t{1} << 32 : next->first;
    if (next == m_bands.begin()) {
      // Rows before the first band share one empty run list.
      m_found = &none;
      m_foundFirst = 0;
    } else {
      const auto it = std::prev(next);
      m_found = &it->second;
      m_foundFirst = it->first;
    }
  }
  return At(*m_found, col);
}

BOOL CGXCoveredCellPool::IsFree(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right, POSITION position) const {
  if (top > bottom || left > right) return TRUE;
  auto it = m_bands.upper_bound(top);
  if (it != m_bands.begin()) --it;
  for (; it != m_bands.end() && it->first <= bottom; ++it) {
    const Runs& runs = it->second;
    // This finds the first run that ends at or right of `left`.
    auto r = std::lower_bound(runs.begin(), runs.end(), left, [](const Run& run, ROWCOL c) { return run.right < c; });
    for (; r != runs.end() && r->left <= right; ++r)
      if (r->position != position) return FALSE;
  }
  return TRUE;
}

std::vector<POSITION> CGXCoveredCellPool::PositionsIn(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) const {
  std::vector<POSITION> found;
  if (top > bottom || left > right) return found;
  auto it = m_bands.upper_bound(top);
  if (it != m_bands.begin()) --it;
  for (; it != m_bands.end() && it->first <= bottom; ++it) {
    const Runs& runs = it->second;
    auto r = std::lower_bound(runs.begin(), runs.end(), left, [](const Run& run, ROWCOL c) { return run.right < c; });
    for (; r != runs.end() && r->left <= right; ++r) found.push_back(r->position);
  }
  // A range over several bands is met in each of them.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

BOOL CGXCoveredCellPool::SetRange(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right, POSITION position) {
  // A covered range of a single cell is not entered.
  if (position && top == bottom && left == right) return FALSE;
  // A range from a layout that is reversed or reaches past the pool's limits is not entered (its cells
  // then draw uncovered).
  if (top > bottom || left > right) return FALSE;
  if (position && (bottom > kMaxRow || right > kMaxCol)) return FALSE;
  // Clearing a pool that holds nothing changes nothing.
  if (!position && m_bands.empty()) return FALSE;
  // The cached band may point into bands that change below.
  m_found = nullptr;
  // Every row of the range is then held by bands that start within it, each changed as one row.
  Split(top);
  // With bottom at 0xFFFFFFFF, bottom + 1 would wrap to row 0.
  if (bottom != 0xFFFFFFFF) Split(bottom + 1);
  BOOL changed = FALSE, refused = FALSE;
  for (auto it = m_bands.find(top); it != m_bands.end() && it->first <= bottom; ++it) {
    Runs& runs = it->second;
    const POSITION old = At(runs, left);
    if (position) {
      // A band whose cell at `left` belongs to another range stops the loop. Bands already changed
      // stay changed, and the call returns FALSE.
      if (old && old != position) {
        refused = TRUE;
        break;
      }
      Assign(runs, left, right, position);
      // A range that got narrower leaves its former cells free.
      if (old) ClearFrom(runs, right + 1, old);
      changed = TRUE;
    } else if (old) {
      ClearFrom(runs, left, old);
      changed = TRUE;
    }
  }
  // Split may have left equal neighbouring bands; Join merges them.
  Join(top, bottom);
  return refused ? FALSE : changed;
}

CObject* CGXCoveredCellPoolImp::CreatePool(CGXGridParam& param) {
  auto* pool = new CGXCoveredCellPool;
  SyncPool(pool, param.GetCoveredCells());
  return pool;
}

void CGXCoveredCellPoolImp::SyncPool(CObject* pool, const CGXRangeList& coveredCells) {
  // A pool of another type is left as it is.
  auto* p = dynamic_cast<CGXCoveredCellPool*>(pool);
  if (!p) return;
  p->DeleteAll();
  for (POSITION pos = coveredCells.GetHeadPosition(); pos;) {
    // GetNext advances `pos`, so the range's own position is kept first and stored as its value.
    const POSITION at = pos;
    const CGXRange* r = coveredCells.GetNext(pos);
    if (r && r->IsValid()) p->SetRange(r->top, r->left, r->bottom, r->right, at);
  }
}

// ---- Installers ------------------------------------------------------------------------------------------

void InstallSpanCellPoolImp() {
  CGXGridGlobals& g = CGXGridGlobals::Get();
  // A second install keeps the implementation already installed.
  if (g.m_pSpanCellPoolImp) return;
  auto* imp = new CGXSpanCellPoolImp;
  g.m_pSpanCellPoolImp = imp;
  g.AddToAutoDeleteList(imp);
}

void InstallDelayedRangePoolImp() {
  CGXGridGlobals& g = CGXGridGlobals::Get();
  if (g.m_pDelayedRangePoolImp) return;
  auto* imp = new CGXDelayedRangePoolImp;
  g.m_pDelayedRangePoolImp = imp;
  g.AddToAutoDeleteList(imp);
}

void InstallCoveredCellPoolImp() {
  CGXGridGlobals& g = CGXGridGlobals::Get();
  if (g.m_pCoveredCellPoolImp) return;
  auto* imp = new CGXCoveredCellPoolImp;
  g.m_pCoveredCellPoolImp = imp;
  g.AddToAutoDeleteList(imp);
}
