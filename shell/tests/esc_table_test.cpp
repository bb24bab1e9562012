// Every command of the main window's command table whose work grows with a
// typed number, a file's size or the data's size, run through the real main
// window on the demo data at a size that would take seconds, with the main
// window's Esc (and, apart, the close of the window) at the third pump.
// Each must stop at once (no pump after the third), say nothing twice, and
// leave no display object and no file that a later redraw, List or Save
// output would take as whole.
//
// A command joins this test by being in the command table: the test fails
// for a command that is neither run here, nor marked with the test that
// stops its long computation at a pump, nor marked as one whose work does
// not grow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>

#include "display/display_list.h"
#include "display/export/line_writers.h"
#include "display/export/scripts.h"
#include "formats/patch_file.h"
#include "formats/tests/test_files.h"
#include "mesh/assemble.h"
#include "mesh/wake.h"
#include "model/records.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/printer.h"
#include "platform/messages.h"
#include "platform/tests/esc_at_pump.h"
#include "shell/command_table.h"
#include "shell/main_wnd.h"

using namespace vx;

namespace {

const std::string kDemoDir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";

class EscTable;

// A run at a size that takes seconds: it sets the records and queues the
// dialog answers of the command.
struct SizedRun {
  std::function<void(EscTable&)> ask;
  // The program folder the run starts in (a copy of this folder of the
  // source tree, its vx.ini loading its data); none: the demo.
  const char* data = nullptr;
};
// The command's long computation is stopped at a pump by this test (its
// folder's tests), which calls it on its own records.
struct StoppedIn {
  const char* test;
};
// The command's work does not grow with anything a user types or loads
// beyond the program's fixed limits (or it only opens a window or a dialog).
struct Bounded {
  const char* why;
};
using Kind = std::variant<SizedRun, StoppedIn, Bounded>;

// The close of the main window at the third pump: PumpMessages then says
// the application is quitting.
class CloseAtPump {
 public:
  explicit CloseAtPump(int at) {
    Headless().onPump = [this, at] {
      if (++pumps == at && g_busy) Headless().SetQuitting(true);
    };
  }
  ~CloseAtPump() {
    Headless().onPump = nullptr;
    Headless().SetQuitting(false);
  }
  CloseAtPump(const CloseAtPump&) = delete;
  CloseAtPump& operator=(const CloseAtPump&) = delete;
  int pumps = 0;
};

// Sends command `id` with Esc (or, when `close`, the window's close) at the
// third pump, and gives how many pumps the run made. A message or dialog the
// run did not expect fails this command alone, so that the others still run.
int SendStoppedAtThirdPump(CMainWnd& wnd, int id, bool close) {
  std::unique_ptr<test::EscAtPump> esc;
  std::unique_ptr<CloseAtPump> closing;
  if (close) closing = std::make_unique<CloseAtPump>(3);
  else esc = std::make_unique<test::EscAtPump>(3);
  try {
    wnd.SendCommand(id);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  return close ? closing->pumps : esc->pumps;
}

class EscTable : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    for (const auto& e : std::filesystem::directory_iterator(kDemoDir))
      std::filesystem::copy_file(e.path(), dir / e.path().filename().string());
    fs::SetProgramDir(dir.path());
  }
  void TearDown() override {
    wnd.reset();
    SetPrinterOverride("");
    test::FileTest::TearDown();
  }

 public:
  vx::Script& answers = script;
  // A file of the program folder the run started in.
  std::string At(const std::string& name) { return program + name; }
  void Start(const char* data = nullptr) {
    program = dir.path();
    if (program.back() != '/') program += '/';
    if (data != nullptr) {
      const std::filesystem::path from = std::filesystem::path(VX_SOURCE_DIR) / data;
      program += from.filename().string() + "/";
      std::filesystem::remove_all(program);
      std::filesystem::create_directory(program);
      for (const auto& e : std::filesystem::directory_iterator(from))
        std::filesystem::copy_file(e.path(), program + e.path().filename().string());
    }
    fs::SetProgramDir(program);
    wnd = std::make_unique<CMainWnd>();
    wnd->InitInstance();
    if (data == nullptr) {
      ASSERT_EQ(wnd->data().BodyCount, 2);
      ASSERT_GT(wnd->data().wing.breakCount(), 0);
    }
  }
  Records& R() { return wnd->records(); }
  std::set<std::string> Files() {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
      names.insert(e.path().string());
    return names;
  }

  // Runs `id` as `run` asks, stopped at the third pump by Esc or by the
  // close of the window.
  void RunStopped(int id, const SizedRun& run, bool close) {
    Start(run.data);
    run.ask(*this);
    // What the run's set-up drew and recorded (Save output, List and Print
    // data replay an object drawn first) stays as it was.
    const int recorded = wnd->displayList().count;
    const std::set<std::string> before = Files();
    const size_t said = script.Messages().size();
    const int pumps = SendStoppedAtThirdPump(*wnd, id, close);
    // Stopped within the step of the third pump: no pump after it.
    EXPECT_EQ(pumps, 3);
    EXPECT_TRUE(script.Empty()) << "unused: " << script.Pending();
    // Said at most once: no message shown twice in the run.
    std::multiset<std::string> texts;
    for (size_t i = said; i < script.Messages().size(); ++i) texts.insert(script.Messages()[i].text);
    for (const std::string& t : texts) EXPECT_EQ(texts.count(t), 1u) << t;
    script.Clear();
    // Nothing recorded that a redraw, List or Save output replays, and no
    // file made.
    EXPECT_EQ(wnd->displayList().count, recorded);
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(g_busy, 0);
    EXPECT_EQ(g_abortRequest, 0);
    wnd.reset();
    fs::SetProgramDir(dir.path());
  }

  std::unique_ptr<CMainWnd> wnd;
  std::string program;
};

// A separation line of the wake on the demo fuselage: outboard from FS
// 250, aft along BL 10, out to BL 12.
void WriteSeparationLine(const std::string& path) {
  test::WriteAll(path,
                 "  250.0000    0.0000    0.0000\n"
                 "  250.0000    5.0000    0.0000\n"
                 "  255.0000   10.0000    0.0000\n"
                 "  260.0000   10.0000    0.0000\n"
                 "  265.0000   12.0000    0.0000\n");
}

