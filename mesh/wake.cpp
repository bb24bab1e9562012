#include "mesh/wake.h"

#include <algorithm>
#include <cmath>

#include "display/draw.h"
#include "display/view.h"
#include "formats/limits.h"
#include "formats/point_rows.h"
#include "formats/sense.h"
#include "geometry/count_limit.h"
#include "geometry/conic.h"
#include "geometry/plane.h"
#include "geometry/spacing.h"
#include "geometry/transform.h"
#include "model/filenames.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

int ReadWsl(const std::string& path, std::vector<Point3>& points) {
  points.clear();
  const std::string shown = fs::ShownName(path);
  fs::File f = fs::Open(path, "r");
  if (!f) {
    AskOkCancel(StrFormat("%s not found", shown.c_str()));
    return 0;
  }
  // One point a line: never more points than lines, and never more than
  // the limit (one past it is read to tell a file over it).
  const int lines = CountLines(f.get());
  const int capacity = static_cast<int>(std::min<long>(lines, MaxWslPoints + 1));
  int row = 0;
  std::string text;
  const int n = ReadPointValues(f.get(), 3, capacity, points, row, text);
  if (n < 0) {
    // A word read as a label would shift every later coordinate.
    if (text.empty())
      ShowMessage(StrFormat("%s is defective: point %d holds fewer than 3 numbers", shown.c_str(), row));
    else
      ShowMessage(StrFormat("%s is defective: point %d (%s) is not a number", shown.c_str(), row,
                            QuotedToken(text).c_str()));
    points.clear();
    return 0;
  }
  if (n > MaxWslPoints) {
    ShowMessage(TooLargeMessage(path, StrFormat("more than %ld points", MaxWslPoints)));
    points.clear();
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    const Point3& p = points[static_cast<size_t>(i)];
    if (!WithinDataLimit(p.x) || !WithinDataLimit(p.y) || !WithinDataLimit(p.z)) {
      ShowMessage(StrFormat("%s is defective: point %d (%g, %g, %g) is not a number within +/-%g", shown.c_str(),
                            i + 1, p.x, p.y, p.z, MaxDataValue));
      points.clear();
      return 0;
    }
  }
  if (n < 5) {
    AskOkCancel(StrFormat("Not enough points in %s", shown.c_str()));
    points.clear();
    return 0;
  }
  return n;
}

double PlanDirAngle(double dx, double dy) {
  const double pi = std::acos(-1.0);
  if (dx == 0 && dy == 0) return 0;
  if (dx == 0) return dy <= 0 ? 4.71238898038469 : pi / 2;
  if (dy == 0) return dx <= 0 ? pi : 0;
  double a = std::atan(dy / dx);
  if (dx < 0) a += pi;
  else if (dy < 0) a += 2 * pi;
  return a;
}

namespace {

// Degrees per radian of the angles typed in the dialog.
constexpr double kDegrees = 57.29577951308;
// A trailing direction whose tangent is below this trails straight: its
// corner would lie at infinity.
constexpr double kFlatTangent = 1e-9;
// Rows placed along one point's trailing line between two pumps.
constexpr int RowsPerPump = 256;

// Turns the points in plan view about the origin by -a.
void Turn(std::vector<Point3>& points, double a) {
  const double c = std::cos(a), s = std::sin(a);
  for (Point3& p : points) {
    const double x = p.x * c + p.y * s, y = p.y * c - p.x * s;
    p.x = x, p.y = y;
  }
}

// The point at arc length `at` along the polyline (its end beyond it).
Point2 AtLength(const std::vector<Point2>& line, const std::vector<double>& lengths, double at) {
  for (size_t k = 1; k < line.size(); ++k) {
    if (lengths[k] >= at) {
      const double span = lengths[k] - lengths[k - 1];
      const double t = span > 0 ? (at - lengths[k - 1]) / span : 1.0;
      return {line[k - 1].x + t * (line[k].x - line[k - 1].x), line[k - 1].y + t * (line[k].y - line[k - 1].y)};
    }
  }
  return line.back();
}

}  // namespace

