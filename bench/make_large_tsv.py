#!/usr/bin/env python3
"""Writes a synthetic TSV source shaped like a large Japanese-English
dictionary: Japanese headwords of two to seven kana and kanji (many shared
between entries, as readings are), English translations of a few senses.

    make_large_tsv.py ENTRIES OUTPUT
"""
import random
import sys

KANA = [chr(c) for c in range(0x3041, 0x3094)] + [chr(c) for c in range(0x30A1, 0x30F5)]
# Common kanji of the JIS level 1 range, which CP932 holds.
KANJI = list("日一国会人年大十二本中長出三同時政事自行社見月分議後前民生連五発間対上部東者党地合市業内相方四定今回新場金員九入選立開手米力学問高代明実円関決子動京全目表戦経通外最言氏現理調体化田当八六約主題下首意法不来作性的要用制治度務強気小七成期公持野協取都和統以機平総加山思家話世受区領多県続進正安設保改数記院女初北午指権心界支第産結百派点教報済書府活原先共得解名交資予川向際査勝面委告軍文反元重近千考判認画海参売利組知案道信策集在件団別物側任引使求所次水半品昨論計死官増係感特情投示変打男基私各始島直両朝革価式確村提運終挙果西勢減台広容必応演電歳住争談能無再位置企真流格有疑口過局少放税検藤町常校料沢裁状工建語球営空職証土与急止送援供可役構木割聞身費付施切由説転食比難防補車優夫研収断井何南石足違消境神番規術護展態導鮮備宅害配副算視条幹独警宮究育席輸訪楽起万着乗店述残想線率病農州武声質念待試族象銀域助労例衛然早張映限親額監環験追審商葉義伝働形景落欧担好退準賞訴辺造英被株頭技低毎医復仕去姿味負閣韓渡失移差衆個門写評課末守若脳極種美岡影命含福蔵量望松非撃佐核観察整段横融型白深字答夜製票況音申様財港識注呼渉達")
SENSES = ["to go", "to come", "bank", "river bank", "apple", "to run", "beautiful", "catalogue",
          "kitten", "cow", "politics", "economy", "the day after tomorrow", "a large number of",
          "meeting", "society", "person", "country", "to think", "to write", "letter", "station",
          "mountain", "water", "fire", "tree", "forest", "sky", "rain", "wind", "light", "shadow"]


def headword(rng):
    length = rng.randint(2, 7)
    return "".join(rng.choice(KANJI) if rng.random() < 0.4 else rng.choice(KANA) for _ in range(length))


def translation(rng, n):
    senses = [rng.choice(SENSES) for _ in range(rng.randint(3, 7))]
    text = "; ".join("(%d) %s" % (i + 1, s) for i, s in enumerate(senses))
    if n % 3 == 0:
        text += "; (P); (n) also written with kana alone, used in formal writing"
    return text


def main():
    entries, output = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(375)
    words = [headword(rng) for _ in range(entries * 3 // 4)]
    with open(output, "w", encoding="utf-8") as out:
        for n in range(entries):
            # A quarter of the headwords come twice or more, as readings do.
            word = words[n] if n < len(words) else rng.choice(words)
            out.write("%s\t%s\n" % (word, translation(rng, n)))


if __name__ == "__main__":
    main()
