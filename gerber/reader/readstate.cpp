// The one block-reading state shared by the Gerber and NC readers.
#include "gerber/reader/readstate.h"

#include <cstring>

namespace vorplex {

void GerberReadState::SetBlock(const std::string& text) {
  size_t n = text.size() < sizeof(m_szBlock) - 1 ? text.size() : sizeof(m_szBlock) - 1;
  std::memcpy(m_szBlock, text.data(), n);
  m_szBlock[n] = 0;
  m_nPos = 0;
}

GerberReadState& GetGerberReadState() {
  static GerberReadState state;
  return state;
}

}  // namespace vorplex
