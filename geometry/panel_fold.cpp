#include "geometry/panel_fold.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

double Length(const Point3& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The stretch of a row from node j to node j + 1.
Point3 Stretch(const std::vector<Point3>& row, size_t j) {
  return {row[j + 1].x - row[j].x, row[j + 1].y - row[j].y, row[j + 1].z - row[j].z};
}

}  // namespace

int FoldedRow(std::span<const std::vector<Point3>> rows, size_t k, double tolerance) {
  if (k == 0 || k >= rows.size()) return -1;
  const std::vector<Point3>& row = rows[k];
  const std::vector<Point3>& before = rows[k - 1];
  if (row.size() < 2 || before.size() != row.size()) return -1;
  for (size_t j = 0; j + 1 < row.size(); ++j) {
    const Point3 u = Stretch(row, j), v = Stretch(before, j);
    const double lu = Length(u), lv = Length(v);
    // Without a direction (a point, nodes that meet) nothing turns.
    if (!(lu > tolerance) || !(lv > tolerance)) continue;
    // Opposite ways: each goes back along the other by more than the
    // tolerance (a right angle, within a rounding, is no turn back).
    if (u.x * v.x + u.y * v.y + u.z * v.z < -tolerance * std::max(lu, lv)) return static_cast<int>(j);
  }
  return -1;
}

}  // namespace vx
