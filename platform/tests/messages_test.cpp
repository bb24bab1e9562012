#include <gtest/gtest.h>

#include "platform/messages.h"

TEST(HasPath, SeparatorsAndBareNames) {
  EXPECT_TRUE(vx::HasPath("data/body1.lft"));
  EXPECT_TRUE(vx::HasPath("C:BODY.LFT"));
  EXPECT_TRUE(vx::HasPath("DATA\\BODY.LFT"));
  EXPECT_FALSE(vx::HasPath("BODY.LFT"));
}