int WakeMesh(const std::vector<Point3>& read, const WakeSetup& setup, std::vector<std::vector<Point3>>& rows,
             const std::function<bool(const std::string&)>& ask) {
  rows.clear();
  const int n = static_cast<int>(read.size());
  if (n < 3) {
    ShowMessage("More separation line points needed");
    return 0;
  }
  if (!(std::fabs(setup.downwash) < 90)) {
    ShowMessage("Invalid downwash angle");
    return 0;
  }
  const double A = setup.aftFs;
  const int R = std::max(setup.rows, 2);
  const size_t nn = static_cast<size_t>(n), last = nn - 1;
  // The grid holds a point for every row at every point of the line:
  // refused with the limit before it is made.
  if (const double points = static_cast<double>(R) * static_cast<double>(nn); TooMany(points, MaxMadeMeshPoints)) {
    ShowMessage(TooManyMessage("wake points", points, MaxMadeMeshPoints));
    return 0;
  }

  // Built with BL rising from P[0] to P[n-1] (falling on the port side).
  std::vector<Point3> P = read;
  const bool reversed = setup.port ? P.front().y < P.back().y : P.front().y > P.back().y;
  if (reversed) std::reverse(P.begin(), P.end());

  const double lo = std::min(P.front().y, P.back().y), hi = std::max(P.front().y, P.back().y);
  for (const Point3& p : P)
    if (p.y < lo || p.y > hi) {
      ShowMessage(setup.file.empty() ? StrFormat("Invalid WSL point: %.4f", p.y)
                                     : StrFormat("Invalid WSL point: %.4f in %s", p.y, fs::ShownName(setup.file).c_str()));
      return 0;
    }
  for (const Point3& p : P)
    if (p.x > A) {
      ShowMessage("Invalid wake trailing edge");
      return 0;
    }

  const double yaw = setup.yaw / kDegrees;
  if (setup.yaw != 0) Turn(P, -yaw);

  bool monotonic = true;
  for (size_t i = 1; i < nn && monotonic; ++i)
    monotonic = setup.port ? P[i].y < P[i - 1].y : P[i].y > P[i - 1].y;
  if (monotonic && !ask("No wake intrusion. Continue?")) return 0;

  // The chord fractions of the points along the line.
  std::vector<double> s(nn, 0.0);
  for (size_t i = 1; i < nn; ++i) s[i] = s[i - 1] + Dist3(P[i - 1], P[i]);
  const double total = s[last];
  for (double& v : s) v = total > 0 ? v / total : 0.0;
  s[last] = 1;

  const double tanD = std::tan(setup.downwash / kDegrees);
  const double bl0 = P.front().y, bl1 = P.back().y;
  std::vector<std::vector<Point3>> grid(static_cast<size_t>(R), std::vector<Point3>(nn));
  std::vector<Point3>& aft = grid.back();
  for (size_t i = 0; i < nn; ++i)
    aft[i] = {A, bl0 + std::pow(s[i], setup.squeeze) * (bl1 - bl0), P[i].z - tanD * (A - P[i].x)};
  aft.front().y = bl0;
  aft.back().y = bl1;

  // The rows' fractions of the way aft, dense at the separation line.
  std::vector<double> f(static_cast<size_t>(R), 0.0);
  f[1] = 1;
  if (!BunchSpacing(f, 1, setup.ccc)) {
    f[0] = 0, f[1] = 1;
    EqualSteps(f);
  }
  f.front() = 0, f.back() = 1;

  grid.front() = P;
  // The end columns run straight aft from P[0] and P[n-1].
  for (int k = 1; k < R - 1; ++k)
    for (const size_t i : {size_t{0}, last}) {
      const double fs = P[i].x + f[static_cast<size_t>(k)] * (A - P[i].x);
      grid[static_cast<size_t>(k)][i] = {fs, P[i].y, P[i].z - tanD * (fs - P[i].x)};
    }

  // The plan-view directions of the line and its turning point m, where
  // the direction turns most the negative way; a line that never turns so
  // turns at its last point.
  std::vector<double> theta(nn, 0.0);
  for (size_t i = 0; i + 1 < nn; ++i) theta[i] = PlanDirAngle(P[i + 1].x - P[i].x, P[i + 1].y - P[i].y);
  theta[last] = theta[last - 1];
  size_t m = last;
  double most = 0;
  for (size_t i = 1; i < nn; ++i)
    if (theta[i] - theta[i - 1] < most) {
      most = theta[i] - theta[i - 1];
      m = i;
    }
  const double pi = std::acos(-1.0);
  const double beta = NormAngle((theta[m - 1] + theta[m] - pi) / 2);
  // Points beyond m trail towards B, where the bisector from P[m] meets the
  // last row's BL; a bisector along FS never meets it, and they trail along
  // it.
  const bool flatBeta = std::fabs(std::tan(beta)) < kFlatTangent;
  const Point2 B{flatBeta ? 0.0 : P[m].x + (aft.back().y - P[m].y) / std::tan(beta), P[last].y};

  // Each point's trailing line pumps messages, and so does every
  // RowsPerPump-th row along it: Esc, or the application quitting, stops
  // the mesh with nothing made.
  BusyScope busy;
  std::vector<Point2> curve;
  std::vector<double> lengths;
  for (size_t i = 1; i + 1 < nn; ++i) {
    if (StopRequested()) return 0;
    const double phi = i <= m || flatBeta ? beta : PlanDirAngle(B.x - P[i].x, B.y - P[i].y);
    const Point2 fore{P[i].x, P[i].y}, end{A, aft[i].y};
    const double tanPhi = std::tan(phi);
    // A point trailing along FS, or with no BL to cover, trails straight:
    // its corner would lie at infinity or be undefined.
    Segment seg = std::fabs(tanPhi) < kFlatTangent || end.y == fore.y
                      ? StraightSegment(fore, end)
                      : ConicSegment(fore, {fore.x + std::fabs((end.y - fore.y) / tanPhi), end.y}, end, 0.707);
    const double room = std::floor((A - P[i].x) * 1.1 / setup.increment);
    const int max = room > 2 ? static_cast<int>(std::min(room, 1e6)) : 2;
    if (SampleSeg(seg, curve, max, setup.increment) < 2) curve = {fore, end};
    lengths.assign(curve.size(), 0.0);
    for (size_t k = 1; k < curve.size(); ++k) lengths[k] = lengths[k - 1] + Dist2(curve[k - 1], curve[k]);
    for (int k = 1; k < R - 1; ++k) {
      if (k % RowsPerPump == 0 && StopRequested()) return 0;
      const Point2 q = AtLength(curve, lengths, f[static_cast<size_t>(k)] * lengths.back());
      grid[static_cast<size_t>(k)][i] = {q.x, q.y, P[i].z - tanD * (q.x - P[i].x)};
    }
  }

  for (std::vector<Point3>& row : grid) {
    if (setup.yaw != 0) Turn(row, yaw);
    if (reversed) std::reverse(row.begin(), row.end());
  }
  // Row 0 is the line as read, not its turned-back image.
  grid.front() = read;
  rows = std::move(grid);
  return 1;
}

