/*
** What the sources of the safe-period page share: control and command ids,
** the date lists of the page, the record actions and the two sub-dialogs.
*/
#pragma once

#include "frame.h"

/* Page controls (template 101). */
enum : int32_t {
  IDC_COMPUTE = 1000,
  IDC_YEAR = 1010,
  IDC_MONTH = 1011,
  IDC_DAY = 1012,
  IDC_SHORTEST = 1022,
  IDC_NEXT_MONTH = 1034,
  IDC_PREVIOUS_MONTH = 1035,
  IDC_LONGEST = 1036,
  IDC_READ_LAST = 1037,
  IDC_REMEMBER = 1038,
};

/* Record list (template 110) and explanation (template 112). */
enum : int32_t {
  IDD_RECORD_LIST = 110,
  IDD_EXPLANATION = 112,
  IDC_DELETE_RECORD = 1000,
  IDC_RECORD_LIST = 1039,
  IDC_EXPLANATION_TEXT = 1036,
};

/* Pop-up items of the left soft key, and the sub-dialogs' Back. */
enum : uint16_t {
  IDM_RECORD_LIST = 40010,
  IDM_ABOUT = 40012,
  IDM_EXPLANATION = 40015,
  IDM_SUB_DIALOG_BACK = 40013,
};

/* Soft-key bar and full-screen flags of both sub-dialogs. */
constexpr uint32_t SUB_DIALOG_MENU_BAR = 111;

/* The year field's value: its text (the first 15 characters) read as a
** decimal integer, 0 when it has no digit. */
int32_t yearFieldValue(PfWnd dialog);
/* The selected position of a combo box of the dialog, -1 for none. */
int32_t comboSelection(PfWnd dialog, int32_t id);
/* Selects entry `number` - 1 of a combo box: month n, day n. A number with
** no entry (0, 13, any other) leaves nothing selected. */
void selectNumberedEntry(PfWnd dialog, int32_t id, int32_t number);
/* Empties the day list, fills it with "%d日" for 1 to the month's length
** and selects `day`. */
void fillDayList(PfWnd dialog, int32_t year, int32_t month, int32_t day);

/* 记住: asks, then stores the date entered on the page. */
void rememberEnteredDate(PfWnd dialog);
/* 读取上次记录: puts the latest record into the page's date lists. */
void readLastRecord(PfWnd dialog);
/* The sub-dialogs' procedures (record list 110, explanation 112). */
PfResult recordListDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam lParam);
PfResult explanationDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam lParam);
/* What both sub-dialogs leave: the title-bar OK (1) and the soft key 返回
** (40013) end the dialog with their id; everything else gives 0. */
PfResult defSubDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam);
