/*
** The HTML viewer as the pages use it: a child window of class
** "DISPLAYCLASS" over the page's client area, filled by messages sent to it
** (replace the document, append a piece of source, end of source), and
** destroyed when the page closes.
*/
#pragma once

#include "frame.h"

/* Child, visible, clips its siblings. */
constexpr uint32_t HTML_VIEWER_STYLE = PFWS_CHILD | PFWS_VISIBLE | PFWS_CLIPSIBLINGS;
static_assert(HTML_VIEWER_STYLE == 0x54000000u);

/* Creates the viewer over the whole client area of the dialog (no text,
** child id 0, instance moduleHandle); PfWnd::none when it cannot be made.
** The class must have been registered with initHtmlViewer. */
PfWnd createHtmlViewer(PfWnd dialog);
/* Replaces the whole document by `html` (message 12). */
void setHtmlText(PfWnd viewer, const char16_t* html);
/* Appends a piece of source (message 1126); a tag may span pieces. */
void appendHtml(PfWnd viewer, const char16_t* html);
/* Says that the document is complete (message 1128). */
void endHtmlSource(PfWnd viewer);
/* Destroys the viewer, if there is one, and clears the kept handle. */
void destroyHtmlViewer(PfWnd* viewer);
