/*
 * Reads device-independent bitmaps into a DibView, converts their pixels to and from surfaces, and
 * builds the DIB drawing and bitmap calls on top of that. ParseDib checks the header, the optional
 * masks, the colour table and the row sizes, and returns either a view over the caller's bytes or
 * a reason. ParsePackedDib parses twice to learn where the rows start. A DIB section holds the
 * caller-visible bytes (dibBits) beside its surface, plus a shadow copy. syncDibSection compares
 * the bytes with the shadow to choose which way to copy, and liveSections lists the sections that
 * GdiFlush syncs.
 */
#include "platform/gdi/Dib.h"

#include <algorithm>
#include <cstring>

#include "platform/base/ResourceTable.h"
#include "platform/gdi/DcRecorder.h"
#include "platform/gdi/DeviceContext.h"

namespace plat {

namespace {

// The only masks accepted for bit fields are the standard 8-8-8 layout with blue in the low byte,
// which is laid out like a 32-bit BI_RGB image.
constexpr DWORD kMaskR = 0x00FF0000u, kMaskG = 0x0000FF00u, kMaskB = 0x000000FFu;

// A failed result carries no view, only the reason.
DibResult fail(std::string why) { return DibResult{std::nullopt, std::move(why)}; }

}  // namespace

// y counts from the top; a bottom-up DIB stores its top row last, so with height 10, y = 0 reads
// stored row 9.
Pixel DibView::pixel(int x, int y) const {
  const int row = bottomUp ? height - 1 - y : y;
  const BYTE* r = bits + static_cast<size_t>(row) * stride;
  auto fromTable = [&](unsigned i) -> Pixel {
    // An index past the colour table reads as kOpaque with no colour bits.
    if (i >= colors.size()) return kOpaque;
    const RGBQUAD& q = colors[i];
    return kOpaque | (static_cast<Pixel>(q.rgbRed) << 16) | (static_cast<Pixel>(q.rgbGreen) << 8) | q.rgbBlue;
  };
  switch (bpp) {
    // The most significant bit is the leftmost pixel: x = 10 reads byte 1, bit 5.
    case 1: return fromTable((r[x / 8] >> (7 - x % 8)) & 1);
    // The high nibble holds the even (left) pixel.
    case 4: return fromTable((x % 2) ? (r[x / 2] & 0x0F) : (r[x / 2] >> 4));
    case 8: return fromTable(r[x]);
    // Stored as blue, green, red.
    case 24: return kOpaque | (static_cast<Pixel>(r[x * 3 + 2]) << 16) | (static_cast<Pixel>(r[x * 3 + 1]) << 8) | r[x * 3];
    // 32 bits per pixel is the only other depth ParseDib allows; the fourth byte is ignored.
    default: return kOpaque | (static_cast<Pixel>(r[x * 4 + 2]) << 16) | (static_cast<Pixel>(r[x * 4 + 1]) << 8) | r[x * 4];
  }
}

// A size of zero means unknown and skips that length check, so only the header's own fields then
// bound the reads. The view points into the caller's bits without copying them, so those bytes
// must outlive it.
DibResult ParseDib(const void* info, size_t infoSize, const void* bits, size_t bitsSize) {
  if (!info) return fail("no bitmap header");
  if (infoSize && infoSize < sizeof(BITMAPINFOHEADER)) return fail("bitmap header truncated");
  DibView v;
  std::memcpy(&v.header, info, sizeof(BITMAPINFOHEADER));
  const BITMAPINFOHEADER& h = v.header;
  // Bytes of a larger header are skipped, because the colour table is taken to start at biSize.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 1024) return fail("unsupported bitmap header size");
  if (h.biPlanes != 1) return fail("bitmap planes must be 1");
  // The sign of biHeight gives the row order, so it may be negative, but the width must be
  // positive.
  if (h.biWidth <= 0 || h.biWidth > 32767 || h.biHeight == 0 || h.biHeight > 32767 || h.biHeight < -32767)
    return fail("bad bitmap size");
  // The product is taken in long long so that two 32767 limits cannot overflow.
  if (static_cast<long long>(h.biWidth) * std::abs(static_cast<long long>(h.biHeight)) > kMaxDibPixels)
    return fail("bitmap too large");
  const int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return fail("unsupported bits per pixel");
  size_t offset = h.biSize;
  if (h.biCompression == BI_BITFIELDS) {
    if (bpp != 32) return fail("bit fields need 32 bits per pixel");
    // The masks follow the classic header; a larger header holds them itself, in the same place.
    constexpr size_t kMasksAt = sizeof(BITMAPINFOHEADER);
    // Truncated when the header is longer than the classic one but shorter than the classic one
    // plus 12, or when a known infoSize cannot hold the three masks.
    if ((h.biSize > kMasksAt && h.biSize < kMasksAt + 12) || (infoSize && infoSize < kMasksAt + 12))
      return fail("bit field masks truncated");
    DWORD masks[3];
    std::memcpy(masks, static_cast<const BYTE*>(info) + kMasksAt, sizeof masks);
    if (masks[0] != kMaskR || masks[1] != kMaskG || masks[2] != kMaskB) return fail("unsupported bit field masks");
    // After a classic 40-byte header, the masks sit between the header and the colour table; a
    // larger header already contains them, and offset is already past them.
    if (h.biSize == sizeof(BITMAPINFOHEADER)) offset += 12;
  } else if (h.biCompression != BI_RGB) {
    return fail("compressed bitmaps are not supported");
  }
  // biClrUsed of zero means a full table at 8 bits or fewer, so 4 bits per pixel gives 16 entries.
  // Deeper images may carry up to 256 entries, which are kept but never used for pixels.
  size_t colors = h.biClrUsed;
  if (bpp <= 8) {
    if (colors == 0) colors = size_t{1} << bpp;
    if (colors > (size_t{1} << bpp)) return fail("colour table larger than the bit depth allows");
  } else if (colors > 256) {
    return fail("colour table too large");
  }
  if (infoSize && infoSize < offset + colors * sizeof(RGBQUAD)) return fail("colour table truncated");
  v.colors.resize(colors);
  if (colors) std::memcpy(v.colors.data(), static_cast<const BYTE*>(info) + offset, colors * sizeof(RGBQUAD));
  // headerBytes is where packed rows begin: a 40-byte header at 8 bits per pixel with biClrUsed 0
  // gives 40 + 256 * 4 = 1064.
  v.headerBytes = offset + colors * sizeof(RGBQUAD);
  v.bpp = bpp;
  v.width = h.biWidth;
  v.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  v.bottomUp = h.biHeight > 0;
  // Rows are padded to 4 bytes: width 10 at 24 bits is 240 bits, which gives (240 + 31) / 32 = 7
  // words, or 28 bytes.
  v.stride = ((static_cast<size_t>(v.width) * bpp + 31) / 32) * 4;
  if (bitsSize && bitsSize < v.stride * v.height) return fail("bitmap rows truncated");
  // The bits are checked only after every header check, so callers with no rows yet can pass a
  // dummy non-null pointer and size 0.
  if (!bits) return fail("no bitmap bits");
  v.bits = static_cast<const BYTE*>(bits);
  return DibResult{v, {}};
}

DibResult ParsePackedDib(const void* block, size_t size) {
  if (!block || size < sizeof(BITMAPINFOHEADER)) return fail("bitmap block too small");
  // Parse the header first to learn where the rows start.
  DibResult head = ParseDib(block, size, block, 0);
  if (!head.dib) return head;
  const size_t at = head.dib->headerBytes;
  if (at > size) return fail("colour table truncated");
  // When no bytes follow the header, 1 is passed instead of 0, because 0 would mean unknown and
  // skip the truncation check; the check then fails.
  return ParseDib(block, size, static_cast<const BYTE*>(block) + at, size - at == 0 ? 1 : size - at);
}

// The surface is top-down, and each pixel goes through DibView::pixel.
SurfacePtr SurfaceFromDib(const DibView& dib) {
  auto s = Surface::create(dib.width, dib.height);
  if (!s) return nullptr;
  for (int y = 0; y < dib.height; ++y) {
    Pixel* row = s->row(y);
    for (int x = 0; x < dib.width; ++x) row[x] = dib.pixel(x, y);
  }
  return s;
}

namespace {

// The part of a DIB that an ordered source rectangle (top-down coordinates) reaches, as a surface of its own;
// the rectangle becomes relative to that surface, so the parts outside the DIB stay outside. A drawing that
// takes one image of a strip converts that image, not the whole strip.
SurfacePtr surfaceFromDibPart(const DibView& dib, RECT& srect) {
  // The source rectangle is clamped to the DIB.
  const RECT part{std::max<LONG>(srect.left, 0), std::max<LONG>(srect.top, 0), std::min<LONG>(srect.right, dib.width),
                  std::min<LONG>(srect.bottom, dib.height)};
  // With no overlap, the whole DIB is converted and srect is left as it is, so the rectangle still
  // lies outside the image.
  if (part.right <= part.left || part.bottom <= part.top) return SurfaceFromDib(dib);
  auto s = Surface::create(part.right - part.left, part.bottom - part.top);
  if (!s) return nullptr;
  if (dib.bpp <= 8) {
    // Palette images: the colour table turned into pixels once, then an index a pixel (as DibView::pixel reads).
    Pixel table[256];
    for (unsigned i = 0; i < 256; ++i) {
      if (i >= dib.colors.size()) {
        table[i] = kOpaque;
        continue;
      }
      const RGBQUAD& q = dib.colors[i];
      table[i] = kOpaque | (static_cast<Pixel>(q.rgbRed) << 16) | (static_cast<Pixel>(q.rgbGreen) << 8) | q.rgbBlue;
    }
    for (int y = part.top; y < part.bottom; ++y) {
      // The row pointer is shifted back by part.left, so row[x] takes the DIB's own x.
      Pixel* row = s->row(y - part.top) - part.left;
      const BYTE* r = dib.bits + static_cast<size_t>(dib.bottomUp ? dib.height - 1 - y : y) * dib.stride;
      for (int x = part.left; x < part.right; ++x) {
        unsigned i;
        if (dib.bpp == 8) i = r[x];
        else if (dib.bpp == 4) i = (x % 2) ? (r[x / 2] & 0x0F) : (r[x / 2] >> 4);
        else i = (r[x / 8] >> (7 - x % 8)) & 1;
        // The table has 256 entries, so any index of 8 bits or fewer is in range; entries past the
        // colour table are kOpaque, as in DibView::pixel.
        row[x] = table[i];
      }
    }
  } else {
    for (int y = part.top; y < part.bottom; ++y) {
      Pixel* row = s->row(y - part.top);
      for (int x = part.left; x < part.right; ++x) row[x - part.left] = dib.pixel(x, y);
    }
  }
  // Rebased onto the part: a source running from x 16 to 32 with part.left 16 becomes 0 to 16.
  srect = RECT{srect.left - part.left, srect.top - part.top, srect.right - part.left, srect.bottom - part.top};
  return s;
}

}  // namespace

HGDIOBJ newBitmap(int w, int h, int bpp);

namespace {

// DIB sections: the caller's bits in the DIB's layout, copied into the surface when the section is drawn from or
// selected, and back from the surface when it is deselected, flushed (GdiFlush) or read (GetDIBits, GetObject).
void importBits(BitmapObject& bm) {
  if (!bm.isDibSection()) return;
  // The section keeps only the classic part of the caller's header (its masks were checked to be the standard
  // ones when it was made) and its colour table: they are read back as a classic header followed by that table.
  BITMAPINFOHEADER h = bm.dibHeader;
  // A classic header with BI_RGB makes ParseDib read the colour table right after these 40 bytes.
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biCompression = BI_RGB;
  h.biClrUsed = static_cast<DWORD>(bm.dibColors.size());
  std::vector<BYTE> info(sizeof h + bm.dibColors.size() * sizeof(RGBQUAD));
  std::memcpy(info.data(), &h, sizeof h);
  if (!bm.dibColors.empty())
    std::memcpy(info.data() + sizeof h, bm.dibColors.data(), bm.dibColors.size() * sizeof(RGBQUAD));
  // The real buffer sizes are passed so that the truncation checks apply.
  DibResult r = ParseDib(info.data(), info.size(), bm.dibBits.data(), bm.dibBits.size());
  if (!r.dib) return;
  // Every surface pixel is overwritten from the bytes.
  for (int y = 0; y < bm.height; ++y)
    for (int x = 0; x < bm.width; ++x) bm.surface->setPixel(x, y, r.dib->pixel(x, y));
}

// Writes `s` into rows of DIB layout `h` (with colour table `colors`) at `out`.
void writeRows(const Surface& s, const BITMAPINFOHEADER& h, const std::vector<RGBQUAD>& colors, BYTE* out,
               int firstRow, int rows) {
  // firstRow counts rows in memory order, not top-down.
  const int w = h.biWidth, height = std::abs(h.biHeight), bpp = h.biBitCount;
  const size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  // Picks the table entry with the least squared RGB distance, the first one on ties. An empty
  // table gives 0.
  auto nearest = [&](Pixel p) -> unsigned {
    unsigned best = 0;
    long bestD = -1;
    for (unsigned i = 0; i < colors.size(); ++i) {
      const long dr = colors[i].rgbRed - static_cast<long>((p >> 16) & 0xFF);
      const long dg = colors[i].rgbGreen - static_cast<long>((p >> 8) & 0xFF);
      const long db = colors[i].rgbBlue - static_cast<long>(p & 0xFF);
      const long d = dr * dr + dg * dg + db * db;
      if (bestD < 0 || d < bestD) { bestD = d; best = i; }
    }
    return best;
  };
  for (int k = 0; k < rows; ++k) {
    const int dibRow = firstRow + k;  // counted from the start of the rows in memory
    // For a bottom-up layout, memory row 0 is the bottom surface row: with height 10, dibRow 0
    // reads y 9.
    const int y = h.biHeight > 0 ? height - 1 - dibRow : dibRow;
    BYTE* r = out + static_cast<size_t>(k) * stride;
    // Rows are zeroed first because 1-bit and 4-bit pixels are ORed in; this also zeroes the
    // padding.
    std::memset(r, 0, stride);
    for (int x = 0; x < w; ++x) {
      const Pixel p = s.pixel(x, y);
      switch (bpp) {
        // At one bit per pixel, only the low bit of the nearest index is written.
        case 1: if (nearest(p) & 1) r[x / 8] |= static_cast<BYTE>(0x80u >> (x % 8)); break;
        case 4: r[x / 2] |= static_cast<BYTE>((nearest(p) & 0x0F) << ((x % 2) ? 0 : 4)); break;
        case 8: r[x] = static_cast<BYTE>(nearest(p)); break;
        case 24: r[x * 3] = p & 0xFF; r[x * 3 + 1] = (p >> 8) & 0xFF; r[x * 3 + 2] = (p >> 16) & 0xFF; break;
        // The fourth byte of each 32-bit pixel is written as zero.
        default: r[x * 4] = p & 0xFF; r[x * 4 + 1] = (p >> 8) & 0xFF; r[x * 4 + 2] = (p >> 16) & 0xFF; r[x * 4 + 3] = 0;
      }
    }
  }
}

}  // namespace

// Writes the whole surface into the section's bytes.
void exportDibBits(BitmapObject& bm) {
  if (!bm.isDibSection()) return;
  writeRows(*bm.surface, bm.dibHeader, bm.dibColors, bm.dibBits.data(), 0, bm.height);
}

void importDibBits(BitmapObject& bm) { importBits(bm); }

// Handles of every DIB section made; entries for deleted bitmaps stay until GdiFlush drops them.
std::vector<HGDIOBJ>& liveSections() {
  static auto& v = *new std::vector<HGDIOBJ>;
  return v;
}

// If the caller changed the bytes since the last sync (they differ from the shadow), the bytes are
// copied into the surface; otherwise the surface is copied out. When both changed, the caller's
// bytes win. The shadow then matches the bytes.
void syncDibSection(BitmapObject& bm) {
  if (!bm.isDibSection()) return;
  if (bm.dibBits != bm.dibShadow) importBits(bm);
  else exportDibBits(bm);
  bm.dibShadow = bm.dibBits;
}

}  // namespace plat

