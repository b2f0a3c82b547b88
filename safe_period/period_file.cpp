/*
** The file of the period list: "records.data" read in blocks of whole
** records, and written through a crash-safe, owner-only save.
*/
#include "period_records.h"
#include "pf/platform.h"
#include "save_file.h"

/* Reads are done in blocks of whole records. */
static constexpr size_t kRecordsPerRead = 64;

bool loadPeriodList(PeriodList* list) {
  releasePeriodList(list);
  PfFile* file = pfFileOpen("records.data", "rb");
  if (!file) return true;
  uint8_t block[kRecordsPerRead * PERIOD_RECORD_SIZE];
  bool loaded = true;
  for (;;) {
    size_t got = pfFileRead(block, 1, sizeof block, file);
    if (!appendPeriodRecords(list, block, got)) {
      releasePeriodList(list);
      loaded = false;
      break;
    }
    if (got < sizeof block) break; /* the end, or a read that failed */
  }
  pfFileClose(file);
  return loaded;
}

int32_t savePeriodList(const PeriodList* list) {
  PfFile* file = beginSave(PERIOD_RECORDS_FILE, true);
  if (!file) return -1;
  bool written = true;
  for (const PeriodNode* node = list->head.next; node && written; node = node->next) {
    uint8_t bytes[PERIOD_RECORD_SIZE];
    encodePeriodRecord(node->record, bytes);
    written = pfFileWrite(bytes, PERIOD_RECORD_SIZE, 1, file) == 1;
  }
  return endSave(file, PERIOD_RECORDS_FILE, written) ? 1 : -1;
}
