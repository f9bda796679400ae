/*
 * Keeps a process-wide table that maps opaque HANDLE tokens to shared kernel objects, all under
 * one mutex. Add issues a fresh token, Find looks it up, and Close removes it and then notifies
 * the object; CloseHandle reports a failed Close as ERROR_INVALID_HANDLE.
 */
#include "platform/base/KernelHandles.h"

#include <mutex>
#include <unordered_map>

#include "platform/base/SystemError.h"

namespace plat {
namespace {

struct Table {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> open;
  std::uintptr_t next = 1;
};

Table& TheTable() {
  // Never destroyed, so handles closed late in process exit still find the table.
  static auto& t = *new Table;
  return t;
}

}  // namespace

HANDLE KernelHandles::Add(std::shared_ptr<KernelObject> object) {
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  // Low nibble 0xC: never a heap address, never a global-memory or find handle.
  const std::uintptr_t token = (t.next++ << 4) | 0xC;
  t.open.emplace(token, std::move(object));
  return reinterpret_cast<HANDLE>(token);
}

std::shared_ptr<KernelObject> KernelHandles::Find(HANDLE handle) {
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  const auto it = t.open.find(reinterpret_cast<std::uintptr_t>(handle));
  // The returned shared_ptr keeps the object alive even if another thread closes the handle
  // meanwhile.
  return it == t.open.end() ? nullptr : it->second;
}

bool KernelHandles::Close(HANDLE handle) {
  std::shared_ptr<KernelObject> closed;  // told and released outside the lock
  {
    auto& t = TheTable();
    std::lock_guard lock(t.mutex);
    const auto it = t.open.find(reinterpret_cast<std::uintptr_t>(handle));
    // An unknown or already-closed handle fails here, so a second close returns false.
    if (it == t.open.end()) return false;
    closed = std::move(it->second);
    t.open.erase(it);
  }
  // Called after the mutex is released, so HandleClosed may call Add or Close without deadlocking
  // on the non-recursive mutex.
  closed->HandleClosed();
  return true;
}

std::size_t KernelHandles::OpenCount() {
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  return t.open.size();
}

}  // namespace plat

BOOL CloseHandle(HANDLE handle) {
  if (!plat::KernelHandles::Close(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