using namespace plat;

int StretchDIBits(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
  DeviceContext* d = dcOf(dc);
  if (!d || usage != DIB_RGB_COLORS) return 0;
  // The sizes are unknown here, so only the header bounds the reads.
  DibResult r = ParseDib(info, 0, bits, 0);
  if (!r.dib) return 0;
  const DibView& dib = *r.dib;
  // Source rows count from the bottom of a bottom-up DIB.
  RECT srect = dib.bottomUp ? RECT{sx, dib.height - sy - sh, sx + sw, dib.height - sy} : RECT{sx, sy, sx + sw, sy + sh};
  bool flipX = false, flipY = false;
  mirror(srect.left, srect.right, flipX);
  mirror(srect.top, srect.bottom, flipY);
  // Only the reached part of the DIB is converted, and srect becomes relative to it.
  auto src = surfaceFromDibPart(dib, srect);
  if (!src) return 0;
  const POINT d0 = d->toSurface(x, y), d1 = d->toSurface(x + w, y + h);
  RECT drect{d0.x, d0.y, d1.x, d1.y};
  mirror(drect.left, drect.right, flipX);
  mirror(drect.top, drect.bottom, flipY);
  d->blitPixels(drect, *src, srect, false, 0, rop, flipX, flipY);
  if (d->recorder())
    if (auto v = d->visible(drect)) d->record("dib " + rectText(*v) + " bpp=" + std::to_string(dib.bpp));
  // The result is the source height's magnitude, whatever was drawn.
  return std::abs(sh);
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  DeviceContext* d = dcOf(dc);
  if (!d || usage != DIB_RGB_COLORS || !info) return 0;
  // `bits` holds `lines` rows starting at row `startScan` (counted from the bottom for bottom-up DIBs).
  BITMAPINFOHEADER hdr = info->bmiHeader;
  const int height = std::abs(hdr.biHeight);
  // A start row past the image, or no lines, draws nothing and returns 0.
  if (startScan >= static_cast<UINT>(height) || lines == 0) return 0;
  // With height 100, startScan 90 and 20 lines, only 10 lines are used.
  lines = std::min<UINT>(lines, static_cast<UINT>(height) - startScan);
  DibResult r = ParseDib(info, 0, bits, 0);
  if (!r.dib) return 0;
  DibView part = *r.dib;
  // Limiting the height to the rows present makes SurfaceFromDib read just those rows, flipping
  // them to top-down within the strip.
  part.height = static_cast<int>(lines);
  auto strip = SurfaceFromDib(part);  // the rows present, top-down
  if (!strip) return 0;
  // Where the strip's rows sit in the whole image (top-down).
  const int stripTop = r.dib->bottomUp ? height - static_cast<int>(startScan + lines) : static_cast<int>(startScan);
  RECT src = r.dib->bottomUp ? RECT{sx, height - sy - static_cast<int>(h), sx + static_cast<int>(w), height - sy}
                             : RECT{sx, sy, sx + static_cast<int>(w), sy + static_cast<int>(h)};
  // The source rectangle is cut vertically to the strip and rebased on the strip's top.
  RECT inStrip{src.left, std::max<LONG>(src.top, stripTop) - stripTop, src.right,
               std::min<LONG>(src.bottom, stripTop + static_cast<int>(lines)) - stripTop};
  // When the source misses the strip, nothing is drawn, but the lines are still reported.
  if (inStrip.bottom <= inStrip.top) return static_cast<int>(lines);
  // The destination moves down by the source rows above the strip: source top 60 and strip top 70
  // give dy 10.
  const int dy = (inStrip.top + stripTop) - src.top;
  const POINT p = d->toSurface(x, y);
  RECT drect{p.x, p.y + dy, p.x + (inStrip.right - inStrip.left), p.y + dy + (inStrip.bottom - inStrip.top)};
  d->blitPixels(drect, *strip, inStrip, false, 0, SRCCOPY);
  if (d->recorder())
    if (auto v = d->visible(drect)) d->record("dib " + rectText(*v) + " bpp=" + std::to_string(r.dib->bpp));
  return static_cast<int>(lines);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared first, so every failure leaves the caller's pointer null.
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section) return nullptr;
  static const BYTE kProbe = 0;
  // There are no rows yet, so a dummy non-null pointer gets past the bits check.
  DibResult r = ParseDib(info, 0, &kProbe, 0);
  if (!r.dib) return nullptr;
  // The surface is always 32 bits, whatever the DIB's depth.
  HGDIOBJ h = newBitmap(r.dib->width, r.dib->height, 32);
  BitmapObject* bm = bitmapOf(h);
  if (!bm) return nullptr;
  bm->dibHeader = info->bmiHeader;
  bm->dibHeader.biSizeImage = static_cast<DWORD>(r.dib->stride * r.dib->height);
  bm->dibColors = r.dib->colors;
  // The bytes start zeroed, and the import makes the surface match them.
  bm->dibBits.assign(r.dib->stride * r.dib->height, 0);
  importDibBits(*bm);
  // With the shadow equal to the bytes, the next sync copies the surface out unless the caller
  // writes first.
  bm->dibShadow = bm->dibBits;
  liveSections().push_back(h);
  if (bits) *bits = bm->dibBits.data();
  return static_cast<HBITMAP>(h);
}

