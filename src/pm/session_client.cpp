#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "pm/session_bus.h"

namespace quildo::pm {

namespace {

// A window that does not answer within this long is taken to be stuck; the
// caller then starts its own.
constexpr int kAnswerMilliseconds = 5000;

const char* MethodOf(SessionRequest::Kind kind) {
  switch (kind) {
    case SessionRequest::Kind::Lookup:
      return kLookupMethod;
    case SessionRequest::Kind::Popup:
      return kPopupMethod;
    default:
      return kShowMethod;
  }
}

}  // namespace

bool HandToRunningWindow(const SessionRequest& request) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  const QDBusConnectionInterface* daemon = bus.interface();
  if (daemon == nullptr || !daemon->isServiceRegistered(QLatin1String(kSessionService)).value()) return false;
  const bool withWord = request.What != SessionRequest::Kind::Show;
  QDBusMessage call =
      QDBusMessage::createMethodCall(QLatin1String(kSessionService), QLatin1String(kSessionObjectPath),
                                     QLatin1String(kSessionInterface), QLatin1String(MethodOf(request.What)));
  if (withWord) {
    call << QString::fromUtf8(request.Utf8Word.data(), static_cast<qsizetype>(request.Utf8Word.size()));
  }
  return bus.call(call, QDBus::Block, kAnswerMilliseconds).type() == QDBusMessage::ReplyMessage;
}

}  // namespace quildo::pm
