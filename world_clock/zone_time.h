/*
** The world clock's calendar, time conversion and texts: pure functions of
** their arguments and the city table, kept apart from the page so that
** tests, benchmarks and fuzzers link them alone.
**
** The home city's time is the device's local time exactly as the platform
** reports it; the home offset serves only to compute the difference to the
** visited city. No UTC value takes part and there is no daylight-saving
** time: every city has one fixed offset.
*/
#pragma once

#include <cstdint>

#include "pf/clock.h"
#include "zone_cities.h"

/* The platform's local date-time record: year, month (1-12), day of the
** week (0 = Sunday), day, hour, minute, second, millisecond. The conversion
** reads year, month, day, hour, minute and second and leaves the day of the
** week and the milliseconds of its result at 0: the weekday shown is always
** computed from the date by weekdayOf. */
typedef PfLocalTime ClockTime;

/* Julian rule (every fourth year) before 1600, Gregorian from 1600 on. */
bool isLeapYear(int32_t year);
/* 28 to 31, or 0 for a month outside 1 ... 12. */
int32_t daysInMonth(int32_t year, int32_t month);
/* Moves the date by `delta` days in place, month by month with the month
** lengths above (so across 29 February by the leap rule of its year). */
void addDays(int32_t* year, int32_t* month, int32_t* day, int32_t delta);
/* 0 (Sunday) to 6, by the Gregorian form of Zeller's congruence for every
** year. */
int32_t weekdayOf(int32_t year, int32_t month, int32_t day);

/* An hhmm offset in signed minutes; both parts carry the sign, so -330 is
** -210 and 545 is 345. */
int32_t offsetMinutes(int32_t offset);

/* The time at `visitedOffset` when the local time is `local` at
** `homeOffset` (both hhmm): the minutes of day are shifted by the
** difference, the day moves by the floor of the shifted minutes over a day
** (-2 ... 2 for offsets within ±13 h), the seconds are copied. Equal
** offsets give the input's fields unchanged. */
ClockTime convertOffsetTime(const ClockTime& local, int32_t homeOffset, int32_t visitedOffset);
/* The same for two table indices (0 ... 261). */
ClockTime convertCityTime(const ClockTime& local, int32_t homeIndex, int32_t visitedIndex);

/* Room for any city label, terminator included. */
constexpr int32_t cityLabelSize = 64;
/* "[%c%d" with the sign ('+' for 0) and the hours, ":%d" with the minutes
** when there are any, "]" and the name, without spaces: [+8]北京(中国首都),
** [-3:30]纽芬兰, [+0]GMT(格林威制平时). */
void formatZoneLabel(int32_t offset, const char16_t* name, char16_t* buffer, int32_t size);
/* The label of a table entry, as both city lists show it; an index outside
** the table gives the empty text. */
void formatCityLabel(int32_t index, char16_t* buffer, int32_t size);

/* Room for the clock text of the page. */
constexpr int32_t clockTextSize = 1024;
/* The two-city clock text, seven lines joined by "\n", the fourth empty:
**   常住城市：
**   [+8]北京(中国首都)
**   2007-03-01(星期四)  10:15:30
**
**   访问城市：
**   [-8]西雅图(美国)
**   2007-02-28(星期三)  18:15:30
** Cut to fit `size` (always terminated). */
void formatClockText(const char16_t* homeLabel, const ClockTime& homeTime,
                     const char16_t* visitedLabel, const ClockTime& visitedTime,
                     char16_t* buffer, int32_t size);
