/*
 * Runs the platform layer against the headless backend, with no real windows or waiting. Tests on
 * the Scripted fixture queue their answers first and then show the boxes, because a box with no
 * fitting answer throws ScriptError. The pump, frame and drawing tests reach the backend directly,
 * through Headless() or by casting a frame's Ui() to its headless peer. What they change
 * process-wide (the pump hook, the quitting flag, g_busy) they put back themselves before they
 * end.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/frame.h"
#include "platform/headless/headless_backend.h"
#include "platform/messages.h"
#include "platform/tests/script_fixture.h"

using namespace vx;

namespace {

TEST(HasPath, SeparatorsAndBareNames) {
  EXPECT_TRUE(HasPath("data/body1.lft"));
  // A drive colon makes it a path even with no slash after it.
  EXPECT_TRUE(HasPath("C:BODY.LFT"));
  EXPECT_TRUE(HasPath("DATA\\BODY.LFT"));
  EXPECT_FALSE(HasPath("BODY.LFT"));
}

TEST_F(Scripted, MessageBoxesAnswerAsTheButtonsSay) {
  script.Message(MsgResult::Yes);
  script.Message(MsgResult::No);
  script.Message(MsgResult::Ok);
  script.Message(MsgResult::Cancel);
  // The second argument is a part of the text the box must show: "No body" accepts "No body in
  // use".
  script.Message(MsgResult::Ok, "No body");
  // Answers are taken in the order they were queued, so each call below depends on the ones before
  // it.
  EXPECT_TRUE(AskYesNo("Overwrite?"));
  EXPECT_FALSE(AskYesNo("Overwrite?"));
  EXPECT_TRUE(AskOkCancel("Quit without saving?"));
  EXPECT_FALSE(AskOkCancel("Quit without saving?"));
  EXPECT_EQ(ShowMessage("No body in use"), 1);
  ASSERT_EQ(script.Messages().size(), 5u);
  EXPECT_EQ(script.Messages()[4].caption, AppTitle());
  EXPECT_EQ(script.Messages()[0].buttons, MsgButtons::YesNo);
}

TEST_F(Scripted, UnexpectedOrMismatchedMessagesFailWithTheirText) {
  try {
    ShowMessage("Failed in Restring(), FS100.0000");
    // Reached only if no error was thrown; without it the test would pass silently.
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "Unexpected message box \"Failed in Restring(), FS100.0000\": no answer queued");
  }
  script.Message(MsgResult::Yes);
  EXPECT_THROW(ShowMessage("an OK box"), ScriptError);  // Yes does not fit an OK box
  script.Message(MsgResult::Ok, "Nodes");
  EXPECT_THROW(ShowMessage("Restring"), ScriptError);
}

TEST(Pump, ReturnsZeroOnceQuittingAndRunsPendingWork) {
  int pumped = 0;
  // The hook holds a reference to a local, so it has to be cleared before the test returns.
  Headless().onPump = [&] { ++pumped; };
  EXPECT_EQ(PumpMessages(), 1);
  Headless().SetQuitting(true);
  EXPECT_EQ(PumpMessages(), 0);
  Headless().SetQuitting(false);
  Headless().onPump = nullptr;
  // The hook also ran for the pump that returned 0: quitting changes the result, not the work
  // done.
  EXPECT_EQ(pumped, 2);
}

// Between steps: a pump while nothing is asked, the stop once Esc has set
// the abort request (no pump after it) or once the application quits.
TEST(Pump, StopRequestedOnEscOrQuitting) {
  int pumped = 0;
  Headless().onPump = [&] {
    // The first StopRequested pumps once and finds nothing. The second pumps again, the hook
    // raises the flag, and it answers true. The third sees the flag already up, so the count stays
    // at 2.
    if (++pumped == 2) g_abortRequest = 1;
  };
  {
    BusyScope busy;
    EXPECT_FALSE(StopRequested());
    EXPECT_TRUE(StopRequested());
    EXPECT_TRUE(StopRequested());
    EXPECT_EQ(pumped, 2);
  }
  {
    BusyScope busy;
    Headless().SetQuitting(true);
    EXPECT_TRUE(StopRequested());
    // Quitting raises the abort request as well; the hook does so only on its second call, which
    // is past.
    EXPECT_EQ(g_abortRequest, 1);
    Headless().SetQuitting(false);
  }
  Headless().onPump = nullptr;
  // The request ends with its busy scope: 1 inside, 0 once the scope has closed.
  EXPECT_EQ(g_abortRequest, 0);
}

// Headless time is virtual: Delay moves the clock on at once, fires nothing.
TEST(Delay, PassesVirtualTimeWithoutSleepingOrFiring) {
  FrameWindow frame;
  frame.Create("view", "");
  frame.Ui().SetTimer(1, 10);
  const int64_t start = ClockMs();
  // Real time, unlike ClockMs: a Delay that truly slept its 30 s would break the 1 s limit below.
  const auto t0 = std::chrono::steady_clock::now();
  Delay(0);
  EXPECT_EQ(ClockMs(), start);
  Delay(30000);
  EXPECT_EQ(ClockMs(), start + 30000);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1000));
}

TEST(Mapping, IsotropicScreenAndPrinterPages) {
  FrameWindow frame;
  frame.Create("view", "");
  static_cast<HeadlessFramePeer&>(frame.Ui()).SetClientSize({1000, 500});
  auto dc = frame.Ui().GetDC();
  dc->SetMapMode(MapMode::Isotropic);
  // The window extent goes first, since isotropic mode fits the viewport to its proportions.
  // Across, 1000/2000 gives 0.5, and down, 500/2000 gives 0.25; the smaller wins on both axes, so
  // the viewport becomes 500 by 500. Logical (2000, 1000) then lands at x = 500 and y = 499 - 250
  // = 249.
  dc->SetWindowExt(2000, -2000);
  dc->SetViewportExt(1000, 500);
  dc->SetViewportOrg(0, 499);
  EXPECT_EQ(dc->LPtoDP({0, 0}), (IPoint{0, 499}));
  EXPECT_EQ(dc->LPtoDP({2000, 1000}), (IPoint{500, 249}));
  EXPECT_EQ(dc->DPtoLP({500, 249}), (IPoint{2000, 1000}));
  EXPECT_EQ(dc->ViewportExt(), (ISize{500, 500}));

  // 0.01 mm on a 1200 dpi page: 10000 units are 100 mm, y runs up.
  RecordingDC page(std::make_shared<DrawRecord>(), {9921, 14031}, 1200);
  page.SetMapMode(MapMode::HiMetric);
  // 100 mm is 100 / 25.4 * 1200 = 4724.4 dots, and device points are whole; 0.1 mm leaves room for
  // nearly five dots.
  EXPECT_NEAR(page.LPtoDP({10000, 0}).x / 1200.0 * 25.4, 100.0, 0.1);
  EXPECT_LT(page.LPtoDP({0, 100}).y, 0);
  // Here a unit is 0.001 inch, so 1000 units are one inch, or 1200 dots.
  page.SetMapMode(MapMode::HiEnglish);
  EXPECT_EQ(page.LPtoDP({1000, 0}).x, 1200);
}

TEST(Frame, CommandsRunToTheirEndReentrantlyAndAreDroppedWhileBusy) {
  FrameWindow frame;
  frame.Create("Main", "");
  std::vector<std::string> log;
  frame.SetCommand(10001, [&] {
    log.push_back("A-start");
    frame.SendCommand(10002);
    log.push_back("A-end");
  });
  frame.SetCommand(10002, [&] { log.push_back("B"); });
  EXPECT_TRUE(frame.UserCommand(10001));
  EXPECT_EQ(log, (std::vector<std::string>{"A-start", "B", "A-end"}));
  EXPECT_FALSE(frame.SendCommand(10099));
  EXPECT_FALSE(frame.Ui().IsMenuItemEnabled(10099));  // no handler: shown disabled
  g_busy = 1;
  EXPECT_FALSE(frame.UserCommand(10002));
  EXPECT_TRUE(frame.SendCommand(10002));  // code may still send commands
  g_busy = 0;
  // Three entries from the first command and one "B" from SendCommand; the dropped user command
  // added none.
  EXPECT_EQ(log.size(), 4u);
}

TEST(Frame, DrawingIsRecordedInLogicalUnitsWithThePen) {
  FrameWindow frame;
  frame.Create("Main", "");
  auto& peer = static_cast<HeadlessFramePeer&>(frame.Ui());
  auto dc = frame.Ui().GetDC();
  dc->SelectPen({LineColor(10), PenStyle::Dot, 1});
  dc->SetRop2(Rop2::XorPen);
  dc->MoveTo(10, 20);
  dc->LineTo(30, 40);
  dc->Rectangle(0, 0, 5, 5);
  // MoveTo records nothing of its own: its point becomes the first point of the line.
  ASSERT_EQ(peer.record->size(), 2u);
  const DrawOp& line = (*peer.record)[0];
  EXPECT_EQ(line.kind, DrawOp::Kind::Line);
  EXPECT_EQ(line.pts, (std::vector<IPoint>{{10, 20}, {30, 40}}));
  EXPECT_EQ(line.pen.color, (Rgb{0, 255, 255}));
  EXPECT_EQ(line.rop, Rop2::XorPen);
  // Rectangle leaves the current position where LineTo put it.
  EXPECT_EQ(dc->CurrentPosition(), (IPoint{30, 40}));
}

}  // namespace
