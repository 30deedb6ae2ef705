// A private folder for one test: the program's profile in it, the
// headless UI host set, and optionally a new document made active.  All of
// it goes when the TempProfile does; the folder is removed with
// std::filesystem::remove_all.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/uihost.h"

namespace vorplex {
class COrvaneDoc;
}

namespace testsupport {

class TempProfile {
 public:
  struct Options {
    // PrefGeneral/Path is the folder (with its '/'), so no document asks
    // for the program folder.
    bool programFolder = true;
    // The UI host set for the test's time: `host`, or the TempProfile's
    // own when null; none at all when setHost is false.
    bool setHost = true;
    vorplex::ui::HeadlessHost* host = nullptr;
    // A new document (OnNewDocument), made the active one.
    bool activeDocument = false;
  };

  // The folder is /tmp/vorplex-<name>-XXXXXX.
  explicit TempProfile(const std::string& name = "test");
  TempProfile(const std::string& name, const Options& options);
  ~TempProfile();
  TempProfile(const TempProfile&) = delete;
  TempProfile& operator=(const TempProfile&) = delete;

  // The folder, without a trailing '/'; empty when it could not be made
  // (the test has then failed).
  const std::string& Dir() const { return dir_; }
  // A file of the folder.
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string ProfilePath() const { return Path("Vorplex.ini"); }
  vorplex::ui::HeadlessHost& Host() { return *host_; }
  // The active document (only with Options::activeDocument).
  vorplex::COrvaneDoc& Doc() { return *doc_; }

 private:
  std::string dir_;
  vorplex::ui::HeadlessHost ownHost_;
  vorplex::ui::HeadlessHost* host_ = &ownHost_;
  bool hostSet_ = false;
  std::unique_ptr<vorplex::COrvaneDoc> doc_;
};

}  // namespace testsupport
