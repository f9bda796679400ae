/*
 * Implements a cell style as a set of attributes, each guarded by a bit in m_include: setters
 * store the value and set the bit, while Free and the exclude paths clear bits. Borders, the font
 * and the rarely used choice list, item data and user attributes live in parts allocated on first
 * use. MergeStyle combines two styles in copy, override, apply-new or exclude mode. LoadBaseStyle
 * uses the apply-new mode to fill gaps from a chain of base styles held in a CGXStylesMap.
 * Archiving, profile access and subset comparison go through implementations registered in
 * CGXGridGlobals and do nothing, or answer FALSE, when none is installed.
 */
#include "grid/core/CGXStyle.h"

#include <algorithm>
#include <vector>

#include "grid/core/CGXGridGlobals.h"
#include "grid/core/CGXGridProfileImp.h"
#include "grid/core/CGXStyleCompareSubsetImp.h"
#include "grid/core/CGXStyleSerializeImp.h"
#include "grid/core/CGXStylesMap.h"
#include "grid/core/CGXUserAttribute.h"
#include "platform/base/CArchive.h"
#include "platform/base/LibraryObject.h"

IMPLEMENT_SERIAL(CGXStyle, CObject, 0)

std::span<const char* const> GetStyleKeywords() {
  // The static_assert below fails the build if the table's length changes without its count of 28
  // being updated.
  static constexpr const char* kKeywords[] = {
      "HorizontalAlignment", "VerticalAlignment", "ReadOnly", "ControlId", "Interior", "TextColor", "WrapText",
      "AllowEnter", "Font", "Borders", "Top", "Left", "Bottom", "Right", "Value", "MaxLength",
      "VerticalScrollbar", "ChoicesList", "Enabled", "TriState", "Draw3dFrame", "AutoSize", "BaseStyle",
      "FloatCell", "FloodCell", "MergeCell", "Format", "Places"};
  static_assert(std::size(kKeywords) == 28);
  return kKeywords;
}

// Members start at their defaults, then operator= fills in what the source includes. Inside a
// constructor the virtual call resolves to CGXStyle's own operator=.
CGXStyle::CGXStyle(const CGXStyle& other) : CObject() { *this = other; }

CGXStyle::~CGXStyle() { Free(); }

void CGXStyle::Free() {
  // Only the include mask, the allocated parts, the value text and the value type are reset.
  // Scalar fields such as alignment keep their old contents, and the cleared mask alone marks them
  // absent.
  m_include = 0;
  m_pBorders.reset();
  m_pFont.reset();
  m_pRare.reset();
  m_value.Empty();
  m_valueType = GX_VT_TEXT;
}

CGXStyle::Rare& CGXStyle::RareParts() {
  // The rare part is made on first use, so reading a rare attribute through the getters never
  // allocates, but any setter of one does.
  if (!m_pRare) m_pRare = std::make_unique<Rare>();
  return *m_pRare;
}

const CString& CGXStyle::GetChoiceList() const {
  static const auto& none = plat::MakeLibraryObject<CString>();
  // With no rare part or no list, a shared empty string is returned, so the result can still be a
  // reference.
  return m_pRare && m_pRare->choices ? m_pRare->choices->Text() : none;
}

CGXStyle* CGXStyle::Clone() const { return new CGXStyle(*this); }

void CGXStyle::Serialize(CArchive& ar) { SerializeWithStylesMap(ar, nullptr); }

void CGXStyle::SerializeWithStylesMap(CArchive& ar, const CGXStylesMap* stylesMap) {
  if (CGXAbstractStyleSerializeImp* imp = CGXGridGlobals::Get().m_pStyleSerializeImp)
    imp->SerializeStyle(this, ar, stylesMap);
}

BOOL CGXStyle::IsSubSet(const CGXStyle& other) const {
  CGXAbstractStyleCompareSubsetImp* imp = CGXGridGlobals::Get().m_pStyleCompareSubsetImp;
  return imp ? imp->IsSubSet(*this, other) : FALSE;
}

