/*
 * Takes a wing break from the name of its section file to 59 points in space. BreakSection finds
 * the file, or a substitute, checks the section and brings it to 59 points with Reabsc, then hands
 * it to mkbrkpts through the break's own point array. mkbrkpts places the section and respaces it
 * in x between its leading edge, which le_pt finds when there is incidence, and its trailing edge.
 * CosRespaceSection is a separate respacing for sections already in space, split at their middle
 * index.
 */
#include "formats/break_sections.h"

#include <algorithm>
#include <cstdio>

#include "geometry/cosspace.h"
#include "geometry/curves.h"
#include "geometry/seclist.h"
#include "geometry/nodes.h"
#include "formats/limits.h"
#include "formats/sd_file.h"
#include "formats/sense.h"
#include "formats/text_lines.h"
#include "geometry/airfoil.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

bool MissingSections::Contains(const std::string& name) const {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return EqualNoCase(n, name); });
}

void MissingSections::Add(const std::string& name) {
  // Past Max names nothing is recorded, so a further missing section is reported each time it is
  // met.
  if (static_cast<int>(names.size()) < Max) names.push_back(name);
}

// 30 stations on each surface with the leading edge shared make 2 * 30 - 1 = 59 points, the count
// mkbrkpts insists on.
std::vector<double> SectionStations() { return CosSpace(30); }

namespace {

// The section's base name with the extension SD, in a directory.
std::string SectionPath(const std::string& dir, const std::string& sectionFile) {
  std::string base = sectionFile.substr(0, sectionFile.find('.'));
  return fs::UpperName(dir + base.substr(0, SectionNameLength) + ".SD");
}

// The file to read for a break; "" after "Can't open %s".
std::string LocateSection(const WingBreak& brk, const DirSettings& dirs,
                          MissingSections& missing) {
  std::string path = FindSectionFile(brk.sectionFile, dirs);
  if (!path.empty()) return path;
  const std::string missingName = fs::NamePart(SectionPath("", brk.sectionFile));
  const std::string substitute = fs::Resolve(dirs.permanent.sd + SubstituteSection);
  if (substitute.empty()) {
    ShowMessage("Can't open " + missingName);
    return {};
  }
  // Only the message depends on the list; the substitute is returned each time.
  if (!missing.Contains(missingName)) {
    ShowMessage(missingName + " not found.\nN0012 substituted for display purposes only.");
    missing.Add(missingName);
  }
  return substitute;
}

}  // namespace

int BreakSection(WingBreak& brk, const DirSettings& dirs, std::span<const double> stations,
                 MissingSections& missing) {
  const std::string path = LocateSection(brk, dirs, missing);
  if (path.empty()) return 0;
  // Counted before reading, so that a section with too many points is refused with a message of
  // its own.
  const int count = CountSdPoints(path);
  if (count > MaxSectionPoints) {
    ShowMessage(TooLargeMessage(
        path, StrFormat("too many section points (%d; at most %d)", count, MaxSectionPoints)));
    return 0;
  }
  std::vector<Point2> section;
  int read = ReadSd(path, section, nullptr, nullptr, nullptr, count);
  // Every section, whatever its count, must hold finite values and the
  // profile a wing needs (the 59-point ones are not respaced, so nothing
  // else would look at them).
  if (read >= 4) {
    const std::string fault = SectionFault(section, fs::ShownName(path));
    if (!fault.empty()) {
      ShowMessage(fault);
      return 0;
    }
  }
  // A section that already has 59 points keeps them as filed. Fewer than 4 points skipped the
  // check above and are refused here.
  if (read != BreakPointCount) {
    // A section that cannot be respaced would leave the break without a
    // usable airfoil: the read stops here rather than go on with it.
    if (read < 4 || Reabsc(section, section, 30, false) != BreakPointCount) {
      ShowMessage(fs::ShownName(path) + " is defective");
      return 0;
    }
  }
  // The section's y goes into z, leaving y at 0, the layout mkbrkpts reads back.
  for (int k = 0; k < BreakPointCount; ++k) brk.points[k] = {section[k].x, 0.0, section[k].y};
  return mkbrkpts(brk, BreakPointCount, stations);
}

int mkbrkpts(WingBreak& brk, int n, std::span<const double> stations) {
  n = std::min(n, BreakPointCount);
  // `placed` views the break's own points, so the section is copied out before PlaceSection writes
  // over them.
  std::vector<Point2> section(n);
  for (int k = 0; k < n; ++k) section[k] = {brk.points[k].x, brk.points[k].z};
  std::span<Point3> placed(brk.points.data(), n);
  PlaceSection(section, brk, placed);
  // The middle point serves as leading edge without incidence. Turning the section can make
  // another point the foremost, so le_pt looks for it then; if it fails, the middle point stands.
  Point3 le = placed[n / 2];
  if (brk.incidence != 0.0) {
    Point3 found;
    if (le_pt(placed, found)) le = found;
  }
  const double xTe = (placed[0].x + placed[n - 1].x) / 2.0;
  std::vector<double> abscissas(stations.size());
  // Station 0 falls on the leading edge and 1 on the trailing-edge midpoint: from x = 100 to 300,
  // station 0.25 gives 150.
  for (size_t k = 0; k < stations.size(); ++k) abscissas[k] = le.x + (xTe - le.x) * stations[k];
  std::vector<Point3> respaced;
  if (Newabsc3(placed, abscissas, respaced) != BreakPointCount) {
    ShowMessage("Newabsc() failed in mkbrkpts()");
    return 0;
  }
  std::copy(respaced.begin(), respaced.end(), brk.points.begin());
  return 1;
}

