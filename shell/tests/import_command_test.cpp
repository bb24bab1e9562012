#include "shell/import_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/view.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/strformat.h"
#include "shell/main_wnd.h"

using namespace vx;
using test::WriteAll;

namespace {

// A namelist-form patch file of flat 2 x 2 patches, one square each, named
// by `names`, the k-th over x from k to k + 1 at height z.
std::string Squares(const std::vector<std::string>& names, double z) {
  std::string text;
  double x = 0;
  for (const std::string& name : names) {
    text += " &PATCH1 IREV=0, IDPAT=2, MAKE=0, KCOMP=1, KASS=1, IPATSYM=0, IPATCOP=0, &END\n" + name + "\n";
    for (int section = 0; section < 2; ++section) {
      text += " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n";
      text += section == 1 ? "  TNODS=3, TNPS=0, TINTS=0, &END\n" : "  TNODS=0, TNPS=0, TINTS=0, &END\n";
      for (double dx : {0.0, 1.0}) text += StrFormat("%10.4f%10.4f%10.4f\n", x + dx, 1.0 * section, z);
      text += " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n";
    }
    text += "\n";
    x += 1;
  }
  return text;
}

// Points compare coordinate by coordinate.
void ExpectPoint(const vx::Point3& got, const vx::Point3& want) {
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.z, want.z);
}

std::vector<std::string> Names(const std::vector<Patch>& patches) {
  std::vector<std::string> names;
  for (const Patch& p : patches) names.push_back(p.name);
  return names;
}

// The working directory is put back after each test: the file dialog and
// the tests below move it.
class PatchListTest : public test::FileTest {
 protected:
  void TearDown() override {
    fs::SetCurrentDir(cwd);
    test::FileTest::TearDown();
  }
  const std::string cwd = fs::CurrentDir();
};

TEST_F(PatchListTest, ReadsTheFilesOfItsPatchSectionsBesideTheList) {
  std::filesystem::create_directory(dir / "sub");
  WriteAll(dir / "LEFT.PCH", Squares({"L1", "L2", "L3"}, 0));
  WriteAll(dir / "sub/right.pch", Squares({"R1", "R2", "R3"}, 0));
  WriteAll(dir / "ELSE.PCH", Squares({"E1"}, 0));
  WriteAll(dir / "MESH.PAL",
           "left\n"                // before any section: not a file
           "@patches\n"
           "left\n"                // no extension: LEFT.PCH, found whatever the case
           "  \n"
           " sub/RIGHT.pch \r\n"   // a folder beside the list; blanks; a CR line end
           "gone\n"                // missing: said and skipped
           "@wake\n"
           "else\n"                // another section: not a patch file
           "@Pat\n"                // the section name is matched with its case
           "else\n");
  // The list is read from elsewhere: names are still sought beside it.
  fs::SetCurrentDir(fs::TempDir());
  script.Message(MsgResult::Ok, "Unable to open");
  std::vector<Patch> patches;
  ASSERT_TRUE(ReadPatchList(dir / "MESH.PAL", patches));
  EXPECT_EQ(Names(patches), (std::vector<std::string>{"L1", "L2", "L3", "R1", "R2", "R3"}));
  ExpectPoint(patches[4].sections[1].points[1], {2, 1, 0});

  script.Message(MsgResult::Ok, "Unable to open");
  EXPECT_FALSE(ReadPatchList(dir / "NONE.PAL", patches));
  EXPECT_EQ(patches.size(), 6u);
}

// The main window on the headless backend, in a program directory of its own.
class ImportTest : public PatchListTest {
 protected:
  void SetUp() override {
    PatchListTest::SetUp();
    fs::SetProgramDir(dir.path());
    RememberedImport() = ImportName{};
    wnd = std::make_unique<CMainWnd>();
    wnd->InitInstance();
  }
  void TearDown() override {
    wnd.reset();
    RememberedImport() = ImportName{};
    PatchListTest::TearDown();
  }
  HeadlessFramePeer& Peer() { return dynamic_cast<HeadlessFramePeer&>(wnd->Ui()); }
  // The primitives of a kind in a record.
  static int Count(const DrawRecord& record, DrawOp::Kind kind) {
    int n = 0;
    for (const DrawOp& op : record)
      if (op.kind == kind) ++n;
    return n;
  }
  void Import(const std::string& path) {
    script.File(path);
    wnd->SendCommand(ImportCommandId);
  }

