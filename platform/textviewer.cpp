// The text viewer: its command line from the profile and starting it
// detached from the program.
#include "platform/textviewer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/profile.h"
#include "platform/strings.h"

namespace vorplex {

std::vector<std::string> TextViewerCommand(const std::string& path) {
  std::vector<std::string> argv;
  std::string viewer = Trim(GetProfileString("PrefGeneral", "TextViewer", ""));
  size_t i = 0;
  while (i < viewer.size()) {
    while (i < viewer.size() && (viewer[i] == ' ' || viewer[i] == '\t')) ++i;
    size_t start = i;
    while (i < viewer.size() && viewer[i] != ' ' && viewer[i] != '\t') ++i;
    if (i > start) argv.push_back(viewer.substr(start, i - start));
  }
  if (argv.empty()) argv.push_back("xdg-open");
  argv.push_back(path);
  return argv;
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // A pipe closed on exec tells the parent whether the exec worked.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (child == 0) {
    // The middle process exits at once so the viewer is never our child
    // and never becomes a zombie.
    setsid();
    pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 127 : 0);
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      close(devnull);
    }
    execvp(args[0], args.data());
    int err = errno;
    ssize_t ignored = write(fds[1], &err, sizeof err);
    (void)ignored;
    _exit(127);
  }
  close(fds[1]);
  int status = 0;
  waitpid(child, &status, 0);
  int err = 0;
  ssize_t n;
  do {
    n = read(fds[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  close(fds[0]);
  bool middleOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return middleOk && n == 0;
}

bool ShowTextFile(const std::string& path) { return SpawnDetached(TextViewerCommand(path)); }

}  // namespace vorplex
