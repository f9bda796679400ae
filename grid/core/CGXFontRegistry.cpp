/*
 * Keeps one library-wide registry of font face names, filled at construction by enumerating the
 * display device's fonts and kept sorted by name for binary search. Each face enters once by its
 * plain name and once per script as "face (script)", with faceLength marking how much of the
 * longer name is the face. AddFaceName hands out small ids in the order names are first asked for,
 * up to kMaxIds, and GetFaceEntry maps an id back to its entry. Enumerated entries have no id
 * until they are asked for. The display's pixels per inch are kept for scaling printed output.
 */
#include "grid/core/CGXFontRegistry.h"

#include <algorithm>
#include <cstring>
#include "platform/base/LibraryObject.h"

CGXFontRegistry& CGXFontRegistry::Instance() {
  static auto& registry = plat::KeepLibraryObject(new CGXFontRegistry);
  return registry;
}

CGXFontRegistry::CGXFontRegistry() {
  Enumerate();
  // "Arial" gets the first id, whatever the enumeration found.
  AddFaceName("Arial");
}

// Every installed face once by name and once as "face (script)" per character set.
void CGXFontRegistry::Enumerate() {
  HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (!dc) return;
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesEx(dc, &lf, &CGXFontRegistry::EnumProc, reinterpret_cast<LPARAM>(this), 0);
  // The older family enumeration runs only when the extended one added no face at all.
  if (m_faces.empty()) EnumFontFamilies(dc, nullptr, &CGXFontRegistry::EnumProc, reinterpret_cast<LPARAM>(this));
  // Units never divide by zero: a device that reports no resolution counts as 96 pixels per inch.
  const int y = GetDeviceCaps(dc, LOGPIXELSY), x = GetDeviceCaps(dc, LOGPIXELSX);
  m_logPixelsY = y > 0 ? y : 96;
  m_logPixelsX = x > 0 ? x : 96;
  DeleteDC(dc);
}

int CGXFontRegistry::EnumProc(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM param) {
  auto* self = reinterpret_cast<CGXFontRegistry*>(param);
  if (!lf) return 1;
  // The enumeration hands out an ENUMLOGFONTEX: the script name follows the LOGFONT.
  const auto* elf = reinterpret_cast<const ENUMLOGFONTEXA*>(lf);
  const std::string face(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE));
  if (face.empty()) return 1;
  // A face repeated by consecutive callbacks, one per character set, gets its plain entry inserted
  // only once.
  if (face != self->m_lastFace) {
    self->m_lastFace = face;
    if (GXFontFaceEntry* e = self->Insert(face, lf->lfPitchAndFamily, lf->lfCharSet, 0)) {
      e->enumerated = true;
      e->plainFace = true;
      // Only the low three bits of the reported font type are kept.
      e->fontType = static_cast<BYTE>(type & 7);
    }
  }
  const std::string script(reinterpret_cast<const char*>(elf->elfScript), strnlen(reinterpret_cast<const char*>(elf->elfScript), sizeof elf->elfScript));
  if (!script.empty()) {
    self->SetScriptName(lf->lfCharSet, script);
    const std::string described = face + " (" + script + ")";
    // Counts the leading characters of the described name that are the face, for example 5 in
    // "Arial (Western)".
    const BYTE length = static_cast<BYTE>(std::min<std::size_t>(face.size(), GXFontFaceEntry::kMaxName));
    if (GXFontFaceEntry* e = self->Insert(described, lf->lfPitchAndFamily, lf->lfCharSet, length)) {
      e->enumerated = true;
      e->fontType = static_cast<BYTE>(type & 7);
    }
  }
  return 1;
}

GXFontFaceEntry* CGXFontRegistry::Find(std::string_view name) {
  // A binary search that needs m_faces sorted by name, which Insert keeps; it returns only an
  // exact match.
  auto it = std::lower_bound(m_faces.begin(), m_faces.end(), name,
                             [](const std::unique_ptr<GXFontFaceEntry>& e, std::string_view n) { return e->name < n; });
  return it != m_faces.end() && (*it)->name == name ? it->get() : nullptr;
}

GXFontFaceEntry* CGXFontRegistry::Insert(std::string_view name, BYTE pitchAndFamily, BYTE charSet, BYTE faceLength) {
  // Names are cut to kMaxName, so two long names that share that prefix end up as one entry.
  name = name.substr(0, GXFontFaceEntry::kMaxName);
  if (name.empty()) return nullptr;
  if (GXFontFaceEntry* e = Find(name)) return e;
  auto e = std::make_unique<GXFontFaceEntry>();
  e->name = std::string(name);
  e->pitchAndFamily = pitchAndFamily;
  e->charSet = charSet;
  // The length is clamped to the stored name, because cutting the name may have left it shorter
  // than the given face length.
  e->faceLength = std::min<BYTE>(faceLength, static_cast<BYTE>(e->name.size()));
  GXFontFaceEntry* raw = e.get();
  // The entry goes in at its sorted position so that Find's binary search stays valid.
  auto at = std::lower_bound(m_faces.begin(), m_faces.end(), raw->name,
                             [](const std::unique_ptr<GXFontFaceEntry>& x, const std::string& n) { return x->name < n; });
  m_faces.insert(at, std::move(e));
  return raw;
}

UINT CGXFontRegistry::AddFaceName(std::string_view name, BYTE pitchAndFamily, BYTE charSet, BYTE faceLength) {
  if (name.empty()) return kNoFace;
  GXFontFaceEntry* entry = Find(name.substr(0, GXFontFaceEntry::kMaxName));
  if (!entry) {
    // A new name is refused once every id is used, but a name already in the registry is still
    // found.
    if (m_ids.size() >= kMaxIds) return kNoFace;
    entry = Insert(name, pitchAndFamily, charSet, faceLength);
    if (!entry) return kNoFace;
    entry->plainFace = faceLength == 0;
  }
  // An entry found by enumeration gets its id on first request; ids are indices into m_ids.
  if (entry->id == kNoFace && m_ids.size() < kMaxIds) {
    entry->id = static_cast<WORD>(m_ids.size());
    m_ids.push_back(entry);
  }
  return entry->id;
}

const GXFontFaceEntry* CGXFontRegistry::GetFaceEntry(UINT id) const {
  // Ids at or past the number handed out answer null, which GetFontFaceCharSet turns into
  // character set 0.
  return id < m_ids.size() ? m_ids[id] : nullptr;
}

BYTE CGXFontRegistry::GetFontFaceCharSet(UINT id) const {
  const GXFontFaceEntry* e = GetFaceEntry(id);
  return e ? e->charSet : 0;
}
