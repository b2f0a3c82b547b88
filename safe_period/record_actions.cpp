/*
** The record actions of the safe-period page: 记住 stores the entered date,
** 读取上次记录 puts the latest stored date into the date lists, and the
** record list dialog (template 110) lists the stored dates and deletes one.
** Each action loads the list from "records.data" afresh and releases it
** before it ends; every box is owned by the dialog the action started in.
*/
#include "period_records.h"
#include "safe_span_page.h"

/* The module's list; it holds records only while an action runs. */
static PeriodList periodList = {{{0, 0, 0}, nullptr}};

static void showSaveFailure(PfWnd owner) {
  pfMessageBox(owner, u"写文件失败！", nullptr, PFMB_OK);
}

void rememberEnteredDate(PfWnd dialog) {
  PeriodRecord record = {yearFieldValue(dialog), comboSelection(dialog, IDC_MONTH) + 1,
                         comboSelection(dialog, IDC_DAY) + 1};
  if (pfMessageBox(dialog, u"确定记录此日?", u"添加记录", PFMB_OKCANCEL) != PFID_OK) return;
  if (!loadPeriodList(&periodList)) return;
  /* A date already stored is not inserted; the file is rewritten the same. */
  if (addPeriodRecord(record, &periodList) == 1 && savePeriodList(&periodList) < 0)
    showSaveFailure(dialog);
  releasePeriodList(&periodList);
}

void readLastRecord(PfWnd dialog) {
  if (!loadPeriodList(&periodList)) return;
  const PeriodRecord* last = lastPeriodRecord(&periodList);
  if (!last) {
    pfMessageBox(dialog, u"没有历史记录！", u"消息", PFMB_OK);
    return;
  }
  char16_t year[16];
  pfFormat(year, 16, u"%d", last->year);
  pfSetDlgItemText(dialog, IDC_YEAR, year);
  selectNumberedEntry(dialog, IDC_MONTH, last->month);
  fillDayList(dialog, last->year, last->month, last->day);
  releasePeriodList(&periodList);
}

/* ---- the record list dialog ---- */

/* Shows what the file holds, in the list box's own (text) order. */
static void fillRecordList(PfWnd dialog) {
  pfSendDlgItemMessage(dialog, IDC_RECORD_LIST, PFLB_RESETCONTENT, 0, 0);
  if (!loadPeriodList(&periodList)) return;
  for (const PeriodNode* node = periodList.head.next; node; node = node->next) {
    char16_t text[RECORD_TEXT_SIZE];
    recordText(node->record, text);
    pfSendDlgItemMessage(dialog, IDC_RECORD_LIST, PFLB_ADDSTRING, 0,
                         reinterpret_cast<PfLParam>(text));
  }
  releasePeriodList(&periodList);
}

/* The record an entry shows: the first whose text is the entry's. Texts of
** different dates differ, so this is the entry's own date, whatever numbers
** a crafted file holds. */
static bool findShownRecord(const char16_t* entry, PeriodRecord* found) {
  for (const PeriodNode* node = periodList.head.next; node; node = node->next) {
    char16_t text[RECORD_TEXT_SIZE];
    recordText(node->record, text);
    if (pfStrCmp(text, entry) == 0) {
      *found = node->record;
      return true;
    }
  }
  return false;
}

static void deleteSelectedRecord(PfWnd dialog) {
  auto selected = pfSendDlgItemMessage(dialog, IDC_RECORD_LIST, PFLB_GETCURSEL, 0, 0);
  if (selected < 0) return;
  auto position = static_cast<PfWParam>(selected);
  auto length = pfSendDlgItemMessage(dialog, IDC_RECORD_LIST, PFLB_GETTEXTLEN, position, 0);
  if (length <= 0 || length >= RECORD_TEXT_SIZE) return;
  char16_t entry[RECORD_TEXT_SIZE];
  pfSendDlgItemMessage(dialog, IDC_RECORD_LIST, PFLB_GETTEXT, position,
                       reinterpret_cast<PfLParam>(entry));
  if (pfMessageBox(dialog, u"确定删除此日?", u"删除记录", PFMB_OKCANCEL) != PFID_OK) return;
  if (!loadPeriodList(&periodList)) return;
  pfSendDlgItemMessage(dialog, IDC_RECORD_LIST, PFLB_DELETESTRING, position, 0);
  PeriodRecord record;
  if (findShownRecord(entry, &record)) deletePeriodRecord(record, &periodList);
  if (savePeriodList(&periodList) < 0) {
    showSaveFailure(dialog);
    /* The old file is still whole: show it, so the entry comes back. */
    fillRecordList(dialog);
  }
  releasePeriodList(&periodList);
}

PfResult recordListDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam) {
  switch (msg) {
    case PFM_INITDIALOG:
      /* The records are listed before the soft-key bar is made. */
      initFullScreen(dialog, PAGE_FLAGS_POCKETPC);
      fillRecordList(dialog);
      createSoftKeyBar(dialog, SUB_DIALOG_MENU_BAR);
      return 0; /* no default focus */
    case PFM_COMMAND:
      if (pfLoWord(wParam) == IDC_DELETE_RECORD) {
        deleteSelectedRecord(dialog);
        return 0;
      }
      break;
  }
  return defSubDialogProc(dialog, msg, wParam);
}
