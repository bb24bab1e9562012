#include "mesh/wing_segment.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "display/draw.h"
#include "display/export/save_output.h"
#include "display/line_displays.h"
#include "display/listing.h"
#include "display/view.h"
#include "formats/patch_file.h"
#include "formats/text_lines.h"
#include "geometry/curves.h"
#include "geometry/transform.h"
#include "mesh/skeleton_wing.h"
#include "model/request_slots.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wing/ribs.h"
#include "wingshape/wing_lines.h"

namespace vx {

double BreakSpan(const Wing& wing, int index) {
  return SpanCoordinate(wing.breaks[static_cast<std::size_t>(index)].axis, wing.spanAxis);
}

void WingSpanExtent(const Wing& wing, double& inboard, double& outboard) {
  inboard = outboard = 0.0;
  if (wing.breaks.empty()) return;
  inboard = outboard = BreakSpan(wing, 0);
  for (int i = 1; i < wing.breakCount(); ++i) {
    inboard = std::min(inboard, BreakSpan(wing, i));
    outboard = std::max(outboard, BreakSpan(wing, i));
  }
  if (wing.spanAxis < 0) std::swap(inboard, outboard);
}

void CheckMeshPanel(const Wing& wing, WingSegmentChoices& c) {
  const int panels = wing.breakCount() - 1;
  if (c.panel > panels || c.panel < 1) {
    c.panel = 1;
    c.meshPanel = false;
  }
  if (c.meshPanel && panels >= 1) {
    c.inboard = BreakSpan(wing, c.panel - 1);
    c.outboard = BreakSpan(wing, c.panel);
  }
}

void SegmentLimits(const WingSegmentChoices& c, const Wing& wing, double& inboard, double& outboard) {
  double lo = 0.0, hi = 0.0;
  WingSpanExtent(wing, lo, hi);
  inboard = c.inboard == NoVal ? lo : c.inboard;
  outboard = c.outboard == NoVal ? hi : c.outboard;
  if (wing.breaks.empty()) return;
  const double first = BreakSpan(wing, 0), last = BreakSpan(wing, wing.breakCount() - 1);
  if (wing.spanAxis < 0) {
    inboard = std::min(inboard, first);
    outboard = std::max(outboard, last);
  } else {
    inboard = std::max(inboard, first);
    outboard = std::min(outboard, last);
  }
}

int SetWingSegment(const WingSegmentChoices& c, const Wing& wing, Records& r, std::vector<double>& stations) {
  int spanwise = c.panelsSpanwise, chordwise = c.panelsChordwise;
  if (c.spanwiseSpacing == SpanSpacing::Equal) spanwise = std::max(spanwise, 2);
  if (c.chordwiseSpacing == ChordSpacing::Equal) chordwise = std::max(chordwise, 2);
  double inboard = 0.0, outboard = 0.0;
  SegmentLimits(c, wing, inboard, outboard);

  r.option(RibOption::Descending) = c.reverse ? 1 : 0;
  if (wing.spanAxis != 0) r.option(OptionSlot::StarboardOnly) = c.starboard ? 1 : 0;
  r.option(OptionSlot::MeshDisplay) = 1;
  r.option(OptionSlot::PolygonMesh) = 1;
  r.option(OptionSlot::PanelNodes) = 1;
  r.option(RibOption::DefaultRib) = 1;
  r.objectFlags[FlagSlot::WingMesh] = 1;

  stations = {inboard, outboard};
  StationSettings settings;
  settings.intervals = spanwise;
  settings.bunch = r.c(ConstSlot::Ccc);
  settings.spanAxis = wing.spanAxis;
  const int n = spanwise >= 1 ? DistributeStations(stations, settings, c.spanwiseSpacing, 8) : 0;
  if (n == 0) stations.clear();
  r.ic(IntSlot::WingStations) = n;
  // The panel counts are stored only for a mesh that has its stations.
  if (n > 0) {
    r.ic(IntSlot::Count) = spanwise;
    r.ic(IntSlot::Panels) = chordwise + 1;
  }
  return n;
}

std::vector<double> WingSegmentSettings(const WingSegmentChoices& c) {
  return {static_cast<double>(c.spanwiseSpacing),
          static_cast<double>(c.chordwiseSpacing),
          static_cast<double>(c.panelsChordwise),
          static_cast<double>(c.panelsSpanwise),
          c.inboard,
          c.outboard,
          c.meshPanel ? 1.0 : 0.0,
          static_cast<double>(c.panel),
          c.reverse ? 1.0 : 0.0,
          c.starboard ? 1.0 : 0.0};
}

bool RestoreWingSegment(const std::vector<double>& s, WingSegmentChoices& c) {
  if (s.size() < 10) return false;
  c.spanwiseSpacing = static_cast<int>(s[0]);
  c.chordwiseSpacing = static_cast<int>(s[1]);
  c.panelsChordwise = static_cast<int>(s[2]);
  c.panelsSpanwise = static_cast<int>(s[3]);
  c.inboard = s[4], c.outboard = s[5];
  c.meshPanel = s[6] != 0;
  c.panel = static_cast<int>(s[7]);
  c.reverse = s[8] != 0;
  c.starboard = s[9] != 0;
  return true;
}

ObjectOutcome WingSegmentMesh(CommandContext& c, WingSegmentChoices& choices, std::function<bool()> dialog) {
  Records& r = c.records;
  const Wing& wing = c.data.wing;
  WingSegmentChoices run = choices;
  std::vector<Rib> ribs;
  PlaneSpec plane{{0, 0, 0}, AngleNotGiven, AngleNotGiven, AngleNotGiven};
  RibPlaneList planes;
  const int showSolid = r.option(OptionSlot::ShowSolid);

  const auto job = [&] {
    RibJob j = RibJobOf(r, c.stations.wing, c.dirs);
    j.plane = plane;
    j.planes = planes;
    j.spacingKind = run.chordwiseSpacing;
    j.replaying = c.list.replaying != 0;
    return j;
  };
  const bool skeleton = [&] { return r.option(OptionSlot::Skeleton) && r.request(RequestSlot::Save); }();

  ObjectCommand cmd;
  cmd.commandId = WingSegmentCommandId;
  cmd.family = FamilyWing;
  if (dialog)
    cmd.dialog = [&] {
      CheckMeshPanel(wing, choices);
      if (!dialog()) return false;
      run = choices;
      return true;
    };
  cmd.restore = [&](const std::vector<double>& settings) {
    if (!RestoreWingSegment(settings, run)) run = choices;
  };
  cmd.settings = [&] { return WingSegmentSettings(run); };
  cmd.compute = [&] {
    if (r.option(OptionSlot::Skeleton) && r.request(RequestSlot::Save)) return true;
    r.option(OptionSlot::ShowSolid) = 0;
    return SetWingSegment(run, wing, r, c.stations.wing) > 0;
  };
  cmd.draw = [&] {
    const RibResult made = MakeRibs(wing, job(), PlatformRibHooks(), [&](Rib& rib) {
      ribs.push_back(rib);
      return true;
    });
    planes = made.planes;
    if (made.end == RibEnd::Refused) return;
    DisplayDC display(r.option(OptionSlot::PrinterPage));
    DeviceContext* dc = display.Get();
    if (dc == nullptr) return;
    SectionLinks links;
    for (Rib& rib : ribs) {
      if (rib.index == 0 && ribs.size() >= 2 && View().refitNeeded) {
        std::vector<Point3> outline, axis;
        if (WingLELine(wing, BreakPointCount, outline, axis, r.c(ConstSlot::Step), c.dirs) > 0 &&
            TransformPts(outline, View().viewMatrix) != 0)
          FitViewToPoints(outline);
      }
      ShowOutline3(*dc, rib.points, 0, r.option(OptionSlot::MarkPoints), LineColorOf(5));
      if (ribs.size() >= 2) links.Draw(*dc, rib.points, rib.index);
    }
  };
  cmd.save = [&] {
    if (skeleton) {
      // The root and break sections only, the first break's section as root.
      SaveFileRequest request;
      request.form = SaveForm::Patch;
      request.extension = "PCH";
      request.keptExtension = "PCH";
      request.append = false;
      SaveFile out = OpenSaveOutput(r, SaveTargetOf(c), request);
      if (!out.file) {
        ShowMessage(StrFormat("Can't open %s", ToUpper(out.path).c_str()));
        return;
      }
      SkeletonRequest rq;
      rq.panelsSpanwise = run.panelsSpanwise;
      rq.panelsChordwise = run.panelsChordwise;
      rq.label = c.label;
      rq.form = g_patchForm;
      rq.width = r.fieldWidth;
      rq.decimals = r.precision;
      // A skeleton that could not be written leaves the old file as it was.
      if (WriteSkeletonPatch(out.file.get(), wing, rq) == 0) out.Discard();
      return;
    }
    std::string path;
    planes = WriteRibFile(wing, job(), PlatformRibHooks(), r, SaveTargetOf(c), path).planes;
  };
  cmd.list = [&] {
    if (!c.listWindow) return;
    planes = MakeRibs(wing, job(), PlatformRibHooks(), [&](Rib& rib) {
               return ListPoints3(rib.points, StrFormat("Section %d", rib.index + 1), r, c.listWindow) >= 0;
             }).planes;
  };
  const ObjectOutcome outcome = RunObjectCommand(c, cmd);
  r.option(OptionSlot::ShowSolid) = showSolid;
  return outcome;
}

}  // namespace vx
