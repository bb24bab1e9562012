// Object > Spar on the rectangular NACA 0012 wing RECT (chord c, semispan
// L): the web at 30 % chord in true view against the section's thickness
// formula, its area, the output files of a replay, an empty section, the
// range of the records kept, and the printed heading.
#include "wing/spar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "display/object_command.h"
#include "formats/break_sections.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "platform/printer.h"
#include "platform/strformat.h"
#include "wing/commands.h"
#include "wing/rib_tools.h"

using namespace vx;

namespace {

constexpr double c = 100, L = 50;
// NACA 0012 half-thickness at x = 0.30 from the formula of Report 460.
const double kHalf = 0.0600173;

const char* const kRect =
    "Date: 6/1/25\n\nBreaks: 2\n\n"
    "Break 1    \n\nAxis: 0.0000,0.0000,0.0000\nAxis/chord: 0.0000\nChord: 100.0000\nIncidence: 0.0000\n"
    "Cant: 0.0000\nSection file: N0012\nT/C ratio: 0.1200\nSpars: 0\nPanel rib angles: 0.0000,999.0000,0.0000\n\n"
    "Break 2    \n\nAxis: 0.0000,50.0000,0.0000\nAxis/chord: 0.0000\nChord: 100.0000\nIncidence: 0.0000\n"
    "Cant: 0.0000\nSection file: N0012\nT/C ratio: 0.1200\nSpars: 0\n";

class SparTest : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.sd = dirs.current.wi = dirs.current.output = dir.path();
    dirs.permanent = dirs.current;
    ASSERT_GT(WriteSd(dir / "N0012.SD", test::Naca4("0012", 30), 1.0, 0.0, 0.12), 0);
    test::WriteAll(dir / "RECT.WI", kRect);
    MissingSections missing;
    ASSERT_EQ(ReadWi(dir / "RECT.WI", data.wing, dirs, SectionStations(), missing), 2);
    records.c(ConstSlot::Start) = -7;
    records.c(ConstSlot::Stop) = -8;
    records.c(ConstSlot::Increment) = -9;
  }
  void Run() {
    CommandContext context{records, data, list, stations, dirs};
    context.resetRequest = [this] { ResetRequest(records, false); };
    SparCommand(context);
  }
  // The dialog: anchor FS 30, Y cant 0 (a vertical web), Z cant 90 (along
  // the span), range 0 to L.
  void Dialog(double start, double stop, bool trueView, double fs = 30) {
    script.Dialog("SPAR")
        .Text(103, std::to_string(fs))
        .Text(104, "0")
        .Text(105, "0")
        .Text(109, "0")
        .Text(110, "90")
        .Text(115, std::to_string(start))
        .Text(117, std::to_string(stop))
        .Text(119, "1")
        .Check(120, trueView)
        .Ok();
  }
  // Replays the last object with one output request (and format option).
  void Replay(int request, int option = 0) {
    list.replaying = 1;
    RestoreObject(list.objects[static_cast<size_t>(list.count - 1)], records, stations);
    records.request(RequestSlot::Screen) = 0;
    records.request(request) = 1;
    if (option) records.option(option) = 1;
    Run();
    list.replaying = 0;
  }

  DirSettings dirs;
  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
};

// In true view the web is a rectangle L long and 2 x 0.0600173 c high from
// the origin; its area 0.120035 c L, both within 0.3 % (the section is
// interpolated linearly between the cosine stations).
TEST_F(SparTest, WebInTrueViewIsTheThicknessRectangle) {
  records.c(ConstSlot::Start) = 0;
  records.c(ConstSlot::Stop) = L;
  records.c(ConstSlot::Increment) = 1;
  records.option(OptionSlot::TrueCoords) = 1;
  SparSection s;
  ASSERT_GT(SpanSections(data.wing, records, PlaneSpec{{30, 0, 0}, AngleNotGiven, 90.0, 90.0}, dirs,
                         PlatformWingPrompts(), s),
            0);
  ASSERT_FALSE(s.flat.empty());
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (const Point2& p : s.flat) {
    minX = std::min(minX, p.x), minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(minX, 0, 1e-9);
  EXPECT_NEAR(minY, 0, 1e-9);
  EXPECT_NEAR(maxX, L, 1e-6);
  EXPECT_NEAR(maxY, 2 * kHalf * c, 0.003 * 2 * kHalf * c);
  const double area = OutlineArea(std::span<const Point2>(s.flat.data(), s.flat.size() - 1));
  EXPECT_NEAR(area, 2 * kHalf * c * L, 0.003 * 2 * kHalf * c * L);

  // Through the command, the area request reports it and records nothing.
  Dialog(0, L, true);
  records.objectFlags[SparAreaFlag] = 1;
  char want[40];
  std::snprintf(want, sizeof want, "Area: %.2f", area);
  script.Message(MsgResult::Ok, want);
  Run();
  EXPECT_EQ(list.count, 0);
}

// From the menu the web is drawn and recorded with the spar's range; the
// records' range is as before. A Save output replay writes NAME.sec (plain
// rows of three numbers) or NAME.scr; Print data prints the heading.
TEST_F(SparTest, OutputsOfTheRecordedWeb) {
  Dialog(0, L, false);
  Run();
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.objects[0].constants[ConstSlot::Stop], L);
  EXPECT_EQ(records.c(ConstSlot::Start), -7);
  EXPECT_EQ(records.c(ConstSlot::Stop), -8);
  EXPECT_EQ(records.c(ConstSlot::Increment), -9);

  records.SetFileName(FileSlot::Output, "WEB");
  Replay(RequestSlot::Save, OptionSlot::Plain);
  const std::string sec = test::ReadAll(dir / "WEB.sec");
  ASSERT_FALSE(sec.empty());
  double x, y, z;
  ASSERT_EQ(std::sscanf(sec.c_str(), "%lf%lf%lf", &x, &y, &z), 3);
  EXPECT_NEAR(x, 30, 1e-3);
  EXPECT_EQ(sec.substr(sec.size() - 2), "\n\n");

  records.SetFileName(FileSlot::Output, "WEB");
  Replay(RequestSlot::Save, OptionSlot::Script);
  EXPECT_EQ(test::ReadAll(dir / "WEB.scr").rfind("3DPOLY\n", 0), 0u);

  PrinterDevice() = dir / "prn.txt";
  records.SetFileName(FileSlot::Input, "rect.wi");
  Replay(RequestSlot::PrintData);
  EXPECT_EQ(test::ReadAll(dir / "prn.txt").rfind("SPANWISE SECTION\n\nFile: rect.wi\nDate: 6/1/25\n\n", 0), 0u);
  PrinterDevice() = "PRN";
}

