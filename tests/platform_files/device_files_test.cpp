/*
** Device files: name lookup without regard to case, the plug-ins folder
** overlay, refused names and modes, reads, writes and injected faults.
*/
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pf/files.h"
#include "pf/host/device.h"
#include "pf/host/faults.h"
#include "pf/host/trace.h"

namespace fs = std::filesystem;

namespace {

// Fixture that gives each test its own device root and plug-ins folder under the temp directory,
// so host paths can be checked directly against what the device calls report.
class DeviceFiles : public ::testing::Test {
 protected:
  // base holds both folders and any file a test places outside the device root; device names
  // resolve under root, and plugins is the folder shown at the plug-ins device path.
  fs::path base, root, plugins;

  void SetUp() override {
    // The process id and the test name keep parallel runs and consecutive tests from sharing
    // files, and remove_all clears whatever an aborted earlier run left behind.
    base = fs::temp_directory_path() / ("pf_files_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    root = base / "root";
    plugins = base / "plugins";
    fs::create_directories(root);
    fs::create_directories(plugins);
    pf::host::DeviceConfig config;
    config.deviceRoot = root;
    config.pluginsFolder = plugins;
    // The device configuration is installed before any pfFile call, and faults are cleared so that
    // an injection left by a test that stopped midway cannot reach this one.
    pf::host::configureDevice(config);
    pf::faults::clearAll();
  }
  void TearDown() override {
    // The sink is reset because a test's sink lambda captures a local vector that no longer exists
    // once the test returns.
    pf::trace::setSink(nullptr);
    pf::faults::clearAll();
    fs::remove_all(base);
  }

  // Writes straight to the host, bypassing the device, and creates parent folders as needed.
  // Binary mode keeps the bytes exactly as given.
  static void put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // Reads the whole host file. A missing file gives an empty string rather than an error.
  static std::string hostText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  /* Whole content through the device, or "<none>" when it cannot be opened. */
  static std::string deviceText(const char16_t* name) {
    // The buffer is sized from pfFileSize and then trimmed to the count actually read, so a short
    // read shows up as shorter text rather than as trailing zero bytes.
    PfFile* f = pfFileOpenW(name, u"rb");
    if (!f) return "<none>";
    std::string out(static_cast<size_t>(pfFileSize(f)), '\0');
    size_t got = pfFileRead(out.data(), 1, out.size(), f);
    out.resize(got);
    EXPECT_EQ(pfFileClose(f), 0);
    return out;
  }
  // Close runs even after a short write. The result is true only if every byte was written and
  // close returned 0.
  static bool deviceWrite(const char16_t* name, const std::string& text) {
    PfFile* f = pfFileOpenW(name, u"wb");
    if (!f) return false;
    bool ok = pfFileWrite(text.data(), 1, text.size(), f) == text.size();
    return pfFileClose(f) == 0 && ok;
  }
};

TEST_F(DeviceFiles, NamesMatchWithoutRegardToCaseAndKeepTheirSpellingWhenNew) {
  put(root / "Docs" / "pastday.idx", "index");
  // Backslashes, forward slashes and a doubled separator all resolve to the same host file,
  // whatever the case of each name part.
  EXPECT_EQ(deviceText(u"\\docs\\PastDay.IDX"), "index");
  EXPECT_EQ(deviceText(u"/DOCS/pastDay.idx"), "index");
  EXPECT_EQ(deviceText(u"DOCS\\\\pastday.idx"), "index");

  /* Writing through another spelling replaces the file, it adds none. */
  ASSERT_TRUE(deviceWrite(u"\\DOCS\\PASTDAY.IDX", "new"));
  // The host name keeps its original spelling, and a folder count of 1 shows that no second,
  // differently cased file appeared.
  EXPECT_EQ(hostText(root / "Docs" / "pastday.idx"), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "Docs"), fs::directory_iterator()), 1);

  // With no existing match, the new file takes exactly the spelling given, including its case.
  ASSERT_TRUE(deviceWrite(u"\\Docs\\NewFile.Txt", "x"));
  EXPECT_TRUE(fs::exists(root / "Docs" / "NewFile.Txt"));
}

