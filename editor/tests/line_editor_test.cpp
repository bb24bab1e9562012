// The line editor on the headless backend over a plain owner frame: the
// view window and the owner's input while it is open, the line selection
// (sample stations, the fitted view, MB on a curved POS, Cancel), what Done
// gives back, the remembered line, copies that follow their source, and the
// body and wing saves read back.
#include "editor/line_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "body/body_dimensions_command.h"
#include "display/draw.h"
#include "display/view.h"
#include "editor/commands.h"
#include "editor/segment_ops.h"
#include "editor/wing_edit_lines.h"
#include "formats/lft_file.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "geometry/moldline.h"
#include "geometry/tests/section_bodies.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/messages.h"

namespace vx {
namespace {

using testing::BottomBody;
using testing::SetOf;

constexpr int PickList = 100;

class LineEditorTest : public test::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    ResetViewState();
    owner = std::make_unique<FrameWindow>();
    owner->Create("VANTROSE", "IDR_LOFT");
    owner->SetCommand(10139, [this] { ++ownerCommands; });
    SetViewWindow(owner.get());
    ReadClientRect();
    data = SetOf({BottomBody(-10, 0, 10, 10, 0.7, 0.7, 0)});
    data.bodyNames[0] = dir / "tube.lft";
    data.perLine.assign(9, 0);
    records.c(ConstSlot::Step) = 10;
    records.c(ConstSlot::RangeFore) = 0;
    records.c(ConstSlot::RangeAft) = 100;
    records.c(ConstSlot::Start) = records.c(ConstSlot::RequestFore) = 0;
    records.c(ConstSlot::Stop) = records.c(ConstSlot::RequestAft) = 100;
    dirs.current.lft = dirs.current.wi = dirs.current.output = dir.path();
    for (auto& r : {EditMode::Body, EditMode::Wing, EditMode::Fillet}) LastEdited(r) = {};
  }
  void TearDown() override {
    if (CLineEditWnd* e = OpenEditor()) e->EditDone();
    SetViewWindow(nullptr);
    owner.reset();
    FileTest::TearDown();
  }
  CommandContext Context() {
    CommandContext c{records, data, list, stations, dirs};
    c.owner = owner.get();
    c.redraw = [this] { ++ownerRedraws; };
    c.setDataSaved = [this](bool saved) { dataSaved = saved; };
    return c;
  }
  CLineEditWnd* OpenOnLine(int index) {
    script.Dialog("PICKML").Select(PickList, index).Ok();
    CommandContext c = Context();
    EditBodyLinesCommand(c);
    return OpenEditor();
  }
  // A wing "W" of two breaks at span `root` and `tip`, chords 30 and 20.
  void TwoBreakWing(double root, double tip) {
    data.wing.breaks.resize(2);
    for (int i = 0; i < 2; ++i) {
      WingBreak& b = data.wing.breaks[i];
      b.axis = {100.0 + 10 * i, i == 0 ? root : tip, 5};
      b.chord = 30 - 10 * i;
      b.tc = 0.12;
      b.sectionFile = "N0012";
      b.ribAngles = {0, 999, 0};
    }
    data.WingFileName = "W";
  }

  std::unique_ptr<FrameWindow> owner;
  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
  int ownerCommands = 0, ownerRedraws = 0;
  bool dataSaved = true;
};

TEST_F(LineEditorTest, OpensAsTheViewWindowAndGivesItBackOnDone) {
  CLineEditWnd* e = OpenOnLine(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(ViewWindow(), e);
  EXPECT_EQ(e->OwnerFrame(), owner.get());
  EXPECT_EQ(e->Ui().Title(), "Editing " + dir.path() + "TUBE.LFT (BW)");
  EXPECT_EQ(e->Ui().MenuName(), "IDR_EDITBODY");
  EXPECT_EQ(e->state().selLine, 0);
  EXPECT_EQ(View().viewCode, Views::Port);  // a WL line from the side
  EXPECT_FALSE(dataSaved);                  // drawn from lines being edited
  // The owner takes no command, key or mouse press meanwhile.
  EXPECT_TRUE(owner->Blocked());
  EXPECT_FALSE(owner->UserCommand(10139));
  EXPECT_EQ(ownerCommands, 0);
  EXPECT_TRUE(e->UserCommand(EditCmd::Done));
  EXPECT_EQ(OpenEditor(), nullptr);
  EXPECT_EQ(ViewWindow(), owner.get());
  EXPECT_FALSE(owner->Blocked());
  EXPECT_EQ(ownerRedraws, 1);
  EXPECT_TRUE(owner->UserCommand(10139));
  EXPECT_EQ(ownerCommands, 1);
  // Step and the FS range as before, the line name of the line edited.
  EXPECT_EQ(records.c(ConstSlot::Step), 10.0);
  EXPECT_EQ(records.c(ConstSlot::RangeFore), 0.0);
  EXPECT_EQ(records.c(ConstSlot::RangeAft), 100.0);
  EXPECT_EQ(records.requestName, "bw");
}

TEST_F(LineEditorTest, TheViewFollowsTheKindOfLine) {
  const struct {
    int index;
    int view, fit;
    bool kLine;
  } cases[] = {{2, Views::Port, 22, false}, {3, Views::Top, 62, false}, {4, Views::LinePlot, 35, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    CLineEditWnd* e = OpenOnLine(c.index);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(View().viewCode, c.view);
    EXPECT_EQ(e->state().fitFlags, c.fit);
    EXPECT_EQ(e->state().kLine, c.kLine);
    e->EditDone();
    LastEdited(EditMode::Body) = {};
  }
}

TEST_F(LineEditorTest, SampleStationsFollowLineZeroAndEndAtTheAftEnd) {
  // Line 0 (100 long) is short against Step 10: 100 / 10 + 2 = 12, so 50
  // stations; TW runs from 20 to 57 only: 50 stations over its own length.
  data.parts[0].lines[2].segments[0] = testing::Flat(10, 20, 57);
  CLineEditWnd* e = OpenOnLine(2);
  const auto& x = e->state().sampleX;
  ASSERT_EQ(x.size(), 50u);
  EXPECT_EQ(x.front().x, 20.0);
  EXPECT_EQ(x.back().x, 57.0);
  EXPECT_NEAR(x[1].x - x[0].x, 37.0 / 50, 1e-12);
  EXPECT_NEAR(records.c(ConstSlot::Step), 37.0 / 50, 1e-12);
  // With Step 1 line 0 gives 100 + 2 stations.
  e->EditDone();
  records.c(ConstSlot::Step) = 1;
  LastEdited(EditMode::Body) = {};
  e = OpenOnLine(0);
  EXPECT_EQ(e->state().sampleX.size(), 102u);
  EXPECT_EQ(e->state().sampleX.back().x, 100.0);
}

TEST_F(LineEditorTest, MbOnACurvedPlaneOfSymmetryIsRefused) {
  Segment bent = data.parts[0].lines[6].segments[0];
  bent.aftEnd = {50, 0};
  Segment second = testing::Flat(0, 50, 100);
  data.parts[0].lines[6].segments = {bent, second};
  script.Dialog("PICKML").Select(PickList, 3).Ok();
  script.Message(MsgResult::Ok, "MB frames cannot be edited when\nthe plane of symmetry is curved");
  CommandContext c = Context();
  EditBodyLinesCommand(c);
  CLineEditWnd* e = OpenEditor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->state().selLine, -1);
  EXPECT_FALSE(e->state().lineReady);
}

TEST_F(LineEditorTest, CancelKeepsThePreviousLineAndSecondSelectionsRestoreTheFirstStep) {
  CLineEditWnd* e = OpenOnLine(0);
  script.Dialog("PICKML").Cancel();
  EXPECT_TRUE(e->UserCommand(EditCmd::SelectLine));
  EXPECT_EQ(e->state().selLine, 0);
  script.Dialog("PICKML").Select(PickList, 2).Ok();
  EXPECT_TRUE(e->UserCommand(EditCmd::SelectLine));
  EXPECT_EQ(e->state().selLine, 2);
  EXPECT_EQ(e->Ui().Title(), "Editing " + dir.path() + "TUBE.LFT (TW)");
  e->EditDone();
  EXPECT_EQ(records.c(ConstSlot::Step), 10.0);
  EXPECT_EQ(records.requestName, "tw");
}

TEST_F(LineEditorTest, WithoutALineEveryCommandAsksOrDoesNothing) {
  script.Dialog("PICKML").Cancel();
  CommandContext c = Context();
  EditBodyLinesCommand(c);
  CLineEditWnd* e = OpenEditor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->state().selLine, -1);
  EXPECT_EQ(e->Ui().Title(), "Editing " + dir.path() + "TUBE.LFT");
  records.c(ConstSlot::Step) = 10;
  // Every enabled command but Done and the saves (which need no line).
  script.Dialog("PICKML").Cancel();  // Select line
  script.Dialog("PICKML").Cancel();  // Move end asks for the line
  for (int id : {EditCmd::SelectLine, EditCmd::MoveEnd}) EXPECT_TRUE(e->UserCommand(id)) << id;
  e->RedrawEditor();
  e->UserCommand(EditCmd::Done);
  EXPECT_EQ(records.c(ConstSlot::Step), 10.0);
  EXPECT_EQ(records.c(ConstSlot::RangeFore), 0.0);
  EXPECT_EQ(records.c(ConstSlot::RangeAft), 100.0);
}

TEST_F(LineEditorTest, TheLineIsRememberedPerModeAndFile) {
  OpenOnLine(4)->EditDone();
  // The same body: no question.
  CommandContext c = Context();
  EditBodyLinesCommand(c);
  ASSERT_NE(OpenEditor(), nullptr);
  EXPECT_EQ(OpenEditor()->state().selLine, 4);
  OpenEditor()->EditDone();
  // Another body: asked.
  data.bodyNames[0] = dir / "other.lft";
  OpenOnLine(1)->EditDone();
  EXPECT_EQ(LastEdited(EditMode::Body).line, 1);
  // The wing of 7 lines is asked for its line even after line 6 of a body;
  // Cancel leaves no line selected.
  data.wing.breaks.resize(2);
  data.wing.breaks[1].axis.y = 50;
  data.wing.breaks[0].chord = data.wing.breaks[1].chord = 10;
  data.WingFileName = "W.WI";
  EditBodyLinesCommand(c);
  ASSERT_NE(OpenEditor(), nullptr);
  EXPECT_EQ(OpenEditor()->state().selLine, 1);
  OpenEditor()->EditDone();
  script.Dialog("PICKML").Cancel();
  EditWingLinesCommand(c);
  ASSERT_NE(OpenEditor(), nullptr);
  EXPECT_EQ(OpenEditor()->state().selLine, -1);
  EXPECT_EQ(OpenEditor()->Ui().MenuName(), "IDR_EDITWING");
}

TEST_F(LineEditorTest, ModesDisableTheirButtonsAndMenus) {
  EXPECT_EQ(ModeDisabledButtons(EditMode::Body), std::vector<int>{});
  EXPECT_EQ(ModeDisabledButtons(EditMode::Wing), (std::vector<int>{13161, 13133}));
  EXPECT_EQ(ModeDisabledButtons(EditMode::Fillet), (std::vector<int>{13161, 13133, 13153}));
  CLineEditWnd* e = OpenOnLine(0);
  EXPECT_TRUE(e->Ui().IsButtonEnabled(EditCmd::Dimensions));
  EXPECT_TRUE(e->Ui().IsMenuItemEnabled(EditCmd::SaveAType));
  e->EditDone();
  data.wing.breaks.resize(2);
  data.wing.breaks[1].axis.y = 50;
  data.WingFileName = "W.WI";
  script.Dialog("PICKML").Select(PickList, 3).Ok();
  CommandContext c = Context();
  EditWingLinesCommand(c);
  e = OpenEditor();
  // Wing > Dimensions would scale the fuselage.
  EXPECT_FALSE(e->Ui().IsMenuItemEnabled(EditCmd::Dimensions));
  EXPECT_FALSE(e->Ui().IsButtonEnabled(EditCmd::Dimensions));
  EXPECT_FALSE(e->Ui().IsButtonEnabled(EditCmd::HideLines));
  EXPECT_TRUE(e->Ui().IsButtonEnabled(EditCmd::Save));
  EXPECT_EQ(EditToolTip(13005), "Pivot Tangent");
  EXPECT_EQ(EditToolTip(13156), "");
}

TEST_F(LineEditorTest, CopiesFollowTheirSource) {
  Body& b = data.parts[0];
  CLineEditWnd* e = OpenOnLine(0);
  // Line 2 mirrors line 1, line 5 mirrors line 0 (-line count), line 3
  // copies line 1, line 6 copies line 3.
  b.lines[2].copyOf = -1;
  b.lines[5].copyOf = -b.lineCount();
  b.lines[3].copyOf = 1;
  b.lines[6].copyOf = 3;
  b.lines[1].segments[0].foreEnd.y = 4;
  e->PropagateCopies(1, true);
  EXPECT_EQ(b.lines[1].copyOf, OwnSegments);
  EXPECT_EQ(b.lines[2].segments[0].foreEnd.y, -4.0);
  EXPECT_EQ(b.lines[3].segments[0].foreEnd.y, 4.0);
  EXPECT_EQ(b.lines[6].segments[0].foreEnd.y, 4.0);  // through line 3
  b.lines[0].segments[0].aftEnd.y = -7;
  e->PropagateCopies(0, true);
  EXPECT_EQ(b.lines[5].segments[0].aftEnd.y, 7.0);
  // An edited copy has its own segments; its source no longer reaches it.
  b.lines[2].segments[0].foreEnd.y = 9;
  e->PropagateCopies(2, true);
  EXPECT_EQ(b.lines[2].copyOf, OwnSegments);
  b.lines[1].segments[0].foreEnd.y = 5;
  e->PropagateCopies(1, true);
  EXPECT_EQ(b.lines[2].segments[0].foreEnd.y, 9.0);
}

