#include "geometry/csec.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

#include "geometry/conic.h"
#include "geometry/forcenod.h"
#include "geometry/holdbuf.h"
#include "geometry/nodes.h"
#include "geometry/outline.h"
#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "geometry/seclist.h"
#include "model/records.h"
#include "platform/strformat.h"
#include "platform/messages.h"
#include "platform/module_state.h"

namespace vx {

namespace {

// The too-many-points message of a long run.
ModuleState<SayOnce> g_tooManySaid;
SayOnce& TooManySaid() { return *g_tooManySaid; }

// Value of a working conic; a segment whose conic cannot be prepared is
// read along its chord.
struct HalfConic {
  Segment seg;
  ConicCoeffs cc;
  bool ok = false;
  int turned = 0;
  HalfConic(std::span<const double> v, int half, int turnedFlag) : turned(turnedFlag) {
    LoadSegFrame(v, 0, half, seg);
    ok = ConicSetup(seg, cc, turned) != nullptr;
  }
  double At(double a) const {
    if (ok) {
      const double r = ConicY(cc, a);
      if (r != NoHit) return r;
    }
    const Point2& f = seg.foreEnd;
    const Point2& e = seg.aftEnd;
    return turned ? Interp(f.y, f.x, e.y, e.x, a) : Interp(f.x, f.y, e.x, e.y, a);
  }
};

// A HalfConic read point after point, turned or not as the loop that
// samples it: its coefficients are held as values, which the loop keeps at
// hand instead of reading them back after every point stored. A root conic
// is read here with the operations of ConicY in its order (a subtraction
// being the addition of the negated value, which is exact); any other, and
// a value ConicY has none for, is read by HalfConic::At.
template <bool kTurned>
struct HalfConicValues {
  const HalfConic& whole;
  double ou, ov, lo, hi, a, b, c, d, e;
  bool root, plus;

  explicit HalfConicValues(const HalfConic& h)
      : whole(h),
        ou(h.cc.origin.x),
        ov(h.cc.origin.y),
        lo(std::min(0.0, h.cc.chord.x)),
        hi(std::max(0.0, h.cc.chord.x)),
        a(h.cc.a),
        b(h.cc.b),
        c(h.cc.c),
        d(h.cc.d),
        e(h.cc.e),
        root(h.ok && h.cc.kind == kConicRoot && (h.cc.turned != 0) == kTurned),
        plus(h.cc.branch == 0) {}

  double At(double X) const {
    if (root) {
      const double u = X - ou;
      // Inside the span, its ends (0 and cx, which ConicY gives exactly)
      // left out.
      if (u > lo && u < hi) {
        const double q = d * u + c * u * u;
        const double qe = q + e;
        double r = 0;
        if (qe >= 1e-12) {
          r = std::sqrt(qe);
        } else if (!(std::fabs(qe) < 1e-12)) {
          if (qe < 0) return Other(whole, X);  // no real root: ConicY's fallback
          r = std::sqrt(qe);
        }
        const double v = (b + a * u) + (plus ? r : -r);
        const double value = kTurned ? ov + -v : ov + v;
        if (value != NoHit) return value;
      }
    }
    return Other(whole, X);
  }

 private:
  [[gnu::noinline]] static double Other(const HalfConic& h, double X) { return h.At(X); }
};

double Snap(double value, double step) {
  double r = value;
  SnapDown(value, step, r);
  return r;
}

// Where Xsec3 puts its points: the list, or (HoldMode 1) pairs of the point
// and its mirror about POS through the hold buffers.
struct Xsec3Sink {
  std::vector<Point3>& list;
  int capacity;
  double fs, pos;
  HoldBuffer* hold;
  int count = 0;
  bool full = false;
  double lastBL = 0, lastWL = 0;

  bool Add(double bl, double wl) {
    if (full) return false;
    if (hold) return AddHeld(bl, wl);
    if (count >= capacity - 1 && !Xsec3BufOk(count, capacity - 1)) {
      full = true;
      return false;
    }
    list.push_back(Point3{fs, bl, wl});
    ++count;
    lastBL = bl;
    lastWL = wl;
    return true;
  }

