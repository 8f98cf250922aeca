#include "pm/color_scheme.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QPalette>
#include <QStyle>
#include <cstdint>
#include <optional>

namespace quildo::pm {

namespace {

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kReadMethod = "Read";
constexpr const char* kChangedSignal = "SettingChanged";
constexpr const char* kAppearanceNamespace = "org.freedesktop.appearance";
constexpr const char* kColorSchemeKey = "color-scheme";

// Read answers with the value wrapped in a variant once more than the
// signal does; unwrapping every layer takes both.
std::optional<std::uint32_t> SchemeNumber(QVariant value) {
  while (value.userType() == qMetaTypeId<QDBusVariant>()) {
    value = value.value<QDBusVariant>().variant();
  }
  if (value.userType() != QMetaType::UInt) return std::nullopt;
  return value.toUInt();
}

// The desktop's choice between a light and a dark look.
enum class ColorScheme { NoPreference, Dark, Light };

// The portal's number for it (0 none, 1 dark, 2 light); a number it may
// add later counts as no preference.
ColorScheme ColorSchemeFromPortal(std::uint32_t value) {
  if (value == 1) return ColorScheme::Dark;
  if (value == 2) return ColorScheme::Light;
  return ColorScheme::NoPreference;
}

// The palette every window takes on a dark desktop.
QPalette DarkPalette() {
  const QColor window(0x2d, 0x2d, 0x30);
  const QColor base(0x1e, 0x1e, 0x1e);
  const QColor text(0xe6, 0xe6, 0xe6);
  const QColor disabledText(0x80, 0x80, 0x80);
  const QColor highlight(0x2a, 0x5d, 0x9f);
  QPalette palette(window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::white);
  palette.setColor(QPalette::ToolTipBase, base);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, disabledText);
  palette.setColor(QPalette::Highlight, highlight);
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Link, QColor(0x6c, 0xa8, 0xf0));
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, disabledText);
  }
  return palette;
}

void Apply(ColorScheme scheme) {
  switch (scheme) {
    case ColorScheme::Dark:
      QApplication::setPalette(DarkPalette());
      break;
    case ColorScheme::Light:
      QApplication::setPalette(QApplication::style()->standardPalette());
      break;
    case ColorScheme::NoPreference:
      // An empty palette gives every role back to the desktop's theme and
      // the style, as before any choice was taken.
      QApplication::setPalette(QPalette());
      break;
  }
}

}  // namespace

// Receives the portal's answer and its change signal, which the bus can
// only hand to a slot.
class ColorSchemeFollower::Listener : public QObject {
  Q_OBJECT

 public:
  Listener() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.connect(QLatin1String(kPortalService), QLatin1String(kPortalPath), QLatin1String(kSettingsInterface),
                QLatin1String(kChangedSignal), this, SLOT(Changed(QDBusMessage)));
    QDBusMessage read = QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                                       QLatin1String(kSettingsInterface), QLatin1String(kReadMethod));
    read << QLatin1String(kAppearanceNamespace) << QLatin1String(kColorSchemeKey);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answered) {
      answered->deleteLater();
      const QDBusMessage reply = answered->reply();
      // No portal, or one without the setting: the palette stays.
      if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
      Take(reply.arguments().at(0));
    });
  }

 public Q_SLOTS:
  // Public, as the bus hands signals to public slots alone; the message
  // whole, so that a signal of other arguments is looked at, not dropped.
  void Changed(const QDBusMessage& signal) {
    const QList<QVariant> args = signal.arguments();
    if (args.size() != 3 || args[0].toString() != QLatin1String(kAppearanceNamespace) ||
        args[1].toString() != QLatin1String(kColorSchemeKey)) {
      return;
    }
    Take(args[2]);
  }

 private:
  void Take(const QVariant& value) {
    if (const std::optional<std::uint32_t> number = SchemeNumber(value)) Apply(ColorSchemeFromPortal(*number));
  }
};

ColorSchemeFollower::ColorSchemeFollower() : listener_(std::make_unique<Listener>()) {}

ColorSchemeFollower::~ColorSchemeFollower() = default;

}  // namespace quildo::pm

#include "color_scheme.moc"
