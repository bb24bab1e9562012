/*
 * Finds where a line pierces a wing and cuts rib sections at a span station. The piercing turns a
 * 3D problem into a 2D one: it lays a plane through the line, has the wing cut by it and
 * intersects the line with one surface of that section. A rib cut first asks what lies at the
 * station, then uses the nearest break, the rib's own plane or the caller's plane. The plane is
 * both input and output, and planes stored during a normal run are handed back during a replay.
 */
#include "model/formats/wingcut.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "geometry/oblique.h"
#include "geometry/plane.h"
#include "model/formats/sd_file.h"
#include "model/formats/wingsec.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

int LineWingInt(const Point3& p1, const Point3& p2, bool aboutYNotGiven, const Wing& wing,
                std::span<const int> options, Point3& out, const DirSettings& dirs) {
  out = {};
  const bool upper = options[20] || options[66];
  const bool lower = options[21] || options[67];
  if (!upper && !lower) return 0;  // no surface chosen: nothing to pierce
  PlaneSpec plane;
  plane.origin = p1;
  // The plane is only tilted about x, so it holds the line whatever the line's x values are.
  // Constant y needs no tilt and constant z needs -90, which also keeps the division below away
  // from zero. A line that rises 2 in y and 2 in z gets -atan(1), or -45 degrees.
  if (std::abs(p1.y - p2.y) < 0.0001)
    plane.aboutX = 0;
  else if (std::abs(p1.z - p2.z) < 0.0001)
    plane.aboutX = -90;
  else
    plane.aboutX = -std::atan((p2.y - p1.y) / (p2.z - p1.z)) * DegPerRad;
  plane.aboutY = aboutYNotGiven ? AngleNotGiven : 0;
  plane.aboutZ = aboutYNotGiven ? 0 : AngleNotGiven;
  std::vector<Point3> section;
  if (WingSecAt(wing, plane, section, false, dirs) < BreakPointCount) return 0;
  const bool alongY = wing.spanAxis == 0;
  std::vector<Point2> surface;
  // The leading-edge point belongs to both surfaces. When both are chosen, only the upper one is
  // tried.
  const int from = upper ? 0 : BreakLeadingEdge, to = upper ? BreakLeadingEdge : BreakPointCount - 1;
  for (int i = from; i <= to; ++i) {
    const Point3& p = section[static_cast<size_t>(i)];
    surface.push_back({p.x, alongY ? p.z : p.y});
  }
  const Point2 a{p1.x, alongY ? p1.z : p1.y}, b{p2.x, alongY ? p2.z : p2.y};
  Point2 hit;
  if (!ObCurInt(surface, a, b, hit)) return 0;
  // The 2D hit lacks the span coordinate, so that is interpolated along the line at the height of
  // the hit.
  if (alongY)
    out = {hit.x, Interp(p1.z, p1.y, p2.z, p2.y, hit.y), hit.y};
  else
    out = {hit.x, hit.y, Interp(p1.y, p1.z, p2.y, p2.z, hit.y)};
  return 1;
}

// The break is chosen from the plane's origin before that origin is overwritten. When the section
// file is missing or too long, index is already set, but cutPlane and out keep their old values.
// maxPoints limits only a section read from a file.
int NearestBreakSec(const Wing& wing, PlaneSpec& cutPlane, std::vector<Point3>& out, int maxPoints, int& index,
                    bool readSD, const DirSettings& dirs) {
  if (wing.breaks.empty()) return 0;
  index = NearestBreak(wing, SpanCoordinate(cutPlane.origin, wing.spanAxis));
  const WingBreak& brk = wing.breaks[static_cast<size_t>(index)];
  int count;
  if (readSD) {
    const std::string path = FindSectionFile(brk.sectionFile, dirs);
    const int n = path.empty() ? 0 : CountSdPoints(path);
    if (n == 0) {
      std::string shown = path.empty() ? dirs.current.sd + brk.sectionFile + ".SD" : path;
      std::transform(shown.begin(), shown.end(), shown.begin(), [](unsigned char ch) { return std::toupper(ch); });
      ShowMessage(StrFormat("%s not found", shown.c_str()));
      return 0;
    }
    if (n > maxPoints) {
      ShowMessage(StrFormat("Too many points in %s", path.c_str()));
      return 0;
    }
    std::vector<Point2> section;
    count = ReadSd(path, section, nullptr, nullptr, nullptr, n);
    // PlaceSection writes through a span and cannot grow the vector, so it is sized first.
    out.assign(static_cast<size_t>(count), Point3{});
    count = PlaceSection(section, brk, out);
  } else {
    out.assign(brk.points.begin(), brk.points.end());
    count = BreakPointCount;
  }
  cutPlane.origin = brk.axis;
  cutPlane.aboutX = brk.cant;
  if (wing.spanAxis != 0) {
    cutPlane.aboutZ = 0;
    cutPlane.aboutY = AngleNotGiven;
  } else {
    cutPlane.aboutY = 0;
    cutPlane.aboutZ = AngleNotGiven;
  }
  return count;
}

