/*
 * Wraps menu handles in CMenu objects: an owned wrapper destroys its menu when it goes, while
 * FromHandle hands out temporary wrappers kept in a process-wide map until DeleteTempMap clears
 * it. Most methods pass straight to the menu functions on m_hMenu; Attach, Detach and DestroyMenu
 * keep the held handle and the map in step.
 */
#include "platform/framework/CMenu.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/base/ResourceTable.h"
#include "platform/framework/CWnd.h"

namespace {
std::unordered_map<HMENU, std::unique_ptr<CMenu>>& Temporaries() {
  // Never freed, so it outlives static destructors that may still look up menus.
  static auto& map = *new std::unordered_map<HMENU, std::unique_ptr<CMenu>>;
  return map;
}
}  // namespace

CMenu::~CMenu() {
  // A temporary wrapper leaves the menu it was made for alone; only owned wrappers destroy theirs.
  if (!m_temporary) DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
  // A null or dead handle gets no wrapper and no map entry.
  if (!hMenu || !::IsMenu(hMenu)) return nullptr;
  // operator[] makes an empty slot on the first request, which the block below fills; later calls
  // for the same handle return that same wrapper.
  auto& slot = Temporaries()[hMenu];
  if (!slot) {
    slot = std::make_unique<CMenu>();
    slot->m_hMenu = hMenu;
    slot->m_temporary = true;
  }
  return slot.get();
}

// After this, pointers from FromHandle or GetSubMenu no longer point at live wrappers; their menus
// survive because temporaries never destroy them.
void CMenu::DeleteTempMap() { Temporaries().clear(); }

BOOL CMenu::Attach(HMENU hMenu) {
  // Fails when a handle is already held or the new one is null, so CreateMenu and LoadMenu fail
  // when creation or loading gives null.
  if (m_hMenu || !hMenu) return FALSE;
  m_hMenu = hMenu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }
BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) {
  return Attach(::LoadMenu(AfxFindResourceHandle(lpszResourceName, RT_MENU), lpszResourceName));
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  HMENU menu = Detach();
  // Once the menu is destroyed, FromHandle holds no stale wrapper for its handle.
  Temporaries().erase(menu);
  return ::DestroyMenu(menu);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
  return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // The first call, with no buffer, asks for the length; the buffer has one byte more for the
  // terminator, and still that one byte when the length is zero or negative.
  int length = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
  std::string buffer(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
  int got = ::GetMenuString(m_hMenu, nIDItem, buffer.data(), static_cast<int>(buffer.size()), nFlags);
  // Only got characters are kept, so a failed second call gives an empty string.
  rString = CString(buffer.data(), got > 0 ? got : 0);
  return got;
}

// The result is a temporary wrapper, valid only until the next DeleteTempMap.
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, HwndOf(pWnd), lpRect);
}
