#pragma once

// Every text the configurator shows: the messages of the --write command
// (English, for scripts) and the window's (Japanese, UTF-8).

#include <string>
#include <string_view>

#include "tools/ganvix12/choice_check.h"

namespace quildo::ganvix12 {

inline constexpr std::string_view kProgramName = "ganvix12";
inline constexpr std::string_view kWriteOption = "--write";
inline constexpr std::string_view kHelpOption = "--help";
inline constexpr std::string_view kVersionOption = "--version";
inline constexpr std::string_view kAllowMissingOption = "--allow-missing";

namespace texts {

inline constexpr std::string_view kUsage =
    "usage: ganvix12 [CONFIGFILE X Y WIDTH HEIGHT [-- DICT...]] | ganvix12 --write CONFIGFILE X Y WIDTH HEIGHT "
    "[--items N] [--incremental] [--editable K] [--allow-missing] [DICT...]";
// What --help prints.
inline constexpr std::string_view kHelp =
    R"HELP(ganvix12: the configurator of quildo: sets up its settings file QUILDO.CFG in
a window, or from the command line without one.

Usage: ganvix12 [CONFIGFILE X Y WIDTH HEIGHT [-- DICT...]]
       ganvix12 --write CONFIGFILE X Y WIDTH HEIGHT [--items N] [--incremental]
                [--editable K] [--allow-missing] [DICT...]
       ganvix12 --help
       ganvix12 --version

Arguments:
  CONFIGFILE  The settings file to edit; a file that is not there yet
              starts from the defaults. It is replaced as a whole when the
              choices are saved, and missing folders are made for it.
              quildo starts ganvix12 with the settings file it reads;
              without arguments ganvix12 edits that same file: QUILDO.CFG
              beside the programs when it is there, else
              $XDG_CONFIG_HOME/quildo/QUILDO.CFG (~/.config/quildo/).
  X Y WIDTH HEIGHT
              The main window's position and size, signed decimal numbers
              with the origin at the bottom left of the screen; they are
              written into the file as they are.
  -- DICT...  (window) The dictionaries to start with in place of the
              file's; quildo passes those of its own command line.
  --write     Writes CONFIGFILE from the command line, without a window:
  --items N   the number of entries a look-up lists, 0 to 20 (default 5);
  --incremental
              incremental search (a look-up at every change of the word);
  --editable K
              the dictionary number K (2 to 8) is the editable one;
  --allow-missing
              writes names of files that are not there too; without it a
              name that names no file (a relative name as from the current
              folder) is refused and nothing is written;
  DICT...     the dictionaries, at most eight, the main one first. Options
              and names may be mixed; "--" makes every later word a name.
  --help      Prints this text.
  --version   Prints the program's version.

Exit codes: 0 when the choices were saved; 1 when the window was closed
without saving; 2 for bad usage or a settings file that cannot be read or
written.

See also: quildo(1), quildo-tool(1).
)HELP";

inline constexpr std::string_view kBadPlace = "X, Y, WIDTH and HEIGHT must be signed decimal numbers";
inline constexpr std::string_view kBadItems = "--items takes a number from 0 to 20";
inline constexpr std::string_view kBadEditable = "--editable takes a dictionary number from 2 to 8";
inline constexpr std::string_view kMissingValue = "needs a value";
inline constexpr std::string_view kUnknownOption = "unknown option";
inline constexpr std::string_view kNoSuchDictionary =
    "no such file; nothing was written (--allow-missing writes the name anyway)";
// The --write command adds the path and the system's reason, as in "cannot write QUILDO.CFG:
// Permission denied".
inline constexpr std::string_view kCannotWrite = "cannot write";
inline constexpr std::string_view kCannotRead = "cannot read";

// The window (UTF-8).
inline constexpr std::string_view kTitle = "初期設定";
inline constexpr std::string_view kItems = "表示件数";
inline constexpr std::string_view kIncremental = "インクリメンタル検索";
inline constexpr std::string_view kDictionaries = "辞書";
inline constexpr std::string_view kAdd = "追加";
inline constexpr std::string_view kRemove = "削除";
inline constexpr std::string_view kUp = "上へ";
inline constexpr std::string_view kDown = "下へ";
inline constexpr std::string_view kEditable = "変更可能にする";
inline constexpr std::string_view kSave = "保存";
inline constexpr std::string_view kCancel = "中止";
inline constexpr std::string_view kChooseDictionary = "辞書ファイルの選択";
inline constexpr std::string_view kDictionaryFilter = "辞書ファイル (*.dic *.DIC);;すべてのファイル (*)";
inline constexpr std::string_view kNotRegularFile =
    "普通のファイルではないので辞書にできません(パイプや装置は使えません)。";
inline constexpr std::string_view kListFull = "辞書は8個までです。";
inline constexpr std::string_view kNoDictionaries =
    "辞書が1つもないので保存できません。QUILDOは辞書がないと起動できません。「追加」で辞書ファイルを選んでください。";
inline constexpr std::string_view kSaveFailed = "設定ファイルを書き込めません";
// Below the list: the running program takes up a saved list at once.
inline constexpr std::string_view kSavedListNote = "保存すると、開いているQUILDOはすぐに新しい辞書で引き直します。";
// Above the list when the program handed over the names it was started with.
inline constexpr std::string_view kNamesFromProgram =
    "QUILDOがコマンドラインで開いた辞書です(保存すると設定ファイルに書き込まれます)。";
inline constexpr std::string_view kReadFailed = "設定ファイルを読み込めません";

}  // namespace texts

// The problem as one English line, naming the dictionary's number.
std::string ProblemMessage(const ChoiceCheck& check);
// The same for the window, in Japanese.
std::string ProblemMessageJapanese(const ChoiceCheck& check);

}  // namespace quildo::ganvix12