TEST_F(LineEditorTest, SaveWritesTheBodyUnderItsNameInTheLftDirectory) {
  data.bodyNames[0] = "tube";
  CLineEditWnd* e = OpenOnLine(0);
  data.parts[0].lines[0].segments[0].foreEnd.y = -12;
  EXPECT_TRUE(e->UserCommand(EditCmd::Save));
  EXPECT_TRUE(dataSaved);
  Body back;
  ASSERT_EQ(ReadLft(dir / "TUBE.LFT", back, dirs), 1);
  EXPECT_EQ(back.lines[0].segments[0].foreEnd.y, -12.0);
  // Again: asked before the file is replaced.
  script.Message(MsgResult::Ok, "exists. Overwrite?");
  EXPECT_TRUE(e->UserCommand(EditCmd::Save));
  // Save as A-type of an A-type body is refused.
  data.parts[0].kind = BodyKind::Strips;
  script.Message(MsgResult::Ok, "Body is already A-type");
  EXPECT_TRUE(e->UserCommand(EditCmd::SaveAType));
}

// The view of a wing line takes its values at its ends too: over span 0.1
// to 20.7, 0.1 + 20.6 x 50 / 50 is 20.700000000000003, past the tip.
TEST_F(LineEditorTest, WingLineViewTakesTheTipValue) {
  TwoBreakWing(0.1, 20.7);
  script.Dialog("PICKML").Select(PickList, WingLine::Chord).Ok();
  CommandContext c = Context();
  EditWingLinesCommand(c);
  CLineEditWnd* e = OpenEditor();
  ASSERT_NE(e, nullptr);
  const ViewBox& box = e->state().lineBox;
  EXPECT_NEAR(box[0], 30.0, 1e-9);
  EXPECT_NEAR(box[1], 20.0, 1e-9);  // the tip chord
}

TEST_F(LineEditorTest, WingSaveCarriesTheEditedLinesIntoTheBreaks) {
  TwoBreakWing(0, 60);
  script.Dialog("PICKML").Select(PickList, 3).Ok();
  CommandContext c = Context();
  EditWingLinesCommand(c);
  CLineEditWnd* e = OpenEditor();
  ASSERT_NE(e, nullptr);
  Body& lines = e->state().wingLines;
  lines.lines[3].segments[0].foreEnd.y = 33;  // root chord
  for (Moldline& m : lines.lines) m.segments[0].aftEnd.x = 80;  // the tip moved
  EXPECT_TRUE(e->UserCommand(EditCmd::Save));
  EXPECT_EQ(data.wing.breaks[0].chord, 33.0);
  EXPECT_EQ(data.wing.breaks[1].axis.y, 80.0);
  const std::string text = test::ReadAll(dir / "W.WI");
  EXPECT_NE(text.find("Chord: 33.0000"), std::string::npos) << text;
  EXPECT_NE(text.find("Axis: 110.0000,80.0000,5.0000"), std::string::npos) << text;
  // A shape the wing cannot hold: refused, nothing written.
  lines.lines[1].segments[0].straight = false;
  lines.lines[3].segments[0].foreEnd.y = 44;
  script.Message(MsgResult::Ok, "no longer one straight segment");
  EXPECT_TRUE(e->UserCommand(EditCmd::Save));
  EXPECT_EQ(data.wing.breaks[0].chord, 33.0);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Body > Dimensions changes the body under the editor: the line is selected
// again on the changed body, with a fresh undo copy and no hidden lines.
TEST_F(LineEditorTest, DimensionsSelectTheLineAgainOnTheChangedBody) {
  CLineEditWnd* e = OpenOnLine(2);
  e->state().hiddenLines = {0, 1};
  script.Dialog("CHGDIMS").Text(ChgDimsCtl::ScaleFs, "2").Ok();
  EXPECT_TRUE(e->UserCommand(EditCmd::Dimensions));
  EXPECT_EQ(e->state().selLine, 2);  // the same line, not asked
  EXPECT_TRUE(e->state().hiddenLines.empty());
  ASSERT_EQ(e->state().undoLine.count(), 1);
  EXPECT_EQ(e->state().undoLine.segments[0].aftEnd.x, 200.0);  // the scaled line
  EXPECT_EQ(e->state().sampleX.back().x, 200.0);
  // A roll makes an A-type body of other lines: the line is asked for.
  script.Dialog("CHGDIMS").Text(ChgDimsCtl::ScaleFs, "1").Text(ChgDimsCtl::Roll, "10").Ok();
  script.Message(MsgResult::Ok, "X rotation will require converting");
  script.Dialog("PICKML").Select(PickList, 1).Ok();
  EXPECT_TRUE(e->UserCommand(EditCmd::Dimensions));
  EXPECT_EQ(data.parts[0].kind, BodyKind::Strips);
  EXPECT_TRUE(e->state().lineReady);
  const Moldline& picked = data.parts[0].lines[static_cast<size_t>(e->state().selLine)];
  ASSERT_EQ(e->state().undoLine.count(), picked.count());
  EXPECT_EQ(e->state().undoLine.segments[0].foreEnd.y, picked.segments[0].foreEnd.y);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Polylines drawn in pen-table colour 3 (the other lines) not in XOR mode.
int OtherLinePolylines(const std::string& drawing) {
  const Rgb grey = LineColorOf(3);
  const std::string pen = "pen " + std::to_string(grey.r) + " " + std::to_string(grey.g) + " " + std::to_string(grey.b);
  std::istringstream in(drawing);
  bool other = false, xorMode = false;
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("pen ", 0) == 0) other = line.rfind(pen, 0) == 0;
    if (line.rfind("rop ", 0) == 0) xorMode = line == "rop xor";
    if (line.rfind("polyline", 0) == 0 && other && !xorMode) ++count;
  }
  return count;
}

TEST_F(LineEditorTest, HiddenLinesAndKLinesLeaveOnlyTheSelectedLine) {
  CLineEditWnd* e = OpenOnLine(2);
  const auto record = e->Ui().Drawing();
  ASSERT_NE(record, nullptr);
  EXPECT_GT(OtherLinePolylines(DrawingText(*record)), 0);
  e->state().hiddenLines = {0, 1, 3, 6};
  e->Ui().ClearView();
  e->RedrawEditor();
  // Only the selected line itself, drawn with the shown lines and then
  // covered in white before its XOR drawing.
  EXPECT_EQ(OtherLinePolylines(DrawingText(*record)), 1);
  e->EditDone();
  LastEdited(EditMode::Body) = {};
  e = OpenOnLine(4);  // BK
  EXPECT_EQ(OtherLinePolylines(DrawingText(*e->Ui().Drawing())), 0);
}

// Esc while the shown lines are drawn stops them: the first line, stopped
// at its first station, is not drawn, nor is any line after it, and the
// selected line is covered and drawn in XOR as ever (its stations pump too).
TEST_F(LineEditorTest, EscStopsTheShownLinesAfterIt) {
  CLineEditWnd* e = OpenOnLine(2);
  const auto record = e->Ui().Drawing();
  ASSERT_NE(record, nullptr);
  e->state().hiddenLines = {6};
  e->Ui().ClearView();
  e->RedrawEditor();
  EXPECT_EQ(OtherLinePolylines(DrawingText(*record)), 4);
  e->Ui().ClearView();
  int pumps = 0;
  Headless().onPump = [&] {
    if (++pumps == 1 && g_busy) g_abortRequest = 1;
  };
  e->RedrawEditor();
  Headless().onPump = nullptr;
  EXPECT_EQ(OtherLinePolylines(DrawingText(*record)), 0);
  EXPECT_GT(pumps, 3);  // the first line's first station, then the selected line twice
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

TEST_F(LineEditorTest, NothingToEditIsSaid) {
  CommandContext c = Context();
  script.Message(MsgResult::Ok, "No wing data loaded");
  EditWingLinesCommand(c);
  data.BodyCount = 0;
  script.Message(MsgResult::Ok, "No body data loaded");
  EditBodyLinesCommand(c);
  EXPECT_EQ(OpenEditor(), nullptr);
  EXPECT_EQ(ViewWindow(), owner.get());
}

// ------------------------------------------------------------ the Line menu

double ValueOf(const Body& b, int line) { return b.lines[static_cast<size_t>(line)].segments.at(0).foreEnd.y; }

TEST_F(LineEditorTest, CopyToRecordsUpwardCopiesAndUndoRestoresTheTarget) {
  Body& b = data.parts[0];
  // BottomBody values: BW -10, WW 0, TW 10, MB 10, BK 0.7, TK 0.7, POS 0.
  CLineEditWnd* e = OpenOnLine(3);  // MB
  script.Dialog("PICKML").Select(PickList, 2).Ok();  // TW, below MB
  b.lines[2].copyOf = 1;
  ASSERT_TRUE(e->UserCommand(EditCmd::CopyTo));
  EXPECT_EQ(ValueOf(b, 2), 10.0);
  EXPECT_EQ(b.lines[2].copyOf, OwnSegments);  // no longer WW's copy
  b.lines[3].segments[0].foreEnd.y = 12;
  script.Dialog("PICKML").Select(PickList, 5).Ok();  // TK, above MB
  ASSERT_TRUE(e->UserCommand(EditCmd::CopyTo));
  EXPECT_EQ(ValueOf(b, 5), 12.0);
  EXPECT_EQ(b.lines[5].copyOf, 3);
  EXPECT_FALSE(dataSaved);
  // Undo gives TK back, twice the same; MB is left alone.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(e->UserCommand(EditCmd::UndoLast));
    EXPECT_EQ(ValueOf(b, 5), 0.7);
    EXPECT_EQ(b.lines[5].copyOf, OwnSegments);
    EXPECT_EQ(ValueOf(b, 3), 12.0);
  }
  // Copying onto the selected line itself, or Cancel, changes nothing.
  script.Dialog("PICKML").Select(PickList, 3).Ok();
  e->UserCommand(EditCmd::CopyTo);
  script.Dialog("PICKML").Cancel();
  e->UserCommand(EditCmd::CopyTo);
  EXPECT_EQ(ValueOf(b, 5), 0.7);
}

TEST_F(LineEditorTest, UndoAfterCopyToThenSelectLineRestoresTheSelectedLine) {
  Body& b = data.parts[0];
  CLineEditWnd* e = OpenOnLine(0);
  script.Dialog("PICKML").Select(PickList, 2).Ok();
  ASSERT_TRUE(e->UserCommand(EditCmd::CopyTo));
  script.Dialog("PICKML").Select(PickList, 3).Ok();
  ASSERT_TRUE(e->UserCommand(EditCmd::SelectLine));
  b.lines[3].segments[0].foreEnd.y = 99;  // a change of MB
  ASSERT_TRUE(e->UserCommand(EditCmd::UndoLast));
  EXPECT_EQ(ValueOf(b, 3), 10.0);
  EXPECT_EQ(ValueOf(b, 2), -10.0);  // TW keeps the copy of BW
}

TEST_F(LineEditorTest, CopiesOfTheTargetFollowCopyToAndUndo) {
  Body& b = data.parts[0];
  b.lines[5].copyOf = 4;  // TK "=BK"
  CLineEditWnd* e = OpenOnLine(6);  // POS
  b.lines[6].segments[0].foreEnd.y = 0.55;
  script.Dialog("PICKML").Select(PickList, 4).Ok();
  ASSERT_TRUE(e->UserCommand(EditCmd::CopyTo));
  EXPECT_EQ(ValueOf(b, 4), 0.55);
  EXPECT_EQ(ValueOf(b, 5), 0.55);
  ASSERT_TRUE(e->UserCommand(EditCmd::UndoLast));
  EXPECT_EQ(ValueOf(b, 4), 0.7);
  EXPECT_EQ(ValueOf(b, 5), 0.7);
}

TEST_F(LineEditorTest, MirroredCopiesNegateTheValuesAndRecordTheMirror) {
  Body& b = data.parts[0];
  Segment filed = testing::Flat(-10);
  filed.filedPoints = {{0, -10}, {30, -11}, {60, -12}, {100, -10}};
  filed.filedPath = "/x/pts.dat";
  CLineEditWnd* e = OpenOnLine(0);
  b.lines[0].segments = {filed};
  // The list leaves out BW (filed points only): its second entry is TW.
  script.Dialog("PICKML").Select(PickList, 1).Ok();
  ASSERT_TRUE(e->state().lineReady);
  ASSERT_EQ(e->state().selLine, 0);
  ASSERT_TRUE(e->UserCommand(EditCmd::CopyMirrored));
  ASSERT_EQ(b.lines[2].segments.size(), 1u);
  const Segment& s = b.lines[2].segments.at(0);
  EXPECT_EQ(b.lines[2].copyOf, -7);  // line 0 of a body of 7 lines
  EXPECT_EQ(s.foreEnd.y, 10.0);
  EXPECT_EQ(s.aftEnd.y, 10.0);
  EXPECT_EQ(s.filedPoints[2].y, 12.0);
  EXPECT_TRUE(s.filedMirrored);
  EXPECT_FALSE(b.lines[0].segments[0].filedMirrored);
  EXPECT_EQ(b.lines[0].segments[0].filedPoints[2].y, -12.0);  // the source untouched
}

