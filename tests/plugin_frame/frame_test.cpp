/*
** The frame on its own, with a test identity: files beside the library,
** the screen factor, the platform test and the About layout.
*/
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frame.h"
#include "page_controls.h"
#include "save_file.h"
#include "pf/host/device.h"
#include "pf/host/faults.h"
#include "pf/host/loader.h"

// C-linkage functions of the plug-in library, checked by the About test.
extern "C" int32_t getVersion(void);
extern "C" const char16_t* getName(void);

// These definitions give the frame the hooks it links against: the bio-rhythm identity, an attach
// that does nothing, and a page procedure that passes every message to defPageProc.
const PluginIdentity& pluginIdentity = bioRhythmIdentity;
void attachPlugin(void) {}
PfResult dayDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  return defPageProc(dialog, msg, wParam, lParam);
}

namespace {

// A one-entry resource table, so that registerStaticModule has a table to register.
const PfResource kNone[] = {{PFRT_STRING, nullptr, 1, nullptr, PF_LANG_ZH_CN, u"x", 0}};
const PfResourceTable kTable = {1, kNone};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from a default device configuration with no faults.
    pf::host::configureDevice(pf::host::DeviceConfig{});
    pf::faults::clearAll();
  }
};

TEST_F(FrameTest, PluginFilePathIsBesideTheLibrary) {
  // Registering a module sets moduleHandle. pluginFilePath then joins the plug-ins device path and
  // the given name.
  moduleHandle = pf::host::registerStaticModule(&kTable, u"LM_bioRhythm.so");
  char16_t path[260];
  pluginFilePath(u"LM_BioRhythm.sav", path, 260);
  EXPECT_EQ(std::u16string(path), u"\\Program Files\\Lumeno\\LM_BioRhythm.sav");

  /* A folder so long that the name does not fit: no path at all (a cut
  ** name would be another file), and nothing written past the buffer. */
  pf::host::DeviceConfig deep;
  // 251 folder units, plus a separator and the 16-unit name, come to more than the 259 units that
  // fit before the terminator.
  deep.pluginsDevicePath = u"\\" + std::u16string(250, u'd');
  pf::host::configureDevice(deep);
  moduleHandle = pf::host::registerStaticModule(&kTable, u"LM_bioRhythm.so");
  // The two units past the 260 that the call is told about catch any write beyond the buffer.
  char16_t guarded[262];
  guarded[260] = u'#';
  guarded[261] = u'#';
  pluginFilePath(u"LM_BioRhythm.sav", guarded, 260);
  // The result is an empty string, not a shortened path.
  EXPECT_EQ(std::u16string(guarded), u"");
  EXPECT_EQ(guarded[260], u'#');

  /* Exactly fitting (259 units and the terminator) is still a path. */
  pf::host::DeviceConfig fitting;
  // 1 + 241 folder units, plus 1 separator and 16 name units, makes exactly 259. The name
  // therefore starts at unit 243.
  fitting.pluginsDevicePath = u"\\" + std::u16string(259 - 2 - 16, u'd');
  pf::host::configureDevice(fitting);
  moduleHandle = pf::host::registerStaticModule(&kTable, u"LM_bioRhythm.so");
  pluginFilePath(u"LM_BioRhythm.sav", guarded, 260);
  EXPECT_EQ(pfStrLen(guarded), 259u);
  EXPECT_EQ(std::u16string(guarded).substr(243), u"LM_BioRhythm.sav");

  /* No module: no folder, just the name. */
  moduleHandle = PfModule::none;
  // Without a module, the name comes back unchanged.
  pluginFilePath(u"pastDay.idx", path, 260);
  EXPECT_EQ(std::u16string(path), u"pastDay.idx");
}

TEST_F(FrameTest, ScreenFactorFollowsTheTaskBar) {
  struct Case {
    int32_t w, h, factor;
  };
  // Portrait and landscape sizes give the same factors: 2 for 480x640 and 640x480, 1 for 240x320
  // and 320x240.
  for (Case c : {Case{240, 320, 1}, Case{480, 640, 2}, Case{320, 240, 1}, Case{640, 480, 2}}) {
    pf::host::DeviceConfig config;
    config.screenWidth = c.w;
    config.screenHeight = c.h;
    pf::host::configureDevice(config);
    pfGetDesktopWindow(); /* the shell's windows exist */
    EXPECT_EQ(screenFactor(), c.factor) << c.w << "x" << c.h;
  }
}

TEST_F(FrameTest, PlatformTest) {
  struct Case {
    std::optional<std::u16string> type;
    bool fault;
    bool pocketPC;
  };
  // The match ignores case but not length. A missing type, the platform-query fault, or a value
  // longer than the 64-unit buffer each give false.
  const Case cases[] = {
      {u"PocketPC", false, true},  {u"pocketpc", false, true},     {u"POCKETPC", false, true},
      {u"Smartphone", false, false}, {u"PocketPC2", false, false}, {std::nullopt, false, false},
      {u"PocketPC", true, false},
      /* longer than the 64-unit buffer of this plug-in: the query fails */
      {u"PocketPC" + std::u16string(70, u' '), false, false},
  };
  for (const Case& c : cases) {
    pf::host::DeviceConfig config;
    config.platformType = c.type;
    pf::host::configureDevice(config);
    // The fault is set or cleared on every case, so one case cannot carry its fault into the next.
    pf::faults::set("platform-query", c.fault);
    // The case's index in the array is printed with any failure.
    EXPECT_EQ(isPocketPC(), c.pocketPC) << (&c - cases);
  }
}

