#pragma once
// The records that hold the data set of a run: the loaded body parts with
// their names, per-part work arrays and side flags, and the current wing with
// its names. The main window owns one DataSet for the whole run; loading and
// the File commands fill it, the section engine, the displays and the writers
// read it.
//
// Sides of a section: a part supplies the starboard side (BL at or above its
// plane of symmetry) when PartUsesStarboard is set and the port side (BL at
// or below it) when PartUsesPort is set. A part of its own supplies both. A
// pair loaded as "A+B" takes two consecutive slots: A supplies only the
// starboard side, B only the port side, and each names the other as partner.
#include <array>
#include <string>
#include <vector>

#include "model/points.h"
#include "model/body.h"
#include "model/wing.h"

namespace vx {

// Name tables: 12 body-name buffers (10 used) and 10 wing names, each of at
// most 254 characters.
inline constexpr int BodyNameSlots = 12;
inline constexpr int WingNameSlots = 10;
inline constexpr int DataSetNameLength = 254;

// The value of every line of a part at the current station, in line order.
using StationValues = std::vector<double>;

// One part's cross-section at the current station: one conic per strip in
// the (BL, WL) plane, x = BL and y = WL, from the strip's lower M point
// (foreEnd) to its upper M point (aftEnd). A frame whose first segment has
// foreEnd.x == NoHit belongs to a part without a section at the station.
struct CSecFrame {
  std::vector<Segment> segments;
  int stripCount = 0;
};

// Strips in a part's frame: (lineCount - 2) / 5 for a Strips part, else 2.
int FrameStripCount(const Body& part);

struct DataSet {
  // Entry i: the full path of loaded part i.
  std::array<std::string, BodyNameSlots> bodyNames;
  int BodyCount = 0;
  std::array<Body, MaxBodies> parts;
  // Work arrays of each loaded part, sized by PrepareWorkArrays.
  std::array<StationValues, MaxBodies> values;
  std::array<CSecFrame, MaxBodies> frames;

  std::array<int, BodyNameSlots> PartUsesStarboard;
  std::array<int, BodyNameSlots> PartUsesPort;
  std::array<int, BodyNameSlots> PartPartner;  // -1: a part of its own
  int SymmetricSet = 0;
  int BodyPresent = 0;  // a body part or a wing is loaded

  // The primary part: its path and its base name (no directory, no
  // extension), the defaults of the save and output commands.
  std::string primaryPath;
  std::string primaryBase;

  Wing wing;  // WingBreakCount is wing.breakCount()
  std::string WingFileName;
  std::array<std::string, WingNameSlots> wingNames;  // entry 0: the current wing
  int WingNameCount = 0;
  // After each wing load: the first break's axis point with its three panel
  // rib angles, and a second copy of the axis point.
  Point3 wingRefAxis;
  std::array<double, 3> wingRefRibAngles{};
  Point3 wingRefAxisCopy;
  std::string firstWingFile;  // the first wing file loaded in the run

  // One int per line of the primary part plus two, zeroed on every load.
  std::vector<int> perLine;

  DataSet();
};

// Side flags of one slot: a part of its own supplies both sides and has no
// partner.
void SetSinglePart(DataSet& set, int slot);
// The pair "A+B" in slots first and first + 1.
void SetPartPair(DataSet& set, int first);
// Every slot back to a part of its own.
void ResetPartSides(DataSet& set);

// Sizes the slot's work arrays for its part: one value per line (NoVal) and
// FrameStripCount segments. 0 for a slot outside 0..MaxBodies-1, else 1.
int PrepareWorkArrays(DataSet& set, int slot);

}  // namespace vx
