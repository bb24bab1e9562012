/*
 * Finds where a line of constant chord fraction on one wing surface meets the body. Line() takes
 * the fraction's FS at both ends of the span range as starting guesses, then turns the ribs cached
 * by Sample() into a polyline in BL and WL. Search::At() cuts the body at a trial FS, crosses the
 * cut with that polyline and reports how far the fraction's FS at the crossing lies from the
 * trial. Line() works that difference down below Tolerance. Both classes keep references to the
 * wing, parts and records, which must outlive them.
 */
#include "wing/const_fraction.h"

#include <cmath>
#include <vector>

#include "geometry/csec.h"
#include "geometry/curves.h"
#include "geometry/plane.h"
#include "platform/messages.h"
#include "wingshape/wingsec.h"

namespace vx {
namespace {

// t = 1 stays on the first surface as its trailing edge; 0.25 and 1.25 both give 0.25.
double Fraction(double t) { return t <= 1.0 ? t : t - 1.0; }

// The point of chord fraction f on the rib's surface (first for t <= 1).
bool RibFractionPoint(const WingBreak& rib, double t, Point3& out) {
  const bool first = t <= 1.0;
  const double f = Fraction(t);
  // Section points run from the first surface's trailing edge round the leading edge to the
  // second's, so the surface decides which end is the trailing edge.
  const size_t te = first ? 0 : BreakPointCount - 1;
  if (f == 1.0) {
    out = rib.points[te];
    return true;
  }
  if (f == 0.0) {
    out = rib.points[BreakLeadingEdge];
    return true;
  }
  const double x = rib.points[BreakLeadingEdge].x + f * (rib.points[te].x - rib.points[BreakLeadingEdge].x);
  const std::span<const Point3> all(rib.points);
  const auto surface = first ? all.first(BreakLeadingEdge + 1) : all.subspan(BreakLeadingEdge);
  return Interp3(surface, x, out) == 1;
}

// diff and point hold values only when crossed is set, and crossed implies made.
struct Crossing {
  bool made = false;     // the section could be made
  bool crossed = false;  // and it crosses the line
  double diff = 0.0;     // x_f - x
  Point3 point;          // (x_f, BL, WL)
};

class Search {
 public:
  Search(const Wing& wing, double t, const std::vector<Point2>& line, const SectionParts& parts, Records& r,
         const DirSettings& dirs, const WingPrompts& prompts)
      : wing_(wing), t_(t), line_(line), parts_(parts), r_(r), dirs_(dirs), prompts_(prompts) {}

  Crossing At(double x) {
    Crossing c;
    SectionBox box;
    ExtentParts which;
    // A station the body does not reach has no section (and asks nothing).
    if (SegmentFrame(parts_, x, box, which) == 0) return c;
    CSec sec;
    CSecRequest rq = RequestOf(r_, {}, true);
    if (GetCSec(parts_, x, sec, rq, false) != 1 || sec.starboard.size() < 2) return c;
    c.made = true;
    std::vector<Point2> half;
    half.reserve(sec.starboard.size());
    for (const Point3& p : sec.starboard) half.push_back({p.y, p.z});
    std::array<Point2, 4> found{};
    // Only the first crossing found is followed, even when the section cuts the line more than
    // once.
    if (PolyIntersect(half, line_, r_.c(ConstSlot::Tolerance), found) < 1) return c;
    const Point2 cross = found[0];
    // cross holds (BL, WL); the span station is the WL when spanAxis is not 0, else the BL.
    const double xf = FractionFS(wing_, t_, wing_.spanAxis != 0 ? cross.y : cross.x, dirs_, prompts_);
    if (xf == NoVal) return c;
    c.crossed = true;
    c.diff = xf - x;
    c.point = {xf, cross.x, cross.y};
    return c;
  }

