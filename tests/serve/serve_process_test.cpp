// quildo-tool serve as its users run it: Debian's dict against it, the same
// questions asked of dictd over the same entries, and a client that sends
// what no client should (pipelined lines, a line too long, garbage, a
// disconnect in the middle of an answer, too many connections, silence).

#include <sys/stat.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server_process.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"
#include "tools/tool_runner.h"

namespace quildo::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr auto kClientLimit = std::chrono::seconds(20);

constexpr std::string_view kEntries =
    "apple\tりんご\n"
    "Apple\t林檎（会社）\tApple Inc.\n"
    "apply\t適用する\n"
    "bank\t銀行\n"
    "banks\t土手\n"
    "robert\t名前\n"
    "hot dog\tホットドッグ\n"
    "かな\t仮名\n"
    ".dot\tドット\n";

std::string ToolPath() { return BinDir() + "/quildo-tool"; }

// A dictionary imported from TSV lines, as a user makes one.
std::string Imported(const TempDir& dir, const std::string& name, std::string_view lines) {
  const std::string tsv = dir.File(name + ".tsv");
  const std::string dic = dir.File(name + ".dic");
  WriteBytes(tsv, std::string(lines));
  const ToolRun run = RunTool({"import", dic, tsv});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return dic;
}

std::vector<std::string> ServeArguments(const std::vector<std::string>& more) {
  std::vector<std::string> arguments{"serve", "--listen", "127.0.0.1:0"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

class ServeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dic = Imported(dir, "words", kEntries);
    server = std::make_unique<ServerProcess>(ToolPath(), ServeArguments({dic}), "serving");
    ASSERT_TRUE(server->Started()) << server->Errors();
  }

  ToolRun Dict(std::vector<std::string> arguments) const {
    const std::optional<std::string> dict = InstalledProgram("dict");
    arguments.insert(arguments.begin(), {"-h", "127.0.0.1", "-p", std::to_string(server->Port())});
    return RunProgramFile(*dict, arguments, kClientLimit);
  }

  TempDir dir;
  std::string dic;
  std::unique_ptr<ServerProcess> server;
};

TEST_F(ServeTest, TellsWhereItListens) {
  EXPECT_THAT(server->Errors(), ::testing::MatchesRegex("serving 1 database on 127\\.0\\.0\\.1:[0-9]+\n"));
}

TEST_F(ServeTest, DictDefinesMatchesAndListsWithoutAPathOfTheServer) {
  if (!InstalledProgram("dict")) GTEST_SKIP() << "Debian's dict is not installed";
  const ToolRun bank = Dict({"bank"});
  EXPECT_EQ(bank.exitCode, 0) << bank.err;
  EXPECT_THAT(bank.out, HasSubstr("From words [words]:\n\n  bank\n  銀行\n"));
  // Case, width and kana kind folded; every entry of the word, its example too.
  EXPECT_THAT(Dict({"ＢＡＮＫ"}).out, HasSubstr("  銀行\n"));
  EXPECT_THAT(Dict({"カナ"}).out, HasSubstr("  かな\n  仮名\n"));
  const ToolRun apple = Dict({"APPLE"});
  EXPECT_THAT(apple.out, HasSubstr("2 definitions found"));
  EXPECT_THAT(apple.out, HasSubstr("  Apple\n  林檎（会社）\n  Apple Inc.\n"));
  // A line that begins with a dot reaches the client whole.
  EXPECT_THAT(Dict({".dot"}).out, HasSubstr("  .dot\n  ドット\n"));

  EXPECT_THAT(Dict({"-m", "-s", "prefix", "ban"}).out, HasSubstr("words:  bank  banks"));
  const ToolRun suggested = Dict({"aple"});
  EXPECT_NE(suggested.exitCode, 0);
  EXPECT_THAT(suggested.out + suggested.err, HasSubstr("perhaps you mean:\nwords:  Apple  apple\n"));

  const ToolRun databases = Dict({"-D"});
  EXPECT_THAT(databases.out, HasSubstr(" words "));
  EXPECT_THAT(Dict({"-S"}).out, HasSubstr(" soundex    Match using SOUNDEX algorithm"));
  const ToolRun info = Dict({"-i", "words"});
  EXPECT_THAT(info.out, HasSubstr("9 entries"));
  for (const ToolRun& run : {bank, suggested, databases, info, Dict({"-I"}), Dict({"-i", "none"})}) {
    EXPECT_THAT(run.out + run.err, Not(HasSubstr(dir.path())));
    EXPECT_THAT(run.out + run.err, Not(HasSubstr("words.dic")));
  }
}

