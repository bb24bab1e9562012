/*
 * Feeds synthetic mouse and key events to a ViewInput over a headless window, then checks what
 * they leave behind: the global View() state, the recorded draw operations, the pressed buttons,
 * the cursor clip and the status text. The fixture sets a known window size and view area before
 * each test, because expected world values are derived from pixels through them. Tools are entered
 * with Begin, StartSlew or a plain press, and the order of presses, moves and releases decides
 * when a tool starts, draws and ends. Rubber bands are judged from the draw record, and repaints
 * by a counter in the host's redraw callback.
 */
#include "shell/view_input.h"

#include <cmath>
#include <map>
#include <tuple>

#include "display/draw.h"
#include "display/view.h"
#include "formats/lft_file.h"
#include "platform/headless/headless_backend.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

class ViewInputTest : public Scripted {
 protected:
  // The frame has to exist before it becomes the view window, and the client size is set before
  // SetViewArea so that the area is fitted to 1400 by 1000 pixels. The record is cleared last,
  // which keeps drawing done during setup out of the XOR counts.
  void SetUp() override {
    Scripted::SetUp();
    frame.Create("view", "");
    SetViewWindow(&frame);
    Peer().SetClientSize({1400, 1000});
    Peer().SetStatusPanes({1288, 1344, -1});
    ResetViewState();
    InitLineColors();
    SetViewArea({75, 0, 0, 100}, 1.0, 0);
    Peer().record->clear();
  }
  // The view window pointer, busy flag and abort request are globals that outlive the fixture. The
  // pointer is dropped before the frame member is destroyed, and the flags are zeroed because the
  // Esc test leaves an abort request set.
  void TearDown() override {
    SetViewWindow(nullptr);
    g_busy = 0;
    g_abortRequest = 0;
    Scripted::TearDown();
  }
  HeadlessFramePeer& Peer() { return static_cast<HeadlessFramePeer&>(frame.Ui()); }

  // The redraw callback captures this, so the returned object must not outlive the fixture. The
  // slew tests pass a width of 1100, which makes one radian exactly 100 pixels.
  ViewInput MakeInput(int screenWidth = 1400) {
    ViewInputHost host;
    host.window = &frame;
    host.redraw = [this] { ++redraws; };
    host.decimals = [] { return 4; };
    host.fittedView = [] { return 0; };
    host.screenWidth = screenWidth;
    return ViewInput(host);
  }
  // Releases at the last move, or at the starting point when there are no moves, so the release
  // itself adds no travel.
  void Drag(ViewInput& in, IPoint from, std::initializer_list<IPoint> moves, bool right = false) {
    in.OnMouse(right ? FrameWindow::kRDown : FrameWindow::kLDown, 0, from);
    IPoint last = from;
    for (IPoint p : moves) in.OnMouse(FrameWindow::kMove, 0, last = p);
    in.OnMouse(right ? FrameWindow::kRUp : FrameWindow::kLUp, 0, last);
  }
  // Every XOR shape drawn an even number of times leaves the picture as it was.
  static bool XorMarksErased(const DrawRecord& record) {
    // The first tuple element keeps rectangles and lines apart when their coordinates match. Line
    // ends are compared in the order drawn, so an erasing line must repeat the same first and
    // second point to pair up.
    std::map<std::tuple<int, int, int, int, int>, int> counts;
    for (const DrawOp& op : record) {
      if (op.rop != Rop2::XorPen) continue;
      if (op.kind == DrawOp::Kind::Rectangle)
        ++counts[{0, op.rect.left, op.rect.top, op.rect.right, op.rect.bottom}];
      else if (op.kind == DrawOp::Kind::Line)
        ++counts[{1, op.pts[0].x, op.pts[0].y, op.pts[1].x, op.pts[1].y}];
    }
    for (const auto& [shape, n] : counts)
      if (n % 2 != 0) return false;
    // A record without any XOR rectangle or line fails, so a tool that draws no rubber band cannot
    // pass as having erased it.
    return !counts.empty();
  }
  static std::string LastText(const DrawRecord& record) {
    for (auto it = record.rbegin(); it != record.rend(); ++it)
      if (it->kind == DrawOp::Kind::Text) return it->text;
    return {};
  }

  FrameWindow frame;
  int redraws = 0;
};

