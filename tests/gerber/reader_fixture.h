// Runs Gerber text through the reader with a recording target.
#pragma once

#include <gtest/gtest.h>

#include "gerber/reader/reader.h"
#include "tests/gerber/recording_target.h"

namespace gerbertest {

class ReaderTest : public ::testing::Test {
 protected:
  ReaderTest() : reader(target, state) { state = vorplex::GerberReadState(); }

  // Reads the text as one file (per-file reset first).
  void Read(const std::string& text) {
    vorplex::StringCharSource source(text);
    reader.SetSource(&source);
    reader.BeginFile();
    reader.ReadBlocks();
    reader.CommitPending();
    reader.SetSource(nullptr);
  }
  // Reads more text of the same file.
  void More(const std::string& text) {
    vorplex::StringCharSource source(text);
    reader.SetSource(&source);
    reader.ReadBlocks();
    reader.CommitPending();
    reader.SetSource(nullptr);
  }

  std::vector<Made> Paths() const {
    std::vector<Made> out;
    for (const Made& m : target.made)
      if (!m.flash) out.push_back(m);
    return out;
  }
  std::vector<Made> Flashes() const {
    std::vector<Made> out;
    for (const Made& m : target.made)
      if (m.flash) out.push_back(m);
    return out;
  }

  RecordingTarget target;
  vorplex::GerberReadState state;
  vorplex::GerberReader reader;
};

}  // namespace gerbertest
