/*
 * Finds the rib or plane section of a wing at a span station. Callers come in through a rib
 * request or a plane cut. A rib request first snaps the station to a nearby break, then copies
 * that break, interpolates a flat panel, or follows the axis body of a curved one. A plane cut
 * joins matching points of two neighbouring break sections by straight lines and intersects them
 * with the plane, moving from panel to panel when a crossing falls outside. Both rely on breaks
 * stored in span order and on sections that match point for point. Sections read for curved ribs
 * are kept between calls in one shared cache; plane cuts read their files directly.
 */
#include "wingshape/wingsec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "geometry/airfoil.h"
#include "geometry/cosspace.h"
#include "geometry/moldline.h"
#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "geometry/space.h"
#include "geometry/transform.h"
#include "formats/break_sections.h"
#include "geometry/nodes.h"
#include "formats/sd_file.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "formats/sense.h"

namespace vx {

namespace {

double Span(const WingBreak& b, int spanAxis) { return SpanCoordinate(b.axis, spanAxis); }

// A result longer than the buffer is cut short by snprintf, not written past its end; the pair
// version below behaves the same way.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Format(const char* format, int a, int b) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// The stamp belongs to the file the points came from; the points are reused only while the file
// still has an equal stamp.
struct CachedSection {
  fs::FileStamp stamp;
  std::vector<Point2> points;
};

// Break sections read from their files, by path (and respacing); the
// program's one thread reads it.
ModuleState<std::unordered_map<std::string, CachedSection>> g_breakSections;

// The section of a break read from its file, with its point count; empty
// after "%s not found" or "%s is defective".
std::vector<Point2> ReadBreakSection(const WingBreak& brk, const DirSettings& dirs,
                                     bool respaceTo59, const WingPrompts& prompts) {
  const std::string path = FindSectionFile(brk.sectionFile, dirs);
  if (path.empty()) {
    // The name is cut at its first dot; without a dot, find gives npos and substr keeps the whole
    // name.
    std::string base = brk.sectionFile.substr(0, brk.sectionFile.find('.'));
    prompts.show(fs::ShownName(dirs.current.sd + base + ".SD") + " not found");
    return {};
  }
  // A section read before is given again while its file is unchanged: a
  // junction or a fillet makes a hundred ribs and more between the same two
  // breaks, each of which needs both their sections.
  fs::FileStamp stamp;
  // The stamp is taken before the file is read, so a file rewritten in between is stored under its
  // older stamp and is read again next time. Without a stamp the cache is neither consulted nor
  // filled.
  const bool stamped = fs::StampOf(path, stamp);
  // The same file can be wanted both raw and respaced, with different point counts, so the suffix
  // keeps the two results under separate keys.
  const std::string key = respaceTo59 ? path + "\n59" : path;
  std::unordered_map<std::string, CachedSection>& breakSections = *g_breakSections;
  if (stamped) {
    const auto it = breakSections.find(key);
    if (it != breakSections.end() && it->second.stamp == stamp) return it->second.points;
  }
  const int count = CountSdPoints(path);
  std::vector<Point2> section;
  const int read = ReadSd(path, section, nullptr, nullptr, nullptr, std::max(count, 0));
  bool ok = read >= 4;
  if (ok) {
    const std::string fault = SectionFault(section, fs::ShownName(path));
    if (!fault.empty()) {
      prompts.show(fault);
      return {};
    }
  }
  // A section that already has BreakPointCount points is used as it stands. Any other is respaced
  // in place and must come out at exactly that count, because CurvedRib indexes the result up to
  // BreakPointCount without a further check.
  if (ok && respaceTo59 && read != BreakPointCount)
    ok = Reabsc(section, section, 30, false) == BreakPointCount;
  if (!ok) {
    prompts.show(fs::ShownName(path) + " is defective");
    return {};
  }
  if (stamped) {
    // A few sections are in use at a time: past the limit it starts afresh.
    constexpr size_t kMaxSections = 64;
    if (breakSections.size() >= kMaxSections) breakSections.clear();
    // Only sections that passed the checks are stored, so a defective file is read and reported
    // again at each request.
    breakSections[key] = {std::move(stamp), section};
  }
  return section;
}

// Interpolated rib in an ordinary panel between breaks i and j.
int InterpolatedRib(const Wing& wing, int i, int j, double station, WingBreak& rib,
                    bool withSpars) {
  const WingBreak& a = wing.breaks[i];
  const WingBreak& b = wing.breaks[j];
  const int spanAxis = wing.spanAxis;
  const double ci = Span(a, spanAxis), cj = Span(b, spanAxis);
  // Linear in span: the value is vi at break i and vj at break j, so each property of the rib
  // changes along a straight line between the two breaks.
  auto at = [&](double vi, double vj) { return Interp(ci, vi, cj, vj, station); };
  auto at3 = [&](const Point3& p, const Point3& q) {
    return Point3{at(p.x, q.x), at(p.y, q.y), at(p.z, q.z)};
  };
  rib.curved = 0;
  rib.axis = at3(a.axis, b.axis);
  // The span coordinate is set outright, so that rounding in the interpolation cannot leave the
  // axis slightly off the requested station.
  if (spanAxis == 0)
    rib.axis.y = station;
  else
    rib.axis.z = station;
  // The angles are not interpolated: the whole panel takes those of its inboard break.
  rib.ribAngles = a.ribAngles;
  rib.cant = rib.ribAngles[0];
  rib.leadingEdge = at3(a.leadingEdge, b.leadingEdge);
  rib.trailingEdge = at3(a.trailingEdge, b.trailingEdge);
  rib.chord = Dist3(rib.leadingEdge, rib.trailingEdge);
  const double chord = rib.chord != 0.0 ? rib.chord : 1.0;
  rib.axisChord = Dist3(rib.leadingEdge, rib.axis) / chord;
  // Thickness is interpolated as a length and then divided by the local chord. With ratios 0.12 on
  // chord 100 and 0.10 on chord 50, the lengths are 12 and 5; halfway that is 8.5, which on a
  // chord of 75 gives about 0.113.
  rib.tc = at(a.tc * a.chord, b.tc * b.chord) / chord;
  // Copies of the edges are turned back by the cant, so the incidence is measured in the rib's
  // upright position while the rib's own edges stay placed. It is positive when the leading edge
  // is higher.
  std::array<Point3, 2> edges = {rib.leadingEdge, rib.trailingEdge};
  if (rib.cant != 0.0) TurnAboutX(edges, -rib.cant);
  // Rounding can push the ratio just past 1, where asin would give NaN, hence the clamp.
  const double sine = std::clamp((edges[0].z - edges[1].z) / chord, -1.0, 1.0);
  rib.incidence = std::asin(sine) * DegPerRad;
  rib.spars.clear();
  if (withSpars) {
    // Spars are paired by index, so those beyond the shorter list end at its break.
    const int count = std::min(a.sparCount(), b.sparCount());
    for (int s = 0; s < count; ++s) {
      // A spar runs straight in x between the breaks, so its fraction is turned into x,
      // interpolated and turned back. Spars at 0.25 of 0 to 100 and 0.5 of 20 to 70 lie at 25 and
      // 45; halfway x is 35, and on the edges 10 to 85 that is 0.333, not the mean 0.375.
      const double xa = a.leadingEdge.x + (a.trailingEdge.x - a.leadingEdge.x) * a.spars[s];
      const double xb = b.leadingEdge.x + (b.trailingEdge.x - b.leadingEdge.x) * b.spars[s];
      const double x = at(xa, xb);
      const double run = rib.trailingEdge.x - rib.leadingEdge.x;
      rib.spars.push_back(run != 0.0 ? (x - rib.leadingEdge.x) / run : 0.0);
    }
  }
  return 2;
}

// Rib in the curved panel of break i.
int CurvedRib(const Wing& wing, int i, int j, double station, WingBreak& rib, bool noSection,
              const DirSettings& dirs, const WingPrompts& prompts) {
  const WingBreak& a = wing.breaks[i];
  const WingBreak& b = wing.breaks[j];
  rib.curved = 1;
  if (i == j) return prompts.ask("Error: missing break rib at outboard end of curved panel") ? 0 : -1;
  if (a.curvedIndex < 0 || a.curvedIndex >= static_cast<int>(wing.curvedPanelBodies.size()))
    return -1;
  const Body& axis = wing.curvedPanelBodies[a.curvedIndex];
  if (axis.lineCount() < AxisLineCount || axis.lines[0].segments.empty()) return -1;
  // The lines of the axis body carry the span station as their x. The first line sets the valid
  // range, and min and max accept it drawn in either direction.
  const double from = axis.lines[0].segments.front().foreEnd.x;
  const double to = axis.lines[0].segments.back().aftEnd.x;
  if (station < std::min(from, to) || station > std::max(from, to))
    return prompts.ask(Format("Station %.4f out of range\nin curved panel", station)) ? 0 : -1;
  double v[AxisLineCount];
  for (int k = 0; k < AxisLineCount; ++k)
    if (LineAt(axis.lines[k], station, v[k]) < 0) return 0;
  // The order of the lines in the body is fixed by these indices. The airfoil value is a blend, 0
  // for the inboard section and 1 for the outboard one; thickness is a factor on the result.
  const double axisWl = v[0], axisFs = v[1], axisChord = v[2], chord = v[3], incidence = v[4],
               airfoil = v[5], thickness = v[6];
  const int form = a.curvedForm;
  rib.axis.x = axisFs;
  if (form == CurvedFormZ) {
    rib.axis.y = axisWl;
    rib.axis.z = station;
  } else {
    rib.axis.y = station;
    rib.axis.z = axisWl;
  }
  rib.incidence = incidence;
  rib.chord = chord;
  rib.thicknessFactor = thickness;
  rib.axisChord = axisChord;
  rib.spars.clear();

  // The cant follows the slope of the axis WL line.
  const double ci = Span(a, wing.spanAxis), cj = Span(b, wing.spanAxis);
  const double h = (cj - ci) / 500.0;
  const double s1 = station - h >= ci ? station - h : station;
  const double s2 = station + h <= cj ? station + h : station;
  if (s1 == s2) {
    rib.cant = wing.spanAxis != 0 ? 90.0 : 0.0;
  } else {
    double w1 = 0, w2 = 0;
    LineAt(axis.lines[0], s1, w1);
    LineAt(axis.lines[0], s2, w2);
    // For a span along z the ratio is span over WL change, so an axis with constant WL divides by
    // zero and atan of infinity gives 90 degrees. The branch above keeps 0/0 out.
    rib.cant = form == CurvedFormZ ? std::atan((s2 - s1) / (w2 - w1)) * DegPerRad
                                   : std::atan((w2 - w1) / (s2 - s1)) * DegPerRad;
  }
  if (form == CurvedFormY)
    rib.ribAngles = {rib.cant, AngleNotGiven, 0.0};
  else
    rib.ribAngles = {rib.cant, 0.0, AngleNotGiven};

  if (!noSection) {
    std::vector<Point2> inboard = ReadBreakSection(a, dirs, true, prompts);
    if (inboard.empty()) return -1;
    std::vector<Point2> outboard = ReadBreakSection(b, dirs, true, prompts);
    if (outboard.empty()) return -1;
    // The heights are blended at equal indices while x comes from the inboard section alone, which
    // is why both were respaced to the same stations. Heights 0.04 and 0.06 with airfoil 0.5 and
    // thickness 1.1 give 0.055.
    for (int p = 0; p < BreakPointCount; ++p)
      rib.points[p] = {inboard[p].x, 0.0,
                       ((outboard[p].y - inboard[p].y) * airfoil + inboard[p].y) * thickness};
    mkbrkpts(rib, BreakPointCount, SectionStations());
    // The edges are read back from the points only after mkbrkpts has worked on the rib. The
    // trailing edge is the middle between the first and last points, which also serves a section
    // with an open trailing edge.
    rib.leadingEdge = rib.points[BreakLeadingEdge];
    rib.trailingEdge = MidPt3(rib.points[0], rib.points[BreakPointCount - 1]);
    return 3;
  }
  rib.leadingEdge = {rib.axis.x - rib.axisChord * rib.chord, rib.axis.y, rib.axis.z};
  std::array<Point3, 1> run = {Point3{rib.chord, 0, 0}};
  // A vector one chord long is turned by the incidence first and the cant second, so the incidence
  // acts in the plane of the upright section. RotAxis takes radians here, TurnAboutX degrees.
  TransformPts(run, RotAxis({0, 1, 0}, rib.incidence / DegPerRad));
  TurnAboutX(run, rib.cant);
  rib.trailingEdge = {rib.leadingEdge.x + run[0].x, rib.leadingEdge.y + run[0].y,
                      rib.leadingEdge.z + run[0].z};
  // Without a section, the steepness of the cant decides which angle is left as not given,
  // replacing the choice made from the panel's form above.
  if (std::abs(rib.cant) > 45.0)
    rib.ribAngles = {rib.cant, 0.0, AngleNotGiven};
  else
    rib.ribAngles = {rib.cant, AngleNotGiven, 0.0};
  const double chordOr1 = rib.chord != 0.0 ? rib.chord : 1.0;
  // The blend runs on the airfoil value, not on the station, to match how the section itself is
  // mixed.
  rib.tc = Interp(0.0, a.tc * a.chord, 1.0, b.tc * b.chord, airfoil) * thickness / chordOr1;
  return 3;
}

// The placed sections of breaks i and j for a cut; false after a message.
bool PlacedPair(const Wing& wing, int i, int j, bool readSD, const DirSettings& dirs, std::vector<Point3>& si,
                std::vector<Point3>& sj, const WingPrompts& prompts) {
  const WingBreak& a = wing.breaks[i];
  const WingBreak& b = wing.breaks[j];
  if (!readSD) {
    si.assign(a.points.begin(), a.points.end());
    sj.assign(b.points.begin(), b.points.end());
    return true;
  }
  std::string pathA = FindSectionFile(a.sectionFile, dirs);
  std::string pathB = FindSectionFile(b.sectionFile, dirs);
  for (const auto* missing : {&a, &b}) {
    const std::string& path = missing == &a ? pathA : pathB;
    if (path.empty()) {
      std::string base = missing->sectionFile.substr(0, missing->sectionFile.find('.'));
      prompts.show(fs::ShownName(dirs.current.sd + base + ".SD") + " not found");
      return false;
    }
  }
  const int countA = CountSdPoints(pathA), countB = CountSdPoints(pathB);
  if (countA != countB) {
    prompts.show(Format("Point count mismatch between breaks %d and %d", i + 1, j + 1));
    return false;
  }
  std::vector<Point2> secA, secB;
  ReadSd(pathA, secA, nullptr, nullptr, nullptr, countA);
  ReadSd(pathB, secB, nullptr, nullptr, nullptr, countB);
  for (const auto* sec : {&secA, &secB}) {
    const std::string fault = SectionFault(*sec, fs::ShownName(sec == &secA ? pathA : pathB));
    if (!fault.empty()) {
      prompts.show(fault);
      return false;
    }
  }
  // Counted and stored points are compared separately, since WingSecAt walks both sections with
  // one index and would run past the shorter one.
  if (secA.size() != secB.size()) {
    prompts.show(Format("Point count mismatch between breaks %d and %d", i + 1, j + 1));
    return false;
  }
  si.resize(secA.size());
  sj.resize(secB.size());
  PlaceSection(secA, a, si);
  PlaceSection(secB, b, sj);
  return true;
}

}  // namespace

int FindPanel(const Wing& wing, double station) {
  const int n = wing.breakCount();
  if (n < 2) return 0;
  auto c = [&](int k) { return Span(wing.breaks[k], wing.spanAxis); };
  const bool descending = c(n - 1) < c(0);
  // The last panel is tested first, so it takes the last inner break and everything beyond the
  // tip.
  if (descending ? station <= c(n - 2) : station >= c(n - 2)) return n - 2;
  // The first break strictly beyond the station closes its panel. With breaks at 0, 10, 20 and 30,
  // station 10 passes the test at 10 and falls through to panel 1, while station 5 returns panel
  // 0.
  for (int i = 1; i <= n - 3; ++i)
    if (descending ? c(i) < station : c(i) > station) return i - 1;
  return std::max(0, n - 3);
}

int NearestBreak(const Wing& wing, double station) {
  const int n = wing.breakCount();
  if (n < 2) return 0;
  auto c = [&](int k) { return Span(wing.breaks[k], wing.spanAxis); };
  if (wing.spanAxis >= 0) {
    if (station <= c(0)) return 0;
    if (station >= c(n - 1)) return n - 1;
  } else {
    if (station >= c(0)) return 0;
    if (station <= c(n - 1)) return n - 1;
  }
  int best = 0;
  double bestDist = std::abs(station - c(0));
  for (int k = 1; k < n; ++k) {
    const double d = std::abs(station - c(k));
    // Breaks in strict span order get nearer and then farther, so the search ends at the first one
    // that is no nearer. A tie goes to the lower index: station 5 between 0 and 10 gives break 0.
    if (!(d < bestDist)) break;
    best = k;
    bestDist = d;
  }
  return best;
}

double WingStation(const Wing& wing, double station, double tolerance) {
  const int n = wing.breakCount();
  if (n < 2) return station;
  auto c = [&](int k) { return Span(wing.breaks[static_cast<size_t>(k)], wing.spanAxis); };
  int best = -1;
  double bestDist = 0;
  for (int k = 0; k < n; ++k) {
    // The band within the panels beside the break.
    double width = HUGE_VAL;
    if (k > 0) width = std::min(width, std::fabs(c(k) - c(k - 1)));
    if (k + 1 < n) width = std::min(width, std::fabs(c(k + 1) - c(k)));
    const double d = std::fabs(station - c(k));
    // A break that coincides with a neighbour has zero width and draws nothing to it. Where bands
    // of several breaks hold the station, the nearest wins.
    if (width > 0 && d <= StepBand(tolerance, width, c(k)) && (best < 0 || d < bestDist)) {
      best = k;
      bestDist = d;
    }
  }
  // The break's stored coordinate is returned unaltered, which lets RibAt find the break by exact
  // comparison.
  return best < 0 ? station : c(best);
}

bool InWingSpan(const Wing& wing, double station, double tolerance) {
  if (wing.breakCount() < 2) return false;
  return Between(WingStation(wing, station, tolerance), Span(wing.breaks.front(), wing.spanAxis),
                 Span(wing.breaks.back(), wing.spanAxis));
}

int SegmentSide(const Point3& a, const Point3& x, const Point3& b) {
  auto side = [](double av, double xv, double bv) {
    // The order of the ends sets the direction, so "before" means on a's side even when the
    // coordinate falls: from 10 to 4, a value of 2 is beyond b and gives 1.
    if (av < bv) return xv < av ? -1 : xv > bv ? 1 : 0;
    return xv > av ? -1 : xv < bv ? 1 : 0;
  };
  if (a.x != b.x) return side(a.x, x.x, b.x);
  if (a.y != b.y) return side(a.y, x.y, b.y);
  if (a.z != b.z) return side(a.z, x.z, b.z);
  return 0;
}

WingPrompts PlatformWingPrompts() {
  return {[](const std::string& text) { return AskOkCancel(text); },
          [](const std::string& text) { ShowMessage(text); }};
}

int RibAt(const Wing& wing, double station, WingBreak& rib, bool withSpars, bool noSection,
          const DirSettings& dirs, const WingPrompts& prompts) {
  const int n = wing.breakCount();
  if (n < 2) return -1;
  // With no tolerance passed, only the small rounding band applies here; a caller wanting a wider
  // one must snap the station beforehand.
  station = WingStation(wing, station);
  for (const WingBreak& b : wing.breaks) {
    if (Span(b, wing.spanAxis) != station) continue;
    rib = b;
    if (!withSpars) rib.spars.clear();
    return 1;
  }
  const int i = FindPanel(wing, station);
  const int j = std::min(i + 1, n - 1);
  // Whether a panel is curved is recorded on its inboard break.
  if (!wing.breaks[i].curved) return InterpolatedRib(wing, i, j, station, rib, withSpars);
  return CurvedRib(wing, i, j, station, rib, noSection, dirs, prompts);
}

int WingSecAt(const Wing& wing, const PlaneSpec& cut, std::vector<Point3>& out, bool readSD, const DirSettings& dirs,
              const WingPrompts& prompts) {
  const int n = wing.breakCount();
  if (n < 2) return 0;
  // The plane may lean across several panels, so the station of its origin only picks the panel
  // where the search starts.
  const double station = SpanCoordinate(cut.origin, wing.spanAxis);
  int i = FindPanel(wing, station);
  int j = std::min(i + 1, n - 1);
  double a = 0, b = 0, c = 0, d = 0;
  if (!PlaneThru3(PlanePoints(cut), a, b, c, d)) return 0;
  std::vector<Point3> si, sj;
  if (!PlacedPair(wing, i, j, readSD, dirs, si, sj, prompts)) return 0;
  const int count = static_cast<int>(si.size());
  out.resize(count);
  // The panel indices and loaded sections carry over from one point to the next, as neighbouring
  // points usually cross in the same panel or one beside it.
  for (int p = 0; p < count; ++p) {
    int firstSide = 0;
    bool haveFirst = false;
    for (;;) {
      Point3 x;
      if (!LinePlaneInt(si[p], sj[p], cut.origin, a, b, c, x)) break;
      out[p] = x;
      const int r = SegmentSide(si[p], x, sj[p]);
      if (!haveFirst) {
        firstSide = r;
        haveFirst = true;
      }
      // The walk ends when the crossing lies within the panel, or when its side flips, which would
      // otherwise make it step back and forth between two panels for ever. The latest crossing
      // stays in the output.
      if (r == 0 || r != firstSide) break;
      if (r > 0) {
        // At the tip, and likewise at the root below, the crossing on the extended line of the end
        // panel is kept, so a plane reaching past the wing still gives a point.
        if (j == n - 1) break;
        ++i, ++j;
      } else {
        if (i == 0) break;
        --i, --j;
      }
      if (!PlacedPair(wing, i, j, readSD, dirs, si, sj, prompts)) return 0;
      // The output was sized from the first pair, so a panel with another point count cannot be
      // matched by index and ends the cut.
      if (static_cast<int>(si.size()) != count) {
        prompts.show(Format("Point count mismatch between breaks %d and %d", i + 1, j + 1));
        return 0;
      }
    }
  }
  return count;
}

}  // namespace vx