// A range that misses the wing leaves no file.
// A Z cant that lays the web along the chord (the dialog's first 0
// included) is refused with the value named; the dialog stays open and
// Cancel then records and keeps nothing.
TEST_F(SparTest, AZCantAlongTheChordIsRefused) {
  Dialog(0, L, false, 30);
  Run();
  ASSERT_EQ(list.count, 1);
  for (const char* z : {"0", "180", "-180", "abc"}) {
    SCOPED_TRACE(z);
    script.Dialog("SPAR").Text(103, "99").Text(110, z).Ok().Cancel();
    // A word is no cant at all: it is named as typed.
    script.Message(MsgResult::Ok, z == std::string("abc")
                                      ? std::string("Z cant: \"abc\" is not a number")
                                      : "Z cant " + StrFormat("%.*f", records.precision, std::stod(z)) +
                                            " lays the spar plane along the chord: it must not be 0 or 180 "
                                            "(90 is square to the chord)");
    Run();
    EXPECT_EQ(list.count, 1);
  }
  script.Dialog("SPAR").ExpectText(103, StrFormat("%.*f", records.precision, 30.0)).ExpectText(110, StrFormat("%.*f", records.precision, 90.0)).Cancel();
  Run();
}

// A range that misses the wing cuts nothing: it is said and not recorded,
// so the web drawn before stays the last object. A recorded web whose range
// comes to miss the wing says at Save output that there is nothing to
// write, and leaves no file.
TEST_F(SparTest, EmptySectionIsSaidAndNotRecorded) {
  Dialog(0, L, false);
  Run();
  ASSERT_EQ(list.count, 1);
  const std::string empty = StrFormat("The spar plane cuts no wing between span stations %.*f and %.*f",
                                      records.precision, 200.0, records.precision, 300.0);
  Dialog(200, 300, false);
  script.Message(MsgResult::Ok, empty);
  Run();
  EXPECT_TRUE(script.Empty()) << script.Pending();
  EXPECT_EQ(list.count, 1);

  // The replay restores the range from the object's records.
  list.objects[0].constants[ConstSlot::Start] = 200;
  list.objects[0].constants[ConstSlot::Stop] = 300;
  records.SetFileName(FileSlot::Output, "NONE");
  script.Message(MsgResult::Ok, empty + ": there is nothing to write");
  Replay(RequestSlot::Save, OptionSlot::Plain);
  EXPECT_TRUE(script.Empty()) << script.Pending();
  EXPECT_FALSE(std::filesystem::exists(dir / "NONE.sec"));
}

// On a wing the cant the dialog checks is Z: it opens at 90 (square to the
// chord) where the start-up 0 would be refused, so OK as shown is taken.
TEST_F(SparTest, OpensWithACantItsOwnOkTakes) {
  records.c(ConstSlot::WingBlMin) = 0;  // the range the dialog opens on
  records.c(ConstSlot::WingBlMax) = L;
  records.c(ConstSlot::Increment) = 1;
  script.Dialog("SPAR").ExpectText(109, StrFormat("%.*f", records.precision, 0.0))
      .ExpectText(110, StrFormat("%.*f", records.precision, 90.0)).Text(103, "30").Ok();
  Run();
  EXPECT_TRUE(script.Empty()) << script.Pending();
  EXPECT_EQ(list.count, 1);
}

// Two webs, at FS 30 and FS 60: each recorded object replays in its own
// plane (every row of its Save output at its FS), whatever the dialog
// chose last, and the replays leave the dialog's choices as they were.
TEST_F(SparTest, EachWebReplaysInItsOwnPlane) {
  Dialog(0, L, false, 30);
  Run();
  Dialog(0, L, false, 60);
  Run();
  ASSERT_EQ(list.count, 2);
  ReplayHost host{records, list, stations, [this](int) { Run(); }, [] { return false; },
                  [this] { return dir.path(); }, [] {}};
  list.lastOutputFormat = OptionSlot::Plain;
  for (const auto& [objects, fs] : {std::pair{2, 60.0}, std::pair{1, 30.0}}) {
    SCOPED_TRACE(fs);
    list.count = objects;  // Save output replays the last object
    const std::string name = "WEB" + std::to_string(objects);
    records.SetFileName(FileSlot::Output, name);
    ASSERT_EQ(RerunDisplay(host, ReplayMode::Save), 1);
    std::istringstream rows(test::ReadAll(dir / (name + ".sec")));
    int n = 0;
    for (double x, y, z; rows >> x >> y >> z; ++n) EXPECT_NEAR(x, fs, 1e-6);
    EXPECT_GT(n, 2);
  }
  list.count = 2;
  script.Dialog("SPAR").ExpectText(103, StrFormat("%.*f", records.precision, 60.0)).Cancel();
  Run();
  EXPECT_EQ(list.count, 2);
}

}  // namespace
