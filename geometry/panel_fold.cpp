#include "geometry/panel_fold.h"

#include <algorithm>
#include <cmath>

namespace vx {

std::vector<int> RowWinding(const std::vector<Point3>& row, double tolerance) {
  std::vector<int> way(row.size() > 1 ? row.size() - 1 : 0, 0);
  if (way.empty()) return way;
  double cy = 0.0, cz = 0.0;
  for (const Point3& p : row) {
    cy += p.y;
    cz += p.z;
  }
  cy /= static_cast<double>(row.size());
  cz /= static_cast<double>(row.size());
  for (size_t j = 0; j < way.size(); ++j) {
    const double ay = row[j].y - cy, az = row[j].z - cz;
    const double by = row[j + 1].y - cy, bz = row[j + 1].z - cz;
    const double cross = ay * bz - az * by;
    // cross over the longer radius: how far the nearer node stands off the
    // line from the centre through the other. Within the tolerance the
    // stretch runs at the centre or not at all, and has no way.
    const double reach = std::max(std::hypot(ay, az), std::hypot(by, bz));
    if (std::fabs(cross) > tolerance * reach) way[j] = cross > 0.0 ? 1 : -1;
  }
  return way;
}

void FoldWatch::Add(std::span<const std::vector<Point3>> sides, double station) {
  if (found_) return;
  const size_t k = stations_.size();
  stations_.push_back(station);
  if (pending_) {
    // The fold turned at the row before this one: the stations beside it.
    to_ = std::max(stations_[k - 2], station);
    from_ = std::min(stations_[k - 2], station);
    found_ = true;
    return;
  }
  if (sides_.size() < sides.size()) sides_.resize(sides.size());
  // The earliest reference row against which a stretch winds the other way,
  // and against which one runs back; both make a fold.
  size_t flip = k, back = k;
  for (size_t s = 0; s < sides.size(); ++s) {
    const std::vector<Point3>& row = sides[s];
    const std::vector<int> way = RowWinding(row, tolerance_);
    std::vector<Seen>& side = sides_[s];
    if (side.size() != way.size()) side.assign(way.size(), Seen{});
    for (size_t j = 0; j < way.size(); ++j) {
      if (way[j] == 0) continue;
      const double dy = row[j + 1].y - row[j].y, dz = row[j + 1].z - row[j].z;
      Seen& seen = side[j];
      if (seen.way != 0) {
        if (seen.way != way[j]) flip = std::min(flip, seen.row);
        // Runs back: each goes back along the other by more than the
        // tolerance.
        const double reach = std::max(std::hypot(dy, dz), std::hypot(seen.dy, seen.dz));
        if (dy * seen.dy + dz * seen.dz < -tolerance_ * reach) back = std::min(back, seen.row);
      }
      seen = {way[j], k, dy, dz};
    }
  }
  if (flip == k || back == k) return;
  const size_t before = std::min(flip, back);
  if (before + 1 == k) {
    pending_ = true;  // it turns at this row: said with the row after it
    return;
  }
  // It turns across rows that wind neither way: said from the rows beside them.
  from_ = std::min(stations_[before], station);
  to_ = std::max(stations_[before], station);
  found_ = true;
}

void FoldWatch::End() {
  if (!found_ && pending_) {
    const size_t k = stations_.size() - 1;
    from_ = std::min(stations_[k - 1], stations_[k]);
    to_ = std::max(stations_[k - 1], stations_[k]);
    found_ = true;
  }
  pending_ = false;
  sides_.clear();
  stations_.clear();
}

}  // namespace vx
