// quildo-tool import from dictd and StarDict sources, the block size it
// chooses, the division of a large source among files, and export, run as a
// program on small sources that the tests write.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "source_fixtures.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"
#include "tool_runner.h"
#include "tools/import/dict_data.h"

namespace quildo {
namespace {

using test::Definition;
using test::RunTool;
using test::StarDictEntry;
using test::StarDictOptions;
using test::ToolRun;

class ImportSources : public ::testing::Test {
 protected:
  std::string file(const std::string& name) const { return dir_.File(name); }
  std::string dict() const { return file("new.dic"); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> DictionaryNames() const {
    std::vector<std::string> names;
    for (const std::string& n : Names()) {
      if (n.ends_with(".dic")) names.push_back(n);
    }
    return names;
  }
  void ExpectSound(const std::string& path) const {
    const ToolRun r = RunTool({"check", path});
    EXPECT_EQ(r.exitCode, 0) << path << ": " << r.out << r.err;
  }
  std::string Export(const std::string& path, bool raw = false) const {
    std::vector<std::string> arguments = {"export", path};
    if (raw) arguments.insert(arguments.begin(), "--raw");
    const ToolRun r = RunTool(arguments);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  }
  // A shell command line run by bash, for pipes and process substitution.
  ToolRun Shell(const std::string& line) const {
    const std::string command =
        "cd '" + dir_.path() + "' && export T='" + test::BinDir() + "/quildo-tool' && " + line + " >out.txt 2>err.txt";
    const std::string script = file("run.sh");
    test::WriteBytes(script, command + "\n");
    const int status = std::system(("bash '" + script + "'").c_str());
    ToolRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = test::ReadBytes(file("out.txt"));
    r.err = test::ReadBytes(file("err.txt"));
    std::filesystem::remove(file("out.txt"));
    std::filesystem::remove(file("err.txt"));
    std::filesystem::remove(script);
    return r;
  }

 private:
  test::TempDir dir_;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::vector<Definition> kDictdWords = {
    {"bank", "bank\n   1. 銀行\n   2.  土手\n"},
    {"apple", "apple /ˈæpəl/\n  りんご\n"},
    {"bank", "bank\n  the  river bank\n"},
    {"café", "café\n  喫茶店\n"},
};

// ---- dictd -------------------------------------------------------------------

TEST_F(ImportSources, DictdPlainAndCompressedGiveTheSameDictionary) {
  test::WriteDictd(file("plain"), kDictdWords, false);
  test::WriteDictd(file("packed"), kDictdWords, true, 16);
  const ToolRun plain = RunTool({"import", dict(), file("plain.index")});
  EXPECT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_TRUE(Has(plain.out, "imported 4 entries into " + dict())) << plain.out;
  EXPECT_TRUE(Has(plain.out, "about the source, not imported as an entry: 00-database-info: A test database"))
      << plain.out;
  EXPECT_TRUE(Has(plain.out, "changed 2 entries: 1 a headword transliterated; 1 pronunciations written in X-SAMPA"))
      << plain.out;
  // The definition's lines are joined, its white space collapsed, the
  // headword that begins it dropped, its pronunciation written in X-SAMPA,
  // café imported as cafe, and the database entry kept out of the entries.
  EXPECT_EQ(Export(dict()), "apple\t/\"{p@l/; りんご\nbank\t1. 銀行; 2. 土手\nbank\tthe river bank\ncafe\t喫茶店\n");
  ExpectSound(dict());

  const ToolRun packed = RunTool({"import", file("packed.dic"), file("packed.dict.dz"), "--from", "dictd"});
  EXPECT_EQ(packed.exitCode, 0) << packed.err;
  EXPECT_EQ(test::ReadBytes(file("packed.dic")), test::ReadBytes(dict()));
}

TEST_F(ImportSources, PronunciationsAreWrittenAsAsked) {
  test::WriteDictd(file("ipa"),
                   {{"apple", "apple /ˈæpəl/\n  りんご\n"},
                    {"half", "1/2 of a /x/ [ˈhɑːf]\n"},
                    {"漢", "漢 /(en)dʒˈapəniːz(ja)lˈe̞tə/, かん /kˈaɴ/\n  China\n"}},
                   false);
  struct Case {
    const char* form;
    std::string exported;
  };
  const Case cases[] = {
      {"ascii", "apple\t/\"{p@l/; りんご\nhalf\t1/2 of a /x/ [\"hA:f]\n漢\tかん /k\"aN\\\\/; China\n"},
      {"drop", "apple\tりんご\nhalf\t1/2 of a /x/\n漢\tかん; China\n"},
      {"keep",
       "apple\t/〓aep〓l/; りんご\nhalf\t1/2 of a /x/ [〓h〓〓f]\n漢\t/(en)d〓〓ap〓ni〓z(ja)l〓e〓t〓/, かん "
       "/k〓a〓/; China\n"},
  };
  for (const Case& c : cases) {
    const std::string name = file(std::string(c.form) + ".dic");
    const ToolRun r = RunTool({"import", name, file("ipa.index"), "--pronunciation", c.form});
    EXPECT_EQ(r.exitCode, 0) << c.form << ": " << r.err;
    EXPECT_EQ(Export(name), c.exported) << c.form;
  }
  const ToolRun bad = RunTool({"import", file("bad.dic"), file("ipa.index"), "--pronunciation", "ipa"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_TRUE(Has(bad.err, "--pronunciation takes ascii, keep or drop, not \"ipa\"")) << bad.err;
}

TEST_F(ImportSources, SourceInformationAndUntransliterableHeadwordsStayOutOfTheEntries) {
  test::WriteDictd(file("info"),
                   {{"00-web1913-info", "00-web1913-info\n  From the 1913 edition.\n"},
                    {"00-gcide-short", "The Collaborative Dictionary\n"},
                    {"00-7", "a headword that only looks like one\n"},
                    {"😀", "a face\n"},
                    {"word", "a word\n"}},
                   false);
  const ToolRun r = RunTool({"import", dict(), file("info.index")});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_TRUE(Has(r.out, "about the source, not imported as an entry: 00-web1913-info: From the 1913 edition."))
      << r.out;
  EXPECT_TRUE(Has(r.out, "about the source, not imported as an entry: 00-gcide-short: The Collaborative Dictionary"))
      << r.out;
  EXPECT_TRUE(r.out.ends_with("written; 1 entry left out: exit 1\n")) << r.out;
  EXPECT_EQ(Export(dict()), "00-7\ta headword that only looks like one\nword\ta word\n");
}

TEST_F(ImportSources, DamagedSourcesAreNamedAndNothingIsWritten) {
  struct Case {
    const char* what;
    std::string source;
    std::string says;
  };
  // An index line whose definition lies past the end of the .dict.
  test::WriteDictd(file("past"), {{"word", "text\n"}}, false);
  test::WriteBytes(file("past.index"), test::ReadBytes(file("past.index")) + "late\tBAAA\tK\n");
  // A .dz whose compressed bytes are damaged in the middle.
  std::string long_text;
  for (int i = 0; i < 40; ++i) long_text += "definition number " + std::to_string(i) + "\n";
  test::WriteDictd(file("corrupt"), {{"word", long_text}}, true, 64);
  std::string dz = test::ReadBytes(file("corrupt.dict.dz"));
  for (std::size_t i = dz.size() / 2; i < dz.size() / 2 + 12; ++i) dz[i] = static_cast<char>(dz[i] ^ 0x5A);
  test::WriteBytes(file("corrupt.dict.dz"), dz);
  // A StarDict .idx cut short inside its last entry.
  test::WriteStarDict(file("cut"), {{"alpha", "first"}, {"beta", "second"}}, {});
  const std::string idx = test::ReadBytes(file("cut.idx"));
  test::WriteBytes(file("cut.idx"), idx.substr(0, idx.size() - 3));
  // A StarDict entry whose data lies past the end of its .dict.
  test::WriteStarDict(file("short"), {{"alpha", "first"}, {"beta", "second"}}, {});
  test::WriteBytes(file("short.dict"), "first");
  // A dictd index line that is no index line.
  test::WriteDictd(file("odd"), {{"word", "text\n"}}, false);
  test::WriteBytes(file("odd.index"), test::ReadBytes(file("odd.index")) + "no offsets here\n");

  const Case cases[] = {
      {"offset past the end", file("past.index"),
       "past.index:3: " + file("past.dict") + ": a definition at byte 262144 (10 bytes) lies past the end"},
      {"corrupt .dz", file("corrupt.index"), "corrupt.dict.dz: damaged compressed data"},
      {"truncated .idx", file("cut.ifo"), "cut.idx: 24 bytes, but the .ifo says 27"},
      {"data past the .dict", file("short.ifo"),
       "short.idx: entry 2: " + file("short.dict") + ": a definition at byte 5"},
      {"odd index line", file("odd.index"), "odd.index:3: not an index line"},
      {"no index", file("nosuch.index"), file("nosuch.index") + ": no such file;"},
  };
  for (const Case& c : cases) {
    const ToolRun r = RunTool({"import", dict(), c.source});
    EXPECT_EQ(r.exitCode, 2) << c.what;
    EXPECT_TRUE(Has(r.err, c.says)) << c.what << ": " << r.err;
    EXPECT_TRUE(Has(r.err, dict() + " was not written")) << c.what << ": " << r.err;
    EXPECT_TRUE(DictionaryNames().empty()) << c.what;
  }
}

// ---- StarDict ----------------------------------------------------------------

TEST_F(ImportSources, StarDictOfEitherVersionWithOrWithoutTypeSequence) {
  // 2.4.2, plain text of one type, a synonym, compressed files.
  StarDictOptions old;
  old.CompressIdx = true;
  old.CompressDict = true;
  old.Synonyms = {{"fruit", 0}};
  test::WriteStarDict(file("old"), {{"apple", "りんご\nred or green"}, {"cat", "ネコ"}}, old);
  const ToolRun r = RunTool({"import", file("old.dic"), file("old.ifo")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Export(file("old.dic")), "apple\tりんご; red or green\ncat\tネコ\nfruit\tりんご; red or green\n");

  // 3.0.0 with 64-bit offsets and every field typed: HTML loses its
  // markup, a sound is left out and counted, an entry of a picture alone
  // is left out.
  StarDictOptions typed;
  typed.Version = "3.0.0";
  typed.Offsets64 = true;
  typed.SameTypeSequence = "";
  const std::string html = std::string("h<b>bank</b><br>&lt;river&gt; side&#x3042;") + '\0';
  const std::string sound = std::string("W\0\0\0\3abc", 8) + std::string("mplain\0", 7);
  const std::string picture = std::string("P\0\0\0\2xy", 7);
  test::WriteStarDict(file("new"), {{"bank", html}, {"bell", sound}, {"sky", picture}}, typed);
  const ToolRun t = RunTool({"import", file("typed.dic"), file("new.ifo"), "--report", file("report.txt")});
  EXPECT_EQ(t.exitCode, 1) << t.err;
  EXPECT_EQ(Export(file("typed.dic")), "bank\tbank; <river> sideあ\nbell\tplain\n");
  EXPECT_TRUE(Has(t.out, "changed 1 entry: 1 data that is no text left out")) << t.out;
  EXPECT_TRUE(Has(t.out, "left out 1 entry: 1 no text, only other data")) << t.out;
  EXPECT_EQ(test::ReadBytes(file("report.txt")),
            file("new.idx") + ": entry 2: changed: 1 fields of data that is no text left out\n" + file("new.idx") +
                ": entry 3: left out: the entry holds no text, only other data\n");
  ExpectSound(file("typed.dic"));
}

// ---- what a definition becomes --------------------------------------------------

TEST_F(ImportSources, LongDefinitionsAreCutAtAWordOrCharacterAndMarked) {
  // One byte, then two-byte characters: 252 bytes would end inside one.
  std::string kana;
  for (int i = 0; i < 200; ++i) kana += "あ";
  std::string words;
  for (int i = 0; i < 40; ++i) words += "lorem ipsum ";  // 480 bytes
  std::string sentences;
  for (int i = 0; i < 30; ++i) sentences += "A short one. ";  // 390 bytes
  test::WriteDictd(file("long"), {{"odd", "x" + kana}, {"even", kana}, {"words", words}, {"said", sentences}}, false);
  const ToolRun r = RunTool({"--raw", "import", dict(), file("long.index")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "cut 4 entries: 4 a definition longer than a field (")) << r.out;
  const std::string exported = Export(dict(), true);
  std::string sjisKana;
  for (int i = 0; i < 126; ++i) sjisKana += "\x82\xA0";
  const std::string mark = "\x81\x63";  // …
  std::string keptWords;
  while (keptWords.size() + 12 <= 252) keptWords += "lorem ipsum ";
  keptWords.pop_back();
  std::string keptSentences;
  while (keptSentences.size() + 13 <= 253) keptSentences += "A short one. ";
  keptSentences.pop_back();
  EXPECT_EQ(exported, "even\t" + sjisKana + mark + "\nodd\tx" + sjisKana.substr(0, 250) + mark + "\nsaid\t" +
                          keptSentences + mark + "\nwords\t" + keptWords + mark + "\n");
}

// ---- sources read to their end ---------------------------------------------------

// Larger than the 256 MiB that sources were once cut off at. The tests'
// files reach it through holes, which take no room on the disk.
constexpr std::uint64_t kLargeSource = 300ull << 20;

// Writes bytes at offset, past the end of path when it is larger: what lies
// between is a hole. False when the file system fills holes with blocks.
bool WriteBehindAHole(const std::string& path, std::uint64_t offset, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0) return false;
  const bool written =
      ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) == static_cast<ssize_t>(bytes.size());
  struct stat info {};
  const bool holes = ::fstat(fd, &info) == 0 && static_cast<std::uint64_t>(info.st_blocks) * 512 < (1u << 20);
  ::close(fd);
  return written && holes;
}

std::string BigEndian32(std::uint64_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * (3 - i))) & 0xFF);
  return bytes;
}

TEST_F(ImportSources, SourcesLargerThan256MiBAreRead) {
  // A TSV source whose second line is the hole: too long, and left out.
  const std::string tsv = file("large.tsv");
  ASSERT_TRUE(WriteBehindAHole(tsv, 0, "apple\tりんご\n"));
  if (!WriteBehindAHole(tsv, kLargeSource, "\ncat\tネコ\n")) GTEST_SKIP() << "the file system makes no holes";
  const ToolRun fromTsv = RunTool({"import", file("tsv.dic"), tsv});
  EXPECT_EQ(fromTsv.exitCode, 1) << fromTsv.err;
  EXPECT_TRUE(Has(fromTsv.out, "left out 1 entry: 1 a line longer than 1 MiB")) << fromTsv.out;
  EXPECT_EQ(Export(file("tsv.dic")), "apple\tりんご\ncat\tネコ\n");

  // A StarDict source whose second definition lies behind the hole.
  const std::string apple = "りんご";
  const std::string cat = "ネコ";
  test::WriteBytes(file("large.idx"), "apple" + std::string(1, '\0') + BigEndian32(0) + BigEndian32(apple.size()) +
                                          "cat" + std::string(1, '\0') + BigEndian32(kLargeSource) +
                                          BigEndian32(cat.size()));
  test::WriteBytes(file("large.ifo"), "StarDict's dict ifo file\nversion=2.4.2\nwordcount=2\nsametypesequence=m\n");
  ASSERT_TRUE(WriteBehindAHole(file("large.dict"), 0, apple));
  ASSERT_TRUE(WriteBehindAHole(file("large.dict"), kLargeSource, cat));
  const ToolRun fromStarDict = RunTool({"import", file("stardict.dic"), file("large.ifo")});
  EXPECT_EQ(fromStarDict.exitCode, 0) << fromStarDict.err;
  EXPECT_EQ(Export(file("stardict.dic")), "apple\tりんご\ncat\tネコ\n");
}

// A few compressed bytes can stand for any number: what a gzip file may
// inflate to is bounded, by the machine's memory unless a caller says less.
TEST(InflateGzip, StopsAtItsLimitAndSaysIt) {
  const std::string text(2u << 20, 'a');
  const std::string compressed = test::Gzip(text);
  std::string out;
  EXPECT_EQ(sources::InflateGzip(compressed, out), "");
  EXPECT_TRUE(out == text);
  EXPECT_EQ(sources::InflateGzip(compressed, out, 1u << 20),
            "inflates to more than 1 MiB, more than can be held in memory here");
}

TEST_F(ImportSources, PipesAndProcessSubstitutionAreReadToTheirEnd) {
  const ToolRun substituted = Shell("\"$T\" import a.dic <(printf 'cat\\tネコ\\ndog\\tイヌ\\n')");
  EXPECT_EQ(substituted.exitCode, 0) << substituted.err;
  EXPECT_TRUE(Has(substituted.out, "imported 2 entries")) << substituted.out;
  const ToolRun piped = Shell("printf 'cat\\tネコ\\ndog\\tイヌ\\n' | \"$T\" import b.dic /dev/stdin");
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(test::ReadBytes(file("a.dic")), test::ReadBytes(file("b.dic")));

  for (const char* empty : {"/dev/null", "<(true)", "<(printf '# only a comment\\n')"}) {
    const ToolRun r = Shell(std::string("\"$T\" import empty.dic ") + empty);
    EXPECT_EQ(r.exitCode, 2) << empty;
    EXPECT_TRUE(Has(r.err, "holds no entry that could be imported; empty.dic was not written")) << r.err;
  }
  EXPECT_EQ(DictionaryNames(), (std::vector<std::string>{"a.dic", "b.dic"}));
}

TEST_F(ImportSources, AProgressLineOnlyWhenStandardErrorIsATerminal) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "script(1) is not installed";
  std::string source;
  for (int i = 0; i < 20000; ++i) source += "w" + std::to_string(i) + "\tt\n";
  test::WriteBytes(file("many.tsv"), source);
  // script gives the program a terminal and keeps what it wrote there.
  const ToolRun onTerminal =
      Shell("script -qec '\"$T\" import a.dic many.tsv' typescript </dev/null >/dev/null; cat typescript");
  EXPECT_TRUE(Has(onTerminal.out, "\r\x1b[Kreading: 16384 entries")) << onTerminal.out;
  EXPECT_TRUE(Has(onTerminal.out, "imported 20000 entries")) << onTerminal.out;
  const ToolRun toFile = Shell("\"$T\" import b.dic many.tsv");
  EXPECT_EQ(toFile.err, "");
}

// ---- block size and files ----------------------------------------------------------

// count entries of 200-byte headwords: the index area names at most 322
// blocks of them, about 1,300 entries in 1024-byte blocks.
std::string LongHeadwords(int count) {
  std::string source;
  for (int i = 0; i < count; ++i) {
    source += std::to_string(100000 + i * 7919 % 100000) + std::string(194, 'w') + "\tt\n";
  }
  return source;
}

TEST_F(ImportSources, TheSmallestBlockSizeThatHoldsEveryEntryInOneFile) {
  const ToolRun small = RunTool({"import", file("small.dic")}, "a\tb\n");
  EXPECT_TRUE(Has(small.out, "1 block of 1024 bytes")) << small.out;
  const ToolRun larger = RunTool({"import", file("larger.dic")}, LongHeadwords(2000));
  EXPECT_EQ(larger.exitCode, 0) << larger.err;
  EXPECT_TRUE(Has(larger.out, "imported 2000 entries into " + file("larger.dic") + ": ")) << larger.out;
  EXPECT_TRUE(Has(larger.out, "blocks of 2048 bytes")) << larger.out;
  ExpectSound(file("larger.dic"));
  // Forced, the block size stays and the entries go to more files.
  const ToolRun forced = RunTool({"import", file("forced.dic"), "--block-size", "1024"}, LongHeadwords(2000));
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_TRUE(Has(forced.out, "into 2 files of 1024-byte blocks")) << forced.out;
}

// Headwords with runs of equal ones, in an order far from sorted.
std::string ManyHeadwords(int count) {
  std::string source;
  for (int i = 0; i < count; ++i) {
    const int n = i * 7919 % count;
    source += "w" + std::to_string(n / 3) + "\t" + std::to_string(n) + "\n";
  }
  return source;
}

TEST_F(ImportSources, FilesNamedTogetherListWhatOneDictionaryLists) {
  const std::string source = ManyHeadwords(9000);
  test::WriteBytes(file("words.tsv"), source);
  const ToolRun split = RunTool({"import", file("part.dic"), file("words.tsv"), "--block-size", "16"});
  const ToolRun whole = RunTool({"import", file("whole.dic"), file("words.tsv")});
  ASSERT_EQ(split.exitCode, 0) << split.err;
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  // 16-byte blocks hold one entry each (the equal headwords of a run
  // share none), so three files of at most 4096.
  const std::vector<std::string> parts = {file("part.dic"), file("part-2.dic"), file("part-3.dic")};
  EXPECT_TRUE(Has(split.out, "into 3 files of 16-byte blocks")) << split.out;
  EXPECT_TRUE(Has(split.out, "quildo-tool lookup WORD " + parts[0] + " " + parts[1] + " " + parts[2])) << split.out;
  std::string last;
  for (const std::string& part : parts) {
    ExpectSound(part);
    // Each file begins after the last headword of the one before.
    const std::string text = Export(part);
    const std::string first = text.substr(0, text.find('\t'));
    EXPECT_LT(last, first) << part;
    const std::size_t lastLine = text.rfind('\n', text.size() - 2);
    last = text.substr(lastLine + 1, text.find('\t', lastLine) - lastLine - 1);
  }
  // Terms at the boundaries and elsewhere, as a user types them.
  std::string terms;
  for (int n = 0; n < 3000; n += 37) terms += "w" + std::to_string(n) + "\n";
  for (const std::string& part : parts) {
    const std::string text = Export(part);
    terms += text.substr(0, text.find('\t')) + "\n";
  }
  test::WriteBytes(file("terms.txt"), terms);
  std::vector<std::string> over = {"lookup", "-n", "20", "--terms", file("terms.txt")};
  std::vector<std::string> overWhole = over;
  over.insert(over.end(), parts.begin(), parts.end());
  overWhole.push_back(file("whole.dic"));
  const ToolRun merged = RunTool(over);
  const ToolRun single = RunTool(overWhole);
  EXPECT_EQ(merged.exitCode, 0) << merged.err;
  EXPECT_EQ(merged.out, single.out);
  EXPECT_GT(merged.out.size(), 10000u);
}

TEST_F(ImportSources, MoreThanEightFilesAreRefusedAndNothingIsWritten) {
  std::string source;
  for (int i = 0; i < 8 * 4096 + 1; ++i) source += "k" + std::to_string(100000 + i) + "\tt\n";
  const ToolRun r = RunTool({"import", dict(), "--block-size", "16"}, source);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Has(r.err, "needs 9 files of 16-byte blocks, more than the 8 that may be written; nothing was written"))
      << r.err;
  EXPECT_TRUE(DictionaryNames().empty());
}

