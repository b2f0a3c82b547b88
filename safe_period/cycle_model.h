/*
** The cycle model of the safe-period page: calendar arithmetic on the
** proleptic Gregorian calendar, the acceptance rule for an entered cycle,
** and the class of one day (menstrual, safe or danger) projected from the
** first day of the last menstruation. Pure computation on integers: no
** files, no windows, no module state.
**
** A date is any three signed 32-bit integers. Day arithmetic is done on
** 64-bit day numbers, so no date of the 32-bit range overflows and the
** distance between two dates never matters. A month outside 1 to 12 counts
** as that many months from January of the year (month 13 of 2007 is
** January 2008), and a day outside the month counts on from its first day.
*/
#pragma once

#include <cstdint>

struct CycleDate {
  int32_t year, month, day;
};

/* What the user entered and the page last stored: the first day of the last
** menstruation and the shortest and longest observed cycles, in days. */
struct CycleSettings {
  CycleDate start;
  int32_t shortestCycle;
  int32_t longestCycle;
};

enum DayClass : int32_t { Unclassified = -1, Menstrual = 0, Safe = 1, Danger = 2 };

/* Divisible by 4 and not by 100, or by 400; the same rule for every year. */
bool isGregorianLeap(int32_t year);
/* 28 to 31 for months 1 to 12; 30 for any other month number. */
int32_t monthLength(int32_t year, int32_t month);
/* 0 = Sunday ... 6 = Saturday (26 October 2007 gives 5). The weekday of
** the day number, so it always agrees with the day arithmetic below; for
** every valid date from year 1 on it equals the Zeller form
** (day + 2m + 3(m + 1) / 5 + y + y / 4 - y / 100 + y / 400 + 1) mod 7 with
** January and February as months 13 and 14 of the year before, which
** goes wrong (and can turn negative) before that. */
int32_t weekdayOf(int32_t year, int32_t month, int32_t day);

/* Days since 1 January of year 0 (which is day 0). */
int64_t dayNumber(CycleDate date);
/* Signed days from `from` to `to`: positive when `to` is later. */
int64_t daysBetween(CycleDate from, CycleDate to);
/* The date n days after `date` (n may be negative), as a valid date. The
** result's year must fit 32 bits; the page never calls this (the chart uses
** the closed form of classifyDay), tests and the walk do. */
CycleDate addDays(CycleDate date, int64_t n);

/* Clamps a date in place, in this order: a year below 0 becomes 0; the
** month into 1 to 12; the day into 1 to monthLength. True when nothing
** changed. */
bool checkDate(int32_t* year, int32_t* month, int32_t* day);

/* The acceptance rule of an entered cycle, stopping at the first failure:
** both cycle fields parsed; 0 < shortest < 31; 0 < longest < 40;
** shortest <= longest; and only then checkDate on *start, whose clamping
** stays. True when accepted. */
bool validateCycleInput(bool shortestParsed, int32_t shortest, bool longestParsed,
                        int32_t longest, CycleDate* start);

/* (shortest + longest) / 2, truncating. */
int32_t meanCycle(int32_t shortest, int32_t longest);

/* The class of `day` for a cycle anchored at `start`, in closed form: the
** same result as classifyDayByWalk for every input on which the walk ends.
** Needs meanCycle >= 1 (every accepted input has it); below that the walk
** would never end and the answer is Unclassified. */
DayClass classifyDay(CycleDate day, CycleDate start, int32_t shortest, int32_t longest);

/* The definition of the classification as a walk of the anchor, one cycle
** at a time, kept as the oracle of classifyDay's closed form. S starts at
** `start`; with r = daysBetween(S, day): r < 0 moves S back 28 days; r < 5
** is Menstrual; r >= 28 moves S forward meanCycle days; r < shortest - 19
** is Safe; r <= longest - 10 is Danger; otherwise Safe. Its time grows with
** the distance between the dates. With meanCycle < 1 it would never end and
** answers Unclassified at once, as classifyDay does. */
DayClass classifyDayByWalk(CycleDate day, CycleDate start, int32_t shortest, int32_t longest);
