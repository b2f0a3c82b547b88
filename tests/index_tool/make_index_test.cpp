/*
** lmMakeIndex: the console report to the letter, the index's name, the
** argument rules, refused input and the exit status, with memory, reads,
** writes and the clock under the tests' control.
*/
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "index_name.h"
#include "make_index.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Every report begins with this banner, so each expected output is compared as kBanner followed by
// the rest.
const std::string kBanner =
    "lmMakeIndex - builds the day index of a Lumeno history data file\n"
    "Lumeno day pages project\n";

/* What the hooks do in one run. */
struct Faults {
  uint32_t ticks[2] = {0xFFFFFFF0u, 0x10u}; /* wraps: 32 ms */
  // Counts clock readings: even calls get ticks[0] and odd calls get ticks[1].
  int tick = 0;
  bool failMemory = false;
  ScanMemory memory = ScanMemory::record;
  // Which allocation of the kind in `memory` is refused, counted from zero; allocations of other
  // kinds and other indexes are granted.
  size_t memoryAt = 0;
  // Byte budget shared by every call of the write hook; SIZE_MAX leaves writes unlimited.
  size_t writeLimit = SIZE_MAX;
  size_t written = 0;
  bool failReads = false;
  /* After the first read, the data file is cut to this size (when set). */
  std::string shrinkPath;
  // -1 means no truncation; the read hook sets it back to -1 after cutting, so the file is cut
  // only once.
  off_t shrinkTo = -1;
};

// The hooks reach their Faults only through `context`, so `f` must outlive the run; runTool keeps
// its copy alive until runMakeIndex returns.
MakeIndexHooks hooksFor(Faults& f) {
  MakeIndexHooks h;
  h.context = &f;
  h.ticks = [](void* c) {
    auto* faults = static_cast<Faults*>(c);
    // A first call returns the start time and a second the end time. With the defaults, 0x10 −
    // 0xFFFFFFF0 modulo 2^32 gives the 32 ms in kCost.
    return faults->ticks[faults->tick++ % 2];
  };
  h.mayAllocate = [](ScanMemory what, size_t index, void* c) {
    auto* faults = static_cast<Faults*>(c);
    // memoryFails(record, 2) with three records lets records 0 and 1 through and refuses the
    // third, hence "Generated 2 records".
    return !(faults->failMemory && what == faults->memory && index == faults->memoryAt);
  };
  h.read = [](int fd, void* buffer, size_t bytes, void* c) -> ssize_t {
    auto* faults = static_cast<Faults*>(c);
    // Fails as read(2) does on a device error: -1 with errno set to EIO.
    if (faults->failReads) {
      errno = EIO;
      return -1;
    }
    ssize_t n = ::read(fd, buffer, bytes);
    // The cut follows the real read, so the bytes the tool already holds come from the full file,
    // and the file only gets smaller afterwards.
    if (faults->shrinkTo >= 0) {
      // Aborting makes a failed setup impossible to mistake for a passing case.
      if (::truncate(faults->shrinkPath.c_str(), faults->shrinkTo) != 0) std::abort();
      faults->shrinkTo = -1;
    }
    return n;
  };
  h.write = [](int fd, const void* data, size_t bytes, void* c) -> ssize_t {
    auto* faults = static_cast<Faults*>(c);
    // Cannot underflow: each write below is capped at `room`, so `written` never passes
    // writeLimit.
    size_t room = faults->writeLimit - faults->written;
    // Once the budget is spent, every write fails as on a full disk.
    if (room == 0) {
      errno = ENOSPC;
      return -1;
    }
    // A request larger than the budget becomes a short write first: with 23 bytes of room and 30
    // asked, 23 are written and the next call fails.
    ssize_t n = ::write(fd, data, std::min(bytes, room));
    if (n > 0) faults->written += static_cast<size_t>(n);
    return n;
  };
  return h;
}

struct ToolRun {
  std::string out, err;
  int status;
};

