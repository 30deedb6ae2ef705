/*
 * Builds the main window from the resource tables (menus, toolbars, status panes and keys) and
 * turns toolkit events into program commands. Menu and toolbar events have their window id
 * translated to a command id, which is then put to a route made afresh from the active child, the
 * frame and the application. When a child is added, activated or closed, the title, the
 * accelerators and the active document are brought into line. CreateFrame() has to succeed before
 * the status bar, toolbars or workspace bar are used, because it creates them.
 */
#include "app/mainframe.h"

#include <algorithm>

#include <wx/choicdlg.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/mimetype.h>
#include <wx/utils.h>

#include "app/childframe.h"
#include "app/core/dialogwiring.h"
#include "app/core/documentcommands.h"
#include "app/core/orvaneapp.h"
#include "app/keymapdialog.h"
#include "app/pictures.h"
#include "app/workspacebar_wx.h"
#include "shell/keymap.h"
#include "platform/profile.h"
#include "app/wx/wxhost.h"
#include "resources/resource.h"
#include "view/orvaneview.h"
#include "shell/viewservices.h"

namespace vorplex {

namespace {
// Set by the frame's constructor and cleared by its destructor, so GetMainFrame() gives null
// outside the frame's life.
CMainFrame* g_pMainFrame = nullptr;

constexpr const char* kLayoutSection = "Vorplex-Summary";
constexpr const char* kToolbarSection = "Vorplex-ToolBarManager";

std::string StringOf(unsigned id) {
  std::string text;
  res::FindString(id, text);
  return text;
}

// The docking manager matches a saved layout to its panes by name, so the name is made from the
// fixed resource id: bar 7 is "Bar7" in every run.
wxString PaneName(int barId) { return wxString::Format("Bar%d", barId); }

// The wx side of one combo box.
class WxComboBox : public ComboBoxControl {
 public:
  // A thin adapter that does not own the box, so it can be made on the stack for a single call.
  explicit WxComboBox(wxComboBox* box) : m_box(box) {}
  std::string GetText() const override { return wx::FromWx(m_box->GetValue()); }
  void SetEntries(const std::vector<std::string>& entries) override {
    m_box->Clear();
    for (const std::string& e : entries) m_box->Append(wx::ToWx(e));
  }
  // A negative index clears the selection.
  void Select(int index) override { m_box->SetSelection(index < 0 ? wxNOT_FOUND : index); }
  // Without a selected list entry the text shown in the box is the answer.
  std::string SelectedText() const override {
    int sel = m_box->GetSelection();
    return sel == wxNOT_FOUND ? wx::FromWx(m_box->GetValue()) : wx::FromWx(m_box->GetString(sel));
  }

 private:
  wxComboBox* m_box;
};

// Every dropped file goes to OpenDocumentFile, in the order given.
class FileDrop : public wxFileDropTarget {
 public:
  explicit FileDrop(COrvaneApp& app) : m_app(app) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
    for (const wxString& f : files) m_app.OpenDocumentFile(wx::FromWx(f));
    return true;
  }

 private:
  COrvaneApp& m_app;
};

// Pop-ups are entered but add no id of their own, and items with id 0 are left out.
void CollectIds(const std::vector<res::MenuItem>& items, std::set<int>& ids) {
  for (const res::MenuItem& item : items) {
    if (item.popup)
      CollectIds(item.items, ids);
    else if (item.id)
      ids.insert(item.id);
  }
}
}  // namespace

CMainFrame* GetMainFrame() { return g_pMainFrame; }

CCoordsEdit::CCoordsEdit(wxWindow* parent)
    : wxComboBox(parent, res::IDC_COORDS, wxEmptyString, wxDefaultPosition, wxSize(100, 20), 0, nullptr,
                 wxCB_DROPDOWN | wxTE_PROCESS_ENTER) {
  // The frame is looked up when Enter is pressed, not captured, so a box without a main frame does
  // nothing. The event arrives only because of wxTE_PROCESS_ENTER above.
  Bind(wxEVT_TEXT_ENTER, [](wxCommandEvent&) {
    if (CMainFrame* frame = GetMainFrame()) frame->RunCommand(ID_VIEW_ENTER_KEY);
  });
}

