#include "display/export/section_writers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <optional>

#include "display/export/curve_text.h"
#include "display/export/dxf.h"
#include "display/export/iges.h"
#include "display/export/scripts.h"
#include "formats/patch_file.h"
#include "formats/point_rows.h"
#include "geometry/csec.h"
#include "geometry/holdbuf.h"
#include "geometry/panel_fold.h"
#include "geometry/pointlist.h"
#include "geometry/seclist.h"
#include "model/filenames.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// The start text of every IGES file this program writes.
const char* const kIgesStartText =
    "This is a test of the ability of this code to differentiate between spaces and more "
    "meaningful stuff, and to format accoringly. This is only a test.";

// Forms whose sections are rows of numbers (and so take the text of the
// construction lines, the Janus centre line and the closing blank lines).
bool WritesRows(SaveForm form) {
  return form == SaveForm::Script || form == SaveForm::Plain || form == SaveForm::Other;
}

// Reads up to `max` Point3 records; returns the number read.
size_t ReadRecords(std::FILE* f, std::vector<Point3>& buffer, size_t max) {
  size_t n = 0;
  double v[3];
  while (n < max && std::fread(v, sizeof(double), 3, f) == 3) buffer[n++] = Point3{v[0], v[1], v[2]};
  return n;
}

// A read buffer for the holder file: 2048 records, halved while the
// allocation fails.
std::vector<Point3> HolderBuffer() {
  for (size_t size = HoldBlockRecords; size >= 1; size /= 2) {
    try {
      return std::vector<Point3>(size);
    } catch (const std::bad_alloc&) {
    }
  }
  return {};
}

long HolderRecordCount(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return 0;
  const long bytes = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  return bytes < 0 ? 0 : bytes / HoldRecordBytes;
}

// Restores the caller's station order however the call ends.
struct ReversedStations {
  std::span<double> list;
  bool reversed = false;
  ~ReversedStations() {
    if (reversed) std::reverse(list.begin(), list.end());
  }
};

}  // namespace

Point3 FlattenToPlane(const Point3& p, int plane) {
  switch (plane) {
    case 1:
      return {p.x, p.z, 0.0};
    case 2:
      return {p.y, p.z, 0.0};
    default:
      return {p.x, p.y, 0.0};
  }
}

double SectionRowLayout(const SectionParts& parts, std::span<const double> stations,
                        std::span<double> offsets, double spacing, std::span<const int> options,
                        std::array<double, 4>& box) {
  if (offsets.empty()) return 0.0;
  std::fill(offsets.begin(), offsets.end(), 0.0);
  if (options[OptionSlot::UserSection]) {
    offsets[0] = 0.0;
    return 0.0;
  }
  const bool starboardOnly = options[OptionSlot::StarboardOnly] != 0,
             portOnly = options[OptionSlot::PortOnly] != 0;
  double width = 0.0, h = 0.0;
  bool first = true;
  box = {0.0, 0.0, 0.0, 0.0};
  const size_t n = std::min(stations.size(), offsets.size());
  for (size_t i = 0; i < n; ++i) {
    SectionBox frame{};
    ExtentParts which;
    if (SegmentFrame(parts, stations[i], frame, which) == 0) continue;
    const double top = frame[BoxTopWL], bottom = frame[BoxBottomWL];
    const double left = frame[BoxMinBL], right = frame[BoxMaxBL];
    const double c = (left + right) * 0.5;
    if (i == 0) {
      width = right - left;
      box[0] = top;
      box[1] = bottom;
      box[2] = right;
    }
    double g = 0.0;
    if (first) {
      offsets[i] = 0.0;
      first = false;
    } else {
      if (starboardOnly)
        g = std::fabs((right - c) * spacing);
      else if (portOnly)
        g = std::fabs(spacing * h);
      else
        g = std::fabs((right - c + h) * spacing);
      offsets[i] = offsets[i - 1] + g;
    }
    h = starboardOnly ? 0.0 : c - left;
    width += g;
    box[2] = std::min(box[2], offsets[i] + c - right);
    box[0] = std::max(box[0], top);
    box[1] = std::min(box[1], bottom);
    if (i + 1 == n && !starboardOnly) {
      width += c - left;
      box[3] = box[2] + width;
    }
  }
  return width;
}

