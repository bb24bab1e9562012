#include "display/listing.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "display/print_report.h"
#include "geometry/holdbuf.h"
#include "geometry/tests/section_bodies.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/strformat.h"
#include "platform/tests/esc_at_pump.h"
#include "platform/tests/script_fixture.h"

using namespace vx;
using namespace vx::testing;

namespace {

std::vector<Point3> Ramp(int n, double base) {
  std::vector<Point3> v;
  for (int i = 0; i < n; ++i) v.push_back({base + i, 0.5 * i, 1.0 - 0.25 * i});
  return v;
}

// A list window that records what it was shown and answers OK until the
// `cancelAt`-th window (1-based; 0 never).
struct FakeWindow {
  std::vector<std::string> captions;
  std::vector<std::vector<std::string>> shown;
  int cancelAt = 0;
  ListWindow Get() {
    return [this](const std::vector<std::string>& lines, const std::string& caption) {
      captions.push_back(caption);
      shown.push_back(lines);
      return cancelAt == 0 || static_cast<int>(captions.size()) != cancelAt;
    };
  }
};

TEST(SectionLines, NumberTheFirstListThenTheSecondBackwardsWithoutItsLastPoint) {
  const std::vector<Point3> sb = Ramp(12, 100);
  std::vector<Point3> port = Ramp(12, 200);
  port.back() = sb.back();  // the sides meet at their last point
  const std::vector<std::string> lines = SectionLines(sb, port, false, 10, 4);
  ASSERT_EQ(lines.size(), 23u);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(lines[static_cast<size_t>(i)],
              StrFormat("%4d%10.4f%10.4f%10.4f", i, sb[static_cast<size_t>(i)].x, sb[static_cast<size_t>(i)].y,
                  sb[static_cast<size_t>(i)].z));
  // Line 12 is the port list's last-but-one point, line 22 its first.
  EXPECT_EQ(lines[12], StrFormat("%4d%10.4f%10.4f%10.4f", 12, 210.0, 5.0, -1.5));
  EXPECT_EQ(lines[22], StrFormat("%4d%10.4f%10.4f%10.4f", 22, 200.0, 0.0, 1.0));

  // 2D lines drop z; a missing second list leaves the first alone.
  const std::vector<std::string> flat = SectionLines(sb, {}, true, 8, 2);
  ASSERT_EQ(flat.size(), 12u);
  EXPECT_EQ(flat[3], StrFormat("%4d%8.2f%8.2f", 3, 103.0, 1.5));
  EXPECT_TRUE(SectionLines({}, {}, false, 10, 4).empty());
}

// Sides that end apart (a cut lying in a flat face ends on both of the
// face's edges) keep the second side's last point; sides that are one line
// (a plane touching the body along a line) are that line once.
TEST(SectionLines, SidesEndingApartOrOneLine) {
  const std::vector<Point3> sb = {{0, 5, 5}, {2, 5, 5}, {4, 5, 5}};
  const std::vector<Point3> port = {{0, -5, 5}, {2, -5, 5}, {4, -5, 5}};
  const std::vector<std::string> face = SectionLines(sb, port, false, 6, 1);
  const std::vector<std::string> want = {"   0   0.0   5.0   5.0", "   1   2.0   5.0   5.0", "   2   4.0   5.0   5.0",
                                         "   3   4.0  -5.0   5.0", "   4   2.0  -5.0   5.0", "   5   0.0  -5.0   5.0"};
  EXPECT_EQ(face, want);
  const std::vector<Point3> top = {{0, 0, 5}, {2, 0, 5}, {4, 0, 5}};
  const std::vector<std::string> line = SectionLines(top, top, false, 6, 1);
  EXPECT_EQ(line, (std::vector<std::string>{"   0   0.0   0.0   5.0", "   1   2.0   0.0   5.0", "   2   4.0   0.0   5.0"}));
}

// Print data writes a cut whose two sides are one line (a plane touching
// the body along a line, or at a point) as that line once, as Save output
// does; sides that end apart or meet are printed out and back in full.
TEST(PointRowsText, OneLineOnceOtherSidesOutAndBack) {
  const double third = 0.1 * 3;  // 0.30000000000000004: a rounding off 0.3
  struct Case {
    const char* what;
    std::vector<Point3> first, second;
    std::string rows;
  } cases[] = {
      {"top line", {{0, 0, 5}, {2, 0, 5}, {4, 0, 5}}, {{0, 0, 5}, {2, 0, 5}, {4, 0, 5}},
       "   0.0   0.0   5.0\n   2.0   0.0   5.0\n   4.0   0.0   5.0\n"},
      {"top line, second side a rounding off", {{0, 0, 0.3}, {2, 0, 0.3}}, {{0, 0, third}, {2, 0, third}},
       "   0.0   0.0   0.3\n   2.0   0.0   0.3\n"},
      {"top point", {{20, 0, 5}}, {{20, 0, 5}}, "  20.0   0.0   5.0\n"},
      {"flat face: both edges", {{0, 5, 5}, {4, 5, 5}}, {{0, -5, 5}, {4, -5, 5}},
       "   0.0   5.0   5.0\n   4.0   5.0   5.0\n   4.0  -5.0   5.0\n   0.0  -5.0   5.0\n"},
      {"sides meeting at the keel", {{0, 0, 1}, {0, 1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, -1, 0}, {0, 0, -1}},
       "   0.0   0.0   1.0\n   0.0   1.0   0.0\n   0.0   0.0  -1.0\n   0.0   0.0  -1.0\n   0.0  -1.0   0.0\n"
       "   0.0   0.0   1.0\n"},
      {"no second side", {{1, 2, 3}}, {}, "   1.0   2.0   3.0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PointRowsText(c.first, c.second, 6, 1), c.rows);
  }
}

TEST(SectionLines, NumbersWiderThanTheFieldKeepABlankAndAreNeverCut) {
  struct Case {
    Point3 p;
    int width, decimals;
    std::string want;
  } cases[] = {
      {{123456.789, -1, 2}, 6, 4, "   7 123456.7890 -1.0000 2.0000"},
      {{1, 2, 3}, 6, 4, "   7 1.0000 2.0000 3.0000"},  // exactly as wide as the field
      {{1, 2, 3}, 1, 0, "   7 1 2 3"},
      {{-DBL_MAX, 0, 1e-300}, 10, 10,
       "   7 " + StrFormat("%.10f", -DBL_MAX) + " 0.0000000000 0.0000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(NumberedLine(7, c.p, false, c.width, c.decimals), c.want);
  }
  EXPECT_EQ(PointLine(Point3{-DBL_MAX, 1, 2}, 10, 10).size(), StrFormat("%.10f", -DBL_MAX).size() + 2 * 13);
}

class Listing : public Scripted {
 protected:
  Records records;
  FakeWindow window;
};

TEST_F(Listing, TheLimitIsAThousandPointsBothSidesTogether) {
  EXPECT_FALSE(ListTooMany(1000, 0));
  EXPECT_FALSE(ListTooMany(500, 500));
  script.Message(MsgResult::Ok, "Too many points to list");
  EXPECT_TRUE(ListTooMany(501, 500));

  // An oblique section of 501 points a side is neither listed nor printed.
  const std::vector<Point3> side = Ramp(501, 0);
  for (int mode : {4, 5}) {
    script.Message(MsgResult::Ok, "Too many points to list");
    EXPECT_EQ(ListOblique(side, side, {}, mode, records, window.Get()), 0);
  }
  EXPECT_TRUE(window.captions.empty());
  // 500 a side, meeting at the last: 999 lines.
  const std::vector<Point3> half = Ramp(500, 0);
  std::vector<Point3> other = Ramp(500, 1000);
  other.back() = half.back();
  EXPECT_EQ(ListOblique(half, other, {}, 5, records, window.Get()), 1);
  ASSERT_EQ(window.shown.size(), 1u);
  EXPECT_EQ(window.shown[0].size(), 999u);
  EXPECT_EQ(window.captions[0], "Oblique section");
}

TEST_F(Listing, PointListsReportOkAndCancel) {
  const std::vector<Point3> pts = {{1, 2, 3}, {-4.5, 5.25, 6}};
  const std::vector<Point2> flat = {{1, 2}};
  EXPECT_EQ(ListPoints3(pts, "Points", records, window.Get()), 1);
  window.cancelAt = 2;
  EXPECT_EQ(ListPoints2(flat, "Flat", records, window.Get()), -1);
  ASSERT_EQ(window.shown.size(), 2u);
  EXPECT_EQ(window.shown[0], (std::vector<std::string>{"    1.0000    2.0000    3.0000",
                                                       "   -4.5000    5.2500    6.0000"}));
  EXPECT_EQ(window.shown[1], (std::vector<std::string>{"    1.0000    2.0000"}));
  EXPECT_EQ(window.captions, (std::vector<std::string>{"Points", "Flat"}));
}

class SectionListing : public Listing {
 protected:
  void SetUp() override {
    Listing::SetUp();
    constants[ConstSlot::Increment] = 1.0;  // increment
    constants[ConstSlot::Bunch] = 0.3;
    constants[ConstSlot::Tolerance] = 0.0001;
    ints[IntSlot::Panels] = 10;
    rq.constants = constants;
    rq.intConstants = ints;
    rq.options = options;
    records.precision = 3;
    records.fieldWidth = 9;
  }
  void TearDown() override {
    RemoveHolderOne();
    Listing::TearDown();
  }
  std::array<double, 70> constants{};
  std::array<int, 40> ints{};
  std::array<int, 200> options{};
  CSecRequest rq;
  DataSet set = SetOf({CircleBottom(10)});
};

TEST_F(SectionListing, OneWindowPerStationAndFailedOrOversizedStationsArePassedOver) {
  // 150 lies outside the body: Cancel to GetCSec's question fails that
  // station, which is passed over without a message of the listing's own.
  script.Message(MsgResult::Cancel, "Out of range");
  const std::vector<double> stations = {10, 150, 20};
  EXPECT_EQ(ListSections(PartsOf(set), stations, rq, records, window.Get()), 2);
  EXPECT_EQ(window.captions, (std::vector<std::string>{"FS 10.000", "FS 20.000"}));
  const std::vector<std::string>& lines = window.shown[0];
  // The half circle from the bottom centre (BL 0, WL -10) up to the top
  // centre (BL 0, WL 10), then down the port side back to the bottom.
  ASSERT_GT(lines.size(), 21u);
  ASSERT_EQ(lines.size() % 2, 1u);
  const size_t top = lines.size() / 2;
  EXPECT_EQ(lines[0], "   0   10.000    0.000  -10.000");
  EXPECT_EQ(lines[top], StrFormat("%4d   10.000    0.000   10.000", static_cast<int>(top)));
  EXPECT_EQ(lines[top + 1].substr(4, 9), "   10.000");
  EXPECT_LT(std::stod(lines[top + 1].substr(13, 9)), 0.0);  // port: negative BL
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(std::atoi(lines[i].substr(0, 4).c_str()), static_cast<int>(i));

  // A fine increment makes more than 1000 points: the message, and the
  // listing goes on with the next station.
  window = FakeWindow();
  constants[ConstSlot::Increment] = 0.05;
  script.Message(MsgResult::Ok, "Too many points to list");
  script.Message(MsgResult::Cancel, "Out of range");
  script.Message(MsgResult::Ok, "Too many points to list");
  EXPECT_EQ(ListSections(PartsOf(set), stations, rq, records, window.Get()), 0);
  EXPECT_TRUE(window.captions.empty());
}

TEST_F(SectionListing, CancellingTheSecondOfFiveStationsEndsTheListing) {
  window.cancelAt = 2;
  const std::vector<double> stations = {10, 20, 30, 40, 50};
  EXPECT_EQ(ListSections(PartsOf(set), stations, rq, records, window.Get()), -1);
  EXPECT_EQ(window.captions, (std::vector<std::string>{"FS 10.000", "FS 20.000"}));
}

// ---- Printed reports -----------------------------------------------------------

class PrintedReport : public Listing {
 protected:
  void SetUp() override {
    Listing::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("vx_listing_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    prn = (dir / "prn.txt").string();
    SetPrinterOverride(prn);
    PrinterDevice() = "PRN";
  }
  void TearDown() override {
    ClearLocalTime();
    SetPrinterOverride("");
    PrinterDevice() = "PRN";
    std::filesystem::remove_all(dir);
    Listing::TearDown();
  }
  // A section request at Increment 5, Bunch 0.3, 10 panels, over the
  // fixture's own slots.
  CSecRequest BoxRequest() {
    constants[ConstSlot::Increment] = 5.0;
    constants[ConstSlot::Bunch] = 0.3;
    constants[ConstSlot::Tolerance] = 0.0001;
    ints[IntSlot::Panels] = 10;
    CSecRequest rq;
    rq.constants = constants;
    rq.intConstants = ints;
    rq.options = options;
    return rq;
  }
  std::array<double, 70> constants{};
  std::array<int, 40> ints{};
  std::array<int, 200> options{};
  std::string Printed() const {
    std::ifstream in(prn, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir;
  std::string prn;
};

TEST_F(PrintedReport, HeadingsOfTheReportCodes) {
  const Date march7{3, 7, 98};
  EXPECT_EQ(ReportHeading(3, "/data/lofts/BODY1.LFT", march7),
            "CROSS-SECTION LOFT\n\nBODY1.LFT\nPrinted 3/7/98\n\n");
  EXPECT_EQ(ReportHeading(3, "BODY1.LFT", {12, 31, 5}), "CROSS-SECTION LOFT\n\nBODY1.LFT\nPrinted 12/31/05\n\n");
  EXPECT_EQ(ReportHeading(5, "X", march7), "OBLIQUE SECTION\n\n");
  EXPECT_EQ(ReportHeading(40, "X", march7), "WING GEOMETRY\n\n");
  EXPECT_EQ(ReportHeading(36, "X", march7), "");

  std::FILE* f = OpenPrinter(3, "/data/lofts/BODY1.LFT", march7);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(PrintPointRows(std::vector<Point3>{{1, 2, 3}}, std::vector<Point3>{{4, 5, 6}, {7, 8, 9}}, 6, 1, f), 0);
  EXPECT_TRUE(ClosePrinter());
  EXPECT_FALSE(ReportStream().IsOpen());
  EXPECT_EQ(Printed(),
            "CROSS-SECTION LOFT\n\nBODY1.LFT\nPrinted 3/7/98\n\n"
            "   1.0   2.0   3.0\n"
            "   7.0   8.0   9.0\n"
            "   4.0   5.0   6.0\n"
            "\f");
}

TEST_F(PrintedReport, SectionsPrintStarboardForwardThenPortBackward) {
  // A box section with corners: BW -4, WW 1, TW 6, half-breadth 5 about BL
  // 2. At increment 5 the starboard half is sampled along its three sides.
  CSecRequest rq = BoxRequest();
  DataSet box = SetOf({BottomBody(-4, 1, 6, 5, 1, 1, 2)});
  records.fieldWidth = 7;
  records.precision = 1;

  // Printed on 7 March 1998 by the program's clock.
  SetLocalTime({1998, 3, 7, 23, 0, 0});
  EXPECT_EQ(PrintSections(PartsOf(box), std::vector<double>{12}, rq, records, "/x/BOX.LFT"), 1);
  // Once round the box: from the bottom centre (BL 2, WL -4) out to the
  // starboard corner, up the side (through WW 1) to the top corner and in to
  // the top centre; then the port half, its mirror about BL 2, backwards.
  const std::string rows =
      "   12.0    2.0   -4.0\n"
      "   12.0    7.0   -4.0\n"
      "   12.0    7.0    0.0\n"
      "   12.0    7.0    1.0\n"
      "   12.0    7.0    5.0\n"
      "   12.0    7.0    6.0\n"
      "   12.0    2.0    6.0\n"
      "   12.0    2.0    6.0\n"
      "   12.0   -3.0    6.0\n"
      "   12.0   -3.0    5.0\n"
      "   12.0   -3.0    1.0\n"
      "   12.0   -3.0    0.0\n"
      "   12.0   -3.0   -4.0\n"
      "   12.0    2.0   -4.0\n";
  EXPECT_EQ(Printed(), "CROSS-SECTION LOFT\n\nBOX.LFT\nPrinted 3/7/98\n\n" + rows + "\f");

  // A station outside the body (Cancel to GetCSec's question) is left out.
  script.Message(MsgResult::Cancel, "Out of range");
  EXPECT_EQ(PrintSections(PartsOf(box), std::vector<double>{12, 500, 12}, rq, records, "BOX.LFT"), 2);
  const std::string twice = Printed();
  EXPECT_EQ(twice.substr(twice.size() - 2 * rows.size() - 1), rows + rows + "\f");
}

// Esc (or a close) at the third station's pump stops the report: the two
// sections before it are not sent, neither to a file device (left empty as
// its opening made it) nor to lp (never run), and the stop is said once.
TEST_F(PrintedReport, AStoppedReportSendsNothing) {
  CSecRequest rq = BoxRequest();
  DataSet set = SetOf({BottomBody(-4, 1, 6, 5, 1, 1, 2)});
  const std::string got = (dir / "got.txt").string();
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  {
    // A stand-in lp that keeps what it is given.
    std::ofstream lp(dir / "lp");
    lp << "#!/bin/sh\ncat \"$2\" > '" << got << "'\n";
  }
  std::filesystem::permissions(dir / "lp", std::filesystem::perms::owner_all);
  for (const bool toLp : {false, true}) {
    SCOPED_TRACE(toLp ? "lp" : "file device");
    SetPrinterOverride(toLp ? "" : prn);
    std::ofstream(prn, std::ios::binary) << "older report\n";
    ::setenv("PATH", (dir.string() + ":/bin:/usr/bin").c_str(), 1);
    script.Message(MsgResult::Ok, "User abort");
    int result = 0, pumps = 0;
    {
      test::EscAtPump esc(3);
      result = PrintSections(PartsOf(set), std::vector<double>{12, 12, 12, 12}, rq, records, "X");
      pumps = esc.pumps;
    }
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(result, -2);
    EXPECT_EQ(pumps, 3);
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(script.Messages().size(), 1u);
    script.Clear();
    EXPECT_FALSE(std::filesystem::exists(got));
    EXPECT_EQ(Printed(), toLp ? "older report\n" : "");
  }
  // The next report, whole, is sent as before.
  SetPrinterOverride(prn);
  EXPECT_EQ(PrintSections(PartsOf(set), std::vector<double>{12}, rq, records, "X"), 1);
  EXPECT_EQ(Printed().rfind("CROSS-SECTION LOFT\n", 0), 0u);
}

TEST_F(PrintedReport, ObliqueSectionPrintsItsPlaneHeadUnlessScriptFormat) {
  const std::vector<Point3> a = {{1, 2, 3}, {4, 5, 6}}, b = {{1, -2, 3}, {4, -5, 6}};
  ObliquePlane plane{{10, 0, 5}, 0, 30};
  records.fieldWidth = 6;
  records.precision = 1;
  SetLocalTime({2005, 12, 31, 10, 0, 0});
  EXPECT_EQ(ListOblique(a, b, plane, 4, records, window.Get()), 1);
  const std::string date = "Date: 12/31/05\n\n";
  const std::string rows =
      "   1.0   2.0   3.0\n   4.0   5.0   6.0\n   4.0  -5.0   6.0\n   1.0  -2.0   3.0\n";
  EXPECT_EQ(Printed(), "OBLIQUE SECTION\n\nPlane point: FS=10.0000 BL=0.0000 WL=5.0000\nPlane cant: Z=30.0000\n" +
                           date + "     FS         BL         WL\n\n" + rows + "\f");

  records.option(OptionSlot::Script) = 1;
  EXPECT_EQ(ListOblique(a, b, plane, 4, records, window.Get()), 1);
  EXPECT_EQ(Printed(), "OBLIQUE SECTION\n\n" + rows + "\f");
  EXPECT_TRUE(window.captions.empty());
}

TEST(ObliqueHead, CantLineAndColumnHeads) {
  const Date d{1, 2, 3};
  struct Case {
    double aboutY, aboutZ;
    bool twoD;
    std::string cant, heads;
  } cases[] = {
      {0, 12.5, false, "Plane cant: Z=12.5000\n", "     FS         BL         WL\n\n"},
      {999, -7, true, "Plane cant: Z=-7.0000\n", "     X           Y\n\n"},
      {45, 999, false, "Plane cant: Y=45.0000\n", "     FS         BL         WL\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cant);
    EXPECT_EQ(ObliqueListHead({{1, 2, 3}, c.aboutY, c.aboutZ}, d, c.twoD),
              "Plane point: FS=1.0000 BL=2.0000 WL=3.0000\n" + c.cant + "Date: 1/2/03\n\n" + c.heads);
  }
}

TEST_F(PrintedReport, PrnHandsTheWholeReportToLpAndAFailingLpGivesAMessage) {
  SetPrinterOverride("");
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  const std::string got = (dir / "got.txt").string();
  for (int exitCode : {0, 1}) {
    SCOPED_TRACE(exitCode);
    // A stand-in lp: copies the file it is given (after -s), then exits.
    {
      std::ofstream lp(dir / "lp");
      lp << "#!/bin/sh\n[ \"$1\" = -s ] || exit 9\ncat \"$2\" > '" << got << "'\nexit " << exitCode << "\n";
    }
    std::filesystem::permissions(dir / "lp", std::filesystem::perms::owner_all);
    ::setenv("PATH", (dir.string() + ":/bin:/usr/bin").c_str(), 1);
    if (exitCode) script.Message(MsgResult::Ok, "Printer not accessible");
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    Report r;
    const bool printed = r.Open(40, "", {1, 1, 1}) && r.Write("rows\n") && r.Close();
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(printed, exitCode == 0);
    std::ifstream in(got, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "WING GEOMETRY\n\nrows\n\f");
  }
}

TEST_F(PrintedReport, PrnWithoutAPrinterGivesAMessage) {
  SetPrinterOverride("");
  // No lp on the search path: the report cannot reach a printer.
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  ::setenv("PATH", dir.c_str(), 1);
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  // The message says what the user can do about it.
  script.Message(MsgResult::Ok,
                 "Printer not accessible\nSet up a default printer (the one the lp command prints to) and try "
                 "again.\nAction > Save output writes the same data to a file.");
  Report r;
  const bool opened = r.Open(40, "", {1, 1, 1});
  const bool closed = opened && r.Write("text\n") && r.Close();
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(closed);

  // A device that cannot be opened at all.
  PrinterDevice() = (dir / "no" / "such" / "lpt1").string();
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  script.Message(MsgResult::Ok, "Printer not accessible");
  CSecRequest rq;
  DataSet set = SetOf({CircleBottom(10)});
  EXPECT_EQ(PrintSections(PartsOf(set), std::vector<double>{10}, rq, records, "X"), -1);
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
}

TEST(Projection, PlaneCodesCopyTheirTwoCoordinates) {
  const std::vector<Point3> pts = {{1, 2, 3}, {4, 5, 6}};
  std::vector<Point2> out;
  EXPECT_EQ(Pts3To2(pts, '8', out), 2);
  EXPECT_EQ(out[1].x, 4);
  EXPECT_EQ(out[1].y, 5);
  EXPECT_EQ(Pts3To2(pts, '6', out), 2);
  EXPECT_EQ(out[0].x, 2);
  EXPECT_EQ(out[0].y, 3);
  EXPECT_EQ(Pts3To2(pts, '7', out), 2);
  EXPECT_EQ(out[0].x, 1);
  EXPECT_EQ(out[0].y, 3);
  for (char other : {'5', '9', 'x', '\0'}) {
    EXPECT_EQ(Pts3To2(pts, other, out), 0);
    EXPECT_TRUE(out.empty());
  }
}

// ---- Wing geometry -------------------------------------------------------------

// A rectangular half wing of chord 100 in and semispan 50 in, rooted at BL
// 0: 5000 sq in = 34.72 sq ft, span 50 / 12 = 4.17 ft, aspect ratio
// 2 x 4.1667^2 / 34.722 = 1.00.
WingGeomValues Rectangle() {
  WingGeomValues v;
  v.date = {6, 15, 97};
  v.areas = {5000};
  v.macs = {100};
  v.leSweeps = {0};
  v.qcSweeps = {0};
  v.dihedrals = {0};
  v.twists = {2, 1};
  v.chords = {100, 100};
  v.area = 5000.0 / 144;
  v.span = 50.0 / 12;
  v.centroidSpan = 25;
  v.centroidFs = 50;
  v.aspectRatio = 2 * v.span * v.span / v.area;
  v.rootTc = 0.12;
  v.tipTc = 0.09;
  return v;
}

TEST(WingGeometryReport, RectangularWingFileForm) {
  EXPECT_EQ(WingGeomReport(Rectangle()),
            "File date: 6/15/97\n\n"
            "Panel            1\n\n"
            "Area:          34.72\n"
            "M. A. C.:     100.00\n"
            "LE sweep:       0.00\n"
            "QC sweep:       0.00\n"
            "Dihedral:       0.00\n"
            "Twist:         -1.00\n\n"
            "Centroid of Lift:      BL 25.00, FS 50.00\n"
            "Area:                  34.72   (69.44)\n"
            "Span:                  4.17   (8.33)\n"
            "Aspect ratio:          1.00\n"
            "Geometric twist:       -1.00\n"
            "Planform taper ratio:  1.00   (1.00)\n"
            "T/C taper ratio:       0.75   (1.33)\n"
            "\n");
}

TEST(WingGeometryReport, FinListWindowFormAndEightBreaks) {
  WingGeomValues fin = Rectangle();
  fin.fin = true;
  fin.units = UnitSystem::Millimetric;
  fin.areas = {2500000};
  fin.area = 2.5;
  fin.span = 0.05;
  EXPECT_EQ(WingGeomListLines(fin),
            (std::vector<std::string>{"File date: 6/15/97", " ", "Panel            1", "Area:           2.50",
                                      "M. A. C.:     100.00", "LE sweep:       0.00", "QC sweep:       0.00",
                                      "Dihedral:       0.00", "Twist:         -1.00", " ", " ",
                                      "Area:                  2.50", "Span:                  0.05",
                                      "Centroid of Lift:      WL 25.00, FS 50.00", "Aspect ratio:          1.00",
                                      "Geometric twist:       -1.00", "Planform taper ratio:  1.00   (1.00)",
                                      "T/C taper ratio:       0.75   (1.33)"}));

  // Eight breaks: seven panel columns in the file, five in the window, and
  // the averages.
  WingGeomValues w = Rectangle();
  w.units = UnitSystem::Metric;
  w.areas = w.macs = w.leSweeps = w.qcSweeps = w.dihedrals = {1, 2, 3, 4, 5, 6, 7};
  w.twists = {0, 1, 3, 6, 10, 15, 21, 28};
  w.chords = {8, 7, 6, 5, 4, 3, 2, 1};
  w.averageMac = 3.5;
  w.averageDihedral = 123456789.5;
  const std::string file = WingGeomReport(w);
  EXPECT_NE(file.find("Panel            1         2         3         4         5         6         7\n\n"),
            std::string::npos);
  EXPECT_NE(file.find("Twist:          1.00      2.00      3.00      4.00      5.00      6.00      7.00\n\n"),
            std::string::npos);
  EXPECT_NE(file.find("Centroid of Lift:      BL 25.00, FS 50.00\n"
                      "Average M. A. C.:      3.50\n"
                      "Average LE sweep:      0.00\n"
                      "Average QC sweep:      0.00\n"
                      "Average Dihedral:      123456789.50\n\n"
                      "Area:  "),
            std::string::npos);
  EXPECT_NE(file.find("Planform taper ratio:  0.12   (8.00)\n"), std::string::npos);
  EXPECT_NE(file.find("Geometric twist:       28.00\n"), std::string::npos);
  // A pointed tip: chord and T/C 0 give ratios of 0, not inf.
  w.chords.back() = 0;
  w.tipTc = 0;
  const std::string pointed = WingGeomReport(w);
  EXPECT_NE(pointed.find("Planform taper ratio:  0.00   (0.00)\nT/C taper ratio:       0.00   (0.00)\n"),
            std::string::npos)
      << pointed;

  FakeWindow window;
  EXPECT_EQ(ListWingGeometry(w, window.Get()), 1);
  ASSERT_EQ(window.shown.size(), 1u);
  const std::vector<std::string>& lines = window.shown[0];
  EXPECT_EQ(window.captions[0], "Wing geometry");
  EXPECT_EQ(lines[2], "Panel            1         2         3         4         5");
  EXPECT_EQ(lines[3], "Area:           1.00      2.00      3.00      4.00      5.00");
  EXPECT_EQ(lines[10], "Average M. A. C.:      3.50");
  EXPECT_EQ(lines[14], " ");
  EXPECT_EQ(lines[15], "Area:                  34.72   (69.44)");
  EXPECT_EQ(lines.size(), 22u);
}

TEST(WingGeometryReport, WidePanelValuesStaySeparated) {
  WingGeomValues w = Rectangle();
  w.areas = {1e15};
  w.macs = {-1234567.891};
  const std::string file = WingGeomReport(w);
  EXPECT_NE(file.find("Area:     " + StrFormat("%.2f", 1e15 / 144) + "\n"), std::string::npos);
  EXPECT_NE(file.find("M. A. C.: -1234567.89\n"), std::string::npos);
}

}  // namespace
