#include "display/export/line_writers.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "display/export/dxf.h"
#include "display/export/scripts.h"
#include "display/export/section_writers.h"
#include "formats/point_rows.h"
#include "geometry/body_lines.h"
#include "geometry/curves.h"
#include "geometry/holdbuf.h"
#include "geometry/moldline.h"
#include "geometry/count_limit.h"
#include "geometry/oblique.h"
#include "model/filenames.h"
#include "model/outline_sides.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wingshape/wing_lines.h"

namespace vx {

namespace {

// Lines traced through the holder file above this many points (16 bytes a
// point, 48000 bytes).
constexpr int kMaxInMemoryLinePoints = 48000 / 16;

// DXF, script (also when the command asks for a script) or plain rows.
SaveForm LineFormOf(const Records& r, bool script) {
  const SaveForm form = PointLineForm(SaveFormOf(r));
  return script && form == SaveForm::Plain ? SaveForm::Script : form;
}

int ProjectionPlane(const Records& r) {
  if (!r.option(OptionSlot::Projection)) return 0;
  return r.option(OptionSlot::FrontView) ? 2 : r.option(OptionSlot::SideView) ? 1 : 0;
}

// The name for the message of a file that cannot be opened.
std::string Shown(const std::string& path) { return fs::ShownName(path); }

// A read buffer of `Record`s: 2048, halved while the allocation fails.
template <typename Record>
std::vector<Record> ReadBuffer() {
  for (size_t size = HoldBlockRecords; size >= 1; size /= 2) {
    try {
      return std::vector<Record>(size);
    } catch (const std::bad_alloc&) {
    }
  }
  return {};
}

// Reads up to buffer.size() records (Point2 or Point3, all doubles).
template <typename Record>
size_t ReadChunk(std::FILE* f, std::vector<Record>& buffer) {
  static_assert(sizeof(Record) % sizeof(double) == 0);
  return std::fread(buffer.data(), sizeof(Record), buffer.size(), f);
}

// The parts a body-line file traces: all loaded parts with option 58, else
// the first part, with its partner when it is one of a pair.
SectionParts TracedParts(DataSet& set, const Records& r) {
  SectionParts parts = PartsOf(set);
  parts.precision = r.precision;
  size_t n = static_cast<size_t>(std::max(parts.count(), 0));
  if (!r.option(OptionSlot::AllPartsLines) && n > 0) n = (set.PartPartner[0] >= 0 && n >= 2) ? 2 : 1;
  parts.parts = parts.parts.first(n);
  parts.values = parts.values.first(n);
  parts.frames = parts.frames.first(n);
  parts.usesStarboard = parts.usesStarboard.first(n);
  parts.usesPort = parts.usesPort.first(n);
  return parts;
}

}  // namespace

int WriteBodyLines(DataSet& set, int line, std::span<const double> stations, Records& r, bool script,
                   const LineWriteSetup& setup) {
  const int loaded = std::clamp(set.BodyCount, 0, MaxBodies);
  if (loaded == 0) return 0;
  const bool bottomOnly = !AnyStripsBody(set.parts, loaded);
  if (bottomOnly && (line == 4 || line == 5)) r.option(OptionSlot::Coords3D) = 0;
  const SaveForm form = LineFormOf(r, script);
  const bool dxf = form == SaveForm::Dxf;

  // The name: its file-name part with the format's extension.
  SaveFileRequest file;
  file.form = form;
  file.extension = dxf ? "dxf" : form == SaveForm::Script ? "scr" : "ml";
  file.naming = SaveNaming::FileNamePart;
  file.nameToSlot = true;
  file.keptExtension = "ml";
  const std::string path = SaveOutputPath(r, setup.target, file);

  // The stations, counted before the file is touched: a range without a
  // station leaves an existing file as it was.
  const std::span<const double> c = r.constants;
  const int n = StationCount(c[ConstSlot::RangeFore], c[ConstSlot::RangeAft], c);
  if (n <= 0) return 0;

  SaveFile out = OpenSaveOutput(r, path, file);
  if (!out.file) {
    ShowMessage(fs::CantOpen(path, "\n"));
    return 0;
  }
  const bool append = out.append;
  std::FILE* f = out.file.get();
  const int plane = ProjectionPlane(r);

  // Lines.
  std::vector<int> lines;
  if (line == AllLines) {
    if (bottomOnly) {
      lines = {0, 3, 2, 7};
    } else {
      const int strips = (set.parts[0].lineCount() - 2) / 5;
      for (int s = 0; s <= strips; ++s) lines.push_back(5 * s);
    }
  } else {
    lines = {line};
  }

  // Long lines go through the holder file.
  bool hold = n > kMaxInMemoryLinePoints;
  std::vector<Point2> points;
  if (!hold) {
    try {
      points.reserve(static_cast<size_t>(n) + 1);
    } catch (const std::bad_alloc&) {
      hold = true;
    }
  }
  if (hold && !OpenHolderOne()) {
    ShowMessage("INCREMENT too large");
    return 0;
  }

  // Points (station, first, second), moved into the projection plane with
  // option 23.
  const bool flat = r.option(OptionSlot::Projection) != 0;
  SaveWriter w(form, f, r.fieldWidth, r.precision);
  w.dims = flat ? 2 : 3;
  w.dxfKind = (flat || (form == SaveForm::Script && !r.option(OptionSlot::Coords3D))) ? kDxf2dPolyline
                                                                                       : kDxf3dPolyline;
  if (form == SaveForm::Script) w.lineHead = r.option(OptionSlot::Coords3D) ? "3DPOLY\n" : "PLINE\n";
  auto put = [&](const Point2& point, double station) {
    Point3 p{station, point.x, point.y};
    if (flat) p = FlattenToPlane(p, plane);
    w.Points(std::span<const Point3>(&p, 1));
  };
  w.Head(append);

  const SectionParts parts = TracedParts(set, r);
  const bool direct = !AnyStripsBody(parts.parts, parts.count());
  // The trace asks after every station whether Esc or a close stopped the
  // save, as the drawing of the lines does.
  const BodyLineTraceRequest request{r.constants, r.intConstants, stations, setup.stationMode,
                                     [] { return StopRequested(); }};
  const bool stepped = setup.stationMode == SteppedStations;
  const double lo = std::max(c[ConstSlot::RangeFore], c[ConstSlot::Start]);
  const double hi = std::min(c[ConstSlot::RangeAft], c[ConstSlot::Stop]);
  const double step = c[ConstSlot::Step];
  // The station of point i: the tracer's grid (the last exactly at the end),
  // or the listed station, never beyond Stop.
  auto stationOf = [&](int i, int m) {
    if (stepped) return i + 1 >= m && m == n ? hi : std::min(lo + i * step, hi);
    return static_cast<size_t>(i) < stations.size() ? std::min(stations[static_cast<size_t>(i)], c[ConstSlot::Stop])
                                                    : c[ConstSlot::Stop];
  };

  int m = 0;
  BusyScope busy;
  for (size_t k = 0; k < lines.size(); ++k) {
    // Every line is traced into an open holder: the trace closes it.
    if (hold && k > 0 && !OpenHolderOne()) {
      ShowMessage("INCREMENT too large");
      return 0;
    }
    points.clear();
    HoldMode = hold ? 1 : 0;
    m = TraceBodyLine(parts, direct, request, lines[k], points);
    HoldMode = 0;
    if (g_abortRequest) {
      if (hold) RemoveHolderOne();
      break;
    }
    if (m == 0) {
      if (hold) RemoveHolderOne();
      return 0;
    }

    // Bunched stations, from the points in memory.
    std::vector<double> bunched;
    if (r.option(OptionSlot::BunchLines) && !hold) {
      std::vector<Point3> p3(static_cast<size_t>(m));
      for (int i = 0; i < m; ++i)
        p3[static_cast<size_t>(i)] = {stationOf(i, m), points[static_cast<size_t>(i)].x,
                                      points[static_cast<size_t>(i)].y};
      p3.back().x = c[ConstSlot::Stop];
      MlBunch(p3, set.parts[0], lines[k], c[ConstSlot::Bunch]);
      for (int i = 0; i < m; ++i) {
        bunched.push_back(p3[static_cast<size_t>(i)].x);
        points[static_cast<size_t>(i)] = {p3[static_cast<size_t>(i)].y, p3[static_cast<size_t>(i)].z};
      }
    }

    // A long line (in the holder) is written block by block, with a stop
    // check before each block; a line in memory is short.
    w.BeginLine();
    if (!hold) {
      for (int i = 0; i < m; ++i)
        put(points[static_cast<size_t>(i)], bunched.empty() ? stationOf(i, m) : bunched[static_cast<size_t>(i)]);
    } else {
      fs::File holder = fs::Open(HolderOneName(), "rb");
      std::vector<Point2> buffer = ReadBuffer<Point2>();
      int i = 0;
      while (holder && !buffer.empty() && i < m && !StopRequested()) {
        const size_t got = ReadChunk(holder.get(), buffer);
        if (got == 0) break;
        for (size_t j = 0; j < got && i < m; ++j, ++i)
          put(buffer[j], stationOf(i, m));
      }
      holder.reset();
      RemoveHolderOne();
    }
    if (g_abortRequest) break;

    w.EndLine();
    if (StopRequested()) break;
  }
  // Stopped by Esc or the application quitting: a file written anew is
  // dropped, so an existing one stays as it was, and the stop is said once.
  if (g_abortRequest) {
    out.Discard();
    SayUserAbort();
    return 0;
  }
  w.Tail();
  if (std::fflush(f) != 0 || std::ferror(f)) {
    ShowMessage(fs::WithCause(StrFormat("Unable to write %s", Shown(path).c_str())));
    return 0;
  }
  return m;
}

int WriteOblique(CSecRequest& request, bool holderAllowed, SectionBox& box, const PlaneSpec& plane,
                 const SectionParts& parts, Records& r, OutputBox& projection,
                 const LineWriteSetup& setup) {
  const SaveForm form = LineFormOf(r, false);
  const bool dxf = form == SaveForm::Dxf;
  SaveFileRequest file;
  file.form = form;
  file.extension = dxf ? "dxf" : form == SaveForm::Script ? "scr" : "ob";
  file.nameToSlot = true;
  file.keptExtension = "ob";
  const std::string path = SaveOutputPath(r, setup.target, file);
  const bool flat = r.option(OptionSlot::Projection) != 0;
  const bool twoD = flat || (form == SaveForm::Script && !r.option(OptionSlot::Coords3D));
  const int dims = twoD ? 2 : 3;
  const int dxfKind = twoD ? kDxf2dPolyline : kDxf3dPolyline;

  // The section first: a plane that cuts nothing, or a cut stopped by Esc
  // or a close, leaves an existing file as it was. The scope is held over
  // the writing so that a stop there is known too.
  BusyScope busy;
  std::vector<Point3> starboard, port;
  const int n = GetObSec(starboard, port, request, holderAllowed, box, plane, parts);
  if (g_abortRequest) {
    if (HoldMode == 1) RemoveHolderOne();
    HoldMode = 0;
    SayUserAbort();
    return 0;
  }
  if (n < 1) return 0;
  const bool hold = HoldMode == 1;
  HoldMode = 0;

  SaveFile opened = OpenSaveOutput(r, path, file);
  fs::File out = std::move(opened.file);
  if (!out) {
    if (hold) RemoveHolderOne();
    ShowMessage(fs::CantOpen(path, "\n"));
    return 0;
  }
  const bool append = opened.append;

  // A drawing appended to comes as a copy without its tail, which takes the
  // file's place only when the section is written whole: a stop or a
  // failure leaves the drawing as it was.
  std::FILE* f = out.get();
  if (dxf && hold) {
    if (!append) DxfBegin(f);
    DxfPolyline(f, append);
    DxfPolyFlags(dxfKind, 1, 1, f);
  } else if (form == SaveForm::Script) {
    std::fputs(r.option(OptionSlot::Coords3D) ? "3DPOLY\n" : "PLINE\n", f);
  }

  // The true shape is measured from the first starboard point, or for a
  // plane given by one angle alone from the first port point.
  const bool fromStarboard = (plane.aboutY == 0.0 || plane.aboutY == AngleNotGiven) &&
                             !(plane.aboutY == 0.0 && plane.aboutZ == AngleNotGiven) &&
                             !(plane.aboutY == AngleNotGiven && plane.aboutZ == 0.0);
  PointRowForm rows;
  rows.dims = dims;
  rows.planeTo2D = flat ? 0 : 1;
  rows.script = form == SaveForm::Script;
  rows.width = r.fieldWidth;
  rows.decimals = r.precision;

  bool ok = true;
  if (!hold) {
    if (flat) {
      projection = {0, 0, 0, 0};
      const Point3 origin = fromStarboard ? starboard.front() : port.front();
      ProjectToOutputPlane(starboard, plane, origin, &projection, r);
      ProjectToOutputPlane(port, plane, origin, &projection, r);
    }
    if (dxf) {
      ok = DxfOutline(std::span<const Point3>(starboard), std::span<const Point3>(port), dxfKind, r.precision, f,
                      append, true);
    } else {
      // The port side back: its last point, where it meets the starboard
      // side's last, once; a cut in a flat face ends on both of the face's
      // edges; sides that are one line are that line once.
      const auto backCount = static_cast<int>(
          SecondSideBack(std::span<const Point3>(starboard).first(static_cast<size_t>(n)),
                         std::span<const Point3>(port).first(static_cast<size_t>(n))));
      std::vector<Point3> outline(starboard.begin(), starboard.begin() + n);
      outline.insert(outline.end(), port.rbegin() + (static_cast<std::ptrdiff_t>(port.size()) - backCount),
                     port.rend());
      // Block by block, a pump after each: a stop ends the rows there.
      constexpr size_t kBlock = 256;
      for (size_t at = 0; at < outline.size() && !StopRequested(); at += kBlock)
        WritePoints(nullptr, outline.data() + at, static_cast<int>(std::min(kBlock, outline.size() - at)), 0, rows,
                    f, nullptr);
    }
  } else {
    // Holder 1 holds the outline: the starboard side out (n records), the
    // port side back (n - 1 records where the sides meet, n where they end
    // apart, none where they are one line); the first port point is the
    // last record.
    fs::File holder = fs::Open(HolderOneName(), "rb");
    std::vector<Point3> buffer = ReadBuffer<Point3>();
    long records = 0;
    if (holder && std::fseek(holder.get(), 0, SEEK_END) == 0) records = std::ftell(holder.get()) / HoldRecordBytes;
    if (holder) std::fseek(holder.get(), 0, SEEK_SET);
    Point3 origin;
    if (holder && flat) {
      projection = {0, 0, 0, 0};
      const long at = fromStarboard || records < 1 ? 0L : (records - 1) * HoldRecordBytes;
      double v[3] = {0, 0, 0};
      if (std::fseek(holder.get(), at, SEEK_SET) == 0 && std::fread(v, sizeof(double), 3, holder.get()) == 3)
        origin = {v[0], v[1], v[2]};
      std::fseek(holder.get(), 0, SEEK_SET);
    }
    long left = std::min(records, 2L * n);
    while (holder && !buffer.empty() && left > 0 && !StopRequested()) {
      const size_t got = std::min(ReadChunk(holder.get(), buffer), static_cast<size_t>(left));
      if (got == 0) break;
      std::span<Point3> chunk(buffer.data(), got);
      if (flat) ProjectToOutputPlane(chunk, plane, origin, &projection, r);
      if (dxf) {
        for (const Point3& p : chunk) DxfVertex(p, dxfKind, r.precision, f);
      } else {
        WritePoints(nullptr, chunk.data(), static_cast<int>(got), 0, rows, f, nullptr);
      }
      left -= static_cast<long>(got);
    }
    holder.reset();
    RemoveHolderOne();
  }
  // Stopped: a file written anew is dropped, an existing one (also one
  // appended to) stays as it was.
  if (g_abortRequest) {
    opened.Discard();
    out.reset();
    SayUserAbort();
    return 0;
  }

  if (dxf && hold) {
    DxfSeqend(f);
    DxfEnd(f);
  } else if (form == SaveForm::Script) {
    std::fputs("\n", f);
  } else if (form == SaveForm::Plain) {
    std::fputs("\n\n", f);
  }
  if (!ok || f == nullptr || std::fflush(f) != 0 || std::ferror(f)) {
    ShowMessage(fs::WithCause(StrFormat("Unable to write %s", Shown(path).c_str())));
    return 0;
  }
  return n - 1;
}

int WriteWingLines(const Wing& wing, Records& r, const LineWriteSetup& setup, const DirSettings& dirs,
                   const WingPrompts& prompts) {
  // A step that would build more ribs than a run makes is refused before
  // the file is opened, so that no file without its outline is left.
  if (const double ribs = WingLineRibCount(wing, r.c(ConstSlot::Step)); TooMany(ribs)) {
    if (prompts.show) prompts.show(TooManyMessage("stations", ribs));
    return 0;
  }
  const SaveForm form = LineFormOf(r, false);
  SaveFileRequest request;
  request.form = form;
  request.extension = form == SaveForm::Dxf ? "DXF" : form == SaveForm::Script ? "SCR" : "WNG";
  request.nameToSlot = true;
  request.append = false;
  SaveFile out = OpenSaveOutput(r, setup.target, request);
  const std::string& path = out.path;
  if (!out.file) {
    ShowMessage("Failed to open destination file");
    return 0;
  }
  std::FILE* f = out.file.get();
  // Every line is a 3D line.
  SaveWriter w(form, f, r.fieldWidth, r.precision);
  w.dims = 3;
  w.dxfKind = kDxf3dPolyline;
  if (form == SaveForm::Script) w.lineHead = "3DPOLY\n";
  auto line = [&w](std::span<const Point3> pts) {
    w.BeginLine();
    w.Points(pts);
    w.EndLine();
  };
  w.Head(false);

  // Every break's section.
  for (const WingBreak& b : wing.breaks) line(b.points);

  // The planform outline: the leading edge root to tip, the trailing edge
  // tip to root. A stop of its ribs (Esc) leaves no file, and an existing
  // one as it was.
  std::vector<Point3> outline, axis;
  BusyScope busy;
  const int m = WingLELine(wing, BreakPointCount, outline, axis, r.c(ConstSlot::Step), r.c(ConstSlot::Tolerance), dirs,
                           prompts);
  if (g_abortRequest || m <= 0) {
    out.Discard();
    SayUserAbort();
    return 0;
  }
  {
    const auto half = static_cast<size_t>(m / 2);
    line(std::span<const Point3>(outline).first(half));
    line(std::span<const Point3>(outline).subspan(half));
  }

  // Spars: a closed line round each spar of every panel that is not curved,
  // through the upper (points 0..29) and lower (29..58) surfaces of both
  // breaks. Only the spars both breaks have can join.
  for (int k = 0; k + 1 < wing.breakCount(); ++k) {
    const WingBreak& a = wing.breaks[static_cast<size_t>(k)];
    const WingBreak& b = wing.breaks[static_cast<size_t>(k) + 1];
    if (a.curved) continue;
    const int spars = std::min(a.sparCount(), b.sparCount());
    for (int s = 0; s < spars; ++s) {
      auto cut = [&](const WingBreak& w, double fraction, Point3& first, Point3& second) {
        const double x = w.leadingEdge.x + (w.trailingEdge.x - w.leadingEdge.x) * fraction;
        const std::span<const Point3> pts(w.points);
        return Interp3(pts.first(BreakLeadingEdge + 1), x, first) &&
               Interp3(pts.subspan(BreakLeadingEdge), x, second);
      };
      Point3 ak, bk, ak1, bk1;
      // A spar outside a section's chord has no closed line.
      if (!cut(a, a.spars[static_cast<size_t>(s)], ak, bk) ||
          !cut(b, b.spars[static_cast<size_t>(s)], ak1, bk1))
        continue;
      const Point3 spar[5] = {ak, bk, bk1, ak1, ak};
      line(spar);
    }
  }
  w.Tail();
  if (std::fflush(f) != 0 || std::ferror(f)) {
    ShowMessage(fs::WithCause(StrFormat("Unable to write %s", Shown(path).c_str())));
    return 0;
  }
  return 1;
}

int WritePolyline(const Point3* pts3, const Point2* pts2, int count, const Records& r, std::FILE* f, bool pump) {
  const bool flat = r.option(OptionSlot::TrueCoords) || r.option(OptionSlot::Projection);
  if (r.option(OptionSlot::Dxf)) {
    DxfBegin(f);
    DxfPolyline(f, false);
    DxfPolyFlags(flat ? kDxf2dPolyline : kDxf3dPolyline, 0, 0, f);
  } else if (r.option(OptionSlot::Script)) {
    std::fputs(flat ? "PLINE\n" : "3DPOLY\n", f);
  }
  if (const int written = WriteSectionPoints(pts3, pts2, count, r.outputOptions, r.fieldWidth, r.precision, f, pump);
      written <= 0)
    return written;
  if (r.option(OptionSlot::Dxf)) {
    DxfSeqend(f);
    DxfEnd(f);
  } else {
    std::fputs("\n", f);
  }
  return 1;
}

int WriteTransitionMesh(std::span<const std::vector<Point3>> rows, int pointsPerRow,
                        const std::string& name, int direction, std::string patchName, int patchForm,
                        bool dxf, bool idpat, int symmetricSet, RowFormat format) {
  if (rows.empty() || pointsPerRow <= 0) return 0;
  for (const auto& row : rows)
    if (row.size() < static_cast<size_t>(pointsPerRow)) return 0;
  const std::string path = SetExt(name, dxf ? "DXF" : "PCH");
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path));
    return 0;
  }
  std::FILE* f = out.Get();
  const int m = static_cast<int>(rows.size());
  // Every row pumps messages: a mesh stopped by Esc or a close is not put
  // in place, and an older file stays as it was.
  BusyScope busy;
  const auto stopped = [&out] {
    out.Discard();
    SayUserAbort();
    return 0;
  };
  if (dxf) {
    DxfBegin(f);
    DxfPolyline(f, false);
    DxfPolyFlags(kDxfMesh, m, pointsPerRow, f);
    for (const auto& row : rows) {
      for (int j = 0; j < pointsPerRow; ++j) DxfVertex(row[static_cast<size_t>(j)], kDxfMesh, format.decimals, f);
      if (StopRequested()) return stopped();
    }
    DxfSeqend(f);
    DxfEnd(f);
  } else {
    PutPatch1(f, 0, idpat ? 1 : 2, 1, symmetricSet ? 0 : 1, patchName, patchForm);
    for (int i = 0; i < m; ++i) {
      const auto& row = rows[static_cast<size_t>(direction == -1 ? m - 1 - i : i)];
      PutSect1(f, i + 1 == m ? 3 : 0, 0, 0, patchForm);
      PutPointRows(f, row.data(), nullptr, pointsPerRow, format.width, format.decimals, patchForm);
      PutBpnode(f, 3, 0, patchForm);
      if (StopRequested()) return stopped();
    }
    if (patchForm != PatchForms::FixedColumn) std::fputs("\n", f);
  }
  // An older file of the name is replaced only by the complete mesh.
  return CommitReplacing(out, path);
}

