#pragma once
// Curve text: a short head, then sections made of numbered curves of
// numbered 3D points, one item a line. The callers own the stream.
#include <cstdio>

#include "model/points.h"

namespace vx {

// Field width of the number and of each coordinate on a point line.
inline constexpr int CurveFieldWidth = 20;

// "closed", "index", "arclength" on three lines, then an empty line.
void WriteCurveHead(std::FILE* f);
// "begin section", followed by " ! N" when the number is greater than 0.
void WriteBeginSection(int number, std::FILE* f);
// A tab and "begin curve", followed by " ! N" when the number is greater than 0.
void WriteBeginCurve(int number, std::FILE* f);
// One point line: the number, x, y and z, each right-justified in 20
// columns, the coordinates with `decimals` decimals, with no separator (see
// AppendField).
void WriteCurvePt(const Point3& p, int number, int decimals, std::FILE* f);
// Points 0 .. n-1 numbered 1 .. n, then an empty line.
void WriteCurvePts(const Point3* points, int n, int decimals, std::FILE* f);
// Points n-1 .. 0 numbered 1 .. n, then an empty line.
void WriteCurvePtsRev(const Point3* points, int n, int decimals, std::FILE* f);

}  // namespace vx
