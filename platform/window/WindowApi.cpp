// The classic entry points for windows, classes, messages, input, focus, timers and hooks. Each checks its
// handles and arguments, answers the classic failure value, and leaves the work to namespace plat.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/base/ResourceTable.h"
#include "platform/base/SystemError.h"

#include "platform/window/Caret.h"
#include "platform/window/Cursors.h"
#include "platform/window/Inspect.h"
#include "platform/window/InputRouter.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/MessageSpy.h"
#include "platform/window/ModalLoop.h"
#include "platform/window/NonClient.h"
#include "platform/window/TimerTable.h"
#include "platform/window/WindowManager.h"

using plat::Window;
using plat::WindowManager;

namespace {

WindowManager& WM() { return WindowManager::Instance(); }
// Every call that takes a window answers a stale or foreign handle with its classic failure value and
// ERROR_INVALID_WINDOW_HANDLE.
Window* Find(HWND hwnd) {
  Window* w = WM().Get(hwnd);
  // A null handle yields null without touching the last error; only a non-null handle that names
  // no live window sets it.
  if (!w && hwnd) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

std::vector<UINT>& Beeps() {
  // Records each MessageBeep type instead of sounding it, for RecordedBeeps; never destroyed.
  static auto& beeps = *new std::vector<UINT>;
  return beeps;
}

}  // namespace

namespace plat {
LRESULT DefaultWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
const std::vector<UINT>& RecordedBeeps() { return Beeps(); }
void ClearRecordedBeeps() { Beeps().clear(); }
}  // namespace plat

// ---- Classes --------------------------------------------------------------------------------------------

namespace {
// `registrar` is the code that asked (the caller's return address), so that a library's classes go with its unload
// whatever instance it registered them under.
ATOM RegisterFrom(const WNDCLASSEX* wc, const void* registrar) {
  // A missing class name or window procedure fails before the registry is asked.
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ATOM atom = plat::WindowClassRegistry::Instance().Register(*wc, false, registrar);
  // Every zero atom from the registry is reported as an existing class.
  if (!atom) SetLastError(ERROR_CLASS_ALREADY_EXISTS);
  return atom;
}
}  // namespace

// noinline keeps __builtin_return_address(0) pointing into the code that called RegisterClassEx;
// once inlined, it would name the caller's caller instead.
__attribute__((noinline)) ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  return RegisterFrom(wc, __builtin_return_address(0));
}

__attribute__((noinline)) ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc) return 0;
  // hIconSm is left null, since WNDCLASS has no small icon.
  WNDCLASSEX ex{sizeof(WNDCLASSEX), wc->style,         wc->lpfnWndProc,   wc->cbClsExtra,
                wc->cbWndExtra,     wc->hInstance,     wc->hIcon,         wc->hCursor,
                wc->hbrBackground,  wc->lpszMenuName,  wc->lpszClassName, nullptr};
  // The return address is taken here too, so the registrar is RegisterClass's caller, not this
  // function.
  return RegisterFrom(&ex, __builtin_return_address(0));
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
  auto& registry = plat::WindowClassRegistry::Instance();
  auto cls = registry.Find(className, instance);
  // System classes cannot be unregistered, and the attempt is reported as a missing class.
  if (!cls || cls->system) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // A class stays registered while any window still uses it.
  if (cls->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  return registry.Unregister(className, instance);
}

BOOL GetClassInfoEx(HINSTANCE instance, LPCSTR className, WNDCLASSEX* out) {
  auto cls = plat::WindowClassRegistry::Instance().Find(className, instance);
  // A null output pointer gets the same error as a missing class.
  if (!cls || !out) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  out->style = cls->style;
  out->lpfnWndProc = cls->proc;
  out->cbClsExtra = static_cast<int>(cls->classExtra.size());
  out->cbWndExtra = cls->windowExtra;
  out->hInstance = cls->instance;
  out->hIcon = cls->icon;
  out->hCursor = cls->cursor;
  out->hbrBackground = cls->background;
  // The strings point into the class record's own members, so they stay valid only as long as that
  // record does; an empty menu name is given as null.
  out->lpszMenuName = cls->menuName.empty() ? nullptr : cls->menuName.c_str();
  out->lpszClassName = cls->name.c_str();
  out->hIconSm = cls->iconSmall;
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out) {
  WNDCLASSEX ex{};
  // The small icon is dropped in the copy back to WNDCLASS.
  if (!out || !GetClassInfoEx(instance, className, &ex)) return FALSE;
  *out = WNDCLASS{ex.style,   ex.lpfnWndProc, ex.cbClsExtra,    ex.cbWndExtra,   ex.hInstance,
                  ex.hIcon,   ex.hCursor,     ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  Window* w = Find(hwnd);
  if (!w || !w->cls || !buffer || size <= 0) return 0;
  // The name is truncated to fit with its terminator. For example, "Edit" into a buffer of size 3
  // copies "Ed" and returns 2.
  int n = std::min(static_cast<int>(w->cls->name.size()), size - 1);
  std::memcpy(buffer, w->cls->name.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w || !w->cls) return 0;
  const plat::WindowClass& c = *w->cls;
  switch (index) {
    case GCL_STYLE: return c.style;
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    default:
      // A pointer-sized value must fit wholly inside the class extra bytes. With 16 extra bytes
      // and an 8-byte LONG_PTR, index 8 reads bytes 8 to 15, while index 12 answers 0 without
      // setting an error.
      if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= c.classExtra.size()) {
        ULONG_PTR v = 0;
        std::memcpy(&v, c.classExtra.data() + index, sizeof v);
        return v;
      }
      return 0;
  }
}

