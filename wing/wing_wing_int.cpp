#include "wing/wing_wing_int.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "formats/break_sections.h"
#include "formats/wi_file.h"
#include "geometry/cosspace.h"
#include "geometry/nodes.h"
#include "geometry/plane.h"
#include "model/filenames.h"
#include "platform/number_text.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wingshape/wingcut.h"

namespace vx {
namespace {

using Options = std::array<int, OutputOptionsSize>;

enum Surface { First, Second };

void Choose(Options& o, Surface s) {
  o[OptionSlot::StarboardOnly] = o[OptionSlot::PortOnly] = 0;
  o[OptionSlot::FirstSurface] = o[OptionSlot::SecondSurface] = 0;
  o[s == First ? OptionSlot::FirstSurface : OptionSlot::SecondSurface] = 1;
}

// Outside the elbow mode: the radios' flags turned into the surface of the
// current wing. Along BL the first radio ([21], "Upper") is the first
// surface; on a fin [20] and [21] stay as they are ("Port", [21], is the
// second surface).
void SettleSurface(Options& o, int spanAxis) {
  int& s20 = o[OptionSlot::StarboardOnly];
  int& s21 = o[OptionSlot::PortOnly];
  int& s66 = o[OptionSlot::FirstSurface];
  int& s67 = o[OptionSlot::SecondSurface];
  if (spanAxis == 0) {
    if (s20) s20 = 0, s67 = 1;
    else if (s21) s21 = 0, s66 = 1;
  } else {
    if (s66) s66 = 0, s21 = 1;
    else if (s67) s67 = 0, s20 = 1;
  }
}

// The elbow mode's surfaces of the first and the second half of the second
// wing's section, from where its breaks lie against the current wing's.
std::array<Surface, 2> ElbowSurfaces(const Wing& current, const Wing& second) {
  const Point3& A = current.breaks.front().axis;
  const Point3& B = second.breaks.back().axis;
  const double d1 = Dist3(second.breaks.front().axis, A);
  const double d2 = Dist3(second.breaks.front().axis, current.breaks.back().axis);
  bool firstThenSecond;
  if (current.spanAxis != 0)
    firstThenSecond = (d2 > d1) == (B.y >= A.y);
  else
    firstThenSecond = (d2 > d1) != (B.z > A.z);
  if (firstThenSecond) return {First, Second};
  return {Second, First};
}

// The section points of a break with n points per surface: the break's
// own 59 for n = 30, else its points respaced at n cosine stations between
// its leading and trailing edges.
bool PanelSection(const WingBreak& brk, int n, std::vector<Point3>& out) {
  const std::span<const Point3> own(brk.points);
  if (n == 30) {
    out.assign(own.begin(), own.end());
    return true;
  }
  std::vector<double> x = CosSpace(n);
  for (double& v : x) v = brk.leadingEdge.x + v * (brk.trailingEdge.x - brk.leadingEdge.x);
  return Newabsc3(own, x, out) > 0;
}

}  // namespace

int CountWingBreaks(const std::string& name, const DirSettings& dirs) {
  if (name.empty()) return 0;
  std::string path = SetExt(name, "WI");
  if (!HasPath(path)) PrependDir(path, dirs.current.wi);
  fs::File f = fs::Open(path, "r");
  if (!f) return 0;
  int colons = 0;
  for (int ch; (ch = std::fgetc(f.get())) != EOF;) {
    if (ch != ':' || ++colons < 2) continue;
    char text[64] = {};
    if (!std::fgets(text, sizeof text, f.get())) return 0;
    // The count read whole: "3x", "1e1" or "2,5" are no count.
    std::string_view count(text);
    count = count.substr(0, count.find_first_of("\r\n"));
    int n = 0;
    return ReadWhole(TrimNumberText(count), n, 1, 99999) == NumberFault::None ? n : 0;
  }
  return 0;
}

WingWingStatus WingWingInt(const Wing& current, const WingWingRequest& request, const Records& r,
                           const DirSettings& dirs, const WingPrompts& prompts, std::vector<Point3>& curve) {
  curve.clear();
  Wing second;
  MissingSections missing;
  if (request.secondWing.empty() ||
      ReadWi(SetExt(request.secondWing, "WI"), second, dirs, SectionStations(), missing) <= 0 ||
      second.breakCount() < 2) {
    prompts.show("Could not get second wing data");
    return WingWingStatus::NoSecondWing;
  }
  const int panels = second.breakCount() - 1;
  if (request.panel < 1 || request.panel > panels) {
    prompts.show(StrFormat("Panel # on second wing must be 1 to %d", panels));
    return WingWingStatus::BadPanel;
  }

  Options options = r.outputOptions;
  const bool elbow = options[ElbowOption] != 0;
  if (!elbow) SettleSurface(options, current.spanAxis);
  const std::array<Surface, 2> halves = elbow ? ElbowSurfaces(current, second) : std::array<Surface, 2>{};

  const int n = r.ic(IntSlot::StationCount);
  if (n < 2) {
    prompts.show("Failed in Newabsc(): at least 3 abscissas needed");
    return WingWingStatus::Failed;
  }
  std::vector<Point3> a, b;
  if (!PanelSection(second.breaks[static_cast<size_t>(request.panel - 1)], n, a) ||
      !PanelSection(second.breaks[static_cast<size_t>(request.panel)], n, b))
    return WingWingStatus::Failed;
  const size_t N = std::min(a.size(), b.size());
  const bool aboutYNotGiven = second.spanAxis != 0;
  for (size_t i = 0; i < N; ++i) {
    if (elbow) Choose(options, halves[i <= N / 2 ? 0 : 1]);
    Point3 hit;
    if (LineWingInt(a[i], b[i], aboutYNotGiven, current, options, hit, dirs, prompts) == 1) curve.push_back(hit);
  }
  return WingWingStatus::Done;
}

bool FirstSurfaceToPort(const Wing& fin) {
  if (fin.breaks.empty()) return false;
  const auto& pts = fin.breaks.front().points;
  const size_t half = pts.size() / 2;
  double first = 0, second = 0;
  for (size_t i = 0; i < half; ++i) {
    first += pts[i].y;
    second += pts[pts.size() - 1 - i].y;
  }
  return first < second;
}

}  // namespace vx
