// The commands a document answers, as a command target bound to one
// document: Save, Save As, the aperture and layer tables, Add Layer, Layer
// Type Detection, View Layer Order and the Dimension Settings.
#pragma once

#include "shell/commandtarget.h"

namespace vorplex {

class COrvaneDoc;

class DocumentCommands : public CommandTarget {
 public:
  explicit DocumentCommands(COrvaneDoc& doc);
  COrvaneDoc& Document() const { return m_doc; }

 private:
  COrvaneDoc& m_doc;
};

// Command ids the shell names.
namespace cmd {
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileClose = 57602;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFilePrintSetup = 57606;
inline constexpr int kFileMru1 = 57616;  // to 57619
inline constexpr int kFileMru4 = 57619;
inline constexpr int kWindowArrange = 57649;
inline constexpr int kWindowCascade = 57650;
inline constexpr int kWindowTile = 57651;
inline constexpr int kAppAbout = 57664;
inline constexpr int kAppExit = 57665;
inline constexpr int kHelpFinder = 57666;
inline constexpr int kNextPane = 57680;
inline constexpr int kPrevPane = 57681;
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kApertureTable = 32786;
inline constexpr int kLayerTable = 32843;
inline constexpr int kAddLayer = 33192;
inline constexpr int kDimensionSettings = 33150;
inline constexpr int kLayerTypeDetection = 33264;
inline constexpr int kViewLayerOrder = 33265;
inline constexpr int kTipOfTheDay = 32968;
inline constexpr int kToolbars = 32952;
inline constexpr int kKeyboardMap = 33001;
inline constexpr int kShowWorkspace = 33019;
inline constexpr int kPrintScreen = 33015;
}  // namespace cmd

}  // namespace vorplex
