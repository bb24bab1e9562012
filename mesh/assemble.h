#pragma once
// The panel-code input file (.in): a namelist header carrying the run
// parameters, the patches of a list of patch files with running numbers in
// their names, the wake records and a fixed trailer.
#include <cstdio>
#include <string>
#include <vector>

#include "formats/patch_file.h"
#include "model/points.h"

namespace vx {

// The run parameters written into the header of the input file.
struct InputFileRun {
  bool groundPlane = false;    // RGPR 1.0: a ground plane at WL 0
  bool bothSides = false;      // RSYM 1.0: both sides in the analysis
  bool mirror = false;         // IPATSYM 1 on every patch
  bool wakeForPatch1 = false;  // a wake behind the first file's patches
  int steps = 0;
  double timeStep = 10.0;
  double speed = 1.0;
  double alpha = 0.0;
  double yaw = 0.0;
  double cbar = 30.0;
  double sref = 6000.0;
  double sspan = 100.0;
  Point3 momentRef{};  // RMPX, RMPY, RMPZ
};

// The wake-patch record that ties the wing's wake to the body (KWPACH,
// KWSIDE, KWLINE, KWPAN1, KWPAN2).
struct WakePatchRecord {
  int kwpach = 0;
  int kwside = 4;
  int kwline = 0;
  int kwpan1 = 0;
  int kwpan2 = 0;
};

// Writes the wake-patch record (NODEW 0, INITIAL 1).
void WriteWake2(const WakePatchRecord& record, std::FILE* f);

// Writes the input file `fileName` from the patch files `names`, in order.
// Every patch keeps the IREV it was read with; IDPAT is 1 for the first
// file's patches when the wake for patch 1 is on, else 2; the names get
// " %%n", n counting the patches written from 1. The last section of the
// last patch written carries TNODS 5. A file that the reader refuses (it
// cannot be opened, or is defective) shows the reader's message and ends
// the run: 0, no file made and an older one as it was; a file that holds
// no patch adds none. `wake`, when given, gets the patch
// count in its KWPACH and is written after the wake header. Point rows use
// `format`; the header's decimals follow format.decimals. Returns the
// number of patches written; 0 after "No patches" (no names) or "Unable to
// open %s" (the file cannot be created), when nothing is written; 0 after
// "User abort", no file made and an older one as it was, when Esc or a close
// stopped the reading of the files or the writing, which pump messages.
int WriteInputFile(const std::vector<std::string>& names, const std::string& fileName, const InputFileRun& run,
                   WakePatchRecord* wake, RowFormat format);

// One entry of the list WriteInputFile assembles: a patch file, or the
// patches a caller already holds (`inMemory`) that such a file would give
// back when read.
struct PatchSource {
  std::string path;
  bool inMemory = false;
  std::vector<Patch> patches;
};
// WriteInputFile over such a list; the patches held are moved out.
int WriteInputFile(std::vector<PatchSource>& sources, const std::string& fileName, const InputFileRun& run,
                   WakePatchRecord* wake, RowFormat format);

}  // namespace vx
