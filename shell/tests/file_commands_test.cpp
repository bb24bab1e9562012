#include "shell/file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "flap/commands.h"
#include "formats/lft_file.h"
#include "formats/sense.h"
#include "formats/save_files.h"
#include "formats/tests/replacing_check.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/messages.h"
#include "shell/main_wnd.h"

using namespace vx;
using test::ReadAll;
using test::WriteAll;

namespace {

const std::string kDataDir = std::string(VX_SOURCE_DIR) + "/shell/tests/scenarios/file_data/";
const std::string kDemoDir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";

class FileCommands : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current = {dir.path(), dir.path(), dir.path(), dir.path()};
    dirs.permanent = dirs.current;
  }
  void CopyIn(const std::string& from, const std::string& name, const std::string& as = "") {
    std::filesystem::copy_file(from + name, dir / (as.empty() ? name : as));
  }
  DirSettings dirs;
};

// A symmetric body of 2 strips becomes one of 4: 22 lines, the new strips
// mirror the old ones about the plane of symmetry, the last two lines refer
// to lines 0 and 1, and a filed BL line gets a negated "_m" copy.
TEST_F(FileCommands, BilateralBodyMirrorsTheStrips) {
  CopyIn(kDataDir, "TWOSTRIP.LFT");
  CopyIn(kDataDir, "NOSE12.SEG");
  Body body;
  ASSERT_EQ(ReadLft(dir / "TWOSTRIP.LFT", body, dirs), 1);
  ASSERT_EQ(body.StripCount(), 2);
  ASSERT_TRUE(body.symmetric);

  const Body out = BilateralBody(body);
  ASSERT_EQ(out.lineCount(), 22);
  EXPECT_EQ(out.kind, BodyKind::Strips);
  EXPECT_FALSE(out.symmetric);
  auto fore = [&](int line) { return out.lines[static_cast<size_t>(line)].segments.at(0).foreEnd; };
  // Lines 0..11 unchanged.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(fore(i).y, body.lines[static_cast<size_t>(i)].segments[0].foreEnd.y) << i;
  // Strip s = 1 (lines 5..9, upper M at 10, 11) becomes strip t = 2: its M
  // line at 15 mirrored, its C lines at 12 (BL, mirrored) and 13 (WL).
  EXPECT_EQ(fore(15).y, -10.0);  // old M2B
  EXPECT_EQ(fore(16).y, 0.0);    // old M2W
  EXPECT_EQ(fore(12).y, -10.0);  // old C2B mirrored
  EXPECT_EQ(fore(13).y, 10.0);   // old C2W
  EXPECT_EQ(fore(14).y, 0.7071); // old K2
  // Strip s = 0 becomes strip t = 3: its C BL line (filed) at 17.
  const Segment& filed = out.lines[17].segments.at(0);
  EXPECT_EQ(filed.foreEnd.y, -10.0);
  EXPECT_EQ(filed.corner.x, NoVal);  // undefined stays undefined
  EXPECT_EQ(filed.corner.y, NoVal);
  ASSERT_EQ(filed.filedCount(), 4);
  EXPECT_EQ(filed.filedPoints[1].y, -10.5);
  EXPECT_EQ(filed.filedPath, dir / "NOSE12_m.SEG");
  EXPECT_EQ(ReadAll(dir / "NOSE12_m.SEG"),
            "  0.000000-10.000000\n 30.000000-10.500000\n 60.000000-10.500000\n100.000000-10.000000\n\n");
  // A mirrored line holds its own segments; unmirrored lines keep their
  // references (C2W of the fixture is its own line either way).
  EXPECT_EQ(out.lines[12].copyOf, OwnSegments);
  // The outline closes on lines 0 and 1.
  EXPECT_EQ(out.lines[20].copyOf, 0);
  EXPECT_EQ(out.lines[21].copyOf, 1);

  // The closed outline is a sound one: nothing to warn of.
  EXPECT_EQ(StripsOutlineWarning(out, "BILAT.LFT"), "");

  // Written and read back: the same 22 lines.
  ASSERT_EQ(WriteLft(out, dir / "BILAT.LFT"), 1);
  Body back;
  ASSERT_EQ(ReadLft(dir / "BILAT.LFT", back, dirs), 1);
  ASSERT_EQ(back.lineCount(), 22);
  EXPECT_FALSE(back.symmetric);
  EXPECT_EQ(back.lines[20].copyOf, 0);
  EXPECT_EQ(back.lines[21].copyOf, 1);
  EXPECT_EQ(back.lines[17].segments.at(0).filedPoints.at(2).y, -10.5);
  EXPECT_EQ(back.lines[15].segments.at(0).aftEnd.y, -10.0);
}