/* Runs the tool in this process; `report` replaces the captured standard
** output when given (its text is then not kept). */
ToolRun runTool(const std::vector<std::string>& args, Faults faults = {}, FILE* report = nullptr) {
  // argv[0] is the program name and the test's arguments follow; the count is passed separately,
  // so no terminating null pointer is added.
  std::vector<const char*> argv{"lmMakeIndex"};
  for (const auto& a : args) argv.push_back(a.c_str());
  char *outText = nullptr, *errText = nullptr;
  size_t outSize = 0, errSize = 0;
  // open_memstream makes its buffer and size valid only after a flush or fclose, which is why the
  // text is read after the streams are closed.
  FILE* out = report ? report : open_memstream(&outText, &outSize);
  FILE* err = open_memstream(&errText, &errSize);
  int status = runMakeIndex(static_cast<int>(argv.size()), argv.data(), out, err, hooksFor(faults));
  // A stream the caller passed in is left open for the caller to close.
  if (!report) std::fclose(out);
  std::fclose(err);
  ToolRun run{report ? "" : std::string(outText, outSize), std::string(errText, errSize), status};
  // Buffers from open_memstream belong to the caller and are released with free.
  std::free(outText);
  std::free(errText);
  return run;
}

/* Names of the temporary files an index is written to before it replaces
** the old one: none may be left behind. */
std::vector<std::string> leftoverTemporaries(const fs::path& folder) {
  std::vector<std::string> found;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
    if (it->path().filename().string().rfind(".dayindex-", 0) == 0) found.push_back(it->path());
  return found;
}

std::string records(int n) {
  std::string s;
  // Each record is 20 bytes: "##19491001 T\r\n" (14) and "body\r\n" (6). The index sizes below
  // count 4 bytes plus 16 and 2 per record.
  for (int i = 0; i < n; ++i) s += "##19491001 T\r\nbody\r\n";
  return s;
}

/* Runs inside a fresh folder, so that relative names are the tool's own. */
class MakeIndex : public ::testing::Test {
 protected:
  TempFolder folder;
  fs::path previous;
  // Moving into the fresh folder makes relative names in the cases, and the default pastday.dat,
  // resolve there.
  void SetUp() override {
    previous = fs::current_path();
    fs::current_path(folder.path);
  }
  // Runs before the members are destroyed, so the working directory is restored before the
  // TempFolder goes away.
  void TearDown() override { fs::current_path(previous); }
};

struct ReportCase {
  const char* name;
  /* content "/" makes a folder, "|" a FIFO */
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> args;
  Faults faults;
  std::string report; /* after the banner */
  int status;
  std::string index;  /* the index that must exist afterwards, if any */
  bool stderrNote = false; /* a failure the report does not name is told on stderr */
};

// Each of these builders returns default Faults with one change, for use in the case tables.
Faults memoryFails(ScanMemory what, size_t at) {
  Faults f;
  f.failMemory = true;
  f.memory = what;
  f.memoryAt = at;
  return f;
}
Faults writesStopAfter(size_t bytes) {
  Faults f;
  f.writeLimit = bytes;
  return f;
}
Faults readsFail() {
  Faults f;
  f.failReads = true;
  return f;
}
Faults shrinksTo(const std::string& path, off_t size) {
  Faults f;
  f.shrinkPath = path;
  f.shrinkTo = size;
  return f;
}
// clock(100, 50) yields 50 − 100 = −50, which the report prints as it is.
Faults clock(uint32_t start, uint32_t end) {
  Faults f;
  f.ticks[0] = start;
  f.ticks[1] = end;
  return f;
}

// 32 is the wrapped difference of the default ticks.
const std::string kCost = ">>Cost: 32ms\n";

