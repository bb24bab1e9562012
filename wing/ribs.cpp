#include "wing/ribs.h"

#include <algorithm>
#include <cmath>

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
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wing/rib_tools.h"

namespace vx {
namespace {

bool Vertical(const Wing& wing) { return wing.spanAxis != 0; }

bool HasCurvedPanel(const Wing& wing) {
  return std::any_of(wing.breaks.begin(), wing.breaks.end(), [](const WingBreak& b) { return b.curved != 0; });
}

// A rib comes out flat: true view, normal coordinates or a projection.
bool FlatRibs(const Records& r) {
  return r.option(OptionSlot::TrueCoords) || r.option(OptionSlot::NormalCoords) || r.option(OptionSlot::Projection);
}

// Half sections of a fin keep one surface.
bool HalfSections(const RibInput& in) {
  return in.records.option(OptionSlot::StarboardOnly) && in.wing.spanAxis != 0;
}

// Only one rib: the Eppler form, or normal coordinates outside a script.
bool SingleProfile(const Records& r) {
  return r.option(RibOption::Eppler) ||
         (r.option(OptionSlot::NormalCoords) && !r.option(OptionSlot::Script));
}

// The first break's section file for the filed spacing; "" when it is in
// neither .SD directory.
std::string FiledSectionPath(const RibInput& in) {
  if (in.wing.breaks.empty()) return "";
  return FindSectionFile(in.wing.breaks[0].sectionFile, in.dirs);
}

// The chordwise count per surface the run respaces to.
int PerSurface(const Records& r) {
  return r.option(OptionSlot::MeshDisplay) ? r.ic(IntSlot::Panels) : r.ic(IntSlot::StationCount);
}

// The request's checks; false after the refusal's message or a Cancel.
bool Accepted(const RibInput& in) {
  const int m = in.records.ic(IntSlot::StationCount);
  if (m < 3) {
    ShowMessage(StrFormat("Not enough chordwise stations (%d)", m));
    return false;
  }
  if (static_cast<int>(in.stations.size()) > ManyRibs &&
      !AskOkCancel("Spanwise section spacing is very small. Continue?"))
    return false;
  return true;
}

// Lays a 3D rib flat as the options ask; false when it cannot be.
bool Flatten(RibInput& in, Rib& rib) {
  Records& r = in.records;
  const std::vector<Point3>& pts = rib.points;
  if (r.option(OptionSlot::Projection) && !r.option(OptionSlot::TrueCoords)) {
    const char code = r.option(OptionSlot::SideView) ? '7' : r.option(OptionSlot::TopView) ? '8' : '6';
    Pts3To2(pts, code, rib.flat);
  } else if (r.option(OptionSlot::TrueCoords) || r.option(OptionSlot::NormalCoords)) {
    if (TrueView(pts, in.ribPlane, Vertical(in.wing), rib.flat) == 0) return false;
    std::vector<Point2>& f = rib.flat;
    const std::size_t n = f.size();
    // The chord along x: turned about the leading edge, aft to +x.
    const Point2 le = f[n / 2];
    const Point2 te{(f[0].x + f[n - 1].x) / 2, (f[0].y + f[n - 1].y) / 2};
    const double dx = le.x - te.x, dy = le.y - te.y;
    if (dx != 0.0) RotatePts(f, f, le, std::atan(dy / dx));
    if (n > 1 && f[1].x > f[0].x)
      for (Point2& p : f) p.x = -p.x;
    if (r.option(OptionSlot::NormalCoords)) {
      rib.chord = NormAirfoil(f, static_cast<int>(n / 2 + 1));
      if (rib.chord == 0.0) return false;
      r.c(RibChordSlot) = rib.chord;
    } else if (r.option(OptionSlot::LeadingEdgeOrigin) || r.option(OptionSlot::TrueCoords)) {
      CentreOnLE(f);
    }
  } else {
    return true;
  }
  const double offset = r.c(ConstSlot::SurfaceOffset);
  if (offset != 0.0 && rib.flat.size() > 1) {
    std::vector<Point2> shifted;
    if (OffsetOutline(rib.flat, shifted, -offset) > 0) rib.flat = std::move(shifted);
  }
  if (!rib.flat.empty()) rib.points.clear();
  return !rib.flat.empty();
}

// Builds one rib at its station: 1 made, 0 or -1 RibSecAt could not build
// it, 2 the filed section file is missing (the run stops).
int BuildRib(RibInput& in, double station, Rib& rib, bool& firstRespace) {
  Records& r = in.records;
  const Wing& wing = in.wing;
  const bool vertical = Vertical(wing);
  r.c(vertical ? ConstSlot::QueryBl : ConstSlot::QueryWl) = station;
  RibRequest rq{r.objectFlags, r.outputOptions, r.constants, r.intConstants, in.replaying};
  const bool filed = in.spacingKind == FiledSpacing;
  int maxPoints = BreakPointCount;
  if (filed) {
    const std::string path = FiledSectionPath(in);
    if (path.empty()) {
      std::string name = in.wing.breaks.empty() ? "" : in.wing.breaks[0].sectionFile + ".SD";
      ShowMessage(StrFormat("%s not found", ToUpper(in.dirs.current.sd + name).c_str()));
      return 2;
    }
    maxPoints = CountSdPoints(path);
  }
  // The cut may take a break's or the panel's plane; the request's plane
  // stays for laying the rib flat.
  PlaneSpec cut = in.ribPlane;
  const int got = RibSecAt(wing, rq, station, cut, in.planes, rib.points, maxPoints, filed, in.dirs);
  if (got <= 0) return got;
  rib.points.resize(static_cast<std::size_t>(got));
  std::vector<Point3>& p = rib.points;

  // Point order.
  if (r.option(RibOption::Reverse)) {
    std::reverse(p.begin(), p.end());
  } else if (r.option(OptionSlot::Patch)) {
    if (!vertical && !r.option(OptionSlot::PortOnly) && !r.option(RibOption::Descending))
      std::reverse(p.begin(), p.end());
    else if (vertical && r.option(RibOption::Descending) && p[p.size() / 4].y < 0)
      std::reverse(p.begin(), p.end());
  }

  // Chordwise spacing.
  if (!filed) {
    if (r.option(OptionSlot::MeshDisplay) && firstRespace) r.ic(IntSlot::StationCount) = r.ic(IntSlot::Panels);
    firstRespace = false;
    const int m = r.ic(IntSlot::StationCount);
    if (m != (BreakPointCount + 1) / 2) {
      std::vector<Point3> out;
      if (CosRespace(p, m, out) != 2 * m - 1) {
        ShowMessage("Failed to change abscissa count");
      } else {
        p = std::move(out);
      }
    }
    if (in.spacingKind != 0 || r.c(ConstSlot::Ccc) != 1.0) RibRespace(p, in.spacingKind, r.c(ConstSlot::Ccc));
  }

  // A patch closes its trailing edge.
  if (r.option(OptionSlot::Patch) && p.size() > 1) {
    const Point3 mean{(p.front().x + p.back().x) / 2, (p.front().y + p.back().y) / 2,
                      (p.front().z + p.back().z) / 2};
    p.front() = p.back() = mean;
  }

  if (FlatRibs(r)) return Flatten(in, rib) ? 1 : -1;

  // Half sections of a fin: the surface on the span's side of the cant.
  if (HalfSections(in) && !wing.breaks.empty()) {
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

}  // namespace

std::vector<double> RibOrder(const RibInput& in, bool screenSolid) {
  const Records& r = in.records;
  std::vector<double> s = in.stations;
  if (screenSolid && s.size() >= 2 && s.front() < s.back()) {
    std::vector<Point3> probe{{0, 0, 0}, {0, 1, 0}};
    if (TransformPts(probe, View().viewMatrix) != 0 && probe[1].z < probe[0].z) std::reverse(s.begin(), s.end());
  }
  if (r.option(RibOption::Descending)) std::reverse(s.begin(), s.end());
  if (SingleProfile(r) && s.size() > 1) s.erase(s.begin() + 1, s.end());
  if (r.option(OptionSlot::Skeleton) && s.size() > 2) s.erase(s.begin() + 1, s.end() - 1);
  return s;
}

int PlannedRibPoints(const RibInput& in) {
  const Records& r = in.records;
  int n = 0;
  if (in.spacingKind == FiledSpacing) {
    const std::string path = FiledSectionPath(in);
    if (path.empty()) return 0;
    n = CountSdPoints(path);
  } else {
    const int m = PerSurface(r);
    n = m == (BreakPointCount + 1) / 2 ? BreakPointCount : 2 * m - 1;
  }
  if (FlatRibs(r)) {
    if (r.c(ConstSlot::SurfaceOffset) != 0.0) --n;
  } else if (HalfSections(in)) {
    n = n / 2 + 1;
  }
  return n;
}

RibEnd MakeRibs(RibInput& in, const std::function<bool(Rib&)>& each, bool screenSolid) {
  if (!in.checked && !Accepted(in)) return RibEnd::Refused;
  in.checked = true;
  const std::vector<double> order = RibOrder(in, screenSolid);
  WaitCursor wait;
  BusyScope busy;
  bool firstRespace = true;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (g_abortRequest) return RibEnd::Stopped;
    Rib rib;
    rib.index = static_cast<int>(i);
    rib.station = order[i];
    const int got = BuildRib(in, order[i], rib, firstRespace);
    if (got == 2) return RibEnd::Stopped;
    if (got <= 0) return RibEnd::Failed;
    if (!each(rib)) return RibEnd::Stopped;
    if (PumpMessages() == 0) g_abortRequest = 1;
  }
  return RibEnd::Done;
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

enum class RibForm { Plain, Dxf, DxfMesh, Script, ScriptMesh, Curve, Patch, Eppler, Sd };

RibForm FormOf(const Records& r) {
  const bool mesh = r.option(OptionSlot::PolygonMesh) != 0;
  if (r.option(OptionSlot::Patch)) return RibForm::Patch;
  if (r.option(OptionSlot::Dxf)) return mesh ? RibForm::DxfMesh : RibForm::Dxf;
  if (r.option(OptionSlot::Ibl)) return RibForm::Curve;
  if (r.option(OptionSlot::Script)) return mesh ? RibForm::ScriptMesh : RibForm::Script;
  if (r.option(OptionSlot::NormalCoords) && !r.option(OptionSlot::Plain))
    return r.option(RibOption::Eppler) ? RibForm::Eppler : RibForm::Sd;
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
    default:
      return SaveForm::Plain;
  }
}

// Writes one rib into the open file in its form.
class RibWriter {
 public:
  RibWriter(RibForm form, std::FILE* f, const Records& r, std::string patchName, int ribs, int points,
            bool continuation)
      : form_(form), f_(f), r_(r), patchName_(std::move(patchName)), ribs_(ribs), points_(points),
        continuation_(continuation) {}

