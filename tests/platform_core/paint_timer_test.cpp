/*
** Painting and timers: paints when idle, begin-paint validates, display
** lists, what an overlay covered is repainted; fixed-clock timers, nested
** loops and stopping a timer.
*/
#include "harness.h"

namespace {

// Counts every PFM_PAINT the page receives, whether the idle loop sent it or code sent it
// directly.
int gPaints = 0;
int gTicks = 0;
// When set, the whole page is invalidated before pfBeginPaint. Begin-paint must validate that too,
// or the idle loop would paint again.
bool gInvalidateInsidePaint = false;
std::function<void(PfWnd)> gInit;

// Makes the paint handler return 0 after drawing, so the default handling also runs.
bool gPaintReturnsZero = false;

// The three drawing calls, a rectangle with the selected brush, the gray strip and the centred
// text, become entries 0 to 2 of the recorded display list.
PfResult paintingProc(PfWnd dlg, uint32_t msg, PfWParam, PfLParam) {
  switch (msg) {
    case PFM_INITDIALOG:
      if (gInit) gInit(dlg);
      return 1;
    case PFM_PAINT: {
      ++gPaints;
      if (gInvalidateInsidePaint) pfInvalidateRect(dlg, nullptr, true);
      PfPaintInfo info;
      PfDC dc = pfBeginPaint(dlg, &info);
      PfGdi brush = pfCreateSolidBrush(pfRgb(194, 9, 230));
      // The old brush is put back before the created one is deleted.
      PfGdi old = pfSelectObject(dc, brush);
      pfRectangle(dc, 10, 20, 40, 32);
      pfSelectObject(dc, old);
      pfDeleteObject(brush);
      PfRect strip{0, 0, 100, 15};
      pfFillRect(dc, &strip, pfGetStockObject(PF_GRAY_BRUSH));
      pfSetTextColor(dc, pfRgb(255, 255, 255));
      pfSetBkMode(dc, PF_TRANSPARENT);
      pfDrawText(dc, u"2007-10", -1, &strip, PFDT_CENTER | PFDT_VCENTER | PFDT_SINGLELINE);
      pfEndPaint(dlg, &info);
      return gPaintReturnsZero ? 0 : 1;
    }
    case PFM_TIMER:
      ++gTicks;
      return 1;
  }
  return 0;
}

// The page has no items: the count is 0 with a null array.
const PfDialogTemplate kPage = {0x80C80040u, u"Paint", 0, 0, 139, 137, u"Tahoma", 9, 0, nullptr};

class PaintTimerTest : public PlatformTest {
 protected:
  // Resets the globals, because they persist across tests.
  void SetUp() override {
    PlatformTest::SetUp();
    gPaints = gTicks = 0;
    gInvalidateInsidePaint = false;
    gPaintReturnsZero = false;
    gInit = nullptr;
  }
  void run() {
    source.steps.push_back([] { pfEndDialog(pf::host::topmostDialog(), 1); });
    pfDialogBoxIndirect(PfModule::none, &kPage, PfWnd::none, paintingProc, 0);
  }
};

// Traced: the first idle paint makes gPaints 1. The direct PFM_PAINT makes it 2 and repaintTopmost
// makes it 3. pfRgb(194, 9, 230) appears as #c209e6.
TEST_F(PaintTimerTest, PaintsWhenIdleAndRecordsTheDisplayList) {
  gInvalidateInsidePaint = true; /* begin-paint validates that too */
  nlohmann::json paint;
  int paintsAtFirstIdle = -1;
  source.steps.push_back([&] {
    paintsAtFirstIdle = gPaints;
    paint = pf::host::snapshot()["dialogs"][0]["paint"];
    pfSendMessage(pf::host::topmostDialog(), PFM_PAINT, 0, 0); /* sent by code: harmless */
  });
  source.steps.push_back([&] { USER(pf::host::user::repaintTopmost(&error_)); });
  run();
  EXPECT_EQ(paintsAtFirstIdle, 1);
  EXPECT_EQ(gPaints, 3);
  ASSERT_EQ(paint.size(), 3u);
  EXPECT_EQ(paint[0]["op"], "rectangle");
  EXPECT_EQ(paint[0]["fill"], "#c209e6");
  EXPECT_EQ(paint[0]["outline"], "#000000");
  EXPECT_EQ(paint[1]["fill"], "#808080");
  EXPECT_EQ(paint[2]["text"], "2007-10");
  EXPECT_EQ(paint[2]["color"], "#ffffff");
  EXPECT_EQ(paint[2]["transparent"], true);
}

/* A page that paints and then returns 0 gets the default handling, which
** must not replace what the page drew with an empty paint. */
TEST_F(PaintTimerTest, ThePageDrawingSurvivesTheDefaultPaintAfterIt) {
  // The first snapshot follows the initial paint. After the repaint, gPaints is 2 and the list
  // must still hold three entries.
  gPaintReturnsZero = true;
  nlohmann::json first, again;
  source.steps.push_back([&] {
    first = pf::host::snapshot()["dialogs"][0]["paint"];
    USER(pf::host::user::repaintTopmost(&error_));
  });
  source.steps.push_back([&] { again = pf::host::snapshot()["dialogs"][0]["paint"]; });
  run();
  EXPECT_EQ(first.size(), 3u);
  EXPECT_EQ(again.size(), 3u);
  EXPECT_EQ(gPaints, 2);
}

// Closing the box must give the page exactly one further paint.
TEST_F(PaintTimerTest, WhatAMessageBoxCoveredIsRepainted) {
  int before = 0;
  source.steps.push_back([&] {
    before = gPaints;
    pfMessageBox(pf::host::topmostDialog(), u"关于", u"关于", 0);
  });
  source.steps.push_back([] { USER(pf::host::user::answerMessageBox(true, &error_)); });
  source.steps.push_back([&] { EXPECT_EQ(gPaints, before + 1); });
  run();
}

// With a 1000 ms timer, 3000 ms gives ticks 1 to 3. The next 2000 ms pass while the message box is
// open and still tick twice, reaching 5.
TEST_F(PaintTimerTest, TimersTickWithTheFixedClockAlsoBehindAMessageBox) {
  gInit = [](PfWnd dlg) { pfSetTimer(dlg, 1, 1000); };
  int ticksBehindBox = -1;
  source.steps.push_back([] { pf::host::advanceClock(3000); });
  source.steps.push_back([&] {
    EXPECT_EQ(gTicks, 3);
    PfLocalTime t;
    pfGetLocalTime(&t);
    EXPECT_EQ(t.second, 3);
    EXPECT_EQ(t.dayOfWeek, 5) << "26 October 2007 was a Friday";
    pfMessageBox(pf::host::topmostDialog(), u"about", u"about", 0);
  });
  source.steps.push_back([] { pf::host::advanceClock(2000); });
  source.steps.push_back([&] {
    ticksBehindBox = gTicks;
    USER(pf::host::user::answerMessageBox(true, &error_));
  });
  source.steps.push_back([] {
    // The extra 500 ms puts the clock at 5500, short of the next 1000 ms boundary. After the kill,
    // 5000 ms would otherwise have brought five more ticks.
    pf::host::advanceClock(500);
    pfKillTimer(pf::host::topmostDialog(), 1);
    pf::host::advanceClock(5000);
  });
  run();
  EXPECT_EQ(ticksBehindBox, 5);
  EXPECT_EQ(gTicks, 5) << "stopping the timer discards what was pending";
}

}  // namespace

