/*
** The city table against the time-zone database: every entry's offset is
** one that its time zone (data/world_clock/city_zones.tsv) had in 2007,
** standard or daylight saving, by the system's tzdata; an entry set right
** in place also has its zone's standard offset of January 2026. Besides,
** the shape of the table that the page and saved files rely on.
*/
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pf/host/trace.h"
#include "zone_time.h"

namespace {

/* The entries set right in place: offset as it is now, name as it is now. */
struct Corrected {
  int32_t index, offset;
  const char* name;
};
const Corrected correctedEntries[] = {
    {0, 1200, "奥克兰(新西兰)"},
    {1, 1200, "夸贾林岛"},
    {8, -700, "阿克拉维克(加拿大)"},
    {28, -600, "蓬塔雷纳斯(哥斯达黎加)"},
    {33, -400, "马拉开波(委内瑞拉)"},
    {34, -600, "利蒙(哥斯达黎加)"},
    {36, -400, "拉巴斯(玻利维亚)"},
    {46, -600, "伯利兹城(伯利兹)"},
    {59, -900, "费尔班克斯(美国)"},
    {61, -200, "努克(格陵兰岛)"},
    {67, -330, "纽芬兰(加拿大)"},
    {75, 0, "阿比让(科特迪瓦港市)"},
    {77, 100, "安特卫普(比利时港市)"},
    {78, 100, "奥兰(阿尔及利亚)"},
    {84, 100, "卡杜纳(尼日利亚(非洲))"},
    {85, -500, "卡利(哥伦比亚港市)"},
    {87, 100, "科托努(贝宁港市)"},
    {104, 0, "班珠尔(冈比亚首都)"},
    {105, 100, "贝尔格莱德(塞尔维亚首都)"},
    {108, 100, "布拉迪斯拉发(斯洛伐克首都)"},
    {118, 100, "金沙萨(刚果民主共和国首都)"},
    {124, 200, "卢本巴希(刚果民主共和国城市)"},
    {167, 300, "摩尔曼斯克(俄罗斯)"},
    {177, 200, "耶路撒冷(中东著名古城)"},
    {182, 400, "迪拜(阿拉伯联合酋长国)"},
    {188, 400, "马斯喀特(阿曼)"},
    {197, 300, "亚丁(也门)"},
    {202, -500, "哥伦比亚(拉丁美洲)"},
    {216, 700, "雅加达(印度尼西亚首都)"},
    {225, 700, "棉兰(印度尼西亚)"},
    {254, 1200, "勘察加半岛(俄罗斯)"},
    {255, 1100, "新赫布里底群岛(瓦努阿图)"},
    {259, 1300, "汤加"},
};

bool isCorrected(int32_t index) {
  for (const Corrected& c : correctedEntries)
    if (c.index == index) return true;
  return false;
}

std::string name(int32_t index) { return pf::trace::utf8(zoneCities[index].name); }

TEST(WorldClockTable, CorrectedEntriesInPlace) {
  for (const Corrected& c : correctedEntries) {
    EXPECT_EQ(zoneCities[c.index].offset, c.offset) << c.index;
    EXPECT_EQ(name(c.index), c.name) << c.index;
  }
}

TEST(WorldClockTable, ShapeThatListsAndSavedFilesRelyOn) {
  for (int32_t i = 0; i < zoneCityCount; ++i) {
    int32_t o = zoneCities[i].offset, minutes = (o < 0 ? -o : o) % 100;
    EXPECT_TRUE(o >= -1300 && o <= 1300) << i;
    EXPECT_TRUE(minutes == 0 || minutes == 30 || minutes == 45) << i;
    EXPECT_FALSE(name(i).empty()) << i;
  }
  /* Ascending by offset, apart from the entries set right in place. */
  int32_t previous = INT32_MIN;
  for (int32_t i = 0; i < zoneCityCount; ++i) {
    if (isCorrected(i)) continue;
    EXPECT_GE(zoneCities[i].offset, previous) << i;
    previous = zoneCities[i].offset;
  }
  EXPECT_EQ(name(defaultHomeCity), "北京(中国首都)");
  EXPECT_EQ(name(defaultVisitedCity), "西雅图(美国)");
  EXPECT_EQ(name(237), "东京(日本)");
  EXPECT_EQ(name(6), name(59)) << "places listed twice stay two entries";
  EXPECT_EQ(name(62), "纽芬兰");
  EXPECT_EQ(name(39), "捷克逊维尔( 美国佛罗里达州)");
  EXPECT_EQ(name(230), "台北 台湾(中国)");
  EXPECT_EQ(name(261), "惠灵顿(新西兰)");
}

/* One line of the zone table: index, zone, name. */
struct ZoneRow {
  int32_t index;
  std::string zone, name;
};

std::vector<ZoneRow> readZoneTable() {
  std::vector<ZoneRow> rows;
  std::ifstream in(CITY_ZONES_TSV);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ZoneRow row;
    std::string index;
    std::getline(fields, index, '\t');
    std::getline(fields, row.zone, '\t');
    std::getline(fields, row.name);
    row.index = std::stoi(index);
    rows.push_back(row);
  }
  return rows;
}