// Truncated to the low 32 bits of the pointer-sized value.
DWORD GetClassLong(HWND hwnd, int index) { return static_cast<DWORD>(GetClassLongPtr(hwnd, index)); }

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Find(hwnd);
  if (!w || !w->cls) return 0;
  plat::WindowClass& c = *w->cls;
  // The old value is read before the write; an index outside the extra bytes writes nothing and
  // answers 0.
  ULONG_PTR old = GetClassLongPtr(hwnd, index);
  switch (index) {
    case GCL_STYLE: c.style = static_cast<UINT>(value); break;
    case GCLP_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); break;
    default:
      if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= c.classExtra.size())
        std::memcpy(c.classExtra.data() + index, &value, sizeof value);
      else
        return 0;
  }
  return old;
}

// ---- Creation, destruction, relations ---------------------------------------------------------------------

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  // The class is checked before the parent, so a bad class wins over a bad parent in the last
  // error.
  if (!plat::WindowClassRegistry::Instance().Find(className, instance)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  // HWND_MESSAGE passes without lookup; any other bad parent fails with
  // ERROR_INVALID_WINDOW_HANDLE set by Find.
  if (parent && parent != HWND_MESSAGE && !Find(parent)) return nullptr;
  return WM().Create(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd) { return WM().Destroy(hwnd); }

// A null handle is simply not a window and sets no error.
BOOL IsWindow(HWND hwnd) { return hwnd && Find(hwnd) != nullptr; }

HWND GetDesktopWindow() { return WM().Desktop(); }

HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  // Quirk kept: for a popup the classic call answers its owner.
  if (w->IsChild()) return w->parent;
  // An overlapped top-level window answers null.
  if (w->style & WS_POPUP) return w->owner;
  return nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
  WindowManager& wm = WM();
  Window* w = wm.Get(child);
  // The desktop itself cannot be moved under anything.
  if (!w || wm.IsDesktop(child)) return nullptr;
  // A null new parent means the desktop.
  HWND target = newParent ? newParent : wm.Desktop();
  Window* p = wm.Get(target);
  // Refuses a target that lies inside the child's own subtree, since that would make a cycle.
  if (!p || wm.IsAncestor(child, target)) return nullptr;
  HWND old = w->parent;
  bool visible = wm.IsVisible(*w);
  // The old area is invalidated while the window still hangs under its old parent.
  if (visible) wm.InvalidateParentArea(child);
  if (Window* op = wm.Get(old)) std::erase(op->children, child);
  w->parent = target;
  // Under the desktop the window goes to the front of the list, where GW_HWNDFIRST and EnumWindows
  // begin; under any other parent it goes to the back.
  if (wm.IsDesktop(target))
    p->children.insert(p->children.begin(), child);
  else
    p->children.push_back(child);
  // Visibility is tested again because it can change with the new parent.
  if (wm.IsVisible(*w)) wm.Invalidate(child, nullptr, true);
  if (wm.onWindowChanged) wm.onWindowChanged(child);
  return wm.IsDesktop(old) ? wm.Desktop() : old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  WindowManager& wm = WM();
  Window* w = wm.Get(hwnd);
  if (!w) return nullptr;
  // GW_CHILD gives the front of the child list.
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  // A dead owner answers null instead of a stale handle.
  if (cmd == GW_OWNER) return wm.Get(w->owner) ? w->owner : nullptr;
  // The sibling commands walk the parent's child list; for top-level windows that is the desktop's
  // list.
  Window* p = wm.Get(w->parent);
  if (!p) return nullptr;
  const std::vector<HWND>& list = p->children;
  auto it = std::find(list.begin(), list.end(), hwnd);
  switch (cmd) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == list.end() || it == list.begin()) ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

HWND GetNextWindow(HWND hwnd, UINT cmd) { return GetWindow(hwnd, cmd); }

// A null handle asks for the desktop's first child.
HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : WM().Desktop(), GW_CHILD); }

BOOL IsChild(HWND parent, HWND hwnd) {
  // A window is not its own child, and either handle being invalid gives FALSE.
  if (!Find(parent) || !Find(hwnd) || parent == hwnd) return FALSE;
  // The walk climbs only through child links, so a popup owned by the parent does not count.
  for (Window* w = Find(hwnd); w && w->IsChild(); w = Find(w->parent))
    if (w->parent == parent) return TRUE;
  return FALSE;
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* w = Find(dialog);
  if (!w) return nullptr;
  // Only direct children are searched; the first with a matching id wins.
  for (HWND c : w->children)
    if (Window* cw = Find(c); cw && static_cast<int>(cw->id) == id) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Find(hwnd);
  // Top-level windows answer 0 even when they carry an id.
  return w && w->IsChild() ? static_cast<int>(w->id) : 0;
}

