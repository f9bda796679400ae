/*
 * Holds one library-wide find-and-replace state and prepares the search text, upper-cased unless
 * matching is case-sensitive.
 */
#include "grid/core/CGXFindReplaceState.h"
#include "platform/base/LibraryObject.h"

CGXFindReplaceState& CGXFindReplaceState::Get() {
  static auto& state = plat::MakeLibraryObject<CGXFindReplaceState>();
  return state;
}

void CGXFindReplaceState::PrepareFindText() {
  m_strFindUpper = m_strFind;
  if (!m_bCase) m_strFindUpper.MakeUpper();
}
