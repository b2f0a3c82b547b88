/*
** Crash-safe saves of the pages' files. The new content goes to a
** temporary file beside the target (target + PF_SAVE_SUFFIX), which
** replaces the target in one step only when every write went through; a
** failed or interrupted save leaves the old file whole.
**
**   PfFile* f = beginSave(path, false);
**   if (f) saved = endSave(f, path, pfFileWrite(&record, 12, 1, f) == 1);
*/
#pragma once

#include "frame.h"

/* Opens the temporary file of a save of `target` for writing; with
** `ownerOnly` it is readable and writable by its owner only (personal
** data). Null when it cannot be created, or when the name does not fit. */
PfFile* beginSave(const char16_t* target, bool ownerOnly);
/* Closes the temporary file and, when `written` and the close succeeded,
** replaces `target` by it; otherwise deletes it. True when the target now
** holds the new content. */
bool endSave(PfFile* file, const char16_t* target, bool written);
