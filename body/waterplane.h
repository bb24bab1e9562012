#pragma once
// The waterplane: the line along which a plane waterline cuts the loaded
// body parts on one side, from a bow point through the station crossings
// to a stern point.
#include <vector>

#include "geometry/frames.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

enum class WaterplaneStatus { Done, ExcessiveHeel, ExcessivePitch, Stopped };

// The steepest heel or pitch a waterplane takes, in degrees (both allowed).
inline constexpr double MaxWaterplaneAngle = 45.0;

// The waterline is WL at bow Constants[18] on BL 0 at the bodies' fore end
// [10], falling by tan(pitch [21]) per unit of FS aft and by tan(heel [35])
// per unit of BL outboard. At the stations fore + i Step [6] up to the aft
// end [11] (the Start/Stop window of StationCount; a station within
// Tolerance of the aft end, or beyond it, is that end) the crossing with the
// section of all parts on the starboard side (the largest BL) or the port
// side (the smallest) is appended as (FS, BL, WL); the first station that
// misses after one that cut ends the tracing. A bow and a stern point are
// then searched for toward the ends in tenths of Step, each reversal a
// tenth of the last step, to within Tolerance [36] (at most a quarter of
// the search's step); a search that reaches an end of the bodies' range
// still cutting ends there, at a flat end (a first cut station at the fore
// end has no bow point, a last one at the aft end no stern point).
// `curve` is cleared first and is left empty when nothing is cut. A level
// waterline (no heel, no pitch) that cuts nothing but lies beyond the
// bodies' top or bottom by no more than the band the Tolerance gives (at
// most a quarter of Step) is taken at that extreme: it lies in a flat face
// there or touches the body, whichever side a rounding put it. The
// stations and search steps pump messages: Esc, or the application
// quitting, stops the tracing (Stopped, `curve` empty).
WaterplaneStatus WaterplaneAt(const SectionParts& parts, const Records& records, bool port,
                              std::vector<Point3>& curve);

}  // namespace vx
