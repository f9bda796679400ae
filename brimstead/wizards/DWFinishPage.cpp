/*
 * Shows and edits the record's output file, its automatic naming, the settings file and, for a
 * Quick decoupling analysis only, the DRC spreadsheet report. Each click handler writes into the
 * record and then calls RefreshControls, which rebuilds every control from the record; the page
 * keeps almost no state of its own. ValidateAndStore refuses names with control characters and
 * paths that brimwiz::JudgeWrittenPath refuses. It also remembers a report path that NameTaken
 * reports, and DeleteSpreadsheetBeforeRun later deletes that file only if the record still names
 * the same path.
 */
#include "brimstead/wizards/DWFinishPage.h"

#include "brimstead/AnalysisData.h"
#include "brimstead/BypassAnalysisData.h"
#include "brimstead/DecouplingAnalysisData.h"
#include "brimstead/wizards/HandedText.h"
#include "platform/controls/winctrl.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/MessageBox.h"
#include "shared/Misc_Path.h"

#include <optional>
#include <string>

BEGIN_MESSAGE_MAP(CDWFinishPage, CSettingsFilePage)
  ON_BN_CLICKED(IDC_SAVE_SETTINGS, OnSaveSettings)
  ON_BN_CLICKED(IDC_SETTINGS_BROWSE, OnSettingsBrowse)
  ON_BN_CLICKED(IDC_AUTO_NAME, OnAutoName)
  ON_BN_CLICKED(IDC_OUTPUT_BROWSE, OnOutputBrowse)
  ON_BN_CLICKED(IDC_SPREADSHEET, OnSpreadsheet)
  ON_BN_CLICKED(IDC_XLS, OnXls)
  ON_BN_CLICKED(IDC_CSV, OnCsv)
  ON_BN_CLICKED(IDC_SPREADSHEET_BROWSE, OnSpreadsheetBrowse)
END_MESSAGE_MAP()

CDWFinishPage::CDWFinishPage() : CSettingsFilePage(IDD) {}

// Only this combination writes a report and no output file; RefreshControls,
// RefusesControlCharacter and the report checks all branch on it.
bool CDWFinishPage::QuickDecoupling() {
  const CAnalysisData& record = Record();
  return record.GetKind() == CDecouplingAnalysisData::Kind && record.m_nAnalysisType == AnalysisQuick;
}

void CDWFinishPage::DoDataExchange(CDataExchange* pDX) {
  CDWPage::DoDataExchange(pDX);
  ExchangeSettingsFile(pDX);
  DDX_Check(pDX, IDC_AUTO_NAME, m_bAutoName);
  DDX_Text(pDX, IDC_OUTPUT, m_OutputText);
}

BOOL CDWFinishPage::OnInitDialog() {
  CDWPage::OnInitDialog();
  // The save-settings choice starts cleared each time the dialog is created, whatever the record
  // says; the path shown is the record's relative one.
  m_bSaveSettings = 0;
  m_SettingsPathText = Record().GetSettingsPathRelative();
  UpdateData(FALSE);
  return TRUE;
}

BOOL CDWFinishPage::OnSetActive() {
  RefreshControls();
  return CDWPage::OnSetActive();
}

void CDWFinishPage::RefreshControls() {
  CAnalysisData& record = Record();
  const bool quickDecoupling = QuickDecoupling();
  // 1. The output file: none for a Quick decoupling analysis, which writes only its report.
  if (!quickDecoupling) {
    // The output edit is made read-only, so the output path changes only through the browse dialog
    // or automatic naming.
    m_bAutoName = record.m_nAutoGenerateOutputFileName;
    m_OutputText = record.GetOutputFilePathRelative();
    if (CWnd* output = GetDlgItem(IDC_OUTPUT))
      output->SendMessage(EM_SETREADONLY, TRUE, 0);
    EnableControl(IDC_OUTPUT_BROWSE, !m_bAutoName);
    EnableControl(IDC_AUTO_NAME, true);
  } else {
    // A Quick decoupling analysis has no output file: the fields are cleared and all three output
    // controls disabled.
    m_bAutoName = 0;
    m_OutputText.Empty();
    for (int id : {int{IDC_AUTO_NAME}, int{IDC_OUTPUT}, int{IDC_OUTPUT_BROWSE}})
      EnableControl(id, false);
  }
  // 2. The settings file.
  ReadSettingsFile();
  // 3. The report.
  const bool report = quickDecoupling && record.m_nDRCReportMode != DRCNoReport;
  if (quickDecoupling)
    EnableControl(IDC_SPREADSHEET, true);
  // The check box mirrors the record: checked only for a Quick decoupling record whose report mode
  // is not DRCNoReport.
  CheckDlgButton(IDC_SPREADSHEET, report ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_SPREADSHEET_PATH, report ? record.GetDRCReportFileRelative() : CString());
  // The format radios are set only while a report is on; otherwise they keep their last check but
  // are disabled by the loop below.
  if (report) {
    const bool csv = record.m_nDRCReportMode == DRCReportCSV;
    CheckDlgButton(IDC_CSV, csv ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_XLS, csv ? BST_UNCHECKED : BST_CHECKED);
  }
  if (!quickDecoupling)
    EnableControl(IDC_SPREADSHEET, false);
  // Enables every control whose id lies from IDC_XLS to IDC_SPREADSHEET_BROWSE, so the report
  // controls must keep consecutive ids.
  for (int id = IDC_XLS; id <= IDC_SPREADSHEET_BROWSE; ++id)
    EnableControl(id, report);
  // 4. Only the decoupling-analysis wizard has a report.
  const bool decoupling = record.GetKind() == CDecouplingAnalysisData::Kind;
  // A decoupling record that is not Quick still shows the report group, but with its controls
  // disabled.
  for (int id : {int{IDC_REPORT_GROUP}, int{IDC_SPREADSHEET}, int{IDC_XLS}, int{IDC_CSV}, int{IDC_SPREADSHEET_PATH},
                 int{IDC_SPREADSHEET_BROWSE}})
    ShowControl(id, decoupling);
  // 5.
  UpdateData(FALSE);
  // Runs after the fields reach the controls, so the owner's buttons reflect the refreshed page.
  UpdateOwnerButtons();
}

