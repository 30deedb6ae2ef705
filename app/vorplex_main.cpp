// The program's entry: the wx application (app/wxapp.h).
#include "app/wxapp.h"

wxIMPLEMENT_APP(vorplex::VorplexWxApp);
