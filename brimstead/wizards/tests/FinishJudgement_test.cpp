// Finish and "Save && Run" on any page of the four wizards judge the whole record by the checks of the pages the run
// goes through, before anything is saved or run: settings the host loads may hold what a page refuses although the
// page was never shown.
#include "brimstead/BrimsteadAPI.h"
#include "brimstead/BypassWizardAPI.h"
#include "brimstead/DiffViaAnalysisData.h"
#include "brimstead/DiffViaModelWizardAPI.h"
#include "brimstead/ModelExtractorAnalysisData.h"
#include "brimstead/ModelExtractorWizardAPI.h"
#include "brimstead/DecouplingAnalysisData.h"
#include "brimstead/models/capacitors/CCapacitorGrid.h"
#include "brimstead/wizards/CAddBoardProbes.h"
#include "brimstead/wizards/CGridBitmapCtrl.h"
#include "brimstead/wizards/DWCapModelsPage2.h"
#include "brimstead/wizards/DWDebugPage.h"
#include "brimstead/wizards/DWFinishPage.h"
#include "brimstead/wizards/DWFrequencyPage.h"
#include "brimstead/wizards/DWSelectNetPage.h"
#include "brimstead/wizards/DWSelectProbesPages.h"
#include "brimstead/wizards/DWStartPage.h"
#include "brimstead/wizards/DWTargetImpedancePage.h"
#include "brimstead/wizards/ViaListPages.h"
#include "brimstead/wizards/ViaModelTypePages.h"
#include "brimstead/wizards/VornWizCtlBar.h"
#include "brimstead/wizards/VornWizTabCtrl.h"
#include "brimstead/wizards/WizStepNode.h"
#include "brimstead/wizards/WizardDlg.h"
#include "brimstead/wizards/WrittenPaths.h"
#include "brimstead/wizards/tests/WizardTestSupport.h"
#include "grid/controls/CGXComboBoxWnd.h"
#include "platform/base/FileFaults.h"
#include "platform/controls/winctrl.h"
#include "platform/window/InputRouter.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace wiztest;
namespace fs = std::filesystem;

namespace {

enum class Wizard { Decoupling, Bypass, ViaModel, Extractor };
// The ways that run: Finish clicked on the page the wizard opens on, "Save && Run" clicked on another page, the
// host's Run (which clicks Finish), Finish clicked on the finish page.
enum class Way { FinishOnFirstPage, SaveAndRunOnAnotherPage, HostsRun, FinishOnTheFinishPage };

class FinishJudgement : public SampleProjectTest {
protected:
  FinishJudgement() : SampleProjectTest("finishjudge") {}
  void TearDown() override {
    CloseWizard();
    SampleProjectTest::TearDown();
  }

  void Open(Wizard kind, bool debug) {
    Prepare(kind, debug);
    ASSERT_TRUE(api->CreateModeless());
    Pump();
  }
  // The object of the kind, set up on the sample project, with no wizard yet.
  void Prepare(Wizard kind, bool debug) {
    switch (kind) {
      case Wizard::Decoupling: Take(CBrimsteadAPI::Create()); break;
      case Wizard::Bypass: Take(CBypassWizardAPI::Create()); break;
      case Wizard::ViaModel: Take(CDiffViaModelWizardAPI::Create()); break;
      case Wizard::Extractor: Take(CModelExtractorWizardAPI::Create()); break;
    }
    api->SetCallback(&callback);
    api->SetGeometryQuery(&board->GeometryQuery());
    if (debug)
      api->EnableDebugOptions();
    api->SetSystem(&system);
    api->SetProjectFile(project.c_str());
  }
  // Opens the wizard on the settings of this file.
  bool OpenOn(Wizard kind, bool debug, const fs::path& settings) {
    Open(kind, debug);
    const bool loaded = api && api->LoadSettings(settings.string().c_str());
    Pump();
    return loaded;
  }
  template <class Api>
  void Take(Api* made) {
    api = made;
    m_Link = [made] { return made->Dialog(); };
  }
  void CloseWizard() {
    if (!api)
      return;
    api->Close();
    Pump();
    api = nullptr;
  }
  CWizardDlg& Dialog() { return *dynamic_cast<CWizardDlg*>(m_Link()); }
  HWND FinishButton() { return m_Link()->GetFinishButton(); }
  HWND CancelButton() { return m_Link()->GetCancelButton(); }
  CVornWizTabCtrl& Steps() { return *Dialog().GetFrame()->GetStepList(); }
  int ActivePageId() {
    CDWPage* page = Dialog().GetActivePage();
    return page ? static_cast<int>(page->GetTemplateId()) : 0;
  }
  HWND BarButton(int id) { return ::GetDlgItem(Steps().GetButtonBar()->m_hWnd, id); }
  // The page of this template among the steps (null when none), made current through the step list when `select`.
  CDWPage* Page(int templateId, bool select) {
    for (int i = 0; i < Steps().GetStepCount(); ++i) {
      auto* page = dynamic_cast<CDWPage*>(Steps().GetPage(i));
      if (page && static_cast<int>(page->GetTemplateId()) == templateId) {
        if (select) {
          EXPECT_TRUE(Steps().SelectStep(i));
          Pump();
        }
        return page;
      }
    }
    return nullptr;
  }
  // Makes the last shown step other than the start page and `avoid` current.
  void GoToAnotherPage(int avoid) {
    for (int i = Steps().GetStepCount() - 1; i > 0; --i) {
      auto* page = dynamic_cast<CDWPage*>(Steps().GetPage(i));
      if (Steps().GetStep(i)->IsVisible() && page && static_cast<int>(page->GetTemplateId()) != avoid) {
        ASSERT_TRUE(Steps().SelectStep(i));
        ASSERT_EQ(ActivePageId(), static_cast<int>(page->GetTemplateId()));
        return;
      }
    }
    FAIL() << "no other page";
  }
  // The host's Run with `file` as the decoupling wizard's Quick report or another wizard's output, set through its
  // Set... call and dropped again after; answers whether the host was asked to run.
  bool HostsRunWritingTo(Wizard kind, const fs::path& file) {
    callback.Clear();
    if (kind == Wizard::Decoupling) {
      CAnalysisData& record = *GetAnalysisData();
      record.m_nAnalysisType = AnalysisQuick;
      record.SetDRCReportMode(DRCReportXLS);
      EXPECT_TRUE(dynamic_cast<CBrimsteadAPI*>(api)->SetDRCReportFile(file.string().c_str()));
    } else {
      EXPECT_TRUE(api->SetOutputFileName(file.string().c_str()));
    }
    EXPECT_TRUE(api->Run());
    Pump();
    if (kind == Wizard::Decoupling)
      dynamic_cast<CBrimsteadAPI*>(api)->SetDRCReportFile("");
    else
      api->SetOutputFileName("");
    return std::count(callback.Lines().begin(), callback.Lines().end(), "Run") > 0;
  }
  static int BoxesSaying(const std::string& text) {
    return static_cast<int>(std::count_if(plat::ShownLog().begin(), plat::ShownLog().end(), [&](const auto& shown) {
      return shown.request.kind == plat::SystemUiKind::MessageBox && shown.request.text == text;
    }));
  }
  static std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  CWizardAPI* api = nullptr;
  std::function<CWizardDialogLink*()> m_Link;
};

// The factory of the wizard kind, as the host calls it.
void CallFactory(Wizard kind) {
  switch (kind) {
    case Wizard::Decoupling: CBrimsteadAPI::Create(); break;
    case Wizard::Bypass: CBypassWizardAPI::Create(); break;
    case Wizard::ViaModel: CDiffViaModelWizardAPI::Create(); break;
    case Wizard::Extractor: CModelExtractorWizardAPI::Create(); break;
  }
}

// The options section of each wizard's settings.
const char* SectionOf(Wizard kind) {
  switch (kind) {
    case Wizard::Decoupling: return "OPTIONS_DW";
    case Wizard::Bypass: return "OPTIONS_BW";
    case Wizard::ViaModel: return "OPTIONS_DV";
    case Wizard::Extractor: return "OPTIONS_ME";
  }
  return "";
}

// The sample project's settings with these lines in the wizard's options section.
std::string SettingsText(Wizard kind, const std::string& options, const std::string& net2) {
  std::string text = "[BOARD]\r\nProjectPath=demo8.brd\r\nBoardIdx=0\r\n";
  if (kind == Wizard::Decoupling)
    text += "Net1_Name=GND\r\nNet2_Name=" + net2 + "\r\n";
  return text + "[HEADER]\r\nFileVersion=1.0\r\n[" + SectionOf(kind) + "]\r\n" + options;
}

// Frequencies of the record, in hertz, put into it after the load.
struct Frequencies {
  double minimum, maximum;
};

// A row: settings of the sample project that one line changes, and the page whose check refuses them with its box
// (0: none refuses; the host's Run follows).
struct Row {
  const char* name;
  Wizard kind;
  bool debug;
  std::string options;   // lines of the options section
  std::string net2;      // the decoupling record's second net
  int page;
  std::string box;
  // Numbers no settings file brings, since the load takes a number as its page does: put into the record after the
  // load, they stand for a record that holds them however it came to.
  std::optional<Frequencies> frequencies = std::nullopt;
  std::optional<double> interval = std::nullopt;
};

// Each row, the settings loaded anew for each way that runs; after "Save && Run" the close box. A refused record
// reaches neither the host's Run nor the settings file.
TEST_F(FinishJudgement, LoadedSettingsThatAPageRefusesShowThatPageWithItsBoxAndRunAndSaveNothing) {
  const std::string missing = (dir / "missing" / "report.xls").string();
  // 1 MHz and the next double above it read back as one number in the frequency edits.
  const Frequencies sameFrequencies{1000000, 1000000.0000000002};
  const std::string lumped = "Analysis=Lumped\r\n";
  // A file name may hold a character nobody can type; a settings line brings it whole.
  const std::string controlName = (dir / "out\x01put.s1p").string();
  const std::string shownControlName = (dir / "out\\x01put.s1p").string();
  const std::vector<Row> rows = {
      {"one net twice", Wizard::Decoupling, false, lumped, "GND", CDWSelectNetPage::IDD,
       CDWSelectNetPage::PairRefusal},
      {"a report path in a missing folder", Wizard::Decoupling, false,
       "Analysis=Quick\r\nDRCReportMode=XLS\r\nDRCReportFile=" + missing + "\r\n", "VCC_3V3", CDWFinishPage::IDD,
       "File \"" + missing + "\" can't be owerriten.\nPlease, specify another file name for DRC spreadsheet."},
      {"an output name holding a control character", Wizard::Decoupling, false,
       lumped + "AutoGenerateOutputFileName=0\r\nOutputFileName=" + controlName + "\r\n", "VCC_3V3",
       CDWFinishPage::IDD,
       "The output file name \"" + shownControlName +
           "\" holds a control character (a line break, a tab or another character that cannot be typed), which no "
           "name or text handed on may hold. Please enter it without one."},
      {"frequencies that read back as one", Wizard::Decoupling, false, lumped, "VCC_3V3", CDWFrequencyPage::IDD,
       "Enter maximum frequency greater the minumum", sameFrequencies},
      {"an interval the edit cannot show", Wizard::Decoupling, true, lumped + "Mode=Custom\r\nUseFDTD=1\r\n",
       "VCC_3V3", CDWDebugPage::IDD, "Please enter a number.", std::nullopt, 1.7976931348623157e308},
      {"bypass frequencies", Wizard::Bypass, false, "", "", CDWFrequencyPage::IDD,
       "Enter maximum frequency greater the minumum", sameFrequencies},
      {"via-model frequencies", Wizard::ViaModel, false, "", "", CDWFrequencyPage::IDD,
       "Enter maximum frequency greater the minumum", sameFrequencies},
      {"extractor frequencies", Wizard::Extractor, false, "", "", CDWFrequencyPage::IDD,
       "Enter maximum frequency greater the minumum", sameFrequencies},
      // A Quick analysis skips the frequency step, whose check then judges nothing.
      {"frequencies of a skipped step", Wizard::Decoupling, false, "Analysis=Quick\r\nDRCReportMode=NoReport\r\n",
       "VCC_3V3", 0, "", sameFrequencies},
      {"settings every page takes", Wizard::Decoupling, false, lumped, "VCC_3V3", 0, ""},
  };
  automation.Reply(plat::SystemUiKind::MessageBox, {IDOK, {}, 0}, "", true);
  // The project's own settings file, which a save writes.
  const fs::path settings = dir / "demo8.dao";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string text = SettingsText(row.kind, row.options, row.net2);
    for (const Way way : {Way::FinishOnFirstPage, Way::SaveAndRunOnAnotherPage, Way::HostsRun}) {
      const bool onAnotherPage = way == Way::SaveAndRunOnAnotherPage;
      SCOPED_TRACE(static_cast<int>(way));
      std::ofstream(settings, std::ios::binary | std::ios::trunc) << text;
      ASSERT_TRUE(OpenOn(row.kind, row.debug, settings));
      ASSERT_EQ(fs::path(GetAnalysisData()->m_SettingsPath.GetString()), settings);
      if (row.frequencies) {
        GetAnalysisData()->m_dMinFreq = row.frequencies->minimum;
        GetAnalysisData()->m_dMaxFreq = row.frequencies->maximum;
      }
      if (row.interval)
        GetAnalysisData()->m_dFDTDInterval = *row.interval;
      if (onAnotherPage) {
        GetAnalysisData()->m_bSaveSettings = 1;
        GoToAnotherPage(row.page);
        EXPECT_EQ(Text(FinishButton()).rfind("Save && ", 0), 0u);
      }
      const int boxes = row.page ? BoxesSaying(row.box) : 0;
      callback.Clear();
      if (way == Way::HostsRun)
        api->Run();
      else
        Click(FinishButton());
      Pump();
      const std::vector<std::string>& lines = callback.Lines();
      const bool ran = std::count(lines.begin(), lines.end(), "Run") > 0;
      if (row.page) {
        EXPECT_EQ(ActivePageId(), row.page);
        EXPECT_EQ(BoxesSaying(row.box), boxes + 1);
        EXPECT_FALSE(ran);
        EXPECT_EQ(Contents(settings), text) << "nothing saved";
        if (onAnotherPage) {
          // The close box keeps what it does: the page refuses again as it is left, and nothing closes or saves.
          ::SendMessage(api->GetWizardWindow(), WM_CLOSE, 0, 0);
          Pump();
          EXPECT_EQ(BoxesSaying(row.box), boxes + 2);
          EXPECT_NE(api->GetWizardWindow(), nullptr);
          EXPECT_EQ(std::count(callback.Lines().begin(), callback.Lines().end(), "MayClose"), 0);
          EXPECT_EQ(Contents(settings), text) << "nothing saved by the close";
        }
      } else {
        EXPECT_TRUE(ran);
        if (onAnotherPage) {
          EXPECT_NE(Contents(settings), text) << "saved with the run";
        }
      }
      CloseWizard();
    }
  }
}

