/*
** The emulator's server as a hostile client sees it, through raw sockets
** (where a browser could not forge the headers): every request that does
** not come from the page itself is refused with a 4xx and changes nothing.
*/
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Server {
  pid_t pid = -1;
  int port = 0;
  std::string token;
  std::string firstLine;
  fs::path home;
};

/* Starts `lumeno serve` with the given port argument and reads the first
** line of its output; the process is left running. */
Server startServer(const std::string& port, int* exitStatus = nullptr) {
  Server s;
  char pattern[] = "/tmp/lumeno-protocol-XXXXXX";
  s.home = mkdtemp(pattern);
  int out[2];
  if (pipe(out) != 0) return s;
  s.pid = fork();
  if (s.pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    int devnull = open("/dev/null", 1);
    dup2(devnull, 2);
    setenv("XDG_DATA_HOME", s.home.c_str(), 1);
    execl(LUMENO_BIN, LUMENO_BIN, "serve", "--port", port.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') s.firstLine.push_back(c);
  close(out[0]);
  auto colon = s.firstLine.rfind(':');
  auto slash = s.firstLine.find('/', colon == std::string::npos ? 0 : colon);
  if (colon != std::string::npos && slash != std::string::npos)
    s.port = std::atoi(s.firstLine.substr(colon + 1, slash - colon - 1).c_str());
  auto eq = s.firstLine.find("token=");
  if (eq != std::string::npos) s.token = s.firstLine.substr(eq + 6);
  if (exitStatus && s.port == 0) {
    int status = 0;
    waitpid(s.pid, &status, 0);
    *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    s.pid = -1;
  }
  return s;
}

void stopServer(Server& s) {
  if (s.pid > 0) {
    kill(s.pid, SIGTERM);
    waitpid(s.pid, nullptr, 0);
    s.pid = -1;
  }
  std::error_code ec;
  fs::remove_all(s.home, ec);
}

/* Sends raw bytes and returns the whole answer (the server closes or the
** read times out). */
std::string roundTrip(int port, const std::string& request) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return "";
  }
  timeval timeout{3, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  size_t sent = 0;
  while (sent < request.size()) {
    ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  /* Read the head, then as much body as it announces. */
  std::string answer;
  char buffer[4096];
  ssize_t n;
  size_t wanted = std::string::npos;
  while (answer.size() < wanted && (n = recv(fd, buffer, sizeof buffer, 0)) > 0) {
    answer.append(buffer, static_cast<size_t>(n));
    auto end = answer.find("\r\n\r\n");
    if (end != std::string::npos && wanted == std::string::npos) {
      auto length = answer.find("Content-Length: ");
      wanted = end + 4 + (length != std::string::npos && length < end
                              ? std::strtoul(answer.c_str() + length + 16, nullptr, 10)
                              : 0);
    }
  }
  close(fd);
  return answer;
}

/* A connected socket to the server, or -1. */
int connectTo(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void sendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return; /* the server may refuse and close before the end */
    sent += static_cast<size_t>(n);
  }
}

/* What the server did with a connection within `limit`: its answer's start,
** whether it closed the connection, and when it first did either. */
struct Reaction {
  std::string answer;
  bool closed = false;
  std::chrono::milliseconds after{0};
};

Reaction awaitReaction(int fd, std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  Reaction r;
  for (;;) {
    auto left = limit - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[4096];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    r.after = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    if (n <= 0) {
      r.closed = true;
      break;
    }
    r.answer.append(buffer, static_cast<size_t>(n));
    if (r.answer.find("\r\n\r\n") != std::string::npos) break;
  }
  return r;
}

/* Everything the server sends on a connection until it closes it (or
** resets it) or `limit` passes. */
Reaction readUntilClosed(int fd, std::chrono::milliseconds limit) {
  Reaction r;
  for (;;) {
    Reaction part = awaitReaction(fd, limit);
    r.answer += part.answer;
    if (part.closed || part.answer.empty()) {
      r.closed = part.closed;
      return r;
    }
  }
}

int statusOf(const std::string& answer) {
  if (answer.size() < 12 || answer.compare(0, 5, "HTTP/") != 0) return 0;
  return std::atoi(answer.substr(9, 3).c_str());
}

/* `text` packed as gzip or as zlib's deflate stream. */
std::string packed(const std::string& text, bool gzip) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, gzip ? 31 : 15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return "";
  std::string out(deflateBound(&z, text.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string bodyOf(const std::string& answer) {
  auto end = answer.find("\r\n\r\n");
  return end == std::string::npos ? "" : answer.substr(end + 4);
}

class EmulatorProtocol : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = startServer("0"); }
  static void TearDownTestSuite() { stopServer(server_); }

  std::string host() const { return "127.0.0.1:" + std::to_string(server_.port); }
  /* The header line that shows the access token, as the page sends it. */
  std::string bearer() const { return "Authorization: Bearer " + server_.token; }
  std::string post(const std::string& body, const std::string& origin, const std::string& extra = "") {
    return "POST /api/input HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() +
           "\r\nOrigin: " + origin + "\r\nContent-Type: application/json\r\n" + extra +
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }
  nlohmann::json state() {
    std::string answer = roundTrip(server_.port, "GET /api/state HTTP/1.1\r\nHost: " + host() +
                                                   "\r\n" + bearer() +
                                                   "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(statusOf(answer), 200) << answer;
    return nlohmann::json::parse(bodyOf(answer), nullptr, false);
  }
  static Server server_;
};

Server EmulatorProtocol::server_;

TEST_F(EmulatorProtocol, FirstLineIsTheAddressWithItsToken) {
  ASSERT_GT(server_.port, 0) << server_.firstLine;
  EXPECT_EQ(server_.firstLine,
            "http://127.0.0.1:" + std::to_string(server_.port) + "/?token=" + server_.token);
  EXPECT_EQ(server_.token.size(), 64u);
}

/* The token travels only in the Authorization header of the page's API
** requests. No answer sets a cookie, and a cookie does not open the API: a
** browser would send a cookie to every server on 127.0.0.1, whatever its
** port. The page and its scripts are served without the token and hold none. */
TEST_F(EmulatorProtocol, TheTokenTravelsInAHeaderAndNeverInACookie) {
  const std::string port = std::to_string(server_.port);
  const std::string pageFiles[] = {"/", "/?token=" + server_.token, "/main.js", "/api.js",
                                  "/emulator.css"};
  for (const std::string& target : pageFiles) {
    std::string answer = roundTrip(server_.port, "GET " + target + " HTTP/1.1\r\nHost: " + host() +
                                                    "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(statusOf(answer), 200) << target << ":\n" << answer.substr(0, 300);
    EXPECT_EQ(answer.find("Set-Cookie"), std::string::npos) << target;
    EXPECT_EQ(bodyOf(answer).find(server_.token), std::string::npos) << target;
  }
  struct Case {
    const char* what;
    std::string headers;
    int status;
  };
  const Case cases[] = {
      {"the token as the page sends it", bearer() + "\r\n", 200},
      {"the scheme in another case", "Authorization: bEARER  " + server_.token + "\r\n", 200},
      {"no token", "", 401},
      {"the token in a cookie",
       "Cookie: lumeno_token_" + port + "=" + server_.token + "\r\n", 401},
      {"a wrong token", "Authorization: Bearer " + std::string(64, 'a') + "\r\n", 401},
      {"a token one character short",
       "Authorization: Bearer " + server_.token.substr(1) + "\r\n", 401},
      {"the token without its scheme", "Authorization: " + server_.token + "\r\n", 401},
      {"the token in another scheme", "Authorization: Basic " + server_.token + "\r\n", 401},
      {"the token and more", "Authorization: Bearer " + server_.token + " x\r\n", 401},
      {"two Authorization headers", bearer() + "\r\n" + bearer() + "\r\n", 401},
  };
  for (const Case& c : cases) {
    for (const char* target : {"/api/state", "/api/nothing"}) {
      std::string answer =
          roundTrip(server_.port, std::string("GET ") + target + " HTTP/1.1\r\nHost: " + host() +
                                      "\r\n" + c.headers + "Connection: close\r\n\r\n");
      int expected = c.status == 200 && std::string(target) == "/api/nothing" ? 404 : c.status;
      EXPECT_EQ(statusOf(answer), expected) << c.what << " " << target << ":\n" << answer.substr(0, 300);
      if (expected == 401) {
        EXPECT_NE(answer.find("WWW-Authenticate: Bearer"), std::string::npos) << c.what;
      }
    }
  }
}

TEST_F(EmulatorProtocol, EveryAnswerForbidsSniffingCachingAndFraming) {
  std::string page = roundTrip(server_.port, "GET / HTTP/1.1\r\nHost: " + host() + "\r\n" +
                                                bearer() + "\r\nConnection: close\r\n\r\n");
  std::string refused = roundTrip(server_.port, "GET / HTTP/1.1\r\nHost: evil.example:" +
                                                   std::to_string(server_.port) +
                                                   "\r\nConnection: close\r\n\r\n");
  ASSERT_EQ(statusOf(page), 200);
  for (const std::string& answer : {page, refused}) {
    EXPECT_NE(answer.find("X-Content-Type-Options: nosniff"), std::string::npos) << answer;
    EXPECT_NE(answer.find("Cache-Control: no-store"), std::string::npos) << answer;
    EXPECT_NE(answer.find("frame-ancestors 'none'"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("Access-Control-Allow"), std::string::npos) << answer;
  }
  EXPECT_NE(page.find("script-src 'self'; "), std::string::npos);
  EXPECT_NE(page.find("object-src 'none'"), std::string::npos);
}

TEST_F(EmulatorProtocol, HostileRequestsAreRefusedAndChangeNothing) {
  nlohmann::json before = state();
  ASSERT_EQ(before.value("mode", ""), "calendar");
  const std::string open =
      R"({"action":"open","plugin":"LM_almanac","year":2007,"month":10,"day":26,"version":)" +
      std::to_string(before["version"].get<uint64_t>()) + "}";
  const std::string port = std::to_string(server_.port);
  const std::string origin = "http://" + host();
  struct Case {
    const char* what;
    std::string request;
  };
  const Case cases[] = {
      {"foreign Host (DNS rebinding)",
       "GET /api/state HTTP/1.1\r\nHost: evil.example:" + port + "\r\n" + bearer() +
           "\r\n\r\n"},
      {"Host without the port",
       "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\n" + bearer() + "\r\n\r\n"},
      {"two Host headers",
       "GET /api/state HTTP/1.1\r\nHost: " + host() + "\r\nHost: evil.example\r\n" +
           bearer() + "\r\n\r\n"},
      {"missing token", "GET /api/state HTTP/1.1\r\nHost: " + host() + "\r\n\r\n"},
      {"wrong token",
       "GET /api/state HTTP/1.1\r\nHost: " + host() + "\r\nAuthorization: Bearer " +
           std::string(64, 'a') + "\r\n\r\n"},
      {"token in the query of another path",
       "GET /api/state?token=" + server_.token + " HTTP/1.1\r\nHost: " + host() + "\r\n\r\n"},
      {"input without token",
       "POST /api/input HTTP/1.1\r\nHost: " + host() + "\r\nOrigin: " + origin +
           "\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(open.size()) + "\r\n\r\n" + open},
      {"input from a wrong Origin", post(open, "http://evil.example")},
      {"input from the other loopback name", post(open, "http://localhost:" + port)},
      {"input without Origin",
       "POST /api/input HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() +
           "\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(open.size()) + "\r\n\r\n" + open},
      {"cross-site form post",
       "POST /api/input HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() +
           "\r\nOrigin: " + origin +
           "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(open.size()) + "\r\n\r\n" + open},
      {"cross-site fetch", post(open, origin, "Sec-Fetch-Site: cross-site\r\n")},
      {"input by GET",
       "GET /api/input HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() + "\r\n\r\n"},
      {"traversal",
       "GET /../../etc/passwd HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() +
           "\r\n\r\n"},
      {"encoded traversal",
       "GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() +
           "\r\n\r\n"},
      {"encoded slash",
       "GET /..%2fetc%2fpasswd HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() +
           "\r\n\r\n"},
      {"encoded NUL",
       "GET /main.js%00.html HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() +
           "\r\n\r\n"},
      {"absolute-form target",
       "GET http://" + host() + "/api/state HTTP/1.1\r\nHost: " + host() + "\r\n" +
           bearer() + "\r\n\r\n"},
      {"a file that is not an asset",
       "GET /CMakeLists.txt HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() +
           "\r\n\r\n"},
      {"oversized body", post(std::string(64 * 1024, ' ') + open, origin)},
      {"oversized chunked body",
       "POST /api/input HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() +
           "\r\nOrigin: " + origin +
           "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n" + [&] {
             std::string body = std::string(64 * 1024, ' ') + open, chunked;
             for (size_t at = 0; at < body.size(); at += 1000) {
               std::string piece = body.substr(at, 1000);
               char size[16];
               std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
               chunked += size + piece + "\r\n";
             }
             return chunked + "0\r\n\r\n";
           }()},
      {"oversized headers",
       "GET /api/state HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() + "\r\n" +
           [] {
             std::string many;
             for (int i = 0; i < 40; ++i) many += "X-Filler-" + std::to_string(i) + ": " + std::string(1000, 'x') + "\r\n";
             return many;
           }() + "\r\n"},
      {"oversized target",
       "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\nHost: " + host() + "\r\n" +
           bearer() + "\r\n\r\n"},
  };
  for (const Case& c : cases) {
    std::string answer = roundTrip(server_.port, c.request);
    int status = statusOf(answer);
    EXPECT_TRUE(status >= 400 && status < 500) << c.what << ":\n" << answer.substr(0, 300);
    EXPECT_EQ(answer.find("root:"), std::string::npos) << c.what;
  }
  nlohmann::json after = state();
  EXPECT_EQ(after["version"], before["version"]);
  EXPECT_EQ(after.value("mode", ""), "calendar");

  /* The same input from the page itself is taken: the refusals above were
  ** not an accident of the request's form. */
  std::string answer = roundTrip(server_.port, post(open, origin));
  ASSERT_EQ(statusOf(answer), 200) << answer;
  nlohmann::json opened = state();
  EXPECT_EQ(opened.value("mode", ""), "page");
  uint64_t now = opened["version"].get<uint64_t>();
  /* The answer names the state that followed and carries it. */
  nlohmann::json taken = nlohmann::json::parse(bodyOf(answer), nullptr, false);
  EXPECT_EQ(taken.value("ok", false), true) << answer;
  EXPECT_EQ(taken["version"], opened["version"]);
  EXPECT_EQ(taken["state"], opened) << answer.substr(0, 300);

  /* Input made on a state that has since changed is stale. */
  std::string back = R"({"action":"softkey","index":0,"version":)" +
                     std::to_string(before["version"].get<uint64_t>()) + "}";
  EXPECT_EQ(statusOf(roundTrip(server_.port, post(back, origin))), 409);
  EXPECT_EQ(state().value("mode", ""), "page");
  /* Input the platform refuses: a message box that is not there. */
  std::string answerBox = R"({"action":"answer","ok":true,"version":)" + std::to_string(now) + "}";
  std::string refused = roundTrip(server_.port, post(answerBox, origin));
  EXPECT_EQ(statusOf(refused), 422) << refused;
  EXPECT_NE(bodyOf(refused).find("error"), std::string::npos);
  /* Back closes the page; the calendar shows what showDay returned. */
  back = R"({"action":"softkey","index":0,"version":)" + std::to_string(now) + "}";
  ASSERT_EQ(statusOf(roundTrip(server_.port, post(back, origin))), 200);
  nlohmann::json closed = state();
  EXPECT_EQ(closed.value("mode", ""), "calendar");
  EXPECT_EQ(closed["lastResult"]["showDay"], 40002);
}

/* A body comes as it is: any content encoding but identity is refused with
** 415 before the body is read, so a small packed body cannot unfold into
** megabytes of JSON. And what reaches the JSON parser is bounded, whatever
** the framing: a chunked body past 16 KiB is refused too. */
TEST_F(EmulatorProtocol, PackedOrOversizedBodiesNeverReachTheParser) {
  /* Made on a version yet to come, so an input that got through would be
  ** stale (409) and change nothing either way. */
  const std::string stale =
      R"({"action":"open","plugin":"LM_almanac","year":2007,"month":10,"day":26,"version":999999999999})";
  const std::string origin = "http://" + host();
  const std::string bomb = packed(std::string(16 << 20, ' ') + stale, true);
  ASSERT_LT(bomb.size(), 32u * 1024);
  struct Case {
    const char* what;
    std::string encoding; /* header lines */
    std::string body;
    int status;
  };
  const Case cases[] = {
      {"gzip", "Content-Encoding: gzip\r\n", packed(stale, true), 415},
      {"gzip unfolding to 16 MiB", "Content-Encoding: gzip\r\n", bomb, 415},
      {"deflate", "Content-Encoding: deflate\r\n", packed(stale, false), 415},
      {"brotli", "Content-Encoding: br\r\n", stale, 415},
      {"an unknown coding", "Content-Encoding: x-lumeno\r\n", stale, 415},
      {"gzip after identity", "Content-Encoding: identity, gzip\r\n", packed(stale, true), 415},
      {"identity, then gzip in a second header",
       "Content-Encoding: identity\r\nContent-Encoding: gzip\r\n", packed(stale, true), 415},
      {"gzip announced with Expect: 100-continue",
       "Content-Encoding: gzip\r\nExpect: 100-continue\r\n", packed(stale, true), 415},
      {"identity", "Content-Encoding: Identity\r\n", stale, 409},
      {"no coding", "", stale, 409},
  };
  for (const Case& c : cases) {
    std::string answer = roundTrip(server_.port, post(c.body, origin, c.encoding));
    EXPECT_EQ(statusOf(answer), c.status) << c.what << ":\n" << answer.substr(0, 300);
    EXPECT_EQ(answer.find("100 Continue"), std::string::npos) << c.what;
  }

  /* One chunk of 18 KiB: within the stream's budget for chunk framing, past
  ** the body's bound. */
  std::string big = std::string(18 * 1024, ' ') + stale;
  char size[16];
  std::snprintf(size, sizeof size, "%zx\r\n", big.size());
  std::string answer = roundTrip(
      server_.port, "POST /api/input HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() +
                        "\r\nOrigin: " + origin +
                        "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
                        "Connection: close\r\n\r\n" + size + big + "\r\n0\r\n\r\n");
  EXPECT_EQ(statusOf(answer), 413) << answer.substr(0, 300);
  EXPECT_EQ(state().value("mode", ""), "calendar");
}

/* A request refused before its body was read leaves the connection closed,
** so the unread body, whatever it holds, is never taken for the next
** request. A client that waits for "100 Continue" is refused without it. */
TEST_F(EmulatorProtocol, ARefusedRequestsUnreadBodyIsNeverTheNextRequest) {
  const std::string smuggled =
      "GET /api/state HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() + "\r\n\r\n";
  const std::string length = "Content-Length: " + std::to_string(smuggled.size()) + "\r\n";
  const std::string input = "POST /api/input HTTP/1.1\r\nHost: " + host() +
                            "\r\nContent-Type: application/json\r\nExpect: 100-continue\r\n";
  const std::string origin = "Origin: http://" + host() + "\r\n";
  struct Case {
    const char* what;
    std::string head;
    std::string body;
    int status; /* of the answer to the head alone; 0: the body is invited */
  };
  const Case cases[] = {
      {"input without the token", input + origin + length + "\r\n", smuggled, 401},
      {"input from a foreign origin",
       input + bearer() + "\r\nOrigin: http://evil.example\r\n" + length + "\r\n", smuggled, 403},
      {"packed input",
       input + bearer() + "\r\n" + origin + "Content-Encoding: gzip\r\n" + length + "\r\n",
       smuggled, 415},
      {"input whose chunked body breaks off",
       input + bearer() + "\r\n" + origin + "Transfer-Encoding: chunked\r\n\r\n",
       "zz\r\n" + smuggled, 0},
      {"a GET with a body",
       "GET /api/state HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() + "\r\n" + length +
           "\r\n",
       smuggled, 400},
      {"a GET with a chunked body",
       "GET / HTTP/1.1\r\nHost: " + host() + "\r\nTransfer-Encoding: chunked\r\n\r\n",
       "0\r\n\r\n" + smuggled, 400},
  };
  for (const Case& c : cases) {
    int fd = connectTo(server_.port);
    ASSERT_GE(fd, 0);
    sendAll(fd, c.head);
    Reaction first = awaitReaction(fd, std::chrono::milliseconds(1000));
    if (c.status != 0) {
      EXPECT_EQ(statusOf(first.answer), c.status) << c.what << ":\n" << first.answer;
    } else {
      EXPECT_EQ(statusOf(first.answer), 100) << c.what << ":\n" << first.answer;
    }
    sendAll(fd, c.body);
    Reaction rest = readUntilClosed(fd, std::chrono::milliseconds(3000));
    close(fd);
    EXPECT_TRUE(first.closed || rest.closed) << c.what;
    EXPECT_EQ((first.answer + rest.answer).find("HTTP/1.1 200"), std::string::npos)
        << c.what << ":\n" << first.answer + rest.answer;
  }
}

TEST_F(EmulatorProtocol, AnOpenPageIsOnlyOpenedByItsListedName) {
  uint64_t v = state()["version"].get<uint64_t>();
  std::string body = R"({"action":"open","plugin":"../plugins/LM_almanac","year":2007,"month":10,"day":26,"version":)" +
                     std::to_string(v) + "}";
  std::string answer = roundTrip(server_.port, post(body, "http://" + host()));
  EXPECT_EQ(statusOf(answer), 404) << answer;
  EXPECT_EQ(state().value("mode", ""), "calendar");
}

/* The request head is bounded while it is read: a head that passes 16 KiB
** is refused at once, whether it came in one piece or line by line, and
** even while the client still holds the connection open for more. */
TEST_F(EmulatorProtocol, AnEndlessHeadIsRefusedAsSoonAsItPassesTheBound) {
  const std::string start =
      "GET /api/state HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() + "\r\n";
  std::vector<std::string> lines;
  for (int i = 0; i < 4000; ++i) lines.push_back("X-" + std::to_string(i) + ": y\r\n"); /* ~40 KiB */
  for (bool lineByLine : {false, true}) {
    SCOPED_TRACE(lineByLine ? "line by line" : "in one piece");
    int fd = connectTo(server_.port);
    ASSERT_GE(fd, 0);
    sendAll(fd, start);
    std::string all;
    for (const std::string& line : lines) {
      if (lineByLine)
        sendAll(fd, line);
      else
        all += line;
    }
    if (!lineByLine) sendAll(fd, all);
    /* No blank line: the head never ends; the 5 s read timeout is not
    ** what ends it. */
    Reaction r = awaitReaction(fd, std::chrono::milliseconds(3000));
    close(fd);
    EXPECT_TRUE(r.closed || statusOf(r.answer) == 431) << r.answer;
    EXPECT_LT(r.after.count(), 1000);
  }
  /* A head just under the bound is served, and the server goes on. */
  std::string filler;
  for (int i = 0; filler.size() < 15 * 1024; ++i) filler += "X-" + std::to_string(i) + ": y\r\n";
  std::string answer =
      roundTrip(server_.port, start + filler + "Connection: close\r\n\r\n");
  EXPECT_EQ(statusOf(answer), 200) << answer.substr(0, 300);
  EXPECT_EQ(state().value("mode", ""), "calendar");
}

/* Connections that send nothing, or half a head, take no worker: with many
** more of them open than the server holds, a request from the page is still
** answered at once, and the idle ones are dropped after a short while. */
TEST_F(EmulatorProtocol, IdleConnectionsNeitherStallRequestsNorStay) {
  std::vector<int> idle;
  for (int i = 0; i < 150; ++i) {
    int fd = connectTo(server_.port);
    ASSERT_GE(fd, 0);
    if (i % 2) sendAll(fd, "GET /api/state HTTP/1.1\r\nHost: " + host() + "\r\n");
    idle.push_back(fd);
  }
  int fd = connectTo(server_.port);
  ASSERT_GE(fd, 0);
  sendAll(fd, "GET /api/state HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() +
                  "\r\nConnection: close\r\n\r\n");
  Reaction page = awaitReaction(fd, std::chrono::milliseconds(3000));
  close(fd);
  EXPECT_EQ(statusOf(page.answer), 200) << page.answer;
  EXPECT_LT(page.after.count(), 1000);

  /* Every idle connection is closed by the server within a few seconds. */
  int stillOpen = 0;
  for (int i : idle) {
    Reaction r = awaitReaction(i, std::chrono::milliseconds(4000));
    if (!r.closed && statusOf(r.answer) != 503) ++stillOpen;
    close(i);
  }
  EXPECT_EQ(stillOpen, 0);
}

/* Requests that follow each other on one connection, even sent in one
** piece, are each answered. */
TEST_F(EmulatorProtocol, RequestsOnOneConnectionAreEachAnswered) {
  const std::string get =
      "GET /api/state HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() + "\r\n";
  int fd = connectTo(server_.port);
  ASSERT_GE(fd, 0);
  sendAll(fd, get + "\r\n" + get + "Connection: close\r\n\r\n");
  std::string answer;
  timeval timeout{3, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  char buffer[4096];
  ssize_t n;
  while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<size_t>(n));
  close(fd);
  auto second = answer.find("HTTP/1.1 200", 1);
  EXPECT_EQ(statusOf(answer), 200) << answer.substr(0, 300);
  ASSERT_NE(second, std::string::npos) << answer.substr(0, 300);
  EXPECT_EQ(statusOf(answer.substr(second)), 200);
}


/* A flood of connections that never show the token, opened as fast as one
** client can: silent ones, half heads and whole requests without the
** token. The page's own requests, which show the token, are all answered
** meanwhile: on fresh connections, and on one that the page keeps open and
** leaves idle between its requests. */
TEST_F(EmulatorProtocol, AFloodWithoutTheTokenDoesNotStarveThePage) {
  std::atomic<bool> flooding{true};
  std::atomic<int> opened{0};
  std::thread flood([&] {
    std::vector<int> held;
    const std::string half = "GET /api/state HTTP/1.1\r\nHost: " + host() + "\r\n";
    const std::string whole = "GET / HTTP/1.1\r\nHost: " + host() + "\r\n\r\n";
    for (int i = 0; flooding; ++i) {
      int fd = connectTo(server_.port);
      if (fd < 0) continue;
      ++opened;
      if (i % 3 == 1) sendAll(fd, half);
      if (i % 3 == 2) sendAll(fd, whole);
      held.push_back(fd);
      if (held.size() > 500) {
        close(held.front());
        held.erase(held.begin());
      }
    }
    for (int fd : held) close(fd);
  });
  const std::string get = "GET /api/state HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() + "\r\n";
  int freshFailures = 0, keptFailures = 0, asked = 0;
  int kept = connectTo(server_.port);
  ASSERT_GE(kept, 0);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  while (std::chrono::steady_clock::now() < until) {
    ++asked;
    sendAll(kept, get + "\r\n");
    Reaction again = awaitReaction(kept, std::chrono::milliseconds(2000));
    if (statusOf(again.answer) != 200) ++keptFailures;
    /* The rest of its body, before the next request on it. */
    auto length = again.answer.find("Content-Length: ");
    std::size_t wanted = length == std::string::npos
                             ? 0
                             : std::strtoul(again.answer.c_str() + length + 16, nullptr, 10);
    std::size_t have = bodyOf(again.answer).size();
    char buffer[4096];
    while (have < wanted) {
      ssize_t n = recv(kept, buffer, std::min(sizeof buffer, wanted - have), 0);
      if (n <= 0) break;
      have += static_cast<std::size_t>(n);
    }

    int fd = connectTo(server_.port);
    sendAll(fd, get + "Connection: close\r\n\r\n");
    Reaction fresh = awaitReaction(fd, std::chrono::milliseconds(2000));
    close(fd);
    if (statusOf(fresh.answer) != 200) ++freshFailures;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  flooding = false;
  flood.join();
  close(kept);
  EXPECT_GT(opened.load(), 1000);
  EXPECT_EQ(freshFailures, 0) << "of " << asked << " on fresh connections, with " << opened
                              << " flood connections";
  EXPECT_EQ(keptFailures, 0) << "of " << asked << " on the kept connection, with " << opened
                             << " flood connections";
}

/* The state is pushed: a stream's first event is the state in force, and
** every published change follows at once. Streams are bounded; a stream
** whose client hung up gives its place back within a moment. */
TEST_F(EmulatorProtocol, EventStreamsPushEachStateAndGoWithTheirClient) {
  const std::string request = "GET /api/events HTTP/1.1\r\nHost: " + host() + "\r\n" + bearer() +
                              "\r\n\r\n";
  uint64_t version = state()["version"].get<uint64_t>();
  int stream = connectTo(server_.port);
  ASSERT_GE(stream, 0);
  sendAll(stream, request);
  Reaction first = awaitReaction(stream, std::chrono::milliseconds(2000));
  /* The head and the first event may come in one read or two. */
  std::string seen = first.answer + awaitReaction(stream, std::chrono::milliseconds(300)).answer;
  EXPECT_EQ(statusOf(seen), 200) << seen.substr(0, 300);
  EXPECT_NE(seen.find("Content-Type: text/event-stream"), std::string::npos) << seen.substr(0, 300);
  EXPECT_NE(seen.find("id: " + std::to_string(version) + "\ndata: {\"version\":" +
                      std::to_string(version)),
            std::string::npos)
      << seen.substr(0, 400);

  /* A change (another screen) comes down the stream. */
  const std::string origin = "http://" + host();
  std::string screen = R"({"action":"screen","width":320,"height":240,"version":)" +
                       std::to_string(version) + "}";
  ASSERT_EQ(statusOf(roundTrip(server_.port, post(screen, origin))), 200);
  Reaction next = awaitReaction(stream, std::chrono::milliseconds(2000));
  EXPECT_NE(next.answer.find("id: " + std::to_string(version + 1) + "\n"), std::string::npos)
      << next.answer.substr(0, 300);
  EXPECT_NE(next.answer.find("\"width\":320"), std::string::npos);
  screen = R"({"action":"screen","width":240,"height":320,"version":)" +
           std::to_string(version + 1) + "}";
  ASSERT_EQ(statusOf(roundTrip(server_.port, post(screen, origin))), 200);

  /* Eight streams at once; a ninth is refused. */
  std::vector<int> streams{stream};
  for (int i = 1; i < 8; ++i) {
    int fd = connectTo(server_.port);
    ASSERT_GE(fd, 0);
    sendAll(fd, request);
    EXPECT_EQ(statusOf(awaitReaction(fd, std::chrono::milliseconds(2000)).answer), 200) << i;
    streams.push_back(fd);
  }
  int ninth = connectTo(server_.port);
  sendAll(ninth, request);
  EXPECT_EQ(statusOf(awaitReaction(ninth, std::chrono::milliseconds(2000)).answer), 503);
  close(ninth);
  /* The page's other requests are still served. */
  EXPECT_EQ(state().value("mode", ""), "calendar");
  /* Clients that hang up give their places back. */
  for (int fd : streams) close(fd);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  int again = connectTo(server_.port);
  sendAll(again, request);
  EXPECT_EQ(statusOf(awaitReaction(again, std::chrono::milliseconds(2000)).answer), 200);
  close(again);
}

/* The page's other requests: the lunar month, the icon, the screen while no
** page is open, and the replay script of the steps taken on a page. */
TEST_F(EmulatorProtocol, MonthIconScreenAndReplayScript) {
  auto get = [&](const std::string& target, bool withToken) {
    return roundTrip(server_.port, "GET " + target + " HTTP/1.1\r\nHost: " + host() + "\r\n" +
                                       (withToken ? bearer() + "\r\n" : "") +
                                       "Connection: close\r\n\r\n");
  };
  std::string month = get("/api/month?year=2007&month=2", true);
  ASSERT_EQ(statusOf(month), 200) << month.substr(0, 300);
  nlohmann::json view = nlohmann::json::parse(bodyOf(month), nullptr, false);
  EXPECT_EQ(view["days"][17]["label"], "春节");
  EXPECT_EQ(view["lunarYears"][1]["name"], "丁亥年");
  EXPECT_EQ(statusOf(get("/api/month?year=2007&month=2", false)), 401);
  for (const char* bad : {"/api/month?year=2007&month=13", "/api/month?year=0&month=1",
                          "/api/month?year=2007", "/api/month?year=20x7&month=1"})
    EXPECT_EQ(statusOf(get(bad, true)), 400) << bad;
  std::string icon = get("/favicon.ico", false);
  EXPECT_EQ(statusOf(icon), 200);
  EXPECT_NE(icon.find("Content-Type: image/svg+xml"), std::string::npos);

  const std::string origin = "http://" + host();
  auto input = [&](const std::string& fields) {
    std::string body = "{" + fields + ",\"version\":" +
                       std::to_string(state()["version"].get<uint64_t>()) + "}";
    return statusOf(roundTrip(server_.port, post(body, origin)));
  };
  EXPECT_EQ(input(R"("action":"screen","width":100,"height":100)"), 400);
  ASSERT_EQ(input(R"("action":"open","plugin":"LM_almanac","year":2007,"month":10,"day":26)"), 200);
  EXPECT_EQ(input(R"("action":"screen","width":480,"height":640)"), 409) << "not while a page is open";
  ASSERT_EQ(input(R"("action":"softkey","index":1)"), 200);
  EXPECT_EQ(input(R"("action":"softkey","index":0)"), 422) << "behind the About box: no step";
  ASSERT_EQ(input(R"("action":"answer","ok":true)"), 200);
  ASSERT_EQ(input(R"("action":"softkey","index":0)"), 200);
  std::string replay = get("/api/replay", true);
  ASSERT_EQ(statusOf(replay), 200);
  nlohmann::json script = nlohmann::json::parse(bodyOf(replay), nullptr, false);
  std::string text = script.value("script", "");
  std::string command = text.substr(0, text.find('\n'));
  EXPECT_EQ(command.substr(0, 44), "# lumeno run LM_almanac --date 2007-10-26 --");
  EXPECT_NE(command.find(" --screen 240x320 --script FILE"), std::string::npos) << command;
  EXPECT_EQ(text.substr(command.size() + 1), "softkey right\nanswer ok\nsoftkey left\n");
  EXPECT_EQ(statusOf(get("/api/replay", false)), 401);
}

TEST(EmulatorPort, ATakenPortFailsAtOnceWithAClearMessage) {
  Server first = startServer("0");
  ASSERT_GT(first.port, 0);
  int status = 0;
  Server second = startServer(std::to_string(first.port), &status);
  EXPECT_EQ(second.port, 0);
  EXPECT_NE(status, 0);
  stopServer(second);
  stopServer(first);
}

}  // namespace