TEST_F(DeviceFiles, BareNameIsAFileInTheDeviceRoot) {
  // A name with no leading separator resolves under the device root, just as one with a separator
  // does.
  ASSERT_TRUE(deviceWrite(u"records.data", "twelve bytes"));
  EXPECT_EQ(hostText(root / "records.data"), "twelve bytes");
  EXPECT_EQ(deviceText(u"\\RECORDS.DATA"), "twelve bytes");
  /* Folders on the way are not created outside the plug-ins folder. */
  EXPECT_FALSE(deviceWrite(u"\\missing\\records.data", "x"));
  EXPECT_FALSE(fs::exists(root / "missing"));
}

TEST_F(DeviceFiles, PluginsFolderIsReadThroughAndWrittenToTheDeviceRootCopy) {
  put(plugins / "pastDay.idx", "shipped");
  // Both spellings reach the shipped file, so the mapped folder part is also matched without
  // regard to case.
  EXPECT_EQ(deviceText(u"\\Program Files\\Lumeno\\pastday.idx"), "shipped");
  EXPECT_EQ(deviceText(u"\\program files\\LUMENO\\PASTDAY.IDX"), "shipped");

  // A write at the plug-ins device path goes to the same folder path under the device root, and
  // the plug-ins folder gets nothing.
  ASSERT_TRUE(deviceWrite(u"\\Program Files\\Lumeno\\LM_zoneClock.sav", "saved"));
  EXPECT_EQ(hostText(root / "Program Files" / "Lumeno" / "LM_zoneClock.sav"), "saved");
  EXPECT_FALSE(fs::exists(plugins / "LM_zoneClock.sav"));

  /* The copy shadows the shipped file, which stays as it was. */
  ASSERT_TRUE(deviceWrite(u"\\Program Files\\Lumeno\\PASTDAY.idx", "copy"));
  // Reads now find the device-root copy first, so it hides the shipped file.
  EXPECT_EQ(deviceText(u"\\Program Files\\Lumeno\\pastDay.idx"), "copy");
  EXPECT_EQ(hostText(plugins / "pastDay.idx"), "shipped");

  /* Deleting removes the copy and hides the shipped file too. */
  EXPECT_TRUE(pfFileDelete(u"\\Program Files\\Lumeno\\pastDay.idx"));
  // The shipped file is still on the host but is no longer visible. The second delete therefore
  // finds nothing and returns false.
  EXPECT_EQ(deviceText(u"\\Program Files\\Lumeno\\pastDay.idx"), "<none>");
  EXPECT_FALSE(pfFileDelete(u"\\Program Files\\Lumeno\\pastDay.idx"));
  EXPECT_EQ(hostText(plugins / "pastDay.idx"), "shipped");

  /* Written again, it is visible again. */
  ASSERT_TRUE(deviceWrite(u"\\Program Files\\Lumeno\\pastDay.idx", "again"));
  // The new device-root copy is found again ahead of the hiding.
  EXPECT_EQ(deviceText(u"\\Program Files\\Lumeno\\pastDay.idx"), "again");
}

TEST_F(DeviceFiles, DeletingAFileOnlyThePluginsFolderHoldsHidesIt) {
  put(plugins / "pastDay.dat", "data");
  // Deleting a file that exists only in the plug-ins folder succeeds by hiding it, and the host
  // file stays in place.
  EXPECT_TRUE(pfFileDelete(u"\\Program Files\\Lumeno\\PASTDAY.DAT"));
  EXPECT_EQ(deviceText(u"\\Program Files\\Lumeno\\pastDay.dat"), "<none>");
  EXPECT_TRUE(fs::exists(plugins / "pastDay.dat"));
  // A name found in neither folder cannot be deleted.
  EXPECT_FALSE(pfFileDelete(u"\\Program Files\\Lumeno\\nothing.dat"));

  put(root / "plain.txt", "p");
  // Outside the plug-ins path, a delete removes the host file itself.
  EXPECT_TRUE(pfFileDelete(u"PLAIN.TXT"));
  EXPECT_FALSE(fs::exists(root / "plain.txt"));
}

