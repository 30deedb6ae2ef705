/*
 * Ties one document to the tab that shows it. The constructor builds the view window and the view,
 * points the window's key, character and mouse callbacks at this frame, and registers the dialog
 * commands on the view and on the document's command target. Mouse events and characters then go
 * straight to the view, while plain keys are offered to the main frame's route first. Activation
 * makes this document the global active one. Closing asks about unsaved changes before anything is
 * taken down, and that global pointer is cleared before the document goes.
 */
#include "app/childframe.h"

#include <wx/sizer.h>

#include "app/core/dialogwiring.h"
#include "app/core/orvaneapp.h"
#include "app/mainframe.h"
#include "platform/paths.h"
#include "app/wx/wxhost.h"
#include "resources/menus.h"

namespace vorplex {

namespace {
// The toolkit's key codes of the named virtual keys; the first code of a
// key is the one accelerators use.
struct KeyPair {
  int wxKey;
  int vk;
};
constexpr KeyPair kKeys[] = {
    {WXK_RETURN, res::VK_RETURN},        {WXK_NUMPAD_ENTER, res::VK_RETURN}, {WXK_ESCAPE, res::VK_ESCAPE},
    {WXK_PAGEUP, res::VK_PRIOR},         {WXK_NUMPAD_PAGEUP, res::VK_PRIOR}, {WXK_PAGEDOWN, res::VK_NEXT},
    {WXK_NUMPAD_PAGEDOWN, res::VK_NEXT}, {WXK_HOME, res::VK_HOME},           {WXK_NUMPAD_HOME, res::VK_HOME},
    {WXK_LEFT, res::VK_LEFT},            {WXK_NUMPAD_LEFT, res::VK_LEFT},    {WXK_UP, res::VK_UP},
    {WXK_NUMPAD_UP, res::VK_UP},         {WXK_RIGHT, res::VK_RIGHT},         {WXK_NUMPAD_RIGHT, res::VK_RIGHT},
    {WXK_DOWN, res::VK_DOWN},            {WXK_NUMPAD_DOWN, res::VK_DOWN},    {WXK_PRINT, res::VK_PRINT},
    {WXK_SNAPSHOT, res::VK_PRINT},
};
// F1 to F12 are consecutive codes from here, 112 to 123.
constexpr int kVkF1 = 112;
}  // namespace

// Lower-case letters are folded to upper case ('a' is 97, less 32 gives 65), and F5 gives 112 + 4
// = 116. Digits and other keys outside the table give 0, which OnViewKey treats as not ours.
int VirtualKeyOf(const wxKeyEvent& event) {
  int code = event.GetKeyCode();
  if (code >= 'a' && code <= 'z') return code - 32;
  if (code >= 'A' && code <= 'Z') return code;
  for (const KeyPair& k : kKeys)
    if (k.wxKey == code) return k.vk;
  if (code >= WXK_F1 && code <= WXK_F12) return kVkF1 + (code - WXK_F1);
  return 0;
}

unsigned ModifiersOf(const wxKeyEvent& event) {
  unsigned m = 0;
  if (event.ShiftDown()) m |= res::kModShift;
  // RawControlDown is the physical Control key on macOS too, where ControlDown reports Command.
  if (event.RawControlDown()) m |= res::kModCtrl;
  if (event.AltDown()) m |= res::kModAlt;
  return m;
}

int WxKeyOfVirtualKey(int vk) {
  if (vk >= 'A' && vk <= 'Z') return vk;
  // Several toolkit codes share one virtual key, so the order of kKeys decides the answer:
  // VK_RETURN gives WXK_RETURN, not the keypad's Enter.
  for (const KeyPair& k : kKeys)
    if (k.vk == vk) return k.wxKey;
  if (vk >= kVkF1 && vk < kVkF1 + 12) return WXK_F1 + (vk - kVkF1);
  return 0;
}

// The title is read in the base initialiser, before doc is moved from. m_docCommands binds to
// *m_pDoc, so m_pDoc must stay declared ahead of it.
CChildFrame::CChildFrame(CMainFrame& frame, std::unique_ptr<COrvaneDoc> doc)
    : wxAuiMDIChildFrame(&frame, wxID_ANY, wx::ToWx(doc->GetTitle())),
      m_frame(frame),
      m_pDoc(std::move(doc)),
      m_docCommands(*m_pDoc),
      m_commands([this] { CloseDocument(); }) {
  m_pViewWindow = new WxViewWindow(this);
  m_pViewWindow->SetCursor(wxCursor(wxCURSOR_CROSS));
  m_pView = std::make_unique<COrvaneView>(m_pDoc.get(), m_pViewWindow);
  m_pViewWindow->SetView(m_pView.get());
  // Only the view's window passes the plain keys of table 129 to the
  // route; what the table does not take goes on as usual.
  m_pViewWindow->onKey = [this](wxKeyEvent& e) { OnViewKey(e); };
  m_pViewWindow->onMouse = [this](wxMouseEvent& e) { OnViewMouse(e); };
  m_pViewWindow->onChar = [this](wxKeyEvent& e) {
    // GetUnicodeKey is WXK_NONE for keys without a character; the key code stands in for those.
    m_pView->OnChar(static_cast<unsigned>(e.GetUnicodeKey() != WXK_NONE ? e.GetUnicodeKey() : e.GetKeyCode()));
    e.Skip();
  };
  RegisterViewDialogCommands(*m_pView);
  RegisterDocumentDialogCommands(m_docCommands, *m_pView, *m_pDoc);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_pViewWindow, 1, wxEXPAND);
  SetSizer(sizer);
  SetMenuBar(frame.BuildMenuBar(res::IDR_CAMTYPE));
  frame.AcceptDroppedFiles(m_pViewWindow);
  Bind(wxEVT_ACTIVATE, &CChildFrame::OnActivate, this);
  Bind(wxEVT_CLOSE_WINDOW, &CChildFrame::OnCloseWindow, this);
  UpdateTitle();
}

