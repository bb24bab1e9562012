/*
 * Calculations on the values passed in: two derive view boxes, one replaces the y of sampled
 * points with plot heights, and one builds a list of names and indices. They share no changing
 * state. Boxes run top, bottom, left, right.
 */
#include "editor/editor_display.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "display/pickers.h"
#include "geometry/moldline.h"
#include "geometry/plane.h"

namespace vx {

ViewBox MoozBox(const ViewBox& area) {
  // Half the extent goes on each side: {10, 0, 0, 40} becomes {15, -5, -20, 60}.
  const double h = (area[0] - area[1]) / 2.0, w = (area[3] - area[2]) / 2.0;
  return {area[0] + h, area[1] - h, area[2] - w, area[3] + w};
}

ViewBox StretchYBox(const ViewBox& area, const ViewBox& home) {
  const double m = (area[0] + area[1]) / 2.0, q = (area[0] - area[1]) / 4.0;
  return {m + q, m - q, home[2], home[3]};
}

void LineRadii(const Moldline& line, std::vector<Point2>& pts, int n, bool scaled) {
  if (n <= 0 || pts.empty()) return;
  n = std::min<int>(n, static_cast<int>(pts.size()));
  // Uses the clamped n; stations from 0 to 50 give h = 2, a single point gives 0.
  const double h = (pts[static_cast<size_t>(n - 1)].x - pts[0].x) / 25.0;
  for (int i = 0; i < n; ++i) {
    const double x = pts[static_cast<size_t>(i)].x;
    // Three stations about the point, inside the line at its two ends.
    std::array<double, 3> xs{x - 0.1, x, x + 0.1};
    if (i == 0) {
      xs = {x, x + 0.0001, x + 0.1001};
    } else if (i == n - 1) {
      xs = {x - 0.1, x - 0.0001, x};
    }
    std::array<Point2, 3> p{};
    for (size_t j = 0; j < 3; ++j) {
      double v = 0.0;
      LineAt(line, xs[j], v);
      p[j] = {xs[j], scaled ? v * 5.0 * h : v};
    }
    Point2 centre{};
    const double r = CircleThru3(p[0], p[1], p[2], centre);
    pts[static_cast<size_t>(i)].y = r != 0.0 ? std::sqrt(h / r) : 0.0;
  }
}

std::vector<std::pair<std::string, int>> HideLineEntries(const Body& body, int selLine) {
  static const char* const kBottomNames[] = {"BW", "WW", "TW", "MB", "BK", "TK", "POS"};
  std::vector<std::pair<std::string, int>> entries;
  for (int i = 0; i < body.lineCount(); ++i) {
    if (i == selLine || !LineHasData(body.lines[static_cast<size_t>(i)])) continue;
    std::string name;
    if (body.kind == BodyKind::Bottom) {
      // The name table has seven entries, so a higher index would read past it.
      if (i >= 7) continue;  // a Bottom body has no other named lines
      name = kBottomNames[i];
    } else {
      name = LineName(i);
    }
    // Compares with the last entry kept, so a run keeps its first index and a later, separate
    // repeat is listed again.
    if (!entries.empty() && entries.back().first == name) continue;
    entries.emplace_back(name, i);
  }
  return entries;
}

}  // namespace vx
