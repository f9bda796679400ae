#include "brimstead/ModelExtractorWizardAPI.h"

#include "shared/Errorbox.h"

#include "platform/base/CException.h"

CModelExtractorWizardAPI::CModelExtractorWizardAPI()
    : CWizardAPIBase(CModelExtractorAnalysisData::Kind) {}

CModelExtractorWizardAPI::~CModelExtractorWizardAPI() = default;

CModelExtractorWizardAPI* CModelExtractorWizardAPI::Instance() {
  return CWizardAPIInstance<CModelExtractorWizardAPI>::Get();
}

void CModelExtractorWizardAPI::Destroy() {
  CWizardAPIInstance<CModelExtractorWizardAPI>::Destroy(RegisterModelExtractorWizardAPI);
}

CModelExtractorWizardAPI* CModelExtractorWizardAPI::Create() {
  return CWizardAPIInstance<CModelExtractorWizardAPI>::Create(RegisterModelExtractorWizardAPI);
}

CModelExtractorAnalysisData& CModelExtractorWizardAPI::Data() { return Required(GetModelExtractorAnalysisData()); }

void CModelExtractorWizardAPI::ResetRecordToDefaults() {
  // The enabled-port list points into the record's port lists, which the reset replaces.
  m_EnabledPorts.clear();
  if (CModelExtractorAnalysisData* record = GetModelExtractorAnalysisData()) {
    *record = CModelExtractorAnalysisData();
    record->m_nAnalysisType = AnalysisDistributed;
  }
}

bool CModelExtractorWizardAPI::Close() {
  if (m_bModeless && m_pDialog) {
    DestroyDialog();
    return true;
  }
  if (m_pDialog && m_pDialog->HasBoardMarks())
    m_pDialog->ClearBoardMarks();
  return false;
}

bool CModelExtractorWizardAPI::UseLastConfiguration(const char* path) {
  return ClickUseLastConfiguration(path, m_PathBuffer);
}

bool CModelExtractorWizardAPI::SetOutputFileName(const char* name) {
  m_KeptOutputFileName = name ? name : "";
  return !m_KeptOutputFileName.IsEmpty();
}

bool CModelExtractorWizardAPI::Run() {
  // A Run with nothing to click is refused and changes nothing: the buffer stays lent and the record's name stays.
  HWND finish = FinishButton();
  if (!finish)
    return false;
  CAnalysisData& record = Rec();
  record.TakeBackSettingsCopyBuffer();
  if (!m_KeptOutputFileName.IsEmpty()) {
    record.m_nAutoGenerateOutputFileName = 0;
    record.m_OutputFileName = m_KeptOutputFileName;
  }
  return PostClick(finish);
}

bool CModelExtractorWizardAPI::CloseWizard() { return TakeBackAndClickCancel(); }

int CModelExtractorWizardAPI::BuildEnabledPortList() {
  CModelExtractorAnalysisData& record = Data();
  m_EnabledPorts.Begin();
  m_EnabledPorts.AddEnabled(record.m_SupplyPorts);   // supply pins first
  m_EnabledPorts.AddEnabled(record.m_ViaPorts);
  return m_EnabledPorts.Count();
}

CPortProbe* CModelExtractorWizardAPI::GetEnabledPort(int index) { return m_EnabledPorts.At(index); }

bool CModelExtractorWizardAPI::IsSelectNetActive() { return m_pDialog && m_pDialog->ActivePageHasSelection(); }

bool CModelExtractorWizardAPI::ActivePageUsesViewer() {
  return m_pDialog && m_pDialog->ActivePageTakesViewerPicks();
}

int CModelExtractorWizardAPI::FindViaPort(CHostProbeElement* identity) {
  CModelExtractorAnalysisData& record = Data();
  for (int i = record.m_ViaPorts.GetSize() - 1; i >= 0; --i) {
    CHostProbe* probe = record.m_ViaPorts[i].m_pHostProbe;
    if (probe && probe->GetElement() == identity)
      return i;
  }
  return -1;
}

bool CModelExtractorWizardAPI::SetViaPortEnabled(CHostProbeElement* identity, bool enabled) {
  // Refused, changing nothing, where no port matches or no dialog would show the change (also a wizard left without its
  // record, whose replacement stays as it is).
  if (WizardLostItsRecord())
    return false;
  const int port = FindViaPort(identity);
  if (port < 0 || !m_pDialog)
    return false;
  Data().m_ViaPorts[port].m_bEnabled = enabled ? 1 : 0;
  m_pDialog->RefreshActivePage();
  // Whatever page is active, the via's marks follow its port.
  if (m_pDialog)
    m_pDialog->OnViaPortSwitched(port);
  return true;
}

bool CModelExtractorWizardAPI::IsViaPortEnabled(CHostProbeElement* identity) {
  const int port = FindViaPort(identity);
  return port >= 0 && Data().m_ViaPorts[port].m_bEnabled;
}

bool CModelExtractorWizardAPI::OnViewerSelectionChanged() {
  // A wizard left without its record shows no picks nor net: the record that replaced its own stays as it is.
  if (WizardLostItsRecord())
    return false;
  // The ports are rebuilt: the enabled-port list lists none of the old ones from then on.
  Data().CollectProbes();
  return m_pDialog ? m_pDialog->RefreshActivePage() : true;
}

bool CModelExtractorWizardAPI::SetSelectedNet(CHostNet* net) {
  if (WizardLostItsRecord())
    return false;
  CModelExtractorAnalysisData& record = Data();
  record.m_pSelectedNet = net;
  record.CollectProbes();
  return m_pDialog ? m_pDialog->NotifyActivePageNetChanged() : true;
}

double CModelExtractorWizardAPI::GetNormalImpedance() { return Data().m_dNormalImpedance; }

const char* CModelExtractorWizardAPI::QueryFirstNet() { FatalErrorReport(__DATE__, __FILE__, __LINE__); }
const char* CModelExtractorWizardAPI::QuerySecondNet() { FatalErrorReport(__DATE__, __FILE__, __LINE__); }