  std::unique_ptr<CMainWnd> wnd;
};

TEST_F(ImportTest, PrintScreenOfAnImportedPatchFileDrawsOnThePageNotOnTheScreen) {
  WriteAll(dir / "TWO.PCH", Squares({"A", "B"}, 1));
  Import(dir / "TWO.PCH");
  ASSERT_EQ(wnd->displayList().count, 1);
  EXPECT_EQ(Count(*Peer().record, DrawOp::Kind::Polygon), 2);

  const size_t onScreen = Peer().record->size();
  script.Print(true);
  wnd->SendCommand(10259);
  EXPECT_EQ(Peer().record->size(), onScreen);
  const DrawRecord& page = *Headless().printRecord;
  EXPECT_EQ(Count(page, DrawOp::Kind::Polygon), 2);
  EXPECT_EQ(Count(page, DrawOp::Kind::StartDoc), 1);
  // The page's polygons lie inside the page mapping, as the screen's do in
  // the view's.
  for (const DrawOp& op : page) {
    if (op.kind == DrawOp::Kind::Polygon) {
      EXPECT_EQ(op.map.vpExt.cx, 4960);
    }
  }
}

TEST_F(ImportTest, AKeepNameShowsTheKeptOutputAsPointRows) {
  const int k = wnd->keepList().Keep("mine");
  ASSERT_GE(k, 0);
  const std::string kept = wnd->keepList()[k].path;
  WriteAll(kept, "  1.0000  2.0000  0.0000\n  3.0000  4.0000  0.0000\n");
  wnd->keepList().StoreExtension(kept, "cs");
  // The open dialog takes only a file that exists: one of the keep name
  // stands in the folder, and the kept output is shown in its place, by the
  // extension its writer stored rather than the one the last import left.
  WriteAll(dir / "MINE", "not shown\n");
  RememberedImport().extension = "PCH";
  Import(dir / "MINE");
  EXPECT_EQ(RememberedImport().name, kept);
  EXPECT_EQ(RememberedImport().extension, "cs");
  EXPECT_EQ(Count(*Peer().record, DrawOp::Kind::Polyline), 1);
  EXPECT_EQ(wnd->displayList().count, 1);
}

TEST_F(ImportTest, NothingShownIsNothingRecorded) {
  script.FileCancel();
  wnd->SendCommand(ImportCommandId);
  EXPECT_EQ(wnd->displayList().count, 0);
  EXPECT_EQ(RememberedImport().name, "*.PCH");

  // The second section is a point short.
  std::string bad = Squares({"A"}, 0);
  bad.erase(bad.rfind("    1.0000    1.0000"), 31);
  WriteAll(dir / "BAD.PCH", bad);
  script.File(dir / "BAD.PCH");
  script.Message(MsgResult::Ok, "Section count mismatch in BAD.PCH");
  wnd->SendCommand(ImportCommandId);
  EXPECT_EQ(wnd->displayList().count, 0);
  // The name is remembered all the same, as the dialog's choice.
  EXPECT_EQ(fs::NamePart(RememberedImport().name), "BAD.PCH");
  EXPECT_EQ(wnd->records().request(RequestSlot::Screen), 0);
}

TEST_F(ImportTest, ListingAReplayedImportDrawsNothing) {
  WriteAll(dir / "TWO.PCH", Squares({"A", "B"}, 1));
  Import(dir / "TWO.PCH");
  const size_t drawn = Peer().record->size();
  wnd->SendCommand(10093);  // Action > List
  EXPECT_EQ(Peer().record->size(), drawn);
  EXPECT_EQ(wnd->displayList().count, 1);
}

}  // namespace
