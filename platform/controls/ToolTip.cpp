/*
 * Implements the tooltip control: tools are registered with TTM_ADDTOOL, and a tip window appears
 * after a delay when the mouse rests on a tool. It hides again on a timer, on a click or when the
 * mouse moves off. Mouse messages arrive either through TTM_RELAYEVENT or, for TTF_SUBCLASS tools,
 * through a window procedure placed in front of the tool window's own. Relay arms the show timer
 * for a pending tool; its WM_TIMER calls Show, which fetches callback text and sizes and places
 * the window; the pop timer or the next mouse event calls Hide. The tool's window hears
 * TTN_GETDISPINFO, TTN_SHOW and TTN_POP as WM_NOTIFY.
 */
#include "platform/controls/ToolTip.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/SysColors.h"

namespace plat::controls {
namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
// Default delays in milliseconds; TTM_SETDELAYTIME with a negative value restores them.
constexpr UINT kInitialMs = 500;
constexpr UINT kAutoPopMs = 5000;
constexpr UINT kReshowMs = 100;

struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  // The text of a callback tool is asked from the tool's window with TTN_GETDISPINFO each time it
  // is shown.
  bool callback = false;
  std::string text;
  LPARAM param = 0;
};

// pending and shown are indices into tools, or -1 for none; when a tool is removed, an index above
// it moves down by one.
struct TipState {
  std::vector<Tool> tools;
  bool active = true;
  UINT initial = kInitialMs, autopop = kAutoPopMs, reshow = kReshowMs;
  int pending = -1;  // tool waiting for its delay
  int shown = -1;    // tool whose tip shows
  std::string text;  // the shown text
  HFONT font = nullptr;
};

StateTable<TipState>& States() { return StateTable<TipState>::Instance(); }

// Tool windows subclassed for TTF_SUBCLASS: their original procedure and their tooltip.
struct Subclass {
  WNDPROC original = nullptr;
  HWND tip = nullptr;
};
// Shared by every tooltip. An entry leaves with the tool window's WM_NCDESTROY or with its
// tooltip's WM_DESTROY.
std::map<HWND, Subclass>& Subclassed() {
  static auto& map = *new std::map<HWND, Subclass>;
  return map;
}

// A tool is identified by its window and its id together.
bool Same(const Tool& t, const TOOLINFO* ti) { return t.hwnd == ti->hwnd && t.id == ti->uId; }

int FindTool(const TipState& s, const TOOLINFO* ti) {
  if (!ti) return -1;
  for (size_t i = 0; i < s.tools.size(); ++i)
    if (Same(s.tools[i], ti)) return static_cast<int>(i);
  return -1;
}

