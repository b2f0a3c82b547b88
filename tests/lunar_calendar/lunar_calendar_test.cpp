/*
** The month view's lunar calendar: days that every Chinese calendar prints,
** the names, the ends of the range, and a walk over every day from
** 1901-01-01 to 2099-12-31 against the generator's own day list, so that a
** one-day slip of a month start, a leap month or a solar term anywhere is
** caught.
*/
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "lunar/lunar_calendar.h"
#include "serve/month_view.h"

namespace lumeno::lunar {
namespace {

struct KnownDay {
  int32_t year, month, day;
  const char* lunarMonth; /* monthName */
  int32_t lunarDay;
  const char* term;       /* "" none */
  const char* festivals;  /* joined by blanks */
  const char* yearName;
};

const KnownDay kKnownDays[] = {
    {1901, 1, 1, "冬月", 11, "", "元旦", "庚子年"},
    {1901, 2, 18, "腊月", 30, "", "除夕", "庚子年"},
    {1901, 2, 19, "正月", 1, "雨水", "春节", "辛丑年"},
    {1984, 2, 2, "正月", 1, "", "春节", "甲子年"},
    {2006, 8, 23, "七月", 30, "处暑", "", "丙戌年"},
    {2006, 8, 24, "闰七月", 1, "", "", "丙戌年"},
    {2006, 8, 30, "闰七月", 7, "", "", "丙戌年"}, /* no 七夕 in a leap month */
    {2007, 2, 17, "腊月", 30, "", "除夕", "丙戌年"},
    {2007, 2, 18, "正月", 1, "", "春节", "丁亥年"},
    {2007, 3, 4, "正月", 15, "", "元宵节", "丁亥年"},
    {2007, 6, 19, "五月", 5, "", "端午节", "丁亥年"},
    {2007, 9, 25, "八月", 15, "", "中秋节", "丁亥年"},
    {2007, 10, 1, "八月", 21, "", "国庆节", "丁亥年"},
    {2007, 10, 26, "九月", 16, "", "", "丁亥年"},
    {2008, 1, 16, "腊月", 9, "", "", "丁亥年"},
    {2008, 4, 4, "二月", 28, "清明", "", "戊子年"},
    {2008, 2, 6, "腊月", 30, "", "除夕", "丁亥年"},
    {2020, 5, 23, "闰四月", 1, "", "", "庚子年"},
    {2023, 1, 21, "腊月", 30, "", "除夕", "壬寅年"},
    {2033, 12, 22, "闰冬月", 1, "", "", "癸丑年"},
    {2099, 12, 31, "冬月", 20, "", "", "己未年"},
};

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

TEST(LunarCalendar, DaysThatEveryCalendarPrints) {
  for (const KnownDay& k : kKnownDays) {
    SCOPED_TRACE(std::to_string(k.year) + "-" + std::to_string(k.month) + "-" + std::to_string(k.day));
    std::optional<LunarDate> l = lunarDate(k.year, k.month, k.day);
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(monthName(l->month, l->leap), k.lunarMonth);
    EXPECT_EQ(l->day, k.lunarDay);
    EXPECT_EQ(termName(l->term), k.term);
    EXPECT_EQ(joined(festivals(k.month, k.day, *l)), k.festivals);
    EXPECT_EQ(yearName(l->year), k.yearName);
  }
  EXPECT_EQ(zodiacAnimal(2007), "猪");
  EXPECT_EQ(zodiacAnimal(1984), "鼠");
}

TEST(LunarCalendar, NamesOfDaysMonthsAndTerms) {
  const std::pair<int32_t, const char*> days[] = {{1, "初一"}, {10, "初十"}, {11, "十一"},
                                                  {19, "十九"}, {20, "二十"}, {21, "廿一"},
                                                  {29, "廿九"}, {30, "三十"}, {0, ""}, {31, ""}};
  for (auto [day, name] : days) EXPECT_EQ(dayName(day), name) << day;
  EXPECT_EQ(monthName(1, false), "正月");
  EXPECT_EQ(monthName(10, false), "十月");
  EXPECT_EQ(monthName(11, false), "冬月");
  EXPECT_EQ(monthName(12, true), "闰腊月");
  EXPECT_EQ(termName(0), "小寒");
  EXPECT_EQ(termName(2), "立春");
  EXPECT_EQ(termName(23), "冬至");
  EXPECT_EQ(termName(-1), "");
}

TEST(LunarCalendar, OnlyRealDaysOfTheRangeHaveALunarDate) {
  EXPECT_FALSE(lunarDate(1900, 12, 31));
  EXPECT_FALSE(lunarDate(2100, 1, 1));
  EXPECT_FALSE(lunarDate(2007, 2, 29));
  EXPECT_FALSE(lunarDate(2007, 13, 1));
  EXPECT_FALSE(lunarDate(2007, 4, 31));
  EXPECT_FALSE(lunarDate(2007, 1, 0));
  EXPECT_TRUE(lunarDate(2008, 2, 29));
  EXPECT_TRUE(lunarDate(2000, 2, 29));
}

/* The month as the browser draws it: under each day the festival, else the
** solar term, else the lunar day (the month's name on its first day). */
TEST(LunarCalendar, TheMonthViewLabelsEachDay) {
  nlohmann::json february = monthView(2007, 2);
  EXPECT_EQ(february["lunarYears"],
            nlohmann::json::parse(R"([{"name":"丙戌年","animal":"狗"},{"name":"丁亥年","animal":"猪"}])"));
  ASSERT_EQ(february["days"].size(), 28u);
  auto day = [&](const nlohmann::json& month, int d) { return month["days"][d - 1]; };
  EXPECT_EQ(day(february, 4)["label"], "立春");
  EXPECT_EQ(day(february, 4)["kind"], "term");
  EXPECT_EQ(day(february, 4)["lunar"], "十七");
  EXPECT_EQ(day(february, 14)["label"], "情人节");
  EXPECT_EQ(day(february, 17)["label"], "除夕");
  EXPECT_EQ(day(february, 18)["label"], "春节");
  EXPECT_EQ(day(february, 18)["lunar"], "正月");
  EXPECT_EQ(day(february, 19)["label"], "雨水");
  nlohmann::json march = monthView(2007, 3);
  EXPECT_EQ(day(march, 19)["label"], "二月");
  EXPECT_EQ(day(march, 19)["kind"], "month");
  EXPECT_EQ(day(march, 20)["label"], "龙抬头");
  EXPECT_EQ(day(march, 22)["label"], "初四");
  EXPECT_EQ(day(march, 22)["kind"], "lunar");
  EXPECT_EQ(monthView(2008, 2)["days"].size(), 29u);
  EXPECT_TRUE(monthView(1900, 12)["days"].empty());
  EXPECT_TRUE(monthView(2100, 1)["days"].empty());
}

/* Every day of the range against the generator's list (write_days_file.sh):
** date, lunar month (negative: leap), lunar day, term or "-", the lunar
** year's stem-branch and animal. The days must follow one another without
** a gap, so that the walk covers the whole range. */
TEST(LunarCalendar, EveryDayOfTheRangeAgreesWithTheGenerator) {
  const char* path = std::getenv("LUNAR_DAYS_FILE");
  std::ifstream in(path ? path : "");
  if (!in) GTEST_SKIP() << "no day list from the generator (Node.js missing)";
  std::string line;
  int32_t walked = 0, mismatches = 0;
  int32_t y = kFirstYear, m = 1, d = 1;
  auto advance = [&] {
    if (lunarDate(y, m, d + 1)) {
      ++d;
    } else if (m < 12) {
      ++m, d = 1;
    } else {
      ++y, m = 1, d = 1;
    }
  };
  std::optional<LunarDate> previous;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string date, term, stemBranch, animal;
    int32_t month = 0, day = 0;
    fields >> date >> month >> day >> term >> stemBranch >> animal;
    char expectedDate[40];
    std::snprintf(expectedDate, sizeof expectedDate, "%04d%02d%02d", y, m, d);
    ASSERT_EQ(date, expectedDate) << "the day list skips or repeats a day";
    std::optional<LunarDate> l = lunarDate(y, m, d);
    ASSERT_TRUE(l.has_value()) << date;
    bool same = l->month == std::abs(month) && l->leap == (month < 0) && l->day == day &&
                termName(l->term) == (term == "-" ? "" : term) &&
                yearName(l->year) == stemBranch + "年" && zodiacAnimal(l->year) == animal;
    /* 除夕 is the day before 正月初一. */
    if (previous) same = same && previous->lastDayOfYear == (month == 1 && day == 1);
    if (!same && ++mismatches <= 10)
      ADD_FAILURE() << date << ": host gives " << monthName(l->month, l->leap) << dayName(l->day)
                    << " " << termName(l->term) << " " << yearName(l->year)
                    << zodiacAnimal(l->year) << "; generator gives " << line;
    previous = l;
    ++walked;
    advance();
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(walked, 72684) << "every day of 1901-01-01 .. 2099-12-31";
}

}  // namespace
}  // namespace lumeno::lunar
