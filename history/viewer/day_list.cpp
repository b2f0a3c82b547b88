/*
** The day model and the day list: clamping the day shown, stepping through
** the 366-day cycle (29 February in every year), and the list of one day's
** events, built afresh from the index at every change of day. A row is the
** year in brackets and the title; an entry whose title converts to nothing
** has no row, and the event page counts rows by the same rule.
*/
#include "date_keys.h"
#include "pastday_page.h"

void clampDate(void) {
  if (currentMonth < 1) currentMonth = 1;
  if (currentMonth > 12) currentMonth = 12;
  int32_t last = monthMaxDay[currentMonth - 1];
  if (currentDay > last) currentDay = last;
  if (currentDay < 1) currentDay = 1;
}

/* The title in UTF-16 in `title` (TITLE_UNITS units); false when it is
** empty or does not fit, and the entry then has no row. */
static bool rowTitle(const char* gbkTitle, char16_t* title) {
  if (pfMultiByteToWide(PF_CP_GBK, gbkTitle, -1, title, TITLE_UNITS) == 0) title[0] = 0;
  return title[0] != 0;
}

static bool addRow(const IndexEntry* entry, const char* gbkTitle, void* context) {
  char16_t title[TITLE_UNITS];
  if (!rowTitle(gbkTitle, title)) return true;
  char16_t row[ROW_UNITS];
  pfFormat(row, ROW_UNITS, u"(%u)%s", yearOfKey(entry->key), title);
  pfSendMessage(dayListBox, PFLB_ADDSTRING, 0, reinterpret_cast<PfLParam>(row));
  ++*static_cast<int32_t*>(context);
  return true;
}

void buildDayList(void) {
  clampDate();
  pfSendMessage(dayListBox, PFLB_RESETCONTENT, 0, 0);
  int32_t rows = 0;
  forEachDayEntry(&loadedIndex, currentMonth, currentDay, addRow, &rows);
  char16_t strip[64];
  pfFormat(strip, 64, u"%d月%d日 历史上发生的事件(%d)", currentMonth, currentDay, rows);
  pfSetWindowText(titleStrip, strip);
  pfSendMessage(dayListBox, PFLB_SETCURSEL, 0, 0); /* no selection when the list is empty */
  pfSetFocus(dayListBox);
}

void stepDayBack(void) {
  clampDate(); /* the month indexes monthMaxDay */
  if (currentDay > 1) {
    --currentDay;
  } else {
    currentMonth = currentMonth > 1 ? currentMonth - 1 : 12;
    currentDay = monthMaxDay[currentMonth - 1];
  }
  buildDayList();
}

void stepDayForward(void) {
  clampDate();
  if (currentDay < monthMaxDay[currentMonth - 1]) {
    ++currentDay;
  } else {
    currentDay = 1;
    currentMonth = currentMonth < 12 ? currentMonth + 1 : 1;
  }
  buildDayList();
}

struct RowSearch {
  int32_t wanted, rows;
  const IndexEntry* found;
};

static bool matchRow(const IndexEntry* entry, const char* gbkTitle, void* context) {
  auto* search = static_cast<RowSearch*>(context);
  char16_t title[TITLE_UNITS];
  if (!rowTitle(gbkTitle, title)) return true;
  if (search->rows++ < search->wanted) return true;
  search->found = entry;
  return false;
}

const IndexEntry* dayRowEntry(int32_t row) {
  RowSearch search = {row, 0, nullptr};
  if (row < 0) return nullptr;
  forEachDayEntry(&loadedIndex, currentMonth, currentDay, matchRow, &search);
  return search.found;
}