CGXStyle& CGXStyle::SetIncludeMask(DWORD mask) {
  // Bits above the 26 defined flags are dropped: 0xFFFFFFFF becomes GX_IN_ALL, 0x03FFFFFF.
  m_include = mask & GX_IN_ALL;
  return *this;
}

CGXStyle& CGXStyle::operator=(const CGXStyle& other) {
  if (this == &other) return *this;
  Free();
  // An empty source leaves this style empty after Free, with nothing else copied.
  if (other.m_include == 0) return *this;
  m_include = other.m_include;
  // Scalar fields are copied whatever the source's flags say. The value, format, places and base
  // style below are copied only when included.
  m_interior = other.m_interior;
  m_maxLength = other.m_maxLength;
  m_controlId = other.m_controlId;
  m_textColor = other.m_textColor;
  m_readOnly = other.m_readOnly;
  m_vscroll = other.m_vscroll;
  m_wrapText = other.m_wrapText;
  m_allowEnter = other.m_allowEnter;
  m_enabled = other.m_enabled;
  m_triState = other.m_triState;
  m_autoSize = other.m_autoSize;
  m_floodCell = other.m_floodCell;
  m_floatCell = other.m_floatCell;
  m_draw3dFrame = other.m_draw3dFrame;
  m_mergeCell = other.m_mergeCell;
  m_halign = other.m_halign;
  m_valign = other.m_valign;
  if (other.IsIncluded(GX_IN_VALUE)) {
    m_value = other.m_value;
    m_valueType = other.m_valueType;
  }
  if (other.IsIncluded(GX_IN_FORMAT)) m_format = other.m_format;
  if (other.IsIncluded(GX_IN_PLACES)) m_places = other.m_places;
  if (other.IsIncluded(GX_IN_BASESTYLE)) m_baseStyle = other.m_baseStyle;
  // Item data is always taken with the rare part. The choice list is shared rather than
  // duplicated, while user attributes get their own copied map.
  if (const Rare* rare = other.m_pRare.get()) {
    m_pRare = std::make_unique<Rare>();
    m_pRare->itemData = rare->itemData;
    if (other.IsIncluded(GX_IN_CHOICELIST)) m_pRare->choices = rare->choices;
    if (rare->userAttributes) m_pRare->userAttributes = std::make_unique<CGXUserAttributeMap>(*rare->userAttributes);
  }
  // Borders and the font are deep-copied whenever the source has them allocated, even if their
  // include bit is clear.
  if (other.m_pBorders) m_pBorders = std::make_unique<std::array<CGXBorderPen, 4>>(*other.m_pBorders);
  if (other.m_pFont) m_pFont = std::make_unique<CGXFont>(*other.m_pFont);
  return *this;
}

CGXStyle& CGXStyle::SetValue(LPCTSTR text) {
  // A null pointer is stored as empty text, and the value type returns to text.
  m_value = text ? text : "";
  m_valueType = GX_VT_TEXT;
  return Include(GX_IN_VALUE);
}

CGXStyle& CGXStyle::SetValue(DWORD number) {
  // The number is kept as its decimal text, e.g. 42 becomes "42" with the number type.
  m_value.Format("%lu", static_cast<unsigned long>(number));
  m_valueType = GX_VT_NUMBER;
  return Include(GX_IN_VALUE);
}

CGXStyle& CGXStyle::SetIncludeValue(BOOL b) {
  if (b) return Include(GX_IN_VALUE);
  // Excluding the value also empties its text but leaves the value type unchanged.
  m_include &= ~GX_IN_VALUE;
  m_value.Empty();
  return *this;
}

CGXStyle& CGXStyle::SetChoiceList(LPCTSTR text) {
  // A new text object is made on each call, so styles that shared the old list keep it unchanged.
  RareParts().choices = std::make_shared<const CGXChoiceListText>(text);
  return Include(GX_IN_CHOICELIST);
}

CGXStyle& CGXStyle::SetHorizontalAlignment(UINT n) {
  // Out-of-range values fall back to left: 5 stores 0.
  m_halign = static_cast<BYTE>(n <= 2 ? n : 0);
  return Include(GX_IN_HORZALIGN);
}

