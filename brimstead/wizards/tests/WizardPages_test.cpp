// The decoupling-analysis wizard's option, target, frequency and finish pages driven through the running wizard by
// clicks and typing: what each page shows for a record, what it stores and when, and how it refuses bad input.
// Pages of the other wizard kinds are shown alone, on a record of that kind.
#include "brimstead/BypassAnalysisData.h"
#include "brimstead/DecouplingAnalysisData.h"
#include "brimstead/DiffViaAnalysisData.h"
#include "brimstead/HostObjectRefs.h"
#include "brimstead/ModelExtractorAnalysisData.h"
#include "brimstead/wizards/ControlText.h"
#include "brimstead/wizards/DWAnalysisSettingsPage.h"
#include "brimstead/wizards/DWAnalysisTypePage.h"
#include "brimstead/wizards/DWCapModelsPage2.h"
#include "brimstead/wizards/DWCustomSettingsPage.h"
#include "brimstead/wizards/DWDebugPage.h"
#include "brimstead/wizards/DWFinishPage.h"
#include "brimstead/wizards/DWFrequencyPage.h"
#include "brimstead/wizards/DWTargetImpedancePage.h"
#include "brimstead/wizards/WizardResources.h"
#include "brimstead/wizards/tests/WizardTestSupport.h"
#include "platform/base/FileFaults.h"
#include "platform/base/IniStore.h"
#include "platform/base/PrivateProfile.h"
#include "platform/controls/winctrl.h"
#include "platform/window/InputRouter.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

using namespace wiztest;
using namespace brimwiz;
namespace fs = std::filesystem;

