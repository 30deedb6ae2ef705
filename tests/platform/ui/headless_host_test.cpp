// The headless host answers file, folder and input questions from its
// script, and records what was asked with the texts exactly as given.
#include <gtest/gtest.h>

#include "platform/ui/uihost.h"

namespace vorplex::ui {
namespace {

// Each test works on its own local HeadlessHost and calls it directly, without installing it as
// the global host. Scripted answers and input events are taken in the order they were queued, and
// an empty queue means Cancel or no event. What was asked is recorded whether or not an answer was
// left, so the size of the shown list counts calls, not successes.
TEST(HeadlessHost, FileDialogsAreRecordedAndAnsweredInOrder) {
  HeadlessHost host;
  FileDialogRequest save;
  save.open = false;
  save.title = "Save As";
  save.filter = "Database File (*.cam) |*.cam||";
  save.defaultExt = "cam";
  save.fileName = "board";
  save.overwritePrompt = true;
  save.showReadOnly = true;
  FileDialogResult chosen;
  chosen.ok = true;
  chosen.paths = {"/jobs/board.cam"};
  chosen.readOnlyChecked = true;
  host.fileAnswers.push_back(chosen);

  FileDialogResult first = host.FileDialog(save);
  FileDialogResult second = host.FileDialog(save);  // nothing scripted: Cancel
  EXPECT_TRUE(first.ok);
  EXPECT_EQ(first.paths, std::vector<std::string>{"/jobs/board.cam"});
  EXPECT_TRUE(first.readOnlyChecked);
  EXPECT_FALSE(second.ok);
  EXPECT_TRUE(second.paths.empty());
  // The cancelled call leaves a request too.
  ASSERT_EQ(host.fileRequests.size(), 2u);
  EXPECT_EQ(host.fileRequests[0].filter, "Database File (*.cam) |*.cam||");
  EXPECT_EQ(host.fileRequests[0].defaultExt, "cam");
  EXPECT_EQ(host.fileRequests[0].fileName, "board");
  EXPECT_TRUE(host.fileRequests[0].overwritePrompt);
  ASSERT_EQ(host.shown.size(), 2u);
  EXPECT_EQ(host.shown[0].kind, "file");
  EXPECT_EQ(host.shown[0].text, "Save As");
}

TEST(HeadlessHost, FolderPickerKeepsTheStartFolderOnCancel) {
  HeadlessHost host;
  host.folderAnswers = {"/jobs/rfq", ""};
  std::string folder = "/start";
  EXPECT_TRUE(host.PickFolder("Select Directory", folder));
  EXPECT_EQ(folder, "/jobs/rfq");
  EXPECT_FALSE(host.PickFolder("Select Directory", folder));  // "" answers Cancel
  // The folder argument is both start folder and result, so after a Cancel it still holds what the
  // first call wrote, not "/start".
  EXPECT_EQ(folder, "/jobs/rfq");
  EXPECT_FALSE(host.PickFolder("Select Directory", folder));  // nothing left: Cancel
  ASSERT_EQ(host.shown.size(), 3u);
  EXPECT_EQ(host.shown[2].text, "Select Directory");
}

TEST(HeadlessHost, InputPollsTakeQueuedEventsOnce) {
  HeadlessHost host;
  host.input.push_back(InputEvent{InputEvent::kKeyDown, 27});
  host.input.push_back(InputEvent{InputEvent::kMouse, 0});
  // One event object serves all the polls, so each successful one must overwrite what the last
  // left in it.
  InputEvent event;
  ASSERT_TRUE(host.TakeInputEvent(event));
  EXPECT_EQ(event.kind, InputEvent::kKeyDown);
  EXPECT_EQ(event.key, 27);
  ASSERT_TRUE(host.TakeInputEvent(event));
  EXPECT_EQ(event.kind, InputEvent::kMouse);
  EXPECT_FALSE(host.TakeInputEvent(event));
}

TEST(HeadlessHost, WaitCursorNeverGoesBelowZeroAndReportsAreRecorded) {
  HeadlessHost host;
  host.BeginWaitCursor();
  host.BeginWaitCursor();
  host.EndWaitCursor();
  EXPECT_EQ(host.waitCursorDepth, 1);
  host.EndWaitCursor();
  // An End without a Begin: the depth goes 2, 1, 0 and then stays at 0 instead of reaching -1.
  host.EndWaitCursor();
  EXPECT_EQ(host.waitCursorDepth, 0);
  EXPECT_TRUE(host.ShowTextFile("GERBREAD.ERR"));
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].kind, "text");
  EXPECT_EQ(host.shown[0].text, "GERBREAD.ERR");
}

TEST(HeadlessHost, PumpsRunTheirHookAndScheduledClicksWithoutAWindow) {
  HeadlessHost host;
  int hooked = 0;
  // The hook copies the count it sees. Ending at 3 after three pumps shows that the count is
  // raised before the hook runs; otherwise the last value would be 2.
  host.onPump = [&](HeadlessHost& h) { hooked = h.pumpCount; };
  host.ClickAtPump(2, 4242, 1);  // no such dialog open: nothing happens
  host.PumpEvents();
  host.PumpEvents();
  host.PumpEvents();
  EXPECT_EQ(host.pumpCount, 3);
  EXPECT_EQ(hooked, 3);
}

}  // namespace
}  // namespace vorplex::ui
