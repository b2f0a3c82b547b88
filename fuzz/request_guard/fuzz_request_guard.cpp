/*
** Fuzzes the emulator's request guard: a raw request head (request line
** and header lines, as a client sends them) is split into the facts the
** server hands the guard, as its HTTP library would (a header's name is
** what stands before the first colon, compared without regard to case;
** its value is trimmed of blanks; a header that comes twice is not
** single), and goes through the guard in the server's order: transport,
** access, input. The connection gate's own look at the head
** (headShowsToken) runs on the same bytes.
**
** What must hold, against models that share nothing with the guard:
**  - nothing but a GET of one of the page's own files is let through
**    without the exact token in the single Authorization header ("Bearer"
**    in any case, a space, blanks, the token, blanks); with that token,
**    no access refusal follows a transport that passed;
**  - a request that passes has a Host of exactly 127.0.0.1:PORT or
**    localhost:PORT, an origin-form target of plain names (no escapes, no
**    "." or ".." segment, no backslash, no NUL), GET or POST, no body on a
**    GET, no Content-Encoding but a single identity, headers within the
**    bound; input (POST) also an Origin equal to http://HOST, a JSON body
**    and no cross-site fetch;
**  - the token compare is equality of non-empty strings; bearerToken gives
**    a non-empty part of its input without blanks;
**  - the gate trusts a head only when the token is in it, and trusts every
**    head that carries the token in an Authorization header.
*/
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "serve/request_guard.h"

namespace {

using namespace lumeno::guard;

constexpr int kPort = 37481;
const std::string kToken = "3f9c2a7e5b1d4c8a9e6f0b2d7a4c1e8f5b9d3a6c0e2f7b4d8a1c5e9f3b6d0a2c";
/* The page's own files, as the server finds them ("/" is the page). */
const char* const kPageFiles[] = {"/", "/emulator.css", "/main.js", "/api.js",
                                  "/calendar.js", "/device.js", "/viewer.js"};

[[noreturn]] void wrong(const char* what, std::string_view head) {
  std::fprintf(stderr, "request guard: %s\n--- head ---\n%.*s\n", what, static_cast<int>(head.size()),
               head.data());
  std::abort();
}

struct Header {
  std::string_view name, value;
};

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

struct Request {
  std::string_view method, target;
  std::vector<Header> headers;

  size_t count(std::string_view name) const {
    size_t n = 0;
    for (const Header& h : headers) n += sameName(h.name, name);
    return n;
  }
  std::optional<std::string_view> single(std::string_view name) const {
    if (count(name) != 1) return std::nullopt;
    for (const Header& h : headers)
      if (sameName(h.name, name)) return h.value;
    return std::nullopt;
  }
};

/* The head's lines up to the first empty one; false when the request line
** is not METHOD SP TARGET SP VERSION. */
bool parseHead(std::string_view head, Request* r) {
  size_t end = head.find("\r\n");
  std::string_view line = head.substr(0, end);
  size_t s1 = line.find(' ');
  if (s1 == std::string_view::npos) return false;
  size_t s2 = line.find(' ', s1 + 1);
  if (s2 == std::string_view::npos) return false;
  r->method = line.substr(0, s1);
  r->target = line.substr(s1 + 1, s2 - s1 - 1);
  while (end != std::string_view::npos) {
    head.remove_prefix(end + 2);
    end = head.find("\r\n");
    line = head.substr(0, end);
    if (line.empty()) break;
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    r->headers.push_back({line.substr(0, colon), trimmed(line.substr(colon + 1))});
  }
  return true;
}

/* "Bearer" in any case, one space, then the token between blanks. */
bool carriesToken(std::string_view value) {
  value = trimmed(value);
  if (value.size() < 7 || !sameName(value.substr(0, 6), "bearer") || value[6] != ' ') return false;
  return trimmed(value.substr(7)) == kToken;
}

bool cleanTarget(std::string_view target) {
  if (target.empty() || target[0] != '/' || (target.size() > 1 && target[1] == '/')) return false;
  std::string_view path = target.substr(0, target.find('?'));
  for (char c : target)
    if (c == '%' || c == '\\' || c == ' ' || c == '#' || static_cast<unsigned char>(c) < 0x20 ||
        static_cast<unsigned char>(c) >= 0x7F)
      return false;
  std::string segment;
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (segment == "." || segment == "..") return false;
      segment.clear();
    } else {
      segment += path[i];
    }
  }
  return true;
}

