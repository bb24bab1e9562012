/*
 * Turns a block of bytes in memory into files on disk and runs the program's own readers, and
 * often the commands behind them, on those files without a screen. A feed function cuts its input
 * with SplitParts where several files are needed, writes them with Put into one scratch directory,
 * and makes its calls inside Run, which answers message boxes and returns the reader's result with
 * the texts shown. FeedFor picks the function by name. File names are fixed, and the directory and
 * the installed backend are shared by the whole process, so two feeds must not run at the same
 * time. Broken expectations about a result end the process through abort.
 */
#include "fuzz/feed.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <optional>

#include "display/draw.h"
#include "display/underlay.h"
#include "display/view.h"
#include "geometry/transform.h"
#include "flap/fg_file.h"
#include "flap/flap_travel.h"
#include "flap/sections_at.h"
#include "formats/bld_file.h"
#include "formats/break_sections.h"
#include "formats/lft_file.h"
#include "formats/patch_file.h"
#include "formats/point_rows.h"
#include "formats/sd_file.h"
#include "formats/settings.h"
#include "formats/tank_file.h"
#include "formats/wi_file.h"
#include "geometry/station_file.h"
#include "mesh/bounded_region.h"
#include "mesh/deflect_flap.h"
#include "mesh/patch_list.h"
#include "mesh/patch_ops.h"
#include "mesh/root_mesh.h"
#include "mesh/skeleton_wing.h"
#include "mesh/slotted_flap.h"
#include "mesh/transition.h"
#include "mesh/wake.h"
#include "performance/perf_tables.h"
#include "platform/messages.h"
#include "model/body.h"
#include "model/dataset.h"
#include "model/records.h"
#include "model/wing.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/recording_dc.h"
#include "platform/strformat.h"
#include "shell/import_command.h"
#include "wing/wing_wing_int.h"