  void Head() {
    switch (form_) {
      case RibForm::Patch:
        PutPatch1(f_, 0, 1, 1, 0, patchName_, g_patchForm);
        break;
      case RibForm::Dxf:
        if (!continuation_) DxfBegin(f_);
        break;
      case RibForm::DxfMesh:
        if (!continuation_) DxfBegin(f_);
        DxfPolyline(f_, continuation_);
        continuation_ = false;
        DxfPolyFlags(kDxfMesh, ribs_, points_, f_);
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
    const int n = rib.Count();
    const bool last = rib.index == ribs_ - 1;
    const int w = r_.fieldWidth, d = r_.precision;
    switch (form_) {
      case RibForm::Plain:
        Points(rib);
        std::fputs("\n", f_);
        break;
      case RibForm::Script:
        std::fputs(rib.IsFlat() ? "PLINE\n" : "3DPOLY\n", f_);
        Points(rib);
        std::fputs("\n", f_);
        break;
      case RibForm::ScriptMesh:
        Points(rib);
        break;
      case RibForm::Dxf: {
        DxfPolyline(f_, continuation_);
        continuation_ = false;
        const int kind = rib.IsFlat() ? kDxf2dPolyline : kDxf3dPolyline;
        DxfPolyFlags(kind, 0, 0, f_);
        Vertices(rib, kind, true);
        DxfSeqend(f_);
        break;
      }
      case RibForm::DxfMesh:
        Vertices(rib, kDxfMesh, false);
        break;
      case RibForm::Curve:
        WriteBeginSection(rib.index + 1, f_);
        if (rib.IsFlat()) {
          std::vector<Point3> lifted;
          for (const Point2& p : rib.flat) lifted.push_back({p.x, p.y, 0});
          WriteBeginCurve(1, f_);
          WriteCurvePts(lifted.data(), n, d, f_);
        } else {
          std::vector<Point3> p = rib.points;
          if (!r_.option(RibOption::Reverse)) std::reverse(p.begin(), p.end());
          if (!p.empty() && (p.front().x != p.back().x || p.front().y != p.back().y || p.front().z != p.back().z))
            p.push_back(p.front());
          const std::size_t half = p.size() / 2;
          WriteBeginCurve(1, f_);
          WriteCurvePts(p.data() + half, static_cast<int>(p.size() - half), d, f_);
          WriteBeginCurve(2, f_);
          WriteCurvePts(p.data(), static_cast<int>(half + 1), d, f_);
        }
        break;
      case RibForm::Patch: {
        const int form = g_patchForm;
        if (r_.option(OptionSlot::Skeleton) && last && form == PatchForms::Namelist)
          std::fprintf(f_,
                       " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n"
                       "  TNODS=3, TNPS=%d, TINTS=%d, &END\n",
                       rib.index, 0);
        else if (r_.option(OptionSlot::Skeleton) && last)
          std::fprintf(f_, "%10.4f%10.4f%10.4f%10.4f%10.4f%10.4f%5d%5d%5d%5d\n", 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 4, 3,
                       rib.index, 0);
        else
          PutSect1(f_, last ? 3 : 0, 0, 0, form);
        std::vector<Point3> p = rib.points;
        if (rib.IsFlat())
          for (const Point2& q : rib.flat) p.push_back({q.x, q.y, 0});
        const int count = static_cast<int>(p.size());
        if (rib.IsFlat() || r_.option(OptionSlot::StarboardOnly)) {
          PutPointRows(f_, p.data(), nullptr, count, w, d, form);
        } else {
          const int half = count / 2;
          PutPointRows(f_, p.data(), nullptr, half + 1, w, d, form);
          PutBpnode(f_, 1, 0, form);
          PutPointRows(f_, p.data() + half, nullptr, count - half, w, d, form);
        }
        PutBpnode(f_, 3, 0, form);
        break;
      }
      case RibForm::Eppler:
        if (rib.IsFlat()) WriteAfBlocks(f_, rib.flat);
        break;
      case RibForm::Sd:
        break;
    }
  }

  // The format's tail.
  void Tail() {
    if (form_ == RibForm::Patch && g_patchForm != PatchForms::FixedColumn) std::fputs("\n", f_);
    if (form_ == RibForm::DxfMesh) DxfSeqend(f_);
    if (form_ == RibForm::Dxf || form_ == RibForm::DxfMesh) DxfEnd(f_);
  }

 private:
  // Rows (plain, script) by the section writer: a flat rib closed.
  void Points(const Rib& rib) {
    WriteSectionPoints(rib.IsFlat() ? nullptr : rib.points.data(), rib.IsFlat() ? rib.flat.data() : nullptr,
                       rib.Count(), r_.outputOptions, r_.fieldWidth, r_.precision, f_);
  }
  // DXF vertices; a flat rib lies in z = 0 and, closed, repeats its first.
  void Vertices(const Rib& rib, int kind, bool close) {
    if (!rib.IsFlat()) {
      for (const Point3& p : rib.points) DxfVertex(p, kind, r_.precision, f_);
      return;
    }
    for (const Point2& p : rib.flat) DxfVertex({p.x, p.y, 0}, kind, r_.precision, f_);
    if (close && !rib.flat.empty()) DxfVertex({rib.flat[0].x, rib.flat[0].y, 0}, kind, r_.precision, f_);
  }

  RibForm form_;
  std::FILE* f_;
  const Records& r_;
  std::string patchName_;
  int ribs_, points_;
  bool continuation_;
};

bool MeshForm(RibForm form) { return form == RibForm::DxfMesh || form == RibForm::ScriptMesh; }

}  // namespace

RibEnd WriteRibFile(RibInput& in, const SaveTarget& target, std::string& path) {
  Records& r = in.records;
  const RibForm form = FormOf(r);
  if (form == RibForm::Patch && HasCurvedPanel(in.wing)) r.option(OptionSlot::Skeleton) = 0;
  if (!in.checked && !Accepted(in)) return RibEnd::Refused;
  in.checked = true;

  // The counts of what is written, before the first rib.
  const int ribs = static_cast<int>(RibOrder(in, false).size());
  const int points = PlannedRibPoints(in);
  if (form == RibForm::DxfMesh && (ribs > MaxMeshRibs || points > MaxMeshPoints)) {
    ShowMessage(StrFormat("DXF mesh too large (%d ribs of %d points)", ribs, points));
    return RibEnd::Refused;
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
    path = in.dirs.current.sd + fs::NamePart(SaveOutputPath(r, target, request));
    Rib made;
    const RibEnd end = MakeRibs(in, [&](Rib& rib) {
      made = rib;
      return false;
    });
    if (end == RibEnd::Failed || end == RibEnd::Refused || !made.IsFlat()) return end;
    int index = 0;
    const double tc = MaxThickness(made.flat, index);
    if (WriteSd(path, made.flat, made.chord, 0.0, tc) == 0) {
      ShowMessage("Failed to open file");
      return RibEnd::Refused;
    }
    return RibEnd::Done;
  }

  request.append = true;
  SaveFile out = OpenSaveOutput(r, target, request);
  path = out.path;
  if (!out.file) {
    ShowMessage("Failed to open file");
    return RibEnd::Refused;
  }
  std::FILE* f = out.file.get();
  RibWriter writer(form, f, r, target.label, ribs, points, out.append && request.form == SaveForm::Dxf);
  writer.Head();
  bool wrongCount = false;
  RibEnd end = MakeRibs(in, [&](Rib& rib) {
    const bool rowsMustMatch = MeshForm(form) || form == RibForm::Patch;
    if (rowsMustMatch && rib.Count() != points) {
      ShowMessage("Failed to change abscissa count");
      wrongCount = true;
      return false;
    }
    writer.Write(rib);
    return true;
  });
  if (wrongCount) end = RibEnd::Failed;
  if (end == RibEnd::Failed && !out.append) {
    // A file cut short of its tail is no use to other programs: it does
    // not take the place of an existing file.
    out.Discard();
    ShowMessage(StrFormat("%s removed", path.c_str()));
    return end;
  }
  if (end != RibEnd::Refused) writer.Tail();
  const bool written = std::ferror(f) == 0;
  std::fclose(out.file.release());
  if (end == RibEnd::Failed) ShowMessage(StrFormat("%s finished", path.c_str()));
  if (!written) ShowMessage("Failed to open file");
  return end;
}

}  // namespace vx