int BodyViewBox(const SectionParts& parts, const Records& records, const Mat4& viewMatrix,
                std::array<double, 4>& box) {
  const double start = records.c(ConstSlot::Start), stop = records.c(ConstSlot::Stop);
  const double lo = std::max(start, records.c(ConstSlot::RangeFore));
  const double hi = std::min(stop, records.c(ConstSlot::RangeAft));
  const double length = hi - lo;
  const double stations[3] = {lo + 0.1 * length, (lo + hi) * 0.5, hi - 0.1 * length};
  const bool strips = AnyStripsBody(parts.parts, parts.count());
  // A Bottom part's value (BW 0, WW 1, TW 2, MB 3, POS 6) at the station.
  auto value = [&](int part, size_t index, double fallback) {
    if (strips || part < 0 || part >= parts.count()) return fallback;
    const StationValues& v = parts.values[static_cast<size_t>(part)];
    return index < v.size() && v[index] != NoVal ? v[index] : fallback;
  };
  std::vector<Point3> points;
  for (int k = 0; k < 3; ++k) {
    SectionBox b{};
    ExtentParts which;
    if (SegmentFrame(parts, stations[k], b, which) == 0) return 0;
    const double x = k == 0 ? start : k == 1 ? stations[1] : stop;
    const double midH = (b[BoxTopWL] + b[BoxBottomWL]) * 0.5;
    const double midW = (b[BoxMinBL] + b[BoxMaxBL]) * 0.5;
    points.push_back({x, b[BoxMaxBL], value(which.starboard, 1, midH)});
    points.push_back({x, value(which.top, 6, midW), b[BoxTopWL]});
    points.push_back({x, b[BoxMinBL], value(which.port, 1, midH)});
    points.push_back({x, value(which.bottom, 6, midW), b[BoxBottomWL]});
  }
  TransformPts(points, viewMatrix);
  PlaneBox extent{};
  BoundBox3(points, extent);
  box = extent;
  return 1;
}

namespace {

// One call of WriteSections: the file, its writer and the state that lasts
// from the file head to its tail.
class SectionFile {
 public:
  SectionFile(const SectionParts& parts, Records& r, const SectionWriteSetup& setup)
      : parts_(parts),
        r_(r),
        setup_(setup),
        form_(SaveFormOf(r)),
        mesh_(r.option(OptionSlot::PolygonMesh) != 0),
        meshRows_(r.ic(IntSlot::BodyStations)),
        meshColumns_(2 * r.ic(IntSlot::Panels) + 1),
        folds_(r.c(ConstSlot::Tolerance)) {}

  // A script mesh must fit the script's limits.
  bool MeshFitsScript() const {
    if (r_.option(OptionSlot::Script) && mesh_ &&
        (meshRows_ > MaxScriptMeshRows || r_.ic(IntSlot::Panels) > 127)) {
      AskOkCancel("Too many points for mesh script file");
      return false;
    }
    return true;
  }

  // The output name ("cs" for a kept output) and the file; IGES parameter
  // lines wait in a scratch file until every directory line is written.
  bool Open() {
    SaveFileRequest request;
    request.form = form_;
    request.naming = SaveNaming::WhenNone;
    request.nameToSlot = true;
    request.keptExtension = "cs";
    std::string ext;
    if (OutputExtension(r_.outputOptions, "CS", ext)) request.extension = ext;
    SectionRowsInPlaceOfSd(request.extension, "CS");
    SaveFile file = OpenSaveOutput(r_, setup_.target, request);
    path_ = file.path;
    append_ = file.append;
    out_ = std::move(file.file);
    abandon_ = file.abandon;
    if (!out_) {
      ShowMessage(fs::CantOpen(path_, "\n"));
      return false;
    }
    if (form_ == SaveForm::Iges) {
      params_ = fs::OpenScratchStream();
      if (!params_) {
        ShowMessage(fs::WithCause(StrFormat("Can't open %s\n", "IGES work file")));
        return false;
      }
    }
    sink_ = out_.get();
    w_.emplace(form_, out_.get(), r_.fieldWidth, r_.precision);
    w_->params = params_.get();
    w_->meshRows = meshRows_;
    w_->meshColumns = meshColumns_;
    return true;
  }

