/*
 * Fills a tree with up to two groups of host pins and, on OK or a double click, appends a probe
 * record for the selected pin. Each group's root is labelled with its first element's group name,
 * and each leaf keeps its element pointer as item data, which OnOK reads back. The probe list is
 * fetched only at OK, and a missing list, selection or element, or an existing record for the pin,
 * ends the dialog as Cancel.
 */
#include "brimstead/wizards/CAddBoardProbes.h"

#include "brimstead/HostInterfaces.h"
#include "brimstead/wizards/CGridBitmapCtrl.h"
#include "platform/framework/CDataExchange.h"

#include <utility>

BEGIN_MESSAGE_MAP(CAddBoardProbes, brimwiz::CModuleDialog)
  ON_NOTIFY(NM_DBLCLK, IDC_TREE, OnTreeDoubleClick)
END_MESSAGE_MAP()

namespace {
CString TextOrEmpty(const char* text) { return text ? text : ""; }
}  // namespace

CAddBoardProbes::CAddBoardProbes(ProbeList probes, const HostObjectList* first, const HostObjectList* second,
                                 CWnd* parent)
    : CModuleDialog(IDD, parent), m_Probes(std::move(probes)), m_pFirst(first), m_pSecond(second) {}

// Wraps the fixed pointer in a callback that returns it on every call, so both constructors share
// one OK path.
CAddBoardProbes::CAddBoardProbes(CDecouplingProbeArray* probes, const HostObjectList* first,
                                 const HostObjectList* second, CWnd* parent)
    : CAddBoardProbes(ProbeList([probes] { return probes; }), first, second, parent) {}

void CAddBoardProbes::DoDataExchange(CDataExchange* pDX) {
  CModuleDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TREE, m_Tree);
}

BOOL CAddBoardProbes::OnInitDialog() {
  CModuleDialog::OnInitDialog();
  // Image 0 marks a group and image 1 an entry; if Create fails, the tree shows no images.
  if (m_Images.Create(IDB_PROBE_TREE, 16, 2, RGB(255, 0, 255)))
    m_Tree.SetImageList(&m_Images, TVSIL_NORMAL);
  AddGroup(m_pFirst);
  AddGroup(m_pSecond);
  m_Tree.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return TRUE;
}

void CAddBoardProbes::AddGroup(const HostObjectList* list) {
  if (!list || list->empty())
    return;
  CHostProbeElement* front = list->front();
  const HTREEITEM root = m_Tree.InsertItem(TextOrEmpty(front ? front->GetGroupName() : nullptr), 0, 0);
  for (CHostProbeElement* object : *list) {
    if (!object)
      continue;
    const HTREEITEM item = m_Tree.InsertItem(ComponentPinText(object), 1, 1, root);
    // OnOK casts this back to the element, so the host lists must outlive the dialog.
    m_Tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(object));
  }
}

void CAddBoardProbes::OnOK() {
  const HTREEITEM selected = m_Tree.GetSafeHwnd() ? m_Tree.GetSelectedItem() : nullptr;
  auto* object = selected ? reinterpret_cast<CHostProbeElement*>(m_Tree.GetItemData(selected)) : nullptr;
  CDecouplingProbeArray* probes = object && m_Probes ? m_Probes() : nullptr;
  if (!probes) {
    EndDialog(IDCANCEL);
    return;
  }
  // A record already pointing at this element means the pin is listed, so nothing is added.
  for (int i = probes->GetUpperBound(); i >= 0; --i) {
    if ((*probes)[i].m_pElement == object) {
      EndDialog(IDCANCEL);
      return;
    }
  }
  CDecouplingProbe probe;
  probe.m_pElement = object;
  probe.m_bEnabled = 1;
  probe.Check();
  probes->Add(probe);
  EndDialog(IDOK);
}

void CAddBoardProbes::OnTreeDoubleClick(NMHDR*, LRESULT* result) {
  OnOK();
  // A nonzero result stops the tree's default handling of the double click.
  if (result)
    *result = 1;
}
