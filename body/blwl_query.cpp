#include "body/blwl_query.h"

#include <algorithm>
#include <cmath>

#include "geometry/crossing.h"
#include "geometry/frames.h"

namespace vx {
namespace {

// Below this a width or a step counts as none.
constexpr double kTiny = 0.0001;

double Cross(const SectionParts& parts, double value, int code, int mode) {
  CrossingQuery q;
  q.mode = mode;
  return SectionCrossing(parts, value, code, q);
}

// The extents of the section last built; false when no part has one.
bool Extents(DataSet& set, SectionBox& box) {
  const SectionParts parts = PartsOf(set);
  bool any = false;
  for (int i = 0; i < parts.count(); ++i) {
    const Body& part = parts.parts[static_cast<size_t>(i)];
    const StationValues& v = parts.values[static_cast<size_t>(i)];
    if (v.empty() || v[0] == NoHit) continue;
    if (part.kind != BodyKind::Strips && (part.kind != BodyKind::Bottom || v.size() < 7)) continue;
    SectionBox b;
    if (part.kind == BodyKind::Strips)
      StripsFrameBox(parts.frames[static_cast<size_t>(i)], parts.Symmetric(i), b);
    else
      BottomFrameBox(v, b);
    for (int k : {BoxMinBL, BoxBottomWL})
      if (!any || b[k] < box[k]) box[k] = b[k];
    for (int k : {BoxMaxBL, BoxTopWL})
      if (!any || b[k] > box[k]) box[k] = b[k];
    any = true;
  }
  return any;
}

// A value that misses the section beyond its extreme (lo to hi) by no
// more than the Tolerance (or a rounding) is that extreme, where the line
// touches the section or lies in its face: `value` becomes it.
void SnapToExtreme(double& value, double lo, double hi, double tolerance) {
  const double band = std::max(tolerance, 1e-9 * (1 + std::fabs(value)));
  if (value > hi && value - hi <= band) value = hi;
  if (value < lo && lo - value <= band) value = lo;
}

// Top and bottom WL of the section last built; false when no part has one.
bool TopBottom(DataSet& set, double& top, double& bottom) {
  SectionBox box{};
  if (!Extents(set, box)) return false;
  top = box[BoxTopWL];
  bottom = box[BoxBottomWL];
  return true;
}

// Slope over two evaluations; 0 when both were taken at the same station.
double Difference(double aft, double fore, double aftAt, double foreAt) {
  const double d = aftAt - foreAt;
  return d == 0 ? 0.0 : (aft - fore) / d;
}

}  // namespace

int BuildQuerySection(DataSet& set, double fs) {
  int with = 0;
  for (int k = 0; k < set.BodyCount; ++k) {
    const Body& part = set.parts[static_cast<size_t>(k)];
    StationValues& values = set.values[static_cast<size_t>(k)];
    CSecFrame& frame = set.frames[static_cast<size_t>(k)];
    const int found = GetStationValues(part, fs, values);
    // Without values Restring only marks the frame as having no section.
    const int r = Restring(values, part.lineCount(), part.kind, frame);
    if (found > 0) {
      if (r < 1) return -1;
      ++with;
    }
  }
  return with > 0 ? 1 : 0;
}

int BlWlSlopes(DataSet& set, const Point3& p, const Records& records, SlopeTriple& out) {
  const double h0 = records.c(ConstSlot::Increment) / 100.0;
  const double fs = p.x, bl = p.y, wl = p.z;
  if (BuildQuerySection(set, fs) != 1) return 0;
  SectionParts parts = PartsOf(set);

  double boxTop = wl, boxBottom = wl;
  TopBottom(set, boxTop, boxBottom);
  // Which crossing p is: upper or lower on its BL, larger- or smaller-BL
  // side on its WL.
  const double top = Cross(parts, bl, CrossAtBL, 1), bottom = Cross(parts, bl, CrossAtBL, 0);
  const double t = top == NoHit ? boxTop : top, b = bottom == NoHit ? boxBottom : bottom;
  const bool upper = std::fabs(t - wl) <= std::fabs(b - wl);
  const double small = Cross(parts, wl, CrossAtWL, 3), large = Cross(parts, wl, CrossAtWL, 2);
  const bool haveWidth = small != NoHit && large != NoHit;
  const bool largeSide = haveWidth ? std::fabs(small - bl) > std::fabs(large - bl) : large != NoHit;
  const bool noWidth = !haveWidth || std::fabs(large - small) < kTiny;
  const int sideMode = largeSide ? 2 : 3;

  // YZ plane: the BL on p's side a little above and below p. Where the
  // section ends within the step, the step shrinks to 3/4 of the way to
  // its top or bottom. The WL span is the sum of the steps actually taken.
  {
    const double room = 0.75 * std::fabs((upper ? boxTop : boxBottom) - wl);
    double steps[2] = {h0, h0}, bls[2] = {0, 0};
    bool flat = false;
    for (int s = 0; s < 2 && !flat; ++s) {
      const double sign = s == 0 ? 1.0 : -1.0;
      double v = Cross(parts, wl + sign * steps[s], CrossAtWL, sideMode);
      if (v == NoHit) {
        if (room < kTiny) {
          flat = true;
          break;
        }
        steps[s] = room;
        v = Cross(parts, wl + sign * room, CrossAtWL, sideMode);
        if (v == NoHit) {
          flat = true;
          break;
        }
      }
      bls[s] = v;
    }
    if (flat)
      out.yz = 0;
    else if (bls[0] == bls[1])
      out.yz = VerticalSlope;
    else
      out.yz = (steps[0] + steps[1]) / (bls[0] - bls[1]);
  }

  // XZ and XY planes: the crossing on p's side a little aft and fore of p.
  // Each coordinate keeps the station it was taken at (p's own FS where it
  // stands in for a missing value), and the difference is over those.
  double wlv[2], blv[2], wlAt[2], blAt[2];
  for (int s = 0; s < 2; ++s) {
    const double sign = s == 0 ? 1.0 : -1.0;
    double station = fs + sign * h0;
    int built = BuildQuerySection(set, station);
    if (built < 0) return 0;
    bool atP = false;
    if (built == 0) {
      const double end = records.c(s == 0 ? ConstSlot::RangeAft : ConstSlot::RangeFore);
      const bool beyond = s == 0 ? station > end : station < end;
      if (beyond && fs != end) {
        station = fs + 0.75 * (end - fs);
        built = BuildQuerySection(set, station);
        if (built < 0) return 0;
      }
      atP = built == 0;
    }
    wlv[s] = wl, blv[s] = bl, wlAt[s] = fs, blAt[s] = fs;
    if (atP) continue;
    parts = PartsOf(set);
    if (noWidth) {
      double tt = wl, bb = wl;
      if (TopBottom(set, tt, bb)) {
        wlv[s] = upper ? tt : bb;
        wlAt[s] = station;
      }
      continue;
    }
    const double w = Cross(parts, bl, CrossAtBL, upper ? 1 : 0);
    const double v = Cross(parts, wl, CrossAtWL, sideMode);
    if (w != NoHit) wlv[s] = w, wlAt[s] = station;
    if (v != NoHit) blv[s] = v, blAt[s] = station;
  }
  out.xz = Difference(wlv[0], wlv[1], wlAt[0], wlAt[1]);
  out.xy = Difference(blv[0], blv[1], blAt[0], blAt[1]);
  return 1;
}

BlWlStatus BlWlQuery(DataSet& set, const Records& records, double fs, double bl, double wl, int code,
                     BlWlResult& out) {
  out = BlWlResult{};
  if (code != BlWlGivenWl && code != BlWlGivenBl) return BlWlStatus::NoResult;
  const int built = BuildQuerySection(set, fs);
  if (built < 0) return BlWlStatus::Failed;
  if (built == 0) return BlWlStatus::NoResult;
  const SectionParts parts = PartsOf(set);
  // A line that misses the section by no more than the Tolerance lies in
  // its face or touches it: the line at the extreme.
  if (SectionBox box; Extents(set, box)) {
    if (code == BlWlGivenWl)
      SnapToExtreme(wl, box[BoxBottomWL], box[BoxTopWL], records.c(ConstSlot::Tolerance));
    else
      SnapToExtreme(bl, box[BoxMinBL], box[BoxMaxBL], records.c(ConstSlot::Tolerance));
  }
  if (code == BlWlGivenWl) {
    out.aBl = Cross(parts, wl, CrossAtWL, 3);
    out.bBl = Cross(parts, wl, CrossAtWL, 2);
    out.aWl = out.bWl = wl;
  } else {
    out.bWl = Cross(parts, bl, CrossAtBL, 1);
    out.aWl = Cross(parts, bl, CrossAtBL, 0);
    out.aBl = out.bBl = bl;
  }
  if (out.aBl == NoHit || out.bBl == NoHit || out.aWl == NoHit || out.bWl == NoHit) {
    out = BlWlResult{};
    return BlWlStatus::NoResult;
  }
  const Point3 first = code == BlWlGivenBl ? Point3{fs, bl, out.aWl} : Point3{fs, out.bBl, wl};
  const Point3 second = code == BlWlGivenBl ? Point3{fs, bl, out.bWl} : Point3{fs, out.aBl, wl};
  out.firstOk = BlWlSlopes(set, first, records, out.first) == 1;
  out.secondOk = BlWlSlopes(set, second, records, out.second) == 1;
  return BlWlStatus::Result;
}

void StoreBlWlResult(Records& records, double fs, const BlWlResult& r) {
  records.c(ConstSlot::BlWlABl) = r.aBl;
  records.c(ConstSlot::BlWlBBl) = r.bBl;
  records.c(ConstSlot::BlWlBWl) = r.bWl;
  records.c(ConstSlot::BlWlAWl) = r.aWl;
  records.c(ConstSlot::Fs) = fs;
}

}  // namespace vx