// The tool under a point of a window's client area.
int ToolAt(const TipState& s, HWND hwnd, POINT pt) {
  for (size_t i = 0; i < s.tools.size(); ++i) {
    const Tool& t = s.tools[i];
    // A TTF_IDISHWND tool covers the whole window named by its id; any other tool covers its
    // rectangle in its window's client coordinates. The first match in the order the tools were
    // added wins.
    if (t.flags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(t.id) == hwnd) return static_cast<int>(i);
    } else if (t.hwnd == hwnd && PtInRect(&t.rect, pt)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void Notify(HWND tip, const Tool& tool, UINT code) {
  NMHDR nm{tip, tool.id, code};
  if (IsWindow(tool.hwnd)) SendMessage(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&nm));
}

std::string TextOf(HWND tip, const Tool& tool) {
  if (!tool.callback) return tool.text;
  NMTTDISPINFO info{};
  info.hdr = {tip, tool.id, TTN_GETDISPINFO};
  info.lParam = tool.param;
  info.uFlags = tool.flags;
  if (IsWindow(tool.hwnd)) SendMessage(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
  // Values up to 0xFFFF are not read as a string. In that case, or when nothing was set, the
  // reply's szText is used, which stays empty unless the handler wrote into it.
  if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACK && reinterpret_cast<uintptr_t>(info.lpszText) > 0xFFFF)
    return info.lpszText;
  return info.szText;
}

void Hide(HWND tip, TipState& s) {
  KillTimer(tip, kPopTimer);
  if (s.shown < 0) return;
  // Copied and unmarked before TTN_POP, since the owner may change the tools while it handles the
  // notification.
  const Tool tool = s.tools[static_cast<size_t>(s.shown)];
  s.shown = -1;
  ShowWindow(tip, SW_HIDE);
  Notify(tip, tool, TTN_POP);
}

void Show(HWND tip, TipState& s, int index) {
  // Keeps the state alive through the notifications below, which may destroy the tooltip; the
  // IsWindow checks then end the work.
  auto keep = States().Get(tip);
  const Tool tool = s.tools[static_cast<size_t>(index)];
  s.text = TextOf(tip, tool);
  // An empty text shows nothing and leaves the tool unshown.
  if (!IsWindow(tip) || s.text.empty()) return;
  HDC dc = GetDC(tip);
  HGDIOBJ old = SelectObject(dc, FontOr(s.font));
  RECT calc{0, 0, 300, 0};
  DrawText(dc, s.text.c_str(), -1, &calc, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(tip, dc);
  POINT cursor{};
  GetCursorPos(&cursor);
  s.shown = index;
  // Placed 20 pixels below the cursor and sized to the text plus the margins Paint takes off: 4
  // pixels on each side and 2 above and below.
  SetWindowPos(tip, HWND_TOPMOST, cursor.x, cursor.y + 20, calc.right + 8, calc.bottom + 4,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  InvalidateRect(tip, nullptr, TRUE);
  Notify(tip, tool, TTN_SHOW);
  if (IsWindow(tip)) SetTimer(tip, kPopTimer, s.autopop, nullptr);
}

void Relay(HWND tip, TipState& s, const MSG& m) {
  if (!s.active) return;
  switch (m.message) {
    case WM_MOUSEMOVE: {
      POINT pt{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
      const int tool = ToolAt(s, m.hwnd, pt);
      // Resting on the tool that is already shown changes nothing.
      if (tool == s.shown && tool >= 0) return;
      const bool wasShowing = s.shown >= 0;
      if (wasShowing) Hide(tip, s);
      // Moving within the pending tool keeps its timer running instead of restarting the delay.
      if (tool == s.pending && tool >= 0) return;
      KillTimer(tip, kShowTimer);
      s.pending = tool;
      // Right after a tip was showing, the next tip waits only the reshow delay, 100 ms by default
      // instead of 500 ms.
      if (tool >= 0) SetTimer(tip, kShowTimer, wasShowing ? s.reshow : s.initial, nullptr);
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // Any button press or release cancels a pending tip and hides a shown one.
      KillTimer(tip, kShowTimer);
      s.pending = -1;
      Hide(tip, s);
      break;
    default: break;
  }
}

LRESULT SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = Subclassed().find(hwnd);
  // A window with no entry gets DefWindowProc.
  if (it == Subclassed().end()) return DefWindowProc(hwnd, msg, wParam, lParam);
  // Copied so that the original procedure can still be called after WM_NCDESTROY erases the entry.
  const Subclass sub = it->second;
  if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_MOUSELEAVE) {
    if (auto s = States().Get(sub.tip)) {
      MSG m{hwnd, msg, wParam, lParam, 0, {0, 0}};
      Relay(sub.tip, *s, m);
    }
  }
  if (msg == WM_NCDESTROY) Subclassed().erase(hwnd);
  return CallWindowProc(sub.original, hwnd, msg, wParam, lParam);
}

void SubclassTool(HWND tip, HWND hwnd) {
  // A window subclassed once keeps its first record, so SubclassProc is never saved as its own
  // original.
  if (!IsWindow(hwnd) || Subclassed().count(hwnd)) return;
  Subclass sub;
  sub.tip = tip;
  sub.original =
      reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
  Subclassed()[hwnd] = sub;
}

Tool ToolFrom(const TOOLINFO* ti) {
  Tool t;
  t.flags = ti->uFlags;
  t.hwnd = ti->hwnd;
  t.id = ti->uId;
  t.rect = ti->rect;
  t.param = ti->lParam;
  // A null pointer or a resource-id value leaves the text empty.
  if (ti->lpszText == LPSTR_TEXTCALLBACK)
    t.callback = true;
  else if (ti->lpszText && reinterpret_cast<uintptr_t>(ti->lpszText) > 0xFFFF)
    t.text = ti->lpszText;
  return t;
}

void FillInfo(const Tool& t, TOOLINFO* ti) {
  ti->uFlags = t.flags;
  ti->hwnd = t.hwnd;
  ti->uId = t.id;
  ti->rect = t.rect;
  ti->lParam = t.param;
  // lpszText is otherwise left alone, so CopyText can fill the caller's buffer.
  if (t.callback) ti->lpszText = LPSTR_TEXTCALLBACK;
}

void CopyText(const Tool& t, TOOLINFO* ti) {
  // The classic call gives no buffer size; the buffer is taken to hold 80 characters.
  if (!ti->lpszText || t.callback) return;
  // At most 79 characters plus the terminator.
  const size_t n = std::min<size_t>(t.text.size(), 79);
  std::memcpy(ti->lpszText, t.text.data(), n);
  ti->lpszText[n] = '\0';
}

void Paint(HWND hwnd, HDC dc, const TipState& s) {
  CRect c = ClientRectOf(hwnd);
  FillRect(dc, &c, GetSysColorBrush(COLOR_INFOBK));
  FrameRect(dc, &c, GetSysColorBrush(COLOR_WINDOWFRAME));
  SelectScope font(dc, FontOr(s.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  c.DeflateRect(4, 2);
  DrawText(dc, s.text.c_str(), -1, &c, DT_NOPREFIX | DT_EXPANDTABS);
}

LRESULT SetDelay(TipState& s, WPARAM which, LPARAM value) {
  // The low word is read as a signed value: 0xFFFF reads as -1 and restores the default.
  const int v = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(value)));
  switch (which) {
    case TTDT_AUTOMATIC:
      s.initial = v < 0 ? kInitialMs : static_cast<UINT>(v);
      // Automatic sets all three from one value: 600 gives an autopop of 6000 and a reshow of 120.
      s.autopop = s.initial * 10;
      s.reshow = s.initial / 5;
      break;
    case TTDT_INITIAL: s.initial = v < 0 ? kInitialMs : static_cast<UINT>(v); break;
    case TTDT_AUTOPOP: s.autopop = v < 0 ? kAutoPopMs : static_cast<UINT>(v); break;
    case TTDT_RESHOW: s.reshow = v < 0 ? kReshowMs : static_cast<UINT>(v); break;
    default: break;
  }
  return 0;
}

LRESULT Dispatch(HWND hwnd, TipState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Read from lParam for every message but used only by the TTM_ tool messages.
  auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
  if (const auto answer = PaintMessage(hwnd, s, msg, wParam, Paint)) return *answer;
  switch (msg) {
    // Mouse hits pass through the tip to the window beneath it.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_SETFONT: s.font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case WM_TIMER:
      // The pending index is checked against the tools and cleared before Show, so a later mouse
      // move can set another one.
      if (wParam == kShowTimer) {
        KillTimer(hwnd, kShowTimer);
        const int tool = s.pending;
        s.pending = -1;
        if (tool >= 0 && tool < static_cast<int>(s.tools.size())) Show(hwnd, s, tool);
      } else if (wParam == kPopTimer) {
        Hide(hwnd, s);
      }
      return 0;
    case WM_DESTROY:
      // Gives back the original procedures of the windows this tooltip subclassed, if those
      // windows still exist, then passes the message on to DefWindowProc.
      for (auto it = Subclassed().begin(); it != Subclassed().end();) {
        if (it->second.tip == hwnd) {
          if (IsWindow(it->first))
            SetWindowLongPtr(it->first, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.original));
          it = Subclassed().erase(it);
        } else {
          ++it;
        }
      }
      break;
    case TTM_ACTIVATE:
      s.active = wParam != 0;
      if (!s.active) {
        KillTimer(hwnd, kShowTimer);
        s.pending = -1;
        Hide(hwnd, s);
      }
      return 0;
    case TTM_SETDELAYTIME: return SetDelay(s, wParam, lParam);
    // Any other wParam gets the initial delay.
    case TTM_GETDELAYTIME: return wParam == TTDT_AUTOPOP ? s.autopop : wParam == TTDT_RESHOW ? s.reshow : s.initial;
    case TTM_ADDTOOL:
      // A duplicate window-and-id pair, or a window that does not exist, is refused.
      if (!ti || !IsWindow(ti->hwnd) || FindTool(s, ti) >= 0) return FALSE;
      s.tools.push_back(ToolFrom(ti));
      if (ti->uFlags & TTF_SUBCLASS)
        SubclassTool(hwnd, (ti->uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(ti->uId) : ti->hwnd);
      return TRUE;
    case TTM_DELTOOL: {
      const int i = FindTool(s, ti);
      if (i < 0) return 0;
      // Hidden before the erase, since Hide reads the shown tool from the vector.
      if (s.shown == i) Hide(hwnd, s);
      if (s.pending == i) s.pending = -1;
      s.tools.erase(s.tools.begin() + i);
      if (s.shown > i) --s.shown;
      if (s.pending > i) --s.pending;
      return 0;
    }
    case TTM_NEWTOOLRECT: {
      const int i = FindTool(s, ti);
      if (i >= 0) s.tools[static_cast<size_t>(i)].rect = ti->rect;
      return 0;
    }
    case TTM_RELAYEVENT:
      if (lParam) Relay(hwnd, s, *reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_GETTOOLINFO: {
      const int i = FindTool(s, ti);
      if (i < 0) return FALSE;
      FillInfo(s.tools[static_cast<size_t>(i)], ti);
      CopyText(s.tools[static_cast<size_t>(i)], ti);
      return TRUE;
    }
    case TTM_SETTOOLINFO: {
      const int i = FindTool(s, ti);
      // Replaces every field of the tool, its text included.
      if (i >= 0) s.tools[static_cast<size_t>(i)] = ToolFrom(ti);
      return 0;
    }
    case TTM_GETTEXT: {
      const int i = FindTool(s, ti);
      if (i >= 0) CopyText(s.tools[static_cast<size_t>(i)], ti);
      return 0;
    }
    case TTM_UPDATETIPTEXT: {
      const int i = FindTool(s, ti);
      if (i < 0) return 0;
      Tool& t = s.tools[static_cast<size_t>(i)];
      // Only the text or the callback mark changes; flags, rectangle and lParam stay. A tip that
      // is showing gets the new text repainted at its current size.
      const Tool fresh = ToolFrom(ti);
      t.callback = fresh.callback;
      t.text = fresh.text;
      if (s.shown == i) {
        s.text = TextOf(hwnd, t);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(s.tools.size());
    case TTM_POP:
      KillTimer(hwnd, kShowTimer);
      s.pending = -1;
      Hide(hwnd, s);
      return 0;
    case TTM_UPDATE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    default: break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterToolTipClass() {
  // CS_SAVEBITS lets the system keep what lies under the tip while it shows.
  RegisterControlClass(TOOLTIPS_CLASS, ControlWndProc<TipState, Dispatch>, CS_GLOBALCLASS | CS_SAVEBITS);
}

}  // namespace plat::controls
