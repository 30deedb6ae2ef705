// The import complaint line: text, tab run and tag.
#include "platform/complaint.h"

namespace vorplex {

// Builds the lines of a complaint log by appending to the caller's string. The other two functions
// end in this one, so the "@@", tag and newline are written in one place.
void AppendComplaint(std::string& log, std::string_view text, int tag, std::string_view tabs) {
  log += text;
  log += tabs;
  log += "@@";
  log += std::to_string(tag);
  log += '\n';
}

void AppendBlockComplaint(std::string& log, std::string_view block, std::string_view message, int tag) {
  log += block;
  log += "\t\t";
  AppendComplaint(log, message, tag);
}

// Both cases carry tag 41, so only the text tells them apart.
void AppendTooManySides(std::string& log, TooManySides what) {
  AppendComplaint(log,
                  what == TooManySides::kSplit ? "A Boundary Exceeds 16,000 Sides - (Created 2 Boundaries)"
                                               : "A Boundary Exceeds 16,000 Sides - Skipped",
                  41, "\t\t\t\t\t");
}

}  // namespace vorplex
