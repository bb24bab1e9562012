// Action > Plot on the Qt backend, onto a PDF printer: the first page is
// rendered with pdftoppm at 254 dots per inch (10 pixels a millimetre) and the
// plotted line is measured on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/view.h"
#include "platform/files.h"
#include "platform/script.h"
#include "shell/main_wnd.h"

namespace vx {
namespace {

constexpr int kPlot = 10146;
constexpr double kPixelsPerMm = 10.0;

// A rendered page: 8-bit grey pixels.
struct Page {
  int width = 0, height = 0;
  std::vector<unsigned char> grey;
};

bool ReadPgm(const std::string& path, Page& page) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  if (!(in >> magic >> page.width >> page.height >> maxValue) || magic != "P5" || maxValue != 255) return false;
  in.get();
  page.grey.resize(static_cast<size_t>(page.width) * static_cast<size_t>(page.height));
  in.read(reinterpret_cast<char*>(page.grey.data()), static_cast<std::streamsize>(page.grey.size()));
  return static_cast<size_t>(in.gcount()) == page.grey.size();
}

// The longest dark run's extent on any row, in pixels (last - first); -1
// when the page is blank.
int LongestRow(const Page& page, int& darkPixels) {
  int best = -1;
  darkPixels = 0;
  for (int y = 0; y < page.height; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < page.width; ++x) {
      if (page.grey[static_cast<size_t>(y) * static_cast<size_t>(page.width) + static_cast<size_t>(x)] < 128) {
        ++darkPixels;
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first >= 0) best = std::max(best, last - first);
  }
  return best;
}

class PlotPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(std::system("command -v pdftoppm > /dev/null"), 0) << "pdftoppm is missing: run scripts/setup";
    // A folder of its own under the temporary directory, removed after the
    // test: nothing is left beside the sources or the build. The program
    // makes its folder the working one, so the working folder is put back.
    home = std::filesystem::current_path();
    dir = std::filesystem::path(::testing::TempDir()) /
          ("vx_plot_pdf_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    fs::SetProgramDir(dir.string() + "/");
    Script::Get().Clear();
    Script::Get().SetActive(true);
  }
  void TearDown() override {
    Script::Get().Clear();
    Script::Get().SetActive(false);
    std::error_code ec;
    std::filesystem::current_path(home, ec);
    std::filesystem::remove_all(dir, ec);
  }

  // Plots, in `units` at scale 1 without crosses, a line 100 units long
  // starting 10 mm into the page, with a point every millimetre, and measures
  // it on the rendered page in millimetres.
  double PlotLine(UnitSystem units, int& darkPixels) {
    CMainWnd wnd;
    wnd.InitInstance();
    wnd.records().units = units;
    View().units = units;
    wnd.records().plotArea = DefaultsFor(units).plotArea;

    const double mm = units == UnitSystem::English ? 1.0 / 25.4 : units == UnitSystem::Metric ? 0.001 : 1.0;
    const std::string script = (dir / "LINE.SCR").string();
    {
      std::ofstream out(script);
      out << "PLINE\n";
      const int n = static_cast<int>(100.0 / mm + 0.5);
      for (int i = 0; i <= n; ++i) out << 10 * mm + i * mm << "," << 10 * mm << "\n";
      out << "\n";
    }
    const std::string pdf = (dir / "page.pdf").string();
    Script::Get().Dialog("PLOT").Text(101, "1").Check(112, 0).Check(116, 1).Text(118, script).Ok();
    Script::Get().PrintTo(pdf);
    wnd.SendCommand(kPlot);
    EXPECT_TRUE(Script::Get().Empty()) << Script::Get().Pending();
    EXPECT_TRUE(wnd.plot().pending);
    // The page placed with its corner at the origin.
    wnd.plot().frame.x = 0.0;
    wnd.plot().frame.y = 0.0;
    wnd.OnChar('\r');
    wnd.OnChar(27);

    const std::string png = (dir / "page").string();
    const std::string cmd = "pdftoppm -r 254 -gray -aa no -aaVector no -singlefile -f 1 -l 1 '" + pdf + "' '" + png + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Page page;
    EXPECT_TRUE(ReadPgm(png + ".pgm", page));
    // A4 at 254 dots per inch.
    EXPECT_EQ(page.width, 2100);
    const int run = LongestRow(page, darkPixels);
    return run / kPixelsPerMm;
  }

  std::filesystem::path dir;
  std::filesystem::path home;
};

TEST_F(PlotPdf, AHundredMillimetreLineMeasuresAHundredMillimetresOnThePage) {
  int dark = 0;
  const double length = PlotLine(UnitSystem::Millimetric, dark);
  EXPECT_GT(dark, 0) << "blank page";
  EXPECT_NEAR(length, 100.0, 1.0 / kPixelsPerMm);
}

TEST_F(PlotPdf, InInchesOrMetresThePlottingAreaIsShorterThanSuchALine) {
  for (UnitSystem units : {UnitSystem::English, UnitSystem::Metric}) {
    SCOPED_TRACE(units == UnitSystem::English ? "English" : "Metric");
    int dark = 0;
    const double length = PlotLine(units, dark);
    EXPECT_GT(dark, 0) << "blank page";
    // The plotting area (10.15 in, 0.2578 m) is wider than the A4 page: the
    // line runs from 10 mm to the page's edge at 210 mm, far short of 100
    // inches or metres.
    EXPECT_NEAR(length, 200.0, 0.3);
  }
}

}  // namespace
}  // namespace vx
