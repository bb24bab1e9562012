/*
 * Turns point lists into text for a CAD program: polyline and mesh command blocks, plain rows or
 * DXF entities. Rows are formatted by WritePoints from a PointRowForm that is filled in first. The
 * writers that make their own file gather the text in an fs::ReplacingFile and put it in place
 * last, through CommitReplacing. WriteSectionPoints instead adds to a stream its caller owns, so
 * after a stop the rows already written stay there and the caller has to deal with them.
 */
#include "display/export/scripts.h"

#include <algorithm>

#include "display/export/dxf.h"
#include "model/filenames.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace vx {

void WriteScriptPolyline(const Point2* pts2, const Point3* pts3, int count, PointRowForm form,
                         std::FILE* f) {
  form.script = true;
  std::fputs(form.dims == 3 ? "3DPOLY\n" : "PLINE\n", f);
  WritePoints(pts2, pts3, count, 0, form, f, nullptr);
  std::fputc('\n', f);
}

void WriteScriptMeshHead(int rows, int columns, std::FILE* f) {
  std::fprintf(f, "3DMESH\n%d\n%d\n", rows, columns);
}

bool MeshFitsScript(int rows, int columns) {
  // Both limits are inclusive: 256 x 255 passes, 257 x 255 and 256 x 256 do not.
  return rows <= MaxScriptMeshRows && columns <= MaxScriptMeshColumns;
}

int WriteMeshScript(const std::string& path, const std::vector<std::vector<Point3>>& rows,
                    PointRowForm form) {
  const int m = static_cast<int>(rows.size());
  // An empty mesh counts as 0 x 0 and passes the checks below, giving a file with only the head.
  const int n = rows.empty() ? 0 : static_cast<int>(rows.front().size());
  if (!MeshFitsScript(m, n)) {
    ShowMessage("Too many points for mesh script file");
    return 0;
  }
  // The head states one column count for the whole mesh, so a row of another length would shift
  // the vertices after it. Checking before the file is opened means a refusal touches nothing on
  // disk.
  for (const auto& row : rows) {
    if (static_cast<int>(row.size()) != n) {
      ShowMessage("Mesh rows differ in length");
      return 0;
    }
  }
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) {
    ShowMessage("Unable to open " + fs::ShownName(path));
    return 0;
  }
  form.script = true;
  form.reversed = false;
  WriteScriptMeshHead(m, n, out.Get());
  // Every row pumps messages: a script stopped by Esc or a close is not put
  // in place, and an older file stays as it was.
  BusyScope busy;
  for (const auto& row : rows) {
    WritePoints(nullptr, row.data(), n, 0, form, out.Get(), nullptr);
    if (StopRequested()) {
      out.Discard();
      SayUserAbort();
      return 0;
    }
  }
  // An older file of the name is replaced only by the complete script.
  return CommitReplacing(out, path);
}

namespace {

// The rows written between two pumps: a section holds up to millions of
// points, and a pump at every row would cost more than the row.
constexpr int kRowsBetweenPumps = 256;

}  // namespace

