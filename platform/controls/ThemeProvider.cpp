/*
 * Routes the uxtheme-style calls at the bottom of the file to one installable ThemeProvider. When
 * none is installed they go to a fallback under which every drawing call fails and no theme is
 * active. The installed pointer is not owned: SetThemeProvider only stores it, and when a library
 * holding the provider's object unloads, the pointer is cleared so later calls reach the fallback.
 * RecordingThemeProvider keeps the opened class names by handle and logs each draw as a line of
 * text.
 */
#include "platform/controls/ThemeProvider.h"

#include <cctype>

#include "platform/base/LibraryUnload.h"

namespace plat {
namespace {

// Opens no theme and fails every call, so callers see no theme at all.
class NotThemed : public ThemeProvider {
 public:
  HTHEME Open(HWND, const std::wstring&) override { return nullptr; }
  HRESULT Close(HTHEME) override { return E_FAIL; }
  HRESULT DrawBackground(HTHEME, HDC, int, int, const RECT&) override { return E_FAIL; }
  HRESULT DrawEdge(HTHEME, HDC, int, int, const RECT&, UINT, UINT) override { return E_FAIL; }
  bool Active() const override { return false; }
};

ThemeProvider*& Installed() {
  static ThemeProvider* provider = nullptr;
  return provider;
}

// A provider whose code lies in an unloading library leaves the controls unthemed.
const bool kTakesBackTheme = detail::AddLibraryTakeBack(detail::TakeBackStage::Tables, [](const LibraryImage& library) {
  // Runs at the Tables stage of a library's unloading; the hook is registered during static
  // initialization through kTakesBackTheme.
  if (library.HoldsObject(Installed())) Installed() = nullptr;
});

}  // namespace

void SetThemeProvider(ThemeProvider* provider) { Installed() = provider; }

ThemeProvider& CurrentThemeProvider() {
  // Made once and never destroyed, so calls made during exit still find a provider.
  static auto& fallback = *new NotThemed;
  return Installed() ? *Installed() : fallback;
}

HTHEME RecordingThemeProvider::Open(HWND, const std::wstring& classList) {
  ++opens;
  std::string name;
  // Keeps the low seven bits of each character and upper-cases them: L"Button" is recorded as
  // "BUTTON".
  for (wchar_t c : classList) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c & 0x7F)));
  open_.push_back(name);
  // The handle is the 1-based position of the name, so the first Open gives 1 and no handle is
  // null.
  return reinterpret_cast<HTHEME>(open_.size());
}

const std::string* RecordingThemeProvider::ClassOf(HTHEME theme) const {
  const auto i = reinterpret_cast<std::uintptr_t>(theme);
  // A closed slot is emptied but never reused, so each handle stays unique and a second Close of
  // it gives E_INVALIDARG.
  return i >= 1 && i <= open_.size() && !open_[i - 1].empty() ? &open_[i - 1] : nullptr;
}

HRESULT RecordingThemeProvider::Close(HTHEME theme) {
  if (!ClassOf(theme)) return E_INVALIDARG;
  ++closes;
  open_[reinterpret_cast<std::uintptr_t>(theme) - 1].clear();
  return S_OK;
}

HRESULT RecordingThemeProvider::DrawBackground(HTHEME theme, HDC, int part, int state, const RECT&) {
  const std::string* cls = ClassOf(theme);
  if (!cls) return E_INVALIDARG;
  log.push_back("background " + *cls + " " + std::to_string(part) + " " + std::to_string(state));
  return S_OK;
}

HRESULT RecordingThemeProvider::DrawEdge(HTHEME theme, HDC, int part, int state, const RECT&, UINT, UINT) {
  const std::string* cls = ClassOf(theme);
  if (!cls) return E_INVALIDARG;
  log.push_back("edge " + *cls + " " + std::to_string(part) + " " + std::to_string(state));
  return S_OK;
}

}  // namespace plat

HTHEME OpenThemeData(HWND hwnd, const wchar_t* classList) {
  return plat::CurrentThemeProvider().Open(hwnd, classList ? classList : L"");
}

HRESULT CloseThemeData(HTHEME theme) { return plat::CurrentThemeProvider().Close(theme); }

HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT*) {
  if (!rect) return E_POINTER;
  return plat::CurrentThemeProvider().DrawBackground(theme, dc, part, state, *rect);
}

HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const RECT* rect, UINT edge, UINT flags,
                      RECT* contentRect) {
  if (!rect) return E_POINTER;
  const HRESULT hr = plat::CurrentThemeProvider().DrawEdge(theme, dc, part, state, *rect, edge, flags);
  // The content rectangle is handed back as the given rectangle, unchanged.
  if (SUCCEEDED(hr) && contentRect) *contentRect = *rect;
  return hr;
}

// Both answers come from the same Active flag of the current provider.
BOOL IsThemeActive() { return plat::CurrentThemeProvider().Active() ? TRUE : FALSE; }
BOOL IsAppThemed() { return plat::CurrentThemeProvider().Active() ? TRUE : FALSE; }
