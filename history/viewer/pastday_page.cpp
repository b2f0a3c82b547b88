/*
** The history-of-today page: the events of one calendar day listed from
** the day index beside the library, stepping from day to day, and the
** event page with one event's full text (event_page.cpp).
**
** The page keeps OK and Back for itself: on the event page both return to
** the list; in the list Back ends the page, and so does the title-bar OK,
** but not Enter, which the dialog manager also sends as command 1 (with
** wParam exactly 1 and lParam 0) and which opens the selected event.
** Ending the page releases the index, and the HTML viewer window goes right
** after the end-dialog call.
*/
#include "date_keys.h"
#include "html_view.h"
#include "pastday_page.h"

const PluginIdentity& pluginIdentity = pastDayIdentity;

int32_t currentMonth = 1, currentDay = 1;
ViewMode viewMode = dayList;
bool htmlView = true;
DayIndex loadedIndex = {0, nullptr, nullptr, 0};
static char16_t indexFilePath[260];
char16_t dataFilePath[260];

PfWnd dayListBox = PfWnd::none, eventText = PfWnd::none, titleStrip = PfWnd::none;
PfWnd htmlViewerWindow = PfWnd::none;
static PfMenu popupMenu = PfMenu::none;
static int32_t layoutFactor = 1;
/* The list's own procedure, behind listKeyHandler. Kept after the page
** ends: the list still gets its last messages through the handler. */
static PfWndProc listOwnProc = nullptr;

void attachPlugin(void) {
  /* The index and record texts come from the platform's memory service. */
  setHistoryAllocator(pfAlloc, pfFree);
  htmlView = initHtmlViewer(moduleHandle) == 1;
}

void applyViewMode(void) {
  bool onList = viewMode == dayList;
  if (onList) {
    pfShowWindow(titleStrip, PFSW_SHOW);
    pfShowWindow(eventText, PFSW_HIDE);
    if (htmlViewerWindow != PfWnd::none) pfShowWindow(htmlViewerWindow, PFSW_HIDE);
    pfSetFocus(dayListBox);
  } else if (htmlView) {
    pfShowWindow(titleStrip, PFSW_HIDE);
    pfShowWindow(eventText, PFSW_HIDE);
    if (htmlViewerWindow != PfWnd::none) {
      pfShowWindow(htmlViewerWindow, PFSW_SHOW);
      pfSetFocus(htmlViewerWindow);
    }
  } else {
    pfShowWindow(titleStrip, PFSW_HIDE);
    /* A viewer left from the HTML form would cover the text. */
    if (htmlViewerWindow != PfWnd::none) pfShowWindow(htmlViewerWindow, PFSW_HIDE);
    pfShowWindow(eventText, PFSW_SHOW);
    pfSetFocus(eventText);
  }
  pfCheckMenuItem(popupMenu, CMD_HTML_VIEW, PFMF_BYCOMMAND | (htmlView ? PFMF_CHECKED : PFMF_UNCHECKED));
  /* Next, previous, today and the day and month sub-menus. */
  for (uint32_t position = 0; position <= 6; ++position)
    pfEnableMenuItem(popupMenu, position, PFMF_BYPOSITION | (onList ? PFMF_ENABLED : PFMF_GRAYED));
}

static void layoutViewer(PfWnd dialog) {
  PfRect client;
  if (!pfGetClientRect(dialog, &client)) return;
  int32_t width = client.right - client.left, height = client.bottom - client.top;
  int32_t strip = 15 * layoutFactor;
  if (titleStrip != PfWnd::none) pfMoveWindow(titleStrip, 0, 0, width, strip, true);
  if (dayListBox != PfWnd::none) pfMoveWindow(dayListBox, 0, strip, width, height - strip, true);
}

static void openEventPage(PfWnd dialog) {
  viewMode = eventPage;
  applyViewMode();
  showEventPage(dialog);
}

static void backToList(void) {
  viewMode = dayList;
  pfShowWindow(dayListBox, PFSW_SHOW);
  char16_t strip[64];
  pfFormat(strip, 64, u"%d月%d日 历史上发生的事件", currentMonth, currentDay);
  pfSetWindowText(titleStrip, strip);
  applyViewMode();
}

static void endPage(PfWnd dialog, PfResult result) {
  freeDayIndex(&loadedIndex);
  pfEndDialog(dialog, result);
  destroyHtmlViewer(&htmlViewerWindow);
  dayListBox = eventText = titleStrip = PfWnd::none;
  popupMenu = PfMenu::none;
}

static void showPastDayAbout(PfWnd dialog) {
  char16_t text[512];
  int32_t version = pastDayIdentity.version;
  pfFormat(text, 512, u"%s V%d.%d\r\n%s\r\n\r\n记录数：%u条\r\n%s\r\n\r\n%s",
           pastDayIdentity.pageTitle, version >> 16, version & 0xFFFF, buildStamp,
           loadedIndex.count, creditLine, webAddress);
  pfMessageBox(dialog, text, pastDayIdentity.aboutTitle, pastDayIdentity.aboutStyle);
}

