// The demo's grid on screen with another program's clipboard: xclip puts a text, a 2 MB text and an image
// on the X server's clipboard, and real Ctrl+V keys paste what it offers, or nothing when it offers no
// text, never the grid's own earlier copy. Run by CTest through xvfb-run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "grid/controls/CGXControl.h"
#include "grid/demo/tests/onscreen.h"
#include "platform/base/ProgramLauncher.h"
#include "platform/base/tests/TempDir.h"
#include "platform/window/Clipboard.h"

// The X and SDL libraries keep process-wide state until exit (see the platform's presenter test).
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

// A shell command (xdotool, xclip) while the presenter keeps serving: xclip reads back what we offer.
bool RunServed(plat::SdlPresenter& presenter, const std::string& command) {
  const bool ok = plat::RunCommand(command) == 0;
  onscreen::Serve(presenter);
  return ok;
}

// Another program takes the clipboard with the file's bytes as the given type (xclip stays behind to serve
// them until someone else takes the clipboard).
std::string XclipSets(const std::filesystem::path& file, const char* type) {
  return "xclip -selection clipboard -t '" + std::string(type) + "' -i '" + file.string() + "'";
}

TEST(GridDemo, DesktopClipboardOfAnotherProgramUnderXvfb) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through xvfb-run";
  const char* source = std::getenv("BRIM_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const TempDir temp("brim-desktop-clipboard");
  const std::filesystem::path& dir = temp.Path();
  const std::filesystem::path small = dir / "small.txt", big = dir / "big.txt";
  std::ofstream(small) << "from xclip \xE2\x82\xAC";
  const std::string bigText = "BIG" + std::string(2 * 1024 * 1024, 'x');
  std::ofstream(big) << bigText;
  const std::filesystem::path image = std::filesystem::path(source) / "grid/demo/tests/reference/currency-start.png";
  ASSERT_TRUE(std::filesystem::exists(image));

  HWND main = nullptr;
  CGXGridWnd* g = onscreen::MakeDemoGrid(main, 6, 3);
  ASSERT_NE(g, nullptr);
  g->SetCellValue(1, 1, "VDD_01");
  ShowWindow(main, SW_SHOW);
  SetFocus(g->GridHwnd());
  plat::SdlPresenter presenter("grid demo desktop clipboard");
  ASSERT_TRUE(presenter.IsOpen());
  plat::RunUntilIdle();
  ASSERT_TRUE(brimtest::WaitUntilFocused(presenter));
  auto run = [&](const std::string& command) { return RunServed(presenter, command); };
  auto waitUntil = [&](const std::function<bool()>& condition) { return onscreen::WaitUntil(presenter, condition); };
  auto pasteInto = [&](ROWCOL row, ROWCOL col) {
    g->MoveCurrentCellTo(row, col, GX_UPDATENOW);
    return run(brimtest::Guarded("xdotool key ctrl+v"));
  };

  // Another program's text, before the grid ever copied: offered to paste and pasted, in the cell's 1252.
  ASSERT_TRUE(run(XclipSets(small, "UTF8_STRING")));
  EXPECT_TRUE(waitUntil([&] { return g->CanPaste() != FALSE; }));
  ASSERT_TRUE(pasteInto(2, 1));
  EXPECT_TRUE(waitUntil([&] { return g->GetCellValue(2, 1) == "from xclip \x80"; })) << g->GetCellValue(2, 1);

  // A byte-order mark before another program's text is no part of it, under each type the text may be offered
  // as, on a cell and in its editor: "5" was pasted as "?5" (from a plain string as the mark's three bytes and "5"),
  // and a text offered only as text/plain;charset=utf-8 was not pasted at all.
  const std::filesystem::path marked = dir / "marked.txt";
  std::ofstream(marked) << "\xEF\xBB\xBF" "5";
  ROWCOL row = 1;
  for (const char* type : {"UTF8_STRING", "STRING", "text/plain;charset=utf-8"}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(run(XclipSets(marked, type)));
    EXPECT_TRUE(waitUntil([&] { return g->CanPaste() != FALSE; }));
    ASSERT_TRUE(pasteInto(row, 2));
    EXPECT_TRUE(waitUntil([&] { return g->GetCellValue(row, 2) == "5"; })) << g->GetCellValue(row, 2);
    g->MoveCurrentCellTo(row, 3, GX_UPDATENOW);
    g->ControlOfCurrentCell()->SetEditingState(TRUE);
    ASSERT_TRUE(run(brimtest::Guarded("xdotool key ctrl+v Return")));
    EXPECT_TRUE(waitUntil([&] { return g->GetCellValue(row, 3) == "5"; })) << g->GetCellValue(row, 3);
    ++row;
  }

  // The grid copies a cell: another program reads it from the desktop.
  g->MoveCurrentCellTo(1, 1, GX_UPDATENOW);
  ASSERT_TRUE(run(brimtest::Guarded("xdotool key ctrl+c")));
  const std::filesystem::path out = dir / "out.txt";
  {
    brimtest::BackgroundRun xclip("xclip -selection clipboard -o > '" + out.string() + "'");
    EXPECT_TRUE(xclip.WaitForEnd("xclip", [&] {
      presenter.WaitForEvents(20);
      plat::RunUntilIdle();
    }));
    EXPECT_EQ(xclip.ExitCode(), 0);
  }
  std::ifstream in(out);
  std::string got;
  std::getline(in, got);
  EXPECT_EQ(got.rfind("VDD_01", 0), 0u) << got;

  // An image taken by another program: nothing to paste, and not the grid's earlier copy either.
  ASSERT_TRUE(run(XclipSets(image, "image/png")));
  EXPECT_TRUE(waitUntil([&] { return !g->CanPaste(); }));
  // Down after Ctrl+V: once the current cell has moved, the paste's key has been handled.
  g->MoveCurrentCellTo(3, 1, GX_UPDATENOW);
  ASSERT_TRUE(run(brimtest::Guarded("xdotool key ctrl+v Down")));
  EXPECT_TRUE(waitUntil([&] {
    ROWCOL row = 0, col = 0;
    return g->QueryCurrentCell(&row, &col) && row == 4 && col == 1;
  }));
  EXPECT_EQ(g->GetCellValue(3, 1), "");

  // A 2 MB text (handed over in pieces by the X server's incremental transfer) is pasted whole.
  ASSERT_TRUE(run(XclipSets(big, "UTF8_STRING")));
  EXPECT_TRUE(waitUntil([&] { return g->CanPaste() != FALSE; }));
  ASSERT_TRUE(pasteInto(4, 1));
  EXPECT_TRUE(waitUntil([&] { return g->GetCellValue(4, 1).GetLength() == static_cast<int>(bigText.size()); }))
      << g->GetCellValue(4, 1).GetLength();
  EXPECT_TRUE(g->GetCellValue(4, 1) == CString(bigText.c_str()));

  plat::Clipboard::Instance().Reset();
  DestroyWindow(main);
}

}  // namespace
