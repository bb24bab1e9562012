#include "mesh/wing_region.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "display/draw.h"
#include "display/export/dxf.h"
#include "display/export/save_output.h"
#include "display/patch_display.h"
#include "display/view.h"
#include "formats/point_rows.h"
#include "geometry/nodes.h"
#include "geometry/plane.h"
#include "geometry/spacing.h"
#include "mesh/bounded_region.h"
#include "mesh/patch_ops.h"
#include "mesh/working_dir.h"
#include "mesh/skeleton_wing.h"
#include "model/filenames.h"
#include "model/request_slots.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wingshape/wing_extents.h"
#include "wingshape/wingcut.h"
#include "geometry/frames.h"
#include "wing/ribs.h"
#include "wing/wing_body_int.h"

namespace vx {
namespace {

// A script mesh takes at most 256 points a section and 127 stations.
constexpr int kScriptPoints = 256;
constexpr int kScriptStations = 127;

struct Extent {
  double spanMin = std::numeric_limits<double>::max();
  double spanMax = std::numeric_limits<double>::lowest();
};

Extent SpanExtent(const std::vector<Point3>& points, int spanAxis) {
  Extent e;
  for (const Point3& p : points) {
    const double s = SpanCoordinate(p, spanAxis);
    e.spanMin = std::min(e.spanMin, s);
    e.spanMax = std::max(e.spanMax, s);
  }
  return e;
}

// Index of the leading edge of a section: where the FS step first changes
// sign, from the third point on; the middle point when it never does.
int LeadingEdgeIndex(const std::vector<Point3>& s) {
  const int n = static_cast<int>(s.size());
  if (n < 3) return n / 2;
  const bool falling = s[1].x < s[0].x;
  for (int i = 2; i < n; ++i) {
    const double step = s[static_cast<std::size_t>(i)].x - s[static_cast<std::size_t>(i - 1)].x;
    if (falling ? step > 0.0 : step < 0.0) return i - 1;
  }
  return n / 2;
}

// Cumulative FS distances along s from `from` towards `to` (inclusive),
// divided by their total.
std::vector<double> SurfaceFractions(const std::vector<Point3>& s, int from, int to) {
  std::vector<double> f{0.0};
  const int dir = to >= from ? 1 : -1;
  double total = 0.0;
  for (int i = from; i != to; i += dir) {
    total += std::fabs(s[static_cast<std::size_t>(i + dir)].x - s[static_cast<std::size_t>(i)].x);
    f.push_back(total);
  }
  if (total == 0.0) {
    ShowMessage("Error in WRegion(): sublen[n] = 0.0");
    total = 1.0;
  }
  for (double& v : f) v /= total;
  return f;
}

// The section resampled at the chord fractions: abscissas from its leading
// edge (`leFs`) over its chord (the mean FS of its end points less leFs).
std::vector<Point3> Resampled(const std::vector<Point3>& section, double leFs, const std::vector<double>& first,
                              const std::vector<double>& second) {
  const double chord = (section.front().x + section.back().x) / 2.0 - leFs;
  auto abscissas = [&](const std::vector<double>& fractions) {
    std::vector<double> a;
    a.reserve(fractions.size());
    for (double f : fractions) a.push_back(leFs + chord * f);
    return a;
  };
  std::vector<Point3> out;
  const int got = second.empty() ? Newabsc3(section, abscissas(first), out)
                                 : Newabsc3UL(section, abscissas(first), abscissas(second), out);
  if (got <= 0) out.clear();
  else out.resize(static_cast<std::size_t>(got));
  return out;
}

double SmallestFs(const std::vector<Point3>& points) {
  double m = std::numeric_limits<double>::max();
  for (const Point3& p : points) m = std::min(m, p.x);
  return m;
}

}  // namespace

void MatchedFractions(const std::vector<Point3>& boundary, std::vector<double>& first, std::vector<double>& second,
                      bool walkForward) {
  const int n = static_cast<int>(boundary.size());
  const int le = LeadingEdgeIndex(boundary);
  first = walkForward ? SurfaceFractions(boundary, 0, le) : SurfaceFractions(boundary, le, 0);
  second.clear();
  if (2 * (le + 1) != n + 1) second = SurfaceFractions(boundary, le, n - 1);
}

int WingSectionAtSpan(const Wing& wing, const DirSettings& dirs, const WingPrompts& prompts, double station,
                      std::vector<Point3>& out) {
  // A request of its own: the rib's own plane (a break's or a curved rib's
  // own points) turned streamwise, the cut placed at the station.
  RibCut cut;
  cut.ownPlane = true;
  cut.streamwise = true;
  PlaneSpec plane{{0, 0, 0}, AngleNotGiven, AngleNotGiven, AngleNotGiven};
  RibPlaneList planes;
  const int got = RibSecAt(wing, cut, station, plane, planes, out, BreakPointCount, false, dirs, prompts);
  if (got < 3) {
    out.clear();
    return 0;
  }
  out.resize(static_cast<std::size_t>(got));
  return got;
}

bool StationBoundary(const Wing& wing, const DirSettings& dirs, const WingPrompts& prompts, double station,
                     std::vector<Point3>& out) {
  out.clear();
  if (wing.breakCount() < 1) return false;
  const WingBreak& last = wing.breaks.back();
  const double lastSpan = SpanCoordinate(last.axis, wing.spanAxis);
  // A fin that points down runs towards decreasing WL.
  const bool beyond = wing.spanAxis < 0 ? station <= lastSpan : station >= lastSpan;
  if (beyond) {
    out.assign(last.points.begin(), last.points.end());
    return !out.empty();
  }
  return WingSectionAtSpan(wing, dirs, prompts, station, out) > 0;
}

namespace {

void CloseTrailingEdge(std::vector<Point3>& section) {
  const Point3 a = section.front(), b = section.back();
  section.front() = section.back() = Point3{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

double MeanFs(const std::vector<Point3>& points) {
  double sum = 0.0;
  for (const Point3& p : points) sum += p.x;
  return points.empty() ? 0.0 : sum / static_cast<double>(points.size());
}

// The band of Match both between a boundary's own points and the wing's
// section at the patch's new end: the section is laid over the boundary in
// FS while the two are brought to one count, so that points pair by their
// place on the chord rather than by the sweep between them.
Patch CountAdjustmentBand(std::vector<Point3> boundary, std::vector<Point3> section, bool inboardEnd,
                          bool closeTrailingEdge) {
  if (closeTrailingEdge) CloseTrailingEdge(boundary);
  const double shift = MeanFs(boundary) - MeanFs(section);
  for (Point3& p : section) p.x += shift;
  MatchEdgePoints(boundary, section);
  for (Point3& p : section) p.x -= shift;
  std::reverse(boundary.begin(), boundary.end());
  std::reverse(section.begin(), section.end());
  Patch band;
  band.name = "COUNT ADJUSTMENT";
  if (inboardEnd) band.sections = {PatchSection{std::move(boundary)}, PatchSection{std::move(section)}};
  else band.sections = {PatchSection{std::move(section)}, PatchSection{std::move(boundary)}};
  return band;
}

// A vertical panel's starboard side: the surface whose points lie on the
// side the first section's quarter and three-quarter points tell.
void KeepStarboardSurface(Patch& patch, int spanAxis) {
  if (patch.SectionCount() < 1) return;
  const std::vector<Point3>& first = patch.sections.front().points;
  const int n = static_cast<int>(first.size());
  if (n < 3) return;
  const double quarter = first[static_cast<std::size_t>(n / 4)].y;
  const double threeQuarters = first[static_cast<std::size_t>(3 * n / 4)].y;
  const bool secondHalf = spanAxis > 0 ? quarter >= threeQuarters : quarter > threeQuarters;
  const int middle = n / 2;
  if (secondHalf) TrimPatch(patch, 0, 0, middle, 0);
  else TrimPatch(patch, 0, 0, 0, middle);
}

}  // namespace

int WingRegionPatch(const Wing& wing, Records& records, const DirSettings& dirs, const WingPrompts& prompts,
                    const WingRegionSetup& setup, Patch& patch, Patch* band) {
  patch.sections.clear();
  if (band != nullptr) band->sections.clear();
  if (setup.inboardName.empty() || setup.outboardName.empty()) {
    prompts.show("Error: boundary unspecified");
    return 0;
  }
  RegionSetup names;
  names.outputDir = setup.outputDir;
  names.keep = setup.keep;
  std::vector<Point3> inboard, outboard;
  if (setup.inboardPoints != nullptr) inboard = *setup.inboardPoints;
  else if (ReadEdgeLine(EdgePath(setup.inboardName, names), inboard) < 0) return 0;
  if (setup.outboardPoints != nullptr) outboard = *setup.outboardPoints;
  else if (ReadEdgeLine(EdgePath(setup.outboardName, names), outboard) < 0) return 0;
  if (inboard.size() < 3 || outboard.size() < 3) {
    prompts.show("Error: boundary unspecified");
    return 0;
  }

  // The stations run between the boundaries where both are whole.
  const Extent in = SpanExtent(inboard, wing.spanAxis), out = SpanExtent(outboard, wing.spanAxis);
  double start = in.spanMin, end = out.spanMax;
  if (out.spanMax > in.spanMax) start = in.spanMax, end = out.spanMin;

  const bool vertical = wing.spanAxis != 0;
  const bool starboard = vertical && setup.starboard;
  const bool matched = setup.chordSpacing == MatchedSpacing && (setup.matchInboard || setup.matchOutboard);
  const bool both = matched && setup.matchBoth;

  // Equal spacing needs two panels at least; so does Match both, whose
  // adjusted end gives up one station to its band.
  int spanKind = setup.spanSpacing;
  const int panelsSpanwise =
      spanKind == 3 || both ? std::max(setup.panelsSpanwise, 2) : std::max(setup.panelsSpanwise, 1);
  const int panelsChordwise =
      setup.chordSpacing == 3 ? std::max(setup.panelsChordwise, 2) : std::max(setup.panelsChordwise, 1);
  int count = panelsSpanwise + 1;
  if (spanKind == 4) {
    const double step = std::fabs(setup.step);
    // A span within the band of a whole number of steps is that number.
    const double band = StepBand(records.c(ConstSlot::Tolerance), step, std::fabs(start) + std::fabs(end));
    count = step > 0.0 ? static_cast<int>((std::fabs(end - start) + band) / step) + 1 : 2;
    count = std::max(count, both ? 3 : 2);
    spanKind = 3;
  }
  std::vector<double> stations(static_cast<std::size_t>(count), 0.0);
  stations[0] = start;
  stations[1] = end;
  if (count == 2) stations = {start, end};
  else if (spanKind == 3) EqualSteps(stations);
  else BunchSpacing(stations, spanKind, setup.ccc);

  // The chordwise fractions, new or a boundary's own. The port side of a
  // vertical panel walks its first surface from the first point forward.
  std::vector<double> first, second;
  const bool matchIn = matched && setup.matchInboard;
  const bool matchOut = matched && !matchIn;
  const bool port = vertical && setup.starboard && wing.spanAxis < 0;
  if (matched) {
    MatchedFractions(matchIn ? inboard : outboard, first, second, port);
  } else {
    first.assign(static_cast<std::size_t>(panelsChordwise + 1), 0.0);
    first[1] = 1.0;
    if (first.size() == 2) first = {0.0, 1.0};
    else if (setup.chordSpacing == 3) EqualSteps(first);
    else BunchSpacing(first, setup.chordSpacing, setup.ccc);
  }
  const std::vector<Point3> outboardOwn = outboard;
  if (!both) {
    if (!matchIn) inboard = Resampled(inboard, SmallestFs(inboard), first, second);
    if (!matchOut) outboard = Resampled(outboard, SmallestFs(outboard), first, second);
    if (inboard.empty() || outboard.empty()) return 0;
  }
  // Match both: "Match inboard" takes its fractions from the inboard
  // boundary and adjusts the outboard end, "Match outboard" the reverse.
  const bool adjustInboard = both && matchOut, adjustOutboard = both && matchIn;

  // The sections: the boundaries at the ends, the wing's own in between.
  const std::size_t points = (matchIn ? inboard : outboard).size();
  auto wingSection = [&](double station, std::vector<Point3>& section) {
    std::vector<Point3> own;
    if (WingSectionAtSpan(wing, dirs, prompts, station, own) == 0) return false;  // the station is left out
    section = Resampled(own, own[own.size() / 2].x, first, second);
    return section.size() == points;
  };
  std::vector<std::vector<Point3>> built;
  BusyScope busy;
  for (int i = adjustInboard ? 1 : 0; i < (adjustOutboard ? count - 1 : count); ++i) {
    if (setup.skeleton && i != 0 && i != count - 1) continue;
    if (StopRequested()) return 0;
    std::vector<Point3> section;
    if (i == 0) {
      section = inboard;
    } else if (i == count - 1 && !setup.useStation) {
      section = outboard;
    } else if (i == count - 1) {
      // Use station: the outboard boundary is the wing's own section at
      // the end station, taken like the sections between.
      section = Resampled(outboardOwn, outboardOwn[outboardOwn.size() / 2].x, first, second);
      if (section.size() != points) continue;
    } else if (!wingSection(stations[static_cast<std::size_t>(i)], section)) {
      continue;
    }
    if (setup.closeTrailingEdge) CloseTrailingEdge(section);
    built.push_back(std::move(section));
  }
  if (built.size() < 2) return 0;
  if (both && band != nullptr)
    *band = CountAdjustmentBand(adjustInboard ? inboard : outboard, adjustInboard ? built.front() : built.back(),
                                adjustInboard, setup.closeTrailingEdge);
  for (std::vector<Point3>& section : built) {
    std::reverse(section.begin(), section.end());
    patch.sections.push_back(PatchSection{std::move(section)});
  }
  for (Patch* p : {&patch, band}) {
    if (p == nullptr || p->sections.empty()) continue;
    if (setup.reverseSections) ReverseSectionOrder(*p);
    if (setup.reversePoints) ReversePointOrder(*p);
    if (starboard) KeepStarboardSurface(*p, wing.spanAxis);
  }
  return count;
}

void WriteWingRegion(std::FILE* f, std::span<const Patch> patches, bool dxf, bool appending, int form,
                     RowFormat format) {
  if (!dxf) {
    AppendPatches(f, patches, true, 0, false, form, 0, format);
    return;
  }
  // Each patch is one polygon mesh of its sections by their points.
  SaveWriter w(SaveForm::Dxf, f, format.width, format.decimals);
  w.dxfKind = kDxfMesh;
  w.Head(appending);
  for (const Patch& patch : patches) {
    w.meshRows = patch.SectionCount();
    w.meshColumns = patch.sections.front().PointCount();
    w.BeginLine();
    for (const PatchSection& s : patch.sections) w.Points(s.points);
    w.EndLine();
  }
  w.Tail();
}

void WriteBareSection(std::FILE* f, const std::vector<Point3>& points, int stations, int spacing,
                      int panelsChordwise, bool oneSurface, int form, RowFormat format) {
  if (form == PatchForms::Namelist)
    std::fprintf(f,
                 " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n"
                 "  TNODS=3, TNPS=%d, TINTS=%d, &END\n",
                 stations, spacing);
  else
    std::fprintf(f, "%10.4f%10.4f%10.4f%10.4f%10.4f%10.4f%5d%5d%5d%5d\n", 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 4, 3,
                 stations, spacing);
  const int n = static_cast<int>(points.size());
  if (oneSurface) {
    PutPointRows(f, points.data(), nullptr, n, format.width, format.decimals, form);
  } else {
    const int m = n / 2 + 1;
    PutPointRows(f, points.data(), nullptr, m, format.width, format.decimals, form);
    PutBpnode(f, 1, panelsChordwise, form);
    PutPointRows(f, points.data() + m, nullptr, n - m, format.width, format.decimals, form);
  }
  // The section is closed like every other, so that a reader finds its end.
  PutBpnode(f, 3, 0, form);
}

namespace {

// Points as "%f %f %f" rows and a blank line; false (and said) when the
// file cannot be made. The run's scratch files, removed after it, are not
// flushed to disk; a failed write still leaves no partial file in use.
bool WritePointFile(const std::string& path, const std::vector<Point3>& points) {
  fs::ReplacingFile f(path, false);
  if (!f.IsOpen()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path));
    return false;
  }
  for (const Point3& p : points) std::fprintf(f.Get(), "%f %f %f\n", p.x, p.y, p.z);
  std::fputs("\n", f.Get());
  return CommitReplacing(f, path) == 1;
}

// The wing/body intersection with `perSurface` points a surface, in the
// order it runs (not reversed).
bool RootCurve(CommandContext& c, const WingPrompts& prompts, int perSurface, std::vector<Point3>& curve) {
  Records& r = c.records;
  const int screen = r.request(RequestSlot::Screen), save = r.request(RequestSlot::Save);
  const int dxf = r.option(OptionSlot::Dxf), reversed = r.option(WingBodyOption::Reversed);
  r.option(WingBodyOption::FixedStep) = 0;
  r.option(WingBodyOption::FarSide) = 0;
  r.request(RequestSlot::Screen) = 0;
  r.request(RequestSlot::Save) = 1;
  r.option(OptionSlot::Dxf) = 0;
  r.option(WingBodyOption::Reversed) = 0;
  WingBodyRequest request;
  request.perSurface = perSurface;
  const int got = WingBodyInt(PartsOf(c.data), c.data.wing, r, c.dirs, prompts, request, &curve, {});
  r.request(RequestSlot::Screen) = screen;
  r.request(RequestSlot::Save) = save;
  r.option(OptionSlot::Dxf) = dxf;
  r.option(WingBodyOption::Reversed) = reversed;
  return got > 0;
}

}  // namespace

int WRegion(CommandContext& c, const WingPrompts& prompts, const WingRegionSetup& setup) {
  Records& r = c.records;
  const Wing& wing = c.data.wing;
  // A caller that takes the patches in memory gets them whatever the Save
  // output form asks for.
  const bool inMemory = c.patchSink != nullptr;
  const bool saving = inMemory || r.request(RequestSlot::Save) != 0;
  const SaveForm form = inMemory ? SaveForm::Patch : SaveFormOf(r);
  const bool script = saving && !inMemory && r.option(OptionSlot::Script) != 0;
  WingRegionSetup run = setup;
  run.outputDir = c.outputDir();
  run.keep = c.keepList;
  run.closeTrailingEdge = r.option(OptionSlot::Patch) != 0;
  const bool both = run.matchBoth && run.chordSpacing == MatchedSpacing && (run.matchInboard || run.matchOutboard);
  run.skeleton = saving && !inMemory && !script && !both && r.option(OptionSlot::Skeleton) != 0;
  // The boundaries made here are working files in a directory of their
  // own, made at the first need and removed however the run ends.
  std::optional<WorkingDir> temp;
  const auto tempFile = [&temp](const char* name) {
    if (!temp) temp.emplace("vxregion");
    return temp->Make() ? *temp / name : std::string();
  };

  // Use station: the boundaries are made here and handed on as point files.
  if (run.useStation) {
    if (c.data.BodyCount == 0) {
      prompts.show("No body data");
      return 0;
    }
    const std::string tip = tempFile("tip.tmp");
    if (tip.empty()) return 0;
    const std::string root = *temp / "root.tmp";
    std::vector<Point3> section, curve;
    if (!StationBoundary(wing, c.dirs, prompts, run.station, section) || !WritePointFile(tip, section)) return 0;
    if (!RootCurve(c, prompts, run.panelsChordwise + 1, curve) || !WritePointFile(root, curve)) return 0;
    run.inboardName = root;
    run.outboardName = tip;
    run.inboardPoints = run.outboardPoints = nullptr;
    run.chordSpacing = run.chordSpacing == MatchedSpacing ? 0 : run.chordSpacing;
    run.matchInboard = run.matchOutboard = run.matchBoth = false;
  }

  // A script mesh is refused before anything is written.
  if (script) {
    const bool matched = run.chordSpacing == MatchedSpacing && (run.matchInboard || run.matchOutboard);
    const int points = matched ? 0 : 2 * run.panelsChordwise + 1;
    if (points > kScriptPoints || run.panelsSpanwise + 1 > kScriptStations) {
      prompts.show("Too many points for mesh script");
      return 0;
    }
  }

  Patch patch, band;
  const int stationCount = WingRegionPatch(wing, r, c.dirs, prompts, run, patch, &band);
  if (stationCount == 0) return 0;
  const bool labelled = saving && !c.label.empty();
  patch.name = labelled ? c.label : "WING PANEL";
  if (!band.sections.empty() && labelled) band.name = c.label + " COUNT ADJUSTMENT";
  std::vector<Patch> patches{patch};
  if (!band.sections.empty()) patches.push_back(band);
  if (script && (patch.sections.front().PointCount() > kScriptPoints || patch.SectionCount() > kScriptStations)) {
    prompts.show("Too many points for mesh script");
    return 0;
  }

  if (!saving) {
    if (RefitDue()) {
      std::array<double, 6> box{};
      if (WingExtents(wing, r, c.data.BodyPresent != 0, &box) == 1) FitViewToBox(box);
    }
    ShowPatches(patches, 5, 5, 1, r.option(OptionSlot::PrinterPage), 1);
    return 1;
  }

  // The skeleton is made first, so that a skeleton that cannot be made
  // leaves the output file as it was: the skeleton wing patch from the
  // wing/body intersection as root, then the outboard end as a bare
  // section.
  fs::File skeleton;
  if (run.skeleton) {
    skeleton = fs::OpenScratchStream();
    if (!skeleton) {
      prompts.show("Failed to open destination file");
      return 0;
    }
    // A name of its own: the coarse root of a station boundary is never
    // taken for it. Without a body there is no root, which the skeleton
    // writer says.
    const std::string root = tempFile("skelroot.tmp");
    if (root.empty()) return 0;
    std::vector<Point3> curve;
    if (RootCurve(c, prompts, 30, curve) && !WritePointFile(root, curve)) {
      prompts.show("Skeleton patch not saved: its root section could not be written");
      return 0;
    }
    SkeletonRequest rq;
    rq.rootFile = root;
    rq.panelsSpanwise = run.panelsSpanwise;
    rq.panelsChordwise = run.panelsChordwise;
    rq.label = c.label;
    rq.form = g_patchForm;
    rq.width = r.fieldWidth;
    rq.decimals = r.precision;
    if (WriteSkeletonPatch(skeleton.get(), wing, rq) == 0) return 0;
    const int spacing = run.spanSpacing == 4 ? 3 : run.spanSpacing;
    const bool oneSurface = wing.spanAxis != 0 && run.starboard;
    const std::vector<Point3>& outboardEnd =
        (run.reverseSections ? patch.sections.front() : patch.sections.back()).points;
    WriteBareSection(skeleton.get(), outboardEnd, stationCount, spacing, run.panelsChordwise, oneSurface,
                     g_patchForm, {r.fieldWidth, r.precision});
  }

  // Saving: everything goes into the one stream Save output opens, so that
  // with the append option it follows what the file held, and it stays
  // open until the skeleton or script rows are written.
  const bool dxf = !run.skeleton && form == SaveForm::Dxf;
  SaveFileRequest q;
  q.form = script ? SaveForm::Script : (dxf ? SaveForm::Dxf : SaveForm::Patch);
  q.extension = script ? "SCR" : dxf ? "DXF" : "PCH";
  q.naming = SaveNaming::WhenNone;
  q.keptExtension = q.extension;
  if (inMemory) {
    // The request is settled as opening the file would settle it.
    const std::string path = SaveOutputPath(r, SaveTargetOf(c), q);
    if (q.append && !FileExists(path)) r.option(OptionSlot::Append) = 0;
    for (Patch& p : patches) {
      AsReadBack(p);
      c.patchSink->push_back(std::move(p));
    }
    return 1;
  }
  SaveFile file = OpenSaveOutput(r, SaveTargetOf(c), q);
  if (!file.file) {
    prompts.show("Failed to open destination file");
    return 0;
  }
  std::FILE* f = file.file.get();
  const RowFormat format{r.fieldWidth, r.precision};
  if (script) {
    PointRowForm rows;
    rows.script = true;
    rows.decimals = r.precision;
    std::fprintf(f, "3DMESH\n%d\n%d\n", patch.SectionCount(), patch.sections.front().PointCount());
    for (const PatchSection& s : patch.sections)
      WritePoints(nullptr, s.points.data(), s.PointCount(), 0, rows, f, nullptr);
    std::fputs("\n", f);
  } else if (run.skeleton) {
    std::rewind(skeleton.get());
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, skeleton.get())) > 0;) std::fwrite(buffer, 1, n, f);
    // A skeleton that breaks off while it is read back would leave a cut
    // file: the file is abandoned instead.
    if (std::ferror(skeleton.get())) {
      file.Discard();
      prompts.show(fs::WithCause(StrFormat("Unable to write %s", fs::ShownName(file.path).c_str())));
      return 0;
    }
  } else {
    WriteWingRegion(f, patches, dxf, file.append, g_patchForm, format);
  }
  if (std::fflush(f) != 0 || std::ferror(f)) {
    prompts.show(fs::WithCause(StrFormat("Unable to write %s", fs::ShownName(file.path).c_str())));
    return 0;
  }
  return 1;
}

}  // namespace vx
