/*
 * The dialog manager: it builds dialogs from DialogTemplate, answers their messages in DefDlgProc
 * with one DialogState per dialog, and runs keyboard navigation in IsDialogMessage.
 * CreateDialogIndirectParam sizes and places the frame, publishes the state through g_pending so
 * DefDlgProc adopts it on the first message, creates the controls, sends WM_INITDIALOG and sets
 * the first focus. DialogBoxIndirectParam runs the dialog in a ModalLoop that EndDialog or
 * WM_NCDESTROY end. Navigation rebuilds a flat tab-order list of controls each time it runs, and
 * focus moved through DialogSetFocus carries the default push button look along. Controls that
 * keep every key reach Tab, Enter and Esc through a route registered at static initialisation.
 */
#include "platform/framework/DialogManager.h"

#include "platform/window/Placement.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/MulDiv.h"
#include "platform/base/ResourceTable.h"
#include "platform/controls/ControlSupport.h"
#include "platform/framework/WindowMap.h"
#include "platform/gdi/Mnemonic.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/gdiapi.h"
#include "platform/window/ModalLoop.h"
#include "platform/window/WindowClassRegistry.h"

namespace plat {

namespace {

// Per-dialog data behind DWLP_MSGRESULT, DWLP_DLGPROC and DWLP_USER. defId is 0 when there is no
// default button, savedFocus is restored when the dialog is activated again, ended and result come
// from EndDialog, and loop is set only while DialogBoxIndirectParam runs.
struct DialogState {
  DLGPROC proc = nullptr;
  LONG_PTR msgResult = 0;
  LONG_PTR user = 0;
  HFONT font = nullptr;
  bool ownsFont = false;
  int defId = 0;
  HWND savedFocus = nullptr;
  bool ended = false;
  INT_PTR result = 0;
  ModalLoop* loop = nullptr;  // DialogBox's loop
};

std::unordered_map<HWND, DialogState>& States() {
  // Allocated and never deleted, so lookups still work during static destruction.
  static auto& states = *new std::unordered_map<HWND, DialogState>;
  return states;
}

DialogState* StateOf(HWND hwnd) {
  auto it = States().find(hwnd);
  return it == States().end() ? nullptr : &it->second;
}

// The state prepared for the dialog window being created: adopted by its first message.
DialogState* g_pending = nullptr;

// With a message, the key goes in wParam and the MSG itself in lParam, so a control can decide per
// key; without one, both are 0.
UINT DlgCode(HWND hwnd, const MSG* msg = nullptr) {
  return static_cast<UINT>(::SendMessage(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(::GetWindowLong(hwnd, GWL_STYLE)); }
DWORD ExStyleOf(HWND hwnd) { return static_cast<DWORD>(::GetWindowLong(hwnd, GWL_EXSTYLE)); }

// A control takes part in navigation when it is visible and enabled itself; the dialog may still be hidden
// (the first focus is given before the dialog is shown).
bool IsUsable(HWND hwnd) { return (StyleOf(hwnd) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

// A window joins its parent's navigation when it has WS_EX_CONTROLPARENT or is a dialog with
// DS_CONTROL.
bool IsControlParent(HWND hwnd) {
  return (ExStyleOf(hwnd) & WS_EX_CONTROLPARENT) || (IsDialogWindow(hwnd) && (StyleOf(hwnd) & DS_CONTROL));
}

// The controls of a dialog in tab order: children in creation order, with the controls of child dialogs
// that join the parent's navigation (DS_CONTROL, WS_EX_CONTROLPARENT) in place of the child dialog.
void CollectControls(HWND parent, std::vector<HWND>& out) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (IsControlParent(child)) {
      // A hidden or disabled control parent drops out together with all its controls.
      if (IsUsable(child)) CollectControls(child, out);
    } else {
      // Plain controls are listed even when hidden or disabled; callers test IsUsable.
      out.push_back(child);
    }
  }
}

std::vector<HWND> Controls(HWND dialog) {
  std::vector<HWND> out;
  CollectControls(dialog, out);
  return out;
}

bool IsPushButton(UINT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// The first and one-past-last index of the group holding controls[i] among its own siblings.
std::pair<std::size_t, std::size_t> GroupBounds(const std::vector<HWND>& controls, std::size_t i) {
  // Walks back until it includes a control with WS_GROUP or meets another parent, and forward
  // until the next WS_GROUP. For A (WS_GROUP), B, C, D (WS_GROUP) and i = 2 (C), this gives {0,
  // 3}.
  HWND parent = ::GetParent(controls[i]);
  std::size_t first = i;
  while (first > 0 && !(StyleOf(controls[first]) & WS_GROUP) && ::GetParent(controls[first - 1]) == parent) --first;
  std::size_t last = i + 1;
  while (last < controls.size() && !(StyleOf(controls[last]) & WS_GROUP) && ::GetParent(controls[last]) == parent)
    ++last;
  return {first, last};
}

// A radio group is entered at its checked button.
HWND CheckedRadioOfGroup(const std::vector<HWND>& controls, std::size_t i) {
  // A non-radio control, or a radio group with no usable checked button, is returned as given.
  if (!(DlgCode(controls[i]) & DLGC_RADIOBUTTON)) return controls[i];
  auto [first, last] = GroupBounds(controls, i);
  for (std::size_t k = first; k < last; ++k)
    if (IsUsable(controls[k]) && (DlgCode(controls[k]) & DLGC_RADIOBUTTON) &&
        ::SendMessage(controls[k], BM_GETCHECK, 0, 0) == BST_CHECKED)
      return controls[k];
  return controls[i];
}

// A disabled button only beeps; a null button, such as an id with no control, still sends the
// command.
void ClickButton(HWND dialog, int id, HWND button) {
  if (button && !::IsWindowEnabled(button)) {
    ::MessageBeep(0);
    return;
  }
  // The button's notification goes where a click on it sends its own: to its parent, which for a button of a
  // child dialog that joins the navigation (a wizard's button bar, a pane) is not the dialog that got the key, and
  // whose ids the outer dialog does not know or gives other meanings (IDCANCEL).
  HWND owner = button && ::IsChild(dialog, button) ? ::GetParent(button) : dialog;
  ::SendMessage(owner, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Falls back to IDOK when the window is not a dialog or has no default.
int DefaultId(HWND dialog) {
  // DM_GETDEFID shares its number with controls' own WM_USER messages: only dialogs are asked.
  if (!IsDialogWindow(dialog)) return IDOK;
  LRESULT answer = ::SendMessage(dialog, DM_GETDEFID, 0, 0);
  // DM_GETDEFID answers with the id in the low word and DC_HASDEFID in the high word.
  return HIWORD(answer) == DC_HASDEFID ? static_cast<int>(LOWORD(answer)) : IDOK;
}

// A child dialog that joins its parent's navigation hands the keys to the outermost such dialog.
HWND NavigationDialog(HWND dialog) {
  // Climbs while the window is a child that joins navigation and its parent is a dialog, so nested
  // panes share one tab order.
  while ((StyleOf(dialog) & WS_CHILD) && IsControlParent(dialog) && IsDialogWindow(::GetParent(dialog)))
    dialog = ::GetParent(dialog);
  return dialog;
}

// The dialog's answers to Tab, Enter and Esc, for the dialog manager and for the controls that keep every key
// and hand these back (DialogKeyRoute).
void TabToNext(HWND dialog, HWND focus, bool previous) {
  // Focus outside the dialog starts from no control, which gives the first, or with previous the
  // last, tab stop.
  if (HWND next = ::GetNextDlgTabItem(dialog, ::IsChild(dialog, focus) ? focus : nullptr, previous))
    DialogSetFocus(dialog, next);
}

// A focused push button wins over the dialog's default. Enter on a focused "Apply" clicks Apply,
// while Enter in an edit clicks the default id, or IDOK if none is set.
void PressDefault(HWND dialog, HWND focus) {
  int id;
  HWND button;
  if (focus && ::IsChild(dialog, focus) && IsPushButton(DlgCode(focus))) {
    button = focus;
    id = ::GetDlgCtrlID(focus);
  } else {
    id = DefaultId(dialog);
    button = ::GetDlgItem(dialog, id);
  }
  ClickButton(dialog, id, button);
}

void PressCancel(HWND dialog) { ClickButton(dialog, IDCANCEL, ::GetDlgItem(dialog, IDCANCEL)); }

bool ParentIsDialog(HWND control) { return IsDialogWindow(::GetParent(control)); }

// Called by controls that keep every key and hand Tab, Enter and Esc back to their dialog.
void ControlDialogKey(HWND control, controls::DialogKey key) {
  HWND dialog = ::GetParent(control);
  if (!IsDialogWindow(dialog)) return;
  dialog = NavigationDialog(dialog);
  switch (key) {
    case controls::DialogKey::Next: TabToNext(dialog, control, false); break;
    case controls::DialogKey::Previous: TabToNext(dialog, control, true); break;
    case controls::DialogKey::Cancel: PressCancel(dialog); break;
    case controls::DialogKey::Default: PressDefault(dialog, control); break;
  }
}

// The comma expression makes SetDialogKeyRoute run when this file's statics are initialised; the
// constant itself is only the carrier.
[[maybe_unused]] const bool kDialogKeysRouted =
    (controls::SetDialogKeyRoute({&ParentIsDialog, &ControlDialogKey}), true);

void SetButtonLook(HWND button, bool isDefault) {
  UINT code = DlgCode(button);
  if (!IsPushButton(code)) return;
  // Nothing is sent when the look already matches, sparing a repaint.
  if (((code & DLGC_DEFPUSHBUTTON) != 0) == isDefault) return;
  ::SendMessage(button, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

bool HandleMnemonic(HWND dialog, HWND focus, char ch) {
  // Mnemonics are matched over the flattened tab-order list, including the controls of nested
  // panes.
  const std::vector<HWND> controls = Controls(dialog);
  if (controls.empty()) return false;
  const char wanted = static_cast<char>(ToLower1252(static_cast<unsigned char>(ch)));
  auto start = std::find(controls.begin(), controls.end(), focus);
  // The search starts after the focus and wraps, so pressing the same mnemonic again moves through
  // controls that share it.
  std::size_t begin = start == controls.end() ? 0 : static_cast<std::size_t>(start - controls.begin()) + 1;
  for (std::size_t n = 0; n < controls.size(); ++n) {
    HWND c = controls[(begin + n) % controls.size()];
    if (!IsUsable(c)) continue;
    // Window text longer than 255 characters is cut, which can drop a late mnemonic.
    char text[256];
    ::GetWindowText(c, text, sizeof text);
    // The wanted character is lowered with ToLower1252 and compared with what MnemonicChar
    // returns.
    char m = MnemonicChar(text);
    if (!m || m != wanted) continue;
    UINT code = DlgCode(c);
    if (code & DLGC_STATIC) {
      // A label hands its mnemonic to the next control that takes the focus.
      HWND next = ::GetNextDlgTabItem(dialog, c, FALSE);
      if (next) DialogSetFocus(dialog, next);
      return true;
    }
    if (code & DLGC_BUTTON) {
      // A push button is clicked without taking the focus; checkboxes and radio buttons take it
      // first.
      if (!IsPushButton(code)) DialogSetFocus(dialog, c);
      ::SendMessage(c, BM_CLICK, 0, 0);
      return true;
    }
    DialogSetFocus(dialog, c);
    return true;
  }
  return false;
}

// Returns null without DS_SETFONT or a face name, and the caller then uses the stock GUI font.
HFONT MakeTemplateFont(const DialogTemplate& t) {
  if (!(t.style & DS_SETFONT) || !t.fontFace) return nullptr;
  LOGFONT lf{};
  // Converts points to pixels at 96 per inch: the default 8 points gives MulDiv(8, 96, 72) = 11,
  // so lfHeight is -11 (a character height).
  lf.lfHeight = -::MulDiv(t.pointSize ? t.pointSize : 8, 96, 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", t.fontFace);
  return ::CreateFontIndirect(&lf);
}

}  // namespace

// Any window that has a DialogState counts, whatever its class, as long as DefDlgProc adopted a
// pending state for it.
bool IsDialogWindow(HWND hwnd) { return StateOf(hwnd) != nullptr; }

void CheckDefaultButton(HWND dialog, HWND oldFocus, HWND focus) {
  if (!IsDialogWindow(dialog)) return;
  // Moving from the default OK to an edit takes the look off OK and gives it back to the real
  // default, which is OK itself. Moving to "Apply" takes it off the default and puts it on Apply.
  const UINT newCode = focus ? DlgCode(focus) : 0;
  // The push button losing the focus gives up the look, also when the focus goes to another push button
  // (otherwise two buttons would look like the default).
  if (oldFocus && oldFocus != focus && ::IsChild(dialog, oldFocus) && IsPushButton(DlgCode(oldFocus)))
    SetButtonLook(oldFocus, false);
  HWND real = ::GetDlgItem(dialog, DefaultId(dialog));
  if (IsPushButton(newCode)) {
    if (real && real != focus) SetButtonLook(real, false);
    SetButtonLook(focus, true);
  } else if (real) {
    SetButtonLook(real, true);
  }
}

// The focus the dialog manager itself last moved (and fixed the default look for), so that the check after a
// dispatched message does not run a second time for it.
thread_local HWND t_focusSetByManager = nullptr;

void DialogSetFocus(HWND dialog, HWND control) {
  if (!control) return;
  // The look is fixed from the current focus before SetFocus changes it.
  CheckDefaultButton(dialog, ::GetFocus(), control);
  t_focusSetByManager = control;
  ::SetFocus(control);
  // Edits that report DLGC_HASSETSEL get all their text selected, as on tabbing into them.
  if (DlgCode(control) & DLGC_HASSETSEL) ::SendMessage(control, EM_SETSEL, 0, -1);
}

void RegisterDialogClass() {
  if (WindowClassRegistry::Instance().Find(kDialogClass, nullptr)) return;
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
  // DefDlgProc is the window procedure, so a plain dialog needs no class of its own.
  wc.lpfnWndProc = &DefDlgProc;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kDialogClass;
  WindowClassRegistry::Instance().Register(wc, /*system=*/true);
}

bool CreateDialogControls(HWND dialog, const DialogTemplate& t, HINSTANCE instance, HFONT font) {
  // Dialog units are scaled by base units from the template's point size, 8 when it sets no font.
  const SIZE base = DialogBaseUnits(t.style & DS_SETFONT ? t.pointSize : 8);
  for (const DialogItemTemplate& item : t.items) {
    CRect r = DialogUnitsToPixels(CRect(item.x, item.y, item.x + item.cx, item.y + item.cy), base);
    // Controls are forced to be children (WS_POPUP removed) and marked WS_EX_NOPARENTNOTIFY; the
    // item id becomes the child id.
    HWND control = ::CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className, item.text ? item.text : "",
                                    (item.style | WS_CHILD) & ~WS_POPUP, r.left, r.top, r.Width(), r.Height(), dialog,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), instance, nullptr);
    // A control's creation messages can destroy the dialog, and then nothing more may be created
    // on it.
    if (!::IsWindow(dialog)) return false;
    if (!control) {
      // With DS_NOFAILCREATE, a control that fails is skipped instead of failing the dialog.
      if (t.style & DS_NOFAILCREATE) continue;
      return false;
    }
    if (font) ::SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The first control that says it is a default push button becomes the dialog's default.
    if (DialogState* s = StateOf(dialog); s && s->defId == 0 && (DlgCode(control) & DLGC_DEFPUSHBUTTON))
      s->defId = item.id;
  }
  return true;
}

}  // namespace plat

using plat::DialogState;
using plat::StateOf;

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* t, HWND parent, DLGPROC proc, LPARAM init) {
  if (!t) return nullptr;
  plat::RegisterDialogClass();
  const bool child = (t->style & WS_CHILD) != 0;
  const SIZE base = plat::DialogBaseUnits(t->style & DS_SETFONT ? t->pointSize : 8);
  // The template's rectangle is the client area; its size is grown to the full frame below.
  CRect client = plat::DialogUnitsToPixels(CRect(t->x, t->y, t->x + t->cx, t->y + t->cy), base);
  // The dialog stays hidden while its controls and first focus are set, and is shown at the end if
  // the template asked for WS_VISIBLE.
  DWORD style = t->style & ~WS_VISIBLE;
  if (t->style & DS_MODALFRAME) style |= WS_DLGFRAME;
  // AdjustWindowRectEx makes the rectangle's left and top negative, so only Width and Height are
  // used.
  CRect frame(0, 0, client.Width(), client.Height());
  ::AdjustWindowRectEx(&frame, style, FALSE, t->exStyle);
  // The template's position is the window's own top left corner (its frame's, not its client area's): in the
  // parent's client area for a child, in the owner's client area for a popup with an owner, else on the screen.
  CPoint origin = client.TopLeft();
  if (!child && (t->style & DS_CENTER)) {
    // Centred in the work area of the owner's monitor (the first monitor without an owner).
    MONITORINFO info{sizeof(MONITORINFO), {}, {}, 0};
    ::GetMonitorInfo(parent ? ::MonitorFromWindow(::GetTopLevelParent(parent), MONITOR_DEFAULTTONEAREST)
                            : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONEAREST),
                     &info);
    const RECT& area = info.rcWork;
    // For a 1920-pixel-wide work area from 0 and a 400-pixel frame, the left edge is (1920 - 400)
    // / 2 = 760.
    origin = CPoint(area.left + (area.right - area.left - frame.Width()) / 2,
                    area.top + (area.bottom - area.top - frame.Height()) / 2);
  } else if (!child && parent) {
    POINT p{origin.x, origin.y};
    ::ClientToScreen(parent, &p);
    origin = p;
  }
  if (!child) {
    // Never with part of the frame off the work area: the caption must be there to be seen and dragged.
    const RECT kept = plat::KeepOnWorkArea(RECT{origin.x, origin.y, origin.x + frame.Width(), origin.y + frame.Height()});
    origin = CPoint(kept.left, kept.top);
  }

  DialogState state;
  state.proc = proc;
  state.font = plat::MakeTemplateFont(*t);
  // The stock font used as a fallback is never owned, so it is never deleted.
  state.ownsFont = state.font != nullptr;
  if (!state.font) state.font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));

  // The previous pending state is saved and put back, so a dialog created from a message handler
  // during this CreateWindowEx does not lose the outer one.
  DialogState* outer = plat::g_pending;
  plat::g_pending = &state;
  HWND dialog = ::CreateWindowEx(t->exStyle, t->className ? t->className : plat::kDialogClass, t->caption, style,
                                 origin.x, origin.y, frame.Width(), frame.Height(), parent, nullptr, instance, nullptr);
  plat::g_pending = outer;
  if (!dialog) {
    if (state.ownsFont) ::DeleteObject(state.font);
    return nullptr;
  }
  DialogState* s = StateOf(dialog);
  if (!s) {  // a class that is not a dialog: nothing took the state
    if (state.ownsFont) ::DeleteObject(state.font);
    ::DestroyWindow(dialog);
    return nullptr;
  }
  ::SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(s->font), FALSE);
  // A failed control destroys the whole dialog, unless it is already gone.
  if (!plat::CreateDialogControls(dialog, *t, instance, s->font)) {
    if (::IsWindow(dialog)) ::DestroyWindow(dialog);
    return nullptr;
  }
  // The first tab stop goes to WM_INITDIALOG as wParam.
  HWND first = ::GetNextDlgTabItem(dialog, nullptr, FALSE);
  LRESULT focus = ::SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init);
  if (!::IsWindow(dialog)) return nullptr;
  // A nonzero WM_INITDIALOG answer asks the manager to set the first focus itself; zero means the
  // handler set it.
  if (focus) {
    first = ::GetNextDlgTabItem(dialog, nullptr, FALSE);  // the handler may have changed the controls
    if (first) plat::DialogSetFocus(dialog, first);
    // Recorded so the first activation restores this control.
    if (DialogState* again = StateOf(dialog)) again->savedFocus = first;
  }
  if (t->style & WS_VISIBLE) ::ShowWindow(dialog, SW_SHOWNORMAL);
  // Showing the dialog can destroy it, so the handle is checked again.
  return ::IsWindow(dialog) ? dialog : nullptr;
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM init) {
  (void)instance;
  // The instance argument is ignored; the template and its resource handle are found by name.
  return CreateDialogIndirectParam(AfxFindResourceHandle(name, RT_DIALOG), plat::FindDialogTemplate(name), parent,
                                   proc, init);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* t, HWND parent, DLGPROC proc, LPARAM init) {
  // A modal dialog is owned by the top-level window, which the loop disables.
  HWND owner = parent ? ::GetTopLevelParent(parent) : nullptr;
  HWND dialog = CreateDialogIndirectParam(instance, t, owner, proc, init);
  // -1 reports a dialog that could not be created.
  if (!dialog) return -1;
  DialogState* s = StateOf(dialog);
  if (s->ended) {  // EndDialog inside WM_INITDIALOG
    INT_PTR result = s->result;
    ::DestroyWindow(dialog);
    return result;
  }
  plat::ModalLoop::Options options;
  options.owner = owner;
  options.window = dialog;
  // Key navigation runs before dispatch; the window check covers a dialog destroyed earlier in the
  // same loop.
  options.preTranslate = [dialog](MSG& msg) { return ::IsWindow(dialog) && ::IsDialogMessage(dialog, &msg); };
  // Clears the loop pointer when the loop lets go, so EndDialog and WM_NCDESTROY never reach a
  // finished loop on this stack.
  options.letGo = [dialog] {
    if (DialogState* after = StateOf(dialog)) after->loop = nullptr;
  };
  plat::ModalLoop loop(std::move(options));
  s->loop = &loop;
  // A template without WS_VISIBLE is still shown, since a modal dialog has to be seen.
  if (!::IsWindowVisible(dialog)) ::ShowWindow(dialog, SW_SHOWNORMAL);
  int result = loop.Run();
  // EndDialog only ends the loop; the window is destroyed here.
  if (::IsWindow(dialog)) ::DestroyWindow(dialog);
  return result;
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM init) {
  (void)instance;
  return DialogBoxIndirectParam(AfxFindResourceHandle(name, RT_DIALOG), plat::FindDialogTemplate(name), parent, proc,
                                init);
}