namespace {

bool Enabled(HWND hwnd) { return IsWindowEnabled(hwnd) != FALSE; }
bool Shown(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }
bool Checked(HWND hwnd) { return ::SendMessage(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }

class WizardPages : public WizardRunTest {
protected:
  HWND Control(int pageId, int id) { return PageControl(pageId, id); }
  // Clicks into the edit, replaces its whole text by typing, and leaves the focus there.
  void TypeInto(HWND edit, const std::string& text) {
    Click(edit);
    ::SendMessage(edit, EM_SETSEL, 0, -1);
    plat::InputRouter::Instance().TypeText(text);
    Pump();
  }
  // The message boxes shown so far with this text.
  static int BoxesSaying(const std::string& text) {
    int count = 0;
    for (const plat::ShownRecord& shown : plat::ShownLog())
      if (shown.request.kind == plat::SystemUiKind::MessageBox && shown.request.text == text)
        ++count;
    return count;
  }
  // The whole text of the edit is selected and it has the focus.
  static void ExpectFocusedAndSelected(HWND edit) {
    EXPECT_EQ(::GetFocus(), edit);
    DWORD from = 0, to = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, static_cast<DWORD>(Text(edit).size()));
  }
  // Answers every stop box (the pages' refusals and the class library's prompts) with OK.
  void AnswerBoxes() { automation.Reply(plat::SystemUiKind::MessageBox, {IDOK, {}, 0}, "", true); }
  // Two supply nets of the board, so that a Quick or Lumped record checks.
  void ChooseNets() {
    auto& record = static_cast<CDecouplingAnalysisData&>(Record());
    CHostCollectionRef nets(record.m_pBoard->GetNets());
    ASSERT_GE(nets.Count(), 2);
    record.m_pNet1 = nets.Item<CHostNet>(0);
    record.m_pNet2 = nets.Item<CHostNet>(1);
  }
};

// Two record values are set against the Easy preset (all nets off, low frequency on), so a shown
// 1,1,1,0 can only come from the preset and not from the record.
TEST_F(WizardPages, EasyShowsThePresetGreyedAndStoresNothingCustomShowsTheRecord) {
  ASSERT_TRUE(api->CreateModeless());
  Record().m_bIncludeAllNets = 0;
  Record().m_bIncludeLowFreqConnections = 1;
  GoTo(CDWCustomSettingsPage::IDD);
  const int boxes[] = {CDWCustomSettingsPage::IDC_ALL_NETS, CDWCustomSettingsPage::IDC_MOUNTING,
                       CDWCustomSettingsPage::IDC_INTER_PLANE, CDWCustomSettingsPage::IDC_LOW_FREQ};
  // Reads the four boxes in the order of boxes[] as 1 or 0, so one vector compare checks them all.
  auto states = [&] {
    std::vector<int> checks;
    for (int id : boxes)
      checks.push_back(Checked(Control(CDWCustomSettingsPage::IDD, id)) ? 1 : 0);
    return checks;
  };
  EXPECT_EQ(states(), (std::vector<int>{1, 1, 1, 0}));
  for (int id : boxes)
    EXPECT_FALSE(Enabled(Control(CDWCustomSettingsPage::IDD, id))) << id;
  EXPECT_FALSE(Shown(Control(CDWCustomSettingsPage::IDD, CDWCustomSettingsPage::IDC_DEFAULT)));
  Click(Next());
  EXPECT_EQ(Record().m_bIncludeAllNets, 0) << "Easy stores nothing";
  EXPECT_EQ(Record().m_bIncludeLowFreqConnections, 1);

  // The first Back returns from the page after the custom page to the custom page, the second to
  // the analysis settings page, as the ASSERT confirms.
  Click(Back());
  Click(Back());
  ASSERT_EQ(ActivePageId(), CDWAnalysisSettingsPage::IDD);
  // The mode reaches the record on the click itself, before any Next, so the custom page shown
  // next already reads Custom.
  Click(Control(CDWAnalysisSettingsPage::IDD, CDWAnalysisSettingsPage::IDC_CUSTOM));
  EXPECT_EQ(Record().m_nMode, 1) << "stored by the click";
  Click(Next());
  // Custom shows the record: all nets 0 and low frequency 1 as set above, mounting and inter-plane
  // from the record's own values.
  EXPECT_EQ(states(), (std::vector<int>{0, 1, 1, 1}));
  for (int id : boxes)
    EXPECT_TRUE(Enabled(Control(CDWCustomSettingsPage::IDD, id))) << id;
  // Mounting starts checked, so this click clears it; the record takes the change only when Next
  // leaves the page.
  Click(Control(CDWCustomSettingsPage::IDD, CDWCustomSettingsPage::IDC_MOUNTING));
  Click(Next());
  EXPECT_EQ(Record().m_bIncludeMounting, 0);
  Click(Back());
  // Default puts the Easy preset back into the boxes while they stay enabled.
  Click(Control(CDWCustomSettingsPage::IDD, CDWCustomSettingsPage::IDC_DEFAULT));
  EXPECT_EQ(states(), (std::vector<int>{1, 1, 1, 0}));
  ExpectMatchesReference(api->GetWizardWindow(), "page-custom");
}

TEST_F(WizardPages, TheAnalysisTypeIsStoredByItsClickAndQuickHidesTheSettingSteps) {
  ASSERT_TRUE(api->CreateModeless());
  GoTo(CDWAnalysisTypePage::IDD);
  // A new wizard opens on a Lumped record, so its radio button is the checked one.
  EXPECT_TRUE(Checked(Control(CDWAnalysisTypePage::IDD, CDWAnalysisTypePage::IDC_LUMPED))) << "the record's type";
  ExpectMatchesReference(api->GetWizardWindow(), "page-analysis-type");
  Click(Control(CDWAnalysisTypePage::IDD, CDWAnalysisTypePage::IDC_QUICK));
  EXPECT_EQ(Record().m_nAnalysisType, AnalysisQuick);
  // Quick hides all four setting steps, which is what lets Next jump straight to the finish page.
  for (WizardStepRole role : {WizardStepRole::TargetImpedance, WizardStepRole::AnalysisSettings,
                              WizardStepRole::CustomSettings, WizardStepRole::FrequencySweep})
    EXPECT_FALSE(Dialog().GetStep(role)->IsVisible()) << static_cast<int>(role);
  Click(Next());
  EXPECT_EQ(ActivePageId(), CDWFinishPage::IDD) << "the hidden steps are skipped";
  // Back skips the hidden steps too and lands on the type page, whose Distributed button is
  // clicked next.
  Click(Back());
  // Choosing Distributed makes the steps visible again, so Next now stops at the target impedance
  // page.
  Click(Control(CDWAnalysisTypePage::IDD, CDWAnalysisTypePage::IDC_DISTRIBUTED));
  EXPECT_EQ(Record().m_nAnalysisType, AnalysisDistributed);
  Click(Next());
  EXPECT_EQ(ActivePageId(), CDWTargetImpedancePage::IDD);
}

// Debug options are turned on before the wizard is created; type and mode go into the record
// before GoTo, so the debug page reads them when it is shown.
class DebugPage : public WizardPages {
protected:
  void Open(int type, int mode) {
    api->EnableDebugOptions();
    ASSERT_TRUE(api->CreateModeless());
    Record().m_nAnalysisType = type;
    Record().m_nMode = mode;
    GoTo(CDWDebugPage::IDD);
  }
  HWND Item(int id) { return Control(CDWDebugPage::IDD, id); }
};

TEST_F(DebugPage, QuickHidesThePreparationBoxesAndNeverChangesTheRecordsFlag) {
  // Set before the wizard is created; a Quick page must leave it at 1 even through Next.
  Record().m_bDRCOnly = 1;
  Open(AnalysisQuick, 1);
  EXPECT_FALSE(Shown(Item(CDWDebugPage::IDC_PREPARATION_ONLY)));
  EXPECT_FALSE(Shown(Item(CDWDebugPage::IDC_SKIP_STITCHING)));
  Click(Next());
  EXPECT_EQ(Record().m_bDRCOnly, 1);
}

TEST_F(DebugPage, TimeDomainClearsAndGreysPassivityAndShowsTheInterval) {
  Open(AnalysisLumped, 1);
  // Force-passivity starts checked and the interval controls start hidden, until time-domain is
  // clicked.
  EXPECT_TRUE(Checked(Item(CDWDebugPage::IDC_FORCE_PASSIVITY)));
  EXPECT_FALSE(Shown(Item(CDWDebugPage::IDC_INTERVAL)));
  // The click clears and greys the passivity box and shows the interval edit, its label, its unit
  // and the viewer box.
  Click(Item(CDWDebugPage::IDC_TIME_DOMAIN));
  EXPECT_FALSE(Checked(Item(CDWDebugPage::IDC_FORCE_PASSIVITY)));
  EXPECT_FALSE(Enabled(Item(CDWDebugPage::IDC_FORCE_PASSIVITY)));
  for (int id : {int{CDWDebugPage::IDC_INTERVAL}, int{CDWDebugPage::IDC_INTERVAL_LABEL},
                 int{CDWDebugPage::IDC_INTERVAL_UNIT}, int{CDWDebugPage::IDC_SHOW_VIEWER}})
    EXPECT_TRUE(Shown(Item(id))) << id;
  ExpectMatchesReference(api->GetWizardWindow(), "page-debug");
  // The typed interval goes into m_dFDTDInterval as 2.5 once Next leaves the page, with m_bUseFDTD
  // set to 1.
  TypeInto(Item(CDWDebugPage::IDC_INTERVAL), "2.5");
  Click(Next());
  EXPECT_EQ(Record().m_bUseFDTD, 1);
  EXPECT_EQ(Record().m_dFDTDInterval, 2.5);
  EXPECT_EQ(Record().m_bForcePassivity, 1) << "kept while time-domain is on";
}

TEST_F(DebugPage, ClearingPreparationOnlyClearsStitchingViasInTheRecordAtOnce) {
  Record().m_bDRCOnly = 1;
  Record().m_bSkipStitchingVias = 1;
  // Distributed in Easy mode: time-domain is greyed, while the stitching box is shown and enabled
  // because preparation-only is on.
  Open(AnalysisDistributed, 0);
  EXPECT_FALSE(Enabled(Item(CDWDebugPage::IDC_TIME_DOMAIN))) << "Easy";
  EXPECT_TRUE(Shown(Item(CDWDebugPage::IDC_SKIP_STITCHING)));
  EXPECT_TRUE(Enabled(Item(CDWDebugPage::IDC_SKIP_STITCHING)));
  // Preparation-only starts checked, so this click clears it; the record changes at once, with no
  // Next, and the stitching box is cleared and greyed.
  Click(Item(CDWDebugPage::IDC_PREPARATION_ONLY));
  EXPECT_EQ(Record().m_bDRCOnly, 0);
  EXPECT_EQ(Record().m_bSkipStitchingVias, 0);
  EXPECT_FALSE(Checked(Item(CDWDebugPage::IDC_SKIP_STITCHING)));
  EXPECT_FALSE(Enabled(Item(CDWDebugPage::IDC_SKIP_STITCHING)));
}

TEST_F(WizardPages, TargetImpedanceIsShownInMilliohmsAndRangeChecked) {
  // Every refusal box below gets OK, so the page's checks can run without a person.
  AnswerBoxes();
  callback.AnswerMayClose(false);
  ASSERT_TRUE(api->CreateModeless());
  GoTo(CDWTargetImpedancePage::IDD);
  HWND edit = Control(CDWTargetImpedancePage::IDD, CDWTargetImpedancePage::IDC_TARGET);
  // The page shows ohms as milliohms: the record's 0.001 ohm reads "1".
  EXPECT_EQ(Text(edit), "1") << "0.001 ohm";
  ExpectMatchesReference(api->GetWizardWindow(), "page-target");
  // 0.0001 milliohm lies below the 0.001 floor, so Next stays on the page with one range box and
  // gives the focus back to the edit.
  TypeInto(edit, "0.0001");
  Click(Next());
  EXPECT_EQ(ActivePageId(), CDWTargetImpedancePage::IDD);
  EXPECT_EQ(BoxesSaying("Please enter a number between 0.001 and 10000."), 1);
  EXPECT_EQ(::GetFocus(), edit);
  // Text that is not a number gets the class library's own box rather than the page's range box.
  TypeInto(edit, "abc");
  Click(Next());
  ASSERT_EQ(BoxesSaying("Please enter a number."), 1);
  EXPECT_EQ(plat::ShownLog().back().request.caption, "Brimstead") << "the class library's box names the module";
  callback.Clear();
  // Escape while the text is invalid adds no line to the callback log.
  Key(VK_ESCAPE);
  EXPECT_TRUE(Lines().empty()) << "no Cancel while the page is invalid";
  // 0.5 milliohm is 0.0005 ohm, the value Next stores.
  TypeInto(edit, "0.5");
  Click(Next());
  EXPECT_EQ(Record().m_dTargetImpedance, 0.0005);
}

// A settings file's numbers that the pages would refuse reach them as the record's defaults, which they accept.
TEST_F(WizardPages, NumbersOfAFileThePagesWouldRefuseShowAsTheDefaults) {
  AnswerBoxes();
  const std::string file = (dir / "bad-numbers.dao").string();
  // Written in binary so the CR LF line ends reach the file as given; Mode=Custom proves the load
  // by giving m_nMode 1.
  std::ofstream(file, std::ios::binary) << "[OPTIONS_DW]\r\nMode=Custom\r\nTargetImpedancee=nan\r\nMinFreq=-1\r\n"
                                           "MaxFreq=inf\r\n";
  ASSERT_TRUE(api->CreateModeless());
  ASSERT_TRUE(api->LoadSettings(file.c_str()));
  // Lets the load's messages run before the record and pages are read.
  Pump();
  ASSERT_EQ(Record().m_nMode, 1) << "the file was loaded";
  GoTo(CDWTargetImpedancePage::IDD);
  EXPECT_EQ(Text(Control(CDWTargetImpedancePage::IDD, CDWTargetImpedancePage::IDC_TARGET)), "1");
  GoTo(CDWFrequencyPage::IDD);
  // MinFreq=-1 and MaxFreq=inf from the file do not appear; the pages show the record's 1 MHz and
  // 300 MHz.
  EXPECT_EQ(Text(Control(CDWFrequencyPage::IDD, CDWFrequencyPage::IDC_MIN)), "1");
  EXPECT_EQ(Text(Control(CDWFrequencyPage::IDD, CDWFrequencyPage::IDC_MAX)), "300");
  // No range box was needed, since the pages show only values they accept.
  EXPECT_EQ(BoxesSaying("Please enter a number between 0.001 and 10000."), 0);
}

// The calculator on the target page: its pages in order, the result after going back, Cancel changes nothing.
TEST_F(WizardPages, TheCalculatorRecomputesAfterBackAndItsCancelLeavesTheTargetPageAsItWas) {
  ASSERT_TRUE(api->CreateModeless());
  GoTo(CDWTargetImpedancePage::IDD);
  HWND edit = Control(CDWTargetImpedancePage::IDD, CDWTargetImpedancePage::IDC_TARGET);
  // While the calculator is open it is the active window, so its buttons and pages are looked up
  // from there.
  auto sheet = [] { return ::GetActiveWindow(); };
  auto press = [&](int id) { Click(::GetDlgItem(sheet(), id)); };
  // Walks the sheet's child pages and returns the id's control from the first page that is shown,
  // passing over hidden pages that hold the same id.
  auto pageItem = [&](int id) {
    HWND page = ::GetWindow(sheet(), GW_CHILD);
    for (; page; page = ::GetWindow(page, GW_HWNDNEXT))
      if (HWND item = ::GetDlgItem(page, id); item && Shown(page))
        return item;
    return HWND{};
  };
  std::string result;
  // The steps are queued before the click that opens the calculator and run while it is open;
  // result is read only after that click returns.
  automation.Then([&] {
    EXPECT_EQ(Text(sheet()), "Target-Z Wizard - Specify Peak Transient Current");
    EXPECT_EQ(Text(pageItem(1156)), "1");
    press(ID_WIZNEXT);
    EXPECT_EQ(Text(sheet()), "Target-Z Wizard - Specify Supply Voltage and Max Ripple");
    press(ID_WIZNEXT);
    EXPECT_EQ(Text(pageItem(1155)), "90");
    ExpectMatchesReference(sheet(), "targetz-finish");
    // Going back, changing one value to 0.1 and going forward again must recompute the result
    // instead of keeping the 90 shown before.
    press(ID_WIZBACK);
    ::SetWindowText(pageItem(1153), "0.1");
    press(ID_WIZNEXT);
    result = Text(pageItem(1155));
    press(IDCANCEL);
  });
  Click(Control(CDWTargetImpedancePage::IDD, CDWTargetImpedancePage::IDC_CALCULATOR));
  // The result is in milliohms: 0.1 × 0.05 / 1 = 0.005 ohm shows as "5".
  EXPECT_EQ(result, "5") << "0.1 V x 5 % / 1 A";
  EXPECT_EQ(Text(edit), "1") << "a cancelled calculator leaves the page's value";

  // A current of 0 is refused by the range check; 100 A, 0.1 V and 0.1 % give 1e-6 ohm.
  automation.Reply(plat::SystemUiKind::MessageBox, {IDOK, {}, 0}, "Please enter a number between 1e-06 and 100.");
  automation.Then([&] {
    ::SetWindowText(pageItem(1156), "0");
    press(ID_WIZNEXT);
    // The title is unchanged, so the refused current kept the calculator on its first page.
    EXPECT_EQ(Text(sheet()), "Target-Z Wizard - Specify Peak Transient Current");
    ::SetWindowText(pageItem(1156), "100");
    press(ID_WIZNEXT);
    ::SetWindowText(pageItem(1153), "0.1");
    ::SetWindowText(pageItem(1154), "0.1");
    press(ID_WIZNEXT);
    // 0.1 × 0.001 / 100 = 1e-6 ohm, which shows as 0.001 milliohm.
    EXPECT_EQ(Text(pageItem(1155)), "0.001");
    press(ID_WIZFINISH);
  });
  Click(Control(CDWTargetImpedancePage::IDD, CDWTargetImpedancePage::IDC_CALCULATOR));
  // Finish copies the calculator's result into the page's edit.
  EXPECT_EQ(Text(edit), "0.001");
  Click(Next());
  // DOUBLE_EQ allows for the rounding when 0.001 milliohm is converted to ohms.
  EXPECT_DOUBLE_EQ(Record().m_dTargetImpedance, 1e-6);
}

// A value typed and not yet stored survives a calculator the user cancels (with Escape or its Cancel): the edit keeps
// it, and leaving the page stores it.
TEST_F(WizardPages, ACancelledCalculatorKeepsTheTargetTheUserTyped) {
  ASSERT_TRUE(api->CreateModeless());
  GoTo(CDWTargetImpedancePage::IDD);
  HWND edit = Control(CDWTargetImpedancePage::IDD, CDWTargetImpedancePage::IDC_TARGET);
  // The typed 7 is only in the edit; the record still holds the old target.
  TypeInto(edit, "7");
  // Presses the calculator's Cancel once it has opened.
  automation.Then([] { Click(::GetDlgItem(::GetActiveWindow(), IDCANCEL)); });
  Click(Control(CDWTargetImpedancePage::IDD, CDWTargetImpedancePage::IDC_CALCULATOR));
  EXPECT_EQ(Text(edit), "7");
  Click(Next());
  EXPECT_NE(ActivePageId(), CDWTargetImpedancePage::IDD);
  // 7 milliohm is 0.007 ohm, stored only when Next leaves the page.
  EXPECT_DOUBLE_EQ(Record().m_dTargetImpedance, 0.007);
}

class FrequencyPage : public WizardPages {
protected:
  void Open(int mode) {
    // Boxes are answered before the wizard exists, so each refusal on this page returns at once;
    // the mode is set before GoTo so the page opens in it.
    AnswerBoxes();
    ASSERT_TRUE(api->CreateModeless());
    Record().m_nMode = mode;
    GoTo(CDWFrequencyPage::IDD);
  }
  HWND Item(int id) { return Control(CDWFrequencyPage::IDD, id); }
};

TEST_F(FrequencyPage, TheMinimumAndMaximumAreCheckedOnceWhenTheirEditLosesTheFocus) {
  Open(0);
  HWND min = Item(CDWFrequencyPage::IDC_MIN), max = Item(CDWFrequencyPage::IDC_MAX);
  // The record holds 1e6 Hz and 3e8 Hz, which show as 1 MHz and 300 MHz.
  EXPECT_EQ(Text(min), "1");
  EXPECT_EQ(Text(max), "300");
  ExpectMatchesReference(api->GetWizardWindow(), "page-frequency");
  // 0.0009 MHz is below the 0.001 MHz floor; Tab takes the focus out of the edit, which runs the
  // check.
  TypeInto(min, "0.0009");
  Key(VK_TAB);
  EXPECT_EQ(BoxesSaying("Enter minimum frequency 0.001 MHz or greater"), 1) << "one check, never a nested one";
  // After the refusal the focus is back in the edit with all of its text selected, ready to be
  // typed over.
  ExpectFocusedAndSelected(min);
  // A refused minimum leaves the record's 1 MHz in place.
  EXPECT_EQ(Record().m_dMinFreq, 1e6);
  TypeInto(min, "0.001");
  Key(VK_TAB);
  // 0.001 MHz is 1e3 Hz.
  EXPECT_EQ(Record().m_dMinFreq, 1e3) << "exactly 0.001 MHz passes";
  // A maximum equal to the minimum is not greater than it, so it is refused as well.
  TypeInto(max, "0.001");
  Key(VK_TAB);
  EXPECT_EQ(BoxesSaying("Enter maximum frequency greater the minumum"), 1);
  ExpectFocusedAndSelected(max);
  // Next runs the maximum check again, which adds a second box with the same text.
  Click(Next());
  EXPECT_EQ(ActivePageId(), CDWFrequencyPage::IDD);
  EXPECT_EQ(BoxesSaying("Enter maximum frequency greater the minumum"), 2);
}

// A maximum whose hertz would overflow (1e305 MHz) is refused: the record never holds an infinite sweep, which the
// page would then show as "inf" and refuse to leave; the largest accepted maximum comes back as typed.
TEST_F(FrequencyPage, AMaximumBeyondWhatHertzCanHoldIsRefused) {
  Open(0);
  HWND max = Item(CDWFrequencyPage::IDC_MAX);
  // 1e305 MHz is 1e311 Hz, more than a double can hold (about 1.8e308).
  TypeInto(max, "1e305");
  Click(Next());
  EXPECT_EQ(ActivePageId(), CDWFrequencyPage::IDD);
  EXPECT_EQ(BoxesSaying("Enter maximum frequency 1e+300 MHz or less"), 1);
  ExpectFocusedAndSelected(max);
  // The refused value leaves the record's 3e8 Hz.
  EXPECT_EQ(Record().m_dMaxFreq, 3e8);
  // 1e300 MHz is 1e306 Hz, which still fits, so Next moves on.
  TypeInto(max, "1e300");
  Click(Next());
  EXPECT_NE(ActivePageId(), CDWFrequencyPage::IDD);
  EXPECT_EQ(Record().m_dMaxFreq, 1e306);
  Click(Back());
  // Going back shows the stored 1e306 Hz as 1e+300 MHz.
  EXPECT_EQ(Text(max), "1e+300");
}

TEST_F(FrequencyPage, EasyShowsFiftyGreyedSamplesAndStoresOnlyTheFrequencies) {
  // A count and sweep mode other than the Easy preset, so the shown 50 can only come from the
  // preset.
  Record().m_nNonAdaptiveFreqNumber = 70;
  Record().m_nFreqSweepMode = SweepLinear;
  Open(0);
  HWND samples = Item(CDWFrequencyPage::IDC_SAMPLES);
  EXPECT_EQ(Text(samples), "50");
  EXPECT_FALSE(Enabled(samples));
  EXPECT_FALSE(Enabled(Item(CDWFrequencyPage::IDC_LINEAR)));
  EXPECT_TRUE(Enabled(Item(CDWFrequencyPage::IDC_MAX)));
  // 500 MHz is 5e8 Hz; only the frequencies are stored in Easy, while the record keeps 70 and
  // Linear.
  TypeInto(Item(CDWFrequencyPage::IDC_MAX), "500");
  Click(Next());
  EXPECT_EQ(Record().m_dMaxFreq, 5e8);
  EXPECT_EQ(Record().m_nFreqSweepMode, SweepLinear);
  EXPECT_EQ(Record().m_nNonAdaptiveFreqNumber, 70);
}

TEST_F(FrequencyPage, SampleCountsStayApartAndARefusedCountOrFrequencyStoresNothing) {
  // Adaptive and fixed sweeps keep separate counts, 40 and 70 here.
  Record().m_nMaxAdaptiveFreqNumber = 40;
  Record().m_nNonAdaptiveFreqNumber = 70;
  Open(1);
  HWND samples = Item(CDWFrequencyPage::IDC_SAMPLES);
  EXPECT_EQ(Text(samples), "40");
  EXPECT_EQ(Text(Item(CDWFrequencyPage::IDC_SAMPLES_LABEL)), CDWFrequencyPage::AdaptiveSamplesLabel);
  // 41 is typed into the adaptive count, then Linear puts the fixed count 70 and its own label in
  // the same edit and hides the accuracy control.
  TypeInto(samples, "41");
  Click(Item(CDWFrequencyPage::IDC_LINEAR));
  EXPECT_EQ(Text(samples), "70");
  EXPECT_EQ(Text(Item(CDWFrequencyPage::IDC_SAMPLES_LABEL)), CDWFrequencyPage::SamplesLabel);
  EXPECT_FALSE(Shown(Item(CDWFrequencyPage::IDC_ACCURACY)));
  Click(Item(CDWFrequencyPage::IDC_ADAPTIVE));
  EXPECT_EQ(Text(samples), "41") << "the adaptive count was kept when switching away";
  Click(Item(CDWFrequencyPage::IDC_LINEAR));

  // 10000 is one above the 9999 limit.
  TypeInto(samples, "10000");
  Click(Next());
  EXPECT_EQ(BoxesSaying("Enter number of samples between 0 and 9999"), 1);
  ExpectFocusedAndSelected(samples);
  EXPECT_EQ(Record().m_nFreqSweepMode, SweepAdaptive) << "the mode is not stored while the count is refused";
  // Back to Adaptive, where a negative count gets a box of its own.
  Click(Item(CDWFrequencyPage::IDC_ADAPTIVE));
  TypeInto(samples, "-1");
  Click(Next());
  EXPECT_EQ(BoxesSaying("Enter 0 to use default number of sweeps"), 1);

  // A refused frequency: neither mode nor count is stored (the adaptive count alone, by the switch of modes), nor the
  // frequencies.
  TypeInto(samples, "0");
  // This switch stores the typed adaptive 0; the logarithmic mode waits for Next.
  Click(Item(CDWFrequencyPage::IDC_LOGARITHMIC));
  // The maximum is set without the focus passing through its edit, so that only the page's validation checks it.
  ::SetWindowText(Item(CDWFrequencyPage::IDC_MAX), "0.5");
  // 9999 is the largest count the page accepts.
  TypeInto(samples, "9999");
  // The 0.5 MHz maximum is below the 1 MHz minimum, so Next is refused and nothing else from the
  // page is stored.
  Click(Next());
  EXPECT_EQ(ActivePageId(), CDWFrequencyPage::IDD);
  EXPECT_EQ(Record().m_nFreqSweepMode, SweepAdaptive);
  EXPECT_EQ(Record().m_nNonAdaptiveFreqNumber, 70);
  EXPECT_EQ(Record().m_nMaxAdaptiveFreqNumber, 0);
  EXPECT_EQ(Record().m_dMaxFreq, 3e8);
  // 600 MHz is 6e8 Hz; this time Next stores the mode, the count of 9999 and the maximum, and
  // reaches the finish page.
  TypeInto(Item(CDWFrequencyPage::IDC_MAX), "600");
  Click(Next());
  EXPECT_EQ(ActivePageId(), CDWFinishPage::IDD);
  EXPECT_EQ(Record().m_nFreqSweepMode, SweepLogarithmic);
  EXPECT_EQ(Record().m_nNonAdaptiveFreqNumber, 9999);
  EXPECT_EQ(Record().m_dMaxFreq, 6e8);
}

// Default after both numbers were typed (and stored by the focus loss's check) shows and stores both defaults.
TEST_F(FrequencyPage, DefaultAfterTypingBothNumbersResetsBoth) {
  Open(1);
  HWND min = Item(CDWFrequencyPage::IDC_MIN), max = Item(CDWFrequencyPage::IDC_MAX);
  // Typing into the maximum takes the focus from the minimum, which checks and stores 5 MHz; Tab
  // then checks and stores 500 MHz.
  TypeInto(min, "5");
  TypeInto(max, "500");
  Key(VK_TAB);
  ASSERT_EQ(Record().m_dMinFreq, 5e6);
  ASSERT_EQ(Record().m_dMaxFreq, 5e8);
  // Default resets both edits to 1 and 300 MHz, and Next stores 1e6 and 3e8 Hz over the values
  // stored before.
  Click(Item(CDWFrequencyPage::IDC_DEFAULT));
  EXPECT_EQ(Text(min), "1");
  EXPECT_EQ(Text(max), "300");
  Click(Next());
  EXPECT_NE(ActivePageId(), CDWFrequencyPage::IDD);
  EXPECT_EQ(Record().m_dMinFreq, 1e6);
  EXPECT_EQ(Record().m_dMaxFreq, 3e8);
}

// Reads the file in binary, so CR LF line ends come back byte for byte; a file that cannot be
// opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FinishPage : public WizardPages {
protected:
  HWND Item(int id) { return Control(CDWFinishPage::IDD, id); }
  // The type and the nets are set after the wizard exists and before GoTo, so the record passes
  // its check and the finish page shows it as Quick.
  void OpenQuick() {
    ASSERT_TRUE(api->CreateModeless());
    Record().m_nAnalysisType = AnalysisQuick;
    ChooseNets();
    GoTo(CDWFinishPage::IDD);
  }
  // The record's path for the DRC spreadsheet report.
  std::string Spreadsheet() { return Record().m_DRCReportFile.GetString(); }
};

