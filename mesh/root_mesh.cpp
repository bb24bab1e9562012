// The root curves, the girth split at the root and the junction grid of the
// wing-root mesh.
#include "mesh/root_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>
#include <utility>

#include "geometry/cosspace.h"
#include "geometry/curves.h"
#include "geometry/frames.h"
#include "geometry/csec.h"
#include "geometry/forcenod.h"
#include "geometry/nodes.h"
#include "geometry/oblique.h"
#include "geometry/plane.h"
#include "mesh/transition.h"
#include "model/request_slots.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// The section settings of the junction grid's cuts: the records' own with
// panel and forced nodes off (and, per side, the side and the oblique
// forced point), held here so that the records keep theirs. A cut that
// warns of too many points for the solid display marks it here; the grid
// hands the mark on to the records.
struct CutSettings {
  std::array<double, ConstantsSize> constants;
  std::array<int, OutputOptionsSize> options;
  std::span<const int> intConstants;
  int precision;

  explicit CutSettings(const Records& r)
      : constants(r.constants), options(r.outputOptions), intConstants(r.intConstants), precision(r.precision) {
    options[OptionSlot::PanelNodes] = 0;
    options[OptionSlot::ForcedNodes] = 0;
  }
  // The request of one cut, with the constants given or these.
  CSecRequest Request(std::span<double> cutConstants = {}) {
    CSecRequest request;
    request.constants = cutConstants.empty() ? std::span<double>(constants) : cutConstants;
    request.intConstants = intConstants;
    request.options = options;
    request.replaying = true;
    request.precision = precision;
    return request;
  }
};

}  // namespace

