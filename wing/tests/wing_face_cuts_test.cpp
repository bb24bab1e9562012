// Wing cuts whose plane lies in the wing's flat root or tip face, against
// the closed form. TAPER: a straight tapered wing of two breaks, chord 100
// at BL 0 (leading edge FS 0) to 50 at BL 50 (leading edge FS 25), untwisted,
// section N0012 throughout, so that the section at any BL s in the span is
// the NACA 0012 scaled by the chord 100 - s from the leading edge s / 2.
// Each command is given the root's or the tip's BL exactly, one rounding
// outside the wing and one inside (std::nextafter), and gives that end's
// section, each row once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "formats/break_sections.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "platform/headless/headless_backend.h"
#include "wing/ribs.h"
#include "wing/tests/info_wings.h"
#include "wing/wing_info.h"
#include "wingshape/wingcut.h"

namespace vx {
namespace {

constexpr double kRootChord = 100, kSpan = 50;
// The .SD file keeps six decimals of a unit chord.
constexpr double kRow = 1e-4;

const char* const kTaper =
    "Date: 6/1/25\n\nBreaks: 2\n\n"
    "Break 1    \n\nAxis: 0.0000,0.0000,0.0000\nAxis/chord: 0.0000\nChord: 100.0000\nIncidence: 0.0000\n"
    "Cant: 0.0000\nSection file: N0012\nT/C ratio: 0.1200\nSpars: 0\nPanel rib angles: 0.0000,999.0000,0.0000\n\n"
    "Break 2    \n\nAxis: 25.0000,50.0000,0.0000\nAxis/chord: 0.0000\nChord: 50.0000\nIncidence: 0.0000\n"
    "Cant: 0.0000\nSection file: N0012\nT/C ratio: 0.1200\nSpars: 0\n";

double Chord(double bl) { return kRootChord - bl; }
double LeadingEdge(double bl) { return bl / 2; }

// The level one rounding off `at`, outward from the wing (below the root,
// above the tip) for +1, inward for -1.
double Off(double at, int side) {
  if (side == 0) return at;
  const bool up = (at > 0) == (side > 0);
  return std::nextafter(at, up ? HUGE_VAL : -HUGE_VAL);
}
const char* SideName(int side) { return side < 0 ? "a rounding inside" : side > 0 ? "a rounding outside" : "exactly"; }

void ExpectEachRowOnce(const std::vector<Point3>& rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j)
      EXPECT_FALSE(rows[i].x == rows[j].x && rows[i].y == rows[j].y && rows[i].z == rows[j].z)
          << "row " << i << " again as row " << j;
}

class WingFaceCuts : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.sd = dirs.current.wi = dirs.current.output = dir.path();
    dirs.permanent = dirs.current;
    naca = test::Naca4("0012", 30);
    ASSERT_GT(WriteSd(dir / "N0012.SD", naca, 1.0, 0.0, 0.12), 0);
    test::WriteAll(dir / "TAPER.WI", kTaper);
    MissingSections missing;
    ASSERT_EQ(ReadWi(dir / "TAPER.WI", wing, dirs, SectionStations(), missing), 2);
    records.c(ConstSlot::WingBlMin) = 0;
    records.c(ConstSlot::WingBlMax) = kSpan;
  }

  // The rib section at the end `end` as the closed form gives it, against
  // the rows, each once.
  void ExpectEndSection(const std::vector<Point3>& rows, double end) {
    ASSERT_EQ(rows.size(), naca.size());
    ExpectEachRowOnce(rows);
    for (size_t i = 0; i < naca.size(); ++i) {
      EXPECT_NEAR(rows[i].x, LeadingEdge(end) + naca[i].x * Chord(end), kRow * Chord(end)) << "row " << i;
      EXPECT_NEAR(rows[i].y, end, 1e-12) << "row " << i;
      EXPECT_NEAR(rows[i].z, naca[i].y * Chord(end), kRow * Chord(end)) << "row " << i;
    }
  }

  DirSettings dirs;
  Records records;
  Wing wing;
  std::vector<Point2> naca;
};

const double kEnds[] = {0.0, kSpan};

// Object > Rib(s), one rib in the request's BL plane, the default rib (the
// panel's own plane) and the break rib, at the root and the tip.
TEST_F(WingFaceCuts, RibAtAnEndIsThatEndsSection) {
  const struct {
    const char* name;
    int option;  // 0: the request's plane
  } kinds[] = {{"request plane", 0}, {"default rib", RibOption::DefaultRib}, {"break rib", RibOption::BreakRib}};
  // Within the Tolerance of the end, outside and inside, it is the end too.
  const struct {
    const char* name;
    int side;       // a rounding off, as Off
    double within;  // outward from the wing by this much more
    double tolerance;
  } offs[] = {{"exactly", 0, 0, 1e-9},
              {"a rounding outside", 1, 0, 1e-9},
              {"a rounding inside", -1, 0, 1e-9},
              {"half the Tolerance outside", 0, 5e-5, 1e-4},
              {"half the Tolerance inside", 0, -5e-5, 1e-4}};
  for (const auto& kind : kinds)
    for (const double end : kEnds)
      for (const auto& off : offs) {
        const double bl = Off(end, off.side) + (end > 0 ? off.within : -off.within);
        SCOPED_TRACE(::testing::Message() << kind.name << ", BL " << end << " " << off.name);
        records = Records{};
        records.c(ConstSlot::Tolerance) = off.tolerance;
        if (kind.option) records.option(kind.option) = 1;
        records.c(ConstSlot::QueryWl) = bl;
        RibJob job = RibJobOf(records, {bl}, dirs);
        job.plane = {{0, bl, 0}, 0, AngleNotGiven, 0};
        std::vector<Rib> ribs;
        ASSERT_EQ(MakeRibs(wing, job, PlatformRibHooks(),
                           [&](Rib& r) {
                             ribs.push_back(r);
                             return true;
                           })
                      .end,
                  RibEnd::Done);
        ASSERT_EQ(ribs.size(), 1u);
        ExpectEndSection(ribs[0].points, end);
      }
}

