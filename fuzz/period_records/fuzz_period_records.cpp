/*
** Fuzzes the safe-period page's record store as "records.data" feeds it:
** the file's bytes appended to the list (in two calls, as the loader
** appends block after block), then the page's actions on that list (a date
** inserted, the last record, a date deleted, each record's text), with
** one allocation of the memory service failing through the platform's
** alloc:N fault.
**
** Input: byte 0 the allocation that fails (0: none; n: the n-th from the
** first append on), byte 1 where the file is split into the two appends
** (in whole records), bytes 2-13 the date that is inserted and deleted
** (12 file bytes), then the file.
**
** What must hold, against a model that reads the file 12 bytes at a time:
**  - each whole record is three little-endian signed 32-bit integers, the
**    records in file order after those already in the list, the trailing
**    bytes ignored; a record encodes back to its own 12 bytes;
**  - a node that cannot be had makes the append false, with the records
**    before it kept; an insert that cannot have its node gives -1 and
**    leaves the list as it was;
**  - an insert stops before the first later date and inserts nothing when
**    it meets the same date first; a delete removes the first same date;
**  - a record's text is "%d年%02d月%02d日" and fits its buffer;
**  - releasing leaves an empty list (LeakSanitizer sees every node).
*/
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "period_records.h"
#include "pf/host/faults.h"

namespace {

[[noreturn]] void wrong(const char* what) {
  std::fprintf(stderr, "period records: %s\n", what);
  std::abort();
}

void check(bool ok, const char* what) {
  if (!ok) wrong(what);
}

struct Date {
  int32_t year, month, day;
  bool operator==(const Date&) const = default;
};

int32_t little32(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | p[i];
  return static_cast<int32_t>(v);
}

Date dateAt(const uint8_t* p) { return {little32(p), little32(p + 4), little32(p + 8)}; }

bool before(const Date& a, const Date& b) {
  if (a.year != b.year) return a.year < b.year;
  if (a.month != b.month) return a.month < b.month;
  return a.day < b.day;
}

std::vector<Date> contents(const PeriodList& list) {
  std::vector<Date> out;
  for (const PeriodNode* n = list.head.next; n; n = n->next)
    out.push_back({n->record.year, n->record.month, n->record.day});
  return out;
}

/* The model of addPeriodRecord; false when the date is already there. */
bool modelInsert(std::vector<Date>* dates, const Date& d) {
  size_t at = 0;
  while (at < dates->size()) {
    if ((*dates)[at] == d) return false;
    if (before(d, (*dates)[at])) break;
    ++at;
  }
  dates->insert(dates->begin() + static_cast<std::ptrdiff_t>(at), d);
  return true;
}

std::u16string expectedText(const Date& d) {
  char ascii[3][16];
  std::snprintf(ascii[0], sizeof ascii[0], "%d", d.year);
  std::snprintf(ascii[1], sizeof ascii[1], "%02d", d.month);
  std::snprintf(ascii[2], sizeof ascii[2], "%02d", d.day);
  const char16_t* units[3] = {u"年", u"月", u"日"};
  std::u16string out;
  for (int i = 0; i < 3; ++i) {
    for (const char* c = ascii[i]; *c; ++c) out += static_cast<char16_t>(*c);
    out += units[i];
  }
  return out;
}

void checkRoundTrip(const PeriodList& list, const std::vector<std::vector<uint8_t>>& sources) {
  size_t i = 0;
  for (const PeriodNode* n = list.head.next; n && i < sources.size(); n = n->next, ++i) {
    uint8_t back[PERIOD_RECORD_SIZE];
    encodePeriodRecord(n->record, back);
    check(std::vector<uint8_t>(back, back + PERIOD_RECORD_SIZE) == sources[i],
          "a record does not encode back to its bytes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 2 + PERIOD_RECORD_SIZE) return 0;
  const uint32_t failAt = input[0];
  const Date inserted = dateAt(input + 2);
  const uint8_t* file = input + 2 + PERIOD_RECORD_SIZE;
  const size_t fileSize = size - 2 - PERIOD_RECORD_SIZE;
  const size_t whole = fileSize / PERIOD_RECORD_SIZE;
  const size_t split = (input[1] % (whole + 1)) * PERIOD_RECORD_SIZE;

  std::vector<Date> model;
  std::vector<std::vector<uint8_t>> sources;
  for (size_t at = 0; at + PERIOD_RECORD_SIZE <= fileSize; at += PERIOD_RECORD_SIZE) {
    model.push_back(dateAt(file + at));
    sources.emplace_back(file + at, file + at + PERIOD_RECORD_SIZE);
  }

  if (failAt != 0) {
    std::string fault = "alloc:" + std::to_string(failAt);
    check(pf::faults::set(fault, true), "the allocation fault is refused");
  }
  PeriodList list = {{{0, 0, 0}, nullptr}};
  bool first = appendPeriodRecords(&list, file, split);
  bool second = first && appendPeriodRecords(&list, file + split, fileSize - split);
  const bool appendFails = failAt != 0 && failAt <= whole;
  check(first == (!appendFails || failAt > split / PERIOD_RECORD_SIZE),
        "the first append failed or succeeded against its allocations");
  check(second == !appendFails, "the appends failed or succeeded against their allocations");
  if (appendFails) model.resize(failAt - 1);
  check(contents(list) == model, "the list is not the file's whole records in order");
  checkRoundTrip(list, sources);

  if (!appendFails) {
    std::vector<Date> after = model;
    bool added = modelInsert(&after, inserted);
    int32_t result = addPeriodRecord({inserted.year, inserted.month, inserted.day}, &list);
    if (added && failAt == whole + 1) {
      check(result == -1, "an insert without its node did not give -1");
    } else {
      check(result == 1, "an insert did not give 1");
      model = after;
    }
    check(contents(list) == model, "the insert put the date elsewhere");
  }

  const PeriodRecord* last = lastPeriodRecord(&list);
  check(model.empty() ? last == nullptr : last && Date{last->year, last->month, last->day} == model.back(),
        "the last record is another one");

  for (size_t i = 0; i < model.size() && i < 8; ++i) {
    char16_t text[RECORD_TEXT_SIZE + 1];
    text[RECORD_TEXT_SIZE] = u'#';
    recordText({model[i].year, model[i].month, model[i].day}, text);
    check(text[RECORD_TEXT_SIZE] == u'#', "a record's text overran its buffer");
    check(std::u16string(text) == expectedText(model[i]), "a record's text differs");
  }

  deletePeriodRecord({inserted.year, inserted.month, inserted.day}, &list);
  for (size_t i = 0; i < model.size(); ++i)
    if (model[i] == inserted) {
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  check(contents(list) == model, "the delete removed another record");

  releasePeriodList(&list);
  check(list.head.next == nullptr, "a released list is not empty");
  pf::faults::clearAll();
  return 0;
}
