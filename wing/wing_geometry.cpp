#include "wing/wing_geometry.h"

#include <algorithm>
#include <cmath>

#include "geometry/airfoil.h"
#include "geometry/plane.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "wingshape/wingsec.h"

namespace vx {

namespace {

// 4 / pi: the root chord of an elliptic wing is this times area over span.
constexpr double kEllipticFactor = 1.2732395447351628;

// Rounds half away from zero; a span that is no number takes no steps.
long RoundSteps(double value) { return std::isfinite(value) ? std::lround(value) : 0; }

// Straight-panel stations between two looks at the message queue: the
// integration of a very long span can be stopped with Esc. A station of a
// curved panel builds a rib, which costs far more than a look: the queue
// is looked at before each.
constexpr long kStationsPerPoll = 65536;

double Ratio(double num, double den) { return den != 0.0 ? num / den : 0.0; }

// The elliptic distribution: the chord at distance y from the root of an
// elliptic wing of root chord b and semispan S; none beyond the tip.
double EllipticChord(double y, double b, double S) {
  if (S <= 0.0 || std::abs(y) >= S) return 0.0;
  return std::sqrt((1.0 - y * y / (S * S)) * b * b);
}

struct Geometry {
  Geometry(const Wing& w, const DirSettings& d, const WingPrompts& p) : wing(w), dirs(d), prompts(p) {}
  const Wing& wing;
  const DirSettings& dirs;
  const WingPrompts& prompts;
  bool vertical = false;
  long stations = 0;
  std::vector<double> c, x, s;  // planform chord, leading-edge FS, span coordinate

  // Counts a station; true (after "User abort") when Esc stopped the run.
  // `each`: the queue is looked at whatever the count.
  bool Stopped(bool each = false) {
    if (++stations % kStationsPerPoll != 0 && !each) return false;
    if (PumpMessages() != 0 && g_abortRequest == 0) return false;
    SayUserAbort();
    return true;
  }

  bool Curved(int panel) const { return wing.breaks[static_cast<size_t>(panel - 1)].curved != 0; }
  // Towards the outboard break of the panel: stations run from the panel's
  // inboard end towards its outboard end (downwards on a fin along -z).
  double Direction(int panel) const { return s[panel] >= s[panel - 1] ? 1.0 : -1.0; }

