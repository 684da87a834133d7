/*
 * One quick check that pingpong leaves 0.02 unchanged below 0.3.
 */
#include <gtest/gtest.h>
#include "platform/core/math.h"
TEST(Math, PingpongIsIdentityBelowLength) { EXPECT_FLOAT_EQ(eng::pingpong(0.02f, 0.3f), 0.02f); }