TEST_F(FinishPage, TheReportIsOfferedForAQuickAnalysisAndItsFormatSetsTheExtension) {
  OpenQuick();
  EXPECT_FALSE(Enabled(Item(CDWFinishPage::IDC_AUTO_NAME))) << "a Quick analysis writes no output file";
  EXPECT_EQ(Text(Item(CDWFinishPage::IDC_OUTPUT)), "");
  EXPECT_TRUE(Checked(Item(CDWFinishPage::IDC_SPREADSHEET)));
  EXPECT_TRUE(Checked(Item(CDWFinishPage::IDC_XLS)));
  // The report is on by default in the xls format, and the shown name carries the .xls extension.
  EXPECT_EQ(Text(Item(CDWFinishPage::IDC_SPREADSHEET_PATH)), "demo8.xls");
  ExpectMatchesReference(api->GetWizardWindow(), "page-finish");
  // Choosing CSV stores the format at once and changes the shown extension to .csv.
  Click(Item(CDWFinishPage::IDC_CSV));
  EXPECT_EQ(Record().m_nDRCReportMode, DRCReportCSV);
  EXPECT_EQ(Text(Item(CDWFinishPage::IDC_SPREADSHEET_PATH)), "demo8.csv");
  // The dialog answers with a name that has no extension.
  automation.Reply(plat::SystemUiKind::FileOpen, {IDOK, (dir / "report").string(), 0});
  Click(Item(CDWFinishPage::IDC_SPREADSHEET_BROWSE));
  // For CSV the dialog offers only CSV files and all files; a tab separates each filter's label
  // from its pattern.
  EXPECT_EQ(plat::ShownLog().back().request.buttons,
            (std::vector<std::string>{"Comma-separated Files (*.csv)\t*.csv", "All files (*.*)\t*.*"}));
  EXPECT_EQ(Spreadsheet(), (dir / "report.csv").string()) << "the default extension \".csv\" adds one dot";
  // Turning the report off stores DRCNoReport, blanks the path and greys the format buttons.
  Click(Item(CDWFinishPage::IDC_SPREADSHEET));
  EXPECT_EQ(Record().m_nDRCReportMode, DRCNoReport);
  EXPECT_EQ(Text(Item(CDWFinishPage::IDC_SPREADSHEET_PATH)), "");
  EXPECT_FALSE(Enabled(Item(CDWFinishPage::IDC_CSV)));
  Click(Item(CDWFinishPage::IDC_SPREADSHEET));
  EXPECT_EQ(Record().m_nDRCReportMode, DRCReportCSV) << "the format chosen before";

  // With Quick, the page before the finish page is the type page.
  Click(Back());
  Click(Control(CDWAnalysisTypePage::IDD, CDWAnalysisTypePage::IDC_LUMPED));
  GoTo(CDWFinishPage::IDD);
  // The loop visits IDC_SPREADSHEET, then jumps to IDC_XLS and counts up to
  // IDC_SPREADSHEET_BROWSE; for a Lumped analysis every one of them is shown but greyed.
  for (int id = CDWFinishPage::IDC_SPREADSHEET; id <= CDWFinishPage::IDC_SPREADSHEET_BROWSE;
       id = id == CDWFinishPage::IDC_SPREADSHEET ? CDWFinishPage::IDC_XLS : id + 1) {
    EXPECT_TRUE(Shown(Item(id))) << id;
    EXPECT_FALSE(Enabled(Item(id))) << id;
  }
  EXPECT_FALSE(Checked(Item(CDWFinishPage::IDC_SPREADSHEET)));
  EXPECT_EQ(Text(Item(CDWFinishPage::IDC_SPREADSHEET_PATH)), "");
  EXPECT_TRUE(Checked(Item(CDWFinishPage::IDC_AUTO_NAME)));
  // A Lumped analysis names its output automatically, and the name carries the .z1p extension.
  EXPECT_EQ(Text(Item(CDWFinishPage::IDC_OUTPUT)), "demo8_.z1p");
  EXPECT_FALSE(Enabled(Item(CDWFinishPage::IDC_OUTPUT_BROWSE))) << "automatic naming";
}

