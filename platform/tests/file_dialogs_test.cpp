/*
 * Checks GetFileName and GetFileNames on the headless backend: a test first queues a file answer
 * on the script, then makes the call that takes it, and compares the returned count, path and
 * extension. The fixture gives each test a fresh temporary directory with three files and makes it
 * the current one, so relative answers start there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/tests/script_fixture.h"

using namespace vx;

namespace {

class FileDialogs : public Scripted {
 protected:
  void SetUp() override {
    Scripted::SetUp();
    // Kept for TearDown: the current directory belongs to the whole process, and choosing a file
    // moves it too.
    saved_ = fs::CurrentDir();
    char pattern[] = "/tmp/vxdlgXXXXXX";
    dir_ = std::string(mkdtemp(pattern)) + "/";
    mkdir((dir_ + "data").c_str(), 0755);
    std::ofstream(dir_ + "data/body1.lft") << "body\n";
    std::ofstream(dir_ + "data/wing.old.wi") << "wing\n";
    std::ofstream(dir_ + "data/README") << "x\n";
    fs::SetCurrentDir(dir_);
    SetFileDialogDir(dir_ + "out/");
  }
  void TearDown() override {
    fs::SetCurrentDir(saved_);
    SetFileDialogDir("");
    Scripted::TearDown();
  }
  std::string saved_, dir_;
};

TEST_F(FileDialogs, ChosenPathComesBackUpperCasedAndStillOpens) {
  script.File("data/body1.lft");
  std::string path, ext = "LFT";
  ASSERT_EQ(GetFileName(&path, "Body files (*.lft)|*.lft||", &ext, 1), 1);
  EXPECT_EQ(path, dir_ + "data/BODY1.LFT");
  EXPECT_EQ(ext, "LFT");
  EXPECT_TRUE(fs::Open(path, "r"));
  EXPECT_EQ(fs::CurrentDir(), dir_ + "data/");  // the working directory follows the choice
  const FileDialogRequest& req = Headless().LastFileRequest();
  EXPECT_TRUE(req.open);
  EXPECT_EQ(req.startDir, dir_ + "out/");
  EXPECT_EQ(req.startName, "*.LFT");
}

TEST_F(FileDialogs, ExtensionIsTakenAfterTheLastDotOfTheNamePart) {
  // wing.old.wi gives WI, not OLD; README has no dot, so the PCH passed in survives.
  struct {
    const char* chosen;
    const char* extIn;
    const char* extOut;
  } cases[] = {{"data/wing.old.wi", "*", "WI"}, {"data/README", "PCH", "PCH"}, {"data/body1.lft", "", "LFT"}};
  for (const auto& c : cases) {
    // An absolute path, since the choice made in the previous round has moved the current
    // directory to data/.
    script.File(dir_ + c.chosen);
    std::string path, ext = c.extIn;
    ASSERT_EQ(GetFileName(&path, "All files (*.*)|*.*||", &ext, 1), 1);
    EXPECT_EQ(ext, c.extOut) << c.chosen;
  }
}

TEST_F(FileDialogs, StartPatternsAndCancel) {
  EXPECT_EQ(StartPattern("*"), "*.*");
  EXPECT_EQ(StartPattern(""), "*.");
  EXPECT_EQ(StartPattern("PCH"), "*.PCH");
  script.FileCancel();
  std::string path = "keep", ext = "ml";
  EXPECT_EQ(GetFileName(&path, "Moldline files (*.ml)|*.ml||", &ext, 1), 0);
  EXPECT_EQ(path, "keep");
  EXPECT_EQ(ext, "ml");
}

TEST_F(FileDialogs, SaveFormTakesANewNameAndOpenFormRefusesAMissingOne) {
  script.File("data/new.bld");
  std::string path, ext = "bld";
  EXPECT_EQ(GetFileName(&path, "Build files (*.bld)|*.bld||", &ext, 0), 1);
  EXPECT_EQ(path, dir_ + "data/NEW.BLD");
  script.File("missing.bld");
  EXPECT_THROW(GetFileName(&path, "Build files (*.bld)|*.bld||", &ext, 1), ScriptError);
  // Script::Raise notes the error as well as throwing it, so the expected one is cleared here and
  // does not stay recorded as the run's failure.
  Script::Get().ClearFailure();
  // A name typed into the name box is taken as it is.
  script.FileTyped(dir_ + "out/missing.bld");
  EXPECT_EQ(GetFileName(&path, "Build files (*.bld)|*.bld||", &ext, 1), 1);
  EXPECT_EQ(path, dir_ + "out/MISSING.BLD");
}

TEST_F(FileDialogs, SeveralFilesComeBackInOrder) {
  std::vector<std::string> chosen;
  for (int i = 0; i < 30; ++i) {
    std::string p = dir_ + "data/p" + std::to_string(i) + ".pch";
    std::ofstream(p) << "x";
    chosen.push_back(p);
  }
  script.Files(chosen);
  std::vector<std::string> names;
  ASSERT_EQ(GetFileNames(&names, "Patch files (*.pch)|*.pch|Patch lists (*.pal)|*.pal||", "PCH"), 30);
  EXPECT_EQ(names.front(), dir_ + "data/P0.PCH");
  // Sorted by name, p9 would come last, so P29 at the back shows that the order of choice is kept.
  EXPECT_EQ(names.back(), dir_ + "data/P29.PCH");
  EXPECT_EQ(Headless().LastFileRequest().startName, "*.PCH");
  script.FileCancel();
  // The list still holds the 30 paths from the call above; a cancel empties it, whereas
  // GetFileName leaves its path alone.
  EXPECT_EQ(GetFileNames(&names, "Patch files (*.pch)|*.pch||", ".pch"), 0);
  EXPECT_TRUE(names.empty());
}

}  // namespace
