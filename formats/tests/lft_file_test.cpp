/*
 * Reads loft bodies from data files and from texts built in place, then checks the completed
 * values, the text written back, and the messages and files left when input is refused. LftFile
 * points dirs at the test data for bare input names and at a temporary directory for output, where
 * the LFT.ERR echo also lands. Small inputs are put together from Header, kLine0 and Rows, and
 * BottomWith sets the line under test among valid ones. Messages expected from a call are queued
 * in script before it, so that order must be kept when a test is changed.
 */
#include "formats/lft_file.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "formats/tests/replacing_check.h"
#include "formats/tests/test_files.h"
#include "platform/file_faults.h"
#include "platform/files.h"

namespace vx {
namespace {

using test::DataFile;
using test::ReadAll;
using test::WriteAll;

// A fixed date, so that written files can equal their fixtures byte for byte; today's date would
// change the text from day to day.
const FileDate kDate{1, 2, 3};

// Gives each test the two directories the reader and writer need. A bare name such as
// "bottom_in.lft" is looked up in dirs.current.lft, while files a test makes itself are passed
// with their full path under dir.
class LftFile : public test::FileTest {
 protected:
  // The base SetUp runs first, since dir.path() is used below.
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.lft = std::string(VX_TEST_DATA) + "/";
    dirs.current.output = dir.path();
  }
  // Compares with the expected fixture, or writes it when asked to.
  void ExpectFile(const std::string& written, const std::string& expected) {
    // The fixture is replaced before the comparison, which then compares the output with its own
    // copy. A run with the variable set therefore proves only that reading back and rewriting
    // keeps the text, and the changed fixtures need to be looked over by hand.
    if (std::getenv("VX_UPDATE_FIXTURES")) WriteAll(DataFile(expected), ReadAll(written));
    EXPECT_EQ(ReadAll(written), ReadAll(DataFile(expected))) << written;
  }
  DirSettings dirs;
};

// One case for each body kind. The stems of the expected names differ, so the .BAK checked at the
// end of a case can't be left from another one.
TEST_F(LftFile, CompletesAndWritesWholeFiles) {
  struct Case {
    const char* in;
    const char* expected;
    BodyKind kind;
    int result;
  };
  // The first two inputs have values to be completed, so their output has a fixture of its own.
  // The fillet and axis files are complete already and must come back unchanged, so each is both
  // input and expected text.
  const Case cases[] = {
      {"bottom_in.lft", "bottom.lft", BodyKind::Bottom, 1},
      {"strips_in.lft", "strips.lft", BodyKind::Strips, 1},
      {"fillet.wrf", "fillet.wrf", BodyKind::Fillet, 1},
      {"axis.cwp", "axis.cwp", BodyKind::Axis, LftAxisAlongZ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    Body body;
    ASSERT_EQ(ReadLft(c.in, body, dirs), c.result);
    EXPECT_EQ(body.kind, c.kind);
    const std::string out = dir / c.expected;
    // LftAxisAlongZ is also a success result, with the axis direction in it. The writer must be
    // told that direction, or the axis file would not come back as it was.
    const bool alongZ = c.result == LftAxisAlongZ;
    ASSERT_EQ(WriteLft(body, out, &kDate, alongZ), 1);
    ExpectFile(out, c.expected);
    // Written, read and written again: the same text; the first is kept.
    Body again;
    // This reads the file just written, and the next write goes over it. That second write is the
    // one that leaves a .BAK, named by putting .BAK in place of the last extension and passing the
    // path through UpperName.
    ASSERT_EQ(ReadLft(out, again, dirs), c.result);
    ASSERT_EQ(WriteLft(again, out, &kDate, alongZ), 1);
    EXPECT_EQ(ReadAll(out), ReadAll(DataFile(c.expected)));
    EXPECT_TRUE(fs::Exists(fs::UpperName(out.substr(0, out.rfind('.')) + ".BAK")));
  }
  // Completing missing values is normal work and must not show a message.
  EXPECT_TRUE(script.Messages().empty());
}

TEST_F(LftFile, CompletedValues) {
  Body body;
  ASSERT_EQ(ReadLft("bottom_in.lft", body, dirs), 1);
  const auto& bw = body.lines[0].segments;
  EXPECT_EQ(bw[1].corner.x, 145.0);  // mean of its ends
  EXPECT_DOUBLE_EQ(bw[1].corner.y, -3.0 - 0.5 / 40.0 * 145.0);
  EXPECT_EQ(body.lines[1].segments[0].aftEnd.x, 250.0);  // spans line 0
  EXPECT_EQ(body.lines[2].segments[1].k, 0.75);
  EXPECT_EQ(body.lines[3].segments[0].foreEnd.y, 0.0);  // from the plane of symmetry
  for (int k : {4, 5}) {
    const Segment& s = body.lines[k].segments[0];
    EXPECT_TRUE(s.straight);
    EXPECT_EQ(s.foreEnd.y, DefaultKValue);
    EXPECT_EQ(s.aftEnd.y, DefaultKValue);
  }
  EXPECT_EQ(body.lines[5].copyOf, 4);

  Body strips;
  ASSERT_EQ(ReadLft("strips_in.lft", strips, dirs), 1);
  EXPECT_TRUE(strips.symmetric);
  EXPECT_EQ(strips.lineCount(), 17);
  EXPECT_EQ(strips.lines[2].copyOf, -1);    // =-M1W
  EXPECT_EQ(strips.lines[10].copyOf, -17);  // =-M1B: line 0 mirrored
  EXPECT_FALSE(strips.lines[7].IsDefined());
  const Segment& filed = strips.lines[1].segments[1];
  ASSERT_EQ(filed.filedCount(), 5);
  EXPECT_EQ(filed.filedPoints[0].x, 20.0);  // moved onto the fore end
  EXPECT_EQ(filed.filedPoints[0].y, -8.0);
  EXPECT_EQ(filed.filedPoints[1].x, 40.0);  // scaled by 80 / 4 in both coordinates
  EXPECT_EQ(filed.filedPoints[1].y, -8.0 + 2.0 * 20.0);  // third column of a waterline
  EXPECT_EQ(filed.filedPoints[4].x, 100.0);
  EXPECT_EQ(filed.filedPoints[4].y, -6.0);  // the aft end
  // Here the mirroring belongs to the filed list itself, not to a copied line: the same column
  // value 2, at a scale of 25, gives -50 instead of 50.
  const Segment& mirrored = strips.lines[11].segments[0];
  EXPECT_TRUE(mirrored.filedMirrored);
  EXPECT_EQ(mirrored.filedPoints[1].y, -2.0 * 25.0);
  // A mirrored copy negates the filed points too.
  EXPECT_EQ(strips.lines[2].segments[1].filedPoints[1].y, 8.0 - 2.0 * 20.0);
}

// A strips body may stop before its last line, unlike a bottom body, which RefusesBadFiles shows
// being refused for the same thing.
TEST_F(LftFile, StripsFileEndingEarlyIsAccepted) {
  std::string text = ReadAll(DataFile("strips_in.lft"));
  text = text.substr(0, text.find("M2W"));
  WriteAll(dir / "early.lft", text);
  Body body;
  ASSERT_EQ(ReadLft(dir / "early.lft", body, dirs), 1);
  EXPECT_TRUE(body.lines[5].IsDefined());
  // The body still has all 17 lines, so code that walks them must ask IsDefined rather than rely
  // on the count.
  for (int k = 6; k < 17; ++k) EXPECT_FALSE(body.lines[k].IsDefined()) << k;
}

// One refused file. The messages must all appear and no others may, while echo is checked both
// ways: LFT.ERR must exist when true and must not when false.
struct BadCase {
  const char* name;
  std::string text;
  std::vector<std::string> messages;  // in order
  bool echo;                          // LFT.ERR written
};

// The date given here is the one that heads LFT.ERR, as EchoFile shows. The file name BAD is not
// what messages use; they name the file on disk, bad.lft.
std::string Header(const std::string& kind) {
  return "LOFT DATA SUMMARY\n\nFile name: BAD\nLast revision: 7/8/09\n\n" + kind;
}

const std::string kLine0 =
    "Bottom waterline\n\nSegments: 1\n Fore end 0,0\n Aft end 100,0\n Corner S\n Curvature S\n";

// A valid line with one straight segment at constant y = k, from x = 0 to x = 100 as in kLine0.
// For k = 2 its ends are 0,2 and 100,2.
std::string Rows(const std::string& title, int k) {
  return "\n" + title + "\nSegments: 1\n Fore end 0," + std::to_string(k) + "\n Aft end 100," +
         std::to_string(k) + "\n Corner S\n Curvature S\n";
}

// Builds a seven-line bottom body with the given text as line index 1, which messages call
// moldline 2 or M1W. The other six lines are valid, so a refusal can come only from the text
// given.
std::string BottomWith(const std::string& line1) {
  std::string text = Header("") + kLine0 + line1;
  for (int k = 2; k < 7; ++k) text += Rows("L", k);
  return text;
}

TEST_F(LftFile, RefusesBadFiles) {
  // The real fixture is cut at chosen places below, which gives input that is well formed up to
  // the point where it ends.
  const std::string truncated = ReadAll(DataFile("bottom_in.lft"));
  // Bad kinds, undefined lines and errors in the rows leave an echo; a heading without a colon,
  // bad copy names, filed-point troubles and counts over a limit do not. The echo can exist
  // without a message about it: the kind and undefined-line cases write LFT.ERR but show one
  // message that doesn't mention it.
  const BadCase cases[] = {
      {"no colon", "LOFT DATA SUMMARY\n", {"Invalid .LFT file"}, false},
      {"unknown kind", Header("Wing\n"), {"File format error: Strips/Bottom/Fillet/Axis in bad.lft"}, true},
      {"ends before any kind letter", Header("nothing here\n"),
       {"File format error: Strips/Bottom/Fillet/Axis in bad.lft"}, true},
      {"lower-case kind word", Header("bottom waterline\n"),
       {"File format error: Strips/Bottom/Fillet/Axis in bad.lft"}, true},
      {"no strips", Header("Strips: 0\nSym: Y\n"),
       {"File format error: Strips/Bottom/Fillet/Axis in bad.lft"}, true},
      {"line 1 undefined", Header("Bottom waterline\nSegments: *\n"),
       {".LFT file error: line 1 undefined in bad.lft"}, true},
      {"fillet line 1 zero", Header("Fillet\nTop\nSegments: 0\n"),
       {".WRF file error: line 1 undefined in bad.lft"}, true},
      {"star count in a bottom body", BottomWith("\nWW\nSegments: *\n"),
       {".LFT file error: line 2 undefined in bad.lft"}, true},
      {"S count in an axis body",
       Header("Axis WL\nSegments: 1\n Fore 0,0\n Aft 1,0\n Corner S\n K S\nAxis FS\nSegments: S\n"),
       {".CWP file error: line 2 undefined in bad.lft"}, true},
      {"bottom body ends after line 1", Header("") + kLine0,
       {".LFT file error: line 2 undefined in bad.lft"}, true},
      {"unknown copy source", BottomWith("\nWW\nSegments: =XY\n"), {"Unrecognized line name: XY in bad.lft"},
       false},
      {"copy of a later line", BottomWith("\nWW\nSegments: =TW\n"),
       {"Copy error at M1W: TW not yet defined in bad.lft"}, false},
      // "nan" and a value beyond a double are refused where they stand, as
      // the field's value, not the next number taken in their place.
      {"nan fore end", BottomWith("\nWW\nSegments: 1\n Fore nan,1\n Aft 100,1\n Corner S\n K S\n"),
       {"Fore end (nan) is not a number in bad.lft, moldline 2, segment 1", "See LFT.ERR for input as read"}, true},
      {"infinite corner", BottomWith("\nWW\nSegments: 1\n Fore 0,1\n Aft 100,1\n Corner 50,1e999\n K 0.5\n"),
       {"Corner (1e999) is outside -1e+09 to 1e+09 in bad.lft, moldline 2, segment 1", "See LFT.ERR for input as read"}, true},
      {"inf aft end", BottomWith("\nWW\nSegments: 1\n Fore 0,1\n Aft 100,-inf\n Corner S\n K S\n"),
       {"Aft end (-inf) is not a number in bad.lft, moldline 2, segment 1", "See LFT.ERR for input as read"}, true},
      {"nan curvature", BottomWith("\nWW\nSegments: 1\n Fore 0,1\n Aft 100,1\n Corner 50,2\n K nan\n"),
       {"Curvature (nan) is not a number in bad.lft, moldline 2, segment 1", "See LFT.ERR for input as read"}, true},
      // A word is refused, naming the file as it is on the disk.
      {"word fore end", BottomWith("\nWW\nSegments: 1\n Fore end abc,1\n Aft 100,1\n Corner S\n K S\n"),
       {"Fore end (abc) is not a number in bad.lft, moldline 2, segment 1", "See LFT.ERR for input as read"}, true},
      // A value missing from the fore ends: the first pair is not taken
      // from two of them.
      {"fore end value missing",
       BottomWith("\nWW\nSegments: 2\n Fore end 0.0000,    60.0000,-12.0000\n Aft 60,-12 100,1\n Corner S S\n K S S\n"),
       {"Fore end row in bad.lft, moldline 2: the first entry is not a pair", "See LFT.ERR for input as read"},
       true},
      // A value missing from a row of a value or pair per segment is told
      // as such, not as the next row's label standing where it belongs.
      {"aft end value missing",
       BottomWith("\nWW\nSegments: 2\n Fore end 0,1\n Aft end 60,-12 100\n Corner S S\n K S S\n"),
       {"Aft end row in bad.lft, moldline 2: 3 values, not a pair for each of 2 segments",
        "See LFT.ERR for input as read"}, true},
      {"aft end pair missing",
       BottomWith("\nWW\nSegments: 2\n Fore end 0,1\n Aft end 60,-12\n Corner S S\n K S S\n"),
       {"Aft end row in bad.lft, moldline 2: 2 values, not a pair for each of 2 segments",
        "See LFT.ERR for input as read"}, true},
      {"corner entry missing",
       BottomWith("\nWW\nSegments: 2\n Fore end 0,1\n Aft end 60,-12 100,1\n Corner 30,0\n K 0.5 0.5\n"),
       {"Corner row in bad.lft, moldline 2: 1 entries, not one for each of 2 segments",
        "See LFT.ERR for input as read"}, true},
      {"corner y missing",
       BottomWith("\nWW\nSegments: 2\n Fore end 0,1\n Aft end 60,-12 100,1\n Corner S 80\n K S 0.5\n"),
       {"Corner row in bad.lft, moldline 2: 1 entries, not one for each of 2 segments",
        "See LFT.ERR for input as read"}, true},
      {"curvature missing after a straight entry",
       BottomWith("\nWW\nSegments: 3\n Fore end 0,1\n Aft end 30,0 60,-12 100,1\n Corner 10,0 S 80,0\n"
                  " Curvature 0.5 S\n"),
       {"Curvature row in bad.lft, moldline 2: 2 entries, not one for each of 3 segments",
        "See LFT.ERR for input as read"}, true},
      {"curvature row of its label alone",
       BottomWith("\nWW\nSegments: 1\n Fore end 0,1\n Aft end 100,1\n Corner 50,0\n K\n"),
       {"Curvature row in bad.lft, moldline 2: 0 entries, not one for each of 1 segments",
        "See LFT.ERR for input as read"}, true},
      {"no corner row", BottomWith("\nWW\nSegments: 1\n Fore 0,1\n Aft 100,1\n Kurve S\n"),
       {"Format error before Corner 2 (\"Kurve\") in bad.lft", "See LFT.ERR for input as read"}, true},
      {"truncated in the rows", truncated.substr(0, truncated.find("0.5000")),
       {"Unexpected end of .LFT file at moldline 1 in bad.lft", "See LFT.ERR for input as read"}, true},
      {"truncated before the corner row", truncated.substr(0, truncated.find("    Corner")),
       {"Format error before Corner 1 (\"\") in bad.lft", "See LFT.ERR for input as read"}, true},
      {"filed file of three points",
       BottomWith("\nWW\nSegments: 1\n Fore 0,1\n Aft 100,1\n Corner F short.seg\n K S\n"),
       {"Insufficient data: Longitudinal moldline 2, segment 1, Filed point, X"}, false},
      {"missing filed file",
       BottomWith("\nWW\nSegments: 1\n Fore 0,1\n Aft 100,1\n Corner F none.seg\n K S\n"),
       {"none.seg not found"}, false},
      {"filed segment without ends",
       BottomWith("\nWW\nSegments: 1\n Fore 0,1\n Aft *,1\n Corner F profile.seg\n K S\n"),
       {"Insufficient data: Longitudinal moldline 2, segment 1, Filed point, X"}, false},
      {"corner that cannot be completed",
       BottomWith("\nWW\nSegments: 1\n Fore 0,1\n Aft 100,1\n Corner 50,*\n K 0.7\n"),
       {"Insufficient data: Longitudinal moldline 2, segment 1, Corner point, Y",
        "See LFT.ERR for input as read"},
       true},
      {"straight line without a fore value",
       BottomWith("\nWW\nSegments: 1\n Fore 0,*\n Aft 100,1\n Corner S\n K S\n"),
       {"Insufficient data: Longitudinal moldline 2, segment 1, First point, Y",
        "See LFT.ERR for input as read"},
       true},
      {"too many strips", Header("Strips: 1000\nSym: Y\n"),
       {"bad.lft: too many strips (1000; at most 999)"}, false},
      {"huge segment count", BottomWith("\nWW\nSegments: 2000000000\n"),
       {"bad.lft: too many segments in M1W (2000000000; at most 10000)"}, false},
      {"twenty-digit count", BottomWith("\nWW\nSegments: 99999999999999999999\n"),
       {"Segments (99999999999999999999) is not a number in bad.lft, moldline 2", "See LFT.ERR for input as read"},
       true},
      {"over-long count", BottomWith("\nWW\nSegments: " + std::string(200, '1') + "\n"),
       {"Segments (" + std::string(32, '1') + "...) is not a number in bad.lft, moldline 2",
        "See LFT.ERR for input as read"},
       true},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages and the echo of the previous case must go first. Otherwise the message count would
    // include old ones, and a case that expects no LFT.ERR would find the last one.
    script.Clear();
    fs::Remove(dir / "LFT.ERR");
    for (const std::string& m : c.messages) script.Message(MsgResult::Ok, m);
    WriteAll(dir / "bad.lft", c.text);
    Body body;
    body.lines.resize(3);  // whatever the record held is released
    EXPECT_EQ(ReadLft(dir / "bad.lft", body, dirs), 0);
    EXPECT_TRUE(body.lines.empty());
    // An empty script shows that each expected message came up; the count after it catches extra
    // ones.
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(script.Messages().size(), c.messages.size());
    EXPECT_EQ(fs::Exists(dir / "LFT.ERR"), c.echo);
  }
}

TEST_F(LftFile, EchoFile) {
  // "Second point" is the aft end of segment 1, whose y is a star. Segment 2 has missing values
  // too, but the reader stops at the first it can't complete.
  script.Message(MsgResult::Ok, "moldline 2, segment 1, Second point, Y");
  script.Message(MsgResult::Ok, "See LFT.ERR");
  WriteAll(dir / "bad.lft",
           BottomWith("\nWW\nSegments: 2\n Fore 0,1\n Aft 50,* 100,1\n Corner 20,1 *,*\n K 0.7 *\n"));
  Body body;
  EXPECT_EQ(ReadLft(dir / "bad.lft", body, dirs), 0);
  EXPECT_EQ(ReadAll(dir / "LFT.ERR"),
            "7/8/09\n\n"
            "Line 1, 1 segments\n0.0000,0.0000   \n100.0000,0.0000   \n"
            "NO VAL,NO VAL   \n0.0000   \n\n"
            "Line 2, 2 segments\n0.0000,1.0000   50.0000,NO VAL   \n"
            "50.0000,NO VAL   100.0000,1.0000   \n20.0000,1.0000   NO VAL,NO VAL   \n"
            "0.7000   NO VAL   \n\n");
}

// The echo replaces an older one only when complete, and the reader points
// to it only then.
TEST_F(LftFile, EchoFileReplacesOnlyWhenComplete) {
  Body body;
  // WriteLftErr needs a body to write, and a good one will do, since only the replacing of the
  // file is tested here.
  ASSERT_EQ(ReadLft("bottom_in.lft", body, dirs), 1);
  // Builds the expected message from the path being written. The lambda keeps just the pointer,
  // which is fine for string literals but would dangle for a temporary string's text.
  const auto said = [](const char* what) {
    return [what](const std::string& p) { return what + p; };
  };
  // WriteLftErr takes a directory and adds the name LFT.ERR itself, so the path handed to the
  // writer is cut back to its directory part.
  test::CheckReplacingWriters(
      dir / "faults/", {{"LFT.ERR",
                         [&](const std::string& p) { return WriteLftErr(body, 0, FileDate{7, 8, 9}, fs::DirPart(p)); },
                         said("Unable to write "), said("Unable to replace ")}});
  // With this fault armed the reader still tells the data error, but its second message must say
  // that the echo could not be written instead of pointing to it.
  fs::faults::FailWrite(1);
  script.Message(MsgResult::Ok, "moldline 2, segment 1, Second point, Y");
  script.Message(MsgResult::Ok, "Unable to write " + dir / "LFT.ERR");
  WriteAll(dir / "bad.lft",
           BottomWith("\nWW\nSegments: 2\n Fore 0,1\n Aft 50,* 100,1\n Corner 20,1 *,*\n K 0.7 *\n"));
  EXPECT_EQ(ReadLft(dir / "bad.lft", body, dirs), 0);
  fs::faults::Disarm();
  EXPECT_TRUE(script.Empty()) << script.Pending();
  // Two messages in all means that "See LFT.ERR" was not shown as a third.
  EXPECT_EQ(script.Messages().size(), 2u);
  EXPECT_FALSE(fs::Exists(dir / "LFT.ERR"));
}

TEST_F(LftFile, CopiesOfAFiledLineAreBoundedInAll) {
  // Each copy of a line holds its own filed points: eleven copies of a list
  // of 100001 points would hold more than a million, and are refused at the
  // tenth copy (line index 9, K2) before it is made.
  std::string rows;
  for (int i = 0; i <= 100000; ++i) rows += std::to_string(i) + " 0\n";
  WriteAll(dir / "long.seg", rows);
  std::string text = Header("Strips: 3\nSym: Y\n") +
                     "M1B\nSegments: 1\n Fore end 0,0\n Aft end 100,0\n Corner F long.seg\n";
  for (int k = 1; k < 17; ++k) text += "\nL\nSegments: =M1B\n";
  WriteAll(dir / "bad.lft", text);
  // The filed list is named without a directory and is looked up in dirs.current.lft, so that must
  // now be the directory where long.seg was written.
  dirs.current.lft = dir.path();
  script.Message(MsgResult::Ok,
                 "bad.lft: too many filed points at K2 (more than 1000000 in all, copies of "
                 "lines included)");
  Body body;
  EXPECT_EQ(ReadLft(dir / "bad.lft", body, dirs), 0);
  EXPECT_TRUE(body.lines.empty());
}

TEST_F(LftFile, LongNumbersAreReadWhole) {
  // A value of many digits is one number, not several.
  const std::string many = std::string(60, '1');
  WriteAll(dir / "long.lft", BottomWith("\nWW\nSegments: 1\n Fore 0,0." + many +
                                        "\n Aft 100,2\n Corner S\n K S\n"));
  Body body;
  ASSERT_EQ(ReadLft(dir / "long.lft", body, dirs), 1);
  EXPECT_DOUBLE_EQ(body.lines[1].segments[0].foreEnd.y, 0.1111111111111111);
  // The values after the long one must still be in their places; if the digits had been split, the
  // leftover part would have been taken for one of them.
  EXPECT_EQ(body.lines[1].segments[0].aftEnd.x, 100.0);
  EXPECT_EQ(body.lines[1].segments[0].aftEnd.y, 2.0);
}

TEST_F(LftFile, CurvatureRowWithoutALabelTakesASignedEntry) {
  // A Curvature row may start with its first entry, which may carry its
  // sign: "+0.70710678" is that entry, not a label.
  WriteAll(dir / "plus.lft", BottomWith("\nWW\nSegments: 2\n  Fore end       0.0000,0.0000      5.0000,-5.0000\n"
                                        "   Aft end      5.0000,-5.0000    100.0000,-5.0000\n"
                                        "    Corner      0.0000,-5.0000                   S\n"
                                        "                   +0.70710678                   S\n"));
  Body body;
  // If the signed number were taken for a label, the row would have one entry for two segments and
  // the file would be refused.
  ASSERT_EQ(ReadLft(dir / "plus.lft", body, dirs), 1);
  EXPECT_EQ(body.lines[1].segments[0].k, 0.70710678);
  EXPECT_TRUE(body.lines[1].segments[1].straight);
}

TEST_F(LftFile, UndefinedValuesAreWrittenAsStars) {
  // A value an editor left undefined must not come back as a coordinate.
  Body body;
  ASSERT_EQ(ReadLft("bottom_in.lft", body, dirs), 1);
  body.lines[1].segments[0].foreEnd.y = NoVal;
  ASSERT_EQ(WriteLft(body, dir / "star.lft", &kDate), 1);
  // The pair as a whole is set right in 20 columns: 12 blanks and the 8 characters of "0.0000,*".
  EXPECT_NE(ReadAll(dir / "star.lft").find("  Fore end            0.0000,*\n"), std::string::npos);
  script.Message(MsgResult::Ok, "moldline 2, segment 1, First point, Y");
  script.Message(MsgResult::Ok, "See LFT.ERR");
  EXPECT_EQ(ReadLft(dir / "star.lft", body, dirs), 0);
}

// Changes a good body so that some entries reach or pass their field width, then checks the
// written rows and the values read back.
TEST_F(LftFile, WideEntriesFillTheirFieldsAndReadBack) {
  // Each entry is a 20-column field with no separator: one that fills or
  // overflows its field touches its label or the entry before it, and the
  // reader splits them where their numbers meet.
  Body body;
  ASSERT_EQ(ReadLft("bottom_in.lft", body, dirs), 1);
  auto seg = [](Body& b, int k, int i) -> Segment& {
    return b.lines[static_cast<size_t>(k)].segments[static_cast<size_t>(i)];
  };
  struct Case {
    int k, i;
    // A pointer to member lets one table choose the fore end, aft end or corner, for both the
    // change and the check.
    Point2 Segment::*member;
    Point2 value;
    const char* row;  // the whole row as written
  };
  // In the second row -3.5000 meets 999999999.9999 with neither blank nor sign between them; the
  // fixed four decimals tell where the first number ends. The values stay within the reader's
  // limit of 1e9 either way, as the file must be accepted again.
  const Case cases[] = {
      // 22 columns, right after the label
      {0, 0, &Segment::foreEnd, {-123456789.1234, 2.0},
       "\n  Fore end-123456789.1234,2.0000     40.0000,-3.5000\n"},
      // 22 columns, after a narrow entry
      {0, 1, &Segment::aftEnd, {999999999.9999, -4.0},
       "\n   Aft end     40.0000,-3.5000999999999.9999,-4.0000\n"},
      // exactly 20 columns, after a narrow entry
      {2, 1, &Segment::corner, {-1234567.1234, 9.0},
       "\n    Corner       0.0000,9.0000-1234567.1234,9.0000\n"},
  };
  for (const Case& c : cases) seg(body, c.k, c.i).*c.member = c.value;
  // The fore end of line 1 is that of every line.
  for (int k = 1; k < body.lineCount(); ++k)
    if (!body.lines[static_cast<size_t>(k)].segments.empty())
      seg(body, k, 0).foreEnd.x = -123456789.1234;
  ASSERT_EQ(WriteLft(body, dir / "wide.lft", &kDate), 1);
  const std::string text = ReadAll(dir / "wide.lft");
  for (const Case& c : cases) EXPECT_NE(text.find(c.row), std::string::npos) << c.row << text;

  Body again;
  ASSERT_EQ(ReadLft(dir / "wide.lft", again, dirs), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Exact comparison works because the values have no more than the four decimals that are
    // written, so the text read back gives the same doubles.
    EXPECT_EQ((seg(again, c.k, c.i).*c.member).x, c.value.x);
    EXPECT_EQ((seg(again, c.k, c.i).*c.member).y, c.value.y);
  }
  EXPECT_EQ(seg(again, 3, 0).foreEnd.x, -123456789.1234);
  EXPECT_EQ(seg(again, 3, 0).aftEnd.x, 999999999.9999);  // completed from line 1

  // Beyond what the reader accepts, the entry is still written whole.
  seg(body, 0, 0).foreEnd = {1e12, 2.0};
  ASSERT_EQ(WriteLft(body, dir / "huge.lft", &kDate), 1);
  // This pair takes 25 columns and so runs into its label. The writer neither shortens it nor
  // complains, though a reader limited to 1e9 would refuse the value.
  EXPECT_NE(ReadAll(dir / "huge.lft").find("\n  Fore end1000000000000.0000,2.0000     40.0000"),
            std::string::npos);
  EXPECT_TRUE(script.Messages().empty());
}

TEST_F(LftFile, MissingFileAndUnwritablePath) {
  script.Message(MsgResult::Ok, "nowhere.lft not found");
  Body body;
  EXPECT_EQ(ReadLft("nowhere.lft", body, dirs), 0);
  // This message is meant for the write. The read in between succeeds and shows nothing, so it
  // doesn't use it up.
  script.Message(MsgResult::Ok, "Can't open");
  ASSERT_EQ(ReadLft("bottom_in.lft", body, dirs), 1);
  EXPECT_EQ(WriteLft(body, dir / "no/such/dir/b.lft", &kDate), 0);
}

}  // namespace
}  // namespace vx