TEST_F(LineEditorTest, WingCopyToWritesTheListedLine) {
  data.wing.breaks.resize(2);
  data.wing.breaks[1].axis.y = 50;
  data.wing.breaks[0].chord = data.wing.breaks[1].chord = 10;
  data.WingFileName = "W.WI";
  CommandContext c = Context();
  script.Dialog("PICKML").Select(PickList, 0).Ok();
  EditWingLinesCommand(c);
  CLineEditWnd* e = OpenEditor();
  ASSERT_NE(e, nullptr);
  Body& w = *e->state().body;
  script.Dialog("PICKML").Select(PickList, 2).Ok();
  ASSERT_TRUE(e->UserCommand(EditCmd::CopyTo));
  EXPECT_EQ(w.lines[2].segments.size(), w.lines[0].segments.size());
  EXPECT_EQ(w.lines[2].segments[0].foreEnd.y, w.lines[0].segments[0].foreEnd.y);
  EXPECT_EQ(w.lines[2].copyOf, 0);
}

TEST_F(LineEditorTest, FilletCopyToWritesTheListedLine) {
  CommandContext c = Context();
  script.File(test::DataFile("fillet.wrf"));
  script.Dialog("PICKML").Select(PickList, 0).Ok();
  EditFilletCommand(c);
  CLineEditWnd* e = OpenEditor();
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->state().mode, EditMode::Fillet);
  Body& f = *e->state().body;
  script.Dialog("PICKML").Select(PickList, 2).Ok();  // the third entry
  ASSERT_TRUE(e->UserCommand(EditCmd::CopyTo));
  ASSERT_EQ(f.lines[2].segments.size(), f.lines[0].segments.size());
  EXPECT_EQ(f.lines[2].segments[0].aftEnd.y, f.lines[0].segments[0].aftEnd.y);
  EXPECT_EQ(f.lines[2].copyOf, 0);
}

// A fillet line is sampled every 0.02 from its fore end: 0.3 + 19 x 0.02 is
// 0.6799999999999999, the aft end 0.68 itself, written once.
TEST_F(LineEditorTest, FilletSamplesWriteTheAftEndOnce) {
  std::string text = test::ReadAll(test::DataFile("fillet.wrf"));
  const std::pair<std::string, std::string> moves[] = {
      {"100.0000", "0.3000"}, {"150.0000", "0.5000"}, {"190.0000", "0.6000"}, {"200.0000", "0.6800"}};
  for (const auto& [from, to] : moves)
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
      text.replace(at, from.size(), to);
  const std::string wrf = dir / "SHORT.WRF";
  test::WriteAll(wrf, text);
  CommandContext c = Context();
  script.File(wrf);
  script.Dialog("PICKML").Select(PickList, 0).Ok();
  EditFilletCommand(c);
  CLineEditWnd* e = OpenEditor();
  ASSERT_NE(e, nullptr);
  const auto& x = e->state().sampleX;
  ASSERT_EQ(x.size(), 20u);
  EXPECT_EQ(x.front().x, 0.3);
  EXPECT_EQ(x.back().x, 0.68);
  EXPECT_NEAR(x[19].x - x[18].x, 0.02, 1e-12);
}

class StarLineTest : public LineEditorTest {
 protected:
  void SetUp() override {
    LineEditorTest::SetUp();
    data = SetOf({testing::StripsCircle(3, 10)});  // 17 lines, strips 1 to 3
    data.bodyNames[0] = dir / "tube.lft";
    data.perLine.assign(17, 0);
  }
};

TEST_F(StarLineTest, ACornerLineClearsItsStripAndUndoGivesAllBack) {
  const Body before = data.parts[0];
  Body& b = data.parts[0];
  CLineEditWnd* e = OpenOnLine(7);  // C2B
  script.Dialog("PICKML").Cancel();  // the line to edit next
  ASSERT_TRUE(e->UserCommand(EditCmd::StarS));
  for (int i : {7, 8, 9}) EXPECT_FALSE(b.lines[i].IsDefined()) << i;
  EXPECT_TRUE(b.lines[6].IsDefined());
  EXPECT_EQ(e->state().selLine, 7);
  e->RedrawEditor();  // an undefined selected line draws as none
  ASSERT_TRUE(e->UserCommand(EditCmd::UndoLast));
  for (int i : {7, 8, 9}) {
    ASSERT_TRUE(b.lines[i].IsDefined()) << i;
    EXPECT_EQ(b.lines[i].segments[0].foreEnd.y, before.lines[i].segments[0].foreEnd.y);
  }
  // An M line: only itself.
  script.Dialog("PICKML").Select(PickList, 5).Ok();
  ASSERT_TRUE(e->UserCommand(EditCmd::SelectLine));
  script.Dialog("PICKML").Select(PickList, 0).Ok();  // picks the next line
  ASSERT_TRUE(e->UserCommand(EditCmd::StarS));
  EXPECT_FALSE(b.lines[5].IsDefined());
  EXPECT_TRUE(b.lines[6].IsDefined());
  EXPECT_EQ(e->state().selLine, 0);
}

TEST_F(StarLineTest, RefusalsChangeNothing) {
  const struct {
    int line;
    const char* message;
  } cases[] = {
      {4, "Operation invalid for this moldline"},   // K1
      {1, "Operation invalid for this moldline"},   // M1W
      {15, "Operation invalid for this moldline"},  // M4B, closing
      {2, "Cannot interpolate K1: K2 is a copy of it"},
      {10, "Neighboring corners invalid for interpolating this moldline"},
  };
  Body& b = data.parts[0];
  b.lines[9].copyOf = 4;  // K2 "=K1"
  b.lines[14].segments.clear();  // K3 undefined: M3B's corners are not there
  const Body before = b;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CLineEditWnd* e = OpenOnLine(c.line);
    script.Message(MsgResult::Ok, c.message);
    ASSERT_TRUE(e->UserCommand(EditCmd::StarS));
    for (int i = 0; i < b.lineCount(); ++i) EXPECT_EQ(b.lines[i].IsDefined(), before.lines[i].IsDefined()) << i;
    e->EditDone();
    LastEdited(EditMode::Body) = {};
  }
}

TEST_F(LineEditorTest, StarSOnABodyOfFixedLinesIsRefused) {
  CLineEditWnd* e = OpenOnLine(2);
  script.Message(MsgResult::Ok, "Operation invalid for this moldline");
  ASSERT_TRUE(e->UserCommand(EditCmd::StarS));
  EXPECT_TRUE(data.parts[0].lines[2].IsDefined());
}


// ------------------------------------------------- the Segment and Corner menus

// A plain straight segment of the fixture's kind.
Segment Line2(Point2 fore, Point2 aft) {
  Segment s = testing::Flat(fore.y, fore.x, aft.x);
  s.aftEnd = aft;
  return s;
}

class SegmentToolsTest : public LineEditorTest {
 protected:
  // BW as three straight segments over FS 0 to 100.
  void ThreeSegments() {
    data.parts[0].lines[0].segments = {Line2({0, -10}, {30, -12}), Line2({30, -12}, {70, -12}),
                                       Line2({70, -12}, {100, -10})};
  }
  HeadlessFramePeer& Peer(CLineEditWnd* e) { return dynamic_cast<HeadlessFramePeer&>(e->Ui()); }
  static IPoint PixelAt(double fs, double value) {
    const ViewArea& a = View().area;
    return {static_cast<int>(std::lround((fs - a.xMin) / a.worldPerPixelX)),
            static_cast<int>(std::lround((a.yMax - value) / a.worldPerPixelY))};
  }
  static void Click(CLineEditWnd* e, IPoint pt) {
    e->InputMouse(FrameWindow::kMove, 0, pt);
    e->InputMouse(FrameWindow::kLDown, MK_LBUTTON, pt);
    e->InputMouse(FrameWindow::kLUp, 0, pt);
  }
  static int ArmedCount(const CLineEditWnd* e) {
    int n = 0;
    for (int f : e->state().toolFlags) n += f != 0;
    return n;
  }
  static bool AnyButtonPressed(CLineEditWnd* e) {
    for (int id = 13001; id <= 13016; ++id)
      if (e->Ui().IsButtonPressed(id)) return true;
    return false;
  }
  // A two-column point file of `rows` rows.
  std::string PointFile(const std::string& path, int rows) {
    std::string text;
    const double pts[][2] = {{0, 0}, {1, 1}, {2, 1.5}, {4, 2}, {5, 2.2}};
    for (int i = 0; i < rows; ++i) text += std::to_string(pts[i][0]) + " " + std::to_string(pts[i][1]) + "\n";
    test::WriteAll(path, text);
    return path;
  }
};

TEST_F(SegmentToolsTest, OneToolIsArmedAtATimeAndTheClickEndsIt) {
  ThreeSegments();
  CLineEditWnd* e = OpenOnLine(0);
  const auto& st = e->state();
  ASSERT_TRUE(e->UserCommand(EditCmd::Split));
  EXPECT_TRUE(st.toolFlags[Tool::PickSegment] && st.toolFlags[Tool::Split]);
  EXPECT_TRUE(e->Ui().IsButtonPressed(EditCmd::Split));
  // Filed points takes the pick over; it has no button to show pressed.
  ASSERT_TRUE(e->UserCommand(EditCmd::Filed));
  EXPECT_EQ(ArmedCount(e), 2);
  EXPECT_TRUE(st.toolFlags[Tool::PickSegment] && st.toolFlags[Tool::Filed]);
  EXPECT_FALSE(AnyButtonPressed(e));
  // Its click loads points into the segment under the cursor, and splits nothing.
  script.File(PointFile(dir / "PTS.DAT", 4));
  Click(e, PixelAt(50, -12));
  const Moldline& bw = data.parts[0].lines[0];
  ASSERT_EQ(bw.count(), 3);
  EXPECT_TRUE(bw.segments[1].IsFiled());
  EXPECT_EQ(ArmedCount(e), 0);
  // Split armed: the move highlights the segment, the click splits it, the
  // release disarms the tool and no button stays pressed.
  ASSERT_TRUE(e->UserCommand(EditCmd::Split));
  e->InputMouse(FrameWindow::kMove, 0, PixelAt(85, -11));
  EXPECT_EQ(st.litSeg, 2);
  e->InputMouse(FrameWindow::kLDown, MK_LBUTTON, PixelAt(85, -11));
  EXPECT_EQ(bw.count(), 4);
  EXPECT_EQ(bw.segments[2].aftEnd.x, 85.0);
  e->InputMouse(FrameWindow::kLUp, 0, PixelAt(85, -11));
  EXPECT_EQ(ArmedCount(e), 0);
  EXPECT_FALSE(AnyButtonPressed(e));
  // Esc disarms too; every Segment, Corner and Tangent item is there.
  ASSERT_TRUE(e->UserCommand(EditCmd::Split));
  e->InputChar(27);
  EXPECT_EQ(ArmedCount(e), 0);
  for (int id : {EditCmd::Curvature, EditCmd::CornerDrag, EditCmd::CornerAlign, EditCmd::TangentDrag, EditCmd::Rock,
                 EditCmd::Pivot, EditCmd::Slide, EditCmd::TangentAlign, EditCmd::LineDrag})
    EXPECT_TRUE(e->Ui().IsMenuItemEnabled(id)) << id;
}

TEST_F(SegmentToolsTest, FiledPointsNeedFourRowsAndCanBeUndone) {
  Body& b = data.parts[0];
  b.lines[2].copyOf = 0;  // TW copies BW
  CLineEditWnd* e = OpenOnLine(0);
  // Three rows are refused and leave the line alone.
  script.File(PointFile(dir / "THREE.DAT", 3));
  script.Message(MsgResult::Ok);
  ASSERT_TRUE(e->UserCommand(EditCmd::Filed));
  EXPECT_FALSE(b.lines[0].segments[0].IsFiled());
  EXPECT_EQ(b.lines[0].segments[0].aftEnd.y, -10.0);
  // Four rows: the points start at the fore end (0, -10) and scale by
  // 100 / 4, so the last one, and the aft end, is (100, -10 + 2 x 25).
  script.File(PointFile(dir / "FOUR.DAT", 4));
  ASSERT_TRUE(e->UserCommand(EditCmd::Filed));
  const Segment& s = b.lines[0].segments[0];
  ASSERT_EQ(s.filedCount(), 4);
  EXPECT_DOUBLE_EQ(s.aftEnd.x, 100.0);
  EXPECT_DOUBLE_EQ(s.aftEnd.y, 40.0);
  EXPECT_DOUBLE_EQ(s.filedPoints[2].y, -10 + 1.5 * 25);
  EXPECT_FALSE(s.filedMirrored);
  EXPECT_EQ(b.lines[0].copyOf, OwnSegments);
  EXPECT_TRUE(b.lines[2].segments[0].IsFiled());  // the copy follows
  // Undo gives back the line as before the points, and its copy.
  ASSERT_TRUE(e->UserCommand(EditCmd::UndoLast));
  EXPECT_FALSE(b.lines[0].segments[0].IsFiled());
  EXPECT_EQ(b.lines[0].segments[0].aftEnd.y, -10.0);
  EXPECT_FALSE(b.lines[2].segments[0].IsFiled());
  EXPECT_EQ(b.lines[2].segments[0].aftEnd.y, -10.0);
}

TEST_F(SegmentToolsTest, ATemplateLeavesTheLineAsItWas) {
  ThreeSegments();
  data.parts[0].lines[0].segments[1].k = 0.6;
  data.parts[0].lines[0].segments[1].corner = {50, -14};
  data.parts[0].lines[0].segments[1].straight = false;
  const Moldline before = data.parts[0].lines[0];
  CLineEditWnd* e = OpenOnLine(0);
  ASSERT_TRUE(e->UserCommand(EditCmd::Template));
  script.File(PointFile(dir / "PTS.DAT", 5));
  Click(e, PixelAt(50, -12));
  EXPECT_TRUE(SameSegments(data.parts[0].lines[0], before));
  ASSERT_EQ(e->state().templatePts.size(), 5u);
  EXPECT_EQ(e->state().templatePts.back().x, 70.0);  // fitted over the segment
}

