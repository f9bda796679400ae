/*
 * Keeps the UI thread's queue state: a FIFO of posted messages, a pending quit flag and code, and
 * the hook chains. Peek tries its sources in a fixed order: posted messages, WM_QUIT, InputRouter
 * input, WM_PAINT, due timers, then hover notices. Every stage gets the same window filter and
 * inclusive range, and a range of zero to zero takes everything. Get calls Peek with PM_REMOVE in
 * a loop and calls WaitForWork between tries. Every message Peek hands out first passes the
 * WH_GETMESSAGE chain, and CallNext finds where to resume through runningHooks_.
 */
#include "platform/window/MessageQueue.h"

#include <algorithm>

#include "platform/base/LibraryUnload.h"
#include "platform/base/VirtualClock.h"
#include "platform/window/AutomationProvider.h"
#include "platform/window/InputRouter.h"
#include "platform/window/Painter.h"
#include "platform/window/TimerTable.h"
#include "platform/window/WindowManager.h"

namespace plat {

namespace {
// The handle -1 used as a filter selects only thread messages, those whose target window is null.
const HWND kThreadOnly = reinterpret_cast<HWND>(-1);
// Both bounds are inclusive, and 0..0 means no range filter; a reversed range such as 5..3 matches
// nothing.
bool InRange(UINT m, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (m >= lo && m <= hi); }
// Covers the keyboard, client mouse and non-client mouse ranges. PeekPosted uses it to drop input
// posted to a window that takes no input.
bool IsInputMessage(UINT m) {
  return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
         (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}
}  // namespace

// A null filter passes every target, including thread messages. Any other real window passes only
// a non-null target for which IsAncestor(hwnd, target) holds.
bool MatchesFilter(HWND target, UINT message, HWND hwnd, UINT lo, UINT hi) {
  if (!InRange(message, lo, hi)) return false;
  if (!hwnd) return true;
  if (hwnd == kThreadOnly) return target == nullptr;
  return target && WindowManager::Instance().IsAncestor(hwnd, target);
}

// Allocated on the heap and never deleted, so no destructor runs at program exit.
MessageQueue& MessageQueue::Instance() {
  static auto& queue = *new MessageQueue;
  return queue;
}

// A zero time is stamped from the virtual clock. The point is always replaced with the current
// cursor, whatever the caller set.
void MessageQueue::Post(const MSG& msg) {
  MSG m = msg;
  if (m.time == 0) m.time = static_cast<DWORD>(VirtualClock::NowMs());
  m.pt = InputRouter::Instance().cursor;
  posted_.push_back(m);
}

// Only a flag and a code are stored, not a queued message. A second call before retrieval
// overwrites the code, so at most one WM_QUIT is pending.
void MessageQueue::PostQuit(int exitCode) {
  quitPosted_ = true;
  quitCode_ = exitCode;
}

// Scans from the oldest message and returns the first one the filter passes. Skipped messages keep
// their place, so a filtered peek can take messages out of order.
bool MessageQueue::PeekPosted(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
  WindowManager& wm = WindowManager::Instance();
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    // Keyboard and mouse messages posted to a window that has since come to take no input (the character a key's
    // translation posted, when the key's handler brought up a box over the window) go nowhere.
    while (it != posted_.end() && IsInputMessage(it->message) && wm.Get(it->hwnd) && !wm.TakesInput(it->hwnd))
      it = posted_.erase(it);
    // The dropping loop may have erased every remaining message.
    if (it == posted_.end()) break;
    if (!MatchesFilter(it->hwnd, it->message, hwnd, lo, hi)) continue;
    *out = *it;
    if (remove) posted_.erase(it);
    return true;
  }
  return false;
}

bool MessageQueue::Peek(MSG* out, HWND hwnd, UINT lo, UINT hi, UINT flags) {
  // Without an output pointer nothing is taken, even with PM_REMOVE.
  if (!out) return false;
  const bool remove = (flags & PM_REMOVE) != 0;
  WindowManager& wm = WindowManager::Instance();
  // A filter window that no longer exists yields nothing, not even a pending WM_QUIT.
  if (hwnd && hwnd != kThreadOnly && !wm.Get(hwnd)) return false;
  MSG msg{};
  bool found = PeekPosted(&msg, hwnd, lo, hi, remove);
  if (!found && quitPosted_) {
    // WM_QUIT comes once the posted messages are gone, whatever the filter.
    msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, static_cast<DWORD>(VirtualClock::NowMs()),
              InputRouter::Instance().cursor};
    // Peeking without PM_REMOVE leaves the quit pending, so the next Get still returns it.
    if (remove) quitPosted_ = false;
    found = true;
  }
  if (!found) found = InputRouter::Instance().Take(&msg, hwnd, lo, hi, remove);
  // A thread-only filter never gets WM_PAINT, because paint always targets a window. Owed
  // non-client paints are sent before a paint window is chosen.
  if (!found && InRange(WM_PAINT, lo, hi) && hwnd != kThreadOnly) {
    Painter::FlushNcPaint();
    if (HWND p = wm.FindPaintWindow(hwnd)) {
      msg = MSG{p, WM_PAINT, 0, 0, static_cast<DWORD>(VirtualClock::NowMs()), InputRouter::Instance().cursor};
      // Removing clears only the internal-paint flag. The update region is left for BeginPaint to
      // validate.
      if (remove) wm.Get(p)->internalPaint = false;
      found = true;
    }
  }
  if (!found && InRange(WM_TIMER, lo, hi)) {
    // A thread-only filter asks the timer table for window-less timers, passed as null.
    found = TimerTable::Instance().TakeDue(&msg, hwnd == kThreadOnly ? nullptr : hwnd, remove);
    msg.pt = InputRouter::Instance().cursor;
  }
  // Hover notices are timer-like: they come when the queue is otherwise idle.
  if (!found && hwnd != kThreadOnly &&
      (InRange(WM_MOUSEHOVER, lo, hi) || InRange(WM_NCMOUSEHOVER, lo, hi)))
    found = InputRouter::Instance().TakeHover(&msg, hwnd, remove);
  if (!found) return false;
  // Only a removal records time and position, so lastTime and lastPos describe the message last
  // retrieved.
  if (remove) {
    lastTime = msg.time;
    lastPos = msg.pt;
  }
  // Hooks get a pointer to the local copy and may change it; the caller receives the message as
  // they left it.
  RunHooks(&msg, remove);
  *out = msg;
  return true;
}

