// The local date and time.
#include "platform/clock.h"

#include <ctime>
#include <utility>

namespace vorplex {

namespace {

// Gives the local date and time, from the function held in this one shared static when it is set,
// else from the system. It starts empty, which is how LocalNow knows to ask the system.
std::function<LocalDateTime()>& Clock() {
  static std::function<LocalDateTime()> clock;
  return clock;
}

}  // namespace

LocalDateTime LocalNow() {
  if (Clock()) return Clock()();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  LocalDateTime t;
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  return t;
}

void SetLocalClock(std::function<LocalDateTime()> clock) { Clock() = std::move(clock); }

}  // namespace vorplex
