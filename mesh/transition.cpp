#include "mesh/transition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "geometry/csec.h"
#include "geometry/curves.h"
#include "geometry/moldline.h"
#include "geometry/oblique.h"
#include "geometry/plane.h"
#include "model/body.h"
#include "model/filenames.h"
#include "model/keep_list.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

namespace {

constexpr double DegreesPerRadian = 57.29577951308;

}  // namespace

PlaneSpec SectionPlane(std::span<const Point3> section, double station) {
  PlaneSpec plane{{station, 0.0, 0.0}, AngleNotGiven, 90.0, 90.0};
  if (section.empty()) return plane;
  const Point3& first = section.front();
  const Point3& middle = section[section.size() / 2];
  plane.origin.y = first.y;
  plane.origin.z = middle.z;
  if (middle.x != first.x) plane.aboutZ = std::atan((middle.y - first.y) / (middle.x - first.x)) * DegreesPerRadian;
  return plane;
}

void TrimObliqueSection(std::span<const Point3> lower, std::span<const Point3> upper, double fs, double a,
                        double b, double c, double d, std::vector<Point3>& starboard,
                        std::vector<Point3>& port) {
  const Point3 bottom{fs, a, b}, top{fs, c, d};
  starboard.assign(1, bottom);
  port.assign(1, bottom);
  // Starboard: out along the lower points beyond the centreline, then back
  // along the upper points (the shared outer end taken once).
  for (const Point3& p : lower)
    if (p.y > a) starboard.push_back(p);
  for (size_t i = upper.size(); i-- > 0;) {
    if (i + 1 == upper.size() && !lower.empty()) continue;
    if (upper[i].y > c) starboard.push_back(upper[i]);
  }
  starboard.push_back(top);
  // Port: out along the lower points short of the centreline, from the
  // centre to the port end, then back along the upper points.
  for (size_t i = lower.size(); i-- > 0;)
    if (lower[i].y < a) port.push_back(lower[i]);
  for (size_t i = lower.empty() ? 0 : 1; i < upper.size(); ++i)
    if (upper[i].y < c) port.push_back(upper[i]);
  port.push_back(top);
}

bool CentrelineAt(const SectionParts& parts, double fs, double& a, double& b, double& c, double& d) {
  if (parts.parts.empty()) return false;
  const Body& body = parts.parts.front();
  const int n = body.lineCount();
  int la, lb, lc, ld;
  if (body.kind == BodyKind::Strips) {
    if (n < 4) return false;
    la = 0, lb = 1, lc = n - 2, ld = n - 1;
  } else {
    if (n < BottomLineCount) return false;
    la = 6, lb = 0, lc = 6, ld = 2;  // POS, BW, POS, TW
  }
  return BodyLineAt(body, la, fs, a) == 1 && BodyLineAt(body, lb, fs, b) == 1 && BodyLineAt(body, lc, fs, c) == 1 &&
         BodyLineAt(body, ld, fs, d) == 1;
}

bool PointOnSpan(double tolerance, bool lastSpan, const Point3& p, Point3& point, const Point3& q) {
  if (Pt3Near(p, point, tolerance)) {
    point = p;
    return true;
  }
  const double span = Dist3(p, q);
  if (Dist3(point, p) < span && Dist3(point, q) < span) return true;
  if (lastSpan && Pt3Near(q, point, tolerance)) {
    point = q;
    return true;
  }
  return false;
}

namespace {

// Cumulative chord lengths of a curve, 0 at its first point.
std::vector<double> ArcLengths(std::span<const Point3> curve) {
  std::vector<double> s(curve.size(), 0.0);
  for (size_t i = 1; i < curve.size(); ++i) s[i] = s[i - 1] + Dist3(curve[i - 1], curve[i]);
  return s;
}

}  // namespace

