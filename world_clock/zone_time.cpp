/*
** Calendar functions, time conversion and the texts of the world clock.
*/
#include "zone_time.h"

#include "pf/text.h"

namespace {

// Minutes in one day, used to split a shifted minute count into a day step and a time of day.
constexpr int32_t minutesPerDay = 1440;

/* Division and remainder rounding toward minus infinity. */
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
// With floorDiv this keeps the remainder in 0 ... b-1 for a positive b, so -345 minutes over a day
// gives floorDiv -1 and floorMod 1095.
int64_t floorMod(int64_t a, int64_t b) { return a - b * floorDiv(a, b); }

// Steps the month forward, carrying December into January of the next year.
void nextMonth(int32_t* year, int32_t* month) {
  if (++*month > 12) {
    *month = 1;
    ++*year;
  }
}

// Steps the month back, carrying January into December of the previous year.
void previousMonth(int32_t* year, int32_t* month) {
  if (--*month < 1) {
    *month = 12;
    --*year;
  }
}

}  // namespace

bool isLeapYear(int32_t year) {
  if (year < 1600) return year % 4 == 0;
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t daysInMonth(int32_t year, int32_t month) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
      return 31;
    case 4: case 6: case 9: case 11:
      return 30;
    case 2:
      return isLeapYear(year) ? 29 : 28;
    default:
      return 0;
  }
}

// For example 2007-02-28 plus 1 makes d 29, which exceeds February's 28, so it becomes 1 March.
void addDays(int32_t* year, int32_t* month, int32_t* day, int32_t delta) {
  /* 64 bits, so that no delta overflows the running day count. A month
  ** outside 1 ... 12 has no length; the first step brings it back into the
  ** year, so the loops always end. */
  if (delta > 0) {
    int64_t d = int64_t{*day} + delta;
    for (int64_t length; d > (length = daysInMonth(*year, *month));) {
      d -= length;
      nextMonth(year, month);
    }
    *day = static_cast<int32_t>(d);
    return;
  }
  // A backward step that stays inside the current month needs no month walk; a zero delta also
  // ends here and leaves the day as it is.
  if (-int64_t{delta} < *day) {
    *day += delta;
    return;
  }
  // Days still to go back past the first of the month: from 1 March 2007 with delta -1, rest is 0
  // and February's length 28 gives day 28.
  int64_t rest = -int64_t{delta} - *day;
  for (;;) {
    previousMonth(year, month);
    int64_t length = daysInMonth(*year, *month);
    if (rest < length) {
      *day = static_cast<int32_t>(length - rest);
      return;
    }
    rest -= length;
  }
}

// January and February count as months 13 and 14 of the previous year; floor division keeps
// negative years in range.
int32_t weekdayOf(int32_t year, int32_t month, int32_t day) {
  int64_t m = month, y = year;
  if (m < 3) {
    m += 12;
    y -= 1;
  }
  // For 2007-03-01 this sums to 2503, and 2503 mod 7 is 4, a Thursday.
  int64_t w = day + 2 * m + floorDiv(3 * (m + 1), 5) + y + floorDiv(y, 4) - floorDiv(y, 100) +
              floorDiv(y, 400) + 1;
  return static_cast<int32_t>(floorMod(w, 7));
}

int32_t offsetMinutes(int32_t offset) {
  // Integer division truncates toward zero, so both parts keep the sign of the offset.
  int32_t hours = offset / 100;
  int32_t minutes = offset - 100 * hours;
  return hours * 60 + minutes;
}

ClockTime convertOffsetTime(const ClockTime& local, int32_t homeOffset, int32_t visitedOffset) {
  // Field order is year, month, day of the week, day, hour, minute, second, milliseconds.
  ClockTime result = {local.year, local.month, 0, local.day, local.hour, local.minute,
                      local.second, 0};
  if (homeOffset == visitedOffset) return result;
  // From +800 to -800 the shift is -480 - 480 = -960 minutes, so 10:15 on 2007-03-01 becomes -345
  // minutes, which is 18:15 one day earlier, on 2007-02-28.
  int64_t shift = int64_t{offsetMinutes(visitedOffset)} - offsetMinutes(homeOffset);
  int64_t minutes = int64_t{local.hour} * 60 + local.minute + shift;
  int64_t dayDelta = floorDiv(minutes, minutesPerDay);
  minutes -= minutesPerDay * dayDelta;
  result.hour = static_cast<uint16_t>(minutes / 60);
  result.minute = static_cast<uint16_t>(minutes % 60);
  int32_t year = local.year, month = local.month, day = local.day;
  addDays(&year, &month, &day, static_cast<int32_t>(dayDelta));
  result.year = static_cast<uint16_t>(year);
  result.month = static_cast<uint16_t>(month);
  result.day = static_cast<uint16_t>(day);
  return result;
}

// The indices are not checked here, so callers must pass valid table indices.
ClockTime convertCityTime(const ClockTime& local, int32_t homeIndex, int32_t visitedIndex) {
  return convertOffsetTime(local, zoneCities[homeIndex].offset, zoneCities[visitedIndex].offset);
}

void formatZoneLabel(int32_t offset, const char16_t* name, char16_t* buffer, int32_t size) {
  // The magnitude is taken unsigned, so negating the most negative offset cannot overflow; hours
  // and minutes both come from it, so -330 prints as -3:30.
  uint32_t magnitude = offset < 0 ? 0u - static_cast<uint32_t>(offset) : static_cast<uint32_t>(offset);
  char16_t sign = offset < 0 ? u'-' : u'+';
  auto hours = static_cast<int32_t>(magnitude / 100), minutes = static_cast<int32_t>(magnitude % 100);
  if (minutes > 0)
    pfFormat(buffer, static_cast<size_t>(size), u"[%c%d:%d]%s", sign, hours, minutes, name);
  else
    pfFormat(buffer, static_cast<size_t>(size), u"[%c%d]%s", sign, hours, name);
}

void formatCityLabel(int32_t index, char16_t* buffer, int32_t size) {
  // An index outside the table writes only the terminator, and writes nothing when the buffer has
  // no room.
  if (!isCityIndex(index)) {
    if (size > 0) buffer[0] = 0;
    return;
  }
  formatZoneLabel(zoneCities[index].offset, zoneCities[index].name, buffer, size);
}

void formatClockText(const char16_t* homeLabel, const ClockTime& homeTime,
                     const char16_t* visitedLabel, const ClockTime& visitedTime,
                     char16_t* buffer, int32_t size) {
  // weekdayOf returns 0 ... 6, which indexes the weekday names directly.
  const char16_t* homeWeekday = weekdayNames[weekdayOf(homeTime.year, homeTime.month, homeTime.day)];
  const char16_t* visitedWeekday =
      weekdayNames[weekdayOf(visitedTime.year, visitedTime.month, visitedTime.day)];
  pfFormat(buffer, static_cast<size_t>(size),
           u"常住城市：\n%s\n%d-%02d-%02d(星期%s)  %02d:%02d:%02d\n\n"
           u"访问城市：\n%s\n%d-%02d-%02d(星期%s)  %02d:%02d:%02d",
           homeLabel, homeTime.year, homeTime.month, homeTime.day, homeWeekday, homeTime.hour,
           homeTime.minute, homeTime.second, visitedLabel, visitedTime.year, visitedTime.month,
           visitedTime.day, visitedWeekday, visitedTime.hour, visitedTime.minute,
           visitedTime.second);
}
