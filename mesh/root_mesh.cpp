// The root curves, the girth split at the root and the junction grid of the
// wing-root mesh.
#include "mesh/root_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "geometry/cosspace.h"
#include "geometry/csec.h"
#include "geometry/forcenod.h"
#include "geometry/nodes.h"
#include "geometry/plane.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// Restores the request slots a computation changes for its own calls.
class SavedOptions {
 public:
  SavedOptions(Records& records, std::initializer_list<int> slots) : records_(records) {
    for (int s : slots) saved_.push_back({s, records.option(s)});
  }
  ~SavedOptions() {
    for (const auto& [slot, value] : saved_) records_.option(slot) = value;
  }
  SavedOptions(const SavedOptions&) = delete;
  SavedOptions& operator=(const SavedOptions&) = delete;

 private:
  Records& records_;
  std::vector<std::pair<int, int>> saved_;
};

}  // namespace

bool RespaceRootCurve(RootCurves& curves, const Records& records, int pointsPerSurface) {
  const auto& options = records.outputOptions;
  for (int side = 0; side < 2; ++side) {
    if (side == 1 && options[OptionSlot::StarboardOnly] && !options[OptionSlot::PortOnly]) continue;
    if (side == 0 && options[OptionSlot::PortOnly] && !options[OptionSlot::StarboardOnly]) continue;
    RootCurve& curve = curves[static_cast<size_t>(side)];
    const int n = curve.count();
    if (n == 0) continue;
    const int k = curve.le;
    const auto fsAt = [&](int i) { return curve.points[static_cast<size_t>(i)].x; };
    // A curve of one surface, or one running from the leading edge aft,
    // has no point on the far side of its leading edge.
    if (k <= 0 || k >= n - 1) {
      ShowMessage(StrFormat("The %s root curve has its leading edge at an end: it must run from the "
                            "trailing edge over both wing surfaces",
                            side == 0 ? "starboard" : "port"));
      return false;
    }
    const bool foremost = fsAt(k) < fsAt(k - 1) && fsAt(k) < fsAt(k + 1);
    // Surfaces of different point counts are resampled too: the grid takes
    // the same count on each.
    if (foremost && curve.loPts() == curve.hiPts()) continue;
    int m = k;
    if (!foremost) {
      if (fsAt(k) > fsAt(k + 1)) {
        m = k + 1;
        while (m + 1 < n - 1 && fsAt(m + 1) < fsAt(m)) ++m;
      } else {
        m = k - 1;
        while (m - 1 >= 1 && fsAt(m - 1) < fsAt(m)) --m;
      }
    }
    const double aft = std::min(fsAt(0), fsAt(n - 1));
    const std::vector<double> abscissas = CosSpace(pointsPerSurface, fsAt(m), aft - fsAt(m));
    std::vector<Point3> out;
    if (Newabsc3(curve.points, abscissas, out) == 0) return false;
    curve.points = std::move(out);
    curve.le = static_cast<int>(abscissas.size()) - 1;
  }
  return true;
}

int NearestYZIndex(std::span<const Point3> points, const Point3& point) {
  const int n = static_cast<int>(points.size());
  if (n == 0) return 0;
  const auto yz = [&](int i) {
    const Point3& p = points[static_cast<size_t>(i)];
    return std::hypot(p.y - point.y, p.z - point.z);
  };
  int best = 0;
  for (int i = 1; i < n; ++i)
    if (yz(i) < yz(best)) best = i;
  const auto apart = [&](int i) { return yz(i) > 0.01 * Dist3(points[static_cast<size_t>(i)], point); };
  if (best == 0 && n > 1 && apart(0)) best = 1;
  if (best == n - 1 && n > 1 && apart(n - 1)) best = n - 2;
  return best;
}

void SplitSectionToRows(JunctionRows& rows, int j, std::span<const Point3> section) {
  const size_t lo = static_cast<size_t>(j), hi = static_cast<size_t>(rows.h + j);
  const size_t nLo = std::min(static_cast<size_t>(std::max(rows.counts[lo], 0)), section.size());
  rows.rows[lo].assign(section.begin(), section.begin() + static_cast<std::ptrdiff_t>(nLo));
  const size_t start = nLo > 0 ? nLo - 1 : 0;
  const size_t nHi = std::min(static_cast<size_t>(std::max(rows.counts[hi], 0)), section.size() - start);
  rows.rows[hi].assign(section.begin() + static_cast<std::ptrdiff_t>(start),
                       section.begin() + static_cast<std::ptrdiff_t>(start + nHi));
}

namespace {

// The panels below and above the root point at one station, from the
// panelled section: false when the section fails.
bool GirthSplitAt(const SectionParts& parts, const Point3& point, Records& r, int& below, int& above) {
  SavedOptions saved(r, {OptionSlot::PanelNodes, OptionSlot::ForcedNodes});
  r.option(OptionSlot::PanelNodes) = 1;
  r.option(OptionSlot::ForcedNodes) = 0;
  CSecRequest request = RequestOf(r, {}, true);
  CSec sec;
  if (GetCSec(parts, point.x, sec, request, false) != 1 || sec.spilled) return false;
  const std::vector<Point3>& list = r.option(OptionSlot::StarboardOnly) ? sec.starboard : sec.port;
  if (list.empty()) return false;
  const int f = r.ic(IntSlot::Panels) + 1;
  const double t = r.c(ConstSlot::Tolerance);
  int lower, upper;
  if (ValNear(point.y, list.front().y, t) && list.front().z + t >= point.z) {
    lower = 0;
    upper = f;
  } else if (ValNear(point.y, list.back().y, t) && !(list.back().z - t > point.z)) {
    lower = f;
    upper = 0;
  } else {
    const size_t count = std::min(list.size(), static_cast<size_t>(f));
    const int i = NearestYZIndex(std::span<const Point3>(list).first(count), point);
    lower = i + 1;
    upper = f - i;
  }
  below = std::max(lower - 1, 0);
  above = std::max(upper - 1, 0);
  return true;
}

}  // namespace

