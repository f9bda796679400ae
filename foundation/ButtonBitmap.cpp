/*
 * Loads packed bitmaps of 1, 4 or 8 bits from resources and turns them into screen-compatible
 * button bitmaps, with colour-table entries that match GetBitmapColorMap's reference colours
 * replaced by the current system colours. It can also draw such bitmaps transparently or as a
 * one-colour disabled silhouette. Its own arrow bitmaps and caption are built in code by
 * MakePackedDib4 and registered once under the "foundation" module before any lookup.
 * LoadButtonBitmap finds the bytes with FindBitmapResource, checks them with CheckPackedBitmap,
 * patches a copy of the colour table and paints the pixel rows into a bitmap compatible with the
 * shared display DC.
 */
#include "foundation/ButtonBitmap.h"

#include <cstring>
#include <string>
#include <vector>

#include "foundation/StyleColors.h"
#include "platform/base/ResourceTable.h"
#include "platform/gdi/SysColors.h"
#include "platform/window/windowapi.h"
#include "platform/base/LibraryObject.h"

namespace foundation {
namespace {

constexpr UINT kDownArrowBitmap = 23000;
constexpr UINT kRightArrowBitmap = 23001;
constexpr UINT kOtherCaption = 23100;

// Registration runs once per process: the static references and the lambda behind `once` are
// initialised on the first call only, and later calls pass straight through. Both lookup entry
// points call this first, so the built-in bitmaps exist before any search.
void RegisterOwnResources() {
  // '#' black, '.' light grey (which becomes the button face).
  static const RGBQUAD palette[] = {{0, 0, 0, 0}, {192, 192, 192, 0}};
  static const auto& down =
      plat::MakeLibraryObject<std::vector<BYTE>>(MakePackedDib4({"#######", ".#####.", "..###..", "...#..."}, "#.", palette));
  static const auto& right = plat::MakeLibraryObject<std::vector<BYTE>>(
      MakePackedDib4({"#...", "##..", "###.", "####", "###.", "##..", "#..."}, "#.", palette));
  static const bool once = [] {
    // The resources go under the handle the table keeps for "foundation", the same one
    // FoundationModule returns, so FindResource on that module finds them.
    const HINSTANCE m = plat::ResourceTable::ModuleHandle("foundation");
    plat::ResourceTable::AddResource(m, RT_BITMAP, MAKEINTRESOURCE(kDownArrowBitmap), down);
    plat::ResourceTable::AddResource(m, RT_BITMAP, MAKEINTRESOURCE(kRightArrowBitmap), right);
    plat::ResourceTable::AddString(m, kOtherCaption, "&Other...");
    return true;
  }();
  (void)once;
}

// The bytes of a packed bitmap resource, or an empty span.
std::span<const BYTE> FindBitmapResource(LPCSTR name, HINSTANCE fallback) {
  RegisterOwnResources();
  // The modules are searched in this order: the one the framework names for this resource, then
  // the caller's fallback, then the library's own. Null handles are skipped, and the first module
  // that holds the name decides the result.
  for (HINSTANCE module : {AfxFindResourceHandle(name, RT_BITMAP), fallback, FoundationModule()}) {
    if (!module) continue;
    HRSRC found = FindResource(module, name, RT_BITMAP);
    if (!found) continue;
    HGLOBAL loaded = LoadResource(module, found);
    const auto* bytes = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    // A resource that is found but cannot be loaded or locked ends the search empty; later modules
    // are not tried.
    if (!bytes) return {};
    return {bytes, SizeofResource(module, found)};
  }
  return {};
}

// The size of the colour table and the pixel rows, or false when the packed bitmap is not one the buttons use
// or does not fit its resource.
bool CheckPackedBitmap(std::span<const BYTE> dib, std::size_t& colours, std::size_t& bitsSize) {
  if (dib.size() < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER h;
  std::memcpy(&h, dib.data(), sizeof h);
  if (h.biSize != sizeof(BITMAPINFOHEADER)) return false;
  if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8) return false;
  if (h.biCompression != BI_RGB || h.biPlanes != 1) return false;
  // A negative height marks top-down rows. Keeping both sides within 15 bits keeps the stride and
  // size products below small.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 0x7FFF || h.biHeight > 0x7FFF || h.biHeight < -0x7FFF)
    return false;
  const std::size_t maxColours = std::size_t{1} << h.biBitCount;
  if (h.biClrUsed > maxColours) return false;
  // A biClrUsed of zero means the full table for the depth, for example 16 entries at 4 bits.
  colours = h.biClrUsed ? h.biClrUsed : maxColours;
  // Rows are padded to whole 32-bit words. A 7-pixel row at 4 bits is (28 + 31) / 32 * 4 = 4
  // bytes, so 4 such rows need 16 bytes.
  const std::size_t stride = ((static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  bitsSize = stride * static_cast<std::size_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  // The pixel rows must follow the colour table within the resource; trailing bytes are allowed.
  return sizeof h + colours * sizeof(RGBQUAD) + bitsSize <= dib.size();
}

// Objects are released in reverse order: the DC's original object is selected back, then the DC is
// deleted, and only then the bitmap, since GDI does not delete a bitmap still selected into a DC.
struct MemoryDc {
  explicit MemoryDc(HDC like) : dc(CreateCompatibleDC(like)) {}
  ~MemoryDc() {
    if (dc && old) SelectObject(dc, old);
    if (dc) DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
  }
  bool Make(HDC like, int cx, int cy, bool mono = false) {
    if (!dc) return false;
    // A mono bitmap gives the 1-bit surface used for masks; otherwise the bitmap takes the format
    // of `like`.
    bitmap = mono ? CreateBitmap(cx, cy, 1, 1, nullptr) : CreateCompatibleBitmap(like, cx, cy);
    if (!bitmap) return false;
    old = SelectObject(dc, bitmap);
    return true;
  }
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
};

// The colour the source bitmap really stores for `colour` (its device form).
COLORREF DeviceForm(HDC dc, COLORREF colour) {
  // SetPixel returns the colour it actually stored, which on a shallower surface can differ from
  // the one asked for. Comparing GetPixel results with that form lets the transparent colour
  // match. Pixel (0,0) is put back afterwards.
  const COLORREF kept = GetPixel(dc, 0, 0);
  const COLORREF device = SetPixel(dc, 0, 0, colour);
  SetPixel(dc, 0, 0, kept);
  return device;
}

}  // namespace

// Each character's position in `key` is its palette index. The colour table always has 16 entries,
// and entries past `palette` stay zero. The result is empty when there are no rows, the first row
// is empty, rows differ in length, a character is not in `key`, or `key` or `palette` has more
// than 16 entries.
std::vector<BYTE> MakePackedDib4(const std::vector<std::string_view>& rows, std::string_view key,
                                 std::span<const RGBQUAD> palette) {
  const std::size_t h = rows.size();
  const std::size_t w = h ? rows[0].size() : 0;
  if (w == 0 || key.size() > 16 || palette.size() > 16) return {};
  for (std::string_view row : rows)
    if (row.size() != w) return {};
  const std::size_t stride = ((w * 4 + 31) / 32) * 4;
  // The buffer is the 40-byte header, 64 bytes for 16 colours, then the rows. It is zero-filled so
  // the nibbles can be ORed in.
  std::vector<BYTE> dib(40 + 16 * 4 + stride * h, 0);
  const BITMAPINFOHEADER header{40, static_cast<LONG>(w), static_cast<LONG>(h), 1, 4, BI_RGB,
                                static_cast<DWORD>(stride * h), 0, 0, 16, 0};
  std::memcpy(dib.data(), &header, sizeof header);
  std::memcpy(dib.data() + 40, palette.data(), palette.size() * sizeof(RGBQUAD));
  BYTE* bits = dib.data() + 40 + 64;
  for (std::size_t y = 0; y < h; ++y) {
    const std::string_view row = rows[h - 1 - y];  // bottom-up
    for (std::size_t x = 0; x < w; ++x) {
      const std::size_t found = key.find(row[x]);
      if (found == std::string_view::npos) return {};
      const BYTE index = static_cast<BYTE>(found);
      // Even columns fill the high nibble and odd columns the low one: indices 0 then 1 make the
      // byte 0x01.
      bits[y * stride + x / 2] |= static_cast<BYTE>(x % 2 ? index : index << 4);
    }
  }
  return dib;
}

HDC ScreenDC() {
  // The display's information DC: bitmaps compatible with it have the screen's colour depth.
  static HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  // The DC is created on the first call and never deleted; every bitmap LoadButtonBitmap makes is
  // compatible with it.
  return screen;
}

HINSTANCE FoundationModule() {
  RegisterOwnResources();
  return plat::ResourceTable::ModuleHandle("foundation");
}

// The framework's string resources are tried first, then the strings registered in code. An id
// found in neither gives an empty string.
CString LoadFoundationString(UINT id) {
  CString text;
  if (text.LoadString(id)) return text;
  if (const std::string_view* own = plat::ResourceTable::FindString(FoundationModule(), id)) return CString(*own);
  return text;
}

}  // namespace foundation

BOOL LoadButtonBitmap(CBitmap& bitmap, LPCSTR name, HINSTANCE fallback) {
  // Any previous bitmap is released first, so the early failures leave `bitmap` empty.
  bitmap.DeleteObject();
  const std::span<const BYTE> dib = foundation::FindBitmapResource(name, fallback);
  std::size_t colours = 0, bitsSize = 0;
  if (dib.empty() || !foundation::CheckPackedBitmap(dib, colours, bitsSize)) return FALSE;

  // 1. Header and colour table copied, the four reference colours replaced by today's system colours.
  const std::size_t infoSize = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD);
  std::vector<BYTE> info(dib.begin(), dib.begin() + static_cast<std::ptrdiff_t>(infoSize));
  for (std::size_t i = 0; i < colours; ++i) {
    BYTE* entry = info.data() + sizeof(BITMAPINFOHEADER) + i * sizeof(RGBQUAD);
    for (const SECBitmapColorMap& map : GetBitmapColorMap()) {
      // RGBQUAD stores blue, green, red, reserved, so the reference is laid out in that order for
      // the byte compare. The first map entry that matches wins.
      const BYTE reference[4] = {GetBValue(map.reference), GetGValue(map.reference), GetRValue(map.reference), 0};
      if (std::memcmp(entry, reference, 4) != 0) continue;
      const COLORREF now = GetSysColor(map.sysColor);
      entry[0] = GetBValue(now);
      entry[1] = GetGValue(now);
      entry[2] = GetRValue(now);
      entry[3] = 0;
      break;
    }
  }
  BITMAPINFOHEADER header;
  std::memcpy(&header, info.data(), sizeof header);
  const int w = header.biWidth;
  // The target bitmap needs the absolute height. The header keeps its sign, so rows are still read
  // in their stored order.
  const int h = header.biHeight < 0 ? -header.biHeight : header.biHeight;

