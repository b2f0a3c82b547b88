/*
** Parsing of the option values that several lumeno commands share.
*/
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace lumeno {

/* Y-M-D as three signed 32-bit integers, otherwise unchecked (month 13 and
** day 0 pass). A number outside the 32-bit range is refused with a message
** in *error; other malformed text leaves *error empty. */
bool parseDate(const std::string& text, int32_t* y, int32_t* m, int32_t* d,
               std::string* error = nullptr);
/* The handheld screens, width by height. */
constexpr std::pair<int32_t, int32_t> kScreens[] = {{240, 320}, {480, 640}, {320, 240}, {640, 480}};
/* One of the handheld screens: 240x320, 480x640, 320x240 or 640x480. */
bool parseScreen(const std::string& text, int32_t* width, int32_t* height);
extern const char kScreenChoices[]; /* for error messages */

}  // namespace lumeno
