#pragma once
// Wing bounded region mesh: the part of the wing between an inboard and an
// outboard boundary, each a point list that goes once around a wing section
// (an intersection curve .int, a rib .rib, or a keep name). The mesh's
// sections stand at spanwise stations between the boundaries, all with the
// same chordwise spacing: new fractions of the chord, or the fractions of
// one boundary's own points ("Match inboard", "Match outboard").
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "display/command_context.h"
#include "formats/dirs.h"
#include "formats/patch_file.h"
#include "model/keep_list.h"
#include "model/points.h"
#include "model/records.h"
#include "model/wing.h"
#include "wingshape/wing_prompts.h"

namespace vx {

inline constexpr int WingRegionCommandId = 10085;

// The file-name slots that carry the boundary names to a replay.
inline constexpr int InboardEdgeSlot = 7;
inline constexpr int OutboardEdgeSlot = 8;

// Chordwise spacing taken from a boundary's own points.
inline constexpr int MatchedSpacing = 5;

// What one run of the mesh uses.
struct WingRegionSetup {
  int panelsChordwise = 10;
  int panelsSpanwise = 10;
  int spanSpacing = 0;   // 0 full, 1 inboard, 2 outboard cosine, 3 equal, 4 fixed step
  int chordSpacing = 0;  // 0 full, 1 fore, 2 aft cosine, 3 equal, 5 matched
  bool matchInboard = false, matchOutboard = false;  // with chordSpacing 5
  // Match both: neither boundary is resampled; the end whose boundary's
  // point count differs ("Adjust outboard" with matchInboard, "Adjust
  // inboard" with matchOutboard) gets a count adjustment band.
  bool matchBoth = false;
  bool starboard = false;  // a vertical panel: keep one surface only
  // Use station: the outboard boundary is the wing's section at `station`,
  // the inboard one the wing/body intersection (both written as point
  // files in the output directory for the run).
  bool useStation = false;
  double station = 0.0;
  bool skeleton = false;  // only the end sections are built
  bool reverseSections = false, reversePoints = false;
  bool closeTrailingEdge = false;  // the first and last point of a section made one
  double step = 1.0;               // fixed step of the stations
  double ccc = 1.0;                // bunching factor
  std::string inboardName, outboardName;
  // Boundaries the caller has read already (ReadEdgeLine), taken in place
  // of the named files, whose names then only stand for them.
  const std::vector<Point3>* inboardPoints = nullptr;
  const std::vector<Point3>* outboardPoints = nullptr;
  std::string outputDir;           // put before a name without a directory
  const KeepList* keep = nullptr;
};

// The chordwise fractions (0 leading edge .. 1 trailing edge) of a
// boundary's own points: `first` walks from the leading edge (where the FS
// step first changes sign) to the first point, `second` from it to the last
// point; `second` stays empty when both surfaces have the same count. A
// surface of no FS length gives "Error in WRegion(): sublen[n] = 0.0" and
// is divided by 1 instead. With `walkForward` (the port side of a vertical
// panel) `first` walks from the first point forward to the leading edge.
void MatchedFractions(const std::vector<Point3>& boundary, std::vector<double>& first, std::vector<double>& second,
                      bool walkForward = false);

// The mesh as one patch, its sections stored with their points in reverse
// order, one per spanwise station where a section could be made. With
// Match both the adjusted end's station is left out of `patch` and `band`
// (when given) joins that end's boundary to the patch's new end section.
// The stations pump messages: Esc, or the application quitting, stops the
// mesh before the next one. Returns the station count (at least 2), or 0
// after a message or, silently, when stopped.
int WingRegionPatch(const Wing& wing, Records& records, const DirSettings& dirs, const WingPrompts& prompts,
                    const WingRegionSetup& setup, Patch& patch, Patch* band = nullptr);

// The outboard boundary of Use station: the last break's own section when
// the station lies at or beyond that break along the span, else the wing's
// section cut at the station. False when no section can be made there.
bool StationBoundary(const Wing& wing, const DirSettings& dirs, const WingPrompts& prompts, double station,
                     std::vector<Point3>& out);

// The wing's section at a span station with its 59 points: a break's own
// points at a break, a curved rib's own points in a curved panel, else the
// planar cut of the panel in the rib's plane. Returns the count, 0 when no
// section can be made there.
int WingSectionAtSpan(const Wing& wing, const DirSettings& dirs, const WingPrompts& prompts, double station,
                      std::vector<Point3>& out);

// The patches into a Save output stream: patch records of `form` (wing
// patches, IREV 0) or DXF polygon meshes (`dxf`; `appending` continues the
// drawing in the stream).
void WriteWingRegion(std::FILE* f, std::span<const Patch> patches, bool dxf, bool appending, int form,
                     RowFormat format);
inline void WriteWingRegion(std::FILE* f, const Patch& patch, bool dxf, bool appending, int form, RowFormat format) {
  WriteWingRegion(f, std::span<const Patch>(&patch, 1), dxf, appending, form, format);
}

// The skeleton's closing record: the outboard end section (stored
// reversed) as a bare section, TNODS 3, TNPS the station count, TINTS the
// spanwise spacing, split after its middle point unless `oneSurface`.
void WriteBareSection(std::FILE* f, const std::vector<Point3>& points, int stations, int spacing,
                      int panelsChordwise, bool oneSurface, int form, RowFormat format);

// The whole run on the request: the mesh, drawn or saved in the form of
// Save output (patch, DXF, script mesh); with the context's patchSink set
// the patches go there as read back (AsReadBack), whatever the form, and
// nothing is drawn or written. Returns 1 when the mesh was built, else 0
// after its message.
int WRegion(CommandContext& context, const WingPrompts& prompts, const WingRegionSetup& setup);

}  // namespace vx
