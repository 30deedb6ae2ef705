/*
 * Runs the application from start-up to shut-down and turns file names into documents.
 * InitInstance prepares the profile data and the main frame, then sends command-line names through
 * OpenDocumentFile or, for plain Gerber files, into one joint import. New documents, databases and
 * Gerber imports meet in AddDocument, which hands the document to the windows object and makes it
 * the active one. Requests from the tool-path dialog enter through g_pApp and go on to the active
 * view. SetWindows has to come before InitInstance, which otherwise stops at the main frame.
 */
#include "app/core/orvaneapp.h"

#include <cstdio>

#include "app/core/documentcommands.h"
#include "app/core/gerbercommands.h"
#include "shell/keymap.h"
#include "document/beam.h"
#include "document/orvanedoc.h"
#include "document/splitpath.h"
#include "nc/routdialogs.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "shell/viewservices.h"

namespace vorplex {

namespace {
// Borrowed pointer to the live application: the constructor sets it and the destructor clears it,
// so it is null outside that span and users have to test it.
COrvaneApp* g_pApp = nullptr;

// Tries a real open, since a regular file may still deny read access. The file-type test goes
// first because fopen on a named pipe can block until something writes to it.
bool CanRead(const std::string& path) {
  if (!IsRegularInput(path)) return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// ASCII only and independent of the locale: 'a' (97) becomes 65, while bytes outside a to z, such
// as those of accented UTF-8 letters, pass unchanged.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

bool IsStartFileName(const std::string& path) {
  std::string title = Upper(COrvaneApp::SplitPathName(path, 0));
  return title == "RFQVIEW" || title == "AUTOVIEW";
}

constexpr const char* kAutoLoadRefusal =
    "Not able to Automatically Load the Gerber file(s).\nYou must select File->Import->Gerber data,\nand select all "
    "necessary Gerber files.";

bool IsDatabaseName(const std::string& path) {
  // For a shorter name size() - 4 would wrap to a huge unsigned value and substr would throw.
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return ext == ".cam" || ext == ".kvr";
}
// The rout-path dialog's buttons reach the active view through the
// application's forwarders.
class AppToolPathForwarders : public ToolPathForwarders {
 public:
  void ApplyToolPathDialog() override {
    if (g_pApp) g_pApp->ApplyToolPathDialog();
  }
  void ReverseToolPathDirection() override {
    if (g_pApp) g_pApp->ReverseToolPathDirection();
  }
  void CancelToolPathDialog() override {
    if (g_pApp) g_pApp->CancelToolPathDialog();
  }
  void PickToolPathPlunge() override {
    if (g_pApp) g_pApp->PickToolPathPlunge();
  }
  void PickToolPathRetract() override {
    if (g_pApp) g_pApp->PickToolPathRetract();
  }
};
// Static, so the pointer registered by the constructor stays valid; it holds no state and looks up
// g_pApp at each call.
AppToolPathForwarders g_toolPathForwarders;
}  // namespace

COrvaneApp* GetOrvaneApp() { return g_pApp; }

COrvaneApp::COrvaneApp() : m_aKeyTable(res::AcceleratorTable(res::IDR_CAMTYPE)) {
  g_pApp = this;
  SetToolPathForwarders(&g_toolPathForwarders);
  OnCommand(cmd::kAppAbout, [this] { OnAppAbout(); });
  OnCommand(cmd::kTipOfTheDay, [this] { OnTipOfTheDay(); });
  OnUpdate(cmd::kTipOfTheDay, [this](CommandState& s) { s.Enable(TipFileReadable(m_strPath)); });
  OnCommand(cmd::kFileOpen, [this] { OnFileOpen(); });
  OnCommand(cmd::kFileNew, [this] { OnFileNew(); });
  OnCommand(cmd::kFilePrintSetup, [this] {
    if (m_pWindows) m_pWindows->RunPrintSetup();
  });
  OnCommandRange(cmd::kFileMru1, cmd::kFileMru4, [this](int id) {
    size_t i = static_cast<size_t>(id - cmd::kFileMru1);
    // The name is copied because opening a database calls m_recent.Add, which may change the list
    // while a reference into it would still be in use.
    if (i < m_recent.Files().size()) OpenDocumentFile(std::string(m_recent.Files()[i]));
  });
  for (int id = cmd::kFileMru1; id <= cmd::kFileMru4; ++id) {
    // The id is captured by value, one handler per entry: with two recent files, offsets 0 and 1
    // are enabled and the later ones greyed.
    OnUpdate(id, [this, id](CommandState& s) {
      s.Enable(static_cast<size_t>(id - cmd::kFileMru1) < m_recent.Files().size());
    });
  }
}

COrvaneApp::~COrvaneApp() {
  if (g_pApp == this) g_pApp = nullptr;
  // Withdraws the forwarders only if they are still the registered ones, so another set installed
  // meanwhile is kept.
  if (GetToolPathForwarders() == &g_toolPathForwarders) SetToolPathForwarders(nullptr);
}

// The main frame has to exist before documents get their windows, and m_strPath has to be set
// before the tip is planned. Once CreateMainFrame has succeeded, m_pWindows is known to be set and
// is used unchecked.
bool COrvaneApp::InitInstance(const std::vector<std::string>& files) {
  // 1: the database format versions.
  m_nDocVersion = kDocVersion;
  m_nLoadVersion = 0;
  SetLoadVersion(0);
  // 2-4: context help, the grid and 3-D control kits need nothing here.
  // 5: the recent-file list.
  Profile& profile = AppProfile();
  m_recent.Load(profile);
  // 6-7: the program folder, written back before the first document.
  m_strPath = EnsureProgramFolder(profile);
  // 8: splash.
  if (m_pWindows) m_pWindows->ShowSplash();
  // 10-11: the main frame (it accepts dropped files).
  if (!m_pWindows || !m_pWindows->CreateMainFrame()) return false;
  // 12: the command line.
  if (files.empty()) {
    OnFileNew();
  } else {
    // Plain Gerber names are gathered here and imported together after the loop. For a.gbr b.cam
    // c.gbr, b.cam opens first, then one new document takes a.gbr as layer 1 and c.gbr as layer 2.
    std::vector<std::string> gerber;
    for (const std::string& path : files) {
      if (!CanRead(path)) {
        std::fprintf(stderr, "vorplex: cannot open %s\n", path.c_str());
        return false;
      }
      if (IsDatabaseName(path) || IsStartFileName(path)) {
        if (!OpenDocumentFile(path)) {
          std::fprintf(stderr, "vorplex: cannot open %s\n", path.c_str());
          return false;
        }
      } else {
        gerber.push_back(path);
      }
    }
    if (!gerber.empty()) ImportGerberDocument(gerber);
  }
  // 13: the main window.
  m_pWindows->ShowMainWindowMaximized();
  // 14: tip of the day.
  TipPlan tip = PlanTipOfTheDay(profile, m_strPath, false);
  if (tip.show) {
    int current = tip.firstTip;
    bool showAtStartup = tip.showAtStartup;
    m_pWindows->RunTipDialog(tip.tipFile, current, showAtStartup);
    StoreTipOfTheDay(profile, current, showAtStartup);
  }
  // 15: the user's keyboard map.
  std::vector<res::Accelerator> table;
  if (LoadKeyMap(KeyMapSearchFolders(), table)) {
    m_aKeyTable = table;
    m_pWindows->InstallAccelerators(m_aKeyTable);
  }
  return true;
}

void COrvaneApp::ExitInstance() { m_recent.Save(AppProfile()); }

COrvaneDoc* COrvaneApp::AddDocument(std::unique_ptr<COrvaneDoc> doc) {
  // Taken before the move, which empties doc; ownership goes to the window and callers only borrow
  // the pointer.
  COrvaneDoc* p = doc.get();
  if (m_pWindows) m_pWindows->AddDocumentWindow(std::move(doc));
  SetActiveOrvaneDoc(p);
  return p;
}

COrvaneDoc* COrvaneApp::OnFileNew() {
  auto doc = std::make_unique<COrvaneDoc>();
  if (!doc->OnNewDocument()) return nullptr;
  // Counted after OnNewDocument has succeeded, so a failure uses up no number: the first two
  // documents are CAM1 and CAM2. Gerber imports come through here too and take a number.
  doc->SetTitle("CAM" + std::to_string(++m_nUntitled));
  return AddDocument(std::move(doc));
}

// The load version is zeroed before and after the read, so what one file leaves there cannot reach
// the next. The document stays in the local unique_ptr until the read has succeeded, which is what
// destroys it on failure.
COrvaneDoc* COrvaneApp::OpenDatabase(const std::string& path) {
  m_nLoadVersion = 0;
  SetLoadVersion(0);
  auto doc = std::make_unique<COrvaneDoc>();
  doc->OnNewDocument();
  bool ok = doc->OnOpenDocument(path);
  m_nLoadVersion = 0;
  SetLoadVersion(0);
  // A database that could not be read leaves no document behind; the
  // documents already open stay as they are.
  if (!ok) return nullptr;
  COrvaneDoc* p = AddDocument(std::move(doc));
  m_recent.Add(path);
  if (m_pWindows) m_pWindows->RecentFilesChanged();
  ZoomActiveViewAll();
  return p;
}

// The vorplex:: qualifier picks the free function; without it the member would call itself without
// end.
std::string COrvaneApp::SplitPathName(const std::string& path, int mode) { return vorplex::SplitPathName(path, mode); }

// The title decides before the extension: autoview.cam is read as a list of Gerber files, not as a
// database.
COrvaneDoc* COrvaneApp::OpenDocumentFile(const std::string& path) {
  m_nLoadVersion = 0;
  SetLoadVersion(0);
  if (!CanRead(path)) return nullptr;
  std::string title = Upper(SplitPathName(path, 0));
  if (title == "RFQVIEW") {
    std::string folder = ReadRfqViewFolder(path);
    // StartGerberQuickLoad is given only the document, so the folder has to be made current before
    // it runs.
    if (!folder.empty()) SetCurrentFolder(folder);  // a failure leaves the folder as it is
    COrvaneDoc* doc = OnFileNew();
    if (!doc) return nullptr;
    StartGerberQuickLoad(*doc);
    return doc;
  }
  if (title == "AUTOVIEW") {
    AutoLoadGerberList(path);
    return GetActiveOrvaneDoc();
  }
  if (IsDatabaseName(path)) {
    if (m_pWindows) m_pWindows->ResetWorkspace();
    return OpenDatabase(path);
  }
  return ImportGerberDocument({path});
}

COrvaneDoc* COrvaneApp::AutoLoadGerberList(const std::string& path) {
  AutoViewList list;
  bool opened = false;
  if (!ReadAutoViewFile(path, list, &opened)) {
    if (opened) ui::AfxMessageBox(kAutoLoadRefusal, ui::MB_OK);
    return nullptr;
  }
  COrvaneDoc* doc = OnFileNew();
  if (!doc) return nullptr;
  // RunGerberImport takes no arguments, so the format and the file names have to be in the
  // document before it is called.
  doc->m_nGerberFormat = list.dialect;
  doc->m_nIntDigits = list.format.m_nLead;
  doc->m_nDecimals = list.format.m_nTrail;
  doc->m_nUnits = list.format.m_nUnits;
  doc->m_nCoordMode = 0;
  doc->m_nZeroSuppression = 0;
  doc->m_bQuickLoad = 1;
  doc->m_b360Arc = 0;
  WriteProfileInt("GerberImportSettings", "Lead", list.format.m_nLead);
  WriteProfileInt("GerberImportSettings", "Trail", list.format.m_nTrail);
  WriteProfileInt("GerberImportSettings", "Units", list.format.m_nUnits);
  WriteProfileInt("GerberImportSettings", "Type", 0);
  WriteProfileInt("GerberImportSettings", "Zero", 0);
  // A skipped entry still uses up its number: a list of file, folder, file fills layers 1 and 3.
  // Slot 0 is not used.
  for (size_t i = 0; i < list.paths.size(); ++i) {
    // Folders, pipes and devices never reach the import: their layers stay free.
    const std::string& p = list.paths[i];
    if (!IsNonRegularEntry(p)) doc->m_astrLayerName[i + 1] = p;
  }
  doc->RunGerberImport();
  // The imported data is in no database file yet; the flag makes SaveModified ask before it is
  // lost.
  doc->SetModifiedFlag(true);
  // OnFileNew made the window while the document was still empty, so its views have to be
  // refreshed after the import.
  if (m_pWindows) m_pWindows->UpdateAllViews(*doc);
  return doc;
}

COrvaneDoc* COrvaneApp::ImportGerberDocument(const std::vector<std::string>& paths) {
  COrvaneDoc* doc = OnFileNew();
  if (!doc) return nullptr;
  doc->m_bQuickLoad = 1;  // automatic format detection
  doc->m_b360Arc = 0;
  int layer = 1;
  for (const std::string& path : paths) {
    // Layers run from 1 to kMaxLayer; further paths are dropped without a message.
    if (layer > kMaxLayer) break;
    doc->m_astrLayerName[layer++] = path;
  }
  doc->RunGerberImport();
  doc->SetModifiedFlag(true);
  if (m_pWindows) m_pWindows->UpdateAllViews(*doc);
  return doc;
}

void COrvaneApp::OnFileOpen() {
  ui::FileDialogRequest req;
  req.open = true;
  req.filter = "Database File (*.cam;*.kvr) |*.cam;*.kvr||";
  req.overwritePrompt = true;
  ui::FileDialogResult res = ui::Host().FileDialog(req);
  if (!res.ok || res.paths.empty()) return;
  const std::string& path = res.paths[0];
  if (!CanRead(path)) {
    ui::AfxMessageBox("Cannot Open File for Reading\n\nFile:" + path, ui::MB_OK);
    return;
  }
  // Bypasses the title and extension rules of OpenDocumentFile: whatever file was picked is read
  // as a database.
  OpenDatabase(path);
}

void COrvaneApp::OnAppAbout() {
  if (m_pWindows) m_pWindows->ShowAboutBox();
}

void COrvaneApp::OnTipOfTheDay() {
  TipPlan tip = PlanTipOfTheDay(AppProfile(), m_strPath, true);
  if (!tip.show || !m_pWindows) return;
  int current = tip.firstTip;
  bool showAtStartup = true;
  m_pWindows->RunTipDialog(tip.tipFile, current, showAtStartup);
  StoreTipOfTheDay(AppProfile(), current, showAtStartup);
}

bool COrvaneApp::SaveModified(COrvaneDoc& doc) {
  if (!doc.IsModified()) return true;
  std::string name = doc.GetTitle();
  int answer = ui::AfxMessageBox("Save changes to " + name + "?", ui::MB_YESNOCANCEL);
  if (answer == ui::IDCANCEL) return false;
  if (answer == ui::IDNO) return true;
  doc.OnFileSave();
  // The modified flag tells whether the save took place; if it is still set, the caller must not
  // discard the document.
  return !doc.IsModified();
}

void COrvaneApp::ZoomActiveViewAll() {
  if (OrvaneViewServices* view = GetActiveOrvaneView()) view->ZoomAll();
}

void COrvaneApp::ZoomToFilmBox(int x, int y, int width, int height) {
  OrvaneViewServices* view = GetActiveOrvaneView();
  if (!view) return;
  // ZoomFilmBox takes no arguments, so the box is passed through the view and has to be stored
  // first.
  view->m_anFilmBox[0] = x;
  view->m_anFilmBox[1] = y;
  view->m_anFilmBox[2] = width;
  view->m_anFilmBox[3] = height;
  view->ZoomFilmBox();
}

void COrvaneApp::ApplyToolPathDialog() {
  if (OrvaneViewServices* view = GetActiveOrvaneView()) view->ApplyRoutPathSettings();
}
void COrvaneApp::ReverseToolPathDirection() {
  if (OrvaneViewServices* view = GetActiveOrvaneView()) view->ToggleRoutDirection();
}
void COrvaneApp::CancelToolPathDialog() {
  if (OrvaneViewServices* view = GetActiveOrvaneView()) view->CancelRoutPathEdit();
}
void COrvaneApp::PickToolPathPlunge() {
  if (OrvaneViewServices* view = GetActiveOrvaneView()) view->BeginPlungePointPick();
}
void COrvaneApp::PickToolPathRetract() {
  if (OrvaneViewServices* view = GetActiveOrvaneView()) view->BeginRetractPointPick();
}

bool COrvaneApp::StoreKeyMap(const std::vector<res::Accelerator>& table) {
  std::string error;
  // The file is written first, so a failed write leaves the table now in force unchanged.
  if (!SaveKeyMap(KeyMapWritePath(), table, &error)) {
    ui::AfxMessageBox("Cannot write the keyboard map\n\nFile:" + KeyMapWritePath(), ui::MB_OK);
    return false;
  }
  m_aKeyTable = table;
  if (m_pWindows) m_pWindows->InstallAccelerators(m_aKeyTable);
  return true;
}

}  // namespace vorplex
