/*
** The world clock's city table: 262 cities, each with one fixed offset
** from GMT and a display name. An entry's index (0 to 261) is its
** identity: both city lists of the page hold every entry in table order,
** so a list position is a table index, and the save file stores indices.
**
** Offsets are in hhmm form, hours * 100 + minutes, the sign applying to
** both parts: -330 is 3 h 30 min behind GMT, 545 is 5 h 45 min ahead. The
** minute parts are 0, 30 and 45; offsets lie in -1300 ... 1300.
**
** The table rises by offset except at entries whose offset was wrong and
** has been set right where it stood, so that saved indices keep naming the
** same city. data/world_clock/city_zones.tsv names each entry's time zone.
*/
#pragma once

#include <cstdint>

struct ZoneCity {
  int32_t offset;        /* hhmm */
  const char16_t* name;  /* city and, in parentheses, its country or a remark */
};

constexpr int32_t zoneCityCount = 262;
extern const ZoneCity zoneCities[zoneCityCount];

/* The pair selected when nothing was saved: 北京(中国首都) at home,
** 西雅图(美国) visited. */
constexpr int32_t defaultHomeCity = 222;
constexpr int32_t defaultVisitedCity = 9;

constexpr bool isCityIndex(int64_t index) { return index >= 0 && index < zoneCityCount; }

/* One character per weekday, 0 = Sunday, for the slot after 星期. */
extern const char16_t* const weekdayNames[7];
