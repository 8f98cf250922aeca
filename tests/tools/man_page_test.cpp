// The manual page made from a --help text: its sections, and text that
// roff would otherwise read as requests or escapes.

#include <gtest/gtest.h>

#include "man_page.h"

namespace quildo::man {
namespace {

TEST(ManPage, SectionsFollowTheHeadingsOfTheHelpText) {
  const std::string page = ManPageFromHelp(
      "prog: does one thing\nwell.\n\nUsage: prog [-x] FILE\n       prog --help\n\nOptions:\n  -x    crosses.\n\n"
      "Every FILE: is read.\n\nExit codes: 0 done; 1\nnot done.\n",
      "prog", "1.2.3");
  EXPECT_EQ(page,
            ".\\\" Made from the output of prog --help at build time.\n"
            ".TH \"PROG\" 1 \"\" \"QUILDO 1.2.3\" \"User Commands\"\n"
            ".SH NAME\nprog \\- does one thing well\n"
            ".SH \"SYNOPSIS\"\n.nf\nprog [\\-x] FILE\nprog \\-\\-help\n.fi\n"
            ".SH \"OPTIONS\"\n.nf\n\\-x    crosses.\n.sp\nEvery FILE: is read.\n.fi\n"
            ".SH \"EXIT STATUS\"\n.nf\n0 done; 1\nnot done.\n.fi\n");
}

TEST(ManPage, TextIsNeverTakenForARequestOrAnEscape) {
  const std::string page = ManPageFromHelp("p: x\n\nNotes:\n.so /etc/passwd\n'br\na\\nb 辞\n", "p", "1");
  EXPECT_NE(page.find("\n\\&.so /etc/passwd\n\\&'br\na\\enb \\[u8F9E]\n"), std::string::npos) << page;
}

}  // namespace
}  // namespace quildo::man
