#include "search/base_forms.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dict/lock_hold.h"
#include "os/cp932.h"
#include "os/cp932_bytes.h"
#include "search/deinflect.h"
#include "search/fold.h"
#include "search/romaji.h"

namespace quildo::search {

namespace {

// A reading scan gives up after this many hits that hold the kana only
// inside a longer word, so that a common kana cannot keep it going.
constexpr std::size_t kMaxReadingHits = 64;

struct Candidate {
  std::string Utf8;
  BaseFormSource Source;
};

bool IsRomajiLetter(char c) { return (c >= 'a' && c <= 'z') || c == '\'' || c == '-'; }

bool IsLatinWord(std::string_view word) {
  if (word.empty()) return false;
  for (const char c : word) {
    if (!IsRomajiLetter(c)) return false;
  }
  return true;
}

void AddAll(std::vector<Candidate>& to, std::vector<std::string> forms, BaseFormSource source) {
  for (std::string& form : forms) to.push_back({std::move(form), source});
}

// In the order they are tried: English before romaji, and romaji's kana
// before its inflections undone.
std::vector<Candidate> CandidatesOf(std::string_view word, const EnglishForms& english) {
  std::vector<Candidate> candidates;
  if (!IsLatinWord(word)) {
    AddAll(candidates, DeinflectionsOf(word), BaseFormSource::Kana);
    return candidates;
  }
  AddAll(candidates, english.BaseFormsOf(word), BaseFormSource::English);
  if (const std::optional<std::string> kana = HiraganaOfRomaji(word)) {
    candidates.push_back({*kana, BaseFormSource::Kana});
    candidates.push_back({KatakanaOfHiragana(*kana), BaseFormSource::Kana});
    AddAll(candidates, DeinflectionsOf(*kana), BaseFormSource::Kana);
  }
  return candidates;
}

// A reader and the entry it reads, kept across the candidates of a term.
struct HeadwordProbe {
  BlockCursor Reader;
  ResultEntry Entry;
};

bool HeldAsHeadword(const Text& word, const LexSlots& slots, HeadwordProbe& probe) {
  for (std::uint8_t s = 1; s <= slots.Count; ++s) {
    Dictionary& dict = slots[s];
    Dictionary::InitCursor(probe.Reader);
    // The lookup may stop at the end of the block before word's.
    const LockHold hold(dict.Lock(), dict.LockWait());
    if (hold && dict.Lookup(word, probe.Reader) && dict.Next(probe.Reader, probe.Entry) && probe.Entry.Word == word)
      return true;
  }
  return false;
}

// Hiragana, katakana and the long vowel mark, in CP932.
bool IsKanaAt(std::string_view cp932, std::size_t at) {
  if (os::Cp932CharSizeAt(cp932, at) != 2) return false;
  const auto lead = static_cast<std::uint8_t>(cp932[at]);
  const auto trail = static_cast<std::uint8_t>(cp932[at + 1]);
  return (lead == 0x82 && trail >= 0x9F && trail <= 0xF1) || (lead == 0x83 && trail >= 0x40 && trail <= 0x96) ||
         (lead == 0x81 && trail == 0x5B);
}

// Readings are written in hiragana.
bool IsAllHiragana(std::string_view cp932) {
  for (std::size_t at = 0; at < cp932.size(); at += os::Cp932CharSizeAt(cp932, at)) {
    if (!IsKanaAt(cp932, at) || static_cast<std::uint8_t>(cp932[at]) == 0x83) return false;
  }
  return !cp932.empty();
}

// Whether translation has kana as a word of its own: not inside a longer
// run of kana, where it would be part of another word.
bool HoldsReading(std::string_view translation, std::string_view kana) {
  bool afterKana = false;
  for (std::size_t at = 0; at < translation.size(); at += os::Cp932CharSizeAt(translation, at)) {
    if (!afterKana && translation.substr(at).starts_with(kana)) {
      const std::size_t end = at + kana.size();
      if (end == translation.size() || !IsKanaAt(translation, end)) return true;
    }
    afterKana = IsKanaAt(translation, at);
  }
  return false;
}

class ReadingSink final : public HitSink {
 public:
  explicit ReadingSink(std::string_view kana) : kana_(kana) {}

  bool Take(std::string_view word, std::string_view translation) override {
    if (HoldsReading(translation, kana_)) {
      found_ = Text(word);
      return false;
    }
    return ++seen_ < kMaxReadingHits;
  }
  // The scan looks for one reading: once found, or once too many hits held
  // none, nothing further is wanted, not even a count.
  void Skip(std::size_t) override {}
  bool CountsSkipped() const override { return false; }
  const std::optional<Text>& Found() const { return found_; }

 private:
  std::string_view kana_;
  std::size_t seen_ = 0;
  std::optional<Text> found_;
};

std::optional<Text> HeadwordReadAs(const Text& kana, const LexSlots& slots) {
  for (std::uint8_t s = 1; s <= slots.Count; ++s) {
    ReadingSink sink(kana.view());
    slots[s].SearchTranslations(kana, sink, ScanPause::None);
    if (sink.Found()) return sink.Found();
  }
  return std::nullopt;
}

std::vector<Text> Cp932Forms(const std::vector<Candidate>& candidates, const Text& term) {
  std::vector<Text> forms;
  for (const Candidate& candidate : candidates) {
    const std::optional<std::string> cp932 = os::Cp932FromUtf8(candidate.Utf8);
    // A form too long to be a headword is none.
    if (!cp932 || cp932->size() >= Text::kCapacity) {
      forms.emplace_back();
      continue;
    }
    forms.emplace_back(*cp932);
    if (forms.back() == term) forms.back().Clear();
  }
  return forms;
}

}  // namespace

bool NothingBeginsWith(const ResultList& list, const Text& term) {
  const std::string folded = FoldToString(term.view());
  for (std::uint8_t i = 1; i <= list.Count; ++i) {
    if (FoldedStartsWith(list.Entries[i].Word.view(), folded)) return false;
  }
  return true;
}

std::optional<BaseFormHit> FindBaseForm(const Text& term, const LexSlots& slots) {
  return FindBaseForm(term, slots, SharedEnglishForms());
}

std::optional<BaseFormHit> FindBaseForm(const Text& term, const LexSlots& slots, const EnglishForms& english) {
  const std::optional<std::string> word = os::Utf8FromCp932(FoldToString(term.view()));
  if (!word) return std::nullopt;
  const std::vector<Candidate> candidates = CandidatesOf(*word, english);
  const std::vector<Text> forms = Cp932Forms(candidates, term);
  const auto probe = std::make_unique<HeadwordProbe>();
  for (std::size_t i = 0; i < forms.size(); ++i) {
    if (!forms[i].empty() && HeldAsHeadword(forms[i], slots, *probe))
      return BaseFormHit{forms[i], candidates[i].Source};
  }
  int scans = 0;
  for (std::size_t i = 0; i < forms.size() && scans < kMaxReadingScans; ++i) {
    if (candidates[i].Source != BaseFormSource::Kana || !IsAllHiragana(forms[i].view())) continue;
    ++scans;
    if (const std::optional<Text> headword = HeadwordReadAs(forms[i], slots)) {
      return BaseFormHit{*headword, BaseFormSource::Reading};
    }
  }
  return std::nullopt;
}

}  // namespace quildo::search
