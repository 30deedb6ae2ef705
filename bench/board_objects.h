// Objects of the benchmark boards built straight into a document: one per
// cell of a 1000-wide grid of 25-mil pitch (micro-inch coordinates).
#pragma once

#include "document/orvanedoc.h"

namespace vorplex::benchboard {

// A new document for a board: layer 1 named "L1" and shown (drawn green
// when bGreen), D10 a round aperture of 8 mils.
inline void StartBoard(COrvaneDoc& doc, bool bGreen) {
  doc.OnNewDocument();
  doc.m_astrLayerName[1] = "L1";
  doc.m_anLayerHidden[1] = 0;
  if (bGreen) doc.m_aclrLayerDraw[1] = doc.m_aclrLayerFlash[1] = RGB(0, 200, 0);
  doc.m_astrApertureShape[0] = "Round";
  doc.m_pApertureSize[0].x = doc.m_pApertureSize[0].y = 80;
}

// The grid cell of object i.
inline double CellX(long i) { return (i % 1000) * 25000.0; }
inline double CellY(long i) { return (i / 1000) * 25000.0; }

// A round flash of D-code nDcode at cell i on layer 1.
inline COrvaneBeam* AddGridFlash(COrvaneDoc& doc, long i, int nDcode) {
  COrvaneBeam* b = doc.NewBeam();
  b->m_nKind = kBeamRoundFlash;
  b->m_nDcode = nDcode;
  b->m_nLayer = 1;
  b->m_dX = CellX(i);
  b->m_dY = CellY(i);
  doc.ApplyFlashRect(b);
  doc.UpdateLayerExtents(b);
  return b;
}

// Of every ten objects: six round flashes, three two-point 8-mil tracks,
// one closed five-point outline, 10 mils across, at cell i on layer 1.
inline COrvaneBeam* AddMixedObject(COrvaneDoc& doc, long i, int nDcode) {
  const long kind = i % 10;
  if (kind < 6) return AddGridFlash(doc, i, nDcode);
  const double x = CellX(i), y = CellY(i);
  COrvaneBeam* b = doc.NewBeam();
  b->m_nLayer = 1;
  b->m_nDcode = nDcode;
  const int n = kind < 9 ? 2 : 5;
  ImportVertex v[5];
  for (int k = 0; k < n; ++k) {
    v[k].m_dX = x + (k == 1 || k == 2 ? 10000.0 : 0.0);
    v[k].m_dY = y + (k >= 2 && k <= 3 ? 10000.0 : 0.0);
  }
  b->SetVertices(v, n);
  b->m_nKind = kBeamRoundPath;
  b->m_nWidth = 8;
  doc.ApplyPathRect(b);
  doc.UpdateLayerExtents(b);
  return b;
}

}  // namespace vorplex::benchboard
