#include "wing/ribs.h"

#include "geometry/count_limit.h"

#include <algorithm>
#include <span>
#include <cmath>
#include <memory>

#include "display/export/curve_text.h"
#include "display/export/dxf.h"
#include "display/export/scripts.h"
#include "display/print_report.h"
#include "display/view.h"
#include "formats/patch_file.h"
#include "formats/sd_file.h"
#include "formats/text_lines.h"
#include "geometry/airfoil.h"
#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "geometry/seclist.h"
#include "geometry/transform.h"
#include "model/filenames.h"
#include "platform/files.h"
#include "platform/strformat.h"
#include "wing/rib_tools.h"

namespace vx {
namespace {

bool Vertical(const Wing& wing) { return wing.spanAxis != 0; }

bool HasCurvedPanel(const Wing& wing) {
  return std::any_of(wing.breaks.begin(), wing.breaks.end(), [](const WingBreak& b) { return b.curved != 0; });
}

// A rib comes out flat: true view, normal coordinates or a projection.
bool FlatRibs(const RibJob& j) { return j.trueView || j.normal || j.projection; }

// Half sections of a fin keep one surface.
bool HalfSections(const Wing& wing, const RibJob& j) { return j.starboardOnly && wing.spanAxis != 0; }

// Only one rib: the Eppler form, or normal coordinates outside a script.
bool SingleProfile(const RibJob& j) { return j.eppler || (j.normal && !j.script); }

// The first break's section file for the filed spacing; "" when it is in
// neither .SD directory.
std::string FiledSectionPath(const Wing& wing, const RibJob& j) {
  if (wing.breaks.empty()) return "";
  return FindSectionFile(wing.breaks[0].sectionFile, j.dirs);
}

// The chordwise count per surface the run respaces to.
int PerSurface(const RibJob& j) { return j.mesh ? j.meshChordwise : j.chordwise; }

// The request's checks; false after the refusal's message or a Cancel.
bool Accepted(const RibJob& j, const RibHooks& hooks) {
  const int m = j.chordwise;
  if (m < 3) {
    hooks.say(StrFormat("Not enough chordwise stations (%d)", m));
    return false;
  }
  // Each rib is respaced to this many points a surface: refused before the
  // first spacing of that size is made.
  if (const int per = PerSurface(j); TooMany(per) || TooMany(m)) {
    hooks.say(TooManyMessage("chordwise stations", std::max(per, m)));
    return false;
  }
  if (TooMany(static_cast<double>(j.stations.size()))) {
    hooks.say(TooManyMessage("ribs", static_cast<double>(j.stations.size())));
    return false;
  }
  if (static_cast<int>(j.stations.size()) > ManyRibs &&
      !hooks.confirm("Spanwise section spacing is very small. Continue?"))
    return false;
  return true;
}

// One run of the rib maker: the job, its hooks and what the run gives back.
struct RibRun {
  const Wing& wing;
  const RibJob& job;
  const RibHooks& hooks;
  RibResult& result;
  // The wing cut's questions and messages go through the run's hooks.
  WingPrompts prompts{hooks.confirm, hooks.say};
};

// Lays a 3D rib flat as the options ask, `plane` being the plane it was
// cut in; false when it cannot be.
bool Flatten(RibRun& run, Rib& rib, const PlaneSpec& plane) {
  const RibJob& j = run.job;
  const std::vector<Point3>& pts = rib.points;
  if (j.projection && !j.trueView) {
    const char code = j.sideView ? '7' : j.topView ? '8' : '6';
    Pts3To2(pts, code, rib.flat);
  } else if (j.trueView || j.normal) {
    if (TrueView(pts, plane, Vertical(run.wing), rib.flat) == 0) return false;
    std::vector<Point2>& f = rib.flat;
    const std::size_t n = f.size();
    // The chord along x: turned about the leading edge, aft to +x.
    const Point2 le = f[n / 2];
    const Point2 te{(f[0].x + f[n - 1].x) / 2, (f[0].y + f[n - 1].y) / 2};
    const double dx = le.x - te.x, dy = le.y - te.y;
    if (dx != 0.0) RotatePts(f, f, le, std::atan(dy / dx));
    if (n > 1 && f[1].x > f[0].x)
      for (Point2& p : f) p.x = -p.x;
    if (j.normal) {
      rib.chord = NormAirfoil(f, static_cast<int>(n / 2 + 1));
      if (rib.chord == 0.0) return false;
      run.result.normalised = true;
      run.result.chord = rib.chord;
    } else if (j.leadingEdgeOrigin || j.trueView) {
      CentreOnLE(f);
    }
  } else {
    return true;
  }
  const double offset = j.surfaceOffset;
  if (offset != 0.0 && rib.flat.size() > 1) {
    std::vector<Point2> shifted;
    if (OffsetOutline(rib.flat, shifted, -offset) > 0) rib.flat = std::move(shifted);
  }
  if (!rib.flat.empty()) rib.points.clear();
  return !rib.flat.empty();
}

// Builds one rib at its station: 1 made, 0 or -1 RibSecAt could not build
// it, 2 the filed section file is missing (the run stops).
int BuildRib(RibRun& run, double station, Rib& rib) {
  const RibJob& j = run.job;
  const Wing& wing = run.wing;
  const bool vertical = Vertical(wing);
  run.result.cut = true;
  run.result.station = station;
  RibCut rq = j.cut;
  rq.replaying = j.replaying;
  const bool filed = j.spacingKind == FiledSpacing;
  int maxPoints = BreakPointCount;
  if (filed) {
    const std::string path = FiledSectionPath(wing, j);
    if (path.empty()) {
      std::string name = wing.breaks.empty() ? "" : wing.breaks[0].sectionFile + ".SD";
      run.hooks.say(StrFormat("%s not found", fs::ShownName(j.dirs.current.sd + name).c_str()));
      return 2;
    }
    maxPoints = CountSdPoints(path);
  }
  // The cut may take a break's or the panel's plane in place of the
  // request's: the rib is laid flat in the plane it was cut in, whose X
  // angle gives the slant of a plane along FS. The request's plane only
  // starts the next rib's cut.
  PlaneSpec cut = j.plane;
  const int got =
      RibSecAt(wing, rq, station, cut, run.result.planes, rib.points, maxPoints, filed, j.dirs, run.prompts);
  if (got <= 0) return got;
  rib.points.resize(static_cast<std::size_t>(got));
  std::vector<Point3>& p = rib.points;

  // Point order.
  if (j.reverse) {
    std::reverse(p.begin(), p.end());
  } else if (j.patch) {
    if (!vertical && !j.portOnly && !j.descending)
      std::reverse(p.begin(), p.end());
    else if (vertical && j.descending && p[p.size() / 4].y < 0)
      std::reverse(p.begin(), p.end());
  }

  // Chordwise spacing.
  if (!filed) {
    const int m = PerSurface(j);
    if (m != (BreakPointCount + 1) / 2) {
      std::vector<Point3> out;
      if (CosRespace(p, m, out) != 2 * m - 1) {
        run.hooks.say("Failed to change abscissa count");
      } else {
        p = std::move(out);
      }
    }
    if (j.spacingKind != 0 || j.ccc != 1.0) RibRespace(p, j.spacingKind, j.ccc);
  }

  // A patch closes its trailing edge.
  if (j.patch && p.size() > 1) {
    const Point3 mean{(p.front().x + p.back().x) / 2, (p.front().y + p.back().y) / 2,
                      (p.front().z + p.back().z) / 2};
    p.front() = p.back() = mean;
  }

  if (FlatRibs(j)) return Flatten(run, rib, cut) ? 1 : -1;

  // Half sections of a fin: the surface on the span's side of the cant.
  if (HalfSections(wing, j) && !wing.breaks.empty()) {
    const double cant = wing.breaks[0].cant;
    const std::size_t half = p.size() / 2;
    const bool first = (wing.spanAxis > 0 && cant > 0) || (wing.spanAxis < 0 && cant < 0);
    const bool second = (wing.spanAxis > 0 && cant < 0) || (wing.spanAxis < 0 && cant > 0);
    if (first) p.resize(half + 1);
    else if (second) p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(half));
    if (second) p.resize(half + 1);
  }
  return 1;
}

// The ribs of an accepted job.
RibResult Run(const Wing& wing, const RibJob& job, const RibHooks& hooks, const std::function<bool(Rib&)>& each) {
  RibResult result;
  result.planes = job.planes;
  RibRun run{wing, job, hooks, result};
  const std::vector<double> order = RibOrder(job);
  const std::shared_ptr<void> busy = hooks.busy ? hooks.busy() : nullptr;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (hooks.stopped()) return result.end = RibEnd::Stopped, result.aborted = true, result;
    Rib rib;
    rib.index = static_cast<int>(i);
    rib.station = order[i];
    const int got = BuildRib(run, order[i], rib);
    if (got == 2) return result.end = RibEnd::Stopped, result;
    if (got <= 0) return result.end = RibEnd::Failed, result;
    if (!each(rib)) return result.end = RibEnd::Stopped, result;
    hooks.pause();
  }
  return result;
}

}  // namespace

