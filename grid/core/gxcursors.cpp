// The grid's own cursors, drawn here as 16 x 16 pictures on a 32 x 32 cursor and registered in the "grid"
// resource module: 'X' black, 'o' white, '.' transparent; the hot spot is marked by the picture's '+' (a
// black pixel).
#include "grid/core/gxcursors.h"

#include <array>
#include <cstring>
#include <vector>

#include "grid/core/CGXGridCore.h"
#include "platform/base/ResourceTable.h"
#include "platform/base/LibraryObject.h"

namespace {

// One cursor: the resource id it is registered under and its 16 rows, top row first; MakeCursor
// reads characters 0 to 15 of each row, so each row needs at least 16.
struct Picture {
  UINT id;
  std::array<const char*, 16> rows;
};

// clang-format off
const Picture kPictures[] = {
    {GX_IDC_VRESIZE, {"......oXo.......", "......oXo.......", "...o..oXo..o....", "..oXo.oXo.oXo...",
                      ".oXXooo+oooXXo..", "oXXXXXXXXXXXXXo.", ".oXXooXXXooXXo..", "..oXo.oXo.oXo...",
                      "...o..oXo..o....", "......oXo.......", "......oXo.......", "................",
                      "................", "................", "................", "................"}},
    {GX_IDC_HRESIZE, {".......o........", "......oXo.......", ".....oXXXo......", "....oXXXXXo.....",
                      ".......X........", "oooooooXoooooooo", "XXXXXXX+XXXXXXXX", "oooooooXoooooooo",
                      ".......X........", "....oXXXXXo.....", ".....oXXXo......", "......oXo.......",
                      ".......o........", "................", "................", "................"}},
    {GX_IDC_VHIDDEN, {"....oXoXo.......", "....oXoXo.......", "..o.oXoXo.o.....", ".oXooXoXooXo....",
                      "oXXXXX+XXXXXo...", ".oXooXoXooXo....", "..o.oXoXo.o.....", "....oXoXo.......",
                      "....oXoXo.......", "................", "................", "................",
                      "................", "................", "................", "................"}},
    {GX_IDC_HHIDDEN, {"....o...........", "...oXo..........", "..oXXXo.........", "oooooXoooo......",
                      "XXXXXXXXXX......", "oooooooooo......", "XXXXX+XXXX......", "oooooXoooo......",
                      "..oXXXo.........", "...oXo..........", "....o...........", "................",
                      "................", "................", "................", "................"}},
    {GX_IDC_SELDRAG, {"+...............", "Xo..............", "XXo.............", "XoXo............",
                      "XooXo...........", "XoooXo..........", "XooooXo.........", "XoooXXXo........",
                      "XoXoXo..........", "XX.XoXo.........", "X..XXXXXXXX.....", "....XooooooX....",
                      "....XooooooX....", "....XooooooX....", "....XXXXXXXX....", "................"}},
    {GX_IDC_SELCOL, {"....oXXXo.......", "....oXXXo.......", "....oXXXo.......", "....oXXXo.......",
                     "oooooXXXooooo...", ".oXXXXXXXXXo....", "..oXXXXXXXo.....", "...oXXXXXo......",
                     "....oXXXo.......", ".....oXo........", "......+.........", "................",
                     "................", "................", "................", "................"}},
    {GX_IDC_SELROW, {"....o...........", "....oo..........", "....oXo.........", "....oXXo........",
                     "ooooXXXXo.......", "XXXXXXXXXo......", "XXXXXXXXXX+.....", "XXXXXXXXXo......",
                     "ooooXXXXo.......", "....oXXo........", "....oXo.........", "....oo..........",
                     "....o...........", "................", "................", "................"}},
    {20208, {"....oXXXXXo.....", "..oXXXoooXXXo...", ".oXXoo...ooXXo..", ".XXXXo.....oXX..",
             "oXooXXo.....oXo.", "XXo.oXXo....oXX.", "XXo..oXX+...oXX.", "XXo...oXXo..oXX.",
             "oXo....oXXo.oXo.", ".XXo....oXXXXX..", ".oXXoo...ooXXo..", "..oXXXoooXXXo...",
             "....oXXXXXo.....", "................", "................", "................"}},
    {GX_IDC_FILLHANDLE, {"......ooo.......", "......oXo.......", "......oXo.......", "......oXo.......",
                         "......oXo.......", "......oXo.......", "oooooooXooooooo.", "oXXXXXX+XXXXXXo.",
                         "oooooooXooooooo.", "......oXo.......", "......oXo.......", "......oXo.......",
                         "......oXo.......", "......oXo.......", "......ooo.......", "................"}},
    // The sheet-tab window's splitter: a double bar with arrows to both sides.
    {30980, {".....oXoXo......", ".....oXoXo......", ".....oXoXo......", "..oX.oXoXo.Xo...",
             ".oXXooXoXooXXo..", "oXXXXXX+XXXXXXo.", ".oXXooXoXooXXo..", "..oX.oXoXo.Xo...",
             ".....oXoXo......", ".....oXoXo......", ".....oXoXo......", "................",
             "................", "................", "................", "................"}},
};
// clang-format on

constexpr int kSize = 32, kRowBytes = kSize / 8;

// The classic cursor resource: the hot spot (two WORDs), then a monochrome bitmap of twice the height, the
// colour (XOR) mask over the transparency (AND) mask.
std::vector<BYTE> MakeCursor(const Picture& p) {
  // The fields follow the standard 40-byte BITMAPINFOHEADER layout. The height is doubled because
  // the XOR mask is stacked over the AND mask. The image size is 2 × 32 × 4 = 256 bytes, and 2
  // palette colours are used.
  struct Header {
    DWORD size;
    LONG width, height;
    WORD planes, bits;
    DWORD compression, imageSize;
    LONG xppm, yppm;
    DWORD used, important;
  } header{40, kSize, 2 * kSize, 1, 1, 0, 2 * kSize * kRowBytes, 0, 0, 2, 0};
  // Each 32-pixel row packs into 4 bytes, and only the top-left 16 × 16 is drawn. An untouched
  // pixel keeps AND 1 and XOR 0, which makes it transparent.
  std::vector<BYTE> xorMask(kSize * kRowBytes, 0), andMask(kSize * kRowBytes, 0xFF);
  // The hot spot stays at 0,0 if a picture has no '+'; if a picture had several, the last one
  // scanned would win.
  WORD hotX = 0, hotY = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // 'X' and '+' both end with AND 0 and XOR 0, which is palette index 0 (black); 'o' also sets
      // the XOR bit, which is palette index 1 (white).
      const char c = p.rows[static_cast<std::size_t>(y)][x];
      if (c == '.') continue;
      // Picture row 0 goes to mask row 31, and row 4 to mask row 27. The rows of the bottom 16
      // mask rows that lie right of the picture stay transparent.
      const int row = kSize - 1 - y;  // bottom-up
      // The leftmost pixel is the byte's high bit: x = 7 gives 0x01 in byte 0, and x = 9 gives
      // 0x40 in byte 1.
      const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
      andMask[static_cast<std::size_t>(row * kRowBytes + x / 8)] &= static_cast<BYTE>(~bit);
      if (c == 'o') xorMask[static_cast<std::size_t>(row * kRowBytes + x / 8)] |= bit;
      // The hot spot is kept in picture coordinates, counted from the top, not in the flipped mask
      // row.
      if (c == '+') hotX = static_cast<WORD>(x), hotY = static_cast<WORD>(y);
    }
  // Hot spot, header, the two-colour palette, then the XOR and AND masks, in one block of its final size.
  const std::size_t masksAt = 4 + sizeof header + 8;
  // With a 40-byte header the masks start at 4 + 40 + 8 = 52, so the block is 52 + 128 + 128 = 308
  // bytes.
  std::vector<BYTE> out(masksAt + xorMask.size() + andMask.size());
  std::memcpy(out.data(), &hotX, 2);
  std::memcpy(out.data() + 2, &hotY, 2);
  std::memcpy(out.data() + 4, &header, sizeof header);
  // These are two 4-byte palette entries: index 0 is black and index 1 is white.
  const BYTE palette[8] = {0, 0, 0, 0, 255, 255, 255, 0};
  std::memcpy(out.data() + 4 + sizeof header, palette, 8);
  std::memcpy(out.data() + masksAt, xorMask.data(), xorMask.size());
  std::memcpy(out.data() + masksAt + xorMask.size(), andMask.data(), andMask.size());
  return out;
}

}  // namespace

