#pragma once
// Edit > Body dimensions: changes the loaded body parts in memory. It scales
// them, moves their datum, mirrors them about a BL or a WL plane, shears them
// by a pitch or a yaw angle, or rolls the first part about the FS axis (a
// B-type part is first converted into an A-type part). The computation works
// on the moldlines' segment points directly; the dialog CHGDIMS and the
// command are body/body_dimensions_command.cpp.
#include <string>

#include "display/view.h"
#include "model/body.h"
#include "model/dataset.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

// Mirror plane kinds.
inline constexpr int MirrorNone = 0;
inline constexpr int MirrorBlPlane = 8;
inline constexpr int MirrorWlPlane = 9;

// One run's values: datum and scale as (FS, BL, WL), angles in degrees.
struct BodyDimensions {
  Point3 datum{0.0, 0.0, 0.0};
  Point3 scale{1.0, 1.0, 1.0};
  double roll = 0.0;
  double pitch = 0.0;
  double yaw = 0.0;
  bool mirror = false;
  int mirrorKind = MirrorNone;
  double mirrorPlane = 0.0;

  // Neutral datum, scales and angles and no mirror to apply.
  bool NothingToDo() const;
};

// What a run did.
enum class DimsResult : int {
  Unchanged = 0,  // nothing to do, or the roll was cancelled or refused
  Changed = 1,    // every loaded part changed (scale, datum, mirror, shear)
  Rolled = 2,     // the first part was rolled (and converted)
};

// Applies the scale, datum move, shears and mirror to one part (every line,
// segment and filed point). A Bottom part keeps MB, its half-breadth, free
// of the BL datum and the BL mirror; a mirror about a WL plane exchanges its
// bottom and top lines (BW with TW, BK with TK), and a Strips part mirrored
// about either plane gets its strips back in running order. Line references
// that the change broke are dropped (the line keeps its own segments).
void ChangePartDimensions(Body& part, const BodyDimensions& d);

// Start, Stop and the FS range each become (value - datum FS) x scale FS.
void ChangeRangeConstants(Records& records, const BodyDimensions& d);

// Gives a BL line (kind MirrorBlPlane) made of one straight segment the
// segment breaks of its partner WL line (the next line), or a WL line (kind
// MirrorWlPlane) made of one straight segment those of its partner BL line
// (the previous line): the line takes the partner's segments, each point's
// value replaced by the old straight line at its FS. Returns 1 when done, 0
// when the line is not one plain straight segment or has no partner.
int MatchPartnerSegments(Body& body, int line, int kind);

// Rolls part `slot` of the set by `degrees` about the FS axis: a Bottom part
// is converted into its A-type copy after the question naming `partName`
// (Cancel: nothing changes); a symmetric Strips part is completed to both
// sides. Every BL and WL point (filed points too) turns with its partner
// line's value at its FS. Refused with a message for a BL line of several
// segments with a straight one, and for filed points that the turn would
// move otherwise than a body file can hold (see ChangeBodyDimensions). The
// part's work arrays are resized; the set is marked not symmetric. True when
// the part was rolled.
bool RollPart(DataSet& set, int slot, double degrees, const std::string& partName);

// The whole run on the data set (after the dialog): nothing, a roll of the
// first part, or the change of every part and of the range constants. A
// body file names the point file of a filed segment, whose points its
// reader fits to the segment's ends scaled alike in FS and value: a change
// that would move filed points otherwise (unequal scales, a shear, a
// mirror, a roll) is refused with a message naming the line, and nothing
// changes.
DimsResult ChangeBodyDimensions(DataSet& set, Records& records, const BodyDimensions& d);

// Drops the copy reference of every line that no longer equals its source
// (mirrored when so referred); line 0 never refers.
void SettleLineReferences(Body& body);

}  // namespace vx
