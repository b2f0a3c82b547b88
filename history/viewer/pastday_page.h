/*
** The history-of-today page: the module state that its three parts share
** (the page with its commands and views, the day list, the event page),
** the control and command ids of its resources, and the operations each
** part offers the others.
**
** One page is open at a time. The window handles are those of the open
** page and are cleared when it ends; a handle that is none is skipped, so
** a message that comes before the page has found its controls (a size
** message while the shell is set up) touches nothing.
*/
#pragma once

#include "frame.h"
#include "read/day_index.h"

/* Controls of template 101. */
enum : int32_t { ID_EVENT_TEXT = 1005, ID_DAY_LIST = 1007, ID_TITLE_STRIP = 1011 };

/* Commands of the pop-up menu (the About command is in the identity). */
enum : uint16_t {
  CMD_HTML_VIEW = 40027,
  CMD_PREVIOUS_DAY = 40030,
  CMD_NEXT_DAY = 40031,
  CMD_TODAY = 40032,
  CMD_OPEN_EVENT = 40033,
  CMD_FIRST_DAY = 40101, /* 40101 ... 40131: day 1 ... 31 */
  CMD_LAST_DAY = 40131,
  CMD_FIRST_MONTH = 40201, /* 40201 ... 40212: month 1 ... 12 */
  CMD_LAST_MONTH = 40212,
};

enum ViewMode { dayList, eventPage };

/* A converted title fits 512 units (a longer one counts as no title); a
** row adds the year in brackets, at most 8 more units, so no row is cut. */
constexpr int32_t TITLE_UNITS = 512;
constexpr int32_t ROW_UNITS = TITLE_UNITS + 16;

/* Day shown, 1..12 and 1..monthMaxDay after clampDate. */
extern int32_t currentMonth, currentDay;
extern ViewMode viewMode;
/* Event page in the HTML viewer (true) or the edit control; kept from one
** visit to the next. */
extern bool htmlView;
/* Loaded at the page's start, released at its end. */
extern DayIndex loadedIndex;
/* pastDay.dat beside the library; empty when the path does not fit. */
extern char16_t dataFilePath[260];

extern PfWnd dayListBox, eventText, titleStrip;
/* Created by the first HTML event page of a visit, destroyed at its end. */
extern PfWnd htmlViewerWindow;

/* pastday_page.cpp: shows the current view and sets the menu's marks. */
void applyViewMode(void);

/* day_list.cpp */
void clampDate(void);
void buildDayList(void);
void stepDayBack(void);
void stepDayForward(void);
/* The index entry behind list row `row` of the current day (rows count
** only the entries whose title converts to a non-empty text), or null. */
const IndexEntry* dayRowEntry(int32_t row);

/* event_page.cpp: fills the event page for the list's selected row. */
void showEventPage(PfWnd dialog);
