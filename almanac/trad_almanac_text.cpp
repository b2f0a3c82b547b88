/*
** The traditional-script almanac's lookup and page text.
*/
#include "trad_almanac_text.h"

#include "date_keys.h"
#include "day_search.h"
#include "page_formats.h"
#include "pf/text.h"
#include "trad_almanac_day.h"

int32_t findTradAlmanacDay(int32_t year, int32_t month, int32_t day) {
  return findDayByKey(tradAlmanacDays, tradAlmanacDayCount, dateKey(year, month, day));
}

/* A page being written: `length` units used, always terminated. */
struct PageText {
  char16_t* buffer;
  size_t size;
  size_t length;
  bool cut;
};

/* Appends as much of `text` as fits before the terminator. */
static void put(PageText* page, const char16_t* text) {
  for (; *text; ++text) {
    if (page->length + 1 >= page->size) {
      page->cut = true;
      break;
    }
    page->buffer[page->length++] = *text;
  }
  page->buffer[page->length] = 0;
}

static void putRecord(PageText* page, const TradAlmanacDay& d) {
  char16_t record[tradRecordBuffer];
  if (pfFormat(record, tradRecordBuffer, tradRecordFormat, d.key / 10000, (d.key % 10000) / 100,
               d.key % 100, d.suitable, d.avoid) < 0)
    page->cut = true;
  put(page, record);
}

bool writeTradAlmanacPage(char16_t* buffer, size_t size, int32_t year, int32_t month, int32_t day,
                          const char16_t* credit) {
  if (size == 0) return false;
  PageText page = {buffer, size, 0, false};
  buffer[0] = 0;
  put(&page, tradPageHeader);
  int32_t index = findTradAlmanacDay(year, month, day);
  if (index < 0 || index > tradAlmanacDayCount - 1) {
    put(&page, u"沒有相應資料 ！");
  } else {
    for (int32_t n = 0; n < tradRecordsPerPage && index + n <= tradAlmanacDayCount - 1; ++n)
      putRecord(&page, tradAlmanacDays[index + n]);
  }
  put(&page, tradFooterStart);
  put(&page, credit);
  put(&page, tradFooterEnd);
  return !page.cut;
}
