/*
** The Chinese lunar calendar from its compact tables (see lunar_calendar.h).
**
** A lunar year is found by its first day; its months follow one another
** with the lengths of the table, the leap month right after the month it
** repeats. Solar terms fall two a month, each on the day of its table.
*/
#include "lunar/lunar_calendar.h"

#include <array>
#include <chrono>

#include "lunar/lunar_tables.h"

namespace lumeno::lunar {

namespace {

// This is lunar year 1900, because 1901-01-01 comes before that year's 正月初一; index 0 of the year
// table is that lunar year.
constexpr int32_t kFirstLunarYear = kFirstYear - 1; /* 1901-01-01 lies in it */

// One lunar year: its months in order, up to 13 with the leap month, and their total in days.
struct YearShape {
  int64_t firstDay = 0; /* day number of 正月初一 */
  int32_t leapMonth = 0;
  int32_t monthCount = 0;
  std::array<uint8_t, 13> lengths{};
  int32_t length = 0; /* days */
};

// Years are indexed by lunar year minus kFirstLunarYear, and term days by Gregorian year minus
// kFirstYear.
struct Tables {
  std::array<YearShape, lunarYearCount> years;
  std::array<std::array<uint8_t, 24>, solarTermYearCount> termDays{};
};

/* Days from 1970-01-01 of a proleptic Gregorian date. */
int64_t dayNumber(int32_t y, int32_t m, int32_t d) {
  using namespace std::chrono;
  // sys_days counts days from 1970-01-01, so 1970-01-02 is 1 and earlier dates are negative.
  return sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}}
      .time_since_epoch()
      .count();
}

bool isRealDay(int32_t y, int32_t m, int32_t d) {
  using namespace std::chrono;
  // The range checks keep out-of-range values away from the unsigned casts; ok() then rejects
  // dates such as February 30.
  return m >= 1 && m <= 12 && d >= 1 && d <= 31 &&
         year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}.ok();
}

int32_t digitsValue(const char16_t* text, int count) {
  int32_t v = 0;
  // Stops at a NUL before count digits, so a short field gives only the digits it has.
  for (int i = 0; i < count && text[i]; ++i) v = v * 10 + (text[i] - u'0');
  return v;
}

Tables readTables() {
  Tables t;
  for (int32_t i = 0; i < lunarYearCount; ++i) {
    const LunarYearRecord& r = lunarYearRecords[i];
    YearShape& y = t.years[static_cast<size_t>(i)];
    // firstDay holds the month and day as four digits, MMDD, in the record's Gregorian year.
    y.firstDay = dayNumber(r.year, digitsValue(r.firstDay, 2), digitsValue(r.firstDay + 2, 2));
    y.leapMonth = digitsValue(r.leapMonth, 2);
    for (const char16_t* c = r.monthLengths; *c && y.monthCount < 13; ++c) {
      // A '1' marks a 30-day month; any other character marks a 29-day one.
      uint8_t days = *c == u'1' ? 30 : 29;
      y.lengths[static_cast<size_t>(y.monthCount++)] = days;
      y.length += days;
    }
  }
  for (int32_t i = 0; i < solarTermYearCount; ++i) {
    const char16_t* days = solarTermYearRecords[i].days;
    // Each term day is two digits followed by a blank, so term k starts at offset 3k.
    for (size_t term = 0; term < 24; ++term) /* "DD DD ... DD" */
      t.termDays[static_cast<size_t>(i)][term] =
          static_cast<uint8_t>(digitsValue(days + 3 * term, 2));
  }
  return t;
}

const Tables& tables() {
  // A function-local static is initialised once, on first call, and C++ makes that initialisation
  // thread-safe.
  static const Tables t = readTables();
  return t;
}

