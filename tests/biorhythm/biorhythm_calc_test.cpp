/*
** The biorhythm computation, called directly: the page's calendar, the day
** count (against an independent Gregorian count from 1600 on, consecutive
** everywhere, in 64 bits for far years), the cycle values with their pi,
** the bar positions and the save file's record.
*/
#include "biorhythm_calc.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include "birthday_record.h"

namespace {

/* Days from 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's
** days_from_civil), as a reference that shares nothing with dayNumber. */
int64_t civilDays(int64_t y, int64_t m, int64_t d) {
  // Counting the year from March puts 29 February at its end, so January and February belong to
  // the year before: 2008-02-10 is handled as year 2007 with month index 11.
  y -= m <= 2;
  // Floor division by 400 also for negative years: y = -1 gives (-1 - 399) / 400 = -1, which keeps
  // yoe below in 0..399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year: (153 * mp + 2) / 5 sums the month lengths from March on. March
  // gives mp = 0 and day d - 1; January gives mp = 10 and 306 + d - 1.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  // Day of the 400-year era: 365 per year, plus a leap day every fourth year, less one per
  // century.
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Each era holds 146097 days, and the constant moves the origin to 1970-01-01; the tests below
  // compare only differences, so the origin cancels.
  return era * 146097 + doe - 719468;
}

// Steps one day with daysInMonth from the code under test, so the walks below follow its calendar,
// with Julian leap years before 1600, rather than civilDays.
BioDate nextDay(BioDate d) {
  if (++d.day > daysInMonth(d.year, d.month)) {
    d.day = 1;
    if (++d.month > 12) {
      d.month = 1;
      ++d.year;
    }
  }
  return d;
}

// Before 1600 every fourth year is leap: 100, 1300, 1500, year 0 and -4 are, 1582 is not. From
// 1600 on, centuries are leap only when divisible by 400.
TEST(BiorhythmCalendar, LeapYearsAndMonthLengths) {
  struct Case {
    int32_t year;
    bool leap;
  };
  const Case leaps[] = {
      {0, true},     {4, true},     {100, true},   {1300, true},  {1500, true},      {1582, false},
      {1596, true},  {1599, false}, {1600, true},  {1700, false}, {1900, false},     {2000, true},
      {2007, false}, {2008, true},  {2100, false}, {-4, true},    {INT32_MAX, false}};
  for (const Case& c : leaps) EXPECT_EQ(isLeapYear(c.year), c.leap) << c.year;

  const int32_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int32_t m = 1; m <= 12; ++m) EXPECT_EQ(daysInMonth(2007, m), lengths[m - 1]) << m;
  EXPECT_EQ(daysInMonth(2008, 2), 29);
  EXPECT_EQ(daysInMonth(1500, 2), 29) << "Julian rule before 1600";
  EXPECT_EQ(daysInMonth(1900, 2), 28);
  // Months outside 1..12 have length 0.
  EXPECT_EQ(daysInMonth(2007, 0), 0);
  EXPECT_EQ(daysInMonth(2007, 13), 0);
}

TEST(BiorhythmCalendar, CheckDateClampsInOrder) {
  struct Case {
    BioDate in, out;
    bool valid;
  };
  // With INT32_MIN in every field the year becomes 0 and the month 1, so the day INT32_MAX is cut
  // to January's 31; the largest values give December of year INT32_MAX and day 1.
  const Case cases[] = {
      {{1980, 11, 30}, {1980, 11, 30}, true},
      {{1980, 2, 29}, {1980, 2, 29}, true},
      {{1980, 2, 30}, {1980, 2, 29}, false},
      {{2007, 2, 31}, {2007, 2, 28}, false},
      {{1900, 2, 29}, {1900, 2, 28}, false},
      {{1500, 2, 29}, {1500, 2, 29}, true},
      {{2007, 13, 40}, {2007, 12, 31}, false},
      {{2007, 0, 0}, {2007, 1, 1}, false},
      {{-5, 2, 29}, {0, 2, 29}, false}, /* year 0 first, then February of a leap year */
      {{INT32_MIN, INT32_MIN, INT32_MAX}, {0, 1, 31}, false},
      {{INT32_MAX, INT32_MAX, INT32_MIN}, {INT32_MAX, 12, 1}, false},
  };
  for (const Case& c : cases) {
    BioDate d = c.in;
    EXPECT_EQ(checkDate(&d.year, &d.month, &d.day), c.valid) << c.in.year << "-" << c.in.month;
    EXPECT_EQ(d.year, c.out.year);
    EXPECT_EQ(d.month, c.out.month);
    EXPECT_EQ(d.day, c.out.day) << c.in.year << "-" << c.in.month << "-" << c.in.day;
  }
}