  // A patch is a grid of sections of one point count: sections of
  // differing counts make a file that no patch reader takes. The patch goes
  // to a scratch file first and reaches the output only when its sections
  // agree (WriteFileTail); otherwise nothing is written.
  void DeferPatch() {
    if (form_ != SaveForm::Patch) return;
    fs::File scratch = fs::OpenScratchStream();
    if (!scratch) return;  // written straight through, unchecked
    final_ = std::move(out_);
    out_ = std::move(scratch);
    sink_ = out_.get();
    w_->SetFile(sink_);
  }

  // Stations fore to aft for the whole call.
  void StationsForeToAft(std::vector<double>& stations) {
    const size_t count = std::min(stations.size(), static_cast<size_t>(std::max(meshRows_, 0)));
    order_.list = std::span<double>(stations.data(), count);
    std::span<double>& list = order_.list;
    if (count > 1 && list.front() > list.back()) {
      std::reverse(list.begin(), list.end());
      order_.reversed = true;
    }
  }

  // The plane of 2D output.
  void ChoosePlane() {
    projection_ = r_.option(OptionSlot::Projection) != 0;
    w_->dxfFlatten = projection_;
    if (projection_) {
      w_->plane = r_.option(OptionSlot::FrontView) ? 2 : r_.option(OptionSlot::SideView) ? 1 : 0;
      r_.option(OptionSlot::Coords3D) = 0;
    } else {
      // Scripts in 2D without a projection choice: the front plane, in which
      // every section lies.
      w_->plane = 2;
    }
  }

  void WriteFileHead() {
    std::FILE* f = out_.get();
    w_->SetFile(f);
    switch (form_) {
      case SaveForm::Patch: {
        std::string label = setup_.target.label.substr(0, 79);
        PutPatch1(f, 0, 2, 1, parts_.symmetricSet ? 0 : 1, label, g_patchForm);
        break;
      }
      case SaveForm::Dxf:
        w_->Head(append_);
        if (mesh_) {
          w_->dxfKind = kDxfMesh;
          headContinuation_ = w_->continuation;
          if (!deferred_) w_->BeginLine();
        }
        break;
      case SaveForm::Iges:
        sLines_ = IgesStart(f, kIgesStartText);
        gLines_ = IgesGlobal(f, path_, r_.units, r_.precision, 100.0);
        break;
      case SaveForm::Curve:
        WriteCurveHead(f);
        break;
      default:
        if (mesh_ && !deferred_) WriteScriptMeshHead(meshRows_, meshColumns_, f);
        break;
    }
    w_->SetFile(sink_);
  }

  // A mesh's rows go to a scratch file first, so that the head written at
  // the end counts the rows the file holds, and a patch marks the station
  // it ends on as its last, however many stations the loop completed. Any
  // other output is written straight through.
  void DeferMeshHead() {
    if (!mesh_ || form_ == SaveForm::Iges || form_ == SaveForm::Curve) return;
    rows_ = fs::OpenScratchStream();
    if (!rows_) return;  // no scratch file: the head is written up front as before
    deferred_ = true;
    sink_ = rows_.get();
    w_->SetFile(sink_);
  }

  // Janus: starboard fore of the middle, port aft of it. The row spacing
  // is not used for it; the user's value stays in the records.
  void JanusSides() {
    janus_ = r_.option(OptionSlot::Janus) != 0;
    janusMiddle_ = (r_.c(ConstSlot::RangeFore) + r_.c(ConstSlot::RangeAft)) * 0.5;
    rowSpacing_ = janus_ ? 0.0 : r_.c(ConstSlot::RowSpacing);
  }

  // The row layout, and the coordinates of the points.
  void LayOutRow() {
    const std::span<double> list = order_.list;
    rowLayout_ = rowSpacing_ != 0.0 && r_.option(OptionSlot::RowLayout) != 0 && !list.empty();
    if (rowLayout_) {
      offsets_.assign(list.size(), 0.0);
      std::array<double, 4> box{};
      SectionRowLayout(parts_, list, offsets_, rowSpacing_, r_.outputOptions, box);
      w_->plane = 2;
      r_.option(OptionSlot::Coords3D) = 0;
    }
    coords3D_ = r_.option(OptionSlot::Coords3D) != 0;
    if (projection_ || rowLayout_)
      w_->dims = 2;
    else if (r_.option(OptionSlot::Script) && !coords3D_ && !mesh_)
      w_->dims = 2;
    else
      w_->dims = 3;
    w_->dxfKind = mesh_ ? kDxfMesh : (projection_ || !coords3D_) ? kDxf2dPolyline : kDxf3dPolyline;
    if (!mesh_) w_->lineHead = coords3D_ && !rowLayout_ ? "3DPOLY\n" : "PLINE\n";
  }

