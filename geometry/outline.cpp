#include "geometry/outline.h"

#include <algorithm>
#include <cmath>

#include "geometry/crossing.h"
#include "geometry/holdbuf.h"
#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "platform/messages.h"

namespace vx {

namespace {

constexpr double kDegrees = 57.29577951308;
constexpr int kSearchSteps = 100;

// Where the points of one side of the outline go when they are not put
// straight into its list.
struct Side {
  std::vector<Point3>* list = nullptr;
  std::FILE* holder = nullptr;  // HoldMode 1
  bool failed = false;
};

double CentreOf(const SectionParts& parts, int i, bool top) {
  const Body& part = parts.parts[static_cast<size_t>(i)];
  const CSecFrame& frame = parts.frames[static_cast<size_t>(i)];
  if (part.kind == BodyKind::Strips && !frame.segments.empty())
    return top ? frame.segments.back().aftEnd.x : frame.segments.front().foreEnd.x;
  const StationValues& v = parts.values[static_cast<size_t>(i)];
  return v.size() >= 7 ? v[6] : 0.0;
}

// The BL about which a symmetric set is mirrored: the fore value of the
// first part's centreline (line 0 of a Strips part, POS otherwise).
double SetCentre(const SectionParts& parts) {
  if (parts.count() == 0) return 0;
  const Body& part = parts.parts[0];
  const size_t line = part.kind == BodyKind::Strips ? 0 : 6;
  if (line >= part.lines.size() || part.lines[line].segments.empty()) return 0;
  return part.lines[line].segments.front().foreEnd.y;
}

// A point of the side, turned back out of the tracing axes when the
// section is traced turned, into the side's holder or list.
void Place(Side& side, double fs, double y, double z, bool turned, double angle) {
  Point3 out{fs, y, z};
  if (turned) RotatePtsYZ(std::span<const Point3>(&out, 1), std::span<Point3>(&out, 1), {0, 0}, -angle);
  if (side.holder) {
    if (!WriteHoldRecords(side.holder, &out, 1)) side.failed = true;
  } else {
    side.list->push_back(out);
  }
}

}  // namespace

void BottomFrameRing(std::span<const double> v, CSecFrame& frame) {
  const double BW = v[0], WW = v[1], TW = v[2], MB = v[3], BK = v[4], TK = v[5], POS = v[6];
  frame.segments = {ConicSegment({POS, BW}, {POS + MB, BW}, {POS + MB, WW}, BK),
                    ConicSegment({POS + MB, WW}, {POS + MB, TW}, {POS, TW}, TK),
                    ConicSegment({POS, TW}, {POS - MB, TW}, {POS - MB, WW}, TK),
                    ConicSegment({POS - MB, WW}, {POS - MB, BW}, {POS, BW}, BK)};
  frame.stripCount = 4;
}

void TurnFrame(CSecFrame& frame, double angle) {
  const Point2 origin{0, 0};
  for (Segment& s : frame.segments) {
    Point2 p[3] = {s.foreEnd, s.corner, s.aftEnd};
    const bool cornerDefined = s.corner.x != NoVal && s.corner.y != NoVal;
    RotatePts(p, p, origin, angle);
    s.foreEnd = p[0];
    if (cornerDefined) s.corner = p[1];
    s.aftEnd = p[2];
  }
}

int MultiPartOutline(const SectionParts& given, double fs, std::vector<Point3>& starboard,
                     std::vector<Point3>& port, const OutlineSettings& st, SectionBox& box, int topPart,
                     int bottomPart, long* heldStarboard) {
  const double inc = st.increment;
  if (!(inc > 0)) return 0;
  const bool hold = HoldMode == 1;
  fs::File holder2;
  std::string holder2Name;
  if (hold) {
    holder2Name = HolderOne() ? fs::UniqueTempFile("hold2") : std::string();
    if (!holder2Name.empty()) holder2 = fs::Open(holder2Name, "wb");
    if (!holder2) {
      if (!holder2Name.empty()) fs::Remove(holder2Name);
      AskOkCancel("Unable to open holder2");
      return 0;
    }
  }
  // Holder 2 goes with this call however it ends.
  struct Cleanup {
    std::string name;
    ~Cleanup() {
      if (!name.empty()) fs::Remove(name);
    }
  } cleanup{holder2Name};

  SectionParts parts = given;
  const bool turned = st.turned || st.bayAngle != 0;
  const double angle = turned ? st.bayAngle / kDegrees : 0.0;
  std::vector<CSecFrame> saved;
  Point3 start{fs, 0, 0}, topPoint{fs, 0, 0};
  if (turned) {
    saved.assign(parts.frames.begin(), parts.frames.end());
    for (int i = 0; i < parts.count(); ++i) {
      CSecFrame& f = parts.frames[static_cast<size_t>(i)];
      const StationValues& v = parts.values[static_cast<size_t>(i)];
      if (parts.parts[static_cast<size_t>(i)].kind != BodyKind::Strips && v.size() >= 7 && v[0] != NoHit)
        BottomFrameRing(v, f);
      TurnFrame(f, angle);
    }
    parts.viaFrames = true;  // every part through its turned frame
    parts.ignoreSymmetry = true;
  }
  // Whatever happens below, the frames go back as they were.
  struct Restore {
    SectionParts& p;
    std::vector<CSecFrame>& saved;
    ~Restore() {
      for (size_t i = 0; i < saved.size(); ++i) p.frames[i] = std::move(saved[i]);
    }
  } restore{parts, saved};
  // Every probe of this section goes through the prepared strips. The
  // probe is kept from section to section (its storage only): cutting many
  // stations allocates nothing per station.
  thread_local SectionProbe probe;
  probe.Load(parts);

  if (turned) {
    double lo = 0, hi = 0;
    bool any = false;
    for (int i = 0; i < parts.count(); ++i) {
      if (!parts.HasSection(i)) continue;
      for (const Segment& s : parts.frames[static_cast<size_t>(i)].segments)
        for (const Point2& p : {s.foreEnd, s.corner, s.aftEnd}) {
          if (p.y == NoVal || p.x == NoVal) continue;
          lo = any ? std::min(lo, p.y) : p.y;
          hi = any ? std::max(hi, p.y) : p.y;
          any = true;
        }
    }
    // The lowest (or highest) point of the section: the first waterline
    // with a crossing, then a buttline scan across it.
    auto extreme = [&](bool upwards, Point3& found) {
      for (int step = 0; step < kSearchSteps; ++step) {
        const double wl = upwards ? lo + step * inc : hi - step * inc;
        CrossingQuery q;
        q.mode = 2;
        const double large = probe.Crossing(wl, CrossAtWL, q);
        if (large == NoHit) continue;
        q.mode = 3;
        const double small = probe.Crossing(wl, CrossAtWL, q);
        found = {fs, large, wl};
        const double d = (large - small) / 10;
        q.mode = upwards ? 0 : 1;
        for (int k = 0; d > 0 && k <= 10; ++k) {
          const double bl = small + k * d;
          const double w = probe.Crossing(bl, CrossAtBL, q);
          if (w != NoHit && (upwards ? w < found.z : w > found.z)) found = {fs, bl, w};
        }
        return true;
      }
      return false;
    };
    if (!any || !extreme(true, start) || !extreme(false, topPoint)) {
      AskOkCancel("Increment too large or point section");
      return 0;
    }
    box[BoxBottomWL] = start.z;
    box[BoxTopWL] = topPoint.z;
  } else {
    if (bottomPart < 0 || topPart < 0) return 0;
    start = {fs, CentreOf(parts, bottomPart, false), box[BoxBottomWL]};
    topPoint = {fs, CentreOf(parts, topPart, true), box[BoxTopWL]};
  }

  // The probe puts the points straight into the lists when the section is
  // traced in its own axes and kept in the lists; otherwise each goes
  // through Place, into the side's holder or turned back into its list.
  struct Placer final : SectionProbe::TraceSink {
    Side* sides;
    double fs, angle;
    bool turned;
    void Put(int s, double y, double z) override { Place(sides[s], fs, y, z, turned, angle); }
  };
  Side sides[2];
  sides[0].list = &starboard;
  sides[1].list = &port;
  if (hold) {
    sides[0].holder = HolderOne();
    sides[1].holder = holder2.get();
  }
  starboard.clear();
  port.clear();
  Placer placer;
  placer.sides = sides;
  placer.fs = fs;
  placer.angle = angle;
  placer.turned = turned;
  SectionProbe::TraceRun run;
  run.fs = fs;
  run.inc = inc;
  run.bottom = box[BoxBottomWL];
  run.top = box[BoxTopWL];
  run.startY = start.y;
  run.topY = topPoint.y;
  run.capacity = std::max(st.capacity, 1);
  run.mirrored = parts.SetSymmetric();
  run.centre = SetCentre(parts);
  run.touch = st.tolerance;
  SectionProbe::TracedSide traced[2];
  traced[0].list = &starboard;
  traced[1].list = &port;
  probe.Trace(run, traced, turned || hold ? &placer : nullptr);
  if (hold) {
    holder2.reset();
    long written = -1;
    if (fs::File in = fs::Open(holder2Name, "rb")) written = ReverseHoldFile(in.get(), HolderOne());
    if (written < 0 || sides[0].failed || sides[1].failed) return 0;
    if (heldStarboard) *heldStarboard = traced[0].count;
  }
  return 1;
}

}  // namespace vx