// Returns FALSE only for WM_QUIT. WaitForWork may throw MessageLoopStalled out of this call.
BOOL MessageQueue::Get(MSG* out, HWND hwnd, UINT lo, UINT hi) {
  while (!Peek(out, hwnd, lo, hi, PM_REMOVE)) WaitForWork("GetMessage");
  return out->message != WM_QUIT;
}

void MessageQueue::WaitForWork(const char* who) {
  if (eventSource) {
    std::optional<std::uint64_t> timeout;
    if (auto due = TimerTable::Instance().NextDue()) {
      std::uint64_t now = VirtualClock::NowMs();
      // An overdue timer gives a zero timeout: for example due 1000 and now 1200 gives 0, so the
      // wait returns at once and Peek's timer stage delivers it.
      timeout = *due > now ? *due - now : 0;
    }
    // A closed source posts a quit with code 0, so Get ends instead of waiting again.
    if (!eventSource->WaitForEvents(timeout)) PostQuit(0);
    return;
  }
  // Without an event source, input supplied by an automation provider step lets the caller peek
  // again.
  if (AutomationProvider* p = GetAutomationProvider(); p && p->SupplyInput()) return;
  throw MessageLoopStalled(std::string(who) +
                           ": the queue is empty, no timer is due and nothing can supply input (no automation "
                           "provider step left)");
}

