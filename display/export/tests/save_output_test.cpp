// Save output written anew over an existing file: the old file stays until
// the new one is complete, whichever step fails, and the step is said when
// the writer closes the file; a discarded file leaves it as it was;
// appending still adds to the file.
#include "display/export/save_output.h"

#include <gtest/gtest.h>

#include "formats/tests/replacing_check.h"
#include "formats/tests/test_files.h"

namespace vx {
namespace {

class SaveOutput : public test::FileTest {};

TEST_F(SaveOutput, WrittenAnewTheOldFileStaysUntilTheNewOneIsComplete) {
  Records r;
  SaveFileRequest request;
  request.form = SaveForm::Patch;
  request.append = false;
  auto write = [&](const std::string& path) {
    SaveFile out = OpenSaveOutput(r, path, request);
    if (!out.file) return false;
    std::fputs("$PATCH\n", out.file.get());
    // Writers ask for their position (patch section heads).
    EXPECT_EQ(std::ftell(out.file.get()), 7);
    std::fputs("$END\n", out.file.get());
    // Writers close the file their own ways; the close puts it in place.
    return std::fclose(out.file.release()) == 0;
  };
  // A writer that gives up discards the file: nothing is put in place.
  auto abandon = [&](const std::string& path) {
    SaveFile out = OpenSaveOutput(r, path, request);
    ASSERT_TRUE(out.file);
    std::fputs("$PATCH\n", out.file.get());
    out.Discard();
  };
  auto said = [](const char* what) { return [what](const std::string& p) { return what + p; }; };
  test::ReplacingWriter writer{"WING.PCH", write, said("Unable to write "), said("Unable to replace ")};
  writer.abandon = abandon;
  test::CheckReplacingWriters(dir.path(), {writer});
  ASSERT_TRUE(write(dir / "WING.PCH"));
  EXPECT_EQ(test::ReadAll(dir / "WING.PCH"), "$PATCH\n$END\n");

  // Appending adds to the file as it is.
  request.append = true;
  r.option(OptionSlot::Append) = 1;
  {
    SaveFile out = OpenSaveOutput(r, dir / "WING.PCH", request);
    ASSERT_TRUE(out.file);
    EXPECT_TRUE(out.append);
    std::fputs("more\n", out.file.get());
  }
  EXPECT_EQ(test::ReadAll(dir / "WING.PCH"), "$PATCH\n$END\nmore\n");
}

// Action > Save output over an existing file asks first; Cancel lets the
// writer run to its end and leaves the file as it was. No question for a
// new file, a file appended to, a kept output, or a request that is not
// Save output's.
TEST_F(SaveOutput, SaveOutputAsksBeforeItReplacesAFile) {
  const std::string path = dir / "WING.PCH";
  test::WriteAll(path, "old\n");
  Records r;
  SaveFileRequest request;
  request.append = true;
  auto write = [&] {
    SaveFile out = OpenSaveOutput(r, path, request);
    ASSERT_TRUE(out.file);
    std::fputs("new\n", out.file.get());
    if (!out.append) {
      EXPECT_EQ(std::ftell(out.file.get()), 4);
    }
    EXPECT_EQ(std::fclose(out.file.release()), 0);
  };
  r.fromSaveOutput = true;
  script.Message(MsgResult::Cancel, "WING.PCH exists. Overwrite?");
  write();
  EXPECT_EQ(test::ReadAll(path), "old\n");
  script.Message(MsgResult::Ok, "WING.PCH exists. Overwrite?");
  write();
  EXPECT_EQ(test::ReadAll(path), "new\n");

  r.option(OptionSlot::Append) = 1;
  write();
  EXPECT_EQ(test::ReadAll(path), "new\nnew\n");
  r.option(OptionSlot::Append) = 0;
  r.option(OptionSlot::Kept) = 1;
  write();
  r.option(OptionSlot::Kept) = 0;
  EXPECT_TRUE(MayReplaceSaveOutput(r, dir / "NONE.PCH"));
  r.fromSaveOutput = false;
  write();
  EXPECT_EQ(test::ReadAll(path), "new\n");
}

// The question names the file as it is on the disk and is asked once a
// request: the answer binds every writer of it, and a declined file stays
// as it was whatever a writer does with it after.
TEST_F(SaveOutput, TheAnswerNamesTheFileOnTheDiskAndBindsTheWholeRequest) {
  const std::string path = dir / "readme1.DXF";
  test::WriteAll(path, "mine\n");
  Records r;
  r.fromSaveOutput = true;
  SaveFileRequest request;
  request.append = false;
  {
    fs::AnswerSpell spell;
    script.Message(MsgResult::Cancel, "readme1.DXF exists. Overwrite?");
    SaveFile out = OpenSaveOutput(r, dir / "README1.DXF", request);
    ASSERT_TRUE(out.file);
    std::fputs("new\n", out.file.get());
    EXPECT_EQ(std::fclose(out.file.release()), 0);
    // Asked once: a second writer of the request is refused unasked, and
    // one that removes or replaces the file leaves it.
    EXPECT_FALSE(MayReplaceSaveOutput(r, path));
    fs::Remove(path);
    fs::ReplacingFile again(path);
    std::fputs("again\n", again.Get());
    again.Commit();
    EXPECT_EQ(test::ReadAll(path), "mine\n");
  }
  // The next request asks again.
  {
    fs::AnswerSpell spell;
    script.Message(MsgResult::Ok, "readme1.DXF exists. Overwrite?");
    EXPECT_TRUE(MayReplaceSaveOutput(r, path));
    EXPECT_TRUE(MayReplaceSaveOutput(r, path));
  }
}

}  // namespace
}  // namespace vx
