#include "search/deinflect_rules.h"

#include <array>

namespace quildo::search {

namespace {

// The one table of Japanese endings. Order does not matter: longer endings
// are tried first whatever their place here.
constexpr std::array kRules{
    // Five-row verbs: polite, negative, passive, causative, potential,
    // conditional, volitional, wish.
    DeinflectRule{"{i}ます", "{u}"},
    DeinflectRule{"{i}ました", "{u}"},
    DeinflectRule{"{i}ません", "{u}"},
    DeinflectRule{"{i}ませんでした", "{u}"},
    DeinflectRule{"{i}ましょう", "{u}"},
    DeinflectRule{"{i}たい", "{u}"},
    DeinflectRule{"{a}ない", "{u}"},
    DeinflectRule{"{a}れる", "{u}"},
    DeinflectRule{"{a}せる", "{u}"},
    DeinflectRule{"{e}る", "{u}"},
    DeinflectRule{"{e}ば", "{u}"},
    DeinflectRule{"{o}う", "{u}"},
    // Five-row verbs: past and te-form, whose sound changes differ by column.
    DeinflectRule{"った", "う"},
    DeinflectRule{"った", "つ"},
    DeinflectRule{"った", "る"},
    DeinflectRule{"って", "う"},
    DeinflectRule{"って", "つ"},
    DeinflectRule{"って", "る"},
    DeinflectRule{"いた", "く"},
    DeinflectRule{"いて", "く"},
    DeinflectRule{"いだ", "ぐ"},
    DeinflectRule{"いで", "ぐ"},
    DeinflectRule{"した", "す"},
    DeinflectRule{"して", "す"},
    DeinflectRule{"んだ", "む"},
    DeinflectRule{"んだ", "ぶ"},
    DeinflectRule{"んだ", "ぬ"},
    DeinflectRule{"んで", "む"},
    DeinflectRule{"んで", "ぶ"},
    DeinflectRule{"んで", "ぬ"},
    // 行く is the one く verb with った and って.
    DeinflectRule{"行った", "行く"},
    DeinflectRule{"行って", "行く"},
    DeinflectRule{"いった", "いく"},
    DeinflectRule{"いって", "いく"},
    // One-row verbs (ichidan), 来る written in kanji among them.
    DeinflectRule{"ます", "る"},
    DeinflectRule{"ました", "る"},
    DeinflectRule{"ません", "る"},
    DeinflectRule{"ませんでした", "る"},
    DeinflectRule{"ましょう", "る"},
    DeinflectRule{"たい", "る"},
    DeinflectRule{"ない", "る"},
    DeinflectRule{"た", "る"},
    DeinflectRule{"て", "る"},
    DeinflectRule{"られる", "る"},
    DeinflectRule{"させる", "る"},
    DeinflectRule{"れば", "る"},
    DeinflectRule{"よう", "る"},
    DeinflectRule{"ろ", "る"},
    // する, alone and after a noun (勉強しました), and the noun itself.
    DeinflectRule{"します", "する"},
    DeinflectRule{"しました", "する"},
    DeinflectRule{"しません", "する"},
    DeinflectRule{"しない", "する"},
    DeinflectRule{"した", "する"},
    DeinflectRule{"して", "する"},
    DeinflectRule{"される", "する"},
    DeinflectRule{"させる", "する"},
    DeinflectRule{"できる", "する"},
    DeinflectRule{"する", ""},
    // くる in kana.
    DeinflectRule{"きます", "くる"},
    DeinflectRule{"きました", "くる"},
    DeinflectRule{"きません", "くる"},
    DeinflectRule{"こない", "くる"},
    DeinflectRule{"きた", "くる"},
    DeinflectRule{"きて", "くる"},
    DeinflectRule{"こられる", "くる"},
    // Adjectives in い.
    DeinflectRule{"かった", "い"},
    DeinflectRule{"くない", "い"},
    DeinflectRule{"くて", "い"},
    DeinflectRule{"く", "い"},
    DeinflectRule{"ければ", "い"},
    DeinflectRule{"さ", "い"},
    DeinflectRule{"そう", "い"},
    // Progressive and polite copula around any of the above.
    DeinflectRule{"ている", "て"},
    DeinflectRule{"ていた", "て"},
    DeinflectRule{"ています", "て"},
    DeinflectRule{"てる", "て"},
    DeinflectRule{"です", ""},
    DeinflectRule{"でした", ""},
};

}  // namespace

std::span<const DeinflectRule> DeinflectRules() { return kRules; }

}  // namespace quildo::search