void CDWFinishPage::OnSaveSettings() {
  StoreSaveSettings();
  // The settings path and browse controls follow the stored save-settings choice.
  EnableControl(IDC_SETTINGS_PATH, m_bSaveSettings != 0);
  EnableControl(IDC_SETTINGS_BROWSE, m_bSaveSettings != 0);
  RefreshControls();
}

void CDWFinishPage::OnAutoName() {
  UpdateData(TRUE);
  // Any nonzero check state is stored as 1.
  Record().m_nAutoGenerateOutputFileName = m_bAutoName ? 1 : 0;
  RefreshControls();
}

CString CDWFinishPage::OutputFilter(int kind, const CString& extension) {
  CString filter;
  // A bypass analysis offers only *.z1p. The other kinds also offer a filter for the current
  // file's own extension.
  if (kind == CBypassAnalysisData::Kind)
    filter = "Touchstone files (*.z1p)|*.z1p|All files (*.*)|*.*||";
  else if (kind == CDecouplingAnalysisData::Kind)
    filter.Format("Touchstone files (*.z*)|*.z*|(*%s) - files|*%s|All files (*.*)|*.*||", extension.GetString(),
                  extension.GetString());
  else
    filter.Format("Touchstone files (*.s*)|*.s*|(*%s) - files|*%s|All files (*.*)|*.*||", extension.GetString(),
                  extension.GetString());
  return filter;
}

