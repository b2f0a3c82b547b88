/*
** The store of recorded period start dates: the file "records.data" in the
** device root and the sorted list that an action loads from it.
**
** The file is a sequence of 12-byte records (year, month, day as
** little-endian signed 32-bit integers) with no header; bytes after the
** last whole record are ignored on reading and dropped at the next save.
** Nothing validates the numbers: any three integers are a record.
**
** The list is singly linked behind a head node that holds no record. The
** nodes come from pfAlloc one by one and belong to the list. Records that
** went in through addPeriodRecord are in ascending date order (year, then
** month, then day) with no date twice; a file is taken in file order.
**
** Saves are crash-safe and private: the records go to a temporary file,
** readable and writable by its owner only (they are health data), that
** replaces "records.data" only when complete. A failed save leaves the
** previous file whole.
*/
#pragma once

#include <cstddef>
#include <cstdint>

struct PeriodRecord {
  int32_t year, month, day;
};

struct PeriodNode {
  PeriodRecord record;
  PeriodNode* next;
};

struct PeriodList {
  PeriodNode head; /* head.next is the first record; head.record is unused */
};

constexpr size_t PERIOD_RECORD_SIZE = 12;
#define PERIOD_RECORDS_FILE u"records.data"

/* Big enough for recordText of any three 32-bit numbers. */
constexpr int32_t RECORD_TEXT_SIZE = 48;

/* A record from its 12 file bytes, and back. */
PeriodRecord decodePeriodRecord(const uint8_t* bytes);
void encodePeriodRecord(const PeriodRecord& record, uint8_t* bytes);

/* Appends the whole records of `size` bytes of file content to the list, in
** order; the bytes after the last whole record are ignored. False when a
** node could not be had: the records appended so far stay. Bytes in,
** records out: the parsing of "records.data", fit for fuzzing. */
bool appendPeriodRecords(PeriodList* list, const uint8_t* bytes, size_t size);

/* Replaces the list's content with the records of "records.data". A file
** that cannot be opened is an empty list. False when memory ran out: the
** list is then empty. */
bool loadPeriodList(PeriodList* list);

/* Inserts a record before the first later date. A date already present is
** not inserted (result 1 all the same); -1 when no node could be had, the
** list unchanged. */
int32_t addPeriodRecord(const PeriodRecord& record, PeriodList* list);

/* Removes the first record with the same date (year, month and day), if
** there is one. */
void deletePeriodRecord(const PeriodRecord& record, PeriodList* list);

/* Writes the list, in order, over "records.data" (crash-safe, owner-only).
** 1 when the file now holds the list; -1 when the temporary file could not
** be created or written or could not replace the old file, which then
** stays as it was. */
int32_t savePeriodList(const PeriodList* list);

/* Frees every node; the list is empty afterwards. */
void releasePeriodList(PeriodList* list);

/* "%d年%02d月%02d日", for example 2007年10月05日, into a buffer of
** RECORD_TEXT_SIZE units. */
void recordText(const PeriodRecord& record, char16_t* buffer);

/* The last record of the list (the latest date of a sorted list), or null. */
const PeriodRecord* lastPeriodRecord(const PeriodList* list);
