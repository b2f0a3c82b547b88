/*
** Filling the pages' list and combo boxes, and placing controls for the
** pages that lay themselves out by screenFactor.
*/
#pragma once

#include "frame.h"

/* Adds the texts to a list box of the dialog, in order (PFLB_ADDSTRING). */
void fillListBox(PfWnd dialog, int32_t id, const char16_t* const* texts, int32_t count);
/* Adds the texts to a combo box of the dialog, in order (PFCB_ADDSTRING). */
void fillComboBox(PfWnd dialog, int32_t id, const char16_t* const* texts, int32_t count);
/* Adds one entry per number first ... last to a combo box, each formatted
** with `format` (for example u"%d月"); nothing when last < first. */
void fillComboNumbers(PfWnd dialog, int32_t id, const char16_t* format, int32_t first,
                      int32_t last);

/* Moves control `id` of the dialog to x, y with the given size, all
** multiplied by `factor`, and repaints it. A control the dialog does not
** have (yet) is skipped: size messages may come before a page has its
** controls. */
void placeItem(PfWnd dialog, int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
               int32_t factor);
