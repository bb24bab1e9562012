// Writes rib drawings of the rectangular NACA 0012 wing that the read-back
// tests hand to independent DXF and IGES readers: rib_samples OUTDIR. A
// polygon mesh of flat ribs with a Surface offset (one point fewer a rib
// than the section), and 3D rib polylines, as DXF and as IGES.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/break_sections.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "formats/wi_file.h"
#include "wing/ribs.h"

using namespace vx;

namespace {

const char* const kRect =
    "Date: 6/1/25\n\nBreaks: 2\n\n"
    "Break 1    \n\nAxis: 0.0000,0.0000,0.0000\nAxis/chord: 0.0000\nChord: 100.0000\nIncidence: 0.0000\n"
    "Cant: 0.0000\nSection file: N0012\nT/C ratio: 0.1200\nSpars: 0\nPanel rib angles: 0.0000,999.0000,0.0000\n\n"
    "Break 2    \n\nAxis: 0.0000,50.0000,0.0000\nAxis/chord: 0.0000\nChord: 100.0000\nIncidence: 0.0000\n"
    "Cant: 0.0000\nSection file: N0012\nT/C ratio: 0.1200\nSpars: 0\n";

bool Write(const Wing& wing, const DirSettings& dirs, const std::string& name, bool mesh, int format) {
  Records r;
  r.option(RibOption::DefaultRib) = 1;
  r.option(format) = 1;
  if (mesh) {
    r.option(OptionSlot::PolygonMesh) = 1;
    r.option(OptionSlot::TrueCoords) = 1;
    r.c(ConstSlot::SurfaceOffset) = 0.5;
  }
  r.SetFileName(FileSlot::Output, name);
  RibJob job =
      RibJobOf(r, mesh ? std::vector<double>{0, 10, 20, 30, 40, 50} : std::vector<double>{5, 25, 45}, dirs);
  job.plane = {{0, 0, 0}, 0.0, AngleNotGiven, 0.0};
  std::string path;
  return WriteRibFile(wing, job, PlatformRibHooks(), r, SaveTarget{dirs.current.output, "RIBS"}, path).end ==
         RibEnd::Done;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = std::string(argv[1]) + "/";
  std::filesystem::create_directories(dir);
  DirSettings dirs;
  dirs.current.sd = dirs.current.wi = dirs.current.output = dir;
  dirs.permanent = dirs.current;
  if (WriteSd(dir + "N0012.SD", test::Naca4("0012", 30), 1.0, 0.0, 0.12) == 0) return 1;
  std::FILE* f = std::fopen((dir + "RECT.WI").c_str(), "w");
  if (!f) return 1;
  std::fputs(kRect, f);
  std::fclose(f);
  Wing wing;
  MissingSections missing;
  if (ReadWi(dir + "RECT.WI", wing, dirs, SectionStations(), missing) != 2) return 1;
  if (!Write(wing, dirs, "ribmesh", true, OptionSlot::Dxf) || !Write(wing, dirs, "riblines", false, OptionSlot::Dxf) ||
      !Write(wing, dirs, "riblines", false, OptionSlot::Iges))
    return 1;
  std::puts("rib samples written");
  return 0;
}
