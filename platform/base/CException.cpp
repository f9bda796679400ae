/*
 * Gives each exception class its run-time class record and a fixed message, plus the helpers that
 * throw them as pointers. CopyMessage is the step every GetErrorMessage shares: it clears the help
 * context, then copies the text into the caller's buffer, cut to fit and always terminated. Delete
 * frees the object only while m_bAutoDelete is set.
 */
#include "platform/base/CException.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)

void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

// `text` must not be null. Example: "Out of memory." (14 bytes) with maxError 8 copies 7 bytes and
// puts the terminator at index 7. A null buffer or a zero size returns FALSE but still zeroes
// *helpContext.
BOOL CException::CopyMessage(const char* text, LPSTR error, UINT maxError, UINT* helpContext) {
  if (helpContext) *helpContext = 0;
  if (!error || maxError == 0) return FALSE;
  // The earlier check makes maxError at least 1, so maxError - 1 cannot wrap, and it leaves room
  // for the terminator.
  const std::size_t n = std::min<std::size_t>(std::strlen(text), maxError - 1);
  std::memcpy(error, text, n);
  error[n] = '\0';
  return TRUE;
}

BOOL CException::GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext) const {
  // The base class has no message, so it leaves an empty string and reports FALSE whatever the
  // copy did.
  CopyMessage("", error, maxError, helpContext);
  return FALSE;
}

BOOL CMemoryException::GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext) const {
  return CopyMessage("Out of memory.", error, maxError, helpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext) const {
  return CopyMessage("The operation is not supported.", error, maxError, helpContext);
}

BOOL CInvalidArgException::GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext) const {
  return CopyMessage("An argument is out of range or otherwise invalid.", error, maxError, helpContext);
}

BOOL CResourceException::GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext) const {
  return CopyMessage("A resource could not be found or created.", error, maxError, helpContext);
}

void AfxThrowMemoryException() {
  // Allocating while out of memory would fail, so the one exception object is static.
  static auto& shared = *new CMemoryException(FALSE);
  // Every call throws a pointer to this same object.
  throw &shared;
}

// The other helpers allocate a fresh object for each throw.
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowUserException() { throw new CUserException; }
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowResourceException() { throw new CResourceException; }
