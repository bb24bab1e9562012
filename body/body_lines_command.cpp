// Object > Body lines, the command: the line picker (PICKML, "ALL" and the
// first part's line names) chooses the request's line code, and the run
// goes through the object-command frame, which draws the chosen lines or
// writes them by Save output.
#include <memory>
#include <string>
#include <utility>

#include "body/body_lines.h"

#include "body/commands.h"
#include "display/draw.h"
#include "display/export/line_writers.h"
#include "display/export/save_output.h"
#include "display/line_displays.h"
#include "display/pickers.h"
#include "display/view.h"
#include "geometry/moldline.h"

namespace vx {

void BodyLinesCommand(CommandContext& context) {
  Records& r = context.records;
  BodyLines(context, [&] {
    std::string code = r.requestName;
    if (PickLine(&context.data.parts[0], &code, 0, 0, 0, 0, context.owner) < 0) return false;
    r.requestName = code;
    SetBodyLinesRequest(r, context.stations);
    return true;
  });
}

namespace {

// The line index of the request's line code; -1 when it names no line.
int ChosenLine(const Records& r) {
  std::string code = r.requestName;
  return LineIndex(code);
}

// False when the drawing was refused (a declined STEP question, a view
// that could not be fitted, no work memory; each said): nothing is recorded.
bool Draw(CommandContext& c) {
  const int line = ChosenLine(c.records);
  if (line < 0) return true;
  DisplayDC display(c.records.option(OptionSlot::PrinterPage));
  if (display.Get() == nullptr) return true;
  // The lines are drawn in 3D unless a K line is plotted against FS: the
  // picture of another mapping (a plot; the 3D picture under a new line
  // plot) is cleared first.
  const bool kPlot = line != AllLines && c.data.BodyCount > 0 && IsKLine(c.data.parts[0], line);
  if (!kPlot) RefitDue();
  if (kPlot && View().previousViewCode != Views::LinePlot) ClearForNewMapping();
  const BodyLinesView view{c.stations.body, c.stations.stationMode, c.lineColor};
  const int drawn = ShowBodyLines(c.data, c.records, view, line, -1, 0, *display.Get());
  if (drawn > 0 && c.data.BodyCount > 0) MarkViewLines(c.data.parts[0], View().viewCode, c.data.perLine, drawn);
  // The first line (index 0) drawn returns 0 as a refusal does: it is
  // recorded as before.
  return drawn == line || (drawn == 0 && line == 0);
}

void Save(CommandContext& c) {
  const int line = ChosenLine(c.records);
  if (line < 0) return;
  Records& r = c.records;
  LineWriteSetup setup;
  setup.target = SaveTargetOf(c);
  setup.stationMode = c.stations.stationMode;
  WriteBodyLines(c.data, line, c.stations.body, r, r.objectFlags[FlagSlot::ScriptRows] != 0, setup);
}

}  // namespace

ObjectOutcome BodyLines(CommandContext& c, std::function<bool()> dialog) {
  ObjectCommand cmd;
  cmd.commandId = BodyLinesId;
  cmd.family = FamilyBody;
  cmd.dialog = std::move(dialog);
  auto drawn = std::make_shared<bool>(true);
  cmd.draw = [&c, drawn] { *drawn = Draw(c); };
  cmd.drew = [drawn] { return *drawn; };
  cmd.save = [&c] { Save(c); };
  return RunObjectCommand(c, cmd);
}

}  // namespace vx
