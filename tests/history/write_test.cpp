/*
** Writing the day index: the bytes of the file, the empty index, a file
** that cannot be created, and writes that fail part way.
*/
#include <cerrno>
#include <string>
#include <unistd.h>

#include "scan/day_index_write.h"
#include "temp_folder.h"

namespace {

// Spells a value as four bytes, lowest byte first, so an expected index file can be built byte by
// byte. For example, le32(21) gives the bytes 0x15, 0, 0, 0, and a negative key goes through its
// unsigned cast.
std::string le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}

// The data file starts with a stray line, so the first record begins at offset 3. "##-5" has no
// title on its own line, so the next line, "C", becomes its title.
TEST(DayIndexWrite, IndexBytes) {
  TempFolder folder;
  HistoryScan scan = scanHistoryFile(folder.file("d.dat", "x\r\n##19491001 AB\r\nbody\r\n##-5\r\nC\r\n"));
  WriteResult r = writeDayIndex((folder.path / "d.idx").string(), scan);
  EXPECT_TRUE(r.created);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.entriesWritten, 2u);
  // Layout: a count, then one 16-byte entry per record (key, title offset, record offset, record
  // length), then each title followed by a zero byte. "##19491001 AB\r\n" is 15 bytes and
  // "body\r\n" is 6, giving 21. The second record starts at 3 + 21 = 24 and spans "##-5\r\n" plus
  // "C\r\n", 9 bytes. "AB\0" fills title bytes 0 to 2, so "C" starts at 3.
  std::string want = le32(2) +
                     le32(19491001) + le32(0) + le32(3) + le32(21) +
                     le32(static_cast<uint32_t>(-5)) + le32(3) + le32(24) + le32(9) +
                     std::string("AB\0C\0", 5);
  EXPECT_EQ(TempFolder::read(folder.path / "d.idx"), want);
}

// With no markers the index is the 4-byte count 0 alone, and the write still counts as complete.
TEST(DayIndexWrite, NoRecordsGiveTheCountAlone) {
  TempFolder folder;
  HistoryScan scan = scanHistoryFile(folder.file("e.dat", "no records\r\n"));
  WriteResult r = writeDayIndex((folder.path / "e.idx").string(), scan);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(TempFolder::read(folder.path / "e.idx"), le32(0));
}

// A directory standing at the index path makes creation fail, and the directory is left as it was.
TEST(DayIndexWrite, AFolderAtTheIndexNameCannotBeCreated) {
  TempFolder folder;
  HistoryScan scan = scanHistoryFile(folder.file("f.dat", "##1 A\r\n"));
  std::filesystem::create_directory(folder.path / "f.idx");
  WriteResult r = writeDayIndex((folder.path / "f.idx").string(), scan);
  EXPECT_FALSE(r.created);
  EXPECT_FALSE(r.complete);
  EXPECT_TRUE(std::filesystem::is_directory(folder.path / "f.idx"));
}

/* The file accepts `limit` bytes in all, then every write fails. */
struct FailingDisk {
  // Total bytes the file may take before every write fails. written counts the bytes that landed
  // so far. tableReports keeps each (written, count) pair that the writer reports for its entry
  // table.
  size_t limit;
  size_t written = 0;
  std::vector<std::pair<uint32_t, uint32_t>> tableReports;
};

// Hands the real write at most the room that is left, so a write that reaches the limit lands
// short. With no room left, the write fails with ENOSPC, which the result must carry as its error.
ssize_t limitedWrite(int fd, const void* data, size_t bytes, void* context) {
  auto* disk = static_cast<FailingDisk*>(context);
  size_t room = disk->limit - disk->written;
  if (room == 0) {
    errno = ENOSPC;
    return -1;
  }
  ssize_t n = ::write(fd, data, std::min(bytes, room));
  if (n > 0) disk->written += static_cast<size_t>(n);
  return n;
}

TEST(DayIndexWrite, FailingWritesCountTheWholeEntriesThatLanded) {
  TempFolder folder;
  HistoryScan scan = scanHistoryFile(folder.file("g.dat", "##1 A\r\n##2 B\r\n##3 C\r\n"));
  // Limits against a 4-byte count and three 16-byte entries. A limit of 0 or 2 bytes cannot hold
  // the count. 4 + 16 + 15 holds one whole entry. 4 + 48 holds all three entries but no title
  // bytes. 4 + 48 + 5 stops one byte short of the 6 title bytes, so the entries land and the write
  // is still incomplete.
  struct Case {
    size_t limit;
    uint32_t entries;
  } cases[] = {{0, 0}, {2, 0}, {4 + 16 + 15, 1}, {4 + 48, 3}, {4 + 48 + 5, 3}};
  folder.file("g.idx", "the index of before");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    FailingDisk disk{c.limit, 0, {}};
    WriteHooks hooks;
    hooks.write = limitedWrite;
    hooks.entryTableWritten = [](uint32_t written, uint32_t count, void* context) {
      static_cast<FailingDisk*>(context)->tableReports.emplace_back(written, count);
    };
    hooks.context = &disk;
    WriteResult r = writeDayIndex((folder.path / "g.idx").string(), scan, hooks);
    EXPECT_TRUE(r.created);
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.error, ENOSPC);
    EXPECT_EQ(r.entriesWritten, c.entries);
    ASSERT_EQ(disk.tableReports.size(), 1u);
    // The table hook fires exactly once, with the whole entries that landed and the record count
    // of 3.
    EXPECT_EQ(disk.tableReports[0], std::make_pair(c.entries, 3u));
    /* The index of before is untouched, and the temporary file is gone. */
    EXPECT_EQ(TempFolder::read(folder.path / "g.idx"), "the index of before");
    // Only g.dat and g.idx remain, so the failed write leaves no other file in the folder.
    size_t files = 0;
    for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(folder.path)) ++files;
    EXPECT_EQ(files, 2u);
  }
}

}  // namespace
