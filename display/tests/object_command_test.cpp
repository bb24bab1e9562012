// The object-command frame: guard, dialog, output by request, recording and
// reset, as every object command goes through it.
#include "display/object_command.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// An option the command leaves unrecorded is cleared in the recorded object
// only, before the first 20 set options are taken: the next set option
// takes its place, and the records keep it.
TEST_F(ObjectFrame, UnrecordedOptionIsClearedInTheObjectOnly) {
  for (int slot = 1; slot <= 25; ++slot) records.option(slot) = 1;
  cmd.unrecordedOptions = {OptionSlot::ShowSolid};
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  ASSERT_EQ(list.count, 1);
  std::array<uint8_t, MaxRecordedIndexes> expected{};
  for (int i = 0, slot = 1; i < MaxRecordedIndexes; ++slot)
    if (slot != OptionSlot::ShowSolid) expected[static_cast<size_t>(i++)] = static_cast<uint8_t>(slot);
  EXPECT_EQ(list.objects[0].optionIndexes, expected);
  EXPECT_EQ(records.option(OptionSlot::ShowSolid), 1);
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
  Script::Get().Message(MsgResult::Ok, FullListMessage);
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  EXPECT_EQ(ran, "dialog draw0 ");
  EXPECT_EQ(list.count, MaxDisplayObjects);
  EXPECT_TRUE(list.lastUnrecorded);
}

TEST_F(ObjectFrame, MissingRoutineDoesNothingInItsCase) {
  cmd.save = nullptr;
  list.replaying = 1;
  records.request(RequestSlot::Save) = 1;
  EXPECT_EQ(Run(), ObjectOutcome::Nothing);
  EXPECT_EQ(ran, "");
  EXPECT_EQ(resets, 1);
}

// A listing (no picture): from the menu it is listed and recorded as a
// listed object without stations; a drawing replay passes over it even
// without data; on replay the recorded List yields to Print data and Save.
TEST_F(ObjectFrame, ListingHasNoPictureAndYieldsToPrintAndSave) {
  cmd.listing = true;
  cmd.dialog = nullptr;
  EXPECT_EQ(Run(), ObjectOutcome::Listed);
  EXPECT_EQ(ran, "list ");
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.objects[0].outputKind, OutputKindListed);
  EXPECT_TRUE(list.objects[0].stations.empty());
  EXPECT_EQ(records.request(RequestSlot::List), 0);

  const struct {
    std::vector<int> requests;
    const char* ran;
    ObjectOutcome outcome;
  } cases[] = {
      {{RequestSlot::List, RequestSlot::Screen}, "", ObjectOutcome::Nothing},
      {{RequestSlot::List, RequestSlot::PrintScreen}, "", ObjectOutcome::Nothing},
      {{RequestSlot::List, RequestSlot::PrintData}, "print ", ObjectOutcome::Printed},
      {{RequestSlot::List, RequestSlot::Save}, "save ", ObjectOutcome::Saved},
      {{RequestSlot::List}, "list ", ObjectOutcome::Listed},
  };
  list.replaying = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ran);
    ran.clear();
    records.outputRequest.fill(0);
    for (int slot : c.requests) records.request(slot) = 1;
    EXPECT_EQ(Run(), c.outcome);
    EXPECT_EQ(ran, c.ran);
  }
  // The pass-over comes before the guard: a redraw without data says nothing.
  data.BodyCount = 0;
  records.request(RequestSlot::Screen) = 1;
  EXPECT_EQ(Run(), ObjectOutcome::Nothing);
  EXPECT_EQ(resets, 7);
  EXPECT_EQ(list.count, 1);
}

// The computation runs before any output; a failed one outputs and records
// nothing. The refusal message and reset are the command's when it says.
TEST_F(ObjectFrame, FailedComputationAndOwnRefusal) {
  bool computed = false;
  cmd.compute = [&] {
    ran += "compute ";
    return computed;
  };
  EXPECT_EQ(Run(), ObjectOutcome::Nothing);
  EXPECT_EQ(ran, "dialog compute ");
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(resets, 1);
  computed = true;
  ran.clear();
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  EXPECT_EQ(ran, "dialog compute draw0 ");

  data.BodyCount = 0;
  cmd.refusal = "No data here";
  cmd.resetWhenRefused = true;
  script.Message(MsgResult::Ok, "No data here");
  EXPECT_EQ(Run(), ObjectOutcome::Refused);
  EXPECT_EQ(resets, 3);
}

// The command's own settings are recorded with each object and handed
// back on its replay: a redraw of two objects draws each with its own
// setting, the replay records nothing, and a replay without a recorded
// object (the list not replaying one) hands back nothing.
TEST_F(ObjectFrame, EachObjectReplaysWithItsOwnSettings) {
  double chosen = 0;  // the dialog's choice
  double setting = 0; // the run's own copy
  std::vector<double> drawn;
  cmd.dialog = [&] {
    setting = chosen;
    return true;
  };
  cmd.draw = [&] { drawn.push_back(setting); };
  cmd.settings = [&] { return std::vector<double>{setting}; };
  cmd.restore = [&](const std::vector<double>& v) { setting = v.empty() ? -1 : v[0]; };
  for (double v : {1.5, 2.5}) {
    chosen = v;
    Run();
  }
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(list.objects[1].settings, std::vector<double>{2.5});
  drawn.clear();
  ReplayHost host{records, list, stations, [&](int) { Run(); }, [] { return true; }, {}, [] {}};
  EXPECT_EQ(RerunDisplay(host, ReplayMode::Redraw), 2);
  EXPECT_EQ(drawn, (std::vector<double>{1.5, 2.5}));
  EXPECT_EQ(list.count, 2);
  EXPECT_EQ(list.replayed, nullptr);

  list.replaying = 1;
  records.request(RequestSlot::Screen) = 1;
  Run();
  EXPECT_EQ(drawn.back(), -1);
}

}  // namespace
}  // namespace vx
