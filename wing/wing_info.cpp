#include "wing/wing_info.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/airfoil.h"
#include "geometry/nodes.h"
#include "geometry/plane.h"
#include "geometry/seclist.h"
#include "platform/strformat.h"
#include "wing/rib_tools.h"
#include "wingshape/wingsec.h"

namespace vx {
namespace {

// Points per surface of the normalised section.
constexpr int kSurfacePoints = 30;
// Half the FS step of the slope differences.
constexpr double kSlopeStep = 0.01;

double SpanOf(const WingBreak& b, int spanAxis) { return SpanCoordinate(b.axis, spanAxis); }

}  // namespace

int WingSectionDataAt(const Wing& wing, double station, Records& records, const DirSettings& dirs,
                      const WingPrompts& prompts, WingSectionData& out) {
  out = {};
  // A station beyond the root or the tip by no more than the Tolerance
  // band is in that end's face: that end.
  station = WingStation(wing, station, records.c(ConstSlot::Tolerance));
  if (!InWingSpan(wing, station)) return 0;
  const bool vertical = wing.spanAxis != 0;
  const int panel = FindPanel(wing, station);
  const WingBreak& inner = wing.breaks[static_cast<std::size_t>(panel)];
  const WingBreak& outer = wing.breaks[static_cast<std::size_t>(panel + 1)];
  WingBreak rib;
  if (RibAt(wing, station, rib, true, true, dirs, prompts) <= 0) return 0;

  // The rib's plane: its axis point and the panel's rib angles.
  const std::array<double, 3>& angles = inner.curved ? rib.ribAngles : inner.ribAngles;
  const PlaneSpec plane{rib.axis, angles[0], angles[1], angles[2]};
  std::vector<Point3> section;
  if (WingSecAt(wing, plane, section, false, dirs, prompts) < 3) return 0;
  std::vector<Point2> flat;
  if (TrueView(section, plane, vertical, flat) < 3) return 0;
  const double chord = NormAirfoil(flat, kSurfacePoints);
  if (chord <= 0.0) return 0;
  out.perimeterOverChord = PolyLength(flat);

  // The chord-fraction range that the FS extents cover.
  const double leFs = section[section.size() / 2].x;
  const double teFs = section[0].x;
  const double fsMin = records.c(ConstSlot::ModelFsMin), fsMax = records.c(ConstSlot::ModelFsMax);
  double& from = records.c(ConstSlot::ChordFrom);
  double& to = records.c(ConstSlot::ChordTo);
  from = 0.0;
  to = 1.0;
  if (fsMin > leFs || fsMax < teFs) {
    from = (fsMin - leFs) / chord;
    to = (fsMax - leFs) / chord;
  }
  out.area = SecAreaBetween(chord, rib.tc, from, to, 0.0, flat);

  const double inc = rib.incidence / DegPerRad;
  const double base = vertical ? rib.axis.y : rib.axis.z;
  const double leHeight = base + rib.chord * rib.axisChord * std::sin(inc);
  const double teHeight = base + rib.chord * (rib.axisChord - 1.0) * std::sin(inc);
  const double projected = rib.chord * std::cos(inc);
  const char* heightAxis = vertical ? "BL" : "WL";

  std::vector<std::string>& lines = out.lines;
  lines.push_back(StrFormat("Axis:     x = %4.4f, y = %4.4f, z = %4.4f", rib.axis.x, rib.axis.y, rib.axis.z));
  lines.push_back(StrFormat("LE FS:     %4.4f", rib.leadingEdge.x));
  lines.push_back(StrFormat("LE %s:     %4.4f", heightAxis, leHeight));
  lines.push_back(StrFormat("TE FS:     %4.4f", rib.trailingEdge.x));
  lines.push_back(StrFormat("TE %s:     %4.4f", heightAxis, teHeight));
  lines.push_back(StrFormat("Chord:     %4.4f", rib.chord));
  lines.push_back(StrFormat("T/C:       %4.4f", rib.tc));
  lines.push_back(StrFormat("Incidence: %4.4f", rib.incidence));

  // One line per spar of the outboard break. A spar the inboard break does
  // not have runs at the outboard break's fraction at both ends.
  const double si = SpanOf(inner, wing.spanAxis), so = SpanOf(outer, wing.spanAxis);
  for (int j = 0; j < outer.sparCount(); ++j) {
    const double fo = outer.spars[static_cast<std::size_t>(j)];
    const double fi = j < inner.sparCount() ? inner.spars[static_cast<std::size_t>(j)] : fo;
    const double xi = inner.leadingEdge.x + (inner.trailingEdge.x - inner.leadingEdge.x) * fi;
    const double xo = outer.leadingEdge.x + (outer.trailingEdge.x - outer.leadingEdge.x) * fo;
    const double fs = Interp(si, xi, so, xo, station);
    const double fraction = projected != 0.0 ? (fs - rib.leadingEdge.x) / projected : 0.0;
    lines.push_back(StrFormat("Spar %d:    %.4f (%.4f)", j + 1, fraction, fs));
  }
  lines.push_back(StrFormat("Rib angles:  x = %4.4f, %s = %4.4f", angles[0], vertical ? "y" : "z",
                            vertical ? angles[1] : angles[2]));
  return static_cast<int>(lines.size());
}

int WingPointCompute(const Wing& wing, double fs, double station, const DirSettings& dirs, const WingPrompts& prompts,
                     WingPointValues& out, double tolerance) {
  out = {};
  if (fs == NoVal || station == NoVal) return 0;
  station = WingStation(wing, station, tolerance);
  if (!InWingSpan(wing, station)) return 0;
  const bool fin = wing.spanAxis != 0;
  WingBreak rib;
  const int kind = RibAt(wing, station, rib, false, false, dirs, prompts);
  if (kind <= 0) return 0;
  // An FS on the leading or trailing edge, within the Tolerance (at most a
  // quarter chord), is that edge's, whichever side of it a rounding of the
  // edge's position put it.
  const double le = rib.leadingEdge.x, te = rib.trailingEdge.x;
  const double band = StepBand(tolerance, te - le, std::max(std::fabs(le), std::fabs(te)));
  if (std::fabs(fs - le) <= band) fs = le;
  else if (std::fabs(fs - te) <= band) fs = te;
  else if (!Between(fs, le, te)) return 0;
  std::vector<Point3> section;
  if (kind == 1 || kind == 3) {
    section.assign(rib.points.begin(), rib.points.end());
  } else {
    const PlaneSpec cut = fin ? PlaneSpec{rib.axis, 90.0, 90.0, AngleNotGiven}
                              : PlaneSpec{rib.axis, 0.0, AngleNotGiven, 0.0};
    if (WingSecAt(wing, cut, section, false, dirs, prompts) < 5) return 0;
  }
  const double x0 = section[section.size() / 2].x;
  const double x4 = section[0].x;
  // The stations from the leading to the trailing edge; an edge taking the
  // place of a difference point is resampled once (a station given twice
  // would leave the resampling to choose between the surfaces at the edge).
  const double x1 = std::max(fs - kSlopeStep, x0), x3 = std::min(fs + kSlopeStep, x4);
  std::vector<double> at{x0, x1, fs, x3, x4};
  at.erase(std::unique(at.begin(), at.end()), at.end());
  const int m = static_cast<int>(at.size());
  std::vector<Point3> resampled;
  if (m < 3 || Newabsc3(section, at, resampled) != 2 * m - 1) return 0;
  const auto index = [&](double x) { return static_cast<int>(std::find(at.begin(), at.end(), x) - at.begin()); };
  const auto upper = [&](double x) { return resampled[static_cast<std::size_t>(m - 1 - index(x))]; };
  const auto lower = [&](double x) { return resampled[static_cast<std::size_t>(m - 1 + index(x))]; };
  // The nine points of the query: 0 to 4 on the first surface at x4, x3,
  // fs, x1, x0; 5 to 8 on the second at x1, fs, x3, x4.
  const std::array<Point3, 9> p{upper(x4), upper(x3), upper(fs), upper(x1), upper(x0),
                                lower(x1), lower(fs), lower(x3), lower(x4)};
  const auto value = [fin](const Point3& q) { return fin ? q.y : q.z; };
  const double d1 = p[3].x - p[1].x, d2 = p[5].x - p[7].x;
  if (d1 == 0.0 || d2 == 0.0) return 0;
  out.first = value(p[2]);
  out.firstSlope = (value(p[3]) - value(p[1])) / d1;
  out.second = value(p[6]);
  out.secondSlope = (value(p[5]) - value(p[7])) / d2;
  out.depth = Dist3(p[2], p[6]);
  return 1;
}

}  // namespace vx
