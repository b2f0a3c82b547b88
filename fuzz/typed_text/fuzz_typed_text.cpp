/*
** Fuzzes the check of text typed in the browser before it reaches a
** control (typedText): any bytes, and the same bytes repeated past the
** bound, against a model of well-formed UTF-8 written from the table of
** well-formed byte sequences (the first byte's range fixes the second's).
**
** What must hold, whatever the bytes:
**  - the text is taken exactly when the model finds it well-formed UTF-8:
**    no overlong forms, no surrogates, nothing past U+10FFFF, no cut
**    sequence at the end;
**  - taken text is the model's UTF-16, cut after the last whole character
**    that fits kMaxTypedUnits units: never more units, never half of a
**    surrogate pair.
*/
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "serve/device_session.h"

namespace {

[[noreturn]] void wrong(const char* what) {
  std::fprintf(stderr, "typed text: %s\n", what);
  std::abort();
}

void check(bool ok, const char* what) {
  if (!ok) wrong(what);
}

/* Well-formed UTF-8 to UTF-16, by the table: a lead byte gives the
** sequence's length and the range of its second byte; the rest are
** 80..BF. False at the first ill-formed sequence. */
bool modelUtf16(const std::string& s, std::u16string* out) {
  struct Row {
    unsigned char first, last, secondLow, secondHigh;
    int length;
  };
  static const Row table[] = {
      {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
      {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
      {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
  };
  size_t i = 0;
  while (i < s.size()) {
    auto lead = static_cast<unsigned char>(s[i]);
    const Row* row = nullptr;
    for (const Row& r : table)
      if (lead >= r.first && lead <= r.last) row = &r;
    if (!row || i + static_cast<size_t>(row->length) > s.size()) return false;
    uint32_t cp = row->length == 1 ? lead : lead & (0xFFu >> (row->length + 1));
    for (int k = 1; k < row->length; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      unsigned char low = k == 1 ? row->secondLow : 0x80, high = k == 1 ? row->secondHigh : 0xBF;
      if (c < low || c > high) return false;
      cp = cp << 6 | (c & 0x3Fu);
    }
    if (cp >= 0x10000) {
      out->push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out->push_back(static_cast<char16_t>(cp));
    }
    i += static_cast<size_t>(row->length);
  }
  return true;
}

/* The model's text cut to the bound, never inside a surrogate pair. */
std::u16string cut(std::u16string units) {
  if (units.size() <= lumeno::kMaxTypedUnits) return units;
  size_t keep = lumeno::kMaxTypedUnits;
  if (units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF) --keep;
  return units.substr(0, keep);
}

/* Checks the text against the model; the model's units when taken. */
size_t checkText(const std::string& bytes) {
  std::u16string model;
  bool wellFormed = modelUtf16(bytes, &model);
  std::u16string got = u"left from before";
  bool taken = lumeno::typedText(bytes, &got);
  check(taken == wellFormed, wellFormed ? "well-formed UTF-8 was refused" : "ill-formed UTF-8 was taken");
  if (!taken) return 0;
  check(got.size() <= lumeno::kMaxTypedUnits, "more units than the bound");
  check(got == cut(model), "the text differs from its UTF-16, or is cut elsewhere");
  return model.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  size_t units = checkText(bytes);
  /* Past the bound: well-formed text repeated until it holds a few units
  ** more than the bound, so that the cut falls at every kind of
  ** character. */
  if (units > 0 && units <= lumeno::kMaxTypedUnits) {
    std::string repeated;
    for (size_t n = (lumeno::kMaxTypedUnits + 2) / units + 1; n > 0; --n) repeated += bytes;
    checkText(repeated);
  }
  return 0;
}
