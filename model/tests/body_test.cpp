/*
 * Checks how bodies and their moldlines are copied, mirrored, named, reset and completed. Small
 * helpers build segments with easily recognised numbers, the tests hand them to the model
 * functions, and the results are compared coordinate by coordinate. NoVal stands for an undefined
 * coordinate throughout, so a test can open a gap and see whether it is filled, kept or reported.
 * Where a call is expected to raise a message, the test scripts that message before making the
 * call.
 */
#include "model/body.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/tests/script_fixture.h"

using namespace vx;

namespace {

// The default k equals the value CompleteFrames puts in for an undefined one, so a test of that
// filling has to pass U explicitly.
Segment Conic(Point2 fore, Point2 corner, Point2 aft, double k = 0.75) {
  return ConicSegment(fore, corner, aft, k);
}

// The last point of the list also becomes the segment's aft end, so the list must not be empty,
// and back() has to be read before the points are moved away.
Segment Filed(Point2 fore, std::vector<Point2> points, std::string path) {
  Segment s = StraightSegment(fore, points.back());
  s.filedPoints = std::move(points);
  s.filedPath = std::move(path);
  return s;
}

// A Bottom body whose lines run from FS 0 to FS 100.
Body BottomBody() {
  Body b;
  b.kind = BodyKind::Bottom;
  b.symmetric = true;
  b.lines.resize(BottomLineCount);
  for (int k = 0; k < BottomLineCount; ++k)
    b.lines[k].segments = {Conic({0, -1.0 - k}, {10, 5.0 + k}, {50, 6.0 + k}),
                           StraightSegment({50, 6.0 + k}, {100, 2.0 + k})};
  // The last line becomes a single straight from 3 to 4. The maximum buttline test relies on these
  // two end values.
  b.lines[6].segments = {StraightSegment({0, 3}, {100, 4})};
  return b;
}

TEST(BodyModel, CloneBodyIsDeepAndKeepsReferences) {
  Body src = BottomBody();
  src.lines[2].segments.push_back(
      Filed({100, 4}, {{110, 4}, {120, 3}, {130, 2}, {140, 1}}, "/data/NOSE.SEG"));
  src.lines[5].copyOf = -2;

  Body dst;
  CloneBody(dst, src);
  ASSERT_EQ(dst.lineCount(), 7);
  EXPECT_EQ(dst.kind, BodyKind::Bottom);
  EXPECT_TRUE(dst.symmetric);
  EXPECT_EQ(dst.lines[5].copyOf, -2);
  ASSERT_EQ(dst.lines[2].count(), 3);
  EXPECT_EQ(dst.lines[2].segments[2].filedCount(), 4);
  EXPECT_EQ(dst.lines[2].segments[2].filedPath, "/data/NOSE.SEG");

  // Changing or freeing the source leaves the copy alone.
  src.lines[2].segments[2].filedPoints[1].y = 99;
  // One change inside a point list and one in a plain member: a clone that shared either with the
  // source would show 99 below.
  src.lines[0].segments[0].corner.y = 99;
  FreeBody(src);
  EXPECT_EQ(dst.lines[2].segments[2].filedPoints[1].y, 3);
  EXPECT_EQ(dst.lines[0].segments[0].corner.y, 5);

  // A strips body keeps its kind, symmetry flag and undefined lines.
  Body strips;
  strips.kind = BodyKind::Strips;
  strips.lines.resize(LineCountFor(BodyKind::Strips, 2));
  strips.lines[0].segments = {StraightSegment({0, 1}, {10, 1})};
  // The destination still holds the symmetric seven-line body, so this also shows that a clone
  // replaces what was there. Two strips need 2 * 5 + 2 = 12 lines.
  CloneBody(dst, strips);
  EXPECT_EQ(dst.kind, BodyKind::Strips);
  EXPECT_FALSE(dst.symmetric);
  EXPECT_EQ(dst.lineCount(), 12);
  EXPECT_EQ(dst.StripCount(), 2);
  EXPECT_FALSE(dst.lines[1].IsDefined());
}

TEST(BodyModel, CloneLineLeavesTheCopySourceAndReplacesSegments) {
  Moldline src;
  src.copyOf = 3;
  src.segments = {Filed({0, 0}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, "A.SEG")};
  Moldline dst;
  // Source and destination carry different codes, 3 and -4, so the check after the clone shows
  // whose code survived.
  dst.copyOf = -4;
  dst.segments = {StraightSegment({0, 0}, {1, 1}), StraightSegment({1, 1}, {2, 2})};
  CloneLine(dst, src);
  EXPECT_EQ(dst.copyOf, -4);
  ASSERT_EQ(dst.count(), 1);
  EXPECT_EQ(dst.segments[0].filedPath, "A.SEG");
  EXPECT_EQ(dst.segments[0].filedPoints[3].y, 4);

  Moldline empty;
  // Cloning a line without segments empties the destination instead of leaving its old shape.
  CloneLine(dst, empty);
  EXPECT_FALSE(dst.IsDefined());
  CloneLine(src, src);  // onto itself: unchanged
  EXPECT_EQ(src.count(), 1);
}

TEST(BodyModel, MirroredCopiesNegateValuesAndRecordTheirSource) {
  Body b = BottomBody();
  // With a conic first and a filed segment second, a single copy covers corners, filed points and
  // an undefined corner.
  b.lines[3].segments[1] = Filed({50, 9}, {{60, 8}, {70, 7}, {80, 6}, {100, 5}}, "MB.SEG");
  b.lines[3].segments[1].aftEnd = {100, 5};

  ASSERT_EQ(MakeLineCopy(b, 6, 3, true), 1);
  const Moldline& pos = b.lines[6];
  EXPECT_EQ(pos.copyOf, -3);
  ASSERT_EQ(pos.count(), 2);
  EXPECT_EQ(pos.segments[0].foreEnd.y, 4.0);
  EXPECT_EQ(pos.segments[0].corner.y, -8.0);
  EXPECT_EQ(pos.segments[0].foreEnd.x, 0.0);  // abscissas are kept
  EXPECT_EQ(pos.segments[1].filedPoints[2].y, -6.0);
  EXPECT_EQ(pos.segments[1].aftEnd.y, -5.0);
  EXPECT_TRUE(pos.segments[1].filedMirrored);  // its file is read mirrored
  EXPECT_FALSE(b.lines[3].segments[1].filedMirrored);
  // The marker must escape the negation, or the missing corner would turn into an ordinary number
  // that later code takes as given.
  EXPECT_EQ(pos.segments[1].corner.y, NoVal);  // an undefined value stays undefined
  EXPECT_EQ(b.lines[3].segments[0].corner.y, 8.0);  // the source is untouched

  // Line 0 cannot be written -0: its mirrored reference is -lineCount.
  ASSERT_EQ(MakeLineCopy(b, 2, 0, true), 1);
  EXPECT_EQ(b.lines[2].copyOf, -7);
  ASSERT_EQ(MakeLineCopy(b, 1, 0, false), 1);
  EXPECT_EQ(b.lines[1].copyOf, 0);
  EXPECT_EQ(b.lines[1].segments[0].corner.y, 5.0);

  // Only earlier lines can be sources, and line 0 is never a copy.
  EXPECT_EQ(MakeLineCopy(b, 3, 4, false), 0);
  EXPECT_EQ(MakeLineCopy(b, 3, 3, false), 0);
  EXPECT_EQ(MakeLineCopy(b, 0, 0, true), 0);
  // The refused requests above must not leave a code behind on their target.
  EXPECT_EQ(b.lines[3].copyOf, OwnSegments);

  struct Case {
    int copyOf, index;
    bool ok;
    int source;
    bool mirrored;
  };
  for (const Case& c : {Case{999, 3, false, 0, false}, Case{2, 3, true, 2, false},
                        Case{-2, 3, true, 2, true}, Case{-7, 3, true, 0, true},
                        Case{3, 3, false, 0, false}, Case{-5, 3, false, 0, false}}) {
    int source = -1;
    bool mirrored = false;
    EXPECT_EQ(DecodeCopy(c.copyOf, c.index, 7, source, mirrored), c.ok) << c.copyOf;
    if (c.ok) {
      EXPECT_EQ(source, c.source) << c.copyOf;
      EXPECT_EQ(mirrored, c.mirrored) << c.copyOf;
      EXPECT_EQ(CopyCode(source, mirrored, 7), c.copyOf);
    }
  }
}

TEST(BodyModel, AnyStripsBodyLooksOnlyAtTheLoadedParts) {
  EXPECT_FALSE(AnyStripsBody({}, 0));
  std::vector<Body> parts(3);
  EXPECT_FALSE(AnyStripsBody(parts, 3));
  // The strips body sits at index 2, so a count of 2 stops just short of it and a count of 3
  // reaches it.
  parts[2].kind = BodyKind::Strips;
  EXPECT_FALSE(AnyStripsBody(parts, 2));
  EXPECT_TRUE(AnyStripsBody(parts, 3));
  EXPECT_TRUE(AnyStripsBody(parts, 10));  // a count past the array stops at its end
}

TEST(BodyModel, LineNamesByKind) {
  EXPECT_EQ(LineCode(BodyKind::Bottom, 6, 7), "POS");
  EXPECT_EQ(LineTitle(BodyKind::Bottom, 3, 7), "Maximum buttline");
  EXPECT_EQ(LineTitle(BodyKind::Fillet, 5, 6), "Bottom K");
  EXPECT_EQ(LineTitle(BodyKind::Axis, 2, 7), "Axis/chord");
  EXPECT_EQ(LineCode(BodyKind::Strips, 7, 12), "C2B");
  EXPECT_EQ(LineCode(BodyKind::Strips, 11, 12), "M3W");
  // Indices run from 0, so 12 is one past the last of twelve lines and yields an empty code
  // instead of a failure.
  EXPECT_EQ(LineCode(BodyKind::Strips, 12, 12), "");
  EXPECT_EQ(LineCode(BodyKind::Fillet, 6, 6), "");
  // Five lines for each strip and two more: 4 * 5 + 2 = 22.
  EXPECT_EQ(LineCountFor(BodyKind::Strips, 4), 22);
}

TEST_F(Scripted, ResetAndFreeBody) {
  Body b = BottomBody();
  ASSERT_EQ(ResetLine(b, 4), 1);
  ASSERT_EQ(b.lines[4].count(), 1);
  const Segment& s = b.lines[4].segments[0];
  EXPECT_EQ(s.foreEnd.x, 0.0);
  EXPECT_EQ(s.aftEnd.x, 100.0);
  EXPECT_EQ(s.foreEnd.y, 0.0);
  EXPECT_EQ(s.aftEnd.y, 0.0);
  EXPECT_TRUE(s.straight);
  EXPECT_EQ(s.k, 0.0);

  script.Message(MsgResult::Ok, "Invalid BW definition");
  EXPECT_EQ(ResetLine(b, 0), 0);
  EXPECT_EQ(b.lines[0].count(), 2);

  FreeBody(b);
  EXPECT_EQ(b.lineCount(), 0);
  EXPECT_FALSE(b.symmetric);
  FreeBody(b);  // a second release finds nothing
  EXPECT_EQ(b.kind, BodyKind::Bottom);
}

// ---- CompleteFrames ----------------------------------------------------------

constexpr double U = NoVal;

TEST_F(Scripted, CompleteFramesFillsValuesFromNeighbours) {
  // Undefined K, undefined corner station of the last segment, undefined
  // middle corner (crossing of the neighbouring tangents).
  Moldline line;
  line.segments = {Conic({0, 0}, {0, 10}, {20, 10}, U),          // vertical then level
                   Conic({20, 10}, {U, U}, {40, 0}),             // corner from tangents
                   Conic({40, 0}, {50, -10}, {60, -10}),
                   Conic({60, -10}, {U, -5}, {80, 0})};
  ASSERT_EQ(CompleteFrames(line, nullptr, 1, BodyKind::Bottom, 0), 1);
  EXPECT_FALSE(InsufficientDataStop);
  EXPECT_EQ(line.segments[0].k, 0.75);
  // The tangent into the gap is level at 10, from corner (0, 10) to (20, 10). The one out of it
  // runs from (40, 0) to (50, -10) with slope -1; followed back to the value 10 it reaches station
  // 30.
  EXPECT_DOUBLE_EQ(line.segments[1].corner.x, 30.0);  // level in from 20, out along 40-50
  EXPECT_DOUBLE_EQ(line.segments[1].corner.y, 10.0);
  EXPECT_EQ(line.segments[3].corner.x, 70.0);  // mean of its own ends
  EXPECT_EQ(line.segments[3].corner.y, -5.0);

  // First corner: station of the fore end, value on the tangent of the next.
  Moldline nose;
  nose.segments = {Conic({0, 0}, {U, U}, {10, 5}), StraightSegment({10, 5}, {30, 15})};
  ASSERT_EQ(CompleteFrames(nose, nullptr, 2, BodyKind::Bottom, 0), 1);
  EXPECT_EQ(nose.segments[0].corner.x, 0.0);
  // The next segment rises from (10, 5) to (30, 15), slope 0.5, so at station 0 its tangent is at
  // 5 - 0.5 * 10 = 0.
  EXPECT_DOUBLE_EQ(nose.segments[0].corner.y, 0.0);
  EXPECT_EQ(nose.segments[1].corner.x, NoVal);  // straight: no corner, K 0
  EXPECT_EQ(nose.segments[1].k, 0.0);

  // First aft end unknown too: taken on the line to the next segment's aft
  // end, and the corner is then completed from it, not left undefined.
  Moldline open;
  open.segments = {Conic({0, 0}, {U, U}, {U, U}), StraightSegment({10, U}, {30, 20})};
  ASSERT_EQ(CompleteFrames(open, nullptr, 2, BodyKind::Bottom, 0), 1);
  // Station 10 comes from the next segment's fore end. The line from (0, 0) to (30, 20) has the
  // value 20 * 10 / 30 there.
  EXPECT_DOUBLE_EQ(open.segments[0].aftEnd.y, 20.0 / 3.0);
  EXPECT_EQ(open.segments[0].aftEnd.x, 10.0);
  // The corner builds on the aft end just computed, and the division by 3 leaves rounding, hence a
  // tolerance instead of an exact comparison.
  EXPECT_NEAR(open.segments[0].corner.y, 0.0, 1e-12);
  EXPECT_EQ(open.segments[0].corner.x, 0.0);

  // Missing aft end between two conics: mean of the corner stations, value
  // on the corner-to-corner line; passed on as the next fore end.
  Moldline mid;
  mid.segments = {Conic({0, 0}, {0, 10}, {U, U}), Conic({U, U}, {20, 10}, {20, 0})};
  ASSERT_EQ(CompleteFrames(mid, nullptr, 1, BodyKind::Bottom, 0), 1);
  EXPECT_EQ(mid.segments[0].aftEnd.x, 10.0);
  EXPECT_EQ(mid.segments[0].aftEnd.y, 10.0);
  EXPECT_EQ(mid.segments[1].foreEnd.x, 10.0);
  EXPECT_EQ(mid.segments[1].foreEnd.y, 10.0);
}

TEST_F(Scripted, CompleteFramesTakesMaximumButtlineEndsFromThePlaneOfSymmetry) {
  Body b = BottomBody();
  b.lines[3].segments = {Conic({0, U}, {0, 8}, {100, U})};
  ASSERT_EQ(CompleteFrames(b.lines[3], &b, 3, BodyKind::Bottom, 0), 1);
  EXPECT_EQ(b.lines[3].segments[0].foreEnd.y, 3.0);
  EXPECT_EQ(b.lines[3].segments[0].aftEnd.y, 4.0);

  // The same gap in another line, or in a body of another kind, is reported.
  b.lines[2].segments = {Conic({0, U}, {0, 8}, {100, 5})};
  script.Message(MsgResult::Ok,
                 "Insufficient data: Longitudinal moldline 3, segment 1, First point, Y");
  EXPECT_EQ(CompleteFrames(b.lines[2], &b, 2, BodyKind::Bottom, 0), 0);
  b.lines[3].segments = {Conic({0, U}, {0, 8}, {100, 5})};
  script.Message(MsgResult::Cancel, "moldline 4, segment 1, First point, Y");
  // The kind passed as an argument decides, not the one stored in the body: b is still a Bottom
  // body here, yet the gap is not filled.
  EXPECT_EQ(CompleteFrames(b.lines[3], &b, 3, BodyKind::Strips, 0), 0);
  EXPECT_TRUE(InsufficientDataStop);
}

TEST_F(Scripted, CompleteFramesReportsWhatItCannotFind) {
  struct Case {
    const char* what;
    std::vector<Segment> segments;
    int circumferential;
    const char* message;
  };
  // Messages count lines and segments from 1, so index 1 reads as moldline 2, while a
  // circumferential line has no number. In the parallel case the tangents are level at 0 and at 5
  // and never cross, so no corner exists.
  const std::vector<Case> cases = {
      {"lone conic without corner value",
       {Conic({0, 0}, {5, U}, {10, 3})},
       0,
       "Insufficient data: Longitudinal moldline 2, segment 1, Corner point, Y"},
      {"straight with unknown fore value, then conic without corner",
       {StraightSegment({0, U}, {10, 3}), Conic({10, 3}, {U, U}, {20, 0})},
       0,
       "Insufficient data: Longitudinal moldline 2, segment 2, First point, Y"},
      {"no fore station",
       {Conic({U, 0}, {5, 5}, {10, 3})},
       1,
       "Insufficient data: Circumferential moldline, segment 1, First point, X"},
      {"last segment without aft station",
       {Conic({0, 0}, {5, 5}, {U, U})},
       0,
       "Insufficient data: Longitudinal moldline 2, segment 1, Second point, X"},
      {"parallel tangents around a middle corner",
       {StraightSegment({0, 0}, {10, 0}), Conic({10, 0}, {U, U}, {20, 5}),
        StraightSegment({20, 5}, {30, 5})},
       0,
       "Insufficient data: Longitudinal moldline 2, segment 2, Corner point, Y"},
      {"middle corner next to an unknown tangent",
       {Conic({0, 0}, {0, 5}, {10, 5}), Conic({10, 5}, {U, U}, {20, 0}),
        Conic({20, 0}, {U, U}, {30, -5})},
       0,
       "Insufficient data: Longitudinal moldline 2, segment 2, Corner point, Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Moldline line;
    line.segments = c.segments;
    script.Message(MsgResult::Ok, c.message);
    EXPECT_EQ(CompleteFrames(line, nullptr, 1, BodyKind::Bottom, c.circumferential), 0);
    EXPECT_TRUE(InsufficientDataStop);
    EXPECT_EQ(script.LastMessage(), c.message);
  }

  // Every segment straight: the fore value stays undefined without a report.
  Moldline straight;
  // The same undefined start fails in the table above, where a conic without a corner follows it.
  straight.segments = {StraightSegment({0, U}, {10, 3}), StraightSegment({10, 3}, {20, 0})};
  EXPECT_EQ(CompleteFrames(straight, nullptr, 1, BodyKind::Bottom, 0), 1);
  EXPECT_EQ(straight.segments[0].foreEnd.y, NoVal);
}

}  // namespace
