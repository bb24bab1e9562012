// The object-command frame: guard, dialog, output by request, recording and
// reset, as every object command goes through it.
#include "display/object_command.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

class ObjectFrame : public Scripted {
 protected:
  void SetUp() override {
    Scripted::SetUp();
    data.BodyCount = 1;
    stations.body = {10, 20, 30};
    records.ic(IntSlot::BodyStations) = 3;
    cmd.commandId = 10142;
    cmd.dialog = [this] {
      ran += "dialog ";
      return confirm;
    };
    cmd.draw = [this] { ran += "draw" + std::to_string(records.option(OptionSlot::PrinterPage)) + " "; };
    cmd.save = [this] { ran += "save "; };
    cmd.list = [this] { ran += "list "; };
    cmd.print = [this] { ran += "print "; };
  }
  ObjectOutcome Run() { return RunObjectCommand(context, cmd); }

  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
  int resets = 0;
  CommandContext context = [this] {
    CommandContext c{records, data, list, stations, dirs};
    c.resetRequest = [this] { ++resets; };
    return c;
  }();
  ObjectCommand cmd;
  std::string ran;
  bool confirm = true;
};

TEST_F(ObjectFrame, GuardRefusesWithoutDataAndResetsNothing) {
  data.BodyCount = 0;
  script.Message(MsgResult::Ok, "No body in use");
  EXPECT_EQ(Run(), ObjectOutcome::Refused);
  cmd.family = FamilyWing;
  script.Message(MsgResult::Ok, "No wing in use");
  EXPECT_EQ(Run(), ObjectOutcome::Refused);
  EXPECT_EQ(ran, "");
  EXPECT_EQ(resets, 0);
}

TEST_F(ObjectFrame, ConfirmedDialogDrawsRecordsAndResets) {
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  EXPECT_EQ(ran, "dialog draw0 ");
  EXPECT_EQ(resets, 1);
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.objects[0].commandId, 10142);
  EXPECT_EQ(list.objects[0].family, FamilyBody);
  EXPECT_EQ(list.objects[0].stations, (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(list.objects[0].outputKind, OutputKindDrawn);
}

// A command that records no object draws, and resets, like any other.
TEST_F(ObjectFrame, UnrecordedCommandDrawsWithoutRecording) {
  cmd.recorded = false;
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  EXPECT_EQ(ran, "dialog draw0 ");
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(list.count, 0);
}

TEST_F(ObjectFrame, CancelledDialogOutputsNothingButResets) {
  confirm = false;
  EXPECT_EQ(Run(), ObjectOutcome::Cancelled);
  EXPECT_EQ(ran, "dialog ");
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(list.count, 0);
}

// A replay asks nothing, records nothing and produces the requested output;
// the cases are tested in the order draw, save, list, print.
TEST_F(ObjectFrame, ReplayRunsTheRequestedOutputWithoutDialog) {
  const struct {
    std::vector<int> requests;
    const char* ran;
    ObjectOutcome outcome;
  } cases[] = {
      {{RequestSlot::Screen}, "draw0 ", ObjectOutcome::Drawn},
      {{RequestSlot::Screen, RequestSlot::PrintScreen}, "draw1 ", ObjectOutcome::Drawn},
      {{RequestSlot::Save, RequestSlot::List}, "save ", ObjectOutcome::Saved},
      {{RequestSlot::List, RequestSlot::PrintData}, "list ", ObjectOutcome::Listed},
      {{RequestSlot::PrintData}, "print ", ObjectOutcome::Printed},
      {{}, "", ObjectOutcome::Nothing},
  };
  list.replaying = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ran);
    ran.clear();
    records.outputRequest.fill(0);
    records.option(OptionSlot::PrinterPage) = 0;
    for (int slot : c.requests) records.request(slot) = 1;
    EXPECT_EQ(Run(), c.outcome);
    EXPECT_EQ(ran, c.ran);
  }
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(resets, 6);
}

TEST_F(ObjectFrame, TwelfthObjectIsDrawnButNotRecorded) {
  for (int i = 0; i < MaxDisplayObjects; ++i) Run();
  ASSERT_EQ(list.count, MaxDisplayObjects);
  ran.clear();
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  EXPECT_EQ(ran, "dialog draw0 ");
  EXPECT_EQ(list.count, MaxDisplayObjects);
}

TEST_F(ObjectFrame, MissingRoutineDoesNothingInItsCase) {
  cmd.save = nullptr;
  list.replaying = 1;
  records.request(RequestSlot::Save) = 1;
  EXPECT_EQ(Run(), ObjectOutcome::Nothing);
  EXPECT_EQ(ran, "");
  EXPECT_EQ(resets, 1);
}

}  // namespace
}  // namespace vx
