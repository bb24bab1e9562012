#include "geometry/crossing.h"

#include <algorithm>
#include <cmath>

#include "geometry/conic.h"
#include "geometry/plane.h"

namespace vx {

namespace {


int SlotsOf(const SectionParts& parts, int i) {
  return parts.ThroughFrame(i) ? 2 * static_cast<int>(parts.frames[static_cast<size_t>(i)].segments.size()) : 2;
}

// A strip crossed as the straight chord between its ends.
void ChordCrossings(const Segment& seg, double value, int code, std::vector<double>& out) {
  const Point2& f = seg.foreEnd;
  const Point2& e = seg.aftEnd;
  if (code == CrossAtBL) {
    if (f.x == e.x) {
      if (value == f.x) {
        out.push_back(f.y);
        out.push_back(e.y);
      }
    } else if (Between(value, f.x, e.x)) {
      out.push_back(Interp(f.x, f.y, e.x, e.y, value));
    }
  } else {
    if (f.y == e.y) {
      if (value == f.y) {
        out.push_back(f.x);
        out.push_back(e.x);
      }
    } else if (Between(value, f.y, e.y)) {
      out.push_back(Interp(f.y, f.x, e.y, e.x, value));
    }
  }
}

// A strip crossed as its conic with the query line p1-p2.
void ConicCrossings(const Segment& seg, Point2 p1, Point2 p2, int code, std::vector<double>& out) {
  Point2 hits[2];
  // A BL query line is vertical: cross it turned a quarter about the fore end.
  const int n = SegmentLineCross(seg, p1, p2, code == CrossAtBL, seg.foreEnd, hits);
  for (int i = 0; i < n; ++i) {
    if (hits[i].x == NoHit || hits[i].y == NoHit) continue;
    out.push_back(code == CrossAtBL ? hits[i].y : hits[i].x);
  }
}

}  // namespace

int BottomPartCrossings(std::span<const double> v, bool starboard, bool port, double value, int code,
                        std::vector<double>& out) {
  if (v.size() < 7) return 0;
  const double POS = v[6];
  int n = 0;
  if (code == CrossAtWL) {
    const double bl = ConicValueAt(v, value, 2);
    if (bl == NoHit) return 0;
    if (starboard) {
      out.push_back(bl);
      ++n;
    }
    if (port) {
      out.push_back(2.0 * POS - bl);
      ++n;
    }
    return n;
  }
  if ((value <= POS && port) || (value >= POS && starboard)) {
    for (int half = 0; half < 2; ++half) {
      const double wl = ConicHeightAt(v, value, half);
      if (wl != NoHit) {
        out.push_back(wl);
        ++n;
      }
    }
  }
  return n;
}

int StripsPartCrossings(const CSecFrame& frame, bool starboard, bool port, bool symmetric, double value,
                        int code, std::vector<double>& out) {
  if (frame.segments.empty()) return 0;
  const size_t start = out.size();
  const double c = frame.segments.front().foreEnd.x;
  if (code == CrossAtBL && symmetric && value == c) {
    out.push_back(frame.segments.front().foreEnd.y);
    out.push_back(frame.segments.back().aftEnd.y);
    return 2;
  }
  SectionBox box;
  StripsFrameBox(frame, symmetric, box);
  Point2 p1, p2;
  if (code == CrossAtBL) {
    if (symmetric && ((value > c && !starboard) || (value < c && !port))) return 0;
    if (value < box[BoxMinBL] || value > box[BoxMaxBL]) return 0;
    if (symmetric && value < c) value = 2 * c - value;
    p1 = {value, box[BoxBottomWL]};
    p2 = {value, box[BoxTopWL]};
  } else {
    if (value < box[BoxBottomWL] || value > box[BoxTopWL]) return 0;
    p1 = {box[BoxMinBL], value};
    p2 = {box[BoxMaxBL], value};
  }
  for (const Segment& seg : frame.segments) {
    const bool flat = seg.foreEnd.y == seg.aftEnd.y && seg.corner.y == seg.foreEnd.y;
    if (seg.k == 0 || seg.k == 0.5 || flat)
      ChordCrossings(seg, value, code, out);
    else
      ConicCrossings(seg, p1, p2, code, out);
  }
  if (code == CrossAtWL && symmetric) {
    // The frame is the starboard half: its buttlines count for the starboard
    // side, their mirrors for the port side; the centreline for either.
    std::vector<double> found(out.begin() + static_cast<long>(start), out.end());
    out.resize(start);
    for (double v : found)
      if (v == c ? (starboard || port) : starboard) out.push_back(v);
    if (port)
      for (double v : found)
        if (v != c) out.push_back(2 * c - v);
  }
  return static_cast<int>(out.size() - start);
}

int CollectCrossings(const SectionParts& parts, double value, int code, std::vector<double>& out) {
  out.clear();
  std::vector<double> work;
  for (int i = 0; i < parts.count(); ++i) {
    const StationValues& v = parts.values[static_cast<size_t>(i)];
    if (!parts.HasSection(i)) continue;
    const bool starboard = parts.UsesStarboard(i), port = parts.UsesPort(i);
    work.clear();
    if (parts.ThroughFrame(i))
      StripsPartCrossings(parts.frames[static_cast<size_t>(i)], starboard, port, parts.Symmetric(i), value,
                          code, work);
    else if (parts.parts[static_cast<size_t>(i)].kind == BodyKind::Bottom)
      BottomPartCrossings(v, starboard, port, value, code, work);
    const size_t keep = std::min(work.size(), static_cast<size_t>(SlotsOf(parts, i)));
    out.insert(out.end(), work.begin(), work.begin() + static_cast<long>(keep));
  }
  return static_cast<int>(out.size());
}

double SelectCrossing(std::span<const double> values, double value, int code, const CrossingQuery& q) {
  if (values.empty()) return NoHit;
  auto smallest = [&] { return *std::min_element(values.begin(), values.end()); };
  auto largest = [&] { return *std::max_element(values.begin(), values.end()); };
  switch (q.mode) {
    case 0:
    case 3:
      return smallest();
    case 1:
    case 2:
      return largest();
    case 4:
    case 6: {
      const double ref = code == CrossAtBL ? q.refWL : q.refBL;
      double best = values[0];
      for (double v : values)
        if (std::abs(v - ref) < std::abs(best - ref)) best = v;
      return best;
    }
    case 7:
      return q.refBL == 1.0 ? smallest() : largest();
    case 8:
      return q.refBL == -1.0 ? smallest() : largest();
    case 9:
    case 10: {
      double best = values[0], bestAngle = 0;
      bool first = true;
      for (double v : values) {
        const double bl = code == CrossAtBL ? value : v;
        const double wl = code == CrossAtBL ? v : value;
        const double a = DirAngle(bl - q.refBL, wl - q.refWL) - q.refAngle;
        if (first || (q.mode == 9 ? a < bestAngle : a > bestAngle)) {
          best = v;
          bestAngle = a;
          first = false;
        }
      }
      return best;
    }
    default:
      return values[0];
  }
}

double SectionCrossing(const SectionParts& parts, double value, int code, const CrossingQuery& query) {
  std::vector<double> found;
  const int n = CollectCrossings(parts, value, code, found);
  if (n == 0) return NoHit;
  if (n == 1) return found[0];
  return SelectCrossing(found, value, code, query);
}

}  // namespace vx
