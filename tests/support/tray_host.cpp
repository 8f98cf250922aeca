// tray-host: a tray for the program's tests on a session bus of their own.
// It takes the name of the desktop's tray watcher (StatusNotifierWatcher),
// says that a tray shows the icons, and prints the bus name of each icon
// that registers, one a line, so that a script can reach the icon's menu
// over the bus as the desktop's tray would. Runs until it is killed.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <cstdio>

namespace {

constexpr const char* kService = "org.kde.StatusNotifierWatcher";
constexpr const char* kPath = "/StatusNotifierWatcher";
constexpr const char* kIntrospection =
    "<interface name=\"org.kde.StatusNotifierWatcher\">"
    "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
    "<method name=\"RegisterStatusNotifierHost\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
    "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
    "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
    "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
    "</interface>";

class Watcher : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return QString::fromLatin1(kIntrospection); }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QString member = message.member();
    if (member == QLatin1String("Introspect")) {
      connection.send(message.createReply(QStringLiteral("<node>%1</node>").arg(introspect(message.path()))));
      return true;
    }
    if (member == QLatin1String("Get") && message.arguments().size() == 2) {
      connection.send(
          message.createReply(QVariant::fromValue(QDBusVariant(Property(message.arguments()[1].toString())))));
      return true;
    }
    if (member == QLatin1String("GetAll")) {
      QVariantMap all;
      for (const char* name : {"IsStatusNotifierHostRegistered", "ProtocolVersion", "RegisteredStatusNotifierItems"}) {
        all.insert(QString::fromLatin1(name), Property(QString::fromLatin1(name)));
      }
      connection.send(message.createReply(all));
      return true;
    }
    if (member == QLatin1String("RegisterStatusNotifierItem") && !message.arguments().isEmpty()) {
      // An icon names either its bus name or its object path; the sender is
      // the bus name in both cases.
      items_.append(message.service());
      std::printf("%s\n", message.service().toUtf8().constData());
      std::fflush(stdout);
    }
    connection.send(message.createReply());
    return true;
  }

 private:
  QVariant Property(const QString& name) const {
    if (name == QLatin1String("IsStatusNotifierHostRegistered")) return true;
    if (name == QLatin1String("ProtocolVersion")) return 0;
    return items_;
  }

  QStringList items_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  Watcher watcher;
  if (!bus.registerVirtualObject(QString::fromLatin1(kPath), &watcher) ||
      !bus.registerService(QString::fromLatin1(kService))) {
    std::fprintf(stderr, "tray-host: no session bus, or the tray's name is taken\n");
    return 1;
  }
  return QCoreApplication::exec();
}