namespace {

const PfDialogItem kField[] = {{PF_CLASS_EDIT, u"", 4, kChild | PFWS_TABSTOP, 0, 0, 40, 12}};
const PfDialogTemplate kFieldPage = {0x80C80040u, u"Field", 0, 0, 139, 137, u"Tahoma", 9, 1, kField};

// This test calls pfDialogBoxIndirect itself, with kFieldPage instead of run, and ends the dialog
// in its own last step. before is 1 from the initial page paint.
TEST_F(PaintTimerTest, ChildChangesRepaintTheChildOnly) {
  int before = -1, after = -1;
  source.steps.push_back([&] {
    before = gPaints;
    PfWnd field = pfGetDlgItem(pf::host::topmostDialog(), 4);
    pfSetWindowText(field, u"28");
    pfMoveWindow(field, 5, 5, 50, 20, true);
  });
  source.steps.push_back([] { USER(pf::host::user::typeText(4, u"30", &error_)); });
  source.steps.push_back([&] {
    after = gPaints;
    pfEndDialog(pf::host::topmostDialog(), 1);
  });
  pfDialogBoxIndirect(PfModule::none, &kFieldPage, PfWnd::none, paintingProc, 0);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, before) << "text, position and typing in a child leave the page alone";
}

}  // namespace