// Gathers in m_setCommandIds every id that OnMenu() and OnUpdateUI() will treat as a program
// command; an event with another id is left to the toolkit. A command that appears in no menu, key
// table or toolbar has to be added here to be routed.
CMainFrame::CMainFrame(COrvaneApp& app) : m_app(app), m_aTable129(res::AcceleratorTable(res::IDR_CAMTYPE)) {
  g_pMainFrame = this;
  for (unsigned id : {res::IDR_MAINFRAME, res::IDR_CAMTYPE}) {
    CollectIds(res::FindMenu(id)->popups, m_setCommandIds);
    for (const res::Accelerator& a : res::AcceleratorTable(id)) m_setCommandIds.insert(a.command);
  }
  for (const res::ToolbarDef& bar : res::Toolbars())
    for (int b : bar.buttons)
      if (b) m_setCommandIds.insert(b);
  // The recent-file items are inserted while the program runs, so their ids are added outright and
  // do not depend on the menus walked above.
  for (int id = cmd::kFileMru1; id <= cmd::kFileMru4; ++id) m_setCommandIds.insert(id);
}

// The manager must let go of the frame before the window is destroyed. Each global pointer is
// reset only if it still refers to this frame, so a successor's registration survives.
CMainFrame::~CMainFrame() {
  m_forwarders.SetWorkspaceBar(nullptr);
  m_mgr.UnInit();
  if (GetDocumentFrame() == this) SetDocumentFrame(nullptr);
  if (GetMainFrameServices() == &m_forwarders) SetMainFrameServices(nullptr);
  if (g_pMainFrame == this) g_pMainFrame = nullptr;
}