namespace {

// Once the list is full, further planes are dropped without a message and added stays as it is.
void KeepPlane(const RibRequest& rq, const PlaneSpec& cutPlane, RibPlaneList& list) {
  if (rq.objectFlags[2] && static_cast<int>(list.planes.size()) < RibPlaneList::Capacity) {
    list.planes.push_back(cutPlane);
    ++list.added;
  }
}

// Planes come back last in, first out: A then B stored gives B, then A. With an empty list
// cutPlane is untouched, so callers that ignore the result go on with the plane they had.
bool TakePlane(PlaneSpec& cutPlane, RibPlaneList& list) {
  if (list.planes.empty()) return false;
  cutPlane = list.planes.back();
  list.planes.pop_back();
  return true;
}

PlaneSpec RibPlane(const WingBreak& rib) { return {rib.axis, rib.ribAngles[0], rib.ribAngles[1], rib.ribAngles[2]}; }

}  // namespace

int RibSecAt(const Wing& wing, const RibRequest& rq, double station, PlaneSpec& cutPlane, RibPlaneList& list,
             std::vector<Point3>& out, int maxPoints, bool readSD, const DirSettings& dirs) {
  // The station selects the rib, while the plane's span coordinate comes from the constants; the
  // tests give both the same value.
  const bool alongY = wing.spanAxis == 0;
  (alongY ? cutPlane.origin.y : cutPlane.origin.z) = alongY ? rq.constants[8] : rq.constants[9];
  WingBreak rib;
  const int r = RibAt(wing, station, rib, false, false, dirs);
  if (r <= 0) return r;
  const auto& opt = rq.outputOptions;
  if (opt[28] || (r == 1 && opt[64])) {
    // This must come before NearestBreakSec, which picks its break from the plane's origin and
    // then replaces the plane by the break's.
    if (!rq.replaying)
      KeepPlane(rq, cutPlane, list);
    else if (rq.intConstants[12] == 1)
      TakePlane(cutPlane, list);
    else
      cutPlane = RibPlane(rib);
    int index = 0;
    return NearestBreakSec(wing, cutPlane, out, maxPoints, index, readSD, dirs);
  }
  if (opt[64] && (r == 2 || r == 3)) {
    cutPlane = RibPlane(rib);
    if (opt[11]) (alongY ? cutPlane.aboutZ : cutPlane.aboutY) = 0;
    // RibAt has already worked out a curved rib's points, so they are copied, not cut. This branch
    // neither stores nor takes a plane.
    if (r == 3) {
      out.assign(rib.points.begin(), rib.points.end());
      return BreakPointCount;
    }
    return WingSecAt(wing, cutPlane, out, readSD, dirs);
  }
  // A curved panel has no section in the caller's plane.
  if (r == 3) {
    // Leaving before KeepPlane means a refused cut stores no plane.
    out.clear();
    return 0;
  }
  if (!rq.replaying)
    KeepPlane(rq, cutPlane, list);
  else
    TakePlane(cutPlane, list);
  return WingSecAt(wing, cutPlane, out, false, dirs);
}

}  // namespace vx
