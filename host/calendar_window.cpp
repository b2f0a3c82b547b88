/*
** The calendar's own window (see calendar_window.h).
*/
#include "calendar_window.h"

#include "pf/host/device.h"
#include "pf/window.h"

namespace lumeno {

namespace {

/* The screen between the task bar and the soft-key bar. */
PfRect calendarArea() {
  // The top edge is the task bar's height, and the bottom edge is the screen height less the
  // soft-key bar's height.
  const pf::host::DeviceConfig& screen = pf::host::deviceConfig();
  return {0, pf::host::taskBarHeight(), screen.screenWidth,
          screen.screenHeight - pf::host::menuBarHeight()};
}

}  // namespace

PfWnd createCalendarWindow() {
  // The class is registered once per process; later calls reuse it.
  static bool registered = false;
  if (!registered) {
    PfWndClass calendarClass{u"LumenoCalendar", pfDefWindowProc, PfModule::none};
    pfRegisterClass(&calendarClass);
    registered = true;
  }
  PfRect r = calendarArea();
  // Width and height come from the rect's edges: a 240 by 320 screen with bars 24 and 26 high
  // gives a window 240 wide and 270 tall at y 24.
  PfWnd calendar = pfCreateWindow(0, u"LumenoCalendar", u"Lumeno", PFWS_POPUP | PFWS_VISIBLE,
                                  r.left, r.top, r.right - r.left, r.bottom - r.top, PfWnd::none,
                                  0, PfModule::none, nullptr);
  pfSetFocus(calendar);
  return calendar;
}

void placeCalendarWindow(PfWnd calendar) {
  PfRect r = calendarArea();
  // The final true repaints the window after the move.
  pfMoveWindow(calendar, r.left, r.top, r.right - r.left, r.bottom - r.top, true);
}

}  // namespace lumeno
