#include "shell/settings_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "display/view.h"
#include "editor/line_editor.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"
#include "shell/main_wnd.h"

using namespace vx;
using test::ReadAll;

namespace {

constexpr int kScreen = 10026, kUnits = 10053, kDirectories = 10054, kNewBody = 10011, kEnds = 10099;

class SettingsCommands : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    fs::SetProgramDir(dir.path());
  }
  void TearDown() override {
    wnd.reset();
    test::FileTest::TearDown();
  }
  CMainWnd& Start() {
    wnd = std::make_unique<CMainWnd>();
    wnd->InitInstance();
    return *wnd;
  }
  std::unique_ptr<CMainWnd> wnd;
};

struct Dirs {
  std::string lft, wi, sd, out;
};

// The settings file as written with these values: units, permanent and
// current directories, axes, grid, mark points, load files and the body
// names; every other value at its start value.
std::string Settings(const std::string& units, const Dirs& permanent, const Dirs& current,
                     const char* axes = "On", const char* grid = "Off", const char* marks = "Off",
                     const char* load = "Off", const std::string& bodies = "") {
  return "Units of measure: " + units + "\n.LFT directory: " + permanent.lft +
         "\n.WI directory: " + permanent.wi + "\n.SD directory: " + permanent.sd +
         "\nOutput directory: " + permanent.out + "\nCurrent .LFT directory: " + current.lft +
         "\nCurrent .WI directory: " + current.wi + "\nCurrent .SD directory: " + current.sd +
         "\nCurrent output directory: " + current.out + "\nToolbar: On\nStatus line: On\nAxes: " + axes +
         "\nGrid: " + grid + "\nMark points: " + marks + "\nLoad files: " + load +
         "\nBody name(s): " + bodies +
         "\nWing name(s): \n"
         "Increment: 0.1000\nStep: 1.0000\nBunch: 1.0000\nCCC: 1.0000\nRow spacing: 0.0000\n"
         "Chordwise stations: 30\nField: 10\nPrecision: 4\nSurface offset: 0.0000\nTolerance: 0.000100\n"
         "Plotting area X: 10.150\nPlotting area Y: 7.800\n"
         "Plot correction X: 1.00000\nPlot correction Y: 1.00000\n\n";
}

TEST_F(SettingsCommands, ScreenWritesItsOptionsAndNoAxesMeansNoGrid) {
  CMainWnd& w = Start();
  const Dirs d{dir.path(), dir.path(), dir.path(), dir.path()};
  struct Case {
    bool axes, grid, marks, load;
    const char *wantAxes, *wantGrid, *wantMarks, *wantLoad;
  };
  for (const Case& c : {Case{false, true, true, false, "Off", "Off", "On", "Off"},
                        Case{true, true, false, true, "On", "On", "Off", "On"}}) {
    script.Dialog("SCREEN")
        .Check(ScreenCtl::ShowAxes, c.axes)
        .Check(ScreenCtl::ShowGrid, c.grid)
        .Check(ScreenCtl::MarkPoints, c.marks)
        .Check(ScreenCtl::LoadFiles, c.load)
        .Ok();
    ASSERT_TRUE(w.SendCommand(kScreen));
    EXPECT_EQ(ReadAll(dir / "vx.ini"), Settings("English", d, d, c.wantAxes, c.wantGrid, c.wantMarks, c.wantLoad));
    EXPECT_EQ(View().axesShown, c.axes ? 1 : 0);
    EXPECT_EQ(View().gridShown, c.axes && c.grid ? 1 : 0);
    EXPECT_EQ(w.records().option(OptionSlot::MarkPoints), c.marks ? 1 : 0);
  }
  // The dialog opens on the options in force.
  script.Dialog("SCREEN").Check(ScreenCtl::ShowGrid, false).Escape();
  ASSERT_TRUE(w.SendCommand(kScreen));
  EXPECT_EQ(w.settings().showGrid, 1);  // Esc changes nothing
}

