/*
** The traditional-script almanac plug-in's page: up to fourteen table
** records from the requested date on, built as one HTML page in pageBuffer
** and handed to the viewer in a single set-text message.
*/
#include "almanac_viewer.h"
#include "frame.h"
#include "html_view.h"
#include "page_formats.h"
#include "trad_almanac_text.h"

const PluginIdentity& pluginIdentity = tradAlmanacIdentity;

static PfWnd viewerWindow = PfWnd::none;
/* Rewritten from its start for every page. */
static char16_t pageBuffer[tradPageBuffer];

void attachPlugin(void) {}

/* Creates the viewer and sets the whole page into it. 0 after the creation
** failure box, which leaves the page open and empty. */
static PfResult renderTradAlmanacPage(PfWnd dialog) {
  viewerWindow = openAlmanacViewer(dialog);
  if (viewerWindow == PfWnd::none) return 0;
  writeTradAlmanacPage(pageBuffer, tradPageBuffer, requestedDate.year, requestedDate.month,
                       requestedDate.day, creditLine);
  setHtmlText(viewerWindow, pageBuffer);
  return 1;
}

PfResult dayDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  switch (msg) {
    case PFM_INITDIALOG:
      initDialogShell(dialog);
      return renderTradAlmanacPage(dialog);
    case PFM_COMMAND:
      switch (pfLoWord(wParam)) {
        case PFID_OK:
        case tradAlmanacIdentity.backCommand:
          destroyHtmlViewer(&viewerWindow);
          break;
      }
      break;
  }
  return defPageProc(dialog, msg, wParam, lParam);
}
