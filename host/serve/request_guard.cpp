/*
** Request checks of the emulator's server (see request_guard.h).
*/
#include "serve/request_guard.h"

namespace lumeno::guard {

namespace {

// Query characters exclude '%' and '+', so no escaped or space-encoded value can pass.
bool queryCharOk(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '=' ||
         c == '&' || c == '_' || c == '-' || c == '.';
}

bool pathCharOk(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
         c == '_' || c == '-' || c == '.';
}

// Only spaces and tabs are trimmed.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Case folding covers ASCII letters only; other bytes must match exactly.
bool sameWordIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// Every byte pair is XORed and ORed into diff over the full length, so the time taken does not
// depend on where the first difference lies; unequal lengths or an empty value return false at
// once, so an empty token never matches.
bool sameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size() || a.empty()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    diff = static_cast<unsigned char>(diff | (a[i] ^ b[i]));
  return diff == 0;
}

std::optional<std::string_view> bearerToken(std::string_view authorization) {
  constexpr std::string_view kScheme = "bearer";
  std::string_view value = trim(authorization);
  // "bearer" in any case must be followed by a space: "Bearer  abc" passes and trims to "abc",
  // while "Bearerabc" and a bare "Bearer" are refused.
  if (value.size() <= kScheme.size() || !sameWordIgnoringCase(value.substr(0, kScheme.size()), kScheme) ||
      value[kScheme.size()] != ' ')
    return std::nullopt;
  std::string_view credentials = trim(value.substr(kScheme.size()));
  // A credential with an inner space or tab, such as "Bearer a b", is refused.
  if (credentials.empty() || credentials.find_first_of(" \t") != std::string_view::npos)
    return std::nullopt;
  return credentials;
}

bool headShowsToken(std::string_view head, std::string_view token) {
  constexpr std::string_view kAddress = "GET /?token=";
  auto end = head.find("\r\n");
  std::string_view requestLine = head.substr(0, end);
  // On the request line "GET /?token=abc HTTP/1.1" the value runs up to the next space, giving
  // "abc"; "GET /?token=abc&x=1" compares "abc&x=1" and fails.
  if (requestLine.starts_with(kAddress)) {
    std::string_view rest = requestLine.substr(kAddress.size());
    if (sameSecret(rest.substr(0, rest.find(' ')), token)) return true;
  }
  // Each pass drops the previous line and its CRLF; the blank line that ends the head stops the
  // scan, and a last line without CRLF is still examined.
  while (end != std::string_view::npos) {
    head.remove_prefix(end + 2);
    end = head.find("\r\n");
    std::string_view line = head.substr(0, end);
    if (line.empty()) break;
    auto colon = line.find(':');
    if (colon == std::string_view::npos || !sameWordIgnoringCase(line.substr(0, colon), "authorization"))
      continue;
    auto credentials = bearerToken(line.substr(colon + 1));
    if (credentials && sameSecret(*credentials, token)) return true;
  }
  return false;
}

std::optional<std::string_view> cleanPath(std::string_view target) {
  /* Origin form only: "http://host/x" (absolute form) and "*" are refused. */
  if (target.empty() || target[0] != '/' || target.starts_with("//")) return std::nullopt;
  auto q = target.find('?');
  std::string_view path = target.substr(0, q);
  std::string_view query = q == std::string_view::npos ? std::string_view{} : target.substr(q + 1);
  /* The served paths are plain names: no percent escapes at all, so no
  ** encoded dot, slash, backslash or NUL can slip through a decoder. */
  for (char c : path)
    if (!pathCharOk(c)) return std::nullopt;
  for (char c : query)
    if (!queryCharOk(c)) return std::nullopt;
  // Segments start after the leading slash: "/a/../b" yields "a", then "..", and is refused; "/"
  // yields one empty segment and passes.
  std::size_t start = 1;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    std::string_view segment =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (segment == "." || segment == "..") return std::nullopt;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return path;
}

Verdict checkTransport(const RequestFacts& r, const GuardConfig& c) {
  if (r.headerBytes > c.maxHeaderBytes) return Verdict::refuse(431, "request headers too large");
  std::string port = std::to_string(c.port);
  // Host is compared exactly and case-sensitively: with port 8080, "LOCALHOST:8080" or a missing
  // Host is refused.
  if (!r.host || (*r.host != "127.0.0.1:" + port && *r.host != "localhost:" + port))
    return Verdict::refuse(403, "foreign Host");
  if (r.target.find('\0') != std::string_view::npos || !cleanPath(r.target))
    return Verdict::refuse(400, "bad request target");
  if (r.method != "GET" && r.method != "POST") return Verdict::refuse(405, "method not allowed");
  if (r.method == "GET" && r.bodyAnnounced) return Verdict::refuse(400, "a GET carries no body");
  // Two Content-Encoding headers are refused even if both say identity; a single one may be
  // "identity" in any case, around spaces.
  if (r.contentEncodings > 1 ||
      (r.contentEncoding && !sameWordIgnoringCase(trim(*r.contentEncoding), "identity")))
    return Verdict::refuse(415, "a request body is sent without content encoding");
  return Verdict::pass();
}

Verdict checkAccess(const RequestFacts& r, const GuardConfig& c) {
  // A GET of a page file passes without any token; every other request needs a bearer token equal
  // to c.token.
  if (r.pageFile && r.method == "GET") return Verdict::pass();
  if (r.authorization) {
    auto credentials = bearerToken(*r.authorization);
    if (credentials && sameSecret(*credentials, c.token)) return Verdict::pass();
  }
  return Verdict::refuse(401, "missing or wrong access token: open the address that lumeno printed");
}

Verdict checkInput(const RequestFacts& r, const GuardConfig&) {
  if (r.method != "POST") return Verdict::refuse(405, "input is sent by POST");
  // This dereferences r.host, so it relies on checkTransport having passed first.
  if (!r.origin || *r.origin != "http://" + std::string(*r.host))
    return Verdict::refuse(403, "input from a foreign origin");
  // A missing Sec-Fetch-Site is accepted; only a present one must be "same-origin".
  if (r.secFetchSite && *r.secFetchSite != "same-origin")
    return Verdict::refuse(403, "cross-site input");
  // A prefix match, so "application/json; charset=utf-8" passes.
  if (!r.contentType || !(r.contentType->starts_with("application/json")))
    return Verdict::refuse(415, "input is a JSON body");
  return Verdict::pass();
}

}  // namespace lumeno::guard
