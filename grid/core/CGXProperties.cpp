/*
 * Holds a grid's display and print settings: line and header flags, named colours, user properties
 * keyed by id, page margins, and a header and footer table whose cells may hold tokens such as $P.
 * The constructor fills in the frame names, token names, default colours and the header/footer
 * layout. Copying, archiving, profile access and all printing are handed to implementation objects
 * found through CGXGridGlobals. Each of those calls does nothing, or answers FALSE, 0 or an empty
 * string, when the matching implementation is not installed. Print calls also need a grid
 * registered for this object.
 */
#include "grid/core/CGXProperties.h"

#include "grid/core/CGXAbstractGridPrintImp.h"
#include "grid/core/CGXGridDocSerializeImp.h"
#include "grid/core/CGXGridGlobals.h"
#include "grid/core/CGXGridParamCopyOperatorImp.h"
#include "grid/core/CGXGridProfileImp.h"
#include "grid/core/gxcolor.h"
#include "grid/core/gxstrings.h"
#include "platform/base/CArchive.h"
#include "platform/base/LibraryObject.h"

IMPLEMENT_SERIAL(CGXProperties, CObject, 0)

namespace {

// A system colour is kept as its current value with the tag 254 - index.
COLORREF SystemColor(int index) { return gx::TaggedColor({gx::kindSystem, static_cast<DWORD>(index)}); }

}  // namespace

CGXProperties::CGXProperties() {
  // Frame names are loaded from the grid's string table in this order. AddDefaultUserProperties
  // later offers them as a drop-down choice list, with the first one as the default.
  for (UINT id : {51006u, 51007u, 51008u, 51009u, 20059u}) {
    CString name;
    gx::LoadGridString(name, id);
    m_frameNames.push_back(name);
  }
  // Token indices follow this order, so "$F" is 0 and "$R" is 5, and the first AddToken call
  // returns 6.
  for (const char* t : {"$F", "$A", "$P", "$N", "$D", "$R"}) m_tokens.emplace_back(t);
  AddColorProperty(52232u, SystemColor(17));  // "Grid Lines": gray text
  AddColorProperty(52233u, SystemColor(2));   // "Fixed Lines": active caption
  AddColorProperty(52234u, 0x0000FF);         // "Tracking Line"
  AddColorProperty(52236u, 0x0000FF);         // "Dragging Line"
  AddColorProperty(52235u, SystemColor(15));  // "Background": 3-D face
  BuildHeaderFooter();
}

// This delegates to the default constructor first, so the token names, colours and header/footer
// exist even when no copy implementation is installed and operator= leaves them as they are.
CGXProperties::CGXProperties(const CGXProperties& other) : CGXProperties() { *this = other; }

CGXProperties& CGXProperties::operator=(const CGXProperties& other) {
  if (this == &other) return *this;
  // Without an installed copy operator the assignment changes nothing.
  if (CGXAbstractGridParamCopyOperatorImp* imp = CGXGridGlobals::Get().m_pParamCopyOperatorImp)
    imp->AssignProperties(*this, other);
  return *this;
}

// RemoveAllUserProperties clears the colour table as well as the user properties. The entries and
// their styles are released through their unique_ptrs.
CGXProperties::~CGXProperties() { RemoveAllUserProperties(); }

// Rebuilds both tables from scratch. Each is 10 rows by 3 columns; the header shows "$D" at (1,1)
// and "$P/$N" at (1,3), and the footer a bold 16-point "$R" at (1,2).
void CGXProperties::BuildHeaderFooter() {
  m_header.DeleteContents();
  m_footer.DeleteContents();
  m_header.StoreRowCount(10);
  m_header.StoreColCount(3);
  m_footer.StoreRowCount(10);
  m_footer.StoreColCount(3);
  CGXStyle s;
  // The same style object is reused: the next SetValue replaces "$D" with "$P/$N" before the call
  // for column 3.
  m_header.StoreStyle(1, 1, &s.SetValue("$D"), gxOverride);
  m_header.StoreStyle(1, 3, &s.SetValue("$P/$N"), gxOverride);
  CGXStyle r;
  r.SetValue("$R").SetFont(CGXFont().SetBold(TRUE).SetPointSize(16));
  m_footer.StoreStyle(1, 2, &r, gxOverride);
}

void CGXProperties::Serialize(CArchive& ar) {
  if (CGXAbstractGridDocSerializeImp* imp = CGXGridGlobals::Get().m_pDocSerializeImp) imp->SerializeProperties(*this, ar);
}