RibJob RibJobOf(const Records& r, std::vector<double> stations, const DirSettings& dirs) {
  RibJob j;
  j.stations = std::move(stations);
  j.dirs = dirs;
  j.chordwise = r.ic(IntSlot::StationCount);
  j.meshChordwise = r.ic(IntSlot::Panels);
  j.mesh = r.option(OptionSlot::MeshDisplay) != 0;
  j.ccc = r.c(ConstSlot::Ccc);
  j.surfaceOffset = r.c(ConstSlot::SurfaceOffset);
  j.cut = RibCutOf(r);
  j.reverse = r.option(RibOption::Reverse) != 0;
  j.descending = r.option(RibOption::Descending) != 0;
  j.skeleton = r.option(OptionSlot::Skeleton) != 0;
  j.trueView = r.option(OptionSlot::TrueCoords) != 0;
  j.normal = r.option(OptionSlot::NormalCoords) != 0;
  j.projection = r.option(OptionSlot::Projection) != 0;
  j.leadingEdgeOrigin = r.option(OptionSlot::LeadingEdgeOrigin) != 0;
  j.frontView = r.option(OptionSlot::FrontView) != 0;
  j.sideView = r.option(OptionSlot::SideView) != 0;
  j.topView = r.option(OptionSlot::TopView) != 0;
  j.starboardOnly = r.option(OptionSlot::StarboardOnly) != 0;
  j.portOnly = r.option(OptionSlot::PortOnly) != 0;
  j.patch = r.option(OptionSlot::Patch) != 0;
  j.dxf = r.option(OptionSlot::Dxf) != 0;
  j.polygonMesh = r.option(OptionSlot::PolygonMesh) != 0;
  j.curveText = r.option(OptionSlot::Ibl) != 0;
  j.iges = r.option(OptionSlot::Iges) != 0;
  j.script = r.option(OptionSlot::Script) != 0;
  j.plain = r.option(OptionSlot::Plain) != 0;
  j.eppler = r.option(RibOption::Eppler) != 0;
  j.fieldWidth = r.fieldWidth;
  j.precision = r.precision;
  j.patchForm = g_patchForm;
  return j;
}

