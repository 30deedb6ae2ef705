// The private folder, profile, host and document of a test.
#include "tests/support/tempprofile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "document/orvanedoc.h"
#include "platform/profile.h"

namespace testsupport {

TempProfile::TempProfile(const std::string& name) : TempProfile(name, Options()) {}

TempProfile::TempProfile(const std::string& name, const Options& options) {
  std::string tmpl = "/tmp/vorplex-" + name + "-XXXXXX";
  // mkdtemp replaces the six X characters in the string itself, so tmpl holds the real folder name
  // afterwards. On failure dir_ stays empty, and the destructor then removes nothing.
  if (!mkdtemp(tmpl.data())) {
    ADD_FAILURE() << "cannot make " << tmpl;
    return;
  }
  dir_ = tmpl;
  // The profile path is set before anything is written and before the document is made, so neither
  // uses the profile of the user who runs the tests.
  vorplex::SetAppProfilePath(ProfilePath());
  if (options.programFolder) vorplex::WriteProfileString("PrefGeneral", "Path", dir_ + "/");
  if (options.host) host_ = options.host;
  if (options.setHost) {
    vorplex::ui::SetHost(host_);
    hostSet_ = true;
  }
  if (options.activeDocument) {
    doc_ = std::make_unique<vorplex::COrvaneDoc>();
    doc_->OnNewDocument();
    vorplex::SetActiveOrvaneDoc(doc_.get());
  }
}

TempProfile::~TempProfile() {
  if (doc_) {
    // The active pointer is cleared before the document is freed, and the host is taken away only
    // after that, so the document still has its host while it is destroyed.
    vorplex::SetActiveOrvaneDoc(nullptr);
    doc_.reset();
  }
  if (hostSet_) vorplex::ui::SetHost(nullptr);
  if (dir_.empty()) return;
  std::error_code error;
  // The overload with an error code is used because an exception must not leave a destructor; a
  // failure is reported to the test instead.
  std::filesystem::remove_all(dir_, error);
  if (error) ADD_FAILURE() << "cannot remove " << dir_ << ": " << error.message();
}

}  // namespace testsupport