// ---- export ---------------------------------------------------------------------

TEST_F(ImportSources, ExportThenImportGivesTheSameEntriesInTheSameOrder) {
  // Texts with a tab, line ends, backslashes, a control byte and 表, whose
  // second byte in CP932 is a backslash; a headword that begins with "#";
  // equal headwords in an order that is not their translations'.
  const std::string source =
      "zebra\tシマウマ\n"
      "\\x23hash\tbegins with a mark\n"
      "tab\tone\\ttwo\tline\\none\\r\\nline two\n"
      "back\\\\slash\t表\\\\x\t\\x01\n"
      "same\tsecond\n"
      "same\tfirst\n";
  test::WriteBytes(file("in.tsv"), source);
  ASSERT_EQ(RunTool({"import", dict(), file("in.tsv")}).exitCode, 0);
  const std::string exported = Export(dict());
  EXPECT_EQ(exported,
            "\\x23hash\tbegins with a mark\n"
            "back\\\\slash\t表\\\\x\t\\x01\n"
            "same\tsecond\n"
            "same\tfirst\n"
            "tab\tone\\ttwo\tline\\none\\r\\nline two\n"
            "zebra\tシマウマ\n");
  for (const bool raw : {false, true}) {
    const std::string again = file(raw ? "raw.dic" : "again.dic");
    const std::string tsv = file(raw ? "raw.tsv" : "again.tsv");
    std::vector<std::string> exportArgs = {"export", dict(), tsv};
    if (raw) exportArgs.insert(exportArgs.begin(), "--raw");
    ASSERT_EQ(RunTool(exportArgs).exitCode, 0);
    std::vector<std::string> importArgs = {"import", again, tsv};
    if (raw) importArgs.insert(importArgs.end(), {"--input-encoding", "cp932"});
    const ToolRun r = RunTool(importArgs);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(test::ReadBytes(again), test::ReadBytes(dict())) << (raw ? "raw" : "UTF-8");
  }
}

