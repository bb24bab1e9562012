#pragma once
// Body-line tracing: one longitudinal line of the loaded body (a keel, a
// maximum-breadth line, a strip point or corner line, a K-factor line) as a
// run of points, one per station of a range or of a typed station list.
// Where the line is an outer line of the whole body (the waterlines and the
// maximum breadth) the parts are merged by taking the outermost point.
//
// A traced point is a Point2 without its station: the caller pairs point i
// with station i.
//  - Bottom part: WW and MB (POS + MB, WW); PMB and PWW (POS - MB, WW); POS
//    (POS, WW); BW and TW (POS, the line's WL); BK and TK (0, K).
//  - Strips part sampled directly: the (BL, WL) of the line's point, its own
//    value and its partner's (M<s>B with M<s>W, C<s>B with C<s>W); K lines
//    (0, K). An undefined line or partner gives NoVal for that value.
//  - Strips part read from its segment frame: the own value first, so
//    M<s>B and C<s>B as (BL, WL), M<s>W and C<s>W as (WL, BL); K lines (0, K).
//  - (NoHit, NoHit): the part has no value at that station.
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "geometry/frames.h"
#include "model/points.h"

namespace vx {

// Station mode of a request: regular stations from the range start by Step;
// any other value means the listed stations.
inline constexpr int SteppedStations = 4;

// Most points one work block of the tracer holds; it is shared equally by
// the parts traced.
inline constexpr int TraceBlockRecords = 2048;

// Bytes of one traced point in holder 1 (two little-endian doubles).
inline constexpr int TraceRecordBytes = 16;

// Stations of the window [max(start, Start, range fore), min(end, Stop,
// range aft)] stepped by Step: trunc(L / Step) + 1, and one more (the last,
// shorter interval ending at the window's end) when the grid misses the end
// by more than Tolerance (at most a quarter of Step, at least a rounding).
// 0 for an empty window or a Step that is not positive.
int StationCount(double start, double end, std::span<const double> constants);

// Most body-line stations drawn without asking; starts at 2000 and only
// grows during a run.
extern int& MaxBodyLineStations;

// Before drawing m body-line stations: above MaxBodyLineStations asks "The
// STEP is rather small; continue?"; Yes raises the limit to m (so the same
// request does not ask again) and returns true, No returns false. More
// than MaxMadeCount stations are refused with that limit, unasked.
bool ConfirmBodyLineStations(int m);

// Samples line `line` of one part at the stations fs0 + i * step, i < n
// (n <= out.size()), ending at the smaller of the part's aft end and `hi`: a
// station beyond it or a rounding short of it is moved onto it and is the
// last one sampled, unless the previous station was moved there. Stations fore of the part and
// after the last one stay (NoHit, NoHit). Returns n, or 0 when the line
// gives no value at a station inside the part's range (or is no line of the
// part).
// With `stop`, it is asked after every station: true ends the sampling,
// and the result is -1.
int SampleBodyLine(const Body& part, int line, double fs0, double step, double hi, int n,
                   std::span<Point2> out, const std::function<bool()>& stop = {});

// What TraceBodyLine reads of the request.
struct BodyLineTraceRequest {
  std::span<const double> constants;   // [4] Start, [6] Step, [7] Stop, [10]/[11] FS range
  std::span<const int> intConstants;   // [2] stations of the station list (and the stepped count)
  std::span<const double> stations;    // the station list
  int stationMode = SteppedStations;
  // Asked after every station when set: true ends the trace there, with
  // the points of the stations before it (a drawing that is stopped shows
  // none of them).
  std::function<bool()> stop;
};

// Traces line `line` over the request's stations: the stepped stations are
// the StationCount(range fore, range aft) stations lo + i * Step, the last
// exactly at hi; listed stations are the first IntConstants[2] of the list,
// ending after the first one beyond the range. With `direct` every
// part's lines are sampled and the outer lines merged (side flags choose the
// parts of WW, MB and PMB, PWW); without it (the choice when a Strips part
// is loaded) the first part is restrung at every station and the point read
// from its frame. In HoldMode 0 the points are appended to `out`; in
// HoldMode 1 they go to holder 1 (opened by the caller) as 16-byte records
// and holder 1 is closed before returning. Returns the number of points.
// An invalid strip frame shows "Invalid segment frame (C = M), FS%.*f,
// strip %d" and ends the trace with the points of the chunks finished
// before it.
int TraceBodyLine(const SectionParts& parts, bool direct, const BodyLineTraceRequest& request,
                  int line, std::vector<Point2>& out);

}  // namespace vx
