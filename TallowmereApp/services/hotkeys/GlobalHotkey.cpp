// GlobalHotkey: the passive key grab on the X server's root window and the
// native event filter that turns the grabbed key presses into the action.
#include "hotkeys/GlobalHotkey.h"

#include "hotkeys/KeyPosition.h"

#include "components/X11Display.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace {

// Num Lock sits on Mod2 on every common X keyboard map.
constexpr quint16 numLockMask = XCB_MOD_MASK_2;
constexpr quint16 lockCombinations[] = {0, XCB_MOD_MASK_LOCK, numLockMask, XCB_MOD_MASK_LOCK | numLockMask};
constexpr quint16 comparedModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// The graphical application, also when only a core application runs.
QGuiApplication* guiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

using X11Display::connection;
using X11Display::rootWindow;

// The keycode that carries `keysym` in the server's keyboard map (first
// level first), else 0.
quint32 keycodeFor(xcb_connection_t* c, quint32 keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_keycode_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, count), nullptr);
    if (!reply) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    quint32 found = 0;
    for (int level = 0; level < perCode && !found; ++level)
        for (int i = 0; i < count; ++i)
            if (syms[i * perCode + level] == keysym) {
                found = quint32(first + i);
                break;
            }
    std::free(reply);
    return found;
}

quint16 xModifiers(quint32 mask) {
    quint16 x = 0;
    if (mask & KeyCombo::commandMask) x |= XCB_MOD_MASK_CONTROL;
    if (mask & KeyCombo::shiftMask) x |= XCB_MOD_MASK_SHIFT;
    if (mask & KeyCombo::optionMask) x |= XCB_MOD_MASK_1;
    if (mask & KeyCombo::controlMask) x |= XCB_MOD_MASK_4;
    return x;
}

} // namespace

std::optional<QString> GlobalHotkey::availability() {
    if (!guiApplication()) return QStringLiteral("no graphical session");
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("wayland"))
        return QStringLiteral("a pure Wayland session lets no program grab keys; "
                              "start with QT_QPA_PLATFORM=xcb (XWayland) for the global hot key");
    if (platform != QLatin1String("xcb") || !connection())
        return QStringLiteral("the global hot key needs an X11 session (platform \"%1\")").arg(platform);
    return std::nullopt;
}

GlobalHotkey::GlobalHotkey(const KeyCombo& combo, std::function<void()> action)
    : m_combo(combo), m_action(std::move(action)), m_modifierMask(xModifiers(combo.carbonModifiers())) {}

std::unique_ptr<GlobalHotkey> GlobalHotkey::create(const KeyCombo& combo, std::function<void()> action) {
    if (availability()) return nullptr;
    std::unique_ptr<GlobalHotkey> hotkey(new GlobalHotkey(combo, std::move(action)));
    if (!hotkey->grab()) return nullptr;
    QCoreApplication::instance()->installNativeEventFilter(hotkey.get());
    return hotkey;
}

GlobalHotkey::~GlobalHotkey() {
    if (!m_grabbed) return;
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    ungrab();
}

bool GlobalHotkey::grab() {
    xcb_connection_t* c = connection();
    if (!c) return false;
    const xcb_window_t root = rootWindow(c);
    if (root == XCB_WINDOW_NONE) return false;
    const auto keysym = KeyPosition::keysym(int(m_combo.keyCode()));
    quint32 keycode = keysym ? keycodeFor(c, *keysym) : 0;
    if (!keycode) keycode = KeyPosition::evdevKeycode(int(m_combo.keyCode())).value_or(0);
    if (!keycode) return false;
    m_keycode = keycode;

    std::vector<xcb_void_cookie_t> cookies;
    for (quint16 locks : lockCombinations)
        cookies.push_back(xcb_grab_key_checked(c, 1, root, m_modifierMask | locks, xcb_keycode_t(keycode),
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    // A grab another client holds comes back as an access error; the whole
    // registration then fails and the grabs that did succeed are released.
    bool refused = false;
    for (xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    if (refused) {
        for (quint16 locks : lockCombinations)
            xcb_ungrab_key(c, xcb_keycode_t(keycode), root, m_modifierMask | locks);
        xcb_flush(c);
        return false;
    }
    xcb_flush(c);
    m_grabbed = true;
    return true;
}

void GlobalHotkey::ungrab() {
    xcb_connection_t* c = connection();
    if (!c) return;
    const xcb_window_t root = rootWindow(c);
    for (quint16 locks : lockCombinations)
        xcb_ungrab_key(c, xcb_keycode_t(m_keycode), root, m_modifierMask | locks);
    xcb_flush(c);
    m_grabbed = false;
}

bool GlobalHotkey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !message) return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const quint8 type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    if (key->detail != m_keycode) return false;
    // The modifiers may be let go first, so a release counts by its key alone.
    if (type == XCB_KEY_RELEASE) {
        m_held = false;
        m_releaseTime = key->time;
        return false;
    }
    if ((key->state & comparedModifiers) != m_modifierMask) return false;
    // A held key repeats: as presses without releases (detectable
    // auto-repeat) or as release and press at the same moment. One press, one action.
    const bool repeat = m_held || (m_releaseTime != 0 && key->time == m_releaseTime);
    m_held = true;
    // Run the action after the event is handled, so it may show windows or
    // even release this registration.
    if (!repeat && m_action) QTimer::singleShot(0, QCoreApplication::instance(), m_action);
    return true;
}
