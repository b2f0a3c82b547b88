/*
** Switchable faults of platform services, for tests and automation.
*/
#include "pf/host/faults.h"

#include "pf/files.h"
#include "pf/host/trace.h"
#include "text_internal.h"

#include <cstdlib>
#include <map>
#include <string>

namespace pf::faults {

namespace {

struct WriteFault {
  uint32_t failingWrite = 1; /* the N-th write fails */
  uint32_t writesSeen = 0;
};

struct Registry {
  bool viewerInit = false;
  bool viewerWindow = false;
  bool platformQuery = false;
  std::map<std::u16string, bool> open;         /* by folded file name */
  std::map<std::u16string, WriteFault> write;  /* by folded file name */
  std::map<std::u16string, bool> replace;      /* by folded target name */
  uint32_t failingAllocation = 0;              /* 0: none */
  uint32_t allocationsSeen = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

/* The last path component, folded: faults name a file, not a folder. The
** temporary file of a save counts as the file it is saved to. */
std::u16string fileKey(std::u16string_view name) {
  size_t cut = name.find_last_of(u"\\/");
  if (cut != std::u16string_view::npos) name = name.substr(cut + 1);
  std::u16string key(name);
  for (auto& c : key) c = pf::text::foldAscii(c);
  std::u16string_view suffix = PF_SAVE_SUFFIX;
  if (key.size() > suffix.size() && key.ends_with(suffix)) key.resize(key.size() - suffix.size());
  return key;
}

bool parseCount(std::string_view text, uint32_t* out) {
  std::string number(text);
  char* end = nullptr;
  unsigned long value = std::strtoul(number.c_str(), &end, 10);
  if (number.empty() || number[0] == '-' || *end != '\0' || value == 0 || value > 0xFFFFFFFFul)
    return false;
  *out = static_cast<uint32_t>(value);
  return true;
}

/* Fault names arrive as UTF-8 from a command line or a script. */
std::u16string widen(std::string_view name) { return pf::trace::utf16(name); }

bool fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

}  // namespace

bool set(std::string_view fault, bool on, std::string* error) {
  Registry& r = registry();
  if (fault == "viewer-init") {
    r.viewerInit = on;
    return true;
  }
  if (fault == "viewer-window") {
    r.viewerWindow = on;
    return true;
  }
  if (fault == "platform-query") {
    r.platformQuery = on;
    return true;
  }
  if (fault.starts_with("open:")) {
    std::string_view name = fault.substr(5);
    if (name.empty()) return fail(error, "fault open:NAME needs a file name");
    if (on)
      r.open[fileKey(widen(name))] = true;
    else
      r.open.erase(fileKey(widen(name)));
    return true;
  }
  if (fault.starts_with("write:")) {
    std::string_view rest = fault.substr(6);
    uint32_t nth = 1;
    size_t colon = rest.rfind(':');
    if (colon != std::string_view::npos) {
      if (!parseCount(rest.substr(colon + 1), &nth))
        return fail(error, "fault write:NAME:N needs a positive count, got \"" +
                               std::string(rest.substr(colon + 1)) + "\"");
      rest = rest.substr(0, colon);
    }
    if (rest.empty()) return fail(error, "fault write:NAME needs a file name");
    if (on)
      r.write[fileKey(widen(rest))] = WriteFault{nth, 0};
    else
      r.write.erase(fileKey(widen(rest)));
    return true;
  }
  if (fault.starts_with("replace:")) {
    std::string_view name = fault.substr(8);
    if (name.empty()) return fail(error, "fault replace:NAME needs a file name");
    if (on)
      r.replace[fileKey(widen(name))] = true;
    else
      r.replace.erase(fileKey(widen(name)));
    return true;
  }
  if (fault.starts_with("alloc:")) {
    uint32_t nth = 0;
    if (on && !parseCount(fault.substr(6), &nth))
      return fail(error, "fault alloc:N needs a positive count, got \"" +
                             std::string(fault.substr(6)) + "\"");
    r.failingAllocation = on ? nth : 0;
    r.allocationsSeen = 0;
    return true;
  }
  return fail(error, "unknown fault \"" + std::string(fault) +
                         "\" (known: viewer-init, viewer-window, platform-query, open:NAME, "
                         "write:NAME[:N], replace:NAME, alloc:N)");
}

void clearAll() { registry() = Registry{}; }

bool viewerInitFails() { return registry().viewerInit; }
bool viewerWindowFails() { return registry().viewerWindow; }
bool platformQueryFails() { return registry().platformQuery; }

bool openFails(std::u16string_view fileName) {
  return registry().open.count(fileKey(fileName)) != 0;
}

bool nextWriteFails(std::u16string_view fileName) {
  auto& writes = registry().write;
  auto it = writes.find(fileKey(fileName));
  if (it == writes.end()) return false;
  return ++it->second.writesSeen == it->second.failingWrite;
}

bool replaceFails(std::u16string_view targetName) {
  return registry().replace.count(fileKey(targetName)) != 0;
}

bool nextAllocationFails() {
  Registry& r = registry();
  if (r.failingAllocation == 0) return false;
  return ++r.allocationsSeen == r.failingAllocation;
}

}  // namespace pf::faults