int MeasureFractions(std::span<const Point3> curve, std::span<Point3> points, double tolerance,
                     std::vector<double>& fractions) {
  const size_t n = points.size();
  fractions.assign(n, 0.0);
  if (n == 0 || curve.size() < 2) return 0;
  const std::vector<double> s = ArcLengths(curve);
  const double total = s.back();
  if (!(total > 0.0)) return 0;
  size_t span = 0;
  const size_t spans = curve.size() - 1;
  size_t found = 0;
  for (; found + 1 < n; ++found) {
    Point3& pt = points[found];
    bool on = false;
    for (; span < spans; ++span) {
      if (PointOnSpan(tolerance, span + 1 == spans, curve[span], pt, curve[span + 1])) {
        on = true;
        break;
      }
    }
    if (!on) return static_cast<int>(found);
    fractions[found] = std::min(1.0, (s[span] + Dist3(curve[span], pt)) / total);
  }
  fractions[n - 1] = 1.0;
  return static_cast<int>(n);
}

void PlaceAtFractions(std::span<const Point3> curve, std::span<const double> fractions,
                      std::vector<Point3>& points) {
  points.assign(fractions.size(), Point3{});
  if (curve.empty()) return;
  const std::vector<double> s = ArcLengths(curve);
  const double total = s.back();
  size_t i = 1;
  for (size_t k = 0; k < fractions.size(); ++k) {
    const double want = std::clamp(fractions[k], 0.0, 1.0) * total;
    // Fractions rise along a row; a fall starts the search again.
    if (i > 1 && s[i - 1] > want) i = 1;
    while (i + 1 < s.size() && s[i] < want) ++i;
    if (curve.size() < 2) {
      points[k] = curve.front();
      continue;
    }
    const double s0 = s[i - 1], s1 = s[i];
    const Point3 &p = curve[i - 1], &q = curve[i];
    if (!(s1 > s0) || want >= s1) {
      points[k] = q;
      continue;
    }
    if (want <= s0) {
      points[k] = p;
      continue;
    }
    points[k] = {Interp(s0, p.x, s1, q.x, want), Interp(s0, p.y, s1, q.y, want), Interp(s0, p.z, s1, q.z, want)};
  }
}

