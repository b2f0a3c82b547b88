/*
** Calendar arithmetic, the acceptance rule and the closed form of the day
** classification. Every intermediate value that can leave the 32-bit range
** (day numbers, sums of cycle lengths, thresholds) is computed in 64 bits.
*/
#include "cycle_model.h"

namespace {

int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

/* Day 0 is 1 January of year 0; year 0 is a leap year, so 1 March of year 0
** is day 60. Counting from 1 March puts the leap day at the end of the
** year, and a 400-year era always has 146097 days. */
constexpr int64_t kMarchFirstOfYear0 = 60;
constexpr int64_t kDaysPerEra = 146097;

}  // namespace

bool isGregorianLeap(int32_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t monthLength(int32_t year, int32_t month) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
      return 31;
    case 4: case 6: case 9: case 11:
      return 30;
    case 2:
      return isGregorianLeap(year) ? 29 : 28;
    default:
      return 30;
  }
}

int64_t dayNumber(CycleDate date) {
  int64_t year = date.year + floorDiv(int64_t{date.month} - 1, 12);
  int64_t month = floorMod(int64_t{date.month} - 1, 12) + 1;
  if (month <= 2) year -= 1;
  int64_t fromMarch = month > 2 ? month - 3 : month + 9; /* 0 = March ... 11 = February */
  int64_t era = floorDiv(year, 400);
  int64_t yearOfEra = year - era * 400;
  int64_t dayOfYear = (153 * fromMarch + 2) / 5;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * kDaysPerEra + dayOfEra + kMarchFirstOfYear0 + (int64_t{date.day} - 1);
}

int64_t daysBetween(CycleDate from, CycleDate to) { return dayNumber(to) - dayNumber(from); }

CycleDate addDays(CycleDate date, int64_t n) {
  int64_t fromMarchOfYear0 = dayNumber(date) + n - kMarchFirstOfYear0;
  int64_t era = floorDiv(fromMarchOfYear0, kDaysPerEra);
  int64_t dayOfEra = fromMarchOfYear0 - era * kDaysPerEra;
  int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t fromMarch = (5 * dayOfYear + 2) / 153;
  int64_t day = dayOfYear - (153 * fromMarch + 2) / 5 + 1;
  int64_t month = fromMarch < 10 ? fromMarch + 3 : fromMarch - 9;
  int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day)};
}

int32_t weekdayOf(int32_t year, int32_t month, int32_t day) {
  /* Day 0, 1 January of year 0, was a Saturday. */
  return static_cast<int32_t>(floorMod(dayNumber({year, month, day}) + 6, 7));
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
  int32_t length = monthLength(*year, *month);
  if (*day > length) {
    *day = length;
    valid = false;
  } else if (*day < 1) {
    *day = 1;
    valid = false;
  }
  return valid;
}

bool validateCycleInput(bool shortestParsed, int32_t shortest, bool longestParsed,
                        int32_t longest, CycleDate* start) {
  if (!shortestParsed || !longestParsed) return false;
  if (shortest <= 0 || shortest >= 31) return false;
  if (longest <= 0 || longest >= 40) return false;
  if (shortest > longest) return false;
  return checkDate(&start->year, &start->month, &start->day);
}

int32_t meanCycle(int32_t shortest, int32_t longest) {
  return static_cast<int32_t>((int64_t{shortest} + longest) / 2);
}

/* The class of offset r, 0 <= r < 28, in the cycle that begins at the anchor. */
static DayClass classifyOffset(int64_t r, int32_t shortest, int32_t longest) {
  if (r < 5) return Menstrual;
  if (r < int64_t{shortest} - 19) return Safe;
  if (r <= int64_t{longest} - 10) return Danger;
  return Safe;
}

/* The walk moves the anchor back 28 days while the day lies before it, and
** forward k days while the offset is 28 or more; a step back always leaves
** an offset below 28, so no forward step follows one. Hence: an offset below
** 0 ends at r mod 28; an offset r of 28 or more takes the n forward steps
** that bring it below 28 (n = (r - 28) / k + 1), and then, if it fell below
** 0, ends at that mod 28. */
DayClass classifyDay(CycleDate day, CycleDate start, int32_t shortest, int32_t longest) {
  int64_t k = meanCycle(shortest, longest);
  if (k < 1) return Unclassified;
  int64_t r = daysBetween(start, day);
  if (r >= 28) r -= ((r - 28) / k + 1) * k;
  if (r < 0) r = floorMod(r, 28);
  return classifyOffset(r, shortest, longest);
}
