/*
** The biorhythm computation: calendar, day count and cycle values.
*/
#include "biorhythm_calc.h"

#include <cmath>

const BiorhythmCycle biorhythmCycles[CYCLE_COUNT] = {
    {33, 3.1415926536 / 33},
    {23, 3.1415926536 / 23},
    {28, 3.1415926536 / 28},
};

/* Days of the year before the first of each month, February taken as 28. */
static const int32_t daysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

/* The year from which the Gregorian leap rule holds. */
static const int64_t gregorianFrom = 1600;

bool isLeapYear(int32_t year) {
  if (year < gregorianFrom) return year % 4 == 0;
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t daysInMonth(int32_t year, int32_t month) {
  static const int32_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

bool checkDate(int32_t* year, int32_t* month, int32_t* day) {
  bool valid = true;
  if (*year < 0) {
    *year = 0;
    valid = false;
  }
  if (*month < 1) {
    *month = 1;
    valid = false;
  } else if (*month > 12) {
    *month = 12;
    valid = false;
  }
  int32_t length = daysInMonth(*year, *month);
  if (*day > length) {
    *day = length;
    valid = false;
  } else if (*day < 1) {
    *day = 1;
    valid = false;
  }
  return valid;
}

/* Division rounding toward minus infinity, so that the counts below hold
** for negative years as well. */
static int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

/* Gregorian leap years in 1 ... n (n >= 0). */
static int64_t gregorianLeapsThrough(int64_t n) { return n / 4 - n / 100 + n / 400; }

/* Leap years before `year`, counted from year 0 by isLeapYear (negative
** for negative years): the multiples of 4 below 1600, then the Gregorian
** leap years from 1600 on. Counting by the same rule as isLeapYear keeps
** every day of the years before 1600 apart (a count by the Gregorian rule
** alone would give 31 December 1500 and 1 January 1501 the same number). */
static int64_t leapYearsBefore(int64_t year) {
  if (year <= gregorianFrom) return floorDiv(year + 3, 4);
  return floorDiv(gregorianFrom + 3, 4) + gregorianLeapsThrough(year - 1) -
         gregorianLeapsThrough(gregorianFrom - 1);
}

int64_t dayNumber(int32_t year, int32_t month, int32_t day) {
  int64_t n = 365 * static_cast<int64_t>(year) + leapYearsBefore(year) + day;
  if (month >= 1 && month <= 12) {
    n += daysBeforeMonth[month - 1];
    if (month > 2 && isLeapYear(year)) n += 1;
  }
  return n;
}

int64_t daysLived(const BioDate* shown, const BioDate* birthday) {
  return dayNumber(shown->year, shown->month, shown->day) -
         dayNumber(birthday->year, birthday->month, birthday->day);
}

int32_t biorhythmValue(const BioDate* shown, const BioDate* birthday, int32_t cycle) {
  if (cycle < 0 || cycle >= CYCLE_COUNT) return 0;
  int64_t n = daysLived(shown, birthday);
  if (n < 0) return -10000;
  /* 2n stays exact as a double for every pair of 32-bit years (below 2^42). */
  double x = static_cast<double>(2 * n) * biorhythmCycles[cycle].factor;
  return static_cast<int32_t>(std::sin(x) * 10000.0);
}

int32_t biorhythmBarPosition(int32_t value) { return (value / 100 + 100) / 2; }
