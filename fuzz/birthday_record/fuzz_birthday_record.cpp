/*
** Fuzzes the biorhythm page's save file "LM_BioRhythm.sav": any bytes
** parsed into the birthday the page keeps, and written back.
**
** What must hold, whatever the bytes:
**  - fewer than 12 bytes are no record: false, and the record is left as
**    it was, byte for byte;
**  - otherwise the first 12 bytes are year, month and day, little-endian
**    signed 32-bit integers, clamped as the model below does it (a year
**    below 0 is 0, the month into 1 to 12, the day into the month's days
**    with the page's leap years), so the record is a date that checkDate
**    leaves as it is; bytes after the 12th change nothing;
**  - a record that was already a date encodes back to the file's bytes,
**    and every parsed record reads back from its own encoding unchanged.
*/
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "birthday_record.h"

namespace {

[[noreturn]] void wrong(const char* what) {
  std::fprintf(stderr, "birthday record: %s\n", what);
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

/* Julian leap years before 1600, Gregorian from 1600 on. */
int32_t monthDays(int32_t year, int32_t month) {
  static const int32_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = year < 1600 ? year % 4 == 0 : (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

BirthdayRecord clamped(int32_t year, int32_t month, int32_t day) {
  if (year < 0) year = 0;
  month = month < 1 ? 1 : month > 12 ? 12 : month;
  int32_t last = monthDays(year, month);
  day = day < 1 ? 1 : day > last ? last : day;
  return {year, month, day};
}

bool same(const BirthdayRecord& a, const BirthdayRecord& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  /* What the page held before: taken from the input's tail, so that
  ** "untouched" is checked against many values, not one. */
  BirthdayRecord before = {1980, 11, 30};
  if (size >= 24) std::memcpy(&before, data + size - 12, sizeof before);
  BirthdayRecord record = before;

  bool parsed = parseBirthdayRecord(data, size, &record);
  if (size < BIRTHDAY_RECORD_SIZE) {
    check(!parsed, "fewer than 12 bytes were parsed");
    check(std::memcmp(&record, &before, sizeof record) == 0, "a short file changed the record");
    return 0;
  }
  check(parsed, "12 bytes or more were not parsed");
  const int32_t year = little32(data), month = little32(data + 4), day = little32(data + 8);
  check(same(record, clamped(year, month, day)), "the record is not the file's date clamped");

  BirthdayRecord checked = record;
  check(checkDate(&checked.year, &checked.month, &checked.day) && same(checked, record),
        "the record is not a date that checkDate keeps");

  unsigned char bytes[BIRTHDAY_RECORD_SIZE];
  encodeBirthdayRecord(&record, bytes);
  if (same(record, {year, month, day}))
    check(std::memcmp(bytes, data, BIRTHDAY_RECORD_SIZE) == 0, "a date does not encode to its file");
  BirthdayRecord again = {-1, -1, -1};
  check(parseBirthdayRecord(bytes, sizeof bytes, &again) && same(again, record),
        "a record does not read back from its own bytes");

  BirthdayRecord alone = before;
  check(parseBirthdayRecord(data, BIRTHDAY_RECORD_SIZE, &alone) && same(alone, record),
        "the bytes after the 12th changed the record");
  return 0;
}
