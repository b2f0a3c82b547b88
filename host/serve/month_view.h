/*
** The calendar's month as the browser draws it: each day with the text
** under its number (the lunar day, or the lunar month's name on its first
** day, or instead a solar term or a festival), and the lunar years that the
** month spans. Pure computation from constant tables: safe on any thread.
*/
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace lumeno {

/* {"year","month","lunarYears":[{"name":"丁亥年","animal":"猪"}...],
**  "days":[{"day","lunar","label","kind","festivals","term"}...]}, "kind"
** being festival, term, month (a lunar month's first day) or lunar; days
** outside the lunar calendar's range (1901 .. 2099) are left out. */
nlohmann::json monthView(int32_t year, int32_t month);

}  // namespace lumeno