  // Every station in turn, aft to fore for a patch of the port side.
  void WriteStations() {
    request_ = RequestOf(r_, setup_.stripPanels, setup_.replaying);
    request_.forcedRows = setup_.forcedRows;
    const size_t count = order_.list.size();
    const bool backwards = form_ == SaveForm::Patch && r_.option(OptionSlot::PortOnly) != 0;
    for (size_t step = 0; step < count && !g_abortRequest; ++step) {
      const bool wrote = WriteStation(backwards ? count - 1 - step : step, step);
      if (wrote) ++rowCount_;
      // A mesh stops at a station without a section, as its drawing does:
      // the rows before it stay a whole grid.
      if (!wrote && mesh_) break;
      // A patch whose sections already differ in point count is refused
      // now (PlacePatch says so), not after every station was written.
      if (final_ && patchCounts_[1] >= 0) break;
      if (wrote && PumpMessages() == 0) g_abortRequest = 1;
    }
  }

  void WriteJanusCentreLine() {
    if (!janus_ || !janusSeen_) return;
    std::FILE* f = sink_;
    const int p = r_.precision;
    if (form_ == SaveForm::Dxf) {
      DxfPolyline(f, false);
      DxfPolyFlags(w_->dxfKind, meshRows_, meshColumns_, f);
      DxfVertex(FlattenToPlane({0.0, janusCentre_, janusBottom_}, 2), w_->dxfKind, p, f);
      DxfVertex(FlattenToPlane({0.0, janusCentre_, janusTop_}, 2), w_->dxfKind, p, f);
      DxfSeqend(f);
    } else if (form_ == SaveForm::Iges) {
      w_->BreakRun();
      const Point3 line[2] = {{0.0, janusCentre_, janusBottom_}, {0.0, janusCentre_, janusTop_}};
      w_->Points(line);
    } else if (WritesRows(form_)) {
      if (form_ == SaveForm::Script) std::fputs("PLINE\n", f);
      std::fprintf(f, "%.*f,%.*f\n%.*f,%.*f\n\n", p, janusCentre_, p, janusBottom_, p, janusCentre_, p,
                   janusTop_);
    }
  }

  // The file's tail; false after "Unable to write".
  bool WriteFileTail() {
    std::FILE* f = out_.get();
    if (deferred_) PlaceMeshRows();
    switch (form_) {
      case SaveForm::Patch:
        if (g_patchForm != PatchForms::FixedColumn) std::fputs("\n", f);
        break;
      case SaveForm::Dxf:
        if (mesh_ && !(deferred_ && rowCount_ == 0)) DxfSeqend(f);
        DxfEnd(f);
        break;
      case SaveForm::Iges: {
        std::rewind(params_.get());
        CopyRows(params_.get(), f, std::numeric_limits<long>::max());
        IgesEnd(f, sLines_, gLines_, 2 * w_->dirs.entities, w_->paramTally.paramLines);
        break;
      }
      default:
        break;
    }
    if (rowLayout_ && WritesRows(form_)) std::fputs("\n\n", f);
    if (final_ && !PlacePatch()) return false;
    f = out_.get();
    if (std::fflush(f) != 0 || std::ferror(f)) {
      ShowMessage(fs::WithCause(StrFormat("Unable to write %s", fs::ShownName(path_).c_str())));
      return false;
    }
    if (mesh_) folds_.End();
    if (folds_.Found())
      ShowMessage(StrFormat("The mesh folds over between FS %.*f and FS %.*f: its rows do not keep to one outline",
                            r_.precision, folds_.From(), r_.precision, folds_.To()));
    return true;
  }

  int written() const { return written_; }

  // Esc (or the application quitting) stopped the stations: a file written
  // anew is dropped, so an existing file of the name stays exactly as it
  // was and no part of the run is left in its place; the stop is said once.
  void Stop(bool say) {
    if (abandon_) *abandon_ = true;
    final_.reset();
    out_.reset();
    if (say) SayUserAbort();
  }

