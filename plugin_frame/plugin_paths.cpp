/*
** Files beside the library, and the screen factor of the page layouts.
*/
#include "frame.h"

void pluginFilePath(const char16_t* fileName, char16_t* buffer, int32_t size) {
  if (!buffer || size <= 0) return;
  buffer[0] = 0;
  pfGetModuleFileName(moduleHandle, buffer, size);
  int32_t i = static_cast<int32_t>(pfStrLen(buffer));
  while (i >= 0 && buffer[i] != u'\\') --i;
  buffer[i + 1] = 0; /* keeps the backslash; empty when there is none */
  /* A cut name would name another file (a save would then write it): a
  ** path that does not fit is no path at all. */
  size_t used = pfStrLen(buffer);
  size_t name = fileName ? pfStrLen(fileName) : 0;
  if (used + name + 1 > static_cast<size_t>(size)) {
    buffer[0] = 0;
    return;
  }
  if (fileName) pfStrCpyN(buffer + used, fileName, static_cast<size_t>(size) - used);
}

int32_t screenFactor(void) {
  PfWnd bar = pfFindWindow(u"HHTaskBar", nullptr);
  PfRect r;
  if (bar == PfWnd::none || !pfGetClientRect(bar, &r)) return 1;
  int32_t width = r.right - r.left, height = r.bottom - r.top;
  if (width == 480 || width == 640 || height == 480 || height == 640) return 2;
  return 1;
}
