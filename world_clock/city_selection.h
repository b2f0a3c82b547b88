/*
** The world clock's city pair and its save file "LM_zoneClock.sav": 8
** bytes, the home index then the visited index, each a signed 32-bit
** little-endian integer, no header.
**
** Reading is a plain function of the file's bytes, so that a damaged file
** can never select a city outside the table.
*/
#pragma once

#include <cstddef>
#include <cstdint>

struct CitySelection {
  int32_t home;    /* index into zoneCities */
  int32_t visited; /* index into zoneCities */
};

constexpr size_t citySelectionBytes = 8;

/* The pair that a save file's bytes hold, when there are at least 8 and
** both indices lie in the table; otherwise `fallback` (a file too short or
** holding a foreign index counts as unreadable). A fallback outside the
** table gives the defaults, so the result is always a pair of table
** indices. Bytes after the eighth are ignored. */
CitySelection parseCitySelection(const unsigned char* bytes, size_t size, CitySelection fallback);

/* The 8 bytes of a save file for `selection`. */
void encodeCitySelection(CitySelection selection, unsigned char bytes[citySelectionBytes]);
