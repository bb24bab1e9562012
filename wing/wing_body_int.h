#pragma once
// Where the wing meets the loaded body parts: one curve point per wing
// section point, the first surface from its trailing edge forward to the
// leading edge, then the second surface aft (n points per surface give
// 2n - 1 points, the leading edge at n - 1). On a plain root panel each
// point is where the straight line between the section points of the
// panel's two breaks pierces the body (a miss: the line's point at the
// body's reference buttline); on a curved root panel it is where the line
// of constant chord fraction meets the body. A point that cannot be placed
// is the break marker (BreakMarkerBL) in its own place.
#include <optional>
#include <string>
#include <vector>

#include "display/export/intersections.h"
#include "formats/dirs.h"
#include "geometry/frames.h"
#include "model/keep_list.h"
#include "model/records.h"
#include "model/wing.h"
#include "wingshape/wing_prompts.h"

namespace vx {

// OutputOptions slots the intersection reads.
namespace WingBodyOption {
enum : int {
  TowardPort = 21,     // the breaks run toward decreasing BL (or the span axis is -1)
  OneSurface = 34,     // with FirstSurface [66] or SecondSurface [67]
  FixedStep = 37,      // re-space the written curve at Step
  FarSide = 98,        // pierce the far side of the body
  Reversed = 99,       // reverse the curve
};
}

struct WingBodyRequest {
  int perSurface = 30;        // points per surface; 1 the single-FS pair at Constants [3]
  std::string stationFile;    // the match-line station file, or empty
  int sdCount = 0;            // the points of the breaks' own section files, or 0
  const KeepList* keepList = nullptr;  // keep names of the station file
  // The side of the body, when the caller gives it; unset, the records'
  // TowardPort and FarSide options give it.
  std::optional<bool> towardPort;  // the breaks run toward decreasing BL
  std::optional<bool> farSide;     // pierce the far side of the body
  // Set: the curve as it would be output (re-spaced and ordered) goes here
  // and nothing is output, so that a caller can refuse an empty curve
  // before it draws, lists or opens a file.
  std::vector<Point3>* finished = nullptr;
};

// Computes the curve. With `out` the finished curve goes there and nothing
// is output; else it goes to `target` (toScreen is set from OutputRequest
// [2] or [10]). Returns the finished point count when a point met the body,
// else 0; 0 with nothing output after "Use oblique mode", "No points read
// from %s", "Single FS %.*f is outside the wing root", a too coarse
// constant-fraction line, or a size refused ("Too many points per surface:
// N (at most M)", "Too many points: N (at most M)"). The points and the
// fixed-step stations pump messages: Esc, or the application quitting,
// stops the run with nothing output (0, said nothing).
int WingBodyInt(const SectionParts& parts, const Wing& wing, Records& records, const DirSettings& dirs,
                const WingPrompts& prompts, const WingBodyRequest& request, std::vector<Point3>* out,
                IntersectionTarget target);

// The curve re-spaced at whole multiples of `step` in FS: the first
// surface (points up to the first with the smallest FS) at its own
// multiples from aft forward, the leading-edge point, the second surface at
// its own multiples from fore aft and the last point. Options [34] with
// [66] or [67] keep one surface. A station that cannot be placed is the
// break marker. A step that would make more than MaxMadeCount points is
// refused with that limit: the result is then empty. Each station pumps
// messages; a stop (Esc, or the application quitting) gives an empty curve.
std::vector<Point3> ResampleAtStep(std::span<const Point3> points, double step, const Records& records);

}  // namespace vx
