/*
 * Checks the command table against the embedded menu and toolbar, the clock texts by themselves,
 * and then the main window as a whole on the headless backend. A window test first puts its files
 * into a temporary program directory, then calls Start, because start-up reads vx.ini and the data
 * files from there. Commands go in by id through SendCommand, with the answers to their dialogs
 * and messages queued in the script beforehand. Results are read from the window's records, the
 * shared view, the frame peer and the files written, above all the vx.ini that Exit (10005) leaves
 * behind.
 */
#include "shell/main_wnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "display/view.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/prompts.h"
#include "platform/resources.h"
#include "shell/command_table.h"

using namespace vx;
using test::ReadAll;
using test::WriteAll;

namespace {

// The demo set brings its own vx.ini, which names the body and wing files and turns loading on.
const std::string kDemoDir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";

// Walks a menu, calling `visit` with each item's id and its path
// ("File > Exit", mnemonic marks dropped).
void WalkMenu(const std::vector<res::MenuItem>& items, const std::string& prefix,
              const std::function<void(int, const std::string&)>& visit) {
  // A popup is not visited itself; it only lends its text to the paths of its children. Items of
  // other kinds are passed over without a call.
  for (const res::MenuItem& it : items) {
    std::string text;
    for (char ch : it.text)
      if (ch != '&') text += ch;
    const std::string path = prefix.empty() ? text : prefix + " > " + text;
    if (it.kind == res::MenuItem::Kind::Popup) WalkMenu(it.children, path, visit);
    if (it.kind == res::MenuItem::Kind::Item) visit(it.id, path);
  }
}

TEST(CommandTable, EveryMenuItemHasItsEntryUnderItsPath) {
  const res::MenuTemplate* menu = res::Embedded().FindMenu(MainMenuName);
  ASSERT_NE(menu, nullptr);
  std::set<int> menuIds;
  int items = 0;
  WalkMenu(menu->items, "", [&](int id, const std::string& path) {
    ++items;
    menuIds.insert(id);
    const MainCommand* c = FindMainCommand(id);
    // Inside the lambda a failed ASSERT leaves only this visit, so the walk goes on to the
    // remaining items.
    ASSERT_NE(c, nullptr) << path;
    // Wing/body wake sits in two submenus under one id.
    if (id != 10077) {
      EXPECT_EQ(path, c->path);
    }
  });
  // 10077 is met twice but enters the set once, hence 104 items and 103 ids.
  EXPECT_EQ(items, 104);
  EXPECT_EQ(menuIds.size(), 103u);
  std::set<int> tableIds;
  for (const MainCommand& c : MainCommands()) tableIds.insert(c.id);
  // The walk finds menu items without a table entry; comparing the sets also finds table entries
  // that no menu item uses.
  EXPECT_EQ(tableIds, menuIds);
}

TEST(CommandTable, ToolbarHas32ButtonsInSixGroupsWithTips) {
  const res::ToolbarTemplate* bar = res::Embedded().FindToolbar(MainToolbarName);
  ASSERT_NE(bar, nullptr);
  const std::span<const int> slots = ToolbarSlots();
  ASSERT_EQ(bar->slots, std::vector<int>(slots.begin(), slots.end()));
  // A zero slot is a gap between groups, so counting starts at 1: five gaps make six groups, and
  // 32 buttons plus 5 gaps fill the 37 slots.
  int buttons = 0, groups = 1;
  for (int id : slots) {
    if (id == 0) {
      ++groups;
      continue;
    }
    ++buttons;
    ASSERT_NE(FindMainCommand(id), nullptr) << id;
    EXPECT_NE(ToolTipText(id), nullptr) << id;
  }
  EXPECT_EQ(slots.size(), 37u);
  EXPECT_EQ(buttons, 32);
  EXPECT_EQ(groups, 6);
  EXPECT_STREQ(ToolTipText(10073), "Body + wing root mesh");
  // Pan, Locate, Angle and Distance have no button and no tip.
  for (int id : {10021, 10023, 10024, 10025, 10005}) EXPECT_EQ(ToolTipText(id), nullptr) << id;
}

TEST(Clock, PaneTexts) {
  struct Case {
    int hour, minute;
    UnitSystem units;
    const char* text;
  };
  // English units use a 12-hour clock on which noon is hour 0, so 12:05 reads 0:05. The other two
  // systems show the hour unchanged.
  for (const Case& c : {Case{12, 5, UnitSystem::English, "0:05"}, Case{14, 5, UnitSystem::Metric, "14:05"},
                        Case{14, 5, UnitSystem::English, "2:05"}, Case{0, 0, UnitSystem::Millimetric, "0:00"},
                        Case{23, 59, UnitSystem::Millimetric, "23:59"}})
    EXPECT_EQ(ClockPaneText({0, c.hour, c.minute}, c.units), c.text) << c.text;
  // The expected texts fit decimal hours plus 0.01: 90 minutes are 1.5 hours and read 1.51. In the
  // last case 119 seconds count as one whole minute, 0.0167 hours, and 0.0267 reads 0.03.
  EXPECT_EQ(ElapsedPaneText({1000, 0, 0}, {1000 + 90 * 60, 0, 0}), "1.51");
  EXPECT_EQ(ElapsedPaneText({1000, 0, 0}, {1000 + 59, 0, 0}), "0.01");  // whole minutes only
  EXPECT_EQ(ElapsedPaneText({0, 0, 0}, {119, 0, 0}), "0.03");
}

// The main window on the headless backend, started in a program directory.
class MainWindow : public test::FileTest {
 protected:
  // No window is made here, so that a test can still place files or set the clock before it calls
  // Start.
  void SetUp() override {
    test::FileTest::SetUp();
    fs::SetProgramDir(dir.path());
  }
  // A test's clock may refer to a local variable of that test. The window is destroyed and the
  // clock replaced here, so neither reaches the next test.
  void TearDown() override {
    wnd.reset();
    SetWallClock({});
    test::FileTest::TearDown();
  }
  CMainWnd& Start() {
    wnd = std::make_unique<CMainWnd>();
    wnd->InitInstance();
    return *wnd;
  }
  // The cast to a reference throws if the window has another kind of peer, instead of yielding a
  // null pointer.
  HeadlessFramePeer& Peer() { return dynamic_cast<HeadlessFramePeer&>(wnd->Ui()); }
  // copy_file throws when the target exists, so this has to run before a test writes a vx.ini of
  // its own.
  void CopyDemo() {
    for (const auto& e : std::filesystem::directory_iterator(kDemoDir))
      std::filesystem::copy_file(e.path(), dir / e.path().filename().string());
  }