std::filesystem::path zoneFolder() {
  const char* dir = std::getenv("TZDIR");
  return dir && *dir ? dir : "/usr/share/zoneinfo";
}

/* Local time in one zone of the system's database, by the C library. */
class ZoneClock {
 public:
  explicit ZoneClock(const std::string& zone) {
    const char* tz = std::getenv("TZ");
    saved_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    setenv("TZ", zone.c_str(), 1);
    tzset();
  }
  ~ZoneClock() {
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  struct tm at(time_t t) const {
    struct tm local {};
    localtime_r(&t, &local);
    return local;
  }

 private:
  std::optional<std::string> saved_;
};

time_t utc(int year, int month, int day) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  return timegm(&t);
}

/* Every offset (minutes east) that the zone had during 2007, hour by hour. */
std::set<int32_t> offsetsIn2007(const std::string& zone) {
  ZoneClock clock(zone);
  std::set<int32_t> offsets;
  for (time_t t = utc(2007, 1, 1); t < utc(2008, 1, 1); t += 3600)
    offsets.insert(static_cast<int32_t>(clock.at(t).tm_gmtoff / 60));
  return offsets;
}

/* The zone's standard offset in January 2026: mid-January, or where
** daylight saving time is kept then (the southern summer), the first
** standard time after it. */
int32_t standardOffsetJanuary2026(const std::string& zone) {
  ZoneClock clock(zone);
  time_t t = utc(2026, 1, 15);
  for (int day = 0; day < 366 && clock.at(t).tm_isdst > 0; ++day) t += 86400;
  return static_cast<int32_t>(clock.at(t).tm_gmtoff / 60);
}

TEST(WorldClockTable, OffsetsAgreeWithTheTimeZoneDatabase) {
  ASSERT_TRUE(std::filesystem::exists(zoneFolder() / "Etc" / "UTC"))
      << "the system's tzdata is missing (scripts/install-deps installs it)";
  std::vector<ZoneRow> rows = readZoneTable();
  ASSERT_EQ(rows.size(), static_cast<size_t>(zoneCityCount)) << CITY_ZONES_TSV;
  std::map<std::string, std::set<int32_t>> seen;
  for (int32_t i = 0; i < zoneCityCount; ++i) {
    const ZoneRow& row = rows[static_cast<size_t>(i)];
    ASSERT_EQ(row.index, i);
    EXPECT_EQ(row.name, name(i)) << "row " << i << " names another entry";
    /* The C library falls back to UTC for a zone it cannot find. */
    std::ifstream file(zoneFolder() / row.zone, std::ios::binary);
    char magic[4] = {};
    file.read(magic, 4);
    ASSERT_EQ(std::string(magic, 4), "TZif") << row.zone << " is not in the system's tzdata";
    auto found = seen.find(row.zone);
    if (found == seen.end()) found = seen.emplace(row.zone, offsetsIn2007(row.zone)).first;
    int32_t minutes = offsetMinutes(zoneCities[i].offset);
    std::string had;
    for (int32_t o : found->second) had += " " + std::to_string(o);
    EXPECT_TRUE(found->second.count(minutes))
        << i << " " << row.name << ": " << minutes << " min, but " << row.zone << " had" << had
        << " in 2007";
    if (isCorrected(i)) {
      EXPECT_EQ(minutes, standardOffsetJanuary2026(row.zone))
          << i << " " << row.name << " (" << row.zone << ") in January 2026";
    }
  }
}

}  // namespace