bool WritePatchesDxf(std::FILE* f, std::span<const Patch> patches, int decimals, bool pump) {
  DxfBegin(f);
  for (const Patch& patch : patches) {
    const int n = patch.sections.empty() ? 0 : patch.sections.front().PointCount();
    DxfPolyline(f, false);
    DxfPolyFlags(kDxfMesh, patch.SectionCount(), n, f);
    for (const PatchSection& s : patch.sections) {
      for (const Point3& p : s.points) DxfVertex(p, kDxfMesh, decimals, f);
      if (pump && StopRequested()) return false;
    }
    DxfSeqend(f);
  }
  DxfEnd(f);
  return true;
}

int WritePatches(std::span<Patch> patches, const std::string& name, bool dxf, int patchForm, int irev,
                 bool idpat, RowFormat format, bool flushToDisk) {
  if (patches.empty() || name.empty()) return 0;
  if (!dxf) return WritePatchFile(name, patches, false, patchForm, irev, idpat, format, true, flushToDisk);
  const std::string path = SetExt(name, "DXF");
  fs::ReplacingFile out(path, flushToDisk);
  if (!out.IsOpen()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path));
    return 0;
  }
  // As the patch file: every section pumps messages, and an older file is
  // replaced only by the complete one.
  BusyScope busy;
  if (!WritePatchesDxf(out.Get(), patches, format.decimals, true)) {
    out.Discard();
    // A scratch file of one run stops silently, as the run does.
    if (flushToDisk) SayUserAbort();
    return 0;
  }
  return CommitReplacing(out, path);
}