namespace gx {

// The byte blocks are built only on the first call and kept as a library object. Every call adds
// each block to the "grid" module again. made[i] is built from kPictures[i], so the index pairs
// each block with its picture's id.
void RegisterGridCursors() {
  static const auto& made = plat::MakeLibraryObject<std::vector<std::vector<BYTE>>>([] {
    std::vector<std::vector<BYTE>> all;
    for (const Picture& p : kPictures) all.push_back(MakeCursor(p));
    return all;
  }());
  HINSTANCE grid = plat::ResourceTable::ModuleHandle("grid");
  // Registration keeps the same order as kPictures, so the ids and the blocks stay matched.
  for (std::size_t i = 0; i < made.size(); ++i)
    plat::ResourceTable::AddResource(grid, RT_CURSOR, MAKEINTRESOURCE(kPictures[i].id), made[i]);
}

// Each call builds a fresh block, including the hot spot, header and palette ahead of the masks.
// An id that no picture carries gives an empty vector and leaves *hotSpot untouched. hotSpot may
// be null.
std::vector<BYTE> CursorMasks(UINT id, POINT* hotSpot) {
  for (const Picture& p : kPictures)
    if (p.id == id) {
      std::vector<BYTE> bytes = MakeCursor(p);
      if (hotSpot) {
        // The first four bytes of the block are the two hot-spot WORDs that MakeCursor wrote. For
        // the fill-handle picture they come back as 7,7.
        WORD x = 0, y = 0;
        std::memcpy(&x, bytes.data(), 2);
        std::memcpy(&y, bytes.data() + 2, 2);
        *hotSpot = POINT{x, y};
      }
      return bytes;
    }
  return {};
}

}  // namespace gx