namespace vx::fuzz {

namespace {

// Answers every message box as a person who clicks OK (or Yes) would, and
// keeps its text.
class AnsweringBackend : public HeadlessBackend {
 public:
  MsgResult MessageBox(const ShownMessage& msg, MsgIcon) override {
    shown.push_back(msg.text);
    return msg.buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
  }
  std::vector<std::string> shown;
};

// The scratch directory of this process (with a trailing '/'), removed at exit.
class Scratch {
 public:
  // The process number in the name keeps parallel runs out of each other's files. The directory
  // has to exist before the substitute section is written into it.
  Scratch() {
    path_ = fs::TempDir() + StrFormat("vx-fuzz-%d/", static_cast<int>(getpid()));
    std::filesystem::create_directories(path_);
    WriteSubstitute();
  }
  // The error_code form reports a failed removal through `ec` instead of throwing, since an
  // exception leaving a destructor would end the program.
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  // A symmetric 12 % section as the substitute for missing section files.
  void WriteSubstitute() {
    std::string text = "@crd\n1.000000\n@tcrat\n0.120000\n@coords\n";
    // Half the thickness at x of the NACA four-digit form, on a chord of 1. The factor 0.6 is 5
    // times the ratio 0.12: at x = 0.3 the bracket is about 0.100, giving 0.060 on each side and
    // so 0.12 in all. At x = 1 about 0.0013 remains, so the trailing edge is slightly open.
    auto half = [](double x) {
      return 0.6 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                    0.1015 * x * x * x * x);
    };
    // The 59 points form one loop: from the trailing edge (i = 0, x = 1) along the upper side to
    // the nose (i = 29, x = 0), then back along the lower side to x = 1 at i = 58. The nose is
    // written once.
    for (int i = 0; i <= 58; ++i) {
      const double t = std::abs(i - 29) / 29.0;
      // Cosine spacing crowds the points towards both ends, where the nose needs it most: one step
      // from the nose, t = 1/29 gives x of about 0.003, while an even step would give 0.034.
      const double x = 0.5 * (1.0 - std::cos(t * std::numbers::pi));
      text += StrFormat("%10.6f%10.6f\n", x, i < 29 ? half(x) : -half(x));
    }
    text += "@end\n";
    std::FILE* f = std::fopen((path_ + SubstituteSection).c_str(), "wb");
    if (!f) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  std::string path_;
};

const std::string& Dir() { return FeedDir(); }

// Writes one part of the input as a file of the scratch directory; a part
// the input does not hold removes the file, so that nothing of an earlier
// input is read.
void Put(const std::string& name, const std::vector<std::string_view>& parts, size_t index) {
  // `index` may lie past the end of `parts`, as SplitParts returns fewer parts than asked for when
  // marks are absent. An empty part is different: it leaves an empty file.
  const std::string path = Dir() + name;
  if (index >= parts.size()) {
    std::remove(path.c_str());
    return;
  }
  // Binary mode keeps the bytes as given, line ends included.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(parts[index].data(), 1, parts[index].size(), f);
  std::fclose(f);
}

DirSettings FeedDirSettings() {
  DirSettings dirs;
  // The readers append a bare file name to these directories, which works because the scratch path
  // ends in '/'. With current and permanent both set, a search through either stays in the scratch
  // directory.
  for (DataDirs* d : {&dirs.current, &dirs.permanent}) d->lft = d->wi = d->sd = d->output = Dir();
  return dirs;
}

// Runs one read with the answering backend in place.
template <class Read>
FeedResult Run(Read read) {
  // `installed` is declared after `backend` and so is destroyed first: the global pointer is
  // cleared before the object it points to goes, also when the read throws. The texts are moved
  // out only after the read, once no more can be added.
  AnsweringBackend backend;
  struct Installed {
    explicit Installed(Backend* b) { SetBackend(b); }
    ~Installed() { SetBackend(nullptr); }
  } installed(&backend);
  FeedResult r;
  r.result = read();
  r.messages = std::move(backend.shown);
  return r;
}

}  // namespace

// The directory is made on the first call and stays the same until the process exits. It is never
// emptied between feeds, so a file written by one feed is still there for the next unless Put
// replaces or removes it.
const std::string& FeedDir() {
  static Scratch scratch;
  return scratch.path();
}

// Returns at least one part, even for empty input, and at most `max` when that is 1 or more. Once
// the limit is reached the last part keeps any further marks as plain text. The parts are views
// into `input`, which must outlive them.
std::vector<std::string_view> SplitParts(std::string_view input, size_t max) {
  static constexpr std::string_view kMark = "\n====\n";
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < max) {
    const size_t at = input.find(kMark);
    if (at == std::string_view::npos) break;
    // The newline that opens the mark also ends the part before it, so it is kept: "a\n====\nb" is
    // found at 1 and gives "a\n" and "b".
    parts.push_back(input.substr(0, at + 1));
    input.remove_prefix(at + kMark.size());
  }
  parts.push_back(input);
  return parts;
}

// The second part is the segment file a body can refer to by the name F.SEG; without a mark in the
// input that file is absent.
FeedResult FeedBody(std::string_view input) {
  const auto parts = SplitParts(input, 2);
  Put("IN.LFT", parts, 0);
  Put("F.SEG", parts, 1);
  const DirSettings dirs = FeedDirSettings();
  return Run([&] {
    Body body;
    return ReadLft("IN.LFT", body, dirs);
  });
}

// The axis and section files are reached only when the wing names them: a break headed "[P]" opens
// P.CWP, and a section file "S" opens S.SD.
FeedResult FeedWing(std::string_view input) {
  const auto parts = SplitParts(input, 3);
  Put("IN.WI", parts, 0);
  Put("P.CWP", parts, 1);
  Put("S.SD", parts, 2);
  const DirSettings dirs = FeedDirSettings();
  // The stations do not depend on the input, so they are computed once and kept for later calls.
  static const std::vector<double> stations = SectionStations();
  return Run([&] {
    Wing wing;
    MissingSections missing;
    const int n = ReadWi("IN", wing, dirs, stations, missing);
    // As Object > Intersection > Wing-wing counts the second wing's panels.
    CountWingBreaks("IN", dirs);
    return n;
  });
}