// daysLived counts from the birthday to the shown day and is negative when the shown day comes
// first. 146097 * 2500 is the length of 2500 Gregorian 400-year eras from 2000 to 1002000, and the
// far cases need 64 bits.
TEST(BiorhythmDayCount, DaysLivedBetweenDates) {
  struct Case {
    BioDate birthday, shown;
    int64_t days;
  };
  const Case cases[] = {
      {{1980, 11, 30}, {2007, 10, 26}, 9826},
      {{1980, 11, 30}, {1980, 11, 30}, 0},
      {{1980, 11, 30}, {1980, 12, 1}, 1},
      {{1980, 11, 30}, {1980, 11, 29}, -1},
      {{1980, 11, 30}, {2020, 6, 28}, 14455},
      {{2008, 2, 28}, {2008, 3, 1}, 2},
      {{2007, 2, 28}, {2007, 3, 1}, 1},
      {{2000, 1, 1}, {1002000, 1, 1}, 146097LL * 2500},
      {{1980, 11, 30}, {3000000, 1, 1}, 1095003986},
      {{1980, 11, 30}, {9999999, 12, 31}, 3651701485},
      {{1980, 11, 30}, {INT32_MAX, 12, 31}, 784351572790},
      /* Before 1600 the Julian leap years count, one calendar with isLeapYear. */
      {{1500, 2, 28}, {1500, 3, 1}, 2},
      {{1500, 12, 31}, {1501, 1, 1}, 1},
      {{1599, 12, 31}, {1600, 1, 1}, 1},
      {{1500, 1, 1}, {1600, 1, 1}, 36525},
      {{0, 12, 31}, {1, 1, 1}, 1},
      {{0, 1, 1}, {4, 1, 1}, 366 + 3 * 365},
  };
  // The shown day is passed first, the birthday second.
  for (const Case& c : cases)
    EXPECT_EQ(daysLived(&c.shown, &c.birthday), c.days)
        << c.birthday.year << "-" << c.birthday.month << "-" << c.birthday.day << " to "
        << c.shown.year << "-" << c.shown.month << "-" << c.shown.day;
}

// Only differences from 1600-01-01 are compared, so dayNumber and civilDays may count from
// different origins: every day up to 2500, then the first day of four months in far years up to
// INT32_MAX.
TEST(BiorhythmDayCount, MatchesTheGregorianCountFrom1600On) {
  const BioDate origin = {1600, 1, 1};
  const int64_t base = civilDays(1600, 1, 1);
  for (BioDate d = origin; d.year < 2500; d = nextDay(d))
    ASSERT_EQ(dayNumber(d.year, d.month, d.day) - dayNumber(1600, 1, 1),
              civilDays(d.year, d.month, d.day) - base)
        << d.year << "-" << d.month << "-" << d.day;
  const int32_t farYears[] = {99999,   1000000,   2941758,       5883516,
                              5883517, 123456789, INT32_MAX - 1, INT32_MAX};
  for (int32_t y : farYears)
    for (int32_t m : {1, 2, 3, 12})
      EXPECT_EQ(dayNumber(y, m, 1) - dayNumber(1600, 1, 1), civilDays(y, m, 1) - base)
          << y << "-" << m;
}

