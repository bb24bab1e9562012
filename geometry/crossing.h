#pragma once
// Where the cross-section of the parts at the current station (their frames
// and station values, as SegmentFrame / Restring left them) crosses a given
// waterline or buttline. Every crossing of every part is gathered and one is
// picked by a query mode: smallest, largest, nearest to a reference, or seen
// at the smallest or largest angle from a reference point. NoHit when
// nothing is crossed.
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "geometry/conic.h"
#include "geometry/frames.h"

namespace vx {

// What is given: a waterline (buttlines sought) or a buttline (waterlines sought).
inline constexpr int CrossAtWL = 9;
inline constexpr int CrossAtBL = 8;

// Picks one crossing.
//   mode 0, 3: the smallest value; 1, 2: the largest;
//   4, 6: the value nearest to refWL (code 8) or refBL (code 9);
//   7: the smallest when refBL is exactly 1.0, else the largest;
//   8: the smallest when refBL is exactly -1.0, else the largest;
//   9, 10: each value makes a point, (given BL, value) or (value, given WL);
//          its bearing from (refBL, refWL) minus refAngle; 9 takes the
//          smallest, 10 the largest.
// Ties go to the value found first. Mode 5 and modes above 10 are not query
// modes; they give the value found first.
struct CrossingQuery {
  double refBL = 0.0;
  double refWL = 0.0;
  double refAngle = 0.0;  // radians
  int mode = 0;
};

// The chosen crossing of the parts' section with the waterline (code 9) or
// buttline (code 8) `value`; NoHit when nothing is crossed.
double SectionCrossing(const SectionParts& parts, double value, int code, const CrossingQuery& query);

// Every crossing, part by part, into `out`; each part yields at most its slot
// count (2 per strip through a frame, else 2). Returns the count.
int CollectCrossings(const SectionParts& parts, double value, int code, std::vector<double>& out);

// The crossings of one Bottom-layout part (BW, WW, TW, MB, BK, TK, POS):
// code 9 gives the starboard BL (when it supplies that side) and its mirror
// about POS (when it supplies the port side); code 8 gives the lower and the
// upper WL of the side the buttline lies on, when the part supplies it.
int BottomPartCrossings(std::span<const double> values, bool starboard, bool port, double value,
                        int code, std::vector<double>& out);

// The crossings of one part through its frame. A symmetric part's frame is
// the half outline on the starboard side of its centreline (the first
// strip's fore-end BL) and is mirrored onto the port side. A line along a
// strip's end tangent (the end and the corner on it, within a rounding)
// touches the strip at that end only; a line through a strip's end meets it
// there.
int StripsPartCrossings(const CSecFrame& frame, bool starboard, bool port, bool symmetric,
                        double value, int code, std::vector<double>& out);

double SelectCrossing(std::span<const double> values, double value, int code, const CrossingQuery& query);

// The parts' section at one station made ready for many probes: every
// strip's conic is derived once (for waterline probes and, turned a quarter,
// for buttline probes), and every part's and strip's BL/WL extent is kept so
// that a probe line that cannot reach one passes it by. Gives the crossings
// CollectCrossings gives, in the same order and to the last bit. The frames
// and station values are read when it is made or loaded; a probe made
// before they change does not see the change.
class SectionProbe {
 public:
  SectionProbe() = default;
  explicit SectionProbe(const SectionParts& parts) { Load(parts); }
  // Makes the probe ready for these parts, as a new probe would be; the
  // storage of the last section is kept, so that a caller cutting section
  // after section with one probe does not allocate at every station.
  void Load(const SectionParts& parts);
  // As CollectCrossings.
  int Collect(double value, int code, std::vector<double>& out);
  // The largest and the smallest of Collect(wl, CrossAtWL)'s crossings
  // (the first found where several are equal), found without a list;
  // false, both left alone, when there is none.
  bool OutermostAtWL(double wl, double& largest, double& smallest);
  // The waterline march: OutermostAtWL for waterlines asked in rising WL
  // (none below the one before it since BeginMarch), each passing over the
  // strips the march has not reached yet or has left behind. The same
  // crossings, to the last bit. Load ends the march.
  void BeginMarch();
  bool OutermostAtRisingWL(double wl, double& largest, double& smallest);
  // As SectionCrossing.
  double Crossing(double value, int code, const CrossingQuery& query);
  // The crossings of the buttline `value` whose WL lies in [lo, hi], in the
  // order Collect gives them; strips whose WL extent misses the band are
  // passed by.
  int CollectWithin(double value, double lo, double hi, std::vector<double>& out);
  // The lowest (or highest) of CollectWithin(value, lo, hi)'s crossings, the
  // first found where several are equal; NoHit when there is none.
  double ExtremeWithin(double value, double lo, double hi, bool lowest);
  // The fill-in of one stretch of a traced side: at the buttlines
  // from + k dir (k = 1, 2, ... while |k dir| < span) the lowest (or
  // highest) crossing in [lo, hi], as ExtremeWithin finds it, as (BL, WL) in
  // the order of k; buttlines that find nothing give nothing (those outside
  // the band's reach are passed by unprobed). Kept until the next call.
  std::span<const Point2> FillIn(double from, double dir, double span, double lo, double hi, bool lowest);
  // The outer outline traced up the section: both sides from the start
  // point (startY, bottom), waterline by waterline (bottom + i inc below top) taking the
  // largest crossing for the starboard side and the smallest for the port
  // side, each stretch between a side's last point and its next crossing
  // more than inc apart filled in buttline by buttline, and both ending at
  // (topY, top). A mirrored set takes the port side as the mirror of the
  // starboard side about `centre`. No side takes more than `capacity`
  // points; the loop ends once either holds capacity - 2.
  // A waterline within `touch` (the data's tolerance, at most a quarter of
  // inc) of a part's lowest or highest WL strictly between bottom and top,
  // or of top, is taken at that WL; a fill-in point within `touch` of the
  // crossing it leads to, in BL and WL, is that crossing and is not stored.
  struct TraceRun {
    double fs = 0, inc = 0, bottom = 0, top = 0, startY = 0, topY = 0, centre = 0, touch = 0;
    int capacity = 1;
    bool mirrored = false;
  };
  // One side as it is traced: the list its points go to (as (fs, BL, WL),
  // when no sink takes them), how many it has taken, and its last point.
  struct TracedSide {
    std::vector<Point3>* list = nullptr;
    int count = 0;
    double y = 0, z = 0;
  };
  // Takes the points of side 0 (starboard) or 1 (port) in place of the lists.
  class TraceSink {
   public:
    virtual void Put(int side, double y, double z) = 0;