TEST_F(ServeTest, AnswersFromADictionaryAnotherProgramChanged) {
  if (!InstalledProgram("dict")) GTEST_SKIP() << "Debian's dict is not installed";
  EXPECT_NE(Dict({"cherry"}).exitCode, 0);
  ASSERT_EQ(RunTool({"add", dic, "cherry", "さくらんぼ"}).exitCode, 0);
  ToolRun cherry;
  for (int k = 0; k < 100 && cherry.exitCode != 0; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    cherry = Dict({"cherry"});
  }
  EXPECT_THAT(cherry.out, HasSubstr("  cherry\n  さくらんぼ\n"));
}

// One answer as read: up to its last status line.
std::string Answer(RawClient& client) {
  std::string read;
  static const std::regex kFinal("(^|\r\n)([245][0-9][0-9])[^\r\n]*\r\n$");
  for (int k = 0; k < 1000; ++k) {
    const std::string more = client.ReadUntil("\r\n", std::chrono::seconds(5));
    if (more.empty()) break;
    read += more;
    std::smatch code;
    if (std::regex_search(read, code, kFinal) && code[2] != "220" && code[2] != "150" && code[2] != "151" &&
        code[2] != "152" && code[2].str()[0] != '1') {
      break;
    }
  }
  return read;
}

// The answer with what two servers may word their own way left out: the
// texts of status lines (timing among them) and the database's description.
std::string Comparable(const std::string& answer) {
  std::istringstream lines(answer);
  std::string line;
  std::string kept;
  bool inText = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (inText) {
      inText = line != ".";
      kept += line + "\n";
      continue;
    }
    const std::string code = line.substr(0, 3);
    if (code == "151") {
      kept += line.substr(0, line.rfind(" \"")) + "\n";
      inText = true;
    } else if (code == "150" || code == "152") {
      kept += line.substr(0, line.find(' ', 4)) + "\n";
      inText = code == "152";
    } else {
      kept += code + "\n";
    }
  }
  return kept;
}

// The same entries as a dictd database: dictfmt's -c5 input from export's
// lines, every character a headword may hold searchable, headwords kept as
// written.
bool BuildDictdDatabase(const TempDir& dir, const std::string& dic, const std::string& dictfmt) {
  const ToolRun exported = RunTool({"export", dic});
  std::istringstream lines(exported.out);
  std::string line;
  std::string c5;
  while (std::getline(lines, line)) {
    std::string fields = line;
    std::replace(fields.begin(), fields.end(), '\t', '\n');
    c5 += "_____\n\n" + fields + "\n";
  }
  const ToolRun built =
      RunProgramFileWithInput(dictfmt,
                              {"-c5", "--utf8", "--allchars", "--index-keep-orig", "--columns", "0", "--without-time",
                               "--without-url", "--without-header", "-s", "words", "-q", dir.File("words")},
                              c5, kClientLimit);
  return built.exitCode == 0;
}

TEST_F(ServeTest, AnswersAsDictdDoesOnTheSameEntries) {
  const std::optional<std::string> dictd = InstalledProgram("dictd");
  const std::optional<std::string> dictfmt = InstalledProgram("dictfmt");
  if (!dictd || !dictfmt) GTEST_SKIP() << "dictd or dictfmt is not installed";
  // dictd started by root reads its files as the user dictd.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_TRUE(BuildDictdDatabase(dir, dic, *dictfmt));
  const std::string config = dir.File("dictd.conf");
  WriteBytes(config, "global {\n  listen_to 127.0.0.1\n}\ndatabase words {\n  data \"" + dir.File("words.dict") +
                         "\"\n  index \"" + dir.File("words.index") + "\"\n}\n");
  WriteBytes(dir.File("dictd.log"), "");
  ASSERT_EQ(::chmod(dir.File("dictd.log").c_str(), 0666), 0);
  const int port = FreeLoopbackPort();
  ServerProcess theirs(*dictd,
                       {"--config", config, "-p", std::to_string(port), "--pid-file", dir.File("dictd.pid"), "-L",
                        dir.File("dictd.log"), "-d", "nodetach"},
                       port);
  ASSERT_TRUE(theirs.Started()) << ReadBytes(dir.File("dictd.log"));

  // dictd does not double a leading dot, so .dot is not asked of it.
  const std::string_view questions[] = {
      "define words apple",         "define words APPLE",     "define words bank",
      "define words かな",          "define * bank",          "define words nothing",
      "define nowhere bank",        "match words prefix ba",  "match words exact bank",
      "match words substring an",   "match words suffix ks",  "match words re \"^b.*s$\"",
      "match words soundex rupert", "match words lev bnak",   "match words word dog",
      "match words first hot",      "match words last dog",   "match words nprefix 1#1#b",
      "match * prefix ap",          "match words prefix zzz", "match words nosuch bank",
  };
  RawClient ours(server->Port());
  RawClient dictdClient(theirs.Port());
  ours.ReadUntil("\r\n");  // the banners
  dictdClient.ReadUntil("\r\n");
  for (const std::string_view question : questions) {
    const std::string line = std::string(question) + "\r\n";
    ASSERT_TRUE(ours.Send(line));
    ASSERT_TRUE(dictdClient.Send(line));
    const std::string answer = Answer(ours);
    EXPECT_EQ(Comparable(answer), Comparable(Answer(dictdClient))) << question << "\n" << answer;
  }
}