const char* const kDigits[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
const char* const kMonths[] = {"正", "二", "三", "四", "五", "六",
                               "七", "八", "九", "十", "冬", "腊"};
const char* const kTerms[] = {"小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨",
                              "立夏", "小满", "芒种", "夏至", "小暑", "大暑", "立秋", "处暑",
                              "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};
const char* const kStems[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
const char* const kBranches[] = {"子", "丑", "寅", "卯", "辰", "巳",
                                 "午", "未", "申", "酉", "戌", "亥"};
const char* const kAnimals[] = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                "马", "羊", "猴", "鸡", "狗", "猪"};

struct Festival {
  int32_t month, day;
  const char* name;
};
const Festival kLunarFestivals[] = {
    {1, 1, "春节"},  {1, 15, "元宵节"}, {2, 2, "龙抬头"},  {5, 5, "端午节"},
    {7, 7, "七夕"},  {7, 15, "中元节"}, {8, 15, "中秋节"}, {9, 9, "重阳节"},
    {12, 8, "腊八节"}, {12, 23, "小年"},
};
const Festival kGregorianFestivals[] = {
    {1, 1, "元旦"},    {2, 14, "情人节"}, {3, 8, "妇女节"},  {3, 12, "植树节"},
    {5, 1, "劳动节"},  {5, 4, "青年节"},  {6, 1, "儿童节"},  {7, 1, "建党节"},
    {8, 1, "建军节"},  {9, 10, "教师节"}, {10, 1, "国庆节"}, {12, 25, "圣诞节"},
};

/* The stem-branch cycle of a year: 甲子 fell on 1984. */
size_t cycleOf(int32_t year, size_t length) {
  // C++ % keeps the sign of the dividend, so negative results are shifted up. 1983 gives -1, that
  // is 9 (癸) and 11 (亥); 2007 gives 3 and 11, 丁亥.
  int64_t k = (static_cast<int64_t>(year) - 1984) % static_cast<int64_t>(length);
  return static_cast<size_t>(k < 0 ? k + static_cast<int64_t>(length) : k);
}

}  // namespace

std::optional<LunarDate> lunarDate(int32_t year, int32_t month, int32_t day) {
  if (year < kFirstYear || year > kLastYear || !isRealDay(year, month, day)) return std::nullopt;
  const Tables& t = tables();
  int64_t n = dayNumber(year, month, day);
  /* The lunar year that begins in this Gregorian year, or the one before. */
  size_t index = static_cast<size_t>(year - kFirstLunarYear);
  // A date before this Gregorian year's 正月初一 belongs to the previous lunar year; 1901-01-01
  // therefore falls in index 0.
  if (n < t.years[index].firstDay) --index;
  const YearShape& shape = t.years[index];

  LunarDate out;
  out.year = kFirstLunarYear + static_cast<int32_t>(index);
  int64_t offset = n - shape.firstDay;
  // 除夕 is the last day within the year's length in days.
  out.lastDayOfYear = offset == shape.length - 1;
  int32_t position = 0;
  // Takes whole months off the offset but never steps past the last month, so the remainder is the
  // day within the month at position.
  while (position < shape.monthCount - 1 && offset >= shape.lengths[static_cast<size_t>(position)])
    offset -= shape.lengths[static_cast<size_t>(position++)];
  out.day = static_cast<int32_t>(offset) + 1;
  // Positions count from 0, and leapMonth L puts the leap month at position L. With L = 4,
  // positions 0..3 are months 1..4, position 4 is leap 4 and position 5 is month 5.
  if (shape.leapMonth > 0 && position >= shape.leapMonth) {
    out.leap = position == shape.leapMonth;
    out.month = position;
  } else {
    out.month = position + 1;
  }

  const auto& terms = t.termDays[static_cast<size_t>(year - kFirstYear)];
  // Gregorian month m holds terms 2(m-1) and 2m-1, so January has 0 (小寒) and 1 (大寒); the term
  // table is indexed by Gregorian year.
  for (size_t k : {static_cast<size_t>(2 * (month - 1)), static_cast<size_t>(2 * month - 1)})
    if (terms[k] == day) out.term = static_cast<int32_t>(k);
  return out;
}

std::string dayName(int32_t day) {
  // Days outside 1..30 give an empty name.
  if (day < 1 || day > 30) return "";
  if (day <= 10) return std::string("初") + kDigits[day];
  // 11..19 join 十 and a digit, so 15 gives 十五; 20 and 30 have whole names of their own.
  if (day < 20) return std::string("十") + kDigits[day - 10];
  if (day == 20) return "二十";
  if (day < 30) return std::string("廿") + kDigits[day - 20];
  return "三十";
}

std::string monthName(int32_t month, bool leap) {
  if (month < 1 || month > 12) return "";
  return std::string(leap ? "闰" : "") + kMonths[month - 1] + "月";
}

std::string termName(int32_t term) { return term >= 0 && term < 24 ? kTerms[term] : ""; }

std::string yearName(int32_t lunarYear) {
  return std::string(kStems[cycleOf(lunarYear, 10)]) + kBranches[cycleOf(lunarYear, 12)] + "年";
}

std::string zodiacAnimal(int32_t lunarYear) { return kAnimals[cycleOf(lunarYear, 12)]; }

std::vector<std::string> festivals(int32_t month, int32_t day, const LunarDate& lunar) {
  std::vector<std::string> out;
  // Lunar festivals match only outside a leap month, so the fifth day of a leap fifth month is no
  // 端午节.
  if (!lunar.leap)
    for (const Festival& f : kLunarFestivals)
      if (f.month == lunar.month && f.day == lunar.day) out.push_back(f.name);
  // 除夕 comes from lastDayOfYear rather than the table, because the year's last month may have 29
  // or 30 days.
  if (lunar.lastDayOfYear) out.push_back("除夕");
  for (const Festival& f : kGregorianFestivals)
    if (f.month == month && f.day == day) out.push_back(f.name);
  return out;
}

}  // namespace lumeno::lunar
