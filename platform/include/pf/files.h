/*
** Device files. The handheld's file system is a folder of the host, the
** device root; the plug-ins folder (for example "\Program Files\Lumeno") is a
** device folder too. Names are backslash-separated device paths compared
** without regard to case; a bare name is a file in the device root.
** Plug-ins reach files only through these calls.
*/
#pragma once

#include "pf/types.h"

struct PfFile; /* an open device file */

enum : int32_t { PF_SEEK_SET = 0, PF_SEEK_CUR = 1, PF_SEEK_END = 2 };

/* Modes "rb" (read) and "wb" (create or truncate, write). Null on failure.
** A file that "wb" creates is readable by everyone who can reach the device
** root; see pfFileOpenPrivate for personal data. */
PF_API PfFile* pfFileOpen(const char* name, const char* mode);
PF_API PfFile* pfFileOpenW(const char16_t* name, const char16_t* mode);
/* Like fread/fwrite: returns the number of whole items transferred. Reads
** are short at the end of the file; a write can fail. */
PF_API size_t pfFileRead(void* buffer, size_t size, size_t count, PfFile* file);
PF_API size_t pfFileWrite(const void* buffer, size_t size, size_t count, PfFile* file);
PF_API int32_t pfFileSeek(PfFile* file, int64_t offset, int32_t origin); /* 0 on success */
PF_API int64_t pfFileTell(PfFile* file);
PF_API int64_t pfFileSize(PfFile* file); /* -1 on failure */
PF_API int32_t pfFileClose(PfFile* file);
PF_API bool pfFileDelete(const char16_t* name);

/* Opens a file for writing as "wb" does, but the file is readable and
** writable by its owner only, also when it existed before (health records
** and other personal data). Null on failure. */
PF_API PfFile* pfFileOpenPrivate(const char16_t* name);

/* Replaces the device file `target` by `source` in one step: afterwards
** `target` holds what `source` held (its content reached the disk first)
** and `source` is gone. On failure both stay as they were, so a reader of
** `target` sees the old content or the new one, never a mixture. */
PF_API bool pfFileReplace(const char16_t* source, const char16_t* target);

/* The temporary file of a crash-safe save of NAME is NAME followed by this
** suffix, beside it. Faults that name NAME hit that temporary file too, so
** that a save stays testable however it is written. */
#define PF_SAVE_SUFFIX u".new"
