/*
** The biorhythm save file "LM_BioRhythm.sav": exactly one BirthdayRecord,
** 12 bytes, year, month and day as little-endian signed 32-bit integers,
** no header. Parsing and encoding are plain functions of bytes, apart from
** any file, so that the fuzz harness and the tests call them directly.
*/
#pragma once

#include <cstddef>
#include <cstdint>

#include "biorhythm_calc.h"

enum : size_t { BIRTHDAY_RECORD_SIZE = 12 };

/* Reads the record from the first 12 of `size` bytes and clamps it with
** checkDate. False, with *record untouched, when fewer than 12 bytes are
** given: a short file is never half-read. Bytes after the 12th are
** ignored. */
bool parseBirthdayRecord(const unsigned char* bytes, size_t size, BirthdayRecord* record);

/* The 12 bytes of a record. */
void encodeBirthdayRecord(const BirthdayRecord* record, unsigned char bytes[BIRTHDAY_RECORD_SIZE]);
