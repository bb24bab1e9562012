// The wing-root mesh: root curves, junction, fore and aft transition zones,
// each side's zones written to piece files and joined.
#include "mesh/wing_root.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "display/export/line_writers.h"
#include "display/export/save_output.h"
#include "display/export/scripts.h"
#include "formats/break_sections.h"
#include "formats/point_rows.h"
#include "formats/sd_file.h"
#include "formats/wi_file.h"
#include "geometry/transform.h"
#include "geometry/csec.h"
#include "geometry/curves.h"
#include "geometry/panel_fold.h"
#include "geometry/plane.h"
#include "mesh/working_dir.h"
#include "mesh/transition.h"
#include "model/filenames.h"
#include "model/keep_list.h"
#include "model/request_slots.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wing/wing_body_int.h"

namespace vx {

namespace {

bool HasDir(const std::string& path) { return !fs::DirPart(path).empty(); }

// The extension of the file-name part, without its dot; empty when none.
std::string ExtensionOf(const std::string& path) {
  const std::string name = FileNamePart(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// The piece files of the zones: fore, junction and aft of each side.
enum Zone { Fore = 0, Mid = 1, Aft = 2 };
std::string PieceName(int zone, int side) {
  static const char* const names[3] = {"fore", "mid", "aft"};
  return std::string(side == 0 ? "stb" : "prt") + names[zone] + ".pch";
}

// Removes the piece files written so far unless the run gets to the join.
class Pieces {
 public:
  explicit Pieces(std::string dir) : dir_(std::move(dir)) {}
  ~Pieces() {
    for (const std::string& p : written_) fs::Remove(p);
  }
  Pieces(const Pieces&) = delete;
  Pieces& operator=(const Pieces&) = delete;
  std::string Path(int zone, int side) const { return dir_ + PieceName(zone, side); }
  void Written(const std::string& path) { written_.push_back(path); }
  bool Has(const std::string& path) const { return std::find(written_.begin(), written_.end(), path) != written_.end(); }
  // Whether the copy into `out` went through; the pieces are removed either way.
  bool JoinInto(std::FILE* out, const std::vector<std::string>& order) {
    bool ok = true;
    for (const std::string& path : order) {
      if (!Has(path)) continue;
      fs::File in = fs::Open(path, "rb");
      if (!in) {
        ok = false;
        continue;
      }
      char buffer[8192];
      for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;)
        if (std::fwrite(buffer, 1, got, out) != got) ok = false;
      if (std::ferror(in.get())) ok = false;
    }
    return ok;
  }

 private:
  std::string dir_;
  std::vector<std::string> written_;
};

// The side's body section at fs, panelled into the girth points at
// `increment`: false when GetCSec fails (it has said why) or gives another
// count.
bool PanelledSection(const SectionParts& parts, double fs, bool port, Records& r, double increment,
                     std::vector<Point3>& out) {
  CSec sec;
  const int got = PanelledCSec(parts, fs, r, increment, sec);
  out = port ? sec.port : sec.starboard;
  return got == 1 && !sec.spilled && !out.empty();
}

// A transition zone whose rows leave the outline they start on (the body's
// section changes its shape between stations, another part joining it)
// makes a row that winds back against the rows before it: the stations
// beside the first such turn are said, and the zone is written as it is.
void SayTransitionFold(const std::vector<std::vector<Point3>>& rows, int made, bool fore, const Records& r) {
  const size_t n = std::min(rows.size(), static_cast<size_t>(std::max(made, 0)));
  FoldWatch folds(r.c(ConstSlot::Tolerance));
  for (size_t k = 0; k < n && !folds.Found(); ++k) {
    if (rows[k].empty()) continue;
    folds.Add(std::span(&rows[k], 1), rows[k].front().x);
  }
  folds.End();
  if (folds.Found())
    ShowMessage(StrFormat("The %s transition folds over between FS %.*f and FS %.*f: its rows do not keep to one "
                          "outline",
                          fore ? "fore" : "aft", r.precision, folds.From(), r.precision, folds.To()));
}

// The leading- and trailing-edge points of a side's curve, kept within the
// body's length by one Increment.
void EdgePoints(const RootCurve& c, double foreEnd, double aftEnd, double increment, Point3& le, Point3& te) {
  const std::span<const Point3> firstHalf(c.points.data(), static_cast<size_t>(std::max(c.count() / 2, 1)));
  le = c.points[static_cast<size_t>(c.le)];
  if (le.x < foreEnd) {
    Point3 at = le;
    if (Interp3(firstHalf, foreEnd, at) != 1) at = {foreEnd, le.y, le.z};
    le = at;
    le.x = foreEnd + increment;
  }
  te = c.points.front();
  if (te.x > aftEnd) {
    Point3 at = te;
    if (Interp3(firstHalf, aftEnd, at) != 1) at = {aftEnd, te.y, te.z};
    te = at;
    te.x = aftEnd - increment;
  }
}

// The saved mesh as one DXF drawing (a polygon mesh per patch) or as a
// drawing script (a "3DMESH" block per patch: each command takes exactly
// its rows times columns vertices, so the next block follows at once), in
// join order. A patch too large for a script is refused before anything is
// written. Returns false after a message.
bool WriteWholeMesh(const Records& r, const std::string& path, SaveForm form, std::span<const Patch> patches) {
  if (form == SaveForm::Script)
    for (const Patch& p : patches)
      if (!p.sections.empty() && !MeshFitsScript(p.SectionCount(), p.sections.front().PointCount())) {
        ShowMessage("Too many points for mesh script file");
        return false;
      }
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) {
    ShowMessage(fs::CantOpen(path, "\n"));
    return false;
  }
  std::FILE* f = out.Get();
  // Every section pumps messages: a mesh stopped by Esc or a close is not
  // put in place, and an older file stays as it was.
  BusyScope busy;
  bool whole = true;
  if (form == SaveForm::Dxf) {
    whole = WritePatchesDxf(f, patches, r.precision, true);
  } else {
    PointRowForm rows;
    rows.script = true;
    rows.decimals = r.precision;
    for (const Patch& p : patches) {
      if (p.sections.empty()) continue;
      const int n = p.sections.front().PointCount();
      WriteScriptMeshHead(p.SectionCount(), n, f);
      for (const PatchSection& s : p.sections) {
        WritePoints(nullptr, s.points.data(), n, 0, rows, f, nullptr);
        if (StopRequested()) break;
      }
      if (g_abortRequest) break;
    }
    whole = g_abortRequest == 0;
  }
  // Stopped: silent, as a stop anywhere else in the mesh run is.
  if (!whole) {
    out.Discard();
    return false;
  }
  return CommitReplacing(out, path) == 1;
}

}  // namespace

int ReadWingRootCurve(WingRootRun& run, const std::string& path, RootCurves& curves) {
  Records& r = *run.records;
  Wing fileWing;
  if (run.wing == nullptr) {
    MissingSections missing;
    if (ReadWi(path, fileWing, run.dirs, SectionStations(), missing) < 2) {
      ShowMessage("Could not get wing data");
      return 0;
    }
  } else if (run.wing->breakCount() < 2) {
    ShowMessage("Could not get wing data");
    return 0;
  }
  const Wing& wing = run.wing != nullptr ? *run.wing : fileWing;
  WingBodyRequest request;
  request.perSurface = r.ic(IntSlot::StationCount);
  if (run.spacePerSd) {
    std::string sd = SetExt(wing.breaks.front().sectionFile, "SD");
    if (!HasDir(sd)) PrependDir(sd, run.dirs.current.sd);
    request.sdCount = CountSdPoints(sd);
    if (request.sdCount <= 0) {
      ShowMessage("Could not get wing data");
      return 0;
    }
  }
  const bool oblique = r.option(OptionSlot::ObliqueRoot) != 0;
  // The far side of the body is pierced for the port root of a wing whose
  // first break lies to port of the body's reference buttline.
  const Body& body = run.parts.parts[0];
  const int refLine = body.kind == BodyKind::Bottom ? 6 : 0;
  const double refBl = body.lines[static_cast<size_t>(std::min(refLine, body.lineCount() - 1))].segments.front().foreEnd.y;
  int result = 0;
  for (int s = 0; s < 2; ++s) {
    if (!(s == 0 ? r.option(OptionSlot::StarboardOnly) || oblique : r.option(OptionSlot::PortOnly) || oblique))
      continue;
    request.towardPort = s == 1;
    request.farSide = s == 1 && wing.breaks.front().axis.y < refBl;
    std::vector<Point3> out;
    int n = 0;
    if (s == 0 && run.starboardIntersection != nullptr) {
      out = *run.starboardIntersection;
      n = static_cast<int>(out.size());
    } else {
      n = WingBodyInt(run.parts, wing, r, run.dirs, run.prompts, request, &out, {});
    }
    if (n <= 0 || out.size() < 3) return 0;
    RootCurve& c = curves[static_cast<size_t>(s)];
    c.points = std::move(out);
    // One trailing-edge point closes both surfaces.
    Point3& first = c.points.front();
    const Point3& last = c.points.back();
    first = {(first.x + last.x) / 2, (first.y + last.y) / 2, (first.z + last.z) / 2};
    c.points.back() = first;
    c.le = ExtremeIndex3('f', c.points, first);
    c.spanAxis = wing.spanAxis;
    result = c.count();
  }
  return result;
}

int Transita(WingRootRun& run) {
  Records& r = *run.records;
  r.option(OptionSlot::PanelNodes) = 0;
  if (r.option(OptionSlot::ObliqueRoot)) r.option(OptionSlot::FlowThrough) = 0;
  // Oblique sections need both sides' root curves.
  const bool sides[2] = {r.option(OptionSlot::StarboardOnly) || r.option(OptionSlot::ObliqueRoot),
                         r.option(OptionSlot::PortOnly) || r.option(OptionSlot::ObliqueRoot)};
  if (!sides[0] && !sides[1]) return 0;
  const std::string outputDir = run.dirs.current.output;
  // The sections pump messages: Esc, or the application quitting, stops the
  // mesh before its next row or zone, with nothing more drawn or written.
  BusyScope busy;

  // The root curve file.
  std::string name = fs::UpperName(run.fileName);
  bool wing = false;
  if (const std::string ext = ExtensionOf(name); !ext.empty()) {
    wing = ext == "WI";
    if (!HasDir(name)) PrependDir(name, wing ? run.dirs.current.wi : outputDir);
  } else {
    StripDir(name);
    name = SetExt(name, "WI");
    PrependDir(name, run.dirs.current.wi);
    wing = fs::Exists(name);
  }
  run.fileName = name;
  RootCurves curves;
  if ((wing ? ReadWingRootCurve(run, name, curves) : ReadIntFile(name, curves, r)) == 0) return 0;
  if (!run.spacePerSd && !RespaceRootCurve(curves, r, r.ic(IntSlot::StationCount))) return 0;
  const RootCurve& lead = curves[sides[1] ? 1 : 0];
  const int loPts = lead.loPts(), hiPts = lead.hiPts();

  // Edge points of each side, within the first body's length.
  const Body& body = run.parts.parts[0];
  const double foreEnd = body.lines[0].segments.front().foreEnd.x;
  const double aftEnd = body.lines[0].segments.back().aftEnd.x;
  std::array<Point3, 2> le{}, te{};
  for (int s = 0; s < 2; ++s)
    if (sides[s]) {
      if (curves[static_cast<size_t>(s)].count() < 3) return 0;
      EdgePoints(curves[static_cast<size_t>(s)], foreEnd, aftEnd, r.c(ConstSlot::Increment), le[s], te[s]);
    }
  const int split = sides[0] ? 0 : 1;
  const int f = SplitGirthCounts(run.parts, le[static_cast<size_t>(split)], te[static_cast<size_t>(split)], r);
  if (f == 0) return 0;

  JunctionRows rows;
  rows.Resize(std::max({r.ic(IntSlot::RootBandsFore) + 1, r.ic(IntSlot::RootBandsAft) + 1, loPts, hiPts}));
  const int h = rows.h;
  const bool drawing =
      run.joinedPatches == nullptr && (r.request(RequestSlot::Screen) || r.request(RequestSlot::PrintScreen));
  const auto show = [&](const std::string& path) {
    if (drawing && run.show) run.show(path);
  };
  // The pieces, and the joined file of a drawing, are working files in a
  // directory of their own, never among the user's files.
  WorkingDir scratch("vxroot");
  Pieces pieces(scratch / "");
  // Pieces kept in memory for the caller, in the order of Pieces::Path.
  const bool inMemory = run.joinedPatches != nullptr;
  // A mesh saved as DXF or as a script is written whole at the end, from
  // its zones' patches kept in memory: piece files of patch text can only
  // be joined into a patch file.
  const SaveForm savedForm = drawing || inMemory             ? SaveForm::Patch
                             : r.option(OptionSlot::Dxf)    ? SaveForm::Dxf
                             : r.option(OptionSlot::Script) ? SaveForm::Script
                                                            : SaveForm::Patch;
  const bool keepInMemory = inMemory || savedForm != SaveForm::Patch;
  std::array<std::vector<Patch>, 6> kept;
  // Writes a zone's grid to its piece (a scratch file, removed after the
  // join) or keeps its patches.
  const auto writePiece = [&](int zone, int side, const TransitionGrid& grid, int mode) {
    if (!keepInMemory) {
      if (!scratch.Make()) return false;
      const std::string piece = pieces.Path(zone, side);
      if (!WriteTransitionPatches(piece, grid, r, mode, false)) return false;
      pieces.Written(piece);
      return true;
    }
    std::vector<Patch>& patches = kept[static_cast<size_t>(2 * zone + side)];
    patches = TransitionPatches(grid, mode);
    if (inMemory)
      for (Patch& p : patches) AsReadBack(p);
    return !patches.empty();
  };

  // Junction of each side, and the body sections at its leading and
  // trailing edges.
  std::array<std::vector<Point3>, 4> edges;  // stb LE, stb TE, prt LE, prt TE
  for (int s = 0; s < 2; ++s) {
    if (!sides[s]) continue;
    if (RootJunctionGrid(run.parts, curves, s, rows, r) == 0) return 0;
    const int e = curves[static_cast<size_t>(s)].le;
    // Leading edge: the lower and upper rows at the leading-edge point, which
    // they share. Trailing edge: the lower row at the curve's last point and
    // the upper row at its first without that point, f points in all. Flow
    // through leaves the edge sections whole beside its rows.
    std::vector<Point3>& lead = edges[static_cast<size_t>(2 * s)];
    std::vector<Point3>& trail = edges[static_cast<size_t>(2 * s + 1)];
    if (r.option(OptionSlot::FlowThrough)) {
      lead = rows.leSection;
      trail = rows.teSection;
    } else {
      lead = rows.rows[0];
      lead.insert(lead.end(), rows.rows[static_cast<size_t>(h)].begin() + 1, rows.rows[static_cast<size_t>(h)].end());
      trail = rows.rows[static_cast<size_t>(e)];
      const std::vector<Point3>& upTe = rows.rows[static_cast<size_t>(h + e)];
      trail.insert(trail.end(), upTe.begin() + 1, upTe.end());
    }
    TransitionGrid grid;
    grid.rows = rows.rows;
    grid.counts = rows.counts;
    grid.n = h;
    grid.sectionCount = h;
    grid.partCode = s;
    if (!writePiece(Mid, s, grid, 0)) return 0;
    if (r.option(OptionSlot::KeepLeSection) && !WritePointFile(r.fileNames[FileSlot::KeptLe], lead, r.fieldWidth, r.precision)) return 0;
    if (r.option(OptionSlot::KeepTeSection) && !WritePointFile(r.fileNames[FileSlot::KeptTe], trail, r.fieldWidth, r.precision)) return 0;
    // A numeric limit at or inside the junction leaves no room for its zone.
    const double foreLimit = r.c(ConstSlot::RangeResetStart), aftLimit = r.c(ConstSlot::RangeResetStop);
    if (r.fileNames[FileSlot::ForeSection].empty() && foreLimit != NoVal && lead.front().x <= foreLimit)
      r.ic(IntSlot::RootBandsFore) = 0;
    if (r.fileNames[FileSlot::AftSection].empty() && aftLimit != NoVal && trail.front().x >= aftLimit)
      r.ic(IntSlot::RootBandsAft) = 0;
    show(pieces.Path(Mid, s));
  }

  // Transition zones: starboard fore, port fore, starboard aft, port aft.
  for (int k = 0; k < 4; ++k) {
    const int s = k % 2;
    const bool fore = k < 2;
    if (!sides[s]) continue;
    if (StopRequested()) return 0;
    const int bands = r.ic(fore ? IntSlot::RootBandsFore : IntSlot::RootBandsAft);
    if (bands < 1) continue;
    const bool port = s == 1;
    const int below = r.ic(fore ? IntSlot::RootPanelsLe : IntSlot::RootPanelsTe);
    const int above = r.ic(fore ? IntSlot::RootPanelsAboveLe : IntSlot::RootPanelsAboveTe);
    for (int i = 0; i < h; ++i) {
      rows.counts[static_cast<size_t>(i)] = below + 1;
      rows.counts[static_cast<size_t>(h + i)] = above + 1;
    }

    // The limit section: a section file (a keep name allowed) or the body's
    // section at the limit station, of the zone's own side.
    std::vector<Point3> limit, degenerate;
    const std::string& limitName = r.fileNames[fore ? 7 : 8];
    if (!limitName.empty()) {
      std::string path = limitName;
      if (run.keepList)
        if (const int kept = run.keepList->FindKept(path); kept >= 0)
          path = run.keepList->entries()[static_cast<size_t>(kept)].path;
      if (!HasDir(path)) PrependDir(path, outputDir);
      // A file of both sides holds the starboard section and then the port
      // one, the two sharing the keel point.
      const int got = CountPointRows(path, limit, port ? f - 1 : 0, f);
      if (got < 0) {
        ShowMessage(StrFormat("%s not found", fs::ShownName(path).c_str()));
        return 0;
      }
      if (got != f) {
        ShowMessage(StrFormat("Wrong point count in %s", fs::ShownName(path).c_str()));
        return 0;
      }
    } else {
      double station = r.c(fore ? ConstSlot::RangeResetStart : ConstSlot::RangeResetStop);
      if (station == NoVal) {
        ShowMessage(StrFormat("No %s limit: give a station or a section file", fore ? "fore" : "aft"));
        return 0;
      }
      if (!PanelledSection(run.parts, station, port, r, r.c(ConstSlot::Increment), limit)) return 0;
      const double tol = r.c(ConstSlot::Tolerance);
      if (AllPt3Near(limit, tol)) {
        // A pointed nose or tail: mesh from a section just inside it, then
        // close the patch at the point itself.
        degenerate = limit;
        station += (fore ? 1000.0 : -1000.0) * tol;
        if (!PanelledSection(run.parts, station, port, r, 10 * tol, limit)) return 0;
      }
      if (static_cast<int>(limit.size()) != f) {
        ShowMessage(StrFormat("Wrong point count in the section at FS %.*f", r.precision, station));
        return 0;
      }
    }

    TransitionRequest request;
    request.parts = run.parts;
    request.records = &r;
    request.bands = bands;
    request.law = r.ic(fore ? IntSlot::RootSpacingFore : IntSlot::RootSpacingAft);
    request.step = r.c(ConstSlot::Step);
    request.port = port;
    request.endsGiven = true;
    request.keepList = run.keepList;
    request.outputDir = outputDir;
    TransitionRows result;
    result.rows.assign(static_cast<size_t>(bands + 1), {});
    const std::vector<Point3>& edge = edges[static_cast<size_t>(2 * s + (fore ? 0 : 1))];
    result.rows.front() = fore ? limit : edge;
    result.rows.back() = fore ? edge : limit;
    const int made = MatchTransitionSections(request, result);
    if (g_abortRequest) return 0;
    if (made <= 0) {
      r.ic(fore ? IntSlot::RootBandsFore : IntSlot::RootBandsAft) = 0;
      continue;
    }
    if (result.failedRow >= 0) {
      ShowMessage(StrFormat("No body section for row %d of the %s transition", result.failedRow + 1,
                            fore ? "fore" : "aft"));
      return 0;
    }
    if (!degenerate.empty()) {
      std::vector<Point3>& end = fore ? result.rows.front() : result.rows.back();
      end.assign(static_cast<size_t>(f), degenerate.front());
    }
    SayTransitionFold(result.rows, made, fore, r);
    for (int j = 0; j < made && j < h; ++j) SplitSectionToRows(rows, j, result.rows[static_cast<size_t>(j)]);
    TransitionGrid grid;
    grid.rows = rows.rows;
    grid.counts = rows.counts;
    grid.n = h;
    grid.sectionCount = made;
    grid.partCode = (fore ? 0 : 2) + s;
    if (!writePiece(fore ? Fore : Aft, s, grid, '=')) return 0;
    show(pieces.Path(fore ? Fore : Aft, s));
  }

  // The join.
  if (inMemory) {
    run.joinedPatches->clear();
    for (std::vector<Patch>& patches : kept)
      for (Patch& p : patches) run.joinedPatches->push_back(std::move(p));
    r.ic(IntSlot::Count) = r.ic(IntSlot::StationCount) - 1;
    return 1;
  }
  std::string joined = run.joinedName;
  if (joined.empty()) joined = drawing ? scratch / "rootmesh.pch" : "rootmesh.pch";
  if (!HasDir(joined)) PrependDir(joined, outputDir);
  if (savedForm != SaveForm::Patch) {
    std::vector<Patch> all;
    for (std::vector<Patch>& patches : kept)
      for (Patch& p : patches) all.push_back(std::move(p));
    if (!WriteWholeMesh(r, joined, savedForm, all)) return 0;
    r.ic(IntSlot::Count) = r.ic(IntSlot::StationCount) - 1;
    return 1;
  }
  {
    // The joined file takes the place of an older one only once complete
    // (a drawing's scratch file is not flushed to disk).
    fs::ReplacingFile out(joined, !drawing);
    if (!out.IsOpen()) {
      ShowMessage(fs::CantOpen(joined, "\n"));
      return 0;
    }
    std::vector<std::string> order;
    for (int zone : {Fore, Mid, Aft})
      for (int s = 0; s < 2; ++s) order.push_back(pieces.Path(zone, s));
    if (!pieces.JoinInto(out.Get(), order)) {
      out.Discard();
      ShowMessage(fs::WithCause(StrFormat("Unable to write %s", fs::ShownName(joined).c_str())));
      return 0;
    }
    if (CommitReplacing(out, joined) == 0) return 0;
  }
  if (drawing) {
    show(joined);
    fs::Remove(joined);
  }
  r.ic(IntSlot::Count) = r.ic(IntSlot::StationCount) - 1;
  return 1;
}

}  // namespace vx
