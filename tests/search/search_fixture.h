/*
 * Turns word lists or raw bytes into dictionary files in a temporary directory, opens each and
 * enters it in the next free slot for look-up tests. Add builds the bytes and hands them to
 * AddFile, which writes, opens and registers them. The slots hold plain pointers, while the
 * dictionaries belong to this object, so it must outlive whatever uses its slots.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dict/builder.h"
#include "dict/dictionary.h"
#include "dict/editable_dictionary.h"
#include "search/lex_slots.h"
#include "support/temp_dir.h"

namespace quildo::test {

struct Pair {
  // The default example lets tests write {"ant", "ari"}.
  Pair(std::string w, std::string t, std::string e = "")
      : word(std::move(w)), translation(std::move(t)), example(std::move(e)) {}
  std::string word;
  std::string translation;
  std::string example;
};

// Dictionaries built from word lists into temporary files, in slots 1..n.
class SlotFiles {
 public:
  // Small blocks, so that look-ups cross block boundaries.
  void Add(const std::vector<Pair>& pairs, bool editable = false, std::size_t blockSize = 64) {
    std::vector<BuildEntry> entries;
    for (const Pair& p : pairs) entries.push_back({Text(p.word), Text(p.translation), Text(p.example)});
    BuildOptions options;
    options.BlockSize = blockSize;
    options.MinIndexSize = 4096;
    const BuildResult built = BuildDictionary(entries, options);
    AddFile(std::string(built.Bytes.begin(), built.Bytes.end()), editable);
  }
  // A dictionary file's bytes as they are (a damaged one, say).
  void AddFile(const std::string& bytes, bool editable = false) {
    const std::string path = dir_.File("slot" + std::to_string(dicts_.size() + 1) + ".dic");
    WriteBytes(path, bytes);
    std::unique_ptr<Dictionary> dict;
    if (editable) {
      auto e = std::make_unique<EditableDictionary>();
      e->Init(Text(path));
      dict = std::move(e);
    } else {
      dict = std::make_unique<Dictionary>();
      dict->Init(Text(path));
    }
    dicts_.push_back(std::move(dict));
    // Slots count from 1: the first file goes into Slot[1] and Count becomes 1.
    slots.Slot[slots.Count + 1] = dicts_.back().get();
    ++slots.Count;
  }
  // The cast is unchecked: use it only for a slot added with editable set.
  EditableDictionary& Editable(std::uint8_t slot) { return static_cast<EditableDictionary&>(slots[slot]); }

  search::LexSlots slots;

 private:
  // Declared before dicts_, so the dictionaries are destroyed before the directory object.
  TempDir dir_;
  std::vector<std::unique_ptr<Dictionary>> dicts_;
};

}  // namespace quildo::test
