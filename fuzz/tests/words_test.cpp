// A word put where a number belongs, in each value of the project's own
// sample files in turn, for every reader of values by position: the file is
// refused with a message that names it and quotes the word, rather than the
// word passed over as a label and the next number taken in its place.
// Numbers the reader does not read (a label's number, the derived columns a
// flap travel shows beside its values) leave the reading as it was.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>

#include "fuzz/feed.h"
#include "fuzz/tests/sample_text.h"

namespace vx::fuzz {
namespace {

bool Separates(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ';'; }

// A token the file writes as a number: the whole of it reads as one.
bool IsNumberToken(std::string_view token) {
  double v = 0;
  const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
  return r.ec == std::errc() && r.ptr == token.data() + token.size();
}

// One number token of a sample: where it stands, its line, and its place
// among the number tokens of that line.
struct Token {
  size_t at, length;
  std::string line;
  int index;
};

std::vector<Token> NumberTokens(std::string_view text) {
  std::vector<Token> tokens;
  for (const TokenPlace& p : NumberTokenPlaces(text, Separates, IsNumberToken))
    tokens.push_back({p.at, p.length, LineAt(text, p.lineStart), p.index});
  return tokens;
}

bool Has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

struct Sample {
  const char* reader;     // the feed, by its folder name
  const char* path;       // from the source tree
  const char* shownName;  // the file's name in the reader's messages
  // Numbers of the sample the reader does not read.
  std::function<bool(const Token&)> unread = [](const Token&) { return false; };
  bool firstPartOnly = true;  // the later parts are other readers' files
};

TEST(WordsInPlaceOfNumbers, EachValueOfEachSampleFileIsRefusedNamingFileAndWord) {
  const std::string root = VX_SOURCE_DIR;
  const Sample samples[] = {
      {"travel", "/flap/tests/scenarios/flap_travel.ft", "IN.FT",
       [](const Token& t) {
         return Has(t.line, "ROLLER") || Has(t.line, "Segment ") || Has(t.line, "end of last segment") ||
                Has(t.line, "Nested center") ||
                (Has(t.line, "Arc:") && t.index > 0);
       }},
      {"travel", "/fuzz/corpus/travel/two_tracks.ft", "IN.FT",
       [](const Token& t) {
         return Has(t.line, "ROLLER") || Has(t.line, "Segment ") || Has(t.line, "end of last segment") ||
                Has(t.line, "Nested center") ||
                (Has(t.line, "Arc:") && t.index > 0);
       }},
      // Only the first segment's fore end is read; the others are the aft
      // ends before them.
      {"body", "/demo/CANOPY.LFT", "IN.LFT", [](const Token& t) { return Has(t.line, "Fore end") && t.index >= 2; }},
      {"body", "/demo/FUSELAGE.LFT", "IN.LFT", [](const Token& t) { return Has(t.line, "Fore end") && t.index >= 2; }},
      {"perf", "/performance/tests/scenarios/perform_plane.per", "IN.PER"},
      {"tank", "/fuzz/corpus/tank/two_bays.tnk", "IN.TNK"},
      {"wsl", "/mesh/tests/scenarios/wake_data/SEP.WSL", "IN.WSL"},
      {"edge", "/fuzz/corpus/edge/loop.int", "IN.INT"},
      {"sectionpoints", "/fuzz/corpus/sectionpoints/two_ends.cs", ".CS",
       // The aft file's last row lies past the fore file's count of three.
       [](const Token& t) { return Has(t.line, "200.0000    1.0000    1.0000"); }, false},
      {"flap", "/fuzz/corpus/flap/three_breaks.fg", "IN.FG"},
      {"wing", "/fuzz/corpus/wing/demo.wi", "IN.WI"},
      // Its first section is marked the patch's last (TNODS=3): the rows
      // after it belong to no patch and are not read.
      {"patch", "/fuzz/corpus/patch/two_sections.pch", "IN.PCH",
       [](const Token& t) { return Has(t.line, "2.5000") || Has(t.line, "5.5000"); }},
  };
  for (const Sample& sample : samples) {
    SCOPED_TRACE(sample.path);
    const Feed feed = FeedFor(sample.reader);
    ASSERT_NE(feed, nullptr);
    const std::string input = Slurp(root + sample.path);
    ASSERT_FALSE(input.empty());
    const FeedResult original = feed(input);
    ASSERT_NE(original.result, 0) << "the sample itself is refused: " << (original.messages.empty() ? "" : original.messages[0]);
    const std::string_view mutable_ =
        sample.firstPartOnly ? SplitParts(input, 16).front() : std::string_view(input);
    const std::vector<Token> tokens = NumberTokens(mutable_);
    ASSERT_FALSE(tokens.empty());
    for (const Token& token : tokens) {
      std::string text = input;
      text.replace(token.at, token.length, "abc");
      SCOPED_TRACE("\"abc\" in place of " + input.substr(token.at, token.length) + " in: " + token.line);
      const FeedResult r = feed(text);
      if (sample.unread(token)) {
        EXPECT_EQ(r.result, original.result);
        EXPECT_EQ(r.messages, original.messages);
        continue;
      }
      bool named = false;
      for (const std::string& m : r.messages)
        named = named || (m.find(sample.shownName) != std::string::npos &&
                          (m.find("(abc) is not a number") != std::string::npos ||
                           m.find("value abc is not a number") != std::string::npos ||
                           m.find("\"abc\" stands where a number belongs") != std::string::npos));
      std::string shown;
      for (const std::string& m : r.messages) shown += "\n  " + m;
      EXPECT_TRUE(named) << "shown:" << shown;
    }
  }
}

}  // namespace
}  // namespace vx::fuzz