 private:
  // The deferred patch into the output, when its sections agree in point
  // count; else it is said, and the output is left as it was (a file
  // written anew is abandoned, one appended to gets nothing).
  bool PlacePatch() {
    fs::File scratch = std::move(out_);
    out_ = std::move(final_);
    if (patchCounts_[1] >= 0) {
      // After a declined overwrite (a new file without a place to take)
      // there is nothing to say.
      const bool declined = !append_ && !abandon_;
      if (abandon_) *abandon_ = true;
      out_.reset();
      if (!declined)
        ShowMessage(StrFormat("These sections make no patch: their point counts differ (%d and %d)",
                              patchCounts_[0], patchCounts_[1]));
      return false;
    }
    std::rewind(scratch.get());
    CopyRows(scratch.get(), out_.get(), std::numeric_limits<long>::max());
    if (std::ferror(scratch.get())) {
      if (abandon_) *abandon_ = true;
      out_.reset();
      ShowMessage(fs::WithCause(StrFormat("Unable to write %s", fs::ShownName(path_).c_str())));
      return false;
    }
    return true;
  }

  // The point count of a section written to a patch: the first two that
  // differ are kept.
  void CountPatchSection(int points) {
    if (patchCounts_[0] < 0) patchCounts_[0] = points;
    else if (points != patchCounts_[0] && patchCounts_[1] < 0) patchCounts_[1] = points;
  }

  // The deferred mesh head with the row count written, then the rows. A
  // patch whose loop ended before its planned last station gets its last
  // written station marked as the last. A mesh without a row gets no head.
  void PlaceMeshRows() {
    std::FILE* f = out_.get();
    std::FILE* rows = rows_.get();
    w_->SetFile(f);
    sink_ = f;
    const long end = std::ftell(rows);
    std::rewind(rows);
    if (form_ == SaveForm::Dxf) {
      if (rowCount_ > 0) {
        w_->continuation = headContinuation_;
        w_->meshRows = rowCount_;
        w_->BeginLine();
      }
    } else if (form_ != SaveForm::Patch) {
      if (rowCount_ > 0) WriteScriptMeshHead(rowCount_, meshColumns_, f);
    } else if (rowCount_ > 0 && !lastMarked_) {
      CopyRows(rows, f, lastSectStart_);
      PutSect1(f, 3, 0, 0, g_patchForm);
      std::fseek(rows, lastSectEnd_, SEEK_SET);
    }
    CopyRows(rows, f, end - std::ftell(rows));
  }

  // Copies a scratch file into the output, pumping messages every
  // megabyte so that the window stays alive through a long copy. The copy
  // is always completed: Esc or quitting only ends the station loop.
  static void CopyRows(std::FILE* from, std::FILE* to, long bytes) {
    constexpr int kBlocksPerPump = 128;
    char block[8192];
    for (int blocks = 1; bytes > 0; ++blocks) {
      const size_t n = std::fread(block, 1, std::min(sizeof block, static_cast<size_t>(bytes)), from);
      if (n == 0) break;
      std::fwrite(block, 1, n, to);
      bytes -= static_cast<long>(n);
      if (blocks % kBlocksPerPump == 0 && PumpMessages() == 0) g_abortRequest = 1;
    }
  }

  // The section at station `i` (the `step`th written). False when the
  // station has no section.
  bool WriteStation(size_t i, size_t step) {
    const double fs = order_.list[i];
    if (janus_) {
      const bool fore = fs <= janusMiddle_;
      r_.option(OptionSlot::StarboardOnly) = fore ? 1 : 0;
      r_.option(OptionSlot::PortOnly) = fore ? 0 : 1;
    }
    starboardOnly_ = r_.option(OptionSlot::StarboardOnly) != 0,
    portOnly_ = r_.option(OptionSlot::PortOnly) != 0;

    HoldMode = 0;
    // The section's lists keep their storage from station to station.
    CSec& sec = sec_;
    const int got = GetCSec(parts_, fs, sec, request_, true);
    if (got == 0 || got == -1) {
      if (PumpMessages() == 0) g_abortRequest = 1;
      return false;
    }
    offset_ = rowLayout_ ? offsets_[i] : 0.0;
    Shift(sec.starboard);
    if (!PortRowsCopied()) Shift(sec.port);
    if (janus_ && !sec.spilled) MeasureJanus(sec.starboard);

    WriteSectionHead(sec, step + 1 == order_.list.size(), step);
    const int stbCount = static_cast<int>(sec.starboard.size()), portCount = static_cast<int>(sec.port.size());
    int stationCount = starboardOnly_ ? stbCount : portOnly_ ? portCount : stbCount + portCount - 1;
    w_->BreakRun();
    if (sec.spilled)
      stationCount = WriteHeldSection(sec);
    else
      WriteSectionSides(sec);
    WriteSectionEnd();
    if (form_ == SaveForm::Patch)
      CountPatchSection(sec.spilled ? heldPatchPoints_ : static_cast<int>(portOnly_ ? portCount : stbCount));
    if (sec.spilled) RemoveHolderOne();
    if (mesh_ && !rowLayout_ && !janus_) WatchFolds(sec, fs);  // rows in place, not laid out side by side
    WriteConstructionLines(fs);
    written_ = stationCount;
    return true;
  }

