// The dialog CHGDIMS: what it shows and what it takes back; the command:
// which saved flags it clears.
#include "body/body_dimensions_command.h"

#include <gtest/gtest.h>

#include <vector>

#include "body/commands.h"
#include "geometry/tests/section_bodies.h"
#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

// Each test scripts the answers to a modal dialog first and then runs the code, because DoModal
// returns only once the dialog has closed. Run drives CChgDimsDlg directly, so the tests can
// compare the boxes shown and the values written back into a BodyDimensions. The last test goes
// through BodyDimensionsCommand instead and records its calls to the two saved-flag callbacks. The
// script object holds the expected dialogs and message boxes, and they must be queued in the order
// in which they will appear.
class ChgDimsDialog : public Scripted {
 protected:
  // Runs the dialog on `d`; returns the cancelled flag.
  int Run(BodyDimensions& d) {
    // Starts as cancelled, so a 0 returned here can only have been written during the dialog.
    int cancelled = 1;
    CChgDimsDlg dlg;
    dlg.SetUp(&d, 2, &cancelled);
    dlg.DoModal();
    return cancelled;
  }
};

TEST_F(ChgDimsDialog, OpensOnTheValuesAndTheRememberedPlane) {
  BodyDimensions d;
  d.mirror = true;
  d.mirrorKind = MirrorWlPlane;
  d.mirrorPlane = -3;
  // The kind decides which plane box is filled: with MirrorWlPlane the -3 shows as "-3.00" under
  // WL and the BL box stays blank.
  script.Dialog(ChgDimsTemplate)
      .ExpectTitle("Change Scale / Move Datum / Mirror")
      .ExpectText(ChgDimsCtl::ScaleFs, "1.00")
      .ExpectText(ChgDimsCtl::DatumWl, "0.00")
      .ExpectText(ChgDimsCtl::BlPlane, "")
      .ExpectText(ChgDimsCtl::WlPlane, "-3.00")
      .ExpectText(ChgDimsCtl::Yaw, "0.00")
      .Cancel();
  EXPECT_EQ(Run(d), 1);
  EXPECT_EQ(d.mirrorKind, MirrorWlPlane);
}

