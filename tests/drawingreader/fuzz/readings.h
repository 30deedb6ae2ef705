// The comparison of two readings of a drawing, entity by entity (count,
// type, layer and the coordinates and lengths the walk keeps of each kind),
// with the differences that have a known cause listed: any other
// difference, and any listed one that no longer shows, fails.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/drawingreader/fuzz/walk.h"

namespace drawingcompare {

using drawingwalk::WalkedEntity;
using drawingwalk::WalkResult;

// One difference between two readings.
struct Difference {
  std::string drawing;  // the DWG file
  std::string where;    // "model", "paper" or "block:NAME"
  std::string type;     // entity type name, "-" for a count
  std::string field;    // "count", "type", "layer" or a value's name
  std::string detail;
};

// A difference with a known cause: "*" matches anything, and a field
// ending in '*' matches every field that starts with what comes before.
struct KnownDifference {
  const char* drawing;
  const char* where;
  const char* type;
  const char* field;
  const char* cause;
};

bool Matches(const char* pattern, const std::string& value);
bool SameNumber(double a, double b, double relative);
std::string Number(double v);
std::string Hex(uint64_t v);
// A field name without its index: "vertex12.x" is "vertex*.x".
std::string FieldGroup(const std::string& field);

// Collects the differences; each kind of difference that is not listed
// fails once, with how often it showed and its first case.
class Checker {
 public:
  Checker(const KnownDifference* known, size_t count) : known_(known, known + count), used_(count, false) {}
  ~Checker() {
    for (const auto& [key, found] : unknown_)
      ADD_FAILURE() << key << ": " << found.second << " times, first: " << found.first;
  }

  void Report(const Difference& d) {
    const std::string field = FieldGroup(d.field);
    for (size_t i = 0; i < known_.size(); ++i) {
      const KnownDifference& k = known_[i];
      if (Matches(k.drawing, d.drawing) && Matches(k.where, d.where) && Matches(k.type, d.type) &&
          Matches(k.field, field)) {
        used_[i] = true;
        return;
      }
    }
    auto& found = unknown_[d.drawing + " " + d.where + " " + d.type + " " + field];
    if (found.second++ == 0) found.first = d.detail;
  }

  // Every listed difference of the drawings compared must still show.
  void CheckAllUsed(const std::set<std::string>& compared) {
    for (size_t i = 0; i < known_.size(); ++i) {
      const KnownDifference& k = known_[i];
      if (!*k.drawing) continue;
      bool drawingCompared = false;
      for (const std::string& c : compared) drawingCompared = drawingCompared || Matches(k.drawing, c);
      if (drawingCompared && !used_[i])
        ADD_FAILURE() << "listed difference no longer shows: " << k.drawing << " " << k.where << " " << k.type
                      << " " << k.field << " (" << k.cause << ")";
    }
  }

 private:
  std::vector<KnownDifference> known_;
  std::vector<bool> used_;
  std::map<std::string, std::pair<std::string, int>> unknown_;
};

// How closely values must agree, and the names of the two readings.
struct Tolerance {
  double relative = 1e-9;
  // Angles, where they differ from the rest (negative: as the rest).
  double angleRelative = -1.0;
  // The decimals the second reading's file prints, where it prints fewer
  // than a double holds.
  int decimals = 0;
  const char* first = "DWG";
  const char* second = "DXF";
  double RelativeFor(const std::string& field) const {
    const bool angle = field.find("ngle") != std::string::npos || field.find("rotation") != std::string::npos;
    return angle && angleRelative >= 0 ? angleRelative : relative;
  }
};

// Entities pair by their handles where both readings give them, else by
// their order.
void CompareReadings(const std::string& drawing, const WalkResult& a, const WalkResult& b, bool sameHandles,
                     const Tolerance& tolerance, Checker& check);

}  // namespace drawingcompare