TEST_F(ViewInputTest, ZoomBoxEitherWayGivesTheBoxAndErasesItsRubberBand) {
  for (bool reversed : {false, true}) {
    // The previous pass zoomed the view, so the area is put back before the second direction is
    // tried. The factor of 4 makes its return to 1 visible.
    SetViewArea({75, 0, 0, 100}, 1.0, 0);
    View().zoomOutFactor = 4;
    Peer().record->clear();
    ViewInput in = MakeInput();
    in.Begin(ViewInput::Mode::ZoomBox);
    EXPECT_TRUE(Peer().IsButtonPressed(CmdZoomIn));
    EXPECT_TRUE(Peer().CursorClipped());
    const IPoint a{280, 400}, b{840, 800};
    // Converted before the drag, since the zoom changes the mapping that PixelToWorld uses.
    const Point2 wa = PixelToWorld(a), wb = PixelToWorld(b);
    if (reversed)
      Drag(in, b, {{500, 500}, a});
    else
      Drag(in, a, {{500, 500}, b});
    const ViewArea& v = View().area;
    // The box (x 20..60, y 60..20) widened to the window's shape about its centre.
    EXPECT_NEAR((v.xMin + v.xMax) / 2, (wa.x + wb.x) / 2, 1e-9);
    EXPECT_NEAR((v.yMin + v.yMax) / 2, (wa.y + wb.y) / 2, 1e-9);
    // 1.4 is the window's 1400 / 1000 shape. The wider of the box's own width and 1.4 times its
    // height wins, so the whole box stays in view.
    EXPECT_NEAR(v.xMax - v.xMin, std::fabs(wa.x - wb.x) > 1.4 * std::fabs(wa.y - wb.y)
                                     ? std::fabs(wa.x - wb.x)
                                     : 1.4 * std::fabs(wa.y - wb.y),
                1e-9);
    EXPECT_EQ(View().zoomOutFactor, 1);
    EXPECT_TRUE(XorMarksErased(*Peer().record));
    EXPECT_FALSE(Peer().IsButtonPressed(CmdZoomIn));
    EXPECT_FALSE(Peer().CursorClipped());
  }
  EXPECT_EQ(redraws, 2);
}

TEST_F(ViewInputTest, PanAfterZoomOutMovesTheViewWithoutWideningIt) {
  ZoomOutView();
  const double width = View().area.xMax - View().area.xMin;
  const double xMin = View().area.xMin, yMin = View().area.yMin;
  const double perPixel = View().area.worldPerPixelX;
  ViewInput in = MakeInput();
  // The drag nets 100 pixels right and 40 down. The picture follows the mouse, so xMin falls by
  // 100 pixels' worth, while yMin rises by 40 because pixel y grows downward and world y upward.
  Drag(in, {500, 500}, {{550, 520}, {600, 540}}, /*right=*/true);
  EXPECT_DOUBLE_EQ(View().area.xMax - View().area.xMin, width);
  EXPECT_NEAR(View().area.xMin, xMin - 100 * perPixel, 1e-9);
  EXPECT_NEAR(View().area.yMin, yMin + 40 * View().area.worldPerPixelY, 1e-9);
  EXPECT_TRUE(XorMarksErased(*Peer().record));
  EXPECT_EQ(redraws, 1);
}

// The reading is the slope of an undirected line: up and to the left gives -45, the same as down
// and to the right, not 135. The first click sets the vertex, moves update the text, and the
// second press ends the mode. The record is not cleared between cases, so the final XOR check
// covers all four.
TEST_F(ViewInputTest, AngleToolReadsTheLineThroughTheVertex) {
  struct Case { int dx, dy; const char* text; } cases[] = {
      {50, -50, "45.000       "},   // up and to the right
      {50, 50, "-45.000       "},   // down and to the right
      {-50, -50, "-45.000       "},  // up and to the left
      {0, -30, "90.000       "},    // straight up
  };
  for (const Case& c : cases) {
    ViewInput in = MakeInput();
    in.Begin(ViewInput::Mode::Angle);
    const IPoint vertex{700, 500};
    in.OnMouse(FrameWindow::kLDown, 0, vertex);
    in.OnMouse(FrameWindow::kLUp, 0, vertex);
    in.OnMouse(FrameWindow::kMove, 0, {vertex.x + c.dx, vertex.y + c.dy});
    EXPECT_EQ(LastText(*Peer().record), c.text) << c.dx << "," << c.dy;
    in.OnMouse(FrameWindow::kLDown, 0, {vertex.x + c.dx, vertex.y + c.dy});
    EXPECT_FALSE(in.InMode());
    EXPECT_FALSE(Peer().CursorClipped());
  }
  // The line and the vertex cross were each drawn and erased.
  EXPECT_TRUE(XorMarksErased(*Peer().record));
}