  // The rows of a mesh, both sides, watched in order for the first place
  // where they turn back (rows that leave the outline they started on), to
  // be said when the file is written. A section held on disk ends the run.
  void WatchFolds(const CSec& sec, double fs) {
    if (sec.spilled) {
      folds_.End();
      return;
    }
    const std::vector<Point3> sides[] = {sec.starboard, sec.port};
    folds_.Add(sides, fs);
  }

  // The point at the station's offset in the row.
  Point3 Placed(Point3 p) const {
    if (rowLayout_) p.x = 0.0;
    p.y += offset_;
    return p;
  }
  void Shift(std::vector<Point3>& pts) const {
    for (Point3& p : pts) p = Placed(p);
  }

  // Forms whose port side is written from a copy, top down: the copy is
  // shifted as it is made (see WriteSectionSides) instead of the side.
  bool PortRowsCopied() const {
    return form_ != SaveForm::Curve && form_ != SaveForm::Iges && form_ != SaveForm::Patch;
  }

  // The Janus centre line spans the sections' heights at the first
  // section's keel BL.
  void MeasureJanus(const std::vector<Point3>& stb) {
    if (stb.empty()) return;
    if (!janusSeen_) {
      janusTop_ = stb.back().z;
      janusBottom_ = stb.front().z;
      janusCentre_ = stb.front().y;
      janusSeen_ = true;
    } else {
      janusTop_ = std::max(janusTop_, stb.back().z);
      janusBottom_ = std::min(janusBottom_, stb.front().z);
    }
  }

  void WriteSectionHead(CSec& sec, bool last, size_t step) {
    std::FILE* f = sink_;
    switch (form_) {
      case SaveForm::Patch:
        lastSectStart_ = std::ftell(f);
        PutSect1(f, last ? 3 : 0, 0, 0, g_patchForm);
        lastSectEnd_ = std::ftell(f);
        lastMarked_ = last;
        break;
      case SaveForm::Script:
        if (!mesh_) w_->BeginLine();
        break;
      case SaveForm::Curve:
        WriteBeginSection(static_cast<int>(step) + 1, f);
        WriteBeginCurve(1, f);
        break;
      case SaveForm::Dxf:
        if (sec.starboard.size() == 1) sec.starboard.push_back(sec.starboard.front());
        if (sec.port.size() == 1) sec.port.push_back(sec.port.front());
        if (!mesh_) w_->BeginLine();
        break;
      default:
        break;
    }
    // Only the first polyline continues an appended drawing.
    w_->continuation = false;
  }

  // The outline in memory: the starboard side out, the port side back.
  void WriteSectionSides(const CSec& sec) {
    std::FILE* f = sink_;
    const std::vector<Point3>& stb = sec.starboard;
    const std::vector<Point3>& port = sec.port;
    const int stbCount = static_cast<int>(stb.size()), portCount = static_cast<int>(port.size());
    if (!portOnly_) {
      if (form_ == SaveForm::Curve)
        WriteCurvePts(stb.data(), stbCount, r_.precision, f);
      else
        w_->Points(stb);
    }
    if (starboardOnly_) return;
    if (form_ == SaveForm::Curve) {
      WriteBeginCurve(2, f);
      WriteCurvePtsRev(port.data(), portCount, r_.precision, f);
    } else if (form_ == SaveForm::Iges) {
      // The port lines run from the top point down, so that the outline's
      // lines follow one another round the section.
      w_->BreakRun();
      w_->Points(std::vector<Point3>(port.rbegin(), port.rend()));
    } else if (form_ == SaveForm::Patch) {
      if (portOnly_) w_->Points(port);
    } else if (portCount > 0) {
      // Backwards from the last-but-one point, so that the outline ends on
      // the common first point; from the last point for the port side alone.
      const int from = portOnly_ ? portCount - 1 : portCount - 2;
      portRows_.resize(static_cast<size_t>(from + 1));
      for (int k = 0; k <= from; ++k) portRows_[static_cast<size_t>(k)] = Placed(port[static_cast<size_t>(from - k)]);
      w_->Points(portRows_);
    }
  }

