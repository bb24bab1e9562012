#include "mesh/wing_region.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "display/export/dxf.h"
#include "display/export/save_output.h"
#include "display/patch_display.h"
#include "display/view.h"
#include "formats/point_rows.h"
#include "geometry/nodes.h"
#include "geometry/spacing.h"
#include "mesh/bounded_region.h"
#include "mesh/patch_ops.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wingshape/wing_extents.h"
#include "wingshape/wingcut.h"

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

void MatchedFractions(const std::vector<Point3>& boundary, std::vector<double>& first, std::vector<double>& second) {
  const int n = static_cast<int>(boundary.size());
  const int le = LeadingEdgeIndex(boundary);
  first = SurfaceFractions(boundary, le, 0);
  second.clear();
  if (2 * (le + 1) != n + 1) second = SurfaceFractions(boundary, le, n - 1);
}

int WingRegionPatch(const Wing& wing, Records& r, const DirSettings& dirs, const WingRegionSetup& setup,
                    Patch& patch) {
  patch.sections.clear();
  if (setup.inboardName.empty() || setup.outboardName.empty()) {
    ShowMessage("Error: boundary unspecified");
    return 0;
  }
  RegionSetup names;
  names.outputDir = setup.outputDir;
  names.keep = setup.keep;
  std::vector<Point3> inboard, outboard;
  if (ReadEdgeLine(EdgePath(setup.inboardName, names), inboard) < 0) return 0;
  if (ReadEdgeLine(EdgePath(setup.outboardName, names), outboard) < 0) return 0;
  if (inboard.size() < 3 || outboard.size() < 3) {
    ShowMessage("Error: boundary unspecified");
    return 0;
  }

  // The stations run between the boundaries where both are whole.
  const Extent in = SpanExtent(inboard, wing.spanAxis), out = SpanExtent(outboard, wing.spanAxis);
  double start = in.spanMin, end = out.spanMax;
  if (out.spanMax > in.spanMax) start = in.spanMax, end = out.spanMin;

  // Equal spacing needs two panels at least.
  int spanKind = setup.spanSpacing;
  const int panelsSpanwise = spanKind == 3 ? std::max(setup.panelsSpanwise, 2) : std::max(setup.panelsSpanwise, 1);
  const int panelsChordwise =
      setup.chordSpacing == 3 ? std::max(setup.panelsChordwise, 2) : std::max(setup.panelsChordwise, 1);
  int count = panelsSpanwise + 1;
  if (spanKind == 4) {
    const double step = std::fabs(setup.step);
    count = step > 0.0 ? static_cast<int>(std::fabs(end - start) / step) + 1 : 2;
    count = std::max(count, 2);
    spanKind = 3;
  }
  std::vector<double> stations(static_cast<std::size_t>(count), 0.0);
  stations[0] = start;
  stations[1] = end;
  if (count == 2) stations = {start, end};
  else if (spanKind == 3) EqualSteps(stations);
  else BunchSpacing(stations, spanKind, setup.ccc);

  // The chordwise fractions, new or a boundary's own.
  std::vector<double> first, second;
  const bool matchIn = setup.chordSpacing == MatchedSpacing && setup.matchInboard;
  const bool matchOut = setup.chordSpacing == MatchedSpacing && !matchIn && setup.matchOutboard;
  if (matchIn || matchOut) {
    MatchedFractions(matchIn ? inboard : outboard, first, second);
  } else {
    first.assign(static_cast<std::size_t>(panelsChordwise + 1), 0.0);
    first[1] = 1.0;
    if (first.size() == 2) first = {0.0, 1.0};
    else if (setup.chordSpacing == 3) EqualSteps(first);
    else BunchSpacing(first, setup.chordSpacing, setup.ccc);
  }
  if (!matchIn) inboard = Resampled(inboard, SmallestFs(inboard), first, second);
  if (!matchOut) outboard = Resampled(outboard, SmallestFs(outboard), first, second);
  if (inboard.empty() || outboard.empty()) return 0;

  // The sections: the boundaries at the ends, the wing's own in between.
  RibRequest request{r.objectFlags, r.outputOptions, r.constants, r.intConstants, false};
  RibPlaneList planes;
  for (int i = 0; i < count; ++i) {
    std::vector<Point3> section;
    if (i == 0) {
      section = inboard;
    } else if (i == count - 1) {
      section = outboard;
    } else {
      PlaneSpec cut;
      std::vector<Point3> own;
      const int got = RibSecAt(wing, request, stations[static_cast<std::size_t>(i)], cut, planes, own,
                               BreakPointCount, false, dirs);
      if (got < 3) continue;  // no section there: the station is left out
      own.resize(static_cast<std::size_t>(got));
      section = Resampled(own, own[own.size() / 2].x, first, second);
      if (section.size() != inboard.size()) continue;
    }
    if (setup.closeTrailingEdge) {
      const Point3 a = section.front(), b = section.back();
      section.front() = section.back() = Point3{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    }
    std::reverse(section.begin(), section.end());
    patch.sections.push_back(PatchSection{std::move(section)});
  }
  if (patch.SectionCount() < 2) return 0;
  if (setup.reverseSections) ReverseSectionOrder(patch);
  if (setup.reversePoints) ReversePointOrder(patch);
  return count;
}

void WriteWingRegion(std::FILE* f, const Patch& patch, bool dxf, bool appending, int form, RowFormat format) {
  if (!dxf) {
    AppendPatches(f, std::span<const Patch>(&patch, 1), true, 0, false, form, 0, format);
    return;
  }
  if (!appending) DxfBegin(f);
  DxfPolyline(f, appending);
  DxfPolyFlags(kDxfMesh, patch.SectionCount(), patch.sections.front().PointCount(), f);
  for (const PatchSection& s : patch.sections)
    for (const Point3& p : s.points) DxfVertex(p, kDxfMesh, format.decimals, f);
  DxfSeqend(f);
  DxfEnd(f);
}

int WRegion(CommandContext& c, const WingRegionSetup& setup) {
  Records& r = c.records;
  const Wing& wing = c.data.wing;
  const bool saving = r.request(RequestSlot::Save) != 0;
  const SaveForm form = SaveFormOf(r);
  const bool script = saving && r.option(OptionSlot::Script) != 0;
  WingRegionSetup run = setup;
  run.outputDir = c.outputDir();
  run.keep = c.keepList;
  run.closeTrailingEdge = r.option(OptionSlot::Patch) != 0;

  // A script mesh is refused before anything is written.
  if (script) {
    const bool matched = run.chordSpacing == MatchedSpacing && (run.matchInboard || run.matchOutboard);
    const int points = matched ? 0 : 2 * run.panelsChordwise + 1;
    if (points > kScriptPoints || run.panelsSpanwise + 1 > kScriptStations) {
      ShowMessage("Too many points for mesh script");
      return 0;
    }
  }

  Patch patch;
  if (WingRegionPatch(wing, r, c.dirs, run, patch) == 0) return 0;
  patch.name = saving && !c.label.empty() ? c.label : "WING PANEL";
  if (script && (patch.sections.front().PointCount() > kScriptPoints || patch.SectionCount() > kScriptStations)) {
    ShowMessage("Too many points for mesh script");
    return 0;
  }

  if (!saving) {
    if (View().refitNeeded) {
      std::array<double, 6> box{};
      if (WingExtents(wing, r, c.data.BodyPresent != 0, &box) == 1) FitViewToBox(box);
    }
    std::vector<Patch> shown{patch};
    ShowPatches(shown, 5, 5, 1, r.option(OptionSlot::PrinterPage), 1);
    return 1;
  }

  // Saving: the patches go into the one stream Save output opens, so that
  // with the append option they follow what the file held.
  SaveFileRequest q;
  q.form = script ? SaveForm::Script : (form == SaveForm::Dxf ? SaveForm::Dxf : SaveForm::Patch);
  q.extension = form == SaveForm::Dxf ? "DXF" : "PCH";
  q.naming = SaveNaming::WhenNone;
  q.keptExtension = q.extension;
  SaveFile file = OpenSaveOutput(r, SaveTargetOf(c), q);
  if (!file.file) {
    ShowMessage("Failed to open destination file");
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
  } else {
    WriteWingRegion(f, patch, form == SaveForm::Dxf, file.append, g_patchForm, format);
  }
  // The skeleton option (74) is not offered yet: its root.tmp, skeleton
  // patch and bare outboard section record are still to come.
  if (std::fflush(f) != 0 || std::ferror(f)) {
    ShowMessage(StrFormat("Unable to write %s", fs::UpperName(file.path).c_str()));
    return 0;
  }
  return 1;
}

}  // namespace vx
