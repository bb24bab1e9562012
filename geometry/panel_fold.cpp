#include "geometry/panel_fold.h"

#include <cmath>

namespace vx {

namespace {

Point3 Minus(const Point3& p, const Point3& q) {
  return {p.x - q.x, p.y - q.y, p.z - q.z};
}

Point3 Cross(const Point3& u, const Point3& v) {
  return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

double Length(const Point3& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The normal of the panel between nodes j and j + 1 of rows p and q, across
// its diagonals; its length is twice the area of a flat panel.
Point3 PanelNormal(std::span<const Point3> p, std::span<const Point3> q, size_t j) {
  return Cross(Minus(q[j + 1], p[j]), Minus(p[j + 1], q[j]));
}

bool Collapsed(std::span<const Point3> row, double tolerance) {
  for (const Point3& p : row)
    if (!(std::fabs(p.x - row[0].x) <= tolerance && std::fabs(p.y - row[0].y) <= tolerance &&
          std::fabs(p.z - row[0].z) <= tolerance))
      return false;
  return true;
}

}  // namespace

int FoldedPanel(std::span<const Point3> a, std::span<const Point3> b, std::span<const Point3> c, double tolerance) {
  const size_t n = a.size();
  if (n < 2 || b.size() != n || c.size() != n) return -1;
  if (Collapsed(a, tolerance) || Collapsed(b, tolerance) || Collapsed(c, tolerance)) return -1;
  const double tiny = tolerance * tolerance;
  for (size_t j = 0; j + 1 < n; ++j) {
    const Point3 u = PanelNormal(a, b, j), v = PanelNormal(b, c, j);
    const double lu = Length(u), lv = Length(v);
    if (!(lu > tiny) || !(lv > tiny)) continue;
    if (u.x * v.x + u.y * v.y + u.z * v.z < 0.0) return static_cast<int>(j);
  }
  return -1;
}

}  // namespace vx
