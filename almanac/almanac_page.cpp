/*
** The almanac plug-in's page: the day table looked up by date and shown as
** an HTML page in the viewer that covers the page's client area.
*/
#include "almanac_day.h"
#include "almanac_viewer.h"
#include "date_keys.h"
#include "day_search.h"
#include "frame.h"
#include "html_view.h"
#include "page_formats.h"

const PluginIdentity& pluginIdentity = almanacIdentity;

static PfWnd viewerWindow = PfWnd::none;

void attachPlugin(void) {}

int32_t findAlmanacDay(int32_t year, int32_t month, int32_t day) {
  return findDayByKey(almanacDays, almanacDayCount, dateKey(year, month, day));
}

/* Creates the viewer and sends it the header, the day's record (or the
** no-data line) and the end of the document. 0 after the creation failure
** box, which leaves the page open and empty. */
static PfResult renderAlmanacPage(PfWnd dialog) {
  viewerWindow = openAlmanacViewer(dialog);
  if (viewerWindow == PfWnd::none) return 0;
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
      return renderAlmanacPage(dialog);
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
