// The core of scripted runs on the headless backend: the one ordered answer
// queue, the person's steps, the virtual clock, the busy rules, handler
// errors and the drawing record as text.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/frame.h"
#include "platform/headless/headless_backend.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/tests/script_fixture.h"
#include "platform/tests/steps_case.h"

using namespace vx;

namespace {

// Returns the text of the ScriptError that f raises. Other exceptions pass through, and a run
// without one gives "(no error)", so a comparison fails with readable text.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ScriptError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST_F(Scripted, AnswersAreTakenInQueueOrderAndAWrongKindNamesBoth) {
  script.Message(MsgResult::Ok, "first");
  script.Dialog("GETDBL").Text(100, "2").Ok();
  double v = 1;
  // A refused request takes nothing from the queue: the message box answer is still there for
  // ShowMessage, and the GETDBL answer behind it then sets v to 2.
  EXPECT_EQ(ErrorOf([&] { GetDbl(&v, "Set FS", 2); }),
            "Unexpected dialog GETDBL: the script answers message box \"first\" next");
  ShowMessage("first");
  EXPECT_EQ(GetDbl(&v, "Set FS", 2), 1);
  EXPECT_EQ(v, 2);

  script.Print(false);
  std::string path, ext = "LFT";
  EXPECT_EQ(ErrorOf([&] { GetFileName(&path, "Body files (*.lft)|*.lft||", &ext, 0); }),
            "Unexpected file dialog (Body files (*.lft)|*.lft||): the script answers print dialog next");
  // The refused print answer is still queued; left in place, it would be the one named in the next
  // error.
  script.Clear();
  script.Dialog("GETINT").Ok();
  EXPECT_EQ(ErrorOf([&] { GetDbl(&v, "Set FS", 2); }), "Unexpected dialog GETDBL: the script answers dialog GETINT next");
  script.Clear();
  EXPECT_EQ(ErrorOf([&] { AskYesNo("Overwrite?"); }), "Unexpected message box \"Overwrite?\": no answer queued");
}

// A dialog whose button asks a question and then for a file: the answers
// queued after the dialog's own are taken from inside it, in order.
class AskingDlg : public Dialog {
 public:
  AskingDlg() : Dialog("QTTEST") {}
  void OnControl(int id, Notify code) override {
    // Handling id 2 without calling the base class keeps the dialog open, so the script's later Ok
    // step still has a dialog to end.
    if (id == 2 && code == Notify::Click) {
      asked = AskYesNo("Replace?");
      std::string ext = "*";
      chose = GetFileName(&path, "All files (*.*)|*.*||", &ext, 0);
      return;
    }
    Dialog::OnControl(id, code);
  }
  bool asked = false;
  int chose = -1;
  std::string path;
};

TEST_F(Scripted, WindowsOpenedFromADialogTakeTheNextAnswers) {
  const std::string cwd = fs::CurrentDir();
  // Click(2) runs the handler while the dialog's own steps are still being played, so the message
  // and file answers are used up before Ok.
  script.Dialog("QTTEST").Click(2).Ok();
  script.Message(MsgResult::No);
  script.File(fs::TempDir() + "out.pch");
  AskingDlg d;
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_FALSE(d.asked);
  EXPECT_EQ(d.chose, 1);
  // The file name comes back in upper case while the directory part keeps its spelling.
  EXPECT_EQ(d.path, fs::TempDir() + "OUT.PCH");
  fs::SetCurrentDir(cwd);
}

TEST_F(Scripted, ThePersonsStepsEndAsOnEveryBackend) {
  EXPECT_EQ(shared_steps::RunSharedSteps(), shared_steps::kSharedStepsResult);
}

TEST_F(Scripted, StepsThatDoNotFitTheirControlFail) {
  struct {
    const char* why;
    std::function<void(DialogAnswer&)> step;
  } cases[] = {
      {"wrong kind of control", [](DialogAnswer& a) { a.Radio(100); }},
      {"the combo box takes no typed text", [](DialogAnswer& a) { a.Text(141, "x"); }},
      {"no such entry", [](DialogAnswer& a) { a.Select(180, 3); }},
      {"the dialog has no such control", [](DialogAnswer& a) { a.Click(999); }},
  };
  for (const auto& c : cases) {
    // No Ok is needed, as the bad step raises first. Select(180, 3) is one past the end: StepsDlg
    // fills that list with entries 0 to 2.
    c.step(script.Dialog("QTTEST"));
    shared_steps::StepsDlg d;
    EXPECT_NE(ErrorOf([&] { d.DoModal(); }).find(c.why), std::string::npos) << c.why;
    script.Clear();
  }
}

