#include "brimstead/BrimsteadAPI.h"

#include "platform/base/CException.h"

CBrimsteadAPI::CBrimsteadAPI() : CWizardAPIBase(CDecouplingAnalysisData::Kind) {}

CBrimsteadAPI::~CBrimsteadAPI() = default;

CBrimsteadAPI* CBrimsteadAPI::Instance() { return CWizardAPIInstance<CBrimsteadAPI>::Get(); }

void CBrimsteadAPI::Destroy() { CWizardAPIInstance<CBrimsteadAPI>::Destroy(RegisterBrimsteadAPI); }

CBrimsteadAPI* CBrimsteadAPI::Create() { return CWizardAPIInstance<CBrimsteadAPI>::Create(RegisterBrimsteadAPI); }

CDecouplingAnalysisData& CBrimsteadAPI::Data() { return Required(GetDecouplingAnalysisData()); }

void CBrimsteadAPI::ResetRecordToDefaults() {
  // The enabled-probe list points into the record's probes, which the reset replaces.
  m_EnabledProbes.clear();
  if (CDecouplingAnalysisData* record = GetDecouplingAnalysisData())
    *record = CDecouplingAnalysisData();
}

void CBrimsteadAPI::ResetOwnMembers() {
  m_PathBuffer[0] = '\0';
  // The kept output and DRC names stay, as the name list does.
}

bool CBrimsteadAPI::Close() {
  CloseWizardWindow();
  return false;
}

bool CBrimsteadAPI::UseLastConfiguration(const char* path) { return ClickUseLastConfiguration(path, m_PathBuffer); }

bool CBrimsteadAPI::SetOutputFileName(const char* name) {
  m_KeptOutputFileName = name ? name : "";
  return !m_KeptOutputFileName.IsEmpty();
}

bool CBrimsteadAPI::SetDRCReportFile(const char* name) {
  m_KeptDRCReportFile = name ? name : "";
  return !m_KeptDRCReportFile.IsEmpty();
}

bool CBrimsteadAPI::Run() {
  // A Run with nothing to click is refused and changes nothing: the buffer stays lent and the record's names stay.
  HWND finish = FinishButton();
  if (!finish)
    return false;
  CAnalysisData& record = Rec();
  record.TakeBackSettingsCopyBuffer();
  if (!m_KeptOutputFileName.IsEmpty()) {
    record.m_nAutoGenerateOutputFileName = 0;
    record.m_OutputFileName = m_KeptOutputFileName;
  }
  // A relative name is a file of the project's folder, as the same name loaded from a settings file is.
  if (!m_KeptDRCReportFile.IsEmpty())
    record.m_DRCReportFile = record.ReportPathOfProject(m_KeptDRCReportFile);
  return PostClick(finish);
}

bool CBrimsteadAPI::CloseWizard() { return TakeBackAndClickCancel(); }

const char* CBrimsteadAPI::QueryFirstNet() {
  CHostNet* net = Data().m_pNet1;
  return net ? net->GetName() : nullptr;
}

const char* CBrimsteadAPI::QuerySecondNet() {
  CHostNet* net = Data().m_pNet2;
  return net ? net->GetName() : nullptr;
}

bool CBrimsteadAPI::GetIncludeAllNets() {
  return Rec().m_nAnalysisType == AnalysisDistributed || Simplified() || Rec().m_bIncludeAllNets;
}

bool CBrimsteadAPI::GetIncludeLowFreqConnections() {
  const CAnalysisData& record = Rec();
  if (record.m_nAnalysisType == AnalysisDistributed)
    return false;
  if (record.m_nAnalysisType == AnalysisQuick)
    return true;
  if (record.m_nMode == 0)
    return false;
  return record.m_bIncludeLowFreqConnections;
}

int CBrimsteadAPI::BuildEnabledProbeList() {
  CDecouplingAnalysisData& record = Data();
  m_EnabledProbes.Begin();
  m_EnabledProbes.AddEnabled(record.m_Probes);
  return m_EnabledProbes.Count();
}

CDecouplingProbe* CBrimsteadAPI::GetEnabledProbe(int index) { return m_EnabledProbes.At(index); }

bool CBrimsteadAPI::OnViewerSelectionChanged() {
  // A wizard left without its record shows no picks: the record that replaced its own stays as it is.
  if (WizardLostItsRecord())
    return false;
  // The probes are rebuilt: the enabled-probe list lists none of the old ones from then on.
  Data().CollectProbes();
  return m_pDialog ? m_pDialog->RefreshActivePage() : true;
}

void CBrimsteadAPI::GetNets(CHostNet** first, CHostNet** second) {
  CDecouplingAnalysisData& record = Data();
  if (first)
    *first = record.m_pNet1;
  if (second)
    *second = record.m_pNet2;
}

int CBrimsteadAPI::GetDRCReportMode() {
  const CAnalysisData& record = Rec();
  if (record.m_nAnalysisType != AnalysisQuick)
    return 0;
  return record.m_nDRCReportMode == DRCReportXLS || record.m_nDRCReportMode == DRCReportCSV ? record.m_nDRCReportMode
                                                                                          : 0;
}

const char* CBrimsteadAPI::GetDRCReportFile() {
  if (GetDRCReportMode() == 0)
    return nullptr;
  return Rec().m_DRCReportFile;
}
