#include "formats/tests/replacing_check.h"

#include <algorithm>
#include <filesystem>

#include "formats/tests/test_files.h"
#include "platform/file_faults.h"
#include "platform/files.h"

namespace vx::test {

void CheckReplacingWriters(const std::string& dir, const std::vector<ReplacingWriter>& writers) {
  enum Fault { None, Write, Flush, Rename };
  struct Step {
    const char* what;
    Fault fault;
  };
  const Step steps[] = {{"clean", None}, {"full disk", Write}, {"flush to disk", Flush}, {"rename over the file", Rename}};
  Script& script = Script::Get();
  for (const ReplacingWriter& w : writers) {
    for (const Step& s : steps) {
      SCOPED_TRACE(std::string(w.file) + ": " + s.what);
      std::filesystem::remove_all(dir);
      std::filesystem::create_directories(dir);
      const std::string path = dir + w.file;
      WriteAll(path, "the old version\n");
      switch (s.fault) {
        case None: break;
        case Write: fs::faults::FailWrite(1); break;
        case Flush: fs::faults::FailFlush(); break;
        case Rename: fs::faults::FailRename(1); break;
      }
      const std::string message =
          s.fault == None ? "" : s.fault == Rename ? w.notReplaced(path) : w.notWritten(path);
      if (!message.empty()) script.Message(MsgResult::Ok, message);
      const bool inPlace = w.write(path);
      fs::faults::Disarm();
      EXPECT_EQ(script.LastMessage(), message);
      script.Clear();
      EXPECT_EQ(inPlace, s.fault == None);
      if (s.fault == None) EXPECT_NE(ReadAll(path), "the old version\n");
      else EXPECT_EQ(ReadAll(path), "the old version\n");
      std::vector<std::string> entries;
      for (const auto& e : std::filesystem::directory_iterator(dir)) entries.push_back(e.path().filename());
      EXPECT_EQ(entries, std::vector<std::string>{w.file});
    }
  }
  fs::faults::Disarm();
}

}  // namespace vx::test
