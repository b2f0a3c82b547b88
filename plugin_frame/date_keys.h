/*
** Date keys and the largest day of each month, shared by the pages that
** look dates up in tables or clamp a chosen day.
**
** The host passes any three 32-bit integers. Keys are computed in 64 bits,
** so no date wraps onto the key of another: a date outside a table's range
** simply matches nothing. Each page keeps its own calendar functions
** (leap-year rules differ on purpose from page to page).
*/
#pragma once

#include <cstdint>

/* The largest choosable day of each month; February always 29. */
constexpr int32_t monthMaxDay[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

/* year * 10000 + month * 100 + day: the key of the almanac tables. */
constexpr int64_t dateKey(int32_t year, int32_t month, int32_t day) {
  return (static_cast<int64_t>(year) * 100 + month) * 100 + day;
}

/* month * 100 + day: the key of the birthday table and the history index. */
constexpr int64_t monthDayKey(int32_t month, int32_t day) {
  return static_cast<int64_t>(month) * 100 + day;
}