  // Chord and leading-edge FS at a station of a panel; false when a rib of
  // a curved panel cannot be built or the user stopped the run.
  bool Local(int panel, double station, double& chord, double& le) {
    if (Stopped(Curved(panel))) return false;
    if (Curved(panel)) {
      WingBreak rib;
      if (RibAt(wing, station, rib, false, true, dirs, prompts) <= 0) return false;
      chord = rib.chord;
      le = rib.leadingEdge.x;
      return true;
    }
    chord = Interp(s[panel - 1], c[panel - 1], s[panel], c[panel], station);
    le = Interp(s[panel - 1], x[panel - 1], s[panel], x[panel], station);
    return true;
  }
};

ModuleState<WingRefValues> g_currentWingRefValues;
}  // namespace

WingRefValues& CurrentWingRefValues() {
  return *g_currentWingRefValues;
}

double PanelMac(double a, double b) {
  if (a + b == 0.0) return 0.0;
  return (2.0 / 3.0) * (a + b - a * b / (a + b));
}

double AreaDivisor(UnitSystem units) {
  switch (units) {
    case UnitSystem::English: return 144.0;
    case UnitSystem::Metric: return 1.0;
    case UnitSystem::Millimetric: return 1000000.0;
  }
  return 1.0;
}

double LengthDivisor(UnitSystem units) {
  switch (units) {
    case UnitSystem::English: return 12.0;
    case UnitSystem::Metric: return 1.0;
    case UnitSystem::Millimetric: return 1000.0;
  }
  return 1.0;
}

double IntegrationStep(UnitSystem units) { return units == UnitSystem::English ? 1.0 : 0.025; }

int WingGeometry(const Wing& wing, UnitSystem units, const DirSettings& dirs, const WingPrompts& prompts,
                 WingGeomValues& result, WingGeomSummary* summary) {
  const int n = std::min(wing.breakCount(), MaxGeometryBreaks);
  if (n < 1) return 0;
  BusyScope busy;
  Geometry g(wing, dirs, prompts);
  g.vertical = wing.spanAxis != 0;
  for (int k = 0; k < n; ++k) {
    const WingBreak& b = wing.breaks[static_cast<size_t>(k)];
    g.c.push_back(b.trailingEdge.x - b.leadingEdge.x);
    g.x.push_back(b.leadingEdge.x);
    g.s.push_back(SpanCoordinate(b.axis, wing.spanAxis));
  }

  WingGeomValues r;
  r.fin = g.vertical;
  r.units = units;
  r.date = {wing.date.month, wing.date.day, wing.date.year};
  r.chords = g.c;
  for (int k = 0; k < n; ++k) r.twists.push_back(wing.breaks[static_cast<size_t>(k)].incidence);
  const int panels = n - 1;
  r.areas.assign(static_cast<size_t>(panels), 0.0);
  std::vector<double> span(static_cast<size_t>(panels + 1), 0.0);  // d_i, index by panel

  // Per-panel planform values; curved panels are integrated rib by rib.
  double h = IntegrationStep(units);
  for (int i = 1; i <= panels; ++i) {
    const WingBreak& in = wing.breaks[static_cast<size_t>(i - 1)];
    const WingBreak& out = wing.breaks[static_cast<size_t>(i)];
    const double d = std::abs(g.s[i] - g.s[i - 1]);
    span[static_cast<size_t>(i)] = d;
    const double qIn = g.x[i - 1] + 0.25 * g.c[i - 1], qOut = g.x[i] + 0.25 * g.c[i];
    // atan2 equals atan(rise / d) for d > 0 and stays finite for a panel of
    // no span.
    r.leSweeps.push_back(std::atan2(g.x[i] - g.x[i - 1], d) * DegPerRad);
    r.qcSweeps.push_back(std::atan2(qOut - qIn, d) * DegPerRad);
    if (in.axis.y == out.axis.y)
      r.dihedrals.push_back(90.0);
    else
      r.dihedrals.push_back(
          std::atan2(out.points[BreakLeadingEdge].z - in.points[BreakLeadingEdge].z, d) * DegPerRad);
    r.macs.push_back(PanelMac(g.c[i - 1], g.c[i]));

    double& area = r.areas[static_cast<size_t>(i - 1)];
    if (!g.Curved(i)) {
      area = 0.5 * (g.c[i - 1] + g.c[i]) * d;
      continue;
    }
    const long m = RoundSteps(d / h);
    if (m <= 0) continue;
    h = d / static_cast<double>(m);
    for (long j = 0; j < m; ++j) {
      const double station = g.s[i - 1] + g.Direction(i) * (static_cast<double>(j) + 0.5) * h;
      double chord = 0.0, le = 0.0;
      if (!g.Local(i, station, chord, le)) return 0;
      area += chord * h;
    }
  }

  // The centre section of a horizontal wing: a rectangle of the root chord
  // from the plane of symmetry to the root break.
  const double centreWidth = !g.vertical && g.s[0] > 0.0 ? g.s[0] : 0.0;
  double A = g.c[0] * centreWidth;
  for (double a : r.areas) A += a;
  const double S = g.vertical ? std::abs(g.s[n - 1] - g.s[0]) : std::abs(g.s[n - 1]);
  const double b = S > 0.0 ? A * kEllipticFactor / S : 0.0;
  // The elliptic distribution is measured from the plane of symmetry on a
  // wing, from the first break on a fin.
  auto elliptic = [&](double station) {
    return EllipticChord(g.vertical ? station - g.s[0] : station, b, S);
  };

  // Lift: the mean of planform and elliptic chord, integrated spanwise.
  double L = 0.0, My = 0.0, Mx = 0.0;
  double macSum = 0.0;
  if (centreWidth > 0.0) {
    const long m = RoundSteps(centreWidth / h);
    if (m > 0) {
      h = centreWidth / static_cast<double>(m);
      double Lc = 0.0;
      for (long j = 0; j < m; ++j) {
        if (g.Stopped()) return 0;
        const double y = (static_cast<double>(j) + 0.5) * h;
        const double dL = (g.c[0] + elliptic(y)) / 2.0 * h;
        Lc += dL;
        My += dL * y;
        Mx += dL * (g.x[0] + g.c[0] / 4.0);
      }
      L += Lc;
      macSum += g.c[0] * Lc;
    }
  }
  std::vector<double> panelLoad(static_cast<size_t>(panels), 0.0);
  for (int i = 1; i <= panels; ++i) {
    const double d = span[static_cast<size_t>(i)];
    const long m = RoundSteps(d / h);
    if (m <= 0) continue;
    h = d / static_cast<double>(m);
    double Li = 0.0;
    for (long j = 0; j < m; ++j) {
      const double station = g.s[i - 1] + g.Direction(i) * (static_cast<double>(j) + 0.5) * h;
      double chord = 0.0, le = 0.0;
      if (!g.Local(i, station, chord, le)) return 0;
      const double dL = (chord + elliptic(station)) / 2.0 * h;
      Li += dL;
      My += dL * station;
      Mx += dL * (le + chord / 4.0);
    }
    panelLoad[static_cast<size_t>(i - 1)] = Li;
    L += Li;
  }

  double avgLe = 0.0, avgQc = 0.0, avgDihedral = 0.0;
  for (int p = 0; p < panels; ++p) {
    const double Li = panelLoad[static_cast<size_t>(p)];
    macSum += r.macs[static_cast<size_t>(p)] * Li;
    avgLe += r.leSweeps[static_cast<size_t>(p)] * Li;
    avgQc += r.qcSweeps[static_cast<size_t>(p)] * Li;
    avgDihedral += r.dihedrals[static_cast<size_t>(p)] * Li;
  }
  r.averageMac = Ratio(macSum, L);
  r.averageLeSweep = Ratio(avgLe, L);
  r.averageQcSweep = Ratio(avgQc, L);
  r.averageDihedral = Ratio(avgDihedral, L);
  r.centroidFs = Ratio(Mx, L);
  r.centroidSpan = Ratio(My, L);

  r.area = A / AreaDivisor(units);
  r.span = S / LengthDivisor(units);
  r.aspectRatio = Ratio(r.span * r.span, r.area) * (g.vertical ? 1.0 : 2.0);
  r.rootTc = wing.breaks[0].tc;
  r.tipTc = wing.breaks[static_cast<size_t>(n - 1)].tc;

  CurrentWingRefValues() = {r.averageMac, r.centroidFs, r.centroidSpan};
  if (summary) *summary = {r.averageMac, r.span, 2.0 * r.area, r.centroidFs, r.centroidSpan};
  result = std::move(r);
  return 1;
}

}  // namespace vx
