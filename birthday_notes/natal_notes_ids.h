/*
** Control ids of the birthday-notes page, shared by the page and its
** resources.
*/
#pragma once

#include <cstdint>

enum : int32_t {
  NOTE_CAPTION_ID = 1000, /* the invitation, later the shown entry's title */
  NOTE_TEXT_ID = 1014,    /* the note */
  MONTH_LIST_ID = 1012,   /* 1月 ... 12月 */
  DAY_LIST_ID = 1013,     /* 1 ... 31 whatever the month */
  SHOW_BUTTON_ID = 1008,  /* 显示 */
};