bool ViewTurnsBlAway(const Mat4& viewMatrix) {
  std::vector<Point3> probe{{0, 0, 0}, {0, 1, 0}};
  return TransformPts(probe, viewMatrix) != 0 && probe[1].z < probe[0].z;
}

std::vector<double> RibOrder(const RibJob& j) {
  std::vector<double> s = j.stations;
  if (j.viewTurnsAway && s.size() >= 2 && s.front() < s.back()) std::reverse(s.begin(), s.end());
  if (j.descending) std::reverse(s.begin(), s.end());
  if (SingleProfile(j) && s.size() > 1) s.erase(s.begin() + 1, s.end());
  if (j.skeleton && s.size() > 2) s.erase(s.begin() + 1, s.end() - 1);
  return s;
}

int PlannedRibPoints(const Wing& wing, const RibJob& j) {
  int n = 0;
  if (j.spacingKind == FiledSpacing) {
    const std::string path = FiledSectionPath(wing, j);
    if (path.empty()) return 0;
    n = CountSdPoints(path);
  } else {
    const int m = PerSurface(j);
    n = m == (BreakPointCount + 1) / 2 ? BreakPointCount : 2 * m - 1;
  }
  if (FlatRibs(j)) {
    if (j.surfaceOffset != 0.0) --n;
  } else if (HalfSections(wing, j)) {
    n = n / 2 + 1;
  }
  return n;
}

