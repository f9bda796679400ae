/*
 * Keeps every GDI object in one process-wide table that hands out tagged handles built from a slot
 * index and a generation. Every lookup checks the tag, range, occupancy and generation, so
 * foreign, stale or freed handles resolve to null. An object still selected into a DC is only
 * marked for deletion; releaseSelection frees it when its last selection goes. Stock objects are
 * built once on first use and flagged so DeleteObject leaves them and SetPaletteEntries refuses
 * them. The creation functions check their arguments, build an object and add it to the table, and
 * the query functions read objects back into caller buffers, cut to the size given.
 */
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <cstring>

#include "platform/base/SystemError.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontFace.h"

namespace plat {

namespace {

// The handle's low 32 bits hold index+1, so 0 is never a valid handle; add stops before index
// reaches this mask, which keeps index+1 within the 24 bits that get accepts.
constexpr std::uint64_t kIndexMask = 0xFFFFFFu;
// The generation lives in bits 32–55, just under the tag byte.
constexpr std::uint64_t kGenerationMask = 0xFFFFFFu;
// The top byte marks GDI handles. User-space addresses and the small tokens of other handle kinds (global memory,
// windows) never carry it, so a foreign handle can never be taken for a GDI object.
constexpr std::uint64_t kTag = 0xB5ull << 56;

// Layout is tag in bits 56–63, generation in bits 32–55 and index+1 below. Example: index 4 with
// generation 2 gives low word 5 and 2 in the generation field.
HGDIOBJ makeHandle(std::uint32_t index, std::uint32_t generation) {
  const std::uint64_t v = kTag | ((generation & kGenerationMask) << 32) | (index + 1u);
  return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(v));
}

}  // namespace

// Created on first use and never deleted, so the reference stays valid for the rest of the
// process, even while other statics are destroyed.
GdiTable& GdiTable::instance() {
  static auto& table = *new GdiTable;
  return table;
}

GdiTable::~GdiTable() {
  // Objects still alive at exit are taken out while the table is whole, then freed: a DC's destructor
  // releases what is selected into it through the table, which then finds nothing left to free.
  std::vector<std::unique_ptr<GdiObject>> live;
  for (Slot& s : slots_)
    if (s.obj) live.push_back(std::move(s.obj));
  // Destroying here, after every slot is already empty, means any get made by a destructor returns
  // null.
  live.clear();
}

// Freed indices are reused first, oldest first, since destroy pushes to the back and this pops
// from the front. When the table is full the result is null and the object is destroyed with the
// parameter.
HGDIOBJ GdiTable::add(std::unique_ptr<GdiObject> obj) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.front();
    free_.pop_front();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    if (index >= kIndexMask) return nullptr;
    slots_.emplace_back();
  }
  slots_[index].obj = std::move(obj);
  // A reused slot's generation was bumped in destroy, so handles from its earlier occupant no
  // longer match.
  return makeHandle(index, slots_[index].generation);
}

// Rejects in order: a missing tag, a low word of 0 or over the mask, an index past the end, an
// empty slot, and a generation mismatch. Example: after destroy bumps slot 3 from 1 to 2, a handle
// still carrying 1 returns null.
GdiObject* GdiTable::get(HGDIOBJ h) const {
  const auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(h));
  if ((v & (0xFFull << 56)) != kTag) return nullptr;
  const std::uint64_t low = v & 0xFFFFFFFFu;
  if (low == 0 || low > kIndexMask) return nullptr;
  const std::uint32_t index = static_cast<std::uint32_t>(low - 1);
  if (index >= slots_.size()) return nullptr;
  const Slot& s = slots_[index];
  if (!s.obj || s.generation != static_cast<std::uint32_t>((v >> 32) & kGenerationMask)) return nullptr;
  return s.obj.get();
}

// Checking through get first makes a stale or foreign handle a no-op, so deleting twice does
// nothing.
void GdiTable::destroy(HGDIOBJ h) {
  if (!get(h)) return;
  const auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(h));
  const std::uint32_t index = static_cast<std::uint32_t>((v & 0xFFFFFFFFu) - 1);
  // Move out first: a DC's destructor may release objects and re-enter the table.
  std::unique_ptr<GdiObject> dead = std::move(slots_[index].obj);
  // Bumping before the object is freed invalidates every copy of the handle, even during re-entry
  // from the destructor; on wrap the generation skips 0.
  slots_[index].generation = (slots_[index].generation + 1) & kGenerationMask;
  if (slots_[index].generation == 0) slots_[index].generation = 1;
  free_.push_back(index);
  dead.reset();
}

