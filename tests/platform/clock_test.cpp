// The local clock and its stand-in for tests.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace vorplex {
namespace {

TEST(Clock, SetClockIsReadUntilCleared) {
  SetLocalClock([] {
    LocalDateTime t;
    t.year = 2031;
    t.month = 2;
    t.day = 28;
    t.hour = 23;
    t.minute = 59;
    t.second = 58;
    return t;
  });
  const LocalDateTime t = LocalNow();
  EXPECT_EQ(t.year, 2031);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 28);
  EXPECT_EQ(t.hour, 23);
  EXPECT_EQ(t.minute, 59);
  EXPECT_EQ(t.second, 58);
  SetLocalClock(nullptr);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(LocalNow().year, local.tm_year + 1900);  // the system's again
}

TEST(Clock, SystemClockIsLocalTime) {
  SetLocalClock(nullptr);
  const std::time_t before = std::time(nullptr);
  const LocalDateTime t = LocalNow();
  std::tm local{};
  localtime_r(&before, &local);
  // The C library's local time (the year too, unless it ended in between).
  EXPECT_EQ(t.year, local.tm_year + 1900);
  EXPECT_EQ(t.month, local.tm_mon + 1);
  EXPECT_EQ(t.day, local.tm_mday);
}

}  // namespace
}  // namespace vorplex
