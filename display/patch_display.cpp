#include "display/patch_display.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "display/draw.h"
#include "geometry/transform.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace vx {

namespace {

IPoint ToPlot(const Point3& p) { return {WorldToPlotX(p.x), WorldToPlotY(p.y)}; }

// Puts the pen in force back when the drawing ends, however it ends.
class KeepPen {
 public:
  explicit KeepPen(DeviceContext& dc) : dc_(dc), pen_(dc.CurrentPen()) {}
  ~KeepPen() { dc_.SelectPen(pen_); }
  KeepPen(const KeepPen&) = delete;
  KeepPen& operator=(const KeepPen&) = delete;

 private:
  DeviceContext& dc_;
  Pen pen_;
};

// Filled panels painted between two pumps.
constexpr size_t kQuadsPerPump = 1024;

Pen SolidPen(int colour) { return Pen{LineColorOf(colour), PenStyle::Solid, 1}; }

void TurnPatch(Patch& patch) {
  const ViewMatrix& m = View().viewMatrix;
  for (PatchSection& s : patch.sections) TransformPts(s.points, m);
}

// The points two neighbouring sections have in common. All sections of a
// patch are equally long; a file that broke that rule is drawn as far as
// both sections reach rather than read past the shorter one.
size_t CommonPoints(const PatchSection& a, const PatchSection& b) {
  return std::min(a.points.size(), b.points.size());
}

void DrawWireGrid(DeviceContext& dc, std::span<Patch> patches, int colour1, int colour2, int turn) {
  dc.SelectPen(SolidPen(colour1));
  for (Patch& patch : patches) {
    if (turn) TurnPatch(patch);
    for (const PatchSection& s : patch.sections) {
      if (StopRequested()) return;
      if (s.points.empty()) continue;
      std::vector<IPoint> line;
      line.reserve(s.points.size());
      for (const Point3& p : s.points) line.push_back(ToPlot(p));
      dc.Polyline(line);
    }
    dc.SelectPen(SolidPen(colour2));
    for (size_t j = 0; j + 1 < patch.sections.size(); ++j) {
      if (StopRequested()) return;
      const PatchSection& a = patch.sections[j];
      const PatchSection& b = patch.sections[j + 1];
      for (size_t i = 0; i < CommonPoints(a, b); ++i) {
        const IPoint from = ToPlot(a.points[i]);
        const IPoint to = ToPlot(b.points[i]);
        dc.MoveTo(from.x, from.y);
        dc.LineTo(to.x, to.y);
      }
    }
    dc.SelectPen(SolidPen(colour1));
  }
}

using Quad = std::array<Point3, 4>;

// Every quadrilateral of every patch in patch, section, point order, with
// its depth key.
void CollectQuads(std::span<const Patch> patches, std::vector<Quad>& quads, std::vector<PatchDepth>& keys) {
  size_t count = 0;
  for (const Patch& patch : patches)
    for (size_t j = 0; j + 1 < patch.sections.size(); ++j) {
      const size_t n = CommonPoints(patch.sections[j], patch.sections[j + 1]);
      if (n > 1) count += n - 1;
    }
  quads.reserve(count);
  keys.reserve(count);
  for (const Patch& patch : patches)
    for (size_t j = 0; j + 1 < patch.sections.size(); ++j) {
      const std::vector<Point3>& a = patch.sections[j].points;
      const std::vector<Point3>& b = patch.sections[j + 1].points;
      const size_t n = CommonPoints(patch.sections[j], patch.sections[j + 1]);
      for (size_t i = 0; i + 1 < n; ++i) {
        const Quad q{a[i], a[i + 1], b[i + 1], b[i]};
        double depth = 0.25 * (q[0].z + q[1].z + q[2].z + q[3].z);
        // A corner at infinity gives no depth; such panels go first, so that
        // the sort keeps a consistent order.
        if (std::isnan(depth)) depth = -std::numeric_limits<double>::infinity();
        keys.push_back({depth, static_cast<int>(quads.size())});
        quads.push_back(q);
      }
    }
}

void DrawFilled(DeviceContext& dc, std::span<Patch> patches, int colour1, int turn) {
  if (turn)
    for (Patch& patch : patches) TurnPatch(patch);
  std::vector<Quad> quads;
  std::vector<PatchDepth> keys;
  try {
    CollectQuads(patches, quads, keys);
  } catch (const std::bad_alloc&) {
    ShowMessage("Insufficient memory in ShowPatches()");
    return;
  }
  // Shallowest first, so that the deeper panels painted later cover them.
  // Equal depths keep their running order, which makes the picture the
  // same on every run.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const PatchDepth& a, const PatchDepth& b) { return ComparePatchDepth(b, a) > 0; });
  dc.SelectPen(SolidPen(colour1));
  std::vector<IPoint> polygon(5);
  size_t painted = 0;
  for (const PatchDepth& key : keys) {
    if (painted++ % kQuadsPerPump == 0 && StopRequested()) return;
    const Quad& q = quads[static_cast<size_t>(key.index)];
    for (size_t c = 0; c < 4; ++c) polygon[c] = ToPlot(q[c]);
    polygon[4] = polygon[0];
    dc.Polygon(polygon);
  }
}

}  // namespace