RibResult MakeRibs(const Wing& wing, const RibJob& job, const RibHooks& hooks,
                   const std::function<bool(Rib&)>& each) {
  if (!Accepted(job, hooks)) {
    RibResult refused;
    refused.planes = job.planes;
    refused.end = RibEnd::Refused;
    return refused;
  }
  return Run(wing, job, hooks, each);
}

void SectionLinks::Draw(DeviceContext& dc, const std::vector<Point3>& turned, int index) {
  if (index > 0) {
    const Pen old = dc.SelectPen(Pen{LineColorOf(5), PenStyle::Solid, 1});
    const std::size_t n = std::min(kept_.size(), turned.size());
    for (std::size_t j = 0; j < n; ++j) {
      dc.MoveTo(WorldToPlotX(kept_[j].x), WorldToPlotY(kept_[j].y));
      dc.LineTo(WorldToPlotX(turned[j].x), WorldToPlotY(turned[j].y));
    }
    dc.SelectPen(old);
  }
  kept_ = turned;
}

// ------------------------------------------------------------------ files

namespace {

enum class RibForm { Plain, Dxf, DxfMesh, Script, ScriptMesh, Curve, Iges, Patch, Eppler, Sd };

RibForm FormOf(const RibJob& j) {
  const bool mesh = j.polygonMesh;
  if (j.patch) return RibForm::Patch;
  if (j.dxf) return mesh ? RibForm::DxfMesh : RibForm::Dxf;
  if (j.curveText) return RibForm::Curve;
  if (j.iges) return RibForm::Iges;
  if (j.script) return mesh ? RibForm::ScriptMesh : RibForm::Script;
  if (j.normal && !j.plain) return j.eppler ? RibForm::Eppler : RibForm::Sd;
  return RibForm::Plain;
}

SaveForm SaveFormOf(RibForm form) {
  switch (form) {
    case RibForm::Dxf:
    case RibForm::DxfMesh:
      return SaveForm::Dxf;
    case RibForm::Script:
    case RibForm::ScriptMesh:
      return SaveForm::Script;
    case RibForm::Patch:
      return SaveForm::Patch;
    case RibForm::Curve:
      return SaveForm::Curve;
    case RibForm::Iges:
      return SaveForm::Iges;
    default:
      return SaveForm::Plain;
  }
}

// A flat rib lifted into z = 0, closed by its first point when asked.
std::vector<Point3> Lifted(const std::vector<Point2>& flat, bool close) {
  std::vector<Point3> out;
  out.reserve(flat.size() + 1);
  for (const Point2& p : flat) out.push_back({p.x, p.y, 0});
  if (close && !flat.empty()) out.push_back(out.front());
  return out;
}

// Writes one rib into the open file in its form: the point lines through
// the Save output writer of the form, the heads and cards of the curve
// text and patch forms by their own routines.
class RibWriter {
 public:
  RibWriter(RibForm form, std::FILE* f, const RibJob& j, std::string patchName, int ribs, int points,
            bool continuation)
      : form_(form), f_(f), j_(j), patchName_(std::move(patchName)), ribs_(ribs), points_(points),
        continuation_(continuation), w_(SaveFormOf(form), f, j.fieldWidth, j.precision) {}

  void Head() {
    switch (form_) {
      case RibForm::Patch:
        PutPatch1(f_, 0, 1, 1, 0, patchName_, j_.patchForm);
        break;
      case RibForm::Dxf:
        w_.Head(continuation_);
        break;
      case RibForm::DxfMesh:
        w_.Head(continuation_);
        w_.dxfKind = kDxfMesh;
        w_.meshRows = ribs_;
        w_.meshColumns = points_;
        w_.BeginLine();
        break;
      case RibForm::Curve:
        WriteCurveHead(f_);
        break;
      case RibForm::ScriptMesh:
        std::fprintf(f_, "3DMESH\n%d\n%d\n", ribs_, points_);
        break;
      default:
        break;
    }
  }

