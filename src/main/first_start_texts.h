#pragma once

// The texts of a first start from the desktop (UTF-8).

#include <string_view>

namespace quildo::program::texts {

inline constexpr std::string_view kFirstStartTitle = "QUILDO はじめての起動";
inline constexpr std::string_view kNoListYet = "引く辞書がまだ決まっていません。";
inline constexpr std::string_view kFoundHeading = "このコンピューターにある辞書:";
inline constexpr std::string_view kNoneFound =
    "このコンピューターには使える辞書が見つかりませんでした。初期設定で辞書ファイルを選んでください。";
inline constexpr std::string_view kUseFound = "見つかった辞書を使う";
inline constexpr std::string_view kOpenConfigurator = "初期設定を開く";
inline constexpr std::string_view kQuit = "終了";
inline constexpr std::string_view kBundledKind = "QUILDO の見本";
inline constexpr std::string_view kDictdKind = "dictd";
inline constexpr std::string_view kStarDictKind = "StarDict";
// The remainder of the list when it holds more than eight.
inline constexpr std::string_view kOverEight = "(辞書は8個までなので、初めの8個を使います)";
inline constexpr std::string_view kImporting = "辞書を取り込んでいます: ";
inline constexpr std::string_view kEntriesRead = " 語";
inline constexpr std::string_view kImportFailed = "取り込めなかった辞書があります:";
inline constexpr std::string_view kNothingImported = "使える辞書を用意できませんでした。";
inline constexpr std::string_view kWriteFailed = "設定ファイルを書き込めませんでした: ";
inline constexpr std::string_view kNoImportFolder = "取り込み先のフォルダがわかりません(HOME が設定されていません)。";

}  // namespace quildo::program::texts
