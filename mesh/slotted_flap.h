#pragma once
// The slotted-flap mesh: the wing between the flap's end stations with the
// flap cove cut into it, the flap deflected about the line through its two
// leading edges and set at its nose position under the upper lip, and the
// optional transition patches that close the gap between the cut wing and
// the plain wing beyond each flap end.
#include <string>
#include <vector>

#include "formats/dirs.h"
#include "formats/patch_file.h"
#include "model/points.h"
#include "model/wing.h"
#include "wingshape/wing_prompts.h"

namespace vx {

struct SlottedFlapSettings {
  std::string flapWi;         // the flap's own wing file
  double upperLip = 0.8;      // x/c of the upper lip
  double lowerLip = 0.6;      // x/c of the lower lip
  double noseX = -0.005;      // flap nose from the upper lip, fractions of the wing chord
  double noseY = -0.01;
  double deflection = 30.0;   // degrees, trailing edge down positive
  double yaw = 0.0;           // degrees
  int chordwise = 15;         // flap panels chordwise (C)
  int spanwise = 10;          // flap panels spanwise (S)
  int wingPanels = -1;        // wing panels over the full chord (W); -1 until first set
  int inboardTransition = 0;
  int outboardTransition = 0;
};

// 0 <= lower <= upper <= 1.
bool SlottedLipsValid(double upperLip, double lowerLip);

// What the mesh needs besides the two wings and the settings.
struct SlottedFlapEnv {
  DirSettings dirs;
  double step = 1.0;      // the station grid the transitions snap to
  int precision = 4;      // decimals of the flap patch's name
  bool replaying = false; // no space warnings on a replay
  WingPrompts prompts;    // the wing cuts' questions and messages
};

// The wing's section at a buttline in its own chord plane (x aft, y up),
// with the rib it was cut at. Returns the point count, 0 on failure.
int WingChordSection(const Wing& wing, double bl, const DirSettings& dirs, const WingPrompts& prompts, WingBreak& rib,
                     std::vector<Point2>& points);
// The inverse: chord-plane points set back in space at the rib.
std::vector<Point3> PlaceChordSection(const std::vector<Point2>& points, const WingBreak& rib);

// Cuts the cove at the two lips into both chord-plane sections (each of the
// same odd count n). Returns the upper lip's index c (both sections then
// hold K = n - 2c points), or -1 after CutCove's message, or when the two
// cuts give different counts ("Flap cove sections differ in point count").
int CutCoveSections(std::vector<Point2>& inboard, std::vector<Point2>& outboard, double upperLip,
                    double lowerLip, const WingPrompts& prompts);

// Builds the patches in order: "WING WITH FLAP COVE", the deflected flap,
// and the transitions asked for. Returns the patch count, 0 after a message,
// and 0 with no patches when Esc stopped the rows (each pumps messages).
int SlottedFlapPatches(const Wing& wing, const Wing& flap, const SlottedFlapSettings& s,
                       const SlottedFlapEnv& env, std::vector<Patch>& patches);

// The lip stations a flap section file records ("@ulx" and "@llx"): 1, or
// 0 after "%s not found" or the section reader's refusal of a value that is
// no number. The name gets extension SD when it has none and
// the current .SD directory when it has no directory; when that file is
// missing the program's own .SD directory is tried.
int ReadFlapLipsSD(const std::string& name, const DirSettings& dirs, const WingPrompts& prompts, double& upper,
                   double& lower);

}  // namespace vx
