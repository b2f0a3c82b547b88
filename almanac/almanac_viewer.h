/*
** The viewer of both almanac pages: registered anew at every page start
** (its result does not matter; a failure shows as the creation failure),
** then created over the page's client area.
*/
#pragma once

#include "frame.h"

/* The viewer window, or PfWnd::none after the failure box "HTML創建失敗！",
** which leaves the page open and empty (Back, OK and About still work). */
PfWnd openAlmanacViewer(PfWnd dialog);
