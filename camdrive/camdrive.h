// The subcommand table of camdrive.  Each subcommand lives in its own
// source file and registers itself with a static CamdriveCommand.
#pragma once

#include <string>
#include <vector>

namespace vorplex {
class COrvaneDoc;
}

namespace camdrive {

using CommandFn = int (*)(const std::vector<std::string>& args);

struct Command {
  const char* name;
  const char* usage;    // arguments, e.g. "FILE.cam"
  const char* summary;  // one line for --help
  CommandFn run;
};

// Adds a subcommand; called from static registrars.
void RegisterCommand(const Command& cmd);
const std::vector<Command>& Commands();

// Prints "camdrive: <message>" on stderr and returns the exit code 2 for
// bad usage, 1 for a failed operation.
int UsageError(const std::string& message);
int Failure(const std::string& message);

// Reads Gerber files into a new document as the program's import does,
// with the profile's import format; dialect -1 detects each file's.
void ImportGerberFiles(vorplex::COrvaneDoc& doc, const std::vector<std::string>& files, int dialect);

// A new document that lives until the process ends: a command that reads
// a large board leaves its objects to the system at exit instead of freeing
// them one by one.  It stays reachable, so leak checks stay quiet.
vorplex::COrvaneDoc& DocumentUntilExit();

struct CommandRegistrar {
  explicit CommandRegistrar(const Command& cmd) { RegisterCommand(cmd); }
};

}  // namespace camdrive