TEST_F(ImportSources, ExportOfADamagedDictionaryTakesWhatCanBeRead) {
  std::string source;
  for (int i = 10; i < 30; ++i) source += "a" + std::to_string(i) + "\t1\n";
  ASSERT_EQ(RunTool({"import", dict(), "--block-size", "64"}, source).exitCode, 0);
  // The second block's first entry claims more bytes than the block has.
  std::string bytes = test::ReadBytes(dict());
  const std::size_t secondBlock = 256 + 61443 + 64;
  bytes[secondBlock] = '\xFF';
  bytes[secondBlock + 1] = '\x7F';
  test::WriteBytes(dict(), bytes);
  const ToolRun r = RunTool({"export", dict()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "quildo-tool: " + dict() +
                ": 1 block is damaged; the entries after the damage in them are not exported (check tells more)\n");
  EXPECT_TRUE(r.out.starts_with("a10\t1\n")) << r.out;
  EXPECT_TRUE(r.out.ends_with("a29\t1\n")) << r.out;
}

TEST_F(ImportSources, AFileNameTakenByAnyPartStopsTheImportBeforeItWrites) {
  test::WriteBytes(file("part-2.dic"), "mine");
  std::string source;
  for (int i = 0; i < 4100; ++i) source += "k" + std::to_string(10000 + i) + "\tt\n";
  const ToolRun r = RunTool({"import", file("part.dic"), "--block-size", "16"}, source);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Has(r.err, file("part-2.dic") + " already exists")) << r.err;
  EXPECT_EQ(DictionaryNames(), std::vector<std::string>{"part-2.dic"});
  EXPECT_EQ(test::ReadBytes(file("part-2.dic")), "mine");
}

}  // namespace
}  // namespace quildo
