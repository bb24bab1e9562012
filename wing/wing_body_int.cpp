#include "wing/wing_body_int.h"

#include <algorithm>
#include <cmath>

#include "formats/sd_file.h"
#include "geometry/airfoil.h"
#include "geometry/bodyint.h"
#include "geometry/cosspace.h"
#include "geometry/count_limit.h"
#include "geometry/curves.h"
#include "geometry/frames.h"
#include "geometry/plane.h"
#include "geometry/station_file.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wing/const_fraction.h"
#include "wingshape/wingsec.h"

namespace vx {
namespace {

// Points per surface of the single-FS mode's underlying curve.
constexpr int SingleFsPerSurface = 30;

// The section points of a break for the ruled method.
bool BreakSection(const WingBreak& brk, int n, int sdCount, const DirSettings& dirs, std::vector<Point3>& out) {
  if (sdCount > 0) {
    std::vector<Point2> sd;
    const int got = ReadSd(dirs.current.sd + brk.sectionFile + ".SD", sd, nullptr, nullptr, nullptr, BreakPointCount);
    if (got <= 0) {
      ShowMessage(fs::ShownName(dirs.current.sd + brk.sectionFile + ".SD") + " not found");
      return false;
    }
    out.resize(sd.size());
    PlaceSection(sd, brk, out);
    return true;
  }
  const std::span<const Point3> own(brk.points);
  if (n == SingleFsPerSurface) {
    out.assign(own.begin(), own.end());
    return true;
  }
  CosRespace(own, n, out);
  return true;
}

// The point of the surface list at station fs, or the marker.
Point3 AtStation(std::span<const Point3> surface, double fs) {
  Point3 p;
  if (surface.size() >= 2 && Interp3(surface, fs, p) == 1) return p;
  return BreakMarker();
}

bool HoldsStation(std::span<const Point3> surface, double fs) {
  if (surface.empty()) return false;
  const auto [lo, hi] = std::minmax_element(surface.begin(), surface.end(),
                                            [](const Point3& a, const Point3& b) { return a.x < b.x; });
  return fs >= lo->x && fs <= hi->x;
}

// Step 7b: the curve at the stations of the match line.
// A station within `tol` of the first point, the leading edge or the last
// point is that point, stored once.
std::vector<Point3> AtMatchLine(const std::vector<Point3>& curve, int n, std::vector<double> st, double tol) {
  std::vector<Point3> out;
  if (st.size() > 1 && st[1] > st[0]) std::reverse(st.begin(), st.end());
  const std::span<const Point3> all(curve);
  const auto first = all.first(static_cast<size_t>(n));
  const auto second = all.subspan(static_cast<size_t>(n - 1));
  const Point3& le = curve[static_cast<size_t>(n - 1)];
  size_t j = 0;
  if (!st.empty() && st[0] > curve.front().x - tol) {
    out.push_back(curve.front());
    j = 1;
  }
  for (; j < st.size(); ++j) {
    if (st[j] < le.x + tol) {
      out.push_back(le);
      break;
    }
    out.push_back(AtStation(first, st[j]));
  }
  std::reverse(st.begin(), st.end());
  for (j = 1; j < st.size(); ++j) {
    if (st[j] > curve.back().x - tol) {
      out.push_back(curve.back());
      break;
    }
    out.push_back(AtStation(second, st[j]));
  }
  return out;
}

}  // namespace

std::vector<Point3> ResampleAtStep(std::span<const Point3> points, double h, const Records& r) {
  std::vector<Point3> res;
  if (points.empty() || !(h > 0)) return {points.begin(), points.end()};
  size_t L = 0;
  for (size_t i = 1; i < points.size(); ++i)
    if (points[i].x < points[L].x) L = i;
  const double xmin = points[L].x;
  // The points a step makes along the curve are counted before the first
  // is made: a step of 1e-9 would make billions. Too many: none, after
  // the message.
  double xmaxAll = xmin;
  for (const Point3& p : points) xmaxAll = std::max(xmaxAll, p.x);
  if (const double count = 2 * StepsOver(xmaxAll - xmin, h) + 2; TooMany(count)) {
    ShowMessage(TooManyMessage("points", count));
    return {};
  }
  // A multiple of the step within Tolerance (at most a quarter step) of an
  // end of a surface is that end, which is stored anyway: no station a
  // rounding's width beside it, and none dropped that lies a step inside.
  const double tol = StepBand(r.c(ConstSlot::Tolerance), h, xmin);
  const bool one = r.option(WingBodyOption::OneSurface) != 0;
  const auto maxFs = [](std::span<const Point3> s) {
    double m = s.front().x;
    for (const Point3& p : s) m = std::max(m, p.x);
    return m;
  };
  if (!(one && !r.option(OptionSlot::FirstSurface))) {
    const auto first = points.first(L + 1);
    double top = 0;
    SnapDown(maxFs(first), h, top);
    res.push_back(points.front());
    for (int k = std::abs(points.front().x - top) <= tol ? 1 : 0;; ++k) {
      if (StopRequested()) return {};
      const double x = top - k * h;
      if (!(x > xmin + tol)) break;
      res.push_back(AtStation(first, x));
    }
    res.push_back(points[L]);
  }
  if (!(one && !r.option(OptionSlot::SecondSurface))) {
    const auto second = points.subspan(L);
    const double xmax = maxFs(second);
    double bottom = 0;
    SnapDown(xmin, h, bottom);
    bottom += h;
    for (int k = 0;; ++k) {
      if (StopRequested()) return {};
      const double x = bottom + k * h;
      if (x <= xmin + tol) continue;
      if (!(x < xmax - tol)) break;
      res.push_back(AtStation(second, x));
    }
    res.push_back(points.back());
  }
  return res;
}

int WingBodyInt(const SectionParts& given, const Wing& wing, Records& r, const DirSettings& dirs,
                const WingPrompts& prompts, const WingBodyRequest& request, std::vector<Point3>* out,
                IntersectionTarget target) {
  const int nb = wing.breakCount();
  if (nb < 2 || given.count() < 1) return 0;
  // The parts are read at station after station and stay as they are
  // meanwhile: their lines are made ready once (unless the caller has).
  const ReadyParts ready(given);
  // Esc, or the application quitting, stops the run before its next point
  // or station: nothing is drawn, listed or written.
  BusyScope busy;
  const SectionParts& parts = ready.parts();
  // 1. Extents over the body's station range.
  r.c(ConstSlot::RequestFore) = r.c(ConstSlot::RangeFore);
  r.c(ConstSlot::RequestAft) = r.c(ConstSlot::RangeAft);
  SectionBox box{};
  SectionExtents(parts, r.c(ConstSlot::RequestFore), r.c(ConstSlot::RequestAft), box, 1.0);
  const WingBreak& firstBrk = wing.breaks.front();
  const WingBreak& lastBrk = wing.breaks.back();

  // 2. Root panel.
  int k = 0;
  if (nb > 2) {
    double station;
    if (wing.spanAxis != 0)
      station = lastBrk.axis.z >= box[BoxBottomWL] ? box[BoxTopWL] : box[BoxBottomWL];
    else
      station = lastBrk.axis.y > firstBrk.axis.y ? box[BoxMaxBL] : box[BoxMinBL];
    // A body side within the band of an inner break lies at that break
    // (the Tolerance, at most a quarter of the narrower panel beside it):
    // the wing enters the body in the panel inboard of the break, on the
    // body's side, whichever side of the break a rounding put the extent.
    // The panel outboard of it only starts at the body's widest point.
    const double at = WingStation(wing, station, r.c(ConstSlot::Tolerance));
    k = FindPanel(wing, at);
    for (int b = 1; b + 1 < nb; ++b)
      if (SpanCoordinate(wing.breaks[static_cast<size_t>(b)].axis, wing.spanAxis) == at) k = b - 1;
  }
  const WingBreak& inner = wing.breaks[static_cast<size_t>(k)];
  const WingBreak& outer = wing.breaks[static_cast<size_t>(k + 1)];
  const bool curved = inner.curved != 0;

  // 3. Counts.
  const bool singleFs = request.perSurface == 1;
  const int n = singleFs ? SingleFsPerSurface : std::max(request.perSurface, 2);
  // Refused before the sections and spacings of that many points are made.
  if (TooMany(n)) {
    ShowMessage(TooManyMessage("points per surface", n));
    return 0;
  }
  int N = request.sdCount != 0 ? request.sdCount : 2 * n - 1;

  // 4. Section points of the panel's breaks (ruled method).
  std::vector<Point3> secA, secB;
  if (!curved) {
    if (!BreakSection(inner, n, request.sdCount, dirs, secA) || !BreakSection(outer, n, request.sdCount, dirs, secB))
      return 0;
    N = static_cast<int>(std::min(secA.size(), secB.size()));
  }

  // 5. Direction check.
  const double refBL = PartCentreline(parts.parts[0]);
  const bool towardPort = request.towardPort.value_or(r.option(WingBodyOption::TowardPort) != 0);
  if (towardPort && wing.spanAxis == 0 && firstBrk.axis.y >= refBL) {
    ShowMessage("Use oblique mode");
    return 0;
  }

  // 6. The points.
  std::vector<Point3> curve(static_cast<size_t>(std::max(N, 0)), BreakMarker());
  bool met = false;
  const double tol = r.c(ConstSlot::Tolerance);
  if (!curved) {
    const bool farSide = request.farSide.value_or(r.option(WingBodyOption::FarSide) != 0);
    const int selector = farSide ? FarthestFromEnd : NearestToEnd;
    const BodyBracket whole = WholeBodyBracket(parts);
    for (int i = 0; i < N; ++i) {
      if (StopRequested()) return 0;
      const Point3& a = secA[static_cast<size_t>(i)];
      const Point3& b = secB[static_cast<size_t>(i)];
      Point3 hit;
      if (LineBodyInt(parts, a, b, tol, selector, hit, &whole)) {
        curve[static_cast<size_t>(i)] = hit;
        met = true;
      } else {
        curve[static_cast<size_t>(i)] = {Interp(a.y, a.x, b.y, b.x, refBL), refBL, Interp(a.y, a.z, b.y, b.z, refBL)};
      }
    }
  } else {
    const std::vector<double> c = CosSpace(n);
    const double s0 = SpanCoordinate(inner.axis, wing.spanAxis);
    const double d = std::fabs(SpanCoordinate(outer.axis, wing.spanAxis) - s0) / 20;
    const double s1 = wing.spanAxis == -1 ? box[BoxBottomWL] - d
                      : wing.spanAxis == 1 ? box[BoxTopWL] + d
                                           : box[BoxMaxBL] + d;
    N = 2 * n - 1;
    curve.assign(static_cast<size_t>(N), BreakMarker());
    FractionLines lines(wing, s0, s1, parts, r, dirs, prompts);
    for (int i = 0; i < N; ++i) {
      if (StopRequested()) return 0;
      const double t = i < n ? c[static_cast<size_t>(n - 1 - i)] : 1.0 + c[static_cast<size_t>(i - n + 1)];
      Point3 p;
      const FractionOutcome o = lines.Line(t, p);
      if (o == FractionOutcome::TooCoarse) return 0;
      if (o == FractionOutcome::Found) {
        curve[static_cast<size_t>(i)] = p;
        met = true;
      }
    }
  }

  // 7a. Single FS: one point a surface, the marker for a surface that does
  // not reach the station.
  if (singleFs) {
    const double fs = r.c(ConstSlot::Fs);
    const std::span<const Point3> all(curve);
    const size_t le = static_cast<size_t>(N / 2);
    const auto first = all.first(le + 1), second = all.subspan(le);
    const bool inFirst = HoldsStation(first, fs), inSecond = HoldsStation(second, fs);
    if (!inFirst && !inSecond) {
      ShowMessage(StrFormat("Single FS %.*f is outside the wing root", r.precision, fs));
      return 0;
    }
    curve = {inFirst ? AtStation(first, fs) : BreakMarker(), inSecond ? AtStation(second, fs) : BreakMarker()};
  } else if (!request.stationFile.empty() && request.sdCount == 0) {
    // 7b. Match line.
    std::vector<double> st;
    const int read = ReadStations(request.stationFile, st, dirs.current.output, request.keepList);
    if (read <= 0) {
      // A refused file has been named already.
      if (read == 0)
        ShowMessage(fs::ReadFailure(request.stationFile,
                                    StrFormat("No points read from %s", fs::ShownName(request.stationFile).c_str())));
      return 0;
    }
    curve = AtMatchLine(curve, n, st, r.c(ConstSlot::Tolerance));
  }

  // 7c. One surface (the single-FS pair stays as it is).
  if (r.option(WingBodyOption::OneSurface) && !singleFs) {
    const size_t half = curve.size() / 2;
    if (r.option(OptionSlot::FirstSurface))
      curve.resize(std::min(curve.size(), half + 1));
    else if (r.option(OptionSlot::SecondSurface))
      curve.erase(curve.begin(), curve.begin() + static_cast<std::ptrdiff_t>(half));
  }
  // 7f (before the reversal, so that a reversed surface is re-spaced in its
  // natural order and then reversed).
  if (!out && r.option(WingBodyOption::FixedStep) && !singleFs) {
    const bool had = !curve.empty();
    curve = ResampleAtStep(curve, r.c(ConstSlot::Step), r);
    // An empty result from a curve that had points is a refused size
    // (said) or a stop.
    if (had && curve.empty()) return 0;
  }
  if (g_abortRequest) return 0;
  // 7d.
  if (r.option(WingBodyOption::Reversed)) std::reverse(curve.begin(), curve.end());
  const int count = static_cast<int>(curve.size());
  if (out) {
    *out = std::move(curve);
    return met ? count : 0;
  }
  if (request.finished) {
    *request.finished = std::move(curve);
    return met ? count : 0;
  }
  target.toScreen = r.request(RequestSlot::Screen) || r.request(RequestSlot::PrintScreen);
  const std::vector<Point3> curves[1] = {std::move(curve)};
  WriteIntersections(curves, target, r);
  return met ? count : 0;
}

}  // namespace vx
