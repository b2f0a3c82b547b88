/*
** The period list: the bytes of "records.data" turned into records, and the
** sorted list's operations, and a record's text. No files: a fuzz harness
** can feed appendPeriodRecords any bytes.
*/
#include "period_records.h"

#include "pf/memory.h"
#include "pf/text.h"

namespace {

// The bytes are little-endian and read one at a time, so any alignment works. For example, D7 07
// 00 00 gives 2007.
int32_t readInt32(const uint8_t* bytes) {
  uint32_t v = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return static_cast<int32_t>(v);
}

void writeInt32(int32_t value, uint8_t* bytes) {
  uint32_t v = static_cast<uint32_t>(value);
  // Writes the least significant byte first, the exact inverse of readInt32.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(v >> (8 * i));
}

/* Dates are compared whole: year, then month, then day. */
int32_t compareDates(const PeriodRecord& a, const PeriodRecord& b) {
  if (a.year != b.year) return a.year < b.year ? -1 : 1;
  if (a.month != b.month) return a.month < b.month ? -1 : 1;
  if (a.day != b.day) return a.day < b.day ? -1 : 1;
  return 0;
}

// An empty list returns the embedded head, so a caller can link its first node to it.
PeriodNode* lastNode(PeriodList* list) {
  PeriodNode* node = &list->head;
  while (node->next) node = node->next;
  return node;
}

}  // namespace

// A record is three 4-byte fields: year at offset 0, month at 4, day at 8.
PeriodRecord decodePeriodRecord(const uint8_t* bytes) {
  return {readInt32(bytes), readInt32(bytes + 4), readInt32(bytes + 8)};
}

void encodePeriodRecord(const PeriodRecord& record, uint8_t* bytes) {
  writeInt32(record.year, bytes);
  writeInt32(record.month, bytes + 4);
  writeInt32(record.day, bytes + 8);
}

// Nodes go after the current tail in byte order, with no sorting or duplicate check. A trailing
// remainder shorter than one record is dropped. On a failed allocation the nodes already linked
// stay, and the caller must release them.
bool appendPeriodRecords(PeriodList* list, const uint8_t* bytes, size_t size) {
  PeriodNode* tail = lastNode(list);
  for (size_t at = 0; at + PERIOD_RECORD_SIZE <= size; at += PERIOD_RECORD_SIZE) {
    auto* node = static_cast<PeriodNode*>(pfAlloc(sizeof(PeriodNode)));
    if (!node) return false;
    node->record = decodePeriodRecord(bytes + at);
    node->next = nullptr;
    tail->next = node;
    tail = node;
  }
  return true;
}

// Keeps the list ascending by date. The walk stops before the first later record, so inserting 10
// February between 5 January and 1 March links it between them. An equal date returns 1 without
// adding, and -1 means the allocation failed.
int32_t addPeriodRecord(const PeriodRecord& record, PeriodList* list) {
  PeriodNode* before = &list->head;
  while (before->next) {
    int32_t order = compareDates(before->next->record, record);
    if (order == 0) return 1;
    if (order > 0) break;
    before = before->next;
  }
  auto* node = static_cast<PeriodNode*>(pfAlloc(sizeof(PeriodNode)));
  if (!node) return -1;
  node->record = record;
  node->next = before->next;
  before->next = node;
  return 1;
}

// Unlinks and frees only the first record with an equal date. An absent date leaves the list
// unchanged.
void deletePeriodRecord(const PeriodRecord& record, PeriodList* list) {
  for (PeriodNode* before = &list->head; before->next; before = before->next) {
    if (compareDates(before->next->record, record) == 0) {
      PeriodNode* gone = before->next;
      before->next = gone->next;
      pfFree(gone);
      return;
    }
  }
}

// The head is part of the list and is not freed. Clearing its link leaves the list empty and
// reusable.
void releasePeriodList(PeriodList* list) {
  PeriodNode* node = list->head.next;
  while (node) {
    PeriodNode* next = node->next;
    pfFree(node);
    node = next;
  }
  list->head.next = nullptr;
}

// The tail is the latest date only when the list was built in order, as addPeriodRecord keeps it.
const PeriodRecord* lastPeriodRecord(const PeriodList* list) {
  const PeriodNode* node = list->head.next;
  if (!node) return nullptr;
  while (node->next) node = node->next;
  return &node->record;
}

// `buffer` must hold RECORD_TEXT_SIZE characters. Month and day are padded to two digits, so 2007,
// 3, 5 gives 2007年03月05日.
void recordText(const PeriodRecord& record, char16_t* buffer) {
  pfFormat(buffer, RECORD_TEXT_SIZE, u"%d年%02d月%02d日", record.year, record.month,
           record.day);
}