TEST_F(FrameTest, StandardAboutLayout) {
  char16_t text[512];
  formatStandardAbout(text, 512);
  std::u16string about(text);
  std::u16string expectedStart = u"人体生理曲线 V1.2\r\n";
  ASSERT_EQ(about.substr(0, expectedStart.size()), expectedStart);
  // After the title line come exactly 20 units that must equal buildStamp, then a blank line, the
  // credit line and the web address, all joined by CRLF.
  std::u16string stamp = about.substr(expectedStart.size(), 20);
  EXPECT_EQ(stamp, std::u16string(buildStamp));
  EXPECT_EQ(about.substr(expectedStart.size() + 20),
            u"\r\n\r\n" + std::u16string(creditLine) + u"\r\n" + std::u16string(webAddress));
  // 65538 is 1 × 65536 + 2, which agrees with the V1.2 in the title line.
  EXPECT_EQ(getVersion(), 65538);
  // Repeated calls return the same pointer.
  EXPECT_EQ(getName(), getName());
  EXPECT_EQ(std::u16string(getName()), u"生理曲线");
}

/* A save never leaves a torn or empty file: the old one stays whole until
** the new one is complete, and a failed save leaves no temporary behind. */
TEST_F(FrameTest, SavesReplaceTheOldFileOnlyWhenComplete) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("frame_save_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  pf::host::DeviceConfig config;
  config.deviceRoot = root;
  pf::host::configureDevice(config);
  auto text = [&](const char* name) {
    std::ifstream in(root / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  // Each save writes its 8 bytes as two 4-byte writes, so the ":2" fault lands on the second half.
  auto save = [](const char* content, bool ownerOnly) {
    PfFile* f = beginSave(u"records.data", ownerOnly);
    if (!f) return false;
    bool written = pfFileWrite(content, 1, 4, f) == 4 && pfFileWrite(content + 4, 1, 4, f) == 4;
    // endSave is told whether both writes succeeded, and it reports failure when either did not.
    return endSave(f, u"records.data", written);
  };

  // ownerOnly set to true leaves the final file readable and writable by its owner only.
  EXPECT_TRUE(save("AAAABBBB", true));
  EXPECT_EQ(text("records.data"), "AAAABBBB");
  EXPECT_EQ(fs::status(root / "records.data").permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write);

  pf::faults::set("write:records.data:2", true);
  // The second write fails and the save reports false, while the existing file keeps its previous
  // 8 bytes.
  EXPECT_FALSE(save("CCCCDDDD", false));
  EXPECT_EQ(text("records.data"), "AAAABBBB") << "the old content stays whole";
  pf::faults::set("write:records.data", false);
  // This time the temporary is written completely, but swapping it in fails, and the old content
  // again survives.
  pf::faults::set("replace:records.data", true);
  EXPECT_FALSE(save("EEEEFFFF", false));
  EXPECT_EQ(text("records.data"), "AAAABBBB");
  pf::faults::set("replace:records.data", false);
  pf::faults::set("open:records.data", true);
  // The open fault on records.data also hits the temporary, so beginSave returns null.
  EXPECT_EQ(beginSave(u"records.data", false), nullptr) << "a temporary that cannot be made";
  pf::faults::clearAll();
  // None of the failed saves leaves a temporary behind.
  EXPECT_FALSE(fs::exists(root / "records.data.new"));

  EXPECT_TRUE(save("GGGGHHHH", false));
  EXPECT_EQ(text("records.data"), "GGGGHHHH");
  fs::remove_all(root);
}

TEST_F(FrameTest, PlacingSkipsControlsThePageDoesNotHave) {
  PfWndClass cls{u"FrameTestParent", pfDefWindowProc, PfModule::none};
  pfRegisterClass(&cls);
  PfWnd parent = pfCreateWindow(0, u"FrameTestParent", u"", PFWS_POPUP | PFWS_VISIBLE, 0, 0, 240,
                                268, PfWnd::none, 0, PfModule::none, nullptr);
  PfWnd child = pfCreateWindow(0, PF_CLASS_STATIC, u"", PFWS_CHILD | PFWS_VISIBLE, 0, 0, 10, 10,
                               parent, 1000, PfModule::none, nullptr);
  // With factor 2, the values (3, 18, 50, 20) become a rectangle at (6, 36) sized 100 by 40.
  placeItem(parent, 1000, 3, 18, 50, 20, 2);
  // No child has id 1001, so this call changes nothing.
  placeItem(parent, 1001, 3, 18, 50, 20, 2); /* not there: nothing happens */
  PfRect r;
  ASSERT_TRUE(pfGetWindowRect(child, &r));
  EXPECT_EQ(r.left, 6);
  EXPECT_EQ(r.top, 36);
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(r.bottom - r.top, 40);
  pfDestroyWindow(parent);
}

}  // namespace
