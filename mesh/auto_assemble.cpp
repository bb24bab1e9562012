#include "mesh/auto_assemble.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "display/export/save_output.h"
#include "display/export/section_writers.h"
#include "formats/patch_file.h"
#include "geometry/curves.h"
#include "geometry/frames.h"
#include "geometry/plane_spec.h"
#include "mesh/bounded_region.h"
#include "mesh/working_dir.h"
#include "mesh/wing_region.h"
#include "mesh/wing_root.h"
#include "model/request_slots.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wing/ribs.h"
#include "wing/wing_body_int.h"
#include "wing/wing_geometry.h"

namespace vx {
namespace {

double SpanOf(const Point3& p, int spanAxis) { return SpanCoordinate(p, spanAxis); }

// A boundary as the wing region mesh reads it back from a point file of
// rows "%f %f %f" and a blank line (ReadEdgeLine), without the file: the
// mesh is made of the rounded points. `name` names it in the reader's
// messages. False after such a message.
bool BoundaryAsRead(const std::string& name, const std::vector<Point3>& points, std::vector<Point3>& out) {
  std::string text;
  for (const Point3& p : points) text += StrFormat("%f %f %f\n", p.x, p.y, p.z);
  text += "\n";
  const fs::File f(fmemopen(text.data(), text.size(), "r"));
  if (!f) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(name).c_str()), name));
    return false;
  }
  return ReadEdgeLine(f.get(), name, out) >= 0;
}

// What the wing/body intersection of a wing-root run is made from besides
// the data: equal inputs give the same curve.
struct IntersectionInputs {
  std::array<int, 6> options{};
  std::array<double, 5> constants{};
  int perSurface = 0;
  explicit IntersectionInputs(const Records& r)
      : options{r.option(WingBodyOption::TowardPort), r.option(WingBodyOption::OneSurface),
                r.option(OptionSlot::FirstSurface), r.option(OptionSlot::SecondSurface),
                r.option(WingBodyOption::FarSide), r.option(WingBodyOption::Reversed)},
        constants{r.c(ConstSlot::RangeFore), r.c(ConstSlot::RangeAft), r.c(ConstSlot::Tolerance),
                  r.c(ConstSlot::Increment), r.c(ConstSlot::Fs)},
        perSurface(r.ic(IntSlot::StationCount)) {}
  bool operator==(const IntersectionInputs&) const = default;
};

struct WingPart {
  bool ran = false;
  bool meets = false;          // the wing meets the body
  // The starboard intersection found with the wing's first request, and
  // what it was made from, for the wing-root mesh to take.
  std::vector<Point3> intersection;
  std::optional<IntersectionInputs> intersectionInputs;
  bool geometry = false;       // the planform gave CBAR, SREF and the moment reference
  double rootChord = 0.0;
  double rootLeFs = 0.0, rootTeFs = 0.0;
  double cbar = 0.0, sref = 0.0, sspan = 0.0;
  Point3 momentRef{};
};

