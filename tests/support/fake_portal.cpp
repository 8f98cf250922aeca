// fake-portal: the desktop portal's appearance setting for the program's
// tests on a session bus of their own. It answers Read of the colour scheme
// with the number it was started with, wrapped as the portal wraps it, and
// a call of its own Set(u) changes that number and sends SettingChanged as
// the portal does when the user switches. Prints "ready" once it holds the
// portal's name; runs until it is killed.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kService = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kKey = "color-scheme";
constexpr const char* kControl = "org.quildo.test.FakePortal";

class Portal : public QDBusVirtualObject {
 public:
  explicit Portal(uint scheme) : scheme_(scheme) {}

  QString introspect(const QString&) const override {
    return QStringLiteral(
        "<interface name=\"org.freedesktop.portal.Settings\">"
        "<method name=\"Read\"><arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
        "<arg type=\"v\" direction=\"out\"/></method>"
        "<signal name=\"SettingChanged\"><arg type=\"s\"/><arg type=\"s\"/><arg type=\"v\"/></signal>"
        "</interface>"
        "<interface name=\"org.quildo.test.FakePortal\">"
        "<method name=\"Set\"><arg type=\"u\" direction=\"in\"/></method></interface>");
  }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QList<QVariant> args = message.arguments();
    if (message.interface() == QLatin1String(kSettings) && message.member() == QLatin1String("Read") &&
        args.size() == 2 && args[0].toString() == QLatin1String(kNamespace) &&
        args[1].toString() == QLatin1String(kKey)) {
      const QVariant inner = QVariant::fromValue(QDBusVariant(scheme_));
      connection.send(message.createReply(QVariant::fromValue(QDBusVariant(inner))));
      return true;
    }
    if (message.interface() == QLatin1String(kControl) && message.member() == QLatin1String("Set") &&
        args.size() == 1) {
      scheme_ = args[0].toUInt();
      QDBusMessage changed =
          QDBusMessage::createSignal(QLatin1String(kPath), QLatin1String(kSettings), QStringLiteral("SettingChanged"));
      changed << QLatin1String(kNamespace) << QLatin1String(kKey) << QVariant::fromValue(QDBusVariant(scheme_));
      connection.send(changed);
      connection.send(message.createReply());
      return true;
    }
    connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
    return true;
  }

 private:
  uint scheme_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: fake-portal SCHEME\n");
    return 2;
  }
  Portal portal(static_cast<uint>(std::strtoul(argv[1], nullptr, 10)));
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerVirtualObject(QString::fromLatin1(kPath), &portal) ||
      !bus.registerService(QString::fromLatin1(kService))) {
    std::fprintf(stderr, "fake-portal: no session bus, or the portal's name is taken\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  return QCoreApplication::exec();
}
