/*
** The calendar's month (see month_view.h).
*/
#include "serve/month_view.h"

#include "lunar/lunar_calendar.h"

namespace lumeno {

using nlohmann::json;

json monthView(int32_t year, int32_t month) {
  json days = json::array();
  json lunarYears = json::array();
  int32_t lastLunarYear = 0;
  for (int32_t day = 1; day <= 31; ++day) {
    std::optional<lunar::LunarDate> l = lunar::lunarDate(year, month, day);
    if (!l) continue; /* outside the lunar calendar's range, or no such day */
    if (l->year != lastLunarYear) {
      lunarYears.push_back({{"name", lunar::yearName(l->year)},
                            {"animal", lunar::zodiacAnimal(l->year)}});
      lastLunarYear = l->year;
    }
    std::string lunarText = l->day == 1 ? lunar::monthName(l->month, l->leap)
                                        : lunar::dayName(l->day);
    std::vector<std::string> festivals = lunar::festivals(month, day, *l);
    std::string term = lunar::termName(l->term);
    json entry = {{"day", day}, {"lunar", lunarText}, {"festivals", festivals}, {"term", term}};
    if (!festivals.empty()) {
      entry["label"] = festivals.front();
      entry["kind"] = "festival";
    } else if (!term.empty()) {
      entry["label"] = term;
      entry["kind"] = "term";
    } else {
      entry["label"] = lunarText;
      entry["kind"] = l->day == 1 ? "month" : "lunar";
    }
    days.push_back(std::move(entry));
  }
  return {{"year", year}, {"month", month}, {"lunarYears", lunarYears}, {"days", days}};
}

}  // namespace lumeno