  std::unique_ptr<CMainWnd> wnd;
};

// The settings file of a fresh start in directory d.
std::string FreshSettings(const std::string& d) {
  // The result is compared character by character with the file Exit writes, so the order of keys,
  // the decimals and the closing blank line all count. A fresh start uses `d` for all eight
  // directories.
  std::string text = "Units of measure: English\n";
  for (const char* key : {".LFT directory", ".WI directory", ".SD directory", "Output directory",
                          "Current .LFT directory", "Current .WI directory", "Current .SD directory",
                          "Current output directory"})
    text += std::string(key) + ": " + d + "\n";
  text +=
      "Toolbar: On\nStatus line: On\nAxes: On\nGrid: Off\nMark points: Off\nLoad files: Off\n"
      "Body name(s): \nWing name(s): \n"
      "Increment: 0.1000\nStep: 1.0000\nBunch: 1.0000\nCCC: 1.0000\nRow spacing: 0.0000\n"
      "Chordwise stations: 30\nField: 10\nPrecision: 4\nSurface offset: 0.0000\nTolerance: 0.000100\n"
      "Plotting area X: 10.150\nPlotting area Y: 7.800\n"
      "Plot correction X: 1.00000\nPlot correction Y: 1.00000\n\n";
  return text;
}

TEST_F(MainWindow, StartsWithoutSettingsAndExitWritesThem) {
  CMainWnd& w = Start();
  EXPECT_EQ(w.Ui().Title(), MainWindowTitle);
  EXPECT_TRUE(w.DataSaved());
  EXPECT_EQ(Peer().Timers().count(ClockTimerId), 1u);
  EXPECT_EQ(w.data().BodyCount, 0);
  ASSERT_TRUE(w.SendCommand(10005));  // asks nothing: nothing unsaved
  EXPECT_FALSE(w.Ui().IsOpen());
  EXPECT_EQ(Peer().Timers().count(ClockTimerId), 0u);
  const std::string written = ReadAll(dir / "vx.ini");
  EXPECT_EQ(written, FreshSettings(dir.path()));
  // One units line, 8 directories, 6 switches, 2 name lines, 10 numeric settings, 4 plot lines and
  // the blank line make 32.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 32);
}

TEST_F(MainWindow, ExitWithUnsavedDataAsksAndCancelKeepsRunning) {
  CMainWnd& w = Start();
  w.SetDataSaved(false);
  script.Message(MsgResult::Cancel, "Quit without saving?");
  w.SendCommand(10005);
  EXPECT_TRUE(w.Ui().IsOpen());
  // The question comes before any shutdown step: after Cancel the clock timer still runs and no
  // settings have been written.
  EXPECT_EQ(Peer().Timers().count(ClockTimerId), 1u);
  EXPECT_FALSE(fs::Exists(dir / "vx.ini"));

  script.Message(MsgResult::Ok, "Quit without saving?");
  w.SendCommand(10005);
  EXPECT_FALSE(w.Ui().IsOpen());
  EXPECT_TRUE(fs::Exists(dir / "vx.ini"));
}

TEST_F(MainWindow, DemoSettingsLoadTheDemoSet) {
  CopyDemo();
  CMainWnd& w = Start();
  const DataSet& d = w.data();
  ASSERT_EQ(d.BodyCount, 2);
  EXPECT_EQ(d.bodyNames[0], dir / "FUSELAGE.LFT");
  EXPECT_EQ(d.bodyNames[1], dir / "NACELLE.LFT");
  EXPECT_EQ(d.parts[0].kind, BodyKind::Bottom);
  EXPECT_EQ(d.parts[1].kind, BodyKind::Strips);
  EXPECT_EQ(d.WingFileName, dir / "DEMO.WI");
  EXPECT_EQ(d.wing.breakCount(), 4);
  EXPECT_EQ(d.WingNameCount, 1);
  // The FS range of the two bodies: fuselage 0 to 300, nacelle 60 to 180.
  EXPECT_EQ(w.records().c(ConstSlot::RangeFore), 0.0);
  EXPECT_EQ(w.records().c(ConstSlot::RangeAft), 300.0);
  // Start and Stop take the ends of the joint range, the smaller of 0 and 60 and the larger of 300
  // and 180.
  EXPECT_EQ(w.records().c(ConstSlot::Start), 0.0);
  EXPECT_EQ(w.records().c(ConstSlot::Stop), 300.0);
  // Loading at start-up does not count as a change, so the Exit below asks nothing.
  EXPECT_TRUE(w.DataSaved());
  EXPECT_TRUE(script.Messages().empty()) << script.LastMessage();

  // Exit writes the same names back (their full paths).
  w.SendCommand(10005);
  const std::string ini = ReadAll(dir / "vx.ini");
  EXPECT_NE(ini.find("Body name(s): " + dir / "FUSELAGE.LFT," + dir / "NACELLE.LFT\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Wing name(s): " + dir / "DEMO.WI\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Load files: On\n"), std::string::npos);
}

TEST_F(MainWindow, NamesNotLoadedAtStartupAreWrittenBack) {
  CopyDemo();
  std::string ini = ReadAll(dir / "vx.ini");
  // 14 and 11 are the lengths of the texts replaced. If a text were not in the file, find would
  // return npos and replace would throw.
  ini.replace(ini.find("Load files: On"), 14, "Load files: Off");
  ini.replace(ini.find("Toolbar: On"), 11, "Toolbar: Off");
  WriteAll(dir / "vx.ini", ini);
  CMainWnd& w = Start();
  EXPECT_EQ(w.data().BodyCount, 0);
  EXPECT_EQ(w.data().WingNameCount, 0);
  EXPECT_EQ(w.data().wing.breakCount(), 0);
  w.SendCommand(10005);
  const std::string out = ReadAll(dir / "vx.ini");
  // Names that were never loaded go back as they were read, without a directory, whereas loaded
  // ones are written with their full path.
  EXPECT_NE(out.find("Body name(s): FUSELAGE.LFT,NACELLE.LFT\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Wing name(s): DEMO.WI\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Toolbar: On\n"), std::string::npos) << out;  // forced on at start-up
}

TEST_F(MainWindow, EveryMenuCommandReachesItsHandlerOrIsDisabled) {
  CMainWnd& w = Start();
  for (const MainCommand& c : MainCommands()) {
    // A null handler in the table marks a command that is not available; its menu item and any
    // toolbar button must then be disabled too.
    EXPECT_EQ(w.HasCommand(c.id), c.handler != nullptr) << c.path;
    EXPECT_EQ(w.Ui().IsMenuItemEnabled(c.id), c.handler != nullptr) << c.path;
  }
  for (int id : ToolbarSlots())
    if (id) {
      EXPECT_EQ(w.Ui().IsButtonEnabled(id), w.HasCommand(id)) << id;
    }
  EXPECT_EQ(w.toolTip(10019), "Zoom in");
  // Pan has no tip: ToolTipText gives null for it, and the window turns that into an empty string.
  EXPECT_EQ(w.toolTip(10021), "");
}

TEST_F(MainWindow, ClockPanesFollowTheInjectedTime) {
  WallTime now{100000, 12, 5};
  // The clock reads `now` by reference, so assigning to it below moves the time the window sees.
  SetWallClock([&now] { return now; });
  CMainWnd& w = Start();
  w.OnTimer(ClockTimerId);
  EXPECT_EQ(w.Ui().StatusText(StatusPane::Clock), "0:05");
  EXPECT_EQ(w.Ui().StatusText(StatusPane::Elapsed), "0.01");
  now = {100000 + 90 * 60, 13, 35};
  w.OnTimer(ClockTimerId);
  EXPECT_EQ(w.Ui().StatusText(StatusPane::Clock), "1:35");
  EXPECT_EQ(w.Ui().StatusText(StatusPane::Elapsed), "1.51");
  // Nothing is written while the minute stays the same.
  w.Ui().SetStatusText(StatusPane::Clock, "x");
  // Only the seconds move on while hour and minute stay, so the "x" put into the pane must survive
  // the tick.
  now.seconds += 20;
  w.OnTimer(ClockTimerId);
  EXPECT_EQ(w.Ui().StatusText(StatusPane::Clock), "x");

  w.SendCommand(10230);  // Reset timer
  EXPECT_EQ(w.Ui().StatusText(StatusPane::Elapsed), "0.1");
  // The start time moves to the present, so elapsed time is counted from the reset.
  EXPECT_EQ(w.clockStart().seconds, now.seconds);
}

TEST_F(MainWindow, MetricClockShows24Hours) {
  // A settings file holding a single line is enough to start with.
  WriteAll(dir / "vx.ini", "Units of measure: Metric\n");
  SetWallClock([] { return WallTime{0, 14, 5}; });
  CMainWnd& w = Start();
  EXPECT_EQ(w.records().units, UnitSystem::Metric);
  w.OnTimer(ClockTimerId);
  EXPECT_EQ(w.Ui().StatusText(StatusPane::Clock), "14:05");
}

TEST_F(MainWindow, StartupPrecisionReachesThePrompts) {
  // "Precision: 4" is 12 characters long. The position comes from a second, equal text, since the
  // first is a temporary being changed.
  WriteAll(dir / "vx.ini", FreshSettings(dir.path()).replace(FreshSettings(dir.path()).find("Precision: 4"), 12,
                                                                "Precision: 6"));
  // Set to another value first, so that the 6 below can only come from start-up.
  SetDisplayDecimals(4);
  CMainWnd& w = Start();
  EXPECT_EQ(w.records().precision, 6);
  EXPECT_EQ(DisplayDecimals(), 6);
}

TEST_F(MainWindow, ConstantsHandTheNewPrecisionToThePrompts) {
  CMainWnd& w = Start();
  script.Dialog("CONSTANTS").Text(109, "6").Ok();
  w.SendCommand(10035);
  EXPECT_EQ(w.records().precision, 6);
  EXPECT_EQ(DisplayDecimals(), 6);
}

TEST_F(MainWindow, TheCloseBoxEndsAsExitDoes) {
  CMainWnd& w = Start();
  w.SetDataSaved(false);
  script.Message(MsgResult::Cancel, "Quit without saving?");
  w.InputClose();
  EXPECT_TRUE(w.Ui().IsOpen());
  script.Message(MsgResult::Ok, "Quit without saving?");
  w.InputClose();
  EXPECT_FALSE(w.Ui().IsOpen());
  EXPECT_TRUE(fs::Exists(dir / "vx.ini"));
}

TEST_F(MainWindow, DefaultsResetChangesOnlyThePrecisionCopy) {
  CMainWnd& w = Start();
  // The precision is held twice, as the value in use and as a copy among the integer constants.
  // Both are set to 7 so that the test can tell which one the reset touches.
  w.records().precision = 7;
  w.records().ic(IntSlot::Precision) = 7;
  w.records().fieldWidth = 12;
  w.records().c(ConstSlot::Step) = 3.0;
  w.records().c(ConstSlot::Bunch) = 0.9;
  // Moves the colour from 1 to 2, so the final 1 shows that the reset puts it back.
  w.SendCommand(10140);  // line colour moves on
  w.SendCommand(10033);
  EXPECT_EQ(w.records().ic(IntSlot::Precision), 4);
  EXPECT_EQ(w.records().precision, 7);  // the precision in use stays
  EXPECT_EQ(w.records().fieldWidth, 12);
  EXPECT_EQ(w.records().c(ConstSlot::Step), 1.0);
  EXPECT_EQ(w.records().c(ConstSlot::Increment), 0.1);
  // Bunch is not among the constants reset, unlike Step, and keeps the value set above.
  EXPECT_EQ(w.records().c(ConstSlot::Bunch), 0.9);
  EXPECT_EQ(w.CurrentLineColor(), 1);
}

TEST_F(MainWindow, LinecolorCyclesAndClearStartsAgain) {
  CMainWnd& w = Start();
  std::vector<int> seen;
  for (int i = 0; i < 10; ++i) {
    seen.push_back(w.CurrentLineColor());
    w.SendCommand(10140);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // The tenth step wraps from colour 10 back to 1.
  EXPECT_EQ(w.CurrentLineColor(), 1);
  w.SendCommand(10140);
  w.SendCommand(10140);
  // Given a value other than 1, so that the check after Clear proves a reset.
  View().zoomOutFactor = 4;
  w.SendCommand(10018);
  EXPECT_EQ(w.CurrentLineColor(), 1);
  EXPECT_EQ(View().zoomOutFactor, 1);
  EXPECT_EQ(View().refitNeeded, 1);
}

TEST_F(MainWindow, ThreeZoomOutsWidenTheViewTwoFourAndEightTimes) {
  CMainWnd& w = Start();
  SetViewArea({75.0, 0.0, 0.0, 100.0}, 1.0, 1);
  ASSERT_DOUBLE_EQ(View().area.xMax - View().area.xMin, 100.0);
  // The factor doubles with each command and applies to the current width: 100 x 2 = 200, 200 x 4
  // = 800, 800 x 8 = 6400. The centre stays at 50.
  for (double width : {200.0, 800.0, 6400.0}) {
    w.SendCommand(10020);
    EXPECT_DOUBLE_EQ(View().area.xMax - View().area.xMin, width);
    EXPECT_DOUBLE_EQ((View().area.xMax + View().area.xMin) / 2, 50.0);
  }
  w.SendCommand(10022);  // View area reset
  EXPECT_EQ(View().zoomOutFactor, 1);
  EXPECT_EQ(View().refitNeeded, 1);
}

TEST_F(MainWindow, MessageCommands) {
  CMainWnd& w = Start();
  // No body is loaded, so both ends of the range are still zero.
  script.Message(MsgResult::Ok, "0.0000 . . . 0.0000");
  w.SendCommand(10099);
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].caption, "Fore end. . .Aft end");
  EXPECT_EQ(script.Messages()[0].text, "0.0000 . . . 0.0000");
  script.Message(MsgResult::Ok, "Not yet implemented");
  w.SendCommand(10074);
  // Messages accumulate over the test, so the second one is at index 1.
  EXPECT_EQ(script.Messages()[1].caption, "");
}

