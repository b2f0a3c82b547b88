/*
** The almanac plug-in's page: the day table looked up by date and shown as
** an HTML page in the viewer that covers the page's client area.
*/
#include "almanac_day.h"
#include "frame.h"
#include "html_view.h"
#include "page_formats.h"

const PluginIdentity& pluginIdentity = almanacIdentity;

static PfWnd viewerWindow = PfWnd::none;

void attachPlugin(void) {}

/* dateKey of a host date, computed as (year * 100 + month) * 100 + day in
** wrapping 32-bit arithmetic, so that any three integers give some key. */
static int32_t almanacKey(int32_t year, int32_t month, int32_t day) {
  uint32_t key = (static_cast<uint32_t>(year) * 100u + static_cast<uint32_t>(month)) * 100u +
                 static_cast<uint32_t>(day);
  return static_cast<int32_t>(key);
}

int32_t findAlmanacDay(int32_t year, int32_t month, int32_t day) {
  int32_t wanted = almanacKey(year, month, day);
  int32_t lo = 0, hi = almanacDayCount - 1;
  while (lo <= hi) {
    int32_t mid = (lo + hi) / 2;
    if (almanacDays[mid].key > wanted)
      hi = mid - 1;
    else if (almanacDays[mid].key == wanted)
      return mid;
    else
      lo = mid + 1;
  }
  return -1;
}

/* Creates the viewer and sends it the header, the day's record (or the
** no-data line) and the end of the document. 0 after the creation failure
** box, which leaves the page open and empty. */
static PfResult showAlmanacPage(PfWnd dialog) {
  initHtmlViewer(moduleHandle);
  viewerWindow = createHtmlViewer(dialog);
  if (viewerWindow == PfWnd::none) {
    pfMessageBox(dialog, u"HTML創建失敗！", u"錯誤", 0);
    return 0;
  }
  setHtmlText(viewerWindow, u"");
  appendHtml(viewerWindow, almanacPageHeader);
  int32_t index = findAlmanacDay(requestedDate.year, requestedDate.month, requestedDate.day);
  if (index < 0 || index > almanacDayCount - 1) {
    appendHtml(viewerWindow, u"没有相应资料 ！");
  } else {
    const AlmanacDay* d = &almanacDays[index];
    char16_t record[almanacRecordBuffer];
    pfFormat(record, almanacRecordBuffer, almanacRecordFormat, d->key / 10000,
             (d->key % 10000) / 100, d->key % 100, d->suitable, d->avoid, d->luckySpirits,
             d->unluckySpirits, d->fetusGod, d->fiveElements, d->clash, d->pengzuTaboos);
    appendHtml(viewerWindow, record);
  }
  appendHtml(viewerWindow, u"</center>");
  endHtmlSource(viewerWindow);
  return 1;
}

PfResult dayDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  switch (msg) {
    case PFM_INITDIALOG:
      initDialogShell(dialog);
      return showAlmanacPage(dialog);
    case PFM_COMMAND:
      switch (pfLoWord(wParam)) {
        case PFID_OK:
        case almanacIdentity.backCommand:
          destroyHtmlViewer(&viewerWindow);
          break;
      }
      break;
  }
  return defPageProc(dialog, msg, wParam, lParam);
}