TEST_F(DeviceFiles, RefusesNamesThatLeaveTheRootOrAreNoFileName) {
  put(base / "outside.txt", "secret");
  put(root / "inside.txt", "ok");
  fs::create_directories(root / "Docs");
  // The names climb above the root, use a "." or ".." part even when it would land back inside,
  // are empty or only separators, or contain ':' or '*'.
  const char16_t* refused[] = {u"..\\outside.txt", u"\\..\\outside.txt", u"\\Docs\\..\\..\\outside.txt",
                               u"\\Docs\\..\\inside.txt", u".\\inside.txt", u"../outside.txt",
                               u"", u"\\", u"\\\\", u"in:side.txt", u"in*side.txt"};
  // All three operations must refuse every name, and SCOPED_TRACE labels each failure with the
  // name as UTF-8.
  for (const char16_t* name : refused) {
    SCOPED_TRACE(pf::trace::utf8(name));
    EXPECT_EQ(pfFileOpenW(name, u"rb"), nullptr);
    EXPECT_EQ(pfFileOpenW(name, u"wb"), nullptr);
    EXPECT_FALSE(pfFileDelete(name));
  }
  // Both files are unchanged, which shows that no refused call wrote to or deleted either one.
  EXPECT_EQ(hostText(base / "outside.txt"), "secret");
  EXPECT_EQ(hostText(root / "inside.txt"), "ok");
}

TEST_F(DeviceFiles, FoldersCannotBeOpenedOrDeleted) {
  fs::create_directories(root / "Docs");
  fs::create_directories(plugins / "skins");
  // The names are a device-root folder, the plug-ins device folder itself, a folder inside the
  // plug-ins folder, and a parent of the plug-ins device path.
  for (const char16_t* name : {u"\\docs", u"\\Program Files\\Lumeno", u"\\Program Files\\Lumeno\\skins",
                               u"\\Program Files"}) {
    SCOPED_TRACE(pf::trace::utf8(name));
    EXPECT_EQ(pfFileOpenW(name, u"rb"), nullptr);
    EXPECT_EQ(pfFileOpenW(name, u"wb"), nullptr);
    EXPECT_FALSE(pfFileDelete(name));
  }
  EXPECT_TRUE(fs::is_directory(root / "Docs"));
}

TEST_F(DeviceFiles, OnlyReadAndWriteBinaryModes) {
  put(root / "a.txt", "abc");
  // Only "rb" and "wb" are accepted. Text, update, append, empty and upper-case modes all return
  // null.
  for (const char* mode : {"r", "w", "rb+", "wb+", "ab", "a", "rt", "", "RB"}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(pfFileOpen("a.txt", mode), nullptr);
  }
  // The wide-name open applies the same mode rule.
  EXPECT_EQ(pfFileOpenW(u"a.txt", u"r+b"), nullptr);
  // The content is unchanged, so the refused "w" and "wb+" modes did not truncate the file.
  EXPECT_EQ(hostText(root / "a.txt"), "abc");

  PfFile* f = pfFileOpen("\\A.TXT", "rb");
  ASSERT_NE(f, nullptr);
  char c = 0;
  // A handle opened with "rb" takes no writes, returning 0 items, and still reads normally
  // afterwards.
  EXPECT_EQ(pfFileWrite("x", 1, 1, f), 0u); /* read handle */
  EXPECT_EQ(pfFileRead(&c, 1, 1, f), 1u);
  EXPECT_EQ(c, 'a');
  pfFileClose(f);

  /* Narrow names are ASCII only. */
  put(root / "\xC3\xA9t\xC3\xA9.txt", "summer");
  // Narrow names with bytes above 0x7F are refused. The same name passed as UTF-16 opens the file.
  EXPECT_EQ(pfFileOpen("\xC3\xA9t\xC3\xA9.txt", "rb"), nullptr);
  EXPECT_EQ(deviceText(u"\u00e9t\u00e9.txt"), "summer");
}