int SplitGirthCounts(const SectionParts& parts, const Point3& le, const Point3& te, Records& r) {
  const int panels = r.ic(IntSlot::Panels);
  const auto settle = [&](const Point3& point, int belowSlot, int aboveSlot) {
    if (r.ic(belowSlot) != 0) {
      r.ic(aboveSlot) = std::max(panels - r.ic(belowSlot), 0);
      return true;
    }
    return GirthSplitAt(parts, point, r, r.ic(belowSlot), r.ic(aboveSlot));
  };
  if (!settle(le, IntSlot::RootPanelsLe, 4)) return 0;
  r.option(OptionSlot::PanelNodes) = 0;
  if (!r.option(53)) {
    r.ic(IntSlot::RootPanelsTe) = r.ic(IntSlot::RootPanelsLe);
    r.ic(22) = r.ic(4);
  } else if (!settle(te, IntSlot::RootPanelsTe, 22)) {
    return 0;
  }
  return panels + 1;
}

namespace {

// The panel nodes of the side's body section at the root point `p`, split
// at it into `below` and `above` panels: below + above + 1 nodes, node
// `below` on the root point. False after a message when the section cannot
// be computed or panelled.
bool SplitNodesAt(const SectionParts& parts, const Point3& p, int below, int above, bool port, Records& r,
                  std::vector<Point3>& nodes) {
  CSecRequest request = RequestOf(r, {}, true);
  CSec sec;
  const int got = GetCSec(parts, p.x, sec, request, false);
  nodes = port ? sec.port : sec.starboard;
  if (got != 1 || sec.spilled || nodes.size() < 2) {
    ShowMessage(StrFormat("No body section at the wing root point FS %.*f", r.precision, p.x));
    return false;
  }
  ForcedNodes forced;
  SplitForcedNodes(forced, nodes, p, below, above);
  NodeOptions spacing;
  spacing.bunch = r.c(ConstSlot::Bunch);
  SectionParts oneSide = parts;
  oneSide.symmetricSet = 0;
  const int count = Nodes(nodes, oneSide, p.x, forced, spacing);
  if (count != below + above + 1 || static_cast<int>(nodes.size()) != count) {
    ShowMessage(StrFormat("Body section at the wing root point FS %.*f cannot be panelled", r.precision,
                          p.x));
    return false;
  }
  return true;
}

}  // namespace

int RootJunctionGrid(const SectionParts& parts, const RootCurves& curves, int side, JunctionRows& rows,
                     Records& r) {
  const RootCurve& curve = curves[static_cast<size_t>(side)];
  const int n = curve.count(), e = curve.le;
  if (n < 3 || e <= 0 || e >= n - 1) return 0;
  SavedOptions saved(r, {OptionSlot::PanelNodes, OptionSlot::ForcedNodes, OptionSlot::StarboardOnly,
                         OptionSlot::PortOnly});
  r.option(OptionSlot::PanelNodes) = 0;
  r.option(OptionSlot::ForcedNodes) = 0;
  const Point3& te = curve.points.front();
  const Point3& le = curve.points[static_cast<size_t>(e)];
  if (!(te.x >= r.c(ConstSlot::RangeFore) && le.x <= r.c(ConstSlot::RangeAft))) return 0;
  // Each lower row meets the upper row of the same index at one root point
  // pair: both surfaces need the same count.
  if (curve.loPts() != curve.hiPts()) {
    ShowMessage(StrFormat("The root curve's surfaces have %d and %d points: flow around needs the same "
                          "count on each (clear \"Space wing points per SD files\" to respace it)",
                          curve.loPts(), curve.hiPts()));
    return 0;
  }
  if (rows.h < e + 1) return 0;
  const bool port = side == 1;
  r.option(OptionSlot::StarboardOnly) = port ? 0 : 1;
  r.option(OptionSlot::PortOnly) = port ? 1 : 0;
  const int below = r.ic(IntSlot::RootPanelsLe), above = r.ic(4);
  std::vector<Point3> nodes;
  for (int pass = 0; pass < 2; ++pass) {
    for (int j = 0; j <= e; ++j) {
      const Point3& p = curve.points[static_cast<size_t>(pass == 0 ? e + j : e - j)];
      const size_t row = static_cast<size_t>(pass == 0 ? j : rows.h + j);
      std::vector<Point3>& out = rows.rows[row];
      out.clear();
      if (pass == 0) {
        if (below > 0) {
          if (!SplitNodesAt(parts, p, below, 1, port, r, nodes)) return 0;
          out.assign(nodes.begin(), nodes.begin() + below);
        }
        out.push_back(p);
      } else {
        out.push_back(p);
        if (above > 0) {
          if (!SplitNodesAt(parts, p, 1, above, port, r, nodes)) return 0;
          out.insert(out.end(), nodes.begin() + 2, nodes.end());
        }
      }
      rows.counts[row] = static_cast<int>(out.size());
    }
  }
  return n + 1;
}

}  // namespace vx
