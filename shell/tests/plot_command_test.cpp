#include "shell/plot_command.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "display/view.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "shell/main_wnd.h"
#include "shell/view_input.h"

using namespace vx;
using test::ReadAll;
using test::WriteAll;

namespace {

constexpr int kPlot = 10146;
constexpr int kObject = 10142;

// The main window with one object command standing in for the Object menu:
// drawn, it records itself; in a save replay it writes a script of one line
// from (0, 0) to (10, 0) when the script format is asked for.
class PlotCommand : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    fs::SetProgramDir(dir.path());
    wnd = std::make_unique<CMainWnd>();
    wnd->InitInstance();
    wnd->SetCommand(kObject, [this] { ObjectCommand(); });
  }
  void TearDown() override {
    wnd.reset();
    test::FileTest::TearDown();
  }
  void ObjectCommand() {
    Records& r = wnd->records();
    if (r.request(RequestSlot::Save)) {
      saved.push_back(r);
      if (r.option(OptionSlot::Script)) WriteAll(r.fileNames[FileSlot::Output], "PLINE\n0.0000,0.0000\n10.0000,0.0000\n\n");
    } else if (!wnd->displayList().replaying) {
      r.request(RequestSlot::Screen) = 1;
      RecordObject(wnd->displayList(), kObject, FamilyBody, r, {});
    }
    wnd->ResetRequest();
  }
  // The lines of the last print job.
  static std::vector<std::string> PageLines() {
    std::vector<std::string> out;
    std::istringstream in(DrawingText(*Headless().printRecord));
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("line") || line.starts_with("startdoc") || line.starts_with("enddoc") ||
          line.starts_with("mapping"))
        out.push_back(line);
    return out;
  }
  std::string Scratch() const { return wnd->settings().dirs.current.output + PlotScratchName; }

  std::unique_ptr<CMainWnd> wnd;
  std::vector<Records> saved;
};

TEST_F(PlotCommand, TheLastObjectIsPlottedAtScaleWhereThePageIsPlaced) {
  wnd->SendCommand(kObject);
  // Scale 50 is 1:50; English units map the page in thousandths of an inch.
  script.Dialog("PLOT").Text(PlotCtl::Scale, "50").Text(PlotCtl::Spacing, "2").Ok();
  script.Print(true);
  wnd->SendCommand(kPlot);

  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].fileNames[FileSlot::Output], Scratch());
  EXPECT_EQ(saved[0].option(OptionSlot::Script), 1);
  EXPECT_EQ(saved[0].option(OptionSlot::Coords3D), 1);
  PlotState& plot = wnd->plot();
  EXPECT_TRUE(plot.pending);
  EXPECT_EQ(plot.plotFile, Scratch());
  EXPECT_EQ(plot.columns, 2);
  EXPECT_DOUBLE_EQ(plot.scale, 0.02);
  EXPECT_DOUBLE_EQ(View().plotScaleX, 20.0);
  EXPECT_DOUBLE_EQ(View().plotScaleY, 20.0);
  // The English plotting area, 10.15 by 7.8 inches, is 507.5 by 390 model
  // inches at 1:50, centred on the view.
  const ViewArea& a = View().area;
  EXPECT_DOUBLE_EQ(plot.frame.width, 507.5);
  EXPECT_DOUBLE_EQ(plot.frame.height, 390.0);
  EXPECT_DOUBLE_EQ(plot.frame.x + 507.5 / 2, (a.xMin + a.xMax) / 2);
  EXPECT_DOUBLE_EQ(plot.frame.y + 390.0 / 2, (a.yMin + a.yMax) / 2);
  // The tick spacing, though the replay restored the object's settings.
  EXPECT_EQ(wnd->records().c(ConstSlot::PlotScale), 2.0);

  // A drag from the middle of the view moves the page with the mouse.
  const ISize client = wnd->Ui().ClientSize();
  const IPoint mid{client.cx / 2, client.cy / 2};
  const double x0 = plot.frame.x, y0 = plot.frame.y;
  wnd->OnLButtonDown(MK_LBUTTON, mid);
  wnd->OnMouseMove(MK_LBUTTON, {mid.x + 100, mid.y + 40});
  wnd->OnLButtonUp(0, {mid.x + 100, mid.y + 40});
  EXPECT_NEAR(plot.frame.x, x0 + 100 * a.worldPerPixelX, 1e-9);
  EXPECT_NEAR(plot.frame.y, y0 - 40 * a.worldPerPixelY, 1e-9);
  EXPECT_EQ(wnd->viewInput()->Slewing(), false);

  // Enter plots with the page's corner at (-5, -2): the line from (0, 0) to
  // (10, 0) runs from 100 to 300 page units, 40 up, and crosses follow
  // every 2 inches, the first at (-4, 0), 20 and 40 page units in. A view
  // key redraws first: the spacing stays the one chosen.
  plot.frame.x = -5.0;
  plot.frame.y = -2.0;
  wnd->OnChar('z');
  wnd->OnChar('\r');
  EXPECT_NE(DrawingText(*Headless().printRecord).find("text 20 40 0 0 0 \"-4.00, 0.00\""), std::string::npos);
  const std::vector<std::string> page = PageLines();
  ASSERT_GE(page.size(), 4u);
  EXPECT_EQ(page[0], "startdoc \"Screen\"");
  EXPECT_TRUE(page[1].starts_with("mapping hienglish")) << page[1];
  EXPECT_EQ(page[2], "line 100 40 300 40");
  EXPECT_EQ(page.back(), "enddoc");
  // The next page goes 10 pixels aside; the placing goes on.
  EXPECT_TRUE(plot.pending);
  EXPECT_NEAR(plot.frame.x, -5.0 + 10 * a.worldPerPixelX, 1e-9);

  // Esc ends it and removes the scratch file.
  ASSERT_TRUE(fs::Exists(Scratch()));
  wnd->OnChar(27);
  EXPECT_FALSE(plot.pending);
  EXPECT_FALSE(fs::Exists(Scratch()));
}

