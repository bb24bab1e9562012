// Writes section files for the read-back tests that hand them to
// independent readers: section_samples OUTDIR. A diamond section (BL 9 to
// 11, WL 1 to 3) at FS 20 and FS 60: sections.dxf as two 3D polylines, the
// second appended to the finished drawing; sections.igs as LINE entities;
// mesh.dxf as a polygon mesh of panel nodes; janus.dxf and janus.igs as the
// halves of FS 20, 50 and 80 with the Janus centre line.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "display/export/section_writers.h"
#include "geometry/tests/section_bodies.h"

namespace {

int Write(vx::DataSet& set, const std::string& dir, const std::string& name, double fs,
          std::vector<int> options) {
  vx::Records r;
  r.c(vx::ConstSlot::Increment) = 5.0;
  r.option(vx::OptionSlot::Coords3D) = 1;
  for (int o : options) r.option(o) = 1;
  std::vector<double> stations = {fs};
  r.ic(vx::IntSlot::BodyStations) = 1;
  r.fileNames[vx::FileSlot::Output] = name;
  vx::SectionWriteSetup setup;
  setup.target.outputDir = dir + "/";
  return vx::WriteSections(vx::PartsOf(set), stations, r, setup);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: section_samples OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::filesystem::create_directories(dir);
  vx::DataSet set = vx::testing::SetOf(
      {vx::testing::BodyOf(vx::BodyKind::Strips, {10, 1, 10.5, 1.5, 0, 11, 2, 10.5, 2.5, 0, 10, 3}, true)});
  std::filesystem::remove(dir + "/sections.dxf");
  std::filesystem::remove(dir + "/sections.igs");
  bool ok = Write(set, dir, "sections.dxf", 20, {vx::OptionSlot::Dxf}) == 5 &&
            Write(set, dir, "sections.dxf", 60, {vx::OptionSlot::Dxf, vx::OptionSlot::Append}) == 5;
  {
    vx::Records r;
    r.c(vx::ConstSlot::Increment) = 5.0;
    r.option(vx::OptionSlot::Coords3D) = 1;
    r.option(vx::OptionSlot::Iges) = 1;
    std::vector<double> stations = {20, 60};
    r.ic(vx::IntSlot::BodyStations) = 2;
    r.fileNames[vx::FileSlot::Output] = "sections.igs";
    vx::SectionWriteSetup setup;
    setup.target.outputDir = dir + "/";
    ok = ok && vx::WriteSections(vx::PartsOf(set), stations, r, setup) == 5;
  }
  {
    // A polygon mesh of panel nodes: 2 sections of 5 nodes.
    vx::Records r;
    r.c(vx::ConstSlot::Increment) = 5.0;
    r.ic(vx::IntSlot::Panels) = 2;
    r.option(vx::OptionSlot::Dxf) = 1;
    r.option(vx::OptionSlot::PanelNodes) = 1;
    r.option(vx::OptionSlot::PolygonMesh) = 1;
    std::vector<double> stations = {20, 60};
    r.ic(vx::IntSlot::BodyStations) = 2;
    r.fileNames[vx::FileSlot::Output] = "mesh.dxf";
    vx::SectionWriteSetup setup;
    setup.target.outputDir = dir + "/";
    ok = ok && vx::WriteSections(vx::PartsOf(set), stations, r, setup) == 5;
  }
  for (const char* name : {"janus.dxf", "janus.igs"}) {
    // Janus: FS 20 and 50 starboard, FS 80 port, then the centre line.
    vx::Records r;
    r.c(vx::ConstSlot::Increment) = 5.0;
    r.c(vx::ConstSlot::RangeFore) = 0;
    r.c(vx::ConstSlot::RangeAft) = 100;
    r.option(vx::OptionSlot::Coords3D) = 1;
    r.option(name[6] == 'd' ? vx::OptionSlot::Dxf : vx::OptionSlot::Iges) = 1;
    r.option(vx::OptionSlot::Janus) = 1;
    std::vector<double> stations = {20, 50, 80};
    r.ic(vx::IntSlot::BodyStations) = 3;
    r.fileNames[vx::FileSlot::Output] = name;
    vx::SectionWriteSetup setup;
    setup.target.outputDir = dir + "/";
    std::filesystem::remove(dir + "/" + name);
    ok = ok && vx::WriteSections(vx::PartsOf(set), stations, r, setup) == 3;
  }
  if (!ok) std::fprintf(stderr, "section samples not written\n");
  return ok ? 0 : 1;
}
