// The program's own pictures, drawn at start-up: the toolbar button images
// (one per command id of toolbar resource 254, also shown in the menus),
// the program icon 129, the splash picture 485 and the About picture 202.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

namespace vorplex::app {

// 16 x 15 image of a toolbar command; a null bitmap for an id without one.
wxBitmap ToolbarImage(int commandId);
wxIcon ProgramIcon();
wxBitmap SplashPicture();
wxBitmap AboutPicture();

}  // namespace vorplex::app
