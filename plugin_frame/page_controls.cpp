/*
** List and combo box filling and control placement for the pages.
*/
#include "page_controls.h"

// Each of the first `count` entries of `texts` is sent in index order, so the box shows them in
// array order unless the box itself sorts; a count of 0 or less adds nothing.
void fillListBox(PfWnd dialog, int32_t id, const char16_t* const* texts, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    pfSendDlgItemMessage(dialog, id, PFLB_ADDSTRING, 0, reinterpret_cast<PfLParam>(texts[i]));
}

void fillComboBox(PfWnd dialog, int32_t id, const char16_t* const* texts, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    pfSendDlgItemMessage(dialog, id, PFCB_ADDSTRING, 0, reinterpret_cast<PfLParam>(texts[i]));
}

void fillComboNumbers(PfWnd dialog, int32_t id, const char16_t* format, int32_t first,
                      int32_t last) {
  char16_t text[32];
  // The counter is 64-bit so that `n <= last` can fail: with last at INT32_MAX a 32-bit counter
  // would overflow instead of ending. First 1 and last 12 give 12 entries.
  for (int64_t n = first; n <= last; ++n) {
    pfFormat(text, 32, format, static_cast<int32_t>(n));
    pfSendDlgItemMessage(dialog, id, PFCB_ADDSTRING, 0, reinterpret_cast<PfLParam>(text));
  }
}

void placeItem(PfWnd dialog, int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
               int32_t factor) {
  PfWnd control = pfGetDlgItem(dialog, id);
  if (control == PfWnd::none) return;
  // Every value is scaled, so x 5 and width 60 with factor 2 move the control to 10 and size it
  // 120.
  pfMoveWindow(control, x * factor, y * factor, width * factor, height * factor, true);
}