// A mirrored copy over an older file of its name: each failing step of the
// replacement leaves the old file as it was and is said.
TEST_F(FileCommands, AMirroredCopyReplacesAnOldFileWholeOrNotAtAll) {
  const std::string faults = dir / "faults/";
  auto said = [](const std::string&) { return std::string("Failed to file mirrored copy of NOSE.SEG"); };
  test::CheckReplacingWriters(faults, {{"NOSE_m.SEG",
                                        [&](const std::string&) {
                                          Moldline in;
                                          Segment s = StraightSegment({0, 1}, {10, 2});
                                          s.filedPoints = {{0, 1}, {10, 2}};
                                          s.filedPath = faults + "NOSE.SEG";
                                          in.segments = {s};
                                          Moldline out;
                                          return MirrorLine(out, in, true);
                                        },
                                        said, said}});
}

TEST_F(FileCommands, MirroredCopyThatCannotBeFiledIsReported) {
  Moldline in;
  Segment s = StraightSegment({0, 1}, {10, 2});
  s.filedPoints = {{0, 1}, {3, 1.5}, {6, 1.8}, {10, 2}};
  s.filedPath = dir / "nodir/LONGNAME.SEG";
  in.segments = {s};
  in.copyOf = 0;  // a reference to line 0 of the unmirrored side
  Moldline out;
  script.Message(MsgResult::Ok, "Failed to file mirrored copy of LONGNAME.SEG");
  EXPECT_FALSE(MirrorLine(out, in, true));
  EXPECT_EQ(out.segments[0].filedPath, dir / "nodir/LONGNA_m.SEG");
  EXPECT_EQ(out.segments[0].filedPoints[3].y, -2.0);
  EXPECT_EQ(out.copyOf, OwnSegments);
  // Without mirroring, the points, the file and the reference stay.
  EXPECT_TRUE(MirrorLine(out, in, false));
  EXPECT_EQ(out.copyOf, 0);
  EXPECT_EQ(out.segments[0].filedPath, dir / "nodir/LONGNAME.SEG");
  EXPECT_EQ(out.segments[0].filedPoints[3].y, 2.0);
}