// One section file goes through several readers in turn. Only the result of BreakSection is
// returned; what the others return is dropped.
FeedResult FeedSection(std::string_view input) {
  const std::vector<std::string_view> parts{input};
  Put("IN.SD", parts, 0);
  const DirSettings dirs = FeedDirSettings();
  static const std::vector<double> stations = SectionStations();
  return Run([&] {
    const std::string path = Dir() + "IN.SD";
    std::vector<Point2> points;
    double chord = 0, gap = 0, tc = 0;
    ReadSd(path, points, &chord, &gap, &tc, CountSdPoints(path));
    std::string keyed = path;
    int count = 200;
    Point2 hinge, upper, lower;
    ReadSdKeyed(keyed, &chord, &tc, &points, &count, &hinge, &upper, &lower);
    // As a wing break reads it: counted, read, respaced and placed.
    WingBreak brk;
    brk.axis = {100.0, 20.0, 0.0};
    brk.axisChord = 0.25;
    brk.chord = 40.0;
    brk.tc = 0.12;
    brk.incidence = 2.0;
    // Given without directory or extension, as a wing file names it, so that the section is looked
    // up through `dirs` rather than by its path.
    brk.sectionFile = "IN";
    MissingSections missing;
    const int n = BreakSection(brk, dirs, stations, missing);
    // As the slotted flap reads its lips from the flap's section file.
    double upperLip = 0, lowerLip = 0;
    ReadFlapLipsSD("IN", dirs, PlatformWingPrompts(), upperLip, lowerLip);
    return n;
  });
}

FeedResult FeedBuild(std::string_view input) {
  const std::vector<std::string_view> parts{input};
  Put("IN.BLD", parts, 0);
  return Run([&] {
    std::string name = Dir() + "IN";
    DataSet set;
    UnitSystem units = UnitSystem::English;
    DirSettings dirs = FeedDirSettings();
    Point3 cg;
    BldFlapFiles flaps;
    return ReadBld(name, set, units, dirs, cg, flaps);
  });
}

// The result is 1 whatever the file holds; only the messages tell one input from another.
FeedResult FeedSettings(std::string_view input) {
  const std::vector<std::string_view> parts{input};
  Put("vx.ini", parts, 0);
  return Run([&] {
    Records records;
    SystemSettings settings;
    DataSet set;
    ReadSettings(Dir() + "vx.ini", records, settings, set);
    ApplyStartupSettings(records, settings);
    return 1;
  });
}

FeedResult FeedPatch(std::string_view input) {
  const std::vector<std::string_view> parts{input};
  Put("IN.PCH", parts, 0);
  return Run([&] {
    std::vector<Patch> patches;
    const int n = ReadPatchFile(Dir() + "IN.PCH", patches);
    // What Edit > Patch > Modify does to each patch read.
    for (const Patch& read : patches) {
      for (const auto op : {SwapRowColumn, SwapColumnRow, ReversePointOrder}) {
        // Each operation changes its patch in place, so it gets a fresh copy and starts from the
        // patch as read, not from what the previous operation left.
        Patch p = read;
        op(p);
      }
      for (int edge = 1; edge <= 4; ++edge) PatchEdge(read, edge);
      Patch dense = read;
      DoubleDensity(dense, 1e-4);
    }
    return n;
  });
}

FeedResult FeedPatchList(std::string_view input) {
  const std::vector<std::string_view> parts{input};
  Put("IN.PAL", parts, 0);
  return Run([&] {
    std::vector<std::string> names;
    const int n = ReadPatchListNames(Dir() + "IN.PAL", names);
    // A bounded reader keeps no name longer than its line.
    for (const std::string& name : names)
      if (name.size() > PatchListLineLength) std::abort();
    return n;
  });
}

