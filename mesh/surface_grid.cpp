#include "mesh/surface_grid.h"

#include <algorithm>
#include <cmath>

#include "geometry/crossing.h"
#include "geometry/plane.h"
#include "mesh/bounded_region.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

int ReadGridEdges(const SurfaceGridChoices& names, const std::string& outputDir, const KeepList* keep,
                  GridEdges& edges) {
  edges = GridEdges{};
  RegionSetup setup;
  setup.outputDir = outputDir;
  setup.keep = keep;
  const std::pair<const std::string*, std::vector<Point3>*> order[] = {
      {&names.right, &edges.right}, {&names.upper, &edges.upper}, {&names.left, &edges.left},
      {&names.lower, &edges.lower}};
  for (const auto& [name, line] : order) {
    const std::string path = EdgePath(*name, setup);
    const int n = ReadEdgeLine(path, *line);
    if (n < 0) return 0;
    if (n == 0) {
      ShowMessage(fs::ReadFailure(path, StrFormat("No points read from %s", fs::ShownName(path).c_str())));
      return 0;
    }
  }
  return 1;
}

bool IsSideSurface(const GridEdges& e) {
  const auto rise = [](const std::vector<Point3>& line, double Point3::*c) {
    return std::fabs(line.back().*c - line.front().*c);
  };
  const double dWl = 0.5 * (rise(e.right, &Point3::z) + rise(e.left, &Point3::z));
  const double dBl = 0.5 * (rise(e.right, &Point3::y) + rise(e.left, &Point3::y));
  return dBl < dWl;
}

void OrientGridEdges(GridEdges& e, bool side, const GridSides& sides) {
  // Turns `line` so that its coordinate c rises from its first point to its
  // last (falls with `falling`).
  const auto orient = [](std::vector<Point3>& line, double Point3::*c, bool falling) {
    if (line.size() < 2) return;
    const bool rising = line.back().*c > line.front().*c;
    const bool level = line.back().*c == line.front().*c;
    if (!level && rising == falling) std::reverse(line.begin(), line.end());
  };
  orient(e.upper, &Point3::x, false);
  orient(e.lower, &Point3::x, false);
  for (std::vector<Point3>* line : {&e.right, &e.left}) {
    if (side) orient(*line, &Point3::z, sides.port);
    else orient(*line, &Point3::y, !sides.lowerSurface);
  }
}

namespace {

// Every part's station values and frames at fs, for the crossings.
void PrepareStation(const SectionParts& parts, double fs) {
  for (int i = 0; i < parts.count(); ++i) {
    const Body& part = parts.parts[static_cast<size_t>(i)];
    StationValues& values = parts.values[static_cast<size_t>(i)];
    // A part whose lines do not reach fs is left with values[0] NoHit and
    // gives no crossing.
    if (GetStationValues(part, fs, values) > 0)
      Restring(values, part.lineCount(), part.kind, parts.frames[static_cast<size_t>(i)]);
  }
}

}  // namespace

int Grid4Edges(const SectionParts& parts, GridEdges e, const GridSides& sides, int precision, Patch& patch) {
  patch.sections.clear();
  // An edge of one point (the corner of a three-sided piece) is that point
  // at every index of the opposite edge.
  for (auto [edge, opposite] : {std::pair{&e.right, &e.left}, std::pair{&e.left, &e.right},
                                std::pair{&e.upper, &e.lower}, std::pair{&e.lower, &e.upper}})
    if (edge->size() == 1 && opposite->size() > 1) edge->assign(opposite->size(), edge->front());
  if (e.right.size() != e.left.size() || e.upper.size() != e.lower.size()) {
    ShowMessage("Point counts on opposite edges must be equal");
    return 0;
  }
  if (e.right.empty() || e.upper.empty()) return 0;
  const bool side = IsSideSurface(e);
  OrientGridEdges(e, side, sides);

  // q: WL in the side view, BL in the plan view.
  const auto q = [side](const Point3& p) { return side ? p.z : p.y; };
  const size_t nr = e.right.size(), nu = e.upper.size();
  // Edge points within half the last printed digit are one point: a pair
  // that meets so is a corner the grid shrinks to, a section or a row of
  // that point repeated, where no lines cross.
  const double half = 0.5 * std::pow(10.0, -std::clamp(precision, 0, 15));
  const auto same = [half](const Point3& a, const Point3& b) {
    return std::fabs(a.x - b.x) <= half && std::fabs(a.y - b.y) <= half && std::fabs(a.z - b.z) <= half;
  };
  std::vector<PatchSection> sections(nu);
  BusyScope busy;
  for (size_t j = 0; j < nu; ++j) {
    if (StopRequested()) return 0;
    const Point2 lo{e.lower[j].x, q(e.lower[j])}, up{e.upper[j].x, q(e.upper[j])};
    std::vector<Point3>& points = sections[j].points;
    if (same(e.lower[j], e.upper[j])) {
      points.assign(nr, e.lower[j]);
      continue;
    }
    for (size_t i = 0; i < nr; ++i) {
      if (same(e.right[i], e.left[i])) {
        points.push_back(e.right[i]);
        continue;
      }
      // The right-left line runs from the right point to the left point's
      // own FS and q, so that the grid meets its left edge.
      const Point2 a{e.right[i].x, q(e.right[i])}, b{e.left[i].x, q(e.left[i])};
      Point2 at;
      if (!LinesCross(lo, up, a, b, at)) {
        ShowMessage(StrFormat("Edge lines do not cross at grid point %zu of section %zu", i + 1, j + 1));
        return 0;
      }
      PrepareStation(parts, at.x);
      CrossingQuery query;
      query.mode = (side ? sides.port : sides.lowerSurface) ? 0 : 1;  // smallest, else largest
      const double third = SectionCrossing(parts, at.y, side ? CrossAtWL : CrossAtBL, query);
      if (third == NoHit) {
        ShowMessage(StrFormat("No body section crossed at grid point %zu of section %zu: FS%.*f, %s%.*f", i + 1,
                              j + 1, precision, at.x, side ? "WL" : "BL", precision, at.y));
        return 0;
      }
      points.push_back(side ? Point3{at.x, third, at.y} : Point3{at.x, at.y, third});
    }
  }
  patch.sections = std::move(sections);
  return 1;
}

std::vector<double> SurfaceGridSettings(const SurfaceGridChoices& c) {
  return {static_cast<double>(c.side), static_cast<double>(c.surface)};
}

bool RestoreSurfaceGrid(const std::vector<double>& s, SurfaceGridChoices& c) {
  if (s.size() < 2) return false;
  c.side = s[0] != 0 ? 1 : 0;
  c.surface = s[1] != 0 ? 1 : 0;
  return true;
}

}  // namespace vx
