/*
** Control ids of the world clock page (dialog template 101).
*/
#pragma once

#include <cstdint>

enum : int32_t {
  HOME_CITY_LIST = 1007,    /* drop-down list of the home city */
  VISITED_CITY_LIST = 1008, /* drop-down list of the visited city */
  CLOCK_TEXT = 1019,        /* the two-city clock text, "时间" until the first paint */
};