FeedResult FeedPerf(std::string_view input) {
  const std::vector<std::string_view> parts{input};
  Put("IN.PER", parts, 0);
  return Run([&] {
    // As Get saved data reads it, then what the dialog's buttons compute
    // from it: Vmax, Get Max L/D, Range / Endurance, Tabulate and Takeoff.
    const perf::PerReadResult r = perf::ReadPerFile(Dir() + "IN.PER");
    if (!r.ok) {
      ShowMessage(r.message);
      return 0;
    }
    perf::Performance performance;
    performance.p = r.data.values;
    performance.f = r.data.flags;
    // Called after the values and flags are in place, as copying `p` later would overwrite
    // whatever it stores there.
    performance.SetAltitude(r.data.values[perf::Altitude]);
    // The efficiency is replaced before the computations below, which take `performance` as it
    // stands at their call.
    if (performance.f.calcSpanEff)
      performance.p[perf::SpanEff] = perf::SpanEfficiency(performance.p[perf::FlatPlate],
                                                           performance.p[perf::Wingspan], performance.p[perf::WingArea]);
    const perf::VmaxResult vmax = perf::FindVmax(performance);
    const perf::MaxLD best = perf::MaxLiftDrag(performance);
    // When no maximum is found, the lift/drag ratio from the file is used instead.
    perf::BreguetRange(performance, best.found ? best.liftDrag : performance.p[perf::LiftDrag]);
    perf::BreguetEndurance(performance);
    // Without a lowest speed there is no table to build, and `vmin` must not be dereferenced.
    if (const std::optional<double> vmin = perf::PerfTableVmin(std::nullopt, vmax.vmax))
      perf::BuildPerfTable(performance, *vmin);
    // The takeoff tables are computed only for aircraft whose jet flag is off. OpenTakeoff comes
    // first because BuildTakeoffTable works on the setup it has been given.
    if (!performance.f.jet) {
      perf::TakeoffSetup takeoff;
      takeoff.p = performance.p;
      takeoff.flatRated = performance.f.flatRated;
      takeoff.constantSpeed = performance.f.constantSpeed;
      takeoff.t.fGear = 1.5 * performance.p[perf::FlatPlate];
      perf::OpenTakeoff(takeoff);
      perf::BuildTakeoffTable(takeoff);
    }
    return 1;
  });
}

FeedResult FeedFlap(std::string_view input) {
  const auto parts = SplitParts(input, 3);
  Put("IN.FG", parts, 0);
  Put("F.WI", parts, 1);
  Put("S.SD", parts, 2);
  const DirSettings dirs = FeedDirSettings();
  static const std::vector<double> stations = SectionStations();
  return Run([&] {
    FlapState state;
    InitFlapState(state, Wing{}, "");
    MissingSections missing;
    const FgContext context{dirs, "W.WI", stations, &missing, nullptr};
    std::string travel;
    const int n = ReadFG(state, "IN", travel, context);
    // As the designer shows each break: the flap's section at its station.
    for (int i = 0; i < n; ++i) {
      FlapSectionAtResult section;
      FlapSectionAt(state.FlapWing, state.Breaks[static_cast<size_t>(i)].BL, dirs, PlatformFlapPrompts(), Point2{},
                    section);
    }
    return n;
  });
}

FeedResult FeedTank(std::string_view input) {
  const std::vector<std::string_view> parts{input};
  Put("IN.TNK", parts, 0);
  return Run([&] {
    TankHeader header;
    std::string message;
    // The header reader hands its message back in a string. It is shown here so that it ends up
    // among the messages of the result.
    if (!ReadTankHeader(Dir() + "IN.TNK", header, message)) {
      ShowMessage(message);
      return 0;
    }
    TankSet tanks;
    FuelSurface fuel;
    // The count comes straight from the file, so it passes through ClampBayCount before it sets
    // how many bays are read.
    return ReadTankFile(Dir() + "IN.TNK", ClampBayCount(header.count), tanks, fuel);
  });
}

FeedResult FeedSectionPoints(std::string_view input) {
  const std::vector<std::string_view> parts = SplitParts(input, 2);
  Put("FORE.CS", parts, 0);
  Put("AFT.CS", parts, 1);
  return Run([&] {
    std::vector<Point3> fore, aft;
    const int n = ReadSectionPoints(Dir() + "FORE.CS", fore);
    // Without fore points there is no count to read the aft end by, so the aft file is left
    // unread.
    if (n <= 0) return 0;
    // The aft end is read as far as the fore end's count.
    return ReadSectionPoints(Dir() + "AFT.CS", aft, n) == n ? n : 0;
  });
}