bool CMainFrame::CreateFrame() {
  // The documents' menu has its own Window pop-up.
  SetWindowMenu(nullptr);
  if (!wxAuiMDIParentFrame::Create(nullptr, wxID_ANY, "Vorplex", wxDefaultPosition, wxSize(1024, 768),
                                   wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU))
    return false;
  SetIcon(app::ProgramIcon());
  m_pCommands = std::make_unique<MainFrameCommands>(*this, m_app.m_strPath);
  // The lambda makes the route when a command runs, so a dialog command sees the child active at
  // that moment and not the one at start-up.
  RegisterFrameDialogCommands(*m_pCommands, [this] { return CurrentRoute(); });

  // Status bar [132, 0, 128, 129, 130].
  m_wndStatusBar = CreateStatusBar(5, wxSTB_DEFAULT_STYLE);
  if (!m_wndStatusBar) return false;
  // Panes 2 to 4 keep their widths unless the status bar's font needs more
  // room for "X=-00.000" and "None".
  std::vector<int> widths;
  for (const res::StatusPane& p : res::StatusPanes()) {
    int w = p.width;
    // If the sample text measures 70 pixels the pane gets at least 82; a pane whose resource width
    // is larger keeps it.
    if (p.id == 128 || p.id == 129) w = std::max(w, m_wndStatusBar->GetTextExtent("X=-00.000").x + 12);
    if (p.id == 130) w = std::max(w, m_wndStatusBar->GetTextExtent(wx::ToWx(StringOf(res::IDS_NONE))).x + 16);
    widths.push_back(w);
  }
  m_wndStatusBar->SetStatusWidths(static_cast<int>(widths.size()), widths.data());
  m_wndStatusBar->SetStatusText(wx::ToWx(StringOf(res::IDS_NONE)), 4);
  // The box is a child of the status bar, which does not lay it out, so PlaceCoordsBox() has to
  // run at every size change.
  m_wndCoords = new CCoordsEdit(m_wndStatusBar);
  m_wndCoords->SetFont(m_wndStatusBar->GetFont());
  m_wndStatusBar->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    PlaceCoordsBox();
    e.Skip();
  });
  PlaceCoordsBox();

  // The toolbars and their combo boxes.
  m_mgr.SetManagedWindow(this);
  int row = -1, position = 0;
  for (const res::ToolbarDef& def : res::Toolbars()) {
    // Window ids stay below the toolkit's limit; the bar's own id names
    // its pane in the saved layout.
    auto* bar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER);
    bar->SetToolBitmapSize(wxSize(16, 15));
    for (int b : def.buttons) {
      if (b == 0) {
        bar->AddSeparator();
        continue;
      }
      // A button id listed among the combo buttons becomes a drop-down list in place of a tool.
      const res::ComboButton* combo = nullptr;
      for (const res::ComboButton& c : res::ComboButtons())
        if (c.buttonId == b) combo = &c;
      if (combo) {
        auto* box = new wxComboBox(bar, combo->controlId, wxEmptyString, wxDefaultPosition,
                                   wxSize(combo->width, -1), 0, nullptr, wxCB_DROPDOWN | wxCB_READONLY);
        box->SetFont(m_wndStatusBar->GetFont());
        std::string tip = StringOf(static_cast<unsigned>(b));
        // The tip is the part after the line break: "Choose a layer\nLayer" gives "Layer". Without
        // a break, find() returns npos, adding 1 wraps to 0, and the whole string is used.
        box->SetToolTip(wx::ToWx(tip.substr(tip.find('\n') + 1)));
        // All three events share one handler, which tells them apart by event type.
        box->Bind(wxEVT_COMBOBOX_DROPDOWN, &CMainFrame::OnComboEvent, this);
        box->Bind(wxEVT_COMBOBOX_CLOSEUP, &CMainFrame::OnComboEvent, this);
        box->Bind(wxEVT_COMBOBOX, &CMainFrame::OnComboEvent, this);
        bar->AddControl(box);
        // Keyed by the control id, not the button id; Combo() and SetComboEntries() look boxes up
        // the same way.
        m_mapCombos[combo->controlId] = box;
        continue;
      }
      wxString label;
      // The label is the first non-empty menu text with this command id; a button without a menu
      // item keeps an empty label.
      for (const res::MenuItem* item : res::MenuCommands(*res::FindMenu(res::IDR_CAMTYPE)))
        if (item->id == b && label.empty()) label = wx::ToWx(res::PlainMenuText(item->text));
      wxBitmap image = app::ToolbarImage(b);
      bar->AddTool(WxIdOfCommand(b), label, image.IsOk() ? image : app::ToolbarImage(32786), label);
    }
    // Realize() works out the bar's size from its tools, so it comes after the last tool and
    // before the bar becomes a pane.
    bar->Realize();
    // A bar with nextTo 0 starts a new row and the others continue the current one. Values 0, 5, 0
    // give row and position (0,0), (0,1) and (1,0).
    if (def.nextTo == 0) {
      ++row;
      position = 0;
    }
    m_mgr.AddPane(bar, wxAuiPaneInfo()
                           .Name(PaneName(def.id))
                           .Caption(wx::ToWx(def.title))
                           .ToolbarPane()
                           .Top()
                           .Row(row)
                           .Position(position++)
                           .LeftDockable(true)
                           .RightDockable(true));
    m_mapBars[def.id] = bar;
  }

  // The workspace bar: left, 160 pixels; its close button is refused.
  m_pWorkspaceBar = new WorkspaceBarWindow(this, res::ID_WORKSPACE_BAR, [this] { return CurrentRoute(); });
  m_wndWorkspace = m_pWorkspaceBar;
  m_forwarders.SetWorkspaceBar(&m_pWorkspaceBar->Bar());
  Bind(wxEVT_AUI_PANE_CLOSE, [this](wxAuiManagerEvent& e) {
    // The window test comes first, so closing a toolbar does not bring up the workspace bar's
    // refusal message. Vetoing the event is what keeps the pane open.
    if (e.GetPane() && e.GetPane()->window == m_wndWorkspace && !m_pWorkspaceBar->Bar().OnCloseRequest()) e.Veto();
    else e.Skip();
  });
  m_mgr.AddPane(m_wndWorkspace, wxAuiPaneInfo()
                                    .Name("Workspace")
                                    .Caption("Project Workspace")
                                    .Left()
                                    .BestSize(160, 400)
                                    .MinSize(160, 100)
                                    .CloseButton(true));
  m_mgr.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("Documents").CenterPane());

  // Menus: 128 while no document is open, 129 for document windows.
  m_pMenu128 = BuildMenuBar(res::IDR_MAINFRAME);
  SetMenuBar(m_pMenu128);
  RebuildRecentFileMenus();
  // The panes must all have been added by now, since a loaded layout applies to panes the manager
  // knows. Loading does not refresh the window; the single Update() below shows the result.
  LoadBarLayout();
  m_mgr.Update();
  m_combos.Reset();

  Bind(wxEVT_MENU, &CMainFrame::OnMenu, this);
  Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateUI, this);
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnCloseWindow, this);
  AcceptDroppedFiles(this);
  AcceptDroppedFiles(GetClientWindow());
  UpdateAccelerators();
  // The frame is registered with the rest of the program as the last step, so a creation that
  // failed earlier leaves nothing registered.
  SetDocumentFrame(this);
  SetMainFrameServices(&m_forwarders);
  return true;
}

