#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/frame.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/qt/qt_backend.h"
#include "platform/script.h"
#include "platform/tests/steps_case.h"

using namespace vx;

namespace {

class Scripted : public ::testing::Test {
 protected:
  void SetUp() override {
    Script::Get().Clear();
    Script::Get().SetActive(true);
    SetViewWindow(nullptr);
  }
  void TearDown() override {
    EXPECT_TRUE(Script::Get().Empty()) << "unused answers: " << Script::Get().Pending();
    Script::Get().Clear();
    Script::Get().SetActive(true);
  }
  Script& script = Script::Get();
};

// Runs `act` on the dialog that is open next, once its event loop runs. A
// timer can fire before the dialog has become the active modal window on a
// busy machine: it then tries again, for up to about five seconds.
void WhenOpen(std::function<void(QWidget*)> act, int tries = 500) {
  QTimer::singleShot(tries == 500 ? 0 : 10, [act, tries] {
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr && tries > 1) return WhenOpen(act, tries - 1);
    act(w);
  });
}

void Key(QWidget* w, Qt::Key key) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

TEST_F(Scripted, PromptsTakeTheirAnswersThroughTheWidgets) {
  script.Dialog("GETDBL").ExpectTitle("Set FS").ExpectText(100, "7.50").Text(100, "2.5").Ok();
  double v = 7.5;
  EXPECT_EQ(GetDbl(&v, "Set FS", 2), 1);
  EXPECT_DOUBLE_EQ(v, 2.5);

  script.Dialog("GETDBL").Text(100, "9").Cancel();
  EXPECT_EQ(GetDbl(&v, "Set FS", 2), 0);
  EXPECT_DOUBLE_EQ(v, 2.5);

  script.Dialog("GETDBL").Text(100, "9").Escape();
  EXPECT_EQ(GetDbl(&v, "Set FS", 2), 0);
  EXPECT_DOUBLE_EQ(v, 2.5);

  script.Dialog("GETDBL").Text(100, "").Ok();  // an emptied field
  EXPECT_EQ(GetDbl(&v, "Set FS", 2), 0);
  EXPECT_DOUBLE_EQ(v, 2.5);

  script.Dialog("GETINT").ExpectTitle("Strip number").Text(100, "12").Ok();
  int n = 3;
  EXPECT_EQ(GetInt(&n, "Strip number"), 1);
  EXPECT_EQ(n, 12);

  // The widget's whole text is read: the digits after 300 zeros count.
  script.Dialog("GETINT").Text(100, std::string(300, '0') + "34").Ok();
  EXPECT_EQ(GetInt(&n, "Strip number"), 1);
  EXPECT_EQ(n, 34);

  SetDisplayDecimals(3);
  script.Dialog("GETANGLE").ExpectText(100, "45.000").Text(100, "30").Ok();
  double angle = 45;
  EXPECT_EQ(GetAngle(&angle), 1);
  EXPECT_DOUBLE_EQ(angle, 30);

  script.Dialog("GETCOOR2").Text(102, "1.5").Text(103, "-2").Ok();
  double xy[2] = {0, 0};
  EXPECT_EQ(GetCoor2(xy), 1);
  EXPECT_DOUBLE_EQ(xy[0], 1.5);
  EXPECT_DOUBLE_EQ(xy[1], -2);

  script.Dialog("GETCURV").Escape();
  double curv = 0.25;
  EXPECT_EQ(GetCurv(nullptr, &curv), 0);
  EXPECT_DOUBLE_EQ(curv, 0.25);

  script.Dialog("GETFNAM").ExpectTitle("Enter file name").Text(101, "data/wing.wi").Ok();
  std::string name = "old";
  EXPECT_EQ(GetFnam(&name, nullptr), 1);
  EXPECT_EQ(name, "data/WING.WI");
}

TEST_F(Scripted, ThePersonsStepsEndAsOnTheHeadlessBackend) {
  EXPECT_EQ(shared_steps::RunSharedSteps(), shared_steps::kSharedStepsResult);
}