namespace {

// A run of rows of one point count within a half of the grid.
struct RowRun {
  int first = 0;
  int last = 0;
  int count = 0;
};

// Cuts rows h0..h1 of the grid into runs: a run keeps the point count of
// its rows; a row of more points ends it and starts the next run one row
// back (a one-row run is dropped for it); an empty row, a single point or a
// row of fewer points ends it there.
std::vector<RowRun> CutRuns(std::span<const int> counts, int h0, int h1) {
  std::vector<RowRun> runs;
  auto count = [&](int row) { return counts[static_cast<size_t>(row)]; };
  int row = h0;
  while (row <= h1 && count(row) == 0) ++row;  // leading empty rows
  bool open = false;
  RowRun run;
  auto start = [&](int at) {
    run = {at, at, count(at)};
    // A single point opens a run of the next row's count.
    if (count(at) == 1 && at < h1) run.count = count(at + 1);
    open = true;
  };
  auto close = [&](int last) {
    run.last = last;
    runs.push_back(run);
    open = false;
  };
  if (row > h1) return runs;
  start(row);
  for (++row; row <= h1; ++row) {
    if (!open) {
      // A run starts at a row after an empty row, or after a close, unless
      // it is the last row of the half.
      if (count(row) == 0 || row == h1) continue;
      start(row);
      continue;
    }
    const int c = count(row);
    if (c == run.count) {
      run.last = row;
      if (row == h1) close(row);
    } else if (c > run.count) {
      if (row - 1 > run.first) close(row - 1);
      run = {row - 1, row, c};
      open = true;
      if (row == h1) close(row);
    } else if (c == 0) {
      close(row - 1);
      while (row + 1 <= h1 && count(row + 1) == 0) ++row;
    } else if (c == 1) {
      close(row);
      while (row + 1 <= h1 && count(row + 1) == 0) ++row;
    } else {
      close(row);
      if (row != h1) start(row);
    }
  }
  return runs;
}

// One patch of the rows of a run, each of the run's count of points: a
// shorter row is completed by repeating its last point (lower half) or,
// in front, its first point (upper half).
Patch RunPatch(const TransitionGrid& grid, const RowRun& run, bool upper, const std::string& name) {
  Patch patch;
  patch.name = name;
  const size_t count = static_cast<size_t>(run.count);
  for (int row = run.first; row <= run.last; ++row) {
    const std::vector<Point3>& source = grid.rows[static_cast<size_t>(row)];
    const size_t have = std::min({source.size(), count,
                                  static_cast<size_t>(std::max(grid.counts[static_cast<size_t>(row)], 0))});
    PatchSection section;
    if (have == 0) {
      section.points.assign(count, Point3{});
    } else if (upper) {
      section.points.assign(count - have, source.front());
      section.points.insert(section.points.end(), source.begin(), source.begin() + static_cast<long>(have));
    } else {
      section.points.assign(source.begin(), source.begin() + static_cast<long>(have));
      section.points.resize(count, source[have - 1]);
    }
    patch.sections.push_back(std::move(section));
  }
  return patch;
}

}  // namespace