// A window owns its drop target and deletes it, so each window needs an object of its own.
void CMainFrame::AcceptDroppedFiles(wxWindow* window) { window->SetDropTarget(new FileDrop(m_app)); }

void CMainFrame::PlaceCoordsBox() {
  if (!m_wndCoords) return;
  wxRect r;
  // The box follows the position and height of field 0, but its width stays at 100 pixels.
  if (m_wndStatusBar->GetFieldRect(0, r)) m_wndCoords->SetSize(r.x, r.y, 100, r.height);
}

wxMenuBar* CMainFrame::BuildMenuBar(unsigned id) {
  const res::Menu* menu = res::FindMenu(id);
  auto* bar = new wxMenuBar;
  // A std::function is used because the lambda calls itself for nested pop-ups, which a lambda
  // held in an auto variable could not do by name.
  std::function<void(wxMenu*, const std::vector<res::MenuItem>&)> fill = [&](wxMenu* into,
                                                                          const std::vector<res::MenuItem>& items) {
    for (const res::MenuItem& item : items) {
      if (item.popup) {
        auto* sub = new wxMenu;
        fill(sub, item.items);
        into->AppendSubMenu(sub, wx::ToWx(item.text));
      } else if (item.IsSeparator()) {
        into->AppendSeparator();
      } else {
        // The key is shown as text only: plain keys must never become
        // toolkit accelerators (they belong to the view's window), and
        // the keyboard map decides the rest.
        // The bar switches show a check mark.
        const bool check = item.id == cmd::kViewToolbar || item.id == cmd::kViewStatusBar;
        auto* mi = new wxMenuItem(into, WxIdOfCommand(item.id), MenuLabel(item, id), wxEmptyString,
                                  check ? wxITEM_CHECK : wxITEM_NORMAL);
        wxBitmap image = app::ToolbarImage(item.id);
        if (image.IsOk()) mi->SetBitmap(image);
        into->Append(mi);
      }
    }
  };
  for (const res::MenuItem& popup : menu->popups) {
    auto* m = new wxMenu;
    fill(m, popup.items);
    bar->Append(m, wx::ToWx(popup.text));
  }
  return bar;
}

// Gives an item's text with the key that currently runs it. While the table equals the resource's,
// the key text is taken from the item itself. Once the user has changed the map, the first table
// entry for the command supplies it, and a command without a key shows none, whatever the resource
// text says.
wxString CMainFrame::MenuLabel(const res::MenuItem& item, unsigned menuId) const {
  const std::vector<res::Accelerator>& table =
      menuId == res::IDR_CAMTYPE ? m_aTable129 : res::AcceleratorTable(menuId);
  const bool resourceTable = table == res::AcceleratorTable(menuId);
  size_t tab = item.text.find('\t');
  std::string key;
  if (resourceTable) {
    if (tab != std::string::npos) key = item.text.substr(tab + 1);
  } else {
    for (const res::Accelerator& a : table)
      if (a.command == item.id && key.empty()) key = res::AcceleratorText(a);
  }
  wxString label = wx::ToWx(item.text.substr(0, tab));
  // Spaces replace the tab because the toolkit reads text after a tab as an accelerator:
  // "&Open\tCtrl+O" becomes "&Open    Ctrl+O".
  if (!key.empty()) label += "    " + wx::ToWx(key);
  return label;
}