namespace {

// The body's section in `plane` (normal for an angle of exactly 90, else
// oblique and re-split at the centreline): the starboard or the port half
// from the bottom centre to the top centre. False when it failed.
bool SectionHalfOf(TransitionRequest& req, CSecRequest& request, const PlaneSpec& plane, std::vector<Point3>& half) {
  half.clear();
  if (plane.aboutZ == 90.0) {
    CSec sec;
    if (GetCSec(req.parts, plane.origin.x, sec, request, false) != 1 || sec.spilled) return false;
    half = req.port ? sec.port : sec.starboard;
    return half.size() >= 2;
  }
  std::vector<Point3> upper, lower;
  SectionBox box{};
  if (GetObSec(upper, lower, request, false, box, plane, req.parts) < 1) return false;
  double a, b, c, d;
  if (!CentrelineAt(req.parts, plane.origin.x, a, b, c, d)) return false;
  std::vector<Point3> starboard, port;
  TrimObliqueSection(lower, upper, plane.origin.x, a, b, c, d, starboard, port);
  half = req.port ? std::move(port) : std::move(starboard);
  return half.size() >= 2;
}

bool SectionHalf(TransitionRequest& req, const PlaneSpec& plane, std::vector<Point3>& half) {
  Records& r = *req.records;
  CSecRequest request = RequestOf(r, {}, true);
  if (!req.plainSections) return SectionHalfOf(req, request, plane, half);
  // The plain sections' own options; a warning of too many points for the
  // solid display is kept in the records as the cut gives it.
  std::array<int, OutputOptionsSize> options = r.outputOptions;
  options[OptionSlot::PanelNodes] = 0;
  options[OptionSlot::ForcedNodes] = 0;
  request.options = options;
  const bool made = SectionHalfOf(req, request, plane, half);
  r.option(OptionSlot::TooManyWarned) = options[OptionSlot::TooManyWarned];
  return made;
}

// The fractions of an end section's points along the body's section in its
// plane. Points that the measuring does not find on the section (an end
// written from another body or another increment) share what is left of the
// section by their own chord lengths, so that the fractions still rise to 1.
bool EndFractions(TransitionRequest& req, const PlaneSpec& plane, std::span<const Point3> end,
                  std::vector<double>& fractions) {
  std::vector<Point3> half;
  if (!SectionHalf(req, plane, half)) return false;
  std::vector<Point3> pts(end.begin(), end.end());
  const int found = MeasureFractions(half, pts, req.records->c(ConstSlot::Tolerance), fractions);
  const size_t n = end.size();
  if (static_cast<size_t>(found) < n) {
    const size_t from = found > 0 ? static_cast<size_t>(found) - 1 : 0;
    const double f0 = found > 0 ? fractions[from] : 0.0;
    std::vector<double> s(n, 0.0);
    for (size_t i = from + 1; i < n; ++i) s[i] = s[i - 1] + Dist3(end[i - 1], end[i]);
    const double rest = s[n - 1];
    for (size_t i = from + 1; i < n; ++i)
      fractions[i] = rest > 0.0 ? f0 + (1.0 - f0) * s[i] / rest : 1.0;
    fractions[n - 1] = 1.0;
  }
  return true;
}

// Reads an end section file: keep names turned into their kept files, the
// output directory put in front of a bare name.
int ReadEnd(const TransitionRequest& req, const std::string& name, std::vector<Point3>& points, int limit) {
  std::string path = name;
  if (req.keepList) {
    const int k = req.keepList->FindKept(path);
    if (k >= 0) path = (*req.keepList)[k].path;
  }
  if (!HasPath(path)) PrependDir(path, req.outputDir);
  // A cut name would name another section, and the name is recorded.
  if (name.size() > MaxFileName || path.size() > MaxFileName) {
    ShowMessage(PathTooLong(name.size() > MaxFileName ? name : path));
    return -2;
  }
  const int n = ReadSectionPoints(path, points, limit);
  if (n == -1) ShowMessage(fs::ReadFailure(name, StrFormat("%s not found", fs::ShownName(name).c_str())));
  return n;
}

// The half of a closed section (first and last points at the same WL) of
// N points: the starboard half its first N / 2 + 1 points; the port half
// its first point, then the points from N - 2 down past the middle, then
// the middle point.
std::vector<Point3> HalfOfClosed(const std::vector<Point3>& end, bool port) {
  const size_t total = end.size();
  const size_t n = total / 2 + 1;
  if (!port) return {end.begin(), end.begin() + static_cast<std::ptrdiff_t>(std::min(n, total))};
  std::vector<Point3> half{end.front()};
  for (size_t i = total - 2; i >= n && i < total; --i) half.push_back(end[i]);
  half.push_back(end[total / 2]);
  return half;
}

bool IsOpen(const std::vector<Point3>& s) { return s.empty() || s.front().z != s.back().z; }

}  // namespace

