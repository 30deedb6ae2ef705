// camdrive's entry: the subcommand table, the shared error returns, help
// and version, and the dispatch of the first argument.
#include <cstdio>
#include <cstring>

#include "shell/startup.h"
#include "tabledialogs/tabledialogs.h"
#include "camdrive/camdrive.h"

namespace camdrive {

std::vector<Command>& CommandTable() {
  static std::vector<Command> table;
  return table;
}

void RegisterCommand(const Command& cmd) { CommandTable().push_back(cmd); }
const std::vector<Command>& Commands() { return CommandTable(); }

int UsageError(const std::string& message) {
  std::fprintf(stderr, "camdrive: %s\n", message.c_str());
  return 2;
}

int Failure(const std::string& message) {
  std::fprintf(stderr, "camdrive: %s\n", message.c_str());
  return 1;
}

namespace {

void PrintHelp(FILE* out) {
  std::fprintf(out,
               "usage: camdrive <command> [arguments]\n"
               "Runs Vorplex's import, export and database code without a window.\n\n"
               "commands:\n");
  for (const Command& c : Commands()) {
    std::string head = std::string(c.name) + (c.usage[0] ? " " : "") + c.usage;
    std::fprintf(out, "  %-34s %s\n", head.c_str(), c.summary);
  }
}

int RunHelp(const std::vector<std::string>&) {
  PrintHelp(stdout);
  return 0;
}

int RunVersion(const std::vector<std::string>&) {
  std::printf("camdrive (Vorplex) 0.1\n");
  return 0;
}

CommandRegistrar helpCommand({"help", "", "show this list", RunHelp});
CommandRegistrar versionCommand({"version", "", "print the version", RunVersion});

}  // namespace
}  // namespace camdrive

int main(int argc, char** argv) {
  using namespace camdrive;
  vorplex::InstallTableDialogs();
  // As at the program's start: an empty program folder in the profile
  // becomes this program's folder, so no document asks for it.
  vorplex::EnsureProgramFolder(vorplex::AppProfile());
  if (argc < 2) {
    PrintHelp(stderr);
    return 2;
  }
  std::string name = argv[1];
  if (name == "--help" || name == "-h") name = "help";
  if (name == "--version") name = "version";
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command& c : Commands()) {
    if (name == c.name) return c.run(args);
  }
  return UsageError("unknown command \"" + name + "\" (try camdrive --help)");
}