// A Quick report path that names the project file or the settings file that Finish saves, however it is spelt, is
// refused with the finish page's box at every way that runs: the project and the settings keep every byte, and the
// host is told nothing. The report path comes from the loaded settings, or from the host (SetDRCReportFile) for its
// Run. Another file holding the project's bytes is no project: the host's Run gets it.
TEST_F(FinishJudgement, AReportPathNamingTheProjectOrTheSettingsFileIsRefusedAtEveryWay) {
  struct ReportRow {
    const char* spelling;
    bool refused;
    const char* settings = "demo8.dao";   // the settings file Finish saves; the loaded file unless another name
  };
  const std::vector<ReportRow> rows = {
      {"demo8.brd", true},
      {"./demo8.brd", true},
      {"sub/../demo8.brd", true},
      {"link.brd", true},   // a link to the project
      {"hard.brd", true},   // a hard link of the project
      {"alias/demo8.brd", true},   // the project in a link to its folder
      {"demo8.dao", true},
      {"./demo8.dao", true},
      {"new.dao", true, "new.dao"},   // a settings file that Finish would make
      {"alias/new.dao", true, "new.dao"},
      {"copy.brd", false},
  };
  fs::create_directory(dir / "sub");
  fs::create_symlink("demo8.brd", dir / "link.brd");
  fs::create_hard_link(project, dir / "hard.brd");
  fs::create_directory_symlink(dir, dir / "alias");
  automation.Reply(plat::SystemUiKind::MessageBox, {IDOK, {}, 0}, "", true);
  const fs::path loaded = dir / "demo8.dao";
  for (const ReportRow& row : rows) {
    SCOPED_TRACE(row.spelling);
    for (const Way way : {Way::FinishOnTheFinishPage, Way::SaveAndRunOnAnotherPage, Way::HostsRun}) {
      SCOPED_TRACE(static_cast<int>(way));
      // The host sets its path at its Run; the other ways take the loaded one.
      const std::string inFile = way == Way::HostsRun ? "other.xls" : row.spelling;
      const std::string text = SettingsText(
          Wizard::Decoupling, "Analysis=Quick\r\nDRCReportMode=XLS\r\nDRCReportFile=" + inFile + "\r\n", "VCC_3V3");
      std::ofstream(loaded, std::ios::binary | std::ios::trunc) << text;
      std::ofstream(dir / "copy.brd") << "board\n";
      ASSERT_TRUE(OpenOn(Wizard::Decoupling, false, loaded));
      const fs::path settings = dir / row.settings;
      GetAnalysisData()->m_SettingsPath = settings.string().c_str();
      GetAnalysisData()->m_bSaveSettings = 1;
      if (way == Way::SaveAndRunOnAnotherPage) {
        GoToAnotherPage(CDWFinishPage::IDD);
      } else if (way == Way::FinishOnTheFinishPage) {
        ASSERT_NE(Page(CDWFinishPage::IDD, true), nullptr);
      }
      // The path as the load and the host's Run read it against the project's folder.
      const std::string report = GetAnalysisData()->ReportPathOfProject(row.spelling).GetString();
      const std::string refusal =
          "File \"" + report + "\" can't be owerriten.\nPlease, specify another file name for DRC spreadsheet.";
      const int refusals = BoxesSaying(refusal);
      const std::size_t boxes = plat::ShownLog().size();
      callback.Clear();
      if (way == Way::HostsRun) {
        ASSERT_TRUE(dynamic_cast<CBrimsteadAPI*>(api)->SetDRCReportFile(row.spelling));
        api->Run();
      } else {
        Click(FinishButton());
      }
      Pump();
      EXPECT_EQ(GetAnalysisData()->m_DRCReportFile.GetString(), report);
      const bool ran = std::count(callback.Lines().begin(), callback.Lines().end(), "Run") > 0;
      EXPECT_EQ(ran, !row.refused);
      EXPECT_EQ(Contents(project), "board\n") << "the project keeps every byte";
      if (row.refused) {
        EXPECT_EQ(ActivePageId(), CDWFinishPage::IDD);
        EXPECT_EQ(BoxesSaying(refusal), refusals + 1);
        EXPECT_EQ(plat::ShownLog().size(), boxes + 1) << "no other box";
        if (settings == loaded) {
          EXPECT_EQ(Contents(loaded), text) << "the settings file keeps every byte";
        } else {
          EXPECT_FALSE(fs::exists(settings)) << "nothing saved";
        }
      }
      CloseWizard();
    }
  }
}

