// quildo-tool serve against dictd on the same entries, over the loopback
// address only, as DICT clients use a server: GoldenDict (a connection per
// request, many at once), dict with several words (DEFINEs one after the
// other on one connection), many connections held, and a long mixed load
// with some abuse, its answers checked and the server's memory sampled.
// It builds its dictionary, starts both servers itself and stops them.
//
//   bench_serve [--only goldendict|pipeline|memory|load] [--rounds N]
//               [--seconds S] [--minutes M] [--entries N]

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_process.h"

namespace {

using namespace quildo::bench;
using Clock = std::chrono::steady_clock;

constexpr int kGoldenDictClients = 64;
constexpr int kHeldConnections = 256;
constexpr int kLoadClients = 256;
constexpr int kPipelinedWords = 1000;
constexpr auto kStartLimit = std::chrono::seconds(60);

struct Options {
  std::string only;
  int rounds = 3;
  int seconds = 5;
  int minutes = 1;
  int entries = 50000;
};

struct Entry {
  std::string Word;
  std::string Translation;
};

// Words of 5 to 10 letters, the same on every run.
std::vector<Entry> MakeEntries(int count) {
  std::mt19937 random(2628);
  std::uniform_int_distribution<int> length(5, 10);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::map<std::string, std::string> unique;
  while (static_cast<int>(unique.size()) < count) {
    std::string word;
    for (int k = length(random); k > 0; --k) word += static_cast<char>(letter(random));
    unique.emplace(word, "訳語 " + word + " の意味");
  }
  std::vector<Entry> entries;
  for (auto& [word, translation] : unique) entries.push_back({word, translation});
  return entries;
}

std::string Run(const std::vector<std::string>& argv, const std::string& dir, const std::string& in = "/dev/null") {
  Process process(argv, dir + "/run.err", in);
  const int code = process.Wait();
  std::ifstream err(dir + "/run.err");
  std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  if (code != 0) {
    std::fprintf(stderr, "bench_serve: %s failed: %s\n", argv[0].c_str(), text.c_str());
    std::exit(2);
  }
  return text;
}

std::string Installed(const std::string& name) {
  for (const char* folder : {"/usr/sbin/", "/usr/bin/", "/usr/local/sbin/", "/usr/local/bin/"}) {
    if (::access((folder + name).c_str(), X_OK) == 0) return folder + name;
  }
  std::fprintf(stderr, "bench_serve: %s is not installed (scripts/setup installs it)\n", name.c_str());
  std::exit(2);
}

// Both servers' files over the same entries: the QUILDO dictionary, and the
// dictd database dictfmt makes from export's lines.
struct Files {
  std::string Dir;
  std::string Dictionary;
  std::string DictdConfig;
};

Files MakeFiles(const std::string& tool, const std::vector<Entry>& entries) {
  Files files;
  char pattern[] = "/tmp/quildo-serve-bench-XXXXXX";
  files.Dir = ::mkdtemp(pattern);
  // dictd started by root reads its files as the user dictd.
  ::chmod(files.Dir.c_str(), 0755);
  std::ofstream tsv(files.Dir + "/words.tsv");
  for (const Entry& e : entries) tsv << e.Word << '\t' << e.Translation << '\n';
  tsv.close();
  files.Dictionary = files.Dir + "/words.dic";
  Run({tool, "import", "--block-size", "8192", files.Dictionary, files.Dir + "/words.tsv"}, files.Dir);
  Run({tool, "export", files.Dictionary, files.Dir + "/exported.tsv"}, files.Dir);
  std::ifstream exported(files.Dir + "/exported.tsv");
  std::ofstream c5(files.Dir + "/words.c5");
  std::string line;
  while (std::getline(exported, line)) {
    std::replace(line.begin(), line.end(), '\t', '\n');
    c5 << "_____\n\n" << line << '\n';
  }
  c5.close();
  Run({Installed("dictfmt"), "-c5", "--utf8", "--allchars", "--index-keep-orig", "--columns", "0", "--without-time",
       "--without-url", "--without-header", "-s", "words", "-q", files.Dir + "/words"},
      files.Dir, files.Dir + "/words.c5");
  files.DictdConfig = files.Dir + "/dictd.conf";
  std::ofstream config(files.DictdConfig);
  config << "global {\n  listen_to 127.0.0.1\n}\ndatabase words {\n  data \"" << files.Dir
         << "/words.dict\"\n  index \"" << files.Dir << "/words.index\"\n}\n";
  config.close();
  std::ofstream(files.Dir + "/dictd.log").close();
  ::chmod((files.Dir + "/dictd.log").c_str(), 0666);
  return files;
}

struct Server {
  std::string Name;
  int Port = 0;
  bool Forks = false;  // its memory is that of its children too
  std::unique_ptr<Process> Running;
};

Server StartQuildo(const std::string& tool, const Files& files) {
  Server server{"quildo", FreeLoopbackPort(), false, nullptr};
  server.Running = std::make_unique<Process>(
      std::vector<std::string>{tool, "serve", "--listen", "127.0.0.1:" + std::to_string(server.Port),
                               "--max-connections", "1024", files.Dictionary},
      files.Dir + "/quildo.err");
  if (!WaitForPort(server.Port, kStartLimit)) std::exit(2);
  return server;
}

Server StartDictd(const Files& files) {
  Server server{"dictd", FreeLoopbackPort(), true, nullptr};
  server.Running = std::make_unique<Process>(
      std::vector<std::string>{Installed("dictd"), "--config", files.DictdConfig, "-p", std::to_string(server.Port),
                               "--limit", "1024", "--pid-file", files.Dir + "/dictd.pid", "-L",
                               files.Dir + "/dictd.log", "-d", "nodetach"},
      files.Dir + "/dictd.err");
  if (!WaitForPort(server.Port, kStartLimit)) std::exit(2);
  return server;
}

// One command and its answer; false when the final code is not expected.
bool Ask(Connection& c, const std::string& command, int expected, std::string& answer) {
  return c.Send(command + "\r\n") && c.Answer(answer) == expected;
}

// What a good answer to a command holds.
struct Question {
  std::string Command;
  int Code;
  std::string Holds;
};

Question RandomQuestion(const std::vector<Entry>& entries, std::mt19937& random) {
  const Entry& e = entries[std::uniform_int_distribution<std::size_t>(0, entries.size() - 1)(random)];
  switch (std::uniform_int_distribution<int>(0, 9)(random)) {
    case 0:
      return {"MATCH words prefix " + e.Word.substr(0, 4), 250, "words \"" + e.Word + "\""};
    case 1:
      return {"DEFINE words " + e.Word + "zz", 552, "552"};
    case 2:
      return {"SHOW DB", 250, "words"};
    default:
      return {"DEFINE words " + e.Word, 250, e.Translation};
  }
}

struct Counts {
  std::atomic<long> Ok{0};
  std::atomic<long> Wrong{0};
  std::atomic<long> Refused{0};
};

// GoldenDict's way: connect, banner, CLIENT, OPTION MIME, one question, QUIT.
bool GoldenDictRequest(int port, const Question& q, Counts& counts) {
  Connection c(port);
  std::string answer;
  if (!c.Open() || !c.Line(answer) || answer.rfind("220", 0) != 0) {
    ++counts.Refused;
    return false;
  }
  const bool good = Ask(c, "CLIENT \"GoldenDict\"", 250, answer) && Ask(c, "OPTION MIME", 250, answer) &&
                    Ask(c, q.Command, q.Code, answer) && answer.find(q.Holds) != std::string::npos &&
                    Ask(c, "QUIT", 221, answer);
  ++(good ? counts.Ok : counts.Wrong);
  return good;
}

double GoldenDictRate(const Server& server, const std::vector<Entry>& entries, int seconds, Counts& counts) {
  std::vector<std::thread> clients;
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  const auto start = Clock::now();
  for (int t = 0; t < kGoldenDictClients; ++t) {
    clients.emplace_back([&, t] {
      std::mt19937 random(t);
      while (Clock::now() < end) GoldenDictRequest(server.Port, RandomQuestion(entries, random), counts);
    });
  }
  for (std::thread& t : clients) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  return static_cast<double>(counts.Ok.load()) / elapsed;
}

void BenchGoldenDict(Server& quildo, Server& dictd, const std::vector<Entry>& entries, const Options& options) {
  std::printf("GoldenDict: a connection per request, %d clients, %d s a run, runs taken in turn\n", kGoldenDictClients,
              options.seconds);
  for (int round = 1; round <= options.rounds; ++round) {
    Counts ours, theirs;
    const double a = GoldenDictRate(quildo, entries, options.seconds, ours);
    const double b = GoldenDictRate(dictd, entries, options.seconds, theirs);
    std::printf(
        "  round %d: quildo %.0f req/s (%ld wrong, %ld refused), dictd %.0f req/s (%ld wrong, %ld refused): "
        "%.1fx\n",
        round, a, ours.Wrong.load(), ours.Refused.load(), b, theirs.Wrong.load(), theirs.Refused.load(),
        b > 0 ? a / b : 0.0);
  }
}

// dict's way with several words: DEFINE after DEFINE on one connection;
// the time of every answer after the first.
void BenchPipeline(const Server& server, const std::vector<Entry>& entries) {
  Connection c(server.Port);
  std::string answer;
  c.Line(answer);
  std::vector<double> micros;
  for (int k = 0; k < kPipelinedWords; ++k) {
    const Entry& e = entries[static_cast<std::size_t>(k * 7919) % entries.size()];
    const auto start = Clock::now();
    if (!Ask(c, "define words \"" + e.Word + "\"", 250, answer)) {
      std::printf("  %s: answer %d wrong: %s\n", server.Name.c_str(), k, answer.c_str());
      return;
    }
    if (k > 0) micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  const auto at = [&](double share) { return micros[static_cast<std::size_t>(share * (micros.size() - 1))]; };
  std::printf("  %s: each further answer p50 %.0f us, p99 %.0f us, max %.0f us (%zu answers)\n", server.Name.c_str(),
              at(0.5), at(0.99), micros.back(), micros.size());
}

// Memory with many connections held, each having asked one question.
void BenchMemory(const Server& server, const std::vector<Entry>& entries) {
  const long before = ResidentKb(server.Running->Pid(), server.Forks);
  std::vector<std::unique_ptr<Connection>> held;
  std::string answer;
  int open = 0;
  for (int k = 0; k < kHeldConnections; ++k) {
    held.push_back(std::make_unique<Connection>(server.Port));
    Connection& c = *held.back();
    if (c.Line(answer) && answer.rfind("220", 0) == 0 && Ask(c, "DEFINE words " + entries[k].Word, 250, answer)) {
      ++open;
    }
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long with = ResidentKb(server.Running->Pid(), server.Forks);
  std::printf("  %s: %d connections held: %ld kB resident (%ld kB before them)\n", server.Name.c_str(), open, with,
              before);
}

// One abusive client: a line too long, garbage, or answers left unread.
bool Abuse(int port, std::mt19937& random) {
  Connection c(port);
  std::string line;
  if (!c.Open() || !c.Line(line)) return false;
  switch (std::uniform_int_distribution<int>(0, 2)(random)) {
    case 0:
      return c.Send(std::string(7000, 'x') + "\r\n") && c.Line(line) && line.rfind("500", 0) == 0;
    case 1: {
      std::string garbage;
      for (int k = 0; k < 200; ++k) garbage += static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
      garbage.erase(std::remove(garbage.begin(), garbage.end(), '\n'), garbage.end());
      return c.Send(garbage + "\r\n") && c.Line(line) && line[0] == '5';
    }
    default: {
      std::string many;
      for (int k = 0; k < 2000; ++k) many += "SHOW STRAT\r\n";
      c.Send(many);
      std::this_thread::sleep_for(std::chrono::seconds(2));
      return true;
    }
  }
}

void BenchLoad(const Server& server, const std::vector<Entry>& entries, int minutes) {
  std::printf("Load: %d clients for %d min, mixed commands, 1 %% abusive\n", kLoadClients, minutes);
  Counts counts;
  std::atomic<long> abusive{0};
  std::atomic<bool> done{false};
  std::vector<std::thread> clients;
  for (int t = 0; t < kLoadClients; ++t) {
    clients.emplace_back([&, t] {
      std::mt19937 random(1000 + t);
      while (!done) {
        if (std::uniform_int_distribution<int>(0, 99)(random) == 0) {
          ++abusive;
          if (!Abuse(server.Port, random)) ++counts.Wrong;
          continue;
        }
        Connection c(server.Port);
        std::string answer;
        if (!c.Open() || !c.Line(answer) || answer.rfind("220", 0) != 0) {
          ++counts.Refused;
          continue;
        }
        for (int k = 0; k < 50 && !done; ++k) {
          const Question q = RandomQuestion(entries, random);
          const bool good = Ask(c, q.Command, q.Code, answer) && answer.find(q.Holds) != std::string::npos;
          ++(good ? counts.Ok : counts.Wrong);
        }
      }
    });
  }
  std::vector<long> samples;
  const auto end = Clock::now() + std::chrono::minutes(minutes);
  while (Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::seconds(5));
    samples.push_back(ResidentKb(server.Running->Pid(), server.Forks));
  }
  done = true;
  for (std::thread& t : clients) t.join();
  std::printf("  %s: %ld answers right, %ld wrong, %ld refused, %ld abusive clients\n  resident kB every 5 s:",
              server.Name.c_str(), counts.Ok.load(), counts.Wrong.load(), counts.Refused.load(), abusive.load());
  for (const long kb : samples) std::printf(" %ld", kb);
  std::printf("\n");
}

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string name = argv[k];
    const std::string value = argv[k + 1];
    if (name == "--only")
      options.only = value;
    else if (name == "--rounds")
      options.rounds = std::atoi(value.c_str());
    else if (name == "--seconds")
      options.seconds = std::atoi(value.c_str());
    else if (name == "--minutes")
      options.minutes = std::atoi(value.c_str());
    else if (name == "--entries")
      options.entries = std::atoi(value.c_str());
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ReadOptions(argc, argv);
  const std::string tool = std::filesystem::path(argv[0]).parent_path() / "quildo-tool";
  const std::vector<Entry> entries = MakeEntries(options.entries);
  const Files files = MakeFiles(tool, entries);
  Server quildo = StartQuildo(tool, files);
  Server dictd = StartDictd(files);
  const auto wanted = [&](const char* part) { return options.only.empty() || options.only == part; };
  if (wanted("goldendict")) BenchGoldenDict(quildo, dictd, entries, options);
  if (wanted("pipeline")) {
    std::printf("dict with several words: DEFINE after DEFINE on one connection\n");
    BenchPipeline(quildo, entries);
    BenchPipeline(dictd, entries);
  }
  if (wanted("memory")) {
    std::printf("Memory with %d connections held\n", kHeldConnections);
    BenchMemory(quildo, entries);
    BenchMemory(dictd, entries);
  }
  if (wanted("load")) BenchLoad(quildo, entries, options.minutes);
  quildo.Running->Stop();
  dictd.Running->Stop();
  std::filesystem::remove_all(files.Dir);
  return 0;
}
