// The import complaint log.  Every reader appends one line per complaint to
// the log of its import: the text complained about, a run of tabs and the
// complaint's tag, "<text><tabs>@@<tag>\n".  The import report finds the
// complaints by their "@@".
#pragma once

#include <string>
#include <string_view>

namespace vorplex {

// The tab run most complaints put between their text and their tag.
inline constexpr std::string_view kComplaintTabs = "\t\t\t";

// Appends "<text><tabs>@@<tag>\n" to log.
void AppendComplaint(std::string& log, std::string_view text, int tag, std::string_view tabs = kComplaintTabs);

// A complaint about one block of the input, the block quoted first:
// "<block>\t\t<message>\t\t\t@@<tag>\n".
void AppendBlockComplaint(std::string& log, std::string_view block, std::string_view message, int tag);

// A boundary with more sides than the import buffer's 16,000: the complaint
// when the boundary is dropped, or cut in two.
enum class TooManySides { kSkipped, kSplit };
void AppendTooManySides(std::string& log, TooManySides what);

}  // namespace vorplex
