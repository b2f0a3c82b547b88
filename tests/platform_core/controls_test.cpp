/*
** Standard controls: notifications only for what a user does, queries,
** sorted insertion, subclassing and the stylus.
*/
#include "harness.h"

namespace {

// Cleared in SetUp and filled only by recorder, in arrival order, so each test can compare the
// exact sequence of notifications with an expected list.
std::vector<std::pair<int, int>> gNotes; /* (id, code) of every notification */
// Called by recorder on PFM_INITDIALOG. SetUp installs a default that fills and selects the
// controls; tests either replace it or wrap it to keep that filling.
std::function<void(PfWnd)> gInit;
// Called after the notification has been appended to gNotes, so a test can look at the dialog at
// the moment the notification arrives.
std::function<void(PfWnd, int, int)> gOnNote;

// Returns 1 for PFM_INITDIALOG and 0 for everything else. Only PFM_COMMAND messages with a nonzero
// lParam are recorded, so a command with lParam 0 never appears in gNotes.
PfResult recorder(PfWnd dlg, uint32_t msg, PfWParam wp, PfLParam lp) {
  if (msg == PFM_INITDIALOG) {
    if (gInit) gInit(dlg);
    return 1;
  }
  // The low word gives the control id and the high word gives the notification code, which is the
  // pair order gNotes keeps.
  if (msg == PFM_COMMAND && lp != 0) {
    gNotes.emplace_back(pfLoWord(wp), pfHiWord(wp));
    if (gOnNote) gOnNote(dlg, pfLoWord(wp), pfHiWord(wp));
  }
  return 0;
}

// The tests address these controls by id. Id 1 is a list with PFLBS_NOTIFY, 2 a drop-down list, 3
// an editable drop-down, 4 an edit, 5 a sorted list, 6 a button and 7 a progress bar. The item
// count in ControlsTest's template must match the seven entries.
const PfDialogItem kControls[] = {
    {PF_CLASS_LISTBOX, u"", 1, kChild | PFWS_TABSTOP | PFLBS_NOTIFY, 0, 0, 100, 60},
    {PF_CLASS_COMBOBOX, u"", 2, kChild | PFWS_TABSTOP | PFCBS_DROPDOWNLIST, 0, 70, 40, 90},
    {PF_CLASS_COMBOBOX, u"", 3, kChild | PFWS_TABSTOP | PFCBS_DROPDOWN, 50, 70, 40, 90},
    {PF_CLASS_EDIT, u"", 4, kChild | PFWS_TABSTOP, 0, 90, 40, 12},
    {PF_CLASS_LISTBOX, u"", 5, kChild | PFLBS_SORT, 0, 110, 40, 20},
    {PF_CLASS_BUTTON, u"Go", 6, kChild | PFWS_TABSTOP, 60, 110, 30, 12},
    {PF_CLASS_PROGRESS, u"", 7, kChild, 60, 125, 30, 8},
};

// Each string goes in as the lParam with wParam 0, which suits the ADDSTRING messages of lists and
// combos.
void fill(PfWnd dlg, int id, uint32_t msg, std::initializer_list<const char16_t*> items) {
  for (auto* s : items) pfSendDlgItemMessage(dlg, id, msg, 0, reinterpret_cast<PfLParam>(s));
}

// Reads the text into a 128-unit stack buffer and returns it as a string.
std::u16string text(PfWnd w) {
  char16_t buffer[128];
  pfGetWindowText(w, buffer, 128);
  return buffer;
}

class ControlsTest : public PlatformTest {
 protected:
  // The count 7 tells the dialog how many entries of kControls to create.
  PfDialogTemplate tpl{0x80C80040u, u"Controls", 0, 0, 139, 137, u"Tahoma", 9, 7, kControls};
  // The globals outlive each test, so they are reset here. The default init selects row 0 of list
  // 1 and entry 1 ("2月") of combo 2, and it sets combo 3 to "2007" and edit 4 to "28". All of this
  // is done by code, which is why CodeChangesNotifyNobody expects no notifications.
  void SetUp() override {
    PlatformTest::SetUp();
    gNotes.clear();
    gOnNote = nullptr;
    gInit = [](PfWnd dlg) {
      fill(dlg, 1, PFLB_ADDSTRING, {u"a", u"b", u"c"});
      fill(dlg, 2, PFCB_ADDSTRING, {u"1月", u"2月"});
      fill(dlg, 3, PFCB_ADDSTRING, {u"2006", u"2007"});
      pfSendDlgItemMessage(dlg, 1, PFLB_SETCURSEL, 0, 0);
      pfSendDlgItemMessage(dlg, 2, PFCB_SETCURSEL, 1, 0);
      pfSetDlgItemText(dlg, 3, u"2007");
      pfSetDlgItemText(dlg, 4, u"28");
    };
  }
  // The end-dialog step is queued after the test's own steps, so they all run before the modal
  // pfDialogBoxIndirect returns.
  void run() {
    source.steps.push_back([] { pfEndDialog(pf::host::topmostDialog(), 1); });
    pfDialogBoxIndirect(PfModule::none, &tpl, PfWnd::none, recorder, 0);
  }
};

TEST_F(ControlsTest, CodeChangesNotifyNobody) {
  run();
  EXPECT_TRUE(gNotes.empty());
}

// Traced: list 1 row 2 sends SELCHANGE. Combo 2 moving from entry 1 to entry 0 sends SELCHANGE
// then SELENDOK, and choosing entry 0 again sends only SELENDOK. Combo 3 choosing "2006" sends
// both. Typing into combo 3 sends EDITCHANGE, typing into edit 4 sends EN_CHANGE, and the click
// sends CLICKED.
TEST_F(ControlsTest, UserActionsNotifyAsTheHandheldDoes) {
  std::u16string fieldWhenChanged;
  // The text is captured at SELCHANGE time. "2006" rather than the "2007" set at init proves the
  // field already shows the new choice when the notification arrives.
  gOnNote = [&](PfWnd dlg, int id, int code) {
    if (id == 3 && code == PFCBN_SELCHANGE) fieldWhenChanged = text(pfGetDlgItem(dlg, 3));
  };
  source.steps.push_back([] { USER(pf::host::user::selectItem(1, 2, &error_)); });
  source.steps.push_back([] { USER(pf::host::user::selectItem(2, 0, &error_)); });
  source.steps.push_back([] { USER(pf::host::user::selectItem(2, 0, &error_)); });
  source.steps.push_back([] { USER(pf::host::user::selectItem(3, 0, &error_)); });
  source.steps.push_back([] { USER(pf::host::user::typeText(3, u"1999", &error_)); });
  source.steps.push_back([] { USER(pf::host::user::typeText(4, u"30", &error_)); });
  source.steps.push_back([] { USER(pf::host::user::clickButton(6, &error_)); });
  run();
  const std::vector<std::pair<int, int>> expected = {
      {1, PFLBN_SELCHANGE},
      {2, PFCBN_SELCHANGE}, {2, PFCBN_SELENDOK},
      {2, PFCBN_SELENDOK}, /* the same entry again: confirmed, not changed */
      {3, PFCBN_SELCHANGE}, {3, PFCBN_SELENDOK},
      {3, PFCBN_EDITCHANGE},
      {4, PFEN_CHANGE},
      {6, PFBN_CLICKED},
  };
  EXPECT_EQ(gNotes, expected);
  EXPECT_EQ(fieldWhenChanged, u"2006") << "the field shows the choice when SELCHANGE arrives";
}

// Browsing differs from selecting. Browsing combo 2 to entry 0 sends SELCHANGE with no SELENDOK,
// and browsing to the same entry again sends nothing. List 1 row 2 still sends SELCHANGE.
TEST_F(ControlsTest, BrowsingAComboOnlyChangesTheSelectionAndFocusMoves) {
  bool focusedAfterFocusStep = false;
  source.steps.push_back([] { USER(pf::host::user::browseItem(2, 0, &error_)); });
  source.steps.push_back([] { USER(pf::host::user::browseItem(2, 0, &error_)); });
  source.steps.push_back([] { USER(pf::host::user::browseItem(1, 2, &error_)); });
  // Focus is checked inside the step because the dialog and its controls are gone once run
  // returns.
  source.steps.push_back([&] {
    USER(pf::host::user::focusControl(4, &error_));
    focusedAfterFocusStep = pfGetFocus() == pfGetDlgItem(pf::host::topmostDialog(), 4);
  });
  run();
  const std::vector<std::pair<int, int>> expected = {
      {2, PFCBN_SELCHANGE}, /* no confirmation; the same entry again sends nothing */
      {1, PFLBN_SELCHANGE},
  };
  EXPECT_EQ(gNotes, expected);
  EXPECT_TRUE(focusedAfterFocusStep);
}

// All checks run inside init, where only code acts, so gNotes must stay empty afterwards.
TEST_F(ControlsTest, QueriesAndSelection) {
  gInit = [](PfWnd dlg) {
    fill(dlg, 2, PFCB_ADDSTRING, {u"1月", u"2月"});
    fill(dlg, 3, PFCB_ADDSTRING, {u"2006"});
    pfSetDlgItemText(dlg, 3, u"a long year text");
    char16_t small[5];
    // A 5-unit buffer holds four characters plus the terminator, so the text is cut to "a lo".
    pfGetDlgItemText(dlg, 3, small, 5);
    EXPECT_EQ(std::u16string(small), u"a lo") << "editable combo text cut to the buffer";
    pfSendDlgItemMessage(dlg, 2, PFCB_SETCURSEL, 1, 0);
    char16_t shown[16];
    pfGetDlgItemText(dlg, 2, shown, 16);
    EXPECT_EQ(std::u16string(shown), u"2月") << "drop-down list text is its selection";
    // Index 9 is out of range for two entries. The call fails, and GETCURSEL then reports -1, so
    // the earlier selection of entry 1 is dropped as well.
    EXPECT_EQ(pfSendDlgItemMessage(dlg, 2, PFCB_SETCURSEL, 9, 0), PFCB_ERR);
    EXPECT_EQ(pfSendDlgItemMessage(dlg, 2, PFCB_GETCURSEL, 0, 0), -1);

    // PFLBS_SORT inserts b, a, b, c as a, b, b, c. The duplicate is kept, and GETTEXT returns each
    // row's length, which is 1.
    fill(dlg, 5, PFLB_ADDSTRING, {u"b", u"a", u"b", u"c"});
    EXPECT_EQ(pfSendDlgItemMessage(dlg, 5, PFLB_GETCOUNT, 0, 0), 4);
    const char16_t* order[] = {u"a", u"b", u"b", u"c"};
    for (int i = 0; i < 4; ++i) {
      char16_t row[8];
      EXPECT_EQ(pfSendDlgItemMessage(dlg, 5, PFLB_GETTEXT, i, reinterpret_cast<PfLParam>(row)), 1);
      EXPECT_EQ(std::u16string(row), order[i]);
    }
    PfWnd sorted = pfGetDlgItem(dlg, 5);
    // Row 1 is selected but row 3 is deleted, and the selection is still cleared. Afterwards only
    // three rows remain, so index 7 gives PFLB_ERR.
    pfSendMessage(sorted, PFLB_SETCURSEL, 1, 0);
    pfSendMessage(sorted, PFLB_DELETESTRING, 3, 0);
    EXPECT_EQ(pfSendMessage(sorted, PFLB_GETCURSEL, 0, 0), -1) << "delete leaves no selection";
    EXPECT_EQ(pfSendMessage(sorted, PFLB_GETTEXTLEN, 7, 0), PFLB_ERR);
    pfSendMessage(sorted, PFLB_RESETCONTENT, 0, 0);
    EXPECT_EQ(pfSendMessage(sorted, PFLB_SETCURSEL, 0, 0), PFLB_ERR) << "empty list";

    // SETPOS returns the previous position: 0 at first, then 98. The request for 150 is stored as
    // 100.
    PfWnd bar = pfGetDlgItem(dlg, 7);
    EXPECT_EQ(pfSendMessage(bar, PFPBM_SETPOS, 98, 0), 0);
    EXPECT_EQ(pfSendMessage(bar, PFPBM_SETPOS, 150, 0), 98);
    EXPECT_EQ(pfSendMessage(bar, PFPBM_GETPOS, 0, 0), 100) << "clamped to the range 0..100";
  };
  run();
  EXPECT_TRUE(gNotes.empty());
}

/* A subclassed list, as the history viewer subclasses its day list. */
PfWndProc gListProc = nullptr;
// Lists, in order, what listHook handled itself. The test that uses it clears it.
std::vector<std::string> gSeen;
// Left and Right are answered here with 0 and never reach the list. On button-up the current
// selection is recorded before the message is forwarded. Every other message goes on to the
// procedure saved in gListProc.
PfResult listHook(PfWnd w, uint32_t msg, PfWParam wp, PfLParam lp) {
  if (msg == PFM_KEYDOWN && (wp == PFK_LEFT || wp == PFK_RIGHT)) {
    gSeen.push_back(wp == PFK_LEFT ? "left" : "right");
    return 0;
  }
  if (msg == PFM_LBUTTONUP)
    gSeen.push_back("up on row " + std::to_string(pfSendMessage(w, PFLB_GETCURSEL, 0, 0)));
  return pfCallWindowProc(gListProc, w, msg, wp, lp);
}

/* A subclass that passes on only its destruction: what a person does to
** the control never reaches the list itself, so choosing a row is refused
** and the selection stays. Choices and typing travel through the control's
** current procedure, as keys and taps do. */
PfWndProc gSwallowedProc = nullptr, gSwallowedEditProc = nullptr;
// Only PFM_DESTROY is passed to the saved procedure, so the list's own teardown still runs.
// Everything else is answered with 0.
PfResult swallowingHook(PfWnd w, uint32_t msg, PfWParam wp, PfLParam lp) {
  if (msg == PFM_DESTROY) return pfCallWindowProc(gSwallowedProc, w, msg, wp, lp);
  return 0;
}
// Does the same for edit 4, with its own saved procedure.
PfResult swallowingEditHook(PfWnd w, uint32_t msg, PfWParam wp, PfLParam lp) {
  if (msg == PFM_DESTROY) return pfCallWindowProc(gSwallowedEditProc, w, msg, wp, lp);
  return 0;
}

// The default init is kept, then list 1 and edit 4 are subclassed. selectItem and typeText report
// refusal because the hooks ignore them. The selection is read by calling the saved procedure
// directly, which bypasses the hook and shows row 0 from init.
TEST_F(ControlsTest, ChoicesAndTypingGoThroughTheCurrentProcedure) {
  auto baseInit = gInit;
  gInit = [baseInit](PfWnd dlg) {
    baseInit(dlg);
    gSwallowedProc = pfSetWindowProc(pfGetDlgItem(dlg, 1), swallowingHook);
    gSwallowedEditProc = pfSetWindowProc(pfGetDlgItem(dlg, 4), swallowingEditHook);
  };
  bool listRefused = false, editRefused = false;
  // -2 is neither a row nor the -1 of no selection, so an unchanged value shows the step never
  // ran.
  int32_t selection = -2;
  source.steps.push_back([&] {
    std::string e;
    listRefused = !pf::host::user::selectItem(1, 2, &e);
    editRefused = !pf::host::user::typeText(4, u"x", &e);
    selection = static_cast<int32_t>(
        pfCallWindowProc(gSwallowedProc, pfGetDlgItem(pf::host::topmostDialog(), 1),
                         PFLB_GETCURSEL, 0, 0));
  });
  run();
  EXPECT_TRUE(listRefused);
  EXPECT_TRUE(editRefused);
  EXPECT_EQ(selection, 0) << "the list itself never saw the choice";
  EXPECT_TRUE(gNotes.empty());
}

// Traced: Left is swallowed and recorded with no notification. Down reaches the list and moves
// from row 0 to row 1 (one SELCHANGE). The tap on row 2 sends SELCHANGE and records "up on row 2".
// The tap at row -1 records row 2 again and sends nothing.
TEST_F(ControlsTest, SubclassedListSeesKeysAndTheStylusFirst) {
  gSeen.clear();
  auto baseInit = gInit;
  gInit = [baseInit](PfWnd dlg) {
    baseInit(dlg);
    gListProc = pfSetWindowProc(pfGetDlgItem(dlg, 1), listHook);
  };
  source.steps.push_back([] { USER(pf::host::user::pressKey(1, PFK_LEFT, &error_)); });
  source.steps.push_back([] { USER(pf::host::user::pressKey(1, PFK_DOWN, &error_)); });
  source.steps.push_back([] { USER(pf::host::user::tapRow(1, 2, &error_)); });
  source.steps.push_back([] { USER(pf::host::user::tapRow(1, -1, &error_)); });
  run();
  const std::vector<std::string> expected = {"left", "up on row 2", "up on row 2"};
  EXPECT_EQ(gSeen, expected);
  const std::vector<std::pair<int, int>> notes = {{1, PFLBN_SELCHANGE}, {1, PFLBN_SELCHANGE}};
  EXPECT_EQ(gNotes, notes) << "Down and the tap on row 2 changed the selection; the tap below "
                              "the last row did not";
}

// This init replaces the default, so list 1 stays empty and row 5 cannot exist. Edit 4 is hidden
// and button 6 disabled before any user step.
TEST_F(ControlsTest, ImpossibleInputIsRefused) {
  gInit = [](PfWnd dlg) {
    pfShowWindow(pfGetDlgItem(dlg, 4), PFSW_HIDE);
    pfEnableWindow(pfGetDlgItem(dlg, 6), false);
  };
  std::vector<std::string> errors;
  // e is reused for each call, and a copy of it is pushed after each one, so every refusal's
  // message is checked separately.
  source.steps.push_back([&] {
    std::string e;
    EXPECT_FALSE(pf::host::user::typeText(4, u"x", &e));
    errors.push_back(e);
    EXPECT_FALSE(pf::host::user::clickButton(6, &e));
    errors.push_back(e);
    EXPECT_FALSE(pf::host::user::selectItem(1, 5, &e));
    errors.push_back(e);
    EXPECT_FALSE(pf::host::user::clickButton(42, &e));
    errors.push_back(e);
  });
  run();
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("hidden"), std::string::npos);
  EXPECT_NE(errors[1].find("disabled"), std::string::npos);
  EXPECT_NE(errors[2].find("does not exist"), std::string::npos);
  EXPECT_NE(errors[3].find("no control 42"), std::string::npos);
  EXPECT_TRUE(gNotes.empty());
}

}  // namespace