TEST_F(FinishPage, TheOutputDialogFiltersByTheOutputExtension) {
  ASSERT_TRUE(api->CreateModeless());
  GoTo(CDWFinishPage::IDD);
  // Turning automatic naming off is stored at once and enables the output browse button.
  Click(Item(CDWFinishPage::IDC_AUTO_NAME));
  EXPECT_EQ(Record().m_nAutoGenerateOutputFileName, 0);
  ASSERT_TRUE(Enabled(Item(CDWFinishPage::IDC_OUTPUT_BROWSE)));
  const std::string chosen = (dir / "result.z1p").string();
  automation.Reply(plat::SystemUiKind::FileSave, {IDOK, chosen, 0});
  Click(Item(CDWFinishPage::IDC_OUTPUT_BROWSE));
  const plat::SystemRequest& request = plat::ShownLog().back().request;
  EXPECT_EQ(request.buttons, (std::vector<std::string>{"Touchstone files (*.z*)\t*.z*", "(*.z1p) - files\t*.z1p",
                                                       "All files (*.*)\t*.*"}));
  // The save dialog hides the read-only box and asks before it overwrites a file.
  EXPECT_EQ(request.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
  EXPECT_STREQ(Record().m_OutputFileName, chosen.c_str());
  // The record holds the full path, while the edit shows only the file name.
  EXPECT_EQ(Text(Item(CDWFinishPage::IDC_OUTPUT)), "result.z1p");

  // OutputFilter's kind and extension give a '|'-separated filter string that ends with "||": a
  // single entry when the extension is .z1p, otherwise a family entry followed by one for the
  // extension itself.
  struct Case {
    int kind;
    const char* extension;
    const char* filter;
  } cases[] = {
      {1, "", "Touchstone files (*.z*)|*.z*|(*) - files|*|All files (*.*)|*.*||"},
      {2, ".z1p", "Touchstone files (*.z1p)|*.z1p|All files (*.*)|*.*||"},
      {3, ".s2p", "Touchstone files (*.s*)|*.s*|(*.s2p) - files|*.s2p|All files (*.*)|*.*||"},
      {4, ".s4p", "Touchstone files (*.s*)|*.s*|(*.s4p) - files|*.s4p|All files (*.*)|*.*||"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(CDWFinishPage::OutputFilter(c.kind, c.extension), c.filter) << c.kind;
}

// The output and report names reach the host and a settings line: a name chosen with a control character in it
// (a file name may hold a tab here) is refused as the page is left, with a box, and the page stays.
TEST_F(FinishPage, AnOutputOrReportNameWithAControlCharacterIsRefused) {
  ASSERT_TRUE(api->CreateModeless());
  automation.Reply(plat::SystemUiKind::MessageBox, {IDOK, {}, 0}, "control character", true);
  // Leaves the finish page after choosing `file` with the browse button `browse`; answers the box shown, if any.
  const auto chooseAndLeave = [&](int browse, plat::SystemUiKind kind, const char* file) {
    automation.Reply(kind, {IDOK, (dir / file).string(), 0});
    Click(Item(browse));
    plat::ClearShownLog();
    Click(Back());
    return plat::ShownLog().empty() ? std::string() : plat::ShownLog().back().request.text;
  };
  GoTo(CDWFinishPage::IDD);
  // Automatic naming is turned off so the output browse button can be used.
  Click(Item(CDWFinishPage::IDC_AUTO_NAME));
  const std::string output =
      chooseAndLeave(CDWFinishPage::IDC_OUTPUT_BROWSE, plat::SystemUiKind::FileSave, "res\tult.z1p");
  // rfind at position 0 tests that the message starts with this prefix.
  EXPECT_EQ(output.rfind("The output file name \"", 0), 0u) << output;
  // The box shows the tab as the two characters backslash and t, so the name stays readable on one
  // line.
  EXPECT_NE(output.find("res\\tult.z1p\" holds a control character"), std::string::npos) << output;
  EXPECT_EQ(ActivePageId(), CDWFinishPage::IDD);
  EXPECT_EQ(chooseAndLeave(CDWFinishPage::IDC_OUTPUT_BROWSE, plat::SystemUiKind::FileSave, "result.z1p"), "");
  EXPECT_NE(ActivePageId(), CDWFinishPage::IDD);

  // Quick with two nets turns the report on, so its browse button can be used when the page is
  // shown again.
  Record().m_nAnalysisType = AnalysisQuick;
  ChooseNets();
  GoTo(CDWFinishPage::IDD);
  const std::string report =
      chooseAndLeave(CDWFinishPage::IDC_SPREADSHEET_BROWSE, plat::SystemUiKind::FileOpen, "rep\tort.xls");
  EXPECT_EQ(report.rfind("The DRC spreadsheet file name \"", 0), 0u) << report;
  EXPECT_EQ(ActivePageId(), CDWFinishPage::IDD);
}

TEST_F(FinishPage, TheOldSpreadsheetIsDeletedOnlyJustBeforeTheRun) {
  ASSERT_TRUE(api->CreateModeless());
  Record().m_nAnalysisType = AnalysisQuick;
  ChooseNets();
  // An empty list from Check means the record is complete, so Finish can run.
  ASSERT_TRUE(Record().Check(nullptr).empty());
  const std::string sheet = Spreadsheet();
  std::ofstream(sheet) << "old report\n";
  // Finish clicked on the first page, before the finish page was ever shown.
  Click(Finish());
  EXPECT_TRUE(fs::exists(sheet)) << "a Finish before the finish page was shown deletes nothing";
  EXPECT_EQ(Lines().back(), "Notify 4 1");
  GoTo(CDWFinishPage::IDD);
  Click(Back());
  EXPECT_TRUE(fs::exists(sheet)) << "going Back keeps the user's file";
  callback.Clear();
  // On the finish page, Finish deletes the old report before Run reaches the host, as the callback
  // lines' order shows.
  Click(Finish());
  EXPECT_FALSE(fs::exists(sheet));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Run", "Notify 4 1"}));

  // A report that is not asked for any more is not deleted.
  std::ofstream(sheet) << "old report\n";
  Click(Back());
  GoTo(CDWFinishPage::IDD);
  // Unchecking turns the report off, so this Finish runs without deleting the file.
  Click(Item(CDWFinishPage::IDC_SPREADSHEET));
  Click(Finish());
  EXPECT_TRUE(fs::exists(sheet));
}

TEST_F(FinishPage, ASpreadsheetThatCannotBeReplacedKeepsThePage) {
  AnswerBoxes();
  OpenQuick();
  const std::string sheet = Spreadsheet();
  std::ofstream(sheet) << "old report\n";
  // Read-only, so the old report cannot be replaced.
  ASSERT_EQ(::chmod(sheet.c_str(), 0444), 0);
  callback.Clear();
  Click(Finish());
  EXPECT_EQ(BoxesSaying("File \"" + sheet +
                        "\" can't be owerriten.\nPlease, specify another file name for DRC spreadsheet."),
            1);
  // The refusal puts the focus in the report path edit so the user can type another name.
  EXPECT_EQ(::GetFocus(), Item(CDWFinishPage::IDC_SPREADSHEET_PATH));
  EXPECT_TRUE(Lines().empty()) << "no Run";
  // Back is refused too, and the page stays.
  Click(Back());
  EXPECT_EQ(ActivePageId(), CDWFinishPage::IDD);
  EXPECT_TRUE(fs::exists(sheet));
  ::chmod(sheet.c_str(), 0644);
}

// A report path that can never take the report is refused with the same box before anything reaches the host: a
// folder, a path in a missing folder, a file in a folder where it cannot be deleted. "Save && Close" refuses it as
// Finish does: the wizard stays open, saves nothing and does not ask the host. Finish on another page shows the
// finish page with the box.
TEST_F(FinishPage, AReportPathThatCannotTakeTheReportKeepsThePage) {
  AnswerBoxes();
  OpenQuick();
  const std::string settings = (dir / "s.dao").string();
  Record().m_SettingsPath = settings.c_str();
  // With settings saving on, the Cancel button closes after saving; "&&" shows a single "&" in a
  // button label.
  Click(Item(CDWFinishPage::IDC_SAVE_SETTINGS));
  ASSERT_EQ(Text(Cancel()), "Save && Close");
  const std::string folder = (dir / "reports").string();
  fs::create_directory(folder);
  const std::string inFolder = folder + "/report.xls";
  std::ofstream(inFolder) << "old report\n";
  struct Case {
    const char* name;
    std::string path;
    plat::FileFaultHook faults;
  } cases[] = {
      {"a folder", folder, nullptr},
      {"a missing folder", (dir / "missing" / "report.xls").string(), nullptr},
      {"a read-only folder", inFolder, plat::ReadOnlyFolderFaults(folder)},
      {"a drive's current folder", "x:.", nullptr},
      {"a bare drive, which is its current folder", "x:", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scope installs this case's file hook only for one pass of the loop.
    plat::FileFaultScope faults(c.faults);
    Record().m_DRCReportFile = c.path.c_str();
    const std::string refusal =
        "File \"" + c.path + "\" can't be owerriten.\nPlease, specify another file name for DRC spreadsheet.";
    callback.Clear();
    Click(Finish());
    EXPECT_EQ(BoxesSaying(refusal), 1);
    EXPECT_EQ(::GetFocus(), Item(CDWFinishPage::IDC_SPREADSHEET_PATH));
    EXPECT_TRUE(Lines().empty()) << "no Run";
    // "Save && Close" runs the same check, which shows the box a second time and leaves the wizard
    // open.
    Click(Cancel());
    EXPECT_EQ(BoxesSaying(refusal), 2);
    ASSERT_NE(api->GetWizardWindow(), nullptr) << "the wizard stays open";
    EXPECT_TRUE(Lines().empty()) << "the host is not asked to close";
    EXPECT_EQ(ActivePageId(), CDWFinishPage::IDD);
    // Finish on another page, the path come from elsewhere (a settings file loaded): the finish page says why.
    Record().m_DRCReportFile = (dir / "new.xls").string().c_str();
    Click(Back());
    ASSERT_NE(ActivePageId(), CDWFinishPage::IDD);
    Record().m_DRCReportFile = c.path.c_str();
    // Finish from another page returns to the finish page, shows the third box and puts the focus
    // on the path.
    Click(Finish());
    EXPECT_EQ(BoxesSaying(refusal), 3);
    EXPECT_EQ(ActivePageId(), CDWFinishPage::IDD);
    EXPECT_EQ(::GetFocus(), Item(CDWFinishPage::IDC_SPREADSHEET_PATH));
    EXPECT_TRUE(Lines().empty()) << "no Run";
  }
  // Every close in the loop was refused, so the settings file was never written.
  EXPECT_FALSE(fs::exists(settings)) << "no close saved the refused report path";
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::exists(inFolder));
  // A new file in an existing folder is fine.
  Record().m_DRCReportFile = (dir / "new.xls").string().c_str();
  callback.Clear();
  Click(Finish());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Run", "Notify 4 1"}));
}

// A settings file that cannot be written: the user sees the file and the reason, the wizard stays on its page, and
// neither Run nor the close goes ahead. Permission bits stop no write for a privileged user: the read-only cases go
// through the file layer's fault seam.
TEST_F(FinishPage, AFailedSaveIsShownAndNeitherRunsNorCloses) {
  AnswerBoxes();
  OpenQuick();
  // Saving is turned on, which makes Finish save before it runs.
  Click(Item(CDWFinishPage::IDC_SAVE_SETTINGS));
  ASSERT_EQ(Record().m_bSaveSettings, 1);
  ASSERT_EQ(Text(Finish()), "Save && Run");
  const std::string folder = (dir / "settings").string();
  fs::create_directory(folder);
  const std::string file = folder + "/s.dao";
  std::ofstream(file) << "[HEADER]\r\nFileVersion=1.0\r\n";
  // A file the save's keys and its CR LF line ends would make larger than a read takes; its LF lines are within it.
  const std::string large = folder + "/large.dao";
  std::string lines = "[USER]\n";
  // Each line is about 1010 bytes ("Key", its number, "=", 1000 characters and LF); the loop stops
  // with less than 2000 bytes left below the read limit.
  while (lines.size() + 2000 < plat::IniStore::kMaxFileBytes)
    lines += "Key" + std::to_string(lines.size()) + "=" + std::string(1000, 'v') + "\n";
  std::ofstream(large, std::ios::binary) << lines;
  // Another program writes the file anew between the save's read and its rename.
  const plat::FileFaultHook writtenMeanwhile = [file](plat::FileStep step, const std::string&) {
    if (step == plat::FileStep::Replace) {
      std::ofstream(file + ".other") << "[HEADER]\r\nFileVersion=1.0\r\n";
      fs::rename(file + ".other", file);
    }
    return 0;
  };
  struct Case {
    const char* name;
    std::string path;
    plat::FileFaultHook faults;
    const char* reason;
  } cases[] = {
      {"a directory", folder, nullptr, "The path is a folder, not a file."},
      {"a missing folder", (dir / "missing" / "s.dao").string(), nullptr, "No such file or directory."},
      {"a read-only file", file, plat::ReadOnlyFileFaults(file), "Permission denied."},
      {"a read-only folder", folder + "/new.dao", plat::ReadOnlyFolderFaults(folder), "Permission denied."},
      {"a full disk", file, plat::FullDiskFaults(), "No space left on device."},
      {"no file name (a host without a project)", "", nullptr, "The file name is not valid."},
      {"a file the save would make too large", large, nullptr, "File too large."},
      {"a file written anew since the save read it", file, writtenMeanwhile,
       "The file changed since it was read; save again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case uses its own file hook and settings path, and compares the count of shown boxes
    // against the count before the click.
    plat::FileFaultScope faults(c.faults);
    Record().m_SettingsPath = c.path.c_str();
    const std::size_t shown = plat::ShownLog().size();
    callback.Clear();
    Click(Finish());
    // A case that shows no box ends the whole test here, since an ASSERT leaves the test body.
    ASSERT_EQ(plat::ShownLog().size(), shown + 1);
    const std::string text = plat::ShownLog().back().request.text;
    EXPECT_EQ(text, "The settings can't be saved to the file \"" + c.path + "\".\n" + c.reason);
    EXPECT_TRUE(Lines().empty()) << "no Run, no Finish notice";
    // Cancel as "Save && Close" tries the save again, shows one more box and still closes nothing.
    Click(Cancel());
    EXPECT_EQ(plat::ShownLog().size(), shown + 2);
    EXPECT_NE(api->GetWizardWindow(), nullptr) << "the wizard stays open";
    EXPECT_TRUE(Lines().empty()) << "the host is not asked to close";
    EXPECT_EQ(ActivePageId(), CDWFinishPage::IDD);
  }
  // No failed save touched the old file, not even the one whose file was written anew in between.
  EXPECT_EQ(ReadFile(file), "[HEADER]\r\nFileVersion=1.0\r\n") << "the old file is as it was";
  EXPECT_TRUE(ReadFile(large) == lines) << "the large file keeps every byte";
  EXPECT_FALSE(fs::exists(folder + "/new.dao"));
  // The folder holds only s.dao and large.dao.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2) << "no temporary file left";
  // The same file saves once the fault is gone.
  Record().m_SettingsPath = file.c_str();
  callback.Clear();
  Click(Finish());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Run", "Notify 4 1"}));
}

// A file dialog's answer with folders in it ("sub/moved.dao") names a file in the folder the dialog showed; the
// record takes every such path in full, as it does a bare name, so the saved header names the full settings path.
TEST_F(FinishPage, PathsFromFileDialogsAreFull) {
  OpenQuick();
  fs::create_directory(dir / "sub");
  const fs::path cwd = fs::current_path();
  // The working folder is moved elsewhere, so relative answers cannot resolve against it; it is
  // restored before the paths are checked.
  fs::current_path(fs::temp_directory_path());
  automation.Reply(plat::SystemUiKind::FileSave, {IDOK, "sub/moved.dao", 0})
      .Reply(plat::SystemUiKind::FileSave, {IDOK, "sub/../out.z2p", 0})
      .Reply(plat::SystemUiKind::FileOpen, {IDOK, "sub/report.csv", 0});
  Click(Item(CDWFinishPage::IDC_SAVE_SETTINGS));
  Click(Item(CDWFinishPage::IDC_SETTINGS_BROWSE));
  // The output browse button is enabled only for a non-Quick analysis with automatic naming off;
  // RefreshControls makes the page show these record changes.
  Record().m_nAnalysisType = AnalysisLumped;
  Record().m_nAutoGenerateOutputFileName = 0;
  Dialog().GetActivePage()->RefreshControls();
  Click(Item(CDWFinishPage::IDC_OUTPUT_BROWSE));
  Record().m_nAnalysisType = AnalysisQuick;
  // A CSV report gets the report browse button and its CSV dialog.
  Record().SetDRCReportMode(DRCReportCSV);
  Dialog().GetActivePage()->RefreshControls();
  Click(Item(CDWFinishPage::IDC_SPREADSHEET_BROWSE));
  fs::current_path(cwd);
  EXPECT_EQ(std::string(Record().m_SettingsPath.GetString()), (dir / "sub" / "moved.dao").string());
  // "sub/../out.z2p" resolves to out.z2p in the dialog's folder itself.
  EXPECT_EQ(std::string(Record().m_OutputFileName.GetString()), (dir / "out.z2p").string());
  EXPECT_EQ(std::string(Record().m_DRCReportFile.GetString()), (dir / "sub" / "report.csv").string());
  ASSERT_TRUE(Record().Save());
  char header[MAX_PATH];
  // The saved header's FileName key names the full settings path; it reads empty if the key is
  // missing.
  GetPrivateProfileString("HEADER", "FileName", "", header, sizeof header, Record().m_SettingsPath);
  EXPECT_EQ(std::string(header), (dir / "sub" / "moved.dao").string());
}

// Pages of the other wizard kinds, shown alone on a record of that kind.
// The capacitor step's net filter shows its nets whole: every entry of both lists ("<All Supply Nets>", each
// supply net with its voltage) fits beside the arrow button, the chosen pair's "VDD_CORE, 0.9volt " included.
TEST_F(WizardPages, TheCapacitorStepShowsItsFilterNetsWhole) {
  ASSERT_TRUE(api->CreateModeless());
  auto& record = static_cast<CDecouplingAnalysisData&>(Record());
  // The nets the capacitor step filters on, the second one with its voltage in its entry.
  record.m_pNet1 = board->FindNet("GND");
  record.m_pNet2 = board->FindNet("VDD_CORE");
  GoTo(CDWCapModelsPage2::IDD);
  for (int id : {int{CCapacitorModelsPanel::IDC_NET_A}, int{CCapacitorModelsPanel::IDC_NET_B}}) {
    const HWND combo = Control(CDWCapModelsPage2::IDD, id);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(Shown(combo));
    // Both lists hold at least five entries, the "all supply nets" entry and the supply nets.
    ASSERT_GE(::SendMessage(combo, CB_GETCOUNT, 0, 0), 5) << id;
    RECT box{};
    ::GetWindowRect(combo, &box);
    // The widest entry must fit inside the combo box's own window.
    EXPECT_LE(ComboBoxWidthNeeded(combo), box.right - box.left) << id;
  }
  EXPECT_EQ(Text(Control(CDWCapModelsPage2::IDD, CCapacitorModelsPanel::IDC_NET_B)), "VDD_CORE, 0.9volt ");
}

// Shows a single page in a plain host dialog with no wizard around it; each Show sets the current
// record and calls OnSetActive itself.
class LonePage : public WizardWindowTest {
protected:
  void SetUp() override {
    WizardWindowTest::SetUp();
    CModuleScope scope;
    host = std::make_unique<CDialog>(IDD_WIZARD_DIALOG);
    ASSERT_TRUE(host->Create(IDD_WIZARD_DIALOG));
    host->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    // The page is destroyed before its host dialog, and the current record is cleared after both.
    page.reset();
    host.reset();
    SetCurrentAnalysisData(nullptr);
    WizardWindowTest::TearDown();
  }
  template <class Page>
  Page& Show(CAnalysisData* record) {
    SetCurrentAnalysisData(record);
    CModuleScope scope;
    auto* made = new Page();
    // Replacing the held page destroys the one before it, so each pass of a test's loop shows one
    // page.
    page.reset(made);
    EXPECT_TRUE(made->Create(Page::IDD, host.get()));
    made->OnSetActive();
    made->ShowWindow(SW_SHOW);
    return *made;
  }
  std::unique_ptr<CDialog> host;
  std::unique_ptr<CDWPage> page;
};

TEST_F(LonePage, ALumpedBypassAnalysisStillOffersAllNets) {
  struct Case {
    int type;
    bool shown;
  } cases[] = {{AnalysisLumped, true}, {AnalysisDistributed, false}};
  for (const Case& c : cases) {
    auto* record = new CBypassAnalysisData();
    record->m_nAnalysisType = c.type;
    CDWCustomSettingsPage& custom = Show<CDWCustomSettingsPage>(record);
    EXPECT_EQ(Shown(custom.GetDlgItem(CDWCustomSettingsPage::IDC_ALL_NETS)->m_hWnd), c.shown) << c.type;
    EXPECT_EQ(Shown(custom.GetDlgItem(CDWCustomSettingsPage::IDC_ALL_NETS_TEXT)->m_hWnd), c.shown) << c.type;
  }
}

// In Custom mode the page stores what its boxes show; the inter-plane and low-frequency boxes belong to a
// Lumped analysis only, and other analyses keep the record's values for them.
TEST_F(LonePage, CustomSettingsStoreTheInterPlaneAndLowFrequencyBoxesOfALumpedAnalysisOnly) {
  for (int type : {AnalysisLumped, AnalysisDistributed}) {
    SCOPED_TRACE(type);
    auto* record = new CDecouplingAnalysisData();
    record->m_nAnalysisType = type;
    record->m_nMode = 1;
    record->m_bIncludeAllNets = 1;
    record->m_bIncludeMounting = 1;
    record->m_bIncludeInterPlane = 1;
    record->m_bIncludeLowFreqConnections = 0;
    CDWCustomSettingsPage& custom = Show<CDWCustomSettingsPage>(record);
    for (int id : {int{CDWCustomSettingsPage::IDC_ALL_NETS}, int{CDWCustomSettingsPage::IDC_MOUNTING},
                   int{CDWCustomSettingsPage::IDC_INTER_PLANE}, int{CDWCustomSettingsPage::IDC_LOW_FREQ}}) {
      // BM_SETCHECK flips each box without a click, so the page's click handling never runs and
      // only ValidateAndStore reads the boxes.
      HWND box = custom.GetDlgItem(id)->m_hWnd;
      ::SendMessage(box, BM_SETCHECK, Checked(box) ? BST_UNCHECKED : BST_CHECKED, 0);
    }
    ASSERT_TRUE(custom.ValidateAndStore());
    const bool lumped = type == AnalysisLumped;
    // All nets and mounting are stored for both types; inter-plane and low frequency change only
    // for Lumped.
    EXPECT_EQ(record->m_bIncludeAllNets, 0);
    EXPECT_EQ(record->m_bIncludeMounting, 0);
    EXPECT_EQ(record->m_bIncludeInterPlane, lumped ? 0 : 1);
    EXPECT_EQ(record->m_bIncludeLowFreqConnections, lumped ? 1 : 0);
  }
}

TEST_F(LonePage, OtherWizardsHaveNoReportAndABypassOutputGetsItsExtension) {
  for (CAnalysisData* record :
       std::initializer_list<CAnalysisData*>{new CDiffViaAnalysisData(), new CModelExtractorAnalysisData()}) {
    CDWFinishPage& finish = Show<CDWFinishPage>(record);
    // A diff-via or model extractor record hides the report group, its box, its format and its
    // browse button.
    for (int id : {int{CDWFinishPage::IDC_REPORT_GROUP}, int{CDWFinishPage::IDC_SPREADSHEET},
                   int{CDWFinishPage::IDC_XLS}, int{CDWFinishPage::IDC_SPREADSHEET_BROWSE}})
      EXPECT_FALSE(Shown(finish.GetDlgItem(id)->m_hWnd)) << record->GetKind() << " " << id;
  }
  auto* bypass = new CBypassAnalysisData();
  bypass->m_nAutoGenerateOutputFileName = 0;
  CDWFinishPage& finish = Show<CDWFinishPage>(bypass);
  // The name is answered with no extension; a bypass output offers only .z1p files and adds ".z1p"
  // to the name.
  automation.Reply(plat::SystemUiKind::FileSave, {IDOK, "/tmp/typed", 0});
  Click(finish.GetDlgItem(CDWFinishPage::IDC_OUTPUT_BROWSE)->m_hWnd);
  ASSERT_FALSE(plat::ShownLog().empty());
  EXPECT_EQ(plat::ShownLog().back().request.buttons,
            (std::vector<std::string>{"Touchstone files (*.z1p)\t*.z1p", "All files (*.*)\t*.*"}));
  EXPECT_STREQ(bypass->m_OutputFileName, "/tmp/typed.z1p");
}

}  // namespace
