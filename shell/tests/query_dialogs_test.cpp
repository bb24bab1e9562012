// Misc > Body info > BL/WL and Misc > K Factor on the cylinder of the
// analysis scenarios (radius 5, FS 0 to 40, centred on BL 0, WL 0; the
// settings give 8 decimals): the fields while the user types, the guard
// that ends the chain of change notifications, and the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "body/blwl_command.h"
#include "body/k_factor_command.h"
#include "formats/tests/test_files.h"
#include "platform/dc.h"
#include "platform/files.h"
#include "shell/main_wnd.h"

using namespace vx;

namespace {

constexpr int kBlWl = 10100;
constexpr int kKFactor = 10096;

// Keeps what the fields show when the dialog closes.
template <class Base>
class Probe : public Base {
 public:
  using Base::Base;
  std::map<int, std::string> seen;
  std::map<int, bool> readOnly;
  void OnOK() override {
    for (int id : ids) {
      seen[id] = this->GetItemText(id);
      readOnly[id] = this->Peer()->IsReadOnly(id);
    }
    Base::OnOK();
  }
  std::vector<int> ids;
};

class QueryDialogs : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    for (const char* name : {"CYL.LFT", "vx.ini"})
      std::filesystem::copy_file(std::string(VX_ANALYSIS_DATA) + "/" + name, dir / name);
    fs::SetProgramDir(dir.path());
    wnd = std::make_unique<CMainWnd>();
    wnd->InitInstance();
    ASSERT_EQ(wnd->data().BodyCount, 1);
    Records& r = wnd->records();
    r.c(ConstSlot::Fs) = r.c(ConstSlot::QueryBl) = r.c(ConstSlot::QueryWl) = NoVal;
  }
  void TearDown() override {
    wnd.reset();
    test::FileTest::TearDown();
  }
  // Runs BLWL with the steps already scripted; returns the closing fields.
  std::map<int, std::string> RunBlWl(int* maxDepth = nullptr, int* updates = nullptr) {
    Probe<CBlWlDlg> d;
    Records& r = wnd->records();
    d.ids = {BlWlCtl::Fs, BlWlCtl::Bl, BlWlCtl::Wl, BlWlCtl::BlSecond, BlWlCtl::WlSecond, BlWlCtl::YzFirst,
             BlWlCtl::XzFirst, BlWlCtl::XyFirst, BlWlCtl::YzSecond, BlWlCtl::XzSecond, BlWlCtl::XySecond};
    d.SetUp(&r.c(ConstSlot::Fs), &r.c(ConstSlot::QueryBl), &r.c(ConstSlot::QueryWl));
    d.Attach(&wnd->data(), &r);
    d.DoModal();
    if (maxDepth) *maxDepth = d.MaxDepth();
    if (updates) *updates = d.Updates();
    return d.seen;
  }
  double C(int slot) { return wnd->records().c(slot); }

  std::unique_ptr<CMainWnd> wnd;
};

double Num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

