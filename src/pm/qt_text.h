#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// CP932 bytes <-> Qt text, the one place where the program's bytes meet the
// toolkit's Unicode.
namespace quildo::pm {

// A byte that is not part of any CP932 character is shown as this.
inline constexpr char16_t kUndecodableByte = u'\uFFFD';

// The text of cp932; each byte that starts no valid character becomes one
// kUndecodableByte, so that every byte keeps a place of its own.
QString QStringFromCp932(std::string_view cp932);

// The CP932 bytes of text, or nothing when a character cannot be held.
std::optional<std::string> Cp932FromQString(const QString& text);

// As Cp932FromQString, but characters that cannot be held (only the
// placeholders of undecodable bytes can be in a control) are left out.
std::string Cp932FromQStringDropping(const QString& text);

// Whether every character of text can be held by CP932; the placeholder of
// an undecodable byte passes, as it already stands in the control.
bool Cp932CanHold(const QString& text);

// Bytes that text takes in CP932, a placeholder counting one byte; a
// character CP932 cannot hold counts as two.
std::size_t Cp932Length(const QString& text);

// What an edit may put into a control: the characters of text that CP932
// can hold, up to room bytes (cut between characters). Refused: the first
// character left out as CP932 cannot hold it, else kRefusedAtLimit (pm/messages.h)
// when the limit cut the text, else 0. lineEndBytes: what a LF counts.
struct Admitted {
  QString Text;
  std::intptr_t Refused = 0;
};
Admitted AdmitText(const QString& text, std::size_t room, std::size_t lineEndBytes = 1);

// Line ends: CR LF in the program's bytes, LF in a Qt text edit.
QString LineFeedsFromCrLf(QString text);
QString CrLfFromLineFeeds(QString text);
// Every line end of a text from outside (CR LF, a lone CR, the Unicode line
// and paragraph separators) as one LF.
QString LineFeedsFromAnyLineEnd(QString text);

}  // namespace quildo::pm
