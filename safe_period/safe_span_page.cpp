/*
** The safe-period page: the start date of the last menstruation in three
** lists, the shortest and longest cycle in two fields, 开始计算, and a month
** chart painted at every paint in which each day number is coloured as a
** menstrual, safe or danger day. ">" and "<" step the chart between the
** start month and the next; the lists show any other month.
**
** Module state kept from visit to visit: the last stored input
** (cycleSettings, accepted or not), the last accepted one (acceptedCycle,
** the only values the chart classifies with, so a rejected input never
** reaches classifyDay), whether one was ever accepted, and the chart's
** layout and divisors. requestedDate's year and month are the month shown.
*/
#include "chart_geometry.h"
#include "cycle_model.h"
#include "page_controls.h"
#include "safe_span_page.h"

const PluginIdentity& pluginIdentity = safeSpanIdentity;

static CycleSettings cycleSettings = {{-1, -1, -1}, 28, 28};
static CycleSettings acceptedCycle = cycleSettings;
static bool cycleComputed = false;

static ChartLayout chartLayout = pocketPCChartLayout;
static ChartDivisors chartDivisors = {138, 166};

void attachPlugin(void) {}

static constexpr PfColor kMenstrualColor = pfRgb(194, 9, 230);
static constexpr PfColor kSafeColor = pfRgb(34, 194, 34);
static constexpr PfColor kDangerColor = pfRgb(255, 48, 48);
static constexpr PfColor kUnclassifiedColor = pfRgb(105, 105, 105);
static constexpr PfColor kWeekdayColor = pfRgb(100, 100, 255);
static constexpr PfColor kTitleColor = pfRgb(255, 255, 255);

static constexpr uint32_t kCentredLine = PFDT_CENTER | PFDT_VCENTER | PFDT_SINGLELINE;

/* ---- the date lists ---- */

int32_t yearFieldValue(PfWnd dialog) {
  char16_t text[16];
  text[0] = 0;
  pfGetDlgItemText(dialog, IDC_YEAR, text, 16);
  return pfStrToInt(text);
}

int32_t comboSelection(PfWnd dialog, int32_t id) {
  return static_cast<int32_t>(pfSendDlgItemMessage(dialog, id, PFCB_GETCURSEL, 0, 0));
}

void selectNumberedEntry(PfWnd dialog, int32_t id, int32_t number) {
  /* A negative position (number 0 or below) selects nothing. */
  auto position = static_cast<intptr_t>(int64_t{number} - 1);
  pfSendDlgItemMessage(dialog, id, PFCB_SETCURSEL, static_cast<PfWParam>(position), 0);
}

void fillDayList(PfWnd dialog, int32_t year, int32_t month, int32_t day) {
  pfSendDlgItemMessage(dialog, IDC_DAY, PFCB_RESETCONTENT, 0, 0);
  fillComboNumbers(dialog, IDC_DAY, u"%d日", 1, monthLength(year, month));
  selectNumberedEntry(dialog, IDC_DAY, day);
}

/* The year list runs from ten years before the date to eleven after, as far
** as 32 bits reach; the field shows the year itself, with no entry chosen. */
static void initDateLists(PfWnd dialog) {
  int32_t year = requestedDate.year;
  int32_t first = year < INT32_MIN + 10 ? INT32_MIN : year - 10;
  int32_t last = year > INT32_MAX - 11 ? INT32_MAX : year + 11;
  fillComboNumbers(dialog, IDC_YEAR, u"%d", first, last);
  char16_t text[16];
  pfFormat(text, 16, u"%d", year);
  pfSetDlgItemText(dialog, IDC_YEAR, text);
  fillComboNumbers(dialog, IDC_MONTH, u"%d月", 1, 12);
  selectNumberedEntry(dialog, IDC_MONTH, requestedDate.month);
  fillDayList(dialog, year, requestedDate.month, requestedDate.day);
  pfSetDlgItemInt(dialog, IDC_SHORTEST, 28, false);
  pfSetDlgItemInt(dialog, IDC_LONGEST, 28, false);
}

/* ---- commands ---- */

static void enableArrows(PfWnd dialog, bool next, bool previous) {
  pfEnableWindow(pfGetDlgItem(dialog, IDC_NEXT_MONTH), next);
  pfEnableWindow(pfGetDlgItem(dialog, IDC_PREVIOUS_MONTH), previous);
}