TEST_F(QueryDialogs, BlWlAnswersWhileTheUserTypes) {
  using namespace BlWlCtl;
  // A BL, then an FS: bottom WL first, top WL second; the circle's slope
  // at (3, -4) is 3/4 and at (3, 4) -3/4, nothing changes along FS.
  script.Dialog("BLWL").Text(Bl, "3").Text(Fs, "20").Ok();
  int depth = 0, updates = 0;
  auto f = RunBlWl(&depth, &updates);
  // The file's K factor 0.70710678 is the circle's to 8 digits.
  EXPECT_NEAR(Num(f[Wl]), -4, 2e-8);
  EXPECT_NEAR(Num(f[WlSecond]), 4, 2e-8);
  EXPECT_EQ(f[Bl], "3.00000000");
  EXPECT_EQ(f[BlSecond], "3.00000000");
  EXPECT_NEAR(Num(f[YzFirst]), 0.75, 1e-5);
  EXPECT_NEAR(Num(f[YzSecond]), -0.75, 1e-5);
  EXPECT_EQ(Num(f[XzFirst]), 0);
  EXPECT_EQ(Num(f[XySecond]), 0);
  // Each written answer notifies its edit once more; the guards end the
  // chain after the BL and WL handlers have each run once inside it.
  EXPECT_LE(depth, 3);
  EXPECT_LE(updates, 12);
  EXPECT_EQ(C(29), 3);
  EXPECT_EQ(C(30), 3);
  EXPECT_NEAR(C(31), 4, 2e-8);
  EXPECT_NEAR(C(32), -4, 2e-8);
  EXPECT_EQ(C(ConstSlot::Fs), 20);
  EXPECT_EQ(C(ConstSlot::QueryBl), 3);

  // Reopened: the stored BL is answered again. A WL gives the largest BL
  // first and the smallest second; then a new FS answers for the BL.
  script.Dialog("BLWL").ExpectText(Bl, "3.00000000").ExpectText(Wl, f[Wl]).Text(Wl, "3").Ok();
  f = RunBlWl();
  EXPECT_NEAR(Num(f[Bl]), 4, 2e-8);
  EXPECT_NEAR(Num(f[BlSecond]), -4, 2e-8);
  EXPECT_EQ(f[Wl], "3");
  EXPECT_NEAR(Num(f[YzFirst]), -4.0 / 3.0, 1e-5);
  script.Dialog("BLWL").Text(Fs, "25").Ok();
  f = RunBlWl();
  EXPECT_NEAR(Num(f[Wl]), -3, 2e-8);
  EXPECT_NEAR(Num(f[WlSecond]), 3, 2e-8);
  EXPECT_NEAR(Num(f[Bl]), 4, 2e-8);

  // An object command resets the stored BL and WL: the boxes open empty.
  wnd->records().c(ConstSlot::QueryBl) = NoHit;
  wnd->records().c(ConstSlot::QueryWl) = NoHit;
  script.Dialog("BLWL").ExpectText(Bl, "").ExpectText(Wl, "").Ok();
  RunBlWl();
}

TEST_F(QueryDialogs, BlWlEmptiesItsResults) {
  using namespace BlWlCtl;
  const int results[] = {BlSecond, WlSecond, YzFirst, XzFirst, XyFirst, YzSecond, XzSecond, XySecond};
  struct Case {
    const char* what;
    const char* fs;
    const char* bl;
  } cases[] = {{"FS emptied", "", "3"}, {"BL outside the section", "20", "6"}, {"FS outside the body", "50", "3"}};
  for (const Case& c : cases) {
    script.Dialog("BLWL").Text(Fs, "20").Text(Bl, "3").Text(Bl, c.bl).Text(Fs, c.fs).Ok();
    auto f = RunBlWl();
    for (int id : results) EXPECT_EQ(f[id], "") << c.what << " " << id;
    EXPECT_EQ(f[Wl], "") << c.what;
  }
  // At the widest WL the side is vertical.
  script.Dialog("BLWL").Text(Fs, "20").Text(Wl, "0").Ok();
  auto f = RunBlWl();
  EXPECT_EQ(f[YzFirst], "Vertical");
  EXPECT_EQ(f[YzSecond], "Vertical");
}

TEST_F(QueryDialogs, BlWlWithoutABody) {
  wnd->data().BodyCount = 0;
  script.Message(MsgResult::Ok, "No body data");
  wnd->SendCommand(kBlWl);  // no dialog is scripted: none may open
  wnd->data().BodyCount = 1;
  EXPECT_EQ(script.LastMessage(), "No body data");
}