TEST_F(MakeIndex, ConsoleReport) {
  // Progress dots follow the record count: 1 record prints none, 1000 print one and 2500 print
  // two. The write budgets count a 4-byte header, 16 bytes per entry, then 2 title bytes per
  // record. For example, 4 + 16 + 3 completes one entry and breaks the second, giving "Write 1 of
  // 3"; 4 + 48 + 2 completes every entry but cuts the titles.
  const std::vector<ReportCase> cases = {
      {"2500 records: two dots", {{"h.dat", records(2500)}}, {"h.dat"}, {},
       "..\nGenerated 2500 records.\nWrite 2500 of 2500\n" + kCost, 0, "h.idx"},
      {"no argument reads pastday.dat", {{"pastday.dat", records(1)}}, {}, {},
       "\nGenerated 1 records.\nWrite 1 of 1\n" + kCost, 0, "pastday.idx"},
      {"three arguments are disregarded", {{"pastday.dat", records(1)}}, {"a.dat", "b", "c"}, {},
       "\nGenerated 1 records.\nWrite 1 of 1\n" + kCost, 0, "pastday.idx", true},
      {"a marker followed by 0 and line ends ends the data",
       {{"z.dat", records(2) + "##0\r\n\r\n\n"}}, {"z.dat"}, {}, "Write 2 of 2\n" + kCost, 0,
       "z.idx"},
      {"a marker without a key at the very end", {{"z.dat", records(2) + "##"}}, {"z.dat"}, {},
       "Write 2 of 2\n" + kCost, 0, "z.idx"},
      {"records after a marker followed by 0 are not indexed",
       {{"z.dat", records(2) + "##0\r\n" + records(1)}}, {"z.dat"}, {}, "Write 2 of 2\n" + kCost, 1,
       "z.idx", true},
      {"a stray ## in a body", {{"s.dat", records(1) + "C## is a language\r\n" + records(1)}},
       {"s.dat"}, {}, "Write 1 of 1\n" + kCost, 1, "s.idx", true},
      {"no records at all", {{"e.dat", "text\r\n"}}, {"e.dat"}, {},
       "\nGenerated 0 records.\nWrite 0 of 0\n" + kCost, 1, "e.idx", true},
      {"an empty file", {{"e.dat", ""}}, {"e.dat"}, {},
       "\nGenerated 0 records.\nWrite 0 of 0\n" + kCost, 1, "e.idx", true},
      {"cannot open", {}, {"missing.dat"}, {}, "Cannot open file missing.dat.\n", 1, ""},
      {"a folder cannot be opened", {{"dir.dat", "/"}}, {"dir.dat"}, {},
       "Cannot open file dir.dat.\n", 1, "", true},
      {"a FIFO is refused, not waited on", {{"f.dat", "|"}}, {"f.dat"}, {},
       "Cannot open file f.dat.\n", 1, "", true},
      {"no dot in the path", {{"notes", records(1)}}, {"notes"}, {},
       "\nGenerated 1 records.\nFilename Error!\n", 1, ""},
      {"the only dot in a folder name", {{"data.old", "/"}, {"data.old/notes", records(1)}},
       {"data.old/notes"}, {}, "\nGenerated 1 records.\nWrite 1 of 1\n" + kCost, 0, "data.idx"},
      {"a name that ends in a dot", {{"name.", records(1)}}, {"name."}, {},
       "\nGenerated 1 records.\nWrite 1 of 1\n" + kCost, 0, "name.idx"},
      {"the index cannot be created", {{"x.dat", records(1)}, {"x.idx", "/"}}, {"x.dat"}, {},
       "\nGenerated 1 records.\n" + kCost, 1, "", true},
      {"entries lost: ERROR!, and no index", {{"w.dat", records(3)}}, {"w.dat"},
       writesStopAfter(4 + 16 + 3), "\nGenerated 3 records.\nERROR!\nWrite 1 of 3\n" + kCost, 1, "",
       true},
      {"titles lost: no index", {{"w.dat", records(3)}}, {"w.dat"}, writesStopAfter(4 + 48 + 2),
       "\nGenerated 3 records.\nWrite 3 of 3\n" + kCost, 1, "", true},
      {"no memory to start a record", {{"m.dat", records(3)}}, {"m.dat"},
       memoryFails(ScanMemory::record, 2), "\nGenerated 2 records.\nWrite 2 of 2\n" + kCost, 1,
       "m.idx", true},
      {"no memory for a title", {{"m.dat", records(3)}}, {"m.dat"},
       memoryFails(ScanMemory::title, 2), "Write 2 of 2\n" + kCost, 1, "m.idx", true},
      {"read error", {{"r.dat", records(3)}}, {"r.dat"}, readsFail(),
       "\nCannot read file r.dat.\n", 1, ""},
      {"no memory to read with: nothing scanned", {{"b.dat", records(3)}}, {"b.dat"},
       memoryFails(ScanMemory::readBuffer, 0), "", 1, "", true},
      {"the data file shrinks while it is read", {{"k.dat", records(3)}}, {"k.dat"},
       shrinksTo("k.dat", 30), "", 1, "", true},
      {"the index would be the data file", {{"x.idx", records(1)}}, {"x.idx"}, {},
       "\nGenerated 1 records.\nIndex file x.idx would replace the data file: nothing written.\n",
       1, ""},
      {"a clock that went back prints a negative cost", {{"c.dat", records(1)}}, {"c.dat"},
       clock(100, 50), "\nGenerated 1 records.\nWrite 1 of 1\n>>Cost: -50ms\n", 0, "c.idx"},
      {"a file named --help is a data file", {{"--help", ""}}, {"--help"}, {},
       "\nGenerated 0 records.\nFilename Error!\n", 1, ""},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the folder keeps one case's files and indexes from touching the next.
    for (const auto& entry : fs::directory_iterator(folder.path)) fs::remove_all(entry.path());
    for (const auto& [name, content] : c.files) {
      if (content == "/")
        fs::create_directories(name);
      else if (content == "|")
        ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
      else
        folder.file(name, content);
    }
    ToolRun run = runTool(c.args, c.faults);
    EXPECT_EQ(run.out, kBanner + c.report);
    EXPECT_EQ(run.status, c.status);
    // stderr must be non-empty exactly when the case expects a note; its text is printed if this
    // fails.
    EXPECT_EQ(!run.err.empty(), c.stderrNote) << run.err;
    if (!c.index.empty()) {
      EXPECT_TRUE(fs::is_regular_file(c.index));
    }
    /* No other index appears: only the one named and those the case brought. */
    size_t want = c.index.empty() ? 0 : 1, found = 0;
    // Indexes the case itself brought count too, such as a data file named x.idx, but not folders
    // named *.idx.
    for (const auto& file : c.files)
      if (fs::path(file.first).extension() == ".idx" && file.second != "/") ++want;
    // Only regular .idx files under the working directory (the temporary folder) are counted, so
    // an index written anywhere else in the tree fails the case.
    for (auto it = fs::recursive_directory_iterator("."); it != fs::recursive_directory_iterator(); ++it)
      if (it->path().extension() == ".idx" && it->is_regular_file()) ++found;
    EXPECT_EQ(found, want);
    EXPECT_EQ(leftoverTemporaries(folder.path), std::vector<std::string>{});
  }
}

