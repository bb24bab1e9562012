// Misc > Wing info > Geometry, the command: the wing's planform geometry
// listed in the list window "Wing geometry", printed under the heading
// "WING GEOMETRY", or written as a .geo file. The values are computed by
// wing/wing_geometry.h.
//
// The command has no dialog and no picture. Run from the menu it lists and
// records itself as a listed wing object, so that Action > List, Print
// data, Save output and Keep replay it in their own output; a redraw or a
// Print screen passes over it (the frame's `listing` option). Without a
// wing it says "No wing data loaded" and resets the request.
#include <cstdio>
#include <string>

#include "display/export/save_output.h"
#include "display/listing.h"
#include "display/object_command.h"
#include "display/print_report.h"
#include "geometry/seclist.h"
#include "model/filenames.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wing/commands.h"
#include "wing/wing_geometry.h"

namespace vx {
namespace {

// The file name the listing names in its "File:" line: the upper-cased
// file-name part of the request's input file name, or of the current wing
// file when the request names none.
std::string ListedFileName(const Records& records, const DataSet& data) {
  const std::string& input = records.fileNames[FileSlot::Input].empty() ? data.WingFileName : records.fileNames[FileSlot::Input];
  return fs::UpperName(FileNamePart(input));
}

void Print(const WingGeomValues& values, const std::string& fileName) {
  Date today;
  Today(today);
  Report report;
  if (!report.Open(ReportCode::WingGeometry, fileName, today)) return;
  report.Write("File: " + fileName + "\n\n");
  report.Write(WingGeomReport(values));
  report.Close();
}

// The .geo file: the request's output file with the extension "geo" (a
// kept output keeps its name; the keep list learns the extension).
void Save(Records& r, const SaveTarget& target, const WingGeomValues& values, const std::string& fileName) {
  std::string& name = r.fileNames[FileSlot::Output];
  const bool kept = r.option(OptionSlot::Kept) != 0;
  if (!kept) name = SetExt(name, "geo");
  std::string path = name;
  if (!HasPath(path)) PrependDir(path, target.outputDir);
  if (!MayReplaceSaveOutput(r, path)) return;
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) {
    ShowMessage(fs::WithCause(StrFormat("Can't open %s\n", fs::ShownName(path).c_str())));
    return;
  }
  const std::string text = "File: " + fileName + "\n" + WingGeomReport(values);
  std::fwrite(text.data(), 1, text.size(), out.Get());
  // An older file of the name is replaced only by the complete text.
  if (CommitReplacing(out, path) == 0) return;
  if (kept && target.keptExtension) *target.keptExtension = "geo";
}

}  // namespace

void WingGeometryCommand(CommandContext& context) {
  Records& r = context.records;
  WingGeomValues values;
  std::string fileName;
  ObjectCommand cmd;
  cmd.commandId = WingGeometryId;
  cmd.family = FamilyWing;
  cmd.refusal = "No wing data loaded";
  cmd.resetWhenRefused = true;
  cmd.listing = true;
  cmd.compute = [&] {
    if (!WingGeometry(context.data.wing, r.units, context.dirs, PlatformWingPrompts(), values)) return false;
    fileName = ListedFileName(r, context.data);
    return true;
  };
  cmd.list = [&] {
    if (context.listWindow) ListWingGeometry(values, context.listWindow);
  };
  cmd.save = [&] { Save(r, SaveTargetOf(context), values, fileName); };
  cmd.print = [&] { Print(values, fileName); };
  RunObjectCommand(context, cmd);
}

}  // namespace vx
