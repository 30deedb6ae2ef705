// The working state of block reading, shared by the Gerber reader and the
// NC drill and rout reader (which calls AddBlockVertex and AddBlockArc on
// the same state).  One instance exists; one import runs at a time.
#pragma once

#include <string>

#include "platform/constants.h"

namespace vorplex {

constexpr int kMaxBlockChars = 199;       // longest block that is parsed
constexpr int kBlockBufferSize = 880;     // room for the D01 rewrite
constexpr int kImportBufferVertices = 16000;
constexpr int kPathSplitVertices = 15990;  // a longer pending path is split, unless a region
constexpr int kRegionHeadroom = 16;        // vertices a block may add to a region
constexpr int kRegionArcVertices = 1 << 24;  // an arc of more points is never interpolated

struct GerberReadState {
  char m_szBlock[kBlockBufferSize] = {};  // the current block, zero-terminated
  int m_nPos = 0;                         // read position in m_szBlock
  std::string m_szLastX = "0";            // digits of the last X and Y read
  std::string m_szLastY = "0";
  double m_dIncX = 0, m_dIncY = 0;        // incremental position, file units
  double m_dMirrorX = 1, m_dMirrorY = 1;  // axis sign factors
  double m_dScaleX = 1, m_dScaleY = 1;    // axis scale factors
  int m_nArcDirection = kArcClockwise;    // G02 or G03 (ArcDirection)
  int m_bSingleQuadrant = 1;              // 1 unsigned centre offsets
  int m_nDrawState = 0;                   // 1 after a draw: a bare point extends the path
  int m_bFlashPending = 0;                // G55: a single pending point is flashed
  int m_bStop = 0;                        // M02: reading of the file ends
  std::string m_szNextFile;               // Fire9000 continuation file
  int m_nPass = 0, m_nPassCount = 0;      // polarity pass, polarity changes seen
  int m_nSavedAperture = 0, m_nSavedWidth = 0;  // aperture and width when a region began
  int m_anLayerDecimals[kMaxLayer + 1] = {};  // decimal digits of each layer's file
  double m_dApertureRatio = 100000.0;     // Fire9000 aperture units per inch (reset per file)
  int m_bRegion = 0;                      // inside G36..G37
  std::string m_strLastStepRepeat;        // the step-and-repeat definition added last

  // Sets the block text (cut to the buffer) and the position to 0.
  void SetBlock(const std::string& text);
  std::string Block() const { return m_szBlock; }
};

// The one instance.
GerberReadState& GetGerberReadState();

}  // namespace vorplex
