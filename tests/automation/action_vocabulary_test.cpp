/*
** One vocabulary of user actions for both front ends: every action prints
** itself as the script step that reads back as the same action, every
** action the browser sends reads back from its request, and both readers
** refuse what is malformed with a reason.
*/
#include <gtest/gtest.h>

#include "action_step.h"
#include "pf/types.h"
#include "serve/action_request.h"
#include "user_action.h"

namespace lumeno {
namespace {

using nlohmann::json;

// Pairs an action with its script step and its browser request. A null request marks commands,
// ticks and paint; for those, actionRequest must return JSON null.
struct Spoken {
  UserAction action;
  const char* step;
  const char* request; /* nullptr: the browser never sends it */
};

// Ticks hold milliseconds and print as seconds: 1250 prints as "tick 1.25" and 7 as "tick 0.007".
// Trailing zero command fields are dropped, so {1003, 9, 0} prints as "command 1003 9". Empty
// typed text prints as a bare "type 1004". Leading blanks stay in the plain form because the text
// starts after one separating space, but a line break or trailing blank switches to typejson with
// a quoted JSON string.
const Spoken kVocabulary[] = {
    {act::SoftKey{0}, "softkey left", R"({"action":"softkey","index":0})"},
    {act::SoftKey{1}, "softkey right", R"({"action":"softkey","index":1})"},
    {act::Menu{40010}, "menu 40010", R"({"action":"menu","command":40010})"},
    {act::Escape{}, "escape", R"({"action":"escape"})"},
    {act::TitleOk{}, "ok", R"({"action":"ok"})"},
    {act::Click{1005}, "click 1005", R"({"action":"click","id":1005})"},
    {act::Select{1002, 3, false}, "select 1002 3", R"({"action":"select","id":1002,"index":3})"},
    {act::Select{1002, 0, true}, "select 1002 0 browse",
     R"({"action":"select","id":1002,"index":0,"browse":true})"},
    {act::Focus{-1}, "focus -1", R"({"action":"focus","id":-1})"},
    {act::Type{1004, u"二十八"}, "type 1004 二十八", R"({"action":"type","id":1004,"text":"二十八"})"},
    {act::Type{1004, u"  two blanks first"}, "type 1004   two blanks first",
     R"({"action":"type","id":1004,"text":"  two blanks first"})"},
    {act::Type{1004, u""}, "type 1004", R"({"action":"type","id":1004,"text":""})"},
    {act::Type{1004, u"line one\r\nline two"}, R"(typejson 1004 "line one\r\nline two")",
     R"({"action":"type","id":1004,"text":"line one\r\nline two"})"},
    {act::Type{1004, u"ends in a blank "}, R"(typejson 1004 "ends in a blank ")",
     R"({"action":"type","id":1004,"text":"ends in a blank "})"},
    {act::Key{1001, PFK_ENTER}, "key 1001 enter", R"({"action":"key","id":1001,"key":"enter"})"},
    {act::Key{1001, PFK_DOWN}, "key 1001 down", R"({"action":"key","id":1001,"key":"down"})"},
    {act::Tap{1001, -1}, "tap 1001 -1", R"({"action":"tap","id":1001,"index":-1})"},
    {act::Answer{true}, "answer ok", R"({"action":"answer","ok":true})"},
    {act::Answer{false}, "answer cancel", R"({"action":"answer","ok":false})"},
    {act::Command{1, 0, 0}, "command 1", nullptr},
    {act::Command{1003, 9, 0}, "command 1003 9", nullptr},
    {act::Command{1, 0, -7}, "command 1 0 -7", nullptr},
    {act::Tick{1000}, "tick 1", nullptr},
    {act::Tick{1250}, "tick 1.25", nullptr},
    {act::Tick{7}, "tick 0.007", nullptr},
    {act::Paint{}, "paint", nullptr},
};

// For each entry, stepText must print the step exactly and parsing the step must give an equal
// action. For browser actions, actionRequest must build the same JSON and parseActionRequest must
// read it back equal. SCOPED_TRACE tags every failure with its step.
TEST(ActionVocabulary, EveryActionReadsBackFromItsStepAndItsRequest) {
  for (const Spoken& s : kVocabulary) {
    SCOPED_TRACE(s.step);
    EXPECT_EQ(stepText(s.action), s.step);
    UserAction read;
    std::string error;
    ASSERT_EQ(parseActionStep(s.step, &read, &error), StepKind::Action) << error;
    EXPECT_TRUE(read == s.action);
    if (!s.request) {
      EXPECT_TRUE(actionRequest(s.action).is_null());
      continue;
    }
    json request = json::parse(s.request);
    EXPECT_EQ(actionRequest(s.action), request);
    std::optional<UserAction> fromBrowser = parseActionRequest(request, &error);
    ASSERT_TRUE(fromBrowser.has_value()) << error;
    EXPECT_TRUE(*fromBrowser == s.action);
  }
}

// These older forms are still read but never printed. A bare tick means one second, whole seconds
// need no point, and extra blanks or tabs between fields are allowed. Command numbers may carry a
// plus sign. For type, only one separator is consumed, so the tab after it belongs to the text.
TEST(ActionVocabulary, StepsKeepTheirOlderForms) {
  const std::pair<const char*, UserAction> cases[] = {
      {"tick", act::Tick{1000}},
      {"tick 3", act::Tick{3000}},
      {"tick 0.5", act::Tick{500}},
      {"select  1003\t2 ", act::Select{1003, 2, false}},
      {"type 1003 \ttab first", act::Type{1003, u"\ttab first"}},
      {"command +5", act::Command{5, 0, 0}},
  };
  for (const auto& [line, expected] : cases) {
    SCOPED_TRACE(line);
    UserAction read;
    std::string error;
    ASSERT_EQ(parseActionStep(line, &read, &error), StepKind::Action) << error;
    EXPECT_TRUE(read == expected) << stepText(read);
  }
}

// Refused: missing or extra words, unknown key or softkey names, and values out of range. "menu
// 70000" exceeds 65535, and 4294967296 exceeds 32 bits. A select index of -1 is refused though tap
// and focus accept -1, and so are tick values that are zero, negative, too large, or that have
// more than three decimals or a bare point. Each refusal must set a non-empty error.
TEST(ActionVocabulary, MalformedStepsAreRefusedWithAReason) {
  const char* malformed[] = {
      "softkey", "softkey middle", "softkey left right", "menu", "menu 70000", "menu x",
      "escape now", "ok 1", "click", "click 1 2", "click 99999999999999999999", "select 1",
      "select 1 2 confirm", "select 1 -1", "type", "type x hello", "typejson 1", "typejson 1 text",
      "typejson 1 [1]", "key 1", "key 1 escape", "tap 1", "tap 1 -2", "command", "command 1 70000",
      "command 1 0 4294967296", "answer", "answer yes", "tick 0", "tick -1", "tick 1.2345",
      "tick 1.", "tick .5", "tick 40000000", "paint now",
  };
  for (const char* line : malformed) {
    UserAction read;
    std::string error;
    EXPECT_EQ(parseActionStep(line, &read, &error), StepKind::Malformed) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
  /* The runner's own steps and unknown words are not actions. */
  for (const char* line : {"snapshot", "visit 2007-10-26", "rm \\a b", "jump 3"}) {
    UserAction read;
    std::string error;
    EXPECT_EQ(parseActionStep(line, &read, &error), StepKind::NotAnAction) << line;
  }
}

// Refused: requests that are not objects, have missing or wrongly typed fields, or name actions
// the browser never sends (tick, paint, command). Also refused are softkey index 2, a fractional
// id, an id of 65536 (one past 16 bits), a tap index below -1, and key names outside the
// vocabulary.
TEST(ActionVocabulary, MalformedRequestsAreRefusedWithAReason) {
  const char* malformed[] = {
      R"([])", R"({})", R"({"action":3})", R"({"action":"tick"})", R"({"action":"paint"})",
      R"({"action":"command","id":1})", R"({"action":"softkey","index":2})",
      R"({"action":"softkey","index":"0"})", R"({"action":"menu"})",
      R"({"action":"answer","ok":1})", R"({"action":"click"})", R"({"action":"click","id":1.5})",
      R"({"action":"click","id":65536})", R"({"action":"select","id":1})",
      R"({"action":"select","id":1,"index":0,"browse":"yes"})", R"({"action":"tap","id":1,"index":-2})",
      R"({"action":"type","id":1})", R"({"action":"type","id":1,"text":7})",
      R"({"action":"key","id":1,"key":"escape"})", R"({"action":"key","id":1})",
      /* Past the signed 64-bit range, JSON keeps these unsigned: never wrapped
      ** into range (each would read as -1, a control id or the row below the last). */
      R"({"action":"click","id":18446744073709551615})",
      R"({"action":"tap","id":1001,"index":18446744073709551615})",
  };
  for (const char* text : malformed) {
    std::string error;
    EXPECT_FALSE(parseActionRequest(json::parse(text), &error).has_value()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// UTF-8 from the browser is decoded to UTF-16, refusing overlong forms, encoded surrogates, code
// points past U+10FFFF and truncated sequences. At the bound, kMaxTypedUnits - 1 ASCII units
// followed by an emoji would need kMaxTypedUnits + 1 units, so the whole surrogate pair is dropped
// rather than half of it.
TEST(ActionVocabulary, TypedTextFromTheBrowserIsCheckedAndCut) {
  std::u16string out;
  EXPECT_FALSE(typedText("\xC0\xAF", &out)) << "overlong";
  EXPECT_FALSE(typedText("\xED\xA0\x80", &out)) << "an encoded surrogate";
  EXPECT_FALSE(typedText("\xF4\x90\x80\x80", &out)) << "past U+10FFFF";
  EXPECT_FALSE(typedText("ab\xE4\xBA", &out)) << "cut off";
  ASSERT_TRUE(typedText("\xF0\x9F\x98\x80 ok", &out));
  EXPECT_EQ(out, u"\U0001F600 ok");
  /* Cut to the bound, never inside a surrogate pair. */
  std::string many(kMaxTypedUnits - 1, 'x');
  ASSERT_TRUE(typedText(many + "\xF0\x9F\x98\x80", &out));
  EXPECT_EQ(out.size(), kMaxTypedUnits - 1);
}

}  // namespace
}  // namespace lumeno