TEST_F(SegmentToolsTest, OneSegmentCornerCommandsActAtOnceAndUndo) {
  Body& b = data.parts[0];
  CLineEditWnd* e = OpenOnLine(0);  // BW: -10 from FS 0 to 100
  ASSERT_TRUE(e->UserCommand(EditCmd::CornerAdd));
  const Segment& s = b.lines[0].segments[0];
  EXPECT_EQ(s.corner.x, 50.0);
  EXPECT_EQ(s.corner.y, 0.0);  // -10 + 100 / 10
  EXPECT_EQ(s.k, 0.75);
  EXPECT_EQ(ArmedCount(e), 0);
  script.Message(MsgResult::Ok, "This segment already has a corner");
  ASSERT_TRUE(e->UserCommand(EditCmd::CornerAdd));
  ASSERT_TRUE(e->UserCommand(EditCmd::CornerRemove));
  EXPECT_EQ(b.lines[0].segments[0].k, 0.0);
  ASSERT_TRUE(e->UserCommand(EditCmd::UndoLast));  // back to the corner
  EXPECT_EQ(b.lines[0].segments[0].k, 0.75);
  script.Message(MsgResult::Ok, "Only one segment in line");
  ASSERT_TRUE(e->UserCommand(EditCmd::Delete));
  EXPECT_EQ(ArmedCount(e), 0);
}

// Undo last after Copy to restores the target only until something else
// refills the undo copy; a click that changes nothing leaves it.
TEST_F(SegmentToolsTest, UndoAfterCopyToFollowsTheLastRefillOfTheUndoCopy) {
  Body& b = data.parts[0];
  // Copy to, then a one-segment Split: Undo takes the split back.
  CLineEditWnd* e = OpenOnLine(0);
  script.Dialog("PICKML").Select(PickList, 2).Ok();
  ASSERT_TRUE(e->UserCommand(EditCmd::CopyTo));
  ASSERT_TRUE(e->UserCommand(EditCmd::Split));
  ASSERT_EQ(b.lines[0].count(), 2);
  ASSERT_TRUE(e->UserCommand(EditCmd::UndoLast));
  EXPECT_EQ(b.lines[0].count(), 1);
  EXPECT_EQ(ValueOf(b, 2), -10.0);  // TW keeps the copy
  // Copy to, then a click with no tool: Undo still gives the target back.
  script.Dialog("PICKML").Select(PickList, 1).Ok();
  ASSERT_TRUE(e->UserCommand(EditCmd::CopyTo));
  EXPECT_EQ(ValueOf(b, 1), -10.0);
  Click(e, PixelAt(50, -10));
  ASSERT_TRUE(e->UserCommand(EditCmd::UndoLast));
  EXPECT_EQ(ValueOf(b, 1), 0.0);
  EXPECT_EQ(b.lines[0].count(), 1);
}

TEST_F(SegmentToolsTest, AlignCornerAsksWhichEndsAndRefusesStraightAndFiledSegments) {
  // y = x / 2 up to FS 40, a conic to FS 60, y = 50 - x / 2 after it: the
  // neighbours' extensions cross at (50, 25).
  Body& b = data.parts[0];
  b.lines[0].segments = {Line2({0, 0}, {40, 20}), testing::Flat(20, 40, 60), Line2({60, 20}, {100, 0})};
  Segment& conic = b.lines[0].segments[1];
  conic.straight = conic.linear = false;
  conic.corner = {50, 22};
  conic.k = 0.7;
  CLineEditWnd* e = OpenOnLine(0);
  const Segment& mid = b.lines[0].segments[1];
  // Neither end: nothing changes, and the choice is kept.
  ASSERT_TRUE(e->UserCommand(EditCmd::CornerAlign));
  script.Dialog("CORALIGN").Check(100, false).Check(102, false).Ok();
  Click(e, PixelAt(50, 21));
  EXPECT_EQ(mid.corner.x, 50.0);
  EXPECT_EQ(mid.corner.y, 22.0);
  EXPECT_EQ(e->state().cornerAlignChoice, AlignChoice::Neither);
  ASSERT_TRUE(e->UserCommand(EditCmd::CornerAlign));
  script.Dialog("CORALIGN").Check(100, true).Check(102, true).Ok();
  Click(e, PixelAt(50, 21));
  EXPECT_NEAR(mid.corner.x, 50.0, 1e-9);
  EXPECT_NEAR(mid.corner.y, 25.0, 1e-9);
  EXPECT_EQ(ArmedCount(e), 0);
  ASSERT_TRUE(e->UserCommand(EditCmd::UndoLast));
  EXPECT_EQ(mid.corner.y, 22.0);
  // Refusals, the tool cleared after each.
  b.lines[0].segments[2].filedPoints = {{60, 20}, {70, 15}, {90, 5}, {100, 0}};
  const struct {
    double fs;
    const char* message;
  } refusals[] = {{20, "Unable: straight segment"}, {80, "Unable: segment consists of filed points"}};
  for (const auto& r : refusals) {
    ASSERT_TRUE(e->UserCommand(EditCmd::CornerAlign));
    script.Message(MsgResult::Ok, r.message);
    Click(e, PixelAt(r.fs, 10));
    EXPECT_EQ(ArmedCount(e), 0);
  }
  EXPECT_TRUE(script.Empty());
}

TEST_F(SegmentToolsTest, DeleteConfinesTheCursorToTheSelectedLine) {
  // TW is shorter than BW (line 0): FS 20 to 80 in two segments.
  Body& b = data.parts[0];
  b.lines[2].segments = {testing::Flat(10, 20, 50), testing::Flat(10, 50, 80)};
  CLineEditWnd* e = OpenOnLine(2);
  ASSERT_TRUE(e->UserCommand(EditCmd::Delete));
  ASSERT_TRUE(Peer(e).CursorClipped());
  const IRect clip = Peer(e).CursorClip();
  const double pixel = View().area.worldPerPixelX;
  EXPECT_NEAR(PixelToWorld({clip.left, 0}).x, 20.0, pixel);
  EXPECT_NEAR(PixelToWorld({clip.right - 1, 0}).x, 80.0, pixel);
  EXPECT_EQ(clip.top, 0);
  EXPECT_EQ(clip.bottom, e->Ui().ClientSize().cy);
  // The first segment goes; the line keeps its fore end, the cursor is free.
  Click(e, PixelAt(30, 10));
  ASSERT_EQ(b.lines[2].count(), 1);
  EXPECT_EQ(b.lines[2].segments[0].foreEnd.x, 20.0);
  EXPECT_EQ(b.lines[2].segments[0].aftEnd.x, 80.0);
  EXPECT_FALSE(Peer(e).CursorClipped());
}

// The filed point list is asked for in an open dialog of its own title,
// listing every file first, with no default extension.
TEST_F(SegmentToolsTest, TheFiledPointListDialogSaysWhatItAsksFor) {
  data.bodyNames[0] = "tube";
  CLineEditWnd* e = OpenOnLine(0);
  script.File(PointFile(dir / "PTS.DAT", 4));
  ASSERT_TRUE(e->UserCommand(EditCmd::Filed));
  const FileDialogRequest& req = Headless().LastFileRequest();
  EXPECT_EQ(req.title, "Filed point list for segment");
  EXPECT_TRUE(req.open);
  EXPECT_EQ(req.defExt, "");
  EXPECT_EQ(req.filter.rfind("All files (*.*)|*.*|", 0), 0u) << req.filter;
}

// A filed point file chosen outside the .LFT directory travels with the
// body: Save copies it there, so the body reads back.
TEST_F(SegmentToolsTest, SaveCopiesFiledPointFilesBesideTheBody) {
  test::TestDir out;
  dirs.current.output = out.path();
  data.bodyNames[0] = "tube";
  CLineEditWnd* e = OpenOnLine(0);
  script.File(PointFile(out / "PTS.DAT", 4));
  ASSERT_TRUE(e->UserCommand(EditCmd::Filed));
  ASSERT_TRUE(e->UserCommand(EditCmd::Save));
  EXPECT_EQ(test::ReadAll(dir / "PTS.DAT"), test::ReadAll(out / "PTS.DAT"));
  Body back;
  ASSERT_EQ(ReadLft(dir / "TUBE.LFT", back, dirs), 1);
  ASSERT_EQ(back.lines[0].segments[0].filedCount(), 4);
  EXPECT_DOUBLE_EQ(back.lines[0].segments[0].aftEnd.y, 40.0);
}

TEST_F(SegmentToolsTest, NoToReplacingAnotherPointFileEndsTheSave) {
  test::TestDir out;
  dirs.current.output = out.path();
  data.bodyNames[0] = "tube";
  test::WriteAll(dir / "PTS.DAT", "0 0\n1 5\n2 5\n3 0\n");
  CLineEditWnd* e = OpenOnLine(0);
  script.File(PointFile(out / "PTS.DAT", 4));
  ASSERT_TRUE(e->UserCommand(EditCmd::Filed));
  script.Message(MsgResult::No, "PTS.DAT exists. Overwrite?");
  ASSERT_TRUE(e->UserCommand(EditCmd::Save));
  EXPECT_TRUE(fs::Resolve(dir / "TUBE.LFT").empty());
  EXPECT_EQ(test::ReadAll(dir / "PTS.DAT"), "0 0\n1 5\n2 5\n3 0\n");
  EXPECT_FALSE(dataSaved);
}

TEST_F(SegmentToolsTest, TwoPointFilesOfOneNameEndTheSave) {
  test::TestDir one, two;
  data.bodyNames[0] = "tube";
  ThreeSegments();
  CLineEditWnd* e = OpenOnLine(0);
  const struct {
    const test::TestDir& from;
    int rows;
    double fs;
  } picks[] = {{one, 4, 15}, {two, 5, 85}};
  for (const auto& p : picks) {
    ASSERT_TRUE(e->UserCommand(EditCmd::Filed));
    script.File(PointFile(p.from / "PTS.DAT", p.rows));
    Click(e, PixelAt(p.fs, -11));
  }
  ASSERT_TRUE(data.parts[0].lines[0].segments[0].IsFiled() && data.parts[0].lines[0].segments[2].IsFiled());
  script.Message(MsgResult::Ok, "Two filed point files are named PTS.DAT");
  ASSERT_TRUE(e->UserCommand(EditCmd::Save));
  EXPECT_TRUE(fs::Resolve(dir / "TUBE.LFT").empty());
  EXPECT_TRUE(fs::Resolve(dir / "PTS.DAT").empty());
}

TEST_F(SegmentToolsTest, AMirroredCopyOfAFiledSegmentReadsBackMirrored) {
  Body& b = data.parts[0];
  data.bodyNames[0] = "tube";
  test::WriteAll(dir / "PTS.DAT", "0 0\n10 1\n20 3\n50 4\n");
  // TW: points over FS 0 to 50, then straight on.
  b.lines[2].segments = {testing::Flat(10, 0, 50), testing::Flat(10, 50, 100)};
  ASSERT_EQ(ReadFiledPoints(dir / "PTS.DAT", b, 2, 0, true, false), 4);
  b.lines[2].segments[0].straight = true;
  b.lines[2].segments[0].aftEnd = b.lines[2].segments[0].filedPoints.back();
  b.lines[2].segments[1].foreEnd = b.lines[2].segments[0].aftEnd;
  CLineEditWnd* e = OpenOnLine(2);
  script.Dialog("PICKML").Select(PickList, 0).Ok();  // BW, a lower line
  ASSERT_TRUE(e->UserCommand(EditCmd::CopyMirrored));
  EXPECT_EQ(b.lines[0].copyOf, OwnSegments);
  ASSERT_TRUE(e->UserCommand(EditCmd::Save));
  EXPECT_NE(test::ReadAll(fs::Resolve(dir / "TUBE.LFT")).find("F -PTS.DAT"), std::string::npos);
  Body back;
  ASSERT_EQ(ReadLft(dir / "TUBE.LFT", back, dirs), 1);
  const Segment& m = back.lines[0].segments[0];
  ASSERT_EQ(m.filedCount(), 4);
  EXPECT_TRUE(m.filedMirrored);
  // The values of TW's points, negated: 10 + 3 at FS 20.
  EXPECT_DOUBLE_EQ(m.filedPoints[2].x, 20.0);
  EXPECT_DOUBLE_EQ(m.filedPoints[2].y, -13.0);
  EXPECT_DOUBLE_EQ(back.lines[0].segments[1].foreEnd.y, -14.0);
}

TEST_F(StarLineTest, ARefusedStarSLeavesABodyThatReadsBack) {
  Body& b = data.parts[0];
  data.bodyNames[0] = "tube";
  b.lines[9].copyOf = 4;  // K2 "=K1"
  CLineEditWnd* e = OpenOnLine(2);  // C1B
  script.Message(MsgResult::Ok, "Cannot interpolate K1: K2 is a copy of it");
  ASSERT_TRUE(e->UserCommand(EditCmd::StarS));
  for (int i = 0; i < b.lineCount(); ++i) EXPECT_TRUE(b.lines[i].IsDefined()) << i;
  ASSERT_TRUE(e->UserCommand(EditCmd::Save));
  EXPECT_NE(test::ReadAll(fs::Resolve(dir / "TUBE.LFT")).find("=K1"), std::string::npos);
  Body back;
  ASSERT_EQ(ReadLft(dir / "TUBE.LFT", back, dirs), 1);
  EXPECT_EQ(back.lineCount(), b.lineCount());
}