/* Enter, Left and Right are the list's own keys here: open the event, the
** previous day, the next day. A stylus released on the list opens the row
** it went down on. */
static PfResult listKeyHandler(PfWnd list, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  if (msg == PFM_KEYDOWN) {
    switch (wParam) {
      case PFK_ENTER:
        pfSendMessage(pfGetParent(list), PFM_COMMAND, CMD_OPEN_EVENT, 0);
        return 0;
      case PFK_LEFT:
        stepDayBack();
        return 0;
      case PFK_RIGHT:
        stepDayForward();
        return 0;
    }
  } else if (msg == PFM_LBUTTONUP) {
    openEventPage(pfGetParent(list));
  }
  return pfCallWindowProc(listOwnProc, list, msg, wParam, lParam);
}

static PfResult startPage(PfWnd dialog) {
  initDialogShell(dialog);
  popupMenu = static_cast<PfMenu>(
      pfSendMessage(shellMenuBar, PFSHCMBM_GETSUBMENU, 0, pastDayIdentity.rightKey.command));
  dayListBox = pfGetDlgItem(dialog, ID_DAY_LIST);
  listOwnProc = pfSetWindowProc(dayListBox, listKeyHandler);
  eventText = pfGetDlgItem(dialog, ID_EVENT_TEXT);
  titleStrip = pfGetDlgItem(dialog, ID_TITLE_STRIP);
  layoutFactor = screenFactor();
  pluginFilePath(u"pastDay.idx", indexFilePath, 260);
  pluginFilePath(u"pastDay.dat", dataFilePath, 260);
  currentMonth = requestedDate.month;
  currentDay = requestedDate.day;
  if (!loadDayIndex(indexFilePath, &loadedIndex)) {
    pfMessageBox(dialog, u"pastDay.idx 加载失败！", u"错误", PFMB_ICONERROR);
    endPage(dialog, 0);
    return 1;
  }
  viewMode = dayList;
  buildDayList();
  applyViewMode();
  layoutViewer(dialog);
  return 1; /* the dialog manager focuses the list, its first tab stop */
}

static bool inDayList(void) { return viewMode == dayList; }

static PfResult pageCommand(PfWnd dialog, PfWParam wParam, PfLParam lParam) {
  uint16_t command = pfLoWord(wParam);
  if (command == PFID_OK) {
    if (!inDayList())
      backToList();
    else if (wParam != PFID_OK || lParam != 0)
      endPage(dialog, PFID_OK); /* the title-bar OK */
    else if (pfGetFocus() == dayListBox)
      openEventPage(dialog); /* Enter in the list */
    return 1;
  }
  if (command == pastDayIdentity.backCommand) {
    if (inDayList())
      endPage(dialog, command);
    else
      backToList();
    return 1;
  }
  if (command == pastDayIdentity.aboutCommand) {
    showPastDayAbout(dialog);
    return 1;
  }
  if (command == CMD_HTML_VIEW) {
    htmlView = !htmlView;
    pfCheckMenuItem(popupMenu, CMD_HTML_VIEW, PFMF_BYCOMMAND | (htmlView ? PFMF_CHECKED : PFMF_UNCHECKED));
    if (!inDayList()) {
      applyViewMode();
      showEventPage(dialog);
    }
    return 1;
  }
  if (!inDayList()) return 0; /* the rest belongs to the list */
  if (command >= CMD_FIRST_DAY && command <= CMD_LAST_DAY) {
    currentDay = command - CMD_FIRST_DAY + 1;
    buildDayList();
  } else if (command >= CMD_FIRST_MONTH && command <= CMD_LAST_MONTH) {
    currentMonth = command - CMD_FIRST_MONTH + 1;
    buildDayList();
  } else if (command == CMD_PREVIOUS_DAY) {
    stepDayBack();
  } else if (command == CMD_NEXT_DAY) {
    stepDayForward();
  } else if (command == CMD_TODAY) {
    PfLocalTime now;
    pfGetLocalTime(&now);
    currentMonth = now.month;
    currentDay = now.day;
    buildDayList();
  } else if (command == CMD_OPEN_EVENT) {
    openEventPage(dialog);
  } else {
    return 0;
  }
  return 1;
}

PfResult dayDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  switch (msg) {
    case PFM_INITDIALOG:
      return startPage(dialog);
    case PFM_SIZE:
      layoutViewer(dialog);
      return 1;
    case PFM_COMMAND:
      /* OK, Back and About included: this page closes and greets in its own way. */
      if (pageCommand(dialog, wParam, lParam)) return 1;
      break;
  }
  return defPageProc(dialog, msg, wParam, lParam);
}