TEST_F(ViewInputTest, DistanceShowsTheLengthBetweenTheClicks) {
  ViewInput in = MakeInput();
  in.Begin(ViewInput::Mode::Distance);
  in.OnMouse(FrameWindow::kMove, 0, {100, 900});
  in.OnMouse(FrameWindow::kLDown, 0, {100, 900});
  in.OnMouse(FrameWindow::kMove, 0, {400, 500});
  const double dx = 300 * View().area.worldPerPixelX, dy = 400 * View().area.worldPerPixelY;
  bool found = false;
  // Each text drawn at this position overwrites found, so the last one decides. The rfind from
  // position 0 is a prefix test, which lets padding or further text follow the number.
  for (const DrawOp& op : *Peer().record)
    if (op.kind == DrawOp::Kind::Text && op.pts.empty() == false && op.pts[0] == IPoint{20, 1920})
      found = op.text.rfind(StrFormat("%.4f", std::sqrt(dx * dx + dy * dy)), 0) == 0;
  EXPECT_TRUE(found);
  in.OnMouse(FrameWindow::kLDown, 0, {400, 500});
  EXPECT_FALSE(in.InMode());
  EXPECT_TRUE(XorMarksErased(*Peer().record));
}

TEST_F(ViewInputTest, SlewTurnsOneRadianPerEleventhOfTheScreenAndStaysInRange) {
  ViewInput in = MakeInput(1100);
  const double start = View().viewAngles[0];
  in.StartSlew();
  EXPECT_TRUE(Peer().IsButtonPressed(CmdSlew));
  in.OnMouse(FrameWindow::kMove, 0, {100, 500});
  // The first move, to x = 100, only sets the reference point. These eleven moves run from x = 200
  // to 1200, 1000 / 100 + 1 = 11 radians, and two full turns (4 pi, about 12.566) come off,
  // leaving start - 1.566.
  for (int k = 1; k <= 11; ++k) in.OnMouse(FrameWindow::kMove, 0, {100 + 100 * k, 500});
  const double pi = 3.14159265358979323846;
  EXPECT_NEAR(in.SlewAngles()[0], start + 11.0 - 4 * pi, 1e-9);
  // Esc does not end a slew.
  in.OnChar(27);
  EXPECT_TRUE(in.Slewing());
  // The click after the command ends it with the Viewing angles dialog.
  script.Dialog("SETROT").Ok();
  in.OnMouse(FrameWindow::kLDown, 0, {1200, 500});
  EXPECT_FALSE(in.Slewing());
  EXPECT_EQ(View().viewCode, Views::Free);
  EXPECT_NEAR(View().viewAngles[0], start + 11.0 - 4 * pi, 1e-6);
  EXPECT_FALSE(Peer().IsButtonPressed(CmdSlew));
  EXPECT_EQ(redraws, 1);
}

TEST_F(ViewInputTest, PlainLeftDragSlewsAndAppliesTheAnglesOnRelease) {
  ViewInput in = MakeInput(1100);
  const double start = View().viewAngles[1];
  // The 50 pixels down give 50 / 100 = 0.5 radian on the second angle; the screen width sets the
  // scale for vertical travel too. No dialog is scripted, because a drag applies its angles
  // directly on release.
  Drag(in, {600, 400}, {{600, 400}, {600, 450}});
  EXPECT_FALSE(in.Slewing());
  EXPECT_NEAR(View().viewAngles[1], start + 0.5, 1e-9);
  EXPECT_NEAR(View().savedViewAngles[1], start + 0.5, 1e-9);
  EXPECT_EQ(redraws, 1);
}

TEST_F(ViewInputTest, PlainLeftClickStartsTheSlewAndTheNextClickAsksForTheAngles) {
  ViewInput in = MakeInput(1100);
  const double start = View().viewAngles[0];
  in.OnMouse(FrameWindow::kLDown, MK_LBUTTON, {600, 400});
  in.OnMouse(FrameWindow::kLUp, 0, {602, 401});  // a hand's jitter is still a click
  EXPECT_TRUE(in.Slewing());
  EXPECT_TRUE(Peer().IsButtonPressed(CmdSlew));
  EXPECT_EQ(redraws, 0);
  // The triad follows the mouse with no button down.
  in.OnMouse(FrameWindow::kMove, 0, {602, 401});
  // Travel counts from the release point: 702 - 602 = 100 pixels is 1.0 radian. Measured from the
  // press at 600 it would be 1.02 and miss the tolerance.
  in.OnMouse(FrameWindow::kMove, 0, {702, 401});
  EXPECT_NEAR(in.SlewAngles()[0], start + 1.0, 1e-9);
  script.Dialog("SETROT").Ok();
  in.OnMouse(FrameWindow::kLDown, MK_LBUTTON, {702, 401});
  // The release that follows the closing press must not begin another slew or cause a second
  // redraw.
  in.OnMouse(FrameWindow::kLUp, 0, {702, 401});
  EXPECT_FALSE(in.Slewing());
  EXPECT_FALSE(Peer().IsButtonPressed(CmdSlew));
  EXPECT_NEAR(View().viewAngles[0], start + 1.0, 1e-6);
  EXPECT_EQ(redraws, 1);
}