// Misc > Wing info > WLs/slopes at 30% of the chord at the root and the
// tip: the NACA 0012 half-thickness there times the end's chord.
TEST_F(WingFaceCuts, WingPointAtAnEndIsThatEndsSection) {
  for (const double end : kEnds)
    for (const int side : {0, 1, -1})
      for (const double tol : {1e-9, 1e-4, kSpan / 8}) {
        const double bl = Off(end, side);
        SCOPED_TRACE(::testing::Message() << "BL " << end << " " << SideName(side) << ", Tolerance " << tol);
        const double c = Chord(end), fs = LeadingEdge(end) + 0.3 * c;
        WingPointValues v;
        ASSERT_EQ(WingPointCompute(wing, fs, bl, dirs, PlatformWingPrompts(), v, tol), 1);
        EXPECT_NEAR(v.first, c * test::Naca0012Half(0.3), 2e-4 * c);
        EXPECT_NEAR(v.second, -c * test::Naca0012Half(0.3), 2e-4 * c);
        EXPECT_NEAR(v.depth, 2 * c * test::Naca0012Half(0.3), 4e-4 * c);
      }
}

// Misc > Wing info > WLs/slopes at an FS on the leading edge, exactly, a
// rounding either side or within the Tolerance of it, at the root, the tip
// and BL 25 (leading edge FS 12.5, chord 75, interpolated): the edge's point,
// where both surfaces meet at the chord line.
TEST_F(WingFaceCuts, WingPointOnTheLeadingEdgeIsThatEdge) {
  for (const double bl : {0.0, 25.0, kSpan})
    for (const double tol : {1e-9, 1e-4, kSpan / 8})
      for (const double off : {0.0, -1.0, 1.0, -tol / 2, tol / 2}) {
        const double le = LeadingEdge(bl);
        const double fs = off == -1.0 ? std::nextafter(le, -HUGE_VAL)
                          : off == 1.0 ? std::nextafter(le, HUGE_VAL)
                                       : le + off;
        SCOPED_TRACE(::testing::Message() << "BL " << bl << ", FS " << fs << ", Tolerance " << tol);
        WingPointValues v;
        ASSERT_EQ(WingPointCompute(wing, fs, bl, dirs, PlatformWingPrompts(), v, tol), 1);
        EXPECT_NEAR(v.first, 0, kRow * Chord(bl));
        EXPECT_NEAR(v.second, 0, kRow * Chord(bl));
      }
}

// Misc > Wing info > Section data at the root and the tip: the end's
// chord and leading edge, at every Tolerance.
TEST_F(WingFaceCuts, SectionDataAtAnEndIsThatEndsSection) {
  for (const double end : kEnds)
    for (const int side : {0, 1, -1})
      for (const double tol : {1e-9, 1e-4, kSpan / 8}) {
        const double bl = Off(end, side);
        SCOPED_TRACE(::testing::Message() << "BL " << end << " " << SideName(side) << ", Tolerance " << tol);
        records.c(ConstSlot::Tolerance) = tol;
        records.c(ConstSlot::ModelFsMin) = -1000;
        records.c(ConstSlot::ModelFsMax) = 1000;
        WingSectionData d;
        ASSERT_GT(WingSectionDataAt(wing, bl, records, dirs, PlatformWingPrompts(), d), 0);
        char chord[64], le[64];
        std::snprintf(chord, sizeof chord, "Chord:     %4.4f", Chord(end));
        std::snprintf(le, sizeof le, "LE FS:     %4.4f", LeadingEdge(end));
        EXPECT_NE(std::find(d.lines.begin(), d.lines.end(), chord), d.lines.end());
        EXPECT_NE(std::find(d.lines.begin(), d.lines.end(), le), d.lines.end());
      }
}

// A query beyond the band outside the wing is still refused.
TEST_F(WingFaceCuts, QueriesOutsideTheBandAreRefused) {
  for (const double at : {-1e-3, kSpan + 1e-3}) {
    SCOPED_TRACE(at);
    WingPointValues v;
    EXPECT_EQ(WingPointCompute(wing, 30, at, dirs, PlatformWingPrompts(), v, 1e-4), 0);
    records.c(ConstSlot::Tolerance) = 1e-4;
    WingSectionData d;
    EXPECT_EQ(WingSectionDataAt(wing, at, records, dirs, PlatformWingPrompts(), d), 0);
  }
}

}  // namespace
}  // namespace vx