  void Write(const Rib& rib) {
    const bool last = rib.index == ribs_ - 1;
    switch (form_) {
      case RibForm::Plain:
        w_.BeginLine();
        Rows(rib);
        w_.EndLine();
        break;
      case RibForm::Script:
        w_.lineHead = rib.IsFlat() ? "PLINE\n" : "3DPOLY\n";
        w_.BeginLine();
        Rows(rib);
        w_.EndLine();
        break;
      case RibForm::ScriptMesh:
        Rows(rib);
        break;
      case RibForm::Dxf:
        w_.dxfKind = rib.IsFlat() ? kDxf2dPolyline : kDxf3dPolyline;
        w_.BeginLine();
        w_.Points(rib.IsFlat() ? std::span<const Point3>(Lifted(rib.flat, true)) : rib.points);
        w_.EndLine();
        break;
      case RibForm::DxfMesh:
        w_.Points(rib.IsFlat() ? std::span<const Point3>(Lifted(rib.flat, false)) : rib.points);
        break;
      case RibForm::Curve:
        WriteBeginSection(rib.index + 1, f_);
        if (rib.IsFlat()) {
          Curve(1, Lifted(rib.flat, false));
        } else {
          std::vector<Point3> p = rib.points;
          if (!j_.reverse) std::reverse(p.begin(), p.end());
          if (!p.empty() && (p.front().x != p.back().x || p.front().y != p.back().y || p.front().z != p.back().z))
            p.push_back(p.front());
          const std::size_t half = p.size() / 2;
          Curve(1, std::span<const Point3>(p).subspan(half));
          Curve(2, std::span<const Point3>(p).first(half + 1));
        }
        break;
      case RibForm::Patch: {
        const int form = j_.patchForm;
        if (j_.skeleton && last && form == PatchForms::Namelist)
          std::fprintf(f_,
                       " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n"
                       "  TNODS=3, TNPS=%d, TINTS=%d, &END\n",
                       rib.index, 0);
        else if (j_.skeleton && last)
          std::fprintf(f_, "%10.4f%10.4f%10.4f%10.4f%10.4f%10.4f%5d%5d%5d%5d\n", 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 4, 3,
                       rib.index, 0);
        else
          PutSect1(f_, last ? 3 : 0, 0, 0, form);
        std::vector<Point3> p = rib.points;
        if (rib.IsFlat())
          for (const Point2& q : rib.flat) p.push_back({q.x, q.y, 0});
        const std::span<const Point3> all(p);
        if (rib.IsFlat() || j_.starboardOnly) {
          w_.Points(all);
        } else {
          const std::size_t half = p.size() / 2;
          w_.Points(all.first(half + 1));
          PutBpnode(f_, 1, 0, form);
          w_.Points(all.subspan(half));
        }
        PutBpnode(f_, 3, 0, form);
        break;
      }
      case RibForm::Iges:
        // Held until the file's end: the IGES head gives the largest
        // coordinate, and every directory line comes before the first
        // parameter line.
        igesLines_.push_back(rib.IsFlat() ? Lifted(rib.flat, true) : rib.points);
        break;
      case RibForm::Eppler:
        if (rib.IsFlat()) WriteAfBlocks(f_, rib.flat);
        break;
      case RibForm::Sd:
        break;
    }
  }

  // The format's tail; an IGES file is written whole here, named by the
  // file part of `path`.
  void Tail(const std::string& path, UnitSystem units) {
    if (form_ == RibForm::Iges) WriteIgesPolylines(f_, path, units, j_.precision, igesLines_);
    if (form_ == RibForm::Patch && j_.patchForm != PatchForms::FixedColumn) w_.Tail("\n");
    if (form_ == RibForm::DxfMesh) w_.EndLine();
    if (form_ == RibForm::Dxf || form_ == RibForm::DxfMesh) w_.Tail();
  }

 private:
  // Rows (plain, script): 3D points in 3D or in the projection's plane, a
  // flat rib closed.
  void Rows(const Rib& rib) {
    if (rib.IsFlat()) {
      std::vector<Point2> closed = rib.flat;
      closed.push_back(rib.flat[0]);
      w_.dims = 2;
      w_.Points(std::span<const Point2>(closed));
      return;
    }
    w_.dims = j_.projection ? 2 : 3;
    w_.plane = j_.frontView ? 2 : j_.sideView ? 1 : 0;
    w_.Points(std::span<const Point3>(rib.points));
  }
  // One curve of the curve text, its points numbered from 1.
  void Curve(int number, std::span<const Point3> pts) {
    WriteBeginCurve(number, f_);
    w_.BreakRun();
    w_.Points(pts);
    w_.EndLine();
  }

