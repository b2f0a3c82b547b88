/*
** The event page: the full text of the selected row's event, read from the
** data file by the offset and length of its index entry, converted from
** GBK and shown in the edit control or as a small HTML document. When the
** text cannot be had the page says why: a download hint when the data file
** is missing or does not match the index, a notice when memory runs out.
**
** The body goes into the HTML document as it stands (it may carry markup
** of its own), inside a preformatted block whose CR LF line ends are the
** page's line breaks.
*/
#include "html_view.h"
#include "pastday_page.h"
#include "read/record_text.h"

static const char16_t downloadHint[] =
    u"\r\n\r\n========================\r\n请下载详细数据pastday.dat\r\n"
    u"https://lumeno.example/day-pages/pastday.dat\r\n========================";
static const char16_t badDataNotice[] =
    u"\r\n\r\n========================\r\npastDay.dat数据错误！！！\r\n========================";
static const char16_t loadingNotice[] = u"正在加载，请稍等……";

/* The page title buffer holds a whole row and either notice after it. */
constexpr int32_t NOTICE_UNITS = sizeof downloadHint > sizeof badDataNotice
                                     ? sizeof downloadHint / sizeof(char16_t)
                                     : sizeof badDataNotice / sizeof(char16_t);
constexpr int32_t PAGE_TITLE_UNITS = ROW_UNITS + NOTICE_UNITS;

/* The selected row's text, or the empty text without a selection. */
static int32_t selectedRow(char16_t* pageTitle) {
  pageTitle[0] = 0;
  int32_t row = static_cast<int32_t>(pfSendMessage(dayListBox, PFLB_GETCURSEL, 0, 0));
  if (row < 0) return -1;
  PfResult length = pfSendMessage(dayListBox, PFLB_GETTEXTLEN, static_cast<PfWParam>(row), 0);
  if (length >= 0 && length < ROW_UNITS)
    pfSendMessage(dayListBox, PFLB_GETTEXT, static_cast<PfWParam>(row),
                  reinterpret_cast<PfLParam>(pageTitle));
  return row;
}

/* Converts `units` units of GBK body (its terminator included) to `out`. */
static void convertBody(const char* body, char16_t* out, int32_t units) {
  if (pfMultiByteToWide(PF_CP_GBK, body, -1, out, units) == 0) out[0] = 0;
}

/* Reads the entry's record and makes the page text. Returns a page buffer
** (free it with pfFree), or null when the page title buffer holds the
** page: the title alone, or followed by a notice. */
static char16_t* eventPageText(const IndexEntry* entry, char16_t* pageTitle) {
  RecordText text;
  if (!readRecordText(dataFilePath, entry, &text)) {
    pfStrCat(pageTitle, downloadHint);
    return nullptr;
  }
  char16_t* page = nullptr;
  int32_t bodyLength = 0;
  const char* body = recordBody(text.bytes, text.length, &bodyLength);
  int32_t measured = body ? pfMultiByteToWide(PF_CP_GBK, body, -1, nullptr, 0) : 0;
  if (measured > 0) {
    size_t titleLength = pfStrLen(pageTitle);
    size_t units = titleLength + static_cast<size_t>(measured) + 3;
    page = static_cast<char16_t*>(pfAlloc(units * sizeof(char16_t)));
    if (!page) {
      pfStrCat(pageTitle, badDataNotice);
    } else if (htmlView) {
      convertBody(body, page, measured);
    } else {
      pfStrCpy(page, pageTitle);
      pfStrCat(page, u"\r\n");
      convertBody(body, page + titleLength + 2, measured);
    }
  }
  freeRecordText(&text);
  return page;
}

void showEventPage(PfWnd dialog) {
  char16_t pageTitle[PAGE_TITLE_UNITS];
  int32_t row = selectedRow(pageTitle);
  pfShowWindow(dayListBox, PFSW_HIDE);
  PfRect client = {0, 0, 0, 0};
  pfGetClientRect(dialog, &client);
  int32_t width = client.right - client.left, height = client.bottom - client.top;

  if (htmlView) {
    if (htmlViewerWindow != PfWnd::none)
      pfMoveWindow(htmlViewerWindow, 0, 0, width, height, true);
    else if ((htmlViewerWindow = createHtmlViewer(dialog)) != PfWnd::none)
      pfSetFocus(htmlViewerWindow); /* keys must not reach the hidden list */
    if (htmlViewerWindow == PfWnd::none) {
      pfMessageBox(dialog, u"HTML Control Failed", u"ERROR", PFMB_ICONERROR);
      return;
    }
    setHtmlText(htmlViewerWindow, u"");
    appendHtml(htmlViewerWindow, u"<center><b><font color=blue>");
    appendHtml(htmlViewerWindow, pageTitle);
    appendHtml(htmlViewerWindow, u"</font></b></center><hr>");
  } else {
    pfMoveWindow(eventText, 0, 0, width, height, true);
    pfSetWindowText(eventText, loadingNotice);
  }

  char16_t* pageBuffer = nullptr;
  if (const IndexEntry* entry = dayRowEntry(row)) {
    char16_t notice[64];
    pfFormat(notice, 64, u"%s(%d字节)", loadingNotice, entry->recordLength);
    pfSetWindowText(eventText, notice);
    pageBuffer = eventPageText(entry, pageTitle);
  } else {
    pfStrCat(pageTitle, downloadHint);
  }
  const char16_t* pageText = pageBuffer ? pageBuffer : pageTitle;

  if (htmlView) {
    appendHtml(htmlViewerWindow, u"<pre>");
    appendHtml(htmlViewerWindow, pageText);
    appendHtml(htmlViewerWindow, u"</pre><hr><center><font color=green><b>");
    appendHtml(htmlViewerWindow, creditLine);
    appendHtml(htmlViewerWindow, u"</b></font></center>");
    endHtmlSource(htmlViewerWindow);
  } else {
    pfSetWindowText(eventText, pageText);
  }
  pfFree(pageBuffer);
}