UINT CGXStyle::GetHorizontalAlignment() const {
  return m_halign == 1 ? GX_DT_CENTER : m_halign == 2 ? GX_DT_RIGHT : GX_DT_LEFT;
}

CGXStyle& CGXStyle::SetVerticalAlignment(UINT flag) {
  // Any flag other than the two named ones stores top (0).
  m_valign = flag == GX_DT_VCENTER ? 1 : flag == GX_DT_BOTTOM ? 2 : 0;
  return Include(GX_IN_VERTALIGN);
}

UINT CGXStyle::GetVerticalAlignment() const {
  return m_valign == 1 ? GX_DT_VCENTER : m_valign == 2 ? GX_DT_BOTTOM : GX_DT_TOP;
}

CGXStyle& CGXStyle::SetInteriorColor(COLORREF color) {
  m_interior.SetColor(color);
  return Include(GX_IN_INTERIOR);
}

CGXStyle& CGXStyle::SetInteriorPattern(UINT pattern) {
  m_interior.SetPattern(pattern);
  return Include(GX_IN_INTERIOR);
}

std::array<CGXBorderPen, 4>& CGXStyle::Borders() {
  if (!m_pBorders) m_pBorders = std::make_unique<std::array<CGXBorderPen, 4>>();
  return *m_pBorders;
}

CGXStyle& CGXStyle::SetBorder(int index, const CGXBorderPen& pen) {
  // Indices outside -1..3 are ignored and leave the include mask untouched.
  if (index < GX_BORDER_ALL || index > GX_BORDER_RIGHT) return *this;
  auto& b = Borders();
  if (index == GX_BORDER_ALL)
    b.fill(pen);
  else
    b[static_cast<std::size_t>(index)] = pen;
  return Include(GX_IN_BORDERS);
}

CGXStyle& CGXStyle::SetBorders(const CGXBorderPen* four) {
  if (!four) {
    m_pBorders.reset();
    m_include &= ~GX_IN_BORDERS;
    return *this;
  }
  auto& b = Borders();
  // Exactly four pens are read from the pointer, in top, left, bottom, right order.
  std::copy(four, four + 4, b.begin());
  return Include(GX_IN_BORDERS);
}

CGXStyle& CGXStyle::SetIncludeBorder(int index, BOOL set) {
  if (index < GX_BORDER_ALL || index > GX_BORDER_RIGHT) return *this;
  // The pen array is allocated even when only clearing, so the flag test below always has pens to
  // examine.
  auto& b = Borders();
  if (index == GX_BORDER_ALL)
    for (auto& pen : b) pen.SetInclude(set);
  else
    b[static_cast<std::size_t>(index)].SetInclude(set);
  // The style's border bit follows the pens: it stays set while at least one pen is set and is
  // cleared once none is.
  const bool any = std::any_of(b.begin(), b.end(), [](const CGXBorderPen& p) { return p.IsSet(); });
  if (any)
    m_include |= GX_IN_BORDERS;
  else
    m_include &= ~GX_IN_BORDERS;
  return *this;
}

BOOL CGXStyle::HasBorder(int index) const {
  // A pen counts only when the style's border bit is also set. GetBorder below ignores the bit and
  // returns the stored pen.
  if (!IsIncluded(GX_IN_BORDERS) || !m_pBorders || index < 0 || index > 3) return FALSE;
  return (*m_pBorders)[static_cast<std::size_t>(index)].IsSet();
}

CGXBorderPen CGXStyle::GetBorder(int index) const {
  if (!m_pBorders || index < 0 || index > 3) return CGXBorderPen();
  return (*m_pBorders)[static_cast<std::size_t>(index)];
}

CGXStyle& CGXStyle::SetFont(const CGXFont& font, int mode) {
  // Exclude only narrows a font the style already includes, and it never sets the font bit.
  if (mode == gxExclude) {
    if (m_pFont && IsIncluded(GX_IN_FONT)) m_pFont->ChangeFont(font, gxExclude);
    return *this;
  }
  // A copy, or a first font, replaces the whole font. Other modes merge into the existing font
  // through ChangeFont.
  if (!m_pFont || mode == gxCopy)
    m_pFont = std::make_unique<CGXFont>(font);
  else
    m_pFont->ChangeFont(font, mode);
  return Include(GX_IN_FONT);
}