void CMainFrame::RebuildRecentFileMenus() {
  // Menu 128 (kept by the frame while a document's menu is shown) and the
  // menu of every document window.
  std::vector<wxMenuBar*> bars;
  if (m_pMenu128) bars.push_back(m_pMenu128);
  for (CChildFrame* child : Children())
    if (child->GetMenuBar() && child->GetMenuBar() != m_pMenu128) bars.push_back(child->GetMenuBar());
  const RecentFileList& recent = m_app.RecentFiles();
  for (wxMenuBar* bar : bars) {
    // The recent files are expected in the first menu of the bar.
    wxMenu* file = bar->GetMenuCount() ? bar->GetMenu(0) : nullptr;
    if (!file) continue;
    // Position of the first recent-file item found; the new items go in at the same place once the
    // old ones are gone.
    int at = -1;
    for (int id = cmd::kFileMru1; id <= cmd::kFileMru4; ++id) {
      while (wxMenuItem* mi = file->FindChildItem(WxIdOfCommand(id))) {
        if (at < 0) {
          size_t pos = 0;
          file->FindChildItem(WxIdOfCommand(id), &pos);
          at = static_cast<int>(pos);
        }
        file->Destroy(mi);
      }
    }
    // A menu without any recent-file item gives no position and is left alone.
    if (at < 0) continue;
    if (recent.Files().empty()) {
      // The placeholder carries the first recent-file id, so the next rebuild can find the place
      // again; an empty gap would lose it.
      file->Insert(at, WxIdOfCommand(cmd::kFileMru1), "Recent File");
    } else {
      // With the old items at position 9, two files go in at 9 and 10, labelled &1 and &2, with
      // consecutive command ids.
      for (size_t i = 0; i < recent.Files().size(); ++i)
        file->Insert(at + static_cast<int>(i), WxIdOfCommand(cmd::kFileMru1 + static_cast<int>(i)),
                     wxString::Format("&%d %s", static_cast<int>(i + 1), wx::ToWx(recent.MenuText(i))));
    }
  }
}

void CMainFrame::LoadBarLayout() {
  std::string layout = GetProfileString(kLayoutSection, "Layout", "");
  if (!layout.empty()) m_mgr.LoadPerspective(wx::ToWx(layout), false);
  // The bars' visibility as the toolbar dialog left it.
  for (const auto& [id, bar] : m_mapBars) {
    // This is applied after the layout and so overrides the visibility stored there. A bar with no
    // stored value is shown.
    int shown = GetProfileInt(kToolbarSection, "Bar" + std::to_string(id), 1);
    m_mgr.GetPane(bar).Show(shown != 0);
  }
}

void CMainFrame::SaveBarLayout() {
  WriteProfileString(kLayoutSection, "Layout", wx::FromWx(m_mgr.SavePerspective()));
  for (const auto& [id, bar] : m_mapBars)
    WriteProfileInt(kToolbarSection, "Bar" + std::to_string(id), m_mgr.GetPane(bar).IsShown() ? 1 : 0);
}

void CMainFrame::StartupDone() {
  m_bStarting = false;
  // A close that was put off during start-up is carried out here, from the event loop and not
  // inside the caller's start-up code.
  if (m_bCloseWanted) CallAfter([this] { Close(); });
}

void CMainFrame::OnCloseWindow(wxCloseEvent& event) {
  // Start-up still works on the frame; the close waits for its end.
  if (m_bStarting && event.CanVeto()) {
    m_bCloseWanted = true;
    event.Veto();
    return;
  }
  SaveBarLayout();
  for (CChildFrame* child : Children()) {
    // When the close cannot be vetoed the user is not asked. Otherwise the first refusal stops the
    // loop and keeps the frame open.
    if (event.CanVeto() && !COrvaneApp::SaveModified(child->Document())) {
      event.Veto();
      return;
    }
    child->Document().SetModifiedFlag(false);
  }
  // This runs before the event is passed on, because the toolkit's own close handler then takes
  // the frame down.
  m_app.ExitInstance();
  event.Skip();
}

