/*
** The Chinese lunar calendar of the emulator's month view, from 1901-01-01
** to 2099-12-31: each Gregorian day's lunar month and day, its solar term
** and its festivals. Computed from compact committed tables (lunar month
** starts and leap months per lunar year, solar-term days per year); no
** calendar engine runs in the host. The dates are those of China Standard
** Time, as Chinese calendars print them.
**
** Thread-safe: the tables are read once, on first use, and never change.
*/
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumeno::lunar {

constexpr int32_t kFirstYear = 1901;
constexpr int32_t kLastYear = 2099;

struct LunarDate {
  int32_t year = 0;  /* the lunar year (it begins on 正月初一) */
  int32_t month = 0; /* 1 .. 12 */
  bool leap = false; /* a leap month, repeating `month` */
  int32_t day = 0;   /* 1 .. 30 */
  int32_t term = -1; /* solar term of the day, 0 (小寒) .. 23 (冬至); -1 none */
  bool lastDayOfYear = false; /* 除夕: the eve of the next 正月初一 */
};

/* The lunar date of a Gregorian date; nullopt outside the covered range or
** for a date that does not exist. */
std::optional<LunarDate> lunarDate(int32_t year, int32_t month, int32_t day);

/* 初一 … 初十, 十一 … 二十, 廿一 … 廿九, 三十. */
std::string dayName(int32_t day);
/* 正月, 二月 … 十月, 冬月, 腊月; 闰 before a leap month. */
std::string monthName(int32_t month, bool leap);
/* 小寒 … 冬至. */
std::string termName(int32_t term);
/* The lunar year's stem-branch name with 年 (丁亥年) and its animal (猪). */
std::string yearName(int32_t lunarYear);
std::string zodiacAnimal(int32_t lunarYear);

/* The festivals of a day, lunar ones first (春节 … 除夕; never in a leap
** month), then the Gregorian ones (元旦 … 圣诞节). */
std::vector<std::string> festivals(int32_t month, int32_t day, const LunarDate& lunar);

}  // namespace lumeno::lunar
