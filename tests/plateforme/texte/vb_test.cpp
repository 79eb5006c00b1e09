#include <gtest/gtest.h>
TEST(Construction, Demarre) { SUCCEED(); }