HWND GetTopLevelParent(HWND hwnd) { return Find(hwnd) ? WM().TopLevelOf(hwnd) : nullptr; }

HWND GetAncestorRoot(HWND hwnd) { return GetTopLevelParent(hwnd); }

namespace {
// Visits descendants depth first, each before its own children, without the starting window; the
// callback answering FALSE stops the whole walk.
bool EnumTree(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  Window* w = Find(parent);
  if (!w) return true;
  std::vector<HWND> children = w->children;  // the callback may create or destroy windows
  for (HWND c : children) {
    // Windows destroyed by an earlier callback are skipped.
    if (!Find(c)) continue;
    if (!proc(c, lParam)) return false;
    if (!EnumTree(c, proc, lParam)) return false;
  }
  return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  // With a null parent every window under the desktop is visited, at every depth.
  return EnumTree(parent ? parent : WM().Desktop(), proc, lParam);
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  // Only top-level windows, from a snapshot, so callbacks may create or destroy windows.
  std::vector<HWND> tops = Find(WM().Desktop())->children;
  for (HWND t : tops)
    if (Find(t) && !proc(t, lParam)) return FALSE;
  return TRUE;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  // Only top-level windows are searched, in child-list order; the first match is returned.
  for (HWND t : Find(WM().Desktop())->children) {
    Window* w = Find(t);
    // A null class name or title matches any window; the title must match exactly.
    if (!w) continue;
    if (className && !plat::SameName(w->cls->name, plat::NameFromParam(className))) continue;
    if (windowName && w->text != windowName) continue;
    return t;
  }
  return nullptr;
}

// ---- State ------------------------------------------------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->IsChild() ? w->parent : w->owner);
    case GWLP_ID: return w->id;
    // Styles go through LONG so that a high-bit style such as WS_POPUP reads back sign-extended,
    // as on the classic platform.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_USERDATA: return w->userData;
    default:
      // A pointer-sized read is used where it fits. Otherwise a 4-byte read is tried, so with 12
      // extra bytes index 8 reads a LONG. Only an index that fits neither sets
      // ERROR_INVALID_INDEX.
      if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v = 0;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
      }
      if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG) <= w->extra.size()) {
        LONG v = 0;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
      }
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  WindowManager& wm = WM();
  // The shared pointer keeps the window object alive through the messages sent below, even if a
  // handler destroys the window.
  std::shared_ptr<Window> keep = wm.Share(hwnd);
  Window* w = keep.get();
  if (!w) return 0;
  // The old value is read first and is what every successful case answers.
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC:
      // Subclassing: the new procedure takes every later message; the caller keeps the old one for
      // CallWindowProc. Restoring the old pointer un-subclasses.
      if (!value) return 0;
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_ID: w->id = value; return old;
    case GWLP_USERDATA: w->userData = value; return old;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT:
      // For a child the parent slot is left alone but the old parent is still answered.
      if (!w->IsChild()) w->owner = reinterpret_cast<HWND>(value);
      return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      // WM_STYLECHANGING may adjust the new style; WM_STYLECHANGED reports what was set.
      STYLESTRUCT ss{static_cast<DWORD>(old), static_cast<DWORD>(value)};
      WPARAM which = static_cast<WPARAM>(index);
      wm.Send(hwnd, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&ss));
      // A window destroyed by WM_STYLECHANGING takes no new style and the call answers 0.
      if (!wm.Get(hwnd)) return 0;
      bool wasVisible = (w->style & WS_VISIBLE) != 0;
      if (index == GWL_STYLE)
        w->style = ss.styleNew;
      else
        w->exStyle = ss.styleNew;
      // When the style toggles WS_VISIBLE, a window being hidden has the bit put back just for
      // InvalidateParentArea, so the area it covered is repainted, and a window being shown is
      // invalidated whole, with erasing.
      if (index == GWL_STYLE && wasVisible != ((w->style & WS_VISIBLE) != 0)) {
        if (wasVisible) {
          w->style |= WS_VISIBLE;
          wm.InvalidateParentArea(hwnd);
          w->style &= ~WS_VISIBLE;
        } else {
          wm.Invalidate(hwnd, nullptr, true);
        }
      }
      // WM_STYLECHANGED carries the style actually stored, after any change made during
      // WM_STYLECHANGING.
      wm.Send(hwnd, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&ss));
      return old;
    }
    default:
      // Writes follow the same width choice as GetWindowLongPtr; an index that fits neither width
      // answers 0 and changes nothing.
      if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
      }
      if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG) <= w->extra.size()) {
        LONG v = static_cast<LONG>(value);
        std::memcpy(w->extra.data() + index, &v, sizeof v);
        return old;
      }
      return 0;
  }
}

LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  // Window procedures, ids and user data are pointer-sized here, so a 32-bit set goes through unchanged
  // only for styles and extra bytes; the pointer-sized forms are what the platform's users call.
  if (index == GWLP_WNDPROC || index == GWLP_USERDATA || index == GWLP_ID)
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, static_cast<LONG_PTR>(value)));
  // Styles are widened through DWORD so that a high-bit style is not sign-extended on its way in.
  if (index == GWL_STYLE || index == GWL_EXSTYLE)
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
  // Any other index, including the negative GWLP_HINSTANCE and GWLP_HWNDPARENT, goes to the extra
  // bytes. There only 4 bytes are written, and a negative or out-of-range index answers 0.
  Window* w = Find(hwnd);
  if (!w || index < 0 || static_cast<std::size_t>(index) + sizeof(LONG) > w->extra.size()) return 0;
  LONG old = 0;
  std::memcpy(&old, w->extra.data() + index, sizeof old);
  std::memcpy(w->extra.data() + index, &value, sizeof value);
  return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  // Reads 2 bytes from the window's extra bytes only; a bad index or handle answers 0.
  if (!w || index < 0 || static_cast<std::size_t>(index) + sizeof(WORD) > w->extra.size()) return 0;
  WORD v = 0;
  std::memcpy(&v, w->extra.data() + index, sizeof v);
  return v;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return WM().CallProc(proc, hwnd, msg, wParam, lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return plat::DefaultWindowProc(hwnd, msg, wParam, lParam);
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  if (!Find(hwnd)) return FALSE;
  // A null text is sent as an empty string; success is whatever the window procedure answers for
  // WM_SETTEXT, taken as nonzero.
  return WM().Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // The buffer is emptied before the handle check, so a failed call still leaves a valid empty
  // string.
  buffer[0] = '\0';
  if (!Find(hwnd)) return 0;
  // The buffer size travels in wParam, and the procedure's answer is the copied length.
  return static_cast<int>(WM().Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  if (!Find(hwnd)) return 0;
  return static_cast<int>(WM().Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowManager& wm = WM();
  Window* w = wm.Get(hwnd);
  if (!w) return FALSE;
  // The answer is the previous state: nonzero when the window was disabled before.
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  const bool want = enable != FALSE;
  // A call that changes nothing sends no WM_ENABLE. For example, enabling an enabled window
  // answers FALSE at once.
  if (want == !wasDisabled) return wasDisabled;
  if (want) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    // A disabled window keeps neither the focus nor the capture (its top-level window keeps where the focus
    // was for its next activation: a modal dialog disables its owner).
    if (wm.focus && wm.IsAncestor(hwnd, wm.focus)) {
      // The top-level window remembers the focus before it is cleared, so that it can be given
      // back on reactivation.
      wm.KeepFocusOf(wm.TopLevelOf(hwnd));
      wm.SetFocusTo(nullptr);
    }
    if (wm.capture && wm.IsAncestor(hwnd, wm.capture)) wm.ReleaseCaptureNow();
    // The active window disabled under a box that is up over it hands the activation to that box; with none up
    // yet (a modal dialog disables its owner before it opens), the box that opens takes it.
    if (wm.active && wm.IsAncestor(hwnd, wm.active))
      if (HWND box = plat::ModalLoop::BoxOver(wm.active)) wm.Activate(box, WA_ACTIVE);
  }
  // Focus, capture and activation changes can run window code, so the window is checked again
  // before WM_ENABLE.
  if (wm.Get(hwnd)) wm.Send(hwnd, WM_ENABLE, want ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && WM().IsVisible(*w);
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

BOOL ShowWindow(HWND hwnd, int cmd) { return WM().Show(hwnd, cmd) ? TRUE : FALSE; }

// ---- Geometry ---------------------------------------------------------------------------------------------

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = Find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = WM().ScreenRect(*w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = Find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->client.Width(), w->client.Height()};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
  Window* w = Find(hwnd);
  if (!w || !pt) return FALSE;
  CPoint o = WM().ClientOrigin(*w);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
  Window* w = Find(hwnd);
  if (!w || !pt) return FALSE;
  CPoint o = WM().ClientOrigin(*w);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  CPoint a, b;
  // A null or desktop handle stands for screen coordinates, with origin 0,0.
  if (from && !WM().IsDesktop(from)) {
    Window* w = Find(from);
    if (!w) return 0;
    a = WM().ClientOrigin(*w);
  }
  if (to && !WM().IsDesktop(to)) {
    Window* w = Find(to);
    if (!w) return 0;
    b = WM().ClientOrigin(*w);
  }
  // For example, from a client origin of 100,50 to one of 30,20 the offset is 70,30. It is added
  // to every point and returned with dx in the low word and dy in the high word, each cut to 16
  // bits.
  int dx = a.x - b.x, dy = a.y - b.y;
  // A null points array still answers the offset.
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy)));
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) return FALSE;
  // The rectangle grows outward by the frame insets for the styles; the menu flag is not used.
  plat::FrameInsets f = plat::NonClient::Insets(style, exStyle);
  rect->left -= f.left;
  rect->top -= f.top;
  rect->right += f.right;
  rect->bottom += f.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // MoveWindow never changes the z-order or activation; a FALSE repaint adds SWP_NOREDRAW.
  return WM().SetPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowManager& wm = WM();
  Window* w = wm.Get(hwnd);
  if (!w) return FALSE;
  // Showing a hidden window happens before the placement, and SWP_NOACTIVATE turns it into
  // SW_SHOWNA.
  if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
    // Showing through SetWindowPos sends WM_SHOWWINDOW too; the placement follows.
    UINT rest = flags & ~SWP_SHOWWINDOW;
    wm.Show(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    return wm.SetPos(hwnd, insertAfter, x, y, cx, cy, rest);
  }
  // Hiding happens after the placement, and a failed placement skips the hide.
  if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
    UINT rest = flags & ~SWP_HIDEWINDOW;
    if (!wm.SetPos(hwnd, insertAfter, x, y, cx, cy, rest)) return FALSE;
    wm.Show(hwnd, SW_HIDE);
    return TRUE;
  }
  // Show and hide flags that would change nothing are dropped here.
  BOOL ok = wm.SetPos(hwnd, insertAfter, x, y, cx, cy, flags & ~(SWP_SHOWWINDOW | SWP_HIDEWINDOW));
  // Only a visible top-level window is activated, and only when neither SWP_NOACTIVATE nor
  // SWP_NOZORDER is given; the handle is checked again because SetPos may run window code.
  if (ok && !(flags & (SWP_NOACTIVATE | SWP_NOZORDER)) && Find(hwnd) && !Find(hwnd)->IsChild() &&
      (Find(hwnd)->style & WS_VISIBLE))
    wm.Activate(hwnd, WA_ACTIVE);
  return ok;
}

