#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "pm/session_bus.h"

namespace quildo::pm {

namespace {

// A window that does not answer within this long is taken to be stuck; the
// caller then starts its own.
constexpr int kAnswerMilliseconds = 5000;

}  // namespace

bool HandToRunningWindow(const SessionRequest& request) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  const QDBusConnectionInterface* daemon = bus.interface();
  if (daemon == nullptr || !daemon->isServiceRegistered(QLatin1String(kSessionService)).value()) return false;
  const bool lookup = request.What == SessionRequest::Kind::Lookup;
  QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kSessionService), QLatin1String(kSessionObjectPath),
                                                     QLatin1String(kSessionInterface),
                                                     QLatin1String(lookup ? kLookupMethod : kShowMethod));
  if (lookup) {
    call << QString::fromUtf8(request.Utf8Word.data(), static_cast<qsizetype>(request.Utf8Word.size()));
  }
  return bus.call(call, QDBus::Block, kAnswerMilliseconds).type() == QDBusMessage::ReplyMessage;
}

}  // namespace quildo::pm
