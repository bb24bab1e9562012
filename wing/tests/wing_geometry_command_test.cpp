// Misc > Wing info > Geometry on a rectangular half wing and a fin: the
// listing from the menu, its record as a listed wing object, and the
// replays for List, Save output (with Keep) and Print data.
#include <gtest/gtest.h>

#include "display/object_command.h"
#include "formats/tests/replacing_check.h"
#include "formats/tests/test_files.h"
#include "model/keep_list.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "wing/commands.h"
#include "wing/wing_geometry.h"
#include "wing/tests/flat_breaks.h"

using namespace vx;
using test::ReadAll;

namespace {

// The rectangular half wing of chord 100 in and semispan 50 in, rooted at
// BL 0; or a fin of the same planform from WL 0 down to WL -50.
Wing Rectangle(int spanAxis = 0) {
  Wing w;
  w.spanAxis = spanAxis;
  w.date = {6, 1, 25};
  if (spanAxis == 0) w.breaks = {test::FlatBreak(0, 100, 0, 0), test::FlatBreak(0, 100, 50, 0)};
  else w.breaks = {test::FlatBreak(0, 100, 0, 0), test::FlatBreak(0, 100, 0, -50)};
  return w;
}

// Areas 5000 / 144 sq ft (twice: 69.44), span 50 / 12 ft (twice: 8.33),
// aspect ratio 2 x 4.1667^2 / 34.72 = 1; the centroid of lift lies at the
// quarter chord, 23.11 in out from the root (the lift is the mean of the
// rectangle and the elliptic chord of the same area, 23.110 in closed form).
const char* const kRectangleReport =
    "File date: 6/1/25\n"
    "\n"
    "Panel            1\n"
    "\n"
    "Area:          34.72\n"
    "M. A. C.:     100.00\n"
    "LE sweep:       0.00\n"
    "QC sweep:       0.00\n"
    "Dihedral:       0.00\n"
    "Twist:          0.00\n"
    "\n"
    "Centroid of Lift:      BL 23.11, FS 25.00\n"
    "Area:                  34.72   (69.44)\n"
    "Span:                  4.17   (8.33)\n"
    "Aspect ratio:          1.00\n"
    "Geometric twist:       0.00\n"
    "Planform taper ratio:  1.00   (1.00)\n"
    "T/C taper ratio:       1.00   (1.00)\n"
    "\n";

class WingInfo : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.output = dir.path();
    data.wing = Rectangle();
    data.WingFileName = "/some/where/rect.wi";
  }
  // Runs the command; the list window records what it was shown.
  void Run() {
    CommandContext context{records, data, list, stations, dirs};
    context.keepList = &keep;
    context.listWindow = [this](const std::vector<std::string>& lines, const std::string& caption) {
      shownLines = lines;
      shownCaption = caption;
      ++windows;
      return true;
    };
    context.resetRequest = [this] {
      ++resets;
      ResetRequest(records, data.BodyCount > 0);
    };
    WingGeometryCommand(context);
  }

  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
  KeepList keep;
  std::vector<std::string> shownLines;
  std::string shownCaption;
  int windows = 0;
  int resets = 0;
};

TEST_F(WingInfo, NoWingLoaded) {
  data.wing = Wing{};
  script.Message(MsgResult::Ok, "No wing data loaded");
  Run();
  EXPECT_EQ(windows, 0);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(resets, 1);
}

// From the menu the geometry is listed and recorded as a listed wing
// object, so that Action > Save output and Print data reach it.
TEST_F(WingInfo, ListsAndRecordsAListedWingObject) {
  Run();
  ASSERT_EQ(windows, 1);
  EXPECT_EQ(shownCaption, "Wing geometry");
  const std::vector<std::string> want = {
      "File date: 6/1/25",
      " ",
      "Panel            1",
      "Area:          34.72",
      "M. A. C.:     100.00",
      "LE sweep:       0.00",
      "QC sweep:       0.00",
      "Dihedral:       0.00",
      "Twist:          0.00",
      " ",
      " ",
      "Area:                  34.72   (69.44)",
      "Span:                  4.17   (8.33)",
      "Centroid of Lift:      BL 23.11, FS 25.00",
      "Aspect ratio:          1.00",
      "Geometric twist:       0.00",
      "Planform taper ratio:  1.00   (1.00)",
      "T/C taper ratio:       1.00   (1.00)",
  };
  EXPECT_EQ(shownLines, want);
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.objects[0].commandId, WingGeometryId);
  EXPECT_EQ(list.objects[0].family, FamilyWing);
  EXPECT_EQ(list.objects[0].outputKind, OutputKindListed);
  EXPECT_EQ(records.request(RequestSlot::List), 0);
  EXPECT_EQ(resets, 1);

  // A redraw replays it without output; a List replay shows it again.
  list.replaying = 1;
  records.request(RequestSlot::Screen) = 1;
  records.request(RequestSlot::List) = 1;
  Run();
  EXPECT_EQ(windows, 1);
  records.request(RequestSlot::List) = 1;
  Run();
  EXPECT_EQ(windows, 2);
  EXPECT_EQ(list.count, 1);
}