void CGXStyle::AdoptFont(std::unique_ptr<CGXFont> font) { m_pFont = std::move(font); }
void CGXStyle::AdoptUserAttributes(std::unique_ptr<CGXUserAttributeMap> map) {
  // A null map on a style with no rare part is a no-op, so clearing does not allocate. Neither
  // adopt call touches the include mask.
  if (map || m_pRare) RareParts().userAttributes = std::move(map);
}

CGXStyle& CGXStyle::SetUserAttribute(WORD id, CGXAbstractUserAttribute* attribute) {
  auto& attributes = RareParts().userAttributes;
  if (!attributes) attributes = std::make_unique<CGXUserAttributeMap>();
  attributes->SetAttribute(id, attribute);
  return Include(GX_IN_USERATTR);
}

CGXStyle& CGXStyle::SetUserAttribute(WORD id, const CString& text) {
  return SetUserAttribute(id, new CGXUserAttribute(text));
}

CGXStyle& CGXStyle::SetUserAttributes(const CGXUserAttributeMap* map) {
  if (!map || map->IsEmpty()) {
    if (m_pRare) m_pRare->userAttributes.reset();
    m_include &= ~GX_IN_USERATTR;
    return *this;
  }
  // Passing the style's own map keeps that map as it is instead of copying it.
  if (map != GetUserAttributeMap()) RareParts().userAttributes = std::make_unique<CGXUserAttributeMap>(*map);
  return Include(GX_IN_USERATTR);
}

BOOL CGXStyle::HasUserAttribute(WORD id) const {
  const CGXUserAttributeMap* map = GetUserAttributeMap();
  // FindAttribute gives a negative index for a missing id.
  return map && map->FindAttribute(id) >= 0;
}

const CGXAbstractUserAttribute& CGXStyle::GetUserAttribute(WORD id) const {
  static const auto& emptyAttribute = plat::MakeLibraryObject<CGXAbstractUserAttribute>();
  const CGXUserAttributeMap* map = GetUserAttributeMap();
  const CGXAbstractUserAttribute* a = map ? map->GetAttribute(id) : nullptr;
  return a ? *a : emptyAttribute;
}

CString CGXStyle::GetUserAttributeText(WORD id) const { return GetUserAttribute(id).GetValue(); }

// Copies the attributes of `mask` (one flag each) from other and includes them. Borders, font and user
// attributes are merged by MergeStyle itself.
void CGXStyle::CopyAttributes(const CGXStyle& o, DWORD mask) {
  if (mask & GX_IN_HORZALIGN) m_halign = o.m_halign;
  if (mask & GX_IN_VERTALIGN) m_valign = o.m_valign;
  if (mask & GX_IN_READONLY) m_readOnly = o.m_readOnly;
  if (mask & GX_IN_CONTROLID) m_controlId = o.m_controlId;
  if (mask & GX_IN_INTERIOR) m_interior = o.m_interior;
  if (mask & GX_IN_TEXTCOLOR) m_textColor = o.m_textColor;
  if (mask & GX_IN_WRAPTEXT) m_wrapText = o.m_wrapText;
  if (mask & GX_IN_ALLOWENTER) m_allowEnter = o.m_allowEnter;
  if (mask & GX_IN_VALUE) {
    m_value = o.m_value;
    m_valueType = o.m_valueType;
  }
  // Without a rare part a style answers an empty choice list and item data 0: copying those makes none.
  if ((mask & GX_IN_CHOICELIST) && (m_pRare || !o.GetChoiceList().IsEmpty()))
    RareParts().choices = o.m_pRare ? o.m_pRare->choices : nullptr;
  if (mask & GX_IN_VSCROLL) m_vscroll = o.m_vscroll;
  if (mask & GX_IN_MAXLENGTH) m_maxLength = o.m_maxLength;
  if (mask & GX_IN_BASESTYLE) m_baseStyle = o.m_baseStyle;
  if (mask & GX_IN_ENABLED) m_enabled = o.m_enabled;
  if (mask & GX_IN_TRISTATE) m_triState = o.m_triState;
  if (mask & GX_IN_DRAW3DFRAME) m_draw3dFrame = o.m_draw3dFrame;
  if (mask & GX_IN_AUTOSIZE) m_autoSize = o.m_autoSize;
  // Item data follows the same rule as the choice list: a zero value is not copied into a style
  // without a rare part.
  if ((mask & GX_IN_ITEMDATA) && (m_pRare || o.GetItemDataPtr())) RareParts().itemData = o.GetItemDataPtr();
  if (mask & GX_IN_FLOATCELL) m_floatCell = o.m_floatCell;
  if (mask & GX_IN_FLOODCELL) m_floodCell = o.m_floodCell;
  if (mask & GX_IN_MERGECELL) m_mergeCell = o.m_mergeCell;
  if (mask & GX_IN_FORMAT) m_format = o.m_format;
  if (mask & GX_IN_PLACES) m_places = o.m_places;
  // Every flag in the mask is set, even for an attribute that was skipped above because neither
  // side held one.
  m_include |= mask;
}

