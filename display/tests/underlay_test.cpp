#include "display/underlay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "display/draw.h"
#include "platform/headless/recording_dc.h"
#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

// The view of the tests: a square 1000-pixel client over 125 world units, so
// that one world unit is 16 plot units exactly; object displays draw on a
// recording "printer page" that carries the same mapping.
class UnderlayTest : public Scripted {
 protected:
  void SetUp() override {
    Scripted::SetUp();
    ResetViewState();
    View().clientRect = {0, 0, 1000, 1000};
    View().toolbarShown = View().statusShown = 0;
    SetViewArea({125, 0, 0, 125}, 1.0, 1);
    MatIdentity(View().viewMatrix);
    SetupDC(page, 1, 0);
    SetPrinterDC(&page);
    records.option(OptionSlot::PrinterPage) = 1;
    dir = std::filesystem::temp_directory_path() /
          ("vx-underlay-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    SetPrinterDC(nullptr);
    ResetViewState();
    std::filesystem::remove_all(dir);
    Scripted::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The drawn primitives only (no pen, mapping or raster lines).
  std::vector<std::string> Drawn() const {
    std::vector<std::string> out;
    std::istringstream in(DrawingText(*record));
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("polyline") || line.starts_with("line") || line.starts_with("pixel") ||
          line.starts_with("text"))
        out.push_back(line);
    return out;
  }

  Records records;
  std::filesystem::path dir;
  std::shared_ptr<DrawRecord> record = std::make_shared<DrawRecord>();
  RecordingDC page{record, {1000, 1000}};
};

TEST_F(UnderlayTest, FormatIsTakenFromTheFirstWordOrTheFirstLinesNumbers) {
  const struct {
    const char* text;
    int kind, columns;
    const char* message;
  } cases[] = {
      {"PLINE\n1.0000,2.0000\n", 1, 2, nullptr},
      {"3DPOLY\n1,2,3\n", 1, 3, nullptr},
      {"3DMESH\n2 2\n", -1, 0, "Mesh files cannot be imported"},
      {"POINTS\n1 2\n", -1, 0, "Unrecognized script file format"},
      {"XYPLOT\n", -1, 0, "Unrecognized script file format"},  // 'P' third
      {"pline\n1,2\n", 0, 0, nullptr},                          // case counts
      {"12.5 3.0\n1 2\n", 0, 2, nullptr},
      {"  1 2 3 4 5\n", 0, 3, nullptr},  // at most three
      // Numbers read whole: not the digits of "2,5x" or "1e1e1".
      {"1 2,5x\n", 0, 0, nullptr},
      {"1 1e1e1 3\n", 0, 0, nullptr},
      {"x1 2\n", 0, 0, nullptr},
      {"7\n", 0, 1, nullptr},
      {"    0.0000-1000.0000-1000.0000\n", 0, 3, nullptr},  // fields that touch
      {"10000.0000-100.0000\n", 0, 2, nullptr},
      {"", 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.message) script.Message(MsgResult::Ok, c.message);
    int columns = -5;
    EXPECT_EQ(ScriptFormat(Write("f.txt", c.text), columns), c.kind);
    EXPECT_EQ(columns, c.columns);
    EXPECT_TRUE(script.Empty());
  }
  script.Message(MsgResult::Ok, "No file");
  int columns = 0;
  EXPECT_EQ(ScriptFormat((dir / "missing.scr").string(), columns), -1);
}

TEST_F(UnderlayTest, EveryBlockIsOnePolylineAndRowsSplitAtCommasAndBlankRuns) {
  View().refitNeeded = 0;
  const struct {
    const char* what;
    const char* text;
    std::vector<std::string> drawn;
  } cases[] = {
      {"script blocks", "PLINE\n1.0000,2.0000\n3.0000,4.0000\n\nPLINE\n5,6\n7,7.5\n",
       {"polyline 16 32 48 64", "polyline 80 96 112 120"}},
      {"number columns, blank and tab separated, blocks at empty lines",
       "12.5 3.0\n1\t2\n\n\n5  5\n6 6\n", {"polyline 200 48 16 32", "polyline 80 80 96 96"}},
      {"a comma and blanks leave an empty piece, read as 0", "1.0, 2.0\n3,4\n", {"polyline 16 0 48 64"}},
      {"a last line without its line end", "PLINE\n1,1\n2,2", {"polyline 16 16 32 32"}},
      {"a block of one point sets one pixel", "PLINE\n1,1\n", {"pixel 16 16 0 127 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record->clear();
    EXPECT_EQ(ShowScript(Write("s.scr", c.text), records, 3), 1);
    EXPECT_EQ(Drawn(), c.drawn);
  }
  // "Mark points" puts a cross on every point.
  record->clear();
  records.option(OptionSlot::MarkPoints) = 1;
  EXPECT_EQ(ShowScript(Write("s.scr", "PLINE\n1,1\n2,2\n"), records, 3), 1);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"polyline 16 16 32 32", "line 9 16 23 16", "line 16 9 16 23",
                                               "line 25 32 39 32", "line 32 25 32 39"}));
  records.option(OptionSlot::MarkPoints) = 0;
  // One column, or a refused file, draws nothing.
  record->clear();
  EXPECT_EQ(ShowScript(Write("one.txt", "1\n2\n"), records, 3), 0);
  script.Message(MsgResult::Ok, "Mesh files cannot be imported");
  EXPECT_EQ(ShowScript(Write("m.scr", "3DMESH\n2 2\n"), records, 3), 0);
  EXPECT_TRUE(record->empty());
}

