// The .TNK tank file: ten bays of large stations written and read back to
// six decimals, remark lines, the DIM mode, percentages, bad fuel lines,
// bay counts out of range, and the size limits.
#include "formats/tank_file.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/limits.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"

using namespace vx;

namespace {

// Adds nothing of its own; the tests use the directory and the message script of the base class.
class TankFileTest : public test::FileTest {};

TEST_F(TankFileTest, TenBaysOfLargeStationsReadBackToSixDecimals) {
  TankSet t;
  t.count = 10;
  for (int i = 0; i < 10; ++i) {
    const double d = i;
    // The added i and i / 100 make every bay different, so values read into the wrong bay would be
    // noticed.
    t.bays[static_cast<std::size_t>(i)] = {123456.123456 + d, 234567.654321 + d, 0.1 + d / 100, 0.2 + d / 100,
                                           0.6 + d / 100, 0.7 + d / 100, 0, 0, 0, 0, 0.0625 + d,
                                           98765432.123456 + d};
  }
  // The text has no line for the total, so it isn't among the values compared after reading.
  t.total = 987654321.5;
  // These centroid values, like the surface's angles, fit six decimals and are exact in binary, so
  // they are compared with EXPECT_EQ further down.
  t.centroid = {1234.5, -345.25, 12.125};
  const FuelSurface fuel{{4321.123456, -12.5, 1000000}, -2.25, 3.5};
  test::WriteAll(dir / "BIG.TNK", TankFileText(t, fuel, "wing1", BafflesAtFraction));
  TankHeader header;
  std::string message;
  ASSERT_TRUE(ReadTankHeader(dir / "BIG.TNK", header, message));
  // The writer puts the name in capitals. The header reader keeps the case it finds, as "Rect" in
  // the next test shows.
  EXPECT_EQ(header.wingName, "WING1");
  EXPECT_EQ(header.baffleMode, BafflesAtFraction);
  EXPECT_EQ(header.count, 10);
  TankSet back;
  FuelSurface f;
  // The bay count is passed in by the caller, who can take it from the header read just before.
  ASSERT_EQ(ReadTankFile(dir / "BIG.TNK", 10, back, f), 1);
  for (int i = 0; i < 10; ++i) {
    const TankBay& a = t.bays[static_cast<std::size_t>(i)];
    const TankBay& b = back.bays[static_cast<std::size_t>(i)];
    for (double TankBay::*field : {&TankBay::inboard, &TankBay::outboard, &TankBay::foreIn, &TankBay::foreOut,
                                   &TankBay::aftIn, &TankBay::aftOut, &TankBay::skin, &TankBay::volume})
      EXPECT_NEAR(b.*field, a.*field, 5e-7) << i;
  }
  EXPECT_NEAR(f.point.x, fuel.point.x, 5e-7);
  EXPECT_EQ(f.point.y, fuel.point.y);
  EXPECT_EQ(f.point.z, fuel.point.z);
  EXPECT_EQ(f.pitch, fuel.pitch);
  EXPECT_EQ(f.roll, fuel.roll);
  EXPECT_EQ(back.centroid.x, t.centroid.x);
  EXPECT_EQ(back.centroid.y, t.centroid.y);
  EXPECT_EQ(back.centroid.z, t.centroid.z);
}

TEST_F(TankFileTest, RemarksDimModePercentagesAndTheWrittenForm) {
  // The keywords stand in another order than the writer's, remarks come between a keyword and its
  // values, "@REM" and "dim" appear in the other case, and numbers follow "@end". The file must
  // still be accepted.
  test::WriteAll(dir / "R.TNK",
                 "@ffil\nRect\n@fsty\ndim\n@fseg\n2\n@finr [inboard]\n@rem a remark\n"
                 "1 2\n@ffis\n@REM\n25 0.5\n@faos\n150 -3\n@fhor\n1 2 3\n@fpit\n0\n@frol\n0\n"
                 "@four\n3 4\n@ffos\n0 0\n@fais\n0 0\n@fskt\n0 0\n@fvol\n0 0\n@fcen\n0 0 0\n@end\n9 9\n");
  TankHeader header;
  std::string message;
  ASSERT_TRUE(ReadTankHeader(dir / "R.TNK", header, message));
  EXPECT_EQ(header.wingName, "Rect");
  EXPECT_EQ(header.baffleMode, BafflesAtFs);
  TankSet t;
  FuelSurface f;
  ASSERT_EQ(ReadTankFile(dir / "R.TNK", 2, t, f), 1);
  // 25 is over 1 and so is taken as a percentage, 0.25, while the 0.5 beside it is already a
  // fraction.
  EXPECT_EQ(t.bays[0].foreIn, 0.25);
  EXPECT_EQ(t.bays[1].foreIn, 0.5);
  // 150 percent is held to 1, and -3 to 0.
  EXPECT_EQ(t.bays[0].aftOut, 1.0);
  EXPECT_EQ(t.bays[1].aftOut, 0.0);
  EXPECT_EQ(f.point.z, 3.0);

  TankSet one;
  one.count = 2;
  one.bays[0].inboard = 1;
  one.bays[1].inboard = 2.5;
  // Only the first two bays are written, as count says, and each bay line holds one value for each
  // of them.
  EXPECT_EQ(TankFileText(one, {{1, 2, 3}, 4, 5}, "rect", BafflesAtFs),
            "@ffil\nRECT\n@fsty\nDIM\n@fhor\n1.000000 2.000000 3.000000\n@fpit\n4.000000\n@frol\n5.000000\n"
            "@fseg\n2\n@finr [inboard rib station]\n1.000000 2.500000\n@four [outboard rib station]\n"
            "0.000000 0.000000\n@ffis [front baffle, inboard end]\n0.000000 0.000000\n"
            "@ffos [front baffle, outboard end]\n0.000000 0.000000\n@fais [rear baffle, inboard end]\n"
            "0.000000 0.000000\n@faos [rear baffle, outboard end]\n0.000000 0.000000\n"
            "@fskt [average skin thickness]\n0.000000 0.000000\n@fvol\n0.000000 0.000000\n"
            "@fcen [centroid of total fuel volume]\n0.000000 0.000000 0.000000\n@end\n");
}

TEST_F(TankFileTest, ChordFractionsAndBayCounts) {
  const struct {
    // 1 is the whole chord, not one percent. Above 1 the number is divided by 100 and held to at
    // most 1, so 150 gives 1; below 0 it becomes 0.
    double typed, fraction;
  } fractions[] = {{0.3, 0.3}, {1, 1}, {25, 0.25}, {150, 1}, {-2, 0}, {100, 1}};
  for (const auto& f : fractions) EXPECT_EQ(TypedChordFraction(f.typed), f.fraction) << f.typed;
  // The count is held to 1 through 10, the number of bays a tank set can have.
  EXPECT_EQ(ClampBayCount(0), 1);
  EXPECT_EQ(ClampBayCount(-5), 1);
  EXPECT_EQ(ClampBayCount(11), 10);
  EXPECT_EQ(ClampBayCount(7), 7);
}

// A file of one bay as the writer writes it.
std::string OneBay() {
  TankSet one;
  one.count = 1;
  // The 7 here and the 1 in the surface point are what the tests look for to tell whether a file
  // was taken.
  one.bays[0].inboard = 7;
  return TankFileText(one, {{1, 2, 3}, 4, 5}, "w", BafflesAtFraction);
}

// A short line, a line of too many values, a count that is no whole
// number, and a file that ends before a keyword of its layout are refused,
// and nothing of the file is taken.
TEST_F(TankFileTest, ShortLinesAndCutFilesAreRefusedWhole) {
  const std::string full = OneBay();
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"@fhor\n1.000000 2.000000\n", "@fhor holds 2 values, not 3"},
      {"@fhor\n1.000000 2.000000 3.000000 4\n", "@fhor holds 4 values, not 3"},
      {"@frol\n\n@fseg", "no @frol values (the file ends before them or lacks them)"},
      {"@fseg\n1.5\n", "@fseg value 1.5 is not a bay count"},
      {"@fseg\n1e0\n", "@fseg value 1e0 is not a bay count"},
      {"@finr [inboard rib station]\n7.000000 8\n", "@finr holds 2 values, not 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = full;
    // The first line of the case, newline included, finds the place in the full file. The keyword
    // line and the value line after it are then both replaced.
    const std::string key = c.text.substr(0, c.text.find('\n') + 1);
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    const size_t lineEnd = text.find('\n', at + key.size());
    // Only the @frol case ends in "g". Its last five characters, "@fseg", are cut off, since that
    // keyword already follows in the file; what remains is @frol with a blank value line.
    text.replace(at, lineEnd + 1 - at, c.text.back() == 'g' ? c.text.substr(0, c.text.size() - 5) : c.text);
    test::WriteAll(dir / "BAD.TNK", text);
    script.Message(MsgResult::Ok, dir / "BAD.TNK" + " is defective: " + c.message);
    TankSet t;
    FuelSurface f;
    EXPECT_EQ(ReadTankFile(dir / "BAD.TNK", 1, t, f), 0);
    // The file holds 7 here and 1 in the surface point, so the zeros show that values read before
    // the bad line weren't handed over either.
    EXPECT_EQ(t.bays[0].inboard, 0.0);
    EXPECT_EQ(f.point.x, 0.0);
    EXPECT_TRUE(script.Empty()) << script.Pending();
  }
  // The header's bay count is a whole number too.
  test::WriteAll(dir / "BAD.TNK", "@ffil\nW\n@fseg\n2.5\n");
  // The header reader returns its message to the caller, so nothing is scripted. It also words a
  // bad count differently from ReadTankFile.
  TankHeader header;
  std::string message;
  EXPECT_FALSE(ReadTankHeader(dir / "BAD.TNK", header, message));
  EXPECT_EQ(message, dir / "BAD.TNK" + " is defective: @fseg value 2.5 is not a number");
  // Cut at each line: refused unless only "@end" is lost.
  size_t lines = 0;
  for (size_t at = full.find('\n'); at != std::string::npos; at = full.find('\n', at + 1)) {
    ++lines;
    const std::string cut = full.substr(0, at + 1);
    SCOPED_TRACE(cut);
    test::WriteAll(dir / "CUT.TNK", cut);
    // True once the value line after @fcen is in the cut: that line is the 30th, so only the cuts
    // of 30 and 31 lines are accepted.
    const bool whole = cut.find("@fcen") != std::string::npos && cut.back() == '\n' &&
                       cut.find('\n', cut.find("@fcen")) + 1 < cut.size();
    // The text stops at "no @" because the missing keyword changes with the length of the cut.
    if (!whole) script.Message(MsgResult::Ok, dir / "CUT.TNK" + " is defective: no @");
    TankSet t;
    FuelSurface f;
    EXPECT_EQ(ReadTankFile(dir / "CUT.TNK", 1, t, f), whole ? 1 : 0);
    EXPECT_EQ(f.point.x, whole ? 1.0 : 0.0);
    EXPECT_TRUE(script.Empty()) << script.Pending();
  }
  // Fifteen keywords with one value line each, plus "@end". A change in the layout has to be
  // matched here.
  EXPECT_EQ(lines, 31u);
}