int ComparePatchDepth(const PatchDepth& a, const PatchDepth& b) { return a.depth > b.depth ? 1 : -1; }

void DrawPatches(DeviceContext& dc, std::span<Patch> patches, int colour1, int colour2, int turn, int filled) {
  KeepPen keep(dc);
  // The sections (the filled panels, a block at a time) pump messages: Esc,
  // or the application quitting, stops the drawing.
  BusyScope busy;
  if (filled) DrawFilled(dc, patches, colour1, turn);
  else DrawWireGrid(dc, patches, colour1, colour2, turn);
}

void ShowPatches(std::span<Patch> patches, int colour1, int colour2, int turn, int printer, int filled) {
  DisplayDC display(printer);
  DeviceContext* dc = display.Get();
  if (dc == nullptr) return;
  if (printer) SetupPageDC(*dc);
  DrawPatches(*dc, patches, colour1, colour2, turn, filled);
}

int PatchExtents(std::span<const Patch> patches, ViewBox& box) {
  bool any = false;
  ViewBox b{};
  std::vector<Point3> turned;
  for (const Patch& patch : patches)
    for (const PatchSection& s : patch.sections) {
      turned = s.points;
      TransformPts(turned, View().viewMatrix);
      for (const Point3& p : turned) {
        if (!any) {
          b = {p.y, p.y, p.x, p.x};
          any = true;
          continue;
        }
        b[0] = std::max(b[0], p.y);
        b[1] = std::min(b[1], p.y);
        b[2] = std::min(b[2], p.x);
        b[3] = std::max(b[3], p.x);
      }
    }
  if (!any) return 0;
  box = b;
  return 1;
}

void FitViewToPatches(std::span<const Patch> patches) {
  ViewState& view = View();
  if (!RefitDue()) return;
  ViewBox box{};
  if (!PatchExtents(patches, box)) return;
  SetViewArea(box, 1.05, 0);
  view.viewCode = Views::Free;
  SetFitKind(4);
  view.refitNeeded = 0;
}

std::string PatchFileName(const std::string& name) {
  const std::string dir = fs::DirPart(name);
  std::string file = name.substr(dir.size());
  const size_t dot = file.rfind('.');
  if (dot != std::string::npos) file.resize(dot);
  return dir + file + ".PCH";
}

int ShowPatchFile(const std::string& name, int printer) {
  std::vector<Patch> patches;
  const int n = ReadPatchFile(PatchFileName(name), patches);
  if (n <= 0) return 0;
  FitViewToPatches(patches);
  ShowPatches(patches, PatchFileColor, PatchFileColor, 1, printer, 1);
  return n;
}

}  // namespace vx
