/*
** A test-only day page with one of each standard control and a painted
** swatch, so that the emulator's controls are driven in a browser: every
** notification the page receives is echoed into the static text 1007 as
** "list=L month=M year=Y edit=E", and the button fills the progress bar
** and starts (a second press stops) a half-second timer whose ticks are
** counted in the static text 1008 as "ticks=N".
*/
#include "frame.h"
#include "page_controls.h"
#include "page_resources.h"

// The menu bar id 105 here must match menuBar105, which the shell resources below are given.
static constexpr PluginIdentity controlsIdentity = {
    .displayName = u"控件页面",
    .version = 65536,
    .pageTitle = u"控件页面",
    .page = tahomaPage(139, 137),
    .menuBarId = 105,
    .leftKey = standardBackKey,
    .rightKey = standardAboutKey,
    .backCommand = 40002,
    .aboutCommand = 40003,
    .aboutTitle = u"关于",
    .aboutStyle = 0,
    .datePartsKept = KEEP_YEAR | KEEP_MONTH | KEEP_DAY,
    .platformTypeBuffer = 64,
};

const PluginIdentity& pluginIdentity = controlsIdentity;

void attachPlugin(void) {}

// Builds the line shown in 1007: the list and month selections are indices from the controls,
// while year and edit are the texts of 1003 and 1004. Each buffer size passed matches its array.
static void echoState(PfWnd dialog) {
  char16_t year[16], edit[32], line[128];
  pfGetDlgItemText(dialog, 1003, year, 16);
  pfGetDlgItemText(dialog, 1004, edit, 32);
  pfFormat(line, 128, u"list=%d month=%d year=%s edit=%s",
           static_cast<int32_t>(pfSendDlgItemMessage(dialog, 1001, PFLB_GETCURSEL, 0, 0)),
           static_cast<int32_t>(pfSendDlgItemMessage(dialog, 1002, PFCB_GETCURSEL, 0, 0)), year,
           edit);
  pfSetDlgItemText(dialog, 1007, line);
}

// Shared by the button and the timer ticks; initControls resets both whenever the dialog is
// created.
static int32_t tickCount = 0;
static bool ticking = false;

static void showTicks(PfWnd dialog) {
  char16_t line[32];
  pfFormat(line, 32, u"ticks=%d", tickCount);
  pfSetDlgItemText(dialog, 1008, line);
}

static void initControls(PfWnd dialog) {
  static const char16_t* const rows[] = {u"甲", u"乙", u"丙"};
  static const char16_t* const years[] = {u"2006", u"2007"};
  fillListBox(dialog, 1001, rows, 3);
  fillComboNumbers(dialog, 1002, u"%d月", 1, 3);
  fillComboBox(dialog, 1003, years, 2);
  // Selecting the first month makes the first echo report month=0.
  pfSendDlgItemMessage(dialog, 1002, PFCB_SETCURSEL, 0, 0);
  // 1003 is an editable drop-down, so its text is set directly and the first echo reports
  // year=2007.
  pfSetDlgItemText(dialog, 1003, u"2007");
  // Echoes once so 1007 shows the starting state before any notification arrives.
  echoState(dialog);
  // The timer is not killed here, so this reset assumes a new dialog with no timer running.
  tickCount = 0;
  ticking = false;
  showTicks(dialog);
}

static void paintSwatch(PfWnd dialog) {
  PfPaintInfo info;
  PfDC dc = pfBeginPaint(dialog, &info);
  PfGdi brush = pfCreateSolidBrush(pfRgb(194, 9, 230));
  PfGdi old = pfSelectObject(dc, brush);
  pfRectangle(dc, 200, 230, 230, 242);
  // The previous object is selected back before the brush is deleted, so the DC never holds a
  // deleted brush.
  pfSelectObject(dc, old);
  pfDeleteObject(brush);
  pfEndPaint(dialog, &info);
}

// Handled messages return without the default procedure; unknown command ids break out of the
// inner switch and reach defPageProc, like every other message.
PfResult dayDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  switch (msg) {
    case PFM_INITDIALOG:
      initDialogShell(dialog);
      initControls(dialog);
      return 1;
    case PFM_COMMAND:
      switch (pfLoWord(wParam)) {
        case 1001:
        case 1002:
        case 1003:
        case 1004:
          echoState(dialog);
          return 0;
        case 1005:
          // Each press sets the bar to 75 rather than adding to it, so repeated presses leave it
          // at 75.
          pfSendDlgItemMessage(dialog, 1006, PFPBM_SETPOS, 75, 0);
          echoState(dialog);
          // The first press starts timer 1 at 500 ms and the second kills that same id; the tick
          // count is kept, not reset.
          ticking = !ticking;
          if (ticking)
            pfSetTimer(dialog, 1, 500);
          else
            pfKillTimer(dialog, 1);
          return 0;
      }
      break;
    case PFM_TIMER:
      ++tickCount;
      showTicks(dialog);
      return 1;
    case PFM_PAINT:
      paintSwatch(dialog);
      return 1;
  }
  return defPageProc(dialog, msg, wParam, lParam);
}

// Style shared by every item; each item adds its own tab stop, border or control style.
static const uint32_t kChild = PFWS_CHILD | PFWS_VISIBLE;
// The ids must match those that dayDialogProc switches on and that echoState and showTicks read or
// write.
static const PfDialogItem controls[] = {
    {PF_CLASS_LISTBOX, u"", 1001, kChild | PFWS_TABSTOP | PFWS_BORDER | PFLBS_NOTIFY, 2, 2, 60, 40},
    {PF_CLASS_COMBOBOX, u"", 1002, kChild | PFWS_TABSTOP | PFCBS_DROPDOWNLIST, 70, 2, 40, 60},
    {PF_CLASS_COMBOBOX, u"", 1003, kChild | PFWS_TABSTOP | PFCBS_DROPDOWN, 70, 20, 40, 60},
    {PF_CLASS_EDIT, u"", 1004, kChild | PFWS_TABSTOP | PFWS_BORDER, 2, 50, 60, 12},
    {PF_CLASS_BUTTON, u"显示", 1005, kChild | PFWS_TABSTOP, 70, 50, 30, 12},
    {PF_CLASS_PROGRESS, u"", 1006, kChild | PFWS_BORDER, 2, 70, 100, 8},
    {PF_CLASS_STATIC, u"", 1007, kChild, 2, 85, 130, 10},
    {PF_CLASS_STATIC, u"", 1008, kChild, 2, 97, 130, 10},
};

// The count 8 must equal the number of entries in controls.
static const PfDialogTemplate controlsPage = pageTemplate(controlsIdentity, controls, 8);

static const PfResource controlsResources[] = {
    PAGE_DIALOG_RESOURCE(101, controlsPage),
    PAGE_SHELL_RESOURCES(controlsIdentity, menuBar105),
};

PAGE_RESOURCE_TABLE(controlsResources);