// The wing patches, held in memory or written to `scratch`/WING; they are
// added to `files` when the writer reports success.
void WingPatches(CommandContext& c, const WingPrompts& prompts, WorkingDir& scratch, const SectionParts& parts,
                 WingPart& w, std::vector<PatchSource>& files) {
  Records& r = c.records;
  const Wing& wing = c.data.wing;
  const int axis = wing.spanAxis;
  const bool bodies = c.data.BodyCount > 0;
  const int nc = r.ic(IntSlot::StationCount);
  r.ic(IntSlot::Panels) = nc;
  w.ran = true;

  std::vector<Point3> curve;
  if (bodies) {
    r.option(WingBodyOption::FarSide) = 0;
    WingBodyRequest q;
    q.perSurface = nc;
    const IntersectionInputs inputs(r);
    w.meets = WingBodyInt(parts, wing, r, c.dirs, prompts, q, &curve, {}) > 0;
    // The starboard side of a wing-root run with the same inputs finds the
    // same curve.
    if (w.meets && r.option(OptionSlot::PortOnly) == 0) {
      w.intersection = curve;
      w.intersectionInputs = inputs;
    }
  }

  const WingBreak& first = wing.breaks.front();
  const WingBreak& last = wing.breaks.back();
  w.rootChord = first.chord;
  w.rootLeFs = first.leadingEdge.x;
  w.rootTeFs = first.trailingEdge.x;
  const double span = SpanOf(last.axis, axis) - SpanOf(first.axis, axis);
  w.sspan = axis == 0 ? last.axis.y : span;

  r.option(OptionSlot::MatchBoth) = 0;
  g_spacingKind = 0;
  r.ic(IntSlot::Rows) = nc - 1;
  r.ic(IntSlot::Count) =
      w.rootChord != 0.0 ? static_cast<int>(std::lround(nc * (span / w.rootChord) / 3.0)) : 0;
  r.option(RibOption::Descending) = 0;
  r.option(RibOption::Reverse) = 0;
  r.option(OptionSlot::StabilizerDefaults) = w.meets ? 1 : 0;
  r.option(RibOption::DefaultRib) = 1;
  r.objectFlags[FlagSlot::PatchWriters] = 1;
  r.c(ConstSlot::RegionA) = SpanOf(last.axis, axis);
  r.c(ConstSlot::RegionB) = 0.0;
  if (const std::string name = scratch / "WING.PCH"; !r.SetFileName(FileSlot::Output, name)) {
    ShowMessage(PathTooLong(name));
    return;
  }
  r.request(RequestSlot::Save) = 1;

  bool written = false;
  std::vector<Patch> inMemory;  // the patches when the writer keeps them in memory
  if (w.meets) {
    // The region runs from the wing/body intersection out to the last
    // break's own section. Its root section is that curve's own points,
    // the curve the body's wing-root mesh ends its rows on (its trailing
    // edge closed the same way), and the chordwise spacing follows them
    // (Match inboard), so that every root node of the wing is a node of
    // the body mesh.
    const std::vector<Point3> tip(last.points.begin(), last.points.end());
    const std::string rootPath = scratch / "ROOT.TMP", tipPath = scratch / "TIP.TMP";
    std::vector<Point3> outboard;
    if (BoundaryAsRead(tipPath, tip, outboard)) {
      WingRegionSetup setup;
      setup.panelsChordwise = r.ic(IntSlot::Rows);
      setup.panelsSpanwise = r.ic(IntSlot::Count);
      setup.spanSpacing = g_spacingKind;
      setup.chordSpacing = MatchedSpacing;
      setup.matchInboard = true;
      setup.ccc = r.c(ConstSlot::Ccc);
      setup.inboardName = rootPath;
      setup.outboardName = tipPath;
      setup.inboardPoints = &curve;
      setup.outboardPoints = &outboard;
      c.patchSink = &inMemory;
      written = WRegion(c, prompts, setup) == 1;
      c.patchSink = nullptr;
    }
  } else {
    double start = axis == 0 ? r.c(ConstSlot::WingBlMin) : r.c(axis > 0 ? ConstSlot::WingWlMin : ConstSlot::WingWlMax);
    double stop = axis == 0 ? r.c(ConstSlot::WingBlMax) : r.c(axis > 0 ? ConstSlot::WingWlMax : ConstSlot::WingWlMin);
    const double root = SpanOf(first.axis, axis), tip = SpanOf(last.axis, axis);
    if (axis < 0) {
      start = std::min(start, root);
      stop = std::max(stop, tip);
    } else {
      start = std::max(start, root);
      stop = std::min(stop, tip);
    }
    std::vector<double> stations{start, stop};
    StationSettings settings;
    settings.intervals = r.ic(IntSlot::Count);
    settings.bunch = r.c(ConstSlot::Ccc);
    settings.spanAxis = axis;
    const int n = DistributeStations(stations, settings, 0, 8);
    if (n > 0 && scratch.Make()) {
      // The wing's sections as one polygon mesh, each in the rib's own plane.
      RibJob job = RibJobOf(r, stations, c.dirs);
      job.plane = {{0, 0, 0}, AngleNotGiven, AngleNotGiven, AngleNotGiven};
      job.polygonMesh = true;
      job.cut.ownPlane = true;
      job.cut.singleStation = n == 1;
      job.spacingKind = 0;  // full cosine, as the spanwise spacing
      std::string path;
      SaveTarget target = SaveTargetOf(c);
      target.keptExtension = nullptr;
      // A working file of the assembly: a stop by Esc or a close is the
      // assembly's, which stops silently; every other message is said.
      RibHooks hooks = PlatformRibHooks();
      hooks.sayStopped = [] {};
      written = WriteRibFile(wing, job, hooks, r, target, path).end == RibEnd::Done;
    }
  }
  if (written && !inMemory.empty())
    files.push_back({scratch / "WING.PCH", true, std::move(inMemory)});
  else if (written)
    if (const std::string path = scratch.Written("WING"); !path.empty()) files.push_back({path, false, {}});

  // The reference values of the run.
  WingGeomValues values;
  WingGeomSummary summary;
  if (WingGeometry(wing, r.units, c.dirs, prompts, values, &summary) == 1) {
    w.geometry = true;
    w.cbar = summary.mac;
    const double areaUnits = r.units == UnitSystem::English ? 144.0 : r.units == UnitSystem::Millimetric ? 1e6 : 1.0;
    w.sref = summary.area * areaUnits;
    const double s0 = SpanOf(first.axis, axis), s1 = SpanOf(last.axis, axis);
    const double t = s1 != s0 ? (summary.centroidSpan - s0) / (s1 - s0) : 0.0;
    w.momentRef = {summary.centroidFs, 0.0, first.axis.z + t * (last.axis.z - first.axis.z)};
    r.centerOfGravity = w.momentRef;
  }
}

