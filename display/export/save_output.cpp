#include "display/export/save_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "display/export/curve_text.h"
#include "display/export/dxf.h"
#include "display/export/section_writers.h"
#include "formats/patch_file.h"
#include "formats/point_rows.h"
#include "model/filenames.h"
#include "model/request_slots.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

SaveTarget SaveTargetOf(CommandContext& c) { return {c.outputDir(), c.label, &c.keptExtension}; }

SaveForm SaveFormOf(const Records& r) {
  if (r.option(OptionSlot::Patch)) return SaveForm::Patch;
  if (r.option(OptionSlot::Dxf)) return SaveForm::Dxf;
  if (r.option(OptionSlot::Iges)) return SaveForm::Iges;
  if (r.option(OptionSlot::Ibl)) return SaveForm::Curve;
  if (r.option(OptionSlot::Script)) return SaveForm::Script;
  if (r.option(OptionSlot::Plain)) return SaveForm::Plain;
  return SaveForm::Other;
}

std::string SaveOutputPath(Records& r, const SaveTarget& target, const SaveFileRequest& q) {
  std::string name = r.fileNames[FileSlot::Output];
  if (r.option(OptionSlot::Kept)) {
    // A kept file keeps the name the keep list gave it; the list learns the
    // extension instead.
    if (!q.keptExtension.empty() && target.keptExtension != nullptr) *target.keptExtension = q.keptExtension;
  } else if (!q.extension.empty()) {
    switch (q.naming) {
      case SaveNaming::Replace:
        name = SetExt(name, q.extension);
        break;
      case SaveNaming::FileNamePart:
        name = SetExt(FileNamePart(name), q.extension);
        break;
      case SaveNaming::WhenNone:
        if (fs::NamePart(name).find('.') == std::string::npos) name = SetExt(name, q.extension);
        break;
    }
  }
  if (q.nameToSlot) r.fileNames[FileSlot::Output] = name;
  std::string path = name;
  if (!HasPath(path)) PrependDir(path, target.outputDir);
  return path;
}

namespace {

// The buffer of a Save output stream.
constexpr size_t kOutputBuffer = size_t{1} << 20;

// A Save output file written anew: its text goes to a file beside the
// target, which takes the target's place when the stream is closed, however
// the writer closes it; a failure then leaves an existing file as it was
// and says which step failed. A failed write is kept in the replacing
// file's error flag until then, so the writer is told once, at the close.
struct ReplacingOutput {
  fs::ReplacingFile file;
  std::string path;
  off64_t written = 0;
  std::shared_ptr<bool> abandon = std::make_shared<bool>(false);
  std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kOutputBuffer);
  explicit ReplacingOutput(const std::string& target) : file(target), path(target) {}
};

ssize_t OutputWrite(void* cookie, const char* data, size_t size) {
  auto* out = static_cast<ReplacingOutput*>(cookie);
  std::fwrite(data, 1, size, out->file.Get());
  out->written += static_cast<off64_t>(size);
  return static_cast<ssize_t>(size);
}

// Only the position, `written`, can be asked for (ftell): the text runs
// forward.
int TellOnly(off64_t written, off64_t* offset, int whence) {
  if (!(*offset == 0 && whence == SEEK_CUR) && !(*offset == written && whence == SEEK_SET)) return -1;
  *offset = written;
  return 0;
}

int OutputSeek(void* cookie, off64_t* offset, int whence) {
  return TellOnly(static_cast<ReplacingOutput*>(cookie)->written, offset, whence);
}

int OutputClose(void* cookie) {
  auto* out = static_cast<ReplacingOutput*>(cookie);
  if (*out->abandon) {
    out->file.Discard();
    delete out;
    return 0;
  }
  const int placed = CommitReplacing(out->file, out->path);
  delete out;
  return placed ? 0 : EOF;
}

