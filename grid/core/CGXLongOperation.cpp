/*
 * Tracks nested long-running operations that share one state object. Each scope raises the nesting
 * level when built and lowers it when destroyed. When the grid globals provide a long-operation
 * service, the service handles start and end, status text, abort and message polling; otherwise
 * only the level is counted here and the polls return FALSE. An ignore mark on the level makes
 * percentage updates from deeper scopes do nothing.
 */
#include "grid/core/CGXLongOperation.h"

#include "platform/base/VirtualClock.h"
#include "platform/base/LibraryObject.h"

CGXLongOperationState& GXGetLongOperationState() {
  static auto& state = plat::MakeLibraryObject<CGXLongOperationState>();
  return state;
}

namespace {
CGXAbstractLongOperationImp* Service() { return CGXGridGlobals::Get().m_pLongOperationImp; }
}  // namespace

CGXLongOperationScope::CGXLongOperationScope() {
  // Both ticks start together, so the first wait is measured from construction.
  m_dwStartTick = m_dwLastUpdate = GetTickCount();
  if (CGXAbstractLongOperationImp* imp = Service())
    imp->Start(this);
  else
    ++GXGetLongOperationState().m_nLevel;
}

CGXLongOperationScope::~CGXLongOperationScope() {
  // This mirrors the constructor: the service ends the scope, otherwise the shared level drops
  // back by one.
  if (CGXAbstractLongOperationImp* imp = Service())
    imp->End(this);
  else
    --GXGetLongOperationState().m_nLevel;
}

void CGXLongOperationScope::SetStatusText(LPCTSTR text, BOOL copy) {
  if (CGXAbstractLongOperationImp* imp = Service()) imp->SetStatusText(this, text, copy);
}

void CGXLongOperationScope::FreeStatusText() {
  if (CGXAbstractLongOperationImp* imp = Service()) imp->FreeStatusText(this);
}

BOOL CGXLongOperationScope::PollAbort(BOOL& abort) {
  // Cleared first, so the caller reads FALSE when no service answers.
  abort = FALSE;
  CGXAbstractLongOperationImp* imp = Service();
  return imp ? imp->PollAbort(this, abort) : FALSE;
}

BOOL CGXLongOperationScope::PollMessages() {
  CGXAbstractLongOperationImp* imp = Service();
  return imp ? imp->PollMessages(this) : FALSE;
}

void CGXLongOperationScope::PumpMessages() {
  if (CGXAbstractLongOperationImp* imp = Service()) imp->PumpMessages(this);
}

BOOL CGXLongOperationScope::IsWaitDelayElapsed() const {
  const CGXLongOperationState& s = GXGetLongOperationState();
  const DWORD now = GetTickCount();
  // Unsigned subtraction stays correct across tick wrap-around. Example: first delay 500, start
  // tick 1000, now 1600 gives 600 ≥ 500, TRUE.
  return s.m_bFeedbackStarted ? now - m_dwLastUpdate >= s.m_nUpdateInterval : now - m_dwStartTick >= s.m_nFirstDelay;
}

void CGXLongOperationScope::IgnoreNestedLongOperations(BOOL ignore) {
  CGXLongOperationState& s = GXGetLongOperationState();
  // Inside an ignored level this does nothing, so an inner scope cannot clear or move an outer
  // scope's mark.
  if (IsLongOperationLevelIgnored()) return;
  // Levels count from 1 (the outermost scope); the caller's own level keeps its progress.
  s.m_nIgnoreLevel = ignore ? s.m_nLevel : -1;
}

void CGXLongOperationScope::SetRollbackOffered(BOOL offered) { GXGetLongOperationState().m_bRollbackOffered = offered; }
BOOL CGXLongOperationScope::IsRollbackRequested() { return GXGetLongOperationState().m_bRollbackRequested; }
int CGXLongOperationScope::GetNestingLevel() { return GXGetLongOperationState().m_nLevel; }

void IgnoreNestedLongOperations(BOOL ignore) { CGXLongOperationScope::IgnoreNestedLongOperations(ignore); }

BOOL IsLongOperationLevelIgnored() {
  const CGXLongOperationState& s = GXGetLongOperationState();
  // -1 means no mark. With mark 2, levels 3 and deeper are ignored.
  return s.m_nIgnoreLevel != -1 && s.m_nLevel > s.m_nIgnoreLevel;
}

void SetLongOperationPercentDone(int percent) {
  if (IsLongOperationLevelIgnored()) return;
  // For example, 150 becomes 100, -5 becomes -1, and 40 is kept as it is.
  GXGetLongOperationState().m_nPercentDone = percent > 100 ? 100 : percent < 0 ? -1 : percent;
}

int GetLongOperationPercentDone() { return GXGetLongOperationState().m_nPercentDone; }
