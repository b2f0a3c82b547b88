/*
** The bytes of "LM_zoneClock.sav": the pair written and read back, and
** damaged files that must never select a city outside the table.
*/
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "city_selection.h"
#include "zone_cities.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Checks the file's pair of city indices: pair() fills a buffer of citySelectionBytes through
// encodeCitySelection, and parseCitySelection reads data, size and a fallback back into a
// CitySelection. Well-formed pairs must come back unchanged, and damaged ones must yield the
// fallback. When the fallback itself lies outside the table, the defaults come back instead.
// Random bytes must only ever give table indices.
Bytes pair(int32_t home, int32_t visited) {
  Bytes bytes(citySelectionBytes);
  encodeCitySelection({home, visited}, bytes.data());
  return bytes;
}

TEST(WorldClockSave, PairIsTwoLittleEndianIndices) {
  // Each index is four bytes, lowest first: 222 is 0xDE, and 261 is 0x0105, so it is written 05 01
  // 00 00.
  EXPECT_EQ(pair(222, 237), (Bytes{0xDE, 0, 0, 0, 0xED, 0, 0, 0}));
  EXPECT_EQ(pair(261, 0), (Bytes{0x05, 0x01, 0, 0, 0, 0, 0, 0}));
  for (CitySelection s : {CitySelection{222, 237}, CitySelection{0, 261}, CitySelection{9, 9}}) {
    Bytes bytes = pair(s.home, s.visited);
    // The fallback {1, 2} differs from every pair, so matching values prove the bytes were read.
    CitySelection read = parseCitySelection(bytes.data(), bytes.size(), {1, 2});
    EXPECT_EQ(read.home, s.home);
    EXPECT_EQ(read.visited, s.visited);
  }
}

TEST(WorldClockSave, DamagedFilesKeepTheFallback) {
  struct Case {
    const char* what;
    Bytes bytes;
    CitySelection expected; /* with fallback {100, 237} */
  };
  Bytes longer = pair(5, 6);
  longer.push_back(0xFF);
  // The table runs from 0 to 261, so 262 is the first index past its end.
  const Case cases[] = {
      {"empty", {}, {100, 237}},
      {"seven bytes", {0xDE, 0, 0, 0, 0xED, 0, 0}, {100, 237}},
      {"home -1", pair(-1, 9), {100, 237}},
      {"visited 262", pair(222, 262), {100, 237}},
      {"home 262", pair(262, 9), {100, 237}},
      {"most negative", pair(INT32_MIN, 9), {100, 237}},
      {"largest", pair(222, INT32_MAX), {100, 237}},
      {"bytes after the pair are ignored", longer, {5, 6}},
      {"the table's ends", pair(0, 261), {0, 261}},
  };
  for (const Case& c : cases) {
    CitySelection read = parseCitySelection(c.bytes.data(), c.bytes.size(), {100, 237});
    EXPECT_EQ(read.home, c.expected.home) << c.what;
    EXPECT_EQ(read.visited, c.expected.visited) << c.what;
  }
  // A null pointer with a nonzero size must still give the fallback.
  CitySelection none = parseCitySelection(nullptr, 8, {100, 237});
  EXPECT_EQ(none.home, 100);
}

TEST(WorldClockSave, AFallbackOutsideTheTableGivesTheDefaults) {
  Bytes bytes = pair(-5, 300);
  CitySelection read = parseCitySelection(bytes.data(), bytes.size(), {262, -1});
  EXPECT_EQ(read.home, defaultHomeCity);
  EXPECT_EQ(read.visited, defaultVisitedCity);
}

TEST(WorldClockSave, AnyBytesGiveTableIndices) {
  uint32_t state = 12345;
  // A linear congruential generator with a fixed seed, so a failing round repeats.
  auto next = [&] { return state = state * 1103515245u + 12345u; };
  for (int round = 0; round < 20000; ++round) {
    // Sizes 0 to 11 cover buffers shorter than, equal to and longer than a pair.
    Bytes bytes(next() % 12);
    for (auto& b : bytes) b = static_cast<unsigned char>(next() >> 24);
    /* Small values often, so that valid pairs occur too. */
    if (bytes.size() >= 8 && round % 2) bytes[1] = bytes[2] = bytes[3] = bytes[5] = bytes[6] = bytes[7] = 0;
    // The fallback is often outside the table, which drives the defaults path.
    CitySelection fallback = {static_cast<int32_t>(next()), static_cast<int32_t>(next() % 300)};
    CitySelection read = parseCitySelection(bytes.data(), bytes.size(), fallback);
    ASSERT_TRUE(isCityIndex(read.home) && isCityIndex(read.visited)) << round;
  }
}

}  // namespace
