// WriteSections for 1000 stations of the demo fuselage to DXF, IGES and
// plain rows, in MB/s of file written, beside three reference figures: the
// section computation alone, and the floor of writing the bytes (the plain
// file's text, formatted beforehand, written with one call), plainly and as
// the writers save their files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/demo_fuselage.h"
#include "display/export/section_writers.h"
#include "geometry/csec.h"
#include "model/dataset.h"
#include "platform/files.h"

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
    r.fileNames[FileSlot::Output] = name;
    std::vector<double> stations = demo.stations;
    SectionParts parts = PartsOf(demo.set);
    if (WriteSections(parts, stations, r, setup) == 0) state.SkipWithError("WriteSections failed");
    bytes += static_cast<int64_t>(std::filesystem::file_size(setup.target.outputDir + name));
  }
  std::filesystem::remove(setup.target.outputDir + name);
  state.SetBytesProcessed(bytes);
}

// The sections alone, as WriteSections computes them: one section kept
// from station to station, so that its lists keep their storage.
void BM_Sections_ComputeOnly(benchmark::State& state) {
  Fuselage& demo = Demo();
  Records r;
  CSecRequest rq = RequestOf(r);
  const SectionParts parts = PartsOf(demo.set);
  CSec sec;
  size_t points = 0;
  for (auto _ : state) {
    for (double fs : demo.stations) {
      if (GetCSec(parts, fs, sec, rq, true) != 1) continue;
      points += sec.starboard.size() + sec.port.size();
      benchmark::DoNotOptimize(sec.starboard.data());
    }
  }
  state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}

// The text of the plain file, written once; empty when it is not written.
std::string PlainText() {
  Fuselage& demo = Demo();
  Records r;
  SectionWriteSetup setup;
  setup.target.outputDir = OutDir();
  r.option(OptionSlot::Plain) = 1;
  r.option(OptionSlot::Coords3D) = 1;
  r.ic(IntSlot::BodyStations) = kStations;
  r.fileNames[FileSlot::Output] = "floor.src";
  std::vector<double> stations = demo.stations;
  if (demo.stations.empty() || WriteSections(PartsOf(demo.set), stations, r, setup) == 0) return {};
  std::string text;
  if (std::FILE* in = std::fopen((setup.target.outputDir + "floor.src").c_str(), "rb")) {
    char block[1 << 16];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, in)) > 0) text.append(block, n);
    std::fclose(in);
  }
  std::filesystem::remove(setup.target.outputDir + "floor.src");
  return text;
}

// Times `write` (the text, the path: false when it failed) of the plain
// file's text, formatted once beforehand.
template <class Write>
void TimeWriting(benchmark::State& state, Write write) {
  const std::string text = PlainText();
  if (text.empty()) {
    state.SkipWithError("plain file not written");
    return;
  }
  const std::string path = OutDir() + "floor.out";
  int64_t bytes = 0;
  for (auto _ : state) {
    if (!write(text, path)) {
      state.SkipWithError("cannot write");
      break;
    }
    bytes += static_cast<int64_t>(text.size());
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(bytes);
}

// The floor: writing the bytes alone, copied into the stream with one call.
void BM_Floor_WriteBytes(benchmark::State& state) {
  TimeWriting(state, [](const std::string& text, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return true;
  });
}

// The same floor as the writers save their files: the bytes go into a
// temporary file that is flushed to disk before it takes the target's
// place.
void BM_Floor_SaveBytes(benchmark::State& state) {
  TimeWriting(state, [](const std::string& text, const std::string& path) {
    fs::ReplacingFile out(path);
    if (!out.IsOpen()) return false;
    std::fwrite(text.data(), 1, text.size(), out.Get());
    return fs::InPlace(out.Commit());
  });
}

void BM_WriteSections_Plain(benchmark::State& state) { RunWrite(state, OptionSlot::Plain); }
void BM_WriteSections_Dxf(benchmark::State& state) { RunWrite(state, OptionSlot::Dxf); }
void BM_WriteSections_Iges(benchmark::State& state) { RunWrite(state, OptionSlot::Iges); }

BENCHMARK(BM_Sections_ComputeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_WriteBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_SaveBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSections_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSections_Dxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSections_Iges)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
