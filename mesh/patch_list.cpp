#include "mesh/patch_list.h"

#include "model/filenames.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// One line without its line end, of at most `limit` characters kept; the
// rest of a longer line is read past and `cut` set. False at the end of the
// file.
bool ReadListLine(std::FILE* f, std::string& line, std::size_t limit, bool& cut) {
  line.clear();
  cut = false;
  int c = std::fgetc(f);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::fgetc(f)) {
    if (line.size() < limit) line += static_cast<char>(c);
    else cut = true;
  }
  if (!cut && !line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

std::string Trimmed(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

int ReadPatchListNames(std::FILE* f, std::vector<std::string>& names, int* longLine) {
  int count = 0;
  bool begun = false;
  std::string line;
  // Room for the blanks and the line end around a name of the longest
  // length, so that only the name itself decides.
  constexpr std::size_t kept = 4 * PatchListLineLength;
  bool cut = false;
  for (int number = 1; ReadListLine(f, line, kept, cut); ++number) {
    if (!begun) {
      begun = line.compare(0, 4, "@pat") == 0;
      continue;
    }
    if (!line.empty() && line[0] == '@') break;
    std::string name = Trimmed(line);
    if (cut || name.size() > PatchListLineLength) {
      if (longLine != nullptr) *longLine = number;
      return PatchListNameTooLong;
    }
    if (name.empty()) continue;
    names.push_back(std::move(name));
    ++count;
  }
  return count;
}

int ReadPatchListNames(const std::string& path, std::vector<std::string>& names, int* longLine) {
  names.clear();
  fs::File file = fs::Open(path, "r");
  if (!file) return -1;
  const int count = ReadPatchListNames(file.get(), names, longLine);
  if (count < 0) names.clear();
  return count;
}

std::string LongListNameMessage(const std::string& listPath, int line) {
  return StrFormat("Line %d of %s names a file of more than %zu characters", line, fs::ShownName(listPath).c_str(),
                   PatchListLineLength);
}

std::string WithExtension(const std::string& name, const std::string& extension) {
  const std::string dir = fs::DirPart(name);
  std::string file = name.substr(dir.size());
  const std::size_t dot = file.rfind('.');
  if (dot != std::string::npos) file.resize(dot);
  return dir + file + "." + extension;
}

int WritePatchList(const std::string& fileName, std::vector<std::string>& names) {
  const std::string path = WithExtension(fileName, "PAL");
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) {
    ShowMessage("Failed to open PAL file");
    return 0;
  }
  std::fputs("@pat\n", out.Get());
  for (std::string& name : names) {
    name = fs::LowerName(name);
    std::fprintf(out.Get(), "%s\n", name.c_str());
  }
  std::fputs("@end\n", out.Get());
  if (!CommitReplacing(out, path)) return 0;
  ShowMessage(StrFormat("%d patches written to %s", static_cast<int>(names.size()), fs::ShownName(path).c_str()));
  return 1;
}

int CombinePatchFiles(const std::vector<std::string>& inputs, const std::string& output) {
  fs::ReplacingFile out(output);
  if (!out.IsOpen()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(output).c_str()), output));
    return -1;
  }
  int copied = 0;
  char block[8192];
  // Every block pumps: Esc or a close stops the copy, which is said, and
  // the output is left as it was (the part written is discarded).
  BusyScope busy;
  for (const std::string& input : inputs) {
    fs::File in = fs::Open(input, "rb");
    // A chosen file that is gone is passed by; one that is there but cannot
    // be opened or read would leave its patches out of the combined file.
    if (!in && !fs::Exists(input)) continue;
    if (in)
      for (std::size_t got; (got = std::fread(block, 1, sizeof block, in.get())) > 0;) {
        std::fwrite(block, 1, got, out.Get());
        if (StopRequested()) {
          out.Discard();
          SayUserAbort();
          return -1;
        }
      }
    if (!in || std::ferror(in.get())) {
      out.Discard();
      ShowMessage(StrFormat("Unable to read %s", fs::ShownName(input).c_str()));
      return -1;
    }
    ++copied;
  }
  // Write errors show up when the file is completed.
  if (!CommitReplacing(out, output)) return -1;
  return copied;
}

}  // namespace vx
