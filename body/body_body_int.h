#pragma once
// Where a second body (a pod, a canopy, a nacelle, read from its own body
// file or an "A+B" pair of files) meets the loaded body parts: curves traced
// station by station. At each station the crossings of the two sections
// are found and each joins the curve of its identity.
//
// Two crossing methods: the sections method crosses the polylines of the
// two sections (identity = the crossing's order at its station), and the
// analytic method, for one loaded Bottom part and a single Bottom second
// body, scans the first body's sampled half-section quadrant by quadrant
// against the second body's conic quadrants (identity 100 q + 10 c + j: the
// first body's quadrant q, 1 lower and 2 upper; the second body's quadrant
// c, 1 starboard lower, 2 starboard upper, 3 port upper, 4 port lower; j the
// pair's crossing 0 or 1).
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "geometry/csec.h"
#include "formats/dirs.h"
#include "geometry/frames.h"
#include "model/dataset.h"
#include "model/keep_list.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

// How the stations are chosen (the dialog's order of kinds).
enum BodyIntSpacing : int {
  BodyIntFullCosine = 0,
  BodyIntForeCosine = 1,
  BodyIntAftCosine = 2,
  BodyIntEqual = 3,
  BodyIntFixedStep = 4,
  BodyIntMatchLine = 5,
  BodyIntSingle = 6,
};

// Most curves one run traces.
inline constexpr int MaxBodyIntCurves = 19;
// Most crossings of one station.
inline constexpr int MaxBodyIntCrossings = 20;
// Identity of a fallback crossing with no counterpart: this plus its order.
inline constexpr int UnmatchedCrossingId = 1000;

// Body parts with work arrays of their own, outside the data set's part
// slots: the second body (one part, or the top/starboard and the
// bottom/port part of a pair), or the loaded parts less one.
struct BodyGroup {
  std::vector<Body> parts;
  std::vector<StationValues> values;
  std::vector<CSecFrame> frames;
  std::vector<int> usesStarboard, usesPort;
  int symmetricSet = 0;

  void Add(const Body& part, int starboard, int port);
  int count() const { return static_cast<int>(parts.size()); }
  // The group for the section engine; `symmetric` stands for the set's flag.
  SectionParts Parts(int symmetric, int precision);
};

// The loaded parts of the set, all but `skip` (-1: none), as they are in
// memory, with their side flags.
BodyGroup LoadedPartsExcept(const DataSet& set, int skip);

// The first loaded name whose file name, without directory and extension,
// is that of `name`, case ignored; -1 when none.
int FindBodyName(std::span<const std::string> names, int count, const std::string& name);

// The files of a second-body name: one, or the two of "A+B"; each with the
// extension LFT and, without a directory, `lftDir` in front.
std::vector<std::string> SecondBodyFiles(const std::string& name, const std::string& lftDir);

// Reads the second body from its files (SecondBodyFiles) into `out`: a pair
// gives the first file the starboard side and the second the port side. 0
// after "Second body file missing or faulty" (also for a part that has no
// cross-section: a fillet or a panel axis), else the part count.
int ReadSecondBody(const std::string& name, const DirSettings& dirs, BodyGroup& out);

// The work lists of the crossing methods at one station. A run keeps one
// from station to station, so that the sections and sampled outlines,
// which grow with 1/Increment, are not made anew at every station.
struct BodyIntScratch {
  CSec sec1, sec2;
  std::vector<Point2> line1, line2;
  std::vector<Point3> sampled;
  std::vector<Point2> pts, seq, edges;
};

// One crossing of a station: (BL, WL) and its identity.
struct BodyCrossing {
  Point2 point;
  int id = 0;
};

// The sections method at fs: the section of `first` on one side (the port
// list when `port`, else the starboard list) crossed with the closed
// outline of `second`, each once (one found again within Tolerance, at
// most a quarter of the Increment, is dropped), at most MaxBodyIntCrossings, the m-th with identity m. No
// crossing where either has no section at fs. Where the second outline's
// extreme (its bottom, top or side) lies on the first one's opposite
// extreme within that band, the two touch there (a shared flat face, a
// tangent line) and are crossed as though they met exactly: the face's
// edges, or the line, once. A side that lies on the second outline all
// along (within the same band) coincides with it: no crossing, and
// `coincident`, when given, is set.
int BodyIntSections(const SectionParts& first, BodyGroup& second, double fs, Records& records, bool port,
                    std::vector<BodyCrossing>& out, BodyIntScratch* scratch = nullptr,
                    bool* coincident = nullptr);