class ClockFrame : public FrameWindow {
 public:
  void OnTimer(int id) override { fired.push_back({id, ClockMs()}); }
  std::vector<std::pair<int, int64_t>> fired;
};

TEST(Clock, TimersFireOnTheVirtualClockInTimeOrder) {
  ClockFrame frame;
  frame.Create("clock", "");
  const int64_t t0 = ClockMs();
  frame.Ui().SetTimer(1, 1000);
  frame.Ui().SetTimer(2, 1500);
  AdvanceClock(999);
  EXPECT_TRUE(frame.fired.empty());
  AdvanceClock(2001);  // to t0 + 3000
  // ClockMs inside the handler gives each timer's own due time, not the end of the advance. At t0
  // + 3000 both are due and timer 1 comes first.
  EXPECT_EQ(frame.fired, (std::vector<std::pair<int, int64_t>>{
                             {1, t0 + 1000}, {2, t0 + 1500}, {1, t0 + 2000}, {1, t0 + 3000}, {2, t0 + 3000}}));
  frame.Ui().KillTimer(1);
  frame.fired.clear();
  // From t0 + 3000 to t0 + 4500, where timer 2 is due again; timer 1 would have fired at t0 + 4000
  // had it not been killed.
  AdvanceClock(1500);
  EXPECT_EQ(frame.fired, (std::vector<std::pair<int, int64_t>>{{2, t0 + 4500}}));
  frame.Ui().KillTimer(2);
}

TEST(Clock, TheTimeOfDayRunsOnFromWhereATestSetIt) {
  SetLocalTime({2026, 12, 31, 23, 30, 0});
  // 90 minutes from 23:30 on 31 December carries over into day, month and year: 01:00 on 1 January
  // 2027.
  AdvanceClock(90 * 60 * 1000);
  LocalTime t = LocalNow();
  EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute}), (std::vector<int>{2027, 1, 1, 1, 0}));
  ClearLocalTime();
}

class InputFrame : public FrameWindow {
 public:
  void OnChar(int ch) override { chars.push_back(ch); }
  void OnLButtonDown(int, IPoint) override { ++presses; }
  void OnClose() override {
    ++closes;
    FrameWindow::OnClose();
  }
  std::vector<int> chars;
  int presses = 0, closes = 0;
};

TEST(Busy, WhileBusyOnlyEscAndTheCloseBoxCountAndBothAbort) {
  InputFrame frame;
  frame.Create("main", "");
  int ran = 0;
  frame.SetCommand(10001, [&] { ++ran; });
  {
    BusyScope busy;
    EXPECT_FALSE(frame.UserCommand(10001));
    frame.InputMouse(FrameWindow::kLDown, MK_LBUTTON, {5, 5});
    frame.InputChar('x');
    EXPECT_EQ(g_abortRequest, 0);
    frame.InputChar(27);
    EXPECT_EQ(g_abortRequest, 1);
    g_abortRequest = 0;
    frame.InputClose();
    EXPECT_EQ(g_abortRequest, 1);
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_FALSE(frame.RunPendingClose());  // still busy
    EXPECT_TRUE(frame.SendCommand(10001));  // code may still send commands
  }
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(frame.presses, 0);
  EXPECT_TRUE(frame.chars.empty());
  // The close box was only noted while busy; OnClose runs when RunPendingClose is called after the
  // scope has ended.
  EXPECT_EQ(frame.closes, 0);
  EXPECT_TRUE(frame.ClosePending());
  EXPECT_TRUE(frame.RunPendingClose());
  EXPECT_EQ(frame.closes, 1);
  EXPECT_FALSE(frame.Ui().IsOpen());
  Headless().SetQuitRequested(false);
}