/* 开始计算: the chart moves to the entered month whatever the verdict; only
** an accepted input becomes the chart's cycle. */
static void computeCycle(PfWnd dialog) {
  enableArrows(dialog, false, false);
  bool shortestParsed = false, longestParsed = false;
  cycleSettings.start.year = yearFieldValue(dialog);
  cycleSettings.start.month = comboSelection(dialog, IDC_MONTH) + 1;
  cycleSettings.start.day = comboSelection(dialog, IDC_DAY) + 1;
  cycleSettings.shortestCycle =
      static_cast<int32_t>(pfGetDlgItemInt(dialog, IDC_SHORTEST, &shortestParsed, false));
  cycleSettings.longestCycle =
      static_cast<int32_t>(pfGetDlgItemInt(dialog, IDC_LONGEST, &longestParsed, false));
  requestedDate.year = cycleSettings.start.year;
  requestedDate.month = cycleSettings.start.month;
  if (validateCycleInput(shortestParsed, cycleSettings.shortestCycle, longestParsed,
                         cycleSettings.longestCycle, &cycleSettings.start)) {
    acceptedCycle = cycleSettings;
    cycleComputed = true;
    enableArrows(dialog, true, false);
  } else {
    pfMessageBox(dialog, u"Invalid cycle value.", nullptr, PFMB_OK);
  }
}

/* A year or month chosen in the lists becomes the chart's month; the day
** list restarts at day 1. */
static void showChosenMonth(PfWnd dialog, int32_t list) {
  int32_t position = comboSelection(dialog, list);
  if (position < 0) return;
  if (list == IDC_YEAR) {
    char16_t text[16];
    if (pfSendDlgItemMessage(dialog, IDC_YEAR, PFCB_GETLBTEXTLEN, static_cast<PfWParam>(position),
                             0) >= 16)
      return;
    pfSendDlgItemMessage(dialog, IDC_YEAR, PFCB_GETLBTEXT, static_cast<PfWParam>(position),
                         reinterpret_cast<PfLParam>(text));
    requestedDate.year = pfStrToInt(text);
  } else {
    requestedDate.month = position + 1;
  }
  fillDayList(dialog, requestedDate.year, requestedDate.month, 1);
}

/* ">" and "<". The chart stops at the ends of the 32-bit years rather than
** wrap round to the other end. */
static void showNextMonth(PfWnd dialog) {
  if (requestedDate.month < 12) {
    ++requestedDate.month;
  } else if (requestedDate.year < INT32_MAX) {
    requestedDate.month = 1;
    ++requestedDate.year;
  } else {
    return;
  }
  enableArrows(dialog, false, true);
}

static void showPreviousMonth(PfWnd dialog) {
  if (requestedDate.month > 1) {
    --requestedDate.month;
  } else if (requestedDate.year > INT32_MIN) {
    requestedDate.month = 12;
    --requestedDate.year;
  } else {
    return;
  }
  enableArrows(dialog, true, false);
}

/* The sub-dialogs run modally from the library's templates, owned by the
** window with the keyboard focus; the page repaints when they return. */
static void runSubDialog(uint32_t templateId, PfDlgProc proc) {
  const PfResource* found = pfFindResource(moduleHandle, templateId, PFRT_DIALOG);
  const auto* tpl = static_cast<const PfDialogTemplate*>(pfLoadResource(moduleHandle, found));
  pfDialogBoxIndirect(moduleHandle, tpl, pfGetFocus(), proc, 0);
}

PfResult defSubDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam) {
  if (msg != PFM_COMMAND) return 0;
  uint16_t id = pfLoWord(wParam);
  if (id != PFID_OK && id != IDM_SUB_DIALOG_BACK) return 0;
  pfEndDialog(dialog, id);
  return 1;
}

static void runPageCommand(PfWnd dialog, uint16_t id, uint16_t code) {
  switch (id) {
    case IDC_COMPUTE:
      computeCycle(dialog);
      break;
    case IDC_YEAR:
    case IDC_MONTH:
      /* Typing in the year field or browsing a list only repaints. */
      if (code == PFCBN_SELCHANGE) showChosenMonth(dialog, id);
      break;
    case IDC_NEXT_MONTH:
      showNextMonth(dialog);
      break;
    case IDC_PREVIOUS_MONTH:
      showPreviousMonth(dialog);
      break;
    case IDC_READ_LAST:
      readLastRecord(dialog);
      break;
    case IDC_REMEMBER:
      rememberEnteredDate(dialog);
      break;
    case IDM_RECORD_LIST:
      runSubDialog(IDD_RECORD_LIST, recordListDialogProc);
      break;
    case IDM_EXPLANATION:
      runSubDialog(IDD_EXPLANATION, explanationDialogProc);
      break;
    case IDM_ABOUT:
      showAboutBox(dialog);
      break;
  }
}

/* ---- the chart ---- */

