// SettleProbe: the native event filter that answers a check's settle tokens.
#include "debug/SettleProbe.h"

#include "appcore/AppLog.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace SettleProbe {

namespace {

xcb_connection_t* connection() {
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The token the property holds now (at most 256 bytes), empty when it is gone.
QByteArray tokenOn(xcb_connection_t* c, xcb_window_t window, xcb_atom_t atom) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, XCB_ATOM_ANY, 0, 64), nullptr);
    if (!reply) return {};
    const QByteArray token(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return token;
}

// Posted twice: the first hop runs after the key and mouse events the server
// sent before the change (Qt delivers those as it reads them, before the
// posted events), the second after whatever their handlers posted.
void answer(const QByteArray& token) {
    QTimer::singleShot(0, qApp, [token] {
        QTimer::singleShot(0, qApp, [token] {
            AppLog::shared().write(QStringLiteral("debug: settled ") + QString::fromUtf8(token));
        });
    });
}

class Filter final : public QAbstractNativeEventFilter {
public:
    Filter(xcb_connection_t* c, xcb_window_t root, xcb_atom_t atom) : m_connection(c), m_root(root), m_atom(atom) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !message) return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (change->window != m_root || change->atom != m_atom || change->state != XCB_PROPERTY_NEW_VALUE) return false;
        if (const QByteArray token = tokenOn(m_connection, m_root, m_atom); !token.isEmpty()) answer(token);
        return false;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    xcb_atom_t m_atom;
};

// Lives as long as the run (held here, so no leak is reported at exit).
Filter* installedFilter = nullptr;

} // namespace

void install() {
    if (installedFilter) return;
    xcb_connection_t* c = connection();
    const xcb_screen_iterator_t screens = c ? xcb_setup_roots_iterator(xcb_get_setup(c)) : xcb_screen_iterator_t{};
    if (!c || screens.rem <= 0) {
        AppLog::shared().write(QStringLiteral("debug: no settle probe without an X server"));
        return;
    }
    const xcb_window_t root = screens.data->root;
    static constexpr char name[] = "_TALLOWMERE_SETTLE";
    xcb_intern_atom_reply_t* interned = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!interned) {
        AppLog::shared().write(QStringLiteral("debug: no settle probe: the server named no atom"));
        return;
    }
    const xcb_atom_t atom = interned->atom;
    std::free(interned);
    // This client's event mask on the root gains property changes; the
    // ones Qt chose stay.
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
    const quint32 mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    installedFilter = new Filter(c, root, atom);
    QCoreApplication::instance()->installNativeEventFilter(installedFilter);
    // The X server moves the focus at once, but the application hears that
    // it lost it only when no window of its own takes it within a while:
    // checks that look at what losing it does wait for this line.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive || state == Qt::ApplicationInactive)
            AppLog::shared().write(state == Qt::ApplicationActive ? QStringLiteral("debug: application active")
                                                                  : QStringLiteral("debug: application inactive"));
    });
    AppLog::shared().write(QStringLiteral("debug: settle probe on"));
}

} // namespace SettleProbe