bool RespaceRootCurve(RootCurves& curves, const Records& records, int pointsPerSurface) {
  const auto& options = records.outputOptions;
  // Oblique sections pair the two sides' points: both curves are respaced.
  const bool both = options[OptionSlot::ForcedThroughPoint] != 0;
  for (int side = 0; side < 2; ++side) {
    if (!both && side == 1 && options[OptionSlot::StarboardOnly] && !options[OptionSlot::PortOnly]) continue;
    if (!both && side == 0 && options[OptionSlot::PortOnly] && !options[OptionSlot::StarboardOnly]) continue;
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

int PanelledCSec(const SectionParts& parts, double fs, Records& r, double increment, CSec& sec) {
  // The request's own settings, so that the records keep theirs.
  std::array<double, ConstantsSize> constants = r.constants;
  std::array<int, OutputOptionsSize> options = r.outputOptions;
  constants[ConstSlot::Increment] = increment;
  options[OptionSlot::PanelNodes] = 1;
  options[OptionSlot::ForcedNodes] = 0;
  CSecRequest request = RequestOf(r, {}, true);
  request.constants = constants;
  request.options = options;
  const int got = GetCSec(parts, fs, sec, request, false);
  r.option(OptionSlot::TooManyWarned) = options[OptionSlot::TooManyWarned];
  return got;
}

namespace {

// The panels below and above the root point at one station, from the
// panelled section: false when the section fails.
bool GirthSplitAt(const SectionParts& parts, const Point3& point, Records& r, int& below, int& above) {
  CSec sec;
  if (PanelledCSec(parts, point.x, r, r.c(ConstSlot::Increment), sec) != 1 || sec.spilled) return false;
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
  if (!r.option(OptionSlot::FlowThrough)) {
    r.ic(IntSlot::RootPanelsTe) = r.ic(IntSlot::RootPanelsLe);
    r.ic(IntSlot::RootPanelsAboveTe) = r.ic(IntSlot::RootPanelsAboveLe);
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
bool SplitNodesAt(const SectionParts& parts, const Point3& p, int below, int above, bool port, const Records& r,
                  CutSettings& cut, std::vector<Point3>& nodes) {
  CSecRequest request = cut.Request();
  CSec sec;
  const int got = GetCSec(parts, p.x, sec, request, false);
  nodes = port ? sec.port : sec.starboard;
  if (got != 1 || sec.spilled || nodes.size() < 2) {
    // An increment too small for the body is said by GetCSec, once.
    if (!sec.tooFine) ShowMessage(StrFormat("No body section at the wing root point FS %.*f", r.precision, p.x));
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

namespace {

// The WL of a surface's (FS, WL) profile at fs: the curve through it, or
// the straight line between its neighbours where the profile is too short.
double ProfileWL(std::span<const Point2> profile, double fs) {
  double wl = 0;
  if (profile.size() >= 4 && Curint(profile, fs, wl) == 1) return wl;
  if (profile.empty()) return 0;
  if (fs <= profile.front().x) return profile.front().y;
  for (size_t i = 1; i < profile.size(); ++i)
    if (fs <= profile[i].x) {
      const Point2 &a = profile[i - 1], &b = profile[i];
      return b.x == a.x ? b.y : a.y + (b.y - a.y) * (fs - a.x) / (b.x - a.x);
    }
  return profile.back().y;
}

// A body section at an edge of the root in flow through.
struct EdgeSection {
  std::vector<Point3> nodes;  // f panel nodes, at the moved station for a pointed end
  bool moved = false;         // the station was moved off a pointed end
  Point3 point;               // that end's point
};

// The side's panelled section at the edge station `fs`, split at the root
// point `p` into `below` and `above` panels when both are given and p lies
// inside the section, else spaced whole. A pointed end moves the station by
// 1000 x Tolerance in `direction`. False after a message.
bool FlowThroughEdge(const SectionParts& parts, double fs, double direction, const Point3& p, int below,
                     int above, bool port, const Records& r, CutSettings& cut, EdgeSection& out) {
  const double tol = r.c(ConstSlot::Tolerance);
  const int f = r.ic(IntSlot::Panels) + 1;
  // The section's own settings: its increment is refined for it alone.
  std::array<double, ConstantsSize> constants = r.constants;
  double& increment = constants[ConstSlot::Increment];
  SectionParts oneSide = parts;
  oneSide.symmetricSet = 0;
  NodeOptions spacing;
  spacing.bunch = r.c(ConstSlot::Bunch);
  double station = fs;
  bool tooFine = false;
  const auto section = [&](std::vector<Point3>& list) {
    CSecRequest request = cut.Request(constants);
    CSec sec;
    const int got = GetCSec(parts, station, sec, request, false);
    tooFine = sec.tooFine;
    list = port ? sec.port : sec.starboard;
    return got == 1 && !sec.spilled && !list.empty();
  };
  const auto fail = [&]() {
    // An increment too small for the body is said by GetCSec, once.
    if (tooFine) return false;
    ShowMessage(StrFormat("No body section at the wing root edge FS %.*f", r.precision, station));
    return false;
  };
  std::vector<Point3> list;
  if (!section(list)) return fail();
  out.moved = false;
  for (int step = 0; AllPt3Near(list, tol); ++step) {
    if (step == 0) out.point = list.front();
    out.moved = true;
    station += direction * 1000 * tol;
    if (step > 100 || !section(list)) return fail();
  }
  int count = -1;
  for (;;) {
    ForcedNodes forced;
    const Point3& first = list.front();
    const Point3& last = list.back();
    const Point3 at{station, p.y, p.z};
    const double near = increment / 10;
    const bool inside = (p.z - first.z) * (p.z - last.z) < 0 && !Pt3Near(at, first, near) && !Pt3Near(at, last, near);
    if (below > 0 && above > 0 && inside)
      SplitForcedNodes(forced, list, at, below, above);
    else
      DefaultForcedNodes(forced, list, f - 1);
    count = Nodes(list, oneSide, station, forced, spacing);
    if (count != -1 || increment <= 1e-7) break;
    increment /= 10;
    if (!section(list)) return fail();
  }
  if (count < f || static_cast<int>(list.size()) < f) {
    ShowMessage(StrFormat("Body section at the wing root edge FS %.*f cannot be panelled", r.precision, station));
    return false;
  }
  list.resize(static_cast<size_t>(f));
  out.nodes = std::move(list);
  return true;
}

// The body sections at the stations of `surface` (leading edge to trailing
// edge), matched from the leading-edge section to the trailing-edge one.
bool MatchAlong(const SectionParts& parts, std::span<const Point3> surface, const EdgeSection& le,
                const EdgeSection& te, bool port, Records& r, std::vector<std::vector<Point3>>& out) {
  const size_t m = surface.size();
  TransitionRequest request;
  request.parts = parts;
  request.records = &r;
  request.plainSections = true;
  request.bands = static_cast<int>(m) - 1;
  request.port = port;
  request.endsGiven = true;
  request.stationsGiven = true;
  TransitionRows result;
  result.rows.assign(m, {});
  result.rows.front() = le.nodes;
  result.rows.back() = te.nodes;
  for (size_t j = 1; j + 1 < m; ++j) result.rows[j] = {Point3{surface[j].x, 0, 0}};
  const int made = MatchTransitionSections(request, result);
  if (g_abortRequest) return false;  // stopped: nothing to say
  if (made != static_cast<int>(m) || result.failedRow >= 0) {
    ShowMessage(StrFormat("No body section at the wing root point FS %.*f", r.precision,
                          surface[static_cast<size_t>(std::max(result.failedRow, 0))].x));
    return false;
  }
  out = std::move(result.rows);
  const size_t f = le.nodes.size();
  if (le.moved) out.front().assign(f, le.point);
  if (te.moved) out.back().assign(f, te.point);
  return true;
}

// The lower points of a pointed end's section: the share of the girth that
// lies below the root point's WL.
int EndSplit(const std::vector<Point3>& section, const Point3& p) {
  const int f = static_cast<int>(section.size());
  const double lo = section.front().z, hi = section.back().z;
  if (hi == lo) return 0;
  if ((p.z - lo) * (p.z - hi) > 0) return (p.z - lo) / (hi - lo) > 0 ? f - 1 : 0;
  return std::clamp(static_cast<int>((p.z - lo) * f / (hi - lo)), 0, f - 1);
}

int FlowThroughGrid(const SectionParts& parts, const RootCurve& curve, int side, JunctionRows& rows,
                    Records& r, CutSettings& cut) {
  const int n = curve.count(), e = curve.le;
  const int f = r.ic(IntSlot::Panels) + 1;
  const double tol = r.c(ConstSlot::Tolerance);
  const double fore = r.c(ConstSlot::RangeFore), aft = r.c(ConstSlot::RangeAft);
  const bool port = side == 1;
  const bool finUp = curve.spanAxis == 1 && r.ic(IntSlot::RootPanelsAboveLe) == 0;
  const bool finDown = curve.spanAxis == -1 && r.ic(IntSlot::RootPanelsLe) == 0;
  const bool fin = finUp || finDown;

  // The curve within the body's range: a leading (trailing) edge at or
  // beyond an end of the body meets the body at that end. The lower surface
  // ends on the curve's last point, which an intersection file need not
  // close onto its first.
  Point3 L = curve.points[static_cast<size_t>(e)], T = curve.points.front(), lowerT = curve.points.back();
  const bool nose = L.x <= fore, tail = T.x >= aft;
  if (nose) {
    r.ic(IntSlot::RootBandsFore) = 0;
    L.x = fore;
  }
  if (tail) {
    r.ic(IntSlot::RootBandsAft) = 0;
    T.x = aft;
  }
  if (lowerT.x > aft || tail) lowerT.x = T.x;
  const auto inside = [&](const Point3& q) { return q.x > fore && q.x < aft; };
  std::vector<Point3> lower{L}, upper{L};
  for (int i = e + 1; i < n - 1; ++i)
    if (inside(curve.points[static_cast<size_t>(i)])) lower.push_back(curve.points[static_cast<size_t>(i)]);
  for (int i = e - 1; i > 0; --i)
    if (inside(curve.points[static_cast<size_t>(i)])) upper.push_back(curve.points[static_cast<size_t>(i)]);
  lower.push_back(lowerT);
  upper.push_back(T);
  if (static_cast<int>(std::max(lower.size(), upper.size())) > rows.h) return 0;
  for (size_t i = 0; i < rows.rows.size(); ++i) {
    rows.rows[i].clear();
    rows.counts[i] = 0;
  }

  EdgeSection le, te;
  if (!FlowThroughEdge(parts, L.x, 1, L, r.ic(IntSlot::RootPanelsLe), r.ic(IntSlot::RootPanelsAboveLe), port, r, cut, le)) return 0;
  if (!FlowThroughEdge(parts, T.x, -1, T, r.ic(IntSlot::RootPanelsTe), r.ic(IntSlot::RootPanelsAboveTe), port, r, cut, te)) return 0;
  const int k = nose ? EndSplit(le.nodes, L) : 0;
  const int kTail = tail ? EndSplit(te.nodes, T) : 0;

  const auto profileOf = [](const std::vector<Point3>& surface) {
    std::vector<Point2> profile;
    for (const Point3& q : surface) profile.push_back({q.x, q.z});
    return profile;
  };
  // Whether the section's first point lies inboard of the root point.
  const auto inboard = [&](const std::vector<Point3>& s, const Point3& q) {
    return port ? s.front().y - tol > q.y : s.front().y + tol < q.y;
  };

  // Lower rows: up each section to the root.
  std::vector<std::vector<Point3>> sections;
  if (!MatchAlong(parts, lower, le, te, port, r, sections)) return 0;
  rows.leSection = sections.front();
  rows.teSection = sections.back();
  {
    const std::vector<Point2> profile = profileOf(lower);
    const int m = static_cast<int>(lower.size());
    const bool skip = (finUp && port) || (finDown && !port);
    bool continuing = true, rootOnly = false, whollyBelow = false;
    int j = 0;
    if (nose) {
      if (!skip) rows.rows[0].assign(le.nodes.begin(), le.nodes.begin() + k);
      j = 1;
    }
    for (; j < m - (tail ? 1 : 0); ++j) {
      std::vector<Point3>& out = rows.rows[static_cast<size_t>(j)];
      if (skip) continue;
      const std::vector<Point3>& s = sections[static_cast<size_t>(j)];
      const Point3& R = lower[static_cast<size_t>(j)];
      const int last = static_cast<int>(s.size()) - 1;
      if (inboard(s, R)) {
        if (continuing || rootOnly) {
          out.push_back(s.front());
          bool ended = false;
          for (int i = 1; i <= last && !ended; ++i) {
            const Point3& q = s[static_cast<size_t>(i)];
            const double limit = i == last ? R.z
                                           : ProfileWL(profile, q.x) - 0.25 * (s[static_cast<size_t>(i + 1)].z - q.z);
            if (q.z < limit) {
              out.push_back(q);
            } else {
              out.push_back(R);
              ended = true;
            }
          }
          if (!ended) out.push_back(R);
        } else if (whollyBelow) {
          for (int i = 0; i < last && i < f - 2 && s[static_cast<size_t>(i)].z < R.z; ++i)
            out.push_back(s[static_cast<size_t>(i)]);
          out.push_back(R);
        } else {
          out = {s.front(), R};
          if (j > 0 && rows.rows[static_cast<size_t>(j - 1)].empty())
            rows.rows[static_cast<size_t>(j - 1)] = {lower[static_cast<size_t>(j - 1)]};
        }
        continuing = true;
        rootOnly = false;
      } else if (fin && (j == 0 || j == m - 1)) {
        out = s;
        continuing = true;
      } else {
        if (s.back().z - tol > R.z) {
          whollyBelow = false;
          if (continuing && j != 0) {
            out = {R};
            rootOnly = true;
          }
        } else {
          whollyBelow = true;
          out = s;
          if (continuing && j != 0 && j != m - 1) {
            out.back() = R;
            rootOnly = true;
          }
        }
        continuing = false;
      }
    }
    if (tail && !skip) rows.rows[static_cast<size_t>(m - 1)].assign(te.nodes.begin(), te.nodes.begin() + kTail);
  }

  // Upper rows: from the root up each section to its end.
  if (!MatchAlong(parts, upper, le, te, port, r, sections)) return 0;
  {
    const std::vector<Point2> profile = profileOf(upper);
    const int m = static_cast<int>(upper.size());
    const bool skip = (finUp && !port) || (finDown && port);
    const size_t h = static_cast<size_t>(rows.h);
    bool continuing = true, whollyBelow = false;
    int j = 0;
    if (nose) {
      if (!skip) rows.rows[h].assign(le.nodes.begin() + k, le.nodes.end());
      j = 1;
    }
    for (; j < m - (tail ? 1 : 0); ++j) {
      std::vector<Point3>& out = rows.rows[h + static_cast<size_t>(j)];
      if (skip) continue;
      const std::vector<Point3>& s = sections[static_cast<size_t>(j)];
      const Point3& U = upper[static_cast<size_t>(j)];
      const int last = static_cast<int>(s.size()) - 1;
      const bool within = j > 0 && j < m - 1;
      if (inboard(s, U)) {
        if (continuing) {
          out.push_back(U);
          const int from = std::max(static_cast<int>(rows.rows[static_cast<size_t>(j)].size()), 1);
          for (int i = from; i <= last; ++i) {
            const Point3& q = s[static_cast<size_t>(i)];
            const double limit = std::min(ProfileWL(profile, q.x) + 0.25 * (q.z - s[static_cast<size_t>(i - 1)].z),
                                          s.back().z);
            if (q.z >= limit) out.push_back(q);
          }
        } else if (whollyBelow) {
          out = {U, s.back()};
          if (j > 0 && rows.rows[h + static_cast<size_t>(j - 1)].size() > 0)
            rows.rows[h + static_cast<size_t>(j - 1)] = {upper[static_cast<size_t>(j - 1)]};
        } else {
          out = s;
          out.front() = U;
        }
        continuing = true;
      } else if (fin && (j == 0 || j == m - 1)) {
        out = s;
        continuing = true;
      } else {
        if (s.back().z - tol > U.z) {
          out = s;
          if (continuing && within) out.front() = U;
          whollyBelow = false;
        } else {
          if (continuing && within) out = {U};
          whollyBelow = true;
        }
        continuing = false;
      }
    }
    if (tail && !skip) rows.rows[h + static_cast<size_t>(m - 1)].assign(te.nodes.begin() + kTail, te.nodes.end());
  }
  for (size_t i = 0; i < rows.rows.size(); ++i) rows.counts[i] = static_cast<int>(rows.rows[i].size());
  return n + 1;
}

}  // namespace

namespace {

// The panel nodes of the side's oblique body section through the root point
// `p`, in the plane through the two sides' root points of the same index,
// split at p into `below` and `above` panels: below + 1 nodes ending at the
// split when above is 1, else above + 1 nodes starting at it. False after a
// message when the cut yields no nodes.
bool ObliqueNodesAt(const SectionParts& parts, const Point3& p, const Point3& starboard, const Point3& port,
                    int below, int above, bool portSide, const SectionBox& box, const Records& r,
                    CutSettings& cut, std::vector<Point3>& nodes) {
  // The plan angle of the line from the starboard to the port root point; a
  // line across the body at one FS gives the normal section.
  const double dFs = port.x - starboard.x, dBl = port.y - starboard.y;
  const double angle = dFs == 0 ? 90.0 : std::atan(dBl / dFs) * 57.29577951308;
  const PlaneSpec plane{p, AngleNotGiven, 90.0, angle};
  CSecRequest request = cut.Request();
  const ObliqueForcedPoint forced{p, below, above};
  std::vector<Point3> list1, list2;
  const int got = ObNodes(list1, list2, request, box, plane, parts, &forced);
  nodes = portSide ? list2 : list1;
  const size_t want = static_cast<size_t>(above == 1 ? below + 1 : above + 1);
  if (got < 1 || nodes.size() != want) {
    ShowMessage(StrFormat("No oblique body section at the wing root point FS %.*f", r.precision, p.x));
    return false;
  }
  return true;
}

}  // namespace

namespace {

int JunctionGrid(const SectionParts& parts, const RootCurves& curves, int side, JunctionRows& rows, Records& r,
                 CutSettings& settings) {
  const RootCurve& curve = curves[static_cast<size_t>(side)];
  const int n = curve.count(), e = curve.le;
  const Point3& te = curve.points.front();
  const Point3& le = curve.points[static_cast<size_t>(e)];
  if (!(te.x >= r.c(ConstSlot::RangeFore) && le.x <= r.c(ConstSlot::RangeAft))) return 0;
  if (r.option(OptionSlot::FlowThrough)) return FlowThroughGrid(parts, curve, side, rows, r, settings);
  const bool oblique = r.option(OptionSlot::ForcedThroughPoint) != 0;
  // Oblique sections pair each root point with the other side's point of
  // the same index.
  if (oblique && (curves[0].count() != n || curves[1].count() != n || curves[0].le != e || curves[1].le != e)) {
    ShowMessage(StrFormat("The starboard and port root curves have %d and %d points: oblique sections need "
                          "the same count on each side",
                          curves[0].count(), curves[1].count()));
    return 0;
  }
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
  settings.options[OptionSlot::StarboardOnly] = port ? 0 : 1;
  settings.options[OptionSlot::PortOnly] = port ? 1 : 0;
  if (oblique) settings.options[OptionSlot::ForcedThroughPoint] = 1;
  const int below = r.ic(IntSlot::RootPanelsLe), above = r.ic(IntSlot::RootPanelsAboveLe);
  SectionBox box{};
  if (oblique) SectionExtents(parts, r.c(ConstSlot::RangeFore), r.c(ConstSlot::RangeAft), box, 1.1);
  std::vector<Point3> nodes;
  for (int pass = 0; pass < 2; ++pass) {
    for (int j = 0; j <= e; ++j) {
      if (StopRequested()) return 0;
      const size_t at = static_cast<size_t>(pass == 0 ? e + j : e - j);
      const Point3& p = curve.points[at];
      const size_t row = static_cast<size_t>(pass == 0 ? j : rows.h + j);
      std::vector<Point3>& out = rows.rows[row];
      out.clear();
      const auto cut = [&](int lo, int hi) {
        return oblique ? ObliqueNodesAt(parts, p, curves[0].points[at], curves[1].points[at], lo, hi, port, box,
                                        r, settings, nodes)
                       : SplitNodesAt(parts, p, lo, hi, port, r, settings, nodes);
      };
      // A straight section's nodes run whole through the split; an oblique
      // cut comes back without the panel beside the root point.
      if (pass == 0) {
        if (below > 0) {
          if (!cut(below, 1)) return 0;
          out.assign(nodes.begin(), nodes.begin() + below);
        }
        out.push_back(p);
      } else {
        out.push_back(p);
        if (above == 1 && oblique) {
          // The oblique cut keeps its one-panel stretch below the point: cut
          // two panels above and keep the end.
          if (!cut(1, 2)) return 0;
          out.push_back(nodes.back());
        } else if (above > 0) {
          if (!cut(1, above)) return 0;
          out.insert(out.end(), nodes.begin() + (oblique ? 1 : 2), nodes.end());
        }
      }
      rows.counts[row] = static_cast<int>(out.size());
    }
  }
  return n + 1;
}

}  // namespace

int RootJunctionGrid(const SectionParts& parts, const RootCurves& curves, int side, JunctionRows& rows,
                     Records& r) {
  const RootCurve& curve = curves[static_cast<size_t>(side)];
  if (curve.count() < 3 || curve.le <= 0 || curve.le >= curve.count() - 1) return 0;
  CutSettings cut(r);
  // The body is read at station after station and stays as it is
  // meanwhile: its lines are made ready once.
  const ReadyParts ready(parts);
  BusyScope busy;
  const int made = JunctionGrid(ready.parts(), curves, side, rows, r, cut);
  if (cut.options[OptionSlot::TooManyWarned]) r.option(OptionSlot::TooManyWarned) = 1;
  return made;
}

}  // namespace vx
