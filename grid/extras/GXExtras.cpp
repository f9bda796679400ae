/*
 * Registers the currency cell, the date-time, mask and OLE cells, the sheet-tab window classes and
 * the currency control's button bitmaps with the grid. The bitmaps are built from letter rows
 * through a palette when first needed and kept for the library's lifetime. Strings and bitmaps are
 * added on every call; the creators and registrars only when FirstRegistration accepts this
 * function's address. Two helpers format numbers and set the popup-active flag.
 */
#include "grid/extras/GXExtras.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ButtonBitmap.h"
#include "grid/core/CGXControlFactory.h"
#include "grid/core/CGXGridGlobals.h"
#include "grid/core/CGXStylesMap.h"
#include "grid/core/gxstrings.h"
#include "grid/extras/CGXCurrencyEdit.h"
#include "grid/extras/CGXTabWnd.h"
#include "platform/base/ResourceTable.h"
#include "platform/window/windowapi.h"
#include "platform/base/LibraryObject.h"

namespace {

// Ids and texts added to the grid's string table for the currency cell's format choices, buttons
// and attribute names.
constexpr plat::ResourceTable::StringEntry kStrings[] = {
    {20064, "($1)\n-$1\n$-1\n$1-\n(1$)\n-1$\n1-$\n1$-\n-1 $\n-$ 1\n$ 1-"},
    {20065, "$1\n1$\n$ 1\n1 $\n(1$)"},
    {20124, "Enter"},
    {20125, "Error "},
    {51045, "Currency: Separators"},
    {51046, "Currency: Attributes"},
    {51047, "Currency: Positive Format"},
    {51048, "Currency: Negative Format"},
    {51049, "Currency: Number of decimals"},
    {51050, "Currency: Number of fractional digits "},
    {51051, "Currency: Enable calculator button"},
    {51054, "Currency: Monetary Symbol. "},
};

// The glyphs, in the classic look, as rows of the standard 16-colour palette (see the controls' bitmaps:
// k black, d dark grey, . light grey, w white); the system-colour loader maps the greys to the buttons'.
constexpr std::string_view kKey = "kmeonpt.dRGybfaw";
constexpr RGBQUAD kPalette[16] = {
    {0, 0, 0, 0},     {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0}, {128, 0, 0, 0},   {128, 0, 128, 0},
    {128, 128, 0, 0}, {192, 192, 192, 0}, {128, 128, 128, 0}, {0, 0, 255, 0}, {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},   {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0}};

// A small calculator: its display and three rows of keys.
constexpr std::string_view kCalculatorGlyph[] = {
    "kkkkkkkkk", "kwwwwwwwk", "kwkkkkkwk", "kwwwwwwwk", "kwk.k.kwk",
    "kwwwwwwwk", "kwk.k.kwk", "kwwwwwwwk", "kwk.k.kwk", "kwwwwwwwk", "kkkkkkkkk"};
// The Enter key's return arrow.
constexpr std::string_view kEnterGlyph[] = {
    "........kk", "........kk", "...k....kk", "..kk....kk", ".kkkkkkkkk", "kkkkkkkkkk", ".kkkkkkkk.", "..kk......",
    "...k......"};

// Copies a glyph's rows into the vector form MakePackedDib4 takes.
std::vector<std::string_view> Rows(std::span<const std::string_view> glyph) { return {glyph.begin(), glyph.end()}; }

void RegisterBitmaps() {
  // Built once, on the first call, and kept as library objects so the registered resources stay
  // valid.
  static const auto& calculator =
      plat::MakeLibraryObject<std::vector<BYTE>>(foundation::MakePackedDib4(Rows(kCalculatorGlyph), kKey, kPalette));
  static const auto& enter = plat::MakeLibraryObject<std::vector<BYTE>>(foundation::MakePackedDib4(Rows(kEnterGlyph), kKey, kPalette));
  const HINSTANCE grid = plat::ResourceTable::ModuleHandle("grid");
  plat::ResourceTable::AddResource(grid, RT_BITMAP, MAKEINTRESOURCE(gx::kCurrencyButtonBitmap), calculator);
  plat::ResourceTable::AddResource(grid, RT_BITMAP, MAKEINTRESOURCE(gx::kCalculatorEnterBitmap), enter);
}

}  // namespace

namespace gx {

// Sets the grid-wide popup-active flag, one shared value for every grid.
void SetPopupActive(BOOL active) { CGXGridGlobals::Get().m_bPopupActive = active; }

CString FormatFixed(double value, int digits) {
  // The first call only measures. Example: 3.14159 with 2 digits needs 4 characters, so the buffer
  // holds 5 with the terminator and gets "3.14". A formatting error measures as 0 and gives an
  // empty string.
  const int size = std::snprintf(nullptr, 0, "%.*f", digits, value);
  std::string buffer(static_cast<size_t>(size > 0 ? size : 0) + 1, '\0');
  std::snprintf(buffer.data(), buffer.size(), "%.*f", digits, value);
  return CString(buffer.c_str());
}

}  // namespace gx

void GXRegisterExtras() {
  gx::AddGridStrings(kStrings);
  RegisterBitmaps();
  // The other cell families register here as well, before the check below, so each one runs its
  // own registration on every call.
  GXRegisterDateTimeCells();
  GXRegisterMaskCells();
  GXRegisterOleCells();
  if (!CGXControlFactory::FirstRegistration(reinterpret_cast<const void*>(&GXRegisterExtras))) return;
  CGXControlFactory::RegisterControlCreator(GX_IDS_CTRL_CURRENCY, [](CGXGridCore* g) {
    return static_cast<CGXControl*>(new CGXCurrencyEdit(g, GX_IDS_CTRL_CURRENCY));
  });
  CGXControlFactory::AddUserAttributeRegistrar([](CGXStylesMap& map) { CGXCurrencyEdit::RegisterUserAttributes(&map); });
  // The sheet-tab window and its beam, usable as dialog-template controls.
  CGXControlFactory::AddWndClassRegistrar([](HINSTANCE instance, bool unregister) {
    if (unregister) {
      CGXTabWnd::UnregisterWindowClass(instance);
      CGXTabBeam::UnregisterWindowClass(instance);
    } else {
      CGXTabWnd::RegisterWindowClass(instance);
      CGXTabBeam::RegisterWindowClass(instance);
    }
  });
}