// The WL of the first segments' corners of two lines of the first part (the
// fore end where a segment is straight and has no corner).
double CornerWl(const Body& body, int line) {
  const Segment& s = body.lines[static_cast<std::size_t>(line)].segments.front();
  return s.corner.y == NoVal ? s.foreEnd.y : s.corner.y;
}

// The body patches, held in memory or written to `scratch`/BODY; they
// always count.
void BodyPatches(CommandContext& c, const WingPrompts& prompts, WorkingDir& scratch, SectionParts& parts, WingPart& w,
                 std::vector<PatchSource>& files, WakePatchRecord& wake) {
  Records& r = c.records;
  const Body& body = c.data.parts[0];
  const double length = body.lines.back().segments.back().aftEnd.x - body.lines.front().segments.front().foreEnd.x;
  const double start = std::max(r.c(ConstSlot::ModelFsMin), r.c(ConstSlot::RangeFore));
  const double end = std::min(r.c(ConstSlot::ModelFsMax), r.c(ConstSlot::RangeAft));
  const std::string name = scratch / "BODY.PCH";
  if (!r.SetFileName(FileSlot::Output, name)) {
    ShowMessage(PathTooLong(name));
    return;
  }
  r.option(OptionSlot::PanelNodes) = 1;
  r.request(RequestSlot::Save) = 1;
  std::vector<Patch> inMemory;  // the patches when the writer keeps them in memory

  if (w.meets) {
    const int nc = r.ic(IntSlot::StationCount);
    r.ic(IntSlot::RootBandsFore) = static_cast<int>(nc * (w.rootLeFs - start) * 0.8 / w.rootChord);
    r.ic(IntSlot::RootBandsAft) = static_cast<int>(nc * (end - w.rootTeFs) * 0.6 / w.rootChord);
    r.option(OptionSlot::FlowThrough) = 1;
    // The body panels below the wing are found at both edges (0 =
    // automatic): a count left at the trailing edge by an earlier Wing root
    // belongs to another girth count and would misplace the wake line.
    r.ic(IntSlot::RootPanelsLe) = 0;
    r.ic(IntSlot::RootPanelsTe) = 0;
    // The zones end at the range the bands were counted for, not at limits
    // that an earlier Wing root left behind.
    const double savedFore = r.c(ConstSlot::RangeResetStart), savedAft = r.c(ConstSlot::RangeResetStop);
    const std::string savedFore7 = r.fileNames[FileSlot::ForeSection], savedAft8 = r.fileNames[FileSlot::AftSection];
    r.c(ConstSlot::RangeResetStart) = start;
    r.c(ConstSlot::RangeResetStop) = end;
    r.fileNames[FileSlot::ForeSection].clear();
    r.fileNames[FileSlot::AftSection].clear();
    WingRootRun run;
    run.parts = parts;
    run.records = &r;
    run.fileName = c.data.WingFileName;
    run.keepList = c.keepList;
    run.dirs = c.dirs;
    run.prompts = prompts;
    run.joinedName = name;
    run.wing = &c.data.wing;
    if (w.intersectionInputs && *w.intersectionInputs == IntersectionInputs(r))
      run.starboardIntersection = &w.intersection;
    run.joinedPatches = &inMemory;
    Transita(run);
    r.c(ConstSlot::RangeResetStart) = savedFore;
    r.c(ConstSlot::RangeResetStop) = savedAft;
    r.fileNames[FileSlot::ForeSection] = savedFore7;
    r.fileNames[FileSlot::AftSection] = savedAft8;
    wake.kwside = 4;
    wake.kwline = r.ic(IntSlot::RootPanelsTe) + 1;
    wake.kwpan1 = wake.kwpan2 = 0;
  } else {
    SectionBox box{};
    SectionExtents(parts, start, end, box, 1.0);
    const BodyPanelCounts counts = AutoBodyCounts(length, box);
    r.ic(IntSlot::Panels) = counts.girth;
    r.ic(IntSlot::Count) = counts.intervals;
    std::vector<double> stations{start, end};
    StationSettings settings;
    settings.intervals = counts.intervals;
    settings.bunch = r.c(ConstSlot::Ccc);
    r.ic(IntSlot::BodyStations) = DistributeStations(stations, settings, 1, 3);
    c.stations.body = stations;
    SectionWriteSetup setup;
    setup.target = SaveTargetOf(c);
    setup.target.label = "BODY";
    setup.target.keptExtension = nullptr;
    setup.replaying = true;
    setup.sayStop = false;  // the stop is the assembling's, which ends silently
    if (r.ic(IntSlot::BodyStations) > 0 && scratch.Make()) WriteSections(parts, c.stations.body, r, setup);
  }
  if (!inMemory.empty()) {
    files.push_back({name, true, std::move(inMemory)});
  } else {
    const std::string written = scratch.Written("BODY");
    files.push_back({written.empty() ? name : written, false, {}});
  }

  if (w.ran && w.geometry) {
    const int other = body.kind == BodyKind::Bottom ? 2 : body.lineCount() - 1;
    const int one = body.kind == BodyKind::Bottom ? 0 : 1;
    w.momentRef.z = (CornerWl(body, one) + CornerWl(body, other)) / 2.0;
    r.centerOfGravity.z = w.momentRef.z;
  }
}

}  // namespace

