/*
** Geometry of the safe-period month chart, in client pixels of the page.
**
** The chart is laid out in drawing units: the client width and height
** divided by divisors chosen for the screen, so that a unit is 1 pixel on
** 240 x 320 screens and 2 on 480 x 640 ones, in either orientation. Every
** coordinate is a multiple of a unit. The layout (chart origin and size,
** legend position) is in units too.
**
** Rows of the grid count from 1: row 1 would be above the weekday header,
** which takes row 2, and the days take rows 3 to 8 at most. Columns 1 to 7
** are Sunday to Saturday. The vertical step from row to row is 15 uy + 7 ux
** less the 7 ux the top moves: cells overlap on purpose, and the centres of
** rows 1 to 8 lie 11, 25.5, 40 ... 112.5 pixels below the chart's top edge
** with units 1 and 1.
*/
#pragma once

#include <cstdint>

#include "pf/types.h"

struct ChartLayout {
  int32_t chartOrigin; /* left and top of the chart frame */
  int32_t chartSize;   /* its width and height */
  int32_t legendLeft;
  int32_t legendTop;
};

struct ChartDivisors {
  int32_t x, y;
};

struct ChartUnits {
  int32_t x, y;
};

/* The layout the library starts with (a Pocket PC page), and the one a
** screen that is not a Pocket PC gets. */
constexpr ChartLayout pocketPCChartLayout = {25, 125, 160, 65};
constexpr ChartLayout otherChartLayout = {5, 125, 140, 20};

/* The divisors for a screen: 150 and 170 when it is not a Pocket PC (and
** the layout becomes otherChartLayout); on a Pocket PC, for a desktop of
** 480 or 640 pixels in either direction 238 and 166 (landscape) or 266,
** else 166 and 138 (landscape) or 138 and 166. A Pocket PC keeps the layout
** it has. */
ChartDivisors chooseChartDivisors(bool pocketPC, int32_t desktopWidth, int32_t desktopHeight,
                                  ChartLayout* layout);

/* Client width / divisor x and client height / divisor y. */
ChartUnits chartUnits(const PfRect& client, ChartDivisors divisors);

/* The chart frame, moved up by the vertical scroll position (in units). */
PfRect chartFrame(const ChartLayout& layout, ChartUnits units, int32_t scroll);
/* The gray strip at the frame's top that holds the month title. */
PfRect titleStrip(const PfRect& frame, ChartUnits units);
/* Legend swatch i (0 menstrual, 1 safe, 2 danger). */
PfRect legendSwatch(const ChartLayout& layout, ChartUnits units, int32_t scroll, int32_t i);
/* The rectangle whose centre a cell's text is centred on. */
PfRect dayCellRect(int32_t row, int32_t column, const PfRect& frame, ChartUnits units);