TEST_F(MainWindow, ListAndPrintDataWithNothingDrawnSayNothingThere) {
  CMainWnd& w = Start();
  for (int id : {10093, 10094}) {
    // Stands for an option left set by a request; the command must clear it even though there is
    // nothing to replay.
    w.records().option(OptionSlot::Dxf) = 1;
    script.Message(MsgResult::Ok, "Nothing there");
    w.SendCommand(id);
    EXPECT_EQ(w.records().option(OptionSlot::Dxf), 0) << id;  // the request is reset all the same
    EXPECT_EQ(w.displayList().replaying, 0);
  }
}

TEST_F(MainWindow, PrintScreenRunsAJobOnlyWhenThePrintDialogIsConfirmed) {
  CMainWnd& w = Start();
  script.Print(false);
  w.SendCommand(10259);
  // Declining the print dialog must leave no printer context behind.
  EXPECT_EQ(w.printerDC(), nullptr);
  script.Print(true);
  w.SendCommand(10259);
  EXPECT_EQ(w.printerDC(), nullptr);  // the job ended and its context is gone
  EXPECT_EQ(w.displayList().replaying, 0);
}

TEST_F(MainWindow, CreateBuildFileWritesTheDataSet) {
  CopyDemo();
  CMainWnd& w = Start();
  script.FileCancel();
  w.SendCommand(10206);
  EXPECT_FALSE(fs::Exists(dir / "SET.BLD"));
  script.File(dir / "SET.BLD");
  w.SendCommand(10206);
  const std::string& d = dir.path();
  // File names come out in lower case although the files loaded are FUSELAGE.LFT, NACELLE.LFT and
  // DEMO.WI; the directory part is written as `dir` gives it.
  EXPECT_EQ(ReadAll(dir / "SET.BLD"), "@body\n" + d + "fuselage.lft\n" + d + "nacelle.lft\n@wing\n" + d +
                                          "demo.wi\n@lft\n" + d + "\n@wi\n" + d + "\n@sd\n" + d +
                                          "\n@misc\n" + d + "\n@unit\nEnglish\n@end\n");
}

}  // namespace
