/*
 * Runs each writer through a list of steps, one clean and the others with a single fault or an
 * abandoned write, and checks what is left behind. Each step starts from freshly laid old files,
 * arms its fault, scripts the messages it expects and calls the writer. It then compares the
 * messages shown, the writer's result, the files' contents and the directory listing. The script
 * and the armed fault are shared by all steps, so each step clears both before the next one.
 */
#include "formats/tests/replacing_check.h"

#include <algorithm>
#include <filesystem>

#include "formats/tests/test_files.h"
#include "platform/file_faults.h"
#include "platform/files.h"

namespace vx::test {

void CheckReplacingWriters(const std::string& dir, const std::vector<ReplacingWriter>& writers) {
  enum Fault { None, Write, Flush, Rename, Abandon };
  struct Step {
    std::string what;
    Fault fault;
    int n;           // the nth write, flush or rename from the start
    const char* at;  // the file whose step fails
  };
  Script& script = Script::Get();
  for (const ReplacingWriter& w : writers) {
    std::vector<Step> steps = {{"clean", None, 0, w.file}};
    const std::vector<const char*> files = w.second ? std::vector<const char*>{w.file, w.second}
                                                    : std::vector<const char*>{w.file};
    for (size_t k = 0; k < files.size(); ++k) {
      const std::string of = std::string(" of ") + files[k];
      // Each file takes one write and one flush, so the second file's are the 2nd of the run.
      const int n = static_cast<int>(k) + 1;
      steps.push_back({"full disk" + of, Write, n, files[k]});
      steps.push_back({"flush to disk" + of, Flush, n, files[k]});
      // Renames are counted across both files: with firstRenames 2 the first file takes renames 1
      // and 2, and the second file's is the 3rd.
      if (k == 0)
        for (int r = 1; r <= w.firstRenames; ++r)
          steps.push_back({"rename " + std::to_string(r) + of, Rename, r, files[k]});
      else
        steps.push_back({"rename over the file" + of, Rename, w.firstRenames + 1, files[k]});
    }
    if (w.abandon) steps.push_back({"abandoned", Abandon, 0, w.file});
    for (const Step& s : steps) {
      SCOPED_TRACE(std::string(w.file) + ": " + s.what);
      // The whole directory is deleted, and names are appended to `dir` as it stands, so it must
      // end with a separator.
      std::filesystem::remove_all(dir);
      std::filesystem::create_directories(dir);
      const std::string path = dir + w.file;
      for (const char* f : files) WriteAll(dir + f, "the old version\n");
      // Armed after the old files are written, which keeps the setup out of the count.
      switch (s.fault) {
        case None: break;
        case Write: fs::faults::FailWrite(s.n); break;
        case Flush: fs::faults::FailFlush(s.n); break;
        case Rename: fs::faults::FailRename(s.n); break;
        case Abandon: break;
      }
      const std::string at = dir + s.at;
      std::string message = s.fault == None || s.fault == Abandon ? ""
                            : s.fault == Rename                   ? w.notReplaced(at)
                                                                  : w.notWritten(at);
      // A full disk is said as the cause of a failure to write.
      if (s.fault == Write && (message.starts_with("Unable to write") || message.starts_with("Can't open"))) {
        // The cause goes before a closing line end: "Unable to write x\n" becomes "Unable to write
        // x: no space left on the device\n".
        const bool lineEnd = message.ends_with('\n');
        if (lineEnd) message.pop_back();
        message += ": no space left on the device";
        if (lineEnd) message += '\n';
      }
      std::vector<std::string> said = w.questions ? w.questions(path) : std::vector<std::string>{};
      for (const std::string& q : said) script.Message(MsgResult::Ok, q);
      if (!message.empty()) {
        script.Message(MsgResult::Ok, message);
        said.push_back(message);
      }
      bool inPlace = false;
      if (s.fault == Abandon) w.abandon(path);
      else inPlace = w.write(path);
      // Disarmed before the checks, so that a fault the writer did not reach can't strike later
      // file work.
      fs::faults::Disarm();
      std::vector<std::string> shown;
      for (const ShownMessage& m : script.Messages()) shown.push_back(m.text);
      EXPECT_EQ(shown, said);
      script.Clear();
      // An abandoned run leaves inPlace false, as a failed one must.
      EXPECT_EQ(inPlace, s.fault == None);
      // Both files must keep the old text even when only the second one's step failed.
      for (const char* f : files) {
        if (s.fault == None) EXPECT_NE(ReadAll(dir + f), "the old version\n") << f;
        else EXPECT_EQ(ReadAll(dir + f), "the old version\n") << f;
      }
      std::vector<std::string> entries, expected(files.begin(), files.end());
      for (const char* backup : {w.backup, w.secondBackup}) {
        // A backup is expected after a clean run only; after a fault the listing below would show
        // it as a leftover.
        if (!backup || s.fault != None) continue;
        expected.push_back(backup);
        EXPECT_EQ(ReadAll(dir + backup), "the old version\n");
      }
      for (const auto& e : std::filesystem::directory_iterator(dir)) entries.push_back(e.path().filename());
      // Directory iteration has no set order, so both lists are sorted before they are compared.
      std::sort(entries.begin(), entries.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(entries, expected);
    }
  }
  fs::faults::Disarm();
}

}  // namespace vx::test