  // The whole outline is in holder 1: the starboard side out, the port side
  // back without its top point. Returns the station's point count.
  int WriteHeldSection(const CSec& sec) {
    std::FILE* f = sink_;
    int stationCount = 0;
    heldPatchPoints_ = 0;
    fs::File holder = fs::Open(HolderOneName(), "rb");
    if (holder) {
      const long records = HolderRecordCount(holder.get());
      const long stbRecords = std::min(sec.heldStarboard, records);
      // The records this station writes: the starboard side comes first; a
      // patch takes it alone unless the port side is asked for, as it does
      // from the lists. The port side alone starts at the top point, the
      // last starboard record, which the port records leave out.
      long first = 0, last = records;
      if (starboardOnly_) last = stbRecords;
      if (portOnly_) first = stbRecords < records ? std::max(stbRecords - 1, 0L) : records;
      stationCount = static_cast<int>(last - first);
      if (form_ == SaveForm::Patch && !portOnly_) last = stbRecords;
      heldPatchPoints_ = static_cast<int>(last - first);
      std::vector<Point3> buffer = HolderBuffer();
      if (form_ == SaveForm::Patch && portOnly_) {
        // A patch's port side runs from the bottom up, as from the list: the
        // holder is read backwards, block by block.
        for (long end = last; end > first && !buffer.empty();) {
          const long from = std::max(first, end - static_cast<long>(buffer.size()));
          std::fseek(holder.get(), from * HoldRecordBytes, SEEK_SET);
          const size_t want = static_cast<size_t>(end - from);
          if (ReadRecords(holder.get(), buffer, want) != want) break;
          std::vector<Point3> chunk(std::make_reverse_iterator(buffer.begin() + static_cast<long>(want)),
                                   buffer.rend());
          Shift(chunk);
          w_->Points(chunk);
          end = from;
        }
        first = last;  // nothing left for the forward reading below
      }
      std::fseek(holder.get(), first * HoldRecordBytes, SEEK_SET);
      long index = first;
      bool portCurve = false;
      std::optional<Point3> top;
      while (index < last && !buffer.empty()) {
        const size_t want = std::min(buffer.size(), static_cast<size_t>(last - index));
        const size_t got = ReadRecords(holder.get(), buffer, want);
        if (got == 0) break;  // the holder ended early: the station ends here
        std::vector<Point3> chunk(buffer.begin(), buffer.begin() + static_cast<long>(got));
        Shift(chunk);
        if (form_ != SaveForm::Curve) {
          w_->Points(chunk);
          index += static_cast<long>(got);
          continue;
        }
        for (const Point3& p : chunk) {
          if (index < stbRecords) {
            if (!portOnly_) w_->Points({&p, 1});
            if (index == stbRecords - 1) top = p;
          } else {
            if (!portCurve) {
              if (!portOnly_) std::fputs("\n", f);
              WriteBeginCurve(2, f);
              w_->BreakRun();
              if (top) w_->Points({&*top, 1});
              portCurve = true;
            }
            w_->Points({&p, 1});
          }
          ++index;
        }
      }
    }
    if (form_ == SaveForm::Curve) std::fputs("\n", f);
    return stationCount;
  }

  void WriteSectionEnd() {
    std::FILE* f = sink_;
    switch (form_) {
      case SaveForm::Patch:
        PutBpnode(f, 3, 0, g_patchForm);
        break;
      case SaveForm::Dxf:
        if (!mesh_) w_->EndLine();
        break;
      case SaveForm::Curve:
      case SaveForm::Iges:
        break;
      case SaveForm::Script:
      case SaveForm::Plain:
        if (!mesh_) std::fputs("\n", f);
        break;
      case SaveForm::Other:
        if (!mesh_) std::fputs("\n\n", f);
        break;
    }
  }