// A dialog with one control of each kind that records its notifications.
class ControlsDlg : public Dialog {
 public:
  ControlsDlg() : Dialog("QTTEST") {}
  bool OnInitDialog() override {
    SetItemText(100, "3");
    SetItemText(100, "3");  // the same text notifies again
    initChanges = changes;
    SetRange(101, 1, 4);
    SetPos(101, 3);
    CheckRadioButton(110, 112, 111);
    SetCheck(120, 1);
    for (const char* s : {"one", "two", "three"}) ListAdd(130, s), ListAdd(141, s), ListAdd(180, s);
    ListAdd(140, "keep1");
    SetRange(150, 0, 100);
    SetTicFreq(150, 10);
    SetPos(150, 20);
    SetItemText(160, "Row 6");
    auto dc = PictureDC(170);
    if (dc) dc->Rectangle(0, 0, 10, 10);
    return true;
  }
  void OnControl(int id, Notify code) override {
    log.push_back({id, code});
    if (id == 100 && code == Notify::Change) ++changes, lastText = GetItemText(100);
    if (id == 150) positions.push_back(GetPos(150));
    if (id == 2) ++saved;  // "Save": not the cancel
    if (id == 2) return;
    Dialog::OnControl(id, code);
  }
  void OnOK() override {
    radio = GetCheckedRadioButton(110, 112);
    check = GetCheck(120);
    sel = ListSelItems(130);
    combo = GetItemText(140);
    drop = ListCurSel(141);
    EndDialog(IDOK);
  }
  void OnCancel() override {
    cancelled = true;
    EndDialog(IDCANCEL);
  }
  std::vector<std::pair<int, Notify>> log;
  int changes = 0, initChanges = 0, saved = 0, radio = 0, check = 0, drop = -1;
  bool cancelled = false;
  std::string lastText, combo;
  std::vector<int> sel, positions;
};

int Count(const ControlsDlg& d, int id, Notify code) {
  int n = 0;
  for (auto& [i, c] : d.log) n += i == id && c == code;
  return n;
}

TEST_F(Scripted, ControlsNotifyAsTheDialogCodeExpects) {
  script.Dialog("QTTEST")
      .ExpectText(100, "3")
      .ExpectText(160, "Row 6")
      .Radio(110)      // in the first group box; 111 there clears
      .Radio(112)      // same group in the second box: 110 clears
      .Check(120, false)
      .SelectMany(130, {0, 2})
      .Text(140, "new keep")
      .Select(141, 1)
      .Track(150, 60)
      .Step(101, 1)    // 3 -> 4
      .Step(101, 1)    // stays 4, the buddy still notifies
      .Click(2)        // "Save" runs its own handler, not the cancel
      .Ok();
  ControlsDlg d;
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.initChanges, 2);
  EXPECT_EQ(d.radio, 112);
  EXPECT_EQ(d.check, 0);
  EXPECT_EQ(d.sel, (std::vector<int>{0, 2}));
  EXPECT_EQ(d.combo, "new keep");
  EXPECT_EQ(d.drop, 1);
  EXPECT_EQ(Count(d, 150, Notify::ThumbTrack), 1);
  EXPECT_EQ(Count(d, 150, Notify::ThumbPosition), 1);
  EXPECT_EQ(d.positions, (std::vector<int>{60, 60}));
  EXPECT_EQ(d.lastText, "4");
  EXPECT_EQ(d.changes, 4);
  EXPECT_EQ(d.saved, 1);
  EXPECT_FALSE(d.cancelled);
  // Set by code: no notifications.
  EXPECT_EQ(Count(d, 120, Notify::Click), 1);
  EXPECT_EQ(Count(d, 111, Notify::Click), 0);
}

TEST_F(Scripted, KeysAndLiveWidgets) {
  script.SetActive(false);
  // Enter presses id 1 ("Done") with the focus in an edit; a page click on
  // the trackbar notifies nothing; the vertical trackbar has 0 at the top.
  ControlsDlg a;
  bool pageClickSilent = false, zeroAtTop = false;
  WhenOpen([&](QWidget* w) {
    ASSERT_NE(w, nullptr);
    auto* slider = w->findChild<QSlider*>();
    size_t before = a.log.size();
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    pageClickSilent = a.log.size() == before && a.GetPos(150) == 30;
    zeroAtTop = slider->invertedAppearance() && slider->orientation() == Qt::Vertical;
    QLineEdit* edit = w->findChild<QLineEdit*>();
    edit->setFocus();
    Key(edit, Qt::Key_Return);
  });
  EXPECT_EQ(a.DoModal(), IDOK);
  EXPECT_TRUE(pageClickSilent);
  EXPECT_TRUE(zeroAtTop);

  // Esc and the close box call OnCancel, never the handler of id 2 "Save".
  ControlsDlg b;
  WhenOpen([](QWidget* w) { Key(w, Qt::Key_Escape); });
  EXPECT_EQ(b.DoModal(), IDCANCEL);
  EXPECT_TRUE(b.cancelled);
  EXPECT_EQ(b.saved, 0);
  ControlsDlg c;
  WhenOpen([](QWidget* w) { w->close(); });
  EXPECT_EQ(c.DoModal(), IDCANCEL);
  EXPECT_TRUE(c.cancelled);
  EXPECT_EQ(c.saved, 0);

  // A template without geometry is laid out without overlaps.
  Dialog flow("QTFLOW");
  bool overlap = true;
  WhenOpen([&](QWidget* w) {
    overlap = false;
    auto kids = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* x : kids)
      for (QWidget* y : kids)
        if (x != y && x->isVisibleTo(w) && y->isVisibleTo(w) && x->geometry().intersects(y->geometry())) overlap = true;
    Key(w, Qt::Key_Escape);
  });
  EXPECT_EQ(flow.DoModal(), IDCANCEL);
  EXPECT_FALSE(overlap);
}

