// Writes line files for the read-back tests that hand them to an
// independent DXF reader: line_samples OUTDIR.
//   lines.dxf   the four lines of a Bottom body at three stations (3D
//               polylines), and one more line appended to the drawing
//   strips.dxf  the four boundary lines of a three-strip body in the front
//               plane (2D polylines)
//   oblique.dxf an oblique section of a capsule: one 3D polyline of 2n - 1
//               points (n = 10)
//   wing.DXF    the wing lines of two breaks: two sections of 59 points,
//               the leading and trailing edges and one spar
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "display/export/line_writers.h"
#include "display/export/tests/plate_wing.h"
#include "geometry/moldline.h"
#include "geometry/tests/oblique_bodies.h"
#include "geometry/tests/section_bodies.h"

namespace {

using namespace vx;
using namespace vx::testing;

Records LineRecords(const std::string& name, std::vector<int> options) {
  Records r;
  r.c(ConstSlot::Start) = 0;
  r.c(ConstSlot::Stop) = 100;
  r.c(ConstSlot::Step) = 50;
  r.c(ConstSlot::RangeFore) = 0;
  r.c(ConstSlot::RangeAft) = 100;
  r.c(ConstSlot::Tolerance) = 0.001;
  r.fileNames[FileSlot::Output] = name;
  for (int o : options) r.option(o) = 1;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: line_samples OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::filesystem::create_directories(dir);
  for (const char* name : {"lines.dxf", "strips.dxf", "oblique.dxf", "wing.DXF"})
    std::filesystem::remove(dir + "/" + name);
  LineWriteSetup setup;
  setup.target.outputDir = dir + "/";
  const std::vector<double> none;

  DataSet bottom = SetOf({BottomBody(-2, 0, 3, 4, CircleK, CircleK, 1)});
  Records r = LineRecords("lines", {OptionSlot::Dxf, OptionSlot::Coords3D});
  bool ok = WriteBodyLines(bottom, AllLines, none, r, false, setup) == 3;
  r = LineRecords("lines", {OptionSlot::Dxf, OptionSlot::Coords3D, OptionSlot::Append});
  ok = ok && WriteBodyLines(bottom, 2, none, r, false, setup) == 3;

  DataSet strips = SetOf({StripsCircle(3, 10)});
  r = LineRecords("strips", {OptionSlot::Dxf, OptionSlot::Projection, OptionSlot::FrontView});
  ok = ok && WriteBodyLines(strips, AllLines, none, r, false, setup) == 3;

  DataSet capsule = SetOf({Capsule()});
  r = CapsuleRecords();
  r.c(ConstSlot::Increment) = 4.0;
  r.option(OptionSlot::CantAboutBl) = 1;
  r.option(OptionSlot::Dxf) = 1;
  r.option(OptionSlot::Coords3D) = 1;
  r.fileNames[FileSlot::Output] = "oblique";
  CSecRequest request = RequestOf(r);
  SectionBox box{};
  OutputBox projection{};
  const PlaneSpec plane{{20, 0, 2}, 0, 30, AngleNotGiven};
  ok = ok && WriteOblique(request, false, box, plane, PartsOf(capsule), r, projection, setup) == 9;

  r = LineRecords("wing", {OptionSlot::Dxf});
  r.c(ConstSlot::Step) = 10;
  ok = ok && WriteWingLines(PlateWing(), r, setup, DirSettings{}, PlatformWingPrompts()) == 1;
  if (!ok) std::fprintf(stderr, "line_samples: a writer failed\n");
  return ok ? 0 : 1;
}
