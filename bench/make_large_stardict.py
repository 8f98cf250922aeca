#!/usr/bin/env python3
"""Writes a synthetic StarDict dictionary (NAME.ifo, NAME.idx, NAME.dict)
with the headwords of make_large_tsv.py and long definitions, as large
StarDict dictionaries have them: each definition repeats its senses to
about DEFINITION bytes, most of which an import cuts at 254 bytes.

    make_large_stardict.py ENTRIES DEFINITION NAME
"""
import random
import struct
import sys

from make_large_tsv import headword, translation


def main():
    entries, length, base = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    rng = random.Random(375)
    words = [headword(rng) for _ in range(entries * 3 // 4)]
    idx_size = 0
    offset = 0
    with open(base + ".idx", "wb") as idx, open(base + ".dict", "wb") as data:
        for n in range(entries):
            word = words[n] if n < len(words) else rng.choice(words)
            senses = translation(rng, n)
            text = (senses + "; ") * (length // (len(senses) + 2) + 1)
            definition = text[:length].encode("utf-8")
            data.write(definition)
            record = word.encode("utf-8") + b"\0" + struct.pack(">II", offset, len(definition))
            idx.write(record)
            idx_size += len(record)
            offset += len(definition)
    with open(base + ".ifo", "w", encoding="utf-8") as ifo:
        ifo.write("StarDict's dict ifo file\nversion=2.4.2\nbookname=large\n")
        ifo.write("wordcount=%d\nidxfilesize=%d\nsametypesequence=m\n" % (entries, idx_size))


if __name__ == "__main__":
    main()