// Saving over an existing file asks with its name as it is on the disk
// (body.LFT, though the name is upper-cased to look for it); Cancel asks
// for another name, which is asked about again when it exists too; Cancel
// at the name question writes nothing.
TEST_F(FileCommands, SaveAsksBeforeOverwriting) {
  CopyIn(kDataDir, "TWOSTRIP.LFT", "body.LFT");
  CopyIn(kDataDir, "TWOSTRIP.LFT", "OTHER.LFT");
  CopyIn(kDataDir, "NOSE12.SEG");
  Body body;
  ASSERT_EQ(ReadLft(dir / "body.LFT", body, dirs), 1);
  const std::string before = ReadAll(dir / "OTHER.LFT");

  std::string name = "body";
  script.Message(MsgResult::Cancel, "body.LFT exists. Overwrite?");
  script.Dialog("GETFNAM").ExpectTitle(".LFT file name").Text(101, "other").Ok();
  script.Message(MsgResult::Cancel, "OTHER.LFT exists. Overwrite?");
  script.Dialog("GETFNAM").Text(101, "fresh").Ok();
  EXPECT_EQ(SaveLft(name, body, dirs), 1);
  EXPECT_EQ(name, dir / "FRESH.LFT");
  EXPECT_TRUE(fs::Exists(dir / "FRESH.LFT"));
  EXPECT_EQ(ReadAll(dir / "OTHER.LFT"), before);

  name = "other";
  script.Message(MsgResult::Cancel, "OTHER.LFT exists. Overwrite?");
  script.Dialog("GETFNAM").Cancel();
  EXPECT_EQ(SaveLft(name, body, dirs), 0);
  EXPECT_EQ(name, "");
  EXPECT_EQ(ReadAll(dir / "OTHER.LFT"), before);

  // OK replaces the file and keeps the old one as .BAK.
  name = dir / "OTHER.LFT";
  script.Message(MsgResult::Ok, "OTHER.LFT exists. Overwrite?");
  EXPECT_EQ(SaveLft(name, body, dirs), 1);
  EXPECT_EQ(ReadAll(dir / "OTHER.BAK"), before);
}

// ---------------------------------------------------------- the window

class FileWindow : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    fs::SetProgramDir(dir.path());
    for (const auto& e : std::filesystem::directory_iterator(kDemoDir))
      std::filesystem::copy_file(e.path(), dir / e.path().filename().string());
    wnd = std::make_unique<CMainWnd>();
    wnd->InitInstance();
  }
  void TearDown() override {
    wnd.reset();
    test::FileTest::TearDown();
  }
  std::unique_ptr<CMainWnd> wnd;
};

// While a long drawing or writing loop runs, File > Open and Discard current
// are refused: the parts being drawn stay loaded.
TEST_F(FileWindow, NoFileCommandRunsInsideALongLoop) {
  ASSERT_EQ(wnd->data().BodyCount, 2);
  {
    BusyScope busy;
    EXPECT_FALSE(wnd->UserCommand(10002));  // Discard current
    EXPECT_FALSE(wnd->UserCommand(10139));  // Open: no file dialog either
    EXPECT_FALSE(wnd->UserCommand(10000));  // Current data
  }
  EXPECT_EQ(wnd->data().BodyCount, 2);
  EXPECT_EQ(wnd->data().wing.breakCount(), 4);
  EXPECT_EQ(wnd->data().parts[0].kind, BodyKind::Bottom);

  wnd->records().centerOfGravity = {1, 2, 3};
  EXPECT_TRUE(wnd->UserCommand(10002));
  const DataSet& d = wnd->data();
  EXPECT_EQ(d.BodyCount, 0);
  EXPECT_EQ(d.WingNameCount, 0);
  EXPECT_EQ(d.wing.breakCount(), 0);
  EXPECT_EQ(d.BodyPresent, 0);
  EXPECT_EQ(d.bodyNames[0], "");
  EXPECT_EQ(d.parts[0].lineCount(), 0);
  EXPECT_EQ(wnd->records().centerOfGravity.x, 0.0);
}

// A build file in Metric opened while the units are English switches the
// units and converts the constants; its bodies load from the .LFT directory.
TEST_F(FileWindow, BuildFileInOtherUnitsConvertsTheConstants) {
  wnd->records().c(ConstSlot::Step) = 1.0;
  wnd->records().c(ConstSlot::Increment) = 0.1;
  WriteAll(dir / "metric.bld", "@body\nnacelle\n@unit\nMetric\n@end\n");
  script.File(dir / "metric.bld");
  ASSERT_TRUE(wnd->UserCommand(10139));
  EXPECT_EQ(wnd->records().units, UnitSystem::Metric);
  EXPECT_NEAR(wnd->records().c(ConstSlot::Step), 0.025, 1e-12);
  EXPECT_NEAR(wnd->records().c(ConstSlot::Increment), 0.0025, 1e-12);
  ASSERT_EQ(wnd->data().BodyCount, 1);
  EXPECT_EQ(wnd->data().bodyNames[0], dir / "NACELLE.LFT");
  EXPECT_EQ(wnd->data().wing.breakCount(), 0);  // the build file names no wing
}

