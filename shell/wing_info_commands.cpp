/*
 * Computes the geometry values of the loaded wing and sends them as text to one output: the
 * printer, a file or the list window. WingGeometryCommand first rules out the cases with nothing
 * to show, computes the values once and chooses the output from the request's slots. Each of its
 * exits resets the request, so no slot set here carries over to the next command.
 */
#include "shell/wing_info_commands.h"

#include <cstdio>

#include "display/print_report.h"
#include "geometry/seclist.h"
#include "model/filenames.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "display/lister.h"
#include "shell/main_wnd.h"
#include "wing/wing_geometry.h"

namespace vx {

namespace {

void Print(const WingGeomValues& values, const std::string& fileName) {
  Date today;
  Today(today);
  Report report;
  // When the report does not open, nothing is written and the command still goes on to reset its
  // request.
  if (!report.Open(ReportCode::WingGeometry, fileName, today)) return;
  report.Write("File: " + fileName + "\n\n");
  report.Write(WingGeomReport(values));
  report.Close();
}

// The .geo file: the request's output file with the extension "geo" (a
// kept output keeps its name; the keep list learns the extension).
void Save(WingInfoHost& h, const WingGeomValues& values, const std::string& fileName) {
  Records& r = h.records;
  // This refers to the request's own entry, so a changed extension stays in the records. The path
  // below is a copy, and the output directory added to it does not.
  std::string& name = r.fileNames[1];
  const bool kept = r.option(OptionSlot::Kept) != 0;
  if (!kept) name = SetExt(name, "geo");
  std::string path = name;
  if (!HasPath(path)) PrependDir(path, h.dirs.current.output);
  fs::File out = fs::Open(path, "w");
  if (!out) {
    ShowMessage(StrFormat("Can't open %s\n", fs::UpperName(path).c_str()));
    return;
  }
  const std::string text = "File: " + fileName + "\n" + WingGeomReport(values);
  const bool written = std::fwrite(text.data(), 1, text.size(), out.get()) == text.size();
  // Closing writes out what is still buffered, so its result counts as much as that of fwrite. It
  // runs even after a failed write, and release() keeps the handle from being closed twice.
  const bool closed = std::fclose(out.release()) == 0;
  if (!written || !closed) {
    ShowMessage(StrFormat("Unable to write %s", fs::UpperName(path).c_str()));
    return;
  }
  if (kept && h.keepList) h.keepList->StoreExtension(path, "geo");
}

}  // namespace

std::string WingGeometryFileName(const Records& records, const DataSet& data) {
  const std::string& input = records.fileNames[0].empty() ? data.WingFileName : records.fileNames[0];
  return fs::UpperName(FileNamePart(input));
}

void WingGeometryCommand(WingInfoHost& h) {
  Records& r = h.records;
  const bool replaying = h.list.replaying != 0;
  // The geometry has no picture: a redraw or Print screen passes over it.
  const bool drawing = r.request(RequestSlot::Screen) || r.request(RequestSlot::PrintScreen);
  if (replaying && drawing) {
    h.resetRequest();
    return;
  }
  if (h.data.wing.breakCount() == 0) {
    ShowMessage(NoWingDataLoaded);
    h.resetRequest();
    return;
  }
  WingGeomValues values;
  if (!WingGeometry(h.data.wing, r.units, h.dirs, values)) {
    h.resetRequest();
    return;
  }
  const std::string fileName = WingGeometryFileName(r, h.data);
  if (r.request(RequestSlot::PrintData)) {
    Print(values, fileName);
  } else if (r.request(RequestSlot::Save)) {
    Save(h, values, fileName);
  } else {
    // Listed for this command only; recorded as a listed wing object.
    r.request(RequestSlot::Screen) = 0;
    r.request(RequestSlot::List) = 1;
    // The request is recorded while List is set and Screen is cleared, which is what makes it a
    // listed object. List is cleared again only after that.
    RecordObject(h.list, WingGeometryId, FamilyWing, r, {});
    if (h.listWindow) ListWingGeometry(values, h.listWindow);
    r.request(RequestSlot::List) = 0;
  }
  h.resetRequest();
}

void CMainWnd::OnWingGeometry() {
  // The values must follow the member order of WingInfoHost. The host holds references and lives
  // only for this call.
  WingInfoHost host{records(), data(), displayList(), settings().dirs, &keepList(), ListerWindow(this),
                    [this] { ResetRequest(); }};
  WingGeometryCommand(host);
}

}  // namespace vx