namespace {
struct DeferredPos {
  HWND hwnd, after;
  int x, y, cx, cy;
  UINT flags;
};
struct DeferList {
  std::vector<DeferredPos> items;
};
}  // namespace

HDWP BeginDeferWindowPos(int count) {
  // The count only reserves space; more entries may still be added.
  if (count < 0) return nullptr;
  auto* list = new DeferList;
  list->items.reserve(static_cast<std::size_t>(count));
  return list;
}

HDWP DeferWindowPos(HDWP dwp, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  auto* list = static_cast<DeferList*>(dwp);
  if (!list) return nullptr;
  if (!Find(hwnd)) {
    // The classic call frees the whole batch when one entry is bad.
    delete list;
    return nullptr;
  }
  list->items.push_back({hwnd, insertAfter, x, y, cx, cy, flags});
  return list;
}

BOOL EndDeferWindowPos(HDWP dwp) {
  auto* list = static_cast<DeferList*>(dwp);
  if (!list) return FALSE;
  BOOL ok = TRUE;
  // Entries are applied in order through SetWindowPos. Windows destroyed since deferral are
  // skipped without failing, one failed placement makes the answer FALSE, and the batch is freed
  // either way.
  for (const DeferredPos& d : list->items)
    if (Find(d.hwnd) && !SetWindowPos(d.hwnd, d.after, d.x, d.y, d.cx, d.cy, d.flags)) ok = FALSE;
  delete list;
  return ok;
}

BOOL BringWindowToTop(HWND hwnd) {
  // Without SWP_NOACTIVATE this also activates a visible top-level window.
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

HWND WindowFromPoint(POINT pt) { return WM().HitWindow(pt); }

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
  Window* w = Find(parent);
  if (!w) return nullptr;
  // The point is in the parent's client coordinates; a point outside the client area answers null.
  if (!CRect(0, 0, w->client.Width(), w->client.Height()).PtInRect(pt)) return nullptr;
  // Hidden and disabled children count here, unlike for mouse input.
  for (HWND c : w->children)
    if (Window* cw = Find(c); cw && cw->rect.PtInRect(pt)) return c;
  return parent;
}

namespace {
// Handles are a fixed base plus index plus one, so no monitor gets the bare base; GetMonitorInfo
// reverses the mapping.
HMONITOR MonitorHandle(std::size_t i) { return reinterpret_cast<HMONITOR>(0x7E000000 + i + 1); }
// Picks the monitor with the largest overlap; ties go to the smaller squared gap. For example, a
// rectangle starting at x 2000 beside a monitor ending at x 1920 has a gap of 80 and a score of
// 6400. inside is true only for a real overlap.
std::size_t NearestMonitor(const RECT& r, bool* inside) {
  auto& mons = WM().monitors;
  std::size_t best = 0;
  long long bestScore = -1;
  long long bestDist = -1;
  for (std::size_t i = 0; i < mons.size(); ++i) {
    CRect overlap = CRect(mons[i].rcMonitor) & r;
    long long area = static_cast<long long>(overlap.Width()) * overlap.Height();
    CRect m = mons[i].rcMonitor;
    long long dx = std::max({static_cast<long long>(m.left) - r.right, static_cast<long long>(r.left) - m.right, 0LL});
    long long dy = std::max({static_cast<long long>(m.top) - r.bottom, static_cast<long long>(r.top) - m.bottom, 0LL});
    long long dist = dx * dx + dy * dy;
    if (area > bestScore || (area == bestScore && dist < bestDist)) {
      best = i;
      bestScore = area;
      bestDist = dist;
    }
  }
  *inside = bestScore > 0;
  return best;
}
HMONITOR PickMonitor(const RECT& r, DWORD flags) {
  bool inside = false;
  std::size_t i = NearestMonitor(r, &inside);
  // The flags are compared as whole values; anything other than nearest or primary answers null
  // when nothing overlaps.
  if (inside || flags == MONITOR_DEFAULTTONEAREST) return MonitorHandle(i);
  if (flags == MONITOR_DEFAULTTOPRIMARY) return MonitorHandle(0);
  return nullptr;
}
}  // namespace

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) { return rect ? PickMonitor(*rect, flags) : nullptr; }

