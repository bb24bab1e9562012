// The flap designer on the headless backend over a plain owner frame:
// Object > Flap without a wing, the window's look (title, menu, toolbar,
// status panes as fractions of the owner's width, bars hidden by the
// settings), the commands without a handler disabled, the mode buttons,
// and what Done frees and gives back.
#include "flap/flap_window.h"

#include <gtest/gtest.h>

#include "display/view.h"
#include "flap/commands.h"
#include "formats/tests/test_files.h"
#include "platform/headless/headless_backend.h"
#include "platform/resources.h"

namespace vx {
namespace {

// Each test gets its own owner frame and a three-break wing built in memory, with no wing file
// read. Tests open the designer through Open and inspect its window through Peer, while the two
// counters show which commands and redraws reach the owner.
class FlapWindowTest : public test::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    ResetViewState();
    owner = std::make_unique<FrameWindow>();
    owner->Create("VANTROSE", "IDR_LOFT");
    static_cast<HeadlessFramePeer&>(owner->Ui()).SetClientSize({1200, 800});
    // A command of the owner's own that only counts. It shows whether the owner still takes
    // commands: refused while the designer blocks it, run again after Done.
    owner->SetCommand(10139, [this] { ++ownerCommands; });
    SetViewWindow(owner.get());
    ReadClientRect();
    // The stations rise from 10 to 150 with one between them, so a flap that took the first two
    // breaks instead of the two ends would be caught by the opening test.
    for (double bl : {10.0, 60.0, 150.0}) {
      WingBreak b;
      b.axis = {100.0, bl, 5.0};
      b.chord = 20.0;
      data.wing.breaks.push_back(b);
    }
    // Lower case on purpose: the title test can then see that the name is upper-cased.
    data.WingFileName = dir.path() + "plane.wi";
  }
  // The order matters. The designer closes first, while its owner frame still exists, and closing
  // makes that owner the view window again. The view window is therefore cleared after that and
  // before the frame is destroyed, or it would point at a dead window.
  void TearDown() override {
    if (CFlapWnd* f = OpenFlapDesigner()) f->FlapDone();
    SetViewWindow(nullptr);
    owner.reset();
    FileTest::TearDown();
  }
  CommandContext Context() {
    CommandContext c{records, data, list, stations, dirs};
    c.owner = owner.get();
    // Captures the fixture, not the context, so the callback stays valid after the context local
    // to Open is gone.
    c.redraw = [this] { ++ownerRedraws; };
    return c;
  }
  CFlapWnd* Open() {
    CommandContext c = Context();
    FlapCommand(c);
    return OpenFlapDesigner();
  }
  // The cast is unchecked and holds only because these tests run on the headless backend, whose
  // frames have this peer type.
  static HeadlessFramePeer& Peer(FrameWindow& w) { return static_cast<HeadlessFramePeer&>(w.Ui()); }

  std::unique_ptr<FrameWindow> owner;
  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
  int ownerCommands = 0, ownerRedraws = 0;
};

TEST_F(FlapWindowTest, WithoutAWingNothingOpens) {
  data.wing.breaks.clear();
  // The expected message is queued before the command that raises it.
  script.Message(MsgResult::Ok, "No wing data loaded");
  EXPECT_EQ(Open(), nullptr);
  EXPECT_EQ(ViewWindow(), owner.get());
  EXPECT_FALSE(owner->Blocked());
}

