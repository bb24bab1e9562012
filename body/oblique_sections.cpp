#include "body/oblique_sections.h"

#include <algorithm>

#include "body/normal_sections.h"
#include "display/body_display.h"
#include "display/export/line_writers.h"
#include "display/export/section_writers.h"
#include "display/oblique_display.h"
#include "display/print_report.h"
#include "geometry/csec.h"
#include "geometry/frames.h"
#include "geometry/oblique.h"
#include "geometry/output_plane.h"
#include "model/tokenizer.h"

namespace vx {

PlaneSpec& ObliquePlaneRecord() {
  static PlaneSpec plane{{0.0, 0.0, 0.0}, AngleNotGiven, 0.0, 0.0};
  return plane;
}

ObliqueChoices& ObliqueSectionState() {
  static ObliqueChoices choices;
  return choices;
}

ObliqueChoices& PanelledObliqueState() {
  static ObliqueChoices choices;
  return choices;
}

PanelledNormalChoices& PanelledNormalState() {
  static PanelledNormalChoices choices;
  return choices;
}

double ObliqueAngleShown(const PlaneSpec& plane, int type) {
  return type == ObliqueType::ZCant ? plane.aboutZ : plane.aboutY;
}

void SetObliquePlane(const ObliqueChoices& choices, PlaneSpec& plane, Records& r) {
  const double angle = choices.angle == AngleNotGiven ? 0.0 : choices.angle;
  plane.aboutX = AngleNotGiven;
  // One kind at a time: a replay of an object recorded with another type
  // must cut the plane it is given now, not the recorded kind.
  r.option(ObliqueType::YCant) = 0;
  r.option(ObliqueType::ZCant) = 0;
  r.option(ObliqueType::Curved) = 0;
  if (choices.type == ObliqueType::ZCant) {
    r.option(ObliqueType::ZCant) = 1;
    plane.aboutZ = angle;
    plane.aboutY = 90.0;
  } else {
    r.option(choices.type == ObliqueType::Curved ? ObliqueType::Curved : ObliqueType::YCant) = 1;
    plane.aboutY = angle;
    plane.aboutZ = 90.0;
  }
  r.c(ConstSlot::Fs) = plane.origin.x;
  if (choices.trueView) {
    r.option(OptionSlot::Projection) = 1;
    r.option(OptionSlot::TrueCoords) = 1;
  }
}

void SetPanelledNormal(PanelledNormalChoices& choices, Records& r, std::vector<double>& stations, int spanAxis) {
  SetNormalStations(choices.mode == 1 ? SectionMode::Specified : SectionMode::Slices, choices.stationText, r,
                    stations, spanAxis);
  if (choices.style == PanelStyle::Strips) {
    r.option(44) = 1;
    r.option(43) = 1;
    const int fields = CountNumbers(choices.panelsPer);
    std::vector<int> counts;
    const int n = ParseInts(choices.panelsPer, counts, fields);
    counts.resize(static_cast<size_t>(std::max(n, 0)));
    for (int& c : counts) c = std::max(c, 1);
    choices.stripPanels = std::move(counts);
    r.ic(IntSlot::StripPanelling) = static_cast<int>(choices.stripPanels.size());
  } else if (choices.style == PanelStyle::ForcedNodes) {
    r.option(33) = 1;
  }
  r.option(7) = 1;
}

namespace {

SectionParts LoadedParts(ObjectCommandContext& c) {
  SectionParts parts = PartsOf(c.data);
  parts.precision = c.records.precision;
  return parts;
}

// The reference point of the listed and saved flat section, as the
// oblique-section writer takes it: the first starboard point when the angle
// about y is 0 or not given and the plane is not given by one angle alone.
bool ListFromStarboard(const PlaneSpec& p) {
  const double y = p.aboutY, z = p.aboutZ;
  return (y == 0.0 || y == AngleNotGiven) && !(y == 0.0 && z == AngleNotGiven) &&
         !(y == AngleNotGiven && z == 0.0);
}

}  // namespace

int DrawOblique(ObjectCommandContext& c, int lineColor) {
  return ShowOblique(c.data, c.records, ObliquePlaneRecord(), lineColor);
}

int ListObliqueSection(ObjectCommandContext& c, int mode, const ListWindow& window) {
  Records& r = c.records;
  const PlaneSpec& plane = ObliquePlaneRecord();
  SectionParts parts = LoadedParts(c);
  CSecRequest request = RequestOf(r, {}, true);
  std::vector<Point3> starboard, port;
  SectionBox box{};
  const int n = GetObSec(starboard, port, request, false, box, plane, parts);
  if (n < 1 || starboard.empty() || port.empty()) return 0;
  if (r.option(OptionSlot::Projection)) {
    const Point3 origin = ListFromStarboard(plane) ? starboard.front() : port.front();
    ProjectToOutputPlane(starboard, plane, origin, nullptr, r);
    ProjectToOutputPlane(port, plane, origin, nullptr, r);
  }
  const ObliquePlane heading{plane.origin, plane.aboutY, plane.aboutZ};
  return ListOblique(starboard, port, heading, mode, r, window);
}

int SaveOblique(ObjectCommandContext& c, const std::string& outputDir, KeepList* keepList) {
  Records& r = c.records;
  SectionParts parts = LoadedParts(c);
  CSecRequest request = RequestOf(r, {}, true);
  LineWriteSetup setup;
  setup.target.outputDir = outputDir;
  std::string kept;
  setup.target.keptExtension = &kept;
  setup.stationMode = c.stations.stationMode;
  SectionBox box{};
  OutputBox projection{};
  const std::string path = r.fileNames[1];
  const int written = WriteOblique(request, true, box, ObliquePlaneRecord(), parts, r, projection, setup);
  if (!kept.empty() && keepList) keepList->StoreExtension(path, kept);
  return written;
}

namespace {

ObjectOutcome RunOblique(ObliqueHost& h, int id, ObliqueChoices& choices, bool panelled) {
  ObjectCommandContext& c = h.context;
  // The plane and the settings follow from the remembered choices after
  // the dialog and again on every replay.
  const auto derive = [&c, &choices, panelled] {
    Records& r = c.records;
    if (panelled) {
      r.option(7) = 1;
      r.ic(IntSlot::Panels) = choices.panels;
    }
    SetObliquePlane(choices, ObliquePlaneRecord(), r);
  };
  const auto replayDerive = [&c, derive] {
    if (c.list.replaying) derive();
  };
  ObjectCommand cmd;
  cmd.commandId = id;
  cmd.family = FamilyBody;
  if (h.dialog)
    cmd.dialog = [&h, derive] {
      if (!h.dialog()) return false;
      derive();
      return true;
    };
  cmd.draw = [&h, &c, replayDerive] {
    replayDerive();
    DrawOblique(c, h.lineColor);
  };
  cmd.save = [&h, &c, replayDerive] {
    replayDerive();
    SaveOblique(c, h.outputDir, h.keepList);
  };
  if (h.listWindow)
    cmd.list = [&h, &c, replayDerive] {
      replayDerive();
      ListObliqueSection(c, RequestSlot::List, h.listWindow);
    };
  cmd.print = [&h, &c, replayDerive] {
    replayDerive();
    ListObliqueSection(c, RequestSlot::PrintData, h.listWindow);
  };
  return RunObjectCommand(c, cmd);
}

// The stations of the request: the first IntConstants[2] of the body list.
std::span<const double> Stations(const ObjectCommandContext& c) {
  const std::vector<double>& list = c.stations.body;
  const int n = std::clamp(c.records.ic(IntSlot::BodyStations), 0, static_cast<int>(list.size()));
  return std::span<const double>(list.data(), static_cast<size_t>(n));
}

}  // namespace

ObjectOutcome ObliqueSection(ObliqueHost& h) {
  return RunOblique(h, ObliqueSectionId, ObliqueSectionState(), false);
}

ObjectOutcome PanelledOblique(ObliqueHost& h) {
  return RunOblique(h, PanelledObliqueId, PanelledObliqueState(), true);
}

ObjectOutcome PanelledNormal(PanelledNormalHost& h) {
  ObjectCommandContext& c = h.context;
  PanelledNormalChoices& choices = PanelledNormalState();
  const auto derive = [&c, &choices] {
    SetPanelledNormal(choices, c.records, c.stations.body, c.data.wing.spanAxis);
  };
  const auto replayDerive = [&c, derive] {
    if (c.list.replaying) derive();
  };
  ObjectCommand cmd;
  cmd.commandId = PanelledNormalId;
  cmd.family = FamilyBody;
  if (h.dialog)
    cmd.dialog = [&h, derive] {
      if (!h.dialog()) return false;
      derive();
      return true;
    };
  cmd.draw = [&h, &c, &choices, replayDerive] {
    replayDerive();
    BodyDisplayRequest rq{c.data, c.records, c.stations.body};
    rq.lineColor = h.lineColor;
    rq.lineMarks = c.data.perLine;
    rq.stripPanels = choices.stripPanels;
    rq.replaying = c.list.replaying != 0;
    ShowBody(rq);
  };
  cmd.save = [&h, &c, &choices, replayDerive] {
    replayDerive();
    SectionParts parts = LoadedParts(c);
    SectionWriteSetup setup;
    setup.target.outputDir = h.outputDir;
    setup.target.label = h.label;
    std::string kept;
    setup.target.keptExtension = &kept;
    setup.stripPanels = choices.stripPanels;
    setup.replaying = true;
    const std::string path = c.records.fileNames[1];
    WriteSections(parts, c.stations.body, c.records, setup);
    if (!kept.empty() && h.keepList) h.keepList->StoreExtension(path, kept);
  };
  if (h.listWindow)
    cmd.list = [&h, &c, &choices, replayDerive] {
      replayDerive();
      SectionParts parts = LoadedParts(c);
      CSecRequest request = RequestOf(c.records, choices.stripPanels, true);
      ListSections(parts, Stations(c), request, c.records, h.listWindow);
    };
  cmd.print = [&c, &choices, replayDerive] {
    replayDerive();
    SectionParts parts = LoadedParts(c);
    CSecRequest request = RequestOf(c.records, choices.stripPanels, true);
    PrintSections(parts, Stations(c), request, c.records, c.records.fileNames[0]);
  };
  return RunObjectCommand(c, cmd);
}

}  // namespace vx