std::vector<Patch> TransitionPatches(const TransitionGrid& grid, int mode) {
  const int n = grid.n;
  if (grid.sectionCount == 0 || grid.rows.empty() || n <= 0) return {};
  if (grid.rows.size() < static_cast<size_t>(2 * n) || grid.counts.size() < static_cast<size_t>(2 * n)) return {};
  const bool transition = mode == '=';
  const bool starboard = grid.partCode % 2 == 0;
  const char* side = (transition ? starboard : grid.partCode == 0) ? "STARBOARD" : "PORT";
  std::vector<Patch> patches;
  size_t lowerCount = 0;

  if (transition) {
    const int a = grid.counts[0], b = grid.counts[static_cast<size_t>(n)];
    const int length = (a == 0 || b == 0) ? a + b : a + b - 1;
    const int sections = std::min(grid.sectionCount, n);
    if (length > 0 && sections > 0) {
      Patch patch;
      patch.name = StrFormat("%s %s %s", "ROOT TRANSITION", grid.partCode <= 1 ? "FORE" : "AFT", side);
      for (int s = 0; s < sections; ++s) {
        const std::vector<Point3>& first = grid.rows[static_cast<size_t>(s)];
        const std::vector<Point3>& second = grid.rows[static_cast<size_t>(n + s)];
        PatchSection section;
        section.points.assign(first.begin(), first.begin() + std::min<long>(a, static_cast<long>(first.size())));
        const long skip = a == 0 ? 0 : 1;
        if (b > skip && static_cast<long>(second.size()) > skip)
          section.points.insert(section.points.end(), second.begin() + skip,
                                second.begin() + std::min<long>(b, static_cast<long>(second.size())));
        // Rows shorter than their counts leave the section short: keep every
        // section of the patch the same length.
        section.points.resize(static_cast<size_t>(length), section.points.empty() ? Point3{} : section.points.back());
        patch.sections.push_back(std::move(section));
      }
      patches.push_back(std::move(patch));
    }
  } else {
    for (int half = 0; half < 2; ++half) {
      for (const RowRun& run : CutRuns(grid.counts, half * n, half * n + n - 1)) {
        if (run.count <= 0) continue;
        const bool upper = run.last >= n;
        patches.push_back(RunPatch(grid, run, upper,
                                   StrFormat("%s %s %s", "ROOT", upper ? "UPPER" : "LOWER", side)));
        if (!upper) ++lowerCount;
      }
    }
    // Boundary lines: the first sections and the last sections of the
    // lower and upper patches, one line each.
    if (grid.boundary != nullptr && !patches.empty()) {
      const bool hasLower = lowerCount > 0, hasUpper = patches.size() > lowerCount;
      const size_t base = starboard ? 0 : 2;
      if (grid.boundaryFlags[0]) {
        std::vector<Point3>& line = (*grid.boundary)[base];
        line.clear();
        if (hasLower) line = patches.front().sections.front().points;
        if (hasUpper) {
          const auto& up = patches[lowerCount].sections.front().points;
          line.insert(line.end(), up.begin() + (hasLower && !up.empty() ? 1 : 0), up.end());
        }
      }
      if (grid.boundaryFlags[1]) {
        std::vector<Point3>& line = (*grid.boundary)[base + 1];
        line.clear();
        if (hasLower) line = patches[lowerCount - 1].sections.back().points;
        if (hasUpper) {
          const auto& up = patches.back().sections.back().points;
          line.insert(line.end(), up.begin(), up.end());
        }
      }
    }
  }
  for (Patch& patch : patches) patch.irev = starboard ? 0 : -1;
  return patches;
}

bool WriteTransitionPatches(const std::string& name, const TransitionGrid& grid, const Records& r, int mode,
                            bool flushToDisk) {
  std::vector<Patch> patches = TransitionPatches(grid, mode);
  if (patches.empty()) return false;
  return WritePatches(patches, name, r.option(OptionSlot::Dxf) != 0, g_patchForm, patches.front().irev, false,
                      RowFormat{r.fieldWidth, r.precision}, flushToDisk) == 1;
}

}  // namespace vx
