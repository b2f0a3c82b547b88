/*
** Opening the almanac pages' viewer.
*/
#include "almanac_viewer.h"

#include "html_view.h"

PfWnd openAlmanacViewer(PfWnd dialog) {
  initHtmlViewer(moduleHandle);
  PfWnd viewer = createHtmlViewer(dialog);
  if (viewer == PfWnd::none) pfMessageBox(dialog, u"HTML創建失敗！", u"錯誤", 0);
  return viewer;
}
