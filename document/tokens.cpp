// Token readers and name lookups shared by the file readers and the layer
// code.  The readers leave g_nTokenPos on the character that stopped them;
// their results grow with the text (no fixed collecting buffer).
#include "document/orvanedoc.h"
#include "platform/strings.h"

namespace vorplex {

std::string COrvaneDoc::NextToken(char cDelim1, char cDelim2, char cDelim3, const char* text, int nStart) const {
  g_nTokenPos = nStart;
  std::string out;
  if (!text || nStart < 0) return out;
  for (;;) {
    char c = text[g_nTokenPos];
    if (c == '\0' || c == cDelim1 || c == cDelim2 || c == cDelim3) break;
    out += c;
    ++g_nTokenPos;
  }
  return out;
}

std::string COrvaneDoc::ReadSignedInteger(const std::string& text, int nStart) const {
  g_nTokenPos = nStart;
  std::string out;
  if (nStart < 0) return out;
  while (static_cast<size_t>(g_nTokenPos) < text.size()) {
    char c = text[static_cast<size_t>(g_nTokenPos)];
    if ((c >= '0' && c <= '9') || c == '-' || c == ' ') {
      out += c;
    } else if (c != '+') {
      break;
    }
    ++g_nTokenPos;
  }
  return out;
}

std::string COrvaneDoc::ReadNumber(const char* text, int nStart) const {
  g_nTokenPos = nStart;
  std::string out;
  if (!text || nStart < 0) return out;
  for (;;) {
    char c = text[g_nTokenPos];
    if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == ' ')) break;
    out += c;
    ++g_nTokenPos;
  }
  return out;
}

int COrvaneDoc::FindNameIndex(const std::vector<std::string>* array, const std::string& name) const {
  if (!array) return 0;
  for (size_t i = 1; i < array->size(); ++i)
    if (EqualsNoCase((*array)[i], name)) return static_cast<int>(i);
  return 0;
}

int COrvaneDoc::FindNameIndexOrNone(const std::vector<std::string>* array, const std::string& name) const {
  if (!array) return -1;
  for (size_t i = 0; i < array->size(); ++i)
    if (EqualsNoCase((*array)[i], name)) return static_cast<int>(i);
  return -1;
}

}  // namespace vorplex
