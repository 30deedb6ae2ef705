// The parts of two readings that the walk does not look at: the table rows
// field by field (by name), the blocks, and the head and own fields of each
// entity (paired by place and order), as named values.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "drawingreader/model/session.h"
#include "tests/drawingreader/fuzz/readings.h"

namespace deepcompare {

// One value of a reading: where it is ("table LAYER PARTS", "block TAG",
// "entity model #3 LEADER"), its field and its value as a number or a text.
struct Value {
  std::string where;
  std::string kind;  // the table, "block" or the entity type
  std::string field;
  double number = 0.0;
  std::string text;
  bool isText = false;
};

std::vector<Value> RowValues(tolvex::DrawingSession& d);
std::vector<Value> BlockValues(tolvex::DrawingSession& d);
// Entities go by their handles where the drawing keeps them, else by their
// place in their block.
std::vector<Value> EntityValues(tolvex::DrawingSession& d, bool byHandle);

// The values of one entity, and of one row (of the kinds RowValues
// knows), as the functions above give them.
std::vector<Value> OneEntityValues(tolvex::DrawingSession& d, tolvex::EntityObject& e);
std::vector<Value> OneRowValues(tolvex::DrawingSession& d, const tolvex::TableRecordObject& row);

// The rows, blocks and entity fields of both readings, value by value;
// each difference goes to the checker.
void CompareDeep(const std::string& drawing, tolvex::DrawingSession& a, tolvex::DrawingSession& b, bool byHandle,
                 const drawingcompare::Tolerance& tolerance, drawingcompare::Checker& check);

}  // namespace deepcompare
