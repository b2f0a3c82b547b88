/*
** The birthday-notes page: a birthday chosen as month and day in two
** drop-down lists, and the note of that day from the built-in table, shown
** under its title when the person presses 显示. The year plays no part.
**
** The chosen month and day are the month and day that the host passed to
** showDay, changed by the lists. The host may pass any numbers: only a
** month of 1 ... 12 ever indexes monthMaxDay, only 1 ... 12 and 1 ... 31
** ever select a list entry (anything else leaves the list without a
** selection), and a pair that is no day of the table shows the data-load
** message until the person chooses one.
*/
#include "date_keys.h"
#include "frame.h"
#include "natal_note.h"
#include "natal_notes_ids.h"
#include "page_controls.h"

const PluginIdentity& pluginIdentity = natalNotesIdentity;

/* showDay keeps the host's month and day in requestedDate; the lists change
** them there, and the next showDay sets them afresh. */
static int32_t& selectedMonth = requestedDate.month;
static int32_t& selectedDay = requestedDate.day;

/* 1, or 2 on a screen of twice the resolution; the previous visit's value
** until this visit's initialisation sets it. */
static int32_t layoutFactor = 1;

static const char16_t loadErrorText[] = u"数据加载错误，请联系作者: daypages@lumeno.example";

void attachPlugin(void) {}

/* Index of the first entry whose key is month * 100 + day, or -1. The key
** is formed in 64 bits, so no pair of host numbers wraps onto a day. */
static int32_t findNoteIndex(int32_t month, int32_t day) {
  int64_t key = monthDayKey(month, day);
  for (int32_t i = 0; i < natalNoteCount; ++i)
    if (natalNoteTable[i].key == key) return i;
  return -1;
}

/* Selects the entry of `value` (1 ... count) in a list, or no entry when
** the value has none. */
static void selectListValue(PfWnd dialog, int32_t id, int32_t value, int32_t count) {
  intptr_t entry = value >= 1 && value <= count ? value - 1 : -1;
  pfSendDlgItemMessage(dialog, id, PFCB_SETCURSEL, static_cast<PfWParam>(entry), 0);
}

/* A chosen day past the month's end becomes the month's last day. */
static void reduceDayToMonth(void) {
  if (selectedMonth < 1 || selectedMonth > 12) return;
  if (selectedDay > monthMaxDay[selectedMonth - 1]) selectedDay = monthMaxDay[selectedMonth - 1];
}

/* A confirmed choice in the month or day list. A confirmation while the
** list has no selection changes nothing. The day list keeps showing what it
** shows until 显示 selects the values in force. */
static void takeListChoice(PfWnd dialog, int32_t id, int32_t* value) {
  PfResult entry = pfSendDlgItemMessage(dialog, id, PFCB_GETCURSEL, 0, 0);
  if (entry < 0) return;
  *value = static_cast<int32_t>(entry) + 1;
  reduceDayToMonth();
}

static void showNote(PfWnd dialog) {
  selectListValue(dialog, MONTH_LIST_ID, selectedMonth, 12);
  selectListValue(dialog, DAY_LIST_ID, selectedDay, 31);
  int32_t index = findNoteIndex(selectedMonth, selectedDay);
  if (index < 0) {
    pfSetDlgItemText(dialog, NOTE_TEXT_ID, loadErrorText);
    return;
  }
  pfSetDlgItemText(dialog, NOTE_CAPTION_ID, natalNoteTable[index].title);
  pfSetDlgItemText(dialog, NOTE_TEXT_ID, u"正在加载，请稍等……");
  pfSetDlgItemText(dialog, NOTE_TEXT_ID, natalNoteTable[index].text);
}

/* Caption across the top, the text box below it, and the bottom row of
** month list, day list and button; pixel sizes scale with layoutFactor. */
static void layoutNoteDialog(PfWnd dialog) {
  PfRect client;
  if (!pfGetClientRect(dialog, &client)) return;
  int32_t w = client.right - client.left, h = client.bottom - client.top, f = layoutFactor;
  int32_t row = h - 24 * f + 1;
  placeItem(dialog, NOTE_CAPTION_ID, 0, 0, w, 18 * f, 1);
  placeItem(dialog, NOTE_TEXT_ID, 0, 18 * f, w, h - 42 * f, 1);
  placeItem(dialog, MONTH_LIST_ID, 10 * f * f, row, 50 * f, h, 1);
  placeItem(dialog, DAY_LIST_ID, 10 * f * (f + 6), row, 50 * f, h, 1);
  placeItem(dialog, SHOW_BUTTON_ID, 10 * f * (f + 13), row, 40 * f, 20 * f, 1);
}

PfResult dayDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  switch (msg) {
    case PFM_SIZE:
      layoutNoteDialog(dialog);
      break;
    case PFM_INITDIALOG:
      initDialogShell(dialog);
      layoutFactor = screenFactor();
      /* The shell's size messages came before the factor was known. */
      layoutNoteDialog(dialog);
      fillComboNumbers(dialog, MONTH_LIST_ID, u"%d月", 1, 12);
      selectListValue(dialog, MONTH_LIST_ID, selectedMonth, 12);
      fillComboNumbers(dialog, DAY_LIST_ID, u"%d", 1, 31);
      selectListValue(dialog, DAY_LIST_ID, selectedDay, 31);
      return 1;
    case PFM_COMMAND:
      switch (pfLoWord(wParam)) {
        case MONTH_LIST_ID:
          if (pfHiWord(wParam) == PFCBN_SELENDOK)
            takeListChoice(dialog, MONTH_LIST_ID, &selectedMonth);
          return 0;
        case DAY_LIST_ID:
          if (pfHiWord(wParam) == PFCBN_SELENDOK) takeListChoice(dialog, DAY_LIST_ID, &selectedDay);
          return 0;
        case SHOW_BUTTON_ID:
          showNote(dialog);
          return 0;
      }
      break;
  }
  return defPageProc(dialog, msg, wParam, lParam);
}
