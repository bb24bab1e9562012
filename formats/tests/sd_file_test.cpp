/*
 * Checks the reading, writing and point counting of section files in two forms: a keyword form
 * with @ lines, and a plain form with one header line and numbered rows. The tests put a file into
 * the fixture's directory, call a reader and compare its return value and outputs. Where a message
 * is expected, it is queued in `script` before the call. ReadSd returns the number of points and
 * ReadSdKeyed returns 1, and both give 0 for a file they refuse or cannot find.
 */
#include "formats/sd_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "formats/tests/test_files.h"
#include "platform/strformat.h"

namespace vx {
namespace {

using test::ReadAll;
using test::WriteAll;

class SdFile : public test::FileTest {};

TEST_F(SdFile, WriteGivesKeywordFormAndReadsBack) {
  const std::vector<Point2> pts = {{1, 0.0013}, {0.5, 0.06}, {0, 0}, {0.5, -0.06}, {1, -0.0013}};
  ASSERT_EQ(WriteSd(dir / "wing", pts, 1.0, 0.0026, 0.12), 5);
  EXPECT_EQ(ReadAll(dir / "wing.SD"),
            "@crd\n1.000000\n@tcrat\n0.120000\n@coords\n"
            "  1.000000  0.001300\n  0.500000  0.060000\n  0.000000  0.000000\n"
            "  0.500000 -0.060000\n  1.000000 -0.001300\n@end\n");
  std::vector<Point2> back;
  double chord = 0, gap = 0, tc = 0;
  ASSERT_EQ(ReadSd(dir / "WING", back, &chord, &gap, &tc, 59), 5);  // other case, ".sd" added
  EXPECT_EQ(chord, 1.0);
  EXPECT_EQ(tc, 0.12);
  // The written text has no line for the gap, so it has to come from the coordinates: the first
  // and last y give 0.0013 - (-0.0013) = 0.0026.
  EXPECT_DOUBLE_EQ(gap, 0.0026);
  // Six decimals are written, so rounding moves a coordinate by at most half a unit of the last
  // place, 5e-7.
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_NEAR(back[i].x, pts[i].x, 5e-7);
    EXPECT_NEAR(back[i].y, pts[i].y, 5e-7);
  }
  EXPECT_EQ(CountSdPoints(dir / "wing"), 5);
}

// `points` is what ReadSdKeyed stores, `counted` what CountSdPoints returns for the same text. A
// `chord` of -1 means the reader left the test's preset value alone.
struct KeyedCase {
  const char* name;
  const char* text;
  int capacity;
  int result;
  int points;
  double chord;
  int counted;
};

TEST_F(SdFile, KeywordFormReading) {
  // The two counts differ because CountSdPoints counts lines without judging them: the remark
  // makes 4 against 3 points read, the row "x y" counts although reading stops there, and capacity
  // does not limit it. After @end stray rows are skipped, but a later keyword still counts, so
  // that chord is 7. The literal is split after \x1a because a hex escape would otherwise swallow
  // the digit 3 as well.
  const KeyedCase cases[] = {
      {"upper case keyword", "@CHORD\n2.5\n@coords\n1 0\n0 0\n1 0\n", 30, 1, 3, 2.5, 3},
      {"mixed case keyword", "@Chord\n3\n", 30, 1, 0, 3, 0},
      {"two letters select nothing", "@co\n1 0\n0 0\n@crd\n4\n", 30, 1, 0, 4, 0},
      {"remark between coordinates", "@coords\n1 0\n@rem a note\n0 0\n1 0\n@end\n", 30, 1, 3, -1,
       4},
      {"lines after end ignored", "@coords\n1 0\n0 0\n@end\n5 5\n@crd\n7\n", 30, 1, 2, 7, 2},
      {"capacity ends the coordinates", "@coords\n1 0\n0.5 0\n0 0\n0.5 0\n1 0\n", 3, 1, 3, -1, 5},
      {"coordinate row without two numbers ends", "@coords\n1 0\nx y\n0 0\n", 30, 1, 1, -1, 3},
      {"chord line without number fails", "@crd\nnone\n", 30, 0, 0, -1, 0},
      {"second value replaces the first", "@crd\n1\n2\n", 30, 1, 0, 2, 0},
      {"windows line ends and ctrl-z", "@crd\r\n6\r\n@coords\r\n1 2\r\n\x1a" "3 4\r\n", 30, 1, 1, 6,
       1},
      {"no coordinates line", "@crd\n1\n", 30, 1, 0, 1, 0},
  };
  for (const KeyedCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(dir / "k.sd", c.text);
    // The text quotes the value "none" of the one failing row, so another row with result 0 needs
    // a message of its own.
    if (c.result == 0) script.Message(MsgResult::Ok, "k.sd is defective: @crd value none is not a number");
    std::string name = dir / "k.sd";
    std::vector<Point2> pts;
    // Goes in as the capacity and comes back as the number of points stored.
    int count = c.capacity;
    double chord = -1, tc = -1;
    EXPECT_EQ(ReadSdKeyed(name, &chord, &tc, &pts, &count, nullptr, nullptr, nullptr), c.result);
    EXPECT_EQ(count, c.points);
    EXPECT_EQ(static_cast<int>(pts.size()), c.points);
    EXPECT_EQ(chord, c.chord);
    EXPECT_EQ(CountSdPoints(name), c.counted);
  }
}

TEST_F(SdFile, FlapPointsAndAbsentOutputs) {
  WriteAll(dir / "flap.sd", "@crd\n1\n@coords\n1 0\n0 0\n1 0\n@hlx\n0.7\n@hly\n0.01\n@ulx\n0.65\n"
                            "@uly\n0.05\n@llx\n0.72\n@lly\n-0.04\n@end\n");
  std::string name = dir / "flap";
  Point2 hinge, upper, lower;
  EXPECT_EQ(ReadSdKeyed(name, nullptr, nullptr, nullptr, nullptr, &hinge, &upper, &lower), 1);
  // The reader completes the caller's string with an upper case extension, even though the file
  // was written as flap.sd.
  EXPECT_EQ(name, dir / "flap.SD");
  EXPECT_EQ(hinge.x, 0.7);
  EXPECT_EQ(hinge.y, 0.01);
  EXPECT_EQ(upper.x, 0.65);
  EXPECT_EQ(upper.y, 0.05);
  EXPECT_EQ(lower.x, 0.72);
  EXPECT_EQ(lower.y, -0.04);
}

// The lips are remembered between reads of an unchanged file; each way a
// file can change between two reads must give what it holds now.
TEST_F(SdFile, LipsFollowTheFileAsItChanges) {
  const std::string path = dir / "FLAP.SD";
  // With %.6f, lip values below 10 give text of constant length, so a changed value alone does not
  // change the file size.
  auto keyed = [](double ulx, double llx) {
    return StrFormat("@crd\n1\n@coords\n1 0\n0 0\n1 0\n@ulx\n%.6f\n@uly\n0.05\n@llx\n%.6f\n@end\n", ulx, llx);
  };
  // The ASSERT inside leaves only this lambda, not the test, and needs it to return void.
  auto viaProgram = [&](double ulx, double llx) {
    const std::vector<Point2> pts = {{1, 0}, {0, 0}, {1, 0}};
    const SdFlapKeys keys{0.7, 0.01, ulx, llx};
    ASSERT_EQ(WriteSd(path, pts, 1, 0, 0.1, &keys), 3);
  };
  struct Change {
    const char* how;
    std::function<void()> make;
    double ulx, llx;
  };
  // The order matters, since each change starts from the file the one before it left. The fourth
  // text is as long as the third ("@rem y" for "@rem x"), so size cannot tell them apart.
  const Change changes[] = {
      // Replaced by the program within the same clock tick: same length,
      // and the freed inode may come back.
      {"written by the program", [&] { viaProgram(0.412345, 0.723456); }, 0.412345, 0.723456},
      {"written again by the program", [&] { viaProgram(0.312345, 0.623456); }, 0.312345, 0.623456},
      {"rewritten in place, longer", [&] { WriteAll(path, keyed(0.25, 0.5) + "@rem x\n"); }, 0.25, 0.5},
      {"rewritten in place, same length, later time",
       [&] {
         // The time is taken before the write and set two seconds on, so the two versions differ
         // in time even if the clock has not ticked between them.
         const auto was = std::filesystem::last_write_time(path);
         WriteAll(path, keyed(0.35, 0.5) + "@rem y\n");
         std::filesystem::last_write_time(path, was + std::chrono::seconds(2));
       },
       0.35, 0.5},
      {"renamed over from outside",
       [&] {
         WriteAll(dir / "other", keyed(0.45, 0.55));
         std::filesystem::rename(dir / "other", path);
       },
       0.45, 0.55},
      {"keys dropped", [&] { WriteAll(path, "@crd\n1\n@end\n"); }, 0, 0},
  };
  WriteAll(path, keyed(0.65, 0.72));
  Point2 upper, lower;
  ASSERT_EQ(ReadSdLips(dir / "FLAP", upper, lower), 1);
  EXPECT_EQ(upper.x, 0.65);
  EXPECT_EQ(upper.y, 0.05);
  EXPECT_EQ(lower.x, 0.72);
  for (const Change& c : changes) {
    SCOPED_TRACE(c.how);
    ASSERT_EQ(ReadSdLips(path, upper, lower), 1);  // remembered before the change
    c.make();
    ASSERT_EQ(ReadSdLips(path, upper, lower), 1);
    // The read before the change left the old lips in these variables, so for "keys dropped" the
    // reader itself has to set them to 0.
    EXPECT_EQ(upper.x, c.ulx);
    EXPECT_EQ(lower.x, c.llx);
  }
  // Removed: reported at every read, never served from memory.
  std::filesystem::remove(path);
  for (int i = 0; i < 2; ++i) {
    script.Message(MsgResult::Ok, "FLAP.SD not found");
    EXPECT_EQ(ReadSdLips(path, upper, lower), 0);
  }
  // A line that fails to read fails at every read.
  WriteAll(path, "@ulx\n0.5\n@llx\nnone\n");
  for (int i = 0; i < 2; ++i) {
    script.Message(MsgResult::Ok, "FLAP.SD is defective: @llx value none is not a number");
    EXPECT_EQ(ReadSdLips(path, upper, lower), 0);
  }
}

// Coordinate rows whose fields touch read as the values written; a row
// that starts as a number but is none is refused, named, in both forms.
TEST_F(SdFile, RowsWhoseFieldsTouchAndRowsThatAreNone) {
  // Each number fills a ten character column, so "100.000000" and "-10.000000" meet without a
  // blank and only the sign separates them.
  WriteAll(dir / "t.sd", "@coords\n100.000000-10.000000\n  0.000000  0.000000\n100.000000 10.000000\n");
  std::vector<Point2> pts;
  ASSERT_EQ(ReadSd(dir / "t", pts, nullptr, nullptr, nullptr, 59), 3);
  EXPECT_EQ(pts[0].x, 100.0);
  EXPECT_EQ(pts[0].y, -10.0);
  WriteAll(dir / "p.sd", "3 1.0 0 0.12\n1 1.000000-0.100000\n2 0 0\n3 1 0.1\n");
  ASSERT_EQ(ReadSd(dir / "p", pts, nullptr, nullptr, nullptr, 59), 3);
  EXPECT_EQ(pts[0].y, -0.1);
  const struct {
    const char* file;
    const char* text;
    const char* message;
  } refused[] = {
      {"k1.sd", "@coords\n1 0\n0.5 1.2.3\n0 0\n", "k1.sd is defective: point 2 (1.2.3) is not a number"},
      {"k2.sd", "@coords\n1 0\n0.5\n0 0\n", "k2.sd is defective: point 2 holds fewer than 2 numbers"},
      {"p1.sd", "3 1.0 0 0.12\n1 1 0\n2 0.5 0.1x\n3 0 0\n", "p1.sd is defective: point 2 (0.1x) is not a number"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.file);
    WriteAll(dir / c.file, c.text);
    // Replaces the bare file name at the start of the message with the full path.
    script.Message(MsgResult::Ok, dir / c.file + std::string(c.message).substr(std::string(c.file).size()));
    EXPECT_EQ(ReadSd(dir / c.file, pts, nullptr, nullptr, nullptr, 59), 0);
    EXPECT_TRUE(script.Empty());
  }
}

TEST_F(SdFile, PlainForm) {
  // The header says 10 but 12 rows follow: ReadSd goes by the rows and returns 12, while
  // CountSdPoints returns the header's 10.
  std::string text = "10 1.0 0.002 0.12 rest of header\n";
  for (int i = 1; i <= 12; ++i) text += std::to_string(i) + " " + std::to_string(i * 0.1) + " 0.5\n";
  WriteAll(dir / "plain.sd", text);
  std::vector<Point2> pts;
  double chord = 0, gap = 0, tc = 0;
  EXPECT_EQ(ReadSd(dir / "plain", pts, &chord, &gap, &tc, 59), 12);
  EXPECT_EQ(chord, 1.0);
  EXPECT_EQ(gap, 0.002);
  EXPECT_EQ(tc, 0.12);
  EXPECT_DOUBLE_EQ(pts[11].x, 1.2);
  // Too small a capacity shortens the result instead of failing, so the section is read in full
  // again before it is written.
  EXPECT_EQ(ReadSd(dir / "plain", pts, &chord, &gap, &tc, 5), 5);
  EXPECT_EQ(CountSdPoints(dir / "plain"), 10);
  // Written back it takes the keyword form, and reads as the same section.
  ASSERT_EQ(ReadSd(dir / "plain", pts, &chord, &gap, &tc, 59), 12);
  ASSERT_EQ(WriteSd(dir / "keyed", pts, chord, gap, tc), 12);
  std::vector<Point2> again;
  double c2 = 0, g2 = 0, t2 = 0;
  ASSERT_EQ(ReadSd(dir / "keyed", again, &c2, &g2, &t2, 59), 12);
  // The gap is not compared: the keyword form does not store it, and with every y at 0.5 the
  // header's 0.002 cannot be derived from the points.
  EXPECT_EQ(c2, chord);
  EXPECT_EQ(t2, tc);
  for (size_t i = 0; i < pts.size(); ++i) EXPECT_NEAR(again[i].x, pts[i].x, 5e-7);

  WriteAll(dir / "bad.sd", "10 1.0 x\n1 0 0\n");
  EXPECT_EQ(ReadSd(dir / "bad", pts, nullptr, nullptr, nullptr, 59), 0);
  // A header value that is no number is refused, named, where it is asked
  // for, as is a single-value line of the keyword form.
  const struct {
    // "nan" is refused although C number parsing accepts it, 1e999 because it overflows a double,
    // 3.5 because a count must be whole, and "1.0 2.0" because the line may hold only one value.
    const char* text;
    const char* message;
  } bad[] = {
      {"31 nan 0.0 0.12\n", "bad.sd is defective: chord value nan is not a number"},
      {"31 1.0 0.0 1.2.3\n", "bad.sd is defective: t/c value 1.2.3 is not a number"},
      {"3.5 1.0 0.0 0.12\n", "bad.sd is defective: point count value 3.5 is not a number"},
      {"@crd\n1\n@tcrat nan\nnan\n@coords\n1 0\n", "bad.sd is defective: @tcrat value nan is not a number"},
      {"@crd\n1e999\n@coords\n1 0\n", "bad.sd is defective: @crd value 1e999 is not a number"},
      {"@crd\n1.0 2.0\n@coords\n1 0\n", "bad.sd is defective: @crd value 1.0 2.0 is not a number"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.text);
    WriteAll(dir / "bad.sd", b.text);
    script.Message(MsgResult::Ok, b.message);
    // All three outputs are passed because a header value is judged only where it is asked for.
    EXPECT_EQ(ReadSd(dir / "bad", pts, &chord, &gap, &tc, 59), 0);
    EXPECT_TRUE(script.Empty()) << script.Pending();
  }
}

TEST_F(SdFile, MissingFiles) {
  std::vector<Point2> pts;
  EXPECT_EQ(ReadSd(dir / "none", pts, nullptr, nullptr, nullptr, 59), 0);
  EXPECT_EQ(CountSdPoints(dir / "none"), 0);
  // Must come before the keyed read: ReadSd and CountSdPoints stay silent about a missing file,
  // while ReadSdKeyed reports it.
  EXPECT_TRUE(script.Messages().empty());
  script.Message(MsgResult::Ok, "none.SD not found");
  std::string name = dir / "none";
  EXPECT_EQ(ReadSdKeyed(name, nullptr, nullptr, &pts, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(WriteSd(dir / "no/such/dir/x", pts, 1, 0, 0.1), 0);
}

}  // namespace
}  // namespace vx
