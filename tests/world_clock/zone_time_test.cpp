/*
** The world clock's calendar, conversion and texts, linked without the
** page: leap rules on both sides of 1600, day shifts across month and year
** ends, weekdays, any pair of offsets within ±13 h against an independent
** calendar, the city labels and the exact clock text.
*/
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include "pf/host/trace.h"
#include "zone_time.h"

namespace {

// Three separate fields to match addDays' three out-parameters; the defaulted == lets EXPECT_EQ
// compare whole dates.
struct Date {
  int32_t year, month, day;
  bool operator==(const Date&) const = default;
};

// Used by gtest to print dates in failure messages.
std::ostream& operator<<(std::ostream& out, const Date& d) {
  return out << d.year << '-' << d.month << '-' << d.day;
}

// The two zero fields are left for the tests that set dayOfWeek and millisecond by name.
ClockTime at(int year, int month, int day, int hour, int minute, int second = 0) {
  return {static_cast<uint16_t>(year),  static_cast<uint16_t>(month),
          0,                            static_cast<uint16_t>(day),
          static_cast<uint16_t>(hour),  static_cast<uint16_t>(minute),
          static_cast<uint16_t>(second), 0};
}

/* year, month, day, hour, minute, second */
using Fields = std::tuple<int, int, int, int, int, int>;
// Leaves out the weekday and millisecond, so one comparison covers the six fields that a
// conversion must get right.
Fields fields(const ClockTime& t) {
  return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

std::string utf8(const char16_t* text) { return pf::trace::utf8(text); }

// Formats into a full-size buffer, so nothing is cut.
std::string label(int32_t index) {
  char16_t buffer[cityLabelSize];
  formatCityLabel(index, buffer, cityLabelSize);
  return utf8(buffer);
}

// Before 1600 every fourth year is leap, as with 1500 and 1300. From 1600 the century rule
// applies, so 1700, 1900 and 2100 are not leap.
TEST(WorldClockCalendar, LeapYearsJulianBefore1600) {
  struct Case {
    int32_t year;
    bool leap;
  };
  const Case cases[] = {{1500, true},  {1300, true},  {1599, false}, {1596, true},
                        {1600, true},  {1700, false}, {1900, false}, {2000, true},
                        {2004, true},  {2007, false}, {2008, true},  {2100, false}};
  for (const Case& c : cases) EXPECT_EQ(isLeapYear(c.year), c.leap) << c.year;
}

TEST(WorldClockCalendar, MonthLengths) {
  struct Case {
    int32_t year, month, days;
  };
  // A month outside 1 to 12 has 0 days.
  const Case cases[] = {{2007, 1, 31},  {2007, 2, 28}, {2008, 2, 29}, {1500, 2, 29},
                        {1900, 2, 28},  {2007, 4, 30}, {2007, 9, 30}, {2007, 12, 31},
                        {2007, 0, 0},   {2007, 13, 0}, {2007, -1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(daysInMonth(c.year, c.month), c.days) << c.year << '-' << c.month;
}

TEST(WorldClockCalendar, DayShifts) {
  struct Case {
    Date from;
    int32_t delta;
    Date to;
  };
  // Covers month and year ends in both directions, with and without 29 February, and whole-year
  // shifts of 365 and 366 days.
  const Case cases[] = {
      {{2007, 3, 1}, -1, {2007, 2, 28}},   {{2008, 3, 1}, -1, {2008, 2, 29}},
      {{2008, 3, 1}, -2, {2008, 2, 28}},   {{2007, 12, 31}, 1, {2008, 1, 1}},
      {{2007, 12, 31}, 2, {2008, 1, 2}},   {{2008, 1, 1}, -1, {2007, 12, 31}},
      {{2008, 1, 2}, -2, {2007, 12, 31}},  {{2008, 2, 28}, 1, {2008, 2, 29}},
      {{2007, 2, 28}, 1, {2007, 3, 1}},    {{2007, 5, 15}, 0, {2007, 5, 15}},
      {{2007, 3, 31}, -31, {2007, 2, 28}}, {{2007, 1, 1}, 365, {2008, 1, 1}},
      {{2008, 1, 1}, 366, {2009, 1, 1}},   {{2007, 1, 1}, -365, {2006, 1, 1}},
      /* The Julian rule before 1600: 1500 has a 29 February, 1700 has none. */
      {{1500, 2, 28}, 1, {1500, 2, 29}},   {{1500, 3, 1}, -1, {1500, 2, 29}},
      {{1700, 3, 1}, -1, {1700, 2, 28}},   {{1599, 12, 31}, 1, {1600, 1, 1}},
  };
  for (const Case& c : cases) {
    Date d = c.from;
    addDays(&d.year, &d.month, &d.day, c.delta);
    EXPECT_EQ(d, c.to) << c.from << " + " << c.delta;
  }
}

// Round trips every day of five years, including Julian ones, with shifts of up to 400 days; every
// day reached in between must lie inside its month.
TEST(WorldClockCalendar, DayShiftsUndoEachOther) {
  for (int32_t year : {1500, 1599, 1900, 2007, 2008}) {
    for (int32_t month = 1; month <= 12; ++month) {
      for (int32_t day = 1; day <= daysInMonth(year, month); ++day) {
        for (int32_t delta : {1, 2, 29, 31, 60, 400}) {
          Date d = {year, month, day};
          addDays(&d.year, &d.month, &d.day, delta);
          ASSERT_GE(d.day, 1);
          ASSERT_LE(d.day, daysInMonth(d.year, d.month));
          addDays(&d.year, &d.month, &d.day, -delta);
          ASSERT_EQ(d, (Date{year, month, day})) << "+-" << delta;
        }
      }
    }
  }
}

// Only the results are fixed here: a month 13 or 0 on input still ends on a real date.
TEST(WorldClockCalendar, MonthsOutsideTheYearStillEnd) {
  Date d = {2007, 13, 5};
  addDays(&d.year, &d.month, &d.day, 3);
  EXPECT_EQ(d, (Date{2008, 1, 8}));
  d = {2007, 0, 5};
  addDays(&d.year, &d.month, &d.day, -10);
  EXPECT_EQ(d, (Date{2006, 12, 26}));
}

// 0 stands for Sunday; 1970-01-01, for example, is a Thursday, 4.
TEST(WorldClockCalendar, Weekdays) {
  struct Case {
    Date date;
    int32_t weekday;
  };
  const Case cases[] = {{{2007, 10, 26}, 5}, {{2007, 3, 1}, 4},  {{2007, 2, 28}, 3},
                        {{2008, 1, 2}, 3},   {{2008, 2, 28}, 4}, {{2008, 2, 29}, 5},
                        {{2000, 1, 1}, 6},   {{1970, 1, 1}, 4},  {{2026, 1, 1}, 4},
                        {{2007, 12, 30}, 0}};
  for (const Case& c : cases) EXPECT_EQ(weekdayOf(c.date.year, c.date.month, c.date.day), c.weekday) << c.date;
}

// The sign covers both parts: -330 is -(3 * 60 + 30) = -210 minutes, and 545 is 5 * 60 + 45 = 345.
TEST(WorldClockConversion, OffsetsInMinutesKeepTheSignOnBothParts) {
  EXPECT_EQ(offsetMinutes(-330), -210);
  EXPECT_EQ(offsetMinutes(545), 345);
  EXPECT_EQ(offsetMinutes(-1300), -780);
  EXPECT_EQ(offsetMinutes(0), 0);
  EXPECT_EQ(offsetMinutes(-45), -45);
}

// weekday is checked through weekdayOf, since the conversion leaves dayOfWeek at 0.
struct ConversionCase {
  const char* what;
  int32_t home, visited;
  ClockTime local, expected;
  int32_t weekday; /* of the expected date */
};

TEST(WorldClockConversion, WorkedCases) {
  // In "floor, not truncation", home +1 and visited 0 shift 00:30 by -60 min to -30 min. That must
  // step back to 23:30 of the day before. In "-13 to +13", the shift of +26 h takes 2007-12-31
  // 23:00 to 2008-01-02 01:00.
  const ConversionCase cases[] = {
      {"equal offsets", 800, 800, at(2007, 3, 1, 10, 15, 30), at(2007, 3, 1, 10, 15, 30), 4},
      {"Beijing to Seattle", 800, -800, at(2007, 3, 1, 10, 15, 30), at(2007, 2, 28, 18, 15, 30), 3},
      {"half hour", 630, 700, at(2007, 6, 1, 12, 0), at(2007, 6, 1, 12, 30), 5},
      {"quarter hour", 545, 600, at(2007, 6, 1, 12, 0), at(2007, 6, 1, 12, 15), 5},
      {"back over midnight", 800, 530, at(2007, 6, 1, 0, 10), at(2007, 5, 31, 21, 40), 4},
      {"negative half hour", -330, 0, at(2007, 6, 1, 12, 0), at(2007, 6, 1, 15, 30), 5},
      {"to a negative half hour", 0, -330, at(2007, 1, 1, 2, 0), at(2006, 12, 31, 22, 30), 0},
      {"floor, not truncation", 100, 0, at(2007, 1, 1, 0, 30), at(2006, 12, 31, 23, 30), 0},
      {"-13 to +13 over the year end", -1300, 1300, at(2007, 12, 31, 23, 0),
       at(2008, 1, 2, 1, 0), 3},
      {"+13 to -13 back to 28 February", 1300, -1300, at(2008, 3, 1, 1, 0),
       at(2008, 2, 28, 23, 0), 4},
      {"+13 to -13 onto 29 February", 1300, -1300, at(2008, 3, 1, 10, 0),
       at(2008, 2, 29, 8, 0), 5},
      {"Julian 29 February forward", -1300, 1300, at(1500, 2, 28, 23, 0),
       at(1500, 3, 1, 1, 0), 4},
      {"Julian 29 February back", 1300, -1300, at(1500, 3, 1, 1, 0), at(1500, 2, 28, 23, 0), 3},
      {"seconds copied", 0, 1245, at(2007, 7, 7, 23, 59, 59), at(2007, 7, 8, 12, 44, 59), 0},
  };
  for (const ConversionCase& c : cases) {
    ClockTime local = c.local;
    // Both input fields are set to values that the expected result must not carry.
    local.dayOfWeek = 6; /* whatever the clock says, the result's is 0 */
    local.millisecond = 999;
    ClockTime got = convertOffsetTime(local, c.home, c.visited);
    EXPECT_EQ(fields(got), fields(c.expected)) << c.what;
    EXPECT_EQ(got.dayOfWeek, 0) << c.what;
    EXPECT_EQ(got.millisecond, 0) << c.what;
    EXPECT_EQ(weekdayOf(got.year, got.month, got.day), c.weekday) << c.what;
  }
}

/* Every pair of quarter-hour offsets within ±13 h, at instants around a
** midnight, 29 February and a year end, against the C++ calendar. */
TEST(WorldClockConversion, AnyPairOfOffsetsAgreesWithACalendar) {
  using namespace std::chrono;
  // Every quarter-hour offset from -780 to +780 minutes, 105 in all, in hhmm form. For example,
  // -210 minutes becomes -330.
  std::vector<int32_t> offsets;
  for (int32_t east = -780; east <= 780; east += 15) {
    // The sign is split off before dividing and put back after, so both the hour and the minute
    // part carry it, as offsetMinutes expects.
    int32_t magnitude = east < 0 ? -east : east;
    int32_t hhmm = magnitude / 60 * 100 + magnitude % 60;
    offsets.push_back(east < 0 ? -hhmm : hhmm);
  }
  const ClockTime instants[] = {at(2007, 12, 31, 23, 59, 59), at(2008, 1, 1, 0, 0, 1),
                                at(2008, 2, 29, 12, 30, 0),   at(2008, 3, 1, 0, 45, 10),
                                at(2007, 3, 1, 6, 15, 30),    at(2007, 6, 15, 18, 5, 0)};
  for (const ClockTime& local : instants) {
    // std::chrono's calendar is Gregorian throughout; every instant here lies in 2007 or 2008,
    // well after 1600.
    sys_days date0 = year_month_day{year{local.year}, month{local.month}, day{local.day}};
    sys_seconds instant = date0 + hours{local.hour} + minutes{local.minute} + seconds{local.second};
    for (int32_t home : offsets) {
      for (int32_t visited : offsets) {
        ClockTime got = convertOffsetTime(local, home, visited);
        // The expected local time is the same instant shifted by the difference of the two offsets
        // in minutes.
        sys_seconds there = instant + minutes{offsetMinutes(visited) - offsetMinutes(home)};
        year_month_day date{floor<days>(there)};
        hh_mm_ss clock{there - floor<days>(there)};
        Fields expected = {int(date.year()), int(unsigned(date.month())),
                           int(unsigned(date.day())), int(clock.hours().count()),
                           int(clock.minutes().count()), int(clock.seconds().count())};
        // ASSERT stops at the first pair that disagrees instead of reporting thousands.
        ASSERT_EQ(fields(got), expected) << home << " -> " << visited;
      }
    }
  }
}

// 222 and 227 share +8, and 237 is +9. Index 0 is +12 although the table otherwise rises by
// offset, so only its own offset gives 14:15:30.
TEST(WorldClockConversion, TableIndicesUseTheirOffsets) {
  ClockTime local = at(2007, 3, 1, 10, 15, 30);
  EXPECT_EQ(fields(convertCityTime(local, 222, 227)), fields(local)) << "北京 and 上海";
  EXPECT_EQ(fields(convertCityTime(local, 222, 222)), fields(local)) << "one entry twice";
  EXPECT_EQ(fields(convertCityTime(local, 222, 237)), fields(at(2007, 3, 1, 11, 15, 30)));
  EXPECT_EQ(fields(convertCityTime(local, 222, 0)), fields(at(2007, 3, 1, 14, 15, 30)))
      << "奥克兰 is 4 hours ahead of 北京, not 21 behind";
}

TEST(WorldClockTexts, CityLabels) {
  struct Case {
    int32_t index;
    const char* label;
  };
  // The corrected entries stand out of offset order; an index outside 0 to 261 gives an empty
  // label.
  const Case cases[] = {
      {74, "[+0]GMT(格林威制平时)"},       {62, "[-3:30]纽芬兰"},
      {213, "[+5:45]加得满都(尼伯尔首都)"}, {222, "[+8]北京(中国首都)"},
      {9, "[-8]西雅图(美国)"},             {198, "[+3:30]德黑兰(伊朗)"},
      {201, "[+4:30]喀布尔(阿富汉)"},      {243, "[+9:30]阿得雷德(南澳大利亚港市)"},
      {260, "[+13]阿纳德尔河(西伯利亚)"},   {39, "[-5]捷克逊维尔( 美国佛罗里达州)"},
      {230, "[+8]台北 台湾(中国)"},
      /* corrected entries */
      {0, "[+12]奥克兰(新西兰)"},          {61, "[-2]努克(格陵兰岛)"},
      {67, "[-3:30]纽芬兰(加拿大)"},       {87, "[+1]科托努(贝宁港市)"},
      {216, "[+7]雅加达(印度尼西亚首都)"},
      /* outside the table */
      {-1, ""},                            {262, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(label(c.index), c.label) << c.index;

  char16_t buffer[cityLabelSize];
  // A sub-hour offset keeps its sign with a zero hour: -45 becomes "[-0:45]". A buffer of 4 holds
  // 3 units and the terminator.
  formatZoneLabel(-1300, u"x", buffer, cityLabelSize);
  EXPECT_EQ(utf8(buffer), "[-13]x");
  formatZoneLabel(-45, u"x", buffer, cityLabelSize);
  EXPECT_EQ(utf8(buffer), "[-0:45]x");
  formatZoneLabel(1300, u"x", buffer, 4);
  EXPECT_EQ(utf8(buffer), "[+1") << "cut to the buffer, terminated";
}

TEST(WorldClockTexts, EveryLabelFitsItsBuffer) {
  for (int32_t index = 0; index < zoneCityCount; ++index) {
    char16_t buffer[cityLabelSize];
    formatCityLabel(index, buffer, cityLabelSize);
    std::u16string text = buffer;
    // Strictly below cityLabelSize - 1, so a label that fills the buffer to its end fails even if
    // nothing was lost.
    EXPECT_LT(text.size(), static_cast<size_t>(cityLabelSize - 1)) << index << " is not cut";
    // The name after ']' must be the table name unchanged.
    EXPECT_EQ(text.substr(text.find(u']') + 1), zoneCities[index].name) << index;
  }
}

// Builds the same text as the page, but takes the labels from formatCityLabel rather than from the
// lists' text.
std::string clockText(int32_t home, int32_t visited, const ClockTime& local) {
  char16_t homeLabel[cityLabelSize], visitedLabel[cityLabelSize], text[clockTextSize];
  formatCityLabel(home, homeLabel, cityLabelSize);
  formatCityLabel(visited, visitedLabel, cityLabelSize);
  formatClockText(homeLabel, local, visitedLabel, convertCityTime(local, home, visited), text,
                  clockTextSize);
  return utf8(text);
}

TEST(WorldClockTexts, ClockTextOfBeijingAndSeattle) {
  EXPECT_EQ(clockText(222, 9, at(2007, 3, 1, 10, 15, 30)),
            "常住城市：\n[+8]北京(中国首都)\n2007-03-01(星期四)  10:15:30\n\n"
            "访问城市：\n[-8]西雅图(美国)\n2007-02-28(星期三)  18:15:30");
}

// The weekday comes from the date, not from dayOfWeek, and each time field is padded to two
// digits.
TEST(WorldClockTexts, WeekdayComesFromTheDateAndFieldsArePadded) {
  ClockTime local = at(2008, 1, 2, 0, 5, 9);
  local.dayOfWeek = 0; /* a clock that says Sunday on a Wednesday */
  EXPECT_EQ(clockText(222, 222, local),
            "常住城市：\n[+8]北京(中国首都)\n2008-01-02(星期三)  00:05:09\n\n"
            "访问城市：\n[+8]北京(中国首都)\n2008-01-02(星期三)  00:05:09");
}

// "常住城市：" is 5 units, "\n" is 1 and "[+8]北" is 5, which makes 11 before the terminator.
TEST(WorldClockTexts, ClockTextIsCutToItsBuffer) {
  char16_t text[12];
  ClockTime local = at(2007, 3, 1, 10, 15, 30);
  formatClockText(u"[+8]北京", local, u"[-8]西雅图", local, text, 12);
  EXPECT_EQ(utf8(text), "常住城市：\n[+8]北") << "11 units and the terminator";
}

}  // namespace
