/*
** Round trip of one input through the emulator: the POST that carries it,
** the user-interface thread performing it, the new state published and
** pushed down the event stream that the page reads. The input alternates
** between opening the almanac's About box and closing it, so every round
** trip changes the state.
*/
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;

struct Emulator {
  pid_t pid = -1;
  int port = 0;
  std::string authorization; /* "Bearer TOKEN" */
  std::string home;
};

Emulator start() {
  Emulator e;
  char pattern[] = "/tmp/lumeno-bench-XXXXXX";
  e.home = mkdtemp(pattern);
  int out[2];
  if (pipe(out) != 0) std::abort();
  e.pid = fork();
  if (e.pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    setenv("XDG_DATA_HOME", e.home.c_str(), 1);
    execl(LUMENO_BIN, LUMENO_BIN, "serve", "--port", "0", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
  close(out[0]);
  auto colon = line.rfind(':');
  e.port = std::atoi(line.c_str() + colon + 1);
  e.authorization = "Bearer " + line.substr(line.find("token=") + 6);
  return e;
}

void stop(Emulator& e) {
  kill(e.pid, SIGTERM);
  waitpid(e.pid, nullptr, 0);
  std::filesystem::remove_all(e.home);
}

/* An event stream of the emulator on a socket of its own. */
struct EventStream {
  int fd = -1;
  std::string pending;

  bool open(int port, const std::string& authorization) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
    std::string request = "GET /api/events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                          "\r\nAuthorization: " + authorization + "\r\n\r\n";
    return send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
  }
  /* Reads until the event of `version` (or a later one) has come whole;
  ** returns its data. */
  std::string waitFor(uint64_t version) {
    for (;;) {
      for (std::size_t at = pending.find("id: "); at != std::string::npos; at = pending.find("id: ", at + 1)) {
        uint64_t id = std::strtoull(pending.c_str() + at + 4, nullptr, 10);
        std::size_t end = pending.find("\n\n", at);
        if (id >= version && end != std::string::npos) {
          std::string data = pending.substr(at, end - at);
          pending.erase(0, end + 2);
          return data;
        }
      }
      char buffer[65536];
      ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return "";
      pending.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ~EventStream() {
    if (fd >= 0) close(fd);
  }
};

void BM_InputToPushedState(benchmark::State& state) {
  Emulator e = start();
  std::string origin = "http://127.0.0.1:" + std::to_string(e.port);
  httplib::Client client("127.0.0.1", e.port);
  client.set_keep_alive(true);
  client.set_read_timeout(30, 0);
  client.set_tcp_nodelay(true);
  httplib::Headers headers = {{"Authorization", e.authorization}, {"Origin", origin}};
  auto input = [&](json action, uint64_t version) -> uint64_t {
    action["version"] = version;
    auto r = client.Post("/api/input", headers, action.dump(), "application/json");
    if (!r || r->status != 200) {
      state.SkipWithError(("input refused: " + (r ? std::to_string(r->status) + " " + r->body : httplib::to_string(r.error()))).c_str());
      return version;
    }
    return json::parse(r->body)["version"].get<uint64_t>();
  };
  auto read = [&] {
    auto r = client.Get("/api/state", headers);
    return r ? json::parse(r->body) : json();
  };
  uint64_t version = read()["version"].get<uint64_t>();
  version = input({{"action", "open"}, {"plugin", "LM_almanac"}, {"year", 2007}, {"month", 10},
                   {"day", 26}},
                  version);
  EventStream stream;
  if (!stream.open(e.port, e.authorization)) state.SkipWithError("no event stream");
  bool boxOpen = false;
  for (auto _ : state) {
    version = boxOpen ? input({{"action", "answer"}, {"ok", true}}, version)
                      : input({{"action", "softkey"}, {"index", 1}}, version);
    std::string event = stream.waitFor(version);
    boxOpen = !boxOpen;
    bool shown = event.find("\"messageBox\":null") == std::string::npos;
    if (event.empty() || shown != boxOpen) state.SkipWithError("state not pushed");
    benchmark::DoNotOptimize(event);
  }
  if (boxOpen) input({{"action", "answer"}, {"ok", true}}, version);
  stop(e);
}
BENCHMARK(BM_InputToPushedState)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