// The cast away from const is needed to call the toolkit's getter. The result is null when no
// child is active.
CChildFrame* CMainFrame::ActiveChild() const {
  return dynamic_cast<CChildFrame*>(const_cast<CMainFrame*>(this)->GetActiveChild());
}

// Returns a separate list of pointers, so a caller's loop does not depend on the notebook's page
// order staying the same. It is empty while there is no client window.
std::vector<CChildFrame*> CMainFrame::Children() const {
  std::vector<CChildFrame*> out;
  wxAuiMDIClientWindow* client = GetClientWindow();
  if (!client) return out;
  for (size_t i = 0; i < client->GetPageCount(); ++i)
    if (auto* c = dynamic_cast<CChildFrame*>(client->GetPage(i))) out.push_back(c);
  return out;
}

void CMainFrame::AddDocumentWindow(std::unique_ptr<COrvaneDoc> doc) {
  // The pointer is taken before the move, which leaves doc null; the child owns the document from
  // then on.
  COrvaneDoc* p = doc.get();
  auto* child = new CChildFrame(*this, std::move(doc));
  // Done once the child exists, so that its menu bar gets the recent files too.
  RebuildRecentFileMenus();
  child->Show();
  child->Activate();
  child->OrvaneView().OnActivateView(true);
  SetActiveOrvaneDoc(p);
  ChildActivated(child);
}

void CMainFrame::ChildActivated(CChildFrame* child) {
  // Must be set before UpdateAccelerators(), which uses it to choose between the document key
  // table and the main frame's.
  m_bHaveChild = child != nullptr;
  UpdateTitle(child);
  UpdateAccelerators();
}

void CMainFrame::UpdateTitle(CChildFrame* child) {
  SetTitle(child ? "Vorplex - " + child->GetTitle() : wxString("Vorplex"));
}

void CMainFrame::ChildClosed(CChildFrame* child) {
  // The closing child may still be counted among the children, so a size of 1 can mean that it is
  // the last.
  if (Children().size() <= 1 || ActiveChild() == child) {
    SetActiveOrvaneView(nullptr);
  }
  ResetWorkspace();
  // The successor is looked up after the current event, because ActiveChild() can still return the
  // closing child now. With no child left, the document becomes null and the title and keys go
  // back to those of the empty frame.
  CallAfter([this] {
    CChildFrame* active = ActiveChild();
    if (active) active->OrvaneView().OnActivateView(true);
    SetActiveOrvaneDoc(active ? &active->Document() : nullptr);
    m_bHaveChild = active != nullptr;
    UpdateTitle(active);
    UpdateAccelerators();
  });
}

// The route is made from plain pointers to the active child's command objects, null without a
// child, so it should be fetched for each request and not kept while windows close.
CommandRoute CMainFrame::CurrentRoute() const {
  CChildFrame* child = ActiveChild();
  return MakeCommandRoute(child ? &child->DocCommands() : nullptr, child ? &child->Commands() : nullptr,
                          m_pCommands.get(), &m_app);
}

bool CMainFrame::RouteCommand(int id) {
  CommandRoute route = CurrentRoute();
  // Asking for the state first stops a greyed command from being run by a key.
  if (!route.Query(id).m_bEnabled) return false;
  return route.Execute(id);
}

bool CMainFrame::RouteViewKey(int vk, unsigned modifiers) {
  for (const res::Accelerator& a : m_aTable129) {
    if (a.key == vk && a.modifiers == modifiers) {
      // The first entry that matches decides. A key that is not view-only returns false here, as
      // UpdateAccelerators() puts it in the toolkit's table.
      if (!IsViewOnlyKey(a)) return false;
      RouteCommand(a.command);
      // The key counts as handled even when its command was disabled and did not run.
      return true;
    }
  }
  return false;
}

void CMainFrame::OnMenu(wxCommandEvent& event) {
  int id = CommandOfWxId(event.GetId());
  if (!m_setCommandIds.count(id)) {
    event.Skip();
    return;
  }
  RouteCommand(id);
}

