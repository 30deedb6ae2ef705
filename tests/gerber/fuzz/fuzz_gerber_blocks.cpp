// libFuzzer target: the Gerber block reader (splitting, block parser,
// RS-274-X parameters, aperture macros and Fire9000 parameters) over
// arbitrary bytes.  The first byte chooses the read options.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gerber/macro.h"
#include "gerber/reader.h"
#include "tests/gerber/recording_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t opt = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  gerbertest::RecordingTarget target;
  target.autoDetect = opt & 1;
  target.newline = opt & 2;
  target.gerberFormat = (opt >> 2) % 3;
  target.format.m_nZero = (opt >> 4) % 3;
  target.format.m_nType = (opt >> 6) & 1;
  target.arc360 = opt & 0x80;
  target.arcStep = (opt & 8) ? 0.0005 : 0.07;
  vorplex::GerberReadState state;
  vorplex::GerberReader reader(target, state);
  vorplex::StringCharSource source(text);
  reader.SetSource(&source);
  reader.BeginFile();
  reader.ReadBlocks();
  reader.CommitPending();

  // The macro routines on the raw text.
  std::string work = "F*", log;
  vorplex::ParseApertureMacro(work, log, text);
  vorplex::MacroValues values;
  for (int i = 1; i <= vorplex::kMacroVariableCount; ++i) values.v[i] = i * 0.01;
  std::string expanded = vorplex::ExpandMacroVariables(work, values);
  vorplex::MacroToPrimitives(work, log, opt & 1, text);
  double v = 0;
  vorplex::EvalMacroExpression(text, values, v);
  return 0;
}
