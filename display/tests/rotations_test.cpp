/*
 * Drives the view rotation commands through scripted dialogs and checks the shared view state they
 * leave behind: the angles, the view code, the saved free angles and the refit request. The
 * commands take a redraw callback, which the fixture counts, while the viewing angles dialog takes
 * none. Every test starts from the default angles in the free view with no refit pending, so a
 * later request must come from the code under test.
 */
#include "display/rotations.h"

#include <gtest/gtest.h>

#include "platform/script.h"

namespace vx {
namespace {

class RotationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Script::Get().Clear();
    ResetViewState();
    // The saved angles are set before the free view is selected, because that view takes its
    // angles from them.
    View().savedViewAngles = View().viewAngles = View().defaultViewAngles;
    SetViewAngles(Views::Free);
    // Selecting a view can itself raise the refit flag, so it is cleared only afterwards. Fit kind
    // 5 then makes RefitPending() return 0.
    View().refitNeeded = 0;
    SetFitKind(5);
  }
  void TearDown() override {
    // Answers left in the queue mean an expected dialog never opened or ended early. They are
    // reported first, then cleared so that they cannot reach the next test through the shared
    // script.
    EXPECT_TRUE(Script::Get().Empty()) << Script::Get().Pending();
    Script::Get().Clear();
    ResetViewState();
  }
  // Expects exactly one redraw, so a test that has already redrawn must zero the counter before
  // the command it checks.
  void ExpectRefitAndRedrawn() {
    EXPECT_EQ(View().refitNeeded, 1);
    EXPECT_EQ(RefitPending(), 1);
    EXPECT_EQ(redraws, 1);
  }
  int redraws = 0;
  RedrawFn redraw = [this] { ++redraws; };
};

