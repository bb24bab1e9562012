#pragma once
// Lines of constant chord fraction on one wing surface, and where such a
// line meets the body. On a curved panel the wing between two breaks is not
// ruled, so the wing/body intersection follows, for each chordwise
// position, the spanwise line of that chord fraction and finds where it
// enters the body.
//
// Chord parameter t: 0 (leading edge) to 1 (trailing edge) on the first
// surface, 1 to 2 on the second; the chord fraction is t, or t - 1.
#include <vector>

#include "formats/dirs.h"
#include "geometry/frames.h"
#include "model/points.h"
#include "model/records.h"
#include "model/wing.h"
#include "wingshape/wing_prompts.h"

namespace vx {

// The FS of chord parameter t on the rib at the span station (planform
// only); NoVal when no rib can be made there.
double FractionFS(const Wing& wing, double t, double station, const DirSettings& dirs, const WingPrompts& prompts);

// RibAt with the rib's 59 section points also where it lies between two
// plain breaks (on the ruled surface between their points).
int RibWithSection(const Wing& wing, double station, WingBreak& rib, const DirSettings& dirs,
                   const WingPrompts& prompts);

enum class FractionOutcome { Found, NotFound, TooCoarse };

// Where the constant-fraction line of t, sampled from span station s1 to
// s0 one Increment (constants [2]) apart, meets the starboard half of the
// parts' cross-section: the FS of the meeting point is found by a secant
// search on the difference between the fraction's FS at the crossing's span
// station and the FS of the section, within Tolerance (constants [36]).
// TooCoarse ("Increment too large for this procedure") when the range
// holds fewer than five samples; NotFound when a sample cannot be placed
// ("Failed to construct constant-fraction line"), a rib fails, or the
// search finds no crossing. A span station whose rib comes back with only a
// warning is left out of the line.
FractionOutcome ConstFractionLine(const Wing& wing, double t, double s0, double s1, const SectionParts& parts,
                                  Records& records, const DirSettings& dirs, const WingPrompts& prompts, Point3& out);

// The constant-fraction lines of one span range, s1 to s0, as
// ConstFractionLine gives them. The ribs the lines are sampled on are the
// same for every fraction: they are made once, when the first line is
// asked for, and serve all the others.
class FractionLines {
 public:
  FractionLines(const Wing& wing, double s0, double s1, const SectionParts& parts, Records& records,
                const DirSettings& dirs, const WingPrompts& prompts);
  FractionOutcome Line(double t, Point3& out);

 private:
  FractionOutcome Sample();

  const Wing& wing_;
  double s0_, s1_;
  const SectionParts& parts_;
  Records& r_;
  const DirSettings& dirs_;
  const WingPrompts& prompts_;
  bool sampled_ = false;
  FractionOutcome sampling_ = FractionOutcome::NotFound;
  std::vector<WingBreak> ribs_;
};

}  // namespace vx
