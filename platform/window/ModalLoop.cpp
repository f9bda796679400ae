/*
 * Runs nested modal message loops and keeps a global stack of the running ones, innermost last.
 * Other code asks this stack which modal window lies over a disabled owner or should take input.
 * Run disables the owner, pushes the loop and dispatches messages until End or Answer sets ended_
 * or WM_QUIT arrives. A scope guard pops the loop, calls letGo and re-enables the owner on every
 * exit, including an exception from WaitForWork. PumpWhileBusy drains the queue once, dropping
 * input and commands.
 */
#include "platform/window/ModalLoop.h"

#include <algorithm>
#include <vector>

#include "platform/window/MessageQueue.h"
#include "platform/window/WindowManager.h"

namespace plat {

namespace {
std::vector<ModalLoop*>& Stack() {
  static auto& stack = *new std::vector<ModalLoop*>;
  return stack;
}
}  // namespace

ModalLoop::ModalLoop() = default;

ModalLoop::ModalLoop(Options options) : options_(std::move(options)) {}

// Removes a loop destroyed while it is still stacked, so the stack never holds a dangling pointer.
ModalLoop::~ModalLoop() { std::erase(Stack(), this); }

ModalLoop* ModalLoop::Innermost() { return Stack().empty() ? nullptr : Stack().back(); }

// Searches from the innermost loop outward for a visible, enabled modal window owned by disabled.
// Ended loops still count here.
HWND ModalLoop::BoxOver(HWND disabled) {
  WindowManager& wm = WindowManager::Instance();
  const std::vector<ModalLoop*>& stack = Stack();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    const Window* w = wm.Get((*it)->options_.window);
    if (w && wm.IsVisible(*w) && !(w->style & WS_DISABLED) && wm.IsOwnedBy(w->hwnd, disabled)) return w->hwnd;
  }
  return nullptr;
}

// Skips ended loops and windows that take no input, so a box already answered yields to the one
// below it.
HWND ModalLoop::InnermostWindow() {
  WindowManager& wm = WindowManager::Instance();
  const std::vector<ModalLoop*>& stack = Stack();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    const Window* w = wm.Get((*it)->options_.window);
    if (!(*it)->ended_ && w && wm.IsVisible(*w) && wm.TakesInput(w->hwnd)) return w->hwnd;
  }
  return nullptr;
}

std::vector<HWND> ModalLoop::WindowsOver(HWND owner) {
  WindowManager& wm = WindowManager::Instance();
  std::vector<HWND> over;
  const std::vector<ModalLoop*>& stack = Stack();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    const HWND window = (*it)->options_.window;
    if (!(*it)->ended_ && wm.Get(window) && wm.IsOwnedBy(window, owner)) over.push_back(window);
  }
  return over;
}

bool ModalLoop::IsDroppedWhileBusy(UINT m) {
  return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
         (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK) || m == WM_COMMAND;
}

// Capture wins over focus, so a control in the middle of a drag is the one told to cancel.
void ModalLoop::SendCancelMode() {
  WindowManager& wm = WindowManager::Instance();
  HWND target = wm.Get(wm.capture) ? wm.capture : wm.focus;
  if (wm.Get(target)) wm.Send(target, WM_CANCELMODE, 0, 0);
}

void ModalLoop::End(int result) {
  result_ = result;
  ended_ = true;
}

// An outer loop cannot return while an inner one still runs, so its window is hidden at once.
void ModalLoop::Answer(int result) {
  End(result);
  if (running_ && Innermost() != this && IsWindowVisible(options_.window)) ShowWindow(options_.window, SW_HIDE);
}

int ModalLoop::Run() {
  MessageQueue& queue = MessageQueue::Instance();
  HWND owner = options_.owner;
  // Only an owner that was enabled on entry is disabled and later re-enabled. A nested box over an
  // already disabled owner leaves that owner to the outer loop.
  const bool reenable = owner && IsWindowEnabled(owner);
  if (reenable) EnableWindow(owner, FALSE);
  running_ = true;
  ended_ = false;
  Stack().push_back(this);
  struct Restore {
    ModalLoop* self;
    HWND owner;
    bool reenable;
    ~Restore() {
      std::erase(Stack(), self);
      self->running_ = false;
      if (self->options_.letGo) self->options_.letGo();
      if (reenable && IsWindow(owner)) EnableWindow(owner, TRUE);
    }
  } restore{this, owner, reenable};

  int idleCount = 0;
  while (!ended_) {
    MSG msg;
    if (queue.Peek(&msg, nullptr, 0, 0, PM_REMOVE)) {
      idleCount = 0;
      if (msg.message == WM_QUIT) {
        // The quit is posted again so the outer loops also see it and end. kQuitResult is returned
        // instead of a result.
        queue.PostQuit(static_cast<int>(msg.wParam));
        result_ = kQuitResult;
        break;
      }
      if (options_.dropInput && IsDroppedWhileBusy(msg.message)) continue;
      if (options_.preTranslate && options_.preTranslate(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      continue;
    }
    // onIdle gets the number of idle calls since the last message, starting at 0. Returning true
    // asks for another idle call before any wait.
    if (options_.onIdle && options_.onIdle(idleCount++)) continue;
    // onIdle may have ended the loop, and waiting then could block or throw.
    if (ended_) break;
    queue.WaitForWork("modal loop");
  }
  return result_;
}

// Returns false when WM_QUIT arrived, after posting the quit again for the caller's loop.
// Otherwise it calls onIdle until it returns false and never waits.
bool ModalLoop::PumpWhileBusy(const std::function<bool(int)>& onIdle) {
  MessageQueue& queue = MessageQueue::Instance();
  MSG msg;
  while (queue.Peek(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      queue.PostQuit(static_cast<int>(msg.wParam));
      return false;
    }
    if (IsDroppedWhileBusy(msg.message)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (onIdle) {
    int count = 0;
    while (onIdle(count++)) {
    }
  }
  return true;
}

}  // namespace plat