fs::File OpenReplacingOutput(const std::string& path, std::shared_ptr<bool>& abandon) {
  auto* out = new ReplacingOutput(path);
  if (!out->file.IsOpen()) {
    delete out;
    return nullptr;
  }
  // The stream's own buffer gathers the text: each of its flushes goes to
  // the file with one call, not through a second buffer that would copy a
  // part of it and write the rest in two calls.
  std::setvbuf(out->file.Get(), nullptr, _IONBF, 0);
  const cookie_io_functions_t io{nullptr, &OutputWrite, &OutputSeek, &OutputClose};
  std::FILE* f = ::fopencookie(out, "w", io);
  if (f) {
    abandon = out->abandon;
    // A large buffer: every flush passes through OutputWrite into the
    // replacing file's own stream, so a few large flushes cost far less per
    // byte than many small ones. The buffer lives as long as the cookie,
    // which the stream closes only after its last flush.
    std::setvbuf(f, out->buffer.get(), _IOFBF, kOutputBuffer);
  } else {
    delete out;
  }
  return fs::File(f);
}

// A Save output file appended to: its old text is copied into a file
// written anew, and the writer's text follows it there, so that the file
// takes the longer text only when the stream is closed. A stopped, declined
// or failed append (Discard) leaves the file exactly as it was. A DXF
// drawing is copied without its tail (CopyDrawingWithoutTail), so that the
// new entities join it. Null when the file cannot be read, or (DXF) holds no
// ENDSEC line; it is then left untouched.
fs::File OpenAppendingOutput(const std::string& path, bool drawing, std::shared_ptr<bool>& abandon) {
  const std::string resolved = fs::Resolve(path);
  if (resolved.empty()) return nullptr;
  // Appending asks nothing, though the file is written again; a file the
  // user chose to keep stays as it is.
  fs::Answer(resolved, fs::ReplaceAnswer::Replace);
  fs::File in = fs::Open(resolved, "r");
  if (!in) return nullptr;
  std::shared_ptr<bool> made;
  fs::File out = OpenReplacingOutput(resolved, made);
  if (!out) return nullptr;
  bool copied = true;
  if (drawing) {
    copied = CopyDrawingWithoutTail(in.get(), out.get());
  } else {
    char buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;) std::fwrite(buffer, 1, n, out.get());
    copied = !std::ferror(in.get());
  }
  if (!copied) {
    *made = true;
    return nullptr;
  }
  abandon = std::move(made);
  return out;
}

}  // namespace

void SaveFile::Discard() {
  if (abandon) *abandon = true;
  file.reset();
}

void SectionRowsInPlaceOfSd(std::string& extension, const char* rowsExtension) {
  if (extension == "SD") extension = rowsExtension;
}

namespace {

// The form Save output chose that a writer of point rows does not write;
// null when the rows are that form (plain, text) or the writer's own
// (the Eppler form of a profile).
const char* RowsInPlaceOf(const Records& r) {
  if (r.option(OptionSlot::Iges)) return "IGES";
  if (r.option(OptionSlot::Ibl)) return "IBL";
  if (r.option(OptionSlot::Patch)) return "Patch";
  if (r.option(OptionSlot::SdFormat) && !r.option(OptionSlot::Eppler)) return "SD";
  return nullptr;
}

}  // namespace

bool MayReplaceSaveOutput(const Records& r, const std::string& path) {
  if (!r.fromSaveOutput || r.option(OptionSlot::Kept)) return true;
  // Asked once a request: the answer given binds every writer of it (the
  // Save output replay holds an answer spell around them).
  return fs::MayChange(path, &AskToReplaceOutput);
}

SaveFile OpenSaveOutput(Records& r, const std::string& path, const SaveFileRequest& q) {
  SaveFile out;
  out.path = path;
  if (q.append) {
    if (!FileExists(path)) r.option(OptionSlot::Append) = 0;
    out.append = r.option(OptionSlot::Append) != 0;
  }
  if (r.fromSaveOutput && (q.form == SaveForm::Plain || q.form == SaveForm::Other) && !r.option(OptionSlot::Kept))
    if (const char* asked = RowsInPlaceOf(r))
      ShowMessage(StrFormat("This object is not saved as %s: point rows are saved in %s", asked,
                            fs::ShownName(path).c_str()));
  if (!out.append && !MayReplaceSaveOutput(r, path)) {
    out.file = fs::OpenDiscarding();
  } else if (out.append) {
    // The new entities of a DXF join the existing drawing, whose tail is
    // cut off in the copy.
    out.file = OpenAppendingOutput(path, q.form == SaveForm::Dxf, out.abandon);
  } else {
    out.file = OpenReplacingOutput(path, out.abandon);
  }
  return out;
}

SaveFile OpenSaveOutput(Records& r, const SaveTarget& target, const SaveFileRequest& q) {
  return OpenSaveOutput(r, SaveOutputPath(r, target, q), q);
}