 private:
  // The point and its mirror to the hold buffers, out of the way of the
  // points added to the list.
  [[gnu::noinline]] bool AddHeld(double bl, double wl) {
    HoldPair(*hold, nullptr, nullptr, {fs, bl, wl}, {fs, 2 * pos - bl, wl});
    ++count;
    lastBL = bl;
    lastWL = wl;
    return true;
  }
};

// The walks round the section, each on its own with only what it keeps
// from point to point and its own copy of the half it reads (when `read`),
// so that its values stay in registers. Each returns -1 when a point could
// not be added.

// Across the bottom from step `i`, the WL read by `lower` (BW without it):
// 1 when the WL rises by more than a step (the walk ends early), else 0.
template <class Conic>
[[gnu::noinline]] int AcrossBottom(const Conic lower, bool read, double BW, double MB, double POS, double h, int i,
                                   double tol, Xsec3Sink& out) {
  double wlPrev = BW;
  for (;; ++i) {
    const double x = i * h;
    // A step within `tol` short of MB is the corner or the side that
    // follows, not a node of its own (the keel point at 0 is always kept).
    if (!(x < MB) || (x > 0 && !(x < MB - tol))) return 0;
    const double wl = read ? lower.At(x) : BW;
    if (!out.Add(POS + x, wl)) return -1;
    if (wl - wlPrev > h) return 1;
    wlPrev = wl;
  }
}

// Up the side from step `j` while below WW, the offset read by `side` (0
// without it); returns the step that reaches WW. A step within `tol` of WW
// is WW itself, which the caller stores as the corner: the last bit of
// base + j * h does not add a second node a rounding's width from it.
template <class Conic>
[[gnu::noinline]] int UpSide(const Conic side, bool read, double WW, double POS, double base, double h, int j,
                             double tol, Xsec3Sink& out) {
  for (;; ++j) {
    const double wl = base + j * h;
    if (!(wl < WW - tol)) return j;
    if (!out.Add(POS + (read ? side.At(wl) : 0), wl)) return -1;
  }
}

// Up the upper half from step `j` while below TW; `hb` is the last offset:
// 1 when the offset falls by more than a step (the walk ends early), else 0.
// The first step, where the side's walk stopped, is the last point stored
// (WW above all) when it lies within `tol` above it, and when the top is
// `closed` (a point at TW follows) a step within `tol` short of TW is that
// point: neither is a node of its own.
template <class Conic>
[[gnu::noinline]] int UpUpper(const Conic upper, bool read, double TW, double POS, double base, double h, int j, double tol,
                              bool closed, double& hb, Xsec3Sink& out) {
  for (const int first = j;; ++j) {
    const double wl = base + j * h;
    if (!(wl < TW) || (closed && !(wl < TW - tol))) return 0;
    if (j == first && wl <= out.lastWL + tol) continue;
    const double x = read ? upper.At(wl) : 0;
    if (!out.Add(POS + x, wl)) return -1;
    const bool fell = hb - x > h;
    hb = x;
    if (fell) return 1;
  }
}

// Across the top from `first` inwards, the WL read by `upper` (TW without it).
template <class Conic>
[[gnu::noinline]] int AcrossTop(const Conic upper, bool read, double TW, double POS, double first, double h, Xsec3Sink& out) {
  for (int k = 0;; ++k) {
    const double x = first - k * h;
    if (!(x > h / 2)) return 0;
    if (x >= out.lastBL - POS && out.count > 0 && k == 0) continue;  // no repeated point
    if (!out.Add(POS + x, read ? upper.At(x) : TW)) return -1;
  }
}

bool Xsec3Points(std::span<const double> v, double h, double tolerance, Xsec3Sink& out) {
  const double BW = v[0], WW = v[1], TW = v[2], MB = v[3], BK = v[4], TK = v[5], POS = v[6];
  // Every merge below decides within one step: at most a quarter of it.
  const double tol = StepBand(tolerance, h, std::fabs(BW) + std::fabs(TW) + std::fabs(MB));
  if (MB == 0 && TW - BW < h) return out.Add(POS, (BW + TW) / 2);
  // Across the bottom.
  const HalfConic lowerConic(v, 0, 0);
  const HalfConicValues<false> lower(lowerConic);
  int i = 0;
  if (MB == 0) {
    if (!out.Add(POS, BW)) return false;
    i = 1;
  }
  int walk = AcrossBottom(lower, BW < WW, BW, MB, POS, h, i, tol, out);
  if (walk < 0) return false;
  bool early = walk == 1;
  if (!early && BW < WW && BK == 1 && !out.Add(POS + MB, BW)) return false;
  // Up the side.
  const HalfConic lowerTurnedConic(v, 0, 1);
  const HalfConicValues<true> lowerTurned(lowerTurnedConic);
  const double base = Snap(out.lastWL, h);
  const int j = UpSide(lowerTurned, MB != 0, WW, POS, base, h, 1, tol, out);
  if (j < 0) return false;
  if (out.lastWL != WW && !out.Add(POS + MB, WW)) return false;
  // Up the upper half.
  const HalfConic upperTurnedConic(v, 1, 1);
  const HalfConicValues<true> upperTurned(upperTurnedConic);
  double hb = MB;
  walk = UpUpper(upperTurned, MB != 0, TW, POS, base, h, j, tol, MB != 0 || (WW < TW && TK == 1), hb, out);
  if (walk < 0) return false;
  early = walk == 1;
  if (!early && WW < TW && TK == 1) {
    if (!out.Add(POS + MB, TW)) return false;
    hb = Snap(MB, h) - h;
  }
  // Across the top.
  const HalfConic upperConic(v, 1, 0);
  const HalfConicValues<false> upper(upperConic);
  const double first = Snap(hb, h);
  if (AcrossTop(upper, WW < TW, TW, POS, first, h, out) < 0) return false;
  if (MB != 0 && !out.Add(POS, TW)) return false;
  return true;
}

bool ValueIsNoVal(double v) { return v == NoVal; }

// "Failed in GetCSec(), FS..." followed by the reason on a line of its own.
int FailWith(const std::string& reason, double fs, int precision, CSec& sec) {
  if (HoldMode == 1) RemoveHolderOne();
  sec.starboard.clear();
  sec.port.clear();
  ShowMessage(StrFormat("Failed in GetCSec(), FS%.*f\n", precision, fs) + reason);
  return 0;
}

int Fail(const char* format, double fs, int precision, CSec& sec) {
  if (HoldMode == 1) RemoveHolderOne();
  sec.starboard.clear();
  sec.port.clear();
  ShowMessage(StrFormat(format, precision, fs));
  return 0;
}

int Compute(const SectionParts& parts, double fs, CSec& sec, CSecRequest& rq, bool spillAllowed,
            bool applyOffset);

// Nodes on one side, with the retries at finer increments that a too short
// list asks for. 1, 0 (message shown) or -1 (message shown).
int SideNodes(const SectionParts& parts, double& fs, CSec& sec, CSecRequest& rq, bool spillAllowed, bool port,
              double threshold) {
  auto& options = rq.options;
  auto& constants = rq.constants;
  NodeOptions no;
  no.bunch = constants[ConstSlot::Bunch];
  no.stripChords = options[OptionSlot::StripPanelSpacing] != 0;
  no.stripCountSetting = rq.intConstants[IntSlot::StripPanelling];
  no.stripPanels = rq.stripPanels;
  no.tolerance = constants[ConstSlot::Tolerance];
  ForcedNodes& forced = port ? PortForcedNodes() : StarboardForcedNodes();
  const double increment = constants[ConstSlot::Increment];
  const double stationFs = fs;
  int r = Nodes(port ? sec.port : sec.starboard, parts, stationFs, forced, no);
  while (r == -1 && constants[ConstSlot::Increment] > threshold) {
    constants[ConstSlot::Increment] /= 10;
    // Fresh points at the finer increment; the other side's nodes stay.
    std::vector<Point3> keep = port ? sec.starboard : sec.port;
    options[OptionSlot::PanelNodes] = 0;
    CSec fresh;
    const int again = Compute(parts, stationFs, fresh, rq, spillAllowed, false);
    options[OptionSlot::PanelNodes] = 1;
    if (again != 1 || fresh.starboard.empty()) {
      r = 0;
      break;
    }
    if (port) {
      sec.port = std::move(fresh.port);
      sec.starboard = std::move(keep);
    } else {
      sec.starboard = std::move(fresh.starboard);
      sec.port = std::move(fresh.port);
    }
    r = Nodes(port ? sec.port : sec.starboard, parts, stationFs, forced, no);
  }
  constants[ConstSlot::Increment] = increment;
  const char* side = port ? "port" : "starboard";
  if (r == -1) {
    ShowMessage(StrFormat("Failed in Nodes(), FS%.*f, t_incr = %.8f, %s", rq.precision, stationFs, increment, side));
    return -1;
  }
  if (r == 0) {
    ShowMessage(StrFormat("Failed in Nodes(), FS%.*f, %s", rq.precision, stationFs, side));
    return 0;
  }
  return 1;
}

// Forced nodes at the strip joints of the single part.
void StripJointNodes(const SectionParts& parts, CSecRequest& rq, ForcedNodes& record) {
  const Body& part = parts.parts[0];
  const CSecFrame& frame = parts.frames[0];
  const int strips = std::min(FrameStripCount(part), MaxStretches);
  record.count = std::max(strips, 1);
  record.points.resize(static_cast<size_t>(record.count));
  for (int j = 0; j < record.count; ++j) {
    int p = rq.intConstants[IntSlot::Panels];
    if (!rq.stripPanels.empty()) p = rq.stripPanels[std::min<size_t>(static_cast<size_t>(j), rq.stripPanels.size() - 1)];
    record.panels[static_cast<size_t>(j)] = p;
    if (j >= 1 && static_cast<size_t>(j) < frame.segments.size())
      record.points[static_cast<size_t>(j)] = frame.segments[static_cast<size_t>(j)].foreEnd;
  }
}

// The forced nodes of one side (OutputOptions[33]): the rows asked for
// through the request, or while replaying the rows of the replayed object
// (those kept from the last run when the request names none);
// false when the section fails (Cancel, fewer than two stretches). Without a
// way to ask, the kept rows are taken when they make two stretches or more,
// and otherwise the side keeps its default nodes.
bool SideForcedNodes(const SectionParts& parts, const CSecRequest& rq, std::span<const Point3> list,
                     ForcedNodes& record, int panels) {
  const double tolerance = rq.constants[ConstSlot::Tolerance];
  if (rq.replaying && rq.forcedRows) {
    ForcedNodeRows rows = *rq.forcedRows;
    return ForcedNodesFromRows(tolerance, parts, record, {}, rows) != 0;
  }
  if (rq.replaying) return ForcedNodesFromRows(tolerance, parts, record, {}) != 0;
  if (rq.askForcedNodes) return ForcedNodesFromRows(tolerance, parts, record, rq.askForcedNodes) != 0;
  if (ForcedNodesFromRows(tolerance, parts, record, {}) == 0) DefaultForcedNodes(record, list, panels);
  return true;
}

int Compute(const SectionParts& parts, double fs, CSec& sec, CSecRequest& rq, bool spillAllowed,
            bool applyOffset) {
  auto& constants = rq.constants;
  auto& options = rq.options;
  const int precision = rq.precision;
  {
    // A caller that cuts section after section into the same CSec keeps its
    // lists' storage: a large outline is not allocated and freed per station.
    std::vector<Point3> starboard = std::move(sec.starboard), port = std::move(sec.port);
    starboard.clear();
    port.clear();
    sec = CSec{};
    sec.starboard = std::move(starboard);
    sec.port = std::move(port);
  }
  const bool user = options[OptionSlot::UserSection] != 0;
  const int nParts = user ? 1 : parts.count();
  if (nParts < 1) return 0;
  const double inc = constants[ConstSlot::Increment];

  // A station beyond the parts' fore or aft end by no more than the band
  // the Tolerance gives (at most a quarter of Increment) is that end: a
  // flat end face, whichever side of it a rounding put the station.
  if (!user)
    fs = StationOntoEnds(std::span<const Body>(parts.parts.data(), static_cast<size_t>(nParts)), fs,
                         constants[ConstSlot::Tolerance], inc);

  ExtentParts which;
  if (user) {
    const StationValues& r = parts.values[0];
    if (r.size() < 7) return 0;
    sec.box = {r[2], r[0], -r[3], r[3]};
  } else if (SegmentFrame(parts, fs, sec.box, which) == 0) {
    return AskOkCancel(StrFormat("Out of range in GetCSec(), #1, fs = %f", fs)) ? 1 : 0;
  }

  // Lines of a Bottom part that cross leave no outline to trace: name them.
  if (!user && nParts > 1)
    for (int i = 0; i < nParts; ++i)
      if (parts.parts[static_cast<size_t>(i)].kind == BodyKind::Bottom)
        if (const std::string crossed = BottomLinesCrossed(parts.values[static_cast<size_t>(i)], precision);
            !crossed.empty())
          return FailWith(crossed, fs, precision, sec);

  // Capacity.
  double n = 0;
  int maxPerStrip = 0;
  const Body& part0 = parts.parts[0];
  StationValues& values0 = parts.values[0];
  CSecFrame& frame0 = parts.frames[0];
  if (!(inc > 0)) return Fail("Failed in GetCSec(), FS%.*f", fs, precision, sec);
  if (nParts > 1) {
    n = std::trunc(((sec.box[BoxMaxBL] - sec.box[BoxMinBL]) / inc + (sec.box[BoxTopWL] - sec.box[BoxBottomWL]) / inc) * 3);
  } else if (user || part0.kind == BodyKind::Bottom) {
    if (!user && GetStationValues(part0, fs, values0) == 0)
      return AskOkCancel(StrFormat("Out of range in GetCSec, #2, fs = %f", fs)) ? 1 : 0;
    if (user) fs = 0;
    if (const std::string crossed = BottomLinesCrossed(values0, precision); !crossed.empty())
      return FailWith(crossed, fs, precision, sec);
    n = std::trunc(std::trunc(SectionGirth(values0) * 1.2 / inc) / 2) + 5;
  } else if (part0.kind == BodyKind::Strips) {
    if (GetStationValues(part0, fs, values0) == 0)
      return AskOkCancel(StrFormat("Out of range in GetCSec, #3, fs = %f", fs)) ? 1 : 0;
    const int r = Restring(values0, part0.lineCount(), BodyKind::Strips, frame0);
    if (r == 0) return 0;
    if (r < 0) {
      ShowMessage(StrFormat("Invalid cross-sectional segment frame, FS%.*f, strip %d\nCheck .LFT file", precision, fs, -r));
      return 0;
    }
    n = FrameNodeCount(frame0, inc, maxPerStrip);
  } else {
    // Fillets and panel axes have no cross-section of their own.
    return Fail("Failed in GetCSec(), FS%.*f", fs, precision, sec);
  }
  const int panels = rq.intConstants[IntSlot::Panels];
  if (options[OptionSlot::PanelNodes]) n = std::max(n, static_cast<double>(panels) + 1);
  if (n == 0) n = 5;
  // A section that would need more points than time and memory allow (a
  // vanishing increment) is refused before anything is allocated.
  // The limit is said first, as the refusal it is (the increment is the
  // body's, not the station's), with the station where it was met.
  if (!(n <= MaxSectionPoints)) {
    if (HoldMode == 1) RemoveHolderOne();
    sec.starboard.clear();
    sec.port.clear();
    sec.tooFine = true;
    ShowMessage(IncrementTooSmall(inc, n) + StrFormat("\nat FS%.*f", precision, fs));
    return 0;
  }
  const int capacity = static_cast<int>(n);

  HoldMode = 0;
  // A caller cutting section after section into one CSec: a list that is
  // too small grows by half again at least, so that it is not reallocated
  // (and its pages faulted in afresh) at every station whose outline is a
  // little larger than the last. When that much cannot be had, the exact
  // reserve below decides.
  try {
    for (std::vector<Point3>* list : {&sec.starboard, &sec.port})
      if (static_cast<size_t>(capacity) > list->capacity())
        list->reserve(std::max(static_cast<size_t>(capacity), list->capacity() + list->capacity() / 2));
  } catch (const std::bad_alloc&) {
  }
  try {
    sec.starboard.reserve(static_cast<size_t>(capacity));
    sec.port.reserve(static_cast<size_t>(capacity));
  } catch (const std::bad_alloc&) {
    sec.starboard = {};
    sec.port = {};
    if (spillAllowed && !options[OptionSlot::PanelNodes] && OpenHolderOne()) {
      HoldMode = 1;
    } else {
      ShowMessage(StrFormat("Out of memory in GetCSec, FS%.*f", precision, fs));
      return 0;
    }
  }
  if (capacity > SolidDisplayPoints && !options[OptionSlot::TooManyWarned]) {
    // Said once for a long run, where it would come at every station;
    // Cancel (or Esc) at it stops the run before its next station.
    if (TooManySaid().First() &&
        !AskOkCancel(StrFormat("Too many points for \"solid\" display at FS %.*f", precision, fs)) && g_busy)
      g_abortRequest = 1;
    if (options[OptionSlot::MeshDisplay]) {
      options[OptionSlot::TooManyWarned] = 1;
      sec.starboard = {};
      sec.port = {};
      if (HoldMode == 1) RemoveHolderOne();  // no section goes to it
      return 0;
    }
    // The section goes to holder 1 only when one could be opened for it;
    // otherwise it stays in the lists.
    if (HoldMode == 0 && spillAllowed && !options[OptionSlot::PanelNodes] && OpenHolderOne()) HoldMode = 1;
  }

  // The points.
  if (nParts > 1) {
    OutlineSettings os;
    os.increment = inc;
    os.bayAngle = constants[ConstSlot::ObliqueBayAxis];
    os.turned = options[OptionSlot::SegmentFrames] != 0;
    os.capacity = capacity;
    os.tolerance = constants[ConstSlot::Tolerance];
    if (!MultiPartOutline(parts, fs, sec.starboard, sec.port, os, sec.box, which.top, which.bottom,
                          &sec.heldStarboard)) {
      sec.starboard.clear();
      sec.port.clear();
    } else if (HoldMode == 1) {
      sec.starboard.assign(1, Point3{fs, 0, 0});  // counted on the holder
    }
  } else if (user || part0.kind == BodyKind::Bottom) {
    const int pairs = Xsec3(values0, inc, constants[ConstSlot::Tolerance], sec.starboard, capacity, fs);
    if (pairs > 0 && HoldMode == 1) {
      sec.starboard.push_back({fs, 0, 0});
      sec.heldStarboard = pairs;
    }
    const int r = Restring(values0, 7, BodyKind::Bottom, frame0);
    if (r == 0) return Fail("Failed in Restring(), FS%.*f", fs, precision, sec);
    if (r < 0) {
      if (HoldMode == 1) RemoveHolderOne();
      sec.starboard.clear();
      sec.port.clear();
      ShowMessage(StrFormat("Invalid segment frame (C = M), FS%.*f, strip %d", precision, fs, -r));
      return 0;
    }
  } else {
    StripsToPts3(frame0, inc, sec.starboard, capacity, fs, maxPerStrip);
    if (HoldMode == 1 && !sec.starboard.empty()) {
      bool ok = true;
      // A symmetric set holds the mirror as the port side; otherwise the
      // whole outline is the starboard list.
      sec.heldStarboard = static_cast<long>(sec.starboard.size());
      if (parts.SetSymmetric()) {
        HoldBuffer hold;
        const double c = values0[0] == NoVal ? 0 : values0[0];
        ok = BeginHold(hold) == 1;
        for (const Point3& p : sec.starboard)
          if (ok) HoldPair(hold, nullptr, nullptr, p, {p.x, 2 * c - p.y, p.z});
        ok = ok && EndHold(hold) >= 0;
      } else {
        ok = WriteHoldRecords(HolderOne(), sec.starboard.data(), sec.starboard.size());
      }
      sec.starboard.assign(ok ? 1 : 0, Point3{fs, 0, 0});
    }
  }
  if (sec.starboard.empty()) return Fail("Failed in GetCSec(), FS%.*f", fs, precision, sec);

  if (HoldMode == 1) {
    CloseHolderOne();
    sec.starboard.clear();
    sec.port.clear();
    sec.spilled = true;
    return 1;
  }

  const bool symmetric = parts.SetSymmetric();
  // Panel nodes.
  if (options[OptionSlot::PanelNodes]) {
    if (sec.starboard.size() == 1) {
      // A section shrunk to a point (a pointed nose or tail) is a row of
      // the mesh all the same: the point repeated to the row's node count,
      // on each side, so that every row of a patch or mesh has one count.
      sec.starboard.assign(static_cast<size_t>(panels) + 1, sec.starboard[0]);
      if (!symmetric) sec.port.assign(static_cast<size_t>(panels) + 1, sec.port.empty() ? sec.starboard[0] : sec.port[0]);
    } else if (sec.starboard.size() >= 3) {
      DefaultForcedNodes(StarboardForcedNodes(), sec.starboard, panels);
      if (sec.port.size() > 2) DefaultForcedNodes(PortForcedNodes(), sec.port, panels);
      if (options[OptionSlot::StripJointNodes] && nParts == 1) {
        StripJointNodes(parts, rq, StarboardForcedNodes());
      } else if (options[OptionSlot::ForcedNodes]) {
        if (!SideForcedNodes(parts, rq, sec.starboard, StarboardForcedNodes(), panels) ||
            (!symmetric && !sec.port.empty() && !SideForcedNodes(parts, rq, sec.port, PortForcedNodes(), panels))) {
          sec.starboard.clear();
          sec.port.clear();
          return 0;
        }
      }
      if (SideNodes(parts, fs, sec, rq, spillAllowed, false, 1e-7) != 1 ||
          (!symmetric && sec.port.size() > 2 && SideNodes(parts, fs, sec, rq, spillAllowed, true, 1e-6) != 1)) {
        sec.starboard.clear();
        sec.port.clear();
        return 0;
      }
    }
  }

  // Mirror.
  if (symmetric && (nParts == 1 || options[OptionSlot::PanelNodes])) {
    double centre = 0;
    if (user) {
      centre = values0[6];
    } else {
      for (int i = 0; i < parts.count(); ++i) {
        const StationValues& v = parts.values[static_cast<size_t>(i)];
        if (v.empty() || v[0] == NoHit) continue;
        centre = parts.parts[static_cast<size_t>(i)].kind == BodyKind::Strips ? v[0] : (v.size() >= 7 ? v[6] : 0);
        if (ValueIsNoVal(centre)) centre = 0;
        break;
      }
    }
    sec.port.resize(sec.starboard.size());
    MirrorPtsY(sec.starboard, centre, sec.port);
  } else if (nParts == 1 && (user || part0.kind == BodyKind::Bottom)) {
    // The port half of a single section exists only as the mirror.
    sec.port.clear();
  }

  // Surface offset: the outline up the starboard side and down the port side
  // moves to its left, inwards for a positive offset.
  const double offset = constants[ConstSlot::SurfaceOffset];
  if (applyOffset && offset > 0 && !options[OptionSlot::PanelNodes] && !sec.port.empty()) {
    // An inward offset as large as the section's half-size turns the
    // outline inside out: the station is left without a section (as a
    // station out of range is), and the first such station is named once
    // per request.
    double lo = sec.starboard[0].y, hi = lo, bottom = sec.starboard[0].z, top = bottom;
    for (const auto* side : {&sec.starboard, &sec.port})
      for (const Point3& p : *side) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
        bottom = std::min(bottom, p.z);
        top = std::max(top, p.z);
      }
    const double half = std::min(hi - lo, top - bottom) / 2;
    if (offset >= half) {
      if (!rq.offsetCollapseShown)
        ShowMessage(StrFormat("Surface offset %.*f collapses the section at FS %.*f (half-size %.*f)",
                              precision, offset, precision, fs, precision, half));
      rq.offsetCollapseShown = true;
      sec.starboard.clear();
      sec.port.clear();
      return 1;
    }
  }
  if (applyOffset && offset != 0 && !options[OptionSlot::PanelNodes] && !sec.port.empty()) {
    const size_t S = sec.starboard.size(), P = sec.port.size();
    std::vector<Point2> work, moved;
    try {
      work.reserve(S + P);
      for (const Point3& p : sec.starboard) work.push_back({p.y, p.z});
      for (size_t i = P - 1; i-- > 0;) work.push_back({sec.port[i].y, sec.port[i].z});
      sec.starboard.reserve(S + 1);
      sec.port.reserve(P + 1);
    } catch (const std::bad_alloc&) {
      sec = CSec{};
      ShowMessage("Insufficient memory for surface offset");
      return -1;
    }
    if (OffsetOutline(work, moved, -offset) == static_cast<int>(S + P - 2)) {
      size_t k = 0;
      for (size_t i = 1; i < S; ++i, ++k) sec.starboard[i] = {fs, moved[k].x, moved[k].y};
      for (size_t i = P - 1; i-- > 0 && k < moved.size(); ++k) sec.port[i] = {fs, moved[k].x, moved[k].y};
      const Point3 first{fs, sec.starboard[0].y, sec.starboard[0].z + offset};
      sec.starboard[0] = first;
      sec.port[0] = first;
      const Point3 last{fs, first.y, sec.port[P - 1].z - offset};
      sec.starboard.push_back(last);
      sec.port.push_back(last);
    }
  }
  return 1;
}

}  // namespace

