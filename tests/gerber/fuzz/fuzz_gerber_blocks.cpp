// libFuzzer target: the Gerber block reader (dialect search, splitting,
// block parser, RS-274-X parameters, aperture macros and Fire9000
// parameters) over arbitrary bytes.
#include "tests/gerber/fuzz/fuzz_gerber_blocks.h"

#include "gerber/reader/blocks.h"
#include "gerber/reader/macro.h"
#include "gerber/reader/reader.h"
#include "tests/gerber/recording_target.h"

namespace gerberfuzz {

// Turns arbitrary bytes into one complete block reading and returns counts, dialect and log. The
// first byte chooses the options and the rest is the Gerber text, which is then also passed raw to
// the macro routines.
FuzzRead ReadFuzzInput(const uint8_t* data, size_t size) {
  FuzzRead read;
  // Without an option byte there is nothing to read, and the default result is returned.
  if (size < 1) return read;
  const uint8_t opt = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  gerbertest::RecordingTarget target;
  target.autoDetect = opt & 1;
  target.newline = opt & 2;
  // The options share bits. Byte 0x29 turns detection on, gives dialect 10 % 3 = 1 and zero
  // suppression 2, and picks the fine arc step.
  target.gerberFormat = (opt >> 2) % 3;
  target.format.m_nZero = (opt >> 4) % 3;
  target.format.m_nType = (opt >> 6) & 1;
  target.arc360 = opt & 0x80;
  target.arcStep = (opt & 8) ? 0.0005 : 0.07;
  {
    vorplex::StringCharSource source(text);
    read.sign = vorplex::HasGerberSign(source);
  }
  vorplex::GerberReadState state;
  vorplex::GerberReader reader(target, state);
  vorplex::StringCharSource source(text);
  reader.SetSource(&source);
  reader.BeginFile();
  if (target.autoDetect) {
    // The search uses up its source, so it gets one of its own and the reader starts at the first
    // byte.
    vorplex::StringCharSource search(text);
    target.gerberFormat = vorplex::DetectGerberDialect(search);
  }
  read.dialect = target.gerberFormat;
  reader.ReadBlocks();
  // A path still open at the end of the text is counted only once it is committed.
  reader.CommitPending();
  if (target.autoDetect && target.gerberFormat == vorplex::kGerberRs274d) reader.AutoScaleImport();
  for (const gerbertest::Made& m : target.made) {
    if (m.flash) {
      ++read.flashes;
    } else {
      ++read.paths;
      read.vertices += static_cast<int>(m.v.size());
    }
  }
  read.arcs = target.arcs;
  read.log = target.log;

  // The macro routines on the raw text.
  std::string work = "F*", log;
  vorplex::ParseApertureMacro(work, log, text);
  vorplex::MacroValues values;
  // Gives each variable a distinct non-zero value; the indices start at 1.
  for (int i = 1; i <= vorplex::kMacroVariableCount; ++i) values.v[i] = i * 0.01;
  const std::string expanded = vorplex::ExpandMacroVariables(work, values);
  vorplex::MacroToPrimitives(work, log, opt & 1, text);
  double v = 0;
  vorplex::EvalMacroExpression(text, values, v);
  return read;
}

}  // namespace gerberfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gerberfuzz::ReadFuzzInput(data, size);
  return 0;
}
