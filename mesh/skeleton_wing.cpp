#include "mesh/skeleton_wing.h"

#include <algorithm>
#include <cmath>

#include "formats/patch_file.h"
#include "formats/text_lines.h"
#include "geometry/pointlist.h"
#include "model/filenames.h"
#include "model/number_row.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {
namespace {

double SpanOf(const WingBreak& b, int spanAxis) { return SpanCoordinate(b.axis, spanAxis); }

// The section card of the skeleton: the namelist form carries the given
// TINTS (PutSect1 writes 0 there in that form).
void Section(std::FILE* f, int tnods, int tnps, int tints, int form) {
  if (form == PatchForms::Namelist)
    std::fprintf(f,
                 " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n"
                 "  TNODS=%d, TNPS=%d, TINTS=%d, &END\n",
                 tnods, tnps, tints);
  else
    PutSect1(f, tnods, tnps, tints, form);
}

// Reversed, the trailing edge closed on the mean of its two points, and
// written in two runs split after the leading edge.
void Points(std::FILE* f, std::vector<Point3> p, const SkeletonRequest& rq) {
  ReversePts3(p);
  if (p.size() > 1) {
    const Point3 mean{(p.front().x + p.back().x) / 2, (p.front().y + p.back().y) / 2,
                      (p.front().z + p.back().z) / 2};
    p.front() = p.back() = mean;
  }
  const int n = static_cast<int>(p.size());
  const int m = n / 2 + 1;
  PutPointRows(f, p.data(), nullptr, m, rq.width, rq.decimals, rq.form);
  PutBpnode(f, 1, rq.panelsChordwise, rq.form);
  PutPointRows(f, p.data() + m, nullptr, n - m, rq.width, rq.decimals, rq.form);
  PutBpnode(f, 3, 0, rq.form);
}

}  // namespace

std::vector<int> SkeletonPanelCounts(const Wing& wing, double rootSpan, int panelsSpanwise) {
  std::vector<int> counts;
  const int breaks = wing.breakCount();
  if (breaks < 2) return counts;
  const double span = SpanOf(wing.breaks.back(), wing.spanAxis) - rootSpan;
  if (span == 0.0 || !std::isfinite(span)) return counts;
  for (int k = 0; k + 1 < breaks; ++k) {
    const double inboard = k == 0 ? rootSpan : SpanOf(wing.breaks[static_cast<size_t>(k)], wing.spanAxis);
    const double share = (SpanOf(wing.breaks[static_cast<size_t>(k + 1)], wing.spanAxis) - inboard) / span;
    counts.push_back(std::max(1, static_cast<int>(std::lround(share * panelsSpanwise))));
  }
  return counts;
}

int ReadSkeletonRoot(const std::string& path, int spanAxis, std::vector<Point3>& root, double& rootSpan) {
  root.clear();
  fs::File f = fs::Open(path, "r");
  if (!f) return 0;
  std::string line;
  while (static_cast<int>(root.size()) < SkeletonRootRows && ReadTextLine(f.get(), line)) {
    if (IsBlankLine(line)) continue;
    double v[3];
    NumberRow row;
    const int i = static_cast<int>(root.size());
    // A row that is no point refuses the root: the rows after a word taken
    // one place on, or the rows before it taken for the whole, would make
    // another root.
    if (!ParseNumberRow(line, 3, v, row, true) || row.trailing) {
      ShowMessage(StrFormat("%s is defective: row %d ", fs::ShownName(path).c_str(), i + 1) + RowFault(row, 3));
      root.clear();
      return -1;
    }
    const Point3 p{v[0], v[1], v[2]};
    // A value that is no number ("nan", "inf") is refused as well.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      ShowMessage(StrFormat("%s is defective: row %d (%g, %g, %g) is not a number", fs::ShownName(path).c_str(), i + 1,
                            p.x, p.y, p.z));
      root.clear();
      return -1;
    }
    root.push_back(p);
  }
  if (root.empty()) return 0;
  // The root's edge towards the tip: the largest BL (a wing's root is never
  // taken inboard of the centre line), on a fin the WL farthest along its
  // span direction.
  if (spanAxis == 0) {
    rootSpan = 0.0;
    for (const Point3& p : root) rootSpan = std::max(rootSpan, p.y);
  } else {
    rootSpan = root[0].z;
    for (const Point3& p : root) rootSpan = spanAxis > 0 ? std::max(rootSpan, p.z) : std::min(rootSpan, p.z);
  }
  return 1;
}

int WriteSkeletonPatch(std::FILE* f, const Wing& wing, const SkeletonRequest& rq) {
  const int breaks = wing.breakCount();
  if (breaks < 2) return 0;
  std::vector<Point3> root;
  double rootSpan = SpanOf(wing.breaks[0], wing.spanAxis);
  if (!rq.rootFile.empty()) {
    const int read = ReadSkeletonRoot(rq.rootFile, wing.spanAxis, root, rootSpan);
    if (read <= 0) {
      if (read == 0) ShowMessage(StrFormat("Can't find %s", fs::ShownName(rq.rootFile).c_str()));
      return 0;
    }
  } else {
    root.assign(wing.breaks[0].points.begin(), wing.breaks[0].points.end());
  }
  const std::vector<int> n = SkeletonPanelCounts(wing, rootSpan, rq.panelsSpanwise);
  if (n.empty()) {
    ShowMessage("Skeleton span is zero");
    return 0;
  }

  std::string name = rq.label;
  PutPatch1(f, 0, 1, 1, 0, name, rq.form);
  const bool namelist = rq.form == PatchForms::Namelist;
  // The namelist cards carry the count of the panels before them, the
  // fixed-column cards the count of the panels after them (none after the
  // last break).
  Section(f, 0, namelist ? 0 : n[0], 0, rq.form);
  Points(f, root, rq);
  for (int k = 1; k < breaks; ++k) {
    const bool last = k == breaks - 1;
    const int tnods = last ? 3 : 2;
    const int tints = k == 1 ? (breaks == 2 ? 0 : 1) : last ? 2 : 3;
    const int tnps = namelist ? n[static_cast<size_t>(k - 1)] : last ? 0 : n[static_cast<size_t>(k)];
    Section(f, tnods, tnps, tints, rq.form);
    const WingBreak& b = wing.breaks[static_cast<size_t>(k)];
    Points(f, std::vector<Point3>(b.points.begin(), b.points.end()), rq);
  }
  if (namelist)
    std::fputs(" &PATCH1  IREV=0, IDPAT=1, MAKE=1, KCOMP=1, KASS=1, IPATSYM=0, IPATCOP=0, &END\nTIP\n"
               " &PATCH2  ITYP=1, TNODS=3, TNPS=3, TINTS= 3, &END\n",
               f);
  else
    std::fprintf(f, "%3d%2d%5d%5d%5d  %s\n%3d%2d%5d%5d%5d\n", 0, 1, 1, 1, 1, "TIP", 0, 1, 3, 3, 3);
  return 1;
}

int WriteSkeletonWing(const Wing& wing, const std::string& outputName, const SkeletonRequest& rq) {
  const std::string path = SetExt(outputName, "PCH");
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) {
    ShowMessage(fs::WithCause(StrFormat("Can't open %s", fs::ShownName(path).c_str())));
    return 0;
  }
  // Nothing of use written: the new text is abandoned, so no empty patch
  // file is left behind and an older file of the name stays as it was.
  if (WriteSkeletonPatch(out.Get(), wing, rq) == 0) return 0;
  return CommitReplacing(out, path);
}

}  // namespace vx
