#include "tools/quildo_tool/help_text.h"

namespace quildo::tool {

std::string_view UsageLine() {
  return "usage: quildo-tool [--raw] COMMAND [OPTIONS] [--] OPERANDS, where COMMAND is lookup, search, show, dump,"
         " check, repair, add, delete, modify, create, import, export, journal or serve   (quildo-tool --help tells "
         "more)\n";
}

// Several figures in this text repeat what the code decides. The sizes 1024, 2048, 4096 and 8192
// are kChosenBlockSizes of the import command, exit codes 0, 1 and 2 are kExitOk, kExitNegative
// and kExitFailure, and "_bytes" is what BytesMemberName appends. The rule that a TSV line
// beginning with "#" is skipped is why export writes such a headword with \x23 in front. The
// default index area can be checked by hand: 4096 entries of 15 bytes each, 12 of them headword,
// take 61440 bytes, and 3 more make 61443.
std::string_view HelpText() {
  // In this raw literal everything up to the closing )HELP" is printed as it stands: \t and \xNN
  // need no doubled backslash, and quotes and single parentheses do not end it. Line breaks and
  // indentation are part of the output too, so reformatting the block changes what the user sees,
  // and a comment placed inside would be printed. The text starts right after the opening
  // parenthesis to avoid an empty first line, and the break before the closing one ends the last
  // line. It holds characters outside ASCII, such as those of the add example, so this source has
  // to stay in UTF-8.
  return R"HELP(quildo-tool: look words up in up to eight dictionary files as the window
does, examine a dictionary file, change its entries, and make new ones.

Usage: quildo-tool [--raw] COMMAND [OPTIONS] [--] OPERANDS
       quildo-tool --help | --version

Commands:
  lookup [-n N] [--json] [--exact] [--no-fold] WORD DICT [DICT...]
      Lists the entries that follow WORD in folded order, taken from all
      the DICTs together, as the window lists them, one line each: "*" when
      the headword equals WORD exactly (else a blank), the headword, a
      blank and the translation. Folded order takes case, full and half
      width and katakana and hiragana as the same ("bank" lists "Bank",
      "BANK" and "ＢＡＮＫ", "かな" lists "カナ"), voiced kana not: the
      entries whose headword is WORD's very bytes come first, then the
      others that fold to the same, then what follows. With --no-fold the
      entries follow WORD in the byte order of the files, as before
      folding was. Equal headwords come in the order of the DICTs. -n N
      lists up to N entries (0 to 20, default 5). Exit code 1 when nothing
      is listed.
      When no headword begins with WORD, its base form is looked up instead
      where a DICT holds it: an English inflection (running, went, mice),
      romaji (taberu, as たべる or a headword read so) or a Japanese verb or
      adjective (食べました, 高かった). The line "WORD → BASE" then goes to standard
      error, the list is BASE's, and with --json each entry has "via": BASE.
      English data is read from /usr/share/hunspell (en_US) and
      /usr/share/wordnet, or from the folders QUILDO_HUNSPELL_DIR and
      QUILDO_WORDNET_DIR name. When no base form is found either, a line "did
      you mean: A, B, C" on standard error names up to 10 headwords of the
      DICTs within two edits of WORD (a character added, taken out, changed,
      or two neighbours swapped), the nearest first.
  lookup --suggest [--json] WORD DICT [DICT...]
      Lists only those headwords near WORD, up to 10, the nearest first, in
      the lines of lookup, each with the translation of its first entry in
      the first DICT that has it (a headword that several DICTs have, or
      has in several spellings, is listed once). Exit code 1 when there is
      none.
  lookup [-n N] [--no-fold] --terms FILE DICT [DICT...]
      Looks up the terms of FILE ("-" for standard input; one a line, an
      empty line for an emptied field) one after the other, as the window
      does while a user types them: each term is printed after "> ",
      followed by the list that the window would be sent for it, or, where
      the window would keep the list it shows, by "(not posted: skipped)"
      when the look-up was skipped since its list could not have changed,
      "(not posted: empty)" when nothing follows the term, or
      "(not posted: unchanged)" when the new list begins with the same
      headword as the list shown and that headword is not the term. A
      line that cannot be taken (a character CP932 cannot hold, more than
      254 bytes) is reported with its number and left out, as a term never
      typed; every other one is answered, and the exit code is then 1.
  lookup --match KIND [--fold|--no-fold] [--limit N] [--json] PATTERN DICT...
      Lists every entry whose headword PATTERN takes, from all the DICTs
      together in lookup's order and lines ("*" when the headword equals
      PATTERN), and then the number of matches on standard error. KIND is
      glob ("*" any run of characters, "?" one character, a double-byte
      one too, "\" before a character makes it literal; the whole headword
      must match), regex (a PCRE2 regular expression, matched on UTF-8 and
      found anywhere in the headword unless "^" or "$" anchor it), suffix
      or substring (literal text at the headword's end or anywhere in it).
      Matches start and end on whole characters. Folded, the default, glob,
      suffix and substring compare the headword and PATTERN with case,
      width and katakana against hiragana ignored, and regex ignores case;
      --no-fold compares them as they are. --limit N lists at most N
      matches and says how many it left out. Without --match, a WORD that
      holds "*" or "?" is looked up as it stands. Exit code 1 when nothing
      matches, 2 for a PATTERN that is no regular expression (PCRE2's
      message says why and at which byte).
  search [--json] [--all] [--word] TEXT DICT [DICT...]
      Lists every entry whose translation contains TEXT: headword, blank,
      translation. The hits of the last DICT come first, and those of each
      DICT in the reverse of the order they were found. TEXT counts only
      where it starts on a character of the translation, never on the
      second byte of a double-byte one. As the window, it lists only as
      many hits as its 40960-byte text holds; when more were found, it
      ends with this line on standard error (the exit code is the same):
        N more hits not shown; search --all lists them
      Exit code 1 when nothing is found.
  show [--json] [--exact] [--no-fold] WORD DICT [DICT...]
      Shows the first entry that lookup would list for WORD, with its
      headword, meaning and the example from its own DICT. Exit code 1 when
      nothing follows WORD.
  dump DICT
      Prints the header fields, the index and every entry of every block in
      index order, with its position, prefix length, entry length, headword,
      translation and whether it has an example.
  check DICT
      Checks that the file is consistent: the index, the order of the
      headwords within and across blocks, the prefix compression, the end
      marks and the zero bytes after them. Prints a summary and exits 0, or
      prints the first fault with its place and exits 1.
  repair DICT NEW
      Writes the new dictionary NEW from every entry of DICT that can still
      be read, in the order of DICT's index, with DICT's version and block
      size and an index area as large as create makes. Blocks named twice
      are read once; copies that an interrupted block split left behind
      (entries outside the key range of their block, standing in order
      elsewhere) are dropped. Every loss is listed on its own line
      ("dropped: " and its place); entries out of order are put in place.
      NEW is never written over an existing file, and DICT is not changed.
      Exit code 0 when nothing was lost, 1 when something was.
  add DICT WORD TRANSLATION [EXAMPLE]
      Adds an entry to DICT in place; without EXAMPLE it has none. A word
      that is there already is added once more, in front of the others.
  delete DICT WORD
      Deletes the first entry whose headword is exactly WORD.
  modify DICT WORD TRANSLATION [EXAMPLE]
      Replaces the first entry whose headword is exactly WORD with the new
      translation and example; a WORD that is not there is added. When the
      new entry cannot be added, DICT is left as it was.
  create DICT [--version V] [--block-size B] [--index-size I]
      Writes a new dictionary without entries. Defaults: version 0x0100,
      1024-byte blocks, and an index area of 61443 bytes, room for 4096
      index entries of 12-byte headwords.
  import DICT [SOURCE] [--from K] [--report FILE] [--input-encoding E]
         [--pronunciation ascii|keep|drop]
         [--version V] [--block-size B] [--index-size I]
      Writes a new dictionary from SOURCE (standard input when it is
      missing or "-"; pipes and process substitution are read to their
      end). A TSV source holds one entry per line, headword TAB translation,
      optionally TAB example; empty lines and lines that begin with "#" are
      skipped, and \t, \n, \r, \\ and \xNN in a field stand for a tab, a
      line end, a backslash and other bytes. A dictd source is NAME.index
      with NAME.dict or NAME.dict.dz; a StarDict source NAME.ifo with
      NAME.idx (or .idx.gz), NAME.dict (or .dict.dz) and NAME.syn if there
      is one. A definition's lines are joined with "; ", its white space
      collapsed and its markup removed; one longer than 254 bytes in CP932
      is cut on a character boundary. A pronunciation in IPA between
      slashes or brackets is written in X-SAMPA, IPA's ASCII form
      (/ˈæpəl/ as /"{p@l/), or with --pronunciation kept as it is or
      dropped. A character that CP932 cannot hold
      is written plain where it has a plain form (é as e, ł as l, « as <<,
      in headwords too: attaché is imported as attache) and otherwise
      becomes "〓". Entries whose headword CP932 cannot hold even so, lines
      that cannot be taken and data that is no text are left out. A dictd
      source's entries about itself (00-database-info, 00-gcide-short and
      the like) are not imported; the summary shows them. The summary
      counts what was imported, cut, changed and left out, and why; when
      anything was left out the file is still written, the summary's last
      line says so, and the exit code is 1.
      The entries are sorted in byte order (equal headwords keep their
      order). Without --block-size the smallest of 1024, 2048, 4096 and
      8192 bytes at which every entry fits one file is taken. A dictionary
      too large for one file goes to DICT, then DICT with -2, -3, ... before
      its extension, in headword order, up to 8 files: named together they
      list exactly what one file would. Unless --index-size is given, the
      index area is as large as the entries need and at least as large as
      create makes it, so that later additions find room. Nothing is
      written when the source is damaged or holds no entry.
  export DICT [TSV]
      Writes every entry in index order as TSV (standard output when TSV is
      missing or "-"), UTF-8, or CP932 bytes with --raw; a tab, line end,
      backslash or other control byte in a text is written as an escape
      that import reads back, so that import gives the same entries in the
      same order. A TSV file that is there is replaced as a whole and keeps
      its permissions; a symbolic link stays and the file it names is
      replaced; a FIFO or a device is written to as it is.
  journal [--discard] DICT
      Tells what the journals beside DICT hold (the file DICT-journal that
      an edit cut short leaves, and the stale journals DICT-journal.stale,
      .stale.2 and on) and whether each fits DICT as it is now. A journal
      fits only the file it was written for (the same device and inode),
      when every stretch it covers still holds the bytes the edit replaced
      or those it wrote; one that fits is rolled back by the next edit. One
      that does not, or that fails its own checks, is never applied: an
      edit or open for editing moves it aside to DICT-journal.stale, and
      DICT is not edited while a stale journal stands beside it. --discard
      opens DICT for editing (rolling back a journal that fits) and moves
      every stale journal on to DICT-journal.discarded, so that DICT can be
      edited again; removing the stale journal does the same. Exit code 1
      when a journal that does not fit stands beside DICT.
  serve [--listen ADDRESS:PORT] [--max-connections N] [--idle-timeout S]
        [--auth FILE] DICT [DICT...]
      Answers DICT clients (RFC 2229, such as dict and GoldenDict) until
      it is stopped (SIGINT, SIGTERM). Each DICT is a database named after
      its file without the extension; the files DICT-2, DICT-3, ... of a
      dictionary that import divided are read with it as one database.
      DEFINE finds the entries whose headword is the word without regard
      to case, width or kana kind; MATCH takes the strategies exact,
      prefix, nprefix, substring, suffix, re, regexp, soundex, lev, word,
      first and last. Files changed by another program are read again.
      It listens on 127.0.0.1:2628 (this machine only) unless --listen
      names another address (PORT 0: any free port); started by systemd
      with a socket, it takes that socket. "serving N databases on
      ADDRESS:PORT" goes to standard error once it listens. Clients past
      --max-connections (default 256) are told 420 and closed; one that
      completes no command within --idle-timeout seconds (default 60) is
      closed. With --auth FILE, whose lines are "user secret" and which
      only its owner may read, the databases are seen only after AUTH.
      No path or file name is ever sent to a client.

Options:
  --raw       Take WORD, TEXT, TRANSLATION, EXAMPLE and the terms as the
              exact bytes given and print the dictionary's bytes
              unconverted, with CR LF line ends. Without it, arguments are
              UTF-8 and are converted to CP932, and output is converted to
              UTF-8 (bytes that are no CP932 character, and control
              characters, print as \xNN). With --json it applies to the
              arguments only.
  -n N        (lookup) the number of entries to list, 0 to 20; with 0 no
              suggestions are made.
  --suggest   (lookup) lists the headwords near WORD in place of those that
              follow it.
  --exact     (lookup, show) only the entries whose headword is WORD:
              folded the same, or with --no-fold the same bytes; exit code
              1 when there is none.
  --fold      (lookup, show) in folded order: the default; with --match,
              patterns compare folded forms.
  --no-fold   (lookup, show) in the byte order of the files; with --match,
              patterns compare the bytes as they are.
  --all       (search) lists every hit, with no limit on the size of the
              list, each as soon as it is found.
  --word      (search) only hits that stand as a whole word: a TEXT that
              begins (ends) with a one-byte character must not follow
              (precede) an ASCII letter or digit there. A double-byte
              beginning or end needs nothing more.
  --json      (lookup, search, show) prints one JSON document in UTF-8 in
              place of the lines: for lookup and search an array of an
              object a line, with "headword", "translation", for lookup
              "exact" (true or false), "dictionary" (the file's name) and
              "slot" (1 to 8), with --suggest also "distance" (0 to 2, the
              edits from WORD); for show an object with "headword",
              "translation", "example", "exact", "dictionary" and "slot",
              or null when nothing follows WORD. In a text whose bytes are not all
              CP932 characters each such byte reads \xNN, as in the lines,
              and a member of the same name with "_bytes" behind it (for
              example "translation_bytes") holds all of the text's bytes in
              hexadecimal, so that none is lost; a file name that is not
              UTF-8 is kept the same way. The exit codes are those without
              --json.
  --terms FILE
              (lookup) the terms to look up one after the other.
  --version V (create, import) the version word: high byte major, low byte
              minor, in decimal or as 0x hex. Major 0 is the older header
              layout; major 3 keeps the block size in units of 16 bytes.
  --block-size B
              (create, import) bytes per block, 16 to 8192 (a multiple of 16
              for major version 3). Default 1024.
  --index-size I
              (create, import) bytes of the index area, 3 to 65535.
  --input-encoding E
              (import) utf-8 (the default) or cp932, for a TSV source.
  --from K    (import) the kind of SOURCE: tsv, dictd or stardict. Without
              it, NAME.ifo is StarDict's, NAME.index dictd's, and any other
              name a TSV source.
  --report FILE
              (import) writes every entry that was cut, changed or left
              out, with its place in the source and the reason.
  --pronunciation ascii|keep|drop
              (import) how pronunciations in IPA are written: in X-SAMPA
              (the default), as the source has them (what CP932 cannot
              hold becomes "〓"), or not at all.
  --          ends the options: every word after it is an operand, also one
              that begins with "-".
  -h, --help  Prints this text.
  --version   (before COMMAND) prints the program's version.

Every command reads its arguments one way: options first, then the
operands, and "--" ends the options. Until "--", a word that begins with "-"
(other than "-" alone, standard input) is an option wherever it stands, and
never a word or a file name: put "--" before an operand that begins with "-",
as in: quildo-tool add my.dic -- -ism 主義. A long option may be written
--name=VALUE.

lookup, search and show take one to eight DICTs, as the window opens the
dictionaries that its configuration names: the first is the main dictionary;
a "!" in front of a later one opens that file as the editable dictionary
(for reading and writing where it can), while a "!" in front of the first is
part of its name. A DICT that cannot be used is reported on a line of its
own and left out; when it is the first, the command stops with exit code 2.

In folded order, lookup and show read each DICT's folded index from
$XDG_CACHE_HOME/quildo (~/.cache/quildo when it is unset), where it is kept
for the file as it is, or make it and keep it there; a folder that cannot be
written leaves it unkept, and nothing is said.

A WORD, TEXT, TRANSLATION, EXAMPLE or term may hold at most 254 bytes in
CP932; a longer one, or a character that CP932 cannot hold, is refused, never
cut. A WORD to add, delete or modify must sort after a single blank. The
lists of lookup and search hold whole lines up to the size of the window's
texts (4096 and 40960 bytes).

Exit codes: 0 done; 1 lookup listed nothing, search or show found nothing,
check found a fault, repair lost entries, the dictionary itself refused an
edit (delete found no such word, no room in the index, an entry too large for
a block, a damaged block or index, an index that cannot be written back), or
import left entries out; 2 bad usage, an argument that cannot be used, a file
that is not a usable dictionary (for lookup, search and show: the first DICT),
a file that could not be read or written (a file or folder that may not be
written and a full disk among them), or a DICT to create that exists already.
)HELP";
}

}  // namespace quildo::tool