TEST_F(FlapWindowTest, OpensOverTheMainWindowWithItsLook) {
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ViewWindow(), f);
  EXPECT_EQ(f->OwnerFrame(), owner.get());
  EXPECT_TRUE(owner->Blocked());
  // A blocked owner refuses the command by returning false, and the counter confirms that its
  // handler did not run.
  EXPECT_FALSE(owner->UserCommand(10139));
  EXPECT_EQ(ownerCommands, 0);
  HeadlessFramePeer& ui = Peer(*f);
  // The file-name part upper-cased, the directory as stored.
  EXPECT_EQ(ui.Title(), "Editing flap for " + dir.path() + "PLANE.WI");
  EXPECT_EQ(ui.MenuName(), "IDR_MAKEFLAP");
  EXPECT_EQ(ui.ToolbarName(), "220");
  EXPECT_TRUE(ui.ShownMaximised());
  EXPECT_TRUE(ui.ToolbarShown());
  EXPECT_TRUE(ui.StatusShown());
  // 0.17, 0.70, 0.85 and 0.93 of the owner's 1200: 204, 840, 1020, 1116.
  EXPECT_EQ(ui.StatusEdges(), (std::vector<int>{204, 840, 1020, 1116, -1}));
  // The new flap: end breaks at the wing's end stations, none in use.
  const FlapState& s = f->state();
  // The wing's middle station, 60, is not taken over. Two breaks are stored while BreakCount is
  // still 0, so the vector's size does not tell how many are in use.
  ASSERT_EQ(s.Breaks.size(), 2u);
  EXPECT_EQ(s.Breaks[0].BL, 10.0);
  EXPECT_EQ(s.Breaks[1].BL, 150.0);
  EXPECT_EQ(s.BreakCount, 0);
  EXPECT_EQ(s.BuffersReady, 0);
  EXPECT_TRUE(s.FlapName.empty());
}