// The analytic method at fs for two Bottom bodies, sampled at `increment`
// and refined to within `tol` (the data's Tolerance, at most a quarter of
// the increment, at least a rounding), each crossing once (one within tol of one
// found already is that one). A point of the first body on the second
// body's outline is a crossing, also where the first body enters a quadrant
// pair's box there (through a flat face of a box-shaped section), unless it
// has run along the outline from the previous point. 0 also when either
// body lacks a line at fs.
// A second section without width (MB within tol of 0) is the line at its
// POS: each quadrant of the first body that reaches it crosses it once.
// Two sections the same within tol have no crossing here (0).
int BodyIntFrames(const Body& first, const Body& second, double fs, double increment, double tol,
                  bool starboard, std::vector<BodyCrossing>& out, BodyIntScratch* scratch = nullptr);

// Refines the crossing of two quadrant curves WL = f1(BL) and f2(BL) in the
// bracket a-b (points of the first curve) by crossing their chords: 1 with
// `out` (BL, f1) when they agree within tol, 0 when ten chords do not close
// or the chords are parallel, -1 when it leaves the bracket or the gap
// grows past the one at a.
int RefineCrossing(const std::function<double(double)>& f1, const std::function<double(double)>& f2,
                   Point2 a, Point2 b, double tol, Point2& out);

// What the stations are made from.
struct BodyIntStationRequest {
  int spacing = BodyIntFixedStep;
  int points = 10;           // number of points of the cosine and equal kinds
  std::string matchLine;     // match-line name (kind 5)
  const KeepList* keepList = nullptr;
  std::string outputDir;     // directory of a match-line name without one
};

// The stations of the run. The range is where the second body (its first
// part) overlaps the FS range [10]..[11] and Start [4]..Stop [7]. Kind 4
// takes whole multiples of Step [6] (the first one above start - Tolerance)
// up to the end (one within Tolerance before the start is the start itself,
// one within Tolerance past the end the end itself), kind 6
// the one station [3], kind 5 the match-line file, the others `points`
// stations by equal steps or cosine bunching with CCC [39]. Empty after
// "No points read from %s" for a match line that gives none. Stations
// beyond MaxMadeCount (a tiny fixed step, a huge number of points) are
// refused before any is made ("Too many stations: N (at most M)"), as is
// a list there is no memory for ("Not enough memory for N stations"): the
// list is then empty and `refused`, when given, is set.
std::vector<double> BodyIntStations(const BodyGroup& second, const Records& records,
                                    const BodyIntStationRequest& request, bool* refused = nullptr);

// The curves of a run, in order of birth, each point (FS, BL, WL).
struct BodyIntCurves {
  std::vector<std::vector<Point3>> curves;
  std::vector<int> ids;
  bool tooMany = false;  // a twentieth curve was refused
  bool stopped = false;  // Esc, or the application quitting, stopped the run
  bool coincident = false;  // at a station the two sections were one outline
};

// Traces the curves over the stations. `analytic` asks for the analytic
// method (one Bottom part against one Bottom second body), which falls back
// to the sections method (with the set's symmetric flag `setSymmetric`) at
// a station where it finds nothing; a fallback crossing takes the identity
// of its counterpart at the last station the analytic method did, else
// UnmatchedCrossingId + its order. A crossing joins the first curve of its
// identity, else starts one; a twentieth curve is refused with the bell and
// "INCREMENT too large" and ends the tracing. The stations pump messages:
// Esc, or the application quitting, stops the run before the next one.
BodyIntCurves TraceBodyBody(BodyGroup& first, BodyGroup& second, std::span<const double> stations,
                            Records& records, bool analytic, int setSymmetric, bool port);

}  // namespace vx