TEST_F(SettingsCommands, UnitsConvertNothingAndWriteOnlyWhenPermanent) {
  CMainWnd& w = Start();
  script.Dialog("NSTRIPS").Text(109, "").Ok();
  script.Dialog("PICKML").Cancel();  // the line editor opens on the new body
  ASSERT_TRUE(w.SendCommand(kNewBody));
  ASSERT_NE(OpenEditor(), nullptr);
  OpenEditor()->EditDone();
  const Body before = w.data().parts[0];
  const auto constants = w.records().constants;

  script.Dialog("CHGUNITS").Radio(UnitsCtl::Metric).Ok();
  ASSERT_TRUE(w.SendCommand(kUnits));
  EXPECT_EQ(w.records().units, UnitSystem::Metric);
  EXPECT_FALSE(fs::Exists(dir / "vx.ini"));
  EXPECT_EQ(w.records().constants, constants);
  const Body& after = w.data().parts[0];
  ASSERT_EQ(after.lineCount(), before.lineCount());
  for (int i = 0; i < after.lineCount(); ++i) {
    const Segment& a = after.lines[static_cast<size_t>(i)].segments[0];
    const Segment& b = before.lines[static_cast<size_t>(i)].segments[0];
    EXPECT_EQ(a.foreEnd.x, b.foreEnd.x);
    EXPECT_EQ(a.aftEnd.x, b.aftEnd.x);
    EXPECT_EQ(a.corner.y, b.corner.y);
  }
  script.Message(MsgResult::Ok, "0.0000 . . . 100.0000");
  w.SendCommand(kEnds);

  // The dialog opens on the units in force; "Permanent" starts clear.
  script.Dialog("CHGUNITS").Radio(UnitsCtl::Millimetric).Check(UnitsCtl::Permanent, true).Ok();
  ASSERT_TRUE(w.SendCommand(kUnits));
  const Dirs d{dir.path(), dir.path(), dir.path(), dir.path()};
  EXPECT_EQ(ReadAll(dir / "vx.ini"), Settings("Millimetric", d, d, "On", "Off", "Off", "Off", "NEW"));
  EXPECT_EQ(w.records().constants, constants);

  script.Dialog("CHGUNITS").Escape();
  ASSERT_TRUE(w.SendCommand(kUnits));
  EXPECT_EQ(w.records().units, UnitSystem::Millimetric);
}

TEST_F(SettingsCommands, DirectoriesTakeSeparatorsFollowLftAndCreate) {
  CMainWnd& w = Start();
  const std::string home = dir.path();
  // .LFT typed without its separator; .WI cleared (it follows .LFT); .SD a
  // new nested directory, made permanent; the output directory unchanged.
  script.Dialog("DIRPATHS")
      .Text(DirPathsCtl::Lft, "  " + home + "lft  ")
      .Text(DirPathsCtl::Wi, "")
      .Text(DirPathsCtl::Sd, home + "sd/new")
      .Check(DirPathsCtl::PermanentLft + 2, true)
      .Check(DirPathsCtl::Create, true)
      .Ok();
  ASSERT_TRUE(w.SendCommand(kDirectories));
  EXPECT_TRUE(std::filesystem::is_directory(home + "lft"));
  EXPECT_TRUE(std::filesystem::is_directory(home + "sd/new"));
  const Dirs permanent{home, home, home + "sd/new/", home};
  const Dirs current{home + "lft/", home + "lft/", home + "sd/new/", home};
  EXPECT_EQ(ReadAll(dir / "vx.ini"), Settings("English", permanent, current));

  // A directory that cannot be made falls back to its permanent value.
  test::WriteAll(dir / "plain", "x");
  script.Dialog("DIRPATHS").Text(DirPathsCtl::Wi, home + "plain/wi").Check(DirPathsCtl::Create, true).Ok();
  script.Message(MsgResult::Ok, "Unable to create directory: " + home + "plain/WI");
  ASSERT_TRUE(w.SendCommand(kDirectories));
  EXPECT_EQ(w.settings().dirs.current.wi, home);
  EXPECT_FALSE(std::filesystem::exists(home + "plain/wi"));

  // Without "Create directories as needed" a directory given that does
  // not exist is refused by its box, and the dialog stays open; one that
  // exists is taken, a relative one from the working directory, since the
  // settings file keeps whole paths.
  std::filesystem::create_directories(fs::CurrentDir() + "rel/sd");
  script.Dialog("DIRPATHS")
      .Text(DirPathsCtl::Output, home + "later")
      .Text(DirPathsCtl::Sd, "rel/sd")
      .Ok()
      .Text(DirPathsCtl::Output, home + "lft")
      .Ok();
  script.Message(MsgResult::Ok,
                 "Misc directory " + home + "later does not exist\nTick \"Create directories as needed\"");
  ASSERT_TRUE(w.SendCommand(kDirectories));
  EXPECT_TRUE(script.Empty()) << script.Pending();
  EXPECT_EQ(w.settings().dirs.current.output, home + "lft/");
  EXPECT_FALSE(std::filesystem::exists(home + "later"));
  EXPECT_EQ(w.settings().dirs.current.sd, fs::CurrentDir() + "rel/sd/");
  EXPECT_EQ(w.settings().dirs.permanent.sd, home + "sd/new/");
}

