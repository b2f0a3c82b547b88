/*
** History files for the page tests: the shipped index and data file read
** independently of the plug-in (what each day must list, what each event
** must show), and small crafted files placed in a device root, sound or
** damaged on purpose.
*/
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace history_files {

namespace fs = std::filesystem;

inline std::string convert(const std::string& text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  EXPECT_NE(r, static_cast<size_t>(-1)) << "test text does not convert";
  out.resize(out.size() - outLeft);
  return out;
}
inline std::string gbk(const std::string& utf8) { return convert(utf8, "CP936", "UTF-8"); }
inline std::string utf8(const std::string& gbkText) { return convert(gbkText, "UTF-8", "CP936"); }

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
  return s;
}
inline uint32_t little32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
  return v;
}

struct Entry {
  int32_t key;
  uint32_t titleOffset;
  int32_t recordOffset, recordLength;
};

inline std::string entryBytes(const Entry& e) {
  return le32(static_cast<uint32_t>(e.key)) + le32(e.titleOffset) +
         le32(static_cast<uint32_t>(e.recordOffset)) + le32(static_cast<uint32_t>(e.recordLength));
}

/* An index file as it stands on disk, read by these tests' own rules. */
struct IndexFile {
  std::vector<Entry> entries;
  std::string titles;

  static IndexFile load(const fs::path& path) {
    std::string bytes = readFile(path);
    IndexFile index;
    uint32_t count = little32(bytes, 0);
    for (uint32_t i = 0; i < count; ++i) {
      size_t at = 4 + 16 * size_t{i};
      index.entries.push_back({static_cast<int32_t>(little32(bytes, at)), little32(bytes, at + 4),
                               static_cast<int32_t>(little32(bytes, at + 8)),
                               static_cast<int32_t>(little32(bytes, at + 12))});
    }
    index.titles = bytes.substr(4 + 16 * size_t{count});
    return index;
  }
  /* The day's entries in index order, up to the first entry of a later day. */
  std::vector<Entry> day(int month, int day) const {
    std::vector<Entry> out;
    uint32_t wanted = static_cast<uint32_t>(month * 100 + day);
    for (const Entry& e : entries) {
      uint32_t d = static_cast<uint32_t>(e.key) % 10000u;
      if (d > wanted) break;
      if (d == wanted) out.push_back(e);
    }
    return out;
  }
  std::string title(const Entry& e) const {
    if (e.titleOffset >= titles.size()) return "";
    return std::string(titles.c_str() + e.titleOffset);
  }
  /* The rows a day must list (UTF-8) and the entry behind each. */
  std::vector<std::string> rows(int month, int day, std::vector<Entry>* behind = nullptr) const {
    std::vector<std::string> out;
    for (const Entry& e : this->day(month, day)) {
      std::string t = utf8(title(e));
      if (t.empty()) continue;
      out.push_back("(" + std::to_string(static_cast<uint32_t>(e.key) / 10000u) + ")" + t);
      if (behind) behind->push_back(e);
    }
    return out;
  }
};

/* A record of a crafted data file; title and body in UTF-8, converted to
** GBK. The body follows the title line, CR LF line ends as written. */
struct Record {
  int32_t key;
  std::string title, body;
};

/* A device root (removed afterwards) whose plug-ins folder holds crafted
** history files in place of the shipped ones. */
struct DeviceRoot {
  fs::path root, folder;
  DeviceRoot() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    static int made = 0;
    root = fs::temp_directory_path() /
           ("lumeno_pastday_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
            info->name() + "_" + std::to_string(++made));
    fs::remove_all(root);
    folder = root / "Program Files" / "Lumeno";
    fs::create_directories(folder);
  }
  ~DeviceRoot() { fs::remove_all(root); }
  DeviceRoot(const DeviceRoot&) = delete;
  DeviceRoot& operator=(const DeviceRoot&) = delete;

  std::string option() const { return " --device-root \"" + root.string() + "\""; }
  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  std::string hostFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(root / name, std::ios::binary) << bytes;
    return (root / name).string();
  }
  /* Writes pastDay.dat and a matching pastDay.idx; returns the index's
  ** entries. */
  std::vector<Entry> write(const std::vector<Record>& records) const {
    std::string data = "crafted\r\n", table, titles;
    std::vector<Entry> entries;
    for (const Record& r : records) {
      std::string title = gbk(r.title);
      std::string text = "##" + std::to_string(r.key) + " " + title + "\r\n" + gbk(r.body);
      Entry e{r.key, static_cast<uint32_t>(titles.size()), static_cast<int32_t>(data.size()),
              static_cast<int32_t>(text.size())};
      entries.push_back(e);
      table += entryBytes(e);
      titles += title + '\0';
      data += text;
    }
    put("pastDay.dat", data);
    put("pastDay.idx", le32(static_cast<uint32_t>(records.size())) + table + titles);
    return entries;
  }
};

}  // namespace history_files
