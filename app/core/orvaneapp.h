// COrvaneApp: the one application object.  Its start-up, its commands
// (New, Open, About, Tip of the Day, Print Setup, the recent files) and the
// forwarders through which other parts reach the active view.  Everything
// that needs a window goes through AppWindows, which the wx application
// implements (and tests fake).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/commandtarget.h"
#include "shell/startup.h"
#include "resources/menus.h"

namespace vorplex {

class COrvaneDoc;

class AppWindows {
 public:
  virtual ~AppWindows() = default;
  virtual void ShowSplash() = 0;
  // Creates the main frame (hidden); false when it cannot be created.
  virtual bool CreateMainFrame() = 0;
  virtual void ShowMainWindowMaximized() = 0;
  // Gives the document a window of its own and makes it the active one.
  virtual void AddDocumentWindow(std::unique_ptr<COrvaneDoc> doc) = 0;
  virtual void ResetWorkspace() = 0;
  virtual void UpdateAllViews(COrvaneDoc& doc) = 0;
  // The tip-of-the-day dialog on `file`, first showing tip index
  // `currentTip`; afterwards the number of the last tip shown and the
  // state of the start-up box.
  virtual void RunTipDialog(const std::string& file, int& currentTip, bool& showAtStartup) = 0;
  virtual void ShowAboutBox() = 0;
  virtual void RunPrintSetup() = 0;
  // Table 129 replaced by the user's keyboard map.
  virtual void InstallAccelerators(const std::vector<res::Accelerator>& table) = 0;
  virtual void RecentFilesChanged() = 0;
};

class COrvaneApp : public CommandTarget {
 public:
  COrvaneApp();
  ~COrvaneApp() override;

  void SetWindows(AppWindows* windows) { m_pWindows = windows; }

  // Start-up; `files` are the command-line arguments.  False ends the
  // program (a line on stderr names a file that could not be opened).
  bool InitInstance(const std::vector<std::string>& files);
  // Shut-down: the recent-file list back to the profile.
  void ExitInstance();

  // Opens a file by its name: a title RFQVIEW starts a Gerber Quick Load
  // of the folder the file names, AUTOVIEW loads the Gerber files it lists,
  // "*.cam" and "*.kvr" open as databases, any other regular readable file
  // is imported as Gerber into a new document.  Null (no message) for a
  // file that cannot be opened or is no regular file.
  COrvaneDoc* OpenDocumentFile(const std::string& path);
  // The document's SplitFileName rules: mode 0 the title, 1 the name with
  // extension, 2 the folder.
  static std::string SplitPathName(const std::string& path, int mode);
  // Reads an AUTOVIEW file into a new document; null when it was refused
  // (with its message) or could not be opened.
  COrvaneDoc* AutoLoadGerberList(const std::string& path);
  // Several Gerber files into one new document, layers 1.. in the order
  // given (at most 50).
  COrvaneDoc* ImportGerberDocument(const std::vector<std::string>& paths);
  COrvaneDoc* OnFileNew();
  void OnFileOpen();
  void OnAppAbout();
  void OnTipOfTheDay();
  // Asks to save a modified document: false when the user cancelled (or
  // the save did not happen).
  static bool SaveModified(COrvaneDoc& doc);

  void ZoomActiveViewAll();
  void ZoomToFilmBox(int x, int y, int width, int height);
  void ApplyToolPathDialog();
  void ReverseToolPathDirection();
  void CancelToolPathDialog();
  void PickToolPathPlunge();
  void PickToolPathRetract();

  // The keyboard-map dialog's OK: writes the file and installs the table.
  bool StoreKeyMap(const std::vector<res::Accelerator>& table);
  const std::vector<res::Accelerator>& KeyTable() const { return m_aKeyTable; }

  RecentFileList& RecentFiles() { return m_recent; }

  std::string m_strPath;  // the program folder, ends with '/'
  int m_nDocVersion = 0;
  int m_nLoadVersion = 0;

 private:
  COrvaneDoc* OpenDatabase(const std::string& path);
  COrvaneDoc* AddDocument(std::unique_ptr<COrvaneDoc> doc);

  AppWindows* m_pWindows = nullptr;
  RecentFileList m_recent;
  std::vector<res::Accelerator> m_aKeyTable;
  int m_nUntitled = 0;
};

COrvaneApp* GetOrvaneApp();

}  // namespace vorplex
