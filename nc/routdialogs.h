// The dialogs of the rout tools:
//   CToolPathCam      (1545) the modeless rout-path dialog the view owns;
//                      its buttons reach the edit only through the
//                      application's rout-path forwarders
//   CToolPathOptions  (418, "Create Rout Options...") the "RoutOptions" keys
//   CMillAuto         (376, "Auto Route PCB...") the auto-rout tool and
//                      the plunge and retract extensions
//   CMill             (380, "Milling...") the mill tool and target layer
// Each works on the document given, or on the active document.
#pragma once

#include <string>

#include "nc/ncview.h"
#include "platform/ui/dialog.h"

namespace vorplex {

class COrvaneDoc;

// What the rout-path dialog's buttons call: the application's forwarders
// to the active view.  The application installs them; with none the
// buttons change nothing.
class ToolPathForwarders {
 public:
  virtual ~ToolPathForwarders() = default;
  virtual void ApplyToolPathDialog() = 0;
  virtual void ReverseToolPathDirection() = 0;
  virtual void CancelToolPathDialog() = 0;
  virtual void PickToolPathPlunge() = 0;
  virtual void PickToolPathRetract() = 0;
};
void SetToolPathForwarders(ToolPathForwarders* pForwarders);
ToolPathForwarders* GetToolPathForwarders();

class CToolPathCam : public ui::CDialog, public ToolPathCamData {
 public:
  explicit CToolPathCam(COrvaneDoc* pDoc = nullptr);

  // The window created beside pParent and shown without taking the focus
  // (a window that exists is destroyed first).
  bool ShowBeside(ui::CWnd* pParent);
  // The window hidden; it stays until the next create or modify.
  void Hide() { ShowModelessWindow(false); }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void OnSide(int nSide);
  void OnToolChange();
  void OnToggle();
  COrvaneDoc* Document() const;

  COrvaneDoc* m_pDoc;
};

class CToolPathOptions : public ui::CDialog {
 public:
  CToolPathOptions();

  int m_nCleanup = 0;
  int m_nDrillRound = 0;
  int m_nPlungeCenter = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
  void OnOK() override;
};

class CMillAuto : public ui::CDialog {
 public:
  explicit CMillAuto(COrvaneDoc* pDoc = nullptr);

  double m_dToolRadius = 0.0;  // micro-inch: half the tool's size
  double m_dPlungeExt = 0.0;   // micro-inch: extension plus the tool radius, or 0
  double m_dRetractExt = 0.0;
  int m_nTool = 0;
  std::string m_strPlunge, m_strRetract, m_strTool;

  static const char* const kMissingCompensation;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
  void OnOK() override;

 private:
  COrvaneDoc* m_pDoc;
};

class CMill : public ui::CDialog {
 public:
  explicit CMill(COrvaneDoc* pDoc = nullptr);

  int m_nTargetLayer = 0;  // 0 the boundaries' layers, -1 a new layer, 1..50 that layer
  int m_nTool = 0;
  int m_bDeleteOld = 0;
  int m_nLayerChoice = -1;  // index of the layer combo's selection
  std::string m_strTool;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
  void OnOK() override;

 private:
  COrvaneDoc* m_pDoc;
};

}  // namespace vorplex
