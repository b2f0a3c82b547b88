/*
** The checks every request to the emulator passes before it is routed. The
** server listens on loopback only, but a web page in the same browser can
** still reach it (DNS rebinding, cross-site forms and fetches), so:
**   - the Host header must be exactly 127.0.0.1:PORT or localhost:PORT;
**   - the target must be origin-form ("/path?query"): no absolute form, no
**     percent-encoded dots, slashes, backslashes or NULs, no "..";
**   - every request but a GET of the page's own files carries the access
**     token in "Authorization: Bearer TOKEN"; the page takes it from the
**     printed address and keeps it in its tab. No cookie carries it: the
**     browser would send a cookie to every server on 127.0.0.1, whatever
**     its port;
**   - a body comes as it is: any Content-Encoding but identity is refused
**     before the body is read, so nothing is ever unpacked; a GET has no
**     body (one would be left unread, in the place of the next request);
**   - input (POST) needs a JSON body and an Origin equal to the Host.
** The guard is the only judge of access; the connection gate reads the
** token in a request head too (headShowsToken), but only to decide whom it
** serves first.
*/
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeno::guard {

struct Verdict {
  int status = 0; /* 0: passed; else the HTTP status of the refusal */
  std::string reason;
  static Verdict pass() { return {}; }
  static Verdict refuse(int code, std::string why) { return {code, std::move(why)}; }
  bool passed() const { return status == 0; }
};

/* What the guard needs of a request, independent of the HTTP library. */
struct RequestFacts {
  std::string_view method;
  std::string_view target; /* as sent, undecoded */
  std::optional<std::string_view> host;
  std::optional<std::string_view> origin;
  std::optional<std::string_view> authorization;
  std::optional<std::string_view> contentType;
  std::optional<std::string_view> contentEncoding;
  std::size_t contentEncodings = 0; /* how many Content-Encoding headers came */
  bool bodyAnnounced = false; /* a Content-Length but 0, or a Transfer-Encoding */
  std::optional<std::string_view> secFetchSite;
  std::size_t headerBytes = 0;
  bool pageFile = false; /* a GET of one of the page's own files */
};

struct GuardConfig {
  int port = 0;
  std::string token;
  std::size_t maxHeaderBytes = 16 * 1024;
};

/* Constant-time comparison, so that the token cannot be guessed by timing. */
bool sameSecret(std::string_view a, std::string_view b);
/* The credentials of an Authorization header of the Bearer scheme ("Bearer"
** in any case, spaces, the token), or nullopt. */
std::optional<std::string_view> bearerToken(std::string_view authorization);
/* Whether a raw request head (request line and header lines, as read from
** the socket) shows `token`: in an Authorization header, or as the printed
** address "GET /?token=TOKEN". */
bool headShowsToken(std::string_view head, std::string_view token);
/* The path part of an origin-form target, or nullopt when the target is not
** a clean origin-form target. */
std::optional<std::string_view> cleanPath(std::string_view target);

/* Host, target, size and body coding checks; the token and the origin come
** after. */
Verdict checkTransport(const RequestFacts& r, const GuardConfig& c);
/* The token in the Authorization header; a GET of the page's own files
** needs none (they hold no secret). */
Verdict checkAccess(const RequestFacts& r, const GuardConfig& c);
/* Input: POST with a JSON body from the page's own origin. */
Verdict checkInput(const RequestFacts& r, const GuardConfig& c);

}  // namespace lumeno::guard
