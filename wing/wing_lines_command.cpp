// Object > Wing lines > Primary and All, and Object > Filed section (.SD),
// the commands: no dialog for the wing lines (All sets its request option,
// recorded with the object so that a replay draws every wing again), a file
// dialog for the filed section. Both run on the object-command frame; the
// drawing is in wing/wing_lines.h.
//
// A filed section records its path with the object (as the recorded name),
// so that each replay draws its own file without asking. Like every body
// object it needs a loaded body part.
#include <string>
#include <utility>
#include <vector>

#include "display/draw.h"
#include "display/export/line_writers.h"
#include "display/export/save_output.h"
#include "display/line_displays.h"
#include "display/object_command.h"
#include "platform/file_dialogs.h"
#include "platform/module_state.h"
#include "wing/commands.h"
#include "wing/wing_lines.h"

namespace vx {
namespace {

constexpr const char* kSdFilter = "Section data files (*.sd)|*.sd||";

ModuleState<std::string> g_rememberedSection;
// The path last chosen in the filed-section dialog, for the next dialog.
std::string& RememberedSection() {
  return *g_rememberedSection;
}

void WingLines(CommandContext& c, bool all) {
  Records& r = c.records;
  ObjectCommand cmd;
  cmd.commandId = WingLinesId;
  cmd.family = FamilyWing;
  cmd.dialog = [&] {
    if (all) r.option(WingLinesAllOption) = 1;
    return true;
  };
  // Lines refused for their step (said) or stopped are not recorded.
  bool drawn = true;
  cmd.draw = [&] {
    DisplayDC display(r.option(OptionSlot::PrinterPage));
    if (display.Get() == nullptr) return;
    drawn = DrawWingLines(c.data, r, c.dirs, PlatformWingPrompts(), r.option(WingLinesAllOption) != 0,
                          *display.Get());
  };
  cmd.drew = [&drawn] { return drawn; };
  cmd.save = [&] {
    LineWriteSetup setup;
    setup.target = SaveTargetOf(c);
    WriteWingLines(c.data.wing, r, setup, c.dirs, PlatformWingPrompts());
  };
  RunObjectCommand(c, cmd);
}

}  // namespace

void WingLinesPrimaryCommand(CommandContext& context) { WingLines(context, false); }
void WingLinesAllCommand(CommandContext& context) { WingLines(context, true); }

void FiledSectionCommand(CommandContext& c) {
  Records& r = c.records;
  std::vector<Point2> points;
  ObjectCommand cmd;
  cmd.commandId = FiledSectionId;
  cmd.family = FamilyBody;
  // The path travels as the recorded name in the line-code buffer; the
  // buffer gets the picker's code back afterwards.
  const std::string lineCode = r.requestName;
  cmd.dialog = [&] {
    std::string& remembered = RememberedSection();
    std::string path = remembered.empty() ? c.dirs.current.sd + "*.sd" : remembered;
    std::string ext = "SD";
    if (!GetFileName(&path, kSdFilter, &ext, 1)) return false;
    remembered = path;
    r.requestName = path;
    r.option(OptionSlot::RecordLineName) = 1;
    return true;
  };
  cmd.compute = [&] {
    points = ReadFiledSection(r.requestName);
    return !points.empty();
  };
  cmd.draw = [&] {
    DisplayDC display(r.option(OptionSlot::PrinterPage));
    if (display.Get() == nullptr) return;
    ShowSection(*display.Get(), points, 0, r.option(OptionSlot::MarkPoints), c.lineColor);
  };
  RunObjectCommand(c, cmd);
  if (!c.list.replaying) r.requestName = lineCode;
}

}  // namespace vx
