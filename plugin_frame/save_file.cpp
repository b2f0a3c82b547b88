/*
** Crash-safe saves: a temporary file beside the target, replaced over it
** when complete.
*/
#include "save_file.h"

namespace {

/* The temporary name of a save; false when it does not fit. */
bool saveTempName(const char16_t* target, char16_t* buffer, size_t size) {
  size_t length = pfStrLen(target), suffix = pfStrLen(PF_SAVE_SUFFIX);
  if (length == 0 || length + suffix + 1 > size) return false;
  pfStrCpy(buffer, target);
  pfStrCat(buffer, PF_SAVE_SUFFIX);
  return true;
}

constexpr size_t kTempNameSize = 272;

}  // namespace

PfFile* beginSave(const char16_t* target, bool ownerOnly) {
  char16_t temp[kTempNameSize];
  if (!target || !saveTempName(target, temp, kTempNameSize)) return nullptr;
  return ownerOnly ? pfFileOpenPrivate(temp) : pfFileOpenW(temp, u"wb");
}

bool endSave(PfFile* file, const char16_t* target, bool written) {
  char16_t temp[kTempNameSize];
  bool closed = pfFileClose(file) == 0;
  if (!saveTempName(target, temp, kTempNameSize)) return false;
  if (written && closed && pfFileReplace(temp, target)) return true;
  pfFileDelete(temp);
  return false;
}