// A point-row file of 3-column rows, long enough for many pumps.
void WritePointRows(const std::string& path, int rows, int dims = 3) {
  std::string text;
  char line[64];
  for (int i = 0; i < rows; ++i) {
    if (dims == 2)
      std::snprintf(line, sizeof line, "%10.4f%10.4f\n", i * 0.01, 1.0);
    else
      std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f\n", i * 0.01, 1.0, 2.0);
    text += line;
  }
  test::WriteAll(path, text);
}

// A line of `rows` points from FS 50 to FS 250 at (y, z).
void WriteEdge(const std::string& path, int rows, double y, double z) {
  std::string text;
  char line[64];
  for (int i = 0; i < rows; ++i) {
    std::snprintf(line, sizeof line, "%12.6f%12.6f%12.6f\n", 50.0 + 200.0 * i / (rows - 1), y, z);
    text += line;
  }
  test::WriteAll(path, text);
}

// A patch file of two sections of `points` points each.
void WriteLongPatch(const std::string& path, const std::string& name, int points) {
  std::vector<Point3> row;
  for (int i = 0; i < points; ++i) row.push_back({i * 0.01, 1.0, 2.0});
  Patch patch;
  patch.name = name;
  patch.sections = {{row}, {row}};
  std::vector<Patch> set{patch};
  ASSERT_EQ(WritePatchFile(path, set, false, PatchForms::Namelist, 0, false, {10, 4}), 1);
}

// An edge along the starboard side of the cylinder of radius 10 from FS
// 20 to FS 60 in `points` points, its WL rising by 2 from `wl`.
void WriteSideEdge(const std::string& path, int points, double wl) {
  std::string text;
  char line[64];
  for (int i = 0; i < points; ++i) {
    const double t = static_cast<double>(i) / (points - 1);
    const double z = wl + 2 * t;
    std::snprintf(line, sizeof line, "%12.6f%12.6f%12.6f\n", 20 + 40 * t, std::sqrt(100 - z * z), z);
    text += line;
  }
  test::WriteAll(path, text);
}

// A flap wing of two breaks of chord 25 (NACA 0012) at BL bl0 and bl1, its
// leading edge at FS 80.
std::string FlapWiText(double bl0, double bl1) {
  std::string s = "Date: 6/1/25\n\nBreaks: 2\n\n";
  for (int b = 0; b < 2; ++b) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "Break %d    \n\nAxis: 80.0000,%.4f,0.0000\nAxis/chord: 0.0000\nChord: 25.0000\n"
                  "Incidence: 0.0000\nCant: 0.0000\nSection file: N0012\nT/C ratio: 0.1200\nSpars: 0\n",
                  b + 1, b == 0 ? bl0 : bl1);
    s += text;
    if (b == 0) s += "Panel rib angles: 0.0000,999.0000,0.0000\n\n";
  }
  return s;
}

