// quildo-tool's lookup and show in folded order, run as a program: the
// default, --no-fold for the byte order of the files, --exact either way,
// and the index kept in the user's cache folder.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "dict/builder.h"
#include "os/cp932.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

namespace quildo {
namespace {

using test::RunTool;

const std::string kFullBank = "ＢＡＮＫ";

class FoldedLookupTool : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<BuildEntry> entries;
    for (const std::string word : {"BANK", "Bank", "Bankside", "bank", "banks", kFullBank.c_str(), "bar"}) {
      const std::string cp932 = os::Cp932FromUtf8(word).value_or("");
      entries.push_back({Text(cp932), Text("t" + std::to_string(entries.size())), Text()});
    }
    BuildOptions options;
    options.BlockSize = 64;
    const BuildResult built = BuildDictionary(entries, options);
    test::WriteBytes(dict_, std::string(built.Bytes.begin(), built.Bytes.end()));
  }
  std::vector<std::string> Lookup(std::vector<std::string> options, const std::string& word) const {
    options.insert(options.begin(), "lookup");
    options.push_back(word);
    options.push_back(dict_);
    return options;
  }

  test::TempDir dir_;
  const std::string dict_ = dir_.File("words.dic");
  test::ScopedVariable cacheHome_{"XDG_CACHE_HOME", dir_.File("cache")};
};

TEST_F(FoldedLookupTool, FoldsByDefaultAndNoFoldKeepsTheByteOrder) {
  const std::string folded = "*Bank t1\n BANK t0\n bank t3\n " + kFullBank + " t5\n banks t4\n";
  const test::ToolRun byDefault = RunTool(Lookup({}, "Bank"));
  EXPECT_EQ(byDefault.exitCode, 0);
  EXPECT_EQ(byDefault.out, folded);
  EXPECT_EQ(byDefault.err, "");
  EXPECT_EQ(RunTool(Lookup({"--fold"}, "Bank")).out, folded);
  EXPECT_EQ(RunTool(Lookup({"--no-fold"}, "Bank")).out, "*Bank t1\n Bankside t2\n bank t3\n banks t4\n bar t6\n");
  EXPECT_EQ(RunTool(Lookup({"-n", "2"}, kFullBank)).out, "*" + kFullBank + " t5\n BANK t0\n");
}

TEST_F(FoldedLookupTool, ExactTakesTheFoldedFormOrTheBytes) {
  EXPECT_EQ(RunTool(Lookup({"--exact"}, "bank")).out, "*bank t3\n BANK t0\n Bank t1\n " + kFullBank + " t5\n");
  EXPECT_EQ(RunTool(Lookup({"--exact", "--no-fold"}, "bank")).out, "*bank t3\n");
  const test::ToolRun none = RunTool(Lookup({"--exact", "--no-fold"}, "bANK"));
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  // No headword is the term's bytes: the first of its folded matches.
  EXPECT_EQ(RunTool({"show", "bANK", dict_}).out, RunTool({"show", "--no-fold", "BANK", dict_}).out);
  EXPECT_EQ(RunTool({"show", "--no-fold", "--exact", "bANK", dict_}).exitCode, 1);
}

TEST_F(FoldedLookupTool, TermsAreLookedUpInFoldedOrderToo) {
  const test::ToolRun typed = RunTool({"lookup", "-n", "2", "--terms", "-", dict_}, std::string("BAN\nbanks\n"));
  EXPECT_EQ(typed.out, "> BAN\n BANK t0\n Bank t1\n> banks\n*banks t4\n Bankside t2\n");
  const test::ToolRun bytes =
      RunTool({"lookup", "-n", "2", "--no-fold", "--terms", "-", dict_}, std::string("BAN\nbanks\n"));
  EXPECT_EQ(bytes.out, "> BAN\n BANK t0\n Bank t1\n> banks\n*banks t4\n bar t6\n");
}

TEST_F(FoldedLookupTool, FoldAndNoFoldDoNotGoTogether) {
  const test::ToolRun both = RunTool(Lookup({"--fold", "--no-fold"}, "bank"));
  EXPECT_EQ(both.exitCode, 2);
  EXPECT_NE(both.err.find("--fold and --no-fold do not go together"), std::string::npos) << both.err;
}

TEST_F(FoldedLookupTool, KeepsTheIndexInTheCacheFolderOrSaysNothingWithout) {
  // A file changed a moment ago could change again unseen by its stamp:
  // its index is kept only once it has settled.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  RunTool(Lookup({}, "bank"));
  std::size_t kept = 0;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.File("cache/quildo"), ignored)) {
    kept += entry.path().extension() == ".fold";
  }
  EXPECT_EQ(kept, 1u);
  const test::ScopedVariable unwritable("XDG_CACHE_HOME", dict_ + "/cache");  // below a file
  const test::ToolRun run = RunTool(Lookup({"-n", "1"}, "BANKS"));
  EXPECT_EQ(run.out, " banks t4\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace quildo
