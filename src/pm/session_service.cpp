#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QRegularExpression>
#include <QWidget>

#include "pm/messages.h"
#include "pm/qt_text.h"
#include "pm/session_bus.h"
#include "pm/window.h"
#include "pm/window_object.h"

namespace quildo::pm {

namespace {

constexpr const char* kIntrospection =
    "<interface name=\"org.quildo.Quildo\">"
    "<method name=\"Lookup\"><arg name=\"word\" type=\"s\" direction=\"in\"/></method>"
    "<method name=\"Show\"/>"
    "<method name=\"Popup\"><arg name=\"word\" type=\"s\" direction=\"in\"/></method>"
    "</interface>";

void Raise(HWND frame) {
  const WindowObject* window = FindWindow(frame);
  if (window == nullptr) return;
  QWidget* widget = window->Widget();
  if (widget->isMinimized()) widget->showNormal();
  widget->show();
  widget->raise();
  widget->activateWindow();
}

// The word as the search field could take it: its first line, in CP932.
// Nothing when it holds a character CP932 cannot hold; the field refuses
// such a character when it is typed, too. The field itself cuts it to its
// limit.
std::optional<std::string> FieldWord(const std::string& utf8) {
  QString word = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  const qsizetype end = word.indexOf(QRegularExpression(QStringLiteral("[\\r\\n\\x{0}]")));
  if (end >= 0) word.truncate(end);
  return Cp932FromQString(word);
}

}  // namespace

// The object on the bus. Calls reach it only over the session bus, which
// the bus daemon opens to processes of the user it runs for alone; so no
// other user can make the window look something up.
class SessionService::Object : public QDBusVirtualObject {
 public:
  explicit Object(SessionService& owner) : owner_(owner) {}

  QString introspect(const QString&) const override { return QString::fromLatin1(kIntrospection); }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    if (!message.interface().isEmpty() && message.interface() != QLatin1String(kSessionInterface)) return false;
    SessionRequest request;
    if (message.member() == QLatin1String(kShowMethod) && message.signature().isEmpty()) {
      request.What = SessionRequest::Kind::Show;
    } else if (message.member() == QLatin1String(kLookupMethod) && message.signature() == QLatin1String("s")) {
      request.What = SessionRequest::Kind::Lookup;
      request.Utf8Word = message.arguments().at(0).toString().toStdString();
    } else if (message.member() == QLatin1String(kPopupMethod) && message.signature() == QLatin1String("s")) {
      request.What = SessionRequest::Kind::Popup;
      request.Utf8Word = message.arguments().at(0).toString().toStdString();
    } else {
      return false;
    }
    connection.send(message.createReply());
    // The window is told from the main thread's loop, whichever thread
    // the bus delivered on.
    QMetaObject::invokeMethod(
        this, [this, request] { owner_.Deliver(request); }, Qt::QueuedConnection);
    return true;
  }

 private:
  SessionService& owner_;
};

SessionService::SessionService(HWND frame) : frame_(frame), object_(std::make_unique<Object>(*this)) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  if (!bus.registerVirtualObject(QLatin1String(kSessionObjectPath), object_.get())) return;
  if (!bus.registerService(QLatin1String(kSessionService))) {
    bus.unregisterObject(QLatin1String(kSessionObjectPath));
    return;
  }
  registered_ = true;
}

SessionService::~SessionService() {
  if (!registered_) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterService(QLatin1String(kSessionService));
  bus.unregisterObject(QLatin1String(kSessionObjectPath));
}

void SessionService::Deliver(const SessionRequest& request) {
  if (request.What == SessionRequest::Kind::Popup) {
    if (popupHandler_) popupHandler_(request.Utf8Word);
    return;
  }
  Raise(frame_);
  if (request.What != SessionRequest::Kind::Lookup) return;
  const std::optional<std::string> word = FieldWord(request.Utf8Word);
  if (!word) return;
  WinSendMsg(frame_, WM_SESSIONLOOKUP, reinterpret_cast<MPARAM>(word->data()), static_cast<MPARAM>(word->size()));
}

}  // namespace quildo::pm
