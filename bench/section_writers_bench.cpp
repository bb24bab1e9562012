// WriteSections for 1000 stations of the demo fuselage to DXF, IGES and
// plain rows, in MB/s of file written, beside two reference figures: the
// section computation alone, and the floor of writing the same numbers
// (std::to_chars into one buffer, one fwrite).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/demo_fuselage.h"
#include "display/export/section_writers.h"
#include "geometry/csec.h"
#include "model/dataset.h"

using namespace vx;

namespace {

using bench::Demo;
using bench::kStations;
using Fuselage = bench::DemoFuselage;

std::string OutDir() {
  std::string dir = (std::filesystem::temp_directory_path() / "vx_bench_sections").string();
  std::filesystem::create_directories(dir);
  return dir + "/";
}

void RunWrite(benchmark::State& state, int formatOption) {
  Fuselage& demo = Demo();
  if (demo.stations.empty()) {
    state.SkipWithError("demo fuselage not read");
    return;
  }
  Records r;
  SectionWriteSetup setup;
  setup.target.outputDir = OutDir();
  const std::string name = "bench.out";
  int64_t bytes = 0;
  for (auto _ : state) {
    r.outputOptions.fill(0);
    r.option(formatOption) = 1;
    r.option(OptionSlot::Coords3D) = 1;
    r.ic(IntSlot::BodyStations) = kStations;
    r.fileNames[1] = name;
    std::vector<double> stations = demo.stations;
    SectionParts parts = PartsOf(demo.set);
    if (WriteSections(parts, stations, r, setup) == 0) state.SkipWithError("WriteSections failed");
    bytes += static_cast<int64_t>(std::filesystem::file_size(setup.target.outputDir + name));
  }
  std::filesystem::remove(setup.target.outputDir + name);
  state.SetBytesProcessed(bytes);
}

// The sections alone, as WriteSections computes them.
std::vector<std::vector<Point3>> Sections(Fuselage& demo, Records& r) {
  CSecRequest rq = RequestOf(r);
  SectionParts parts = PartsOf(demo.set);
  std::vector<std::vector<Point3>> out;
  for (double fs : demo.stations) {
    CSec sec;
    if (GetCSec(parts, fs, sec, rq, false) != 1) continue;
    std::vector<Point3> outline = sec.starboard;
    for (size_t k = sec.port.size() >= 2 ? sec.port.size() - 1 : 0; k-- > 0;) outline.push_back(sec.port[k]);
    out.push_back(std::move(outline));
  }
  return out;
}

void BM_Sections_ComputeOnly(benchmark::State& state) {
  Records r;
  size_t points = 0;
  for (auto _ : state) {
    auto s = Sections(Demo(), r);
    for (auto& o : s) points += o.size();
    benchmark::DoNotOptimize(s.data());
  }
  state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}

// The floor: the rows of the plain file (three numbers of 4 decimals,
// right-justified in 10 columns) formatted with std::to_chars into one
// buffer and written with one call.
void BM_Floor_ToChars(benchmark::State& state) {
  Records r;
  const auto sections = Sections(Demo(), r);
  const std::string path = OutDir() + "floor.out";
  std::string buffer;
  int64_t bytes = 0;
  for (auto _ : state) {
    buffer.clear();
    char field[64];
    for (const auto& outline : sections) {
      for (const Point3& p : outline) {
        for (double v : {p.x, p.y, p.z}) {
          auto res = std::to_chars(field, field + sizeof field, v, std::chars_format::fixed, 4);
          const size_t len = static_cast<size_t>(res.ptr - field);
          buffer.append(len < 10 ? 10 - len : 1, ' ');
          buffer.append(field, len);
        }
        buffer.push_back('\n');
      }
      buffer.push_back('\n');
    }
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
      state.SkipWithError("cannot write");
      break;
    }
    std::fwrite(buffer.data(), 1, buffer.size(), f);
    std::fclose(f);
    bytes += static_cast<int64_t>(buffer.size());
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(bytes);
}

void BM_WriteSections_Plain(benchmark::State& state) { RunWrite(state, OptionSlot::Plain); }
void BM_WriteSections_Dxf(benchmark::State& state) { RunWrite(state, OptionSlot::Dxf); }
void BM_WriteSections_Iges(benchmark::State& state) { RunWrite(state, OptionSlot::Iges); }

BENCHMARK(BM_Sections_ComputeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_ToChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSections_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSections_Dxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSections_Iges)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
