// The document's objects, all of them or those of one text-group role.
#pragma once

#include <vector>

#include "document/orvanedoc.h"

namespace textobjects {

inline std::vector<vorplex::COrvaneBeam*> Objects(const vorplex::COrvaneDoc& doc, int role = -1) {
  std::vector<vorplex::COrvaneBeam*> out;
  for (vorplex::POSITION p = doc.GetFirstBeamPosition(); p;) {
    vorplex::COrvaneBeam* b = doc.GetNextBeam(p);
    if (role < 0 || b->m_nGroup == role) out.push_back(b);
  }
  return out;
}

}  // namespace textobjects