TEST_F(UnderlayTest, ALongBlockIsDrawnInJoinedPiecesTurnedOnce) {
  View().refitNeeded = 0;
  // The view matrix doubles x: a point turned twice would show at 4x.
  View().viewMatrix[0][0] = 2.0;
  std::string text = "3DPOLY\n";
  for (int i = 0; i < 3000; ++i) text += std::to_string(i * 0.01) + "," + std::to_string(1.0) + ",7\n";
  ASSERT_EQ(ShowScript(Write("long.scr", text), records, 3), 1);
  const std::vector<std::string> drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);  // 1024, then 1 + 1023, then 1 + 953
  std::vector<std::vector<int>> lines;
  for (const std::string& d : drawn) {
    std::istringstream in(d.substr(9));
    std::vector<int> v;
    for (int n; in >> n;) v.push_back(n);
    lines.push_back(v);
  }
  EXPECT_EQ(lines[0].size(), 2u * 1024);
  EXPECT_EQ(lines[1].size(), 2u * 1024);
  EXPECT_EQ(lines[2].size(), 2u * 954);
  for (size_t k = 1; k < 3; ++k) {
    // Each piece starts where the one before ended.
    EXPECT_EQ(lines[k][0], lines[k - 1][lines[k - 1].size() - 2]);
    EXPECT_EQ(lines[k][1], lines[k - 1].back());
  }
  // The last point, x = 29.99 doubled to 59.98 world units: 959 plot units.
  EXPECT_EQ(lines[2][lines[2].size() - 2], 959);
  EXPECT_EQ(lines[2].back(), 16);
}

