/*
 * Checks which flags MarkViewLines sets for a seven-line and a twelve-line body, by view code and
 * by one requested line or AllLines. Marked turns the flags into index lists, so a failure names
 * the lines.
 */
#include "body/body_lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "geometry/moldline.h"
#include "geometry/tests/section_bodies.h"

namespace vx {
namespace {

using testing::BottomBody;
using testing::StripsCircle;

// The indexes of the set flags.
std::vector<int> Marked(const std::vector<int>& flags) {
  std::vector<int> out;
  // Scanning upward yields ascending indexes, so expected lists must be ascending too.
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i]) out.push_back(static_cast<int>(i));
  return out;
}

TEST(MarkViewLinesTest, MarksTheLinesEachViewShowsInTrueShape) {
  const Body bottom = BottomBody(-10, 0, 10, 5, 0.5, 0.5, 0);  // 7 lines
  const Body strips = StripsCircle(2, 10);                     // 12 lines, 2 strips
  const struct {
    const Body* body;
    int view;
    int line;
    std::vector<int> marked;
  } cases[] = {
      {&bottom, 12, AllLines, {0, 1, 2}},
      {&bottom, 13, 2, {2}},
      {&bottom, 13, 5, {}},  // a K line from the side
      {&bottom, 2, AllLines, {3, 7}},
      {&bottom, 8, 3, {3}},
      {&bottom, 7, AllLines, {}},
      {&bottom, 7, 4, {4}},
      {&bottom, 4, AllLines, {}},  // the free view shows nothing in true shape
      {&strips, 12, AllLines, {1, 3, 6, 8}},
      {&strips, 2, AllLines, {0, 2, 5, 7}},
      {&strips, 7, AllLines, {}},
      {&strips, 7, 9, {9}},
      {&strips, 13, 11, {11}},
      {&strips, 13, 10, {}},
  };
  for (const auto& c : cases) {
    // Two spare flags are needed: view 2 marks index 7 on the bottom body, whose last line is 6.
    std::vector<int> flags(static_cast<size_t>(c.body->lineCount() + 2), 0);
    MarkViewLines(*c.body, c.view, flags, c.line);
    EXPECT_EQ(Marked(flags), c.marked) << "view " << c.view << ", line " << c.line;
  }
}

TEST(MarkViewLinesTest, KeepsOtherMarksAndNeverWritesPastTheFlags) {
  const Body bottom = BottomBody(-10, 0, 10, 5, 0.5, 0.5, 0);
  std::vector<int> flags(9, 0);
  flags[5] = 1;
  MarkViewLines(bottom, 12, flags, AllLines);
  EXPECT_EQ(Marked(flags), (std::vector<int>{0, 1, 2, 5}));
  // A short array: only what fits is marked.
  std::vector<int> few(2, 0);
  // View 2 would mark 3 and 7, both beyond the last index here, 1.
  MarkViewLines(bottom, 2, few, AllLines);
  MarkViewLines(bottom, 2, few, 7);
  EXPECT_EQ(Marked(few), std::vector<int>{});
}

}  // namespace
}  // namespace vx
