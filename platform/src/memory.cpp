/*
** The memory service: the C heap, with the allocation fault in front of it.
*/
#include "pf/memory.h"

#include <cstdlib>

#include "pf/host/faults.h"

void* pfAlloc(size_t bytes) {
  if (pf::faults::nextAllocationFails()) return nullptr;
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void* pfRealloc(void* block, size_t bytes) {
  if (pf::faults::nextAllocationFails()) return nullptr;
  return std::realloc(block, bytes == 0 ? 1 : bytes);
}

void pfFree(void* block) { std::free(block); }