TEST_F(DeviceFiles, ReadsAreShortAtTheEndAndOffsetsAre64Bit) {
  put(root / "ten.bin", "0123456789");
  PfFile* f = pfFileOpenW(u"ten.bin", u"rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(pfFileSize(f), 10);
  char buf[16] = {};
  // With size 4, three items are asked for. The 10 bytes hold two whole items, so the call returns
  // 2, yet the position reaches 10: the 2 bytes of the partial item are consumed too.
  EXPECT_EQ(pfFileRead(buf, 4, 3, f), 2u); /* 10 bytes: two whole items of 4 */
  EXPECT_EQ(pfFileTell(f), 10);
  // At end of file, a further read returns 0.
  EXPECT_EQ(pfFileRead(buf, 1, 1, f), 0u);

  // -3 from the end of 10 gives 7, and +1 from there gives 8, so a request for 8 bytes returns
  // only bytes 8 and 9.
  EXPECT_EQ(pfFileSeek(f, -3, PF_SEEK_END), 0);
  EXPECT_EQ(pfFileTell(f), 7);
  EXPECT_EQ(pfFileSeek(f, 1, PF_SEEK_CUR), 0);
  EXPECT_EQ(pfFileRead(buf, 1, 8, f), 2u);
  EXPECT_EQ(std::string(buf, 2), "89");
  // A negative absolute position and the unknown origin 7 both fail with a nonzero result.
  EXPECT_NE(pfFileSeek(f, -1, PF_SEEK_SET), 0);
  EXPECT_NE(pfFileSeek(f, 0, 7), 0);
  // 5 << 30 is 5,368,709,120, past 32 bits and past the end of the file. The seek succeeds and
  // tell returns the value unchanged.
  EXPECT_EQ(pfFileSeek(f, int64_t{5} << 30, PF_SEEK_SET), 0);
  EXPECT_EQ(pfFileTell(f), int64_t{5} << 30);
  EXPECT_EQ(pfFileClose(f), 0);

  // With a null handle, read returns 0, size returns -1 and close returns nonzero.
  EXPECT_EQ(pfFileRead(buf, 1, 1, nullptr), 0u);
  EXPECT_EQ(pfFileSize(nullptr), -1);
  EXPECT_NE(pfFileClose(nullptr), 0);
}

TEST_F(DeviceFiles, InjectedOpenAndWriteFailures) {
  std::vector<nlohmann::json> events;
  // Each trace event is collected as JSON so the test can check its "op" and "ok" fields.
  pf::trace::setSink([&](const nlohmann::json& e) { events.push_back(e); });
  put(root / "Docs" / "pastDay.idx", "index");

  // The fault key gives the file name in another case and without its folder, yet it still hits
  // "\Docs\pastDay.idx".
  ASSERT_TRUE(pf::faults::set("open:PASTDAY.IDX", true));
  EXPECT_EQ(pfFileOpenW(u"\\Docs\\pastDay.idx", u"rb"), nullptr);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["op"], "open");
  EXPECT_EQ(events.back()["ok"], false);
  pf::faults::set("open:PASTDAY.IDX", false);
  EXPECT_EQ(deviceText(u"\\Docs\\pastDay.idx"), "index");

  /* The second write fails whole; the file keeps what was written before. */
  ASSERT_TRUE(pf::faults::set("write:records.data:2", true));
  // The ":2" suffix makes only the second write call on records.data fail.
  PfFile* f = pfFileOpenW(u"records.data", u"wb");
  ASSERT_NE(f, nullptr);
  // One item of 6 bytes is written, so the count returned is 1.
  EXPECT_EQ(pfFileWrite("first-", 6, 1, f), 1u);
  events.clear();
  // The faulted call returns 0 items and produces exactly one failed "write" event, and none of
  // "second" reaches the file.
  EXPECT_EQ(pfFileWrite("second", 1, 6, f), 0u);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["op"], "write");
  EXPECT_EQ(events[0]["ok"], false);
  // Later writes succeed again, so the file ends as "first-" followed by "third".
  EXPECT_EQ(pfFileWrite("third", 1, 5, f), 5u);
  EXPECT_EQ(pfFileClose(f), 0);
  EXPECT_EQ(hostText(root / "records.data"), "first-third");
  // Close emits its own trace event after the writes.
  EXPECT_EQ(events.back()["op"], "close");
}