TEST_F(SettingsCommands, DirectoriesResetClearAndCancel) {
  CMainWnd& w = Start();
  const std::string home = dir.path();
  DirSettings& dirs = w.settings().dirs;
  dirs.current = {home + "a/", home + "b/", home + "c/", home + "d/"};

  // Cancel changes nothing and writes nothing.
  script.Dialog("DIRPATHS").Text(DirPathsCtl::Lft, "/elsewhere").Cancel();
  ASSERT_TRUE(w.SendCommand(kDirectories));
  EXPECT_EQ(dirs.current.lft, home + "a/");
  EXPECT_FALSE(fs::Exists(dir / "vx.ini"));

  // Clear: every field empty and no box ticked: .LFT stays, the others
  // follow it, the permanent values stay.
  script.Dialog("DIRPATHS").Click(DirPathsCtl::Clear).Ok();
  ASSERT_TRUE(w.SendCommand(kDirectories));
  EXPECT_EQ(dirs.current.lft, home + "a/");
  EXPECT_EQ(dirs.current.wi, home + "a/");
  EXPECT_EQ(dirs.current.output, home + "a/");
  EXPECT_EQ(dirs.permanent.lft, home);

  // Reset: the permanent values back, their boxes ticked; a field typed
  // afterwards loses its box, so its permanent value stays.
  std::filesystem::create_directories(home + "s");
  script.Dialog("DIRPATHS")
      .ExpectText(DirPathsCtl::Lft, home + "a/")
      .Click(DirPathsCtl::Reset)
      .Text(DirPathsCtl::Sd, home + "s")
      .Ok();
  ASSERT_TRUE(w.SendCommand(kDirectories));
  EXPECT_EQ(dirs.current.lft, home);
  EXPECT_EQ(dirs.current.sd, home + "s/");
  EXPECT_EQ(dirs.permanent.sd, home);
  const Dirs permanent{home, home, home, home};
  EXPECT_EQ(ReadAll(dir / "vx.ini"), Settings("English", permanent, {home, home, home + "s/", home}));

  // A current directory equal to its permanent one, in another case, starts
  // with its box ticked: OK makes the typed case permanent.
  const std::string upper = fs::UpperName(home.substr(0, home.size() - 1)) + "/";
  dirs.current.wi = upper;
  script.Dialog("DIRPATHS").Ok();
  ASSERT_TRUE(w.SendCommand(kDirectories));
  EXPECT_EQ(dirs.permanent.wi, upper);
  EXPECT_EQ(dirs.permanent.sd, home);  // "s/" differs: not ticked
}

}  // namespace
