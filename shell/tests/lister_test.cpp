#include "display/lister.h"

#include <gtest/gtest.h>

#include "display/print_report.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "shell/main_wnd.h"

using namespace vx;
using test::ReadAll;

namespace {

// The main window with one object command standing in for the Object menu:
// drawn, it records itself; replayed by List it lists its points, by Print
// data it prints them.
class Lister : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    fs::SetProgramDir(dir.path());
    wnd = std::make_unique<CMainWnd>();
    wnd->InitInstance();
    wnd->SetCommand(10142, [this] { ObjectCommand(); });
    script.SetEcho([this](const std::string& line) { echoed.push_back(line); });
  }
  // The echo callback captures this fixture, so it is removed before the fixture goes away.
  void TearDown() override {
    script.SetEcho(nullptr);
    SetPrinterOverride("");
    wnd.reset();
    test::FileTest::TearDown();
  }
  // The request decides what a call means, so it is tested before `replaying`. A replay with
  // neither request records nothing; otherwise each replay would add another object.
  void ObjectCommand() {
    Records& r = wnd->records();
    if (r.request(RequestSlot::List)) {
      listResults.push_back(ListPoints3(points, "Points", r, ListerWindow(wnd.get())));
    } else if (r.request(RequestSlot::PrintData)) {
      Report report;
      if (report.Open(ReportCode::Pattern, "", {}) && report.Write(PointRowsText(points, {}, r.fieldWidth, r.precision)))
        report.Close();
    } else if (!wnd->displayList().replaying) {
      r.request(RequestSlot::Screen) = 1;
      RecordObject(wnd->displayList(), 10142, FamilyBody, r, {});
    }
    wnd->ResetRequest();
  }

  std::unique_ptr<CMainWnd> wnd;
  // With field width 10 and four decimals, 1000000.0000 takes 12 characters: the expected rows
  // show it in full, still parted from its neighbour by a blank.
  std::vector<Point3> points = {{1, 2, 3}, {-10.5, 0.25, 1e6}};
  std::vector<int> listResults;
  std::vector<std::string> echoed;
};

TEST_F(Lister, ActionListShowsTheLastObjectsLinesAndOkOrEscEndsIt) {
  // Nothing drawn yet: nothing to list.
  script.Message(MsgResult::Ok, "Nothing there");
  wnd->SendCommand(10093);
  EXPECT_TRUE(listResults.empty());

  wnd->SendCommand(10142);
  script.Dialog("LISTER").ExpectTitle("Points").Ok();
  wnd->SendCommand(10093);
  script.Dialog("LISTER").Escape();
  wnd->SendCommand(10093);
  EXPECT_EQ(listResults, (std::vector<int>{1, -1}));
  const std::vector<std::string> once = {"list window: Points", "list:     1.0000    2.0000    3.0000",
                                         "list:   -10.5000    0.2500 1000000.0000"};
  std::vector<std::string> listed;
  // Other dialog echoes may be mixed in; rfind at position 0 keeps the lines that begin with
  // "list".
  for (const std::string& e : echoed)
    if (e.rfind("list", 0) == 0) listed.push_back(e);
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(listed, twice);
  // The replay leaves the request clear and nothing more recorded.
  EXPECT_EQ(wnd->displayList().count, 1);
  EXPECT_EQ(wnd->displayList().replaying, 0);
}

TEST_F(Lister, TheWindowShowsEveryLineInOrder) {
  std::vector<std::string> lines;
  // The numbers run down from 49, so a window that sorted its lines would fail.
  for (int i = 0; i < 50; ++i) lines.push_back("line " + std::to_string(49 - i));
  script.Dialog("LISTER").ExpectTitle("FS 12.5000").Click(1);
  echoed.clear();
  EXPECT_TRUE(RunLister(wnd.get(), lines, "FS 12.5000"));
  // One title line and 50 rows; the assertion also guards the indexing below.
  ASSERT_GE(echoed.size(), 51u);
  EXPECT_EQ(echoed[0], "list window: FS 12.5000");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(echoed[static_cast<size_t>(i + 1)], "list: " + lines[static_cast<size_t>(i)]);
  // Esc (as the close box) counts as cancelled.
  script.Dialog("LISTER").Escape();
  EXPECT_FALSE(RunLister(wnd.get(), {}, "Empty"));
}

TEST_F(Lister, PrintDataWritesTheReportToThePrinterDevice) {
  const std::string prn = dir.path() + "prn.txt";
  SetPrinterOverride(prn);
  wnd->SendCommand(10142);
  wnd->SendCommand(10094);
  EXPECT_EQ(ReadAll(prn), "    1.0000    2.0000    3.0000\n  -10.5000    0.2500 1000000.0000\n\f");

  // A device that cannot be opened: a message, not a silent loss.
  PrinterDevice() = dir.path() + "no/such/dir/LPT1";
  script.Message(MsgResult::Ok, "Printer not accessible");
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  wnd->SendCommand(10094);
  // Each capture has to be ended, since googletest allows one at a time per stream. The captured
  // text is dropped.
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  PrinterDevice() = "PRN";
}

}  // namespace