TEST_F(PlotCommand, TheRightButtonTurnsThePageAndItsCorrections) {
  WriteAll(dir / "A.SCR", "PLINE\n1,1\n2,2\n");
  script.Dialog("PLOT")
      .Check(PlotCtl::FromFile, 1)
      .Text(PlotCtl::FileName, dir / "A.SCR")
      .Text(PlotCtl::CorrectionX, "1.5")
      .Ok();
  script.Print(true);
  wnd->SendCommand(kPlot);
  PlotState& plot = wnd->plot();
  ASSERT_TRUE(plot.pending);
  EXPECT_EQ(plot.plotFile, dir / "A.SCR");
  EXPECT_DOUBLE_EQ(View().plotScaleX, 1500.0);
  EXPECT_DOUBLE_EQ(View().plotScaleY, 1000.0);
  const PlotFrame before = plot.frame;
  wnd->OnRButtonDown(MK_RBUTTON, {10, 10});
  EXPECT_DOUBLE_EQ(plot.frame.width, before.height);
  EXPECT_DOUBLE_EQ(plot.frame.height, before.width);
  EXPECT_DOUBLE_EQ(plot.frame.x + plot.frame.width / 2, before.x + before.width / 2);
  EXPECT_DOUBLE_EQ(plot.frame.y + plot.frame.height / 2, before.y + before.height / 2);
  EXPECT_DOUBLE_EQ(View().plotScaleX, 1000.0);
  EXPECT_DOUBLE_EQ(View().plotScaleY, 1500.0);
  wnd->OnChar('r');
  EXPECT_DOUBLE_EQ(plot.frame.width, before.width);
  EXPECT_DOUBLE_EQ(plot.frame.x, before.x);
  // A plotted file of one's own stays when the placing ends.
  wnd->OnChar(27);
  EXPECT_TRUE(fs::Exists(dir / "A.SCR"));
}

