/*
 * Process-wide grid settings and registries share one instance. It holds the separators, the
 * control factory, registered class names, a map from any object to the grids attached to it, and
 * objects destroyed with it. Free functions reach the optional number-formatting and date-time
 * services through it and fall back to fixed defaults when a service is unset.
 */
#include "grid/core/CGXGridGlobals.h"

#include <algorithm>

#include "grid/core/CGXControlFactory.h"
#include "platform/base/LocaleTable.h"
#include "platform/base/LibraryObject.h"

// The instance is built on the first call; every later call returns the same reference.
CGXGridGlobals& CGXGridGlobals::Get() {
  static auto& globals = plat::KeepLibraryObject(new CGXGridGlobals);
  return globals;
}

CGXGridGlobals::~CGXGridGlobals() {
  m_pFactory.reset();
  // Newest first, as the list's head is its newest entry.
  while (!m_autoDelete.empty()) m_autoDelete.pop_back();
}

void CGXGridGlobals::RefreshLocaleSettings() {
  if (!m_bFollowLocale) return;
  char buf[8] = {};
  // A locale without the entry keeps the separator the grid had.
  if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, sizeof buf) > 1) m_cDecimalSeparator = buf[0];
  if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, buf, sizeof buf) > 1) m_cThousandSeparator = buf[0];
  plat::SetRuntimeNumericLocaleToUser(true);
}

void CGXGridGlobals::SetControlFactory(CGXAbstractControlFactory* factory) {
  // Passing the pointer already held does nothing; otherwise the previous factory is destroyed and
  // the new one is owned.
  if (factory != m_pFactory.get()) m_pFactory.reset(factory);
}

void CGXGridGlobals::AddRegisteredClassName(const char* name) {
  // Null is ignored and a name already listed is not added again.
  if (name && std::find(m_classNames.begin(), m_classNames.end(), name) == m_classNames.end())
    m_classNames.push_back(name);
}

void CGXGridGlobals::AddGridForObject(const void* object, CGXGridCore* grid) {
  // A new object gets an empty list here; a grid appears at most once per object.
  auto& grids = m_gridsByObject[object];
  if (std::find(grids.begin(), grids.end(), grid) == grids.end()) grids.push_back(grid);
}

CGXGridCore* CGXGridGlobals::GetFirstGridForObject(const void* object) const {
  auto it = m_gridsByObject.find(object);
  // Gives the earliest-added grid still listed, or null when the object has none.
  return it == m_gridsByObject.end() || it->second.empty() ? nullptr : it->second.front();
}

void CGXGridGlobals::RemoveGrid(CGXGridCore* grid) {
  for (auto it = m_gridsByObject.begin(); it != m_gridsByObject.end();) {
    std::erase(it->second, grid);
    // Objects left with no grids are dropped, so the map holds no empty lists.
    it = it->second.empty() ? m_gridsByObject.erase(it) : std::next(it);
  }
}

void CGXGridGlobals::AddToAutoDeleteList(CGXImpBase* object) {
  // Stored objects are destroyed by the destructor; null is ignored.
  if (object) m_autoDelete.emplace_back(object);
}

namespace gx {

BOOL ParseDisplayText(const char* text, double& value) {
  CGXAbstractNumberFormattingImp* imp = CGXGridGlobals::Get().m_pNumberFormattingImp;
  // The format and places outputs are discarded; only the parsed value and the result reach the
  // caller.
  if (!imp || !text) return FALSE;
  unsigned format = 0, places = 0;
  return imp->ParseNumber(text, value, format, places);
}

}  // namespace gx

void RefreshDateTimeSettings() {
  if (CGXAbstractDateTimeImp* imp = CGXGridGlobals::Get().m_pDateTimeImp) imp->RefreshSettings();
}

int GetDateOrderSetting(BOOL bReread, int* fourDigitYear, char* dateSeparator) {
  CGXAbstractDateTimeImp* imp = CGXGridGlobals::Get().m_pDateTimeImp;
  // Without a date-time service the order falls back to 3 and the out parameters are not written.
  return imp ? imp->GetDateOrder(bReread, fourDigitYear, dateSeparator) : 3;
}

char GetTimeSeparatorSetting(BOOL bReread) {
  CGXAbstractDateTimeImp* imp = CGXGridGlobals::Get().m_pDateTimeImp;
  return imp ? imp->GetTimeSeparator(bReread) : ':';
}