BOOL CGXProperties::WriteProfile() const {
  CGXAbstractGridProfileImp* imp = CGXGridGlobals::Get().m_pProfileImp;
  // TRUE means only that an implementation was present; the outcome of WritePropertiesProfile is
  // not reported.
  if (!imp) return FALSE;
  imp->WritePropertiesProfile(*this);
  return TRUE;
}

BOOL CGXProperties::ReadProfile() {
  CGXAbstractGridProfileImp* imp = CGXGridGlobals::Get().m_pProfileImp;
  return imp ? imp->ReadPropertiesProfile(*this) : FALSE;
}

void CGXProperties::AddDefaultUserProperties() {
  CString choices;
  for (std::size_t i = 0; i < m_frameNames.size(); ++i) {
    // Frame names are joined by newlines, one choice per line, with no trailing separator: the
    // names "A" and "B" give "A\nB".
    if (i) choices += "\n";
    choices += m_frameNames[i];
  }
  CGXStyle value;
  // An empty frame list gives an empty choice list and an empty value.
  value.SetControl(GX_IDS_CTRL_CBS_DROPDOWNLIST).SetChoiceList(choices).SetValue(m_frameNames.empty() ? CString() : m_frameNames[0]);
  AddUserProperty(51005, value);
}

int CGXProperties::AddToken(LPCTSTR token) {
  // A null token is stored as an empty name. Duplicates are not checked, so the same token text
  // can get two indices.
  m_tokens.emplace_back(token ? token : "");
  return static_cast<int>(m_tokens.size()) - 1;
}

const CString& CGXProperties::GetTokenValue(int token) const {
  // Token values exist only after SetTokenValue has been called. A token that was added but never
  // set, or an index out of range, yields this shared empty string.
  static const auto& empty = plat::MakeLibraryObject<CString>();
  return token >= 0 && static_cast<std::size_t>(token) < m_tokenValues.size() ? m_tokenValues[static_cast<std::size_t>(token)]
                                                                              : empty;
}

void CGXProperties::SetTokenValue(int token, const CString& value) {
  // Indices are checked against the token names, not the values. The value array then grows to the
  // full token count, so GetTokenValue on any lower index stays in range.
  if (token < 0 || static_cast<std::size_t>(token) >= m_tokens.size()) return;
  if (m_tokenValues.size() < m_tokens.size()) m_tokenValues.resize(m_tokens.size());
  m_tokenValues[static_cast<std::size_t>(token)] = value;
}

int CGXProperties::AddColorProperty(LPCTSTR name, COLORREF color) {
  const CString n(name ? name : "");
  // Names are unique. A name already present returns its index and the new colour is ignored, so
  // adding the same name twice keeps the first colour.
  for (std::size_t i = 0; i < m_colorNames.size(); ++i)
    if (m_colorNames[i] == n) return static_cast<int>(i);
  m_colorNames.push_back(n);
  m_colors.push_back(color);
  return static_cast<int>(m_colorNames.size()) - 1;
}

int CGXProperties::AddColorProperty(UINT id, COLORREF color) {
  CString name;
  // When the string id is not found, the name falls back to "COLOR" plus the id, e.g. id 52232
  // would give "COLOR52232".
  if (!gx::LoadGridString(name, id)) name.Format("COLOR%u", id);
  return AddColorProperty(name.GetString(), color);
}

COLORREF CGXProperties::GetColor(int index) const {
  // Out-of-range indices answer 0.
  return index >= 0 && index < static_cast<int>(m_colors.size()) ? m_colors[static_cast<std::size_t>(index)] : 0;
}

// Find-or-create. An existing entry is returned as is, keeping its old name. A new one starts with
// an empty style, so its value is not null after this call.
GXUserPropertyEntry& CGXProperties::UserPropertyEntry(WORD id, const CString& name) {
  auto it = m_userProps.find(id);
  if (it != m_userProps.end()) return *it->second;
  auto e = std::make_unique<GXUserPropertyEntry>();
  e->id = id;
  e->name = name;
  e->value = std::make_unique<CGXStyle>();
  return *m_userProps.emplace(id, std::move(e)).first->second;
}

void CGXProperties::AddUserProperty(WORD id, const CGXStyle& value) {
  auto it = m_userProps.find(id);
  if (it == m_userProps.end()) {
    CString name;
    // The fallback name is "USERPROP" plus the id when the string table has none.
    if (!gx::LoadGridString(name, id)) name.Format("USERPROP%u", id);
    UserPropertyEntry(id, name).value.reset(value.Clone());
    return;
  }
  // An existing entry keeps its name and only has its value replaced by a fresh clone.
  it->second->value.reset(value.Clone());
}