void CDWFinishPage::OnOutputBrowse() {
  UpdateData(TRUE);
  CAnalysisData& record = Record();
  const CString initial = record.GetOutputFilePath();
  const char* dot = FindFileExtension(initial);
  const int kind = record.GetKind();
  const CString filter = OutputFilter(kind, dot ? CString(dot) : CString());
  // FALSE makes this a save dialog. A default extension is supplied only for a bypass analysis.
  CFileDialog dialog(FALSE, kind == CBypassAnalysisData::Kind ? "z1p" : nullptr, initial,
                     OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
  // When the page may no longer act once the modal loop returns, the chosen path is dropped.
  if (dialog.DoModal() != IDOK || !ActsAfterLoop())
    return;
  Record().m_OutputFileName = dialog.GetPathName();
  RefreshControls();
}

void CDWFinishPage::SetReportMode(int mode) {
  Record().SetDRCReportMode(mode);
  RefreshControls();
}

void CDWFinishPage::OnSpreadsheet() {
  // Unchecking turns the report off; checking takes the format from the CSV radio, XLS otherwise.
  int mode = DRCNoReport;
  if (IsDlgButtonChecked(IDC_SPREADSHEET))
    mode = IsDlgButtonChecked(IDC_CSV) ? DRCReportCSV : DRCReportXLS;
  SetReportMode(mode);
}

void CDWFinishPage::OnXls() { SetReportMode(DRCReportXLS); }

void CDWFinishPage::OnCsv() { SetReportMode(DRCReportCSV); }

void CDWFinishPage::OnSpreadsheetBrowse() {
  const bool csv = Record().m_nDRCReportMode == DRCReportCSV;
  // TRUE makes this an open dialog; the default extension and the filter follow the record's
  // current report mode.
  CFileDialog dialog(TRUE, csv ? ".csv" : ".xls", Record().m_DRCReportFile,
                     OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_ENABLESIZING,
                     csv ? "Comma-separated Files (*.csv)|*.csv|All files (*.*)|*.*||"
                         : "Microsoft Excel Files (*.xls)|*.xls|All files (*.*)|*.*||",
                     this);
  if (dialog.DoModal() != IDOK || !ActsAfterLoop())
    return;
  Record().m_DRCReportFile = dialog.GetPathName();
  RefreshControls();
}

void CDWFinishPage::RefusePath(const brimwiz::PathRefusal& refusal, bool focus) {
  CString text;
  // Only the output file's message carries the refusal's reason.
  if (refusal.file == brimwiz::WrittenFile::Report)
    text.Format("File \"%s\" can't be owerriten.\nPlease, specify another file name for DRC spreadsheet.",
                refusal.path.GetString());
  else
    text.Format("The output file \"%s\" can't be written.\n%s\nPlease specify another output file name.",
                refusal.path.GetString(), refusal.reason.GetString());
  ::MessageBox(m_hWnd, text, "Brimstead", MB_OK | MB_ICONSTOP);
  const int control = refusal.file == brimwiz::WrittenFile::Report ? IDC_SPREADSHEET_PATH : IDC_OUTPUT;
  // The focus moves only when the page still has a window.
  if (focus && m_hWnd)
    if (CWnd* path = GetDlgItem(control))
      path->SetFocus();
}

std::optional<brimwiz::PathRefusal> CDWFinishPage::RefusedHostFile() {
  // The report is judged first, so when both paths are refused only the report's refusal is shown.
  for (const brimwiz::WrittenFile file : {brimwiz::WrittenFile::Report, brimwiz::WrittenFile::Output})
    if (std::optional<brimwiz::PathRefusal> refusal = brimwiz::JudgeWrittenPath(Record(), file))
      return refusal;
  return std::nullopt;
}

bool CDWFinishPage::RefusesControlCharacter(HWND owner) {
  const CAnalysisData& record = Record();
  // The output and report names reach the host and a settings line: a file name chosen with a control character
  // in it (possible on this system) is refused. Without an owner the names are only judged.
  auto refused = [owner](const char* what, const CString& name) {
    // With an owner the refusal shows its own box; without one the name is only tested.
    return owner ? brimwiz::RefusedForControlCharacter(owner, "Brimstead", what, name)
                 : brimwiz::HoldsControlCharacter(name);
  };
  const bool report = QuickDecoupling() && record.m_nDRCReportMode != DRCNoReport;
  // The output name is judged only when there is no report, and the report name only when there is
  // one. The || stops at the first refusal, so at most one box appears.
  return (!QuickDecoupling() && refused("The output file name", record.GetOutputFilePath())) ||
         (report && refused("The DRC spreadsheet file name", record.m_DRCReportFile));
}

bool CDWFinishPage::ValidateAndStore() {
  // Cleared first, so a failed validation leaves nothing for DeleteSpreadsheetBeforeRun to delete.
  m_TestedSpreadsheet.Empty();
  BeginValidation();
  if (RefusesControlCharacter(m_hWnd))
    return false;
  if (const std::optional<brimwiz::PathRefusal> refusal = RefusedHostFile()) {
    RefusePath(*refusal, true);
    return false;
  }
  SetValid();
  const std::optional<CString> report = brimwiz::WrittenPathOf(Record(), brimwiz::WrittenFile::Report);
  // An existing report file is remembered here; only this exact path may be deleted before the
  // run.
  if (report && NameTaken(*report))
    m_TestedSpreadsheet = *report;
  return true;
}

bool CDWFinishPage::DeleteSpreadsheetBeforeRun() {
  // Judged again by the same rule at the run, once the settings are saved: a path the page refuses is neither
  // deleted nor handed to the host.
  if (const std::optional<brimwiz::PathRefusal> refusal = RefusedHostFile()) {
    // The focus moves only when the page is visible.
    RefusePath(*refusal, IsWindowVisible() != FALSE);
    return false;
  }
  const std::optional<CString> report = brimwiz::WrittenPathOf(Record(), brimwiz::WrittenFile::Report);
  // Returns true without deleting anything when there is no report path, none was remembered, or
  // the path changed since validation.
  if (!report || m_TestedSpreadsheet.IsEmpty() || *report != m_TestedSpreadsheet)
    return true;
  // Only a regular file goes, judged at the delete itself.
  if (brimwiz::DeleteRegularFile(*report))
    return true;
  // A failed delete is refused as a report path with an empty reason.
  RefusePath({brimwiz::WrittenFile::Report, *report, CString()}, IsWindowVisible() != FALSE);
  return false;
}
