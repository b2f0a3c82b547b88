/*
** The HTML viewer helpers: the casts of the viewer's messages in one place.
*/
#include "html_view.h"

PfWnd createHtmlViewer(PfWnd dialog) {
  PfRect client;
  // The viewer takes the dialog's client size at its creation; an unknown dialog gives no viewer.
  if (!pfGetClientRect(dialog, &client)) return PfWnd::none;
  return pfCreateWindow(0, PF_HTML_VIEWER_CLASS, nullptr, HTML_VIEWER_STYLE, 0, 0,
                        client.right - client.left, client.bottom - client.top, dialog, 0,
                        moduleHandle, nullptr);
}

void setHtmlText(PfWnd viewer, const char16_t* html) {
  pfSendMessage(viewer, PFDTM_SETTEXT, 0, reinterpret_cast<PfLParam>(html));
}

void appendHtml(PfWnd viewer, const char16_t* html) {
  pfSendMessage(viewer, PFDTM_ADDTEXTW, 0, reinterpret_cast<PfLParam>(html));
}

void endHtmlSource(PfWnd viewer) { pfSendMessage(viewer, PFDTM_ENDOFSOURCE, 0, 0); }

void destroyHtmlViewer(PfWnd* viewer) {
  // A kept handle of none is left alone. Clearing it afterwards makes a second call do nothing.
  if (*viewer == PfWnd::none) return;
  pfDestroyWindow(*viewer);
  *viewer = PfWnd::none;
}
