/*
** Fuzzes the viewer's side of the history files: loading a day index,
** walking calendar days, the entries' titles, and reading records from the
** data file, with memory that may run out.
**
** Input: bytes 0-1 the index's length L (little-endian, cut to what is
** there), byte 2 the allocation that fails (0: none; n: the n-th of this
** input), then L bytes of index, then the data file.
**
** Every answer is checked against what the rules say it must be: which
** indexes load, which entries a day's walk visits and with what title,
** which records read and with which bytes, and the body after the first
** line feed. Days walked: the day of every entry (at most 32), fixed days,
** and two 32-bit values from the input taken as month and day, far outside
** the calendar.
*/
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pf/host/device.h"
#include "read/day_index.h"
#include "read/record_text.h"

namespace {

std::filesystem::path gRoot;
size_t gAllocations = 0, gFailAt = 0;
bool gFailed = false;

void* fallibleAllocate(size_t bytes) {
  if (++gAllocations == gFailAt) {
    gFailed = true;
    return nullptr;
  }
  return std::malloc(bytes);
}

[[noreturn]] void wrong(const char* what) {
  std::fprintf(stderr, "day index: %s\n", what);
  std::abort();
}

void check(bool ok, const char* what) {
  if (!ok) wrong(what);
}

uint32_t little32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
  return v;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
    wrong("cannot write the input files");
}

/* What the title of an entry must read as. */
const char* expectedTitle(const DayIndex& index, const IndexEntry& e) {
  if (e.titleOffset >= index.titleAreaSize) return "";
  const char* t = index.titleArea + e.titleOffset;
  return std::memchr(t, 0, index.titleAreaSize - e.titleOffset) ? t : "";
}

struct Visit {
  const IndexEntry* entry;
  const char* title;
};

bool collect(const IndexEntry* entry, const char* title, void* context) {
  static_cast<std::vector<Visit>*>(context)->push_back({entry, title});
  return true;
}

void checkWalk(const DayIndex& index, int32_t month, int32_t day) {
  int64_t wanted = static_cast<int64_t>(month) * 100 + day;
  std::vector<Visit> want;
  for (uint32_t i = 0; i < index.count; ++i) {
    int64_t d = static_cast<uint32_t>(index.entries[i].key) % 10000u;
    if (d > wanted) break;
    if (d == wanted) want.push_back({&index.entries[i], expectedTitle(index, index.entries[i])});
  }
  std::vector<Visit> got;
  uint32_t visited = forEachDayEntry(&index, month, day, collect, &got);
  check(visited == got.size() && got.size() == want.size(), "a walk visited other entries");
  for (size_t i = 0; i < got.size(); ++i) {
    check(got[i].entry == want[i].entry, "a walk visited other entries");
    check(std::strcmp(got[i].title, want[i].title) == 0, "a walk gave another title");
  }
}

void checkRecord(const std::string& data, const IndexEntry& e) {
  int64_t offset = e.recordOffset, length = e.recordLength;
  bool readable = offset >= 0 && length > 0 && offset + length <= static_cast<int64_t>(data.size());
  bool failedBefore = gFailed;
  RecordText text;
  bool got = readRecordText(u"pastDay.dat", &e, &text);
  bool memoryRanOut = gFailed && !failedBefore;
  check(got == readable, "a record was read or refused against the rules");
  if (!got) {
    check(text.bytes == nullptr, "no text is not null");
    return;
  }
  if (memoryRanOut) {
    check(text.length == 0 && text.bytes[0] == 0, "memory ran out but the text is not empty");
  } else {
    check(text.length == length, "a record's text has another length");
    check(std::memcmp(text.bytes, data.data() + offset, static_cast<size_t>(length)) == 0,
          "a record's text has other bytes");
    check(text.bytes[length] == 0, "a record's text is not terminated");
  }
  int32_t bodyLength = -1;
  const char* body = recordBody(text.bytes, text.length, &bodyLength);
  const char* lf = text.length > 0
                       ? static_cast<const char*>(std::memchr(text.bytes, '\n', static_cast<size_t>(text.length)))
                       : nullptr;
  check(body == (lf ? lf + 1 : nullptr), "the body does not start after the first line feed");
  check(bodyLength == (lf ? static_cast<int32_t>(text.bytes + text.length - (lf + 1)) : 0),
        "the body has another length");
  freeRecordText(&text);
  check(text.bytes == nullptr, "a freed text is not empty");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gRoot = std::filesystem::temp_directory_path() / ("lumeno_fuzz_index_" + std::to_string(::getpid()));
  std::filesystem::create_directories(gRoot);
  pf::host::DeviceConfig config;
  config.deviceRoot = gRoot;
  pf::host::configureDevice(config);
  setHistoryAllocator(fallibleAllocate, std::free);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(gRoot, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 3) return 0;
  size_t indexBytes = std::min<size_t>(input[0] | static_cast<size_t>(input[1]) << 8, size - 3);
  const std::string idx(reinterpret_cast<const char*>(input) + 3, indexBytes);
  const std::string data(reinterpret_cast<const char*>(input) + 3 + indexBytes, size - 3 - indexBytes);
  writeFile(gRoot / "pastday.idx", idx);
  writeFile(gRoot / "pastday.dat", data);
  gAllocations = 0;
  gFailAt = input[2];
  gFailed = false;

  DayIndex index;
  bool loaded = loadDayIndex(u"\\pastDay.idx", &index);
  uint32_t count = idx.size() >= 4 ? little32(idx, 0) : 0;
  bool loadable = idx.size() >= 4 && count > 0 && uint64_t{count} * 16 <= idx.size() - 4;
  check(loaded == (loadable && !gFailed), "an index loaded or failed against the rules");
  if (!loaded) {
    check(index.count == 0 && index.entries == nullptr && index.titleArea == nullptr,
          "a failed load left parts behind");
    return 0;
  }
  check(index.count == count, "another count");
  check(index.titleAreaSize == idx.size() - 4 - size_t{count} * 16, "another title area");
  check(std::memcmp(index.titleArea, idx.data() + 4 + size_t{count} * 16, index.titleAreaSize) == 0,
        "another title area");
  for (uint32_t i = 0; i < count; ++i) {
    const IndexEntry& e = index.entries[i];
    size_t at = 4 + size_t{i} * 16;
    check(static_cast<uint32_t>(e.key) == little32(idx, at) && e.titleOffset == little32(idx, at + 4) &&
              static_cast<uint32_t>(e.recordOffset) == little32(idx, at + 8) &&
              static_cast<uint32_t>(e.recordLength) == little32(idx, at + 12),
          "an entry reads otherwise than it stands in the file");
    check(dayEntryTitle(&index, &e) == expectedTitle(index, e) ||
              std::strcmp(dayEntryTitle(&index, &e), expectedTitle(index, e)) == 0,
          "another title");
  }

  for (uint32_t i = 0; i < count && i < 32; ++i) {
    uint32_t d = dayOfKey(index.entries[i].key);
    checkWalk(index, static_cast<int32_t>(d / 100), static_cast<int32_t>(d % 100));
  }
  checkWalk(index, 1, 1);
  checkWalk(index, 12, 31);
  checkWalk(index, index.entries[0].key, static_cast<int32_t>(index.entries[0].titleOffset));
  checkWalk(index, index.entries[0].recordOffset, index.entries[0].recordLength);

  for (uint32_t i = 0; i < count && i < 32; ++i) checkRecord(data, index.entries[i]);
  freeDayIndex(&index);
  check(index.count == 0 && index.entries == nullptr, "a freed index is not empty");
  return 0;
}