void MessageQueue::RemoveWindow(HWND hwnd) {
  // Drops only messages whose window is exactly hwnd.
  std::erase_if(posted_, [&](const MSG& m) { return m.hwnd == hwnd; });
}

// nextHook_ is not reset, so hooks added after a Clear get handles different from earlier ones.
void MessageQueue::Clear() {
  posted_.clear();
  quitPosted_ = false;
  quitCode_ = 0;
  hooks_.clear();
  eventSource = nullptr;
  lastTime = 0;
  lastPos = POINT{0, 0};
}

// Only WH_GETMESSAGE and WH_CBT are accepted. Handles come from a counter starting at 1 and are
// not reused.
HHOOK MessageQueue::AddHook(int idHook, HOOKPROC proc) {
  if ((idHook != WH_GETMESSAGE && idHook != WH_CBT) || !proc) return nullptr;
  HHOOK h = reinterpret_cast<HHOOK>(nextHook_++);
  hooks_.insert(hooks_.begin(), Hook{h, idHook, proc});  // the newest hook is called first
  return h;
}

bool MessageQueue::RemoveHook(HHOOK hook) {
  auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.handle == hook; });
  if (it == hooks_.end()) return false;
  hooks_.erase(it);
  return true;
}

// Handles are gathered first because RemoveHook erases from hooks_, which would invalidate the
// loop's iterators.
void MessageQueue::TakeBackHooks(const LibraryImage& library) {
  std::vector<HHOOK> gone;
  for (const Hook& h : hooks_)
    if (library.Contains(reinterpret_cast<const void*>(h.proc))) gone.push_back(h.handle);
  for (HHOOK h : gone) RemoveHook(h);
}

namespace {
// Initializing this constant registers the take-back with the library-unload stage for tables; the
// value itself is never read.
const bool kTakesBackHooks = detail::AddLibraryTakeBack(detail::TakeBackStage::Tables, [](const LibraryImage& library) {
  MessageQueue::Instance().TakeBackHooks(library);
});
}  // namespace

bool MessageQueue::HasHooks(int idHook) const {
  return std::any_of(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == idHook; });
}

// Calls only the first hook of chain id at or after index. Its position is pushed while it runs so
// that CallNext from inside it can resume after it. Returns 0 if no such hook is found.
LRESULT MessageQueue::CallFrom(std::size_t index, int id, int code, WPARAM wParam, LPARAM lParam) {
  for (std::size_t i = index; i < hooks_.size(); ++i) {
    if (hooks_[i].id != id) continue;
    runningHooks_.push_back(i);
    LRESULT r = hooks_[i].proc(code, wParam, lParam);
    runningHooks_.pop_back();
    return r;
  }
  return 0;
}

LRESULT MessageQueue::CallNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  // The classic call ignores its hook argument when it is null and continues after the hook running now;
  // we find the position by handle, or continue after the innermost running hook.
  auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.handle == hook; });
  std::size_t current;
  if (it != hooks_.end())
    current = static_cast<std::size_t>(it - hooks_.begin());
  else if (!runningHooks_.empty() && runningHooks_.back() < hooks_.size())
    current = runningHooks_.back();
  else
    return 0;
  // Resuming at current + 1 with the current hook's id skips hooks of the other chain: from G0 in
  // [G0, C1, G2] it goes to G2.
  return CallFrom(current + 1, hooks_[current].id, code, wParam, lParam);
}

LRESULT MessageQueue::RunChain(int idHook, int code, WPARAM wParam, LPARAM lParam) {
  return CallFrom(0, idHook, code, wParam, lParam);
}

// The hooks get PM_REMOVE or PM_NOREMOVE as wParam and a pointer to the message as lParam.
void MessageQueue::RunHooks(MSG* msg, bool removed) {
  RunChain(WH_GETMESSAGE, HC_ACTION, removed ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(msg));
}

}  // namespace plat
