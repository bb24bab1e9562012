#pragma once
// The break and file routines of the flap designer that need no window:
// adding, removing and copying breaks, accepting a break and writing its
// section file, the flap's own wing record of a break, the names of a
// flap's files, and the leading edge and unit section of a saved morph.
// What the user must be told or asked goes through FlapPrompts.
#include <span>
#include <string>
#include <vector>

#include "flap/flap.h"
#include "flap/flap_section.h"
#include "formats/dirs.h"
#include "model/points.h"
#include "model/wing.h"

namespace vx {

// A break's section file is named by its index + 1 modulo 10, so that more
// than ten breaks would share file names: a flap holds at most ten.
inline constexpr int MaxFlapBreaks = 10;

// The wing section at the current break's station into BreakSection,
// BreakSection3, Rib and TePoint, and the break's WingChord. 0 when the wing
// cannot be cut there (after its own message).
int CutFlapBreakSection(FlapState& state, const Wing& wing, const DirSettings& dirs, const FlapPrompts& prompts);

// Adds a break at `station`: refused with "Define end breaks first" unless
// both end breaks are accepted, "Break station out of range" unless the
// station lies strictly between them, and with a message when the flap
// already holds MaxFlapBreaks. The new break copies the break nearest the
// station, takes the hinge, bulge and (track flaps) the lips' x on the
// straight lines between the end breaks, and becomes current, with the
// wing section there in the buffers. Returns 1 when added.
int InsertBreak(FlapState& state, double station, const Wing& wing, const DirSettings& dirs,
                const FlapPrompts& prompts);

// Removes an intermediate break; an end break (0 or 1) is refused with
// "End breaks must be edited, not deleted". The current break is kept in
// range. Returns 1 when removed.
int DeleteBreak(FlapState& state, int index, const FlapPrompts& prompts);

// Copies an end break's definition to the other end break, which becomes
// current and accepted: its chord and hinge come from the wing there, the
// hinge at the source's chord fraction and height ratio.
void CopyBreakTo(FlapState& state, int destination, int source, const Wing& wing, const DirSettings& dirs,
                 const FlapPrompts& prompts);

// The name of the section file of break `index` of flap `flapName`: the
// first 7 letters of the name's file part (padded with '_') and the digit
// (index + 1) mod 10.
std::string FlapSectionName(const std::string& flapName, int index);
// Its path: the current .SD directory, the name, ".sd".
std::string FlapSectionPath(const std::string& sdName, const DirSettings& dirs);

// What the section file of the current break holds.
struct FlapSdContent {
  std::vector<Point2> points;  // FlapSection at unit chord from the wing section's leading edge
  double tc = 0.0;             // the thickness ratio of those points
  double hlx = 0.0, hly = 0.0, ulx = 0.0, llx = 0.0;
};
FlapSdContent FlapSdOf(const FlapState& state);

// Writes the current break's section file and names it in the break and
// in its record of the flap's own wing. An existing file of that name that
// the break did not already own asks "%s exists. Overwrite?"; Cancel
// writes nothing and returns -1. A file that cannot be written says
// "Failed to save section as %s" and returns 0; 1 when written.
int SaveFlapSD(FlapState& state, const DirSettings& dirs, const FlapPrompts& prompts);

// Accepts the current break: its hinge fractions (hinged types) or its
// morph and ghost values and lips (track flaps), its chord and its record
// of the flap's own wing from the wing's rib, then writes its section
// file (SaveFlapSD). A break declined at the overwrite question is left
// not accepted. Returns SaveFlapSD's result, 0 when the rib cannot be had.
int AcceptBreak(FlapState& state, const Wing& wing, const DirSettings& dirs,
                const FlapPrompts& prompts);

// True when FlapSection holds a built flap: its points are not all equal.
bool FlapSectionBuilt(const FlapState& state);

// Whether a track flap's contour (2m - 1 points from the upper trailing
// edge over the nose to the lower trailing edge, closed by its trailing
// edge) is a simple closed curve inside the wing's section (the same
// layout): no two of its edges that do not share a point cross, and every
// point lies between the wing's surfaces within 0.001 of the wing's chord
// (the flap takes the wing's surfaces from a spline through its points).
bool FlapContourInsideWing(std::span<const Point2> flap, std::span<const Point2> wing);
// Why the current track flap break may not be accepted, empty when it may:
// its lips in the wrong order (the upper lip must lie aft of the lower),
// or a flap section that crosses itself or leaves the wing section.
std::string TrackBreakFault(const FlapState& state);

// Break `index`'s record of the flap's own wing from the wing's rib at its
// station and the flap section built there: the thickness ratio is the
// flap section's maximum thickness over the wing chord.
void SetFlapWingRecord(FlapState& state, int index, const WingBreak& rib, int spanAxis);

// The flap's own wing as its file lists the breaks: inboard end, the
// intermediate breaks in the order they were added, outboard end.
Wing FlapWingInFileOrder(const FlapState& state);

// The flap's own .WI path for a flap name: without a directory in the
// current .WI directory; extension WI.
std::string FlapWiPath(const std::string& name, const DirSettings& dirs);

// The files of the flap: .FG, .WI and .FT of the flap name, then each
// break's section file (breaks without a section file are skipped).
std::vector<std::string> FlapFiles(const FlapState& state, const DirSettings& dirs);

// The leading-edge point of a closed section: the first point of a spline
// through the points after which x no longer decreases. 0 when the spline
// fails ("Trouble: spline() returned null in LEPt()" on standard output).
int LEPt(std::span<const Point2> points, Point2& out);

// The morph section as Save Morph writes it: its leading edge put on the
// section, resampled at the cosine stations and normalised to unit chord
// (59 points). Empty when the leading edge or the resampling fails.
std::vector<Point2> MorphUnitSection(std::span<const Point2> morphUnit);

}  // namespace vx
