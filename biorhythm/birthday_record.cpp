/*
** The save file's record as bytes.
*/
#include "birthday_record.h"

// Bytes are widened to uint32_t before shifting, so byte 3 reaching bit 31 is no signed overflow;
// FF FF FF FF reads back as -1.
static int32_t readLittleEndian32(const unsigned char* p) {
  uint32_t u = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  return static_cast<int32_t>(u);
}

static void writeLittleEndian32(int32_t value, unsigned char* p) {
  uint32_t u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

// The record is built in a local and copied only after all three fields are read, so *record is
// never left half-filled.
bool parseBirthdayRecord(const unsigned char* bytes, size_t size, BirthdayRecord* record) {
  if (!bytes || size < BIRTHDAY_RECORD_SIZE) return false;
  BirthdayRecord r;
  r.year = readLittleEndian32(bytes);
  r.month = readLittleEndian32(bytes + 4);
  r.day = readLittleEndian32(bytes + 8);
  // The read values are clamped whether or not they were a date, and parsing still succeeds.
  checkDate(&r.year, &r.month, &r.day);
  *record = r;
  return true;
}

// The fields are written exactly as they stand, with no clamping, so parsing the output yields the
// same record when it is already a date.
void encodeBirthdayRecord(const BirthdayRecord* record, unsigned char bytes[BIRTHDAY_RECORD_SIZE]) {
  writeLittleEndian32(record->year, bytes);
  writeLittleEndian32(record->month, bytes + 4);
  writeLittleEndian32(record->day, bytes + 8);
}
