/*
** Fuzzes the world clock's save file "LM_zoneClock.sav": any bytes parsed
** into the pair of cities the page shows, with any pair as the fallback
** (the page passes the pair it holds), and written back.
**
** Input: bytes 0-7 the fallback (two little-endian signed 32-bit
** integers), the rest the file.
**
** What must hold, whatever the bytes:
**  - both indices of the result lie in the table, 0 to 261;
**  - a file of at least 8 bytes whose two indices lie in the table gives
**    those indices, and bytes after the eighth change nothing;
**  - a shorter file, or one holding an index outside the table, gives the
**    fallback, or the defaults (222, 9) when the fallback is outside the
**    table itself;
**  - the result encodes to 8 bytes that read back as the same pair, and a
**    file that was read as it stands encodes back to its first 8 bytes.
*/
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "city_selection.h"

namespace {

[[noreturn]] void wrong(const char* what) {
  std::fprintf(stderr, "city selection: %s\n", what);
  std::abort();
}

void check(bool ok, const char* what) {
  if (!ok) wrong(what);
}

int32_t little32(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | p[i];
  return static_cast<int32_t>(v);
}

constexpr int32_t kCities = 262;

bool inTable(int32_t home, int32_t visited) {
  return home >= 0 && home < kCities && visited >= 0 && visited < kCities;
}

bool same(CitySelection a, CitySelection b) { return a.home == b.home && a.visited == b.visited; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const CitySelection fallback = {little32(data), little32(data + 4)};
  const uint8_t* file = data + 8;
  const size_t fileSize = size - 8;

  CitySelection got = parseCitySelection(file, fileSize, fallback);
  check(inTable(got.home, got.visited), "an index outside the table");

  CitySelection kept = inTable(fallback.home, fallback.visited) ? fallback : CitySelection{222, 9};
  bool readable = fileSize >= 8 && inTable(little32(file), little32(file + 4));
  if (readable) {
    check(same(got, {little32(file), little32(file + 4)}), "a readable file gave another pair");
    check(same(parseCitySelection(file, 8, fallback), got), "the bytes after the eighth changed the pair");
  } else {
    check(same(got, kept), "a short or foreign file did not keep the fallback");
  }

  unsigned char bytes[citySelectionBytes];
  encodeCitySelection(got, bytes);
  if (readable)
    check(std::memcmp(bytes, file, citySelectionBytes) == 0, "a pair does not encode to its file");
  CitySelection other = {kCities - 1 - got.home, kCities - 1 - got.visited};
  check(same(parseCitySelection(bytes, sizeof bytes, other), got),
        "a pair does not read back from its bytes");
  return 0;
}