CGXStyle& CGXStyle::MergeStyle(const CGXStyle& other, int mode) {
  // When merging with itself, exclude empties the style and every other mode leaves it unchanged.
  if (this == &other) {
    if (mode == gxExclude) Free();
    return *this;
  }
  if (mode == gxCopy) return *this = other;
  if (other.m_include == 0) return *this;
  if (mode == gxExclude) {
    // Excluding from an empty style leaves it empty.
    if (m_include == 0) return *this;
    const DWORD both = m_include & other.m_include;
    // Exclude clears every simple attribute that other includes, whatever its value. Borders, font
    // and user attributes are narrowed piece by piece below.
    DWORD clear = other.m_include & ~(GX_IN_BORDERS | GX_IN_FONT | GX_IN_USERATTR);
    if (clear & GX_IN_VALUE) m_value.Empty();
    m_include &= ~clear;
    // Only the pens set in other are excluded from this style. For example, an other style with
    // just a top pen clears this style's top pen and keeps the other three.
    if ((both & GX_IN_BORDERS) && m_pBorders && other.m_pBorders) {
      for (std::size_t i = 0; i < 4; ++i)
        if ((*other.m_pBorders)[i].IsSet()) (*m_pBorders)[i].SetInclude(FALSE);
      SetIncludeBorder(GX_BORDER_TOP, HasBorder(GX_BORDER_TOP));  // recomputes the flag
    } else if (other.IsIncluded(GX_IN_BORDERS) && !other.m_pBorders) {
      // When other includes borders but has no pens allocated, the border bit is dropped as a
      // whole.
      m_include &= ~GX_IN_BORDERS;
    }
    if ((both & GX_IN_FONT) && m_pFont && other.m_pFont) {
      m_pFont->ChangeFont(*other.m_pFont, gxExclude);
      // A font left with nothing set no longer counts as included.
      if (m_pFont->IsEmpty()) m_include &= ~GX_IN_FONT;
    }
    if (GetUserAttributeMap() && other.GetUserAttributeMap()) {
      CGXUserAttributeMap& mine = *m_pRare->userAttributes;
      mine.MergeAttributes(*other.GetUserAttributeMap(), gxExclude);
      if (mine.IsEmpty()) m_include &= ~GX_IN_USERATTR;
    }
    return *this;
  }
  // Modes other than override and apply-new are ignored.
  if (mode != gxOverride && mode != gxApplyNew) return *this;
  // An empty style simply becomes a copy of other.
  if (m_include == 0) return *this = other;

  const DWORD special = GX_IN_BORDERS | GX_IN_FONT | GX_IN_USERATTR;
  DWORD take = other.m_include & ~special;
  // Apply-new takes only what this style lacks. If this style includes the value and other
  // includes value and read-only, override copies both, while apply-new copies only read-only.
  if (mode == gxApplyNew) take &= ~m_include;
  CopyAttributes(other, take);

  if (other.IsIncluded(GX_IN_BORDERS) && other.m_pBorders) {
    auto& b = Borders();
    for (std::size_t i = 0; i < 4; ++i) {
      const CGXBorderPen& pen = (*other.m_pBorders)[i];
      if (!pen.IsSet()) continue;
      // Apply-new keeps a pen this style already shows, and pens not set in other never overwrite.
      if (mode == gxApplyNew && HasBorder(static_cast<int>(i))) continue;
      b[i] = pen;
      m_include |= GX_IN_BORDERS;
    }
  }
  if (other.IsIncluded(GX_IN_FONT) && other.m_pFont) {
    // A font that is allocated but not included is replaced outright rather than merged.
    if (!m_pFont || !IsIncluded(GX_IN_FONT))
      m_pFont = std::make_unique<CGXFont>(*other.m_pFont);
    else
      m_pFont->ChangeFont(*other.m_pFont, mode);
    m_include |= GX_IN_FONT;
  }
  // An empty map in other adds nothing and sets no flag.
  if (const CGXUserAttributeMap* theirs = other.GetUserAttributeMap(); theirs && !theirs->IsEmpty()) {
    auto& attributes = RareParts().userAttributes;
    if (!attributes) attributes = std::make_unique<CGXUserAttributeMap>();
    attributes->MergeAttributes(*theirs, mode);
    m_include |= GX_IN_USERATTR;
  }
  return *this;
}

