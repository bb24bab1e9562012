#pragma once
// What the line editor's Tangent menu does to a line at a joint (a segment
// end): align the joint with the neighbouring corners, slide it up or down
// with its tangent, and turn the tangent about it. Plain computations over
// one line: the live drags call them on every mouse move with the tangent
// record taken on the first move.
#include "editor/segment_ops.h"
#include "model/body.h"
#include "model/points.h"

namespace vx {

// Joint j of a line of n segments: 0 its fore end, n its aft end, else the
// end shared by segments j - 1 and j.

// Puts inner joint j on the straight line between the corner of segment
// j - 1 (its fore end when it has none) and the corner of segment j (its
// aft end when it has none), at its own FS, so that the line is smooth
// there; after a filed segment the next segment's fore end goes onto the
// last filed point instead. 1 when the joint moved, 0 for an end of the line
// or no joint (nothing changes).
int AlignTangent(Moldline& line, int joint);

// One step of Tangent > Slide: the joint keeps its FS and takes `value`; the
// corners next to it move so that every tangent keeps the slope recorded in
// `t` (fore: segment j - 1's fore tangent; aft: segment j's aft tangent;
// joint: the tangent at the joint). Refused, the line as it was, next to a
// straight segment ("Cannot slide this tangent") and at an end whose end
// tangent is vertical ("Cannot slide vertical segment").
EditOutcome SlideTangent(Moldline& line, int joint, const TangentRecord& t, double value);

// One step of Tangent > Pivot: the tangent at the joint turns to point at
// `mouse`; only the corners move, the joint and the K factors stay. A mouse
// exactly above or below the joint gives no slope: the step is ignored and
// the tangent stays as it was. Refused next to a straight segment ("Cannot
// pivot this tangent").
EditOutcome PivotTangent(Moldline& line, int joint, const TangentRecord& t, Point2 mouse);

}  // namespace vx