  RibForm form_;
  std::FILE* f_;
  const RibJob& j_;
  std::string patchName_;
  int ribs_, points_;
  bool continuation_;
  SaveWriter w_;
  std::vector<std::vector<Point3>> igesLines_;
};

bool MeshForm(RibForm form) { return form == RibForm::DxfMesh || form == RibForm::ScriptMesh; }

}  // namespace

RibResult WriteRibFile(const Wing& wing, const RibJob& asked, const RibHooks& hooks, Records& r,
                       const SaveTarget& target, std::string& path) {
  RibJob job = asked;
  const RibForm form = FormOf(job);
  // A patch of a wing with a curved panel writes every rib alike.
  if (form == RibForm::Patch && HasCurvedPanel(wing)) job.skeleton = false;
  RibResult result;
  result.planes = job.planes;
  result.end = RibEnd::Refused;
  if (!Accepted(job, hooks)) return result;

  // The counts of what is written, before the first rib.
  const int ribs = static_cast<int>(RibOrder(job).size());
  const int points = PlannedRibPoints(wing, job);
  if (form == RibForm::DxfMesh && (ribs > MaxMeshRibs || points > MaxMeshPoints)) {
    hooks.say(StrFormat("DXF mesh too large (%d ribs of %d points)", ribs, points));
    return result;
  }

  SaveFileRequest request;
  request.form = SaveFormOf(form);
  std::string extension;
  const bool named = OutputExtension(r.outputOptions, "RIB", extension) != 0;
  request.extension = named ? extension : "";
  request.naming = SaveNaming::WhenNone;
  request.keptExtension = "rib";
  request.nameToSlot = extension == "RIB";

  if (form == RibForm::Sd) {
    // One profile as a unit-chord .SD file in the current .SD directory.
    path = job.dirs.current.sd + fs::NamePart(SaveOutputPath(r, target, request));
    Rib made;
    result = Run(wing, job, hooks, [&](Rib& rib) {
      made = rib;
      return false;
    });
    if (result.end == RibEnd::Failed || !made.IsFlat()) return result;
    int index = 0;
    const double tc = MaxThickness(made.flat, index);
    if (WriteSd(path, made.flat, made.chord, 0.0, tc) == 0) {
      hooks.say("Failed to open file");
      result.end = RibEnd::Refused;
      return result;
    }
    result.end = RibEnd::Done;
    return result;
  }

  // An IGES file is always written whole.
  request.append = form != RibForm::Iges;
  SaveFile out = OpenSaveOutput(r, target, request);
  path = out.path;
  if (!out.file) {
    hooks.say("Failed to open file");
    return result;
  }
  std::FILE* f = out.file.get();
  RibWriter writer(form, f, job, target.label, ribs, points, out.append && request.form == SaveForm::Dxf);
  writer.Head();
  bool wrongCount = false;
  result = Run(wing, job, hooks, [&](Rib& rib) {
    const bool rowsMustMatch = MeshForm(form) || form == RibForm::Patch;
    if (rowsMustMatch && rib.Count() != points) {
      hooks.say("Failed to change abscissa count");
      wrongCount = true;
      return false;
    }
    writer.Write(rib);
    return true;
  });
  if (wrongCount) result.end = RibEnd::Failed;
  if (result.end == RibEnd::Stopped) {
    // A stopped file (Esc, a close, a filed section not found) is not put
    // in place: an existing file, also one appended to, stays as it was. A
    // stop by Esc or a close is said once; a missing file said itself.
    out.Discard();
    if (result.aborted) {
      if (hooks.sayStopped) hooks.sayStopped();
      else hooks.say("User abort");
    }
    return result;
  }
  if (result.end == RibEnd::Failed && !out.append) {
    // A file cut short of its tail is no use to other programs: it does
    // not take the place of an existing file.
    out.Discard();
    hooks.say(StrFormat("%s removed", path.c_str()));
    return result;
  }
  writer.Tail(path, r.units);
  const bool written = std::ferror(f) == 0;
  std::fclose(out.file.release());
  if (result.end == RibEnd::Failed) hooks.say(StrFormat("%s finished", path.c_str()));
  if (!written) hooks.say("Failed to open file");
  return result;
}

}  // namespace vx
