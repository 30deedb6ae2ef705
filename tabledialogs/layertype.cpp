// The Layer Type Detection Template dialog, its defaults, and the command
// that runs it and then the detection.
#include "tabledialogs/layertype.h"

#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "resources/resource.h"

namespace vorplex {

// The dialog's defaults for the top and bottom copper differ from those of
// the detection, which applies while nothing is stored; once the dialog is
// closed with OK its values are stored and rule.
const std::array<CLayerType::Template, CLayerType::kTemplateCount> CLayerType::kTemplates = {{
    {"TOP_ROUTE", "art01,.gtl,top.,.cmp,.top,layer1,soldcom,comp"},
    {"BOT_ROUTE", "art02,.gbl,bottom.,.sld,.bot,layer2,sold"},
    {"INT_ROUTE", "art,.in"},
    {"NEG_PLANE", "pgp,pwr,power,.gp,gnd,ground"},
    {"POS_PLANE", "pgp,pwr,power,.gp,gnd,ground"},
    {"TOP_DRILL", "dd01,.gd1,.gg1,drill.,drl,.tap"},
    {"BOT_DRILL", "dd02,.gd,.gg,drill.,drl,.tap"},
    {"INT_DRILL", "dd,.gd,.gg,drill.,.drl,.tap"},
    {"TOP_SILK", "sst01,.gto,silk,slk,sst,.ts"},
    {"BOT_SILK", "sst,bsilk,.gbo,ssb,silk,.bs"},
    {"TOP_SOLDER", "sm01,cmask,.gts,tmask,.tmk,.smt,mask1,maskcom,.tr"},
    {"BOT_SOLDER", "sm,.gbs,bmask,.bmk,.smb,mask2,masksold,.br"},
    {"TOP_PASTE", "sp01,.gtp,.gpt,.tm,paste"},
    {"BOT_PASTE", "sp02,.gbp,.gpb,.bm,paste"},
    {"Refdes Top", "tref"},
    {"Refdes Bot", "bref"},
    {"Border", "BDR,.gko,border,out"},
}};

CLayerType::CLayerType(ui::CWnd* pParent) : CDialog(res::IDD_LAYERTYPE, pParent) {}

void CLayerType::DoDataExchange(ui::CDataExchange* pDX) {
  for (int i = 0; i < kTemplateCount; ++i) ui::DDX_Text(pDX, res::IDC_LAYERTYPE_EDIT[i], m_astrTemplate[i]);
}

bool CLayerType::OnInitDialog() {
  CenterWindow();
  for (int i = 0; i < kTemplateCount; ++i)
    m_astrTemplate[i] = GetProfileString("LayerType", kTemplates[i].key, kTemplates[i].fragments);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

void CLayerType::OnOK() {
  if (!UpdateData(true)) return;
  // Every key is written, changed or not, exactly as typed.
  for (int i = 0; i < kTemplateCount; ++i) WriteProfileString("LayerType", kTemplates[i].key, m_astrTemplate[i]);
  EndDialog(ui::IDOK);
}

// View > Layers > Layer Type Detection: the templates, then the detection
// over every named layer that has no type yet.
void LayerTypeDetectionCommand(COrvaneDoc& doc) {
  CLayerType dlg(nullptr);
  if (dlg.DoModal() != ui::IDOK) return;
  doc.DetectLayerTypes();
}

}  // namespace vorplex
