#pragma once
// A flap's travel: how its leading edge moves from the nested position to
// full deflection at two spanwise tracks, the master (inboard) and the
// slave (outboard), through a chain of settings each reached by a rotation
// about a pivot or by a straight move, with the actuator and the rollers
// that guide it; and the .FT text file that stores it.
//
// Coordinates are two-dimensional in the wing's chord plane at the track's
// buttline: x along the chord (aft positive), y up. Angles are degrees;
// incidence is the flap chord's angle from the wing chord, trailing edge
// down positive. A "relative" point is (p - MainLE) / MainChord.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/file_date.h"
#include "model/points.h"

namespace vx {

struct FlapState;

// One move from a setting to the next.
struct TravelSegment {
  double StartIncidence = 0.0;
  double EndIncidence = 0.0;
  Point2 Pivot;     // the centre of the rotation; (0, 0) for a straight move
  Point2 PivotRel;
  double TravelFraction = 0.0;  // of the actuator stroke at the segment's end; 1 for the last
  Point2 RodEndAtEnd;
  Point2 RodEndAtEndRel;
  Point2 StartLE, EndLE;  // the flap's leading edge at the start and the end
  Point2 StartLERel, EndLERel;
  int Straight = 0;  // EndIncidence - StartIncidence below 0.001
};

// The roller centre's move during one master segment.
struct RollerStep {
  int Straight = 0;
  Point2 Center;  // at the beginning of the segment; step 0's is the nested centre
  Point2 Pivot;   // (0, 0) for a straight step
  double ArcAngle = 0.0;  // the segment's incidence change; 0 for a straight step
  Point2 Move;            // the translation of a straight step
};

struct FlapRoller {
  double RollerBL = 0.0;
  double WingChord = 0.0;
  Point2 WingLE;  // the origin of the roller's relative values (fractions of WingChord)
  double Radius = 0.0;
  // One step per master segment. Every roller owns its steps: a copied
  // roller is a copy, never a view of another's.
  std::vector<RollerStep> Steps;
  int StepCount() const { return static_cast<int>(Steps.size()); }
};

struct FlapTrack {
  std::string WingName;  // the wing file's base name, at most 8 characters
  std::string FlapName;  // the flap file's base name, at most 8 characters
  double TrackBL = 0.0;
  double WingIncidence = 0.0;
  double MainChord = 0.0;
  double FlapChord = 0.0;  // set when the track is shown; not filed
  Point2 MainLE;
  std::vector<TravelSegment> Segments;
  double LipSetback = 0.0;
  Point2 ActuatorPivotRel, RodEndRel;
  Point2 ActuatorPivot;
  Point2 RodEnd;  // in the nested position
  double ActuatorLength = 0.0;
  Point2 UpperLipRel, LowerLipRel;
  Point2 UpperLip, LowerLip;
  std::vector<FlapRoller> Rollers;  // the master's only

  int SegmentCount() const { return static_cast<int>(Segments.size()); }
  int RollerCount() const { return static_cast<int>(Rollers.size()); }
  // (p - MainLE) / MainChord; (0, 0) while the track has no chord.
  Point2 Relative(const Point2& p) const;
  // The relative fields of the points a travel file holds (actuator, lips,
  // segment leading edges and pivots) from their absolute values.
  void DeriveRelative();
};

// [0] the master track, [1] the slave.
using FlapTravel = std::array<FlapTrack, 2>;

// What heads a travel file besides the travel.
struct FtHeader {
  std::string wingPath;  // the current wing's file
  std::string flapPath;  // the flap's file (not changed)
  int decimals = 4;
  FileDate date;
};

// The file's text.
std::string FtText(const FlapTravel& travel, const FtHeader& header);

// Writes the travel to `path`, the file there first copied to its .BAK
// name. A copy that fails is said and the file kept unless the user goes
// on without it. False when kept, after "Unable to open %s" (nothing
// written) or a failed completion (its own message).
bool SaveFT(const std::string& path, const FlapTravel& travel, const FtHeader& header);

// Reads an open .FT stream into `travel`: 2 when the whole file was read,
// 0 at the first value missing from the header, the tracks or the segments
// (the record then holds what was read so far), or when the file asks for
// more segments or rollers than it could hold, or holds a segment that
// neither moves nor turns the flap, or a last segment whose fraction of
// travel is 0 ("<FILE>: ..." shown; `path` names it). The tracks' lip setbacks go to state.LipSetbacks as well, the
// lips of flap breaks 0 and 1 to the tracks' UpperLip and LowerLip, and
// every relative field is derived. A value not finite or beyond the data
// limit ends the read like a missing one. A file that ends before its
// roller count, or counts none, reads with no rollers; a roller count that
// is no number, a fault inside the rollers and a file that ends inside
// them end the read with 0 too.
int ReadFT(std::FILE* f, const std::string& path, FlapTravel& travel, FlapState& state);

}  // namespace vx