TEST_F(WingInfo, FinListsItsCentroidWlWithoutDoubledValues) {
  data.wing = Rectangle(-1);
  Run();
  ASSERT_EQ(windows, 1);
  ASSERT_EQ(shownLines.size(), 18u);
  EXPECT_EQ(shownLines[6], "QC sweep:       0.00");
  EXPECT_EQ(shownLines[7], "Dihedral:      90.00");
  EXPECT_EQ(shownLines[11], "Area:                  34.72");
  EXPECT_EQ(shownLines[12], "Span:                  4.17");
  // Measured down from the root at WL 0: the centroid WL is absolute.
  EXPECT_EQ(shownLines[13], "Centroid of Lift:      WL -23.11, FS 25.00");
  EXPECT_EQ(shownLines[14], "Aspect ratio:          0.50");
}

// Save output: the output name takes the extension "geo" and the file the
// name of the wing file.
TEST_F(WingInfo, SaveWritesTheGeoFile) {
  list.replaying = 1;
  records.request(RequestSlot::List) = 1;
  records.request(RequestSlot::Save) = 1;
  records.SetFileName(FileSlot::Output, "rectwing");
  Run();
  EXPECT_EQ(windows, 0);
  EXPECT_EQ(ReadAll(dir / "rectwing.geo"), std::string("File: RECT.WI\n") + kRectangleReport);

  // The request's input file name, when there is one, names the file.
  records.request(RequestSlot::Save) = 1;
  records.SetFileName(FileSlot::Input, "data/body1.lft");
  records.SetFileName(FileSlot::Output, dir / "second.txt");
  Run();
  EXPECT_EQ(ReadAll(dir / "second.geo"), std::string("File: BODY1.LFT\n") + kRectangleReport);

  // Action > Keep: the kept file keeps its name; the keep list learns the
  // extension.
  const int entry = keep.Keep("geom");
  ASSERT_GE(entry, 0);
  records.request(RequestSlot::Save) = 1;
  records.option(OptionSlot::Kept) = 1;
  records.SetFileName(FileSlot::Output, keep[entry].path);
  Run();
  EXPECT_EQ(ReadAll(keep[entry].path), std::string("File: BODY1.LFT\n") + kRectangleReport);
  EXPECT_EQ(keep[entry].extension, "geo");

  // A file that cannot be created is reported.
  records.request(RequestSlot::Save) = 1;
  records.SetFileName(FileSlot::Output, dir / "no/such/dir/x");
  script.Message(MsgResult::Ok, "Can't open " + dir.path() + "no/such/dir/x.geo: the folder " + dir.path() +
                                    "no/such/dir does not exist\n");
  Run();
}

// A .geo file over an older one: each failing step of the replacement
// leaves the old file as it was and is said.
TEST_F(WingInfo, TheGeoFileReplacesAnOldOneWholeOrNotAtAll) {
  list.replaying = 1;
  records.request(RequestSlot::List) = 1;
  auto said = [](const char* what) { return [what](const std::string& p) { return what + p; }; };
  test::CheckReplacingWriters(dir / "faults/", {{"X.geo",
                                                 [&](const std::string& p) {
                                                   records.request(RequestSlot::Save) = 1;
                                                   records.SetFileName(FileSlot::Output, p);
                                                   Run();
                                                   return ReadAll(p) == std::string("File: RECT.WI\n") + kRectangleReport;
                                                 },
                                                 said("Unable to write "), said("Unable to replace ")}});
}

TEST_F(WingInfo, PrintDataPrintsTheReport) {
  SetPrinterOverride(dir / "prn.txt");
  list.replaying = 1;
  records.request(RequestSlot::List) = 1;
  records.request(RequestSlot::PrintData) = 1;
  Run();
  SetPrinterOverride("");
  EXPECT_EQ(windows, 0);
  EXPECT_EQ(ReadAll(dir / "prn.txt"),
            std::string("WING GEOMETRY\n\nFile: RECT.WI\n\n") + kRectangleReport + "\f");
}

}  // namespace
