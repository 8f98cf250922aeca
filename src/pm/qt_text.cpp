#include "pm/qt_text.h"

#include <QList>

#include "os/cp932.h"
#include "os/cp932_bytes.h"
#include "pm/messages.h"

namespace quildo::pm {

namespace {

QString DecodePiece(std::string_view piece) {
  const auto utf8 = os::Utf8FromCp932(piece);
  // Empty stands for failure here, and DecodeLossy relies on that.
  if (!utf8) return {};
  return QString::fromUtf8(utf8->data(), static_cast<qsizetype>(utf8->size()));
}

// Character by character, for the rare text that holds undecodable bytes.
QString DecodeLossy(std::string_view cp932) {
  QString out;
  std::size_t i = 0;
  while (i < cp932.size()) {
    const auto b = static_cast<unsigned char>(cp932[i]);
    if (os::IsCp932LeadByte(b) && i + 1 < cp932.size()) {
      const QString pair = DecodePiece(cp932.substr(i, 2));
      if (!pair.isEmpty()) {
        out += pair;
        i += 2;
        continue;
      }
    }
    const QString single = b == 0 ? QString(QChar(0)) : DecodePiece(cp932.substr(i, 1));
    out += single.isEmpty() ? QString(QChar(kUndecodableByte)) : single;
    ++i;
  }
  return out;
}

std::size_t CharLength(QChar c) {
  const char16_t u = c.unicode();
  // ASCII and the half-width katakana range U+FF61 to U+FF9F take one byte each.
  if (u < 0x80 || u == kUndecodableByte || (u >= 0xFF61 && u <= 0xFF9F)) return 1;
  const auto bytes = Cp932FromQString(QString(c));
  return bytes ? bytes->size() : 2;
}

}  // namespace

QString QStringFromCp932(std::string_view cp932) {
  if (const auto utf8 = os::Utf8FromCp932(cp932)) {
    return QString::fromUtf8(utf8->data(), static_cast<qsizetype>(utf8->size()));
  }
  return DecodeLossy(cp932);
}

std::optional<std::string> Cp932FromQString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return os::Cp932FromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::string Cp932FromQStringDropping(const QString& text) {
  if (auto whole = Cp932FromQString(text)) return *whole;
  std::string out;
  for (const QChar c : text) {
    if (const auto bytes = Cp932FromQString(QString(c))) out += *bytes;
  }
  return out;
}

bool Cp932CanHold(const QString& text) {
  QString rest = text;
  // Placeholders are taken out first, as they would make the conversion fail.
  rest.remove(QChar(kUndecodableByte));
  return Cp932FromQString(rest).has_value();
}

std::size_t Cp932Length(const QString& text) {
  if (const auto whole = Cp932FromQString(text)) return whole->size();
  std::size_t n = 0;
  for (const QChar c : text) n += CharLength(c);
  return n;
}

Admitted AdmitText(const QString& text, std::size_t room, std::size_t lineEndBytes) {
  Admitted admitted;
  std::size_t used = 0;
  for (const char32_t character : text.toUcs4()) {
    const QString one = QString::fromUcs4(&character, 1);
    if (!Cp932CanHold(one)) {
      if (admitted.Refused == 0) admitted.Refused = static_cast<std::intptr_t>(character);
      continue;
    }
    const std::size_t bytes = one == QStringLiteral("\n") ? lineEndBytes : Cp932Length(one);
    if (used + bytes > room) {
      if (admitted.Refused == 0) admitted.Refused = kRefusedAtLimit;
      break;
    }
    used += bytes;
    admitted.Text += one;
  }
  return admitted;
}

QString LineFeedsFromCrLf(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Expects bare line feeds: text that already has CR LF would end up with CR CR LF.
QString CrLfFromLineFeeds(QString text) { return text.replace(QChar('\n'), QStringLiteral("\r\n")); }

QString LineFeedsFromAnyLineEnd(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (const QChar end : {QChar('\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)}) {
    text.replace(end, QChar('\n'));
  }
  return text;
}

}  // namespace quildo::pm
