/*
** Parsing and writing the bytes of the world clock's save file.
*/
#include "city_selection.h"

#include "zone_cities.h"

namespace {

// Little-endian: p[0] is the least significant byte, so DE 00 00 00 reads as 222. The cast through
// uint32_t gives negative values such as -1.
int32_t readInt32(const unsigned char* p) {
  uint32_t v = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  return static_cast<int32_t>(v);
}

void writeInt32(int32_t value, unsigned char* p) {
  auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool inTable(CitySelection s) { return isCityIndex(s.home) && isCityIndex(s.visited); }

}  // namespace

CitySelection parseCitySelection(const unsigned char* bytes, size_t size, CitySelection fallback) {
  // The fallback is checked first, so every return is a pair of table indices.
  if (!inTable(fallback)) fallback = {defaultHomeCity, defaultVisitedCity};
  // A short input is rejected here, so the reads below never go past `size`.
  if (!bytes || size < citySelectionBytes) return fallback;
  CitySelection saved = {readInt32(bytes), readInt32(bytes + 4)};
  return inTable(saved) ? saved : fallback;
}

void encodeCitySelection(CitySelection selection, unsigned char bytes[citySelectionBytes]) {
  writeInt32(selection.home, bytes);
  writeInt32(selection.visited, bytes + 4);
}
