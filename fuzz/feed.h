#pragma once
// Feeds one input to one data-file reader, as the fuzz harnesses and the
// replay of past findings both do. The input is written to files in a
// scratch directory of this process and read the way the program reads it;
// every message box is answered OK and recorded.
//
// An input for a reader that takes more than one file (a body with its
// filed points, a wing with its axis and section files) holds the files one
// after another, each following part opened by a line "====":
//   body:  IN.LFT, then F.SEG (named in a corner row as "F F.SEG")
//   wing:  IN.WI, then P.CWP (a break header "[P]"), then S.SD (section "S");
//          N0012.SD, the substitute section, is always there.
//   flap:  IN.FG, then F.WI (the flap's own wing, "Flap: F"), then S.SD.
//   sectionpoints: FORE.CS, then AFT.CS.
//   patchimport: IN.PAL (naming A and B), then A.PCH, then B.PCH.
#include <string>
#include <string_view>
#include <vector>

namespace vx::fuzz {

// What a reader made of one input.
struct FeedResult {
  int result = 0;                      // the reader's own result (0: refused)
  std::vector<std::string> messages;   // the message boxes it showed, in order
};

// The parts of an input split at lines "===="; at most `max` parts (the
// last takes the rest).
std::vector<std::string_view> SplitParts(std::string_view input, size_t max);

FeedResult FeedBody(std::string_view input);      // ReadLft
FeedResult FeedWing(std::string_view input);      // ReadWi with its axis and section files, CountWingBreaks
FeedResult FeedSection(std::string_view input);   // CountSdPoints, ReadSd, ReadSdKeyed, BreakSection, ReadFlapLipsSD
FeedResult FeedBuild(std::string_view input);     // ReadBld
FeedResult FeedSettings(std::string_view input);  // ReadSettings and the start-up step after it
FeedResult FeedPatch(std::string_view input);     // ReadPatchFile (namelist form)
FeedResult FeedPerf(std::string_view input);      // ReadPerFile, then the performance dialog's computations
FeedResult FeedFlap(std::string_view input);      // ReadFG, then the flap section at each break
FeedResult FeedPatchList(std::string_view input); // ReadPatchListNames, a patch list (.PAL)
FeedResult FeedTank(std::string_view input);      // ReadTankHeader and ReadTankFile, the .TNK tank file
FeedResult FeedSectionPoints(std::string_view input);  // ReadSectionPoints: FORE.CS, then AFT.CS read to its count
FeedResult FeedEdge(std::string_view input);      // ReadEdgeLine and the loop trimming, a bounded region's edge
FeedResult FeedTravel(std::string_view input);    // ReadFT, a flap travel (.FT), and its text written again
FeedResult FeedRootCurve(std::string_view input); // ReadIntFile (starboard) and RespaceRootCurve, a wing-root curve
FeedResult FeedWsl(std::string_view input);       // ReadWsl and WakeMesh, a wing/body wake's separation line
// One file of point rows read by each reader of such files: ReadPointFile,
// CountPointRows, ReadStations, ReadSkeletonRoot and EdgeSection.
FeedResult FeedPoints(std::string_view input);
FeedResult FeedUnderlay(std::string_view input);  // ScriptFormat, ScriptExtent, ShowScript, PlotScriptFile
FeedResult FeedPatchImport(std::string_view input);  // ReadPatchList, then CombinePatchFiles read back

// The directory the inputs are written to (with a trailing '/').
const std::string& FeedDir();

// The feed of a reader by its folder name under fuzz/regressions ("body",
// "wing", "section", "build", "settings", "patch", "perf", "flap",
// "patchlist", "tank", "sectionpoints", "edge", "travel", "rootcurve", "wsl",
// "points", "underlay", "patchimport");
// null for another name.
using Feed = FeedResult (*)(std::string_view);
Feed FeedFor(std::string_view reader);

}  // namespace vx::fuzz