TEST_F(DeviceFiles, ReplaceSwapsInTheNewContentOrLeavesBothAsTheyWere) {
  put(root / "LM_zoneClock.sav", "old");
  EXPECT_TRUE(deviceWrite(u"lm_zoneclock.sav.new", "new!"));
  // Both names differ in case from the host files. The source is matched without regard to case,
  // and the target keeps its existing spelling instead of gaining a second file.
  EXPECT_TRUE(pfFileReplace(u"lm_zoneclock.sav.new", u"LM_ZONECLOCK.SAV"));
  EXPECT_EQ(hostText(root / "LM_zoneClock.sav"), "new!") << "the existing spelling is kept";
  // After a successful replace the source name no longer exists.
  EXPECT_FALSE(fs::exists(root / "lm_zoneclock.sav.new"));

  /* A target that does not exist yet is created; a missing source fails. */
  EXPECT_TRUE(deviceWrite(u"a.tmp", "A"));
  EXPECT_TRUE(pfFileReplace(u"a.tmp", u"fresh.dat"));
  EXPECT_EQ(hostText(root / "fresh.dat"), "A");
  // a.tmp was consumed by the previous replace, so this call fails and fresh.dat keeps "A".
  EXPECT_FALSE(pfFileReplace(u"a.tmp", u"fresh.dat"));
  EXPECT_EQ(hostText(root / "fresh.dat"), "A");

  /* The injected failure and a folder as target leave both files. */
  EXPECT_TRUE(deviceWrite(u"b.tmp", "B"));
  // The replace fault is keyed by the target's name, here in a different case.
  ASSERT_TRUE(pf::faults::set("replace:FRESH.DAT", true));
  EXPECT_FALSE(pfFileReplace(u"b.tmp", u"fresh.dat"));
  pf::faults::set("replace:FRESH.DAT", false);
  EXPECT_EQ(hostText(root / "fresh.dat"), "A");
  EXPECT_EQ(hostText(root / "b.tmp"), "B");
  fs::create_directories(root / "Docs");
  // A folder as target is refused, and the source stays in place.
  EXPECT_FALSE(pfFileReplace(u"b.tmp", u"Docs"));
  EXPECT_EQ(hostText(root / "b.tmp"), "B");
}

TEST_F(DeviceFiles, ReplaceBesideThePluginsWritesTheDeviceRootsCopy) {
  put(plugins / "LM_BioRhythm.sav", "shipped");
  // Deleting the shipped file first means the replace below runs against a hidden target.
  ASSERT_TRUE(pfFileDelete(u"\\Program Files\\Lumeno\\LM_BioRhythm.sav")); /* hidden */
  EXPECT_EQ(deviceText(u"\\Program Files\\Lumeno\\LM_BioRhythm.sav"), "<none>");
  EXPECT_TRUE(deviceWrite(u"\\Program Files\\Lumeno\\LM_BioRhythm.sav.new", "saved"));
  // Source and target both sit at the plug-ins device path, so both resolve to the folder mirrored
  // under the device root.
  EXPECT_TRUE(pfFileReplace(u"\\Program Files\\Lumeno\\LM_BioRhythm.sav.new",
                            u"\\Program Files\\Lumeno\\LM_BioRhythm.sav"));
  EXPECT_EQ(deviceText(u"\\Program Files\\Lumeno\\LM_BioRhythm.sav"), "saved");
  EXPECT_EQ(hostText(plugins / "LM_BioRhythm.sav"), "shipped") << "the plug-ins folder is only read";
}

