// Object > Pattern and Object > Radii, the commands. Pattern asks for the
// strip (GetInt "Strip number", remembered between runs) and produces the
// development of body/pattern.h; Radii asks for a moldline in PICKML and
// plots its radius of curvature along the body (ShowRadii,
// display/line_displays.h). Both run through the object-command frame;
// Radii records no display object.
#include <string>
#include <vector>

#include "body/commands.h"
#include "body/pattern.h"
#include "display/draw.h"
#include "display/export/save_output.h"
#include "display/line_displays.h"
#include "display/object_command.h"
#include "display/pickers.h"
#include "geometry/moldline.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"

namespace vx {
namespace {

constexpr int kRadiiId = 10058;

ModuleState<int> g_stripNumber{1};
// The strip Object > Pattern develops, counted from 1; remembered for the
// run (not saved), initially 1.
int& StripNumber() {
  return *g_stripNumber;
}

}  // namespace

void PatternCommand(CommandContext& c) {
  // The strip of this run: the one accepted in the dialog, or on a replay
  // the one its object recorded. The remembered number is only what the
  // next dialog opens on, so a refused or cancelled dialog changes no
  // object drawn before.
  int strip = StripNumber();
  ObjectCommand cmd;
  cmd.commandId = PatternId;
  cmd.family = FamilyBody;
  cmd.dialog = [&c, &strip] {
    // The strips of the primary part are numbered from 1; the prompt keeps
    // a number outside them open for correction, with the range said.
    const int strips = PatternStripCount(c.data.parts[0]);
    if (strips < 1) {
      ShowMessage("Invalid strip number");
      return false;
    }
    int& number = StripNumber();
    if (GetInt(&number, "Strip number", 1, strips) == 0) return false;
    strip = number;
    return true;
  };
  cmd.settings = [&strip] { return std::vector<double>{double(strip)}; };
  cmd.restore = [&strip](const std::vector<double>& recorded) {
    if (!recorded.empty()) strip = static_cast<int>(recorded[0]);
  };
  // A strip that develops no pattern has said why: it is not recorded.
  bool produced = false;
  auto run = [&c, &produced, &strip] {
    PatternSetup setup;
    setup.lineColor = c.lineColor;
    setup.target = SaveTargetOf(c);
    produced = WritePattern(c.data, c.records, strip - 1, setup) == 1;
  };
  cmd.draw = run;
  cmd.drew = [&produced] { return produced; };
  cmd.save = run;
  cmd.print = run;
  RunObjectCommand(c, cmd);
}

void RadiiCommand(CommandContext& c) {
  ObjectCommand cmd;
  cmd.commandId = kRadiiId;
  cmd.family = FamilyBody;
  cmd.recorded = false;
  // The line-code buffer is the request name, as Object > Body lines keeps
  // it; all lines may be chosen.
  cmd.dialog = [&c] {
    std::string code = c.records.requestName;
    if (PickLine(&c.data.parts[0], &code, 0, 0, 0, 0, c.owner) < 0) return false;
    c.records.requestName = code;
    return true;
  };
  cmd.draw = [&c] {
    std::string name = c.records.requestName;
    if (LineIndex(name) == -1) return;
    DisplayDC display(c.records.option(OptionSlot::PrinterPage));
    if (DeviceContext* dc = display.Get()) ShowRadii(c.data.parts[0], c.records, c.records.requestName, *dc);
  };
  RunObjectCommand(c, cmd);
}

}  // namespace vx
