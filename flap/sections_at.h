#pragma once
// The sections the flap designer works on, in the chord plane of a
// buttline (x aft, y up): the main wing's section there and the flap's own
// section there, the latter laid with its nose at the origin and its chord
// along +x.
#include <vector>

#include "formats/dirs.h"
#include "model/points.h"
#include "flap/flap_section.h"
#include "model/wing.h"

namespace vx {

// A wing's section at a span station.
struct SectionAt {
  WingBreak rib;                // the rib record at the station
  std::vector<Point3> points3;  // the section in space
  std::vector<Point2> points;   // the section in the rib's chord plane
  double chord = 0.0;           // the rib's chord
  Point2 te;                    // midpoint of the first and last chord-plane points
};

// The wing's section at the station: at a break, that break's own placed
// points (the nearest break); inside a curved panel, the rib's points;
// elsewhere the cut between the bracketing breaks in the station's plane.
// The points are turned into the rib's chord plane. Returns the point
// count, 0 when the rib or the cut cannot be had (after their messages).
int WingSectionAt(const Wing& wing, double station, const DirSettings& dirs, const FlapPrompts& prompts,
                  SectionAt& out);

// The flap's own section at the station, cut from the flap's own wing as
// WingSectionAt does, then laid flat: the nose is the point n/2, the
// trailing edge the midpoint of the first and last points, and the points
// (and `extra`, a point of the caller's in the same plane) are turned about
// the trailing edge by minus the incidence and moved so that the nose lies
// at the origin.
struct FlapSectionAtResult : SectionAt {
  Point2 nose;              // before laying flat
  Point2 trailingEdge;      // before laying flat
  double incidence = 0.0;   // degrees, trailing edge down positive
  Point2 extra;             // the caller's point, laid flat with the section
};
int FlapSectionAt(const Wing& flapWing, double station, const DirSettings& dirs, const FlapPrompts& prompts,
                  const Point2& extra, FlapSectionAtResult& out);

}  // namespace vx