std::map<int, Kind> Table() {
  std::map<int, Kind> t;
  const auto bounded = [&t](std::initializer_list<int> ids, const char* why) {
    for (int id : ids) t.emplace(id, Bounded{why});
  };
  bounded({10139, 10000, 10002, 10012, 10003, 10264, 10206, 10230, 10005},
          "reads or writes the loaded data set, whose parts, lines and breaks the formats limit");
  bounded({10208}, "copies kept files whole by the file system, without steps of its own");
  bounded({10006, 10009, 10011, 10205, 10010},
          "changes or makes the loaded body or wing, within the formats' limits");
  bounded({10007, 10204, 10271, 10089}, "opens its editor window; its long drawings are that window's");
  bounded({10018, 10019, 10020, 10021, 10022, 10023, 10024, 10025, 10140, 10028, 10029, 10030, 10031,
           10032},
          "changes the view; the redraw replays recorded objects, each of which pumps as its command does");
  bounded({10026, 10035, 10053, 10033, 10034, 10054}, "a settings dialog");
  bounded({10160}, "keeps the last output's name");
  bounded({10141, 10145, 10108, 10111, 10102, 10099, 10100},
          "one station or one section: no count, step or file length makes it longer");

  bounded({10064, 10065}, "the breaks' fixed section points: one line a spar, one point a section point");
  bounded({10089}, "opens the flap designer window");
  bounded({10074}, "not built: says so");
  bounded({10300}, "one to ten panels between two patches read from files, whose reading pumps");
  bounded({10096, 10113, 10114, 10249, 10263},
          "a fixed number of points, rows or typed values");
  bounded({10146, 10259},
          "places or prints the view: the replay of recorded objects, each of which pumps as its command does");

  // Stopped at a pump by the tests of their computations, on their own
  // records (the dialogs of these commands ask for more than the demo data
  // holds).
  const auto stopped = [&t](std::initializer_list<int> ids, const char* test) {
    for (int id : ids) t.emplace(id, StoppedIn{test});
  };
  stopped({10149}, "body/tests/body_body_int_test.cpp, body/tests/scenarios/body_body_esc.scn");

  // Run here at a size that takes seconds.
  t.emplace(10148, SizedRun{[](EscTable& f) {
              // Contours every 0.0001 of WL from the top.
              f.answers.Dialog("CONTOURS").Radio(103).Text(105, "0.0001").Ok();
              // The demo's Increment gives many points a side: asked first.
              f.answers.Message(MsgResult::Ok, "The increment is quite small");
            }});
  t.emplace(10241, SizedRun{[](EscTable& f) {
              WritePointRows(f.At("PTS.TXT"), 20000);
              f.answers.Dialog("REVERSE").Text(102, f.At("PTS.TXT")).Ok();
              f.answers.Message(MsgResult::Ok, "User abort");
            }});
  t.emplace(10243, SizedRun{[](EscTable& f) {
              WritePointRows(f.At("PTS.TXT"), 20000, 2);  // Rotate turns 2D points by default
              f.answers.Dialog("ROTATE").Text(102, f.At("PTS.TXT")).Text(104, "90").Ok();
              f.answers.Message(MsgResult::Ok, "User abort");
            }});
  t.emplace(10244, SizedRun{[](EscTable& f) {
              WritePointRows(f.At("PTS.TXT"), 20000);
              f.answers.Dialog("TRANSLATE").Text(102, f.At("PTS.TXT")).Text(104, "1").Text(106, "2")
                  .Text(108, "").Ok();
              f.answers.Message(MsgResult::Ok, "User abort");
            }});
  t.emplace(10060, SizedRun{[](EscTable& f) {
              // Waterplane at Step 0.0005 over the demo fuselage (600,000
              // stations, within what a run makes).
              f.R().c(ConstSlot::Step) = 0.0005;
              f.answers.Dialog("WATRPLAN").Text(101, "0").Text(103, "0").Text(105, "0").Radio(109).Ok();
            }});
  t.emplace(10144, SizedRun{[](EscTable& f) {
              // With wing at a fixed step of 0.00005.
              f.answers.Dialog("WINGINT").Radio(106).Text(108, "0.00005").Ok();
            }});
  for (int id : {10061, 10260})
    t.emplace(id, SizedRun{[](EscTable& f) {
                // Wing lines with ribs every 0.0001 along the curved panel
                // (600,000 ribs, within what a run makes).
                f.R().c(ConstSlot::Step) = 0.0001;
              }});
  t.emplace(10077, SizedRun{[](EscTable& f) {
              // A wake of 100000 rows, the most the box takes.
              WriteSeparationLine(f.At("SEP.WSL"));
              f.answers.Dialog("WAKEMESH")
                  .Text(103, f.At("SEP.WSL"))
                  .Text(106, "400")
                  .Text(108, "100000")
                  .Text(110, "5")
                  .Text(114, "1")
                  .Ok();
            }});
  t.emplace(10087, SizedRun{[](EscTable& f) {
              // A deflected flap of 300 x 3000 panels.
              f.answers.Dialog("DEFLECT")
                  .Text(116, "0.7")
                  .Text(101, "0.7")
                  .Text(103, "10")
                  .Text(105, "5")
                  .Text(107, "35")
                  .Text(111, "300")
                  .Text(113, "3000")
                  .Check(108, false)
                  .Check(117, true)
                  .Ok();
            }});
  t.emplace(10095, SizedRun{[](EscTable& f) {
              // Import of a point-row file of 20000 rows.
              WritePointRows(f.At("ROWS.TXT"), 20000);
              f.answers.File(f.At("ROWS.TXT"));
            }});
  t.emplace(10067, SizedRun{[](EscTable& f) {
              // Panelled oblique at 3000 panels (its first stations, before
              // the cut meets the fuselage's widest sections).
              f.answers.Dialog("OBPOLY").Radio(101).Text(107, "250").Text(108, "0").Text(109, "0").Text(111, "60")
                  .Text(113, "3000").Ok();
            }});
  t.emplace(10056, SizedRun{[](EscTable& f) {
              // All body lines every 0.001 of FS over the demo (300,001
              // stations a line): asked first.
              f.R().c(ConstSlot::Step) = 0.001;
              f.answers.Dialog("PICKML").Select(100, 0).Ok();
              f.answers.Message(MsgResult::Yes, "The STEP is rather small");
            }});
  t.emplace(10058, SizedRun{[](EscTable& f) {
              // Radii of all lines every 0.001 of FS (300,001 stations, within
              // what a run makes).
              f.R().c(ConstSlot::Step) = 0.001;
              f.answers.Dialog("PICKML").Select(100, 0).Ok();
            }});
  t.emplace(10142, SizedRun{[](EscTable& f) {
              // Slices every 0.001 of FS.
              f.answers.Dialog("NORMALSEC").Radio(101).Text(113, "0.001").Ok();
              f.answers.Message(MsgResult::Ok, "STEP is very small");
            }});
  t.emplace(10062, SizedRun{[](EscTable& f) {
              // Ribs every 0.0005 of span.
              f.answers.Dialog("RIB").Radio(124).Text(126, "0").Text(128, "100").Text(130, "0.0005").Ok();
              f.answers.Message(MsgResult::Ok, "Spanwise section spacing is very small");
            }});
  t.emplace(10070, SizedRun{[](EscTable& f) {
              // A body segment of 200 panels a side and 20000 bands.
              f.answers.Dialog("BODSEGMESH").Radio(110).Text(105, "200").Radio(115).Text(106, "20000")
                  .Text(108, "20").Text(109, "55").Ok();
            }});
  t.emplace(10084, SizedRun{[](EscTable& f) {
              // A wing segment of 200 panels chordwise and 20000 spanwise.
              f.answers.Dialog("WSEGMESH").Text(101, "200").Text(103, "20000").Ok();
              f.answers.Message(MsgResult::Ok, "Spanwise section spacing is very small");
            }});
  t.emplace(10076, SizedRun{[](EscTable& f) {
              // A prop disk of 2000 sectors and 2000 radial panels.
              f.answers.Dialog("PROPDISK").Text(101, "100").Text(107, "2000").Text(108, "2000").Ok();
            }});
  t.emplace(10075, SizedRun{[](EscTable& f) {
              // A diaphragm of 2000 panels and 2000 rings.
              f.answers.Dialog("DIAFRAM").Radio(101).Text(104, "100").Text(106, "2000").Text(108, "2000").Ok();
            }});
  t.emplace(10105, SizedRun{[](EscTable& f) {
              // Surface and volume every 0.0005 of FS: the dialog's figures
              // are worked out as it opens; stopped, they stay empty.
              f.R().c(ConstSlot::Step) = 0.0005;
              f.answers.Dialog("SURFVOL").Ok();
            }});
  t.emplace(10106, SizedRun{[](EscTable& f) {
              // Hydrostatics at WL 5, a fine step.
              f.answers.Dialog("HYDRO").Text(101, "5").Text(107, "7").Text(111, "0.001").Ok();
            }});
  t.emplace(10066, SizedRun{[](EscTable& f) {
              // An oblique section at 60 degrees through FS 150, its points
              // every 0.0001.
              f.R().c(ConstSlot::Increment) = 0.0005;
              f.answers.Dialog("OBLIQUE").Radio(100).Text(106, "150").Text(107, "0").Text(108, "0")
                  .Text(112, "60").Ok();
            }});
  t.emplace(10143, SizedRun{[](EscTable& f) {
              // Panelled sections every 0.001 of FS.
              f.answers.Dialog("POLYGON").Radio(207).Text(208, "0.001").Ok();
              f.answers.Message(MsgResult::Ok, "STEP is very small");
            }});
  t.emplace(10085, SizedRun{[](EscTable& f) {
              // A wing region of 200 panels chordwise and 20000 spanwise.
              f.answers.Dialog("WBOUMESH").Text(101, "200").Text(103, "20000").Check(125, true).Text(151, "20").Ok();
            }});
  t.emplace(10082, SizedRun{[](EscTable& f) {
              // Area distribution every 0.0005 of FS.
              f.R().c(ConstSlot::Step) = 0.0005;
            }});
  t.emplace(10083, SizedRun{[](EscTable& f) {
              // Area below WL 5 every 0.0005 of FS.
              f.R().c(ConstSlot::Step) = 0.0005;
              f.answers.Dialog("GETDBL").Text(100, "5").Ok();
            }});
  t.emplace(10072, SizedRun{[](EscTable& f) {
              // A region between two lines along the fuselage, 20000 columns.
              WriteEdge(f.At("LOW.ML"), 200, 3.0, -3.0);
              WriteEdge(f.At("UP.ML"), 200, 3.0, 3.0);
              f.answers.Dialog("BBOUNDED").Text(105, f.At("LOW.ML")).Text(102, f.At("UP.ML")).Text(108, "4")
                  .Text(109, "20000").Radio(115).Ok();
            }});
  t.emplace(10250, SizedRun{[](EscTable& f) {
              // A straight grid of 100 panels between two lines of 2000
              // points, written to GRID.PCH: stopped, no file.
              WriteEdge(f.At("EDGE1.PTS"), 2000, 5.0, 0.0);
              WriteEdge(f.At("EDGE2.PTS"), 2000, 9.0, 0.0);
              f.answers.Dialog("LINEGRID").Text(102, f.At("EDGE1.PTS")).Text(105, f.At("EDGE2.PTS"))
                  .Text(112, f.At("GRID.PCH")).Text(113, "100").Radio(108).Ok();
            }});
  t.emplace(10245, SizedRun{[](EscTable& f) {
              // Rows and columns swapped of a long patch, into SWAPPED.PCH:
              // stopped, no file.
              WriteLongPatch(f.At("LONG.PCH"), "LONG", 5000);
              f.answers.Dialog("EDPATCH").Text(101, f.At("LONG.PCH")).Radio(132).Text(129, f.At("SWAPPED")).Ok();
            }});
  t.emplace(10246, SizedRun{[](EscTable& f) {
              // Two long patches joined into BOTH.PCH: stopped, no file.
              WriteLongPatch(f.At("P1.PCH"), "P1", 5000);
              WriteLongPatch(f.At("P2.PCH"), "P2", 5000);
              f.answers.Files({f.At("P1.PCH"), f.At("P2.PCH")});
              f.answers.File(f.At("BOTH"));
              f.answers.Message(MsgResult::Ok, "User abort");
            }});

  // Commands whose data the demo lacks start in a folder of their own,
  // written from the file formats for their scenarios.
  t.emplace(10262, SizedRun{[](EscTable& f) {
              // The pattern of strip 1 of a cylinder 20 long, a station
              // every 0.0005 (40,001 stations).
              f.R().c(ConstSlot::Start) = 0;
              f.R().c(ConstSlot::Stop) = 20;
              f.R().c(ConstSlot::Step) = 0.0005;
              f.answers.Dialog("GETINT").Text(100, "1").Ok();
            },
                            "body/tests/scenarios/pattern_data"});
  t.emplace(10071, SizedRun{[](EscTable& f) {
              // A transition of 20000 bands between FS 100 and 200.
              f.answers.Dialog("TRANSITMESH").Text(102, "FORE.CS").Text(105, "AFT.CS").Text(107, "20000")
                  .Radio(112).Radio(116).Ok();
            },
                            "mesh/tests/scenarios/transition_data"});
  t.emplace(10248, SizedRun{[](EscTable& f) {
              // A grid of 20001 sections: the upper and lower edges of the
              // cylinder's side from FS 20 to 60 in 20001 points each.
              WriteSideEdge(f.At("U2.ML"), 20001, 6.0);
              WriteSideEdge(f.At("D2.ML"), 20001, -6.0);
              f.answers.Dialog("BGRID").Text(102, "R.CS").Text(105, "U2.ML").Text(108, "L.CS").Text(111, "D2.ML")
                  .Radio(112).Radio(114).Ok();
            },
                            "mesh/tests/scenarios/surface_grid_data"});
  t.emplace(10073, SizedRun{[](EscTable& f) {
              // The wing root of ROOT.INT at 2000 wing panels.
              f.answers.Dialog("ROOTMESH").Text(101, "ROOT.INT").Text(104, "2000").Text(108, "0").Radio(121)
                  .Text(111, "50").Text(113, "3").Text(117, "220").Text(118, "4").Ok();
            },
                            "mesh/tests/scenarios/rootmesh_data"});
  t.emplace(10088, SizedRun{[](EscTable& f) {
              // A slotted flap of chord 25 from BL 20 to 40 on RECT, in
              // 100000 spanwise rows.
              test::WriteAll(f.At("FLAP.WI"), FlapWiText(20, 40));
              f.answers.Dialog("SLOTTED").Text(102, "FLAP").Text(110, "100000").Ok();
            },
                            "shell/tests/scenarios/wing_geometry_data"});
  t.emplace(10261, SizedRun{[](EscTable& f) {
              // The fillet of RECT through CYL, its control lines made by a
              // first whole run: the stopped run makes no file.
              f.answers.Dialog("FILLET").Text(101, "ROOT").Ok();
              f.answers.Message(MsgResult::Ok, "created with default lines");
              f.wnd->SendCommand(10261);
              ASSERT_TRUE(f.answers.Empty()) << f.answers.Pending();
              f.answers.Clear();
              f.answers.Dialog("FILLET").Text(101, "ROOT").Ok();
            },
                            "wing/tests/scenarios/wingbody_data"});
  t.emplace(10112, SizedRun{[](EscTable& f) {
              // One bay over RECT in strips of 0.001 of span (50,000).
              f.R().c(ConstSlot::Increment) = 0.001;
              f.answers.Dialog("TANK").Ok();
              f.answers.Dialog("SEGMENT").Ok();
            },
                            "wing/tests/scenarios/tank_data"});
  t.emplace(10247, SizedRun{[](EscTable& f) {
              // Two long patches assembled into RUN: stopped while they are
              // read, said once, no file.
              WriteLongPatch(f.At("L1.PCH"), "L1", 5000);
              WriteLongPatch(f.At("L2.PCH"), "L2", 5000);
              f.answers.Dialog("ASSEMBLE").Click(130).Click(126).Click(131).Ok();
              f.answers.Files({f.At("L1.PCH"), f.At("L2.PCH")});
              f.answers.File(f.At("RUN"));
              f.answers.Message(MsgResult::Ok, "User abort");
            },
                            "mesh/tests/scenarios/patch_data"});
  t.emplace(10265, SizedRun{[](EscTable& f) {
              // Two long patches reconciled: stopped while they are read.
              WriteLongPatch(f.At("L1.PCH"), "L1", 5000);
              WriteLongPatch(f.At("L2.PCH"), "L2", 5000);
              f.answers.Dialog("RECONCILE").Text(104, "L1.PCH").Select(106, 2).Text(109, "L2.PCH").Ok();
            },
                            "mesh/tests/scenarios/patch_data"});

  // The demo's curved panel: a rib at each inch of its span.
  t.emplace(10107, SizedRun{[](EscTable& f) {
              f.answers.Message(MsgResult::Ok, "User abort");
            }});

  // Save output, List and Print data replay the Slices drawn first (every
  // 0.01 of FS, 30,001 stations): stopped, the object drawn stays, and no
  // file is made.
  const auto slices = [](EscTable& f) {
    f.answers.Dialog("NORMALSEC").Radio(101).Text(113, "0.01").Ok();
    f.answers.Message(MsgResult::Ok, "STEP is very small");
    f.wnd->SendCommand(10142);
    ASSERT_TRUE(f.answers.Empty()) << f.answers.Pending();
    f.answers.Clear();
    ASSERT_EQ(f.wnd->displayList().count, 1);
  };
  t.emplace(10091, SizedRun{[slices](EscTable& f) {
              slices(f);
              f.answers.Dialog("SAVE").Text(101, "stopped.cs").Radio(103).Radio(117).Ok();
              f.answers.Message(MsgResult::Ok, "User abort");
            }});
  t.emplace(10093, SizedRun{[slices](EscTable& f) {
              // Each station pumps before its section: the list windows of
              // the first two are closed with OK.
              slices(f);
              f.answers.Dialog("LISTER").Ok();
              f.answers.Dialog("LISTER").Ok();
              f.answers.Message(MsgResult::Ok, "User abort");
            }});
  t.emplace(10094, SizedRun{[slices](EscTable& f) {
              // Printed to a device outside the program folder.
              slices(f);
              SetPrinterOverride("/dev/null");
              f.answers.Message(MsgResult::Ok, "User abort");
            }});
  return t;
}