int Xsec3BufOk(int index, int capacity) {
  if (index < capacity) return 1;
  Beep();
  AskOkCancel(StrFormat("Buffer too small in Xsec3() at point %d\n", index));
  return 0;
}

int Xsec3(std::span<const double> values, double increment, double tolerance, std::vector<Point3>& list, int capacity,
          double fs) {
  list.clear();
  if (values.size() < 7 || !(increment > 0)) return 0;
  HoldBuffer hold;
  if (HoldMode == 1 && BeginHold(hold) != 1) {
    AskOkCancel("Unable to open holder2");
    return 0;
  }
  Xsec3Sink sink{list, capacity, fs, values[6], HoldMode == 1 ? &hold : nullptr};
  // A tolerance that is not a positive number merges only roundings.
  if (!Xsec3Points(values, increment, tolerance, sink)) {
    list.clear();
    return 0;
  }
  if (HoldMode == 1 && EndHold(hold) < 0) return 0;
  return sink.count;
}

double SectionGirth(std::span<const double> v) {
  const double BW = v[0], WW = v[1], TW = v[2], MB = v[3], BK = v[4], TK = v[5];
  auto quarter = [MB](double K, double H) {
    if (K <= 0.001 || K >= 0.999) return MB + H;
    if (MB == 0) return H;
    if (H == 0) return MB;
    return std::pow(std::pow(MB, 1 / K) + std::pow(H, 1 / K), K) * (0.963 + 0.15 * std::abs(0.75 - K));
  };
  return 2 * (quarter(TK, TW - WW) + quarter(BK, WW - BW));
}

