/*
** Memory that plug-ins obtain for a visit or an action (a loaded index, a
** record's text, a page buffer, a list of records). Every "memory cannot be
** had" branch of a page is reachable: the fault alloc:N makes the N-th
** allocation after it was switched on fail.
*/
#pragma once

#include "pf/types.h"

/* A block of at least `bytes` bytes (a zero-byte request gives a block
** too), or null when memory cannot be had. Free it with pfFree. */
PF_API void* pfAlloc(size_t bytes);
/* Grows or shrinks a block of pfAlloc; null (the old block untouched) when
** memory cannot be had. pfRealloc(null, n) is pfAlloc(n). */
PF_API void* pfRealloc(void* block, size_t bytes);
/* Frees a block of pfAlloc or pfRealloc; null does nothing. */
PF_API void pfFree(void* block);