// Never destroys the dialog. A modal loop ends with the result, and a modeless dialog just records
// it and stays until destroyed.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* s = StateOf(dialog);
  if (!s) return FALSE;
  s->ended = true;
  s->result = result;
  if (s->loop) s->loop->End(static_cast<int>(result));
  return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* s = StateOf(dialog);
  if (!s) {
    // The state is copied from the pending one, whose font ownership then passes to this entry;
    // the caller only deletes the font when no state was taken.
    if (!plat::g_pending) return ::DefWindowProc(dialog, message, wParam, lParam);
    s = &plat::States().emplace(dialog, *plat::g_pending).first->second;
    plat::g_pending = nullptr;
  }
  if (s->proc) {
    // Reset so a handled message cannot return a DWLP_MSGRESULT left from an earlier one.
    s->msgResult = 0;
    INT_PTR handled = s->proc(dialog, message, wParam, lParam);
    // Looked up again because the procedure may have destroyed the dialog and erased its state.
    s = StateOf(dialog);
    if (!s) return handled;  // the procedure destroyed the dialog
    switch (message) {
      // These messages answer through the procedure's return value itself.
      case WM_INITDIALOG:
      case WM_COMPAREITEM:
      case WM_CTLCOLORMSGBOX:
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORLISTBOX:
      case WM_CTLCOLORBTN:
      case WM_CTLCOLORDLG:
      case WM_CTLCOLORSCROLLBAR:
      case WM_CTLCOLORSTATIC:
        // A zero return falls through to the default handling below, such as the stock dialog
        // colours.
        if (handled) return handled;
        break;
      default:
        // Other messages the procedure handles answer with whatever it stored through
        // DWLP_MSGRESULT.
        if (handled) return s->msgResult;
    }
  }
  switch (message) {
    case DM_GETDEFID:
      return s->defId ? static_cast<LRESULT>(MAKELONG(s->defId, DC_HASDEFID)) : 0;
    case DM_SETDEFID: {
      // The old default loses the look and the new one gains it; ids without a control only change
      // defId.
      HWND old = s->defId ? ::GetDlgItem(dialog, s->defId) : nullptr;
      s->defId = static_cast<int>(wParam);
      if (old) plat::SetButtonLook(old, false);
      if (HWND button = ::GetDlgItem(dialog, s->defId)) plat::SetButtonLook(button, true);
      return TRUE;
    }
    case WM_NEXTDLGCTL: {
      HWND target;
      // A nonzero low word of lParam makes wParam the target control; otherwise a nonzero wParam
      // means the previous tab stop.
      if (LOWORD(lParam)) {
        target = reinterpret_cast<HWND>(wParam);
      } else {
        HWND focus = ::GetFocus();
        target = ::GetNextDlgTabItem(dialog, ::IsChild(dialog, focus) ? focus : nullptr, wParam != 0);
      }
      if (target) plat::DialogSetFocus(dialog, target);
      return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_SETFONT:
      // A font the dialog created is deleted when replaced; a font given by a caller is never
      // deleted here.
      if (s->ownsFont && s->font != reinterpret_cast<HFONT>(wParam)) {
        ::DeleteObject(s->font);
        s->ownsFont = false;
      }
      s->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_CLOSE: {
      // Closing posts a Cancel click, so the procedure sees it as IDCANCEL. A disabled Cancel
      // button blocks it, while no Cancel button posts it with a null control.
      HWND cancel = ::GetDlgItem(dialog, IDCANCEL);
      if (!cancel || ::IsWindowEnabled(cancel))
        ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // Asks the dialog itself for the colour, so a procedure's WM_CTLCOLORDLG brush is used, with
      // the button face as fallback.
      auto brush = reinterpret_cast<HBRUSH>(::SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
      if (!brush) brush = ::GetSysColorBrush(COLOR_BTNFACE);
      RECT r;
      ::GetClientRect(dialog, &r);
      ::FillRect(dc, &r, brush);
      return TRUE;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORMSGBOX: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
      ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        // The focus is remembered on deactivation and put back on activation, or the first tab
        // stop is used when it has gone.
        if (focus && ::IsChild(dialog, focus)) s->savedFocus = focus;
      } else if (::IsWindow(s->savedFocus) && ::IsChild(dialog, s->savedFocus)) {
        ::SetFocus(s->savedFocus);
      } else if (HWND first = ::GetNextDlgTabItem(dialog, nullptr, FALSE)) {
        plat::DialogSetFocus(dialog, first);
      }
      return 0;
    case WM_SETFOCUS: {
      // Focus given to the dialog window is handed on to the saved control or the first tab stop.
      HWND target = ::IsWindow(s->savedFocus) && ::IsChild(dialog, s->savedFocus)
                        ? s->savedFocus
                        : ::GetNextDlgTabItem(dialog, nullptr, FALSE);
      if (target) plat::DialogSetFocus(dialog, target);
      return 0;
    }
    case WM_SHOWWINDOW:
      // Hiding the dialog saves the focus, just as deactivation does.
      if (!wParam) {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(dialog, focus)) s->savedFocus = focus;
      }
      return ::DefWindowProc(dialog, message, wParam, lParam);
    case WM_NCDESTROY: {
      if (s->ownsFont) ::DeleteObject(s->font);
      // A dialog destroyed without EndDialog ends its modal loop with IDCANCEL.
      if (s->loop) s->loop->End(static_cast<int>(s->ended ? s->result : IDCANCEL));
      // Erasing destroys the state, so s is invalid from here on.
      plat::States().erase(dialog);
      return ::DefWindowProc(dialog, message, wParam, lParam);
    }
    default:
      return ::DefWindowProc(dialog, message, wParam, lParam);
  }
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!msg || !dialog || !::IsWindow(dialog)) return FALSE;
  // Only messages for the dialog or its descendants are handled; anything else returns FALSE for
  // the caller to dispatch.
  if (msg->hwnd != dialog && !::IsChild(dialog, msg->hwnd)) return FALSE;
  dialog = plat::NavigationDialog(dialog);
  const UINT m = msg->message;
  if (m == WM_SYSCHAR) {
    // Alt+mnemonics belong to the dialog whatever the control asks for (a multi-line edit asks for every key).
    if (plat::HandleMnemonic(dialog, ::GetFocus(), static_cast<char>(msg->wParam))) return TRUE;
  } else if (m == WM_KEYDOWN || m == WM_CHAR) {
    // The control with the message decides which keys it keeps, by being asked with the message
    // itself.
    const UINT code = plat::DlgCode(msg->hwnd, msg);
    HWND focus = ::GetFocus();
    if (!(code & DLGC_WANTALLKEYS)) {
      if (m == WM_CHAR) {
        // Space and control characters are never mnemonics, and controls that want characters keep
        // them.
        if (!(code & DLGC_WANTCHARS) && msg->wParam > ' ' &&
            plat::HandleMnemonic(dialog, focus, static_cast<char>(msg->wParam)))
          return TRUE;
      } else {
        switch (static_cast<int>(msg->wParam)) {
          case VK_TAB:
            if (code & DLGC_WANTTAB) break;
            plat::TabToNext(dialog, focus, ::GetKeyState(VK_SHIFT) < 0);
            return TRUE;
          case VK_LEFT:
          case VK_UP:
          case VK_RIGHT:
          case VK_DOWN: {
            if (code & DLGC_WANTARROWS) break;
            const bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            // Arrows move within the focus's group and wrap. An auto radio button that gets the
            // focus is also clicked so it becomes checked.
            HWND next = ::GetNextDlgGroupItem(dialog, ::IsChild(dialog, focus) ? focus : nullptr, back);
            if (next && next != focus) {
              plat::DialogSetFocus(dialog, next);
              UINT nextCode = plat::DlgCode(next);
              if ((nextCode & DLGC_RADIOBUTTON) &&
                  (plat::StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                ::SendMessage(next, BM_CLICK, 0, 0);
            }
            return TRUE;
          }
          case VK_RETURN: plat::PressDefault(dialog, focus); return TRUE;
          case VK_ESCAPE: plat::PressCancel(dialog); return TRUE;
          default: break;
        }
      }
    }
  }
  // Focus that moves while the message runs - a click on a push button, a handler's SetFocus - gets the same
  // default-button look as focus moved by the keys above. Buttons do not do it themselves on WM_SETFOCUS:
  // this is the one place, for every button class.
  HWND before = ::GetFocus();
  // Reset before dispatch, so only a DialogSetFocus inside this dispatch can mark the new focus as
  // handled.
  plat::t_focusSetByManager = nullptr;
  ::TranslateMessage(msg);
  ::DispatchMessage(msg);
  HWND after = ::GetFocus();
  // A focus that moved out of the dialog is passed as null, which puts the look back on the
  // default button.
  if (after != before && after != plat::t_focusSetByManager && ::IsWindow(dialog))
    plat::CheckDefaultButton(dialog, before, ::IsChild(dialog, after) ? after : nullptr);
  // Every message for the dialog is consumed, whether a key was handled above or dispatched here.
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> controls = plat::Controls(dialog);
  if (controls.empty()) return nullptr;
  const std::size_t n = controls.size();
  auto it = control ? std::find(controls.begin(), controls.end(), control) : controls.end();
  std::size_t from;  // the search starts after (or before) this position
  if (it == controls.end()) {
    // With no known start, forward begins at n - 1 so the first step reaches index 0; backward
    // begins at 0 so it reaches n - 1.
    from = previous ? 0 : n - 1;  // wraps to the first (last) control
  } else {
    from = static_cast<std::size_t>(it - controls.begin());
    // Leaving a radio group: step over the whole group.
    if (plat::DlgCode(controls[from]) & DLGC_RADIOBUTTON) {
      auto [first, last] = plat::GroupBounds(controls, from);
      // Starting from the group's edge, the next step lands outside the radio group.
      from = previous ? first : last - 1;
    }
  }
  for (std::size_t k = 1; k <= n; ++k) {
    std::size_t i = previous ? (from + n - k) % n : (from + k) % n;
    HWND c = controls[i];
    // Needs WS_TABSTOP and a visible, enabled control; a radio group is entered at its checked
    // button.
    if ((plat::StyleOf(c) & WS_TABSTOP) && plat::IsUsable(c)) return plat::CheckedRadioOfGroup(controls, i);
  }
  // With no other tab stop, the given control is returned if it was found, else null.
  return control && it != controls.end() ? control : nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> controls = plat::Controls(dialog);
  auto it = control ? std::find(controls.begin(), controls.end(), control) : controls.end();
  // A control not in the dialog gives the first control, whether usable or not.
  if (it == controls.end()) return controls.empty() ? nullptr : controls.front();
  const std::size_t i = static_cast<std::size_t>(it - controls.begin());
  auto [first, last] = plat::GroupBounds(controls, i);
  const std::size_t size = last - first;
  for (std::size_t k = 1; k < size; ++k) {
    // Steps round the group: with i = first + 1 in a group of 3, going forward visits first + 2
    // and then first.
    std::size_t j = first + (previous ? (i - first + size - k) % size : (i - first + k) % size);
    if (plat::IsUsable(controls[j])) return controls[j];
  }
  // A group with no other usable control gives back the control itself.
  return control;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect || !::IsWindow(dialog)) return FALSE;
  DialogState* s = StateOf(dialog);
  LOGFONT lf{};
  WORD points = 8;
  // The point size is recovered from a character-height font: -11 gives MulDiv(11, 72, 96) = 8.
  // Other fonts use 8.
  if (s && s->font && ::GetObject(s->font, sizeof lf, &lf) && lf.lfHeight < 0)
    points = static_cast<WORD>(::MulDiv(-lf.lfHeight, 72, 96));
  *rect = plat::DialogUnitsToPixels(CRect(*rect), plat::DialogBaseUnits(points));
  return TRUE;
}