TEST_F(DeviceFiles, PrivateFilesAreTheOwnersOnly) {
  put(root / "records.data", "old");
  // The starting mode 0644 lets the test see that pfFileOpenPrivate narrows it.
  fs::permissions(root / "records.data", fs::perms::owner_read | fs::perms::owner_write |
                                              fs::perms::group_read | fs::perms::others_read);
  // Opening this way truncates: "old" becomes "x" after one write, and the mode becomes owner read
  // and write only.
  PfFile* f = pfFileOpenPrivate(u"records.data");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(pfFileWrite("x", 1, 1, f), 1u);
  EXPECT_EQ(pfFileClose(f), 0);
  auto mode = fs::status(root / "records.data").permissions() & fs::perms::mask;
  EXPECT_EQ(mode, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(hostText(root / "records.data"), "x");

  // A file that does not exist yet is created with the same owner-only mode.
  f = pfFileOpenPrivate(u"new.data");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(pfFileClose(f), 0);
  mode = fs::status(root / "new.data").permissions() & fs::perms::mask;
  EXPECT_EQ(mode, fs::perms::owner_read | fs::perms::owner_write);
}

/* A save writes NAME.new first: faults that name NAME must still hit it. */
TEST_F(DeviceFiles, FaultsOnANameHitItsSaveTemporaryAndNonAsciiNamesMatch) {
  // A fault keyed on records.data also hits records.data.new. The first write succeeds, the second
  // returns 0, and close still succeeds.
  ASSERT_TRUE(pf::faults::set("write:records.data:2", true));
  PfFile* f = pfFileOpenW(u"records.data.new", u"wb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(pfFileWrite("ab", 1, 2, f), 2u);
  EXPECT_EQ(pfFileWrite("cd", 1, 2, f), 0u);
  EXPECT_EQ(pfFileClose(f), 0);

  ASSERT_TRUE(pf::faults::set("open:LM_BioRhythm.sav", true));
  // The open fault on "LM_BioRhythm.sav" hits the lower-case ".new" name. "savnew" without the dot
  // is treated as a different file.
  EXPECT_EQ(pfFileOpenW(u"lm_biorhythm.sav.new", u"wb"), nullptr);
  PfFile* other = pfFileOpenW(u"lm_biorhythm.savnew", u"wb");
  EXPECT_NE(other, nullptr) << "only the save suffix counts as the file";
  if (other) pfFileClose(other);

  put(root / "日记.txt", "diary");
  // The fault key is written in UTF-8 while the device name uses UTF-16 escapes for the same name,
  // and the two still match.
  ASSERT_TRUE(pf::faults::set("open:日记.txt", true));
  EXPECT_EQ(deviceText(u"\u65e5\u8bb0.txt"), "<none>");
  pf::faults::set("open:日记.txt", false);
  EXPECT_EQ(deviceText(u"\u65e5\u8bb0.txt"), "diary");
}

/* A symbolic link placed in the device root must not lead a read, a write,
** a delete or a replace outside it. */
TEST_F(DeviceFiles, LinksCannotLeadOutOfTheDeviceRoot) {
  // outside sits beside root under base, so it lies outside the device root.
  fs::path outside = base / "outside";
  put(outside / "secret", "secret");
  // A folder link and a file link inside the root both point out of it.
  fs::create_directory_symlink(outside, root / "link");
  fs::create_symlink(outside / "secret", root / "secret.lnk");

  // Reads, deletes and writes through either link all fail.
  EXPECT_EQ(deviceText(u"link\\secret"), "<none>");
  EXPECT_EQ(deviceText(u"secret.lnk"), "<none>");
  EXPECT_FALSE(pfFileDelete(u"link\\secret"));
  EXPECT_FALSE(deviceWrite(u"link\\planted", "x"));
  EXPECT_FALSE(deviceWrite(u"secret.lnk", "overwritten"));
  EXPECT_TRUE(deviceWrite(u"mine.new", "mine"));
  // A replace whose target passes through the folder link fails, even though its source is an
  // ordinary file.
  EXPECT_FALSE(pfFileReplace(u"mine.new", u"link\\secret"));
  EXPECT_EQ(hostText(outside / "secret"), "secret");
  EXPECT_FALSE(fs::exists(outside / "planted"));

  /* Deleting the link's own name removes the link, never its target. */
  EXPECT_TRUE(pfFileDelete(u"secret.lnk") || !fs::exists(root / "secret.lnk"));
  EXPECT_EQ(hostText(outside / "secret"), "secret");
}

}  // namespace