TEST(Busy, AnExceptionNeverLeavesTheProgramBusy) {
  try {
    BusyScope busy;
    BusyScope inner;  // nested: the outer one clears
    g_abortRequest = 1;
    // Unwinding destroys inner, then busy, before the catch body runs, so both globals are back to
    // 0 and the abort request does not carry over into the next busy stretch.
    throw std::runtime_error("failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

TEST_F(Scripted, AHandlersErrorFailsTheScriptedRunAndIsShownOtherwise) {
  FrameWindow frame;
  frame.Create("main", "");
  frame.SetCommand(10001, [] { throw std::runtime_error("Bad data"); });
  frame.SetCommand(10002, [] { ShowMessage("not answered"); });
  // A handler that throws still counts as a command carried out: the exception stops inside
  // UserCommand, which returns true, and its text stays in Failure until ClearFailure.
  EXPECT_TRUE(frame.UserCommand(10001));
  EXPECT_EQ(script.Failure(), "Bad data");
  script.ClearFailure();
  frame.UserCommand(10002);
  EXPECT_EQ(script.Failure(), "Unexpected message box \"not answered\": no answer queued");
  script.ClearFailure();

  // Not scripted: the program shows it and goes on.
  ShownMessage shown;
  // Keeps the message for the test to read and answers Ok at once, so no box waits for a person.
  struct Showing : HeadlessBackend {
    ShownMessage* out;
    MsgResult MessageBox(const ShownMessage& m, MsgIcon) override {
      *out = m;
      return MsgResult::Ok;
    }
  } backend;
  backend.out = &shown;
  SetBackend(&backend);
  script.SetActive(false);
  frame.UserCommand(10001);
  script.SetActive(true);
  SetBackend(nullptr);
  EXPECT_EQ(shown.text, "Error in the command 10001 handler:\nBad data");
  EXPECT_TRUE(script.Failure().empty());
}

TEST(Drawing, TheRecordReadsAsStableText) {
  FrameWindow frame;
  frame.Create("view", "");
  auto& peer = static_cast<HeadlessFramePeer&>(frame.Ui());
  peer.SetClientSize({1000, 500});
  auto dc = frame.Ui().GetDC();
  dc->SetMapMode(MapMode::Isotropic);
  dc->SetWindowExt(2000, -2000);
  // Isotropic mapping uses one scale for both axes, the smaller of 1000/2000 and 500/2000. At 0.25
  // the 2000 units need 500 pixels, so the record shows a viewport of 500 500 instead of 1000 500.
  dc->SetViewportExt(1000, 500);
  dc->SetViewportOrg(0, 499);
  dc->MoveTo(0, 0);
  dc->LineTo(100, 200);
  dc->LineTo(300, 200);
  dc->SelectPen({LineColor(10), PenStyle::Dot, 1});
  dc->SetRop2(Rop2::XorPen);
  dc->SelectBrush({BrushStyle::Hollow, {}});
  dc->Rectangle(10, 20, 30, 40);
  dc->SetRop2(Rop2::CopyPen);
  dc->TextOut(5, 1990, "FS 100");
  // State is recorded when a drawing call needs it, not when it is set: the hollow brush and the
  // xor mode appear just before the rectangle, in the order pen, brush, rop, though the mode was
  // set before the brush.
  EXPECT_EQ(DrawingText(*frame.Ui().Drawing()),
            "mapping isotropic window 0 0 2000 -2000 viewport 0 499 500 500\n"
            "pen 0 0 0 solid 1\n"
            "rop copy\n"
            "line 0 0 100 200\n"
            "line 100 200 300 200\n"
            "pen 0 255 255 dot 1\n"
            "brush hollow\n"
            "rop xor\n"
            "rectangle 10 20 30 40\n"
            "rop copy\n"
            "text 5 1990 0 0 0 \"FS 100\"\n");
  frame.Ui().ClearView();
  EXPECT_EQ(DrawingText(*frame.Ui().Drawing()), "");
}

// A dialog's picture area is recorded where the test can read it after the
// dialog has gone.
class PictureDlg : public Dialog {
 public:
  PictureDlg() : Dialog("QTTEST") {}
  bool OnInitDialog() override {
    auto dc = PictureDC(170);
    dc->Ellipse(0, 0, 10, 10);
    return true;
  }
};

TEST_F(Scripted, ADialogsPictureOutlivesTheDialog) {
  // The record is not tied to one dialog, so drawings left by earlier ones are removed first.
  DialogPictureRecord()->clear();
  script.Dialog("QTTEST").Ok();
  {
    PictureDlg d;
    d.DoModal();
  }
  // The dialog object is already destroyed here. The pen, brush and rop lines are the defaults of
  // a fresh DC, as the dialog sets none.
  EXPECT_EQ(DrawingText(*DialogPictureRecord()),
            "picture QTTEST 170\n"
            "mapping text window 0 0 1 1 viewport 0 0 1 1\n"
            "pen 0 0 0 solid 1\n"
            "brush solid 255 255 255\n"
            "rop copy\n"
            "ellipse 0 0 10 10\n");
}

}  // namespace
