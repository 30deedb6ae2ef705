// The comparison of two readings of a drawing.
#include "tests/drawingreader/fuzz/readings.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace drawingcompare {

bool Matches(const char* pattern, const std::string& value) {
  const std::string p = pattern;
  if (p == "*") return true;
  if (!p.empty() && p.back() == '*') return value.compare(0, p.size() - 1, p, 0, p.size() - 1) == 0;
  return p == value;
}

bool SameNumber(double a, double b, double relative) {
  if (a == b) return true;
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  return std::fabs(a - b) <= relative * std::max({std::fabs(a), std::fabs(b), 1e-3});
}

std::string Number(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

std::string FieldGroup(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] >= '0' && field[i] <= '9' && i > 0 && field[i - 1] >= 'a' && field[i - 1] <= 'z') {
      out += '*';
      while (i + 1 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '9') ++i;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::string Hex(uint64_t v) {
  std::ostringstream s;
  s << std::hex << std::uppercase << v;
  return s.str();
}

namespace {

// The entities of a reading by where they are, in their order.  Blocks go
// by their handle where the drawing has one: the DWG leaves out the
// numbers of the anonymous blocks' names.
std::map<std::string, std::vector<const WalkedEntity*>> ByPlace(const WalkResult& w, bool byHandle) {
  std::map<std::string, std::vector<const WalkedEntity*>> out;
  // Without handles, anonymous blocks go by their letter and their place
  // among the blocks of that letter.
  std::map<uint64_t, std::string> anonymous;
  std::map<char, int> letters;
  for (const WalkedEntity& e : w.entities) {
    std::string key = e.where;
    if (byHandle && key.compare(0, 6, "block:") == 0 && e.block) key = "block " + Hex(e.block);
    if (!byHandle && key.compare(0, 7, "block:*") == 0 && key.size() > 7) {
      auto it = anonymous.find(e.block);
      if (it == anonymous.end())
        it = anonymous.emplace(e.block, key.substr(0, 8) + "#" + std::to_string(letters[key[7]]++)).first;
      key = it->second;
    }
    out[key].push_back(&e);
  }
  return out;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

// Paper-space block names differ in case between the formats.
std::string Place(const std::string& where) { return Upper(where); }

void CompareEntities(const std::string& drawing, const std::string& where, const WalkedEntity& p,
                     const WalkedEntity& q, const std::string& at, const Tolerance& tolerance, Checker& check) {
  const int decimals = tolerance.decimals;
  const double printed = decimals > 0 ? 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) : 0.0;
  const std::string first = tolerance.first, second = tolerance.second;
  const std::string type = drawingwalk::TypeName(p.type);
  if (p.type != q.type || p.kind != q.kind) {
    check.Report({drawing, where, type, "type", second + " " + drawingwalk::TypeName(q.type) + " " + q.kind + at});
    return;
  }
  if (Upper(p.layer) != Upper(q.layer))
    check.Report({drawing, where, type, "layer", first + " " + p.layer + ", " + second + " " + q.layer + at});
  std::map<std::string, double> theirs(q.values.begin(), q.values.end());
  std::set<std::string> seen;
  for (const auto& [name, value] : p.values) {
    seen.insert(name);
    auto it = theirs.find(name);
    if (it == theirs.end()) {
      check.Report({drawing, where, type, name, "not in the " + second + " reading" + at});
    } else if (!SameNumber(value, it->second, tolerance.RelativeFor(name)) && !(std::fabs(value - it->second) <= printed)) {
      check.Report({drawing, where, type, name, first + " " + Number(value) + ", " + second + " " + Number(it->second) + at});
    }
  }
  for (const auto& [name, value] : q.values)
    if (!seen.count(name)) check.Report({drawing, where, type, name, "not in the " + first + " reading" + at});
}

// The entities of a place by their keys: an entity by its handle, an
// attribute or vertex by its owner's handle and its place after it.  Empty
// when some entity has no handle or shares one.  Records of type 31 carry no
// handle and are counted only.
std::map<std::string, const WalkedEntity*> ByHandle(const std::vector<const WalkedEntity*>& list) {
  std::map<std::string, const WalkedEntity*> out;
  uint64_t owner = 0;
  int index = 0;
  for (const WalkedEntity* e : list) {
    if (e->type == 31) continue;
    std::string key;
    if (e->kind == "entity") {
      owner = e->handle;
      index = 0;
      key = Hex(e->handle);
    } else {
      key = Hex(owner) + "/" + e->kind + std::to_string(index++);
    }
    if (e->handle == 0 || !out.emplace(key, e).second) return {};
  }
  return out;
}

std::map<std::string, int> CountByType(const std::vector<const WalkedEntity*>& list) {
  std::map<std::string, int> out;
  for (const WalkedEntity* e : list) ++out[drawingwalk::TypeName(e->type) + (e->kind == "entity" ? "" : " " + e->kind)];
  return out;
}

}  // namespace

// Entities pair by their handles where both readings give them, else by
// their order.
void CompareReadings(const std::string& drawing, const WalkResult& dwg, const WalkResult& dxf, bool sameHandles,
                     const Tolerance& tolerance, Checker& check) {
  const std::string first = tolerance.first, second = tolerance.second;
  auto a = ByPlace(dwg, sameHandles), b = ByPlace(dxf, sameHandles);
  std::map<std::string, std::pair<const std::vector<const WalkedEntity*>*, const std::vector<const WalkedEntity*>*>>
      places;
  static const std::vector<const WalkedEntity*> kNone;
  for (auto& [where, list] : a) places[Place(where)].first = &list;
  for (auto& [where, list] : b) places[Place(where)].second = &list;
  for (auto& [place, lists] : places) {
    // Differences name the kind of place; the detail names the block.
    const std::string where = place.compare(0, 5, "BLOCK") == 0 ? "block" : place == "MODEL" ? "model" : "paper";
    const std::string in = where == "block" ? " in " + place : "";
    const auto& x = lists.first ? *lists.first : kNone;
    const auto& y = lists.second ? *lists.second : kNone;
    const auto cx = CountByType(x), cy = CountByType(y);
    std::set<std::string> kinds;
    for (const auto& [k, n] : cx) kinds.insert(k);
    for (const auto& [k, n] : cy) kinds.insert(k);
    for (const std::string& k : kinds) {
      const int nx = cx.count(k) ? cx.at(k) : 0, ny = cy.count(k) ? cy.at(k) : 0;
      if (nx != ny)
        check.Report({drawing, where, k.substr(0, k.find(' ')), "count",
                      k + ": " + first + " " + std::to_string(nx) + ", " + second + " " + std::to_string(ny) + in});
    }
    const auto hx = ByHandle(x), hy = ByHandle(y);
    if (sameHandles && !hx.empty() && !hy.empty()) {
      for (const auto& [h, p] : hx) {
        auto it = hy.find(h);
        const std::string at = " " + h + " " + p->kind + in;
        if (it == hy.end()) {
          check.Report({drawing, where, drawingwalk::TypeName(p->type), "only in " + first, at});
        } else {
          CompareEntities(drawing, where, *p, *it->second, at, tolerance, check);
        }
      }
      for (const auto& [h, q] : hy)
        if (!hx.count(h))
          check.Report({drawing, where, drawingwalk::TypeName(q->type), "only in " + second, " " + h + in});
      continue;
    }
    for (size_t i = 0; i < std::min(x.size(), y.size()); ++i)
      CompareEntities(drawing, where, *x[i], *y[i], " #" + std::to_string(i) + " " + x[i]->kind + in, tolerance,
                      check);
  }
}


}  // namespace drawingcompare