int WriteSectionPoints(const Point3* pts3, const Point2* pts2, int count,
                       const std::array<int, OutputOptionsSize>& options, int width,
                       int decimals, std::FILE* f, bool pump) {
  if (f == stdout) return 0;
  // Equal null tests mean both lists or neither were given. Nothing is written then, nor for an
  // empty section, yet the result is 1, not the -1 of a stop.
  if ((pts3 == nullptr) == (pts2 == nullptr) || count <= 0) return 1;
  if (options[OptionSlot::Dxf]) {
    for (int i = 0; i < count; ++i) {
      const Point3 p = pts3 ? pts3[i] : Point3{pts2[i].x, pts2[i].y, 0.0};
      DxfVertex(p, kDxf3dPolyline, decimals, f);
      if (pump && (i + 1) % kRowsBetweenPumps == 0 && StopRequested()) return -1;
    }
    // Catches the vertices after the last full block: of 600, the final 88 follow the pump at 512.
    return pump && StopRequested() ? -1 : 1;
  }
  PointRowForm form;
  form.script = options[OptionSlot::Script] != 0;
  form.width = width;
  form.decimals = decimals;
  std::vector<Point2> closed;
  if (pts3) {
    form.dims = options[OptionSlot::Projection] ? 2 : 3;
    // The front view wins when both view options are set.
    form.planeTo2D = options[OptionSlot::FrontView] ? 2 : options[OptionSlot::SideView] ? 1 : 0;
  } else {
    // The closing point needs a copy, since the caller's array ends at the last point. Reading
    // pts2[0] relies on the count check above.
    closed.assign(pts2, pts2 + count);
    closed.push_back(pts2[0]);
    form.dims = 2;
  }
  const int rows = pts3 ? count : count + 1;
  // The rows block by block, a pump after each.
  for (int at = 0; at < rows; at += kRowsBetweenPumps) {
    // 600 outline points make 601 rows, written as blocks of 256, 256 and 89.
    const int block = std::min(kRowsBetweenPumps, rows - at);
    if (pts3) WritePoints(nullptr, pts3 + at, block, 0, form, f, nullptr);
    else WritePoints(closed.data() + at, nullptr, block, 0, form, f, nullptr);
    if (pump && StopRequested()) return -1;
  }
  return 1;
}

namespace {

// The directory is split off first so that a dot in a folder name is not cut. The base is cut at
// its first dot: "wing.v2.dat" with "DXF" becomes "wing.DXF".
std::string WithExtension(const std::string& name, const char* ext) {
  const std::string dir = fs::DirPart(name);
  std::string base = fs::NamePart(name);
  const size_t dot = base.find('.');
  if (dot != std::string::npos) base.erase(dot);
  return dir + base + "." + ext;
}

}  // namespace

int WriteSectionScript(const std::string& name, int form, const Point3* pts3, const Point2* pts2,
                       int count, int width, int decimals) {
  static const char* const kExt[] = {"RIB", "SCR", "DXF"};
  // The range check must come before `form` indexes kExt.
  if (form < 0 || form > 2 || (pts3 == nullptr) == (pts2 == nullptr) || count < 0) return 0;
  const std::string path = WithExtension(name, kExt[form]);
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) return 0;
  std::FILE* f = out.Get();
  const bool flat = pts2 != nullptr;
  std::vector<Point3> points(static_cast<size_t>(count));
  // 2D points get z = 0 so that the three forms share one list; `flat` keeps the choice of two
  // coordinates.
  for (int i = 0; i < count; ++i)
    points[static_cast<size_t>(i)] = flat ? Point3{pts2[i].x, pts2[i].y, 0.0} : pts3[i];
  switch (static_cast<SectionFileForm>(form)) {
    case SectionFileForm::Rows:
      // A failed write abandons the new text: an older file stays.
      if (!WritePointRows(f, points, flat ? 2 : 3, width, decimals)) {
        out.Discard();
        ShowMessage(fs::WithCause("Unable to write " + fs::ShownName(path)));
        return 0;
      }
      break;
    case SectionFileForm::Script: {
      PointRowForm rows;
      rows.dims = flat ? 2 : 3;
      rows.decimals = 6;
      WriteScriptPolyline(nullptr, points.data(), count, rows, f);
      break;
    }
    case SectionFileForm::Dxf: {
      const int kind = flat ? kDxf2dPolyline : kDxf3dPolyline;
      DxfBegin(f);
      DxfPolyline(f, false);
      DxfPolyFlags(kind, 0, 0, f);
      for (const Point3& p : points) DxfVertex(p, kind, decimals, f);
      DxfSeqend(f);
      DxfEnd(f);
      break;
    }
  }
  // The count is returned only once the file is in place; an empty section gives 0 either way.
  return CommitReplacing(out, path) == 1 ? count : 0;
}

}  // namespace vx
