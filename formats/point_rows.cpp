#include "formats/point_rows.h"

#include <string>

#include "model/tokenizer.h"

namespace vx {

int ReadPointNumbers(std::FILE* f, int dims, int capacity, std::vector<Point3>& points) {
  points.clear();
  while (static_cast<int>(points.size()) < capacity) {
    double v[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < dims; ++i)
      if (!ReadDouble(f, v[i])) return static_cast<int>(points.size());
    points.push_back({v[0], v[1], dims == 3 ? v[2] : 0.0});
  }
  return static_cast<int>(points.size());
}

int FirstLineNumberCount(std::FILE* f) {
  std::rewind(f);
  std::string line;
  int count = 0;
  for (;;) {
    const int c = GetTextChar(f);
    if (c == EOF || c == '\n') {
      count = CountNumbers(line);
      if (count > 0 || c == EOF) break;
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  std::rewind(f);
  return count;
}

bool WritePointRows(std::FILE* f, const std::vector<Point3>& points, int dims, int width,
                    int decimals) {
  for (const Point3& p : points) {
    const int n = dims == 3 ? std::fprintf(f, "%*.*f%*.*f%*.*f\n", width, decimals, p.x, width,
                                           decimals, p.y, width, decimals, p.z)
                            : std::fprintf(f, "%*.*f%*.*f\n", width, decimals, p.x, width,
                                           decimals, p.y);
    if (n < 0) return false;
  }
  return std::fputc('\n', f) != EOF && std::fflush(f) == 0;
}

}  // namespace vx