// The demo fuselage's TK is written "=BK": it follows an edit of BK and
// the Undo of it.
TEST_F(SegmentToolsTest, TheDemoFuselagesTkFollowsBkThroughAnEditAndItsUndo) {
  Body fuselage;
  ASSERT_EQ(ReadLft(std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/FUSELAGE.LFT", fuselage, DirSettings{}), 1);
  ASSERT_EQ(fuselage.lines[5].copyOf, 4);
  data = SetOf({fuselage});
  data.bodyNames[0] = dir / "fuselage.lft";
  data.perLine.assign(9, 0);
  records.c(ConstSlot::RangeAft) = records.c(ConstSlot::Stop) = 300;
  Body& b = data.parts[0];
  CLineEditWnd* e = OpenOnLine(4);  // BK, one straight segment
  ASSERT_TRUE(e->UserCommand(EditCmd::CornerAdd));
  EXPECT_EQ(b.lines[5].segments[0].k, 0.75);
  EXPECT_DOUBLE_EQ(b.lines[5].segments[0].corner.y, 0.7071 + 0.1);  // a K-factor line
  ASSERT_TRUE(e->UserCommand(EditCmd::UndoLast));
  EXPECT_EQ(b.lines[5].segments[0].k, 0.0);
  EXPECT_EQ(b.lines[5].copyOf, 4);
}

// ------------------------------------------------------- the Display menu

// Polylines drawn in XOR with the pen of a pen-table colour.
int XorPolylines(const std::string& drawing, int colour) {
  const Rgb c = LineColorOf(colour);
  const std::string pen = "pen " + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
  std::istringstream in(drawing);
  bool match = false, xorMode = false;
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("pen ", 0) == 0) match = line.rfind(pen, 0) == 0;
    if (line.rfind("rop ", 0) == 0) xorMode = line == "rop xor";
    if (line.rfind("polyline", 0) == 0 && match && xorMode) ++count;
  }
  return count;
}

using DisplayMenuTest = SegmentToolsTest;

TEST_F(DisplayMenuTest, MoozStretchYAndResetWorkOnTheViewAndTheHomeView) {
  CLineEditWnd* e = OpenOnLine(0);
  const ViewBox home = e->state().homeView, area = View().area.Box();
  const double width = area[3] - area[2], height = area[0] - area[1];
  ASSERT_TRUE(e->UserCommand(EditCmd::Mooz));
  ASSERT_TRUE(e->UserCommand(EditCmd::Mooz));
  ViewBox now = View().area.Box();
  EXPECT_NEAR(now[3] - now[2], 4 * width, 1e-9 * width);
  EXPECT_NEAR(now[0] - now[1], 4 * height, 1e-9 * height);
  EXPECT_NEAR((now[3] + now[2]) / 2, (area[3] + area[2]) / 2, 1e-9 * width);
  EXPECT_NEAR((now[0] + now[1]) / 2, (area[0] + area[1]) / 2, 1e-9 * height);
  EXPECT_EQ(e->state().homeView, home);  // zooming out leaves the home view
  // Stretch Y halves the zoomed-out height about its middle over the home
  // view's x range.
  ASSERT_TRUE(e->UserCommand(EditCmd::StretchY));
  const ViewBox& stretched = e->state().homeView;
  EXPECT_NEAR(stretched[0] - stretched[1], 2 * height, 1e-9 * height);
  EXPECT_NEAR((stretched[0] + stretched[1]) / 2, (area[0] + area[1]) / 2, 1e-9 * height);
  EXPECT_EQ(stretched[2], home[2]);
  EXPECT_EQ(stretched[3], home[3]);
  // Reset fits the line again.
  ASSERT_TRUE(e->UserCommand(EditCmd::Reset));
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(e->state().homeView[i], home[i], 1e-9 * width);
}

TEST_F(DisplayMenuTest, RadiiOnAndOffTwiceLeavesThePictureAsItWas) {
  CLineEditWnd* e = OpenOnLine(0);
  const std::string before = DrawingText(*e->Ui().Drawing());
  ASSERT_TRUE(e->UserCommand(EditCmd::Radii));
  EXPECT_EQ(e->state().showRadii, static_cast<int>(e->state().sampleX.size()));
  EXPECT_EQ(XorPolylines(DrawingText(*e->Ui().Drawing()), 9), 1);
  // The plot stays over a redraw, and goes with the second switch.
  e->RedrawEditor();
  EXPECT_EQ(XorPolylines(DrawingText(*e->Ui().Drawing()), 9), 1);
  ASSERT_TRUE(e->UserCommand(EditCmd::Radii));
  EXPECT_EQ(e->state().showRadii, 0);
  EXPECT_EQ(DrawingText(*e->Ui().Drawing()), before);
}

TEST_F(DisplayMenuTest, SectionAsksForTheStationAndCancelLeavesItOff) {
  CLineEditWnd* e = OpenOnLine(0);
  const std::string before = DrawingText(*e->Ui().Drawing());
  script.Dialog("GETDBL").Cancel();
  ASSERT_TRUE(e->UserCommand(EditCmd::Section));
  EXPECT_EQ(e->state().showSection, 0);
  EXPECT_EQ(DrawingText(*e->Ui().Drawing()), before);
  script.Dialog("GETDBL").Text(100, "50").Ok();
  ASSERT_TRUE(e->UserCommand(EditCmd::Section));
  EXPECT_EQ(records.c(ConstSlot::Fs), 50.0);
  EXPECT_GT(e->state().showSection, 2);
  EXPECT_EQ(e->state().showSection, static_cast<int>(e->state().sectionPts.size()));
  // The fixture's section: BW -10, TW 10, half-breadth 10 on WL 0.
  const ViewBox& box = e->state().sectionBox;
  EXPECT_NEAR(box[0], 10, 1e-6);
  EXPECT_NEAR(box[1], -10, 1e-6);
  EXPECT_NEAR(box[2], -10, 1e-6);
  EXPECT_NEAR(box[3], 10, 1e-6);
  EXPECT_EQ(XorPolylines(DrawingText(*e->Ui().Drawing()), 10), 1);
  ASSERT_TRUE(e->UserCommand(EditCmd::Section));
  EXPECT_EQ(e->state().showSection, 0);
  EXPECT_EQ(DrawingText(*e->Ui().Drawing()), before);
}

TEST_F(DisplayMenuTest, HideLinesHidesTheHighlightedLinesAndCancelShowsAll) {
  CLineEditWnd* e = OpenOnLine(2);  // TW: BW, WW, MB, BK, TK, POS listed
  const auto& hidden = e->state().hiddenLines;
  script.Dialog("HIDEML").SelectMany(101, {0, 2}).Ok();
  ASSERT_TRUE(e->UserCommand(EditCmd::HideLines));
  EXPECT_EQ(hidden, (std::vector<int>{0, 3}));
  script.Dialog("HIDEML").Click(102).Ok();
  ASSERT_TRUE(e->UserCommand(EditCmd::HideLines));
  EXPECT_EQ(hidden, (std::vector<int>{0, 1, 3, 4, 5, 6}));
  script.Dialog("HIDEML").Click(102).Click(103).Ok();
  ASSERT_TRUE(e->UserCommand(EditCmd::HideLines));
  EXPECT_TRUE(hidden.empty());
  script.Dialog("HIDEML").SelectMany(101, {1}).Ok();
  ASSERT_TRUE(e->UserCommand(EditCmd::HideLines));
  script.Dialog("HIDEML").Cancel();
  ASSERT_TRUE(e->UserCommand(EditCmd::HideLines));
  EXPECT_TRUE(hidden.empty());
}

TEST_F(DisplayMenuTest, PlanformOnOffSwitchesThePlanformInWingMode) {
  TwoBreakWing(0, 60);
  script.Dialog("PICKML").Select(PickList, WingLine::Chord).Ok();
  CommandContext c = Context();
  EditWingLinesCommand(c);
  CLineEditWnd* e = OpenEditor();
  ASSERT_NE(e, nullptr);
  const auto drawing = [e] { return DrawingText(*e->Ui().Drawing()); };
  EXPECT_EQ(XorPolylines(drawing(), 15), 1);  // the axis
  const Body before = e->state().wingLines;
  ASSERT_TRUE(e->UserCommand(EditCmd::Section));
  EXPECT_FALSE(e->state().planformShown);
  EXPECT_EQ(XorPolylines(drawing(), 15), 0);
  ASSERT_TRUE(e->UserCommand(EditCmd::Section));
  EXPECT_EQ(XorPolylines(drawing(), 15), 1);
  EXPECT_EQ(e->state().wingLines.lines.size(), before.lines.size());
  // The lines off the planform show none.
  for (int line : {WingLine::Incidence, WingLine::Airfoil, WingLine::Thickness}) {
    SCOPED_TRACE(line);
    script.Dialog("PICKML").Select(PickList, line).Ok();
    ASSERT_TRUE(e->UserCommand(EditCmd::SelectLine));
    ASSERT_EQ(e->state().selLine, line);
    EXPECT_EQ(XorPolylines(drawing(), 15), 0);
  }
}

TEST_F(DisplayMenuTest, TheUnderlayDialogStartsInTheOutputDirectoryThenOnTheLastFile) {
  CLineEditWnd* e = OpenOnLine(0);
  const std::string file = dir / "UNDER.SCR";
  test::WriteAll(file, "10 -5\n90 -5\n");
  script.File(file);
  ASSERT_TRUE(e->UserCommand(EditCmd::Underlayer));
  EXPECT_EQ(Headless().LastFileRequest().startDir + Headless().LastFileRequest().startName, dir.path() + "*.*");
  EXPECT_TRUE(e->state().showUnderlay);
  EXPECT_EQ(fs::UpperName(e->state().underlayFile), fs::UpperName(file));
  script.FileCancel();
  ASSERT_TRUE(e->UserCommand(EditCmd::Underlayer));
  EXPECT_EQ(fs::UpperName(Headless().LastFileRequest().startDir + Headless().LastFileRequest().startName),
            fs::UpperName(file));
  EXPECT_TRUE(e->state().showUnderlay);  // Cancel keeps the underlay
}

TEST_F(DisplayMenuTest, PrintScreenPutsThePictureOnThePageOfTheJobScreen) {
  CLineEditWnd* e = OpenOnLine(0);
  const std::string window = DrawingText(*e->Ui().Drawing());
  script.Print();
  ASSERT_TRUE(e->UserCommand(EditCmd::PrintScreen));
  const std::string page = DrawingText(*Headless().printRecord);
  EXPECT_NE(page.find("startdoc \"Screen\""), std::string::npos);
  EXPECT_NE(page.find("polyline"), std::string::npos);
  EXPECT_EQ(DrawingText(*e->Ui().Drawing()), window);
  // Cancel prints nothing.
  Headless().printRecord->clear();
  script.Print(false);
  ASSERT_TRUE(e->UserCommand(EditCmd::PrintScreen));
  EXPECT_EQ(DrawingText(*Headless().printRecord), "");
}

TEST_F(DisplayMenuTest, TheZoomRectangleSetsTheViewAndEscKeepsIt) {
  CLineEditWnd* e = OpenOnLine(0);
  const ViewBox area = View().area.Box();
  ASSERT_TRUE(e->UserCommand(EditCmd::Zoom));
  e->InputMouse(FrameWindow::kMove, 0, PixelAt(20, -5));
  e->InputMouse(FrameWindow::kLDown, MK_LBUTTON, PixelAt(20, -5));
  e->InputMouse(FrameWindow::kMove, MK_LBUTTON, PixelAt(60, -8));
  EXPECT_TRUE(e->state().zoomBoxActive);
  e->InputChar(27);
  EXPECT_FALSE(e->state().zoomBoxActive);
  e->InputMouse(FrameWindow::kLUp, 0, PixelAt(60, -8));
  EXPECT_EQ(View().area.Box(), area);
  ASSERT_TRUE(e->UserCommand(EditCmd::Zoom));
  const IPoint a = PixelAt(20, -5), b = PixelAt(60, -8);
  const double tolX = 2 * View().area.worldPerPixelX, tolY = 2 * View().area.worldPerPixelY;
  e->InputMouse(FrameWindow::kMove, 0, a);
  e->InputMouse(FrameWindow::kLDown, MK_LBUTTON, a);
  e->InputMouse(FrameWindow::kMove, MK_LBUTTON, b);
  e->InputMouse(FrameWindow::kLUp, 0, b);
  const ViewBox& home = e->state().homeView;
  EXPECT_NEAR(home[0], -5, tolY);
  EXPECT_NEAR(home[1], -8, tolY);
  EXPECT_NEAR(home[2], 20, tolX);
  EXPECT_NEAR(home[3], 60, tolX);
  const ViewBox now = View().area.Box();
  EXPECT_LE(now[2], home[2] + 1e-9);
  EXPECT_GE(now[3], home[3] - 1e-9);
}

// ------------------------------------------------------------ the live drags

class DragTest : public SegmentToolsTest {
 protected:
  // BW as two conics meeting at FS 40 (the tangent there of slope 0.1 on
  // both sides), or three meeting at 40 and 70.
  void TwoConics() {
    data.parts[0].lines[0].segments = {ConicSegment({0, -10}, {20, -14}, {40, -12}, 0.6),
                                       ConicSegment({40, -12}, {60, -10}, {100, -10}, 0.6)};
  }
  void ThreeConics() {
    data.parts[0].lines[0].segments = {ConicSegment({0, -10}, {20, -14}, {40, -12}, 0.6),
                                       ConicSegment({40, -12}, {55, -10.5}, {70, -11}, 0.6),
                                       ConicSegment({70, -11}, {85, -11.5}, {100, -10}, 0.6)};
  }
  // Press at one point, move to another and release.
  static void Drag(CLineEditWnd* e, IPoint from, IPoint to) {
    e->InputMouse(FrameWindow::kMove, 0, from);
    e->InputMouse(FrameWindow::kLDown, MK_LBUTTON, from);
    e->InputMouse(FrameWindow::kMove, MK_LBUTTON, to);
    e->InputMouse(FrameWindow::kLUp, 0, to);
  }
  std::string Drawing(CLineEditWnd* e) { return DrawingText(*e->Ui().Drawing()); }
  const Moldline& Bw() { return data.parts[0].lines[0]; }
};