// A point is looked up as a 1-by-1 rectangle.
HMONITOR MonitorFromPoint(POINT pt, DWORD flags) { return PickMonitor(RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}, flags); }

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  Window* w = Find(hwnd);
  // An invalid window falls back to the primary monitor unless MONITOR_DEFAULTTONULL is given.
  if (!w) return flags == MONITOR_DEFAULTTONULL ? nullptr : MonitorHandle(0);
  return PickMonitor(WM().ScreenRect(*w), flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info) {
  // The unsigned subtraction makes a null or foreign handle wrap to a huge index, which the range
  // check rejects.
  auto index = reinterpret_cast<std::uintptr_t>(monitor) - 0x7E000000;
  auto& mons = WM().monitors;
  if (!info || index == 0 || index > mons.size()) return FALSE;
  const MONITORINFO& m = mons[index - 1];
  info->rcMonitor = m.rcMonitor;
  info->rcWork = m.rcWork;
  info->dwFlags = m.dwFlags;
  return TRUE;
}

// ---- Messages and queue -----------------------------------------------------------------------------------

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The broadcast goes to a snapshot of the top-level windows, and the answer is 0 whatever they
  // return.
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops = Find(WM().Desktop())->children;
    for (HWND t : tops) WM().Send(t, msg, wParam, lParam);
    return 0;
  }
  return WM().Send(hwnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  plat::MessageQueue& q = plat::MessageQueue::Instance();
  if (hwnd == HWND_BROADCAST) {
    // One copy is posted per top-level window.
    for (HWND t : Find(WM().Desktop())->children) q.Post(MSG{t, msg, wParam, lParam, 0, {}});
    return TRUE;
  }
  // A null handle posts a thread message.
  if (hwnd && !Find(hwnd)) return FALSE;
  q.Post(MSG{hwnd, msg, wParam, lParam, 0, {}});
  return TRUE;
}

// Everything runs on one thread, which always has id 1.
DWORD GetCurrentThreadId() { return 1; }

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  if (!Find(hwnd)) return 0;
  if (processId) *processId = 1;
  return GetCurrentThreadId();
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Only the current thread can receive posts.
  if (threadId != GetCurrentThreadId()) return FALSE;
  plat::MessageQueue::Instance().Post(MSG{nullptr, msg, wParam, lParam, 0, {}});
  return TRUE;
}

