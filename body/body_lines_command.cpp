#include "body/body_lines_command.h"

#include "display/draw.h"
#include "display/export/line_writers.h"
#include "display/line_displays.h"
#include "display/view.h"
#include "geometry/body_lines.h"
#include "geometry/moldline.h"

namespace vx {

void SetBodyLinesRequest(Records& r, RequestStations& stations) {
  r.option(OptionSlot::RecordLineName) = 1;
  r.ic(IntSlot::StationMode) = SteppedStations;
  stations.stationMode = SteppedStations;
}

namespace {

// Whether line i of the body is seen in true shape in the view (the K plot
// only for a line chosen on its own).
bool ShownInTrueShape(const Body& body, int viewCode, int i, bool single) {
  const bool side = viewCode == 12 || viewCode == 13;
  const bool plan = viewCode == 2 || viewCode == 8;
  const bool kPlot = viewCode == 7;
  if (body.kind == BodyKind::Strips) {
    const int r = i % 5;
    return (side && (r == 1 || r == 3)) || (plan && (r == 0 || r == 2)) || (kPlot && single && r == 4);
  }
  return (side && i >= 0 && i <= 2) || (plan && (i == 3 || i == 7)) || (kPlot && single && (i == 4 || i == 5));
}

}  // namespace

void MarkViewLines(const Body& body, int viewCode, std::span<int> flags, int line) {
  const int count = static_cast<int>(flags.size());
  if (line == AllLines) {
    // A Strips body marks the lines of its strips, the two of the last
    // boundary (M(N+1)B, M(N+1)W) left out; a Bottom body PMB (7) too,
    // whether or not the body has that line.
    const int lines = body.kind == BodyKind::Strips ? 5 * ((body.lineCount() - 2) / 5) : count;
    for (int i = 0; i < lines && i < count; ++i)
      if (ShownInTrueShape(body, viewCode, i, false)) flags[static_cast<size_t>(i)] = 1;
  } else if (line >= 0 && line < count && ShownInTrueShape(body, viewCode, line, true)) {
    flags[static_cast<size_t>(line)] = 1;
  }
}

namespace {

// The line index of the request's line code; -1 when it names no line.
int ChosenLine(const Records& r) {
  std::string code = r.requestName;
  return LineIndex(code);
}

void Draw(BodyLinesHost& h) {
  ObjectCommandContext& c = h.context;
  const int line = ChosenLine(c.records);
  if (line < 0) return;
  DisplayDC display(c.records.option(OptionSlot::PrinterPage));
  if (display.Get() == nullptr) return;
  const BodyLinesView view{c.stations.body, c.stations.stationMode, h.lineColor};
  const int drawn = ShowBodyLines(c.data, c.records, view, line, -1, 0, *display.Get());
  if (drawn > 0 && c.data.BodyCount > 0) MarkViewLines(c.data.parts[0], View().viewCode, c.data.perLine, drawn);
}

void Save(BodyLinesHost& h) {
  ObjectCommandContext& c = h.context;
  const int line = ChosenLine(c.records);
  if (line < 0) return;
  Records& r = c.records;
  LineWriteSetup setup;
  setup.target.outputDir = h.outputDir;
  std::string kept;
  setup.target.keptExtension = &kept;
  setup.stationMode = c.stations.stationMode;
  const std::string path = r.fileNames[1];
  WriteBodyLines(c.data, line, c.stations.body, r, r.objectFlags[28] != 0, setup);
  if (!kept.empty() && h.keepList) h.keepList->StoreExtension(path, kept);
}

}  // namespace

ObjectOutcome BodyLines(BodyLinesHost& h) {
  ObjectCommand cmd;
  cmd.commandId = BodyLinesId;
  cmd.family = FamilyBody;
  cmd.dialog = h.dialog;
  cmd.draw = [&h] { Draw(h); };
  cmd.save = [&h] { Save(h); };
  return RunObjectCommand(h.context, cmd);
}

}  // namespace vx
