/*
** Fuzzes the scan of a history data file against a model of its byte rules.
**
** Input: byte 0 picks the read buffer's size (0: the default; n: 256 + n
** bytes, so block edges fall in markers, keys and titles), byte 1 a memory
** failure (0: none; 255: the read buffer; else record or title number
** n / 2, the title when n is odd); the rest is the data file.
**
** The model reads the file one byte at a time, as the rules are written,
** and shares nothing with the scanner but the rules: every record's key,
** title, offset and length, how the scan ended, where a keyless marker
** ended the data and whether more than line ends follows it must agree.
*/
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scan/history_scan.h"

namespace {

struct ModelRecord {
  int32_t key;
  std::string title;
  int64_t offset;
  int64_t length;
};

struct Model {
  std::vector<ModelRecord> records;
  ScanEnd end = ScanEnd::endOfFile;
  int64_t dataEnd = 0;
  bool textAfterEnd = false;
};

struct MemoryFault {
  bool set = false;
  ScanMemory what = ScanMemory::record;
  size_t at = 0;
};

bool isKeySpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool fails(const MemoryFault& fault, ScanMemory what, size_t at) {
  return fault.set && fault.what == what && fault.at == at;
}

Model scanModel(const std::string& file, const MemoryFault& fault) {
  Model m;
  if (fails(fault, ScanMemory::readBuffer, 0)) {
    m.end = ScanEnd::noMemoryForBuffer;
    return m;
  }
  const size_t n = file.size();
  size_t i = 0;
  int hashes = 0;
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(file[i++]);
    if (c != '#') {
      hashes = 0;
      continue;
    }
    if (++hashes < 2) continue;
    hashes = 0;
    const int64_t marker = static_cast<int64_t>(i) - 2;
    if (!m.records.empty()) m.records.back().length = marker - m.records.back().offset;
    if (fails(fault, ScanMemory::record, m.records.size())) {
      m.end = ScanEnd::noMemoryForRecord;
      return m;
    }
    /* The key: blanks, one sign, digits; out of signed 32 bits is no key. */
    while (i < n && isKeySpace(static_cast<unsigned char>(file[i]))) ++i;
    bool negative = false;
    if (i < n && (file[i] == '+' || file[i] == '-')) negative = file[i++] == '-';
    std::string digits;
    while (i < n && file[i] >= '0' && file[i] <= '9') digits += file[i++];
    size_t first = digits.find_first_not_of('0');
    std::string significant = first == std::string::npos ? "" : digits.substr(first);
    bool fits = significant.size() < 10 ||
                (significant.size() == 10 && significant <= (negative ? "2147483648" : "2147483647"));
    if (digits.empty() || significant.empty() || !fits) {
      m.end = ScanEnd::zeroKey;
      m.dataEnd = marker;
      for (size_t j = i; j < n; ++j)
        if (file[j] != '\r' && file[j] != '\n') m.textAfterEnd = true;
      return m;
    }
    int64_t value = std::stoll(significant);
    int32_t key = static_cast<int32_t>(negative ? -value : value);
    while (i < n && isKeySpace(static_cast<unsigned char>(file[i]))) ++i;
    if (fails(fault, ScanMemory::title, m.records.size())) {
      m.end = ScanEnd::noMemoryForTitle;
      return m;
    }
    /* The title: the line without its end (LF, or CR LF), when that fits
    ** 255 bytes; else the line's first 255 bytes, the rest left unread. */
    size_t lf = file.find('\n', i);
    size_t lineEnd = lf == std::string::npos ? n : lf;
    size_t content = lineEnd;
    if (lf != std::string::npos && lineEnd > i && file[lineEnd - 1] == '\r') --content;
    std::string title;
    if (content - i <= 255) {
      title = file.substr(i, content - i);
      i = lf == std::string::npos ? n : lf + 1;
    } else {
      title = file.substr(i, 255);
      i += 255;
    }
    m.records.push_back({key, title, marker, 0});
  }
  if (!m.records.empty()) m.records.back().length = static_cast<int64_t>(n) - m.records.back().offset;
  return m;
}

[[noreturn]] void mismatch(const char* what, long long model, long long scan) {
  std::fprintf(stderr, "scan and model differ in %s: model %lld, scan %lld\n", what, model, scan);
  std::abort();
}

void expectSame(const char* what, long long model, long long scan) {
  if (model != scan) mismatch(what, model, scan);
}

std::string gPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  gPath = std::string(folder) + "/lumeno_fuzz_scan_" + std::to_string(::getpid()) + ".dat";
  std::atexit([] { ::unlink(gPath.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string& path = gPath;
  const std::string file(reinterpret_cast<const char*>(data) + 2, size - 2);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size() || std::fclose(f) != 0)
    std::abort();

  MemoryFault fault;
  if (data[1] == 255) {
    fault = {true, ScanMemory::readBuffer, 0};
  } else if (data[1] != 0) {
    fault = {true, data[1] % 2 ? ScanMemory::title : ScanMemory::record, data[1] / 2u};
  }
  ScanHooks hooks;
  hooks.blockBytes = data[0] ? 256u + data[0] : 0;
  hooks.context = &fault;
  hooks.mayAllocate = [](ScanMemory what, size_t index, void* context) {
    return !fails(*static_cast<MemoryFault*>(context), what, index);
  };

  HistoryScan scan = scanHistoryFile(path, hooks);
  Model model = scanModel(file, fault);
  if (scan.open != ScanOpen::opened) mismatch("opening", 0, static_cast<long long>(scan.open));
  expectSame("end", static_cast<long long>(model.end), static_cast<long long>(scan.end));
  expectSame("count", static_cast<long long>(model.records.size()), static_cast<long long>(scan.count()));
  for (size_t r = 0; r < model.records.size(); ++r) {
    const ModelRecord& want = model.records[r];
    expectSame("key", want.key, scan.record(r).key);
    expectSame("offset", want.offset, scan.record(r).recordOffset);
    expectSame("length", want.length, scan.record(r).recordLength);
    if (scan.title(r) != want.title)
      mismatch("title length", static_cast<long long>(want.title.size()),
               static_cast<long long>(scan.title(r).size()));
  }
  if (model.end == ScanEnd::zeroKey) {
    expectSame("data end", model.dataEnd, scan.dataEnd);
    expectSame("text after the end", model.textAfterEnd, scan.textAfterEnd);
  }
  if (model.end == ScanEnd::endOfFile)
    expectSame("bytes read", static_cast<long long>(file.size()), scan.bytesRead);
  if (model.end != ScanEnd::noMemoryForBuffer) {
    expectSame("file size", static_cast<long long>(file.size()), scan.fileSize);
    expectSame("changed while read", 0, scan.changedWhileRead);
  }
  /* The title area holds every title and its zero byte, nothing else. */
  size_t area = 0;
  for (const ModelRecord& r : model.records) area += r.title.size() + 1;
  expectSame("title area", static_cast<long long>(area), static_cast<long long>(scan.titleAreaSize()));
  return 0;
}
