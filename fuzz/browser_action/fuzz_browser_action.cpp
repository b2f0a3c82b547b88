/*
** Fuzzes the browser's input requests, as the emulator reads them before
** anything reaches the device (serve/action_request.h):
**  - any bytes as a request body: a JSON object that parseActionRequest
**    takes must give an action whose every field is the request's own value
**    (no number wrapped, rounded or clamped into range), whose request
**    (actionRequest) reads back as the same action, and whose script step
**    (stepText) reads back as the same action too, so that a replay does
**    what the person did; a refusal always says why;
**  - the same bytes as the text of a "type" request, and as typedText's
**    input alone, against a model of well-formed UTF-8 written from the
**    table of well-formed byte sequences (the first byte's range fixes the
**    second's): taken exactly when well-formed (no overlong forms, no
**    surrogates, nothing past U+10FFFF, no cut sequence at the end), and
**    then the model's UTF-16 cut after the last whole character that fits
**    kMaxTypedUnits units, never half of a surrogate pair; the same bytes
**    repeated past the bound, so that the cut falls at every kind of
**    character.
*/
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>
#include <variant>

#include "action_step.h"
#include "serve/action_request.h"
#include "user_action.h"

namespace {

[[noreturn]] void wrong(const char* what) {
  std::fprintf(stderr, "browser action: %s\n", what);
  std::abort();
}

void check(bool ok, const char* what) {
  if (!ok) wrong(what);
}

/* Well-formed UTF-8 to UTF-16, by the table: a lead byte gives the
** sequence's length and the range of its second byte; the rest are
** 80..BF. False at the first ill-formed sequence. */
bool modelUtf16(const std::string& s, std::u16string* out) {
  struct Row {
    unsigned char first, last, secondLow, secondHigh;
    int length;
  };
  static const Row table[] = {
      {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
      {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
      {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
  };
  size_t i = 0;
  while (i < s.size()) {
    auto lead = static_cast<unsigned char>(s[i]);
    const Row* row = nullptr;
    for (const Row& r : table)
      if (lead >= r.first && lead <= r.last) row = &r;
    if (!row || i + static_cast<size_t>(row->length) > s.size()) return false;
    uint32_t cp = row->length == 1 ? lead : lead & (0xFFu >> (row->length + 1));
    for (int k = 1; k < row->length; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      unsigned char low = k == 1 ? row->secondLow : 0x80, high = k == 1 ? row->secondHigh : 0xBF;
      if (c < low || c > high) return false;
      cp = cp << 6 | (c & 0x3Fu);
    }
    if (cp >= 0x10000) {
      out->push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out->push_back(static_cast<char16_t>(cp));
    }
    i += static_cast<size_t>(row->length);
  }
  return true;
}

/* The model's text cut to the bound, never inside a surrogate pair. */
std::u16string cut(std::u16string units) {
  if (units.size() <= lumeno::kMaxTypedUnits) return units;
  size_t keep = lumeno::kMaxTypedUnits;
  if (units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF) --keep;
  return units.substr(0, keep);
}

/* Checks the text against the model; the model's units when taken. */
size_t checkText(const std::string& bytes) {
  std::u16string model;
  bool wellFormed = modelUtf16(bytes, &model);
  std::u16string got = u"left from before";
  bool taken = lumeno::typedText(bytes, &got);
  check(taken == wellFormed, wellFormed ? "well-formed UTF-8 was refused" : "ill-formed UTF-8 was taken");
  if (!taken) return 0;
  check(got.size() <= lumeno::kMaxTypedUnits, "more units than the bound");
  check(got == cut(model), "the text differs from its UTF-16, or is cut elsewhere");
  return model.size();
}

using nlohmann::json;

/* Whether the request's field holds exactly this whole number (an unsigned
** JSON number past the signed range never equals a negative value). */
bool sameNumber(const json& request, const char* name, long long value) {
  auto it = request.find(name);
  if (it == request.end()) return false;
  if (it->is_number_unsigned()) return value >= 0 && it->get<unsigned long long>() == static_cast<unsigned long long>(value);
  return it->is_number_integer() && it->get<long long>() == value;
}

/* Every field of the action is the request's own value. */
void checkFields(const json& request, const lumeno::UserAction& action) {
  const json made = lumeno::actionRequest(action);
  check(made.is_object(), "an action from the browser has no request of its own");
  check(made.at("action") == request.at("action"), "the action is not the one named");
  for (auto& [name, value] : made.items()) {
    if (name == "action") continue;
    if (value.is_number_integer() || value.is_number_unsigned()) {
      long long v = value.is_number_unsigned() ? static_cast<long long>(value.get<unsigned long long>())
                                               : value.get<long long>();
      check(sameNumber(request, name.c_str(), v), "a number differs from the request's");
    } else if (name == "text") {
      std::u16string model;
      auto text = request.find("text");
      check(text != request.end() && text->is_string() &&
                modelUtf16(text->get<std::string>(), &model),
            "typed text taken that is not well-formed UTF-8");
      check(std::get<lumeno::act::Type>(action).text == cut(model), "typed text differs");
    } else {
      check(request.contains(name) && request.at(name) == value, "a field differs from the request's");
    }
  }
  /* An unconfirmed selection only when the request asks for it. */
  if (auto* select = std::get_if<lumeno::act::Select>(&action)) {
    auto browse = request.find("browse");
    bool asked = browse != request.end() && browse->is_boolean() && browse->get<bool>();
    check(select->browse == asked, "browse differs from the request's");
  }
}

/* A request read as the emulator reads it; what it takes must survive the
** way back through its request and its script step. */
void checkRequest(const json& request) {
  std::string error;
  std::optional<lumeno::UserAction> action = lumeno::parseActionRequest(request, &error);
  if (!action) {
    check(!error.empty(), "a request refused without a reason");
    return;
  }
  checkFields(request, *action);
  std::string again;
  std::optional<lumeno::UserAction> back = lumeno::parseActionRequest(lumeno::actionRequest(*action), &again);
  check(back && *back == *action, "the action's own request reads as another action");
  lumeno::UserAction replayed;
  check(lumeno::parseActionStep(lumeno::stepText(*action), &replayed, &again) ==
                lumeno::StepKind::Action &&
            replayed == *action,
        "the action's script step replays another action");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  json request = json::parse(bytes, nullptr, false);
  if (!request.is_discarded()) checkRequest(request);
  checkRequest(json{{"action", "type"}, {"id", 1004}, {"text", bytes}});

  size_t units = checkText(bytes);
  if (units > 0 && units <= lumeno::kMaxTypedUnits) {
    std::string repeated;
    for (size_t n = (lumeno::kMaxTypedUnits + 2) / units + 1; n > 0; --n) repeated += bytes;
    checkText(repeated);
  }
  return 0;
}