  // The construction lines of a Bottom body in a row of sections.
  void WriteConstructionLines(double fs) {
    if (!rowLayout_ || parts_.count() <= 0 || parts_.parts[0].kind != BodyKind::Bottom || !WritesRows(form_))
      return;
    StationValues values;
    if (GetStationValues(parts_.parts[0], fs, values) < 7) return;
    std::FILE* f = sink_;
    const int p = r_.precision;
    const double bw = values[0], ww = values[1], tw = values[2], mb = values[3], pos = values[6] + offset_;
    const bool script = form_ == SaveForm::Script;
    auto pair = [&](double b1, double w1, double b2, double w2) {
      if (script) {
        std::fputs("PLINE\n", f);
        std::fprintf(f, "%.*f,%.*f\n%.*f,%.*f\n", p, b1, p, w1, p, b2, p, w2);
      } else {
        for (auto [b, wl] : {std::pair{b1, w1}, std::pair{b2, w2}}) {
          std::string row;
          AppendField(row, b, r_.fieldWidth, p);
          AppendField(row, wl, r_.fieldWidth, p);
          row.push_back('\n');
          std::fputs(row.c_str(), f);
        }
      }
    };
    pair(pos, bw, pos, tw);
    if (!portOnly_) {
      std::fputs("\n", f);
      pair(pos, ww, pos + mb, ww);
    }
    if (!starboardOnly_) {
      std::fputs("\n", f);
      pair(pos, ww, pos - mb, ww);
    }
    std::fputs("\n\n", f);
  }

  const SectionParts& parts_;
  Records& r_;
  const SectionWriteSetup& setup_;
  const SaveForm form_;
  const bool mesh_;
  const int meshRows_;
  const int meshColumns_;
  std::string path_;
  bool append_ = false;
  fs::File out_;
  fs::File final_;                  // the output while a patch goes to scratch (out_)
  std::shared_ptr<bool> abandon_;   // set: a file written anew is not put in place
  int patchCounts_[2] = {-1, -1};   // the first point count of the patch's sections, and another one
  fs::File params_;
  fs::File rows_;             // the mesh rows until the head is written
  std::FILE* sink_ = nullptr;  // where the stations are written
  bool deferred_ = false;
  bool headContinuation_ = false;
  int rowCount_ = 0;  // stations written
  long lastSectStart_ = 0, lastSectEnd_ = 0;
  bool lastMarked_ = false;
  std::optional<SaveWriter> w_;
  ReversedStations order_;
  bool projection_ = false;
  int sLines_ = 0, gLines_ = 0;
  bool janus_ = false;
  double janusMiddle_ = 0.0;
  double rowSpacing_ = 0.0;
  bool rowLayout_ = false;
  std::vector<double> offsets_;
  bool coords3D_ = false;
  CSecRequest request_;
  bool starboardOnly_ = false, portOnly_ = false;
  double offset_ = 0.0;
  CSec sec_;                      // the station's section
  std::vector<Point3> portRows_;  // its port side as written, top down
  bool janusSeen_ = false;
  double janusTop_ = 0.0, janusBottom_ = 0.0, janusCentre_ = 0.0;
  int written_ = 0;
  int heldPatchPoints_ = 0;  // the points a spilled section gives a patch
  FoldWatch folds_;  // the mesh's rows, watched for the first fold
};

}  // namespace

int WriteSections(const SectionParts& parts, std::vector<double>& stations, Records& records,
                  const SectionWriteSetup& setup) {
  SectionFile file(parts, records, setup);
  if (!file.MeshFitsScript() || !file.Open()) return 0;
  file.DeferPatch();
  file.StationsForeToAft(stations);
  file.ChoosePlane();
  file.DeferMeshHead();
  file.WriteFileHead();
  file.JanusSides();
  file.LayOutRow();
  // Busy from the first station to the end of the copies of the tail.
  BusyScope busy;
  file.WriteStations();
  if (g_abortRequest) {
    file.Stop(setup.sayStop);
    return 0;
  }
  file.WriteJanusCentreLine();
  if (!file.WriteFileTail()) return 0;
  return file.written();
}

}  // namespace vx
