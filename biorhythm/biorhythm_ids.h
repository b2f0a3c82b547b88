/*
** Control ids of the biorhythm page (template 101), shared by the page and
** its resources.
*/
#pragma once

#include <cstdint>

enum : int32_t {
  IDC_INTELLECT_BAR = 1007,
  IDC_PHYSICAL_BAR = 1008,
  IDC_EMOTION_BAR = 1009,
  IDC_BIRTH_YEAR = 1010, /* editable combo */
  IDC_BIRTH_MONTH = 1011,
  IDC_BIRTH_DAY = 1012,
  IDC_DAY_YEAR = 1013, /* editable combo */
  IDC_DAY_MONTH = 1014,
  IDC_DAY_DAY = 1015,
  IDC_INTELLECT_TEXT = 1016,
  IDC_PHYSICAL_TEXT = 1017,
  IDC_EMOTION_TEXT = 1018,
};

/* Per cycle, in the order of biorhythmCycles: its percentage and its bar. */
constexpr int32_t cycleTextIds[3] = {IDC_INTELLECT_TEXT, IDC_PHYSICAL_TEXT, IDC_EMOTION_TEXT};
constexpr int32_t cycleBarIds[3] = {IDC_INTELLECT_BAR, IDC_PHYSICAL_BAR, IDC_EMOTION_BAR};