// The travel file a build file names is kept for the flap designer; a
// build file that names none leaves none.
TEST_F(FileWindow, BuildFileTravelNameReachesTheFlapDesigner) {
  WriteAll(dir / "flaps.bld", "@body\nnacelle\n@flt\nflapb.ft\n@unit\nEnglish\n@end\n");
  script.File(dir / "flaps.bld");
  ASSERT_TRUE(wnd->UserCommand(10139));
  EXPECT_EQ(BuildTravelName(), "flapb.ft");
  WriteAll(dir / "plain.bld", "@body\nnacelle\n@unit\nEnglish\n@end\n");
  script.File(dir / "plain.bld");
  ASSERT_TRUE(wnd->UserCommand(10139));
  EXPECT_EQ(BuildTravelName(), "");
}

// A build file naming a missing body: the reader names the file, the other
// bodies load.
TEST_F(FileWindow, BuildFileNamingAMissingBodyLoadsTheRest) {
  WriteAll(dir / "set.BLD", "@body\nnacelle\nghost\nfuselage\n@unit\nEnglish\n@end\n");
  script.File(dir / "set.BLD");
  script.Message(MsgResult::Ok, "GHOST.LFT not found");
  ASSERT_TRUE(wnd->UserCommand(10139));
  const DataSet& d = wnd->data();
  ASSERT_EQ(d.BodyCount, 2);
  EXPECT_EQ(d.bodyNames[0], dir / "NACELLE.LFT");
  EXPECT_EQ(d.bodyNames[1], dir / "FUSELAGE.LFT");
  EXPECT_EQ(d.bodyNames[2], "");
}

// A body save sets DataSaved, so Exit after it asks nothing.
TEST_F(FileWindow, SavingTheBodySetsDataSaved) {
  DataSet& d = wnd->data();
  FreeWing(d.wing);  // one body, no wing: saved without the list
  d.WingNameCount = 0;
  d.wingNames[0].clear();
  d.BodyCount = 1;
  d.bodyNames[1].clear();
  wnd->SetDataSaved(false);
  script.Message(MsgResult::Ok, "FUSELAGE.LFT exists. Overwrite?");
  script.Message(MsgResult::Ok, "FUSELAGE.LFT has been saved");
  ASSERT_TRUE(wnd->UserCommand(10003));
  EXPECT_TRUE(wnd->DataSaved());
  EXPECT_EQ(PartSaved(0), 1);
  EXPECT_TRUE(fs::Exists(dir / "FUSELAGE.BAK"));
  wnd->SendCommand(10005);  // no "Quit without saving?"
  EXPECT_FALSE(wnd->Ui().IsOpen());
}

// With two bodies and a wing the list offers all three; "Save" on the
// second entry saves the second body, the last entry is the wing.
TEST_F(FileWindow, SaveListSavesTheEntryChosen) {
  const std::string wingBefore = ReadAll(dir / "DEMO.WI");
  script.Dialog("SAVEDATA")
      .ExpectText(100, dir / "fuselage.lft")  // the names in lower case
      .Select(100, 1)
      .Click(101)
      .Select(100, 2)
      .Click(101)
      .Ok();
  script.Message(MsgResult::Ok, "NACELLE.LFT exists. Overwrite?");
  script.Message(MsgResult::Ok, "NACELLE.LFT has been saved");
  script.Message(MsgResult::Cancel, "DEMO.WI exists. Overwrite?");
  script.Dialog("GETFNAM").ExpectTitle(".WI file name").Cancel();
  script.Message(MsgResult::Ok, " was not saved");
  ASSERT_TRUE(wnd->UserCommand(10003));
  EXPECT_EQ(PartSaved(1), 1);
  EXPECT_EQ(WingSaved(), 0);
  EXPECT_TRUE(fs::Exists(dir / "NACELLE.BAK"));
  EXPECT_FALSE(fs::Exists(dir / "FUSELAGE.BAK"));
  EXPECT_EQ(ReadAll(dir / "DEMO.WI"), wingBefore);
}

