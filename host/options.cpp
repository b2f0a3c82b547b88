/*
 * Parses the option values the commands share. parseDate reads three hyphen-separated signed
 * 32-bit numbers through readInt32, which moves one cursor along the text. parseScreen accepts
 * "WxH" only when it matches an entry of kScreens.
 */
#include "options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace lumeno {

const char kScreenChoices[] = "240x320, 480x640, 320x240 or 640x480";

namespace {

/* One signed decimal number that fits 32 bits, from *p up to `stop` or the
** end. */
bool readInt32(const char*& p, char stop, int32_t* out, std::string* error) {
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  // A value needs at least one digit after an optional sign. For example, "-" alone or "x1" is
  // refused with *error left untouched.
  if (*p < '0' || *p > '9') return false;
  while (*p >= '0' && *p <= '9') ++p;
  if (*p != stop && !(stop == '\0' && *p == '\0')) return false;
  std::string digits(start, static_cast<size_t>(p - start));
  errno = 0;
  long long v = std::strtoll(digits.c_str(), nullptr, 10);
  // For example, "9999999999" parses as a long long but exceeds INT32_MAX, so it is refused with a
  // message.
  if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
    if (error) *error = digits + " is outside the 32-bit range";
    return false;
  }
  *out = static_cast<int32_t>(v);
  // Steps over the separator, so for "2007-10-26" the next call starts at "10-26". At the end, p
  // stays on the terminator.
  if (*p) ++p;
  return true;
}

}  // namespace

bool parseDate(const std::string& text, int32_t* y, int32_t* m, int32_t* d, std::string* error) {
  if (error) error->clear();
  int32_t parts[3];
  const char* p = text.c_str();
  if (!readInt32(p, '-', &parts[0], error) || !readInt32(p, '-', &parts[1], error) ||
      !readInt32(p, '\0', &parts[2], error))
    return false;
  *y = parts[0];
  *m = parts[1];
  *d = parts[2];
  return true;
}

bool parseScreen(const std::string& text, int32_t* width, int32_t* height) {
  int w = 0, h = 0;
  char tail;
  // A trailing character makes sscanf return 3. For example, "240x320px" is refused.
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2) return false;
  for (auto [choiceWidth, choiceHeight] : kScreens)
    if (w == choiceWidth && h == choiceHeight) {
      *width = w;
      *height = h;
      return true;
    }
  return false;
}

}  // namespace lumeno
