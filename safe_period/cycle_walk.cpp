/*
** The day classification as a step-by-step walk of the anchor: the plain
** definition that the closed form in cycle_model.cpp must equal. Tests use
** it as their oracle; the page does not call it.
*/
#include "cycle_model.h"

DayClass classifyDayByWalk(CycleDate day, CycleDate start, int32_t shortest, int32_t longest) {
  int32_t k = meanCycle(shortest, longest);
  if (k < 1) return Unclassified;
  CycleDate anchor = start;
  for (;;) {
    int64_t r = daysBetween(anchor, day);
    if (r < 0) {
      anchor = addDays(anchor, -28); /* backward steps are always 28 days */
      continue;
    }
    if (r < 5) return Menstrual;
    if (r >= 28) {
      anchor = addDays(anchor, k); /* only the forward step uses the mean cycle */
      continue;
    }
    if (r < int64_t{shortest} - 19) return Safe;
    if (r <= int64_t{longest} - 10) return Danger;
    return Safe;
  }
}