FeedResult FeedEdge(std::string_view input) {
  const std::vector<std::string_view> parts{input};
  Put("IN.INT", parts, 0);
  return Run([&] {
    std::vector<Point3> line;
    const int n = ReadEdgeLine(Dir() + "IN.INT", line);
    if (n > 0) {
      for (const bool upper : {false, true}) {
        // Trimming works in place, so each side starts from the full line. It may drop points but
        // must leave at least one and add none.
        std::vector<Point3> trimmed = line;
        TrimIntersectionLoop(trimmed, upper, 1e-4);
        if (trimmed.empty() || trimmed.size() > line.size()) std::abort();
      }
    }
    return n > 0 ? n : 0;
  });
}

FeedResult FeedTravel(std::string_view input) {
  const std::vector<std::string_view> parts{input};
  Put("IN.FT", parts, 0);
  return Run([&] {
    fs::File f = fs::Open(Dir() + "IN.FT", "r");
    if (!f) return 0;
    FlapState state;
    // ReadFT takes the flap's state along with the file; two breaks are the least that enclose a
    // panel.
    state.Breaks.resize(2);
    FlapTravel travel;
    const int n = ReadFT(f.get(), Dir() + "IN.FT", travel, state);
    // What was read must write again, as the err.ft dump of a failed read does.
    FtText(travel, FtHeader{});
    return n;
  });
}

FeedResult FeedWsl(std::string_view input) {
  const std::vector<std::string_view> parts{input};
  Put("IN.WSL", parts, 0);
  return Run([&] {
    std::vector<Point3> points;
    const int n = ReadWsl(Dir() + "IN.WSL", points);
    if (n <= 0) return 0;
    // The wake of the line to 10 past its aft end, sampled 50 steps along.
    double fore = points[0].x, aft = points[0].x;
    for (const Point3& p : points) fore = std::min(fore, p.x), aft = std::max(aft, p.x);
    WakeSetup setup;
    setup.aftFs = aft + 10;
    setup.downwash = 5;
    setup.rows = 5;
    // For a line from 0 to 40 the wake ends at 50 and the increment is 1. The 10 added aft keeps
    // the increment above zero even when the points share one x.
    setup.increment = (setup.aftFs - fore) / 50;
    std::vector<std::vector<Point3>> rows;
    // The callback agrees to whatever it is asked, so the mesh is not called off. Only a result of
    // 1 has rows to check, and each must hold one point for each point of the line.
    if (WakeMesh(points, setup, rows, [](const std::string&) { return true; }) == 1)
      for (const std::vector<Point3>& row : rows)
        if (row.size() != points.size()) std::abort();
    return n;
  });
}

FeedResult FeedRootCurve(std::string_view input) {
  const std::vector<std::string_view> parts{input};
  Put("ROOT.INT", parts, 0);
  return Run([&] {
    Records records;
    records.option(OptionSlot::StarboardOnly) = 1;
    RootCurves curves;
    const int n = ReadIntFile(Dir() + "ROOT.INT", curves, records);
    if (n <= 0) return 0;
    // `le` is used as an index into the curve, so it must fall within the n points read.
    if (curves[0].le < 0 || curves[0].le >= n) std::abort();
    if (!RespaceRootCurve(curves, records, 11)) return 0;
    const RootCurve& c = curves[0];
    // After respacing the rule is stricter: `le` may be neither the first nor the last point, so
    // that the curve has a part on both sides of it.
    if (c.le <= 0 || c.le >= c.count() - 1) std::abort();
    return c.count();
  });
}

FeedResult FeedPoints(std::string_view input) {
  const std::vector<std::string_view> parts{input};
  Put("IN.DAT", parts, 0);
  const DirSettings dirs = FeedDirSettings();
  return Run([&] {
    const std::string path = Dir() + "IN.DAT";
    std::vector<Point3> points;
    int columns = 0;
    const int n = ReadPointFile(path, points, columns);
    // The limit rows of a wing root, after a line of their own.
    std::vector<Point3> rows;
    CountPointRows(path, rows, 1, 200);
    std::vector<double> stations;
    ReadStations("IN.DAT", stations, Dir());
    std::vector<Point3> root;
    double rootSpan = 0;
    // These are the values a wing's spanAxis takes: 0 for a span along y, 1 for one rising in z
    // and -1 for one falling.
    for (const int axis : {0, 1, -1}) ReadSkeletonRoot(path, axis, root, rootSpan);
    std::vector<Point3> section;
    EdgeSection(Wing{}, dirs, PlatformWingPrompts(), path, 0.0, DeflectSectionSize(10), section);
    return n > 0 ? n : 0;
  });
}