TEST(Serve, RefusesToStartWithoutADictionaryOrAnAddressItCanUse) {
  TempDir dir;
  const std::string dic = Imported(dir, "words", kEntries);
  const std::string missing = dir.File("missing.dic");
  struct Case {
    std::vector<std::string> Arguments;
    std::string Errors;
  };
  const Case cases[] = {
      {{"serve", missing},
       "quildo-tool: " + missing +
           ": cannot open: No such file or directory\n"
           "quildo-tool: no dictionary can be served\n"},
      {{"serve", "--listen", "nothost:2628", dic}, "quildo-tool: cannot listen on nothost: not an IP address\n"},
      {{"serve", "--listen", "192.0.2.1:2628", dic},
       "quildo-tool: cannot listen on 192.0.2.1:2628: Cannot assign requested address\n"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunProgramFile(ToolPath(), c.Arguments, kClientLimit);
    EXPECT_EQ(run.exitCode, 2) << c.Errors;
    EXPECT_EQ(run.err, c.Errors);
  }
}

TEST(Serve, AnswersPipelinedCommandsInTheirOrder) {
  TempDir dir;
  ServerProcess server(ToolPath(), ServeArguments({Imported(dir, "words", kEntries)}), "serving");
  ASSERT_TRUE(server.Started()) << server.Errors();
  RawClient client(server.Port());
  ASSERT_TRUE(client.Send("client test\r\ndefine words bank\r\nmatch words prefix ban\r\nstatus\r\nquit\r\n"));
  std::string read;
  ASSERT_TRUE(client.ReadsToClose(read, kClientLimit));
  EXPECT_THAT(read, ::testing::MatchesRegex("220 [^\r]*\r\n"
                                            "250 ok\r\n"
                                            "150 1 definitions retrieved\r\n151 \"bank\" words \"words\"\r\n"
                                            "bank\r\n銀行\r\n\\.\r\n250 ok\r\n"
                                            "152 2 matches found\r\nwords \"bank\"\r\nwords \"banks\"\r\n\\.\r\n"
                                            "250 ok\r\n"
                                            "210 [^\r]*\r\n"
                                            "221 bye\r\n"));
}

TEST(Serve, RefusesALineTooLongAndGarbageAndAnswersTheNextCommand) {
  TempDir dir;
  ServerProcess server(ToolPath(), ServeArguments({Imported(dir, "words", kEntries)}), "serving");
  ASSERT_TRUE(server.Started()) << server.Errors();
  RawClient client(server.Port());
  client.ReadUntil("\r\n");
  ASSERT_TRUE(client.Send(std::string(7000, 'd') + "\r\ndefine words bank\r\n"));
  const std::string longLine = client.ReadUntil("250 ok\r\n");
  EXPECT_THAT(longLine, ::testing::StartsWith("500 Syntax error, line too long\r\n150 1 definitions retrieved\r\n"));
  constexpr char kGarbage[] = "\x00\xff\x01\x7f garbage\r\n\x1b[2J\"unclosed\r\n";
  ASSERT_TRUE(client.Send(std::string(kGarbage, sizeof kGarbage - 1) + "define words bank\r\n"));
  const std::string garbage = client.ReadUntil("250 ok\r\n");
  EXPECT_THAT(garbage, ::testing::StartsWith("501 Syntax error, illegal parameters\r\n"
                                             "501 Syntax error, illegal parameters\r\n"
                                             "150 1 definitions retrieved\r\n"));
}

TEST(Serve, OutlivesAClientThatLeavesInTheMiddleOfAnAnswer) {
  TempDir dir;
  ServerProcess server(ToolPath(), ServeArguments({Imported(dir, "words", kEntries)}), "serving");
  ASSERT_TRUE(server.Started()) << server.Errors();
  for (int round = 0; round < 5; ++round) {
    RawClient client(server.Port());
    std::string many;
    for (int k = 0; k < 5000; ++k) many += "show strat\r\n";
    client.Send(many);
    client.ReadUntil("250 ok\r\n");
    client.Abort();
  }
  RawClient after(server.Port());
  after.ReadUntil("\r\n");
  ASSERT_TRUE(after.Send("define words bank\r\n"));
  EXPECT_THAT(after.ReadUntil("250 ok\r\n"), HasSubstr("銀行"));
  // Nothing of the clients that left holds the server when it is stopped.
  const auto stopping = std::chrono::steady_clock::now();
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(10));
}