// Counts every occupied slot, stock objects and DCs included.
size_t GdiTable::liveCount() const {
  size_t n = 0;
  for (const Slot& s : slots_) n += s.obj ? 1 : 0;
  return n;
}

// Only DC and memory-DC objects are returned; a valid handle of any other type gives null.
DeviceContext* dcOf(HDC h) {
  GdiObject* o = GdiTable::instance().get(h);
  if (!o || (o->type != OBJ_DC && o->type != OBJ_MEMDC)) return nullptr;
  return static_cast<DeviceContext*>(o);
}

// Invalid handles are ignored, so selecting an unknown handle changes no count.
void addSelection(HGDIOBJ h) {
  if (GdiObject* o = GdiTable::instance().get(h)) ++o->selectCount;
}

// The count never drops below zero. Example: a pen selected into two DCs and then deleted stays
// alive at count 1 and is destroyed when the second release brings it to 0.
void releaseSelection(HGDIOBJ h) {
  GdiObject* o = GdiTable::instance().get(h);
  if (!o) return;
  if (o->selectCount > 0) --o->selectCount;
  if (o->selectCount == 0 && o->deletePending) GdiTable::instance().destroy(h);
}

// Shared by resolveColor's palette-index colors, the stock palette and GetSystemPaletteEntries.
const std::array<PALETTEENTRY, 20>& defaultPaletteEntries() {
  static const std::array<PALETTEENTRY, 20> entries = {{
      {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
      {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
      {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
      {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
  }};
  return entries;
}

// A top byte of 0x01 marks a palette index: the low 16 bits index the default entries and an index
// of 20 or more gives 0. Any other top byte is dropped. Example: 0x02FF0000 resolves to 0xFF0000.
COLORREF resolveColor(COLORREF c) {
  switch (c >> 24) {
    case 0x01: {
      const auto& e = defaultPaletteEntries();
      const unsigned i = c & 0xFFFFu;
      if (i >= e.size()) return 0;
      return RGB(e[i].peRed, e[i].peGreen, e[i].peBlue);
    }
    default:
      return c & 0xFFFFFFu;
  }
}

// A DC brush takes the DC's current color, a system-color brush the current system color at call
// time, and any other brush its own stored color.
COLORREF brushColor(const BrushObject& b, COLORREF dcColor) {
  if (b.dcBrush) return resolveColor(dcColor);
  if (b.sysColor >= 0) return GetSysColor(b.sysColor);
  return resolveColor(b.color);
}

// Tiles the surface over an 8x8 grid by modulo; bit 7 is the leftmost pixel and is set for any
// pixel whose RGB is not black. Example: a 2x2 surface repeats four times across each row.
MonoPattern monoPatternFromSurface(const Surface& s) {
  MonoPattern p;
  for (int y = 0; y < 8; ++y) {
    BYTE row = 0;
    for (int x = 0; x < 8; ++x) {
      const Pixel px = s.pixel(x % s.width(), y % s.height());
      if ((px & 0xFFFFFFu) != 0) row |= static_cast<BYTE>(0x80u >> x);
    }
    p.bits[y] = row;
  }
  return p;
}

namespace {

HGDIOBJ addObject(std::unique_ptr<GdiObject> o) { return GdiTable::instance().add(std::move(o)); }

// objects is indexed by the stock-object constants and stays null where none is assigned;
// sysBrushes is indexed by system color.
struct Stock {
  std::array<HGDIOBJ, 20> objects{};
  std::array<HGDIOBJ, COLOR_COUNT> sysBrushes{};
  HGDIOBJ defaultBitmap = nullptr;
};

// lf is zero-filled and the copy stops one short of LF_FACESIZE, so the face name always ends in a
// terminator.
LOGFONTA makeLogFont(int height, int weight, BYTE pitchFamily, const char* face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfPitchAndFamily = pitchFamily;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// Built once by the static's initializer; every object it adds is flagged stock so it survives
// DeleteObject.
Stock& stock() {
  static Stock s = [] {
    Stock st;
    auto solidBrush = [](COLORREF c, UINT style = BS_SOLID) {
      auto b = std::make_unique<BrushObject>();
      b->style = style;
      b->color = c;
      b->stock = true;
      return addObject(std::move(b));
    };
    auto pen = [](int style, COLORREF c) {
      auto p = std::make_unique<PenObject>();
      p->style = style;
      p->color = c;
      p->stock = true;
      return addObject(std::move(p));
    };
    auto font = [](const LOGFONTA& lf) {
      auto f = std::make_unique<FontObject>();
      f->lf = lf;
      f->stock = true;
      return addObject(std::move(f));
    };
    st.objects[WHITE_BRUSH] = solidBrush(RGB(255, 255, 255));
    st.objects[LTGRAY_BRUSH] = solidBrush(RGB(192, 192, 192));
    st.objects[GRAY_BRUSH] = solidBrush(RGB(128, 128, 128));
    st.objects[DKGRAY_BRUSH] = solidBrush(RGB(64, 64, 64));
    st.objects[BLACK_BRUSH] = solidBrush(RGB(0, 0, 0));
    st.objects[NULL_BRUSH] = solidBrush(0, BS_NULL);
    st.objects[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
    st.objects[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
    st.objects[NULL_PEN] = pen(PS_NULL, 0);
    // The stock fonts are fixed 8-point LOGFONTs; their faces map to the bundled sans or mono face.
    const LOGFONTA fixed = makeLogFont(-11, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier New");
    // The fixed fonts share one LOGFONT but each gets its own object and handle.
    st.objects[OEM_FIXED_FONT] = font(fixed);
    st.objects[ANSI_FIXED_FONT] = font(fixed);
    st.objects[ANSI_VAR_FONT] = font(makeLogFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
    st.objects[SYSTEM_FONT] = font(makeLogFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "System"));
    st.objects[DEVICE_DEFAULT_FONT] = font(makeLogFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "System"));
    st.objects[SYSTEM_FIXED_FONT] = font(fixed);
    st.objects[DEFAULT_GUI_FONT] = font(makeLogFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"));
    {
      auto pal = std::make_unique<PaletteObject>();
      pal->stock = true;
      pal->entries.assign(defaultPaletteEntries().begin(), defaultPaletteEntries().end());
      st.objects[DEFAULT_PALETTE] = addObject(std::move(pal));
    }
    {
      auto b = std::make_unique<BrushObject>();
      // The DC brush and pen store no color; brushColor uses the DC's color when they are drawn.
      b->dcBrush = true;
      b->stock = true;
      st.objects[DC_BRUSH] = addObject(std::move(b));
      auto p = std::make_unique<PenObject>();
      p->dcPen = true;
      p->stock = true;
      st.objects[DC_PEN] = addObject(std::move(p));
    }
    // One brush per system color, whose color is looked up only when it is used.
    for (int i = 0; i < COLOR_COUNT; ++i) {
      auto b = std::make_unique<BrushObject>();
      b->sysColor = i;
      b->stock = true;
      st.sysBrushes[i] = addObject(std::move(b));
    }
    {
      // Every new memory DC starts with this 1x1 monochrome bitmap selected.
      auto bm = std::make_unique<BitmapObject>();
      bm->surface = Surface::create(1, 1);
      bm->surface->fillAll(pixelFromColor(RGB(255, 255, 255)));
      bm->width = 1;
      bm->height = 1;
      // bitsPixel 1 makes this bitmap count as monochrome, whatever its surface's format.
      bm->bitsPixel = 1;
      bm->stock = true;
      st.defaultBitmap = addObject(std::move(bm));
    }
    return st;
  }();
  return s;
}

}  // namespace

HGDIOBJ stockDefaultBitmap() { return stock().defaultBitmap; }
// Out-of-range indices give null rather than reading past the array.
HGDIOBJ sysColorBrush(int index) { return (index >= 0 && index < COLOR_COUNT) ? stock().sysBrushes[index] : nullptr; }

}  // namespace plat

using namespace plat;

// An index in range that has no stock object assigned also returns null.
HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= static_cast<int>(stock().objects.size())) return nullptr;
  return stock().objects[index];
}

HBRUSH GetSysColorBrush(int index) { return static_cast<HBRUSH>(sysColorBrush(index)); }

// Geometric pens are stored as OBJ_PEN but reported as OBJ_EXTPEN; an invalid handle gives 0.
DWORD GetObjectType(HGDIOBJ obj) {
  GdiObject* o = GdiTable::instance().get(obj);
  if (!o) return 0;
  if (o->type == OBJ_PEN && static_cast<PenObject*>(o)->geometric) return OBJ_EXTPEN;
  return o->type;
}

BOOL DeleteObject(HGDIOBJ obj) {
  GdiObject* o = GdiTable::instance().get(obj);
  if (!o || o->type == OBJ_DC || o->type == OBJ_MEMDC) {
    // Not a drawing object (null, stale, a DC, a foreign handle): the caller learns why.
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (o->stock) return TRUE;  // stock objects are never deleted; the classic call still succeeds
  // The handle stays valid; releaseSelection destroys the object when the last DC lets it go.
  if (o->selectCount > 0) {
    o->deletePending = true;
    return TRUE;
  }
  GdiTable::instance().destroy(obj);
  return TRUE;
}

// Only checks that the handle is live; nothing else is changed.
BOOL UnrealizeObject(HGDIOBJ obj) { return GdiTable::instance().get(obj) ? TRUE : FALSE; }

// Only the style bits are checked and stored as the style, while fullStyle keeps the caller's
// whole value; a negative width becomes 0.
HPEN CreatePen(int style, int width, COLORREF color) {
  const int s = style & PS_STYLE_MASK;
  if (s > PS_ALTERNATE) return nullptr;
  auto p = std::make_unique<PenObject>();
  p->style = s;
  p->width = std::max(width, 0);
  p->color = color;
  p->fullStyle = static_cast<DWORD>(style);
  // Dashed styles are cosmetic only; a wider dashed pen draws solid, as the classic one does.
  if (p->width > 1 && s >= PS_DASH && s <= PS_DASHDOTDOT) p->style = PS_SOLID;
  return static_cast<HPEN>(addObject(std::move(p)));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) return nullptr;
  // Only the x part of lopnWidth is used as the width.
  return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

// Refuses user styles and style arrays, cosmetic pens of any width but 1, and brushes other than
// solid or null; a null brush makes a PS_NULL pen.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
  (void)styles;
  if (!brush || styleCount != 0) return nullptr;
  const int s = static_cast<int>(style & PS_STYLE_MASK);
  if (s > PS_ALTERNATE || s == PS_USERSTYLE) return nullptr;
  const bool geometric = (style & PS_TYPE_MASK) == static_cast<DWORD>(PS_GEOMETRIC);
  if (!geometric && width != 1) return nullptr;
  if (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL) return nullptr;
  auto p = std::make_unique<PenObject>();
  p->style = brush->lbStyle == BS_NULL ? PS_NULL : s;
  p->width = static_cast<int>(width);
  p->color = brush->lbColor;
  p->geometric = geometric;
  p->endCap = static_cast<int>(style & PS_ENDCAP_MASK);
  p->join = static_cast<int>(style & PS_JOIN_MASK);
  p->fullStyle = style;
  return static_cast<HPEN>(addObject(std::move(p)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_unique<BrushObject>();
  b->color = color;
  return static_cast<HBRUSH>(addObject(std::move(b)));
}

// Only the six standard hatch styles are accepted.
HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto b = std::make_unique<BrushObject>();
  b->style = BS_HATCHED;
  b->hatch = hatch;
  b->color = color;
  return static_cast<HBRUSH>(addObject(std::move(b)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  BitmapObject* bm = bitmapOf(bitmap);
  if (!bm) return nullptr;
  auto b = std::make_unique<BrushObject>();
  b->style = BS_PATTERN;
  // A monochrome bitmap becomes a bit pattern, so its colors come from the DC when drawn; other
  // bitmaps are copied as color.
  if (bm->mono()) {
    b->mono = monoPatternFromSurface(*bm->surface);
    b->patternIsMono = true;
  } else {
    // The brush keeps its own copy of the top-left 8x8 pixels; the bitmap may be deleted afterwards.
    b->colorPattern = Surface::create(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        b->colorPattern->setPixel(x, y, bm->surface->pixel(x % bm->width, y % bm->height));
    b->patternIsMono = false;
  }
  return static_cast<HBRUSH>(addObject(std::move(b)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    // Returns the stock null brush, which DeleteObject accepts without freeing anything.
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    // For pattern brushes lbHatch carries the bitmap handle.
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default: return nullptr;
  }
}

// Needs version 0x300 and at least one entry; the entries are copied, so the caller's block can be
// freed.
HPALETTE CreatePalette(const LOGPALETTE* lp) {
  if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0) return nullptr;
  auto p = std::make_unique<PaletteObject>();
  p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return static_cast<HPALETTE>(addObject(std::move(p)));
}

// A null buffer asks for the entry count. Example: 16 entries, start 10, count 10 copies 6 and
// returns 6; a start past the end returns 0.
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* out) {
  PaletteObject* p = paletteOf(pal);
  if (!p) return 0;
  if (!out) return static_cast<UINT>(p->entries.size());
  if (start >= p->entries.size()) return 0;
  const UINT n = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
  std::copy_n(p->entries.begin() + start, n, out);
  return n;
}

UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* in) {
  PaletteObject* p = paletteOf(pal);
  // The stock palette and null input both return 0 with nothing changed.
  if (!p || p->stock || !in || start >= p->entries.size()) return 0;
  const UINT n = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
  std::copy_n(in, n, p->entries.begin() + start);
  return n;
}

// Picks the smallest squared RGB distance, keeping the lower index on ties, and returns 0 for an
// empty palette. Example: (250,0,0) lies 25 from (255,0,0) and 14884 from (128,0,0).
UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF color) {
  PaletteObject* p = paletteOf(pal);
  if (!p) return CLR_INVALID;
  color = resolveColor(color);
  UINT best = 0;
  long bestDist = -1;
  for (UINT i = 0; i < p->entries.size(); ++i) {
    const auto& e = p->entries[i];
    const long dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color), db = e.peBlue - GetBValue(color);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || d < bestDist) { bestDist = d; best = i; }
  }
  return best;
}

// The background flag is ignored; the result is whatever the DC gives back for the previous
// selection.
HPALETTE SelectPalette(HDC dc, HPALETTE pal, BOOL) {
  DeviceContext* d = dcOf(dc);
  if (!d || !paletteOf(pal)) return nullptr;
  return static_cast<HPALETTE>(d->select(pal));
}

// A 32-bit device has no hardware palette: realising maps nothing.
UINT RealizePalette(HDC dc) { return dcOf(dc) ? 0 : GDI_ERROR; }

// The reported system palette is always the stock default palette.
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* out) {
  if (!dcOf(dc)) return 0;
  return GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), start, count, out);
}

// With no buffer, put returns the full size. Otherwise it copies min(size, sizeof) bytes and
// returns that count. Example: a LOGPEN read with size 4 copies 4 bytes and returns 4.
int GetObject(HGDIOBJ obj, int size, LPVOID out) {
  GdiObject* o = GdiTable::instance().get(obj);
  if (!o) return 0;
  auto put = [&](const auto& value) -> int {
    const int n = static_cast<int>(sizeof(value));
    if (!out) return n;
    const int m = std::min(n, size);
    if (m <= 0) return 0;
    std::memcpy(out, &value, static_cast<size_t>(m));
    return m;
  };
  switch (o->type) {
    case OBJ_PEN: {
      auto* p = static_cast<PenObject*>(o);
      if (p->geometric) {
        EXTLOGPEN e{};
        e.elpPenStyle = p->fullStyle;
        e.elpWidth = static_cast<DWORD>(p->width);
        e.elpBrushStyle = p->style == PS_NULL ? BS_NULL : BS_SOLID;
        e.elpColor = p->color;
        return put(e);
      }
      LOGPEN lp{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color};
      return put(lp);
    }
    case OBJ_BRUSH: {
      auto* b = static_cast<BrushObject*>(o);
      // The DC color passed is 0, so a DC brush reports black; a system-color brush reports its
      // color at call time.
      LOGBRUSH lb{b->style, brushColor(*b, 0), static_cast<ULONG_PTR>(b->hatch)};
      return put(lb);
    }
    case OBJ_FONT:
      return put(static_cast<FontObject*>(o)->lf);
    // Only the entry count is given, as a WORD; a buffer too small for it gets 0.
    case OBJ_PAL: {
      const WORD n = static_cast<WORD>(static_cast<PaletteObject*>(o)->entries.size());
      if (!out) return static_cast<int>(sizeof(WORD));
      if (size < static_cast<int>(sizeof(WORD))) return 0;
      std::memcpy(out, &n, sizeof(WORD));
      return static_cast<int>(sizeof(WORD));
    }
    case OBJ_BITMAP: {
      auto* bm = static_cast<BitmapObject*>(o);
      syncDibSection(*bm);
      BITMAP b{};
      b.bmType = 0;
      b.bmWidth = bm->width;
      b.bmHeight = bm->height;
      b.bmPlanes = 1;
      b.bmBitsPixel = static_cast<WORD>(bm->isDibSection() ? bm->dibHeader.biBitCount : bm->bitsPixel);
      // DIB rows are padded to 4 bytes, device-bitmap rows to 2. Example: width 10 at 24 bits
      // gives 32 bytes for a DIB and 30 otherwise.
      b.bmWidthBytes = bm->isDibSection() ? ((bm->width * b.bmBitsPixel + 31) / 32) * 4
                                          : ((bm->width * b.bmBitsPixel + 15) / 16) * 2;
      b.bmBits = bm->isDibSection() ? bm->dibBits.data() : nullptr;
      // The fuller DIBSECTION is written only when the caller's buffer can hold it.
      if (bm->isDibSection() && size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION ds{};
        ds.dsBm = b;
        ds.dsBmih = bm->dibHeader;
        return put(ds);
      }
      return put(b);
    }
    default:
      // DCs and any other types give 0.
      return 0;
  }
}
