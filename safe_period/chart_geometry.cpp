/*
** Geometry of the month chart: divisors, units and the rectangles of the
** frame, the title strip, the legend swatches and the day cells.
*/
#include "chart_geometry.h"

namespace {

bool isHighResolution(int32_t width, int32_t height) {
  return width == 480 || width == 640 || height == 480 || height == 640;
}

}  // namespace

// `layout` is written only when the screen is not a Pocket PC, so it must point somewhere valid in
// that case.
ChartDivisors chooseChartDivisors(bool pocketPC, int32_t desktopWidth, int32_t desktopHeight,
                                  ChartLayout* layout) {
  if (!pocketPC) {
    *layout = otherChartLayout;
    return {150, 170};
  }
  bool landscape = desktopWidth > desktopHeight;
  // A portrait 480 x 640 desktop gets 238 and 266, so a 480-pixel-wide client gives a unit of 2.
  if (isHighResolution(desktopWidth, desktopHeight)) return {238, landscape ? 166 : 266};
  return landscape ? ChartDivisors{166, 138} : ChartDivisors{138, 166};
}

ChartUnits chartUnits(const PfRect& client, ChartDivisors divisors) {
  // Only right and bottom are used, so the client rectangle must start at 0, 0. Integer division
  // truncates: a width of 240 with divisor 138 gives a unit of 1.
  return {client.right / divisors.x, client.bottom / divisors.y};
}

PfRect chartFrame(const ChartLayout& layout, ChartUnits units, int32_t scroll) {
  int32_t left = units.x * layout.chartOrigin;
  // The scroll is subtracted in units before scaling, so one scroll step moves the frame by one
  // vertical unit.
  int32_t top = units.y * (layout.chartOrigin - scroll);
  return {left, top, left + units.x * layout.chartSize, top + units.y * layout.chartSize};
}

PfRect titleStrip(const PfRect& frame, ChartUnits units) {
  return {frame.left, frame.top, frame.right, frame.top + 15 * units.y};
}

PfRect legendSwatch(const ChartLayout& layout, ChartUnits units, int32_t scroll, int32_t i) {
  int32_t left = units.x * layout.legendLeft;
  int32_t top = units.y * (layout.legendTop - scroll) + i * 18 * units.y;
  return {left, top, left + 30 * units.x, top + 12 * units.y};
}

PfRect dayCellRect(int32_t row, int32_t column, const PfRect& frame, ChartUnits units) {
  // With units 1 and 1 a cell is 17 wide, so seven cells take 119 and a 125-wide frame leaves a
  // margin of 3 on each side.
  int32_t cell = 8 * units.x + 9 * units.y;
  int32_t margin = (frame.right - frame.left - 7 * cell) / 2;
  // The top grows 7 ux per row and the bottom 22 per row with units 1. Row 3 spans 14 to 66,
  // centre 40, and row 1 spans 0 to 22, centre 11.
  return {frame.left + margin + (column - 1) * cell, frame.top + (row - 1) * 7 * units.x,
          frame.left + margin + column * cell, frame.top + row * (15 * units.y + 7 * units.x)};
}