void CMainFrame::OnUpdateUI(wxUpdateUIEvent& event) {
  int id = CommandOfWxId(event.GetId());
  if (!m_setCommandIds.count(id)) {
    event.Skip();
    return;
  }
  // The state is asked for at each update event, so items follow the active child without being
  // told of a change.
  CommandState state = CurrentRoute().Query(id);
  event.Enable(state.m_bEnabled);
  // Only items made to carry a check mark can show one.
  if (state.m_bCheckable) {
    bool canCheck = false;
    // dynamic_cast: the toolkit's own cast converts before it checks.
    if (auto* menu = dynamic_cast<wxMenu*>(event.GetEventObject())) {
      wxMenuItem* mi = menu->FindItem(event.GetId());
      canCheck = mi && mi->IsCheckable();
    } else if (auto* bar = dynamic_cast<wxAuiToolBar*>(event.GetEventObject())) {
      wxAuiToolBarItem* tool = bar->FindTool(event.GetId());
      canCheck = tool && tool->GetKind() == wxITEM_CHECK;
    }
    if (canCheck) event.Check(state.m_bChecked);
  }
}

// The table is replaced first because MenuLabel() reads it while the menu bars are built. The new
// bars start without recent files, so those are filled in next.
void CMainFrame::InstallKeyTable(const std::vector<res::Accelerator>& table) {
  m_aTable129 = table;
  for (CChildFrame* child : Children()) child->SetMenuBar(BuildMenuBar(res::IDR_CAMTYPE));
  RebuildRecentFileMenus();
  UpdateAccelerators();
}

