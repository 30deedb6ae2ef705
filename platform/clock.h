// The local date and time, the one clock the program reads.  Tests set a
// clock of their own so that dated output stays the same from run to run.
#pragma once

#include <functional>

namespace vorplex {

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Now in the local time zone, or what the clock set by SetLocalClock says.
LocalDateTime LocalNow();
// Replaces the system's clock; an empty function restores it.
void SetLocalClock(std::function<LocalDateTime()> clock);

}  // namespace vorplex
