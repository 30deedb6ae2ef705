/*
 * Checks how a command id finds its handler. A route asks its targets in the order they are listed
 * and skips null ones; the first with a handler runs the command or supplies its state. A single
 * target is also tested with a range of ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/commandtarget.h"

namespace vorplex {
namespace {

struct Slot {
  std::string name;
  CommandTarget target;
};

// An id answered by every slot goes to the first one present.
TEST(CommandRoute, FirstTargetWithAHandlerAnswers) {
  std::vector<std::string> ran;
  Slot view{"view", {}}, doc{"document", {}}, child{"child", {}}, frame{"frame", {}}, app{"app", {}};
  for (Slot* s : {&view, &doc, &child, &frame, &app}) {
    // The pointer is captured by value, since the loop variable itself ends with each pass; the
    // slots live to the end of the test.
    s->target.OnCommand(100, [&ran, s] { ran.push_back(s->name); });
  }
  doc.target.OnCommand(200, [&ran] { ran.push_back("doc-only"); });

  CommandRoute full{&view.target, &doc.target, &child.target, &frame.target, &app.target};
  EXPECT_TRUE(full.Execute(100));
  EXPECT_TRUE(full.Execute(200));
  CommandRoute noView{nullptr, nullptr, nullptr, &frame.target, &app.target};
  EXPECT_TRUE(noView.Execute(100));
  // Only the document handles 200 and this route has none, so nobody answers.
  EXPECT_FALSE(noView.Execute(200));
  EXPECT_EQ(ran, (std::vector<std::string>{"view", "doc-only", "frame"}));
  EXPECT_EQ(full.FindHandler(100), &view.target);
  EXPECT_EQ(noView.FindHandler(200), nullptr);
}

TEST(CommandRoute, StateComesFromTheAnsweringTarget) {
  CommandTarget view, frame;
  bool checked = true;
  frame.OnCommand(1, [] {});
  frame.OnUpdate(2, [](CommandState& s) { s.Enable(false); });
  frame.OnCommand(2, [] { FAIL() << "a disabled command ran"; });
  view.OnUpdate(3, [&checked](CommandState& s) { s.SetCheck(checked); });
  CommandRoute route{&view, &frame};

  CommandState plain = route.Query(1);
  EXPECT_TRUE(plain.m_bEnabled);
  EXPECT_FALSE(plain.m_bCheckable);
  EXPECT_FALSE(route.Query(2).m_bEnabled);
  // The result says that a handler was found, not that it ran.
  EXPECT_TRUE(route.Execute(2));  // answered, but refused by its state
  CommandState check = route.Query(3);
  EXPECT_TRUE(check.m_bCheckable);
  EXPECT_TRUE(check.m_bChecked);
  // Nobody answers: disabled.
  EXPECT_FALSE(route.Query(4).m_bEnabled);
}

TEST(CommandTarget, RangesAndListedIds) {
  CommandTarget t;
  std::vector<int> got;
  t.OnCommandRange(57616, 57619, [&got](int id) { got.push_back(id); });
  t.OnUpdate(7, [](CommandState&) {});
  EXPECT_TRUE(t.ExecuteCommand(57618));
  EXPECT_FALSE(t.ExecuteCommand(57620));
  EXPECT_FALSE(t.ExecuteCommand(7));  // an update handler alone runs nothing
  EXPECT_EQ(got, std::vector<int>{57618});
  // A range is listed id by id with both ends included, and an id with only an update handler
  // counts too.
  EXPECT_EQ(t.HandledIds(), (std::vector<int>{7, 57616, 57617, 57618, 57619}));
}

}  // namespace
}  // namespace vorplex
