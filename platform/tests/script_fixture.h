#pragma once
#include <gtest/gtest.h>

#include "platform/script.h"

// Each test starts with an empty script and must use every answer it queued.
class Scripted : public ::testing::Test {
 protected:
  void SetUp() override { vx::Script::Get().Clear(); }
  void TearDown() override {
    EXPECT_TRUE(vx::Script::Get().Empty()) << "unused answers: " << vx::Script::Get().Pending();
    vx::Script::Get().Clear();
  }
  vx::Script& script = vx::Script::Get();
};
