/*
** The biorhythm computation: the page's calendar (leap years, month
** lengths, the clamping of a chosen date), the running day count and the
** values of the three cycles. Plain functions without state, so that the
** page, the tests and the fuzz harnesses link the same code.
**
** The calendar follows the page's lists: a year below 1600 is a leap year
** when it is divisible by 4 (Julian rule), from 1600 on the Gregorian rule
** holds. There is no skip of days between the two: the day count runs on
** through 1599-12-31 to 1600-01-01.
*/
#pragma once

#include <cstdint>

/* Year, month and day as the page's lists give them. As BirthdayRecord it
** is also the module's birthday and the 12 bytes of the save file. */
struct BioDate {
  int32_t year;
  int32_t month; /* 1 to 12 once checked */
  int32_t day;   /* 1 to 31 once checked */
};
using BirthdayRecord = BioDate;

/* The three cycles, in the order they are computed and shown. */
enum : int32_t { CYCLE_INTELLECT = 0, CYCLE_PHYSICAL = 1, CYCLE_EMOTION = 2, CYCLE_COUNT = 3 };

struct BiorhythmCycle {
  int32_t period; /* days */
  double factor;  /* 3.1415926536 / period, the nearest double */
};

/* The factors use pi rounded to ten decimals, not the library's pi: the
** shown values depend on it (14455 days after a birthday the emotion cycle
** shows 99.99%, where a more precise pi gives 100.00%). */
extern const BiorhythmCycle biorhythmCycles[CYCLE_COUNT];

bool isLeapYear(int32_t year);

/* 28 to 31; 0 for a month outside 1 to 12. */
int32_t daysInMonth(int32_t year, int32_t month);

/* Clamps a date in place, in this order: a year below 0 becomes 0; the
** month into 1 to 12; the day into 1 to daysInMonth. True when nothing
** changed. */
bool checkDate(int32_t* year, int32_t* month, int32_t* day);

/* Running day count of a date, in 64 bits: consecutive days of the
** calendar above have consecutive numbers for every 32-bit year, so the
** difference of two counts is the number of days between the dates. Meant
** for checked dates; a month outside 1 to 12 adds no month days. */
int64_t dayNumber(int32_t year, int32_t month, int32_t day);

/* dayNumber(shown) - dayNumber(birthday): the days lived on the shown
** day, negative before the birthday. */
int64_t daysLived(const BioDate* shown, const BioDate* birthday);

/* 10000 * sin(2 * n * factor) of the cycle, truncated toward zero, where n
** is the days lived: -10000 to 10000, 0 on the birthday. -10000 for every
** cycle when the shown day lies before the birthday; 0 for a cycle index
** outside 0 to 2. */
int32_t biorhythmValue(const BioDate* shown, const BioDate* birthday, int32_t cycle);

/* The position of a progress bar of range 0 to 100 for a value: (v / 100
** + 100) / 2, truncating, so -100 % gives 0, 0 gives 50 and +100 % 100. */
int32_t biorhythmBarPosition(int32_t value);