// While a computation the dialog started runs (busy), Esc and the close
// box ask it to stop and the dialog stays; once it is over Esc cancels. A
// dialog that a computation opened is cancelled by Esc as usual.
TEST_F(Scripted, EscWhileTheDialogsComputationRunsStopsIt) {
  script.SetActive(false);
  ControlsDlg a;
  bool stayed = false;
  int abort = 0;
  WhenOpen([&](QWidget* w) {
    {
      BusyScope busy;
      Key(w, Qt::Key_Escape);
      w->close();
      abort = g_abortRequest;
      stayed = w->isVisible();
    }
    Key(w, Qt::Key_Escape);
  });
  EXPECT_EQ(a.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(abort, 1);

  BusyScope busy;
  ControlsDlg b;
  WhenOpen([](QWidget* w) { Key(w, Qt::Key_Escape); });
  EXPECT_EQ(b.DoModal(), IDCANCEL);
  EXPECT_EQ(g_abortRequest, 0);
}

TEST_F(Scripted, ScriptFailuresEndTheDialogAndReachTheCaller) {
  // No answer queued.
  ControlsDlg a;
  EXPECT_THROW(a.DoModal(), ScriptError);
  EXPECT_FALSE(a.IsRunning());
  // Answers that leave it open.
  script.Dialog("QTTEST").Check(120, false);
  ControlsDlg b;
  EXPECT_THROW(b.DoModal(), ScriptError);
  // An exception in the dialog's own code comes out of DoModal unchanged.
  struct Throwing : ControlsDlg {
    void OnOK() override { throw std::runtime_error("bad input"); }
  } c;
  script.Dialog("QTTEST").Ok();
  EXPECT_THROW(c.DoModal(), std::runtime_error);
  // A check that fails names the control.
  script.Dialog("QTTEST").ExpectText(100, "4").Ok();
  ControlsDlg d;
  try {
    d.DoModal();
    ADD_FAILURE() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("shows \"3\""), std::string::npos) << e.what();
  }
}

TEST_F(Scripted, MessageBoxesFromTheScriptAndFromThePerson) {
  script.Message(MsgResult::Cancel, "Sure");
  EXPECT_FALSE(AskOkCancel("Sure?"));
  EXPECT_EQ(script.LastMessage(), "Sure?");

  script.SetActive(false);
  // Esc answers Cancel on OK/Cancel and does nothing on Yes/No.
  WhenOpen([](QWidget* w) { Key(w, Qt::Key_Escape); });
  EXPECT_FALSE(AskOkCancel("Go on?"));
  bool stillOpen = false;
  WhenOpen([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    Key(w, Qt::Key_Escape);
    w->close();
    stillOpen = w->isVisible();
    box->button(QMessageBox::No)->click();
  });
  EXPECT_FALSE(AskYesNo("Accept this section?"));
  EXPECT_TRUE(stillOpen);
}

TEST_F(Scripted, FileDialogsGiveFullPaths) {
  const std::string dir = fs::TempDir();
  const std::string file = dir + "qt_wing.old.wi";
  { fs::File f = fs::Open(file, "w"); }
  const std::string cwd = fs::CurrentDir();
  ASSERT_TRUE(fs::SetCurrentDir(dir));
  script.File("qt_wing.old.wi");  // relative: from the current directory
  std::string path, ext = "WI";
  EXPECT_EQ(GetFileName(&path, "Wing files|*.wi||", &ext, 1), 1);
  EXPECT_EQ(path, dir + "QT_WING.OLD.WI");

  // The person's dialog: Qt name filters, the pattern's filter selected.
  script.SetActive(false);
  QStringList filters;
  QString selected;
  WhenOpen([&](QWidget* w) {
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    filters = dlg->nameFilters();
    selected = dlg->selectedNameFilter();
    dlg->selectFile(QString::fromStdString(file));
    QMetaObject::invokeMethod(dlg, "accept");
  });
  ext = "wi";
  EXPECT_EQ(GetFileName(&path, "Loft files|*.lft;*.lfx|Wing files (*.wi)|*.wi||", &ext, 1), 1);
  EXPECT_EQ(filters, (QStringList{"Loft files (*.lft *.lfx)", "Wing files (*.wi)"}));
  EXPECT_EQ(selected, "Wing files (*.wi)");
  EXPECT_EQ(path, dir + "QT_WING.OLD.WI");
  fs::SetCurrentDir(cwd);
  fs::Remove(file);
}

}  // namespace
