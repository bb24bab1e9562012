// Writes the DXF and IGES sample files that the read-back tests hand to
// independent readers: export_samples OUTDIR.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "display/export/dxf.h"
#include "display/export/iges.h"

namespace {

using vx::Point3;

// A polygon mesh of 3 rows x 4 vertices, a 3D polyline, then a closed 2D
// outline appended to the finished drawing.
bool WriteDxf(const std::string& path) {
  vx::fs::File f = vx::fs::Open(path, "w");
  if (!f) return false;
  vx::DxfBegin(f.get());
  vx::DxfPolyline(f.get(), false);
  vx::DxfPolyFlags(vx::kDxfMesh, 3, 4, f.get());
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) vx::DxfVertex(Point3{10.0 * i, 2.5 * j, 0.1 * i * j}, vx::kDxfMesh, 4, f.get());
  vx::DxfSeqend(f.get());
  vx::DxfPolyline(f.get(), false);
  vx::DxfPolyFlags(vx::kDxf3dPolyline, 0, 0, f.get());
  for (int i = 0; i < 5; ++i) vx::DxfVertex(Point3{1.0 * i, -1.0 * i, 0.5}, vx::kDxf3dPolyline, 4, f.get());
  vx::DxfSeqend(f.get());
  vx::DxfEnd(f.get());
  f.reset();

  // The outline joins the drawing as a Save output appending to it does:
  // the drawing copied without its tail, the outline after it.
  const std::string whole = path + ".whole";
  std::error_code ec;
  std::filesystem::rename(path, whole, ec);
  if (ec) return false;
  {
    vx::fs::File in = vx::fs::Open(whole, "r");
    f = vx::fs::Open(path, "w");
    if (!in || !f || !vx::CopyDrawingWithoutTail(in.get(), f.get())) return false;
  }
  std::filesystem::remove(whole, ec);
  const std::vector<vx::Point2> upper = {{0, 0}, {5, 1}, {10, 0}};
  const std::vector<vx::Point2> lower = {{0, 0}, {5, -1}, {10, 0}};
  return vx::DxfOutline(std::span<const vx::Point2>(upper), std::span<const vx::Point2>(lower), vx::kDxf2dPolyline, 4,
                        f.get(), true);
}

// Three polylines (3 + 4 + 2 points: 6 LINE entities), in inches, in a box
// from (-12345.5, -2345.5, -7.125) to (22345.123456, 5555.75, 345.25); with
// six decimals three segments continue onto a second P line.
bool WriteIges(const std::string& path) {
  const std::vector<std::vector<Point3>> lines = {
      {{0, 0, 0}, {100, 0, 0}, {100, 50, 10}},
      {{12345.123456, -2345.5, 345.25}, {22345.123456, -1345.5, 0}, {1, 2, 3}, {-12345.5, 5555.75, -7.125}},
      {{-5, -5, -5}, {5, 5, 5}},
  };
  vx::fs::File f = vx::fs::Open(path, "w");
  if (!f) return false;
  const int decimals = 6;
  int s = vx::IgesStart(f.get(), "Sample sections for the read-back test of the IGES writer.");
  int g = vx::IgesGlobal(f.get(), path, vx::UnitSystem::English, decimals, 22345.123456);
  vx::IgesTally d, p;
  for (const auto& line : lines) vx::IgesLineDirs(f.get(), decimals, line, d);
  for (const auto& line : lines) vx::IgesLineParams(f.get(), decimals, line, p);
  vx::IgesEnd(f.get(), s, g, 2 * d.entities, p.paramLines);
  return std::fflush(f.get()) == 0 && !std::ferror(f.get());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: export_samples OUTDIR\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  const std::string dir = std::string(argv[1]) + "/";
  bool ok = WriteDxf(dir + "sample.dxf") && WriteIges(dir + "sample.igs");
  if (!ok) std::fprintf(stderr, "export_samples: cannot write into %s\n", argv[1]);
  return ok ? 0 : 1;
}
