/*
 * Splits intersection curves at their break markers and sends the pieces to one destination: the
 * list window, the view or Print page, a list gathered for IGES, or an open file as DXF, script or
 * plain rows. SaveIntersections opens the output, fills in an IntersectionTarget and passes it to
 * the caller's `write`, which is expected to lead to WriteIntersections. A stop is not reported
 * through return values: the writers just leave early, and SaveIntersections reads g_abortRequest
 * afterwards to choose between discarding and closing the file.
 */
#include "display/export/intersections.h"

#include <algorithm>

#include "display/draw.h"
#include "display/export/dxf.h"
#include "display/listing.h"
#include "display/view.h"
#include "formats/point_rows.h"
#include "geometry/transform.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// The pen-table colour of intersection curves.
constexpr int IntersectionColour = 12;

// The rows written between two pumps: a curve holds up to a million
// stations, and a pump at every row would cost more than the row.
constexpr size_t kRowsBetweenPumps = 256;

// Inside a busy scope messages are pumped after every block of rows, and
// Esc or a close ends the piece there, unfinished: false.
bool WritePiece(std::span<const Point3> piece, const IntersectionTarget& target, const Records& r) {
  std::FILE* f = target.file;
  if (target.script) std::fputs("3DPOLY\n", f);
  PointRowForm form;
  form.script = target.script;
  form.width = r.fieldWidth;
  form.decimals = r.precision;
  // A piece of 600 points goes out as blocks of 256, 256 and 88 rows, with a stop check after
  // each, the last included.
  for (size_t at = 0; at < piece.size(); at += kRowsBetweenPumps) {
    const std::span<const Point3> block = piece.subspan(at, std::min(kRowsBetweenPumps, piece.size() - at));
    WritePoints(nullptr, block.data(), static_cast<int>(block.size()), 0, form, f, nullptr);
    if (g_busy && StopRequested()) return false;
  }
  std::fputs("\n", f);
  return true;
}

}  // namespace

// The spans point into `curve`, so they are valid only while its points stay in place.
std::vector<std::span<const Point3>> CurvePieces(std::span<const Point3> curve) {
  std::vector<std::span<const Point3>> pieces;
  size_t start = 0;
  // Runs one step past the last point, so that the end closes a piece as a marker does. With five
  // points and a marker at index 2, i = 2 gives points 0..1 and i = 5 gives points 3..4. Adjacent,
  // leading or trailing markers leave i equal to start and add no empty piece.
  for (size_t i = 0; i <= curve.size(); ++i) {
    if (i < curve.size() && !IsBreakMarker(curve[i])) continue;
    if (i > start) pieces.push_back(curve.subspan(start, i - start));
    start = i + 1;
  }
  return pieces;
}

bool NoPlacedPoint(std::span<const std::vector<Point3>> curves) {
  for (const std::vector<Point3>& curve : curves)
    if (!CurvePieces(curve).empty()) return false;
  return true;
}

int WriteIntersections(std::span<const std::vector<Point3>> curves, const IntersectionTarget& target,
                       const Records& r) {
  // Listing takes the curves whole, so a curve without a placed point still uses up a number. A
  // negative result from ListPoints3 ends the listing.
  if (target.listWindow && !target.toScreen) {
    int number = 0;
    for (const std::vector<Point3>& curve : curves)
      if (ListPoints3(curve, StrFormat("Intersection %d", ++number), r, *target.listWindow) < 0) break;
    return 1;
  }
  std::unique_ptr<DisplayDC> display;
  if (target.toScreen) display = std::make_unique<DisplayDC>(r.option(OptionSlot::PrinterPage));
  bool continuation = target.dxfContinuation;
  for (const std::vector<Point3>& curve : curves) {
    const auto pieces = CurvePieces(curve);
    // Skipped before any DXF output, so a curve of markers alone makes no empty POLYLINE and
    // leaves `continuation` set for the first curve that is written.
    if (pieces.empty()) continue;
    if (target.toScreen) {
      if (display->Get() == nullptr) return 1;
      for (std::span<const Point3> piece : pieces) {
        // The transform works in place, so it gets a copy and the caller's curve keeps its own
        // coordinates.
        std::vector<Point3> turned(piece.begin(), piece.end());
        if (TransformPts(turned, View().viewMatrix) == 0) continue;
        if (RefitDue()) FitViewToPoints(turned);
        ShowLine3(*display->Get(), turned, IntersectionColour, PenSolid, 0, r.option(OptionSlot::MarkPoints));
      }
      continue;
    }
    if (target.igesLines) {
      for (std::span<const Point3> piece : pieces) target.igesLines->emplace_back(piece.begin(), piece.end());
      continue;
    }
    if (!target.file) continue;
    if (target.dxf) {
      DxfPolyline(target.file, continuation);
      continuation = false;
      DxfPolyFlags(kDxf3dPolyline, 0, 0, target.file);
      for (std::span<const Point3> piece : pieces)
        for (size_t i = 0; i < piece.size(); ++i) {
          DxfVertex(piece[i], kDxf3dPolyline, r.precision, target.file);
          // Checks first after vertex 256 (i = 255); shorter pieces rely on the check after
          // SEQEND. Leaving here omits SEQEND, so the caller must drop the file.
          if ((i + 1) % kRowsBetweenPumps == 0 && g_busy && StopRequested()) return 1;
        }
      DxfSeqend(target.file);
      if (g_busy && StopRequested()) return 1;
      continue;
    }
    for (std::span<const Point3> piece : pieces)
      if (!WritePiece(piece, target, r)) return 1;
  }
  return 1;
}

void SaveIntersections(CommandContext& c, const SaveFileRequest& asked,
                       const std::function<void(const IntersectionTarget&)>& write) {
  Records& r = c.records;
  SaveFileRequest request = asked;
  const bool iges = SaveFormOf(r) == SaveForm::Iges;
  if (iges) {
    request.form = SaveForm::Iges;
    request.extension = "IGS";
    request.keptExtension = "igs";
    request.append = false;
  }
  SaveFile out = OpenSaveOutput(r, SaveTargetOf(c), request);
  if (!out.file) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(out.path).c_str()), out.path));
    return;
  }
  if (r.option(OptionSlot::Kept)) c.keptExtension = request.keptExtension;
  IntersectionTarget target;
  std::vector<std::vector<Point3>> igesLines;
  // Held over the writing so that a stop is still known after it: a
  // stopped curve leaves no file, and an existing one (also one appended
  // to) as it was; the stop is said once.
  BusyScope busy;
  const auto stopped = [&out] {
    out.Discard();
    SayUserAbort();
  };
  if (iges) {
    target.igesLines = &igesLines;
    write(target);
    // Tested before the IGES file is written, since a stopped `write` may have gathered only some
    // of the pieces.
    if (g_abortRequest) return stopped();
    WriteIgesPolylines(out.file.get(), out.path, r.units, r.precision, igesLines);
    // release() gives up ownership first, so the handle is not closed a second time when `out`
    // goes.
    std::fclose(out.file.release());
    return;
  }
  target.file = out.file.get();
  target.dxf = request.form == SaveForm::Dxf;
  target.script = request.form == SaveForm::Script;
  // Follows what the opening reports in out.append, not the request, so the section head and the
  // first POLYLINE agree on whether a drawing is being continued.
  target.dxfContinuation = target.dxf && out.append;
  if (target.dxf && !out.append) DxfBegin(target.file);
  write(target);
  if (g_abortRequest) return stopped();
  if (target.dxf) DxfEnd(target.file);
  std::fclose(out.file.release());
}

}  // namespace vx
