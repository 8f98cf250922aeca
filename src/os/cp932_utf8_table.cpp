#include "os/cp932_utf8_table.h"

#include "os/cp932.h"
#include "os/cp932_bytes.h"

namespace quildo::os {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::size_t kLeadFirst = 0x80;

std::size_t DoubleIndex(std::uint8_t lead, std::uint8_t trail) { return (lead - kLeadFirst) * 256 + trail; }

}  // namespace

const Cp932Utf8Table& Cp932Utf8Table::Get() {
  static const Cp932Utf8Table table;
  return table;
}

void Cp932Utf8Table::Put(Utf8Bytes& entry, std::string_view utf8) {
  if (utf8.empty() || utf8.size() > entry.Bytes.size()) return;
  entry.Size = static_cast<std::uint8_t>(utf8.size());
  for (std::size_t k = 0; k < utf8.size(); ++k) entry.Bytes[k] = utf8[k];
}

Cp932Utf8Table::Cp932Utf8Table() : double_((256 - kLeadFirst) * 256) {
  Cp932Decoder decoder;
  for (unsigned b = 0; b < 256; ++b) {
    const auto lead = static_cast<std::uint8_t>(b);
    if (b < 0x80) {
      Put(single_[b], std::string(1, static_cast<char>(b)));
    } else if (!IsCp932LeadByte(lead)) {
      if (auto utf8 = decoder.Convert(std::string(1, static_cast<char>(b)))) Put(single_[b], *utf8);
    } else {
      for (unsigned t = 0x40; t <= 0xFC; ++t) {
        const char pair[2] = {static_cast<char>(b), static_cast<char>(t)};
        if (auto utf8 = decoder.Convert(std::string_view(pair, 2)))
          Put(double_[DoubleIndex(lead, static_cast<std::uint8_t>(t))], *utf8);
      }
    }
  }
}

template <typename Invalid>
void Cp932Utf8Table::Convert(std::string_view cp932, std::string& out, Invalid invalid) const {
  for (std::size_t at = 0; at < cp932.size();) {
    const auto b = static_cast<std::uint8_t>(cp932[at]);
    const Utf8Bytes* entry = &single_[b];
    std::size_t size = 1;
    if (IsCp932LeadByte(b) && at + 1 < cp932.size()) {
      entry = &double_[DoubleIndex(b, static_cast<std::uint8_t>(cp932[at + 1]))];
      size = 2;
    }
    if (entry->Size == 0) {
      // A pair that is no character: only its first byte is given up.
      invalid(b, out);
      ++at;
      continue;
    }
    out.append(entry->Bytes.data(), entry->Size);
    at += size;
  }
}

void Cp932Utf8Table::Append(std::string_view cp932, std::string& out) const {
  Convert(cp932, out, [](std::uint8_t, std::string& to) { to.append(kReplacement); });
}

void Cp932Utf8Table::AppendEscaped(std::string_view cp932, std::string& out) const {
  Convert(cp932, out, [](std::uint8_t b, std::string& to) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    to += "\\x";
    to += kDigits[b >> 4];
    to += kDigits[b & 0x0F];
  });
}

}  // namespace quildo::os