int FrameNodeCount(const CSecFrame& frame, double h, int& maxPerStrip) {
  // Counted in doubles: a vanishing increment gives counts beyond an int,
  // which are reported as the largest int (and then refused by the caller).
  double sum = 0, largest = 0;
  for (const Segment& s : frame.segments) {
    const double c = std::trunc(Dist2(s.aftEnd, s.foreEnd) / h) + 1;
    sum += c;
    largest = std::max(largest, c);
  }
  auto clamp = [](double v) {
    return v < static_cast<double>(INT_MAX) ? static_cast<int>(v) : INT_MAX;
  };
  maxPerStrip = clamp(largest + 2);
  return clamp(sum + 2);
}

std::string BottomLinesCrossed(std::span<const double> v, int precision) {
  if (v.size() < 7 || v[0] == NoHit) return {};
  const double BW = v[0], WW = v[1], TW = v[2], MB = v[3];
  auto value = [precision](double x) { return StrFormat("%.*f", precision, x); };
  if (TW < BW) return "TW " + value(TW) + " lies below BW " + value(BW);
  if (WW < BW) return "WW " + value(WW) + " lies below BW " + value(BW);
  if (WW > TW) return "WW " + value(WW) + " lies above TW " + value(TW);
  if (MB < 0) return "MB " + value(MB) + " is negative";
  return {};
}

std::string IncrementTooSmall(double increment, double points) {
  return StrFormat("Increment %g is too small for the body: a section would need %.0f points (at most %d)",
                   increment, points, MaxSectionPoints);
}

CSecRequest RequestOf(Records& records, std::span<const int> stripPanels, bool replaying) {
  CSecRequest rq;
  rq.constants = records.constants;
  rq.intConstants = records.intConstants;
  rq.options = records.outputOptions;
  rq.stripPanels = stripPanels;
  rq.replaying = replaying;
  rq.precision = records.precision;
  return rq;
}

double StationOntoEnds(std::span<const Body> parts, double fs, double tolerance, double increment) {
  double lo = 0, hi = 0;
  if (!PartsFsRange(parts, lo, hi)) return fs;
  const double band = StepBand(tolerance, increment, fs);
  if (fs < lo && lo - fs <= band) return lo;
  if (fs > hi && fs - hi <= band) return hi;
  return fs;
}

int GetCSec(const SectionParts& parts, double fs, CSec& sec, CSecRequest& request, bool spillAllowed) {
  sec.tooFine = false;
  return Compute(parts, fs, sec, request, spillAllowed, true);
}

}  // namespace vx
