#pragma once
// The skeleton wing patch: the root section and the break sections of the
// current wing only, each split at its leading edge, with the number of
// spanwise panels the panel code is to insert between them. The root is a
// point file (the wing/body intersection of a wing mesh) or the first
// break's own section.
#include <cstdio>
#include <string>
#include <vector>

#include "model/points.h"
#include "model/wing.h"

namespace vx {

// What the writer needs beside the wing.
struct SkeletonRequest {
  std::string rootFile;     // root section rows "x y z"; empty: the first break's section
  int panelsSpanwise = 0;   // over the whole span, shared out panel by panel
  int panelsChordwise = 0;  // TNPC of every section's leading-edge node record
  std::string label;        // the patch name
  int form = 2;             // PatchForms::Namelist or FixedColumn
  int width = 10, decimals = 4;  // point rows
};

// At most this many rows are read from a root file.
inline constexpr int SkeletonRootRows = 60;

// The spanwise panel count of each wing panel: panel k lies between the
// root (k = 0) or break k and break k + 1 and gets its share of the span
// from the root to the last break, rounded half away from zero and at least
// 1. The span coordinate is the WL on a fin, else the BL. Empty when the
// span is 0 (or the wing has fewer than 2 breaks).
std::vector<int> SkeletonPanelCounts(const Wing& wing, double rootSpan, int panelsSpanwise);

// The root section of a root file: its rows (at most 60), and in `rootSpan`
// the span coordinate nearest the tip among them (a wing's not below 0).
// 1; 0 when the file cannot be opened or holds no row; -1 after "NAME is
// defective: row R (...) is not a number" for a word where a number
// belongs or a value that is no number ("nan", "inf").
int ReadSkeletonRoot(const std::string& path, int spanAxis, std::vector<Point3>& root, double& rootSpan);

// Writes the skeleton patch into an open stream. Returns 1 when written,
// 0 after a message: "Can't find %s" for a root file that cannot be read,
// "Skeleton span is zero" when the root and the last break share their span
// coordinate.
int WriteSkeletonPatch(std::FILE* f, const Wing& wing, const SkeletonRequest& request);

// The same into the file `outputName` with the extension "PCH", created
// anew ("Can't open %s" and 0 when it cannot be).
int WriteSkeletonWing(const Wing& wing, const std::string& outputName, const SkeletonRequest& request);

}  // namespace vx