TEST_F(DragTest, TangentDragFollowsTheMouseAndIsConfirmedCancelledOrRefused) {
  TwoConics();
  CLineEditWnd* e = OpenOnLine(0);
  const Moldline before = Bw();
  const std::string picture = Drawing(e);
  // The pick lights the joint nearest the cursor.
  ASSERT_TRUE(e->UserCommand(EditCmd::TangentDrag));
  e->InputMouse(FrameWindow::kMove, 0, PixelAt(38, -12));
  EXPECT_EQ(e->state().litJoint, 1);
  e->InputMouse(FrameWindow::kLDown, MK_LBUTTON, PixelAt(38, -12));
  EXPECT_TRUE(e->state().dragFlags[Drag::Joint]);
  e->InputMouse(FrameWindow::kMove, MK_LBUTTON, PixelAt(50, -8));
  EXPECT_EQ(Bw().segments[0].aftEnd.x, 40.0);  // only the working copy moves
  // Cancel: nothing written, the picture as before.
  script.Dialog("GETCOOR2").Cancel();
  e->InputMouse(FrameWindow::kLUp, 0, PixelAt(50, -8));
  EXPECT_TRUE(SameSegments(Bw(), before));
  EXPECT_EQ(Drawing(e), picture);
  // OK writes the point the dialog gives into both segments.
  ASSERT_TRUE(e->UserCommand(EditCmd::TangentDrag));
  script.Dialog("GETCOOR2").Text(102, "45").Text(103, "-11").Ok();
  Drag(e, PixelAt(40, -12), PixelAt(50, -8));
  EXPECT_EQ(Bw().segments[0].aftEnd.x, 45.0);
  EXPECT_EQ(Bw().segments[0].aftEnd.y, -11.0);
  EXPECT_EQ(Bw().segments[1].foreEnd.x, 45.0);
  EXPECT_EQ(Bw().segments[1].foreEnd.y, -11.0);
  // Undo last gives the line before the drag back.
  ASSERT_TRUE(e->UserCommand(EditCmd::UndoLast));
  EXPECT_TRUE(SameSegments(Bw(), before));
  // A joint typed past its neighbour is refused, the line as it was.
  ASSERT_TRUE(e->UserCommand(EditCmd::TangentDrag));
  script.Dialog("GETCOOR2").Text(102, "120").Ok();
  script.Message(MsgResult::Ok, "Joint cannot pass its neighbouring joint");
  Drag(e, PixelAt(40, -12), PixelAt(50, -8));
  EXPECT_TRUE(SameSegments(Bw(), before));
  // The fore end keeps its FS; its value follows the mouse.
  ASSERT_TRUE(e->UserCommand(EditCmd::TangentDrag));
  script.Dialog("GETCOOR2").ExpectText(102, "0.0000").Ok();
  Drag(e, PixelAt(0, -10), PixelAt(6, -8));
  EXPECT_EQ(Bw().segments[0].foreEnd.x, 0.0);
  EXPECT_NEAR(Bw().segments[0].foreEnd.y, -8, 2 * View().area.worldPerPixelY);
  EXPECT_TRUE(script.Empty());
}

TEST_F(DragTest, CurvatureIsConfirmedInGetcurvAndAKOutsideZeroToOneIsRefused) {
  TwoConics();
  CLineEditWnd* e = OpenOnLine(0);
  const std::string picture = Drawing(e);
  const struct {
    const char* typed;
    bool ok;
    const char* message;
    double k;
  } cases[] = {
      {"1.5", true, "K factor 1.5 outside 0 to 1", 0.6},
      {"-0.2", true, "K factor -0.2 outside 0 to 1", 0.6},
      {"0.8", false, "", 0.6},  // Cancel puts the K factor back
      {"0.8", true, "", 0.8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(e->UserCommand(EditCmd::Curvature));
    if (c.ok)
      script.Dialog("GETCURV").Text(100, c.typed).Ok();
    else
      script.Dialog("GETCURV").Cancel();
    if (*c.message) script.Message(MsgResult::Ok, c.message);
    Drag(e, PixelAt(20, -12), PixelAt(20, -13));
    EXPECT_EQ(Bw().segments[0].k, c.k);
    EXPECT_EQ(Bw().segments[1].k, 0.6);
    if (c.k == 0.6) {
      EXPECT_EQ(Drawing(e), picture);
    }
  }
  EXPECT_TRUE(script.Empty());
}

TEST_F(DragTest, LineDragKeepsTheDragOnOkAndFollowsTheTypedShiftOrPoint) {
  Body& b = data.parts[0];
  b.lines[2].copyOf = -b.lineCount();  // TW: BW mirrored
  CLineEditWnd* e = OpenOnLine(0);
  const Moldline before = Bw();
  const std::string picture = Drawing(e);
  auto dragTo = [&](double value) {
    ASSERT_TRUE(e->UserCommand(EditCmd::LineDrag));
    Drag(e, PixelAt(50, -10), PixelAt(50, value));
  };
  // Esc during the drag: the line and its mirrored copy as before.
  ASSERT_TRUE(e->UserCommand(EditCmd::LineDrag));
  e->InputMouse(FrameWindow::kLDown, MK_LBUTTON, PixelAt(50, -10));
  e->InputMouse(FrameWindow::kMove, MK_LBUTTON, PixelAt(50, -6));
  e->InputChar(27);
  e->InputMouse(FrameWindow::kLUp, 0, PixelAt(50, -6));
  EXPECT_TRUE(SameSegments(Bw(), before));
  EXPECT_EQ(b.lines[2].segments[0].foreEnd.y, 10.0);
  EXPECT_EQ(Drawing(e), picture);
  // Cancel: as before.
  script.Dialog("MOVELINE").Cancel();
  dragTo(-6);
  EXPECT_TRUE(SameSegments(Bw(), before));
  EXPECT_EQ(Drawing(e), picture);
  // OK with nothing changed keeps the line where the mouse left it.
  script.Dialog("MOVELINE").ExpectText(101, "0.0000").Ok();
  dragTo(-6);
  const double dragged = e->state().mouseY;
  EXPECT_NEAR(dragged, -6, 2 * View().area.worldPerPixelY);
  EXPECT_DOUBLE_EQ(Bw().segments[0].foreEnd.y, dragged);
  EXPECT_DOUBLE_EQ(Bw().segments[0].aftEnd.y, dragged);
  EXPECT_DOUBLE_EQ(b.lines[2].segments[0].foreEnd.y, -dragged);  // the mirrored copy follows
  // Move line up/down: the typed shift on top of the drag.
  script.Dialog("MOVELINE").Radio(108).Text(101, "2").Ok();
  dragTo(-4);
  EXPECT_DOUBLE_EQ(Bw().segments[0].foreEnd.y, e->state().mouseY + 2);
  // Match given point: the line passes through (FS, New Y).
  script.Dialog("MOVELINE").Text(106, "30").Text(107, "-3").Ok();
  dragTo(-8);
  double v = 0;
  ASSERT_GE(LineAt(Bw(), 30, v), 0);
  EXPECT_DOUBLE_EQ(v, -3.0);
  EXPECT_TRUE(script.Empty());
}

TEST_F(DragTest, RockRefusesEndsAndAnFsPastTheNeighbouringJoints) {
  ThreeConics();
  CLineEditWnd* e = OpenOnLine(0);
  const Moldline before = Bw();
  // An end of the line.
  ASSERT_TRUE(e->UserCommand(EditCmd::Rock));
  script.Message(MsgResult::Ok, "Cannot rock an end point");
  Click(e, PixelAt(1, -10));
  EXPECT_TRUE(SameSegments(Bw(), before));
  // "Set FS" within the FS range of the constants but past joint 2 at FS 70,
  // then outside that range.
  for (const char* fs : {"80", "-5"}) {
    ASSERT_TRUE(e->UserCommand(EditCmd::Rock));
    script.Dialog("GETDBL").Text(100, fs).Ok();
    script.Message(MsgResult::Ok, "FS out of range");
    Drag(e, PixelAt(40, -12), PixelAt(45, -12));
    EXPECT_TRUE(SameSegments(Bw(), before)) << fs;
  }
  // Within: the joint takes the FS given.
  ASSERT_TRUE(e->UserCommand(EditCmd::Rock));
  script.Dialog("GETDBL").Text(100, "44").Ok();
  Drag(e, PixelAt(40, -12), PixelAt(45, -12));
  EXPECT_EQ(Bw().segments[0].aftEnd.x, 44.0);
  EXPECT_EQ(Bw().segments[1].foreEnd.x, 44.0);
  EXPECT_EQ(Bw().segments[0].aftEnd.y, Bw().segments[1].foreEnd.y);
  // Pivot and slide next to a straight segment are refused.
  data.parts[0].lines[0].segments[2] = StraightSegment({70, -11}, {100, -10});
  for (int id : {EditCmd::Pivot, EditCmd::Slide, EditCmd::Rock}) {
    ASSERT_TRUE(e->UserCommand(id));
    if (id != EditCmd::Rock) script.Message(MsgResult::Ok, "Cannot pivot/slide/rock this tangent");
    if (id == EditCmd::Rock) script.Message(MsgResult::Ok, "Cannot rock an end point");
    Click(e, PixelAt(id == EditCmd::Rock ? 100 : 70, -11));
  }
  EXPECT_TRUE(script.Empty());
}

TEST_F(DragTest, SlideConfirmationKeepsTheSlideOrFollowsTheTypedShiftOrPoint) {
  TwoConics();
  CLineEditWnd* e = OpenOnLine(0);
  const Moldline before = Bw();
  auto slide = [&](double value) {
    ASSERT_TRUE(e->UserCommand(EditCmd::Slide));
    Drag(e, PixelAt(40, -12), PixelAt(40, value));
  };
  // Cancel discards the slide.
  script.Dialog("MOVELINE").Cancel();
  slide(-13);
  EXPECT_TRUE(SameSegments(Bw(), before));
  // OK unchanged: the joint where the mouse left it, the tangent there of
  // slope 0.1 as before.
  script.Dialog("MOVELINE").Ok();
  slide(-13);
  const double y = e->state().mouseY;
  EXPECT_DOUBLE_EQ(Bw().segments[1].foreEnd.y, y);
  EXPECT_DOUBLE_EQ(Bw().segments[0].aftEnd.y, y);
  EXPECT_NEAR(JointTangentY(Bw(), 1, 50), y + 1, 2e-5);  // the slope as differenced along the line
  ASSERT_TRUE(e->UserCommand(EditCmd::UndoLast));
  // Move line up/down: the shift typed on top of the slide.
  script.Dialog("MOVELINE").Radio(108).Text(101, "-0.5").Ok();
  slide(-13);
  EXPECT_NEAR(Bw().segments[1].foreEnd.y, e->state().mouseY - 0.5, 1e-9);
  ASSERT_TRUE(e->UserCommand(EditCmd::UndoLast));
  // Match given point: the tangent passes through it.
  script.Dialog("MOVELINE").Text(106, "60").Text(107, "-13.5").Ok();
  slide(-13);
  EXPECT_NEAR(JointTangentY(Bw(), 1, 60), -13.5, 1e-9);
  EXPECT_NEAR(Bw().segments[1].foreEnd.y, -15.5, 4e-5);
  // A slide that takes a corner beyond its segment's ends is refused.
  const Moldline slid = Bw();
  script.Dialog("MOVELINE").Radio(108).Text(101, "4").Ok();
  script.Message(MsgResult::Ok, "Corner point outside segment ends");
  slide(-13);
  EXPECT_TRUE(SameSegments(Bw(), slid));
  EXPECT_TRUE(script.Empty());
}

TEST_F(DragTest, PivotTurnsTheTangentToTheMouseOrToTheAngleTyped) {
  TwoConics();
  CLineEditWnd* e = OpenOnLine(0);
  const Moldline before = Bw();
  auto pivot = [&] {
    ASSERT_TRUE(e->UserCommand(EditCmd::Pivot));
    Drag(e, PixelAt(40, -12), PixelAt(50, -10));
  };
  script.Dialog("GETANGLE").Cancel();
  pivot();
  EXPECT_TRUE(SameSegments(Bw(), before));
  // OK as shown: the tangent points at the mouse; the joint and the K
  // factors stay.
  script.Dialog("GETANGLE").Ok();
  pivot();
  const double slope = (e->state().mouseY + 12) / (e->state().mouseX - 40);
  EXPECT_NEAR((JointTangentY(Bw(), 1, 50) - JointTangentY(Bw(), 1, 40)) / 10, slope, 1e-9);
  EXPECT_EQ(Bw().segments[1].foreEnd.y, -12.0);
  EXPECT_EQ(Bw().segments[0].k, 0.6);
  EXPECT_EQ(Bw().segments[1].k, 0.6);
  ASSERT_TRUE(e->UserCommand(EditCmd::UndoLast));
  // 45 degrees typed: slope 1 through (40, -12) meets the fore tangent
  // y = -10 - 0.2 x at (35, -17) and the aft tangent y = -10 at (42, -10).
  script.Dialog("GETANGLE").Text(100, "45").Ok();
  pivot();
  EXPECT_NEAR(Bw().segments[0].corner.x, 35, 1e-9);
  EXPECT_NEAR(Bw().segments[0].corner.y, -17, 1e-9);
  EXPECT_NEAR(Bw().segments[1].corner.x, 42, 1e-9);
  EXPECT_NEAR(Bw().segments[1].corner.y, -10, 1e-9);
  EXPECT_TRUE(script.Empty());
}

TEST_F(DragTest, CornerDragIsHeldToItsSegmentAndATypedCornerOutsideIsRefused) {
  TwoConics();
  CLineEditWnd* e = OpenOnLine(0);
  const Moldline before = Bw();
  ASSERT_TRUE(e->UserCommand(EditCmd::CornerDrag));
  script.Dialog("GETCOOR2").ExpectText(102, "40.0000").Ok();
  Drag(e, PixelAt(20, -12), PixelAt(60, -15));  // beyond the aft end: held at FS 40
  EXPECT_EQ(Bw().segments[0].corner.x, 40.0);
  ASSERT_TRUE(e->UserCommand(EditCmd::UndoLast));
  ASSERT_TRUE(e->UserCommand(EditCmd::CornerDrag));
  script.Dialog("GETCOOR2").Text(102, "45").Ok();
  script.Message(MsgResult::Ok, "Corner point outside segment ends");
  Drag(e, PixelAt(20, -12), PixelAt(30, -15));
  EXPECT_TRUE(SameSegments(Bw(), before));
  // A straight segment has no corner to move.
  data.parts[0].lines[0].segments[1] = StraightSegment({40, -12}, {100, -10});
  ASSERT_TRUE(e->UserCommand(EditCmd::CornerDrag));
  script.Message(MsgResult::Ok, "No corner to move");
  Click(e, PixelAt(70, -11));
  EXPECT_TRUE(script.Empty());
}

TEST_F(DragTest, MoveEndBringsEveryLineToTheNewEndKeepsItOnUndoAndIsRefusedPastAJoint) {
  Body& b = data.parts[0];
  b.lines[1].segments[0].foreEnd.y = -10;  // WW starts where BW does
  CLineEditWnd* e = OpenOnLine(0);
  // The warning is shown once a run.
  script.Message(MsgResult::Ok, "Undo will not work for moved ends");
  ASSERT_TRUE(e->UserCommand(EditCmd::MoveEnd));
  if (!script.Empty()) script.Clear();
  script.Dialog("GETCOOR2").Text(102, "-5").Text(103, "-9").Ok();
  Drag(e, PixelAt(0, -10), PixelAt(-5, -9));
  for (int i = 0; i < b.lineCount(); ++i) EXPECT_EQ(b.lines[i].segments[0].foreEnd.x, -5.0) << i;
  EXPECT_EQ(b.lines[0].segments[0].foreEnd.y, -9.0);
  EXPECT_EQ(b.lines[1].segments[0].foreEnd.y, -9.0);  // WW equalled BW's old value
  EXPECT_EQ(b.lines[2].segments[0].foreEnd.y, 10.0);  // TW above: kept
  EXPECT_EQ(b.lines[4].segments[0].foreEnd.y, 0.7);   // BK, a K line: kept
  EXPECT_EQ(records.c(ConstSlot::RangeFore), -5.0);
  EXPECT_EQ(records.c(ConstSlot::Start), -5.0);
  EXPECT_EQ(e->state().sampleX.front().x, -5.0);
  // Undo last takes back no half of it: it says so and every line keeps
  // the new end.
  const Body moved = b;
  script.Message(MsgResult::Ok, "Undo does not work for moved ends: the lines stay as they are");
  ASSERT_TRUE(e->UserCommand(EditCmd::UndoLast));
  EXPECT_TRUE(script.Empty()) << script.Pending();
  for (int i = 0; i < b.lineCount(); ++i) EXPECT_TRUE(SameSegments(b.lines[i], moved.lines[i])) << i;
  // An end moved past the next joint of any line is refused whole.
  ASSERT_TRUE(e->UserCommand(EditCmd::MoveEnd));
  script.Dialog("GETCOOR2").Text(102, "150").Ok();
  script.Message(MsgResult::Ok, "Joint cannot pass its neighbouring joint");
  Drag(e, PixelAt(-5, -9), PixelAt(5, -9));
  for (int i = 0; i < b.lineCount(); ++i) EXPECT_TRUE(SameSegments(b.lines[i], moved.lines[i])) << i;
  EXPECT_EQ(records.c(ConstSlot::RangeFore), -5.0);
  EXPECT_TRUE(script.Empty());
}

TEST_F(DragTest, MovedEndStationsWriteTheAftEndOnce) {
  // x0 + i Step lands a rounding short of the new aft end: 51 x 0.7 is
  // 35.699999999999996, 51 x 0.3 is 15.299999999999999.
  const struct {
    double step;
    const char* aft;
    double x;
    size_t count;
  } cases[] = {{0.7, "35.7", 35.7, 52}, {0.3, "15.3", 15.3, 52}};
  const Body body = data.parts[0];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aft);
    CLineEditWnd* e = OpenOnLine(0);
    records.c(ConstSlot::Step) = c.step;
    const double y = Bw().segments.back().aftEnd.y;
    script.Message(MsgResult::Ok, "Undo will not work for moved ends");  // once a run
    ASSERT_TRUE(e->UserCommand(EditCmd::MoveEnd));
    if (!script.Empty()) script.Clear();
    script.Dialog("GETCOOR2").Text(102, c.aft).Text(103, std::to_string(y)).Ok();
    Drag(e, PixelAt(100, y), PixelAt(c.x, y));
    ASSERT_EQ(Bw().segments.back().aftEnd.x, c.x);
    const auto& x = e->state().sampleX;
    ASSERT_EQ(x.size(), c.count);
    EXPECT_EQ(x.back().x, c.x);
    EXPECT_NEAR(x[x.size() - 1].x - x[x.size() - 2].x, c.step, 1e-9);
    e->EditDone();
    LastEdited(EditMode::Body) = {};
    data.parts[0] = body;
    records.c(ConstSlot::RangeAft) = records.c(ConstSlot::Stop) = 100;
  }
}