  // 2. A screen-compatible bitmap drawn from the pixel rows through the modified table.
  HDC screen = foundation::ScreenDC();
  const BOOL made = bitmap.Attach(CreateCompatibleBitmap(screen, w, h));
  HDC memory = made ? CreateCompatibleDC(screen) : nullptr;
  if (!made) return FALSE;
  if (!memory) return FALSE;  // a bitmap without content, as when the DC cannot be had
  HGDIOBJ old = SelectObject(memory, bitmap.m_hObject);
  // Source and target sizes are equal, so the pixels are copied one for one, mapped through the
  // patched table into the screen's format.
  StretchDIBits(memory, 0, 0, w, h, 0, 0, w, h, dib.data() + infoSize, reinterpret_cast<const BITMAPINFO*>(info.data()),
                DIB_RGB_COLORS, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  return TRUE;
}

// The destination area and the source are copied into two memory bitmaps. Each non-transparent
// source pixel is written over the destination copy, and the result goes back in a single blit.
void DrawBitmapTransparent(CDC* dst, int x, int y, int cx, int cy, CDC* src, int sx, int sy, COLORREF transparent,
                           BOOL highlight) {
  if (!dst || !src || cx <= 0 || cy <= 0) return;
  foundation::MemoryDc work(dst->m_hDC), copy(dst->m_hDC);
  if (!work.Make(dst->m_hDC, cx, cy) || !copy.Make(dst->m_hDC, cx, cy)) return;
  BitBlt(work.dc, 0, 0, cx, cy, dst->m_hDC, x, y, SRCCOPY);
  BitBlt(copy.dc, 0, 0, cx, cy, src->m_hDC, sx, sy, SRCCOPY);
  // The transparent colour is compared in the copy's device form, because GetPixel reports what
  // the surface stores.
  const COLORREF device = foundation::DeviceForm(copy.dc, transparent);
  for (int row = 0; row < cy; ++row) {
    for (int col = 0; col < cx; ++col) {
      COLORREF pixel = GetPixel(copy.dc, col, row);
      if (pixel == device) continue;
      if (highlight) {
        // The weights sum to 256, so l is 256 times a 0 to 255 brightness. Pure white gives 65280,
        // above 64768, and turns black; pure black gives 0, below 25600, and turns white. Every
        // non-transparent pixel is then lightened.
        const unsigned l = 77u * GetRValue(pixel) + 153u * GetGValue(pixel) + 26u * GetBValue(pixel);
        if (l > 64768) pixel = RGB(0, 0, 0);
        else if (l < 25600) pixel = RGB(255, 255, 255);
        pixel = LightenColor(pixel, 32);
      }
      SetPixel(work.dc, col, row, pixel);
    }
  }
  BitBlt(dst->m_hDC, x, y, cx, cy, work.dc, 0, 0, SRCCOPY);
}

// The work image is a black-and-white silhouette, made into a mask and combined with a `fill`
// brush over the destination.
void DrawBitmapDisabled(CDC* dst, int x, int y, int cx, int cy, CDC* src, int sx, int sy, COLORREF transparent,
                        COLORREF fill) {
  if (!dst || !src || cx <= 0 || cy <= 0) return;
  foundation::MemoryDc work(dst->m_hDC), copy(dst->m_hDC), mask(dst->m_hDC);
  if (!work.Make(dst->m_hDC, cx, cy) || !copy.Make(dst->m_hDC, cx, cy) || !mask.Make(dst->m_hDC, cx, cy, true))
    return;
  PatBlt(work.dc, 0, 0, cx, cy, BLACKNESS);
  BitBlt(copy.dc, 0, 0, cx, cy, src->m_hDC, sx, sy, SRCCOPY);
  const COLORREF device = foundation::DeviceForm(copy.dc, transparent);
  const COLORREF white = RGB(255, 255, 255);
  for (int row = 0; row < cy; ++row) {
    for (int col = 0; col < cx; ++col) {
      const COLORREF pixel = GetPixel(copy.dc, col, row);
      if (pixel == device) {
        SetPixel(work.dc, col, row, white);
      } else if ((pixel & 0xFFFFFF) != 0) {
        // Pure black pixels skip this and stay black from the BLACKNESS fill. For others,
        // (128,128,128) gives 32768, below 46081, and becomes black, which is drawn in `fill`.
        // (200,200,200) gives 51200, becomes white and leaves the destination showing.
        const unsigned l = 26u * GetBValue(pixel) + 153u * GetGValue(pixel) + 77u * GetRValue(pixel);
        SetPixel(work.dc, col, row, l < 46081 ? RGB(0, 0, 0) : white);
      }
    }
  }
  // White work pixels become 1 in the mask, the dark ones 0.
  SetBkColor(work.dc, white);
  BitBlt(mask.dc, 0, 0, cx, cy, work.dc, 0, 0, SRCCOPY);
  // Mask 0 shows as the text colour (white: the brush), 1 as the background (black: the destination).
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ oldBrush = SelectObject(dst->m_hDC, brush);
  const COLORREF oldText = SetTextColor(dst->m_hDC, white);
  const COLORREF oldBk = SetBkColor(dst->m_hDC, RGB(0, 0, 0));
  BitBlt(dst->m_hDC, x, y, cx, cy, mask.dc, 0, 0, 0x00E20746);
  // The text colour, background colour and brush are restored, so the caller's DC is left as it
  // was.
  SetBkColor(dst->m_hDC, oldBk);
  SetTextColor(dst->m_hDC, oldText);
  SelectObject(dst->m_hDC, oldBrush);
  DeleteObject(brush);
}
