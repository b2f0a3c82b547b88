/*
** The lookup of both almanac day tables: a binary search by key over a
** table in strictly ascending key order. Keys are unique, so there is no
** tie to break; at most 11 records of either table are compared.
*/
#pragma once

#include <cstdint>

/* Index of the record whose key equals `wanted`, or -1. `wanted` is a
** 64-bit dateKey, so a date whose key lies outside the table (however large
** its numbers) matches nothing. */
template <typename Day>
int32_t findDayByKey(const Day* days, int32_t count, int64_t wanted) {
  int32_t lo = 0, hi = count - 1;
  while (lo <= hi) {
    int32_t mid = (lo + hi) / 2;
    if (days[mid].key > wanted)
      hi = mid - 1;
    else if (days[mid].key == wanted)
      return mid;
    else
      lo = mid + 1;
  }
  return -1;
}