TEST_F(PlotCommand, EnterWithoutAPrinterAsksForOneAndKeepsThePageUntilThen) {
  WriteAll(dir / "A.SCR", "PLINE\n1,1\n2,2\n");
  script.Dialog("PLOT").Check(PlotCtl::FromFile, 1).Text(PlotCtl::FileName, dir / "A.SCR").Ok();
  script.Print(false);
  wnd->SendCommand(kPlot);
  Headless().printRecord->clear();
  script.Print(false);
  wnd->OnChar('\r');
  EXPECT_TRUE(wnd->plot().pending);
  EXPECT_TRUE(Headless().printRecord->empty());
  script.Print(true);
  wnd->OnChar('\r');
  const std::vector<std::string> page = PageLines();
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page.front(), "startdoc \"Screen\"");
  EXPECT_TRUE(wnd->plot().pending);
  wnd->OnChar(27);
}

TEST_F(PlotCommand, DialogMendsItsFactorsAndNeverTakesAWildcardForTheFile) {
  WriteAll(dir / "A.SCR", "PLINE\n1,1\n2,2\n");
  std::vector<std::string> shown;
  script.SetEcho([&shown](const std::string& line) {
    if (line.starts_with("show")) shown.push_back(line);
  });
  // "?" cancelled keeps the name typed before.
  script.Dialog("PLOT")
      .Show(PlotCtl::Spacing)
      .Check(PlotCtl::FromFile, 1)
      .Text(PlotCtl::FileName, dir / "A.SCR")
      .Click(PlotCtl::Browse)
      .Show(PlotCtl::FileName)
      .Text(PlotCtl::CorrectionX, "-1.02")
      .Text(PlotCtl::CorrectionY, "0")
      .Ok();
  script.FileCancel();
  script.Print(false);
  wnd->SendCommand(kPlot);
  EXPECT_EQ(wnd->plot().fileName, dir / "A.SCR");
  EXPECT_EQ(wnd->settings().plotCorrection, (std::array<double, 2>{1.02, 1.0}));
  wnd->OnChar(27);

  // "Plot from file" off empties the name, so the next dialog shows none;
  // a scale of 0 is refused with the dialog kept open, and a scale
  // corrected in it is taken.
  script.Dialog("PLOT").Check(PlotCtl::FromFile, 0).Text(PlotCtl::Scale, "0").Ok().Text(PlotCtl::Scale, "1").Ok();
  script.Message(MsgResult::Ok, "Scale must be greater than 0: 0 was typed");
  script.Message(MsgResult::Ok, "Nothing there");
  script.Message(MsgResult::Ok, "No file");
  script.Print(false);
  wnd->SendCommand(kPlot);
  EXPECT_EQ(wnd->plot().fileName, "");
  EXPECT_EQ(wnd->plot().scale, 1.0);
  wnd->OnChar(27);
  script.Dialog("PLOT").Show(PlotCtl::FileName).Show(PlotCtl::CorrectionX).Show(PlotCtl::Scale).Cancel();
  wnd->SendCommand(kPlot);
  script.SetEcho(nullptr);
  EXPECT_FALSE(wnd->plot().pending);
  EXPECT_EQ(shown, (std::vector<std::string>{"show 114: 5.0000", "show 118: " + (dir / "A.SCR"),
                                             "show 118: ", "show 109: 1.02000", "show 101: 1.0000"}));
}

TEST_F(PlotCommand, AFileThatCannotBePlottedEndsThePlacing) {
  // A scratch file of an earlier plot is never plotted for an object that
  // wrote nothing.
  WriteAll(Scratch(), "PLINE\n1,1\n2,2\n");
  script.Dialog("PLOT").Ok();
  script.Message(MsgResult::Ok, "Nothing there");
  script.Message(MsgResult::Ok, "No file");
  script.Print(true);
  wnd->SendCommand(kPlot);
  EXPECT_FALSE(fs::Exists(Scratch()));
  ASSERT_TRUE(wnd->plot().pending);
  script.Message(MsgResult::Ok, "Plot scratch file not found: plot aborted");
  wnd->OnChar('\r');
  EXPECT_FALSE(wnd->plot().pending);
  const std::vector<std::string> page = PageLines();
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page.back(), "enddoc");
  // Enter and R mean nothing once the page is gone.
  wnd->OnChar('\r');
  wnd->OnChar('R');
}

}  // namespace
