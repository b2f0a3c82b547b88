/*
** The cycle model: calendar functions, the acceptance rule, and the day
** classification in closed form against its worked tables and against the
** step-by-step walk.
*/
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "cycle_model.h"

namespace {

// Builds a "year-month-day" label with no zero padding, used only in failure messages. For
// example, {2007, 10, 5} gives "2007-10-5".
std::string show(CycleDate d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// Compares the three fields one by one, so the tests never need an equality operator on CycleDate.
bool sameDate(CycleDate a, CycleDate b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The leap cases follow the Gregorian rule. A year divisible by 4 is leap unless it is divisible
// by 100 and not by 400. Year 0 and the negative years keep the same rule: -4 is leap and -100 is
// not. Every month outside 1 to 12 is expected to give 30, including 0, 13, -5 and INT32_MIN.
TEST(CycleCalendar, LeapYearsAndMonthLengths) {
  struct Case {
    int32_t year, month, length;
  };
  const Case cases[] = {{2008, 2, 29}, {2007, 2, 28}, {2000, 2, 29}, {1900, 2, 28},
                        {2400, 2, 29}, {2100, 2, 28}, {0, 2, 29},    {-4, 2, 29},
                        {-100, 2, 28}, {2007, 1, 31}, {2007, 4, 30}, {2007, 12, 31},
                        {2007, 13, 30}, {2007, 0, 30}, {2007, -5, 30}, {2007, INT32_MIN, 30}};
  for (const Case& c : cases)
    EXPECT_EQ(monthLength(c.year, c.month), c.length) << c.year << "-" << c.month;
}

// Weekdays count from 0 for Sunday. So 2015-02-01 gives 0 and 2008-03-01, a Saturday, gives 6.
// Month 13 of 2007 counts on into January 2008, so 2007-13-5 is read as 2008-01-05, which is
// expected to give 6.
TEST(CycleCalendar, Weekdays) {
  struct Case {
    int32_t year, month, day, weekday;
  };
  const Case cases[] = {{2007, 10, 26, 5}, {2008, 3, 1, 6},  {2008, 1, 1, 2},
                        {2007, 10, 1, 1},  {2015, 2, 1, 0},  {2000, 2, 29, 2},
                        {1, 1, 1, 1},      {0, 1, 1, 6},     {1582, 10, 15, 5},
                        {2007, 13, 5, 6} /* January 2008 */};
  for (const Case& c : cases)
    EXPECT_EQ(weekdayOf(c.year, c.month, c.day), c.weekday)
        << show({c.year, c.month, c.day});
}

/* The weekday agrees with the Zeller form, with truncating divisions, for
** every valid date from year 1 on. */
TEST(CycleCalendar, WeekdayEqualsTheZellerFormFromYearOne) {
  // Reference weekday formula. January and February become months 13 and 14 of the year before.
  // The final +1 makes 0 Sunday. Worked case 2007-10-26: 26 + 20 + 33/5 (6) + 2007 + 501 - 20 + 5
  // + 1 = 2546, and 2546 % 7 = 5, a Friday. The 64-bit y and m keep y + y/4 from overflowing at
  // year 2147483647.
  auto zeller = [](int32_t year, int32_t month, int32_t day) {
    int64_t y = year, m = month;
    if (m < 3) {
      m += 12;
      y -= 1;
    }
    return static_cast<int32_t>((day + 2 * m + 3 * (m + 1) / 5 + y + y / 4 - y / 100 + y / 400 + 1) % 7);
  };
  // The years sit on the 4, 100 and 400 boundaries and go up to INT32_MAX. They start at 1 because
  // truncating division equals floor division only when y is not negative. For January of year 1,
  // y becomes 0, which still holds.
  for (int32_t year : {1, 2, 3, 4, 99, 100, 101, 399, 400, 401, 1582, 1900, 2000, 2007, 2008,
                       2100, 9999, 2147483647})
    for (int32_t month = 1; month <= 12; ++month)
      for (int32_t day = 1; day <= monthLength(year, month); ++day)
        ASSERT_EQ(weekdayOf(year, month, day), zeller(year, month, day))
            << show({year, month, day});
}

/* Stepping one day at a time with monthLength reaches the same dates as
** addDays and daysBetween, across leap years and century years. */
TEST(CycleCalendar, DayArithmeticFollowsTheMonthLengths) {
  // Starting in 1895 and walking about 300 years crosses 1900 (not leap), 2000 (leap) and 2100
  // (not leap).
  CycleDate start = {1895, 11, 20};
  CycleDate walked = start;
  // The loop runs 109800 steps. Each one checks addDays forward, and daysBetween in both
  // directions with the sign flipped.
  for (int64_t n = 0; n < 300 * 366; ++n) {
    ASSERT_TRUE(sameDate(addDays(start, n), walked)) << n << ": " << show(walked);
    ASSERT_EQ(daysBetween(start, walked), n) << show(walked);
    ASSERT_EQ(daysBetween(walked, start), -n) << show(walked);
    // This hand-made increment uses nothing but monthLength. It is an independent reference for
    // addDays: the day rolls over first, then the month, then the year.
    if (++walked.day > monthLength(walked.year, walked.month)) {
      walked.day = 1;
      if (++walked.month > 12) {
        walked.month = 1;
        ++walked.year;
      }
    }
  }
}

TEST(CycleCalendar, DayArithmeticAtTheEndsOfTheYears) {
  // These are the first and last days that a 32-bit year field can hold.
  CycleDate first = {INT32_MIN, 1, 1}, last = {INT32_MAX, 12, 31};
  // Round trip over the whole span of 32-bit years. The count is an int64_t, and the last
  // expectation of the test needs that.
  EXPECT_TRUE(sameDate(addDays(first, daysBetween(first, last)), last));
  EXPECT_TRUE(sameDate(addDays(last, -1), {INT32_MAX, 12, 30}));
  EXPECT_TRUE(sameDate(addDays({2008, 2, 28}, 1), {2008, 2, 29}));
  EXPECT_TRUE(sameDate(addDays({2008, 3, 1}, -1), {2008, 2, 29}));
  // Year 0 directly follows year -1, with no gap between negative years and year 0.
  EXPECT_TRUE(sameDate(addDays({0, 1, 1}, -1), {-1, 12, 31}));
  /* Months outside 1 to 12 and days past the month count on. */
  EXPECT_EQ(daysBetween({2008, 1, 5}, {2007, 13, 5}), 0);
  // Month 0 of 2008 is December 2007, the same way month 13 of 2007 is January 2008.
  EXPECT_EQ(daysBetween({2007, 12, 1}, {2008, 0, 1}), 0);
  // A day past the end of the month counts on. So 2007-02-29 is March 1, which is 28 days after
  // February 1.
  EXPECT_EQ(daysBetween({2007, 2, 1}, {2007, 2, 29}), 28);
  /* 2^31 years of days, which no 32-bit count holds. */
  EXPECT_GT(daysBetween(first, last), int64_t{INT32_MAX} * 365);
}

// checkDate clamps the year first, then the month, then the day. The day is therefore clamped
// against the month length of the already-clamped year and month. For example, {-1, 2, 29} first
// gets year 0, which is a leap year, so day 29 survives, but the call still returns false because
// a field changed. Negative years clamp to 0, and the month to 1..12.
TEST(CycleCalendar, CheckDateClampsInOrder) {
  struct Case {
    CycleDate in, out;
    bool valid;
  };
  const Case cases[] = {
      {{2007, 10, 26}, {2007, 10, 26}, true},
      {{2007, 2, 29}, {2007, 2, 28}, false},
      {{2008, 2, 29}, {2008, 2, 29}, true},
      {{-1, 2, 29}, {0, 2, 29}, false}, /* year 0 is a leap year */
      {{2007, 0, 0}, {2007, 1, 1}, false},
      {{2007, 13, 31}, {2007, 12, 31}, false},
      {{2007, 4, 31}, {2007, 4, 30}, false},
      {{INT32_MIN, INT32_MIN, INT32_MIN}, {0, 1, 1}, false},
      {{INT32_MAX, INT32_MAX, INT32_MAX}, {INT32_MAX, 12, 31}, false},
  };
  for (const Case& c : cases) {
    CycleDate d = c.in;
    // checkDate rewrites the three fields in place through the pointers. It returns true only when
    // nothing had to change.
    EXPECT_EQ(checkDate(&d.year, &d.month, &d.day), c.valid) << show(c.in);
    EXPECT_TRUE(sameDate(d, c.out)) << show(c.in) << " became " << show(d);
  }
}

// By these cases an input is accepted only when all of these hold: both fields parsed, shortest is
// from 1 to 30, longest is from shortest to 39, and the start date passes checkDate. The date is
// looked at only after the cycle passes. The 35/40 case with 2007-02-29 leaves the date unclamped.
TEST(CycleAcceptance, Rule) {
  struct Case {
    const char* what;
    bool shortestParsed;
    int32_t shortest;
    bool longestParsed;
    int32_t longest;
    CycleDate start, stored;
    bool accepted;
  };
  // A valid start date shared by the cases that test only the cycle values.
  const CycleDate d = {2007, 10, 5};
  const Case cases[] = {
      {"28/28", true, 28, true, 28, d, d, true},
      {"1/1", true, 1, true, 1, d, d, true},
      {"30/39", true, 30, true, 39, d, d, true},
      {"31/35: shortest above 30", true, 31, true, 35, d, d, false},
      {"20/40: longest above 39", true, 20, true, 40, d, d, false},
      {"30/29: shortest above longest", true, 30, true, 29, d, d, false},
      {"0/28", true, 0, true, 28, d, d, false},
      {"28/0", true, 28, true, 0, d, d, false},
      {"-1/28 (an unsigned field read past 2^31)", true, -1, true, 28, d, d, false},
      {"empty or non-numeric shortest", false, 0, true, 28, d, d, false},
      {"empty or non-numeric longest", true, 28, false, 0, d, d, false},
      {"2007-02-29 is clamped and rejected", true, 28, true, 28, {2007, 2, 29}, {2007, 2, 28},
       false},
      {"2007-02-29 with a bad cycle is not even checked", true, 35, true, 40, {2007, 2, 29},
       {2007, 2, 29}, false},
      {"a negative year", true, 28, true, 28, {-5, 3, 1}, {0, 3, 1}, false},
  };
  // Each case works on a copy because validateCycleInput may clamp the date it is given.
  for (const Case& c : cases) {
    CycleDate start = c.start;
    EXPECT_EQ(validateCycleInput(c.shortestParsed, c.shortest, c.longestParsed, c.longest, &start),
              c.accepted)
        << c.what;
    EXPECT_TRUE(sameDate(start, c.stored)) << c.what << ": " << show(start);
  }
}

/* ---- classification ---- */

struct ClassRun {
  // Inclusive range in the table's own numbering, where days before the start are negative.
  int32_t from, to; /* inclusive */
  DayClass dayClass;
};

/* A worked table: runs of the days before the start date ("n before" as
** -n) and of the days from it on (day n is the start date plus n - 1). */
struct WorkedTable {
  // The cycle values the table was worked out for.
  int32_t shortest, longest;
  // Runs of the days before the start, and runs counting the start date as day 1.
  std::vector<ClassRun> before, fromStart;
};

// The second Menstrual run starts at day 1 + (shortest + longest) / 2: for 28/30 that is 29,
// giving day 30, and for 30/39 that is 34, giving day 35. Before the start, the runs repeat every
// 28 days whatever the cycle values. In 25/25, days 26 to 28 stay Safe. Day 29 is offset 28, and
// 28 mod 25 = 3 falls inside Menstrual positions 0 to 4, so only days 29 and 30 are Menstrual.
const WorkedTable kWorked[] = {
    {28, 28,
     {{-28, -24, Menstrual}, {-23, -20, Safe}, {-19, -10, Danger}, {-9, -1, Safe}},
     {{1, 5, Menstrual}, {6, 9, Safe}, {10, 19, Danger}, {20, 28, Safe}, {29, 33, Menstrual},
      {34, 37, Safe}, {38, 47, Danger}, {48, 56, Safe}, {57, 61, Menstrual}}},
    {28, 30,
     {{-28, -24, Menstrual}, {-23, -20, Safe}, {-19, -8, Danger}, {-7, -1, Safe}},
     {{1, 5, Menstrual}, {6, 9, Safe}, {10, 21, Danger}, {22, 29, Safe}, {30, 34, Menstrual},
      {35, 38, Safe}, {39, 50, Danger}, {51, 58, Safe}}},
    {25, 25,
     {{-28, -24, Menstrual}, {-23, -23, Safe}, {-22, -13, Danger}, {-12, -1, Safe}},
     {{1, 5, Menstrual}, {6, 6, Safe}, {7, 16, Danger}, {17, 28, Safe}, {29, 30, Menstrual},
      {31, 31, Safe}, {32, 41, Danger}, {42, 53, Safe}, {54, 55, Menstrual}, {56, 56, Safe}}},
    {30, 39,
     {{-28, -24, Menstrual}, {-23, -18, Safe}, {-17, -1, Danger}},
     {{1, 5, Menstrual}, {6, 11, Safe}, {12, 34, Danger}, {35, 39, Menstrual}, {40, 45, Safe},
      {46, 68, Danger} /* "46 on", up to the next cycle at day 69 */}},
    {1, 1,
     {{-28, -24, Menstrual}, {-23, -1, Safe}},
     {{1, 5, Menstrual}, {6, 120, Safe} /* "every later day" */}},
};

TEST(CycleClassification, WorkedTables) {
  // One ordinary start, one just before a leap day, and one just before a year end, so the runs
  // cross February 29 and January 1.
  const CycleDate starts[] = {{2007, 10, 5}, {2008, 2, 27}, {1999, 12, 30}};
  for (const WorkedTable& t : kWorked) {
    for (CycleDate start : starts) {
      auto check = [&](const std::vector<ClassRun>& runs, bool before) {
        for (const ClassRun& run : runs)
          for (int32_t n = run.from; n <= run.to; ++n) {
            // The "before" runs hold -n, so n is added as it stands. In the "from start" runs the
            // start date is day 1, hence n - 1.
            CycleDate day = addDays(start, before ? n : n - 1);
            SCOPED_TRACE(std::to_string(t.shortest) + "/" + std::to_string(t.longest) +
                         " from " + show(start) + (before ? ", days before: " : ", day ") +
                         std::to_string(n) + " = " + show(day));
            // Each day is checked against both the closed form and the step-by-step walk, so the
            // two must agree with the table and with each other.
            EXPECT_EQ(classifyDay(day, start, t.shortest, t.longest), run.dayClass);
            EXPECT_EQ(classifyDayByWalk(day, start, t.shortest, t.longest), run.dayClass);
          }
      };
      check(t.before, true);
      check(t.fromStart, false);
    }
  }
}

/* Offsets below 28 stay in the first cycle however short the mean is, and
** offsets from 28 on that a long forward step overshoots come back 28 days. */
TEST(CycleClassification, ThresholdsOfTheWalk) {
  const CycleDate start = {2007, 10, 5};
  for (int32_t n = 26; n <= 28; ++n)
    EXPECT_EQ(classifyDay(addDays(start, n - 1), start, 25, 25), Safe) << "25/25 day " << n;
  for (int32_t n = 12; n <= 34; ++n)
    EXPECT_EQ(classifyDay(addDays(start, n - 1), start, 30, 39), Danger) << "30/39 day " << n;
  EXPECT_EQ(classifyDay(start, start, 28, 28), Menstrual);
  // With 28/28, offset 28 is the first day of the next cycle, while offset 27 is still the first
  // cycle's last Safe day.
  EXPECT_EQ(classifyDay(addDays(start, 28), start, 28, 28), Menstrual);
  EXPECT_EQ(classifyDay(addDays(start, 27), start, 28, 28), Safe);
}

TEST(CycleClassification, ClosedFormEqualsTheWalkOnRandomCases) {
  // A fixed seed makes any failure reproduce with the same case.
  std::mt19937 random(20071026);
  auto between = [&](int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(random);
  };
  for (int i = 0; i < 200000; ++i) {
    // The day is drawn after the month is known, so it is always valid for that year and month.
    CycleDate start = {between(1, 4000), between(1, 12), 1};
    start.day = between(1, monthLength(start.year, start.month));
    // Days up to 3000 on either side of the start test both the backward and the forward paths.
    CycleDate day = addDays(start, between(-3000, 3000));
    int32_t shortest, longest;
    if (i % 4 == 0) {
      /* Values no acceptance would let through, as long as the walk ends. */
      shortest = between(-60, 120);
      // Keeping longest at least 2 - shortest keeps shortest + longest at least 2, so the mean is
      // at least 1 and the walk makes progress. For example, shortest -60 forces longest to be 62
      // or more.
      longest = between(2 - shortest, 150);
    } else {
      shortest = between(1, 30);
      // These are the ranges the acceptance rule lets through.
      longest = between(shortest, 39);
    }
    ASSERT_EQ(classifyDay(day, start, shortest, longest),
              classifyDayByWalk(day, start, shortest, longest))
        << show(day) << " from " << show(start) << " " << shortest << "/" << longest;
  }
}

/* Far from the anchor the walk would take ages; it passes through every
** anchor start + j * k (forward) or start - 28 j (backward) on its way, so
** starting it from such an anchor near the day gives the same answer. */
TEST(CycleClassification, DistanceDoesNotMatter) {
  struct Case {
    CycleDate day, start;
    int32_t shortest, longest;
  };
  const Case cases[] = {
      {{2147483647, 12, 1}, {1, 1, 1}, 28, 30},
      {{2147483647, 6, 15}, {0, 3, 1}, 30, 39},
      {{1, 1, 1}, {2147483647, 12, 31}, 25, 25},
      {{2007, 10, 26}, {2147483647, 1, 1}, 28, 28},
      {{-2147483647 - 1, 6, 1}, {2147483647, 12, 31}, 1, 1},
      {{9999, 5, 20}, {2007, 10, 5}, 1, 39},
  };
  for (const Case& c : cases) {
    // k is the forward step between cycle starts. r is the signed day offset of the target from
    // the start.
    int64_t k = meanCycle(c.shortest, c.longest);
    int64_t r = daysBetween(c.start, c.day);
    ASSERT_TRUE(r > 1000 || r < -1000);
    // The shift moves the start to an anchor about 100 days short of the day. Forward with r =
    // 5000 and k = 29: 4900 / 29 = 168, so the shift is 4872 and the anchor is 128 days short.
    // Backward with r = -5000: 4900 / 28 = 175, so the shift is -4900.
    int64_t shift = r > 0 ? (r - 100) / k * k : -((-r - 100) / 28 * 28);
    CycleDate nearAnchor = addDays(c.start, shift);
    // Under 200 days from the anchor, the reference walk stays short.
    ASSERT_LT(std::abs(daysBetween(nearAnchor, c.day)), 200);
    EXPECT_EQ(classifyDay(c.day, c.start, c.shortest, c.longest),
              classifyDayByWalk(c.day, nearAnchor, c.shortest, c.longest))
        << show(c.day) << " from " << show(c.start);
  }
}

// These pairs give means of 0, 0, -1 and a very negative value. Both functions must return
// Unclassified for them rather than walk.
TEST(CycleClassification, AMeanBelowOneClassifiesNothing) {
  const CycleDate start = {2007, 10, 5}, later = {2007, 12, 1};
  const std::pair<int32_t, int32_t> means[] = {{0, 0}, {0, 1}, {-5, 3}, {INT32_MIN, INT32_MIN}};
  for (auto [shortest, longest] : means) {
    EXPECT_EQ(classifyDay(later, start, shortest, longest), Unclassified);
    EXPECT_EQ(classifyDayByWalk(later, start, shortest, longest), Unclassified);
  }
  // The mean of INT32_MAX and INT32_MAX must come out as INT32_MAX, which it cannot if the sum is
  // formed in 32 bits.
  EXPECT_EQ(meanCycle(INT32_MAX, INT32_MAX), INT32_MAX) << "no overflow in the sum";
}

}  // namespace
