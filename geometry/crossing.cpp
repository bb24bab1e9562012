#include "geometry/crossing.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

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

// A strip crossed as its conic with the query line p1-p2: read off the
// curve where the strip is a graph over the given axis, else solved.
void ConicCrossings(const Segment& seg, Point2 p1, Point2 p2, int code, std::vector<double>& out) {
  double at;
  if (ConicGraphAt(ConicGraphOf(seg, code == CrossAtBL ? 0 : 1), code == CrossAtBL ? p1.x : p1.y, at)) {
    out.push_back(at);
    return;
  }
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
    if (seg.k == 0 || seg.k == 0.5 || flat) {
      ChordCrossings(seg, value, code, out);
      continue;
    }
    // Whether a point lies on the query line, within a rounding.
    const auto onLine = [&](const Point2& q) {
      const double along = code == CrossAtBL ? q.x : q.y;
      return std::fabs(along - value) <= 1e-9 * (1 + std::fabs(along) + std::fabs(value));
    };
    const auto across = [&](const Point2& q) { return code == CrossAtBL ? q.y : q.x; };
    // A line along the strip's end tangent (the top or the side of a round
    // body: the end and the corner on the line) touches the strip at that
    // end alone. Solved, the touch would be a crossing pair the square root
    // of a rounding apart, or none.
    if (onLine(seg.corner) && (onLine(seg.foreEnd) || onLine(seg.aftEnd))) {
      out.push_back(across(onLine(seg.foreEnd) ? seg.foreEnd : seg.aftEnd));
      continue;
    }
    const size_t before = out.size();
    ConicCrossings(seg, p1, p2, code, out);
    // A line through one of the strip's ends meets it there, also where the
    // solved crossing falls a rounding outside the strip.
    if (out.size() == before)
      for (const Point2& e : {seg.foreEnd, seg.aftEnd})
        if (onLine(e)) {
          out.push_back(across(e));
          break;
        }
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

namespace {

constexpr double kQuarterTurn = 1.5707963267948966;


// A quarter turn about `pivot`, as SegmentLineCross turns a segment and the
// probe line for a buttline probe (angle of either sign).
Point2 Turned(Point2 p, const Point2& pivot, double c, double s) {
  const double dx = p.x - pivot.x, dy = p.y - pivot.y;
  return Point2{pivot.x + dx * c + dy * s, pivot.y + dy * c - dx * s};
}

// ConicRoots' test for a root of q + e (`qe`), in the order of the common
// case: |qe| < 1e-12 gives a root of 0, below that none (false), else (or
// not a number) its square root.
[[gnu::always_inline]] inline bool RootOfSum(double qe, double& root) {
  if (!(qe < 1e-12))
    root = std::sqrt(qe);
  else if (qe > -1e-12)
    root = 0;
  else
    return false;
  return true;
}

}  // namespace

void SectionProbe::PrepareConic(const Strip& st, int w) {
  st.prepared[w] = true;
  if (w == 0) {
    st.ready[0] = ConicSetup(st.seg, st.cc[0], 0) != nullptr;
  } else {
    // Turned a quarter about the fore end, as SegmentLineCross turns it.
    const double c = std::cos(kQuarterTurn), s = std::sin(kQuarterTurn);
    const Point2 f = st.seg.foreEnd;
    Segment turned = st.seg;
    turned.foreEnd = Turned(st.seg.foreEnd, f, c, s);
    turned.corner = Turned(st.seg.corner, f, c, s);
    turned.aftEnd = Turned(st.seg.aftEnd, f, c, s);
    st.ready[1] = ConicSetup(turned, st.cc[1], 0) != nullptr;
  }
  if (st.ready[w]) st.edges[w] = ConicCrossingEdges(st.cc[w]);
}

void SectionProbe::HalfReader::Prepare(const Segment& seg, int turned) {
  cc = ConicCoeffs{};
  if (!ConicSetup(seg, cc, turned)) {
    form = kNone;
    return;
  }
  Settle();
}

void SectionProbe::HalfReader::Prepare(const ConicCoeffs& prepared) {
  cc = prepared;
  Settle();
}

void SectionProbe::HalfReader::Settle() {
  form = cc.kind == kConicRoot ? kRoot : cc.kind == kConicQuotient ? kQuotient : kOther;
  from = std::min(0.0, cc.chord.x);
  to = std::max(0.0, cc.chord.x);
  end = cc.turned ? cc.origin.y - cc.chord.y : cc.origin.y + cc.chord.y;
  rootSign = cc.branch == 0 ? 1.0 : -1.0;
  valueSign = cc.turned ? -1.0 : 1.0;
}

// As ConicY (its roots as ConicRoots finds them), read by the form settled
// in Prepare. ConicRoots itself is not called, so that the quotient form,
// which only asks whether there is a root, takes no square root; sharing
// it cost the single-part sections 3% of their instructions.
[[gnu::always_inline]] inline double SectionProbe::HalfReader::At(double X) const {
  if (form > kQuotient) return form == kNone ? NoHit : ConicY(cc, X);
  const double ov = cc.origin.y;
  const double u = X - cc.origin.x;
  // from and to are 0 and the chord's end: a u not strictly between them
  // is an end, or outside.
  if (!(u > from && u < to)) {
    if (u == 0) return ov;
    if (u == cc.chord.x) return end;
    return NoHit;
  }
  const double q = cc.d * u + cc.c * u * u;
  double v;
  if (form == kRoot) {
    double root;
    if (!RootOfSum(q + cc.e, root)) return ov;
    // centre + root or centre - root, by the branch (negation is exact).
    v = (cc.b + cc.a * u) + rootSign * root;
  } else {
    // The root is not wanted, only whether there is one.
    if (!(std::fabs(q + cc.e) < 1e-12) && q + cc.e < 0) return ov;
    const double centre = cc.b + cc.a * u;
    if (centre == 0) return ov;
    v = q / centre;
  }
  return ov + valueSign * v;
}

void SectionProbe::GraphReader::Settle(const ConicGraph& graph) {
  // A graph is made ready for a root or a quotient form only.
  const ConicCoeffs& cc = graph.cc;
  if (!graph.ready || (cc.kind != kConicRoot && cc.kind != kConicQuotient)) {
    *this = GraphReader{};
    return;
  }
  lo = graph.lo;
  hi = graph.hi;
  ox = cc.origin.x;
  oy = cc.origin.y;
  cx = cc.chord.x;
  cy = cc.chord.y;
  a = cc.a;
  b = cc.b;
  c = cc.c;
  d = cc.d;
  e = cc.e;
  root = cc.kind == kConicRoot;
  rootSign = cc.branch == 0 ? 1.0 : -1.0;
  valueSign = cc.turned ? -1.0 : 1.0;
}

// As ConicGraphAt, with ConicRoots' test for a root in the order of the
// common case (RootOfSum, as HalfReader::At); a value taken off is the
// negated value added, which is exact.
[[gnu::always_inline]] inline bool SectionProbe::GraphReader::At(double at, double& value) const {
  if (!(at >= lo && at <= hi)) return false;
  const double u = at - ox;
  double v;
  if (u == 0) {
    v = 0;
  } else if (u == cx) {
    v = cy;
  } else {
    const double q = d * u + c * u * u;
    double r;
    if (!RootOfSum(q + e, r)) return false;
    const double centre = b + a * u;
    if (root) {
      v = centre + rootSign * r;
    } else {
      if (centre == 0) return false;
      v = q / centre;
    }
  }
  value = oy + valueSign * v;
  return std::isfinite(value);
}

void SectionProbe::Load(const SectionParts& parts) {
  march_.clear();
  marchStrips_.clear();
  marchFrom_ = -HUGE_VAL;
  marchTo_ = HUGE_VAL;
  list_.clear();
  strips_.clear();
  all_.clear();
  allStrips_.clear();
  bandReady_ = false;
  band_.clear();
  bandStrips_.clear();
  bandReach_.clear();
  // Room for every part and strip at once: a strip carries its segment,
  // which is not moved cheaply, and the lists below point into them.
  size_t strips = 0;
  for (int i = 0; i < parts.count(); ++i)
    if (parts.ThroughFrame(i)) strips += parts.frames[static_cast<size_t>(i)].segments.size();
  list_.reserve(static_cast<size_t>(std::max(parts.count(), 0)));
  strips_.reserve(strips);
  allStrips_.reserve(strips);
  for (int i = 0; i < parts.count(); ++i) {
    if (!parts.HasSection(i)) continue;
    // Made in place (the room is reserved above): a part is large.
    Part& part = list_.emplace_back();
    part.index = i;
    part.frame = parts.ThroughFrame(i);
    part.starboard = parts.UsesStarboard(i);
    part.port = parts.UsesPort(i);
    part.symmetric = parts.Symmetric(i);
    part.slots = SlotsOf(parts, i);
    const StationValues& v = parts.values[static_cast<size_t>(i)];
    part.bottom = !part.frame && parts.parts[static_cast<size_t>(i)].kind == BodyKind::Bottom;
    if (part.bottom && v.size() >= 7) {
      for (int h = 0; h < 2; ++h) {
        Segment s;
        LoadSegFrame(v, 0, h, s);
        part.half[0][h].Prepare(s, 0);
        part.halfByWL[h] = ConicGraphOf(s, 1);
        // The graph's conic, when it could be made, is the half's by WL.
        if (part.halfByWL[h].ready)
          part.half[1][h].Prepare(part.halfByWL[h].cc);
        else
          part.half[1][h].Prepare(s, 1);
      }
      part.valued = true;
      part.reached = !(v[0] == NoHit);
      part.BW = v[0];
      part.WW = v[1];
      part.TW = v[2];
      part.MB = v[3];
      part.POS = v[6];
      part.K[0] = v[4];
      part.K[1] = v[5];
      const double BW = v[0], WW = v[1], TW = v[2], MB = v[3], POS = v[6];
      for (int h = 0; h < 2; ++h) {
        // A half's crossing lies between its ends' WL (BW or TW, and WW).
        const double end = h == 0 ? BW : TW;
        const double margin = 1e-9 * (1 + std::fabs(end) + std::fabs(WW));
        part.halfLo[h] = std::min(end, WW) - margin;
        part.halfHi[h] = std::max(end, WW) + margin;
      }
      const double wlMargin = 1e-9 * (1 + std::fabs(BW) + std::fabs(WW) + std::fabs(TW));
      part.reachLo = std::min({BW, WW, TW}) - wlMargin;
      part.reachHi = std::max({BW, WW, TW}) + wlMargin;
      const double margin = 1e-9 * (1 + std::fabs(POS) + std::fabs(MB));
      part.spanLo = POS - std::fabs(MB) - margin;
      part.spanHi = POS + std::fabs(MB) + margin;
    }
    if (part.frame) {
      const CSecFrame& frame = parts.frames[static_cast<size_t>(i)];
      if (!frame.segments.empty()) StripsFrameBox(frame, part.symmetric, part.box);
      part.first = strips_.size();
      for (const Segment& seg : frame.segments) {
        Strip& st = strips_.emplace_back();
        st.seg = ConicSegment(seg.foreEnd, seg.corner, seg.aftEnd, seg.k);
        const bool flat = seg.foreEnd.y == seg.aftEnd.y && seg.corner.y == seg.foreEnd.y;
        st.chord = seg.k == 0 || seg.k == 0.5 || flat;
        // Crossings of the conic lie in the box of its ends, its corner and
        // the corner mirrored through the chord's middle; widened a little
        // for the rounding of the quarter turn.
        const Point2& f = seg.foreEnd;
        const Point2& t = seg.corner;
        const Point2& e = seg.aftEnd;
        const Point2 m{f.x + e.x - t.x, f.y + e.y - t.y};
        st.minBL = std::min({f.x, t.x, e.x, m.x});
        st.maxBL = std::max({f.x, t.x, e.x, m.x});
        st.minWL = std::min({f.y, t.y, e.y, m.y});
        st.maxWL = std::max({f.y, t.y, e.y, m.y});
        const double margin = 1e-9 * (1 + std::max(st.maxBL - st.minBL, st.maxWL - st.minWL) +
                                      std::max(std::abs(st.minBL), std::abs(st.maxBL)) +
                                      std::max(std::abs(st.minWL), std::abs(st.maxWL)));
        st.minBL -= margin;
        st.maxBL += margin;
        st.minWL -= margin;
        st.maxWL += margin;
        if (!st.chord) {
          st.graph[0] = ConicGraphOf(st.seg, 0);
          st.graph[1] = ConicGraphOf(st.seg, 1);
          st.reader[0].Settle(st.graph[0]);
          st.reader[1].Settle(st.graph[1]);
        }
      }
      part.count = strips_.size() - part.first;
    }
  }
  // Every part and strip, for buttline probes across the whole section.
  for (const Part& part : list_) {
    BandPart bp;
    bp.part = &part;
    bp.half[0] = bp.half[1] = true;
    bp.first = allStrips_.size();
    for (size_t k = 0; k < part.count; ++k) allStrips_.push_back(&strips_[part.first + k]);
    bp.count = part.count;
    if (part.frame ? part.count > 0 : part.bottom && part.valued && part.reached) all_.push_back(bp);
  }
}

template <int A, class Keep>
[[gnu::always_inline]] inline bool SectionProbe::ReadOff(const Strip& st, double value, Keep&& keep) {
  // The coordinate a probe line across axis A fixes, and the one it gives.
  auto at = [](const Point2& p) { return A == 0 ? p.x : p.y; };
  auto off = [](const Point2& p) { return A == 0 ? p.y : p.x; };
  if (value < (A == 0 ? st.minBL : st.minWL) || value > (A == 0 ? st.maxBL : st.maxWL)) return true;
  if (st.chord) {
    const Point2& f = st.seg.foreEnd;
    const Point2& e = st.seg.aftEnd;
    if (at(f) == at(e)) {
      if (value == at(f)) {
        keep(off(f));
        keep(off(e));
      }
    } else if (Between(value, at(f), at(e))) {
      keep(Interp(at(f), off(f), at(e), off(e), value));
    }
    return true;
  }
  double v;
  if (st.reader[A].At(value, v)) {
    keep(v);
    return true;
  }
  return false;
}

[[gnu::always_inline]] inline double SectionProbe::HalfAtBL(const Part& part, int h, double d) {
  const double end = h == 0 ? part.BW : part.TW;
  if (d == part.MB || end == part.WW) {
    // As ConicHeightAt: a half of K 1 has a flat side whose edge is its end.
    if (d == part.MB && part.MB != 0 && part.K[h] == 1) return end;
    return part.WW;
  }
  if (d == 0) return end;
  return part.half[0][h].At(d);
}

template <class Keep>
[[gnu::always_inline]] inline void SectionProbe::StripAtBL(const Strip& st, const SectionBox& box, double v, Keep&& keep) {
  if (ReadOff<0>(st, v, keep)) return;
  if (!st.prepared[1]) PrepareConic(st, 1);
  if (!st.ready[1]) return;
  // The part's probe line, turned a quarter about the strip's fore end.
  const double qc = std::cos(kQuarterTurn), qs = std::sin(kQuarterTurn);
  const double bc = std::cos(-kQuarterTurn), bs = std::sin(-kQuarterTurn);
  const Point2 p1{v, box[BoxBottomWL]}, p2{v, box[BoxTopWL]};
  const Point2& pivot = st.seg.foreEnd;
  Point2 hits[2];
  const int n = ConicLineCross(st.cc[1], st.edges[1], Turned(p1, pivot, qc, qs), Turned(p2, pivot, qc, qs), hits);
  for (int i = 0; i < n; ++i) {
    const Point2 hit = Turned(hits[i], pivot, bc, bs);
    if (hit.x == NoHit || hit.y == NoHit) continue;
    keep(hit.y);
  }
}

template <class Keep>
void SectionProbe::AtBL(const std::vector<BandPart>& parts, const std::vector<const Strip*>& strips,
                        double value, Keep&& keep) const {
  // Part by part, as BottomPartCrossings (with the halves' conics prepared)
  // and StripsPartCrossings (with the strips' turned conics prepared) give
  // them.
  for (const BandPart& bp : parts) {
    const Part& part = *bp.part;
    if (!part.frame) {
      if (!((value <= part.POS && part.port) || (value >= part.POS && part.starboard))) continue;
      const double d = std::fabs(value - part.POS);
      if (d > part.MB) continue;
      for (int h = 0; h < 2; ++h) {
        if (!bp.half[h]) continue;
        const double wl = HalfAtBL(part, h, d);
        if (wl != NoHit) keep(wl);
      }
      continue;
    }
    const Strip* own = strips_.data() + part.first;
    const double c = own[0].seg.foreEnd.x;
    if (part.symmetric && value == c) {
      keep(own[0].seg.foreEnd.y);
      keep(own[part.count - 1].seg.aftEnd.y);
      continue;
    }
    if (part.symmetric && ((value > c && !part.starboard) || (value < c && !part.port))) continue;
    const SectionBox& box = part.box;
    if (value < box[BoxMinBL] || value > box[BoxMaxBL]) continue;
    const double v = part.symmetric && value < c ? 2 * c - value : value;
    for (size_t k = 0; k < bp.count; ++k) StripAtBL(*strips[bp.first + k], box, v, keep);
  }
}

int SectionProbe::Collect(double value, int code, std::vector<double>& out) {
  out.clear();
  if (code == CrossAtWL) return CollectAtWL(value, out);
  // A buttline probe gives at most two crossings a strip (or a Bottom
  // part): never more than the part's slots.
  AtBL(all_, allStrips_, value, [&out](double v) { out.push_back(v); });
  return static_cast<int>(out.size());
}

[[gnu::always_inline]] inline double SectionProbe::BottomBL(const Part& part, double wl) {
  if (!part.reached || wl > part.TW || wl < part.BW) return NoHit;
  const double BW = part.BW, WW = part.WW, TW = part.TW, MB = part.MB, POS = part.POS;
  if (wl == WW) return POS + MB;
  if (wl == BW || wl == TW || MB == 0) {
    // As ConicValueAt: a half of K 1 has a flat face whose edge is at MB.
    if ((wl == BW && part.K[0] == 1) || (wl == TW && part.K[1] == 1)) return POS + MB;
    return POS;
  }
  const HalfReader* half = wl < WW ? &part.half[1][0] : &part.half[1][1];
  const double o = half->At(wl);
  return o == NoHit ? NoHit : POS + o;
}

template <class Give>
[[gnu::always_inline]] inline void SectionProbe::BottomAtWL(const Part& part, double wl, Give&& give) {
  const double bl = BottomBL(part, wl);
  if (bl == NoHit) return;
  if (part.starboard) give(bl);
  if (part.port) give(2.0 * part.POS - bl);
}

template <class Found>
void SectionProbe::StripAtWL(const Strip& st, double wl, const SectionBox& box, Found&& found) {
  if (ReadOff<1>(st, wl, found)) return;
  if (!st.prepared[0]) PrepareConic(st, 0);
  if (!st.ready[0]) return;
  // The part's probe line across its box.
  const Point2 p1{box[BoxMinBL], wl}, p2{box[BoxMaxBL], wl};
  Point2 hits[2];
  const int hitCount = ConicLineCross(st.cc[0], st.edges[0], p1, p2, hits);
  for (int i = 0; i < hitCount; ++i)
    if (hits[i].x != NoHit && hits[i].y != NoHit) found(hits[i].x);
}

template <class StripAt, class Keep>
void SectionProbe::PartAtWL(const Part& part, double wl, size_t n, StripAt&& strip, Keep&& keep) {
  // As BottomPartCrossings (with the halves' conics prepared) and
  // StripsPartCrossings (with the strips' conics prepared) give them; the
  // part gives at most its slots, the first it finds.
  const int slots = part.slots;
  int given = 0;
  auto give = [&](double v) {
    if (given < slots) {
      ++given;
      keep(v);
    }
  };
  if (!part.frame) {
    if (!part.bottom || !part.valued) return;
    BottomAtWL(part, wl, give);
    return;
  }
  if (part.count == 0) return;
  const SectionBox& box = part.box;
  if (wl < box[BoxBottomWL] || wl > box[BoxTopWL]) return;
  // A symmetric part's frame is the starboard half: its crossings are
  // gathered first, then handed on with their mirrors.
  if (part.symmetric) half_.clear();
  auto found = [&](double v) {
    if (part.symmetric)
      half_.push_back(v);
    else
      give(v);
  };
  for (size_t k = 0; k < n; ++k) StripAtWL(strip(k), wl, box, found);
  if (part.symmetric) {
    // Its buttlines count for the starboard side, their mirrors for the
    // port side; the centreline for either.
    const double c = strips_[part.first].seg.foreEnd.x;
    for (double v : half_)
      if (v == c ? (part.starboard || part.port) : part.starboard) give(v);
    if (part.port)
      for (double v : half_)
        if (v != c) give(2 * c - v);
  }
}

template <class Keep>
void SectionProbe::AtWL(double wl, Keep&& keep) {
  // Part by part, every strip of each.
  for (const Part& part : list_) {
    const Strip* strips = strips_.data() + part.first;
    PartAtWL(part, wl, part.count, [strips](size_t k) -> const Strip& { return strips[k]; }, keep);
  }
}

int SectionProbe::CollectAtWL(double wl, std::vector<double>& out) {
  AtWL(wl, [&out](double v) { out.push_back(v); });
  return static_cast<int>(out.size());
}

[[gnu::always_inline]] inline void SectionProbe::KeepOuter(bool& any, double& most, double& least, double v) {
  // The first of equal crossings is kept, as a search of Collect's list
  // from its front would keep it.
  if (!any) {
    most = least = v;
    any = true;
    return;
  }
  // As the two tests would keep them, without a branch.
  most = most < v ? v : most;
  least = v < least ? v : least;
}

bool SectionProbe::OutermostAtWL(double wl, double& largest, double& smallest) {
  bool any = false;
  AtWL(wl, [&](double v) { KeepOuter(any, largest, smallest, v); });
  return any;
}

void SectionProbe::BeginMarch() {
  // Filled at the first waterline.
  marchFrom_ = -HUGE_VAL;
  marchTo_ = HUGE_VAL;
}

void SectionProbe::FillMarch(double wl) {
  march_.clear();
  marchStrips_.clear();
  marchFrom_ = HUGE_VAL;
  marchTo_ = HUGE_VAL;
  // A strip is within reach from its lowest WL to its highest, as
  // PartAtWL tests it (a bound that is not a number bounds nothing); the
  // waterlines only rise, so one left behind never comes back.
  auto within = [&](double from, double to) {
    if (wl < from) {
      marchFrom_ = std::min(marchFrom_, from);
      return false;
    }
    if (wl > to) return false;
    if (!std::isnan(to)) marchTo_ = std::min(marchTo_, to);
    return true;
  };
  for (const Part& part : list_) {
    BandPart bp;
    bp.part = &part;
    if (!part.frame) {
      if (part.bottom && part.valued && part.reached && within(part.BW, part.TW)) march_.push_back(bp);
      continue;
    }
    bp.first = marchStrips_.size();
    for (size_t k = 0; k < part.count; ++k) {
      const Strip& st = strips_[part.first + k];
      if (within(st.minWL, st.maxWL)) marchStrips_.push_back(&st);
    }
    bp.count = marchStrips_.size() - bp.first;
    if (bp.count > 0) march_.push_back(bp);
  }
}

bool SectionProbe::OutermostAtRisingWL(double wl, double& largest, double& smallest) {
  if (!(wl < marchFrom_) || wl > marchTo_) FillMarch(wl);
  double row[1][2];
  bool any = false;
  MarchRun(&wl, 1, row, &any);
  if (any) {
    largest = row[0][0];
    smallest = row[0][1];
  }
  return any;
}

void SectionProbe::MarchRun(const double* wls, int n, double (*rows)[2], bool* any) {
  // Part by part and strip by strip, each read at every waterline of the
  // run before the next, so that the waterlines' square roots follow one
  // another without waiting on the decisions between them. Each waterline
  // is handed its crossings in Collect's order.
  bool inBox[kAhead];
  for (int t = 0; t < n; ++t) any[t] = false;
  int t = 0;
  auto keep = [&](double v) { KeepOuter(any[t], rows[t][0], rows[t][1], v); };
  for (const BandPart& bp : march_) {
    const Part& part = *bp.part;
    const Strip* const* strips = marchStrips_.data() + bp.first;
    if (!part.frame) {
      for (t = 0; t < n; ++t) BottomAtWL(part, wls[t], keep);
    } else if (part.symmetric) {
      auto strip = [strips](size_t k) -> const Strip& { return *strips[k]; };
      for (t = 0; t < n; ++t) PartAtWL(part, wls[t], bp.count, strip, keep);
    } else {
      // A part that is not mirrored gives at most two crossings a strip,
      // never more than its slots: none need be counted.
      for (t = 0; t < n; ++t) inBox[t] = !(wls[t] < part.box[BoxBottomWL] || wls[t] > part.box[BoxTopWL]);
      for (size_t k = 0; k < bp.count; ++k)
        for (t = 0; t < n; ++t)
          if (inBox[t]) StripAtWL(*strips[k], wls[t], part.box, keep);
    }
  }
}

[[gnu::always_inline]] inline double SectionProbe::MarchWL(double bottom, double inc, int i) const {
  const double wl = bottom + i * inc;
  const unsigned bit = static_cast<unsigned>(i) % kTouchBits;
  if (!((touchMask_[bit / 64] >> (bit % 64)) & 1u)) [[likely]]
    return wl;
  return TouchedWL(wl, i);
}

double SectionProbe::TouchedWL(double wl, int i) const {
  if (touchScan_) {
    for (const double level : touchLevels_)
      if (std::fabs(wl - level) <= touch_) return level;
    return wl;
  }
  const auto at = std::lower_bound(touchAt_.begin(), touchAt_.end(), i,
                                   [](const std::pair<int, double>& e, int j) { return e.first < j; });
  return at != touchAt_.end() && at->first == i ? at->second : wl;
}

void SectionProbe::MapTouchLevels(double bottom, double inc, double top) {
  touchAt_.clear();
  std::fill(std::begin(touchMask_), std::end(touchMask_), uint64_t{0});
  // A waterline within touch_ (at most a quarter of inc) of a level lies
  // within a quarter step and the roundings of bottom + i inc and of the
  // division of it: next to the nearest index to (level - bottom) / inc
  // while the coordinates are below 1e14 steps.
  const double scale = std::fabs(bottom) + std::fabs(top);
  touchScan_ = !(std::fabs(inc) * 1e14 > scale);
  if (touchScan_) {
    std::fill(std::begin(touchMask_), std::end(touchMask_), ~uint64_t{0});
    return;
  }
  for (const double level : touchLevels_) {
    const double at = (level - bottom) / inc;
    if (!(std::fabs(at) < 2147483650.0)) continue;  // no waterline of an int index reaches it
    const long nearest = std::lround(at);
    for (long j = nearest - 1; j <= nearest + 1; ++j) {
      if (j < std::numeric_limits<int>::min() || j > std::numeric_limits<int>::max()) continue;
      const int k = static_cast<int>(j);
      if (!(std::fabs(bottom + k * inc - level) <= touch_)) continue;
      // Of two levels on one waterline the first in the list's order holds.
      const bool taken = std::any_of(touchAt_.begin(), touchAt_.end(),
                                     [k](const std::pair<int, double>& e) { return e.first == k; });
      if (taken) continue;
      touchAt_.push_back({k, level});
      const unsigned bit = static_cast<unsigned>(k) % kTouchBits;
      touchMask_[bit / 64] |= uint64_t{1} << (bit % 64);
    }
  }
  std::sort(touchAt_.begin(), touchAt_.end(),
            [](const std::pair<int, double>& a, const std::pair<int, double>& b) { return a.first < b.first; });
}

int SectionProbe::MarchAhead(double bottom, double inc, double top, int i) {
  // Run by run of waterlines that keep the march's parts and strips.
  double wls[kAhead];
  bool any[kAhead];
  int j = i;
  while (j < i + kAhead) {
    const double first = MarchWL(bottom, inc, j);
    if (!(first < top)) break;
    if (!(first < marchFrom_) || first > marchTo_) FillMarch(first);
    // The run: the waterlines from j on within the march's reach as it is
    // (below top and marchFrom_, which is never NaN, and up to marchTo_).
    const double below = std::min(top, marchFrom_), upTo = marchTo_;
    int n = 0;
    wls[n++] = first;
    while (j + n < i + kAhead) {
      const double wl = MarchWL(bottom, inc, j + n);
      if (!(wl < below) || wl > upTo) break;
      wls[n++] = wl;
    }
    double(*const a)[2] = ahead_ + (j - i);
    for (int t = 0; t < n; ++t) a[t][0] = a[t][1] = NoHit;
    MarchRun(wls, n, a, any);
    j += n;
  }
  return j;
}

void SectionProbe::PrepareBand(double lo, double hi) {
  // A band that holds the same parts, halves and strips as the current one
  // (the common case: the band of the next pair of waterlines) has the same
  // loose reach.
  if (SameStrips(lo, hi)) {
    bandLo_ = lo;
    bandHi_ = hi;
    return;
  }
  bandReady_ = true;
  bandLo_ = lo;
  bandHi_ = hi;
  band_.clear();
  bandStrips_.clear();
  bandReach_.clear();
  // Each WL extent [from, to] is in the band when neither to < lo nor
  // from > hi; it stays so (or stays out) for a band whose bounds pass none
  // of them.
  sameLoAbove_ = sameHiFrom_ = -HUGE_VAL;
  sameLoTo_ = sameHiBelow_ = HUGE_VAL;
  auto in = [&](double from, double to) {
    if (to < lo)
      sameLoAbove_ = std::max(sameLoAbove_, to);
    else if (!std::isnan(to))
      sameLoTo_ = std::min(sameLoTo_, to);
    if (from > hi)
      sameHiBelow_ = std::min(sameHiBelow_, from);
    else if (!std::isnan(from))
      sameHiFrom_ = std::max(sameHiFrom_, from);
    return !(to < lo || from > hi);
  };
  // The loose reach is filled in the same pass: the whole width of each
  // Bottom part and symmetric part, the BL span of each other strip in the
  // band (FillTightReach narrows the Bottom parts when asked).
  reachTight_ = false;
  for (const Part& part : list_) {
    BandPart bp;
    bp.part = &part;
    if (!part.frame) {
      if (!part.bottom || !part.valued || !part.reached) continue;
      for (int h = 0; h < 2; ++h) bp.half[h] = in(part.halfLo[h], part.halfHi[h]);
      if (bp.half[0] || bp.half[1]) band_.push_back(bp);
      if (in(part.reachLo, part.reachHi)) bandReach_.emplace_back(part.spanLo, part.spanHi);
      continue;
    }
    if (part.count == 0) continue;
    if (part.symmetric) bandReach_.emplace_back(part.box[BoxMinBL], part.box[BoxMaxBL]);
    bp.first = bandStrips_.size();
    for (size_t k = 0; k < part.count; ++k) {
      const Strip& st = strips_[part.first + k];
      if (!in(st.minWL, st.maxWL)) continue;
      bandStrips_.push_back(&st);
      if (!part.symmetric) bandReach_.emplace_back(st.minBL, st.maxBL);
    }
    bp.count = bandStrips_.size() - bp.first;
    // A symmetric part gives its ends on its centreline whatever the band.
    if (bp.count > 0 || part.symmetric) band_.push_back(bp);
  }
}

void SectionProbe::FillTightReach(double lo, double hi) {
  bandReach_.clear();
  reachTight_ = true;
  for (const Part& part : list_) {
    if (!part.frame) {
      if (!part.bottom || !part.valued || !part.reached) continue;
      if (part.reachHi < lo || part.reachLo > hi) continue;
      // Each half in the band by the half-breadths at which its WL lies in
      // the band, on both sides of POS; the whole width where a half cannot
      // be read as a graph.
      bool whole = false;
      const size_t first = bandReach_.size();
      for (int h = 0; h < 2 && !whole; ++h) {
        double dlo = 0, dhi = 0;
        if (part.halfHi[h] < lo || part.halfLo[h] > hi) continue;
        if (!HalfReach(part, h, lo, hi, dlo, dhi)) {
          whole = true;
          break;
        }
        const double m = 1e-7 * (1 + std::fabs(part.POS) + std::fabs(part.MB));
        bandReach_.emplace_back(part.POS + dlo - m, part.POS + dhi + m);
        bandReach_.emplace_back(part.POS - dhi - m, part.POS - dlo + m);
      }
      if (whole) {
        bandReach_.resize(first);
        bandReach_.emplace_back(part.spanLo, part.spanHi);
      }
      continue;
    }
    if (part.count == 0) continue;
    // Probes of a symmetric part are mirrored onto the frame's side: the
    // part's whole width.
    if (part.symmetric) {
      bandReach_.emplace_back(part.box[BoxMinBL], part.box[BoxMaxBL]);
      continue;
    }
    for (size_t k = 0; k < part.count; ++k) {
      const Strip& st = strips_[part.first + k];
      if (st.maxWL < lo || st.minWL > hi) continue;
      double from = st.minBL, to = st.maxBL;
      StripReach(st, lo, hi, from, to);
      bandReach_.emplace_back(from, to);
    }
  }
}

void SectionProbe::StripReach(const Strip& st, double lo, double hi, double& from, double& to) {
  // A strip that runs one way in both BL and WL (a chord, or a conic that
  // reads as a graph over either axis) crosses the band's WL only between
  // the BL at the band's bounds clipped to the strip. Where a bound cannot
  // be read off (next to an end) the stretch is taken to that end.
  const Point2& f = st.seg.foreEnd;
  const Point2& e = st.seg.aftEnd;
  if (!(st.chord || (st.graph[0].ready && st.graph[1].ready)) || f.y == e.y || f.x == e.x) return;
  const Point2& low = f.y < e.y ? f : e;
  const Point2& high = f.y < e.y ? e : f;
  const double w1 = std::max(lo, low.y), w2 = std::min(hi, high.y);
  if (!(w1 <= w2)) return;
  auto at = [&](double w, const Point2& end) {
    if (w == end.y) return end.x;
    if (st.chord) return Interp(f.y, f.x, e.y, e.x, w);
    double bl;
    return ConicGraphAt(st.graph[1], w, bl) ? bl : end.x;
  };
  const double b1 = at(w1, low), b2 = at(w2, high);
  const double m = 1e-7 * (1 + std::max(std::fabs(st.minBL), std::fabs(st.maxBL)) + (st.maxBL - st.minBL));
  from = std::max(from, std::min(b1, b2) - m);
  to = std::min(to, std::max(b1, b2) + m);
}

bool SectionProbe::HalfReach(const Part& part, int h, double lo, double hi, double& dlo, double& dhi) {
  // The half runs from (0, its end WL) to (MB, WW) one way in both
  // half-breadth and WL, so the band's WL bound it (clipped to the half)
  // to a stretch of half-breadths. Where a bound falls next to an end (no
  // graph value there) the stretch is taken to the graph's value at its
  // own end on that side, or to that end of the half.
  const ConicGraph& g = part.halfByWL[h];
  const double edge = h == 0 ? part.BW : part.TW, WW = part.WW, MB = part.MB;
  if (!g.ready || !(MB > 0) || edge == WW) return false;
  const double w1 = std::max(lo, std::min(edge, WW)), w2 = std::min(hi, std::max(edge, WW));
  if (!(w1 <= w2)) return false;
  // The bound nearer the end WL gives the smaller half-breadth.
  const bool upwards = WW > edge;
  const double nearEnd = upwards ? w1 : w2, farEnd = upwards ? w2 : w1;
  dlo = 0;
  dhi = MB;
  double d;
  // The graph's own ends next to the half's end WL and next to WW.
  const double byEdge = upwards ? g.lo : g.hi, byWW = upwards ? g.hi : g.lo;
  auto pastEdge = [&](double w) { return upwards ? w < byEdge : w > byEdge; };
  auto pastWW = [&](double w) { return upwards ? w > byWW : w < byWW; };
  if (nearEnd != edge) {
    if (ConicGraphAt(g, nearEnd, d))
      dlo = d;
    else if (pastWW(nearEnd) && ConicGraphAt(g, byWW, d))
      dlo = d;
  }
  if (farEnd != WW) {
    if (ConicGraphAt(g, farEnd, d))
      dhi = d;
    else if (pastEdge(farEnd) && ConicGraphAt(g, byEdge, d))
      dhi = d;
  }
  return dlo <= dhi;
}

const std::vector<std::pair<double, double>>& SectionProbe::TightReach(double lo, double hi) {
  if (!BandIs(lo, hi)) PrepareBand(lo, hi);
  if (!reachTight_) FillTightReach(lo, hi);
  return bandReach_;
}

int SectionProbe::CollectWithin(double value, double lo, double hi, std::vector<double>& out) {
  out.clear();
  if (!BandIs(lo, hi)) PrepareBand(lo, hi);
  AtBL(band_, bandStrips_, value, [&](double v) {
    if (v >= lo && v <= hi) out.push_back(v);
  });
  return static_cast<int>(out.size());
}

double SectionProbe::ExtremeWithin(double value, double lo, double hi, bool lowest) {
  if (!BandIs(lo, hi)) PrepareBand(lo, hi);
  double w = NoHit;
  AtBL(band_, bandStrips_, value, [&](double v) {
    if (v >= lo && v <= hi && (w == NoHit || (lowest ? v < w : v > w))) w = v;
  });
  return w;
}

namespace {

// A step k' >= k up to which the buttlines from + k dir .. from + k' dir
// (at step k the buttline bl, in no reach) all fall short of every reach
// ahead of bl and so lie in no reach; -1 when no reach lies ahead.
int StepsBeforeReach(double from, double dir, int k, double bl,
                     const std::vector<std::pair<double, double>>& reach) {
  bool any = false;
  double next = 0;
  for (const auto& r : reach) {
    if (dir > 0 ? r.first > bl : r.second < bl) {
      const double edge = dir > 0 ? r.first : r.second;
      if (!any || (dir > 0 ? edge < next : edge > next)) next = edge;
      any = true;
    }
  }
  if (!any) return -1;
  // One step short of the estimate, then checked with the buttline as the
  // loop computes it.
  const double estimate = std::floor((next - from) / dir) - 1;
  if (!(estimate > k) || !(estimate < 1e9)) return k;
  const int skip = static_cast<int>(estimate);
  const double at = from + skip * dir;
  return (dir > 0 ? at < next : at > next) ? skip : k;
}

}  // namespace

template <class Put>
void SectionProbe::FillInTo(double from, double dir, double span, double lo, double hi, bool lowest, Put&& put) {
  // The band of the next pair of waterlines mostly holds the same strips:
  // that is tested here, where it costs no call.
  if (SameStrips(lo, hi)) {
    bandLo_ = lo;
    bandHi_ = hi;
  } else if (!BandIs(lo, hi)) {
    PrepareBand(lo, hi);
  }

  // The buttlines move one way as k grows: one found in a reach is followed
  // by others in it up to the reach's far end (`until`, while the reach
  // stays as it is).
  const double none = dir > 0 ? -HUGE_VAL : HUGE_VAL;
  double until = none;
  for (int k = 1; std::abs(k * dir) < span; ++k) {
    const double bl = from + k * dir;
    if (!(dir > 0 ? bl <= until : bl >= until)) {
      const auto r = std::find_if(bandReach_.begin(), bandReach_.end(),
                                  [bl](const std::pair<double, double>& r) { return bl >= r.first && bl <= r.second; });
      if (r == bandReach_.end()) {
        // A reach behind bl is never met again: skip the steps short of
        // the nearest reach ahead (none ahead: the stretch has nothing
        // more to find).
        k = StepsBeforeReach(from, dir, k, bl, bandReach_);
        if (k < 0) break;
        continue;
      }
      until = dir > 0 ? r->second : r->first;
    }
    double w = NoHit;
    auto keep = [&](double v) {
      if (v >= lo && v <= hi && (w == NoHit || (lowest ? v < w : v > w))) w = v;
    };
    AtBL(band_, bandStrips_, bl, keep);
    if (w == NoHit) {
      // Nothing here: narrow the reach, so that the steps on to the next
      // part's crossings in the band are passed by unprobed.
      if (!reachTight_) {
        FillTightReach(lo, hi);
        until = none;
      }
      continue;
    }
    if (!put(bl, w)) break;
  }
}

std::span<const Point2> SectionProbe::FillIn(double from, double dir, double span, double lo, double hi,
                                             bool lowest) {
  filled_.clear();
  FillInTo(from, dir, span, lo, hi, lowest, [this](double bl, double w) {
    filled_.push_back({bl, w});
    return true;
  });
  return filled_;
}

template <class Store>
[[gnu::always_inline]] inline void SectionProbe::TraceWith(const TraceRun& run, TracedSide sides[2],
                                                           Store&& store) {
  const double inc = run.inc, bottom = run.bottom, top = run.top, c = run.centre;
  const int capacity = run.capacity;
  const bool mirrored = run.mirrored;
  BeginMarch();
  store(0, run.startY, bottom);
  store(1, run.startY, bottom);
  if (top == bottom) return;
  // The march's crossings are worked out a run of waterlines ahead of the
  // fill-in (they depend on the waterline alone); what is worked out beyond
  // the loop's end is never used.
  int aheadFrom = 1, aheadTo = 1;  // waterlines [aheadFrom, aheadTo) are in ahead_
  // The waterline before i, carried from the step before (wl is changed
  // only on the last step).
  double prevWL = MarchWL(bottom, inc, 0);
  for (int i = 1;; ++i) {
    double wl = MarchWL(bottom, inc, i);
    if (!(wl < top + 0.999 * inc) || sides[0].count >= capacity - 2 || sides[1].count >= capacity - 2) [[unlikely]]
      break;
    double cand[2];
    if (wl < top) {
      if (i >= aheadTo) {
        aheadFrom = i;
        aheadTo = MarchAhead(bottom, inc, top, i);
      }
      cand[0] = ahead_[i - aheadFrom][0];
      cand[1] = ahead_[i - aheadFrom][1];
      if (mirrored && cand[0] != NoHit) cand[1] = 2 * c - cand[0];
    } else {
      wl = top;
      cand[0] = cand[1] = run.topY;
    }
    // Fill-in: buttline steps from each side's last point towards its
    // candidate. Between two waterlines the side runs through the band of
    // WL they span; of the crossings at each step only those in that band
    // (widened upwards by one increment; never below where the side
    // stands, so that it does not double back) belong to this stretch of
    // the side. Going outwards the side follows the lowest of them (the
    // underside of what the new waterline takes in), going inwards the
    // highest (the top of what it leaves), so the points keep their order
    // along the side and the outline never crosses itself. Crossings of
    // other branches of the section (a nacelle's far arc, the body under
    // it) are left out. Buttlines outside every part's and strip's reach
    // into the band find nothing and are not probed. Each side takes its
    // stretch and then its crossing; a waterline that crosses nothing (a
    // gap between parts) adds nothing.
    for (int s = 0; s < 2; ++s) {
      if (cand[s] == NoHit) continue;
      TracedSide& side = sides[s];
      const double from = side.y;
      const double gap = cand[s] - from;
      if (!(mirrored && s == 1) && !(std::abs(gap) <= inc) && side.count < capacity) {
        const double dir = gap > 0 ? inc : -inc;
        const bool outwards = s == 0 ? gap > 0 : gap < 0;
        const double lo = std::min(prevWL, side.z), hi = std::max(wl, side.z) + inc;
        FillInTo(from, dir, std::abs(gap), lo, hi, outwards, [&](double bl, double w) {
          // A step that comes within the band of the crossing it leads to
          // is that crossing, which is stored next.
          if (std::fabs(cand[s] - bl) <= touch_ && std::fabs(wl - w) <= touch_) return true;
          store(s, bl, w);
          if (mirrored && s == 0) store(1, 2 * c - bl, w);
          return side.count < capacity;
        });
      }
      store(s, cand[s], wl);
    }
    if (wl == top) break;
    prevWL = wl;
  }
}

void SectionProbe::Trace(const TraceRun& run, TracedSide sides[2], TraceSink* sink) {
  // Whether a waterline meets a part at its top or bottom (a nacelle's
  // top, level with a row) or the section's top is decided within the
  // data's tolerance, not by the last bit of bottom + i inc; the band is
  // at most a quarter of the increment, so that no two waterlines fall on
  // one level. The same band tells a fill-in step from the crossing it
  // leads to.
  touch_ = StepBand(run.touch, run.inc, std::fabs(run.bottom) + std::fabs(run.top));
  touchLevels_.clear();
  for (const Part& part : list_) {
    const bool framed = part.frame && part.count > 0, valued = !part.frame && part.bottom && part.valued;
    if (!framed && !valued) continue;
    for (const double level : {framed ? part.box[BoxBottomWL] : part.BW, framed ? part.box[BoxTopWL] : part.TW})
      if (level > run.bottom + touch_ && level < run.top - touch_) touchLevels_.push_back(level);
  }
  touchLevels_.push_back(run.top);
  MapTouchLevels(run.bottom, run.inc, run.top);
  const double fs = run.fs;
  const int capacity = run.capacity;
  auto keep = [&](int s, double y, double z) {
    TracedSide& side = sides[s];
    if (side.count >= capacity) [[unlikely]]
      return false;
    side.y = y;
    side.z = z;
    ++side.count;
    return true;
  };
  if (sink) {
    TraceWith(run, sides, [&](int s, double y, double z) {
      if (keep(s, y, z)) sink->Put(s, y, z);
    });
  } else {
    TraceWith(run, sides, [&](int s, double y, double z) {
      if (keep(s, y, z)) sides[s].list->push_back(Point3{fs, y, z});
    });
  }
}

const std::vector<std::pair<double, double>>& SectionProbe::BandReach(double lo, double hi) {
  if (!BandIs(lo, hi)) PrepareBand(lo, hi);
  return bandReach_;
}

double SectionProbe::Crossing(double value, int code, const CrossingQuery& query) {
  const int n = Collect(value, code, found_);
  if (n == 0) return NoHit;
  if (n == 1) return found_[0];
  return SelectCrossing(found_, value, code, query);
}

}  // namespace vx