   protected:
    ~TraceSink() = default;
  };
  // Traces the outline into sides (or the sink), beginning a march.
  void Trace(const TraceRun& run, TracedSide sides[2], TraceSink* sink);
  // The BL spans outside which CollectWithin(value, lo, hi) finds nothing;
  // kept until a probe within another band.
  const std::vector<std::pair<double, double>>& BandReach(double lo, double hi);
  // The same spans, each Bottom part's narrowed to the half-breadths at
  // which its halves' WL lies in the band (worth its cost only once a probe
  // of the band has found nothing); kept until a probe within another band.
  const std::vector<std::pair<double, double>>& TightReach(double lo, double hi);

 private:
  // A ready ConicGraph read as ConicGraphAt reads it, with what depends
  // only on the conic (its form, branch and side) settled when it is made;
  // one that is not ready reads nothing.
  struct GraphReader {
    double lo = HUGE_VAL, hi = -HUGE_VAL;  // the abscissas read, bounds included
    double ox = 0, oy = 0, cx = 0, cy = 0, a = 0, b = 0, c = 0, d = 0, e = 0;
    double rootSign = 1, valueSign = 1;
    bool root = false;  // a root form, else a quotient
    void Settle(const ConicGraph& graph);
    bool At(double abscissa, double& value) const;
  };
  struct Strip {
    Segment seg;
    double minBL, maxBL, minWL, maxWL;  // every crossing lies inside
    bool chord = false;                 // crossed as the chord between its ends
    // Its conic, [0] plain, [1] turned, made when a probe first has to
    // solve for a crossing (most read it off a graph): `prepared` once
    // made, `ready` when it could be.
    mutable bool prepared[2] = {false, false};
    mutable bool ready[2] = {false, false};
    mutable ConicCoeffs cc[2];
    mutable ConicEdges edges[2];
    // Read as a graph: [0] WL at a BL (buttline probes), [1] BL at a WL.
    ConicGraph graph[2];
    // The graphs as the probes read them.
    GraphReader reader[2];
  };
  // A Bottom half's conic read as ConicY reads it, with what depends only
  // on the conic (its form, branch and side, the span of its abscissa)
  // settled when it is made: the probes of a section read each half
  // hundreds of times. NoHit where it has no value, and everywhere when it
  // could not be prepared.
  struct HalfReader {
    enum Form : int { kRoot, kQuotient, kNone, kOther };  // the read forms first
    ConicCoeffs cc;
    Form form = kNone;
    double from = 0, to = 0;  // the span of u (between 0 and the chord's end)
    double end = 0;           // the value at the chord's end
    // 1 or -1: the root added or taken off (the branch), the value added
    // to the origin or taken off it (turned).
    double rootSign = 1, valueSign = 1;
    void Prepare(const Segment& seg, int turned);
    // From the conic ConicSetup made of the segment.
    void Prepare(const ConicCoeffs& prepared);
    void Settle();
    double At(double abscissa) const;
  };
  struct Part {
    int index = 0;
    bool frame = false;   // crossed through its frame
    bool bottom = false;  // a Bottom part crossed through its station values
    bool starboard = false, port = false, symmetric = false;
    int slots = 2;
    size_t first = 0, count = 0;  // its strips
    SectionBox box{};
    // A Bottom part crossed through its station values: its two halves'
    // conics, [0] by half-breadth (buttline probes), [1] by WL (waterline
    // probes); [.][0] the lower half, [.][1] the upper.
    HalfReader half[2][2];
    // Its values (BW, WW, TW, MB, POS) when it has all seven; `reached`
    // when it has a section to cross (values[0] not NoHit).
    bool valued = false, reached = false;
    double BW = 0, WW = 0, TW = 0, MB = 0, POS = 0;
    double K[2] = {0, 0};  // the halves' K (BK, TK): 1 is a flat face
    // The WL span of each half, widened for rounding (BottomCrossings'
    // band test), and of the whole section and its BL span (BandReach).
    double halfLo[2] = {0, 0}, halfHi[2] = {0, 0};
    // Each half read as a graph of the half-breadth over WL (TightReach).
    ConicGraph halfByWL[2];
    double reachLo = 0, reachHi = 0, spanLo = 0, spanHi = 0;
  };
  // The band of the last CollectWithin or BandReach: each part that can
  // give a crossing in it, with its strips (or Bottom halves) whose WL
  // extent meets it, and BandReach's spans.
  struct BandPart {
    const Part* part = nullptr;
    bool half[2] = {false, false};
    size_t first = 0, count = 0;  // into bandStrips_
  };
  // Makes the band [lo, hi] the current one (BandIs first: a probe within
  // the current band, the common case, costs no call).
  void PrepareBand(double lo, double hi);
  bool BandIs(double lo, double hi) const { return bandReady_ && lo == bandLo_ && hi == bandHi_; }
  // A band that holds the same parts, halves and strips as the current
  // one, whose reach is still the loose one.
  bool SameStrips(double lo, double hi) const {
    return bandReady_ && !reachTight_ && lo > sameLoAbove_ && lo <= sameLoTo_ && hi >= sameHiFrom_ &&
           hi < sameHiBelow_;
  }
  // The fill-in of a stretch, as FillIn finds it, each point handed to
  // put(bl, wl), which returns false when the stretch is to end there.
  template <class Put>
  void FillInTo(double from, double dir, double span, double lo, double hi, bool lowest, Put&& put);
  // Trace, with each point handed to store(side, y, z).
  template <class Store>
  void TraceWith(const TraceRun& run, TracedSide sides[2], Store&& store);
  // The march's largest and smallest crossings of the rising waterlines
  // wls[0 .. n) (n at most kAhead), all within its reach as it stands,
  // into rows[t] where any[t] (rows without a crossing are left alone).
  void MarchRun(const double* wls, int n, double (*rows)[2], bool* any);
  // The march's largest and smallest crossings (NoHit where none) of the
  // waterlines bottom + j inc from j = i on, below top, at most kAhead of
  // them, into ahead_; returns the j after the last.
  int MarchAhead(double bottom, double inc, double top, int i);
  // The march's waterline i: bottom + i inc, or the part's lowest or
  // highest WL (or the top) in touchLevels_ within touch_ of it (the first
  // such level in the list's order).
  double MarchWL(double bottom, double inc, int i) const;
  // Maps each of touchLevels_ once to the waterline of the run within
  // touch_ of it, into touchAt_; where the waterlines' roundings are too
  // coarse to place a level by division, MarchWL scans the levels instead.
  void MapTouchLevels(double bottom, double inc, double top);
  // MarchWL's waterline i when touchMask_ holds its bit.
  double TouchedWL(double wl, int i) const;
  double touch_ = 0;
  std::vector<double> touchLevels_;
  // (waterline index, level) by rising index, one entry per waterline.
  std::vector<std::pair<int, double>> touchAt_;
  bool touchScan_ = false;
  // Bit i mod kTouchBits set for each index in touchAt_ (all set while
  // touchScan_): a waterline whose bit is clear touches no level.
  static constexpr unsigned kTouchBits = 1024;
  uint64_t touchMask_[kTouchBits / 64] = {};
  static constexpr int kAhead = 32;
  // Takes v into the largest and smallest crossing found so far (none
  // while !any).
  static void KeepOuter(bool& any, double& most, double& least, double v);
  double ahead_[kAhead][2] = {};
  // Makes bandReach_ for the band with the Bottom parts narrowed.
  void FillTightReach(double lo, double hi);
  // The half-breadths within which the Bottom part's half h crosses
  // buttlines at a WL in [lo, hi]; false when they cannot be bounded more
  // tightly than the whole half.
  static bool HalfReach(const Part& part, int h, double lo, double hi, double& dlo, double& dhi);
  // Narrows [from, to] (the strip's BL extent) to the BL at which the strip
  // crosses a WL in [lo, hi], where its shape allows.
  static void StripReach(const Strip& st, double lo, double hi, double& from, double& to);
  // A Bottom part's crossings with the waterline `wl` (its values read),
  // and one strip's, handed on in Collect's order; box the part's (whose
  // BL span the probe line runs across).
  template <class Give>
  static void BottomAtWL(const Part& part, double wl, Give&& give);
  // The starboard BL of a Bottom part's section at the waterline `wl`;
  // NoHit when it has none.
  static double BottomBL(const Part& part, double wl);
  // One strip's crossings with the waterline `wl`, handed to found(bl).
  template <class Found>
  static void StripAtWL(const Strip& st, double wl, const SectionBox& box, Found&& found);
  // One part's crossings with the waterline `wl`, handed to keep(bl) in
  // Collect's order: a Bottom part's, or those of a part's strips
  // strip(0) .. strip(n - 1) (all its strips, or those that can reach wl,
  // in their order).
  template <class StripAt, class Keep>
  void PartAtWL(const Part& part, double wl, size_t n, StripAt&& strip, Keep&& keep);
  // Collect for a waterline probe (code 9), appending to `out`.
  int CollectAtWL(double wl, std::vector<double>& out);
  // Hands each crossing of the waterline `wl` to keep(bl), in Collect's
  // order.
  template <class Keep>
  void AtWL(double wl, Keep&& keep);
  // Hands each crossing of the buttline `value` through the given parts and
  // their strips to keep(wl), in Collect's order.
  template <class Keep>
  void AtBL(const std::vector<BandPart>& parts, const std::vector<const Strip*>& strips, double value,
            Keep&& keep) const;
  // A strip's crossings with the probe line across axis A (0: the
  // buttline `value`, giving WL; 1: the waterline, giving BL) that need no
  // solving, handed to keep: none when the line misses the strip's extent,
  // else its chord's or read off its graph. False when the conic is to be
  // solved.
  template <int A, class Keep>
  static bool ReadOff(const Strip& st, double value, Keep&& keep);
  // Makes the strip's conic w (0 plain, 1 turned).
  static void PrepareConic(const Strip& st, int w);
  // The WL of a Bottom part's half h (0 lower, 1 upper) at the
  // half-breadth d (0 <= d <= MB); NoHit when it has none.
  static double HalfAtBL(const Part& part, int h, double d);
  // One strip's crossings with the buttline v, handed on in Collect's
  // order; box the part's (whose WL span the probe line runs across).
  template <class Keep>
  static void StripAtBL(const Strip& st, const SectionBox& box, double v, Keep&& keep);

