// What the NC dialogs' smoke programs share: letting the toolkit settle
// and screenshots of the whole virtual screen into the shot folder.
#pragma once

#include <wx/wx.h>

#include <cstdio>
#include <string>

#include "platform/profile.h"
#include "tests/app/wxsmoke/smoke_app.h"

namespace ncsmoke {

// The folder the screenshots go to (the program's first argument).
inline std::string g_shots;

// Lets the toolkit handle what is waiting, `rounds` times 20 ms.
inline void Settle(int rounds = 25) {
  for (int i = 0; i < rounds; ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(20);
  }
}

// The whole screen into `name` in the shot folder.
inline void Shot(const std::string& name) {
  std::string path = g_shots + "/" + name;
  const char* args[] = {"import", "-window", "root", path.c_str(), nullptr};
  long status = wxExecute(const_cast<char**>(args), wxEXEC_SYNC | wxEXEC_NOEVENTS);
  wxsmoke::Check(status == 0, "screenshot " + path);
}

// A fresh profile in the shot folder whose program folder is that folder,
// so the document opens without asking.
inline void UseShotFolderProfile() {
  std::remove((g_shots + "/smoke.ini").c_str());
  vorplex::SetAppProfilePath(g_shots + "/smoke.ini");
  vorplex::WriteProfileString("PrefGeneral", "Path", g_shots + "/");
}

}  // namespace ncsmoke
