// CChildFrame: the window of one document, a tab of the main frame,
// maximised; its client is the document's view window (black, with the
// cross-hair cursor), which takes the plain keys of table 129.
#pragma once

#include <memory>

#include <wx/wx.h>
#include <wx/aui/tabmdi.h>

#include "app/core/documentcommands.h"
#include "app/core/framecommands.h"
#include "app/viewwindow_wx.h"
#include "document/orvanedoc.h"
#include "view/orvaneview.h"

namespace vorplex {

class CMainFrame;

class CChildFrame : public wxAuiMDIChildFrame {
 public:
  CChildFrame(CMainFrame& frame, std::unique_ptr<COrvaneDoc> doc);
  ~CChildFrame() override;

  COrvaneDoc& Document() const { return *m_pDoc; }
  DocumentCommands& DocCommands() { return m_docCommands; }
  ChildFrameCommands& Commands() { return m_commands; }
  // The view's window, and the view shown in it.
  WxViewWindow* View() const { return m_pViewWindow; }
  COrvaneView& OrvaneView() const { return *m_pView; }
  // Asks to save a modified document, then closes the window; false when
  // the user kept it open.
  bool CloseDocument();
  void UpdateTitle();

 private:
  void OnActivate(wxActivateEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnViewKey(wxKeyEvent& event);
  // The view window's mouse events into the view's handlers.
  void OnViewMouse(wxMouseEvent& event);

  CMainFrame& m_frame;
  std::unique_ptr<COrvaneDoc> m_pDoc;
  DocumentCommands m_docCommands;
  ChildFrameCommands m_commands;
  WxViewWindow* m_pViewWindow = nullptr;
  std::unique_ptr<COrvaneView> m_pView;
};

// Virtual key code and modifiers of a wx key event (0 when the key has
// none).
int VirtualKeyOf(const wxKeyEvent& event);
unsigned ModifiersOf(const wxKeyEvent& event);
// The wx key code of a virtual key code.
int WxKeyOfVirtualKey(int vk);

}  // namespace vorplex