void PostQuitMessage(int exitCode) { plat::MessageQueue::Instance().PostQuit(exitCode); }

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  // Invalid input answers -1 through the BOOL; a handle of -1 passes to the queue unchecked.
  if (!msg) return -1;
  if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !Find(hwnd)) return -1;
  return plat::MessageQueue::Instance().Get(msg, hwnd, filterMin, filterMax);
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  return plat::MessageQueue::Instance().Peek(msg, hwnd, filterMin, filterMax, removeFlags) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  const UINT m = msg->message;
  // Only key-down messages make characters; all others answer FALSE and post nothing.
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return FALSE;
  const int vk = static_cast<int>(msg->wParam);
  plat::InputRouter& in = plat::InputRouter::Instance();
  // A negative key state means the key is down; the low bit of Caps Lock is its toggle.
  const bool shift = in.KeyState(VK_SHIFT) < 0;
  const bool ctrl = in.KeyState(VK_CONTROL) < 0;
  const bool alt = in.KeyState(VK_MENU) < 0;
  const bool caps = (in.KeyState(VK_CAPITAL) & 1) != 0;
  int ch = 0;
  switch (vk) {
    case VK_RETURN: ch = ctrl ? 0x0A : 0x0D; break;
    case VK_TAB: ch = 0x09; break;
    case VK_BACK: ch = ctrl ? 0x7F : 0x08; break;
    case VK_ESCAPE: ch = 0x1B; break;
    case VK_CANCEL: ch = 0x03; break;
    default:
      // Ctrl with Alt yields no character here, except for the keys named above. For example,
      // Ctrl+C gives vk 'C' and character 3.
      if (ctrl && !alt) {
        // Ctrl+letter gives the control characters 1..26; Ctrl+[ \ ] give 0x1B..0x1D.
        if (vk >= 'A' && vk <= 'Z') ch = vk - 'A' + 1;
        else if (vk == VK_OEM_4) ch = 0x1B;
        else if (vk == VK_OEM_5) ch = 0x1C;
        else if (vk == VK_OEM_6) ch = 0x1D;
        else if (vk == VK_SPACE) ch = ' ';
      } else if (!ctrl) {
        // Alt alone still maps through CharacterForKey; because it arrives as WM_SYSKEYDOWN, it
        // becomes WM_SYSCHAR.
        ch = static_cast<unsigned char>(plat::CharacterForKey(vk, shift, caps));
      }
  }
  if (ch == 0) return FALSE;
  UINT charMsg = m == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // The character is posted, so it arrives after messages already queued, with the key's lParam,
  // time and point.
  plat::MessageQueue::Instance().Post(MSG{msg->hwnd, charMsg, static_cast<WPARAM>(ch), msg->lParam, msg->time, msg->pt});
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  WindowManager& wm = WM();
  // A WM_TIMER with a nonzero lParam is taken as carrying a timer procedure, as TakeDue fills it;
  // this path also serves thread timers, whose window is null.
  if (msg->message == WM_TIMER && msg->lParam) {
    // A timer with a procedure calls it instead of the window procedure, if the timer still exists.
    if (!plat::TimerTable::Instance().Exists(msg->hwnd, msg->wParam)) return 0;
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    // The message time goes in as the procedure's last argument.
    proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  // Thread messages without a window are not dispatched anywhere.
  if (!msg->hwnd) return 0;
  std::shared_ptr<Window> keep = wm.Share(msg->hwnd);
  if (!keep) return 0;
  // A window timer killed after its message was taken is dropped too.
  if (msg->message == WM_TIMER && !plat::TimerTable::Instance().Exists(msg->hwnd, msg->wParam)) return 0;
  plat::MessageSpy::Notify(msg->hwnd, msg->message, msg->wParam, msg->lParam, plat::Delivery::Posted);
  // WM_PAINT is counted before the pre-dispatch hook can swallow it.
  if (msg->message == WM_PAINT) ++keep->paintCount;
  if (keep->preDispatch) {
    LRESULT result = 0;
    // The hook is copied so that it can be replaced during the call; a true answer ends dispatch
    // with its result.
    plat::PreDispatchHook hook = keep->preDispatch;
    if (hook(msg->hwnd, msg->message, msg->wParam, msg->lParam, result)) return result;
  }
  return wm.CallProc(keep->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WaitMessage() {
  plat::MessageQueue& q = plat::MessageQueue::Instance();
  MSG m;
  while (!q.Peek(&m, nullptr, 0, 0, PM_NOREMOVE)) q.WaitForWork("WaitMessage");
  return TRUE;
}

DWORD GetQueueStatus(UINT flags) {
  DWORD status = 0;
  MSG m;
  plat::MessageQueue& q = plat::MessageQueue::Instance();
  if (q.HasPosted()) status |= QS_POSTMESSAGE;
  if (plat::InputRouter::Instance().HasInput()) status |= QS_KEY | QS_MOUSEBUTTON | QS_MOUSEMOVE;
  if (WM().FindPaintWindow(nullptr)) status |= QS_PAINT;
  // Timers are queried without remove, so asking does not re-arm them.
  if (plat::TimerTable::Instance().TakeDue(&m, nullptr, false)) status |= QS_TIMER;
  status &= flags;
  // Both halves carry the same bits.
  return MAKELONG(status, status);
}

LONG GetMessageTime() { return static_cast<LONG>(plat::MessageQueue::Instance().lastTime); }

DWORD GetMessagePos() {
  POINT p = plat::MessageQueue::Instance().lastPos;
  // Each coordinate is cut to 16 bits when packed.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

BOOL InSendMessage() { return FALSE; }  // one thread: no message ever comes from another thread

UINT RegisterWindowMessage(LPCSTR name) {
  // A null or empty name answers 0.
  if (!name || !*name) return 0;
  return WM().RegisterMessage(name);
}

BOOL MessageBeep(UINT type) {
  Beeps().push_back(type);
  return TRUE;
}

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  // Only get-message and CBT hooks on the UI thread exist here; a system-wide hook would need a module.
  if (threadId != GetCurrentThreadId() || (idHook != WH_GETMESSAGE && idHook != WH_CBT) || !proc) {
    // A thread id of 0 is reported as needing a module, whatever the hook type.
    SetLastError(threadId == 0 ? ERROR_HOOK_NEEDS_HMOD : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return plat::MessageQueue::Instance().AddHook(idHook, proc);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  if (plat::MessageQueue::Instance().RemoveHook(hook)) return TRUE;
  SetLastError(ERROR_INVALID_HOOK_HANDLE);
  return FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  return plat::MessageQueue::Instance().CallNext(hook, code, wParam, lParam);
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  return plat::TimerTable::Instance().Set(hwnd, id, elapseMs, proc);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) { return plat::TimerTable::Instance().Kill(hwnd, id); }

// ---- Keyboard, mouse, focus, activation --------------------------------------------------------------------

SHORT GetKeyState(int vk) { return plat::InputRouter::Instance().KeyState(vk); }

SHORT GetAsyncKeyState(int vk) { return plat::InputRouter::Instance().AsyncKeyState(vk); }

BOOL GetKeyboardState(BYTE* state) {
  if (!state) return FALSE;
  plat::InputRouter::Instance().CopyKeyState(state);
  return TRUE;
}

HWND SetFocus(HWND hwnd) { return WM().SetFocusTo(hwnd); }

// A focus window that has since died answers null.
HWND GetFocus() { return Find(WM().focus) ? WM().focus : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
  // Activation goes to the top-level window of the given handle; null deactivates, and an unknown
  // handle answers null.
  HWND top = hwnd ? WM().TopLevelOf(hwnd) : nullptr;
  if (hwnd && !top) return nullptr;
  return WM().Activate(top, WA_ACTIVE);
}

HWND GetActiveWindow() { return Find(WM().active) ? WM().active : nullptr; }

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND hwnd) {
  if (!Find(hwnd)) return FALSE;
  SetActiveWindow(hwnd);
  // Success means activation actually landed on that top-level window, which Activate may not do.
  return GetActiveWindow() == WM().TopLevelOf(hwnd);
}

HWND SetCapture(HWND hwnd) { return WM().SetCaptureTo(hwnd); }

BOOL ReleaseCapture() { return WM().ReleaseCaptureNow(); }

HWND GetCapture() { return Find(WM().capture) ? WM().capture : nullptr; }

BOOL GetCursorPos(LPPOINT pt) {
  if (!pt) return FALSE;
  *pt = plat::InputRouter::Instance().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  // Moving the cursor is input like any other: the window under it hears of it through WM_MOUSEMOVE.
  plat::InputRouter::Instance().MouseMove(POINT{x, y});
  return TRUE;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme) {
  // cbSize must cover the whole structure.
  if (!tme || tme->cbSize < sizeof(TRACKMOUSEEVENT)) return FALSE;
  if (tme->dwFlags & TME_QUERY) return plat::InputRouter::Instance().QueryTracking(tme);
  return plat::InputRouter::Instance().SetTracking(*tme);
}

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  // Each name's string lives in the map for the rest of the program, so the returned pointer stays
  // valid, and the same arguments answer the same pointer.
  static auto& names = *new std::map<std::string, std::unique_ptr<std::string>>;
  char buf[96];
  // The name is built from all four arguments in hex, so identical arguments share one class.
  std::snprintf(buf, sizeof buf, "Afx:%x:%llx:%llx:%llx", classStyle,
                static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(cursor)),
                static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(background)),
                static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(icon)));
  auto& slot = names[buf];
  if (!slot) slot = std::make_unique<std::string>(buf);
  // Registered with the module's instance, which CWnd::CreateEx creates its windows with.
  const HINSTANCE instance = AfxGetInstanceHandle();
  // A class already registered under that name and instance is reused as it stands.
  if (!plat::WindowClassRegistry::Instance().Find(slot->c_str(), instance)) {
    WNDCLASS wc{};
    wc.hInstance = instance;
    wc.style = classStyle;
    wc.lpfnWndProc = DefWindowProc;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = slot->c_str();
    // A failed registration answers null, not the name.
    if (!RegisterClass(&wc)) return nullptr;
  }
  return slot->c_str();
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) { return plat::Cursors::Instance().Load(instance, name); }