TEST_F(MakeIndex, IndexBytesOfARun) {
  folder.file("e.dat", "none\r\n");
  EXPECT_EQ(runTool({"e.dat"}).status, 1);
  // A data file with no records still gets an index: 4 zero bytes, although the run fails.
  EXPECT_EQ(TempFolder::read("e.idx"), std::string(4, '\0'));

  folder.file("x.idx", records(1));
  runTool({"x.idx"});
  // Named as its own index, the data file is left byte for byte.
  EXPECT_EQ(TempFolder::read("x.idx"), records(1));

  /* A second name of the data file is refused too. */
  fs::create_symlink("x.idx", "y.idx");
  folder.file("y.", records(2));
  fs::remove("y.");
  // "y." derives the index name y.idx, a symlink to x.idx, and "y." is itself a symlink to x.idx.
  // Data and index are therefore one file under two different names, so the refusal cannot rest on
  // comparing names alone.
  fs::create_symlink("x.idx", "y.");
  ToolRun linked = runTool({"y."});
  EXPECT_EQ(linked.status, 1);
  EXPECT_EQ(TempFolder::read("x.idx"), records(1));
}

/* What the report's own lines do not say is told on stderr, to the letter. */
TEST_F(MakeIndex, StderrNotes) {
  struct Case {
    const char* name;
    std::string data;
    std::vector<std::string> args;
    Faults faults;
    std::string err;
  };
  /* 20-byte records, then a body in which "##" stands at byte 40 + 10 + 1. */
  const std::string stray = records(2) + "##1003 C\r\nC## is a language\r\n" + records(2);
  // In `stray`, the two records take 40 bytes and "##1003 C\r\n" 10 more, so the "C" is at byte 50
  // and "##" at 51. The file is 40 + 10 + 19 + 40 = 109 bytes, and 58 lie from byte 51 on. In the
  // shrink case, three records are 60 bytes read before the cut to 25.
  const std::vector<Case> cases = {
      {"a stray ## cuts the data short", stray, {"d.dat"}, {},
       "lmMakeIndex: the data ends at byte 51, at a \"##\" without a record key; the 58 bytes "
       "from there on were not indexed\n"},
      {"arguments disregarded", records(1), {"x.dat", "y.dat"}, {},
       "lmMakeIndex: 2 arguments disregarded (at most one is taken); indexing pastday.dat in the "
       "current folder\n"},
      {"no records", "no markers\r\n", {"d.dat"}, {},
       "lmMakeIndex: d.dat holds no records: the index holds none, and the viewer refuses such "
       "an index\n"},
      {"no memory to read with", records(2), {"d.dat"}, memoryFails(ScanMemory::readBuffer, 0),
       "lmMakeIndex: no memory to read d.dat with: nothing was scanned and no index written\n"},
      {"no memory for a record", records(2), {"d.dat"}, memoryFails(ScanMemory::record, 1),
       "lmMakeIndex: memory ran out; the index holds the first 1 records only\n"},
      {"shrinking data", records(3), {"d.dat"}, shrinksTo("d.dat", 25),
       "lmMakeIndex: d.dat changed while it was read (60 bytes read, 25 bytes now): no index "
       "written, since its positions would not match the data\n"},
      {"a full disk", records(2), {"d.dat"}, writesStopAfter(10),
       "lmMakeIndex: writing d.idx failed: No space left on device; d.idx is left as it was\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Files persist between cases. With two arguments the tool falls back to pastday.dat, so that
    // is the name written.
    folder.file(c.args.size() == 1 ? c.args[0] : "pastday.dat", c.data);
    EXPECT_EQ(runTool(c.args, c.faults).err, c.err);
  }
  ASSERT_EQ(::mkfifo("fifo.dat", 0600), 0);
  EXPECT_EQ(runTool({"fifo.dat"}).err, "lmMakeIndex: fifo.dat is not a regular file\n");
}

/* A run that fails after the scan leaves the index it would have replaced
** byte for byte, and no temporary file. */
TEST_F(MakeIndex, AFailedRunLeavesThePreviousIndex) {
  folder.file("d.dat", records(2));
  ASSERT_EQ(runTool({"d.dat"}).status, 0);
  // A distinct mode, 0640, lets the final run show that permissions survive the replacement.
  ASSERT_EQ(::chmod("d.idx", 0640), 0);
  const std::string oldIndex = TempFolder::read("d.idx");
  const std::string bigger = records(5);
  // 94 bytes: a 4-byte count, five 16-byte entries and 2 bytes per record.
  const size_t fullSize = 4 + 5 * 16 + 5 * 2;
  struct Case {
    const char* name;
    Faults faults;
  } cases[] = {
      {"no byte written", writesStopAfter(0)},
      {"count cut", writesStopAfter(2)},
      {"entry table cut", writesStopAfter(4 + 16 + 3)},
      {"titles cut", writesStopAfter(4 + 80 + 2)},
      {"last byte missing", writesStopAfter(fullSize - 1)},
      {"no memory to read with", memoryFails(ScanMemory::readBuffer, 0)},
      {"shrinking data", shrinksTo("d.dat", 25)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The data is rewritten each time because the shrink case truncates it.
    folder.file("d.dat", bigger);
    EXPECT_EQ(runTool({"d.dat"}, c.faults).status, 1);
    // Each failure, whether at the first byte, mid-entry, mid-title or the last byte, must leave
    // the old index intact.
    EXPECT_EQ(TempFolder::read("d.idx"), oldIndex);
    EXPECT_EQ(leftoverTemporaries(folder.path), std::vector<std::string>{});
  }
  /* A sound run replaces it whole and keeps its permissions. */
  folder.file("d.dat", bigger);
  EXPECT_EQ(runTool({"d.dat"}).status, 0);
  EXPECT_EQ(fs::file_size("d.idx"), fullSize);
  // 0640 is owner read and write plus group read.
  EXPECT_EQ(fs::status("d.idx").permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

/* The program under a file size limit (`ulimit -f`), with SIGXFSZ left to
** kill as a shell leaves it: the write fails instead, the old index stays. */
TEST_F(MakeIndex, FileSizeLimitLeavesThePreviousIndex) {
  folder.file("d.dat", records(3));
  ASSERT_EQ(runTool({"d.dat"}).status, 0);
  const std::string oldIndex = TempFolder::read("d.idx");
  // 4 + 1000 × 18 = 18,004, above the 8192-byte limit.
  folder.file("d.dat", records(1000)); /* an index of 18,004 bytes */
  // Flushing before fork keeps buffered output from being written by both processes.
  std::fflush(nullptr);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit limit{8192, 8192};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // With SIGXFSZ at its default, exceeding the limit would end the process by signal, so the
    // WIFEXITED assertion passes only if the program itself keeps the signal from ending it.
    std::signal(SIGXFSZ, SIG_DFL);
    // Exit codes 99 (redirection failed) and 98 (exec failed) differ from the expected 1, so setup
    // failures cannot pass as the tool's own.
    if (!std::freopen("out.txt", "w", stdout) || !std::freopen("err.txt", "w", stderr)) ::_exit(99);
    ::execl(LM_MAKE_INDEX_PATH, "lmMakeIndex", "d.dat", static_cast<char*>(nullptr));
    ::_exit(98);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(TempFolder::read("d.idx"), oldIndex);
  EXPECT_EQ(leftoverTemporaries(folder.path), std::vector<std::string>{});
  EXPECT_EQ(TempFolder::read("err.txt"),
            "lmMakeIndex: writing d.idx failed: File too large; d.idx is left as it was\n");
  /* 8192 bytes hold the count and 511 whole entries. */
  EXPECT_EQ(TempFolder::read("out.txt").rfind(
                kBanner + ".\nGenerated 1000 records.\nERROR!\nWrite 511 of 1000\n>>Cost: ", 0),
            0u);
}

/* A report that cannot be written is a failed run, though the index is made. */
TEST_F(MakeIndex, AReportThatCannotBeWrittenFails) {
  folder.file("d.dat", records(2));
  // Every write to /dev/full fails with ENOSPC, so the report cannot be written.
  FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  ToolRun run = runTool({"d.dat"}, {}, full);
  // runTool leaves a caller's report stream open, so it is closed here.
  std::fclose(full);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "lmMakeIndex: the report could not be written to standard output\n");
  // 4 + 2 × 16 + 2 × 2 = 40 bytes: the index is complete even though the run failed.
  EXPECT_EQ(fs::file_size("d.idx"), 4u + 2 * 16 + 2 * 2);
}

TEST_F(MakeIndex, PathsLongerThan260Bytes) {
  std::string dir = ".";
  while (dir.size() < 300) dir += "/folder_with_a_long_name";
  fs::create_directories(dir);
  std::string data = dir + "/pastday.dat";
  folder.file(data, records(2));
  ToolRun run = runTool({data});
  EXPECT_EQ(run.out, kBanner + "\nGenerated 2 records.\nWrite 2 of 2\n" + kCost);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(fs::is_regular_file(dir + "/pastday.idx"));
}

TEST_F(MakeIndex, DataFilesOf2GiBAreRefused) {
  std::string big = folder.file("big.dat", "");
  // Exactly 2^31 bytes, the boundary itself, is refused.
  fs::resize_file(big, uintmax_t{1} << 31);
  ToolRun run = runTool({"big.dat"});
  EXPECT_EQ(run.out, kBanner + "File big.dat is 2 GiB or larger: the day index cannot address it.\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(fs::exists("big.idx"));
}

TEST_F(MakeIndex, HelpWhenNoFileHasThatName) {
  // The folder is empty here, so no file has these names. In ConsoleReport, an existing file named
  // --help is indexed instead.
  for (const char* flag : {"--help", "-h"}) {
    ToolRun run = runTool({flag});
    // rfind with position 0 checks only that the output starts with the banner and usage line.
    EXPECT_EQ(run.out.rfind(kBanner + "Usage: lmMakeIndex [DATAFILE]\n", 0), 0u) << run.out;
    EXPECT_EQ(run.status, 0);
  }
}

TEST(IndexName, FromTheLastDotOfTheWholePath) {
  struct {
    const char* data;
    const char* index;
  } cases[] = {{"pastday.dat", "pastday.idx"}, {"a.b.dat", "a.b.idx"}, {"data.old/notes", "data.idx"},
               {"name.", "name.idx"},          {".dat", ".idx"},         {"dir/x.tar.gz", "dir/x.tar.idx"}};
  // Only the last dot of the whole path counts, even inside a folder name: "data.old/notes"
  // becomes "data.idx".
  for (const auto& c : cases) EXPECT_EQ(indexPathFor(c.data), std::optional<std::string>(c.index));
  // With no dot, no index name exists, which the tool reports as "Filename Error!".
  EXPECT_EQ(indexPathFor("notes"), std::nullopt);
}

TEST(Cost, WrapsLikeA32BitTickCount) {
  EXPECT_EQ(costMilliseconds(1000, 1250), 250);
  // 0x10 − 0xFFFFFF00 modulo 2^32 is 0x110, that is 272.
  EXPECT_EQ(costMilliseconds(0xFFFFFF00u, 0x10u), 272);
  // These three results match reading end − start modulo 2^32 as a signed 32-bit number: 20 − 50
  // gives −30.
  EXPECT_EQ(costMilliseconds(50, 20), -30);
}

/* The program itself: the exit status reaches the shell. */
TEST_F(MakeIndex, ProgramExitStatus) {
  folder.file("pastday.dat", records(3));
  // popen runs the command through the shell; an exit by signal is reported as -1 instead of a
  // status.
  auto shell = [](const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    return std::make_pair(out, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  };
  // Quoting keeps a build path with spaces intact; with no argument, the tool indexes pastday.dat.
  auto [out, status] = shell(std::string("'") + LM_MAKE_INDEX_PATH + "'");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out.rfind(kBanner + "\nGenerated 3 records.\nWrite 3 of 3\n>>Cost: ", 0), 0u) << out;
  EXPECT_EQ(fs::file_size("pastday.idx"), 4u + 3 * 16 + 3 * 2);
  EXPECT_EQ(shell(std::string("'") + LM_MAKE_INDEX_PATH + "' missing.dat").second, 1);
  // With stdout on /dev/full the report cannot be written, so the shell sees status 1.
  EXPECT_EQ(shell(std::string("'") + LM_MAKE_INDEX_PATH + "' >/dev/full 2>/dev/null").second, 1);
}

}  // namespace