bool isPageFile(std::string_view method, std::string_view target) {
  if (method != "GET") return false;
  std::string_view path = target.substr(0, target.find('?'));
  for (const char* f : kPageFiles)
    if (path == f) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view head(reinterpret_cast<const char*>(data), size);
  auto fail = [&](bool ok, const char* what) {
    if (!ok) wrong(what, head);
  };

  /* The token compare, and the bearer split, on bytes of the input. */
  std::string_view firstHalf = head.substr(0, size / 2), secondHalf = head.substr(size / 2);
  fail(sameSecret(firstHalf, secondHalf) == (firstHalf == secondHalf && !firstHalf.empty()),
       "sameSecret is not equality of non-empty strings");
  if (auto credentials = bearerToken(head)) {
    fail(!credentials->empty() && credentials->find_first_of(" \t") == std::string_view::npos &&
             credentials->data() >= head.data() &&
             credentials->data() + credentials->size() <= head.data() + size,
         "bearerToken gave blanks, nothing, or bytes outside its input");
  }

  GuardConfig config;
  config.port = kPort;
  config.token = kToken;

  /* The gate's look at the head. */
  bool shows = headShowsToken(head, kToken);
  fail(!shows || head.find(kToken) != std::string_view::npos, "the gate trusts a head without the token");

  Request r;
  if (!parseHead(head, &r)) return 0;
  RequestFacts facts;
  facts.method = r.method;
  facts.target = r.target;
  facts.host = r.single("Host");
  facts.origin = r.single("Origin");
  facts.authorization = r.single("Authorization");
  facts.contentType = r.single("Content-Type");
  facts.secFetchSite = r.single("Sec-Fetch-Site");
  facts.contentEncoding = r.single("Content-Encoding");
  facts.contentEncodings = r.count("Content-Encoding");
  auto length = r.single("Content-Length");
  facts.bodyAnnounced = r.count("Transfer-Encoding") > 0 || (r.count("Content-Length") > 0 && length != "0");
  for (const Header& h : r.headers) facts.headerBytes += h.name.size() + h.value.size() + 4;

  bool tokened = facts.authorization && carriesToken(*facts.authorization);
  for (const Header& h : r.headers)
    if (sameName(h.name, "Authorization") && carriesToken(h.value))
      fail(shows, "the gate does not trust a head that carries the token");

  Verdict transport = checkTransport(facts, config);
  const std::string port = std::to_string(kPort);
  if (transport.passed()) {
    fail(facts.host == "127.0.0.1:" + port || facts.host == "localhost:" + port, "a foreign Host passed");
    fail(cleanTarget(r.target), "an unclean target passed");
    fail(cleanPath(r.target) == r.target.substr(0, r.target.find('?')),
         "the clean path is not the target's path");
    fail(r.method == "GET" || r.method == "POST", "another method passed");
    fail(r.method != "GET" || !facts.bodyAnnounced, "a GET with a body passed");
    fail(facts.contentEncodings == 0 ||
             (facts.contentEncodings == 1 && sameName(trimmed(*facts.contentEncoding), "identity")),
         "a content encoding passed");
    fail(facts.headerBytes <= config.maxHeaderBytes, "headers beyond the bound passed");
  } else {
    fail(transport.status >= 400 && transport.status < 500, "a transport refusal without a 4xx status");
    return 0;
  }

  facts.pageFile = isPageFile(r.method, r.target);
  Verdict access = checkAccess(facts, config);
  if (access.passed())
    fail(facts.pageFile || tokened, "a request without the exact token was let through");
  else
    fail(access.status == 401 && !facts.pageFile && !tokened,
         "a request with the token, or a page file, was refused");
  if (!access.passed() || r.method != "POST") return 0;

  Verdict input = checkInput(facts, config);
  if (input.passed()) {
    fail(facts.origin && *facts.origin == "http://" + std::string(*facts.host),
         "input from a foreign origin passed");
    fail(!facts.secFetchSite || *facts.secFetchSite == "same-origin", "cross-site input passed");
    fail(facts.contentType && facts.contentType->substr(0, 16) == "application/json",
         "input without JSON passed");
  }
  return 0;
}
