/*
 * Writes curves as text straight to the caller's stream and keeps no state between calls, so the
 * order is up to the caller: the head once, then a section line, then for each curve its begin
 * line and its points.
 */
#include "display/export/curve_text.h"

#include <string>

#include "formats/point_rows.h"

namespace vx {

void WriteCurveHead(std::FILE* f) { std::fputs("closed\nindex\narclength\n\n", f); }

void WriteBeginSection(int number, std::FILE* f) {
  std::fputs("begin section", f);
  if (number > 0) std::fprintf(f, " ! %d", number);
  std::fputc('\n', f);
}

void WriteBeginCurve(int number, std::FILE* f) {
  std::fputs("\tbegin curve", f);
  if (number > 0) std::fprintf(f, " ! %d", number);
  std::fputc('\n', f);
}

void WriteCurvePt(const Point3& p, int number, int decimals, std::FILE* f) {
  std::string line;
  AppendField(line, number, CurveFieldWidth);
  AppendField(line, p.x, CurveFieldWidth, decimals);
  AppendField(line, p.y, CurveFieldWidth, decimals);
  AppendField(line, p.z, CurveFieldWidth, decimals);
  line.push_back('\n');
  std::fputs(line.c_str(), f);
}

void WriteCurvePts(const Point3* points, int n, int decimals, std::FILE* f) {
  for (int i = 0; i < n; ++i) WriteCurvePt(points[i], i + 1, decimals, f);
  std::fputc('\n', f);
}

void WriteCurvePtsRev(const Point3* points, int n, int decimals, std::FILE* f) {
  for (int i = 0; i < n; ++i) WriteCurvePt(points[n - 1 - i], i + 1, decimals, f);
  std::fputc('\n', f);
}

}  // namespace vx