int le_pt(std::span<const Point3> points, Point3& out) {
  const int n = static_cast<int>(points.size());
  std::vector<Point2> xz(n);
  for (int k = 0; k < n; ++k) xz[k] = {points[k].x, points[k].z};
  std::vector<Point2> dense;
  if (n < 2 || Spline(xz, 600 / n, dense) == 0) {
    std::printf("Trouble: Spline() returned null in le_pt()\n");
    return 0;
  }
  while (dense.size() > 1 && dense.back().x != xz.back().x) dense.pop_back();
  // Walks from the first point while x falls and stops at the first that is not followed by a
  // smaller x. The points must therefore start at the trailing edge and run forward. out.y is left
  // untouched.
  size_t i = 0;
  while (i + 1 < dense.size() && dense[i + 1].x < dense[i].x) ++i;
  out.x = dense[i].x;
  out.z = dense[i].y;
  return 1;
}

int Reabsc(const std::vector<Point2>& in, std::vector<Point2>& out, int m, bool normalise,
           bool byArcLength) {
  const int n = static_cast<int>(in.size());
  // k becomes the leading edge, the last point before x first rises: x of 1, 0.5, 0, 0.5, 1 gives
  // k = 2. It stays -1 when x never rises.
  int k = -1;
  for (int i = 0; i + 1 < n; ++i)
    if (in[i].x < in[i + 1].x) {
      k = i;
      break;
    }
  // k = 0: no first surface, the x only rise.
  if (k <= 0 || m < 2) {
    ShowMessage("Faulty coordinate set in Reabsc()");
    return 0;
  }
  if (byArcLength) {
    std::vector<Point2> section = in;
    // The callback leaves byArcLength false, so this call back into Reabsc takes the cosine path
    // and goes no deeper.
    auto cosine = [](std::vector<Point2>& s, int count) { return Reabsc(s, s, count, false); };
    if (ArcLen(section, m, 1.0, -1.0, cosine) <= 0.0) return 0;
    if (normalise && NormAirfoil(section, m) == 0) return 0;
    out = std::move(section);
    return 2 * m - 1;
  }
  std::vector<double> t = CosSpace(m);
  const double xTe = (in[0].x + in[n - 1].x) / 2.0;
  // Stations that already run exactly from the leading edge to the first point are used unscaled.
  // Otherwise 0 to 1 is stretched over the chord: with the leading edge at 2 and the trailing edge
  // at 6, 0.5 becomes 4.
  if (!(t.front() == in[k].x && t.back() == in[0].x))
    for (double& v : t) v = in[k].x + v * (xTe - in[k].x);
  // Both surfaces include the leading edge, point k.
  std::span<const Point2> first(in.data(), k + 1);
  std::span<const Point2> second(in.data() + k, n - k);
  // Built apart because `in` and `out` may be the same vector and the spans above still view `in`;
  // a failure also leaves `out` as it was.
  std::vector<Point2> result(2 * m - 1);
  result[0] = in[0];
  result[m - 1] = in[k];
  result[2 * m - 2] = in[n - 1];
  std::string message;
  for (int j = 1; j <= m - 2; ++j) {
    // Stations count outward from the middle: for m = 30, j = 1 fills indices 28 and 30, and j =
    // 28 fills 1 and 57. The ends and the leading edge are copied, not interpolated.
    Point2& upper = result[m - 1 - j];
    Point2& lower = result[m - 1 + j];
    upper.x = lower.x = t[j];
    if (!Curint(first, t[j], upper.y, &message) || !Curint(second, t[j], lower.y, &message)) {
      ShowMessage(message);
      return 0;
    }
  }
  if (normalise && NormAirfoil(result, m) == 0) return 0;
  out = std::move(result);
  return 2 * m - 1;
}

int CosRespaceSection(std::span<const Point3> in, int m, std::vector<Point3>& out) {
  const int n = static_cast<int>(in.size());
  if (n < 2 || m < 2) return 0;
  const int k = n / 2;
  double xMin = in[0].x;
  // The least x may lie at another point than k, and the stations start from it, although the
  // middle result is still point k.
  for (const Point3& p : in) xMin = std::min(xMin, p.x);
  const double xTe = (in[0].x + in[n - 1].x) / 2.0;
  std::vector<double> t = CosSpace(m, xMin, xTe - xMin);
  std::span<const Point3> first(in.data(), k + 1);
  std::span<const Point3> second(in.data() + k, n - k);
  std::vector<Point3> result(2 * m - 1);
  result[0] = in[0];
  result[m - 1] = in[k];
  result[2 * m - 2] = in[n - 1];
  for (int j = 1; j <= m - 2; ++j) {
    Point3& upper = result[m - 1 - j];
    Point3& lower = result[m - 1 + j];
    // The results of Interp3 are not tested. Each point starts with the y and z of its surface's
    // trailing edge, which it keeps if Interp3 writes nothing.
    upper = {t[j], in[0].y, in[0].z};
    lower = {t[j], in[n - 1].y, in[n - 1].z};
    Interp3(first, t[j], upper);
    Interp3(second, t[j], lower);
  }
  out = std::move(result);
  return 2 * m - 1;
}

}  // namespace vx