TEST_F(UnderlayTest, APendingRefitFitsTheViewToTheFile) {
  View().refitNeeded = 1;
  ASSERT_EQ(ShowScript(Write("fit.scr", "PLINE\n0,0\n10,5\n"), records, 3), 1);
  // Box 0..10 by 0..5, widened by 1.05 on the wider span and squared to the
  // 1:1 window: 10.5 units both ways about (5, 2.5).
  const ViewArea& a = View().area;
  EXPECT_DOUBLE_EQ(a.xMin, -0.25);
  EXPECT_DOUBLE_EQ(a.xMax, 10.25);
  EXPECT_DOUBLE_EQ(a.yMin, -2.75);
  EXPECT_DOUBLE_EQ(a.yMax, 7.75);
  EXPECT_EQ(View().viewCode, Views::Free);
  EXPECT_EQ(View().fitKind[4], 1);
  EXPECT_EQ(View().refitNeeded, 0);

  ViewBox box{};
  View().viewMatrix[0][0] = -1.0;  // x mirrored by the view
  EXPECT_EQ(ScriptExtent(Write("e.scr", "3DPOLY\n1,2,3\n4,-5,6\n1,2\n\n3DPOLY\n2,9,0\n"), box), 3);
  EXPECT_EQ(box, (ViewBox{9, -5, -4, -1}));
  script.Message(MsgResult::Ok, "No file");
  EXPECT_EQ(ScriptExtent((dir / "none").string(), box), 0);
  // A first line without a number gives no column: nothing is measured.
  EXPECT_EQ(ScriptExtent(Write("w.dat", "DPOLY\n1,2,3\n\n"), box), 0);
  EXPECT_EQ(box, (ViewBox{9, -5, -4, -1}));
}

TEST_F(UnderlayTest, PlottingLiftsThePenOutsideTheFrameAndAddsCrosses) {
  // 100 page units per model unit; the frame 40 x 40 at (0, 0) on a page 16
  // page units wide, so that a cross arm is 40 x 0.1 / 16 = 0.25 model units.
  View().plotScaleX = View().plotScaleY = 100.0;
  PlotFrame frame{40.0, 40.0, 0.0, 0.0, 0.0, false};
  const std::string path =
      Write("p.scr", "PLINE\n5,5\n10,10\n60,10\n20,20\n30,30\n\nPLINE\n1 ,2\n3,4\n");
  ASSERT_EQ(PlotScriptFile(page, path, 2, 20.0, 0, frame, 16.0), 1);
  EXPECT_EQ(View().plotWindow, (ViewBox{40, 0, 0, 40}));
  // Blanks only separate pieces here: "1 ,2" is 1 and an empty piece.
  const std::vector<std::string> want = {
      "line 500 500 1000 1000", "line 2000 2000 3000 3000", "line 100 0 300 400",
      // Crosses at (20, 20), (20, 40), (40, 20), (40, 40); the first labelled.
      "line 1975 2000 2025 2000", "line 2000 1975 2000 2025", "text 2000 2000 0 0 0 \"20.00, 20.00\"",
      "line 1975 4000 2025 4000", "line 2000 3975 2000 4025", "line 3975 2000 4025 2000",
      "line 4000 1975 4000 2025", "line 3975 4000 4025 4000", "line 4000 3975 4000 4025"};
  EXPECT_EQ(Drawn(), want);
  EXPECT_EQ(PlotScriptFile(page, (dir / "gone.scr").string(), 2, 0.0, 0, frame, 16.0), 0);
}

TEST(PlotFrame, TurnsAQuarterAboutItsCentreAndBack) {
  PlotFrame f{30.0, 10.0, 100.0, 50.0, 10.0, false};
  TurnPlotFrame(f);
  EXPECT_EQ((std::vector<double>{f.width, f.height, f.x, f.y, f.turnOffset}),
            (std::vector<double>{10.0, 30.0, 110.0, 40.0, -10.0}));
  EXPECT_TRUE(f.turned);
  EXPECT_DOUBLE_EQ(f.x + f.width / 2, 115.0);
  EXPECT_DOUBLE_EQ(f.y + f.height / 2, 55.0);
  TurnPlotFrame(f);
  EXPECT_EQ((std::vector<double>{f.width, f.height, f.x, f.y, f.turnOffset}),
            (std::vector<double>{30.0, 10.0, 100.0, 50.0, 10.0}));
  EXPECT_TRUE(InsidePlotFrame(f, 101, 51));
  EXPECT_FALSE(InsidePlotFrame(f, 100, 51));  // strictly inside
  EXPECT_FALSE(InsidePlotFrame(f, 131, 51));
}

}  // namespace
}  // namespace vx