void WriteIgesPolylines(std::FILE* f, const std::string& path, UnitSystem units, int decimals,
                        std::span<const std::vector<Point3>> lines) {
  double maxCoord = 0;
  for (const std::vector<Point3>& line : lines)
    for (const Point3& p : line) maxCoord = std::max({maxCoord, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  const int sLines = IgesStart(f, "");
  const int gLines = IgesGlobal(f, path, units, decimals, maxCoord);
  IgesTally dirs, params;
  for (const std::vector<Point3>& line : lines) IgesLineDirs(f, decimals, line, dirs);
  for (const std::vector<Point3>& line : lines) IgesLineParams(f, decimals, line, params);
  IgesEnd(f, sLines, gLines, 2 * dirs.entities, params.paramLines);
}

void SaveWriter::Head(bool appending) {
  if (form_ != SaveForm::Dxf) return;
  if (!appending) DxfBegin(f_);
  continuation = appending;
}

void SaveWriter::BeginLine() {
  if (form_ == SaveForm::Dxf) {
    DxfPolyline(f_, continuation);
    continuation = false;
    DxfPolyFlags(dxfKind, meshRows, meshColumns, f_);
  } else if (!lineHead.empty()) {
    std::fputs(lineHead.c_str(), f_);
  }
}

void SaveWriter::Points(std::span<const Point3> pts) {
  if (pts.empty()) return;
  switch (form_) {
    case SaveForm::Dxf:
      for (const Point3& p : pts) DxfVertex(dxfFlatten ? FlattenToPlane(p, plane) : p, dxfKind, decimals_, f_);
      break;
    case SaveForm::Iges:
      IgesRun(pts);
      break;
    case SaveForm::Curve:
      for (const Point3& p : pts) WriteCurvePt(p, ++curveNumber_, decimals_, f_);
      break;
    case SaveForm::Patch:
      PutPointRows(f_, pts.data(), nullptr, static_cast<int>(pts.size()), width_, decimals_, g_patchForm);
      break;
    default: {
      PointRowForm rows;
      rows.dims = dims;
      rows.planeTo2D = plane;
      rows.script = scriptRows;
      rows.width = width_;
      rows.decimals = decimals_;
      WritePoints(nullptr, pts.data(), static_cast<int>(pts.size()), 0, rows, f_, nullptr);
      break;
    }
  }
}

void SaveWriter::Points(std::span<const Point2> pts) {
  if (pts.empty()) return;
  switch (form_) {
    case SaveForm::Plain:
    case SaveForm::Script:
    case SaveForm::Other: {
      PointRowForm rows;
      rows.dims = 2;
      rows.script = scriptRows;
      rows.width = width_;
      rows.decimals = decimals_;
      WritePoints(pts.data(), nullptr, static_cast<int>(pts.size()), 0, rows, f_, nullptr);
      break;
    }
    default: {
      // Flat points stand upright in the side plane: (u, v) is (u, 0, v).
      std::vector<Point3> upright;
      upright.reserve(pts.size());
      for (const Point2& p : pts) upright.push_back({p.x, 0.0, p.y});
      const bool flatten = dxfFlatten;
      dxfFlatten = false;
      Points(std::span<const Point3>(upright));
      dxfFlatten = flatten;
      break;
    }
  }
}

void SaveWriter::EndLine() {
  if (form_ == SaveForm::Dxf)
    DxfSeqend(f_);
  else
    std::fputs(lineEnd.c_str(), f_);
}

void SaveWriter::Tail(const char* text) {
  if (form_ == SaveForm::Dxf)
    DxfEnd(f_);
  else
    std::fputs(text, f_);
}

void SaveWriter::BreakRun() {
  carrying_ = false;
  curveNumber_ = 0;
}

void SaveWriter::IgesRun(std::span<const Point3> pts) {
  if (carrying_) {
    // The run goes on from the last point of the previous chunk.
    std::vector<Point3> joined;
    joined.reserve(pts.size() + 1);
    joined.push_back(carry_);
    joined.insert(joined.end(), pts.begin(), pts.end());
    IgesLines(f_, params, decimals_, joined, dirs, paramTally);
  } else {
    IgesLines(f_, params, decimals_, pts, dirs, paramTally);
  }
  carry_ = pts.back();
  carrying_ = true;
}

}  // namespace vx