  std::vector<Part> list_;
  std::vector<Strip> strips_;
  std::vector<double> found_, half_;
  // Every part that can be crossed, with all its strips.
  std::vector<BandPart> all_;
  std::vector<const Strip*> allStrips_;
  bool bandReady_ = false, reachTight_ = false;
  double bandLo_ = 0, bandHi_ = 0;
  // The bounds within which a band holds the same strips as the current
  // one: its lo above sameLoAbove_ and at most sameLoTo_, its hi at least
  // sameHiFrom_ and below sameHiBelow_.
  double sameLoAbove_ = 0, sameLoTo_ = 0, sameHiFrom_ = 0, sameHiBelow_ = 0;
  std::vector<BandPart> band_;
  std::vector<const Strip*> bandStrips_;
  std::vector<std::pair<double, double>> bandReach_;
  std::vector<Point2> filled_;
  // The march: the parts and their strips within reach of the last
  // waterline (as a band of that one WL), kept until a waterline at or
  // above marchFrom_ (where a strip comes within reach) or above marchTo_
  // (where one goes out of reach).
  void FillMarch(double wl);
  double marchFrom_ = 0, marchTo_ = 0;
  std::vector<BandPart> march_;
  std::vector<const Strip*> marchStrips_;
};

}  // namespace vx
