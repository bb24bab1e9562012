#pragma once
// The cross-section of the loaded body parts at one fuselage station: a
// starboard and a port list of (FS, BL, WL). A single part is sampled from
// its values or its frame; several parts are traced as one outline. On
// request the points are respaced into panel nodes, with forced nodes, and
// the outline is offset by the surface offset. A very large section spills
// to holder 1.
#include <span>
#include <string>
#include <vector>

#include "geometry/forcenod.h"
#include "geometry/frames.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

// A section as GetCSec returns it.
struct CSec {
  // For a symmetric set the half from the bottom centre up the positive-BL
  // side to the top centre; for a single non-symmetric Strips part the whole
  // outline strip by strip.
  std::vector<Point3> starboard;
  // For a symmetric set the mirror of the starboard list; for several parts
  // the side traced at the smallest BL.
  std::vector<Point3> port;
  SectionBox box{};
  // The section went to holder 1 (HolderOneName()) instead of the lists.
  bool spilled = false;
  // Of a spilled section: the records at the head of holder 1 that make the
  // starboard list; the rest are the port list reversed without its top.
  long heldStarboard = 0;
  // The section was refused because the increment is too small for the
  // body: every other station of the run would be refused the same way.
  bool tooFine = false;
};

// The request records GetCSec reads and, in the panel-node retry and the
// solid-display switch, writes.
struct CSecRequest {
  std::span<double> constants;        // Constants: [2] Increment, [14] Bunch, [28] offset, [36] Tolerance, [50] bay axis
  std::span<const int> intConstants;  // IntConstants: [6] strip count of the panelling, [16] Panels
  std::span<int> options;             // OutputOptions: [1] [3] [7] [11] [33] [43] [44] [68]
  std::span<const int> stripPanels;   // StripPanels
  bool replaying = false;             // Replaying: forced nodes are not asked for
  // Asks for the forced-node rows of a panelled section with
  // OutputOptions[33]; the command that sets the option sets it. While
  // replaying the rows kept from the last run are used; without it, the kept
  // rows when they make two stretches or more, else the default nodes.
  ForcedNodesAsk askForcedNodes{};
  // While replaying: the rows the replayed object was drawn with, in place
  // of the rows kept from the last run; null: the kept rows.
  const ForcedNodeRows* forcedRows = nullptr;
  int precision = 4;                  // Precision
  // Set once a collapsing surface offset has been reported for this request.
  bool offsetCollapseShown = false;
};

// The request of the main window's records.
CSecRequest RequestOf(Records& records, std::span<const int> stripPanels = {}, bool replaying = false);

// Most points a section may have for the solid display.
inline constexpr int SolidDisplayPoints = 32767;

// Most points a section (normal or oblique) may need: a bound on time and
// memory far above any useful increment. A section past it is refused
// before anything is allocated.
inline constexpr int MaxSectionPoints = 5000000;

// The section at fs. parts: PartsOf(set, part) for the loaded set, or
// UserSectionParts(record, ...) with OutputOptions[3] set for the user-defined
// section. Returns 1 when the lists (or holder 1) hold the section, or after
// OK to an out-of-range question (both lists empty); 0 on failure; -1 when
// the surface offset cannot get its work memory. A station beyond the
// parts' fore or aft end by no more than the band the Tolerance gives (at
// most a quarter of Increment) is cut at that end (a flat end face,
// whichever side of it a rounding put the station).
int GetCSec(const SectionParts& parts, double fs, CSec& sec, CSecRequest& request, bool spillAllowed);

// The station fs, or the parts' fore or aft end (the smallest fore end, the
// largest aft end) when fs lies beyond it by no more than the band the
// Tolerance gives at Increment: the station GetCSec cuts. Every check of
// whether a station is on the body takes it so, so that a station one
// rounding off a flat end face is that face, as its section is.
double StationOntoEnds(std::span<const Body> parts, double fs, double tolerance, double increment);

// The starboard half of a Bottom-layout section (POS + half-breadth, WL) at
// the increment, at most capacity - 1 points; in HoldMode 1 the points and
// their mirrors about POS go to the holder files. A step of the walk within
// `tolerance` (at most a quarter of the increment, at least a rounding) of a
// corner or end it stores anyway (MB across the bottom, WW and TW up the
// side) is that point, not a node beside it. The count, 0 on failure.
int Xsec3(std::span<const double> values, double increment, double tolerance, std::vector<Point3>& list, int capacity,
          double fs);
// 1 when index < capacity; else rings the bell, asks "Buffer too small in
// Xsec3() at point %d\n" and returns 0.
int Xsec3BufOk(int index, int capacity);
// What is wrong when the lines of a Bottom-layout section cross (TW below
// BW, WW outside BW..TW, a negative MB), values printed with `precision`
// decimals; empty when they do not.
std::string BottomLinesCrossed(std::span<const double> values, int precision);
// The message for an increment that would need `points` points.
std::string IncrementTooSmall(double increment, double points);
// Estimated girth of a Bottom-layout section.
double SectionGirth(std::span<const double> values);
// Point count estimate of a frame at the increment; maxPerStrip receives the
// largest strip's count plus 2.
int FrameNodeCount(const CSecFrame& frame, double increment, int& maxPerStrip);

}  // namespace vx