LONG_PTR SetDialogLong(HWND dialog, int index, LONG_PTR value) {
  DialogState* s = StateOf(dialog);
  if (!s) return 0;
  LONG_PTR old = 0;
  switch (index) {
    // Unknown indexes change nothing and return 0.
    case DWLP_MSGRESULT: old = s->msgResult; s->msgResult = value; break;
    case DWLP_DLGPROC: old = reinterpret_cast<LONG_PTR>(s->proc); s->proc = reinterpret_cast<DLGPROC>(value); break;
    case DWLP_USER: old = s->user; s->user = value; break;
    default: break;
  }
  return old;
}

LONG_PTR GetDialogLong(HWND dialog, int index) {
  DialogState* s = StateOf(dialog);
  if (!s) return 0;
  switch (index) {
    case DWLP_MSGRESULT: return s->msgResult;
    case DWLP_DLGPROC: return reinterpret_cast<LONG_PTR>(s->proc);
    case DWLP_USER: return s->user;
    default: return 0;
  }
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = ::GetDlgItem(dialog, id);
  return item ? ::SendMessage(item, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  HWND item = ::GetDlgItem(dialog, id);
  return item ? ::SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  HWND item = ::GetDlgItem(dialog, id);
  if (!item) {
    // A missing item still leaves the buffer holding an empty string.
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(::GetWindowText(item, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  // In signed form the bits are printed as an int, so 0xFFFFFFFF shows as "-1".
  if (isSigned)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else
    std::snprintf(text, sizeof text, "%u", value);
  return SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  char text[64];
  // Stops only when the item is missing; an item with empty text fails the digit test below.
  if (!GetDlgItemText(dialog, id, text, sizeof text) && !::GetDlgItem(dialog, id)) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (isSigned && *p == '-') {
    negative = true;
    ++p;
  }
  // At least one digit is needed after leading blanks and an optional minus sign.
  if (*p < '0' || *p > '9') return 0;
  unsigned long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + static_cast<unsigned>(*p - '0');
    // Values above 4294967295 are rejected as soon as they pass the limit, which also keeps the
    // sum from overflowing.
    if (value > 0xFFFFFFFFull) return 0;
  }
  while (*p == ' ' || *p == '\t') ++p;
  // Anything but trailing blanks, as in "12a", fails.
  if (*p) return 0;
  // Signed values must lie in -2147483648 to 2147483647.
  if (isSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (translated) *translated = TRUE;
  // A negative value is returned in two's complement: "-5" gives 0xFFFFFFFB.
  return negative ? static_cast<UINT>(-static_cast<long long>(value)) : static_cast<UINT>(value);
}