TEST_F(RotationsTest, OrthogonalViewsByTheirRadios) {
  // The angles are compared for exact equality, so the table is built from the view code's own
  // constants.
  const double h = ViewHalfTurn, p = ViewFullTurn;
  const struct {
    int radio;
    ViewCode code;
    int gridAxis;
    std::array<double, 3> angles;
  } cases[] = {
      {105, Views::Top, 2, {-h, -h, 0}},   {100, Views::Front, 1, {0, -p, 0}},
      {101, Views::Rear, 1, {p, p, 0}},    {102, Views::Port, 2, {-h, p, 0}},
      {103, Views::Starboard, 2, {h, -p, 0}}, {104, Views::Bottom, 2, {-h, h, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radio);
    redraws = 0;
    View().refitNeeded = 0;
    Script::Get().Dialog("ORTHOGON").Radio(c.radio).Ok();
    EXPECT_EQ(OrthogonalViewCommand(nullptr, redraw), 1);
    EXPECT_EQ(View().viewCode, c.code);
    EXPECT_EQ(View().gridAxisPosition, c.gridAxis);
    EXPECT_EQ(View().viewAngles, c.angles);
    ExpectRefitAndRedrawn();
  }
}

TEST_F(RotationsTest, OrthogonalDialogRemembersTheLastChoice) {
  Script::Get().Dialog("ORTHOGON").Radio(105).Ok();
  OrthogonalViewCommand(nullptr, redraw);
  // Opened again and confirmed as it shows: Top is still checked.
  SetViewAngles(Views::Free);
  Script::Get().Dialog("ORTHOGON").Ok();
  OrthogonalViewCommand(nullptr, redraw);
  EXPECT_EQ(View().viewCode, Views::Top);
  // Radio 105 is remembered as 5, its offset from radio 100.
  EXPECT_EQ(View().orthogonalChoice, 5);
}

TEST_F(RotationsTest, CancelChangesNothing) {
  // A copy, not a reference, so that it keeps the old values whatever the commands do. Each dialog
  // below is changed before Cancel, which shows that the edits are dropped.
  const ViewState before = View();
  Script::Get().Dialog("ORTHOGON").Radio(105).Cancel();
  EXPECT_EQ(OrthogonalViewCommand(nullptr, redraw), 0);
  Script::Get().Dialog("VIEWPT").Text(101, "5").Cancel();
  EXPECT_EQ(ViewpointCommand(nullptr, 4, redraw), 0);
  Script::Get().Dialog("SETROT").Text(104, "10").Cancel();
  EXPECT_EQ(ViewAnglesDlg(nullptr, {0.1, 0.2, 0.3}, 4), 0);
  EXPECT_EQ(redraws, 0);
  EXPECT_EQ(View().viewCode, before.viewCode);
  EXPECT_EQ(View().viewAngles, before.viewAngles);
  EXPECT_EQ(View().savedViewAngles, before.savedViewAngles);
  EXPECT_EQ(View().orthogonalChoice, before.orthogonalChoice);
  EXPECT_EQ(View().refitNeeded, 0);
}

TEST_F(RotationsTest, ViewingAnglesShowDegreesAndBecomeTheFreeView) {
  Script::Get()
      .Dialog("SETROT")
      .ExpectText(104, "40.0000")
      .ExpectText(105, "-160.0000")
      .ExpectText(106, "14.3239")  // 0.25 rad
      .Text(104, "90")
      .Text(106, "")  // an emptied edit keeps its angle
      .Ok();
  // The first two angles are 40 and -160 degrees in radians. The emptied third edit must give back
  // exactly 0.25; reading the shown 14.3239 again would give about 0.2499992.
  ASSERT_EQ(ViewAnglesDlg(nullptr, {0.6981317007977601, -2.7925268031910404, 0.25}, 4), 1);
  // Typed degrees are divided by this constant, and the exact comparison needs the same digits
  // here.
  const std::array<double, 3> expected{90 / 57.29577951308, -2.7925268031910404, 0.25};
  EXPECT_EQ(View().viewAngles, expected);
  EXPECT_EQ(View().savedViewAngles, expected);
  EXPECT_EQ(View().viewCode, Views::Free);
  EXPECT_EQ(View().gridAxisPosition, 0);
  EXPECT_EQ(View().refitNeeded, 1);
  EXPECT_EQ(RefitPending(), 1);
}

TEST_F(RotationsTest, ViewpointWithAnEmptiedEditKeepsThatComponent) {
  // Confirming the dialog as shown gives the angles of the current direction.
  Script::Get().Dialog("VIEWPT").Ok();
  ViewpointCommand(nullptr, 4, redraw);
  const auto asShown = View().savedViewAngles;
  // The shown X (rounded to 4 decimals) replaced by the old exact value.
  Script::Get().Dialog("VIEWPT").Text(101, "").Ok();
  ViewpointCommand(nullptr, 4, redraw);
  // The first run read X from its rounded text and the second used the exact value, so the angles
  // may differ slightly.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(View().savedViewAngles[i], asShown[i], 1e-4);
  // A typed X changes the view.
  Script::Get().Dialog("VIEWPT").Text(101, "0").Text(103, "0").Text(105, "1").Text(107, "0").Ok();
  ViewpointCommand(nullptr, 4, redraw);
  EXPECT_EQ(View().viewCode, Views::Free);
  EXPECT_NE(View().savedViewAngles, asShown);
  EXPECT_EQ(View().viewAngles, View().savedViewAngles);
  // One redraw for each of the three confirmed dialogs.
  EXPECT_EQ(redraws, 3);
}

TEST_F(RotationsTest, LastNonOrthogonalAndDefault) {
  Script::Get().Dialog("SETROT").Text(104, "10").Text(105, "20").Text(106, "30").Ok();
  ViewAnglesDlg(nullptr, View().viewAngles, 4);
  const auto freeView = View().savedViewAngles;
  // Moving to an orthogonal view must leave the saved angles alone, or the next command would have
  // nothing to return to.
  SetViewAngles(Views::Top);
  redraws = 0;
  LastNonOrthogonalCommand(redraw);
  EXPECT_EQ(View().viewCode, Views::Free);
  EXPECT_EQ(View().viewAngles, freeView);
  ExpectRefitAndRedrawn();

  redraws = 0;
  DefaultViewCommand(redraw);
  EXPECT_EQ(View().viewAngles, (std::array<double, 3>{0.6981317007977601, -2.7925268031910404, 0}));
  // The default view also replaces the saved free angles, so the 10, 20 and 30 degrees typed above
  // are gone.
  EXPECT_EQ(View().savedViewAngles, View().defaultViewAngles);
  EXPECT_EQ(redraws, 1);
}

}  // namespace
}  // namespace vx