TEST_F(ChgDimsDialog, TakesBackTheTypedValues) {
  // The numbers are control ids: 104 to 106 are the scales in x, y, z, 112 and 114 the datum in x
  // and z, 116 and 118 the BL and WL planes, 125 the pitch. " 2 " shows that blanks around a
  // number are accepted.
  const struct {
    const char* what;
    std::vector<std::pair<int, std::string>> typed;
    Point3 scale, datum;
    int kind;
    double plane, pitch;
  } cases[] = {
      {"empty edits keep their values", {{104, ""}, {113, ""}, {125, ""}}, {1, 1, 1}, {0, 0, 0}, MirrorNone, 0, 0},
      {"scales", {{104, "0.5"}, {105, " 2 "}, {106, "2.5"}}, {0.5, 2, 2.5}, {0, 0, 0}, MirrorNone, 0, 0},
      {"datum and pitch", {{112, "10"}, {114, "-5"}, {125, "45"}}, {1, 1, 1}, {10, 0, -5}, MirrorNone, 0, 45},
      {"a BL plane wins over a WL plane", {{116, "3"}, {118, "7"}}, {1, 1, 1}, {0, 0, 0}, MirrorBlPlane, 3, 0},
      {"a WL plane alone", {{118, "7"}}, {1, 1, 1}, {0, 0, 0}, MirrorWlPlane, 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BodyDimensions d;
    DialogAnswer& a = script.Dialog(ChgDimsTemplate);
    // Ticked in every case, so the plane boxes alone decide the kind: with both blank, mirror is
    // true while the kind stays MirrorNone.
    a.Check(ChgDimsCtl::Mirror, true);
    for (const auto& [id, text] : c.typed) a.Text(id, text);
    a.Ok();
    EXPECT_EQ(Run(d), 0);
    EXPECT_EQ(d.scale.x, c.scale.x);
    EXPECT_EQ(d.scale.y, c.scale.y);
    EXPECT_EQ(d.scale.z, c.scale.z);
    EXPECT_EQ(d.datum.x, c.datum.x);
    EXPECT_EQ(d.datum.z, c.datum.z);
    EXPECT_EQ(d.pitch, c.pitch);
    EXPECT_TRUE(d.mirror);
    EXPECT_EQ(d.mirrorKind, c.kind);
    // Without a kind the plane has no meaning, so its value is left unchecked.
    if (c.kind != MirrorNone) {
      EXPECT_EQ(d.mirrorPlane, c.plane);
    }
  }
}

// A box that holds no number, or a scale not above 0, is refused by its
// name: the dialog stays open with what was typed, so that mending that
// box and OK take every value.
TEST_F(ChgDimsDialog, RefusesABoxWithoutANumberAndAScaleNotAbove0) {
  const struct {
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {ChgDimsCtl::ScaleFs, "abc", "Scale FS (X): \"abc\" is not a number"},
      {ChgDimsCtl::ScaleBl, "0", "Scale BL (Y) 0: must be above 0"},
      {ChgDimsCtl::ScaleWl, "-2", "Scale WL (Z) -2: must be above 0"},
      {ChgDimsCtl::DatumFs, "1..5", "Datum FS (X): \"1..5\" is not a number"},
      {ChgDimsCtl::WlPlane, "7x", "WL plane (Z): \"7x\" is not a number"},
      {ChgDimsCtl::Yaw, "ten", "Yaw (Z): \"ten\" is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    BodyDimensions d;
    DialogAnswer& a = script.Dialog(ChgDimsTemplate);
    // The 4 is typed once, before the refused OK, and never again; finding it in datum.y at the
    // end proves that the refusal kept the other boxes.
    a.Text(ChgDimsCtl::DatumBl, "4").Text(c.id, c.text).Ok();
    script.Message(MsgResult::Ok, c.message);
    // These steps go on the same answer, since the refused OK leaves that dialog open. 2 is valid
    // in every box listed, the scales included.
    a.Text(c.id, "2").Ok();
    EXPECT_EQ(Run(d), 0);
    // Nothing may be left over: a leftover message would mean that the bad text had been accepted.
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(d.datum.y, 4.0);
    // Picks the field that belongs to the box under test. The WL plane is expected back as 2
    // although Mirror is not ticked here.
    const double mended = c.id == ChgDimsCtl::ScaleFs   ? d.scale.x
                          : c.id == ChgDimsCtl::ScaleBl ? d.scale.y
                          : c.id == ChgDimsCtl::ScaleWl ? d.scale.z
                          : c.id == ChgDimsCtl::DatumFs ? d.datum.x
                          : c.id == ChgDimsCtl::WlPlane ? d.mirrorPlane
                                                        : d.yaw;
    EXPECT_EQ(mended, 2.0);
  }
}

// The command marks as changed the parts it changed (every part, or the
// first one alone for a roll) and the data set; a run that changes nothing,
// a cancel and a run without a body leave every saved flag alone.
TEST_F(ChgDimsDialog, CommandClearsTheSavedFlagsOfTheChangedParts) {
  // The neutral case types a 0 because an empty list would press Cancel, and it has to reach OK to
  // test a run without change.
  const struct {
    const char* what;
    int bodies;
    std::vector<std::pair<int, std::string>> typed;  // empty: cancel
    std::vector<int> partsCleared;
    bool dataCleared;
  } cases[] = {
      {"a datum move changes both parts", 2, {{ChgDimsCtl::DatumFs, "10"}}, {0, 1}, true},
      {"a roll changes the first part", 2, {{ChgDimsCtl::Roll, "90"}}, {0}, true},
      {"neutral values change nothing", 2, {{ChgDimsCtl::DatumFs, "0"}}, {}, false},
      {"a cancel changes nothing", 2, {}, {}, false},
      {"no body", 0, {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Records records;
    DataSet set;
    set.BodyCount = c.bodies;
    for (int i = 0; i < c.bodies; ++i) set.parts[static_cast<size_t>(i)] = testing::StripsCircle(2, 10);
    DisplayList list;
    RequestStations stations;
    DirSettings dirs;
    CommandContext context{records, set, list, stations, dirs};
    std::vector<int> partsCleared;
    std::vector<bool> dataFlags;
    // Only calls that clear a flag are kept, in call order, so a datum move on two parts must give
    // 0 and then 1.
    context.setPartSaved = [&](int part, bool saved) {
      if (!saved) partsCleared.push_back(part);
    };
    context.setDataSaved = [&](bool saved) { dataFlags.push_back(saved); };
    // With no body the command is expected to show a message in place of the dialog, so no dialog
    // is scripted.
    if (c.bodies == 0) {
      script.Message(MsgResult::Ok, "No body in use");
    } else {
      DialogAnswer& a = script.Dialog(ChgDimsTemplate);
      for (const auto& [id, text] : c.typed) a.Text(id, text);
      if (c.typed.empty()) a.Cancel();
      else a.Ok();
    }
    BodyDimensionsCommand(context);
    EXPECT_EQ(partsCleared, c.partsCleared);
    // Every call is recorded here, so a change must give exactly one call, with false, and the
    // other cases none at all, not even one with true.
    EXPECT_EQ(dataFlags, c.dataCleared ? std::vector<bool>{false} : std::vector<bool>{});
  }
}

}  // namespace
}  // namespace vx