TEST_F(FlapWindowTest, StatusPanesFollowTheOwnersWidth) {
  const struct {
    int width;
    // For 1366 the products are 232.22, 956.2, 1161.1 and 1270.38, giving whole pixels. The
    // closing -1 is no product: as in Win32 status bars, it runs the last pane to the right edge.
    // A width of 0 keeps it and puts the other edges at 0.
    std::vector<int> edges;
  } cases[] = {{1000, {170, 700, 850, 930, -1}}, {1366, {232, 956, 1161, 1270, -1}}, {0, {0, 0, 0, 0, -1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(FlapStatusPanes(c.width), c.edges);
  }
}

TEST_F(FlapWindowTest, BarsExistButHideWhenTheSettingsSaySo) {
  // Set after SetUp has reset the view state and before Open, so the designer opens with both bars
  // switched off.
  View().toolbarShown = 0;
  View().statusShown = 0;
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  HeadlessFramePeer& ui = Peer(*f);
  EXPECT_EQ(ui.ToolbarName(), "220");
  EXPECT_EQ(ui.StatusEdges().size(), 5u);
  EXPECT_FALSE(ui.ToolbarShown());
  EXPECT_FALSE(ui.StatusShown());
}

TEST_F(FlapWindowTest, CommandsWithoutAHandlerAreDisabledAndPanNeverHasOne) {
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  FramePeer& ui = f->Ui();
  for (int id : {FlapCmd::Done, FlapCmd::NewFlap, FlapCmd::OpenFG, FlapCmd::Redraw, FlapCmd::Clear,
                 FlapCmd::PrintScreen, FlapCmd::Plot, FlapCmd::Zoom, FlapCmd::Mooz, FlapCmd::Locate,
                 FlapCmd::Underlayer, FlapCmd::Reset, FlapCmd::EditParameters, FlapCmd::Save,
                 FlapCmd::EditBreak, FlapCmd::SaveTravel, FlapCmd::EditMaster, FlapCmd::EditSlave,
                 FlapCmd::ViewRoller, FlapCmd::AddSetting, FlapCmd::ReplaceSetting, FlapCmd::DeleteSetting,
                 FlapCmd::OpenFT}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(ui.IsMenuItemEnabled(id));
  }
  // Having no handler shows in two ways: the menu item is disabled, and sending the command anyway
  // returns false.
  for (int id : {FlapCmd::Pan}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(ui.IsMenuItemEnabled(id));
    EXPECT_FALSE(f->UserCommand(id));
  }
  for (int id : {FlapCmd::OpenFG, FlapCmd::NewFlap, FlapCmd::Zoom, FlapCmd::PrintScreen, FlapCmd::Save,
                 FlapCmd::EditBreak, FlapCmd::SaveTravel, FlapCmd::EditMaster, FlapCmd::OpenFT})
    EXPECT_TRUE(ui.IsButtonEnabled(id)) << id;
}

TEST_F(FlapWindowTest, ToolTipsCoverTheToolbarOnly) {
  // The last three ids have no tip and must give an empty string.
  const struct {
    int id;
    const char* tip;
  } cases[] = {{12009, "Open FG file"}, {12001, "Zoom in"},          {12002, "Zoom out"},
               {12037, "Read .FT file"}, {12031, "Edit roller track"}, {12036, "Save travel"},
               {12020, "Print screen"}, {12005, ""},                   {12035, ""},
               {13001, ""}};
  for (const auto& c : cases) EXPECT_EQ(FlapToolTip(c.id), c.tip) << c.id;
  // Every toolbar button has its tip.
  const res::ToolbarTemplate* t = res::Embedded().FindToolbar("220");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->slots.size(), 26u);
  int buttons = 0;
  for (int id : t->slots) {
    // Id 0 marks a gap between buttons: 26 slots less 4 gaps leave 22 buttons. The bitmap row is
    // 22 x 16 = 352 pixels wide, so gaps take no image.
    if (id == 0) continue;
    ++buttons;
    EXPECT_FALSE(FlapToolTip(id).empty()) << id;
  }
  EXPECT_EQ(buttons, 22);
  EXPECT_EQ(t->pixels.front().size(), 22u * 16u);
}

TEST_F(FlapWindowTest, ResetModesReleasesTheModeButtons) {
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  // The modes are raised directly, without running the commands that normally enter them, so the
  // test covers ResetModes alone.
  f->modes().ZoomMode = f->modes().BlendPickMode = f->modes().FlapShown = f->modes().RollerMode = 1;
  f->state().UnderlayOn = 1;
  f->state().TravelWorkReady = 1;
  for (int id : {FlapCmd::Zoom, FlapCmd::EditBreak, FlapCmd::MarkBlend, FlapCmd::EditMaster, FlapCmd::EditSlave,
                 FlapCmd::ViewRoller})
    f->PressModeButton(id, true);
  // Proves that pressing took effect; otherwise the released checks below could pass on buttons
  // that were never down.
  EXPECT_TRUE(f->Ui().IsButtonPressed(FlapCmd::Zoom));
  f->ResetModes();
  EXPECT_EQ(f->modes().ZoomMode + f->modes().BlendPickMode + f->modes().FlapShown + f->modes().RollerMode, 0);
  EXPECT_EQ(f->state().UnderlayOn, 0);
  // Travel work is not a mode, so its flag must survive the reset.
  EXPECT_EQ(f->state().TravelWorkReady, 1);
  for (int id : {FlapCmd::Zoom, FlapCmd::EditBreak, FlapCmd::MarkBlend, FlapCmd::EditMaster, FlapCmd::EditSlave,
                 FlapCmd::ViewRoller})
    EXPECT_FALSE(f->Ui().IsButtonPressed(id)) << id;
  f->state().TravelWorkReady = 0;
}

TEST_F(FlapWindowTest, DoneFreesTheFlapAndGivesTheMainWindowBack) {
  // Right after opening only the breaks are held.
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->UserCommand(FlapCmd::Done));
  EXPECT_EQ(OpenFlapDesigner(), nullptr);
  EXPECT_EQ(ViewWindow(), owner.get());
  EXPECT_FALSE(owner->Blocked());
  EXPECT_EQ(ownerRedraws, 1);
  EXPECT_EQ(View().viewCode, Views::Free);
  // The same command that was refused while the designer was open now reaches its handler.
  EXPECT_TRUE(owner->UserCommand(10139));
  EXPECT_EQ(ownerCommands, 1);
  // With the work buffers and travel work held, Done frees them all and
  // leaves the flap's own wing empty.
  f = Open();
  ASSERT_NE(f, nullptr);
  // Opening leaves the buffers unallocated, so they are made here to give Done something to free.
  AllocFlapBuffers(f->state());
  f->state().TravelWorkReady = 1;
  FlapState& s = f->state();
  f->FlapDone();
  EXPECT_TRUE(s.Breaks.empty());
  EXPECT_EQ(s.BuffersReady, 0);
  EXPECT_EQ(s.TravelWorkReady, 0);
  EXPECT_TRUE(s.MorphSection.empty());
  EXPECT_EQ(s.FlapWingCount(), 0);
  // The count runs on from the first close: one redraw of the owner for each Done.
  EXPECT_EQ(ownerRedraws, 2);
}

}  // namespace
}  // namespace vx