CChildFrame::~CChildFrame() {
  // The window goes with the frame's children; the view must not paint
  // into it meanwhile.
  if (m_pViewWindow) m_pViewWindow->SetView(nullptr);
  // The view holds a plain pointer to the document, so it has to end while m_pDoc is still alive.
  m_pView.reset();
  if (GetActiveOrvaneDoc() == m_pDoc.get()) SetActiveOrvaneDoc(nullptr);
}

void CChildFrame::OnViewMouse(wxMouseEvent& event) {
  COrvaneView& v = *m_pView;
  const CPoint p(event.GetX(), event.GetY());
  const wxEventType t = event.GetEventType();
  if (t == wxEVT_MOTION) {
    v.OnMouseMove(0, p);
    v.OnSetCursor();
  } else if (t == wxEVT_LEFT_DOWN) {
    // (The toolkit reports the second press of a double click as a press
    // of its own as well, so the double-click event adds nothing.)
    m_pViewWindow->wxWindow::SetFocus();
    v.OnLButtonDown(0, p);
  } else if (t == wxEVT_LEFT_UP) {
    v.OnLButtonUp(0, p);
  } else if (t == wxEVT_RIGHT_DOWN) {
    v.OnRButtonDown(0, p);
  } else if (t == wxEVT_MIDDLE_DOWN) {
    v.OnMButtonDown(0, p);
  } else if (t == wxEVT_MIDDLE_UP) {
    v.OnMButtonUp(0, p);
  } else if (t == wxEVT_MOUSEWHEEL) {
    v.OnMouseWheel(0, event.GetWheelRotation(), p);
  }
  event.Skip();
}

void CChildFrame::OnViewKey(wxKeyEvent& event) {
  int vk = VirtualKeyOf(event);
  // A key the route takes stops here; Skip lets the others travel on.
  if (vk == 0 || !m_frame.RouteViewKey(vk, ModifiersOf(event))) event.Skip();
}

void CChildFrame::UpdateTitle() {
  std::string title = m_pDoc->GetPathName().empty() ? m_pDoc->GetTitle() : PathFileName(m_pDoc->GetPathName());
  SetTitle(wx::ToWx(title));
}

void CChildFrame::OnActivate(wxActivateEvent& event) {
  if (event.GetActive()) {
    m_pView->OnActivateView(true);
    // Set before ChildActivated, so the main frame already finds this document active.
    // Deactivation leaves the pointer alone.
    SetActiveOrvaneDoc(m_pDoc.get());
    m_frame.ChildActivated(this);
  } else {
    m_pView->OnActivateView(false);
  }
  event.Skip();
}

// The question is asked here, once: Close(true) sends a close event that cannot be vetoed, so
// OnCloseWindow does not ask again.
bool CChildFrame::CloseDocument() {
  if (!COrvaneApp::SaveModified(*m_pDoc)) return false;
  m_pDoc->SetModifiedFlag(false);
  Close(true);
  return true;
}

void CChildFrame::OnCloseWindow(wxCloseEvent& event) {
  // A veto must come before the steps below, which cannot be undone. A forced close skips the
  // question.
  if (event.CanVeto() && !COrvaneApp::SaveModified(*m_pDoc)) {
    event.Veto();
    return;
  }
  m_pView->OnActivateView(false);
  m_pDoc->OnCloseDocument();
  // Another document may be active by now, so the pointer is cleared only if it is still ours.
  if (GetActiveOrvaneDoc() == m_pDoc.get()) SetActiveOrvaneDoc(nullptr);
  m_frame.ChildClosed(this);
  event.Skip();
}

}  // namespace vorplex