BodyPanelCounts AutoBodyCounts(double length, const std::array<double, 4>& box) {
  const double d = 0.8 * ((box[BoxMaxBL] - box[BoxMinBL]) / 2.0 + (box[BoxTopWL] - box[BoxBottomWL]));
  const double ratio = d == 0.0 ? 5.0 : length / d;
  BodyPanelCounts counts;
  counts.girth = static_cast<int>(std::lround(std::sqrt(AutoBodyPanels / (0.5 * ratio))));
  if (counts.girth > 0) counts.intervals = static_cast<int>(std::lround(AutoBodyPanels / counts.girth));
  return counts;
}

int AutoAssemble(CommandContext& c, const WingPrompts& prompts, const std::string& inputPath,
                 const InputFileRun& stored) {
  Records& r = c.records;
  const bool bodies = c.data.BodyCount > 0;
  const bool wing = c.data.wing.breakCount() > 0;
  if (!bodies && !wing) {
    prompts.show("No body or wing data");
    return 0;
  }
  WorkingDir scratch("vxauto");
  if (!scratch.ok()) {
    prompts.show("Unable to open a temporary file");
    return 0;
  }

  // The temporary patch files are read back, and the reader takes the
  // namelist form only: they are written in it whatever form Save output
  // has set for the user's patch files, which it keeps.
  struct NamelistForm {
    int saved = g_patchForm;
    NamelistForm() { g_patchForm = PatchForms::Namelist; }
    ~NamelistForm() { g_patchForm = saved; }
  } namelist;

  // A patch request to a file, starboard side only, nothing drawn.
  r.option(OptionSlot::Patch) = 1;
  r.option(OptionSlot::StarboardOnly) = 1;
  r.option(OptionSlot::MeshDisplay) = 1;
  r.option(OptionSlot::PortOnly) = 0;
  r.request(RequestSlot::Screen) = 0;
  int count = 0;
  {
    WaitCursor waiting;
    // One busy state for the whole assembly, so that an Esc in any of its
    // parts is not forgotten when that part ends: the parts after it are
    // not made, and no input file is made of those before it.
    BusyScope busy;
    SectionParts parts = PartsOf(c.data);
    parts.precision = r.precision;
    std::vector<PatchSource> files;
    WingPart w;
    WakePatchRecord wake;
    if (wing) WingPatches(c, prompts, scratch, parts, w, files);
    if (bodies && !g_abortRequest) BodyPatches(c, prompts, scratch, parts, w, files, wake);

    InputFileRun run;
    run.wakeForPatch1 = w.ran;
    run.steps = w.ran ? 3 : 0;
    run.speed = 1.0;
    if (w.ran && w.geometry) {
      run.cbar = w.cbar;
      run.sref = w.sref;
      run.momentRef = w.momentRef;
    } else {
      // Without a wing (or its planform) nothing gives the reference
      // values: the dialog's stand.
      run.cbar = stored.cbar;
      run.sref = stored.sref;
      run.momentRef = stored.momentRef;
    }
    run.sspan = w.ran ? w.sspan : stored.sspan;
    run.timeStep = run.cbar;
    const RowFormat format{r.fieldWidth, r.precision};
    if (!g_abortRequest) count = WriteInputFile(files, inputPath, run, w.meets ? &wake : nullptr, format);
  }
  if (count > 0)
    prompts.show(StrFormat("Created %s from %d patch%s", fs::ShownName(inputPath).c_str(), count, count > 1 ? "es" : ""));
  ResetRequest(r, bodies);
  return count;
}

}  // namespace vx
