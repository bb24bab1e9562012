#pragma once
// Where one panel of a second wing meets the current wing (a tail against
// a fin, a fin against a wing): the straight line through each pair of
// corresponding section points of the panel's two breaks is pierced with
// one surface of the current wing. The hits, in the order of the section
// points, form one intersection curve.
#include <string>
#include <vector>

#include "formats/dirs.h"
#include "model/points.h"
#include "model/records.h"
#include "model/wing.h"
#include "wingshape/wing_prompts.h"

namespace vx {

// OutputOptions slot of the elbow mode: each half of the second wing's
// section pierces its own surface of the current wing.
inline constexpr int ElbowOption = 72;

// The break count of a .WI file (a bare name is taken from the current .WI
// directory, the extension is WI): the whole number after the file's
// second ':' (its "Breaks:" line), read whole within 1 to 99999. 0 when the
// name is empty, the file cannot be read or the line holds no such count.
int CountWingBreaks(const std::string& name, const DirSettings& dirs);

enum class WingWingStatus {
  Done,          // the curve holds the hits (it may be empty)
  NoSecondWing,  // "Could not get second wing data"
  BadPanel,      // the panel is not one of the second wing's
  Failed,        // the sections could not be respaced (their own message)
};

struct WingWingRequest {
  std::string secondWing;  // the .WI file of the second wing
  int panel = 1;           // panel p: between the second wing's breaks p - 1 and p
};

// The curve of the request's panel against the current wing, with n =
// IntConstants [11] points per surface of the panel's sections (30: the
// breaks' own 59 points). The surface of the current wing comes from
// OutputOptions: [21] the first radio, [20] the second, [72] elbow (see the
// command); the records are not changed.
WingWingStatus WingWingInt(const Wing& current, const WingWingRequest& request, const Records& records,
                           const DirSettings& dirs, const WingPrompts& prompts, std::vector<Point3>& curve);

// Whether a fin's first surface (points 0 to 29 of its first break) lies on
// the port side (smaller BL) of its second: a fin raised by a positive cant
// turns its upper surface to port, one hanging down by a negative cant to
// starboard. The dialog names its side radios by it.
bool FirstSurfaceToPort(const Wing& fin);

}  // namespace vx
