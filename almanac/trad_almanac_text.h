/*
** The traditional-script almanac's page text: the day found by date, and
** the whole HTML page (title, up to fourteen table records from that day
** on, credit footer) written into one fixed buffer.
**
** Kept apart from the page so that tests and benchmarks can run it without
** a dialog.
*/
#pragma once

#include <cstddef>
#include <cstdint>

/* Index 0 ... tradAlmanacDayCount - 1 of the record whose key is the date's
** dateKey, or -1. The key is formed in 64 bits: a date outside the table's
** range matches nothing, however large its numbers. */
int32_t findTradAlmanacDay(int32_t year, int32_t month, int32_t day);

/* Writes the page for the date into `page` (`size` units, at least 1):
** the title, then the records of up to fourteen table entries from the
** date's own on (entries, not calendar days: a missing date is skipped),
** or the no-data line when the date has no record, then the footer with
** `credit`. Every step is bounded: what does not fit is cut, the page is
** always terminated and nothing is written past `size`. False when the
** page was cut. */
bool writeTradAlmanacPage(char16_t* page, size_t size, int32_t year, int32_t month, int32_t day,
                          const char16_t* credit);