 private:
  const Wing& wing_;
  double t_;
  const std::vector<Point2>& line_;
  const SectionParts& parts_;
  Records& r_;
  const DirSettings& dirs_;
  const WingPrompts& prompts_;
};

}  // namespace

int RibWithSection(const Wing& wing, double station, WingBreak& rib, const DirSettings& dirs,
                   const WingPrompts& prompts) {
  const int made = RibAt(wing, station, rib, false, false, dirs, prompts);
  if (made != 2) return made;
  // A rib between two plain breaks lies on the ruled surface between their
  // section points.
  const int i = FindPanel(wing, station);
  const WingBreak& a = wing.breaks[static_cast<size_t>(i)];
  const WingBreak& b = wing.breaks[static_cast<size_t>(i + 1)];
  const double sa = SpanCoordinate(a.axis, wing.spanAxis), sb = SpanCoordinate(b.axis, wing.spanAxis);
  // Breaks at 100 and 200 with a rib at 125 give u = 0.25; breaks at the same station give 0,
  // which takes the first one's points.
  const double u = sb != sa ? (station - sa) / (sb - sa) : 0.0;
  for (size_t k = 0; k < rib.points.size(); ++k) {
    const Point3 &p = a.points[k], &q = b.points[k];
    rib.points[k] = {p.x + u * (q.x - p.x), p.y + u * (q.y - p.y), p.z + u * (q.z - p.z)};
  }
  return made;
}

double FractionFS(const Wing& wing, double t, double station, const DirSettings& dirs, const WingPrompts& prompts) {
  WingBreak rib;
  if (RibAt(wing, station, rib, false, true, dirs, prompts) <= 0) return NoVal;
  return rib.leadingEdge.x + Fraction(t) * (rib.trailingEdge.x - rib.leadingEdge.x);
}

FractionLines::FractionLines(const Wing& wing, double s0, double s1, const SectionParts& parts, Records& records,
                             const DirSettings& dirs, const WingPrompts& prompts)
    : wing_(wing), s0_(s0), s1_(s1), parts_(parts), r_(records), dirs_(dirs), prompts_(prompts) {}

FractionOutcome FractionLines::Sample() {
  const double span = std::fabs(s1_ - s0_);
  const double inc = r_.c(ConstSlot::Increment);
  // A quotient a rounding short of a whole number of Increments is that
  // number: the ribs are spread evenly over the range anyway, and the count
  // must not rest on how the span's ends were rounded.
  const double whole = inc > 0 ? std::floor((span + StepBand(0.0, inc, span)) / inc) : 0.0;
  // Five ribs need four whole Increments: a span of 10 passes at 2.5 and fails at 3. An Increment
  // of 0 or less leaves whole at 0 and ends here too.
  if (!(whole + 1 >= 5)) return FractionOutcome::TooCoarse;
  const int m = static_cast<int>(whole) + 1;
  const double ds = (s0_ - s1_) / (m - 1);
  ribs_.reserve(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i) {
    // The last station is s0 itself, so rounding in i * ds cannot carry it past the range.
    const double s = i == m - 1 ? s0_ : s1_ + i * ds;
    WingBreak rib;
    const int made = RibWithSection(wing_, s, rib, dirs_, prompts_);
    if (made < 0) return FractionOutcome::NotFound;
    if (made == 0) continue;  // only a warning: no point of the line here
    ribs_.push_back(std::move(rib));
  }
  return FractionOutcome::Found;
}

FractionOutcome FractionLines::Line(double t, Point3& out) {
  double xa = FractionFS(wing_, t, s0_, dirs_, prompts_);
  double xb = FractionFS(wing_, t, s1_, dirs_, prompts_);
  if (xa == NoVal || xb == NoVal) return FractionOutcome::NotFound;

  // The outcome is kept as well as the ribs, so a failed sampling is not tried again for later
  // fractions.
  if (!sampled_) {
    sampled_ = true;
    sampling_ = Sample();
  }
  if (sampling_ == FractionOutcome::TooCoarse) {
    ShowMessage("Increment too large for this procedure");
    return FractionOutcome::TooCoarse;
  }
  if (sampling_ == FractionOutcome::NotFound) return FractionOutcome::NotFound;
  std::vector<Point2> line;
  line.reserve(ribs_.size());
  for (const WingBreak& rib : ribs_) {
    Point3 p;
    if (!RibFractionPoint(rib, t, p)) {
      ShowMessage("Failed to construct constant-fraction line");
      return FractionOutcome::NotFound;
    }
    line.push_back({p.y, p.z});
  }
  if (line.size() < 2) return FractionOutcome::NotFound;

  const double tol = r_.c(ConstSlot::Tolerance);
  Search search(wing_, t, line, parts_, r_, dirs_, prompts_);
  // Both ends must cross; an end that does not moves toward the other by a
  // tenth of their distance, at most ten tries in all.
  Crossing ca, cb;
  int tries = 0;
  for (;;) {
    ca = search.At(xa);
    if (ca.crossed && std::fabs(ca.diff) < tol) {
      out = ca.point;
      return FractionOutcome::Found;
    }
    if (!ca.crossed) {
      if (++tries > 10) return FractionOutcome::NotFound;
      // Both ends draw on the same count of tries. With ends 100 and 200, two misses in a row move
      // this one to 110 and then 119.
      xa += (xb - xa) / 10;
      continue;
    }
    cb = search.At(xb);
    if (cb.crossed && std::fabs(cb.diff) < tol) {
      out = cb.point;
      return FractionOutcome::Found;
    }
    if (!cb.crossed) {
      if (++tries > 10) return FractionOutcome::NotFound;
      xb += (xa - xb) / 10;
      continue;
    }
    break;
  }
  double da = ca.diff, db = cb.diff;
  for (int it = 0; it < 100; ++it) {
    // The straight line through both differences is solved for 0: 4 at FS 100 and -6 at FS 200
    // give 140.
    const double xn = Interp(da, xa, db, xb, 0.0);
    const Crossing cn = search.At(xn);
    if (!cn.made) continue;
    if (!cn.crossed) return FractionOutcome::NotFound;
    // The end farther from the new station is replaced, whatever the signs, so the pair need not
    // enclose the zero. In the example above, 140 replaces 200.
    if (std::fabs(xn - xa) > std::fabs(xn - xb)) {
      xa = xn;
      da = cn.diff;
    } else {
      xb = xn;
      db = cn.diff;
    }
    if (std::fabs(cn.diff) < tol) {
      out = cn.point;
      return FractionOutcome::Found;
    }
  }
  return FractionOutcome::NotFound;
}

// Samples the ribs anew on each call; for several fractions over one range, keep one FractionLines
// instead.
FractionOutcome ConstFractionLine(const Wing& wing, double t, double s0, double s1, const SectionParts& parts,
                                  Records& r, const DirSettings& dirs, const WingPrompts& prompts, Point3& out) {
  return FractionLines(wing, s0, s1, parts, r, dirs, prompts).Line(t, out);
}

}  // namespace vx
