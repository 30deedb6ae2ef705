// String-table entries of the application shell.
#include "resources/dialogs.h"
#include "resources/menus.h"

namespace vorplex::res {

// Strings merges this list by id and keeps the first entry of a repeated number.
std::vector<std::pair<unsigned, std::string>> ShellStrings() {
  // Newlines separate fields read by position: the document string has seven, the first empty, so
  // its leading newline must stay. In the command entries the status prompt precedes the tooltip.
  return {
      {IDR_CAMTYPE, "\nCAM\nCAM\nVorplex 2000 (*.cam)\n.CAM\nViewer.Document\nView Document"},
      {IDS_NONE, "None"},
      {IDS_CUSTOMIZE, "Customize"},
      {32949, "Current DCode\nCurrent DCode"},
      {32950, "Current Coordinates\nCurrent Coordinates"},
      {32951, "Current Units\nCurrent Units"},
      {32962, "Control Cursor Snap\nSnap"},
      {32872, "Select Objects using a Crossing Window\nSelect Crossing Window"},
      {32958, "Use Previous Selection\nPrevious Selection"},
      {32963, "Toggle snap on/off.\nSnap Toggle"},
      {57680, "Switch to the next window pane\nNext Pane"},
      {57681, "Switch back to the previous window pane\nPrevious Pane"},
  };
}

}  // namespace vorplex::res
