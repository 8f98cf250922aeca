#include "serve/session.h"

#include <gtest/gtest.h>

#include <map>

namespace quildo::serve {
namespace {

// Two small databases: exact words only, and prefix matches.
class TwoDatabases : public Catalog {
 public:
  const std::vector<DatabaseName>& Databases() const override { return names_; }
  std::string Information(std::size_t database) const override { return "About " + names_[database].Name + "\n.dot"; }
  void Define(std::size_t database, std::string_view word, std::vector<Definition>& out) const override {
    const auto range = words_[database].equal_range(std::string(word));
    for (auto it = range.first; it != range.second; ++it) out.push_back({it->first, it->second});
  }
  bool Match(std::size_t database, Strategy strategy, std::string_view word,
             std::vector<std::string>& out) const override {
    if (strategy == Strategy::Re && word == "(") return false;
    for (const auto& [headword, text] : words_[database]) {
      const bool matches = strategy == Strategy::Prefix ? headword.starts_with(word) : headword == word;
      if (matches && (out.empty() || out.back() != headword)) out.push_back(headword);
    }
    return true;
  }

 private:
  std::vector<DatabaseName> names_ = {{"english", "English words"}, {"extra", "More \"extra\" words"}};
  std::vector<std::multimap<std::string, std::string>> words_ = {
      {{"bank", "1. a river's side\n.5 of it"}, {"banks", "more than one"}},
      {{"bank", "a place for money"}, {"zebra", "an animal"}}};
};

class SessionTest : public ::testing::Test {
 protected:
  std::string Say(std::string_view bytes) {
    std::string out;
    open_ = session_.Take(bytes, out);
    return out;
  }