TEST(Serve, TellsAClientPastTheLimit420AndClosesAnIdleOne) {
  TempDir dir;
  ServerProcess server(
      ToolPath(), ServeArguments({"--max-connections", "2", "--idle-timeout", "1", Imported(dir, "words", kEntries)}),
      "serving");
  ASSERT_TRUE(server.Started()) << server.Errors();
  RawClient first(server.Port());
  RawClient second(server.Port());
  EXPECT_THAT(first.ReadUntil("\r\n"), ::testing::StartsWith("220 "));
  EXPECT_THAT(second.ReadUntil("\r\n"), ::testing::StartsWith("220 "));
  RawClient third(server.Port());
  std::string refused;
  EXPECT_TRUE(third.ReadsToClose(refused, kClientLimit));
  EXPECT_EQ(refused, "420 Server temporarily unavailable\r\n");

  // Silent for the idle time, the first two are closed and make room.
  const auto start = std::chrono::steady_clock::now();
  std::string rest;
  EXPECT_TRUE(first.ReadsToClose(rest, std::chrono::seconds(10)));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(800));
  EXPECT_TRUE(second.ReadsToClose(rest, std::chrono::seconds(10)));
  RawClient later(server.Port());
  EXPECT_THAT(later.ReadUntil("\r\n"), ::testing::StartsWith("220 "));
}

TEST(Serve, ServesTheFilesOfADividedDictionaryAsOneDatabase) {
  if (!InstalledProgram("dict")) GTEST_SKIP() << "Debian's dict is not installed";
  TempDir dir;
  const std::string first = Imported(dir, "words", "alpha\t最初\nbeta\t一\n");
  Imported(dir, "words-2", "beta\t二\ngamma\t三\n");
  for (const std::vector<std::string>& named :
       {std::vector<std::string>{first}, std::vector<std::string>{first, dir.File("words-2.dic")}}) {
    ServerProcess server(ToolPath(), ServeArguments(named), "serving");
    ASSERT_TRUE(server.Started()) << server.Errors();
    EXPECT_THAT(server.Errors(), HasSubstr("serving 1 database on"));
    const std::optional<std::string> dict = InstalledProgram("dict");
    const ToolRun beta =
        RunProgramFile(*dict, {"-h", "127.0.0.1", "-p", std::to_string(server.Port()), "beta"}, kClientLimit);
    EXPECT_THAT(beta.out, HasSubstr("2 definitions found"));
    EXPECT_THAT(beta.out, HasSubstr("  一\n"));
    EXPECT_THAT(beta.out, HasSubstr("  二\n"));
  }
}

TEST(Serve, ShowsItsDatabasesOnlyAfterAuthWithASecretOnlyItsOwnerMayRead) {
  if (!InstalledProgram("dict")) GTEST_SKIP() << "Debian's dict is not installed";
  TempDir dir;
  const std::string dic = Imported(dir, "words", kEntries);
  const std::string secrets = dir.File("secrets");
  WriteBytes(secrets, "ann s3cret\n");
  ASSERT_EQ(::chmod(secrets.c_str(), 0644), 0);
  const ToolRun refused = RunProgramFile(ToolPath(), ServeArguments({"--auth", secrets, dic}), kClientLimit);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.err, "quildo-tool: " + secrets +
                             ": others may read it (mode 0644); make it readable by its owner only (chmod 600); "
                             "not serving\n");

  ASSERT_EQ(::chmod(secrets.c_str(), 0600), 0);
  ServerProcess server(ToolPath(), ServeArguments({"--auth", secrets, dic}), "serving");
  ASSERT_TRUE(server.Started()) << server.Errors();
  const std::optional<std::string> dict = InstalledProgram("dict");
  const auto ask = [&](std::vector<std::string> more) {
    std::vector<std::string> arguments{"-h", "127.0.0.1", "-p", std::to_string(server.Port())};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunProgramFile(*dict, arguments, kClientLimit);
  };
  EXPECT_THAT(ask({"bank"}).out, Not(HasSubstr("銀行")));
  EXPECT_THAT(ask({"-u", "ann", "-k", "wrong", "bank"}).out, Not(HasSubstr("銀行")));
  EXPECT_THAT(ask({"-u", "ann", "-k", "s3cret", "bank"}).out, HasSubstr("  銀行\n"));
  EXPECT_THAT(server.Errors(), Not(HasSubstr("s3cret")));
}

}  // namespace
}  // namespace quildo::test