void CMainFrame::UpdateAccelerators() {
  // Only keys with Ctrl or Alt go into the toolkit's table; the plain
  // keys reach the route from the view's window alone.
  const std::vector<res::Accelerator>& table = m_bHaveChild ? m_aTable129 : res::AcceleratorTable(res::IDR_MAINFRAME);
  std::vector<wxAcceleratorEntry> entries;
  for (const res::Accelerator& a : table) {
    // Putting a plain key in this table would take it from text fields such as the coordinates
    // box.
    if (IsViewOnlyKey(a)) continue;
    int flags = 0;
    if (a.modifiers & res::kModCtrl) flags |= wxACCEL_CTRL;
    if (a.modifiers & res::kModAlt) flags |= wxACCEL_ALT;
    if (a.modifiers & res::kModShift) flags |= wxACCEL_SHIFT;
    int key = WxKeyOfVirtualKey(a.key);
    // A key with no toolkit equivalent gives 0 and is left out.
    if (key) entries.emplace_back(flags, key, WxIdOfCommand(a.command));
  }
  SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

// Null for an id that names no toolbar, which callers use as the test for a known bar.
wxAuiToolBar* CMainFrame::Toolbar(int id) const {
  auto it = m_mapBars.find(id);
  return it == m_mapBars.end() ? nullptr : it->second;
}

wxComboBox* CMainFrame::Combo(int controlId) const {
  auto it = m_mapCombos.find(controlId);
  return it == m_mapCombos.end() ? nullptr : it->second;
}

void CMainFrame::OnComboEvent(wxCommandEvent& event) {
  auto* box = dynamic_cast<wxComboBox*>(event.GetEventObject());
  if (!box) return;
  WxComboBox control(box);
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  const int id = box->GetId();
  if (event.GetEventType() == wxEVT_COMBOBOX_DROPDOWN) {
    m_combos.OnDropDown(id, control, doc);
    return;
  }
  if (event.GetEventType() == wxEVT_COMBOBOX)
    m_combos.OnSelectionChange(id, control, doc);
  else
    m_combos.OnCloseUp(id, control, doc);
  // Leaves the box after a choice or when the list closes. The drop-down event has returned above,
  // so focus is not taken from a list that is just opening.
  if (doc) SetFocus();
}

void CMainFrame::ResetWorkspace() { m_forwarders.ResetWorkspace(); }

std::string CMainFrame::GetCoordinateText() const { return m_wndCoords ? wx::FromWx(m_wndCoords->GetValue()) : std::string(); }
void CMainFrame::ShowLayersTab() { m_forwarders.ShowLayersTab(); }
void CMainFrame::RefreshLayerTree() { m_forwarders.RefreshLayerTree(); }

// A null document means every view. Views are only marked for repainting here.
void CMainFrame::UpdateAllViews(COrvaneDoc* doc) {
  for (CChildFrame* child : Children())
    if (!doc || &child->Document() == doc) child->OrvaneView().Invalidate();
}

void CMainFrame::SetPaneText(int pane, const std::string& text) {
  if (pane < 0 || pane >= m_wndStatusBar->GetFieldsCount()) return;
  m_wndStatusBar->SetStatusText(wx::ToWx(text), pane);
  m_wndStatusBar->UpdateWindowUI();
  // Repaints at once, so the text shows even while a long operation keeps the event loop waiting.
  m_wndStatusBar->Update();
}

void CMainFrame::SetCoordsText(const std::string& text) { m_wndCoords->SetValue(wx::ToWx(text)); }

void CMainFrame::SetComboEntries(int controlId, const std::vector<std::string>& entries) {
  wxComboBox* box = Combo(controlId);
  if (!box) return;
  WxComboBox control(box);
  control.SetEntries(entries);
  // A single entry is selected straight away; with several, nothing is selected here.
  if (entries.size() == 1) control.Select(0);
}

void CMainFrame::RunToolbarsDialog() {
  wxArrayString titles;
  wxArrayInt shown;
  std::vector<int> ids;
  for (const res::ToolbarDef& def : res::Toolbars()) {
    // The index is read before the id is appended, so it matches the title's row: with the first
    // and third of three bars visible, the list is 0 and 2.
    if (m_mgr.GetPane(Toolbar(def.id)).IsShown()) shown.Add(static_cast<int>(ids.size()));
    titles.Add(wx::ToWx(def.title));
    ids.push_back(def.id);
  }
  wxMultiChoiceDialog dlg(this, "Toolbars shown:", wx::ToWx(StringOf(res::IDS_CUSTOMIZE)), titles);
  dlg.SetSelections(shown);
  if (dlg.ShowModal() != wxID_OK) return;
  wxArrayInt chosen = dlg.GetSelections();
  // The dialog answers with row numbers, and ids translates them back to bars. A bar whose row is
  // not ticked is hidden.
  for (size_t i = 0; i < ids.size(); ++i)
    m_mgr.GetPane(Toolbar(ids[i])).Show(chosen.Index(static_cast<int>(i)) != wxNOT_FOUND);
  m_mgr.Update();
}

void CMainFrame::RunKeyMapDialog() {
  KeyMapDialog dlg(this, m_app.KeyTable());
  // Nothing is stored after Cancel, or after OK with an unchanged table.
  if (dlg.ShowModal() == wxID_OK && dlg.Editor().Changed()) m_app.StoreKeyMap(dlg.Editor().Table());
}

void CMainFrame::ShowWorkspaceBar() {
  m_mgr.GetPane(m_wndWorkspace).Show(true);
  m_mgr.Update();
}

bool CMainFrame::IsWorkspaceBarVisible() const {
  // The manager's lookup by window is not const, although nothing is changed here.
  return const_cast<wxAuiManager&>(m_mgr).GetPane(m_wndWorkspace).IsShown();
}

void CMainFrame::ToggleBar(int id) {
  if (id == cmd::kViewStatusBar) {
    m_wndStatusBar->Show(!m_wndStatusBar->IsShown());
    // The status bar is no pane of the docking manager, so the frame itself is made to lay out
    // again.
    SendSizeEvent();
    return;
  }
  if (wxAuiToolBar* bar = Toolbar(id)) {
    wxAuiPaneInfo& pane = m_mgr.GetPane(bar);
    pane.Show(!pane.IsShown());
    m_mgr.Update();
  }
}

bool CMainFrame::IsBarVisible(int id) const {
  if (id == cmd::kViewStatusBar) return m_wndStatusBar->IsShown();
  wxAuiToolBar* bar = Toolbar(id);
  // An id that names no bar counts as not visible.
  return bar && const_cast<wxAuiManager&>(m_mgr).GetPane(bar).IsShown();
}

// False makes this an ordinary request, which OnCloseWindow() may refuse or put off.
void CMainFrame::CloseMainWindow() { Close(false); }

void CMainFrame::OpenHelp(const std::string& path) { wxLaunchDefaultApplication(wx::ToWx(path)); }

}  // namespace vorplex