TEST_F(EscTable, EveryCommandIsRunHereStoppedElsewhereOrBounded) {
  const std::map<int, Kind> table = Table();
  for (const MainCommand& c : MainCommands())
    EXPECT_TRUE(table.count(c.id)) << c.id << " " << c.path << ": neither run here, stopped elsewhere nor bounded";
  for (const auto& [id, kind] : table) EXPECT_NE(FindMainCommand(id), nullptr) << id;
}

TEST_F(EscTable, EscAtTheThirdPumpStopsEveryGrowingCommand) {
  for (const auto& [id, kind] : Table()) {
    const SizedRun* run = std::get_if<SizedRun>(&kind);
    if (!run) continue;
    SCOPED_TRACE(FindMainCommand(id)->path);
    RunStopped(id, *run, false);
  }
}

TEST_F(EscTable, ClosingTheWindowAtTheThirdPumpStopsEveryGrowingCommand) {
  for (const auto& [id, kind] : Table()) {
    const SizedRun* run = std::get_if<SizedRun>(&kind);
    if (!run) continue;
    SCOPED_TRACE(FindMainCommand(id)->path);
    RunStopped(id, *run, true);
  }
}

}  // namespace

namespace {

// Panelled oblique at 3000 panels: "Too many points for "solid" display"
// comes once, at the first of its seven stations that needs more, and
// Cancel there stops the cut before the next: nothing more is said, drawn
// or recorded.
TEST_F(EscTable, PanelledObliqueStopsAtCancelOfItsTooManyPointsMessage) {
  Start();
  script.Dialog("OBPOLY").Radio(101).Text(107, "250").Text(108, "0").Text(109, "0").Text(111, "60")
      .Text(113, "3000").Ok();
  script.Message(MsgResult::Cancel, "Too many points for \"solid\" display at FS");
  test::EscAtPump pumps(0);
  int pumpsAtMessage = -1;
  script.SetEcho([&](const std::string& line) {
    if (line.rfind("message:", 0) == 0) pumpsAtMessage = pumps.pumps;
  });
  wnd->SendCommand(10067);
  script.SetEcho(nullptr);
  EXPECT_TRUE(script.Empty()) << script.Pending();
  EXPECT_EQ(script.Messages().size(), 1u);
  // No pump after the station of the message: the next one sees the stop.
  EXPECT_GE(pumpsAtMessage, 1);
  EXPECT_EQ(pumps.pumps, pumpsAtMessage);
  EXPECT_EQ(wnd->displayList().count, 0);
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

}  // namespace

namespace {

// Import of a long patch file: its reading pumps a block of lines at a time,
// and Esc at the third pump leaves nothing recorded (the table's Import run
// is of point rows).
TEST_F(EscTable, ImportOfALongPatchFileStopsToo) {
  RunStopped(10095, SizedRun{[](EscTable& f) {
               std::vector<Point3> row;
               for (int i = 0; i < 5000; ++i) row.push_back({i * 0.01, 1.0, 2.0});
               Patch patch;
               patch.name = "LONG";
               patch.sections = {{row}, {row}};
               std::vector<Patch> set{patch};
               ASSERT_EQ(WritePatchFile(f.At("LONG.PCH"), set, false, PatchForms::Namelist, 0, false, {10, 4}), 1);
               f.answers.File(f.At("LONG.PCH"));
             }},
             false);
}

}  // namespace

namespace {

// A mesh whose count boxes are each within their range but whose points
// (the product of the boxes) pass what a run makes is refused with the
// limit when OK is pressed, before any of it is made, and the dialog stays
// open for correction (the Cancel after the refusal would fail on a closed
// dialog). Nothing is drawn or recorded.
struct MeshProduct {
  int command;
  const char* dialog;
  std::function<void(DialogAnswer&)> counts;
  const char* said;
};

TEST_F(EscTable, MeshesPastTheLimitAreRefusedBeforeTheyAreMade) {
  const std::vector<MeshProduct> cases = {
      // 100001 rows of 100001 points a side.
      {10070, "BODSEGMESH", [](DialogAnswer& d) { d.Radio(110).Text(105, "100000").Text(106, "100000"); },
       "Too many mesh points: 10000200001 (at most 20000000)"},
      // Both surfaces: 200001 points a station, 100001 stations.
      {10084, "WSEGMESH", [](DialogAnswer& d) { d.Text(101, "100000").Text(103, "100000"); },
       "Too many mesh points: 20000300001 (at most 20000000)"},
      {10085, "WBOUMESH", [](DialogAnswer& d) { d.Text(101, "100000").Text(103, "100000"); },
       "Too many mesh points: 20000300001 (at most 20000000)"},
      // 5000 x 5000 is 25,010,001: just past the limit.
      {10076, "PROPDISK", [](DialogAnswer& d) { d.Text(107, "5000").Text(108, "5000"); },
       "Too many mesh points: 25010001 (at most 20000000)"},
      {10075, "DIAFRAM", [](DialogAnswer& d) { d.Radio(101).Text(106, "5000").Text(108, "5000"); },
       "Too many mesh points: 25010001 (at most 20000000)"},
      {10072, "BBOUNDED", [](DialogAnswer& d) { d.Text(108, "100000").Text(109, "100000").Radio(115); },
       "Too many mesh points: 10000200001 (at most 20000000)"},
      // 100001 girth stations along 100000 wing panels and no bands.
      {10073, "ROOTMESH",
       [](DialogAnswer& d) { d.Text(104, "100000").Text(106, "100000").Text(113, "0").Text(118, "0"); },
       "Too many mesh points: 10000200001 (at most 20000000)"},
      // 100001 span stations of the flap's two surfaces and the wing.
      {10088, "SLOTTED", [](DialogAnswer& d) { d.Text(108, "100000").Text(110, "100000").Text(112, "100000"); },
       "Too many mesh points: 30000500002 (at most 20000000)"},
  };
  Start();
  for (const MeshProduct& c : cases) {
    SCOPED_TRACE(c.dialog);
    DialogAnswer& d = script.Dialog(c.dialog);
    c.counts(d);
    d.Ok().Cancel();
    script.Message(MsgResult::Ok, c.said);
    try {
      wnd->SendCommand(c.command);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    EXPECT_TRUE(script.Empty()) << script.Pending();
    script.Clear();
    EXPECT_EQ(wnd->displayList().count, 0);
  }
}

}  // namespace

namespace {

// A Step of 1e-9 over the demo fuselage would make hundreds of billions of
// stations: the plots refuse it with the limit before any station is made
// (they listed every station first, for minutes, until memory ran out), and
// nothing is drawn or recorded.
TEST_F(EscTable, PlotStepsPastTheLimitAreRefusedBeforeTheStationsAreMade) {
  const std::vector<std::pair<int, std::function<void(Script&)>>> cases = {
      {10082, [](Script&) {}},
      {10083, [](Script& s) { s.Dialog("GETDBL").Text(100, "5").Ok(); }},
      {10058, [](Script& s) { s.Dialog("PICKML").Select(100, 0).Ok(); }},
      // Wing lines: ribs every Step along the demo's curved panel.
      {10061, [](Script&) {}},
      {10260, [](Script&) {}},
  };
  Start();
  R().c(ConstSlot::Step) = 1e-9;
  for (const auto& [id, ask] : cases) {
    SCOPED_TRACE(FindMainCommand(id)->path);
    ask(script);
    script.Message(MsgResult::Ok, "Too many stations: ");
    test::EscAtPump pumps(0);
    try {
      wnd->SendCommand(id);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(pumps.pumps, 0);
    script.Clear();
    EXPECT_EQ(wnd->displayList().count, 0);
  }
}

}  // namespace

namespace {

// The save of an object drawn first, through Save output, with Esc (or the
// close of the window) at the third pump of the writing itself: the pumps
// of the object's replayed computation are not counted, only those while
// the writer's temporary file stands beside the target. The stop is said
// once ("User abort"), no pump follows it, and every file of the folder is
// as it was byte for byte: an older file of the name (also a drawing
// appended to) stays, and nothing is left beside it.
struct StoppedSave {
  const char* what;
  int command;  // drawn first, whole
  std::function<void(EscTable&)> draw;
  // The Save output dialog's name and format and coordinates buttons.
  const char* name;
  int format;
  int coords;
  // The files the save writes, each made beforehand with an older text.
  std::vector<const char*> targets;
  bool append = false;  // option 59: a DXF drawing appended to
  const char* data = nullptr;
};

// Counts the pumps while a temporary of `stem` stands in `dir`, and stops
// at the third of them by Esc or by the close of the window.
class StopInWriting {
 public:
  StopInWriting(const std::string& dir, const std::string& stem, bool close) {
    Headless().onPump = [this, dir, stem, close] {
      if (stopped) {
        ++after;
        return;
      }
      bool writing = false;
      for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(stem + ".", 0) == 0 &&
            e.path().filename().string().find(".tmp") != std::string::npos)
          writing = true;
      if (!writing || ++pumps != 3 || !g_busy) return;
      stopped = true;
      if (close) Headless().SetQuitting(true);
      else g_abortRequest = 1;
    };
  }
  ~StopInWriting() {
    Headless().onPump = nullptr;
    Headless().SetQuitting(false);
  }
  StopInWriting(const StopInWriting&) = delete;
  StopInWriting& operator=(const StopInWriting&) = delete;
  int pumps = 0;
  int after = 0;
  bool stopped = false;
};

std::map<std::string, std::string> Contents(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().string()] = test::ReadAll(e.path().string());
  return files;
}

// A drawing of one line, with its tail: a drawing the oblique section's
// DXF joins.
const char* kOldDrawing =
    "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\n0\n 66\n     1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
    "  0\nSEQEND\n  8\n0\n  0\nENDSEC\n  0\nEOF\n";

std::vector<StoppedSave> StoppedSaves() {
  const auto oblique = [](EscTable& f) {
    f.R().c(ConstSlot::Increment) = 0.01;
    f.answers.Dialog("OBLIQUE").Radio(100).Text(106, "150").Text(107, "0").Text(108, "0").Text(112, "60").Ok();
  };
  return {
      {"waterplane curves", 10060,
       [](EscTable& f) {
         f.R().c(ConstSlot::Step) = 0.05;
         f.answers.Dialog("WATRPLAN").Text(101, "0").Text(103, "0").Text(105, "0").Radio(109).Ok();
       },
       "cut", 103, 117, {"cut.WPL"}},
      {"oblique section rows", 10066, oblique, "ob", 103, 117, {"ob.ob"}},
      {"oblique section joining a drawing", 10066, oblique, "ob", 104, 117, {"ob.dxf"}, true},
      {"wake", 10077,
       [](EscTable& f) {
         WriteSeparationLine(f.At("SEP.WSL"));
         f.answers.Dialog("WAKEMESH").Text(103, f.At("SEP.WSL")).Text(106, "400").Text(108, "200").Text(110, "5")
             .Text(114, "1").Ok();
       },
       "wk", 103, 117, {"wk.wak"}},
      {"deflected flap", 10087,
       [](EscTable& f) {
         f.answers.Dialog("DEFLECT").Text(116, "0.7").Text(101, "0.7").Text(103, "10").Text(105, "5").Text(107, "35")
             .Text(111, "10").Text(113, "100").Check(108, false).Check(117, true).Ok();
       },
       "flap", 108, 117, {"flap.PCH"}},
      {"spar", 10064,
       [](EscTable& f) {
         f.answers.Dialog("SPAR").Text(103, "120").Text(104, "0").Text(105, "0").Text(109, "0").Text(110, "90")
             .Text(115, "0").Text(117, "100").Text(119, "0.1").Check(120, false).Ok();
       },
       "spar", 103, 117, {"spar.sec"}},
      {"ribs", 10062,
       [](EscTable& f) {
         f.answers.Dialog("RIB").Radio(124).Text(126, "0").Text(128, "100").Text(130, "1").Ok();
       },
       "rb", 103, 117, {"rb.RIB"}},
      {"fillet sections", 10261,
       [](EscTable& f) {
         f.answers.Dialog("FILLET").Text(101, "ROOT").Ok();
         f.answers.Message(MsgResult::Ok, "created with default lines");
       },
       "fil", 103, 117, {"fil.CS"}, false, "wing/tests/scenarios/wingbody_data"},
      {"contours", 10148,
       [](EscTable& f) {
         // A level every 0.1 of WL from the top; at this Increment no
         // question comes before the file is opened.
         f.R().c(ConstSlot::Increment) = 0.2;
         f.answers.Dialog("CONTOURS").Radio(103).Text(105, "0.1").Ok();
       },
       "ct", 103, 117, {"ct.con"}},
      {"fillet patch and tangency lines", 10261,
       [](EscTable& f) {
         f.answers.Dialog("FILLET").Text(101, "ROOT").Ok();
         f.answers.Message(MsgResult::Ok, "created with default lines");
       },
       "fil", 108, 117, {"fil.PCH", "fil.WTL", "fil.BTL"}, false, "wing/tests/scenarios/wingbody_data"},
  };
}

TEST_F(EscTable, StoppedSavesSayItOnceAndKeepTheOldFiles) {
  for (const bool close : {false, true}) {
    for (const StoppedSave& s : StoppedSaves()) {
      SCOPED_TRACE(std::string(s.what) + (close ? ", window closed" : ", Esc"));
      Start(s.data);
      s.draw(*this);
      try {
        wnd->SendCommand(s.command);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
      ASSERT_TRUE(script.Empty()) << script.Pending();
      script.Clear();
      ASSERT_EQ(wnd->displayList().count, 1);
      const std::string out = fs::CurrentDir();
      for (const char* t : s.targets) test::WriteAll(out + t, s.append ? kOldDrawing : "older text\n");
      if (s.append) R().option(OptionSlot::Append) = 1;
      const std::map<std::string, std::string> before = Contents(dir.path());
      DialogAnswer& d = script.Dialog("SAVE");
      d.Text(101, s.name).Radio(s.format).Radio(s.coords);
      d.Ok();
      if (!s.append)
        for (const char* t : s.targets) script.Message(MsgResult::Ok, std::string(t) + " exists. Overwrite?");
      script.Message(MsgResult::Ok, "User abort");
      int pumps = 0, after = 0;
      {
        StopInWriting stop(out, s.name, close);
        try {
          wnd->SendCommand(10091);
        } catch (const std::exception& e) {
          ADD_FAILURE() << e.what();
        }
        pumps = stop.pumps;
        after = stop.after;
      }
      EXPECT_EQ(pumps, 3);
      EXPECT_EQ(after, 0);
      EXPECT_TRUE(script.Empty()) << "unused: " << script.Pending();
      script.Clear();
      // The names of the files made, changed or gone.
      std::vector<std::string> changed;
      const std::map<std::string, std::string> now = Contents(dir.path());
      for (const auto& [name, text] : now)
        if (!before.count(name) || before.at(name) != text) changed.push_back(name);
      for (const auto& [name, text] : before)
        if (!now.count(name)) changed.push_back(name);
      EXPECT_EQ(changed, std::vector<std::string>{});
      EXPECT_EQ(g_busy, 0);
      EXPECT_EQ(g_abortRequest, 0);
      wnd.reset();
      fs::SetProgramDir(dir.path());
    }
  }
}

}  // namespace

namespace {

// The file writers that the commands' saves call, each over an older file
// with Esc at its third pump: each stops there (no pump after it), says
// "User abort" once, and leaves the older file byte for byte with nothing
// beside it; over no file it leaves none.
struct StoppedWriter {
  const char* what;
  const char* file;
  std::function<bool(const std::string& path)> write;  // true: it says the file is in place
};

std::vector<Patch> TenSectionPatch() {
  Patch patch;
  patch.name = "TEN";
  for (int s = 0; s < 10; ++s) {
    PatchSection section;
    section.points = {{0.0, 1.0 * s, 0.0}, {1.0, 1.0 * s, 0.0}};
    patch.sections.push_back(section);
  }
  return {patch};
}

std::vector<std::vector<Point3>> TenRows() {
  std::vector<std::vector<Point3>> rows;
  for (int i = 0; i < 10; ++i) rows.push_back({{1.0 * i, 0.0, 0.0}, {1.0 * i, 1.0, 0.0}, {1.0 * i, 2.0, 1.0}});
  return rows;
}

TEST_F(EscTable, StoppedWritersSayItOnceAndKeepTheOldFile) {
  const std::vector<StoppedWriter> writers = {
      {"wake", "W.WAK", [](const std::string& p) { return WriteWakeFile(p, TenRows(), PatchForms::Namelist, {10, 4}); }},
      {"mesh script", "M.SCR",
       [](const std::string& p) {
         PointRowForm form;
         return WriteMeshScript(p, TenRows(), form) == 1;
       }},
      {"assembled input file", "RUN.IN",
       [](const std::string& p) {
         std::vector<PatchSource> sources(2);
         for (PatchSource& s : sources) s.inMemory = true, s.patches = TenSectionPatch();
         return WriteInputFile(sources, p, InputFileRun{}, nullptr, {10, 4}) > 0;
       }},
      {"patch file with its own flags", "R.PCH",
       [](const std::string& p) {
         std::vector<Patch> patches = TenSectionPatch();
         return WritePatchFileOwnFlags(p, patches, false, PatchForms::Namelist, {10, 4}) == 1;
       }},
      {"transition mesh", "T",
       [](const std::string& p) {
         return WriteTransitionMesh(TenRows(), 3, p, 1, "T", PatchForms::Namelist, false, true, 0, {10, 4}) == 1;
       }},
  };
  for (const bool older : {true, false}) {
    for (const StoppedWriter& w : writers) {
      SCOPED_TRACE(std::string(w.what) + (older ? " over an older file" : ""));
      const std::string sub = dir / (std::string(w.what) + (older ? " older" : "")) + "/";
      std::filesystem::create_directories(sub);
      // The transition mesh takes its extension.
      const std::string target = sub + w.file + (std::string(w.file) == "T" ? ".PCH" : "");
      if (older) test::WriteAll(target, "older text\n");
      script.Message(MsgResult::Ok, "User abort");
      bool written = true;
      int pumps = 0;
      {
        test::EscAtPump esc(3);
        written = w.write(sub + w.file);
        pumps = esc.pumps;
      }
      EXPECT_FALSE(written);
      EXPECT_EQ(pumps, 3);
      EXPECT_TRUE(script.Empty()) << script.Pending();
      script.Clear();
      std::vector<std::string> left;
      for (const auto& e : std::filesystem::directory_iterator(sub)) left.push_back(e.path().string());
      if (older) {
        EXPECT_EQ(left, std::vector<std::string>{target});
        EXPECT_EQ(test::ReadAll(target), "older text\n");
      } else {
        EXPECT_TRUE(left.empty());
      }
      EXPECT_EQ(g_busy, 0);
      EXPECT_EQ(g_abortRequest, 0);
    }
  }
}

}  // namespace

namespace {

// Save output, List and Print data compute their object again before they
// open a file, a window or the printer; Esc (or the close of the window) at
// the third pump of that computation stops them before their Overwrite
// question: said once ("User abort"), no pump after it, no file made or
// changed, nothing sent to the printer.
struct StoppedRecompute {
  const char* what;
  int command;  // drawn first, whole
  std::function<void(EscTable&)> draw;
  const char* name;  // of the save, whose file is made beforehand
  const char* target;
  const char* data = nullptr;
};

TEST_F(EscTable, OutputsStoppedWhileTheirObjectIsComputedAgainSayItOnce) {
  const std::vector<StoppedRecompute> cases = {
      {"waterplane", 10060,
       [](EscTable& f) {
         f.R().c(ConstSlot::Step) = 0.005;
         f.answers.Dialog("WATRPLAN").Text(101, "0").Text(103, "0").Text(105, "0").Radio(109).Ok();
       },
       "cut", "cut.WPL"},
      {"with second body", 10149,
       [](EscTable& f) {
         f.answers.Dialog("BODYINT").Text(102, "POD").Radio(107).Text(115, "0.01").Ok();
       },
       "bb", "bb.INT", "body/tests/scenarios/intersect_data"},
  };
  for (const int output : {10091, 10093, 10094}) {
    for (const bool close : {false, true}) {
      for (const StoppedRecompute& s : cases) {
        SCOPED_TRACE(std::string(s.what) + " " + FindMainCommand(output)->path + (close ? ", window closed" : ", Esc"));
        Start(s.data);
        s.draw(*this);
        try {
          wnd->SendCommand(s.command);
        } catch (const std::exception& e) {
          ADD_FAILURE() << e.what();
        }
        ASSERT_TRUE(script.Empty()) << script.Pending();
        script.Clear();
        ASSERT_EQ(wnd->displayList().count, 1);
        test::WriteAll(fs::CurrentDir() + s.target, "older text\n");
        const std::string printed = At("PRN.TXT");
        test::WriteAll(printed, "");
        SetPrinterOverride(printed);
        const std::map<std::string, std::string> before = Contents(dir.path());
        if (output == 10091) script.Dialog("SAVE").Text(101, s.name).Radio(103).Radio(117).Ok();
        script.Message(MsgResult::Ok, "User abort");
        const int pumps = SendStoppedAtThirdPump(*wnd, output, close);
        EXPECT_EQ(pumps, 3);
        EXPECT_TRUE(script.Empty()) << "unused: " << script.Pending();
        EXPECT_EQ(script.Messages().size(), 1u);
        script.Clear();
        EXPECT_EQ(Contents(dir.path()), before);
        EXPECT_EQ(wnd->displayList().count, 1);
        EXPECT_EQ(g_busy, 0);
        EXPECT_EQ(g_abortRequest, 0);
        wnd.reset();
        SetPrinterOverride("");
        fs::SetProgramDir(dir.path());
      }
    }
  }
}

}  // namespace