TEST_F(TankFileTest, BadFuelLinesMissingAndOversizedFilesAreRefused) {
  // Values that are no number stand where they are, not the next number;
  // the wing's name is no value.
  const struct {
    // Each text holds just one keyword, so the bad value has to be reported ahead of all the
    // keywords that are absent.
    const char* text;
    const char* message;
  } unusable[] = {
      {"@finr\nnan 5\n", "BAD.TNK is defective: @finr value nan is not a number"},
      {"@faos [rear baffle, outboard end]\n0.7 -INF\n", "BAD.TNK is defective: @faos value -INF is not a number"},
      {"@fhor\n1 2 1e999\n", "BAD.TNK is defective: @fhor value 1e999 is not a number"},
      {"@fpit\n2e9\n", "BAD.TNK is defective: @fpit value 2e9 is not a number"},
      // Nor is a word: it is refused, not passed over for the next number.
      {"@fpit\nx\n", "BAD.TNK is defective: @fpit value x is not a number"},
      {"@ffis [front baffle, inboard end]\n0.2 abc 0.3\n", "BAD.TNK is defective: @ffis value abc is not a number"},
      {"@fseg\n-x12\n", "BAD.TNK is defective: @fseg value -x12 is not a number"},
  };
  for (const auto& u : unusable) {
    test::WriteAll(dir / "BAD.TNK", u.text);
    TankSet t;
    FuelSurface f;
    script.Message(MsgResult::Ok, u.message);
    EXPECT_EQ(ReadTankFile(dir / "BAD.TNK", 2, t, f), 0) << u.text;
    EXPECT_TRUE(script.Empty()) << u.text;
  }
  // The wing is called "nan" here and the file is still accepted, because the name line isn't
  // checked as a number.
  test::WriteAll(dir / "NAN.TNK", "@ffil\nnan\n" + OneBay().substr(OneBay().find("@fsty")));
  {
    TankSet t;
    FuelSurface f;
    EXPECT_EQ(ReadTankFile(dir / "NAN.TNK", 1, t, f), 1);
    EXPECT_EQ(t.bays[0].inboard, 7.0);
  }
  // An empty file is refused as such by both readers.
  for (const char* empty : {"", "\n \r\n"}) {
    test::WriteAll(dir / "EMPTY.TNK", empty);
    TankHeader header;
    std::string message;
    EXPECT_FALSE(ReadTankHeader(dir / "EMPTY.TNK", header, message));
    EXPECT_EQ(message, dir / "EMPTY.TNK" + " is empty");
    TankSet t;
    FuelSurface f;
    script.Message(MsgResult::Ok, dir / "EMPTY.TNK" + " is empty");
    EXPECT_EQ(ReadTankFile(dir / "EMPTY.TNK", 1, t, f), 0);
  }
  TankSet t;
  FuelSurface f;
  // ReadTankFile names a missing file in its message, while ReadTankHeader, at the end of this
  // test, gives a general text.
  script.Message(MsgResult::Ok, "none.tnk not found");
  EXPECT_EQ(ReadTankFile(dir / "none.tnk", 1, t, f), 0);

  // One character over the line limit is enough for a refusal.
  test::WriteAll(dir / "LONG.TNK", "@finr\n" + std::string(MaxTankLineLength + 1, '1') + "\n");
  script.Message(MsgResult::Ok, "LONG.TNK: a line of more than");
  EXPECT_EQ(ReadTankFile(dir / "LONG.TNK", 1, t, f), 0);
  // One byte over the file limit, all newlines, so no line is too long and only the size can be
  // the reason given. Without that check first, the file would count as empty.
  test::WriteAll(dir / "HUGE.TNK", std::string(static_cast<std::size_t>(MaxTankFileBytes) + 1, '\n'));
  TankHeader header;
  std::string message;
  EXPECT_FALSE(ReadTankHeader(dir / "HUGE.TNK", header, message));
  EXPECT_NE(message.find("HUGE.TNK: more than"), std::string::npos) << message;
  EXPECT_FALSE(ReadTankHeader(dir / "none.tnk", header, message));
  EXPECT_EQ(message, "Failed to open file");
}

}  // namespace