CGXStyle& CGXStyle::LoadBaseStyle(const CGXStylesMap& stylesMap) {
  std::vector<WORD> visited;
  const CGXStyle* current = this;
  // Each step follows the base style named by the style just merged. If this style names 5, style
  // 5 names 7 and style 7 names 5, styles 5 and 7 are merged and the loop stops at the repeated 5.
  while (current->IsIncluded(GX_IN_BASESTYLE)) {
    const WORD id = current->m_baseStyle;
    if (std::find(visited.begin(), visited.end(), id) != visited.end()) break;  // a cycle
    visited.push_back(id);
    CGXStyle* base = nullptr;
    // A missing id or a null entry ends the chain without error.
    if (!stylesMap.LookupStyle(id, base) || !base) break;
    // Apply-new keeps what this style already has, so nearer styles in the chain win over farther
    // ones, and this style's own base-style id is never overwritten.
    MergeStyle(*base, gxApplyNew);
    current = base;
  }
  return *this;
}

CGXStyle& CGXStyle::SetDefault() {
  // Afterwards every flag is set except borders, base style and user attributes. SetChoiceList and
  // SetItemDataPtr also create the rare part.
  Free();
  SetHorizontalAlignment(0);
  SetVerticalAlignment(GX_DT_TOP);
  SetReadOnly(FALSE);
  SetControl(GX_IDS_CTRL_EDIT);
  SetInteriorColor(0xF9000000);  // COLOR_WINDOW
  SetVerticalScrollbar(FALSE);
  SetDraw3dFrame(0);
  SetMaxLength(0);
  SetTextColor(0xF6000000);  // COLOR_WINDOWTEXT
  SetWrapText(TRUE);
  SetAllowEnter(FALSE);
  SetEnabled(TRUE);
  SetTriState(FALSE);
  SetAutoSize(FALSE);
  SetFont(CGXFont().SetDefaultFont());
  SetValue("");
  SetChoiceList("");
  SetFloodCell(TRUE);
  SetFloatCell(TRUE);
  SetMergeCell(0);
  SetFormat(0);
  SetPlaces(13);
  SetItemDataPtr(0);
  return *this;
}

void CGXStyle::WriteProfile(LPCTSTR section, const CGXStylesMap* stylesMap) const {
  if (CGXAbstractGridProfileImp* imp = CGXGridGlobals::Get().m_pProfileImp) imp->WriteStyleProfile(*this, section, stylesMap);
}

BOOL CGXStyle::ReadProfile(LPCTSTR section, const CGXStylesMap* stylesMap) {
  CGXAbstractGridProfileImp* imp = CGXGridGlobals::Get().m_pProfileImp;
  return imp ? imp->ReadStyleProfile(*this, section, stylesMap) : FALSE;
}