  TwoDatabases catalog_;
  SessionSettings settings_;
  Session session_{catalog_, settings_, "<1.2@quildo>"};
  bool open_ = true;
};

TEST_F(SessionTest, GreetsWithCapabilitiesAndMessageId) {
  std::string out;
  session_.Greet(out);
  EXPECT_EQ(out, "220 QUILDO dictionary server <mime> <1.2@quildo>\r\n");
}

TEST_F(SessionTest, DefinesInEveryDatabaseOrTheFirstThatHasTheWord) {
  EXPECT_EQ(Say("DEFINE * bank\r\n"),
            "150 2 definitions retrieved\r\n"
            "151 \"bank\" english \"English words\"\r\n1. a river's side\r\n..5 of it\r\n.\r\n"
            "151 \"bank\" extra \"More \\\"extra\\\" words\"\r\na place for money\r\n.\r\n"
            "250 ok\r\n");
  EXPECT_EQ(Say("define ! zebra\n"),
            "150 1 definitions retrieved\r\n151 \"zebra\" extra \"More \\\"extra\\\" words\"\r\nan animal\r\n.\r\n"
            "250 ok\r\n");
  EXPECT_EQ(Say("d extra bank\r\n").substr(0, 30), "150 1 definitions retrieved\r\n1");
  EXPECT_EQ(Say("DEFINE * nothing\r\n"), "552 No match\r\n");
  EXPECT_EQ(Say("DEFINE nosuch bank\r\n"), "550 Invalid database, use \"SHOW DB\" for list of databases\r\n");
  EXPECT_EQ(Say("DEFINE *\r\n"), "501 Syntax error, illegal parameters\r\n");
}

TEST_F(SessionTest, MatchesByStrategy) {
  EXPECT_EQ(Say("MATCH * prefix ban\r\n"),
            "152 3 matches found\r\nenglish \"bank\"\r\nenglish \"banks\"\r\nextra \"bank\"\r\n.\r\n250 ok\r\n");
  EXPECT_EQ(Say("match ! exact bank\r\n"), "152 1 matches found\r\nenglish \"bank\"\r\n.\r\n250 ok\r\n");
  EXPECT_EQ(Say("MATCH * nosuch ban\r\n"), "551 Invalid strategy, use \"SHOW STRAT\" for a list of strategies\r\n");
  EXPECT_EQ(Say("MATCH * re (\r\n"), "501 Syntax error, illegal parameters\r\n");
  EXPECT_EQ(Say("MATCH * exact nothing\r\n"), "552 No match\r\n");
}

TEST_F(SessionTest, ShowsDatabasesStrategiesAndInformation) {
  EXPECT_EQ(Say("SHOW DB\r\n"),
            "110 2 databases present\r\nenglish \"English words\"\r\n"
            "extra \"More \\\"extra\\\" words\"\r\n.\r\n250 ok\r\n");
  const std::string strategies = Say("show strategies\r\n");
  EXPECT_TRUE(strategies.starts_with("111 12 strategies available\r\nexact \"Match headwords exactly\"\r\n"))
      << strategies;
  EXPECT_EQ(Say("SHOW INFO english\r\n"),
            "112 database information follows\r\nAbout english\r\n..dot\r\n.\r\n250 ok\r\n");
  EXPECT_EQ(Say("SHOW INFO *\r\n"), "550 Invalid database, use \"SHOW DB\" for list of databases\r\n");
  EXPECT_EQ(Say("SHOW NOTHING\r\n"), "503 Command parameter not implemented\r\n");
}

TEST_F(SessionTest, MimeHeadersBeforeEveryTextOnceAsked) {
  EXPECT_EQ(Say("OPTION MIME\r\n"), "250 ok - using MIME headers\r\n");
  EXPECT_EQ(Say("MATCH extra exact zebra\r\n"),
            "152 1 matches found\r\nContent-type: text/plain; charset=utf-8\r\nContent-transfer-encoding: "
            "8bit\r\n\r\nextra \"zebra\"\r\n.\r\n250 ok\r\n");
}

TEST_F(SessionTest, PipelinedCommandsInAnySplitAreAnsweredInOrder) {
  std::string out = Say("client \"test\"\r\nSTAT");
  out += Say("US\r\nQU");
  EXPECT_TRUE(open_);
  out += Say("IT\r\nDEFINE * bank\r\n");
  EXPECT_FALSE(open_);
  EXPECT_EQ(out, "250 ok\r\n210 status [d/m/c = 0/0/2]\r\n221 bye\r\n");
}

TEST_F(SessionTest, ALongLineIsRefusedAtOnceAndItsRestDropped) {
  const std::string longest(kMaxCommandLineBytes - 2, 'x');  // with CRLF: the limit
  EXPECT_EQ(Say("define * " + longest.substr(9) + "\r\n"), "552 No match\r\n");
  EXPECT_EQ(Say(std::string(kMaxCommandLineBytes, 'y')), "500 Syntax error, line too long\r\n");
  EXPECT_EQ(Say(std::string(100000, 'y')), "");
  EXPECT_EQ(Say("yyy\r\nSTATUS\r\n"), "210 status [d/m/c = 0/0/3]\r\n");
}

TEST_F(SessionTest, BadCommandsGetTheirCodes) {
  EXPECT_EQ(Say("FROBNICATE\r\n"), "500 Syntax error, command not recognized\r\n");
  EXPECT_EQ(Say("\r\n"), "500 Syntax error, command not recognized\r\n");
  EXPECT_EQ(Say("define * \"open\r\n"), "501 Syntax error, illegal parameters\r\n");
  EXPECT_EQ(Say(std::string("define * a\0b\r\n", 14)), "501 Syntax error, illegal parameters\r\n");
  EXPECT_EQ(Say("AUTH user digest\r\n"), "502 Command not implemented\r\n");
  EXPECT_EQ(Say("SASLAUTH x y\r\n"), "502 Command not implemented\r\n");
  EXPECT_EQ(Say("OPTION COLOUR\r\n"), "503 Command parameter not implemented\r\n");
}

TEST(SessionAuth, DatabasesAreSeenOnlyAfterAuthentication) {
  TwoDatabases catalog;
  SessionSettings settings;
  settings.Authenticate = [](std::string_view user, std::string_view digest, std::string_view msgId) {
    return user == "me" && digest == "right" && msgId == "<1@q>";
  };
  Session session(catalog, settings, "<1@q>");
  std::string out;
  session.Greet(out);
  EXPECT_EQ(out, "220 QUILDO dictionary server <auth.mime> <1@q>\r\n");
  const auto say = [&](std::string_view line) {
    out.clear();
    session.Take(line, out);
    return out;
  };
  EXPECT_EQ(say("SHOW DB\r\n"), "554 No databases present\r\n");
  EXPECT_EQ(say("DEFINE * bank\r\n"), "550 Invalid database, use \"SHOW DB\" for list of databases\r\n");
  EXPECT_EQ(say("AUTH me wrong\r\n"), "531 Access denied, use \"SHOW INFO\" for server information\r\n");
  EXPECT_EQ(say("AUTH me right\r\n"), "230 Authentication successful\r\n");
  EXPECT_EQ(say("DEFINE extra zebra\r\n").substr(0, 4), "150 ");
}

}  // namespace
}  // namespace quildo::serve