static void chooseChartLayout(void) {
  PfRect desktop = {0, 0, 0, 0};
  bool pocketPC = isPocketPC();
  if (pocketPC) pfGetWindowRect(pfGetDesktopWindow(), &desktop);
  chartDivisors = chooseChartDivisors(pocketPC, desktop.right - desktop.left,
                                      desktop.bottom - desktop.top, &chartLayout);
}

static PfColor classColor(DayClass dayClass) {
  switch (dayClass) {
    case Menstrual:
      return kMenstrualColor;
    case Safe:
      return kSafeColor;
    case Danger:
      return kDangerColor;
    default:
      return kUnclassifiedColor;
  }
}

static void drawDayCell(PfDC dc, int32_t row, int32_t column, const char16_t* text,
                        const PfRect& frame, ChartUnits units, PfColor colour) {
  PfRect cell = dayCellRect(row, column, frame, units);
  pfSetTextColor(dc, colour);
  pfDrawText(dc, text, -1, &cell, kCentredLine);
}

static void drawLegend(PfDC dc, ChartUnits units, int32_t scroll) {
  static const PfColor swatches[3] = {kMenstrualColor, kSafeColor, kDangerColor};
  for (int32_t i = 0; i < 3; ++i) {
    PfRect r = legendSwatch(chartLayout, units, scroll, i);
    PfGdi brush = pfCreateSolidBrush(swatches[i]);
    PfGdi previous = pfSelectObject(dc, brush);
    pfRectangle(dc, r.left, r.top, r.right, r.bottom);
    pfSelectObject(dc, previous);
    pfDeleteObject(brush);
  }
}

/* Days from row 3 on, a new row after each Saturday; coloured by class once
** a cycle was accepted, gray before. */
static void drawMonthDays(PfDC dc, const PfRect& frame, ChartUnits units) {
  int32_t year = requestedDate.year, month = requestedDate.month;
  int32_t row = 3;
  DayClass dayClass = Unclassified;
  for (int32_t d = 1; d <= monthLength(year, month); ++d) {
    int32_t weekday = weekdayOf(year, month, d);
    if (cycleComputed)
      dayClass = classifyDay({year, month, d}, acceptedCycle.start, acceptedCycle.shortestCycle,
                             acceptedCycle.longestCycle);
    char16_t text[4];
    pfFormat(text, 4, u"%d", d);
    drawDayCell(dc, row, weekday + 1, text, frame, units, classColor(dayClass));
    if (weekday == 6) ++row;
  }
}

static void paintCycleChart(PfWnd dialog) {
  static const char16_t* const weekdays[7] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
  PfScrollInfo scrollInfo = {};
  int32_t scroll = pfGetScrollInfo(dialog, &scrollInfo) ? scrollInfo.trackPos : 0;
  chooseChartLayout();
  PfRect client = {0, 0, 0, 0};
  pfGetClientRect(dialog, &client);
  pfInvalidateRect(dialog, nullptr, true);
  PfPaintInfo paint;
  PfDC dc = pfBeginPaint(dialog, &paint);
  pfSetBkMode(dc, PF_TRANSPARENT);

  ChartUnits units = chartUnits(client, chartDivisors);
  PfRect frame = chartFrame(chartLayout, units, scroll);
  pfRectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
  PfRect strip = titleStrip(frame, units);
  pfFillRect(dc, &strip, pfGetStockObject(PF_GRAY_BRUSH));
  drawLegend(dc, units, scroll);

  char16_t title[32];
  pfFormat(title, 32, u"%d-%d", requestedDate.year, requestedDate.month);
  pfSetTextColor(dc, kTitleColor);
  pfDrawText(dc, title, -1, &strip, kCentredLine);
  for (int32_t column = 1; column <= 7; ++column)
    drawDayCell(dc, 2, column, weekdays[column - 1], frame, units, kWeekdayColor);
  drawMonthDays(dc, frame, units);
  pfEndPaint(dialog, &paint);
}

/* ---- the page's procedure ---- */

PfResult dayDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  switch (msg) {
    case PFM_INITDIALOG:
      /* The page is always full screen with the done button; the platform
      ** test serves only the chart's layout. */
      initPageShell(dialog, PAGE_FLAGS_POCKETPC, safeSpanIdentity.menuBarId);
      initDateLists(dialog);
      return 1;
    case PFM_PAINT:
      paintCycleChart(dialog);
      return 0;
    case PFM_COMMAND: {
      uint16_t id = pfLoWord(wParam);
      if (id == PFID_OK || id == safeSpanIdentity.backCommand) break;
      runPageCommand(dialog, id, pfHiWord(wParam));
      pfInvalidateRect(dialog, nullptr, false);
      pfUpdateWindow(dialog);
      return 0;
    }
  }
  return defPageProc(dialog, msg, wParam, lParam);
}