void DrawWake(std::vector<std::vector<Point3>> rows, int printerPage) {
  DisplayDC display(printerPage);
  if (display.Get() == nullptr || rows.empty()) return;
  DeviceContext& dc = *display.Get();
  // Every row pumps messages; Esc stops the drawing before the next one.
  BusyScope busy;
  for (std::vector<Point3>& row : rows) {
    if (StopRequested()) return;
    TransformPts(row, View().viewMatrix);
    ShowLine3(dc, row, 6, PenSolid, 0, 0);
  }
  for (size_t k = 1; k < rows.size(); ++k) {
    if (StopRequested()) return;
    for (size_t i = 0; i < rows[k].size() && i < rows[k - 1].size(); ++i) {
      const Point3 link[2] = {rows[k - 1][i], rows[k][i]};
      ShowLine3(dc, link, 6, PenSolid, 0, 0);
    }
  }
  ShowLine3(dc, rows.front(), 12, PenSolid, 0, 0);
}

bool WriteWakeFile(const std::string& path, const std::vector<std::vector<Point3>>& rows, int form,
                   RowFormat format) {
  fs::ReplacingFile f(path);
  if (!f.IsOpen()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path));
    return false;
  }
  // Every row pumps messages: a stopped file is not put in place, and the
  // stop is said once.
  BusyScope busy;
  for (size_t k = 1; k < rows.size(); ++k) {
    if (StopRequested()) {
      f.Discard();
      SayUserAbort();
      return false;
    }
    PutSect1(f.Get(), k + 1 == rows.size() ? 5 : 0, 0, 0, form);
    PutPointRows(f.Get(), rows[k].data(), nullptr, static_cast<int>(rows[k].size()), format.width, format.decimals,
                 form);
    PutBpnode(f.Get(), 3, 0, form);
  }
  if (form != PatchForms::FixedColumn) std::fputs("\n", f.Get());
  // The wake takes the place of an older file only once complete.
  return CommitReplacing(f, path) == 1;
}

}  // namespace vx