int MatchTransitionSections(TransitionRequest& req, TransitionRows& out) {
  Records& r = *req.records;
  out.failedRow = -1;
  // The spacing laws need at least one interval; a fixed step makes its own.
  if (req.bands < 1 && req.law != PanelSpacing::FixedStep && !req.stationsGiven) return 0;
  std::vector<Point3> fore, aft;
  bool pointFore = false, pointAft = false;
  if (req.endsGiven) {
    if (out.rows.size() < 2) return 0;
    fore = out.rows.front();
    aft = out.rows.back();
    if (fore.empty() || fore.size() != aft.size()) return 0;
  } else {
    const int n = ReadEnd(req, req.foreName, fore, -1);
    if (n < 0) return 0;
    if (n == 0) {
      ShowMessage(
          fs::ReadFailure(req.foreName, StrFormat("No points read from %s", fs::ShownName(req.foreName).c_str())));
      return 0;
    }
    if (ReadEnd(req, req.aftName, aft, n) < 0) return 0;
    if (static_cast<int>(aft.size()) != n) {
      ShowMessage("Section point count mismatch");
      return 0;
    }
    // An end shrunk to a point (a pointed nose or tail) closes the mesh
    // there: the rows take the other end's fractions. Both ends points
    // leave nothing to take them from.
    const double tol = r.c(ConstSlot::Tolerance);
    pointFore = AllPt3Near(fore, tol);
    pointAft = AllPt3Near(aft, tol);
    if (pointFore && pointAft) return -1;
    // A point takes the form, open or closed, of the other end.
    if (req.parts.SetSymmetric() && !((pointFore || IsOpen(fore)) && (pointAft || IsOpen(aft))) && fore.size() >= 3) {
      fore = HalfOfClosed(fore, req.port);
      aft = HalfOfClosed(aft, req.port);
    }
  }
  const size_t n = fore.size();

  // The stations.
  std::vector<double> stations;
  if (req.stationsGiven) {
    for (const std::vector<Point3>& row : out.rows) stations.push_back(row.empty() ? 0.0 : row.front().x);
  } else {
    stations = {fore.front().x, aft.front().x};
    if (stations[0] == stations[1]) return 0;
    StationSettings settings;
    settings.step = req.step;
    settings.intervals = req.bands;
    settings.bunch = r.c(ConstSlot::Ccc);  // the stations' cosine factor, as the other meshes take it
    if (DistributeStations(stations, settings, req.law, 8) < 2) return 0;
    const double lo = std::min(r.c(ConstSlot::RangeFore), r.c(ConstSlot::RangeAft));
    const double hi = std::max(r.c(ConstSlot::RangeFore), r.c(ConstSlot::RangeAft));
    if (lo < hi) {
      stations.front() = std::clamp(stations.front(), lo, hi);
      stations.back() = std::clamp(stations.back(), lo, hi);
    }
  }
  const size_t rows = stations.size();
  if (rows < 2 || stations.front() == stations.back()) return 0;

  // The planes of the ends; the oblique cuts turn about the WL axis.
  const PlaneSpec p0 = SectionPlane(fore, stations.front());
  const PlaneSpec p1 = SectionPlane(aft, stations.back());
  // For the section calls only: oblique cuts turn about the WL axis and walk
  // the whole body, not the Start..Stop range of the station commands.
  struct Restore {
    Records& r;
    int cant;
    double start, stop;
    ~Restore() {
      r.option(OptionSlot::CantAboutWl) = cant;
      r.c(ConstSlot::Start) = start;
      r.c(ConstSlot::Stop) = stop;
    }
  } restore{r, r.option(OptionSlot::CantAboutWl), r.c(ConstSlot::Start), r.c(ConstSlot::Stop)};
  r.option(OptionSlot::CantAboutWl) = 1;
  r.c(ConstSlot::Start) = -std::numeric_limits<double>::max();
  r.c(ConstSlot::Stop) = std::numeric_limits<double>::max();

  std::vector<double> f0, f1;
  if ((!pointFore && !EndFractions(req, p0, fore, f0)) || (!pointAft && !EndFractions(req, p1, aft, f1))) return 0;
  if (pointFore) f0 = f1;
  if (pointAft) f1 = f0;

  double a0 = p0.aboutZ, a1 = p1.aboutZ;
  while (a0 < 0.0) a0 += 180.0;
  while (a1 < 0.0) a1 += 180.0;

  out.rows.assign(rows, {});
  out.planes.assign(rows, p0);
  out.stations = stations;
  out.rows.front() = fore;
  out.rows.back() = aft;
  out.planes.back() = p1;
  std::vector<double> fk(n);
  std::vector<Point3> half;
  const double length = stations.back() - stations.front();
  BusyScope busy;
  for (size_t k = 1; k + 1 < rows; ++k) {
    if (StopRequested()) {
      out.rows.clear();
      return 0;
    }
    const double t = (stations[k] - stations.front()) / length;
    PlaneSpec plane = p0;
    plane.origin = {stations[k], p0.origin.y + t * (p1.origin.y - p0.origin.y),
                    p0.origin.z + t * (p1.origin.z - p0.origin.z)};
    plane.aboutZ = a0 == a1 ? a0 : a0 + t * (a1 - a0);
    out.planes[k] = plane;
    if (!SectionHalf(req, plane, half)) {
      if (out.failedRow < 0) out.failedRow = static_cast<int>(k);
      continue;
    }
    for (size_t i = 0; i < n; ++i) fk[i] = f0[i] + (f1[i] - f0[i]) * t;
    PlaceAtFractions(half, fk, out.rows[k]);
  }
  return static_cast<int>(rows);
}

}  // namespace vx
