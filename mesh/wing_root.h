#pragma once
// Object > Body mesh > Wing root: the body mesh around a wing root, from a
// fore limit section through the junction with the wing to an aft limit
// section, for the starboard side, the port side or both. Each zone (fore
// transition, junction, aft transition) of each side is written as patches
// to a piece file; the pieces are joined into one patch file in the order
// stbfore, prtfore, stbmid, prtmid, stbaft, prtaft, and removed. Saved as
// DXF or as a script, the patches of that order are written as one DXF
// drawing or one script instead.
#include <functional>
#include <string>
#include <vector>

#include "formats/dirs.h"
#include "formats/patch_file.h"
#include "geometry/frames.h"
#include "mesh/root_mesh.h"
#include "model/records.h"
#include "model/wing.h"
#include "wingshape/wing_prompts.h"

namespace vx {

class KeepList;

struct WingRootRun {
  SectionParts parts;          // the loaded bodies
  Records* records = nullptr;  // the request (see Transita)
  // The root curve file: a wing file (.WI) or an intersection file (any
  // other extension); without an extension a wing file when NAME.WI exists.
  // Upper-cased and given its directory by Transita.
  std::string fileName;
  bool spacePerSd = false;     // keep the curve's own points (else respace)
  const KeepList* keepList = nullptr;  // keep names of the limit sections
  DirSettings dirs;            // the .WI directory and the output directory
  WingPrompts prompts;         // the questions and messages of the wing cuts
  // The joined file; empty: "rootmesh.pch", which a drawing writes in a
  // directory of its own and removes once drawn. The output directory is
  // put in front of a name without one.
  std::string joinedName;
  // Draws a written patch file in a drawing run (OutputRequest [2] or [10]).
  std::function<void(const std::string& path)> show;

  // For a caller that meshes the wing it holds (the auto-assembly):
  // `wing` replaces the wing the wing file gives, and
  // `starboardIntersection`, when given, is the starboard wing/body
  // intersection as WingBodyInt gives it for this run's settings, made
  // already, so that it is not made again.
  const Wing* wing = nullptr;
  const std::vector<Point3>* starboardIntersection = nullptr;
  // When given, the patches the joined file would hold go here, in join
  // order and as read back (AsReadBack), whatever the output form; nothing
  // is drawn and neither the pieces nor the joined file are written.
  std::vector<Patch>* joinedPatches = nullptr;
};

// Builds the mesh. Pieces go to scratch files in a directory of their own,
// not flushed to disk (they are removed after the join). Reads IntConstants [3], [4], [7], [9], [10], [11], [16],
// [21], [22], [28], [29]; Constants [2], [6], [10], [11], [36], [37], [38];
// OutputOptions [20], [21], [24], [49], [38], [45], [53], [100], [101];
// OutputRequest [2], [6], [10]; file-name slots 1, 7, 8, 13, 14. Returns 1
// when the joined file was written; 0 after a message, or silently after
// Esc (or the application quitting) seen between rows and zones, with no
// piece file left behind. An existing file of the joined name that the user keeps at
// Save output's question is held as it was by the Save output replay.
int Transita(WingRootRun& run);

// The root curve from a wing file: the wing/body intersection of each
// requested side (port also with oblique, [24]), its two trailing-edge
// points closed to their mean, the leading edge the point farthest from it.
// spacePerSd takes the first break's own section points, else IntConstants
// [11] per surface. Returns the point count of the last side, or 0 after a
// message ("Could not get wing data", or the intersection's own).
int ReadWingRootCurve(WingRootRun& run, const std::string& path, RootCurves& curves);

}  // namespace vx