HCURSOR SetCursor(HCURSOR cursor) { return plat::Cursors::Instance().Set(cursor); }

HCURSOR GetCursor() { return plat::Cursors::Instance().Current(); }

// Nothing is destroyed; the call only reports whether the handle is a known cursor.
BOOL DestroyCursor(HCURSOR cursor) { return plat::Cursors::Instance().IsCursor(cursor) ? TRUE : FALSE; }

// Each call moves the display counter by one and answers the new count.
int ShowCursor(BOOL show) { return plat::Cursors::Instance().ShowCount(show ? 1 : -1); }

// ---- Caret ------------------------------------------------------------------------------------------------

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  return plat::Caret::Instance().Create(hwnd, bitmap, width, height);
}
BOOL DestroyCaret() { return plat::Caret::Instance().Destroy(); }
BOOL ShowCaret(HWND hwnd) { return plat::Caret::Instance().Show(hwnd); }
BOOL HideCaret(HWND hwnd) { return plat::Caret::Instance().Hide(hwnd); }
BOOL SetCaretPos(int x, int y) { return plat::Caret::Instance().SetPos(x, y); }
BOOL GetCaretPos(LPPOINT pt) { return plat::Caret::Instance().GetPos(pt); }
UINT GetCaretBlinkTime() { return plat::Caret::Instance().blinkMs; }
BOOL SetCaretBlinkTime(UINT ms) {
  // Any value is stored as it comes.
  plat::Caret::Instance().blinkMs = ms;
  return TRUE;
}