TEST(BiorhythmDayCount, ConsecutiveDaysHaveConsecutiveNumbers) {
  /* Through year 0, the Julian centuries, the change of rule and around the
  ** largest year: no two days share a number, none is skipped. */
  struct Span {
    BioDate from;
    int32_t untilYear;
  };
  // The last span walks the final three years up to 1 January of INT32_MAX, so nextDay never
  // increments past the largest year.
  const Span spans[] = {
      {{0, 1, 1}, 1700}, {{1899, 1, 1}, 2101}, {{INT32_MAX - 3, 1, 1}, INT32_MAX}};
  for (const Span& s : spans) {
    BioDate d = s.from;
    int64_t previous = dayNumber(d.year, d.month, d.day);
    while (d.year < s.untilYear) {
      d = nextDay(d);
      int64_t n = dayNumber(d.year, d.month, d.day);
      ASSERT_EQ(n, previous + 1) << d.year << "-" << d.month << "-" << d.day;
      previous = n;
    }
  }
  // INT32_MAX is odd and so not a leap year: 365 days, 364 apart.
  EXPECT_EQ(dayNumber(INT32_MAX, 12, 31) - dayNumber(INT32_MAX, 1, 1), 364);
}

// The values fit sin(2π · days / period), scaled to -10000..10000 and truncated, with bars from 0
// to 100. For 9826 days, 9826 mod 33 = 25 gives about -0.9988, so -9988; 9826 mod 23 = 5 gives
// 9790.
TEST(BiorhythmValues, CyclesAndBars) {
  struct Case {
    BioDate birthday, shown;
    int32_t values[3];
    int32_t bars[3];
  };
  const BioDate b = {1980, 11, 30};
  const Case cases[] = {
      {b, {2007, 10, 26}, {-9988, 9790, -4338}, {0, 98, 28}},
      {b, {1980, 11, 30}, {0, 0, 0}, {50, 50, 50}},
      {b, {1980, 12, 1}, {1892, 2697, 2225}, {59, 63, 61}},
      {b, {1980, 11, 29}, {-10000, -10000, -10000}, {0, 0, 0}},
      {b, {1900, 1, 1}, {-10000, -10000, -10000}, {0, 0, 0}},
      {b, {1980, 12, 23}, {-9450, 0, -9009}, {3, 50, 5}},
      {b, {1980, 12, 28}, {-8145, 9790, 0}, {9, 98, 50}},
      {b, {1981, 1, 2}, {0, 3984, 9009}, {50, 69, 95}},
      {b, {2020, 6, 28}, {1892, 1361, 9999}, {59, 56, 99}}, /* pi to ten decimals */
      {{2008, 2, 28}, {2008, 3, 1}, {3716, 5195, 4338}, {68, 75, 71}},
      {b, {3000000, 1, 1}, {-1885, -2688, 9751}, {41, 37, 98}},
      {b, {9999999, 12, 31}, {-9987, -9784, 9021}, {0, 1, 95}},
      {b, {INT32_MAX, 12, 31}, {-3801, 8817, 8524}, {31, 94, 92}},
  };
  for (const Case& c : cases)
    for (int32_t i = 0; i < CYCLE_COUNT; ++i) {
      int32_t v = biorhythmValue(&c.shown, &c.birthday, i);
      EXPECT_EQ(v, c.values[i]) << c.shown.year << "-" << c.shown.month << "-" << c.shown.day
                                << " cycle " << i;
      EXPECT_EQ(biorhythmBarPosition(v), c.bars[i]) << "cycle " << i;
    }
  // Cycle indexes outside 0..CYCLE_COUNT-1 yield 0.
  EXPECT_EQ(biorhythmValue(&cases[0].shown, &b, 3), 0);
  EXPECT_EQ(biorhythmValue(&cases[0].shown, &b, -1), 0);
}

TEST(BiorhythmValues, PiIsRoundedToTenDecimals) {
  const int32_t periods[3] = {33, 23, 28};
  for (int32_t i = 0; i < CYCLE_COUNT; ++i) {
    EXPECT_EQ(biorhythmCycles[i].period, periods[i]);
    // The factor is compared exactly, so it must be the same double division of the rounded pi by
    // the period.
    EXPECT_EQ(biorhythmCycles[i].factor, 3.1415926536 / periods[i]);
  }
  /* Where the rounding shows: the library's pi would reach 100.00 %. */
  EXPECT_EQ(static_cast<int32_t>(std::sin(28910.0 * (std::numbers::pi / 28)) * 10000.0), 10000);
  // 14455 mod 28 = 7, so the angle 2 · 14455 · π/28 is π/2 in exact arithmetic. With the library's
  // pi the sine reaches 1; with the rounded pi it lands just short and truncates to 9999.
  const BioDate birthday = {1980, 11, 30}, shown = {2020, 6, 28};
  EXPECT_EQ(biorhythmValue(&shown, &birthday, CYCLE_EMOTION), 9999);
}

