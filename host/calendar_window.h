/*
** The calendar's own window: the host's full-screen window between the task
** bar and the soft-key bar, which holds the keyboard focus when a page opens
** (a page is owned by the window that has the focus).
*/
#pragma once

#include "pf/types.h"

namespace lumeno {

/* Creates the window for the configured screen and gives it the focus. */
PfWnd createCalendarWindow();
/* Fits the window to the configured screen again (after a screen change). */
void placeCalendarWindow(PfWnd calendar);

}  // namespace lumeno