// ------------------------------------------------------ saved and read back

// The lines read back from a saved body against the lines in memory, to the
// 4 decimals of the file: copy references, segment counts, ends, the corner
// and K factor of every conic, and the filed points (which the reader fits
// again to the ends it reads).
void ExpectSameLines(const Body& memory, const Body& back) {
  ASSERT_EQ(back.lineCount(), memory.lineCount());
  const double printed = 0.5e-4 + 1e-9, refitted = 2e-4;
  auto near = [](Point2 a, Point2 b, double tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
  };
  auto text = [](Point2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; };
  for (int k = 0; k < memory.lineCount(); ++k) {
    const Moldline &m = memory.lines[k], &r = back.lines[k];
    SCOPED_TRACE("line " + std::to_string(k));
    EXPECT_EQ(r.copyOf, m.copyOf);
    ASSERT_EQ(r.count(), m.count());
    for (int i = 0; i < m.count(); ++i) {
      SCOPED_TRACE("segment " + std::to_string(i));
      const Segment &a = m.segments[i], &b = r.segments[i];
      EXPECT_TRUE(near(a.foreEnd, b.foreEnd, printed)) << text(a.foreEnd) << " read " << text(b.foreEnd);
      EXPECT_TRUE(near(a.aftEnd, b.aftEnd, printed)) << text(a.aftEnd) << " read " << text(b.aftEnd);
      const bool conic = !a.IsFiled() && a.k != 0.0;
      EXPECT_EQ(!b.straight, conic);
      if (conic) {
        EXPECT_FALSE(a.straight) << "a K factor on a segment without a corner";
        EXPECT_TRUE(near(a.corner, b.corner, printed)) << text(a.corner) << " read " << text(b.corner);
        EXPECT_NEAR(a.k, b.k, printed);
      }
      ASSERT_EQ(b.filedCount(), a.filedCount());
      if (!a.IsFiled()) continue;
      EXPECT_EQ(b.filedMirrored, a.filedMirrored);
      EXPECT_EQ(fs::NamePart(b.filedPath), fs::NamePart(a.filedPath));
      for (int j = 0; j < a.filedCount(); ++j)
        EXPECT_TRUE(near(a.filedPoints[j], b.filedPoints[j], refitted))
            << j << ": " << text(a.filedPoints[j]) << " read " << text(b.filedPoints[j]);
    }
  }
}

// The demo bodies and one made from the demo fuselage whose BW holds filed
// points from FS 60 to 200 and whose TW is BW mirrored ("=-BW"), each as
// the body reader gives it.
class SavedBodyTest : public DragTest {
 protected:
  void SetUp() override {
    DragTest::SetUp();
    const std::string demo = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
    ASSERT_EQ(ReadLft(demo + "FUSELAGE.LFT", fuselage, DirSettings{}), 1);
    ASSERT_EQ(ReadLft(demo + "NACELLE.LFT", nacelle, DirSettings{}), 1);
    Body b = fuselage;
    test::WriteAll(dir / "PTS.DAT", "0 0\n30 1\n90 1.5\n140 0\n");
    Segment& s = b.lines[0].segments[1];
    ASSERT_EQ(ReadFiledPoints(dir / "PTS.DAT", b, 0, 1, true, false), 4);
    s.filedPoints.back() = s.aftEnd;
    ASSERT_EQ(MakeLineCopy(b, 2, 0, true), 1);
    ASSERT_EQ(WriteLft(b, dir / "FILED.LFT"), 1);
    ASSERT_EQ(ReadLft(dir / "FILED.LFT", filed, dirs), 1);
    // Filed points for Segment > Filed points: three columns, of which the
    // body reader takes the third for a waterline line.
    test::WriteAll(dir / "PTS3.DAT", "0 0 0\n1 2 1\n2 3 1.5\n4 5 2\n");
  }
  // Opens the editor on line `line` of `body`, saved as CASE.LFT.
  CLineEditWnd* Edit(const Body& body, int line) {
    data = SetOf({body});
    data.bodyNames[0] = "case";
    data.perLine.assign(9, 0);
    const Moldline& bw = body.lines[0];
    records.c(ConstSlot::RangeFore) = records.c(ConstSlot::Start) = bw.segments.front().foreEnd.x;
    records.c(ConstSlot::RangeAft) = records.c(ConstSlot::Stop) = bw.segments.back().aftEnd.x;
    LastEdited(EditMode::Body) = {};
    return OpenOnLine(line);
  }
  // Saves the edited body; "" when nothing was written.
  std::string Save(CLineEditWnd* e) {
    const std::string path = dir / "CASE.LFT";
    if (!fs::Resolve(path).empty()) script.Message(MsgResult::Ok, "exists. Overwrite?");
    e->UserCommand(EditCmd::Save);
    const std::string written = fs::Resolve(path);
    return written.empty() ? std::string() : test::ReadAll(written);
  }
  // The saved body read back against the body in memory.
  void ExpectReadsBack() {
    Body back;
    ASSERT_EQ(ReadLft(dir / "CASE.LFT", back, dirs), 1);
    ExpectSameLines(data.parts[0], back);
  }
  double ValueAt(int line, double fs) {
    double v = 0;
    LineAt(data.parts[0].lines[line], fs, v);
    return v;
  }

  Body fuselage, nacelle, filed;
};

// The demo fuselage's BW is straight from FS 60 to 200: a K factor there has
// no corner to shape and is refused, and the body saves and reads back.
TEST_F(SavedBodyTest, CurvatureOnAStraightSegmentIsRefused) {
  CLineEditWnd* e = Edit(fuselage, 0);
  const Moldline before = Bw();
  ASSERT_TRUE(e->UserCommand(EditCmd::Curvature));
  script.Message(MsgResult::Ok, "Unable: straight segment");
  Drag(e, PixelAt(130, -12), PixelAt(130, -14));
  EXPECT_TRUE(SameSegments(Bw(), before));
  EXPECT_EQ(e->state().toolFlags[Tool::Curvature], 0);
  EXPECT_NE(Save(e), "");
  ExpectReadsBack();
  EXPECT_TRUE(script.Empty());
}

// TW mirrors BW, whose second segment is filed: an edit of BW carries the
// mirror into TW, and an edit of TW itself keeps it; either way TW's points
// read back where they are.
TEST_F(SavedBodyTest, MirroredCopiesOfFiledPointsKeepTheMirror) {
  ASSERT_EQ(filed.lines[2].copyOf, -filed.lineCount());
  EXPECT_TRUE(filed.lines[2].segments[1].filedMirrored);  // as loaded
  for (int line : {0, 2}) {
    SCOPED_TRACE(line);
    CLineEditWnd* e = Edit(filed, line);
    const Body& b = data.parts[0];
    ASSERT_TRUE(e->UserCommand(EditCmd::Split));
    Click(e, PixelAt(250, ValueAt(line, 250)));  // the last segment, a conic
    ASSERT_EQ(b.lines[line].count(), 4);
    const Moldline& tw = b.lines[2];
    EXPECT_EQ(tw.copyOf, line == 0 ? -b.lineCount() : OwnSegments);
    ASSERT_EQ(tw.count(), 4);
    const Segment& points = tw.segments[1];
    EXPECT_TRUE(points.filedMirrored);
    EXPECT_EQ(points.foreEnd.y, 12.0);
    EXPECT_EQ(points.filedPoints[1].y, 11.0);  // 12 - (1 - 0)
    EXPECT_EQ(points.aftEnd.y, tw.segments[2].foreEnd.y);
    EXPECT_EQ(points.aftEnd.y, 12.0);
    const std::string saved = Save(e);
    EXPECT_NE(saved.find(line == 0 ? "=-BW" : "F -PTS.DAT"), std::string::npos);
    ExpectReadsBack();
    e->EditDone();
    std::filesystem::remove(fs::Resolve(dir / "CASE.LFT"));
  }
  EXPECT_TRUE(script.Empty());
}