// File > Open adds the bodies chosen to the set already loaded; after
// Discard current the same file gives one part.
// File > Open offers the loaded primary body by the name of its file as it
// is on the disk, so that taking the offer opens it.
TEST_F(FileWindow, OpenOffersTheLoadedBodyByTheNameOfItsFile) {
  std::filesystem::rename(dir / "FUSELAGE.LFT", dir / "fuselage.lft");
  script.FileCancel();
  wnd->UserCommand(10139);
  const FileDialogRequest offered = Headless().LastFileRequest();
  EXPECT_EQ(offered.startName, "fuselage.lft");
  const std::string path = fs::Absolute(offered.startDir + offered.startName);
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  // Taken as offered, it opens.
  wnd->UserCommand(10002);
  script.Files({path});
  ASSERT_TRUE(wnd->UserCommand(10139));
  ASSERT_EQ(wnd->data().BodyCount, 1);
  EXPECT_EQ(wnd->data().parts[0].lineCount(), 7);
}

TEST_F(FileWindow, OpenAddsToTheLoadedSet) {
  std::filesystem::copy_file(dir / "NACELLE.LFT", dir / "pod.lft");
  script.Files({dir / "pod.lft"});
  ASSERT_TRUE(wnd->UserCommand(10139));
  ASSERT_EQ(wnd->data().BodyCount, 3);
  EXPECT_EQ(wnd->data().bodyNames[2], dir / "POD.LFT");
  EXPECT_EQ(wnd->data().wing.breakCount(), 4);  // the wing named stays

  wnd->UserCommand(10002);
  script.Files({dir / "pod.lft"});
  ASSERT_TRUE(wnd->UserCommand(10139));
  EXPECT_EQ(wnd->data().BodyCount, 1);
  EXPECT_EQ(wnd->data().SymmetricSet, 0);
}

// A double-click in the body list makes that body the primary; the old
// primary comes back by its base name from the .LFT directory.
TEST_F(FileWindow, ChangePrimaryByDoubleClick) {
  script.Dialog("NEWPRIMARY").DblClick(100, 1);
  ASSERT_TRUE(wnd->UserCommand(10012));
  const DataSet& d = wnd->data();
  ASSERT_EQ(d.BodyCount, 2);
  EXPECT_EQ(d.bodyNames[0], dir / "NACELLE.LFT");
  EXPECT_EQ(d.bodyNames[1], dir / "FUSELAGE.LFT");
  EXPECT_EQ(d.parts[0].kind, BodyKind::Strips);
  EXPECT_EQ(d.primaryBase, "NACELLE");
  EXPECT_EQ(d.wing.breakCount(), 4);
  EXPECT_EQ(d.wingNames[0], dir / "demo");  // shortened when the dialog opened
}

// Names kept from the settings but not loaded do not join the set that
// File > Open adds to.
TEST_F(FileWindow, OpenLoadsOnlyTheLoadedSetAndTheFilesChosen) {
  wnd->UserCommand(10002);
  DataSet& d = wnd->data();
  d.bodyNames[0] = dir / "FUSELAGE.LFT";  // as start-up leaves them with loading off
  d.wingNames[0] = dir / "DEMO.WI";
  script.Files({dir / "NACELLE.LFT"});
  ASSERT_TRUE(wnd->UserCommand(10139));
  ASSERT_EQ(d.BodyCount, 1);
  EXPECT_EQ(d.bodyNames[0], dir / "NACELLE.LFT");
  EXPECT_EQ(d.wing.breakCount(), 0);
}

}  // namespace
