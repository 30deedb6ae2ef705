// The pictures of the dialog templates' resources, drawn by the program
// itself (the application's own pictures are in app/pictures.h).
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

namespace vorplex::wx {

// The bitmap of resource `id` (Cancel 302, OK 303, the progress picture
// 482) at about `size` pixels; drawn by the program itself.
wxBitmap ResourceBitmap(int id, const wxSize& size);

}  // namespace vorplex::wx