// Every operation of the editor on lines of every kind, on the demo bodies:
// either it is refused (with a message, or it does nothing) and the body
// saves as it did before, or the saved body reads back as the lines in
// memory.
// Move end of WW's aft end from (300, 4) to (280, 4) on the demo fuselage
// with a filed BW and TW mirroring it ("=-BW"), and the saved body read
// back. BW keeps its aft value 2 (below WW) and its filed points follow
// the end as the body reader fits them: the file's offsets from its first
// point times the segment's FS run over the file's (200), from the fore
// end. TW, below WW at the aft end, rises to it and so is no longer BW
// mirrored: it is written with its own segments.
TEST_F(SavedBodyTest, MoveEndFitsTheFiledEndSegmentsOfOtherLines) {
  test::WriteAll(dir / "TUBE.DAT", "0 0\n100 1\n150 1\n200 12\n");
  const struct {
    const char* name;
    double fore;  // FS where BW's filed segment starts
    struct {
      double fs, bw, tw;
    } at[3];
  } cases[] = {
      // BW one filed segment from (0, -1): 280 / 200 = 1.4.
      {"one filed segment", 0, {{140, -1 + 1.4, 1 - 1.4}, {210, -1 + 1.4, 1 - 1.4}, {280, 2, 4}}},
      // BW's last segment filed from (100, -10): 180 / 200 = 0.9.
      {"filed last segment", 100, {{190, -10 + 0.9, 10 - 0.9}, {235, -10 + 0.9, 10 - 0.9}, {280, 2, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Body b = fuselage;
    const Point2 fore = c.fore == 0 ? Point2{0, -1} : Point2{100, -10};
    b.lines[0].segments = {StraightSegment(fore, {300, 2})};
    if (c.fore != 0) b.lines[0].segments.insert(b.lines[0].segments.begin(), StraightSegment({0, 0}, fore));
    const int last = b.lines[0].count() - 1;
    ASSERT_EQ(ReadFiledPoints(dir / "TUBE.DAT", b, 0, last, true, false), 4);
    b.lines[0].segments[last].filedPoints.back() = b.lines[0].segments[last].aftEnd;
    ASSERT_EQ(MakeLineCopy(b, 2, 0, true), 1);
    CLineEditWnd* e = Edit(b, c.fore == 0 ? 0 : 1);  // the lines with data are listed
    ASSERT_EQ(e->state().selLine, 1);
    script.Message(MsgResult::Ok, "Undo will not work for moved ends");
    ASSERT_TRUE(e->UserCommand(EditCmd::MoveEnd));
    if (!script.Empty()) script.Clear();
    script.Dialog("GETCOOR2").Text(102, "280").Text(103, "4").Ok();
    Drag(e, PixelAt(300, 4), PixelAt(280, 4));
    EXPECT_EQ(data.parts[0].lines[1].segments[0].aftEnd.x, 280.0);
    EXPECT_EQ(data.parts[0].lines[0].segments.back().aftEnd.x, 280.0);
    EXPECT_EQ(data.parts[0].lines[2].copyOf, OwnSegments);
    for (const auto& a : c.at) {
      EXPECT_NEAR(ValueAt(0, a.fs), a.bw, 1e-9) << a.fs;
      EXPECT_NEAR(ValueAt(2, a.fs), a.tw, 1e-9) << a.fs;
    }
    EXPECT_NE(Save(e), "");
    ExpectReadsBack();
    Body back;
    ASSERT_EQ(ReadLft(dir / "CASE.LFT", back, dirs), 1);
    for (const double fs : {c.at[0].fs, c.at[1].fs, 260.0})
      for (const int line : {0, 2}) {
        double v = 0;
        ASSERT_GE(LineAt(back.lines[line], fs, v), 0);
        EXPECT_NEAR(v, ValueAt(line, fs), 1e-4) << line << " at " << fs;
      }
    e->EditDone();
    std::filesystem::remove(fs::Resolve(dir / "CASE.LFT"));
  }
  EXPECT_TRUE(script.Empty());
}

TEST_F(SavedBodyTest, EveryOperationIsRefusedOrReadsBack) {
  struct Kind {
    const char* name;
    const Body* body;
    int line;
    double segFs, jointFs;  // where the segment and joint tools act
    int target;             // of Copy to and Copy mirrored to
  };
  const Kind kinds[] = {
      {"conic", &fuselage, 0, 30, 300, 1},
      {"straight", &fuselage, 0, 130, 200, 1},
      {"filed", &filed, 0, 130, 200, 1},
      {"copy", &fuselage, 5, 150, 0, 6},           // TK "=BK"
      {"mirrored copy", &filed, 2, 30, 0, 3},      // TW "=-BW"
      {"strip corner line", &nacelle, 2, 70, 180, 8},
      {"lone strip corner line", &nacelle, 8, 120, 60, 13},
  };
  enum Gesture { None, ClickSeg, ClickJoint, DragSeg, DragJoint };
  struct Op {
    const char* name;
    int command;
    Gesture gesture;
    std::function<void(const Kind&)> answer;  // the dialogs of an operation that goes through
  };
  auto none = [](const Kind&) {};
  auto ok = [this](const char* name) { return [this, name](const Kind&) { script.Dialog(name).Ok(); }; };
  auto target = [this](const Kind& k) { script.Dialog("PICKML").Select(PickList, k.target).Ok(); };
  const Op ops[] = {
      {"split", EditCmd::Split, ClickSeg, none},
      {"delete", EditCmd::Delete, ClickSeg, none},
      {"filed points", EditCmd::Filed, ClickSeg, [this](const Kind&) { script.File(dir / "PTS3.DAT"); }},
      {"corner add", EditCmd::CornerAdd, ClickSeg, none},
      {"corner remove", EditCmd::CornerRemove, ClickSeg, none},
      {"corner align", EditCmd::CornerAlign, ClickSeg, ok("CORALIGN")},
      {"corner drag", EditCmd::CornerDrag, DragSeg, ok("GETCOOR2")},
      {"curvature", EditCmd::Curvature, DragSeg,
       [this](const Kind&) { script.Dialog("GETCURV").Text(100, "0.6").Ok(); }},
      {"joint drag", EditCmd::TangentDrag, DragJoint, ok("GETCOOR2")},
      {"rock", EditCmd::Rock, DragJoint, ok("GETDBL")},
      {"pivot", EditCmd::Pivot, DragJoint, ok("GETANGLE")},
      {"slide", EditCmd::Slide, DragJoint, ok("MOVELINE")},
      {"tangent align", EditCmd::TangentAlign, ClickJoint, none},
      {"line drag", EditCmd::LineDrag, DragSeg, ok("MOVELINE")},
      {"copy to", EditCmd::CopyTo, None, target},
      {"copy mirrored to", EditCmd::CopyMirrored, None, target},
      {"*/S", EditCmd::StarS, None, [this](const Kind&) { script.Dialog("PICKML").Cancel(); }},
  };
  // The refusals, by operation and kind of line: the message shown, or ""
  // when the operation does nothing at all. Every other case goes through.
  const char* invalid = "Operation invalid for this moldline";
  const char* tangent = "Cannot pivot/slide/rock this tangent";
  const char* straight = "Unable: straight segment";
  const char* filedSeg = "Unable: segment consists of filed points";
  const char* hasCorner = "This segment already has a corner";
  const char* noCorner = "No corner to remove";
  const char* noCornerToMove = "No corner to move";
  const char* end = "Cannot rock an end point";
  const char* oneSegment = "Only one segment in line";
  struct Refusal {
    Refusal(const char* text, bool after = false) : message(text), afterAnswer(after) {}
    std::string message;  // "": nothing happens at all
    bool afterAnswer;     // shown after the operation's dialogs
  };
  const std::map<std::pair<std::string, std::string>, Refusal> refusals = {
      {{"corner add", "conic"}, hasCorner},
      {{"rock", "conic"}, end},
      {{"*/S", "conic"}, invalid},
      {{"corner remove", "straight"}, noCorner},
      {{"corner align", "straight"}, straight},
      {{"corner drag", "straight"}, noCornerToMove},
      {{"curvature", "straight"}, straight},
      {{"pivot", "straight"}, tangent},
      {{"slide", "straight"}, tangent},
      {{"*/S", "straight"}, invalid},
      {{"split", "filed"}, "Filed segment"},
      {{"corner remove", "filed"}, noCorner},
      {{"corner align", "filed"}, filedSeg},
      {{"corner drag", "filed"}, noCornerToMove},
      {{"curvature", "filed"}, filedSeg},
      {{"joint drag", "filed"}, tangent},
      {{"rock", "filed"}, tangent},
      {{"pivot", "filed"}, tangent},
      {{"slide", "filed"}, tangent},
      {{"*/S", "filed"}, invalid},
      {{"delete", "copy"}, oneSegment},
      {{"corner remove", "copy"}, noCorner},
      {{"corner align", "copy"}, ""},  // one segment: nothing to align with
      {{"corner drag", "copy"}, noCornerToMove},
      {{"curvature", "copy"}, straight},
      {{"rock", "copy"}, end},
      {{"pivot", "copy"}, tangent},
      {{"slide", "copy"}, tangent},
      {{"copy mirrored to", "copy"}, ""},  // a K factor line is not mirrored
      {{"*/S", "copy"}, invalid},
      {{"delete", "mirrored copy"}, "Unable to delete this segment"},
      {{"filed points", "mirrored copy"}, {"Unable: next segment consists of filed points", true}},
      {{"corner add", "mirrored copy"}, hasCorner},
      {{"rock", "mirrored copy"}, end},
      {{"slide", "mirrored copy"}, tangent},  // its fore tangent is vertical
      {{"*/S", "mirrored copy"}, invalid},
      {{"corner add", "strip corner line"}, hasCorner},
      {{"rock", "strip corner line"}, end},
      {{"pivot", "strip corner line"}, {"Corner point outside segment ends", true}},
      {{"*/S", "strip corner line"}, "Cannot interpolate C1B: M2B is a copy of it"},
      {{"delete", "lone strip corner line"}, oneSegment},
      {{"corner remove", "lone strip corner line"}, noCorner},
      {{"corner align", "lone strip corner line"}, ""},
      {{"corner drag", "lone strip corner line"}, noCornerToMove},
      {{"curvature", "lone strip corner line"}, straight},
      {{"rock", "lone strip corner line"}, end},
      {{"pivot", "lone strip corner line"}, tangent},
      {{"slide", "lone strip corner line"}, tangent},
  };
  for (const Kind& k : kinds) {
    for (const Op& op : ops) {
      SCOPED_TRACE(std::string(op.name) + " on " + k.name);
      for (const char* name : {"CASE.LFT", "CASE.BAK"})
        if (const std::string p = fs::Resolve(dir / name); !p.empty()) std::filesystem::remove(p);
      CLineEditWnd* e = Edit(*k.body, k.line);
      ASSERT_NE(e, nullptr);
      const std::string before = Save(e);
      ASSERT_NE(before, "");
      const auto refusal = refusals.find({op.name, k.name});
      if (refusal == refusals.end() || refusal->second.afterAnswer) op.answer(k);
      if (refusal != refusals.end() && !refusal->second.message.empty())
        script.Message(MsgResult::Ok, refusal->second.message);
      const IPoint seg = PixelAt(k.segFs, ValueAt(k.line, k.segFs));
      const IPoint joint = PixelAt(k.jointFs, ValueAt(k.line, k.jointFs));
      EXPECT_TRUE(e->UserCommand(op.command));
      switch (op.gesture) {
        case ClickSeg: Click(e, seg); break;
        case ClickJoint: Click(e, joint); break;
        case DragSeg: Drag(e, seg, {seg.x, seg.y - 6}); break;
        case DragJoint: Drag(e, joint, {joint.x + 6, joint.y - 4}); break;
        case None: break;
      }
      EXPECT_TRUE(script.Empty()) << "unused: " << script.Pending() << "; shown: " << script.LastMessage();
      EXPECT_EQ(script.Failure(), "");
      script.Clear();
      script.ClearFailure();
      const std::string after = Save(e);
      if (refusal != refusals.end())
        EXPECT_EQ(after, before);
      else
        ExpectReadsBack();
      e->EditDone();
    }
  }
}

// Points from a three-column file take the column the body reader takes
// when the file is read back: the third for a waterline line, in the fillet
// editor as in the body editor.
TEST_F(SavedBodyTest, FiledPointsTakeTheColumnTheReaderTakes) {
  const std::string wrf = dir / "FILLET.WRF";
  test::WriteAll(wrf, test::ReadAll(test::DataFile("fillet.wrf")));
  CommandContext c = Context();
  script.File(wrf);
  script.Dialog("PICKML").Select(PickList, 0).Ok();  // Top wing width, a waterline line
  EditFilletCommand(c);
  CLineEditWnd* e = OpenEditor();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->UserCommand(EditCmd::Filed));
  script.File(dir / "PTS3.DAT");
  Click(e, PixelAt(125, 3));
  const Body& f = *e->state().body;
  const Segment& s = f.lines[0].segments[0];
  ASSERT_EQ(s.filedCount(), 4);
  // From the fore end (100, 2), scaled by 50 / 4: the third column's 1.
  EXPECT_DOUBLE_EQ(s.filedPoints[1].y, 2 + 1 * 12.5);
  script.Message(MsgResult::Ok, "exists. Overwrite?");
  ASSERT_TRUE(e->UserCommand(EditCmd::Save));
  Body back;
  ASSERT_EQ(ReadLft(wrf, back, dirs), 1);
  ExpectSameLines(f, back);
  EXPECT_TRUE(script.Empty());
}
}  // namespace
}  // namespace vx
