/*
 * Defines the root record, with no base and no creator, and registers it by name. IsKindOf and
 * IsSerializable go through the virtual GetRuntimeClass, so they see the most derived record.
 */
#include "platform/base/CObject.h"

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), kNoSchema, nullptr, nullptr};

[[maybe_unused]] static const plat::ClassRegistration& brimClassRegistration_CObject =
    plat::MakeLibraryObject<plat::ClassRegistration>(RUNTIME_CLASS(CObject));

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

// A class counts as serialisable exactly when its schema is not kNoSchema.
BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != kNoSchema ? TRUE : FALSE; }

void CObject::Serialize(CArchive&) {}