// The expected positions fit two truncations: first the value to whole percent toward zero, then
// (percent + 100) / 2. So -199 gives -1 and 99 / 2 = 49, while 199 gives 1 and 101 / 2 = 50.
TEST(BiorhythmValues, BarPositionsTruncate) {
  const int32_t cases[][2] = {{-10000, 0}, {-9988, 0}, {-199, 49}, {-100, 49},
                              {-99, 50},   {0, 50},    {99, 50},   {199, 50},
                              {200, 51},   {9790, 98}, {9999, 99}, {10000, 100}};
  for (const auto& c : cases) EXPECT_EQ(biorhythmBarPosition(c[0]), c[1]) << c[0];
}

// A record is 12 bytes: year, month and day as little-endian 32-bit integers. Later bytes are
// ignored and fewer than 12 fail. Parsed values are clamped as by checkDate: year -1 becomes 0,
// month 13 becomes 12, day INT32_MIN becomes 1.
TEST(BirthdayRecordFile, ParseAndEncode) {
  struct Case {
    std::vector<unsigned char> bytes;
    bool parsed;
    BirthdayRecord record; /* after parsing, from {1, 2, 3} */
  };
  const Case cases[] = {
      {{0xBC, 0x07, 0, 0, 0x0B, 0, 0, 0, 0x1E, 0, 0, 0}, true, {1980, 11, 30}},
      {{0xBC, 0x07, 0, 0, 0x02, 0, 0, 0, 0x1E, 0, 0, 0}, true, {1980, 2, 29}},
      {{0xBC, 0x07, 0, 0, 0x0B, 0, 0, 0, 0x1E, 0, 0, 0, 0xFF, 0xFF}, true, {1980, 11, 30}},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x0D, 0, 0, 0, 0, 0, 0, 0x80}, true, {0, 12, 1}},
      {{0xFF, 0xFF, 0xFF, 0x7F, 0x0C, 0, 0, 0, 0x1F, 0, 0, 0}, true, {INT32_MAX, 12, 31}},
      {{0xBC, 0x07, 0, 0, 0x0B, 0, 0, 0, 0x1E, 0, 0}, false, {1, 2, 3}},
      {{0xBC, 0x07, 0, 0, 0x0B, 0, 0, 0}, false, {1, 2, 3}},
      {{}, false, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    // A failed parse must leave these values in place.
    BirthdayRecord r = {1, 2, 3};
    EXPECT_EQ(parseBirthdayRecord(c.bytes.data(), c.bytes.size(), &r), c.parsed)
        << "case " << (&c - cases);
    EXPECT_EQ(r.year, c.record.year) << "case " << (&c - cases);
    EXPECT_EQ(r.month, c.record.month) << "case " << (&c - cases);
    EXPECT_EQ(r.day, c.record.day) << "case " << (&c - cases);
  }
  BirthdayRecord r = {1980, 11, 30};
  // Null data is refused even with a full length.
  EXPECT_FALSE(parseBirthdayRecord(nullptr, 12, &r));

  unsigned char bytes[BIRTHDAY_RECORD_SIZE];
  // Encoding writes the values as given, without clamping: -2 as FE FF FF FF, 258 as 02 01, and
  // 65536 with its 01 in the third byte.
  const BirthdayRecord out = {-2, 258, 65536};
  encodeBirthdayRecord(&out, bytes);
  const unsigned char expected[BIRTHDAY_RECORD_SIZE] = {0xFE, 0xFF, 0xFF, 0xFF, 0x02, 0x01,
                                                        0,    0,    0,    0,    0x01, 0};
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 12),
            std::vector<unsigned char>(expected, expected + 12));
}

}  // namespace
