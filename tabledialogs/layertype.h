// The Layer Type Detection Template dialog: one edit per detectable layer
// type, holding the comma-separated name fragments of profile section
// "LayerType".  OK stores all of them.
#pragma once

#include <array>
#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class COrvaneDoc;

class CLayerType : public ui::CDialog {
 public:
  explicit CLayerType(ui::CWnd* pParent = nullptr);

  static constexpr int kTemplateCount = 17;
  struct Template {
    const char* key;
    const char* fragments;  // shown while the profile has no value
  };
  // In the order of the dialog's rows.
  static const std::array<Template, kTemplateCount> kTemplates;

  std::array<std::string, kTemplateCount> m_astrTemplate;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
};

// View > Layers > Layer Type Detection: the templates, then the
// detection over the document's named layers that have no type yet.
void LayerTypeDetectionCommand(COrvaneDoc& doc);

}  // namespace vorplex
