/*
** Writing the day index from a scan: the count, the entry table and the
** title area, in one pass from start to end.
**
** The index is written to a temporary file in its own folder, flushed to
** the disk and only then renamed over the index's name, so that a run that
** fails half way (a full disk, a file size limit, a crash) leaves the index
** that was there before byte for byte.
*/
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "scan/history_scan.h"

struct WriteHooks {
  /* Replaces write(2): returns the bytes written, or -1. */
  ssize_t (*write)(int fd, const void* data, size_t bytes, void* context) = nullptr;
  /* Called between the entry table and the titles. */
  void (*entryTableWritten)(uint32_t entriesWritten, uint32_t count, void* context) = nullptr;
  void* context = nullptr;
};

struct WriteResult {
  bool created = false;        /* false: no file could be created, nothing written */
  uint32_t entriesWritten = 0; /* whole entries that reached the file */
  bool complete = false;       /* every byte written and flushed, and the index in place */
  int error = 0;               /* errno of the first failure */
};

/* Writes the index under a temporary name beside `indexPath` and renames it
** over `indexPath` when it is whole. Writing stops at the first failure:
** what follows could not land at its place in the file anyway; the
** temporary file is then removed and `indexPath` is left as it was. A new
** index takes the permissions of the one it replaces. Not for programs
** that create files from several threads at once (it reads the umask). */
WriteResult writeDayIndex(const std::string& indexPath, const HistoryScan& scan,
                          const WriteHooks& hooks = {});