const CGXStyle& CGXProperties::GetUserProperty(WORD id) const {
  // A missing id, or an entry whose value is null, yields this shared empty style, so the result
  // is always a readable reference.
  static const auto& empty = plat::MakeLibraryObject<CGXStyle>();
  auto it = m_userProps.find(id);
  return it != m_userProps.end() && it->second->value ? *it->second->value : empty;
}

void CGXProperties::RemoveAllUserProperties() {
  m_colorNames.clear();
  m_colors.clear();
  m_userProps.clear();
}

// Self-copy is a no-op. Otherwise colours and user properties are cleared first, so the source's
// entries replace rather than extend them. Frame names, tokens and token values stay as they were
// in this object.
void CGXProperties::CopyFrom(const CGXProperties& o) {
  if (this == &o) return;
  RemoveAllUserProperties();
  m_b3dHeaders = o.m_b3dHeaders;
  m_bVertLines = o.m_bVertLines;
  m_bHorzLines = o.m_bHorzLines;
  m_bMarkRowHeader = o.m_bMarkRowHeader;
  m_bMarkColHeader = o.m_bMarkColHeader;
  m_bFurtherFlag = o.m_bFurtherFlag;
  m_sSection = o.m_sSection;
  m_nZoom = o.m_nZoom;
  m_colorNames = o.m_colorNames;
  m_colors = o.m_colors;
  for (const auto& [id, e] : o.m_userProps) {
    GXUserPropertyEntry& mine = UserPropertyEntry(id, e->name);
    // Each user property value is cloned; an entry with no value in the source gets an empty style
    // here.
    mine.value.reset(e->value ? e->value->Clone() : new CGXStyle);
  }
  std::copy(std::begin(o.m_nMargins), std::end(o.m_nMargins), std::begin(m_nMargins));
  m_bCenterHorizontal = o.m_bCenterHorizontal;
  m_bCenterVertical = o.m_bCenterVertical;
  m_bPrintColHeaders = o.m_bPrintColHeaders;
  m_bPrintHorzLines = o.m_bPrintHorzLines;
  m_bPrintRowHeaders = o.m_bPrintRowHeaders;
  m_bPrintVertLines = o.m_bPrintVertLines;
  m_nPageOrder = o.m_nPageOrder;
  m_bBlackWhite = o.m_bBlackWhite;
  m_bPrintFrame = o.m_bPrintFrame;
  std::copy(std::begin(o.m_nDistances), std::end(o.m_nDistances), std::begin(m_nDistances));
  m_nFirstPage = o.m_nFirstPage;
  m_header = o.m_header;
  m_footer = o.m_footer;
}

CGXAbstractGridPrintImp* CGXProperties::PrintImp() const {
  const CGXGridGlobals& g = CGXGridGlobals::Get();
  // The print implementation comes from the first grid attached to these properties. A properties
  // object that no grid uses yet has none, and every print helper below falls back.
  CGXGridCore* grid = g.GetFirstGridForObject(this);
  return grid && g.m_pfnGetGridPrintImp ? g.m_pfnGetGridPrintImp(grid) : nullptr;
}

void CGXProperties::PrintHeaderAndFooter(CDC* pDC, CPrintInfo* info, CDocument* document, CGXGridParam* param) {
  if (CGXAbstractGridPrintImp* imp = PrintImp()) imp->PrintHeaderAndFooter(*this, pDC, info, document, param);
}

int CGXProperties::CalcHeaderFooterHeight(CDC* pDC, const CGXData& table, CGXStylesMap* stylesMap) {
  CGXAbstractGridPrintImp* imp = PrintImp();
  return imp ? imp->CalcHeaderFooterHeight(pDC, table, stylesMap) : 0;
}

void CGXProperties::DrawHeaderFooter(CDC* pDC, CPrintInfo* info, const CRect& rect, const CGXData& table,
                                     CGXStylesMap* stylesMap) {
  if (CGXAbstractGridPrintImp* imp = PrintImp()) imp->DrawHeaderFooter(*this, pDC, info, rect, table, stylesMap);
}

CString CGXProperties::GetTokenArgs(int token, CString& rest) {
  CGXAbstractGridPrintImp* imp = PrintImp();
  return imp ? imp->GetTokenValue(*this, token, rest) : CString();
}

CString CGXProperties::SubstTokenText(const CString& text) {
  CGXAbstractGridPrintImp* imp = PrintImp();
  return imp ? imp->SubstituteTokens(*this, text) : CString();
}

CString CGXProperties::SplitHeaderFooterText(CString& text) {
  CGXAbstractGridPrintImp* imp = PrintImp();
  return imp ? imp->SplitFormatPart(text) : CString();
}