FeedResult FeedUnderlay(std::string_view input) {
  const std::vector<std::string_view> parts{input};
  Put("IN.SCR", parts, 0);
  return Run([&] {
    const std::string path = Dir() + "IN.SCR";
    // A 1000-pixel view over 125 units, drawn on a recording printer page.
    ResetViewState();
    View().clientRect = {0, 0, 1000, 1000};
    SetViewArea({125, 0, 0, 125}, 1.0, 1);
    MatIdentity(View().viewMatrix);
    RecordingDC page(std::make_shared<DrawRecord>(), {1000, 1000});
    SetupDC(page, 1, 0);
    // The global printer pointer now refers to the local `page`, so it has to be cleared before
    // this function returns.
    SetPrinterDC(&page);
    Records records;
    records.option(OptionSlot::PrinterPage) = 1;
    int columns = 0;
    const int kind = ScriptFormat(path, columns);
    ViewBox box{};
    ScriptExtent(path, box);
    ShowScript(path, records, 1);
    // The script is shown a second time with the flag raised, which takes it through the refit as
    // well.
    View().refitNeeded = 1;
    ShowScript(path, records, 1);
    // A negative kind means the format was not recognised, and then there is no column count to
    // plot with.
    if (kind >= 0) {
      View().plotScaleX = View().plotScaleY = 100.0;
      const PlotFrame frame{40.0, 40.0, 0.0, 0.0, 0.0, false};
      PlotScriptFile(page, path, columns, 20.0, 0, frame, 16.0);
    }
    SetPrinterDC(nullptr);
    ResetViewState();
    return kind >= 0 ? 1 : 0;
  });
}

FeedResult FeedPatchImport(std::string_view input) {
  const auto parts = SplitParts(input, 3);
  Put("IN.PAL", parts, 0);
  Put("A.PCH", parts, 1);
  Put("B.PCH", parts, 2);
  return Run([&] {
    std::vector<Patch> patches;
    if (!ReadPatchList(Dir() + "IN.PAL", patches)) return 0;
    // Edit > Patch > Combine of the files the input holds (and one that is
    // missing): each one there is copied.
    const std::string out = Dir() + "OUT.PCH";
    // The first part is the list itself, so three parts mean two patch files and a single part
    // means none. Put has removed the files of parts not given, which makes this count exact.
    const int present = static_cast<int>(parts.size()) - 1;
    if (CombinePatchFiles({Dir() + "A.PCH", Dir() + "GONE.PCH", Dir() + "B.PCH"}, out) != present) std::abort();
    // Byte for byte: the output is as long as the files copied.
    std::size_t bytes = 0;
    // Starts at 1 to leave out the list, which is not among the files combined.
    for (size_t i = 1; i < parts.size(); ++i) bytes += parts[i].size();
    if (std::filesystem::file_size(out) != bytes) std::abort();
    std::vector<Patch> combined;
    ReadPatchFile(out, combined);
    return static_cast<int>(patches.size());
  });
}

// Names match exactly, in lower case. An unknown name gives a null pointer, which the caller must
// test before calling.
Feed FeedFor(std::string_view reader) {
  if (reader == "body") return FeedBody;
  if (reader == "wing") return FeedWing;
  if (reader == "section") return FeedSection;
  if (reader == "build") return FeedBuild;
  if (reader == "settings") return FeedSettings;
  if (reader == "patch") return FeedPatch;
  if (reader == "perf") return FeedPerf;
  if (reader == "flap") return FeedFlap;
  if (reader == "patchlist") return FeedPatchList;
  if (reader == "tank") return FeedTank;
  if (reader == "sectionpoints") return FeedSectionPoints;
  if (reader == "edge") return FeedEdge;
  if (reader == "travel") return FeedTravel;
  if (reader == "rootcurve") return FeedRootCurve;
  if (reader == "wsl") return FeedWsl;
  if (reader == "points") return FeedPoints;
  if (reader == "underlay") return FeedUnderlay;
  if (reader == "patchimport") return FeedPatchImport;
  return nullptr;
}

}  // namespace vx::fuzz