int SetDIBits(HDC, HBITMAP hbm, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  BitmapObject* bm = bitmapOf(hbm);
  if (!bm || usage != DIB_RGB_COLORS) return 0;
  DibResult r = ParseDib(info, 0, bits, 0);
  if (!r.dib) return 0;
  const int height = r.dib->height;
  if (start >= static_cast<UINT>(height)) return 0;
  lines = std::min<UINT>(lines, static_cast<UINT>(height) - start);
  DibView part = *r.dib;
  part.height = static_cast<int>(lines);
  // The top-down row of the bitmap where the first supplied line lands.
  const int top = r.dib->bottomUp ? height - static_cast<int>(start + lines) : static_cast<int>(start);
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width && x < bm->width; ++x) {
      Pixel p = part.pixel(x, y);
      // A monochrome bitmap takes white when the channel sum exceeds 382 and kOpaque otherwise:
      // grey 128 (sum 384) becomes white, and 127 (sum 381) does not.
      if (bm->mono()) p = ((((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) > 382) ? 0xFFFFFFFFu : kOpaque;
      bm->surface->setPixel(x, top + y, p);
    }
  // The section's bytes are rewritten from the surface, and the shadow is updated so the next sync
  // does not import them back.
  if (bm->isDibSection()) {
    exportDibBits(*bm);
    bm->dibShadow = bm->dibBits;
  }
  return static_cast<int>(lines);
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (!header) return nullptr;
  // Without a DC, a new compatible memory DC is created for the call.
  HBITMAP bm = CreateCompatibleBitmap(dc ? dc : CreateCompatibleDC(nullptr), header->biWidth, std::abs(header->biHeight));
  if (bm && (init & CBM_INIT)) {
    // SetDIBits returns 0 on failure, so the new bitmap is deleted.
    if (SetDIBits(dc, bm, 0, static_cast<UINT>(std::abs(header->biHeight)), bits, info, usage) == 0) {
      DeleteObject(bm);
      return nullptr;
    }
  }
  return bm;
}

int GetDIBits(HDC dc, HBITMAP hbm, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  BitmapObject* bm = bitmapOf(hbm);
  if (!dcOf(dc) || !bm || !info || usage != DIB_RGB_COLORS) return 0;
  // Syncs first so that bytes the caller wrote to a section are read.
  syncDibSection(*bm);
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  // A bit count of zero asks only for the description, and the result is the bitmap's height.
  if (h.biBitCount == 0) {
    // Query: describe the bitmap.
    h.biWidth = bm->width;
    h.biHeight = bm->height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bm->mono() ? 1 : 32);
    h.biCompression = BI_RGB;
    // Width 10 at 32 bits gives 40 bytes a row, times the height.
    h.biSizeImage = static_cast<DWORD>(((bm->width * h.biBitCount + 31) / 32) * 4 * bm->height);
    h.biClrUsed = 0;
    return bm->height;
  }
  if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24 && h.biBitCount != 32) return 0;
  if (h.biWidth != bm->width) h.biWidth = bm->width;
  // The height takes the bitmap's size but keeps the caller's sign, and so the caller's row order.
  if (std::abs(h.biHeight) != bm->height) h.biHeight = h.biHeight < 0 ? -bm->height : bm->height;
  h.biPlanes = 1;
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(((bm->width * h.biBitCount + 31) / 32) * 4 * bm->height);
  std::vector<RGBQUAD> colors;
  if (h.biBitCount <= 8) {
    const size_t n = size_t{1} << h.biBitCount;
    if (h.biBitCount == 1) {
      // RGBQUAD order is blue, green, red, so these entries are black, then white.
      colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    } else {
      // The default palette's 16 (or 20 then black) colours.
      for (size_t i = 0; i < n; ++i) {
        // At 4 bits per pixel, the first 16 entries are used; at 8 bits, 20 entries and then 236
        // black.
        const auto& e = defaultPaletteEntries()[std::min<size_t>(i, 19)];
        colors.push_back(i < 20 ? RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0} : RGBQUAD{0, 0, 0, 0});
      }
    }
    h.biClrUsed = 0;
    // The caller's info must have room for all 2^bitcount entries.
    std::memcpy(info->bmiColors, colors.data(), colors.size() * sizeof(RGBQUAD));
  }
  if (start >= static_cast<UINT>(bm->height)) return 0;
  lines = std::min<UINT>(lines, static_cast<UINT>(bm->height) - start);
  // With no buffer, only the number of lines is reported.
  if (!bits) return static_cast<int>(lines);
  // start is the first row in memory order, matching writeRows.
  writeRows(*bm->surface, h, colors, static_cast<BYTE*>(bits), static_cast<int>(start), static_cast<int>(lines));
  return static_cast<int>(lines);
}

HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage) {
  if (usage != DIB_RGB_COLORS) return nullptr;
  // The block's size is not known here; the header says how large it must be and the caller vouches for it.
  DibResult r = ParseDib(packedDib, 0, packedDib, 0);
  if (!r.dib) return nullptr;
  r = ParseDib(packedDib, 0, static_cast<const BYTE*>(packedDib) + r.dib->headerBytes, 0);
  if (!r.dib) return nullptr;
  auto b = std::make_unique<BrushObject>();
  b->style = BS_PATTERN;
  b->patternIsMono = false;
  b->colorPattern = Surface::create(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) b->colorPattern->setPixel(x, y, r.dib->pixel(x % r.dib->width, y % r.dib->height));
  return static_cast<HBRUSH>(GdiTable::instance().add(std::move(b)));
}

BOOL GdiFlush() {
  auto& live = liveSections();
  // Handles whose bitmap no longer exists are dropped before syncing the rest.
  live.erase(std::remove_if(live.begin(), live.end(), [](HGDIOBJ h) { return bitmapOf(h) == nullptr; }), live.end());
  for (HGDIOBJ h : live) syncDibSection(*bitmapOf(h));
  return TRUE;
}

HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name) {
  HRSRC res = FindResource(module, name, RT_BITMAP);
  if (!res) return nullptr;
  HGLOBAL loaded = LoadResource(module, res);
  const void* data = LockResource(loaded);
  const DWORD size = SizeofResource(module, res);
  DibResult r = ParsePackedDib(data, size);
  if (!r.dib) return nullptr;
  const DibView& dib = *r.dib;
  // Only a 1-bit image whose two colours are exactly black, then white, becomes a 1-bit bitmap;
  // every other image becomes 32 bits.
  auto isBlackWhite = [&] {
    if (dib.bpp != 1 || dib.colors.size() != 2) return false;
    const RGBQUAD& a = dib.colors[0];
    const RGBQUAD& b = dib.colors[1];
    return a.rgbRed == 0 && a.rgbGreen == 0 && a.rgbBlue == 0 && b.rgbRed == 255 && b.rgbGreen == 255 &&
           b.rgbBlue == 255;
  };
  HGDIOBJ h = newBitmap(dib.width, dib.height, isBlackWhite() ? 1 : 32);
  BitmapObject* bm = bitmapOf(h);
  if (!bm) return nullptr;
  for (int y = 0; y < dib.height; ++y)
    for (int x = 0; x < dib.width; ++x) bm->surface->setPixel(x, y, dib.pixel(x, y));
  return static_cast<HBITMAP>(h);
}