// Every path a run writes, deletes or hands the host for writing (the Quick report, the output file, the settings
// file, the host's settings copy) is judged by one rule at every way out: leaving the finish page (Back), Finish
// there, "Save && Run" on another page, the host's Run (after its Set... call where it has one) and, for the settings
// file and the copy, "Save && Close". A path brought by a settings file or by the host that is no regular file or
// nothing, has no name, has a name the file system does not take, or is the project or another of these files, is
// refused with a box: nothing is saved, deleted or run, and every node keeps what it is. A copy the rule refuses is
// not written, without a box: the buffer is emptied and the run goes on. A path taken reaches the host whole, and an
// automatic name passes over folders and links to nothing. With "Save settings to file" clear no settings file is
// judged.
TEST_F(FinishJudgement, EveryWrittenPathIsARegularFileOrNoneWholeAndNoOtherAtEveryWayOut) {
  enum class File { Report, Output, Settings, Copy };
  // What is put under the first automatic name (the Quick report's before the wizard opens, the output's while it
  // is open) or the copy's name (while the wizard is open).
  enum class Meanwhile { Nothing, Removed, Folder, LinkToProject, LinkToNothing };
  // The start page's choice the user makes again after the host took its buffer back (its CloseWizard, MayClose
  // answered no: the wizard stays open); after "New" the row's path is put into the record as its page stores it.
  // Asked: the host asks to load another file of its own, whose click has not come (the offer stands).
  enum class Again { Nothing, New, UseLast, Asked };
  struct PathRow {
    const char* name;
    Wizard kind;
    File file;
    std::string value;   // the path as a settings file (or, where it has a Set... call, the host) gives it; the copy's
                         // name in the project's folder
    std::string reason;  // empty: taken
    std::string atRun = "";   // taken: the whole path the host gets at its Run (empty: any, a regular file or none)
    bool hostSets = true;   // whether the host's Run way gives the value through its Set... call
    // The host's last configuration, loaded from this name in the project's folder: the decoupling and extractor
    // loads ("Use last configuration") name it as the settings copy. Empty: the settings file's name, demo8.dao.
    std::string copy = "";
    Meanwhile meanwhile = Meanwhile::Nothing;
    bool save = true;   // "Save settings to file"
    Again again = Again::Nothing;
  };
  ASSERT_TRUE(board->Pick({"V_DQ1"}));
  const std::string inDir = dir.string() + "/";
  fs::create_directory(dir / "sub");
  ASSERT_EQ(::mkfifo((dir / "fifo.xls").c_str(), 0600), 0);
  ASSERT_EQ(::mknod((dir / "nul").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << "the tests run as root";
  fs::create_symlink("last.dao", dir / "copylink.xls");
  // A whole path of 261 characters in a folder that is there.
  const std::string deep = inDir + std::string(250 - dir.string().size(), 'd');
  fs::create_directory(deep);
  // A last configuration of 267 characters whose first 259 name another settings file, which a cut name would load.
  const std::string cutFolder = std::string(253 - inDir.size(), 'c');
  fs::create_directory(dir / cutFolder);
  const std::string cutName = cutFolder + "/x.dao", uncutName = cutName + ".new.dao";
  ASSERT_EQ((inDir + cutName).size(), 259u);
  const std::string notRegular = "The file is not a regular file (a FIFO, a device or a socket).";
  const std::string noName = "The file name is not valid.", tooLong = "File name too long.";
  const std::string longName(300, 'b');
  const std::string copyOfLast = "It is the settings copy the host keeps \"" + inDir + "last.dao\".";
  const std::string ofProject = "It is the project file \"" + project + "\".";
  const std::vector<PathRow> rows = {
      {"a FIFO as the report", Wizard::Decoupling, File::Report, "fifo.xls", notRegular},
      {"a device as the report", Wizard::Decoupling, File::Report, "nul", notRegular},
      {"an old report", Wizard::Decoupling, File::Report, "old.xls", "", inDir + "old.xls"},
      {"the default report beside a folder of its name", Wizard::Decoupling, File::Report, "", "",
       inDir + "demo8_1.xls", false, "", Meanwhile::Folder},
      {"the default report beside a link to nothing of its name", Wizard::Decoupling, File::Report, "", "",
       inDir + "demo8_1.xls", false, "", Meanwhile::LinkToNothing},
      {"the project as the output", Wizard::Decoupling, File::Output, project, ofProject},
      {"the settings file as the output", Wizard::Bypass, File::Output, inDir + "demo8.dao",
       "It is the settings file that Finish saves \"" + inDir + "demo8.dao\"."},
      {"a folder as the output", Wizard::ViaModel, File::Output, inDir + "sub", "The path is a folder, not a file."},
      {"a device as the output", Wizard::Extractor, File::Output, inDir + "nul", notRegular},
      {"a FIFO as the output", Wizard::Decoupling, File::Output, inDir + "fifo.xls", notRegular},
      {"a bare drive as the output", Wizard::Decoupling, File::Output, "x:", noName},
      {"a folder's name as the output", Wizard::Bypass, File::Output, "sub/", noName},
      {"an output name of 300 letters", Wizard::Decoupling, File::Output, longName, tooLong},
      {"an output path of 261 characters", Wizard::Decoupling, File::Output, deep + "/model.txt", "",
       deep + "/model.txt"},
      {"an automatic name of a long base", Wizard::Decoupling, File::Output, "", tooLong, "", false},
      {"an automatic via-model name of a long base", Wizard::ViaModel, File::Output, "", tooLong, "", false},
      {"an automatic extractor name of a long base", Wizard::Extractor, File::Output, "", tooLong, "", false},
      {"an automatic name beside a folder of its name", Wizard::Bypass, File::Output, "", "", "", false, "",
       Meanwhile::Folder},
      {"an automatic name beside a link to nothing of its name", Wizard::Bypass, File::Output, "", "", "", false, "",
       Meanwhile::LinkToNothing},
      {"the project as the settings file", Wizard::Decoupling, File::Settings, project, ofProject, "", false},
      {"a FIFO as the settings file", Wizard::Bypass, File::Settings, inDir + "fifo.xls", notRegular, "", false},
      // The host's settings copy, named by its last configuration's load, as the report or the output. At the host's
      // Run no copy is written (the host takes its buffer back first), and the name is still the host's file.
      {"the copy as the report", Wizard::Decoupling, File::Report, "last.dao", copyOfLast, "", true, "last.dao"},
      {"the copy through a link as the report", Wizard::Decoupling, File::Report, "copylink.xls", copyOfLast, "", true,
       "last.dao"},
      {"the copy still to be made as the report", Wizard::Decoupling, File::Report, "last.dao", copyOfLast, "", true,
       "last.dao", Meanwhile::Removed},
      {"the copy as the output", Wizard::Extractor, File::Output, inDir + "last.dao", copyOfLast, "", true,
       "last.dao"},
      // The copy itself, its name made something else while the wizard is open.
      {"the copy made a link to the project", Wizard::Decoupling, File::Copy, "last.dao", ofProject, "", false, "",
       Meanwhile::LinkToProject},
      {"the copy made a link to nothing", Wizard::Decoupling, File::Copy, "last.dao", "The path is a link to no file.",
       "", false, "", Meanwhile::LinkToNothing},
      {"the copy naming the settings file", Wizard::Decoupling, File::Copy, "demo8.dao", "", "", false},
      {"a copy's name longer than the buffer", Wizard::Decoupling, File::Copy, uncutName, "", "", false},
      // The host took the buffer back, and the user starts anew: the name stays the host's file.
      {"the copy as the report after the take-back and New", Wizard::Decoupling, File::Report, "last.dao",
       copyOfLast, "", true, "last.dao", Meanwhile::Nothing, true, Again::New},
      {"the copy as the output after the take-back and New", Wizard::Decoupling, File::Output, inDir + "last.dao",
       copyOfLast, "", true, "last.dao", Meanwhile::Nothing, true, Again::New},
      {"the copy as the extractor's output after the take-back and New", Wizard::Extractor, File::Output,
       inDir + "last.dao", copyOfLast, "", true, "last.dao", Meanwhile::Nothing, true, Again::New},
      {"the copy as the report after the take-back and Use last configuration", Wizard::Decoupling, File::Report,
       "last.dao", copyOfLast, "", true, "last.dao", Meanwhile::Nothing, true, Again::UseLast},
      // A last configuration the host asked for and the start page has not loaded yet is the host's file already.
      {"a file asked for and not yet loaded as the report", Wizard::Decoupling, File::Report, "asked.dao",
       "It is the settings copy the host keeps \"" + inDir + "asked.dao\".", "", true, "", Meanwhile::Nothing, true,
       Again::Asked},
      {"a file asked for and not yet loaded as the output", Wizard::Extractor, File::Output, inDir + "asked.dao",
       "It is the settings copy the host keeps \"" + inDir + "asked.dao\".", "", true, "", Meanwhile::Nothing, true,
       Again::Asked},
      // "Save settings to file" clear: no settings file is written, so none is judged.
      {"a FIFO as the settings file not saved", Wizard::Bypass, File::Settings, inDir + "fifo.xls", "", "", false, "",
       Meanwhile::Nothing, false},
      {"the settings file not saved as the report", Wizard::Decoupling, File::Report, "demo8.dao", "",
       inDir + "demo8.dao", true, "last.dao", Meanwhile::Nothing, false},
      {"the settings file not saved as the output", Wizard::Bypass, File::Output, inDir + "demo8.dao", "",
       inDir + "demo8.dao", true, "", Meanwhile::Nothing, false},
  };
  automation.Reply(plat::SystemUiKind::MessageBox, {IDOK, {}, 0}, "", true);
  enum class Exit { Back, Finish, SaveAndRun, HostsRun, SaveAndClose };
  for (const PathRow& row : rows) {
    SCOPED_TRACE(row.name);
    const bool automatic = row.file == File::Output && row.value.empty();
    const bool copyRow = row.file == File::Copy;
    const fs::path loaded = dir / (copyRow ? row.value : row.copy.empty() ? "demo8.dao" : row.copy);
    // A name the host's buffer does not hold whole loads nothing: the file its cut names keeps its settings.
    const bool cut = loaded.string().size() >= MAX_PATH;
    std::string options = row.kind == Wizard::Decoupling ? "Analysis=Lumped\r\n" : "";
    if (row.file == File::Report)
      options = "Analysis=Quick\r\nDRCReportMode=XLS\r\n" +
                (row.value.empty() ? "" : "DRCReportFile=" + row.value + "\r\n");
    else if (automatic)
      options += "AutoGenerateOutputFileName=1\r\nBaseOutputFileName=" + (row.reason.empty() ? "" : longName) + "\r\n";
    else if (row.file == File::Output)
      options += "AutoGenerateOutputFileName=0\r\nOutputFileName=" + row.value + "\r\n";
    std::vector<Exit> exits = {Exit::Finish, Exit::SaveAndRun, Exit::HostsRun};
    exits.push_back(row.file == File::Settings || copyRow ? Exit::SaveAndClose : Exit::Back);
    for (const Exit exit : exits) {
      SCOPED_TRACE(static_cast<int>(exit));
      // The host's Run takes its own value: the file then holds another that every rule takes.
      const bool hostSets = exit == Exit::HostsRun && row.hostSets && row.file != File::Settings;
      std::string text = options;
      if (hostSets)
        text = row.file == File::Report ? "Analysis=Quick\r\nDRCReportMode=XLS\r\nDRCReportFile=other.xls\r\n"
                                        : options.substr(0, options.find("AutoGenerate"));
      text = SettingsText(row.kind, text, "VCC_3V3");
      std::ofstream(loaded, std::ios::binary | std::ios::trunc) << text;
      std::ofstream(dir / "old.xls") << "old report\n";
      // What the row puts under a name: the node made there, removed again after the way out.
      fs::path made;
      const auto put = [&](const fs::path& at) {
        if (row.meanwhile == Meanwhile::Nothing)
          return;
        made = at;
        fs::remove(at);
        switch (row.meanwhile) {
          case Meanwhile::Nothing:
          case Meanwhile::Removed: break;
          case Meanwhile::Folder: fs::create_directory(at); break;
          case Meanwhile::LinkToProject: fs::create_symlink(project, at); break;
          case Meanwhile::LinkToNothing: fs::create_symlink(dir / "nothing", at); break;
        }
      };
      if (row.file == File::Report && row.value.empty())
        put(dir / "demo8.xls");
      const std::string older = SettingsText(row.kind, "Analysis=Quick\r\n", "GND");
      if (cut)
        std::ofstream(inDir + cutName, std::ios::binary | std::ios::trunc) << older;
      ASSERT_EQ(OpenOn(row.kind, false, loaded), !cut);
      CAnalysisData& record = *GetAnalysisData();
      if (cut) {
        // The same settings from a file the buffer holds whole, so that the ways out run.
        std::ofstream(dir / "short.dao", std::ios::binary | std::ios::trunc) << text;
        ASSERT_TRUE(record.Load((dir / "short.dao").string().c_str()));
        ::SendMessage(api->GetWizardWindow(), WM_WIZARD_REREAD_RECORD, 0, 0);
      }
      record.m_bSaveSettings = row.save ? 1 : 0;
      if (row.file == File::Settings)
        record.m_SettingsPath = row.value.c_str();
      const char* copy = record.m_pSettingsCopyBuffer;
      std::string first;   // the first automatic name, taken by something now
      if (automatic && row.reason.empty()) {
        first = record.GetOutputFilePath().GetString();
        put(first);
      } else if (cut) {
        ASSERT_EQ(copy, nullptr) << "no buffer";
      } else if (copyRow || !row.copy.empty()) {
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(std::string(copy), loaded.string());
        put(loaded);
      }
      const std::string askedText = "[HEADER]\r\n";
      if (row.again == Again::Asked) {
        std::ofstream(dir / "asked.dao", std::ios::binary | std::ios::trunc) << askedText;
        record.OfferLastConfiguration((dir / "asked.dao").c_str(), nullptr);
      } else if (row.again != Again::Nothing) {
        callback.AnswerMayClose(false);
        api->CloseWizard();
        Pump();
        callback.AnswerMayClose(true);
        ASSERT_EQ(record.m_pSettingsCopyBuffer, nullptr);
        ASSERT_NE(Page(CDWStartPage::IDD, ActivePageId() != CDWStartPage::IDD), nullptr);
        const std::size_t shown = plat::ShownLog().size();
        callback.Clear();
        ::SendMessage(Dialog().FindPageControl(row.again == Again::New ? CDWStartPage::IDC_NEW
                                                                       : CDWStartPage::IDC_USE_LAST,
                                               CDWStartPage::IDD),
                      BM_CLICK, 0, 0);
        Pump();
        EXPECT_EQ(plat::ShownLog().size(), shown) << "no box";
        if (row.again == Again::UseLast) {
          EXPECT_EQ(callback.Lines(), std::vector<std::string>{"Notify 2 1"}) << "the host's file loaded again";
        } else {
          if (auto* decoupling = dynamic_cast<CDecouplingAnalysisData*>(&record)) {
            decoupling->m_pNet1 = board->FindNet("GND");
            decoupling->m_pNet2 = board->FindNet("VCC_3V3");
            decoupling->CollectProbes();
          }
          if (row.file == File::Report) {
            record.m_nAnalysisType = AnalysisQuick;
            record.m_DRCReportFile = record.ReportPathOfProject(row.value.c_str());
          } else {
            record.m_nAutoGenerateOutputFileName = 0;
            record.m_OutputFileName = row.value.c_str();
          }
        }
        record.m_bSaveSettings = row.save ? 1 : 0;
      }
      if (exit == Exit::SaveAndRun || exit == Exit::SaveAndClose) {
        GoToAnotherPage(CDWFinishPage::IDD);
      } else if (exit != Exit::HostsRun) {
        ASSERT_NE(Page(CDWFinishPage::IDD, true), nullptr);
      }
      std::string atRun, reportAtRun;
      callback.onRun = [&] {
        atRun = api->GetOutputFileName();
        reportAtRun = GetAnalysisData()->m_DRCReportFile.GetString();
      };
      const std::size_t boxes = plat::ShownLog().size();
      callback.Clear();
      switch (exit) {
        case Exit::Back: Click(BarButton(brimwiz::IDC_WIZ_BACK)); break;
        case Exit::SaveAndClose: Click(CancelButton()); break;
        case Exit::HostsRun:
          if (hostSets && row.file == File::Report)
            ASSERT_TRUE(dynamic_cast<CBrimsteadAPI*>(api)->SetDRCReportFile(row.value.c_str()));
          else if (hostSets)
            api->SetOutputFileName(row.value.c_str());
          api->Run();
          break;
        default: Click(FinishButton()); break;
      }
      Pump();
      callback.onRun = nullptr;
      // The decoupling and extractor objects keep a name the host set for every later Run: it goes again.
      if (hostSets && row.file == File::Report)
        dynamic_cast<CBrimsteadAPI*>(api)->SetDRCReportFile("");
      else if (hostSets && (row.kind == Wizard::Decoupling || row.kind == Wizard::Extractor))
        api->SetOutputFileName("");
      const bool ran = std::count(callback.Lines().begin(), callback.Lines().end(), "Run") > 0;
      EXPECT_EQ(Contents(project), "board\n") << "the project keeps every byte";
      EXPECT_TRUE(fs::is_fifo(dir / "fifo.xls") && fs::is_character_file(dir / "nul")) << "no node deleted";
      EXPECT_FALSE(fs::exists(dir / "nothing")) << "nothing written through a link to nothing";
      // The host's Run takes its copy buffer back before it clicks Finish: no copy is made, and none judged.
      const bool noCopy = exit == Exit::HostsRun && copyRow;
      if (!row.reason.empty() && !copyRow && !noCopy) {
        EXPECT_EQ(plat::ShownLog().size(), boxes + 1) << "one box";
        const std::string box = plat::ShownLog().size() > boxes ? plat::ShownLog().back().request.text : "";
        if (row.file == File::Report)
          EXPECT_EQ(box, "File \"" + std::string(record.ReportPathOfProject(row.value.c_str())) +
                             "\" can't be owerriten.\nPlease, specify another file name for DRC spreadsheet.");
        else if (row.file == File::Output)
          EXPECT_EQ(box, "The output file \"" + std::string(record.GetOutputFilePath()) + "\" can't be written.\n" +
                             row.reason + "\nPlease specify another output file name.");
        else
          EXPECT_EQ(box, "The settings can't be saved to the file \"" + row.value + "\".\n" + row.reason);
        EXPECT_FALSE(ran);
        // (A refused settings file still leaves the host its copy, which the load named: the loaded file.)
        if (row.file != File::Settings) {
          EXPECT_EQ(fs::exists(loaded) ? Contents(loaded) : "", row.meanwhile == Meanwhile::Removed ? "" : text)
              << "nothing saved";
        }
        EXPECT_TRUE(fs::exists(dir / "old.xls")) << "nothing deleted";
        EXPECT_NE(api->GetWizardWindow(), nullptr);
        if (row.file != File::Settings) {
          EXPECT_EQ(ActivePageId(), CDWFinishPage::IDD);
        }
      } else if (exit == Exit::Back || exit == Exit::SaveAndClose) {
        EXPECT_EQ(plat::ShownLog().size(), boxes) << "no box";
      } else {
        EXPECT_EQ(plat::ShownLog().size(), boxes) << "no box";
        EXPECT_TRUE(ran) << (plat::ShownLog().size() > boxes ? plat::ShownLog().back().request.text : "");
        const std::string written = row.file == File::Report ? reportAtRun : atRun;
        if (!row.atRun.empty()) {
          EXPECT_EQ(written, row.atRun) << "whole";
        }
        if (!first.empty()) {
          EXPECT_NE(written, first) << "an automatic name passes over what is under it";
        }
        EXPECT_TRUE(!fs::exists(written) || fs::is_regular_file(written)) << written;
        // The old report goes once the finish page was left with it.
        if (exit == Exit::Finish && row.file == File::Report) {
          EXPECT_FALSE(fs::exists(written)) << "the old report went before the run";
        }
      }
      if (cut) {
        EXPECT_EQ(record.m_pSettingsCopyBuffer, nullptr);
        EXPECT_EQ(Contents(inDir + cutName), older) << "the cut name's file is neither loaded nor written";
        EXPECT_EQ(Contents(loaded), text) << "nor is the host's";
      } else if (copyRow) {
        // A copy the rule refuses is not written: the buffer the load lent (the interface object's own) is taken
        // back with the host's name in it, which stays the host's file, and no later save names a temporary copy
        // there. One taken names the settings written. A name the host gave stays what it is.
        const bool refused = !row.reason.empty() && !noCopy;
        EXPECT_EQ(std::string(copy), loaded.string());
        EXPECT_EQ(record.m_pSettingsCopyBuffer == nullptr, refused || exit == Exit::HostsRun) << "taken back";
        EXPECT_EQ(std::string(record.LastConfiguration()), loaded.string()) << "still the host's file";
        if (row.meanwhile == Meanwhile::Nothing) {
          EXPECT_NE(Contents(loaded).find("DateTime"), std::string::npos) << "saved";
        } else {
          EXPECT_TRUE(fs::exists(fs::symlink_status(loaded))) << "the host's name is not removed";
        }
      }
      if (row.again == Again::Asked) {
        EXPECT_EQ(Contents(dir / "asked.dao"), askedText) << "the file asked for keeps every byte";
      }
      CloseWizard();
      if (!made.empty())
        fs::remove(made);
    }
  }
}

// The host's "Use last configuration" of a file that loads nothing, after one that loaded (which lent the object's own
// buffer as the settings copy), changes nothing: at Finish and at the close box with "Save settings to file" ticked
// the copy goes to the file that loaded and to no other, nothing is made under the refused name, no temporary copy is
// left behind, and at the host's Run the loaded file is still the host's, refused as its report or output.
TEST_F(FinishJudgement, ARefusedLastConfigurationAfterALoadedOneChangesNothingAtAnyWayOut) {
  ASSERT_TRUE(board->Pick({"V_DQ1"}));
  const fs::path last = dir / "x.dao", notes = dir / "notes.txt", missing = dir / "missing.dao";
  const fs::path folder = dir / "folder.dao";
  fs::create_directory(folder);
  const std::string tooLong = (dir / std::string(261 - dir.string().size(), 'n')).string();
  ASSERT_GE(tooLong.size(), std::size_t{MAX_PATH});
  const std::string notesText = "no settings file\r\n";
  const fs::path temporary = fs::temp_directory_path();
  const auto temporaryCopies = [&] {
    return std::count_if(fs::directory_iterator(temporary), fs::directory_iterator(),
                         [](const fs::directory_entry& entry) { return entry.path().filename().string().rfind("dao", 0) == 0; });
  };
  automation.Reply(plat::SystemUiKind::MessageBox, {IDOK, {}, 0}, "", true);
  enum class Exit { Finish, SaveAndClose, HostsRun };
  for (const Wizard kind : {Wizard::Decoupling, Wizard::Extractor}) {
    for (const std::string& refused : {notes.string(), missing.string(), folder.string(), tooLong}) {
      for (const Exit exit : {Exit::Finish, Exit::SaveAndClose, Exit::HostsRun}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " " + refused.substr(dir.string().size()) + " " +
                     std::to_string(static_cast<int>(exit)));
        std::ofstream(notes, std::ios::binary | std::ios::trunc) << notesText;
        const std::string text = SettingsText(kind, kind == Wizard::Decoupling ? "Analysis=Lumped\r\n" : "", "VCC_3V3");
        std::ofstream(last, std::ios::binary | std::ios::trunc) << text;
        ASSERT_TRUE(OpenOn(kind, false, last));
        CAnalysisData& record = *GetAnalysisData();
        record.m_bSaveSettings = 1;
        const auto copies = temporaryCopies();
        EXPECT_FALSE(api->LoadSettings(refused.c_str()));
        Pump();
        ASSERT_NE(record.m_pSettingsCopyBuffer, nullptr);
        EXPECT_EQ(std::string(record.m_pSettingsCopyBuffer), last.string()) << "the copy the load lent";
        const std::size_t boxes = plat::ShownLog().size();
        callback.Clear();
        if (exit != Exit::HostsRun) {
          Click(exit == Exit::Finish ? FinishButton() : CancelButton());
          Pump();
        }
        const bool ran = exit == Exit::HostsRun
                             ? HostsRunWritingTo(kind, last)
                             : std::count(callback.Lines().begin(), callback.Lines().end(), "Run") > 0;
        if (exit == Exit::HostsRun) {
          EXPECT_FALSE(ran) << "the host's file is no report or output";
          EXPECT_EQ(plat::ShownLog().size(), boxes + 1) << "one box";
          EXPECT_EQ(Contents(last), text) << "the host's file keeps every byte";
        } else {
          EXPECT_EQ(ran, exit == Exit::Finish);
          EXPECT_EQ(plat::ShownLog().size(), boxes) << "no box";
          EXPECT_NE(Contents(last).find("DateTime"), std::string::npos) << "the copy written to the loaded file";
        }
        EXPECT_EQ(std::string(record.LastConfiguration()), last.string()) << "still the host's file";
        EXPECT_EQ(Contents(notes), notesText) << "every byte kept";
        EXPECT_FALSE(fs::exists(missing));
        EXPECT_TRUE(fs::is_directory(folder) && fs::is_empty(folder));
        EXPECT_EQ(temporaryCopies(), copies) << "no temporary copy left behind";
        CloseWizard();
      }
    }
  }
}

// The old report's delete removes only a regular file, judged at the delete itself (whatever judged the path before):
// a FIFO and a device stay, with a false answer; a link stays too, and so does the project it leads to.
TEST_F(FinishJudgement, TheOldReportsDeleteRemovesOnlyARegularFile) {
  ASSERT_EQ(::mkfifo((dir / "fifo.xls").c_str(), 0600), 0);
  ASSERT_EQ(::mknod((dir / "nul").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << "the tests run as root";
  std::ofstream(dir / "old.xls") << "old report\n";
  fs::create_symlink(project, dir / "link.xls");
  const struct {
    const char* name;
    bool answer, stays;
  } rows[] = {{"old.xls", true, false}, {"missing.xls", true, false}, {"fifo.xls", false, true},
              {"nul", false, true},     {"link.xls", true, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(brimwiz::DeleteRegularFile((dir / row.name).string().c_str()), row.answer);
    EXPECT_EQ(fs::exists(fs::symlink_status(dir / row.name)), row.stays);
  }
  EXPECT_EQ(Contents(project), "board\n");

  // What another program does between the look and the delete: the folder on the way exchanged for a link to
  // another folder, whose file of that name stays (the file looked at goes, in the folder it was in); the file
  // exchanged for a FIFO, which stays, with a false answer.
  fs::create_directories(dir / "sub");
  fs::create_directories(dir / "other");
  std::ofstream(dir / "sub" / "r.xls") << "old report\n";
  std::ofstream(dir / "other" / "r.xls") << "another file\n";
  std::ofstream(dir / "x.xls") << "old report\n";
  const struct {
    const char* name;
    std::function<void()> meanwhile;
    bool answer;
  } races[] = {
      {"sub/r.xls",
       [&] {
         fs::rename(dir / "sub", dir / "sub.away");
         fs::create_directory_symlink(dir / "other", dir / "sub");
       },
       true},
      {"x.xls",
       [&] {
         fs::rename(dir / "x.xls", dir / "x.away");
         ASSERT_EQ(::mkfifo((dir / "x.xls").c_str(), 0600), 0);
       },
       false},
  };
  for (const auto& race : races) {
    SCOPED_TRACE(race.name);
    const std::string path = (dir / race.name).string();
    int looks = 0;
    plat::FileFaultScope between([&](plat::FileStep step, const std::string&) {
      if (step == plat::FileStep::Remove && looks++ == 0) race.meanwhile();
      return 0;
    });
    EXPECT_EQ(brimwiz::DeleteRegularFile(path.c_str()), race.answer);
    EXPECT_EQ(looks, 1);
  }
  EXPECT_FALSE(fs::exists(dir / "sub.away" / "r.xls"));
  EXPECT_EQ(Contents(dir / "other" / "r.xls"), "another file\n");
  EXPECT_TRUE(fs::is_fifo(dir / "x.xls"));
  EXPECT_EQ(Contents(dir / "x.away"), "old report\n");
}

// With AutoGenerateOutputFileName=1 the output name the host gets, after the load and at its Run, is a file of the
// project's folder named after the base's name alone, whatever folders the base brings, on every wizard.
TEST_F(FinishJudgement, AnAutomaticOutputNameIsAFileOfTheProjectsFolder) {
  const std::vector<std::string> bases = {(dir / "some" / "folder" / "b").string(), "../b", "sub/b", "sub\\b", "x:b"};
  ASSERT_TRUE(board->Pick({"V_DQ1"}));
  const fs::path settings = dir / "demo8.dao";
  // The name the host gets: "<project folder>/b_.<extension>".
  const auto inProjectFolder = [&](const std::string& name) {
    const std::string start = (dir / "b_.").string();
    return name.rfind(start, 0) == 0 && name.find_first_of("\\/", start.size()) == std::string::npos;
  };
  for (const Wizard kind : {Wizard::Decoupling, Wizard::Bypass, Wizard::ViaModel, Wizard::Extractor}) {
    for (const std::string& base : bases) {
      SCOPED_TRACE(std::string(SectionOf(kind)) + " " + base);
      const std::string options = std::string(kind == Wizard::Decoupling ? "Analysis=Lumped\r\n" : "") +
                                  "AutoGenerateOutputFileName=1\r\nBaseOutputFileName=" + base + "\r\n";
      std::ofstream(settings, std::ios::binary | std::ios::trunc) << SettingsText(kind, options, "VCC_3V3");
      ASSERT_TRUE(OpenOn(kind, false, settings));
      EXPECT_PRED1(inProjectFolder, std::string(api->GetOutputFileName())) << "after the load";
      std::string atRun;
      callback.onRun = [&] { atRun = api->GetOutputFileName(); };
      callback.Clear();
      api->Run();
      Pump();
      callback.onRun = nullptr;
      ASSERT_EQ(std::count(callback.Lines().begin(), callback.Lines().end(), "Run"), 1);
      EXPECT_PRED1(inProjectFolder, atRun) << "at the Run";
      CloseWizard();
    }
  }
}

// A typed number put into the record as its page stores it, in the record's unit.
void StoreAsItsPage(int page, int edit, double number) {
  CAnalysisData& record = *GetAnalysisData();
  switch (page) {
    case CDWFrequencyPage::IDD:
      if (edit == CDWFrequencyPage::IDC_SAMPLES)
        (record.m_nFreqSweepMode == SweepAdaptive ? record.m_nMaxAdaptiveFreqNumber : record.m_nNonAdaptiveFreqNumber) =
            static_cast<int>(number);
      else
        (edit == CDWFrequencyPage::IDC_MIN ? record.m_dMinFreq : record.m_dMaxFreq) = number * 1e6;
      break;
    case CDWDebugPage::IDD: record.m_dFDTDInterval = number; break;
    case CDWTargetImpedancePage::IDD: record.m_dTargetImpedance = number * 0.001; break;
    case CDVModelTypePage::IDD: GetDiffViaAnalysisData()->m_dNormalImpedance = number; break;
    case CMENormImpedancePage::IDD: GetModelExtractorAnalysisData()->m_dNormalImpedance = number; break;
    default: ADD_FAILURE() << "no number of page " << page;
  }
}

// The whole current record: what its settings file holds (all but the time of the save), its numbers in full, and
// what it holds and lends of the host's.
std::string WholeRecord(const fs::path& scratch) {
  CAnalysisData& r = *GetAnalysisData();
  const CString path = r.m_SettingsPath;
  r.m_SettingsPath = scratch.string().c_str();
  EXPECT_TRUE(r.Save());
  r.m_SettingsPath = path;
  std::ifstream saved(scratch, std::ios::binary);
  std::ostringstream out;
  for (std::string line; std::getline(saved, line);)
    if (line.rfind("DateTime=", 0) != 0)
      out << line << '\n';
  saved.close();
  fs::remove(scratch);
  const auto* via = dynamic_cast<CDiffViaAnalysisData*>(&r);
  const auto* extractor = dynamic_cast<CModelExtractorAnalysisData*>(&r);
  out.precision(17);
  out << r.m_dMinFreq << ' ' << r.m_dMaxFreq << ' ' << r.m_dTargetImpedance << ' ' << r.m_dFDTDInterval << ' '
      << (via ? via->m_dNormalImpedance : extractor ? extractor->m_dNormalImpedance : 0) << " save "
      << int(r.m_bSaveSettings) << " path '" << r.m_SettingsPath.GetString() << "' buffer "
      << static_cast<const void*>(r.m_pSettingsCopyBuffer) << " '"
      << (r.m_pSettingsCopyBuffer ? r.m_pSettingsCopyBuffer : "") << "' taken '" << r.m_TakenBackSettingsCopy.GetString()
      << "' made '" << r.m_MadeSettingsCopy.GetString() << "' offered '" << r.m_OfferedLastConfiguration.GetString()
      << "' offer " << r.m_nOfferSerial << " flags " << int(r.m_PageFlags[0]) << int(r.m_PageFlags[1])
      << " record " << CurrentAnalysisDataSerial();
  return out.str();
}

// Every number field of the four wizards, with numbers at the edge of what its edit shows (15 significant digits):
// Next takes what the page's check of the record (AcceptsRecord) then takes, and refuses, with the box Finish gives,
// what that check refuses of the record holding the typed number. A number Next takes is stored as the edit shows
// it: shown again after Back, Next takes it again. A refused page keeps the whole record as it was at every way of
// leaving it (Next, "Save && Close", the host's "Use last configuration" and Run), also where the page holds other
// choices (clicked before the numbers were typed) that it stores once it is left; a page that takes them is left.
TEST_F(FinishJudgement, NextTakesExactlyTheNumbersFinishTakesAndRefusesTheRestWithFinishsBox) {
  struct Typed {
    int edit;
    const char* text;
  };
  struct NumberRow {
    const char* name;
    Wizard kind;
    std::string options;
    int page;
    std::vector<Typed> typed;
    std::string box;   // empty: Next takes the numbers
    std::vector<int> clicks = {};   // buttons of the page clicked before the numbers are typed
  };
  // Custom settings, the time domain on: every number field shows.
  const std::string custom = "Mode=Custom\r\nUseFDTD=1\r\n";
  const std::string lumped = "Analysis=Lumped\r\n" + custom;
  constexpr int kFrequencies = CDWFrequencyPage::IDD, kMin = CDWFrequencyPage::IDC_MIN,
                kMax = CDWFrequencyPage::IDC_MAX;
  const std::string notAboveMinimum = "Enter maximum frequency greater the minumum";
  const std::string impedanceRange = "Please enter a number between 0.001 and 10000.";
  const std::vector<Typed> oneAndNextAbove = {{kMin, "1"}, {kMax, "1.000000000000001"}};
  const std::vector<NumberRow> rows = {
      {"a maximum that shows as the minimum", Wizard::Decoupling, lumped, kFrequencies,
       oneAndNextAbove, notAboveMinimum},
      {"a minimum that shows as the maximum", Wizard::Decoupling, lumped, kFrequencies,
       {{kMin, "299.99999999999997"}, {kMax, "300"}}, notAboveMinimum},
      {"a maximum a last shown digit above", Wizard::Decoupling, lumped, kFrequencies,
       {{kMin, "1"}, {kMax, "1.00000000000001"}}, ""},
      {"a minimum that shows as the least", Wizard::Decoupling, lumped, kFrequencies,
       {{kMin, "0.0009999999999999999"}, {kMax, "300"}}, ""},
      {"a minimum a last shown digit below the least", Wizard::Decoupling, lumped, kFrequencies,
       {{kMin, "0.000999999999999999"}, {kMax, "300"}}, "Enter minimum frequency 0.001 MHz or greater"},
      {"a maximum that shows as the greatest", Wizard::Decoupling, lumped, kFrequencies,
       {{kMin, "1"}, {kMax, "1.000000000000004e300"}}, ""},
      {"a maximum a last shown digit above the greatest", Wizard::Decoupling, lumped, kFrequencies,
       {{kMin, "1"}, {kMax, "1.00000000000001e300"}}, "Enter maximum frequency 1e+300 MHz or less"},
      {"the most samples", Wizard::Decoupling, lumped + "FreqSweepMode=Linear\r\n", kFrequencies,
       {{CDWFrequencyPage::IDC_SAMPLES, "9999"}}, ""},
      {"one sample too many", Wizard::Decoupling, lumped + "FreqSweepMode=Linear\r\n", kFrequencies,
       {{CDWFrequencyPage::IDC_SAMPLES, "10000"}}, "Enter number of samples between 0 and 9999"},
      {"the largest double as an interval", Wizard::Decoupling, lumped, CDWDebugPage::IDD,
       {{CDWDebugPage::IDC_INTERVAL, "17976931348623157e292"}}, "Please enter a number."},
      {"the largest interval that shows", Wizard::Decoupling, lumped, CDWDebugPage::IDD,
       {{CDWDebugPage::IDC_INTERVAL, "-1.79769313486231e308"}}, ""},
      {"a target that shows as the least", Wizard::Decoupling, lumped, CDWTargetImpedancePage::IDD,
       {{CDWTargetImpedancePage::IDC_TARGET, "0.0009999999999999999"}}, ""},
      {"a target that shows as the greatest", Wizard::Decoupling, lumped, CDWTargetImpedancePage::IDD,
       {{CDWTargetImpedancePage::IDC_TARGET, "10000.00000000001"}}, ""},
      {"a target a last shown digit above the greatest", Wizard::Decoupling, lumped, CDWTargetImpedancePage::IDD,
       {{CDWTargetImpedancePage::IDC_TARGET, "10000.0000000001"}}, impedanceRange},
      {"bypass frequencies", Wizard::Bypass, custom, kFrequencies, oneAndNextAbove, notAboveMinimum},
      {"a bypass interval", Wizard::Bypass, custom, CDWDebugPage::IDD,
       {{CDWDebugPage::IDC_INTERVAL, "-17976931348623157e292"}}, "Please enter a number."},
      {"a bypass target", Wizard::Bypass, custom, CDWTargetImpedancePage::IDD,
       {{CDWTargetImpedancePage::IDC_TARGET, "10000.00000000001"}}, ""},
      {"via-model frequencies", Wizard::ViaModel, custom, kFrequencies, oneAndNextAbove, notAboveMinimum},
      {"a via-model impedance that shows as the least", Wizard::ViaModel, custom, CDVModelTypePage::IDD,
       {{CDVModelTypePage::IDC_IMPEDANCE, "0.0009999999999999999"}}, ""},
      {"a via-model impedance a last shown digit below", Wizard::ViaModel, custom, CDVModelTypePage::IDD,
       {{CDVModelTypePage::IDC_IMPEDANCE, "0.000999999999999999"}}, impedanceRange},
      {"extractor frequencies", Wizard::Extractor, custom, kFrequencies, oneAndNextAbove, notAboveMinimum},
      {"an extractor impedance that shows as the greatest", Wizard::Extractor, custom, CMENormImpedancePage::IDD,
       {{CMENormImpedancePage::IDC_IMPEDANCE, "10000.00000000001"}}, ""},
      {"an extractor impedance a last shown digit above", Wizard::Extractor, custom, CMENormImpedancePage::IDD,
       {{CMENormImpedancePage::IDC_IMPEDANCE, "10000.0000000001"}}, impedanceRange},
      // Linear sampling chosen on an adaptive sweep, with a count one past the most and at it.
      {"linear chosen with one sample too many", Wizard::Decoupling, lumped, kFrequencies,
       {{CDWFrequencyPage::IDC_SAMPLES, "10000"}}, "Enter number of samples between 0 and 9999",
       {CDWFrequencyPage::IDC_LINEAR}},
      {"linear chosen with the most samples", Wizard::Decoupling, lumped, kFrequencies,
       {{CDWFrequencyPage::IDC_SAMPLES, "9999"}}, "", {CDWFrequencyPage::IDC_LINEAR}},
      {"linear chosen with far too many samples", Wizard::Extractor, custom, kFrequencies,
       {{CDWFrequencyPage::IDC_SAMPLES, "99999"}}, "Enter number of samples between 0 and 9999",
       {CDWFrequencyPage::IDC_LINEAR}},
      {"adaptive chosen with one sample too few", Wizard::Bypass, custom + "FreqSweepMode=Linear\r\n", kFrequencies,
       {{CDWFrequencyPage::IDC_SAMPLES, "-1"}}, "Enter 0 to use default number of sweeps",
       {CDWFrequencyPage::IDC_ADAPTIVE}},
      // A count the page takes, with a new sampling, and a frequency it refuses.
      {"logarithmic chosen with a minimum a last shown digit below the least", Wizard::Decoupling, lumped,
       kFrequencies, {{CDWFrequencyPage::IDC_SAMPLES, "9999"}, {kMin, "0.000999999999999999"}, {kMax, "300"}},
       "Enter minimum frequency 0.001 MHz or greater", {CDWFrequencyPage::IDC_LOGARITHMIC}},
      {"logarithmic chosen with a maximum that shows as the minimum", Wizard::ViaModel, custom, kFrequencies,
       {{CDWFrequencyPage::IDC_SAMPLES, "0"}, {kMin, "1"}, {kMax, "1.000000000000001"}}, notAboveMinimum,
       {CDWFrequencyPage::IDC_LOGARITHMIC}},
      // What no number reads as is refused by the exchange's prompt.
      {"a count that is no number", Wizard::Decoupling, lumped, kFrequencies, {{CDWFrequencyPage::IDC_SAMPLES, "12abc"}},
       "Please enter an integer.", {CDWFrequencyPage::IDC_LINEAR}},
      {"a maximum that is no number", Wizard::Extractor, custom, kFrequencies, {{kMax, "3e"}}, "Please enter a number.",
       {CDWFrequencyPage::IDC_LOGARITHMIC}},
      // A pair's model type chosen, with an impedance one shown digit past the least and at it.
      {"a pair's differential model with an impedance a last shown digit below", Wizard::ViaModel,
       custom + "DiffViaType=1\r\n", CDVModelTypePage::IDD,
       {{CDVModelTypePage::IDC_IMPEDANCE, "0.000999999999999999"}}, impedanceRange,
       {CDVModelTypePage::IDC_DIFFERENTIAL}},
      {"a pair's common model with an impedance that shows as the least", Wizard::ViaModel,
       custom + "DiffViaType=1\r\n", CDVModelTypePage::IDD,
       {{CDVModelTypePage::IDC_IMPEDANCE, "0.0009999999999999999"}}, "", {CDVModelTypePage::IDC_COMMON}},
  };
  automation.Reply(plat::SystemUiKind::MessageBox, {IDOK, {}, 0}, "", true);
  const fs::path settings = dir / "numbers.dao", other = dir / "other.dao", scratch = dir / "whole.dao";
  enum class Leave { Next, SaveAndClose, HostsLoad, HostsRun };
  for (const NumberRow& row : rows) {
    const bool takes = row.box.empty();
    const std::string text = SettingsText(row.kind, row.options, "VCC_3V3");
    std::ofstream(other, std::ios::binary | std::ios::trunc) << text;
    for (const Leave leave : {Leave::Next, Leave::SaveAndClose, Leave::HostsLoad, Leave::HostsRun}) {
      // The bypass and via-model loads leave no page; a run the page lets go on is judged by the tables above.
      const bool loadsAtTheStartPage = row.kind == Wizard::Decoupling || row.kind == Wizard::Extractor;
      if ((leave == Leave::HostsLoad && !loadsAtTheStartPage) || (leave == Leave::HostsRun && takes))
        continue;
      SCOPED_TRACE(std::string(row.name) + " " + std::to_string(static_cast<int>(leave)));
      std::ofstream(settings, std::ios::binary | std::ios::trunc) << text;
      ASSERT_TRUE(OpenOn(row.kind, true, settings));
      CDWPage* page = Page(row.page, true);
      ASSERT_NE(page, nullptr);
      ASSERT_EQ(ActivePageId(), row.page);
      for (const int button : row.clicks)
        Click(Dialog().FindPageControl(button, row.page));
      for (const Typed& typed : row.typed)
        ::SetWindowText(Dialog().FindPageControl(typed.edit, row.page), typed.text);
      GetAnalysisData()->m_bSaveSettings = leave == Leave::SaveAndClose;
      const int boxes = BoxesSaying(row.box);
      const std::size_t allBoxes = plat::ShownLog().size();
      callback.Clear();
      std::string before = WholeRecord(scratch);
      bool answer = true;
      switch (leave) {
        case Leave::Next: Click(BarButton(brimwiz::IDC_WIZ_NEXT)); break;
        case Leave::SaveAndClose: Click(CancelButton()); break;
        case Leave::HostsLoad: answer = api->LoadSettings(other.string().c_str()); break;
        case Leave::HostsRun:
          // The host's Run takes its buffer back and clicks Finish, which the page then refuses.
          answer = api->Run();
          before = WholeRecord(scratch);
          break;
      }
      Pump();
      EXPECT_EQ(answer, takes || leave != Leave::HostsLoad) << "the host's answer";
      if (leave == Leave::SaveAndClose || !takes) {
        EXPECT_EQ(api->GetWizardWindow() != nullptr, !takes) << "a refused page keeps the wizard open";
      }
      if (!api->GetWizardWindow()) {
        CloseWizard();
        continue;
      }
      EXPECT_EQ(ActivePageId() != row.page, takes) << "left";
      if (takes && leave == Leave::Next) {
        EXPECT_EQ(plat::ShownLog().size(), allBoxes) << "no box";
        EXPECT_TRUE(page->AcceptsRecord()) << "the record Next stored";
        Click(BarButton(brimwiz::IDC_WIZ_BACK));
        Pump();
        ASSERT_EQ(ActivePageId(), row.page);
        Click(BarButton(brimwiz::IDC_WIZ_NEXT));
        Pump();
        EXPECT_NE(ActivePageId(), row.page) << "the number shown again is taken again";
        EXPECT_EQ(plat::ShownLog().size(), allBoxes);
      } else if (!takes) {
        EXPECT_EQ(BoxesSaying(row.box), boxes + 1);
        EXPECT_EQ(plat::ShownLog().size(), allBoxes + 1) << "that box alone";
        EXPECT_EQ(ActivePageId(), row.page);
        for (const Typed& typed : row.typed)
          EXPECT_EQ(Text(Dialog().FindPageControl(typed.edit, row.page)), typed.text) << "the edit keeps what was typed";
        EXPECT_EQ(WholeRecord(scratch), before) << "the record as it was";
        EXPECT_EQ(Contents(settings), text) << "nothing saved";
        EXPECT_EQ(callback.Lines(), std::vector<std::string>()) << "nothing asked of the host";
      }
      CloseWizard();
    }
    // The record holding the typed numbers as the page stores them: the page's check answers as Next did, and Finish
    // shows the page with Next's box (a row with clicked choices, or no number, stands for no such record).
    if (!row.clicks.empty())
      continue;
    SCOPED_TRACE(row.name);
    std::ofstream(settings, std::ios::binary | std::ios::trunc) << text;
    ASSERT_TRUE(OpenOn(row.kind, true, settings));
    for (const Typed& typed : row.typed)
      StoreAsItsPage(row.page, typed.edit, std::strtod(typed.text, nullptr));
    ASSERT_NE(Page(row.page, false), nullptr);
    EXPECT_EQ(Page(row.page, false)->AcceptsRecord(), takes) << "the page's check of the record";
    if (!takes) {
      callback.Clear();
      const int boxes = BoxesSaying(row.box);
      Click(FinishButton());
      Pump();
      EXPECT_EQ(ActivePageId(), row.page);
      EXPECT_EQ(BoxesSaying(row.box), boxes + 1);
      EXPECT_EQ(std::count(callback.Lines().begin(), callback.Lines().end(), "Run"), 0);
    }
    CloseWizard();
  }
}

// A number field of a record, the key that stores it and the page whose edit shows it.
enum class Field { Target, MinFreq, MaxFreq, Interval, AdaptiveCount, NonAdaptiveCount, NormalImpedance };

struct FieldPlace {
  const char* key;
  int page;
  int edit;
};

FieldPlace PlaceOf(Field field) {
  switch (field) {
    case Field::Target: return {"TargetImpedancee", CDWTargetImpedancePage::IDD, CDWTargetImpedancePage::IDC_TARGET};
    case Field::MinFreq: return {"MinFreq", CDWFrequencyPage::IDD, CDWFrequencyPage::IDC_MIN};
    case Field::MaxFreq: return {"MaxFreq", CDWFrequencyPage::IDD, CDWFrequencyPage::IDC_MAX};
    case Field::Interval: return {"FDTDInterval", CDWDebugPage::IDD, CDWDebugPage::IDC_INTERVAL};
    case Field::AdaptiveCount:
      return {"MaxAdaptiveFreqNumber", CDWFrequencyPage::IDD, CDWFrequencyPage::IDC_SAMPLES};
    case Field::NonAdaptiveCount:
      return {"NonAdaptiveFreqNumber", CDWFrequencyPage::IDD, CDWFrequencyPage::IDC_SAMPLES};
    case Field::NormalImpedance: break;
  }
  if (dynamic_cast<CDiffViaAnalysisData*>(GetAnalysisData()))
    return {"NormalImpedance", CDVModelTypePage::IDD, CDVModelTypePage::IDC_IMPEDANCE};
  return {"NormalImpedance", CMENormImpedancePage::IDD, CMENormImpedancePage::IDC_IMPEDANCE};
}

// The current record's normalisation impedance (the via-model's or the extractor's).
double& NormalImpedanceOfRecord() {
  if (auto* via = dynamic_cast<CDiffViaAnalysisData*>(GetAnalysisData()))
    return via->m_dNormalImpedance;
  return dynamic_cast<CModelExtractorAnalysisData&>(*GetAnalysisData()).m_dNormalImpedance;
}

double ValueOfRecord(Field field) {
  const CAnalysisData& record = *GetAnalysisData();
  switch (field) {
    case Field::Target: return record.m_dTargetImpedance;
    case Field::MinFreq: return record.m_dMinFreq;
    case Field::MaxFreq: return record.m_dMaxFreq;
    case Field::Interval: return record.m_dFDTDInterval;
    case Field::AdaptiveCount: return record.m_nMaxAdaptiveFreqNumber;
    case Field::NonAdaptiveCount: return record.m_nNonAdaptiveFreqNumber;
    case Field::NormalImpedance: return NormalImpedanceOfRecord();
  }
  return 0;
}

// Puts the number of a text its page took as a number into the record, in the record's unit.
void PutIntoRecord(Field field, const std::string& text) {
  CAnalysisData& record = *GetAnalysisData();
  const double number = std::strtod(text.c_str(), nullptr);
  const int count = static_cast<int>(std::strtoll(text.c_str(), nullptr, 10));
  switch (field) {
    case Field::Target: record.m_dTargetImpedance = number; break;
    case Field::MinFreq: record.m_dMinFreq = number; break;
    case Field::MaxFreq: record.m_dMaxFreq = number; break;
    case Field::Interval: record.m_dFDTDInterval = number; break;
    case Field::AdaptiveCount: record.m_nMaxAdaptiveFreqNumber = count; break;
    case Field::NonAdaptiveCount: record.m_nNonAdaptiveFreqNumber = count; break;
    case Field::NormalImpedance: NormalImpedanceOfRecord() = number; break;
  }
}

// A number a settings file holds loads as its page makes of it: read as the page reads a typed number (the whole
// text one decimal number, blanks at its ends allowed), judged as the page's edit shows it and kept as Next on the
// page stores it; what the page refuses, as no number or as a number, loads as the file's missing key does. The
// page is driven: the text typed into its edit (Next refuses no number with the exchange's prompt), then, for a
// number, the record holding it shown by the page and Next clicked.
TEST_F(FinishJudgement, ALoadedNumberIsWhatItsPageMakesOfItOrTheDefault) {
  // A row: a ranged setting of a record and the file texts tried, at the edges of what its page shows and reads.
  struct LoadRow {
    Wizard kind;
    Field field;
    std::vector<const char*> texts;
  };
  const std::vector<LoadRow> rows = {
      {Wizard::Decoupling, Field::Target,
       {"10.000000000000002", "0.0000009999999999999998", "10.0000000000001", "0.000000999999999999999", "0.012abc",
        " 5 ", "+5", "0x10", "1,5", "nan", "1e309", "-0", ""}},
      {Wizard::Decoupling, Field::MinFreq, {"999.9999999999999", "999.999999999999", "2e6Hz", "1234567.8", "1e-320"}},
      {Wizard::Decoupling, Field::MaxFreq,
       {"1.0000000000000002e306", "1.00000000000001e306", "1000000.0000000002", "3e8 ", "1.7976931348623157e308"}},
      {Wizard::Decoupling, Field::Interval,
       {"1.7976931348623157e308", "-1.79769313486231e308", "0.1000000000000000055", "4.9e-324", "5s", "0x1p4"}},
      {Wizard::Decoupling, Field::AdaptiveCount,
       {"0x10", "12abc", "40.9", "9999", "10000", " +7 ", "-0", "4294967300", "1e3"}},
      {Wizard::Decoupling, Field::NonAdaptiveCount, {"40.9", "0"}},
      {Wizard::Bypass, Field::Target, {"10.000000000000002"}},
      {Wizard::Bypass, Field::MinFreq, {"999.9999999999999"}},
      {Wizard::Bypass, Field::MaxFreq, {"1.0000000000000002e306"}},
      {Wizard::Bypass, Field::Interval, {"nan"}},
      {Wizard::Bypass, Field::AdaptiveCount, {"12abc"}},
      {Wizard::ViaModel, Field::NormalImpedance,
       {"10000.000000000002", "0.0009999999999999998", "10000.0000000001", "85abc"}},
      {Wizard::ViaModel, Field::MinFreq, {"2e6Hz"}},
      {Wizard::ViaModel, Field::MaxFreq, {"1.0000000000000002e306"}},
      {Wizard::ViaModel, Field::Interval, {"-0"}},
      {Wizard::ViaModel, Field::NonAdaptiveCount, {"0x10"}},
      {Wizard::Extractor, Field::NormalImpedance,
       {"10000.000000000002", "0.0009999999999999998", "0.000999999999999999", " 1e-3 ", "0x10"}},
      {Wizard::Extractor, Field::MinFreq, {"999.9999999999999"}},
      {Wizard::Extractor, Field::MaxFreq, {"2e6Hz"}},
      {Wizard::Extractor, Field::Interval, {"1e-320"}},
      {Wizard::Extractor, Field::AdaptiveCount, {"40.9"}},
  };
  automation.Reply(plat::SystemUiKind::MessageBox, {IDOK, {}, 0}, "", true);
  const fs::path withKey = dir / "number.dao", withoutKey = dir / "default.dao";
  const auto noNumberBoxes = [] {
    return BoxesSaying("Please enter a number.") + BoxesSaying("Please enter an integer.");
  };
  for (const LoadRow& row : rows) {
    for (const char* text : row.texts) {
      SCOPED_TRACE(std::string(SectionOf(row.kind)) + " " + std::to_string(static_cast<int>(row.field)) + " \"" +
                   text + "\"");
      std::string options = "Mode=Custom\r\nUseFDTD=1\r\n";
      if (row.kind == Wizard::Decoupling)
        options = "Analysis=Lumped\r\n" + options;
      if (row.field == Field::NonAdaptiveCount)
        options += "FreqSweepMode=Linear\r\n";
      std::ofstream(withoutKey, std::ios::binary | std::ios::trunc) << SettingsText(row.kind, options, "VCC_3V3");
      // The default (the file without the key), and the page's reading of the text typed into its edit: Next
      // refuses no number with the exchange's prompt.
      ASSERT_TRUE(OpenOn(row.kind, true, withoutKey));
      const FieldPlace place = PlaceOf(row.field);
      const double fallback = ValueOfRecord(row.field);
      ASSERT_NE(Page(place.page, true), nullptr);
      ::SetWindowText(Dialog().FindPageControl(place.edit, place.page), text);
      const int refusals = noNumberBoxes();
      Click(BarButton(brimwiz::IDC_WIZ_NEXT));
      Pump();
      const bool number = noNumberBoxes() == refusals;
      CloseWizard();
      // The load's answer.
      std::ofstream(withKey, std::ios::binary | std::ios::trunc)
          << SettingsText(row.kind, options + place.key + "=" + text + "\r\n", "VCC_3V3");
      ASSERT_TRUE(OpenOn(row.kind, true, withKey));
      const double loaded = ValueOfRecord(row.field);
      CloseWizard();
      double expected = fallback;
      // The page's answer for a number: the record holding it, shown by the page; Next stores it or refuses it.
      if (number) {
        ASSERT_TRUE(OpenOn(row.kind, true, withoutKey));
        PutIntoRecord(row.field, text);
        ASSERT_NE(Page(place.page, true), nullptr);
        const std::size_t boxes = plat::ShownLog().size();
        Click(BarButton(brimwiz::IDC_WIZ_NEXT));
        Pump();
        if (plat::ShownLog().size() == boxes && ActivePageId() != place.page)
          expected = ValueOfRecord(row.field);
        CloseWizard();
      }
      EXPECT_EQ(loaded, expected) << (number ? "a number" : "no number") << "; the default is " << fallback;
    }
  }
}

// The host's "Use last configuration" reaches the start page whatever page shows, or answers false and offers nothing:
// its file loads at the click (also where the host takes its buffer back before the click, which keeps the file as its
// taken-back last configuration), or a new buffer replaced the load and its click loads nothing and says nothing. A
// file loaded stays the host's: the host's Run with it as the report or the output is refused with a box.
// A later load replaces one whose click has not come (its file loads once), and a new buffer replaces every load asked
// since the last click, however many, also before the loop of a wizard just opened turned, modal or modeless. After
// every row the start page offers "Use last configuration" exactly while there is a last configuration to load, and
// shows it chosen only where the record holds that file's settings.
TEST_F(FinishJudgement, AHostsLastConfigurationLoadsAtItsClickWhateverPageShowsOrAnswersFalse) {
  ASSERT_TRUE(board->Pick({"V_DQ1"}));
  // NewBufferLeft: a new buffer naming a file replaces the load, and the start page is left before the load's click
  // came (which then never comes): back there, the user's own "Use last configuration" loads the file the buffer names.
  // The rows from TwoLoadsNewBuffer on load (where they load) the files a, b and c, which hold a linear sweep.
  enum class Before {
    StartPage,
    AnotherPage,
    RefusingPage,
    NullBuffer,
    NullBufferOnAnotherPage,
    NewBuffer,
    NewBufferLeft,
    TwoLoadsNewBuffer,         // loads of a and b, then a new empty buffer
    TwoLoadsNewBufferNaming,   // loads of a and b, then a new buffer naming another file
    ThreeLoadsNewBuffer,       // loads of a, b and c, then a new empty buffer
    TwoLoads,                  // b's load replaces a's: b loads, once
    TwoLoadsNullBuffer,        // the null buffer keeps b's load
    BeforeTheLoopTurned,       // loads of a and b, then a new empty buffer, in a wizard whose loop has not turned yet
    FileGone,                  // a is removed between its load and its click
    LoadLeft,                  // the start page left before a's click came: back there, the user's click loads a
    LoadedThenNewBuffer,       // a loaded at its click, then a new empty buffer: no last configuration any more
    SaveNamesCopy,             // no load: the save at Close (the host keeps the wizard) names a copy in the buffer
    SaveEmptiesBuffer,         // no load: the save at Close refuses the copy the buffer names (a folder), emptying it
    LoadedThenChanged,         // a loaded (row.first), the user on the next page, the buffer changed (row.change), Back
  };
  // How a was loaded first: lent in the host's buffer before the wizard opened, the host's load, the user's click on
  // a buffer the host lent the open wizard; or the wizard opened on a buffer naming a missing file or a text file.
  enum class First { Lent, HostsLoad, UsersClick, LentMissing, LentText };
  // What the host did while the user was on the next page: "Use last configuration" stays chosen only while the
  // settings are those of the file the buffer names. The host's load of another file is its "Use last configuration"
  // in the decoupling and extractor wizards, and names no last configuration in the bypass and via-model ones.
  enum class Change {
    None, AnotherFile, MissingFile, TextFile, EmptyBuffer, EmptyThenAnother, NullBuffer, SameFile, SameFileUp,
    SameFileLinked, HostLoadsAnother
  };
  struct TableRow {
    std::string name;
    Before before;
    bool modal = false;
    First first = First::HostsLoad;
    Change change = Change::None;
  };
  std::vector<TableRow> rows = {
      {"on the start page", Before::StartPage},
      {"on another page", Before::AnotherPage},
      {"on a page that refuses to be left", Before::RefusingPage},
      {"a null buffer before the click", Before::NullBuffer},
      {"a null buffer before the click, on another page", Before::NullBufferOnAnotherPage},
      {"a new buffer before the click", Before::NewBuffer},
      {"a new buffer naming a file, the start page left before the click", Before::NewBufferLeft},
      {"two loads, then a new buffer before the clicks", Before::TwoLoadsNewBuffer},
      {"two loads, then a new buffer naming a file before the clicks", Before::TwoLoadsNewBufferNaming},
      {"three loads, then a new buffer before the clicks", Before::ThreeLoadsNewBuffer},
      {"two loads before the clicks", Before::TwoLoads},
      {"two loads, then a null buffer before the clicks", Before::TwoLoadsNullBuffer},
      {"two loads and a new buffer before the opened wizard's loop turned", Before::BeforeTheLoopTurned},
      {"the file gone before the click", Before::FileGone},
      {"the start page left before the click", Before::LoadLeft},
      {"a new buffer after the load's click", Before::LoadedThenNewBuffer},
      {"a save naming a copy in the buffer", Before::SaveNamesCopy},
      {"a save emptying the buffer", Before::SaveEmptiesBuffer},
      {"two loads, then a new buffer before the clicks, modal", Before::TwoLoadsNewBuffer, true},
      {"two loads before the clicks, modal", Before::TwoLoads, true},
      {"the file gone before the click, modal", Before::FileGone, true},
  };
  const std::pair<First, const char*> firsts[] = {
      {First::Lent, "a lent before opening"}, {First::HostsLoad, "a loaded by the host"},
      {First::UsersClick, "a loaded at the user's click"}};
  const std::pair<Change, const char*> changes[] = {
      {Change::AnotherFile, "a new buffer naming another file"},
      {Change::MissingFile, "a new buffer naming a missing file"},
      {Change::TextFile, "a new buffer naming a text file"}, {Change::EmptyBuffer, "a new empty buffer"},
      {Change::EmptyThenAnother, "a new empty buffer, then one naming another file"},
      {Change::NullBuffer, "a null buffer"}, {Change::SameFile, "a new buffer naming a, spelt otherwise"},
      {Change::SameFileUp, "a new buffer naming a through a folder and \"..\""},
      {Change::SameFileLinked, "a new buffer naming a link to a"},
      {Change::HostLoadsAnother, "the host's load of another file"}};
  for (const bool modal : {false, true}) {
    const auto add = [&](const std::string& name, First first, Change change) {
      rows.push_back({name + (modal ? ", modal" : ""), Before::LoadedThenChanged, modal, first, change});
    };
    for (const auto& [first, firstName] : firsts)
      for (const auto& [change, changeName] : changes)
        add(std::string(firstName) + ", " + changeName, first, change);
    add("opened on a missing file", First::LentMissing, Change::None);
    add("opened on a text file", First::LentText, Change::None);
  }
  const fs::path last = dir / "x.dao", named = dir / "named.dao", folder = dir / "folder.dao";
  fs::create_directory(folder);
  const fs::path files[] = {dir / "a.dao", dir / "b.dao", dir / "c.dao"};
  const fs::path other = dir / "other.dao", missing = dir / "missing.dao", notes = dir / "notes.txt";
  const fs::path linkToA = dir / "link-to-a.dao";
  fs::create_directory(dir / "sub");
  fs::create_symlink(files[0], linkToA);
  automation.Reply(plat::SystemUiKind::MessageBox, {IDOK, {}, 0}, "", true);
  for (const Wizard kind : {Wizard::Decoupling, Wizard::Extractor, Wizard::Bypass, Wizard::ViaModel}) {
    // The bypass and via-model loads name no last configuration: their start pages have the rows of the other ways.
    const bool offersLoads = kind == Wizard::Decoupling || kind == Wizard::Extractor;
    for (const auto& row : rows) {
      if (row.before == Before::RefusingPage && kind != Wizard::Decoupling)
        continue;
      if (!offersLoads && (row.before != Before::LoadedThenChanged || row.first == First::HostsLoad))
        continue;
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " " + row.name);
      const std::string text = SettingsText(kind, kind == Wizard::Decoupling ? "Analysis=Lumped\r\n" : "", "VCC_3V3");
      std::ofstream(last, std::ios::binary | std::ios::trunc) << text;
      const std::string linear = text + "FreqSweepMode=Linear\r\n";
      for (const fs::path& file : files)
        std::ofstream(file, std::ios::binary | std::ios::trunc) << linear;
      std::ofstream(named, std::ios::binary | std::ios::trunc) << linear;
      // (A close may have written the copy into the file the buffer named.)
      std::ofstream(other, std::ios::binary | std::ios::trunc) << text + "FreqSweepMode=Logarithmic\r\n";
      std::ofstream(notes, std::ios::binary | std::ios::trunc) << "no settings here\r\n";
      fs::remove(missing);
      const bool loadsFiles = row.before >= Before::TwoLoadsNewBuffer;
      char hostBuffer[MAX_PATH] = "";
      char newBuffer[MAX_PATH] = "";
      const bool lends = row.first == First::Lent || row.first == First::LentMissing || row.first == First::LentText;
      const fs::path lentFile = row.first == First::Lent ? files[0] : row.first == First::LentMissing ? missing : notes;
      if (lends)
        CopyWholeName(hostBuffer, lentFile.string().c_str());
      // The start choice shown, as "New", "Use last configuration", "Load saved configuration" checked (1) or not.
      const auto chosen = [&] {
        std::string shown;
        for (const int id : {CDWStartPage::IDC_NEW, CDWStartPage::IDC_USE_LAST, CDWStartPage::IDC_LOAD_SAVED})
          shown += ::SendMessage(Dialog().GetPageItem(id, CDWStartPage::IDD), BM_GETCHECK, 0, 0) == BST_CHECKED ? '1'
                                                                                                           : '0';
        return shown;
      };
      const auto offered = [&] {
        return ::IsWindowEnabled(Dialog().GetPageItem(CDWStartPage::IDC_USE_LAST, CDWStartPage::IDD)) != FALSE &&
               ::IsWindowEnabled(Dialog().GetPageItem(CDWStartPage::IDC_USE_LAST_LABEL, CDWStartPage::IDD)) != FALSE;
      };
      const auto changed = [&] {
        CAnalysisData& record = *GetAnalysisData();
        const HWND useLast = Dialog().GetPageItem(CDWStartPage::IDC_USE_LAST, CDWStartPage::IDD);
        ASSERT_NE(Page(CDWStartPage::IDD, ActivePageId() != CDWStartPage::IDD), nullptr);
        if (row.first == First::LentMissing || row.first == First::LentText) {
          EXPECT_EQ(chosen(), "100") << "nothing loaded: new settings";
          EXPECT_TRUE(offered());
          EXPECT_EQ(record.m_nFreqSweepMode, SweepAdaptive);
          return;
        }
        if (row.first == First::HostsLoad) {
          ASSERT_TRUE(api->LoadSettings(files[0].string().c_str()));
        } else if (row.first == First::UsersClick) {
          CopyWholeName(hostBuffer, files[0].string().c_str());
          api->SetSettingsCopyBuffer(hostBuffer);
          Pump();
          Click(useLast);
        }
        Pump();
        ASSERT_EQ(chosen(), "010");
        ASSERT_EQ(record.m_nFreqSweepMode, SweepLinear) << "a's settings";
        Click(BarButton(brimwiz::IDC_WIZ_NEXT));
        ASSERT_NE(ActivePageId(), CDWStartPage::IDD) << "on the next page";
        const auto lend = [&](const fs::path& file) {
          CopyWholeName(newBuffer, file.string().c_str());
          api->SetSettingsCopyBuffer(newBuffer);
        };
        switch (row.change) {
          case Change::AnotherFile: lend(other); break;
          case Change::MissingFile: lend(missing); break;
          case Change::TextFile: lend(notes); break;
          case Change::EmptyBuffer: api->SetSettingsCopyBuffer(newBuffer); break;
          case Change::EmptyThenAnother:
            api->SetSettingsCopyBuffer(newBuffer);
            Pump();
            lend(other);
            break;
          case Change::NullBuffer: api->SetSettingsCopyBuffer(nullptr); break;
          case Change::SameFile: lend(dir / "." / "a.dao"); break;
          case Change::SameFileUp: lend(dir / "sub" / ".." / "a.dao"); break;
          case Change::SameFileLinked: lend(linkToA); break;
          case Change::HostLoadsAnother: ASSERT_TRUE(api->LoadSettings(other.string().c_str())); break;
          case Change::None: break;
        }
        Pump();
        // (The decoupling and extractor loads made the start page current.)
        if (ActivePageId() != CDWStartPage::IDD)
          Click(BarButton(brimwiz::IDC_WIZ_BACK));
        ASSERT_EQ(ActivePageId(), CDWStartPage::IDD) << "back";
        const bool loadsOther = row.change == Change::HostLoadsAnother;
        const bool stillA = row.change == Change::NullBuffer || row.change == Change::SameFile ||
                            row.change == Change::SameFileUp || row.change == Change::SameFileLinked;
        EXPECT_EQ(chosen(), stillA || (loadsOther && offersLoads) ? "010" : "000")
            << "chosen only while the settings are those of the file the buffer names";
        EXPECT_EQ(offered(), row.change != Change::EmptyBuffer);
        EXPECT_EQ(record.m_nFreqSweepMode, loadsOther ? SweepLogarithmic : SweepLinear) << "still a's settings";
        if (row.change == Change::AnotherFile || row.change == Change::EmptyThenAnother) {
          // Loaded, the file the buffer names now is chosen.
          Click(useLast);
          EXPECT_EQ(chosen(), "010");
          EXPECT_EQ(record.m_nFreqSweepMode, SweepLogarithmic);
        }
      };
      const auto body = [&] {
        if (row.before == Before::LoadedThenChanged)
          return changed();
        CAnalysisData& record = *GetAnalysisData();
        const bool another = row.before == Before::AnotherPage || row.before == Before::NullBufferOnAnotherPage;
        if (another)
          GoToAnotherPage(0);
        if (row.before == Before::RefusingPage) {
          // The finish page shows the project as the report, which it refuses as it is left.
          ASSERT_NE(Page(CDWFinishPage::IDD, true), nullptr);
          record.m_nAnalysisType = AnalysisQuick;
          record.SetDRCReportMode(DRCReportXLS);
          record.m_DRCReportFile = project.c_str();
          ::SendMessage(api->GetWizardWindow(), WM_WIZARD_REREAD_RECORD, 0, 0);
        }
        const int shownPage = ActivePageId();
        const std::size_t boxes = plat::ShownLog().size();
        const std::string gone =
            "The settings can't be loaded from the file \"" + files[0].string() + "\".\nNo such file or directory.";
        const int goneBoxes = BoxesSaying(gone);
        callback.Clear();
        const bool saves = row.before == Before::SaveNamesCopy || row.before == Before::SaveEmptiesBuffer;
        bool answer = saves || api->LoadSettings((loadsFiles ? files[0] : last).string().c_str());
        if (saves) {
          ASSERT_NE(Page(CDWStartPage::IDD, ActivePageId() != CDWStartPage::IDD), nullptr);
          if (row.before == Before::SaveEmptiesBuffer)
            CopyWholeName(hostBuffer, folder.string().c_str());
          api->SetSettingsCopyBuffer(hostBuffer);
          Pump();
          EXPECT_EQ(::IsWindowEnabled(Dialog().GetPageItem(CDWStartPage::IDC_USE_LAST, CDWStartPage::IDD)) != FALSE,
                    hostBuffer[0] != '\0');
          callback.AnswerMayClose(false);
          Click(CancelButton());
          callback.AnswerMayClose(true);
          callback.Clear();
        }
        if (row.before == Before::NullBuffer || row.before == Before::NullBufferOnAnotherPage)
          api->SetSettingsCopyBuffer(nullptr);
        else if (row.before == Before::NewBuffer)
          api->SetSettingsCopyBuffer(hostBuffer);
        if (row.before == Before::NewBufferLeft) {
          CopyWholeName(hostBuffer, last.string().c_str());
          api->SetSettingsCopyBuffer(hostBuffer);
        }
        if (row.before == Before::NewBufferLeft || row.before == Before::LoadLeft) {
          GoToAnotherPage(0);
          Pump();
          ASSERT_NE(Page(CDWStartPage::IDD, true), nullptr);
          Click(Dialog().FindPageControl(CDWStartPage::IDC_USE_LAST, CDWStartPage::IDD));
        }
        const bool twoLoads = row.before >= Before::TwoLoadsNewBuffer && row.before <= Before::BeforeTheLoopTurned;
        if (twoLoads)
          answer = api->LoadSettings(files[1].string().c_str()) && answer;
        if (row.before == Before::ThreeLoadsNewBuffer)
          answer = api->LoadSettings(files[2].string().c_str()) && answer;
        if (row.before == Before::TwoLoadsNewBufferNaming)
          CopyWholeName(hostBuffer, named.string().c_str());
        if (twoLoads && row.before != Before::TwoLoads)
          api->SetSettingsCopyBuffer(row.before == Before::TwoLoadsNullBuffer ? nullptr : hostBuffer);
        if (row.before == Before::FileGone)
          fs::remove(files[0]);
        if (row.before == Before::LoadedThenNewBuffer) {
          Pump();
          api->SetSettingsCopyBuffer(hostBuffer);
        }
        Pump();
        const bool refused = row.before == Before::RefusingPage;
        // The file that loaded at a click, and the host's last configuration after the row.
        fs::path loaded;
        switch (row.before) {
          case Before::RefusingPage:
          case Before::NewBuffer:
          case Before::TwoLoadsNewBuffer:
          case Before::TwoLoadsNewBufferNaming:
          case Before::ThreeLoadsNewBuffer:
          case Before::BeforeTheLoopTurned:
          case Before::FileGone:
          case Before::SaveNamesCopy:
          case Before::SaveEmptiesBuffer:
            break;
          case Before::TwoLoads:
          case Before::TwoLoadsNullBuffer:
            loaded = files[1];
            break;
          case Before::LoadLeft:
          case Before::LoadedThenNewBuffer:
            loaded = files[0];
            break;
          default:
            loaded = last;
        }
        const fs::path lastConfiguration = row.before == Before::TwoLoadsNewBufferNaming ? named
                                           : row.before == Before::LoadedThenNewBuffer   ? fs::path()
                                           : row.before == Before::SaveNamesCopy         ? fs::path(hostBuffer)
                                                                                         : loaded;
        if (row.before == Before::SaveNamesCopy) {
          EXPECT_FALSE(lastConfiguration.empty()) << "the copy named";
        }
        const bool lent = row.before == Before::StartPage || row.before == Before::AnotherPage ||
                          row.before == Before::TwoLoads || row.before == Before::LoadLeft;
        const bool keptLoad = row.before == Before::TwoLoads || row.before == Before::TwoLoadsNullBuffer;
        const bool hostsBuffer = row.before == Before::NewBuffer || row.before == Before::NewBufferLeft ||
                                 (twoLoads && !keptLoad) || row.before == Before::LoadedThenNewBuffer || saves;
        EXPECT_EQ(answer, !refused);
        EXPECT_EQ(ActivePageId(), refused ? shownPage : CDWStartPage::IDD) << "the start page made current";
        EXPECT_EQ(plat::ShownLog().size(), boxes + (refused || row.before == Before::FileGone ? 1 : 0))
            << "only the page's refusal and a file gone say anything";
        if (row.before == Before::FileGone) {
          EXPECT_EQ(BoxesSaying(gone), goneBoxes + 1) << "the file it could not load";
        }
        EXPECT_EQ(std::count(callback.Lines().begin(), callback.Lines().end(), "Notify 2 1"), loaded.empty() ? 0 : 1)
            << "the file loaded at the click, once";
        if (loadsFiles) {
          EXPECT_EQ(record.m_nFreqSweepMode, loaded.empty() ? SweepAdaptive : SweepLinear) << "the user's settings";
        }
        EXPECT_TRUE(record.m_OfferedLastConfiguration.IsEmpty()) << "nothing left offered";
        EXPECT_EQ(std::string(record.LastConfiguration()), lastConfiguration.string());
        EXPECT_EQ(record.m_pSettingsCopyBuffer != nullptr, lent || hostsBuffer);
        // "Use last configuration" is offered while there is a last configuration, and chosen only for its settings.
        const HWND useLast = Dialog().GetPageItem(CDWStartPage::IDC_USE_LAST, CDWStartPage::IDD);
        ASSERT_NE(useLast, nullptr);
        EXPECT_EQ(::IsWindowEnabled(useLast) != FALSE, !lastConfiguration.empty()) << "offered";
        EXPECT_EQ(::IsWindowEnabled(Dialog().GetPageItem(CDWStartPage::IDC_USE_LAST_LABEL, CDWStartPage::IDD)) != FALSE,
                  !lastConfiguration.empty());
        EXPECT_EQ(::SendMessage(useLast, BM_GETCHECK, 0, 0),
                  !loaded.empty() && !lastConfiguration.empty() ? BST_CHECKED : BST_UNCHECKED)
            << "chosen";
        EXPECT_EQ(Contents(last), text) << "the host's file keeps every byte";
        if (!lastConfiguration.empty()) {
          // The host's file is no report or output.
          const std::size_t before = plat::ShownLog().size();
          const std::string kept = Contents(lastConfiguration);
          EXPECT_EQ(kept, lastConfiguration == last ? text : saves ? kept : linear);
          EXPECT_FALSE(HostsRunWritingTo(kind, lastConfiguration));
          EXPECT_EQ(plat::ShownLog().size(), before + 1) << "one box";
          EXPECT_EQ(Contents(lastConfiguration), kept) << "the host's file keeps every byte";
        }
        if (row.before == Before::SaveNamesCopy)
          fs::remove(lastConfiguration);
      };
      if (row.modal) {
        Prepare(kind, false);
        if (lends)
          api->SetSettingsCopyBuffer(hostBuffer);
        automation.Then([&] {
          body();
          if (api->GetWizardWindow())
            m_Link()->EndDialog(IDCANCEL);
        });
        EXPECT_FALSE(api->RunModal());
      } else if (row.before == Before::BeforeTheLoopTurned) {
        Prepare(kind, false);
        ASSERT_TRUE(api->CreateModeless());
        body();
      } else {
        Prepare(kind, false);
        if (lends)
          api->SetSettingsCopyBuffer(hostBuffer);
        ASSERT_TRUE(api->CreateModeless());
        Pump();
        body();
      }
      CloseWizard();
    }
  }
}

// A wizard whose record another kind's factory replaced (the host starts another tool while the wizard is open, modal
// or modeless), or its own kind's factory made anew, says so with a box and closes, whichever way the user or the host
// then acts on it: it neither runs on a record it did not fill nor touches the current record, and saves nothing.
TEST_F(FinishJudgement, AWizardWhoseRecordAnotherKindReplacedSaysSoAndClosesAtEveryWay) {
  ASSERT_TRUE(board->Pick({"V_DQ1"}));
  enum class Way {
    FinishClicked,
    HostsRunBefore,
    HostsLoadBefore,
    StepSelected,
    CloseClicked,
    InsideHostsRun,
    OwnKind,
  };
  const std::pair<const char*, Way> rows[] = {
      {"Finish clicked after the factory", Way::FinishClicked},
      {"the host's Run before the factory, its click after", Way::HostsRunBefore},
      {"the host's load before the factory, its click after", Way::HostsLoadBefore},
      {"a step selected after the factory", Way::StepSelected},
      {"\"Save && Close\" clicked after the factory", Way::CloseClicked},
      {"the factory inside the host's Run", Way::InsideHostsRun},
      {"the wizard's own kind's factory, then Finish clicked", Way::OwnKind},
  };
  const std::string gone = "The settings of this wizard are gone: another wizard started since, and its settings took "
                           "their place. The wizard closes without running the analysis or saving the settings; start "
                           "it again to go on.";
  const fs::path last = dir / "x.dao", settingsFile = dir / "demo8.dao";
  automation.Reply(plat::SystemUiKind::MessageBox, {IDOK, {}, 0}, "", true);
  for (const Wizard kind : {Wizard::Decoupling, Wizard::Bypass, Wizard::ViaModel, Wizard::Extractor}) {
    for (const auto& [name, way] : rows) {
      for (const bool modal : {false, true}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " " + name + (modal ? " modal" : " modeless"));
        const std::string text = SettingsText(kind, kind == Wizard::Decoupling ? "Analysis=Lumped\r\n" : "", "VCC_3V3");
        std::ofstream(last, std::ios::binary | std::ios::trunc) << text;
        fs::remove(settingsFile);
        const Wizard next = way == Way::OwnKind ? kind : kind == Wizard::Decoupling ? Wizard::Extractor
                                                                                      : Wizard::Decoupling;
        unsigned long long serial = 0;   // the number of the record the factory made current
        const auto factory = [&] {
          CallFactory(next);
          serial = CurrentAnalysisDataSerial();
        };
        std::size_t boxes = 0;
        HWND window = nullptr;
        CWizardDialogLink* link = nullptr;   // taken before the factory, which may forget the dialog
        const auto body = [&] {
          window = api->GetWizardWindow();
          link = m_Link();
          const HWND finish = link->GetFinishButton(), cancel = link->GetCancelButton();
          ASSERT_TRUE(api->LoadSettings(last.string().c_str()));
          Pump();
          GetAnalysisData()->m_bSaveSettings = 1;
          if (way != Way::StepSelected && way != Way::CloseClicked)
            GoToAnotherPage(0);
          boxes = plat::ShownLog().size();
          callback.Clear();
          callback.onRun = way == Way::InsideHostsRun ? std::function<void()>(factory) : nullptr;
          if (way == Way::HostsRunBefore || way == Way::HostsLoadBefore) {
            EXPECT_TRUE(way == Way::HostsRunBefore ? api->Run() : api->LoadSettings(last.string().c_str()));
          }
          if (way != Way::InsideHostsRun)
            factory();
          if (way == Way::StepSelected) {
            EXPECT_FALSE(Steps().SelectStep(Steps().GetStepCount() - 1));
          } else if (way != Way::HostsRunBefore && way != Way::HostsLoadBefore) {
            Click(way == Way::CloseClicked ? cancel : finish);
          }
          Pump();
          callback.onRun = nullptr;
        };
        if (modal) {
          Prepare(kind, false);
          automation.Then([&] {
            body();
            if (::IsWindow(window))
              link->EndDialog(IDCANCEL);
          });
          EXPECT_FALSE(api->RunModal());
        } else {
          Open(kind, false);
          body();
        }
        EXPECT_EQ(std::count(callback.Lines().begin(), callback.Lines().end(), "Run"), way == Way::InsideHostsRun)
            << "no run on a record the wizard did not fill";
        EXPECT_FALSE(::IsWindow(window)) << "closed";
        EXPECT_EQ(std::count(callback.Lines().begin(), callback.Lines().end(), "OnClosed"), 1);
        EXPECT_EQ(BoxesSaying(gone), 1);
        EXPECT_EQ(plat::ShownLog().size(), boxes + 1) << "no other box";
        ASSERT_NE(GetAnalysisData(), nullptr);
        EXPECT_EQ(GetAnalysisData()->GetKind(), static_cast<int>(next) + 1) << "the record the factory made";
        EXPECT_EQ(CurrentAnalysisDataSerial(), serial) << "and no other took its place";
        EXPECT_TRUE(GetAnalysisData()->m_SettingsPath.IsEmpty() && !GetAnalysisData()->m_pSettingsCopyBuffer)
            << "as its factory made it";
        // (Inside the host's Run, the settings were saved before it, as "Save settings to file" asks.)
        if (way != Way::InsideHostsRun) {
          EXPECT_FALSE(fs::exists(settingsFile)) << "nothing saved";
          EXPECT_EQ(Contents(last), text) << "the host's file keeps every byte";
        }
        plat::ClearShownLog();
        CloseWizard();
      }
    }
  }
}

// The doors of a wizard that its pages' message handling does not see: its grids (a click, a key, a click posted before
// the record went) and the nested loops its pages run (a dialog or a box up while another kind's factory replaces the
// record, then OK). None of them reads or writes a record, neither the freed one nor the factory's (whose kind the
// wizard's typed accessor would replace); the wizard says so and closes, as at its other doors.
TEST_F(FinishJudgement, AWizardWhoseRecordIsGoneActsOnNoRecordThroughItsGridsAndNestedLoops) {
  enum class Door {
    GridClick,
    GridKey,
    PostedGridClick,
    CellWindowKey,
    CapacitorGroupClick,
    AddProbesOk,
    SettingsBrowse,
    OutputBrowse,
    SpreadsheetBrowse,
    LoadBrowse,
    SaveFailureBox,
    HostsRunAnsweringFalse,
  };
  const struct {
    const char* name;
    Wizard kind;
    Door door;
  } rows[] = {
      {"a click on a pin's check box", Wizard::Decoupling, Door::GridClick},
      {"Space on the pin grid's current check box", Wizard::Decoupling, Door::GridKey},
      {"a click the grid had posted before the factory", Wizard::Decoupling, Door::PostedGridClick},
      {"Shift+Tab in a cell's list window (board mode)", Wizard::Bypass, Door::CellWindowKey},
      {"a click on a group button of the capacitor table", Wizard::ViaModel, Door::CapacitorGroupClick},
      {"OK in the add-probes dialog", Wizard::Decoupling, Door::AddProbesOk},
      {"the settings file's save dialog", Wizard::Bypass, Door::SettingsBrowse},
      {"the output file's save dialog", Wizard::ViaModel, Door::OutputBrowse},
      {"the spreadsheet's file dialog", Wizard::Decoupling, Door::SpreadsheetBrowse},
      {"the start page's load dialog", Wizard::Extractor, Door::LoadBrowse},
      {"the box of a save that failed at \"Save && Close\"", Wizard::Bypass, Door::SaveFailureBox},
      {"the host's Run answering false", Wizard::Extractor, Door::HostsRunAnsweringFalse},
  };
  const std::string gone = "The settings of this wizard are gone: another wizard started since, and its settings took "
                           "their place. The wizard closes without running the analysis or saving the settings; start "
                           "it again to go on.";
  const fs::path last = dir / "x.dao", chosen = dir / "chosen.dao";
  // What the factory's record holds of what a stale page could write into it, with its number.
  const auto newer = [] {
    const CAnalysisData& r = *GetAnalysisData();
    std::ostringstream out;
    out << CurrentAnalysisDataSerial() << " kind " << r.GetKind() << " '" << r.m_SettingsPath.GetString() << "' '"
        << r.m_OutputFileName.GetString() << "' '" << r.m_DRCReportFile.GetString() << "' board " << r.m_nBoardIndex
        << " save " << int(r.m_bSaveSettings) << " type " << r.m_nAnalysisType << " flags " << int(r.m_PageFlags[0])
        << int(r.m_PageFlags[1]);
    if (r.GetKind() == CDecouplingAnalysisData::Kind) {
      const auto& d = static_cast<const CDecouplingAnalysisData&>(r);
      out << " probes " << d.m_Probes.GetSize() << " nets " << d.m_pNet1 << ' ' << d.m_pNet2;
    }
    return out.str();
  };
  const std::vector<host::HostProbe*> picks = board->Picks();   // the board view's, which board mode changes
  automation.Reply(plat::SystemUiKind::MessageBox, {IDOK, {}, 0}, "", true);
  for (const auto& row : rows) {
    for (const bool modal : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (modal ? " modal" : " modeless"));
      const Wizard kind = row.kind;
      const Wizard next = kind == Wizard::Decoupling ? Wizard::Extractor : Wizard::Decoupling;
      const bool boardMode = row.door == Door::CellWindowKey;
      std::ofstream(last, std::ios::binary | std::ios::trunc) << SettingsText(kind, "", "VCC_3V3");
      int factories = 0;
      std::string made;   // the factory's record as it made it
      const auto factory = [&] {
        ++factories;
        CallFactory(next);
        made = newer();
      };
      HWND window = nullptr;
      CWizardDialogLink* link = nullptr;
      const auto body = [&] {
        window = api->GetWizardWindow();
        link = m_Link();
        if (!boardMode) {
          ASSERT_TRUE(api->LoadSettings(last.string().c_str()));
        }
        Pump();
        CViaGridWnd* vias = nullptr;
        if (boardMode) {
          // The pair cell of the checked via, its list window holding the focus.
          auto* page = dynamic_cast<CBWSelectProbesTPEPage*>(Dialog().GetActivePage());
          ASSERT_NE(page, nullptr) << "the wizard opens on its via list";
          vias = page->GetGrid();
          ASSERT_NE(vias, nullptr);
          const CPoint box = vias->CalcCellRect(1, brimwiz::ViaColCheck).CenterPoint();
          ClickAt(vias->m_hWnd, box.x, box.y);
          const CPoint pair = vias->CalcCellRect(1, brimwiz::ViaColFourth).CenterPoint();
          ClickAt(vias->m_hWnd, pair.x, pair.y);
          auto* list = dynamic_cast<CGXComboBoxWnd*>(vias->ControlForId(IDC_GRID_DROPDOWN_LIST));
          ASSERT_NE(list, nullptr);
          if (list->GetDroppedState())
            Key(VK_ESCAPE);
          ::SetFocus(list->m_hWnd);
          const HWND focus = ::GetFocus();
          ASSERT_TRUE(focus == list->m_hWnd || ::IsChild(list->m_hWnd, focus)) << "the keys go to the cell's window";
        }
        CPowerPinsGridWnd* grid = nullptr;
        CPoint check;   // a pin's enabled check box, in the grid's client area
        if (row.door == Door::GridClick || row.door == Door::GridKey || row.door == Door::PostedGridClick ||
            row.door == Door::AddProbesOk) {
          CDecouplingAnalysisData& record = *GetDecouplingAnalysisData();
          record.m_nAnalysisType = AnalysisDistributed;
          record.m_pNet1 = board->FindNet("GND");
          record.m_pNet2 = board->FindNet("VDD_CORE");
          record.CollectProbes();
          Dialog().UpdateButtons();
          auto* page = dynamic_cast<CPowerPinsPage*>(Page(CDWSelectProbesOlmPage::IDD, true));
          ASSERT_NE(page, nullptr);
          ASSERT_EQ(ActivePageId(), CDWSelectProbesOlmPage::IDD);
          grid = page->GetGrid();
          ROWCOL pin = 0;
          for (ROWCOL r = 1; r <= grid->GetRowCount() && !pin; ++r) {
            CGXStyle style;
            grid->ComposeCellStyle(r, CPowerPinsPage::ColCheck, style);
            if (style.IsIncluded(GX_IN_ENABLED) && style.GetEnabled())
              pin = r;
          }
          ASSERT_NE(pin, 0u) << "a pin the user can check";
          check = grid->CalcCellRect(pin, CPowerPinsPage::ColCheck).CenterPoint();
          if (row.door == Door::GridKey) {
            grid->MoveCurrentCellTo(pin, CPowerPinsPage::ColCheck);
            ::SetFocus(grid->m_hWnd);
          }
        }
        const auto command = [&](int pageId, int controlId) {
          const HWND button = Dialog().GetPageItem(controlId, pageId);
          ASSERT_NE(button, nullptr);
          ::SendMessage(::GetParent(button), WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED),
                        reinterpret_cast<LPARAM>(button));
        };
        const auto whileShown = [&](plat::SystemUiKind shown) {
          automation.whileShown = [&factory, &factories, shown](const plat::SystemRequest& request) {
            if (request.kind == shown && factories == 0)
              factory();
          };
        };
        const auto answerFile = [&](plat::SystemUiKind shown, const fs::path& file) {
          automation.Reply(shown, {IDOK, file.string(), 0});
          whileShown(shown);
        };
        plat::ClearShownLog();
        callback.Clear();
        switch (row.door) {
          case Door::GridClick:
            factory();
            ClickAt(grid->m_hWnd, check.x, check.y);
            break;
          case Door::GridKey:
            factory();
            Key(VK_SPACE);
            break;
          case Door::PostedGridClick:
            ::PostMessage(grid->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(check.x, check.y));
            ::PostMessage(grid->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(check.x, check.y));
            factory();
            break;
          case Door::CellWindowKey: {
            ROWCOL current[2] = {}, after[2] = {};
            ASSERT_TRUE(vias->QueryCurrentCell(&current[0], &current[1]));
            factory();
            // Shift+Tab: the list hands the key to the grid, which would move to the cell before.
            plat::InputRouter::Instance().KeyDown(VK_SHIFT);
            plat::InputRouter::Instance().KeyPress(VK_TAB);
            plat::InputRouter::Instance().KeyUp(VK_SHIFT);
            Pump();
            // The grid did not move its current cell (a modeless wizard is gone by now).
            if (::IsWindow(window)) {
              EXPECT_TRUE(vias->QueryCurrentCell(&after[0], &after[1]));
              EXPECT_EQ(std::make_pair(after[0], after[1]), std::make_pair(current[0], current[1]))
                  << "the key went nowhere";
            }
            break;
          }
          case Door::CapacitorGroupClick: {
            auto* page = dynamic_cast<CDWCapModelsPage2*>(Page(CDWCapModelsPage2::IDD, true));
            ASSERT_NE(page, nullptr);
            CCapacitorGrid& table = *page->Panel().Grid();
            const ROWCOL rows = table.GetRowCount();
            ROWCOL group = 0;
            for (ROWCOL r = 1; r <= rows && !group; ++r) {
              CGXStyle style;
              table.ComposeCellStyle(r, CCapacitorModelsPanel::ColExpand, style);
              if (style.GetControl() == IDC_GRID_PLUS_BUTTON)
                group = r;
            }
            ASSERT_NE(group, 0u) << "a collapsed group";
            const CPoint button = table.CalcCellRect(group, CCapacitorModelsPanel::ColExpand).CenterPoint();
            factory();
            ClickAt(table.m_hWnd, button.x, button.y);
            // The group stayed collapsed (a modeless wizard is gone by now).
            if (::IsWindow(window)) {
              EXPECT_EQ(table.GetRowCount(), rows) << "the click went nowhere";
            }
            break;
          }
          case Door::AddProbesOk:
            // The factory runs while the dialog is up; then its first entry is double clicked (its OK).
            automation.Then([&] {
              const HWND dialog = ::GetActiveWindow();
              factory();
              const HWND tree = ::GetDlgItem(dialog, CAddBoardProbes::IDC_TREE);
              ASSERT_NE(tree, nullptr);
              auto* ctrl = static_cast<CTreeCtrl*>(CWnd::FromHandle(tree));
              ASSERT_TRUE(ctrl->SelectItem(ctrl->GetChildItem(ctrl->GetRootItem())));
              NMHDR header{tree, CAddBoardProbes::IDC_TREE, static_cast<UINT>(NM_DBLCLK)};
              ::SendMessage(dialog, WM_NOTIFY, CAddBoardProbes::IDC_TREE, reinterpret_cast<LPARAM>(&header));
            });
            ::SendMessage(Dialog().GetActivePage()->m_hWnd, WM_COMMAND, CPowerPinsPage::ID_ADD_BOARD_PROBES, 0);
            break;
          case Door::SettingsBrowse:
            answerFile(plat::SystemUiKind::FileSave, chosen);
            command(CDWFinishPage::IDD, CSettingsFilePage::IDC_SETTINGS_BROWSE);
            break;
          case Door::OutputBrowse:
            answerFile(plat::SystemUiKind::FileSave, dir / "chosen.s2p");
            command(CDWFinishPage::IDD, CDWFinishPage::IDC_OUTPUT_BROWSE);
            break;
          case Door::SpreadsheetBrowse:
            answerFile(plat::SystemUiKind::FileOpen, dir / "chosen.xls");
            command(CDWFinishPage::IDD, CDWFinishPage::IDC_SPREADSHEET_BROWSE);
            break;
          case Door::LoadBrowse:
            // A file the factory's kind would take.
            std::ofstream(chosen, std::ios::binary | std::ios::trunc) << SettingsText(next, "", "VDD_CORE");
            answerFile(plat::SystemUiKind::FileOpen, chosen);
            command(CDWStartPage::IDD, CDWStartPage::IDC_LOAD);
            break;
          case Door::SaveFailureBox:
            // A folder is no settings file: the save fails with its box, under which the factory runs.
            GetAnalysisData()->m_bSaveSettings = 1;
            GetAnalysisData()->m_SettingsPath = dir.string().c_str();
            whileShown(plat::SystemUiKind::MessageBox);
            Click(CancelButton());
            break;
          case Door::HostsRunAnsweringFalse:
            callback.log.AnswerRun(false);
            callback.onRun = factory;
            GoToAnotherPage(0);
            Click(FinishButton());
            break;
        }
        Pump();
        callback.onRun = nullptr;
        automation.whileShown = nullptr;
      };
      const auto prepare = [&] {
        if (!boardMode) {
          Prepare(kind, false);
          return;
        }
        ASSERT_TRUE(board->Pick({"V_DQ1"}));
        Take(CBypassWizardAPI::Create());
        api->SetCallback(&callback);
        api->SetGeometryQuery(&board->GeometryQuery());
        api->EnableBoardMode();
        api->SetBoard(board.get());
        api->SetProjectFile(project.c_str());
      };
      if (modal) {
        prepare();
        automation.Then([&] {
          body();
          if (::IsWindow(window))
            link->EndDialog(IDCANCEL);
        });
        EXPECT_FALSE(api->RunModal()) << "no run";
      } else {
        prepare();
        ASSERT_TRUE(api->CreateModeless());
        Pump();
        body();
      }
      callback.onRun = nullptr;
      automation.whileShown = nullptr;
      EXPECT_EQ(factories, 1);
      EXPECT_EQ(newer(), made) << "the factory's record as it made it";
      EXPECT_FALSE(::IsWindow(window)) << "closed";
      EXPECT_EQ(std::count(callback.Lines().begin(), callback.Lines().end(), "OnClosed"), 1);
      EXPECT_EQ(BoxesSaying(gone), 1);
      callback.log.AnswerRun(true);
      plat::ClearShownLog();
      CloseWizard();
      fs::remove(chosen);
      board->SetPicks(picks);
    }
  }
}

}  // namespace

