/*
** Reading the browser's input requests (see action_request.h).
*/
#include "serve/action_request.h"

#include <algorithm>
#include <iterator>

#include "options.h"
#include "overloaded.h"
#include "pf/host/trace.h"

namespace lumeno {

using nlohmann::json;

namespace {

/* Decodes strict UTF-8 (no overlong forms, no surrogates, nothing past
** U+10FFFF) into code points; false at the first invalid byte. */
bool decodeUtf8(const std::string& s, std::u32string* out) {
  // The lead byte selects the sequence length. C0 and C1 are refused because they can only start
  // overlong forms, and F5 and above because they would pass U+10FFFF. For example, "é" is C3 A9:
  // cp starts at 0x03, and (0x03 << 6) | 0x29 gives 0xE9.
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    if (b < 0x80) {
      cp = b;
      extra = 0;
    } else if (b >= 0xC2 && b <= 0xDF) {
      cp = b & 0x1Fu;
      extra = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      cp = b & 0x0Fu;
      extra = 2;
    } else if (b >= 0xF0 && b <= 0xF4) {
      cp = b & 0x07u;
      extra = 3;
    } else {
      return false;
    }
    // Refuses a sequence cut short by the end of the string before its continuation bytes are
    // read.
    if (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0u) != 0x80u) return false;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    // Catches what the lead byte cannot. E0 80 80 gives 0, an overlong form. F4 90 80 80 goes past
    // U+10FFFF. ED A0 80 is a surrogate.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    out->push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// Takes only a present JSON integer within [low, high]. A float such as 1.0, a string or a missing
// field fails the same way.
bool intField(const json& a, const char* name, long long low, long long high, int32_t* out) {
  auto it = a.find(name);
  if (it == a.end() || !it->is_number_integer()) return false;
  /* A number past the signed range is unsigned in JSON; read as signed it
  ** would wrap (2^64 - 1 would be the id -1). */
  if (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(high))
    return false;
  long long v = it->get<long long>();
  if (v < low || v > high) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

bool typedText(const std::string& utf8, std::u16string* out) {
  std::u32string points;
  if (!decodeUtf8(utf8, &points)) return false;
  out->clear();
  for (char32_t cp : points) {
    std::size_t units = cp >= 0x10000 ? 2 : 1;
    // Stops at the first code point that would pass the limit. With 4095 units used, an emoji
    // needing 2 units ends the text there, and any shorter characters after it are dropped too.
    if (out->size() + units > kMaxTypedUnits) break;
    if (cp >= 0x10000) {
      // For example, U+1F600 becomes 0xF600, giving the high unit 0xD800 + 0x3D = 0xD83D and the
      // low unit 0xDC00 + 0x200 = 0xDE00.
      cp -= 0x10000;
      out->push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out->push_back(static_cast<char16_t>(cp));
    }
  }
  return true;
}

std::optional<OpenRequest> parseOpenRequest(const json& r, std::string* error) {
  OpenRequest open;
  auto plugin = r.find("plugin");
  if (plugin == r.end() || !plugin->is_string()) {
    *error = "open needs a plug-in";
    return std::nullopt;
  }
  open.plugin = plugin->get<std::string>();
  // The day is checked only against 1..31, not against the length of its month.
  if (!intField(r, "year", 1, 9999, &open.year) || !intField(r, "month", 1, 12, &open.month) ||
      !intField(r, "day", 1, 31, &open.day)) {
    *error = "open needs year, month and day";
    return std::nullopt;
  }
  return open;
}

std::optional<ScreenRequest> parseScreenRequest(const json& r, std::string* error) {
  ScreenRequest screen;
  int32_t width = 0, height = 0;
  // The size goes back through parseScreen as "WxH" text, so the accepted screens are exactly
  // kScreens. The 0..10000 bound keeps both numbers within int32_t first.
  if (intField(r, "width", 0, 10000, &width) && intField(r, "height", 0, 10000, &height) &&
      parseScreen(std::to_string(width) + "x" + std::to_string(height), &screen.width,
                  &screen.height))
    return screen;
  *error = std::string("the screen is one of ") + kScreenChoices;
  return std::nullopt;
}

std::optional<UserAction> parseActionRequest(const json& r, std::string* error) {
  auto bad = [&](std::string message) -> std::optional<UserAction> {
    *error = std::move(message);
    return std::nullopt;
  };
  if (!r.is_object()) return bad("input is a JSON object");
  auto named = r.find("action");
  if (named == r.end() || !named->is_string()) return bad("input names its action");
  const std::string action = named->get<std::string>();
  int32_t id = 0, index = 0, command = 0;
  if (action == "softkey") {
    if (!intField(r, "index", 0, 1, &index)) return bad("softkey needs index 0 or 1");
    return act::SoftKey{index};
  }
  if (action == "menu") {
    if (!intField(r, "command", 0, 0xFFFF, &command)) return bad("menu needs a command");
    return act::Menu{static_cast<uint32_t>(command)};
  }
  if (action == "escape") return act::Escape{};
  if (action == "ok") return act::TitleOk{};
  if (action == "answer") {
    auto ok = r.find("ok");
    if (ok == r.end() || !ok->is_boolean()) return bad("answer needs ok true or false");
    return act::Answer{ok->get<bool>()};
  }
  // These actions all name a control, so they share the id check below, and the id may be -1.
  static const char* const kOnAControl[] = {"click", "select", "focus", "type", "key", "tap"};
  if (std::find(std::begin(kOnAControl), std::end(kOnAControl), action) == std::end(kOnAControl))
    return bad("unknown action \"" + action + "\"");
  if (!intField(r, "id", -1, 0xFFFF, &id)) return bad(action + " needs a control id");
  if (action == "click") return act::Click{id};
  if (action == "focus") return act::Focus{id};
  if (action == "select") {
    if (!intField(r, "index", 0, 1 << 20, &index)) return bad("select needs an index");
    auto browse = r.find("browse");
    if (browse != r.end() && !browse->is_boolean()) return bad("browse is true or false");
    // browse is optional and false when absent, but a present non-boolean value is refused.
    return act::Select{id, index, browse != r.end() && browse->get<bool>()};
  }
  if (action == "tap") {
    // Unlike select, tap allows the row -1.
    if (!intField(r, "index", -1, 1 << 20, &index)) return bad("tap needs a row");
    return act::Tap{id, index};
  }
  if (action == "type") {
    auto text = r.find("text");
    std::u16string typed;
    if (text == r.end() || !text->is_string() || !typedText(text->get<std::string>(), &typed))
      return bad("type needs UTF-8 text");
    return act::Type{id, std::move(typed)};
  }
  /* key */
  auto key = r.find("key");
  std::optional<uint32_t> code;
  if (key != r.end() && key->is_string()) code = keyByName(key->get<std::string>());
  // A missing or non-string key, or one keyByName gives no code for, is refused.
  if (!code) return bad(std::string("key takes ") + kKeyChoices);
  return act::Key{id, *code};
}

// Writes the same field names that parseActionRequest reads, so a request read into an action and
// written back reads again as the same action. Tap's row goes back out as "index".
json actionRequest(const UserAction& action) {
  return std::visit(
      Overloaded{
          [](const act::SoftKey& a) -> json { return {{"action", "softkey"}, {"index", a.index}}; },
          [](const act::Menu& a) -> json { return {{"action", "menu"}, {"command", a.command}}; },
          [](const act::Escape&) -> json { return {{"action", "escape"}}; },
          [](const act::TitleOk&) -> json { return {{"action", "ok"}}; },
          [](const act::Click& a) -> json { return {{"action", "click"}, {"id", a.id}}; },
          [](const act::Select& a) -> json {
            json r = {{"action", "select"}, {"id", a.id}, {"index", a.index}};
            if (a.browse) r["browse"] = true;
            return r;
          },
          [](const act::Focus& a) -> json { return {{"action", "focus"}, {"id", a.id}}; },
          [](const act::Type& a) -> json {
            return {{"action", "type"}, {"id", a.id}, {"text", pf::trace::utf8(a.text)}};
          },
          [](const act::Key& a) -> json {
            return {{"action", "key"}, {"id", a.id}, {"key", keyName(a.key)}};
          },
          [](const act::Tap& a) -> json {
            return {{"action", "tap"}, {"id", a.id}, {"index", a.row}};
          },
          [](const act::Answer& a) -> json { return {{"action", "answer"}, {"ok", a.ok}}; },
          [](const auto&) -> json { return nullptr; },
      },
      action);
}

}  // namespace lumeno
