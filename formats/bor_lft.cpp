/*
 * Turns the upper half of an airfoil into a round body by writing two files, a list of points and
 * a body file that refers to it by name. WriteBorLft commits the point file first and stops if
 * that fails, so a new body file is not written without its points. BorSegName gives the name used
 * for the point file.
 */
#include "formats/bor_lft.h"

#include <cstdio>
#include <vector>

#include "formats/file_date.h"
#include "formats/text_lines.h"
#include "model/filenames.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace vx {

std::string BorSegName(const std::string& source, const std::string& lftDir) {
  std::string name = FileNamePart(SetExt(source, "SEG"));
  return PrependDir(name, lftDir);
}

int WriteBorLft(std::span<const Point2> points, double length, const std::string& source,
                const std::string& bodyFile, const std::string& lftDir, const FileDate* date) {
  const int n = static_cast<int>(points.size());
  if (n < 3) return 0;
  // For 59 points h is 30: indices 0 to 29, trailing edge to leading edge.
  const int h = n / 2 + 1;
  std::vector<Point2> upper(static_cast<size_t>(h));
  for (int i = 0; i < h; ++i) upper[i] = {points[i].x * length, points[i].y * length};

  const std::string segName = BorSegName(source, lftDir);
  {
    fs::ReplacingFile out(segName);
    if (!out.IsOpen()) {
      ShowMessage("Unable to open " + fs::ShownName(segName));
      return 0;
    }
    for (int i = h - 1; i >= 0; --i) // + 0.0 keeps a radius of 0 from printing as "-0.000000".
    std::fprintf(out.Get(), "%f %f\n", upper[i].x, -upper[i].y + 0.0);
    std::fprintf(out.Get(), "\n");
    if (!CommitWithBak(out, segName)) return 0;
  }

  fs::ReplacingFile out(bodyFile);
  if (!out.IsOpen()) {
    ShowMessage("Unable to open " + fs::ShownName(bodyFile));
    return 0;
  }
  std::FILE* f = out.Get();
  const FileDate today = date ? *date : TodayDate();
  std::string base = FileNamePart(bodyFile);
  // Cut at the first dot, so "a.b.lft" is headed "A".
  base = base.substr(0, base.find('.'));
  std::fprintf(f, "LOFT DATA SUMMARY\n\nFile name: %s\nLast revision: %d/%d/%02d\n\n",
               ToUpper(base).c_str(), today.month, today.day, today.year);
  std::fprintf(f, "Bottom waterline\n\nSegments: 1\n\n  Fore end\t0.0000,0.0000\n   Aft end\t");
  // The aft end repeats the last point of the point file, the trailing edge at upper[0], so the
  // two files must use the same sign and scale.
  std::fprintf(f, "%.4f,%f\n", length, -upper[0].y + 0.0);
  std::fprintf(f, "   Corner\tF %s\n  K Factor\n\n", FileNamePart(segName).c_str());
  std::fprintf(f,
               "Waist Waterline\n\nSegments: 0\n\n"
               "Top waterline\n\nSegments: =-BW\n\n"
               "Maximum buttline\n\nSegments: =TW\n\n"
               "Bottom K factor\n\nSegments: 0\n\n"
               "Top K factor\n\nSegments: 0\n\n"
               "Plane of Symmetry\n\nSegments: 0\n\n");
  // A failure here leaves the new point file in place.
  if (!CommitReplacing(out, bodyFile)) return 0;
  return h;
}

}  // namespace vx