TEST_F(ViewInputTest, EscWhileBusyOnlyRequestsTheAbort) {
  ViewInput in = MakeInput();
  in.Begin(ViewInput::Mode::ZoomBox);
  // With the busy flag set, Esc goes to the running work as an abort request and the zoom mode
  // survives. Once the flag is clear, the same key cancels the mode, erases the half-drawn box and
  // leaves the view without a redraw.
  g_busy = 1;
  in.OnChar(27);
  EXPECT_EQ(g_abortRequest, 1);
  EXPECT_TRUE(in.InMode());
  g_busy = 0;
  in.OnMouse(FrameWindow::kLDown, 0, {100, 100});
  in.OnMouse(FrameWindow::kMove, 0, {300, 300});
  in.OnChar(27);
  EXPECT_FALSE(in.InMode());
  EXPECT_FALSE(Peer().IsButtonPressed(CmdZoomIn));
  EXPECT_FALSE(Peer().CursorClipped());
  EXPECT_TRUE(XorMarksErased(*Peer().record));
  EXPECT_EQ(redraws, 0);
}

TEST_F(ViewInputTest, ViewKeysSetTheStandardViews) {
  ViewInput in = MakeInput();
  struct Case { int key; int code; int grid; } cases[] = {
      {'X', Views::Front, 1}, {'x', Views::Rear, 1}, {'Y', Views::Starboard, 2},
      {'y', Views::Port, 2},  {'Z', Views::Bottom, 2}, {'z', Views::Top, 2}, {'p', Views::Free, 0},
  };
  for (const Case& c : cases) {
    in.OnChar(c.key);
    EXPECT_EQ(View().viewCode, c.code) << char(c.key);
    EXPECT_EQ(View().gridAxisPosition, c.grid) << char(c.key);
  }
  in.OnChar('P');
  EXPECT_DOUBLE_EQ(View().viewAngles[0], -View().defaultViewAngles[0]);
  // Seven keys from the table plus 'P', one redraw each.
  EXPECT_EQ(redraws, 8);
}

TEST_F(ViewInputTest, ReadoutOverABodyInTopViewGivesTheWaterlineOfItsTop) {
  // A circular cylinder of radius 5 about WL 0 from FS 0 to 100.
  DataSet set;
  DirSettings dirs;
  ASSERT_EQ(ReadLft(std::string(VX_TEST_DATA) + "/cylinder.lft", set.parts[0], dirs), 1);
  set.BodyCount = 1;
  // The part is selected and its work arrays are prepared before the mouse moves, since the
  // readout takes its height from the loaded body. The host keeps pointers to set and dirs, so
  // both must outlive the input object.
  SetSinglePart(set, 0);
  PrepareWorkArrays(set, 0);
  // 0.1 world units per pixel: pixel (500, 470) is FS 50, BL 3.
  SetViewArea({50, -50, 0, 140}, 1.0, 0);
  ViewInputHost host;
  host.window = &frame;
  host.decimals = [] { return 4; };
  host.fittedView = [] { return static_cast<int>(Views::Top); };
  host.data = &set;
  host.dirs = &dirs;
  ViewInput in(host);
  in.OnMouse(FrameWindow::kMove, 0, {500, 470});
  const std::string onBody = Peer().StatusText(0);
  ASSERT_EQ(onBody.rfind("X50.0000   Y3.0000   Z", 0), 0u) << "[" << onBody << "]";
  // The prefix up to and including "Z" is 22 characters, so the number starts at index 22. The
  // tolerance allows for four printed decimals and the body's approximated section.
  EXPECT_NEAR(std::stod(onBody.substr(22)), 4.0, 2e-4);  // sqrt(5^2 - 3^2)
  // Pixel row 430 is BL 50 - 43 = 7, outside the radius of 5, so there is no surface under the
  // mouse and the Z part stays blank.
  in.OnMouse(FrameWindow::kMove, 0, {500, 430});
  EXPECT_EQ(Peer().StatusText(0), "X50.0000   Y7.0000           ");
}

}  // namespace
}  // namespace vx