// The quarter circle of radius 5 about the origin: K = 1/sqrt(2), and Y at
// X is sqrt(25 - X^2).
TEST_F(QueryDialogs, ConicFitsKAndGivesY) {
  using namespace ConicCtl;
  ConicFrame frame;
  ShoulderPoints points = InitialShoulderPoints();
  Probe<CConicDlg> d;
  d.ids = {KFactor, GetY, GiveX};
  d.SetUp(&frame, &points);
  script.Dialog("CONIC")
      .Text(End1X, "0").Text(End1Y, "5").Text(End2X, "5").Text(End2Y, "0").Text(CornerX, "5").Text(CornerY, "5")
      .Text(FirstShoulder, "3").Text(FirstShoulder + 1, "4")
      .Click(CalcK).Text(GiveX, "4").Ok();
  d.DoModal();
  EXPECT_EQ(d.seen[KFactor], "0.7071");
  EXPECT_EQ(d.seen[GetY], "3.0000");
  EXPECT_FALSE(d.readOnly[GiveX]);
  // Done keeps the fields.
  EXPECT_EQ(frame.corner.x, 5);
  EXPECT_EQ(points[0].y, 4);

  // Outside the span of the ends: no Y. No shoulder point: no K, and X is
  // read-only again.
  Probe<CConicDlg> e;
  e.ids = {KFactor, GetY, GiveX};
  e.SetUp(&frame, &points);
  script.Dialog("CONIC").Click(CalcK).Text(GiveX, "6").Show(GetY).Ok();
  e.DoModal();
  EXPECT_EQ(e.seen[GetY], "");
  // Text that is no number as a whole is never worked with as 0: Calc K
  // names the field and keeps the K it had; an X of "4x" gives no Y.
  Probe<CConicDlg> h;
  h.ids = {KFactor, GetY};
  h.SetUp(&frame, &points);
  script.Dialog("CONIC")
      .Click(CalcK).Text(GiveX, "4x").Text(FirstShoulder, "3x").Click(CalcK).Text(FirstShoulder, "3").Ok();
  script.Message(MsgResult::Ok, "Shoulder point 1 X: \"3x\" is not a number");
  h.DoModal();
  EXPECT_EQ(h.seen[KFactor], "0.7071");
  EXPECT_EQ(h.seen[GetY], "");
  Probe<CConicDlg> g;
  g.ids = {KFactor, GetY, GiveX};
  g.SetUp(&frame, &points);
  script.Dialog("CONIC").Click(CalcK).Text(FirstShoulder, "").Text(FirstShoulder + 1, "").Click(CalcK).Ok();
  g.DoModal();
  EXPECT_EQ(g.seen[KFactor], "");
  EXPECT_TRUE(g.readOnly[GiveX]);
}

// The start frame (ends (0, 0) and (20, 10), corner (18, -1)) maps X -1..21
// and Y -1.55..10.55 onto the square: (15, 2) lies at logical (727, 706)
// before the +1, so its dot is the box 722, 712 .. 734, 700.
TEST_F(QueryDialogs, ConicDrawsInTheDialog) {
  DialogPictureRecord()->clear();
  script.Dialog("CONIC").Click(ConicCtl::CalcK).Ok();
  wnd->SendCommand(kKFactor);
  const std::string text = DrawingText(*DialogPictureRecord());
  EXPECT_NE(text.find("picture CONIC 117"), std::string::npos) << text;
  EXPECT_NE(text.find("ellipse 722 712 734 700"), std::string::npos) << text;
  EXPECT_NE(text.find("polyline"), std::string::npos) << text;

  // A point out of range is reported and the conic is not drawn.
  DialogPictureRecord()->clear();
  script.Dialog("CONIC").Text(ConicCtl::FirstShoulder + 2, "40").Text(ConicCtl::FirstShoulder + 3, "2")
      .Click(ConicCtl::CalcK).Escape();
  script.Message(MsgResult::Ok, "Shoulder point out of range");
  wnd->SendCommand(kKFactor);
  const std::string out = DrawingText(*DialogPictureRecord());
  EXPECT_NE(out.find("ellipse 722 712 734 700"), std::string::npos) << out;
  EXPECT_EQ(out.find("polyline"), std::string::npos) << out;
  // Esc kept the values of the last Done: the second row is still unset.
  EXPECT_EQ(ShoulderPointsOfRun()[1].x, NoVal);
}

}  // namespace
