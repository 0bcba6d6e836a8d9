// DBusMenuExporter: entry numbers, the layout, events and change tracking.
#include "desktop/DBusMenuExporter.h"

#include "desktop/DBusMenuAdaptor.h"

#include <QAction>
#include <QActionGroup>
#include <QDBusMessage>
#include <QMenu>
#include <QTimer>

namespace {

const QString unknownIdError = QStringLiteral("com.canonical.dbusmenu.Error.UnknownId");

// Punctuation and editing keys need the names in the table. Others use Qt's portable text,
// lower-cased if it is one character: Key_Q gives "q", while Key_F5 stays "F5".
QString keyName(Qt::Key key) {
    // The protocol names keys as the desktop's key symbols do.
    switch (key) {
    case Qt::Key_Comma: return QStringLiteral("comma");
    case Qt::Key_Period: return QStringLiteral("period");
    case Qt::Key_Space: return QStringLiteral("space");
    case Qt::Key_Minus: return QStringLiteral("minus");
    case Qt::Key_Plus: return QStringLiteral("plus");
    case Qt::Key_Slash: return QStringLiteral("slash");
    case Qt::Key_Return: return QStringLiteral("Return");
    case Qt::Key_Escape: return QStringLiteral("Escape");
    case Qt::Key_Delete: return QStringLiteral("Delete");
    case Qt::Key_Backspace: return QStringLiteral("BackSpace");
    case Qt::Key_Tab: return QStringLiteral("Tab");
    default: break;
    }
    const QString text = QKeySequence(key).toString(QKeySequence::PortableText);
    return text.size() == 1 ? text.toLower() : text;
}

} // namespace

DBusMenuExporter::DBusMenuExporter(const QDBusConnection& bus, const QString& path, QObject* parent)
    : QObject(parent), m_bus(bus), m_path(path), m_adaptor(new DBusMenuAdaptor(*this)), m_announce(new QTimer(this)) {
    // A rebuild removes and adds every action: one announcement for all of it.
    m_announce->setSingleShot(true);
    // Zero fires when control returns to the event loop, after the code changing the menu has
    // finished.
    m_announce->setInterval(0);
    connect(m_announce, &QTimer::timeout, this, &DBusMenuExporter::flush);
    // Comes last, when the adaptor exists for ExportAdaptors to pick up and the timer is ready.
    m_bus.registerObject(m_path, this, QDBusConnection::ExportAdaptors);
}

DBusMenuExporter::~DBusMenuExporter() {
    m_bus.unregisterObject(m_path);
}

// Clearing the menu or switching to another counts as a change too, so the desktop is told to read
// the layout again. The root is watched from here on; submenus are watched once they are read or
// opened.
void DBusMenuExporter::setMenu(QMenu* menu) {
    if (m_menu == menu) return;
    if (m_menu) m_menu->removeEventFilter(this);
    m_menu = menu;
    if (m_menu) watch(m_menu);
    changed();
}

void DBusMenuExporter::watch(QMenu* menu) {
    // Installing twice keeps one filter.
    menu->removeEventFilter(this);
    menu->installEventFilter(this);
}

bool DBusMenuExporter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
    case QEvent::ActionChanged: changed(); break;
    default: break;
    }
    // The event is only observed: the base class lets it through, so the menu still handles it.
    return QObject::eventFilter(watched, event);
}

void DBusMenuExporter::changed() {
    m_dirty = true;
    m_announce->start();
}

// Also called directly by layout and aboutToShow, ahead of the timer. Stopping the timer and
// clearing the flag keep one change from being announced twice. The revision starts at 1, so the
// first announcement carries 2.
bool DBusMenuExporter::flush() {
    m_announce->stop();
    if (!m_dirty) return false;
    m_dirty = false;
    ++m_revision;
    Q_EMIT layoutUpdated(m_revision, 0);
    return true;
}

// Numbers are given on first sight, from 1 up since 0 is the root, and are not handed out again
// after an action dies. A desktop holding an old number therefore can't hit a newer entry.
int DBusMenuExporter::idOf(QAction* action) {
    const auto found = m_ids.constFind(action);
    if (found != m_ids.constEnd()) return *found;
    const int id = m_nextId++;
    m_ids.insert(action, id);
    m_actions.insert(id, action);
    // Both maps are cleared, because a later action may be allocated at the same address and would
    // otherwise inherit this one's number. The pointer serves only as a key here and is not
    // dereferenced.
    connect(action, &QObject::destroyed, this, [this, action, id] {
        m_ids.remove(action);
        m_actions.remove(id);
    });
    return id;
}

bool DBusMenuExporter::knows(int id) const {
    if (id == 0) return m_menu != nullptr;
    const QPointer<QAction> action = m_actions.value(id);
    return action != nullptr;
}

QMenu* DBusMenuExporter::menuOf(int id) const {
    if (id == 0) return m_menu;
    const QPointer<QAction> action = m_actions.value(id);
    return action ? action->menu() : nullptr;
}

// Direct calls from within the program have no message to answer, so they get only the caller's
// fallback return value.
void DBusMenuExporter::refuse(int id) {
    if (calledFromDBus()) sendErrorReply(unknownIdError, QStringLiteral("No menu entry %1").arg(id));
}

// Builds the full set first and then filters it by `names`; an empty list means everything. Asked
// names the entry has no value for are simply absent from the result.
QVariantMap DBusMenuExporter::propertiesOf(const QAction& action, const QStringList& names) {
    QVariantMap all;
    if (action.isSeparator()) {
        all.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
        all.insert(QStringLiteral("label"), label(action.text()));
        if (!action.icon().isNull() && !action.icon().name().isEmpty())
            all.insert(QStringLiteral("icon-name"), action.icon().name());
        const QList<QStringList> keys = shortcut(action.shortcut());
        if (!keys.isEmpty()) all.insert(QStringLiteral("shortcut"), QVariant::fromValue(keys));
        if (action.isCheckable()) {
            // Only an exclusive group makes radio entries; checkable actions outside one, or in a
            // non-exclusive group, show a check mark.
            all.insert(QStringLiteral("toggle-type"),
                       action.actionGroup() && action.actionGroup()->isExclusive() ? QStringLiteral("radio")
                                                                                    : QStringLiteral("checkmark"));
            all.insert(QStringLiteral("toggle-state"), action.isChecked() ? 1 : 0);
        }
        if (action.menu()) all.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    }
    // The protocol's defaults (enabled, visible) are left out.
    if (!action.isEnabled()) all.insert(QStringLiteral("enabled"), false);
    if (!action.isVisible()) all.insert(QStringLiteral("visible"), false);
    if (names.isEmpty()) return all;
    QVariantMap asked;
    for (const QString& name : names)
        if (all.contains(name)) asked.insert(name, all.value(name));
    return asked;
}

// Example: "&Save_as\tCtrl+S" loses the tab and what follows, "&S" becomes "_S" and the underscore
// is doubled, giving "_Save__as". "A && B" becomes "A & B", and a lone "&" at the end is dropped.
QString DBusMenuExporter::label(const QString& text) {
    // What follows a tab is a shortcut Qt draws on the right; the protocol
    // has its own property for it.
    const QString title = text.section(QLatin1Char('\t'), 0, 0);
    QString made;
    made.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title.at(i);
        if (c == u'_') {
            made += QStringLiteral("__");
        } else if (c == u'&') {
            if (i + 1 < title.size() && title.at(i + 1) == u'&') {
                made += QLatin1Char('&');
                ++i;
            } else if (i + 1 < title.size()) {
                made += QLatin1Char('_');
            }
        } else {
            made += c;
        }
    }
    return made;
}

QList<QStringList> DBusMenuExporter::shortcut(const QKeySequence& sequence) {
    QList<QStringList> made;
    // One inner list per key press: Ctrl+Shift+S gives {{"Control", "Shift", "s"}}, and a two-step
    // sequence gives two lists. The key comes after its modifiers.
    for (int k = 0; k < sequence.count(); ++k) {
        const QKeyCombination combination = sequence[k];
        QStringList keys;
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        if (modifiers & Qt::ControlModifier) keys << QStringLiteral("Control");
        if (modifiers & Qt::AltModifier) keys << QStringLiteral("Alt");
        if (modifiers & Qt::ShiftModifier) keys << QStringLiteral("Shift");
        if (modifiers & Qt::MetaModifier) keys << QStringLiteral("Super");
        keys << keyName(combination.key());
        made << keys;
    }
    return made;
}

// Recursive: `depth` 0 gives the entry alone, 1 adds its direct children, and a negative value
// goes all the way down. Entries get their numbers as they are met here.
DBusMenuLayoutItem DBusMenuExporter::build(int id, QMenu* menu, int depth, const QStringList& names) {
    DBusMenuLayoutItem item;
    item.id = id;
    if (id == 0) item.properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    else if (const QPointer<QAction> action = m_actions.value(id)) item.properties = propertiesOf(*action, names);
    // An entry cut off by the depth returns without its submenu being watched; that happens when
    // the submenu is read itself or reported as opened.
    if (!menu || depth == 0) return item;
    watch(menu);
    for (QAction* action : menu->actions()) {
        // Must precede the recursive call, which finds the action by this number to fill in its
        // properties.
        const int child = idOf(action);
        // With a depth of 2, children are built with 1 and grandchildren with 0; a negative depth
        // is passed on as -1 and so doesn't run out.
        item.children << build(child, action->menu(), depth < 0 ? -1 : depth - 1, names);
    }
    return item;
}

// Flushing first makes the returned revision match the content. For an unknown parent `out` is
// left as it came; a known entry without a submenu comes back with no children.
uint DBusMenuExporter::layout(int parentId, int depth, const QStringList& names, DBusMenuLayoutItem& out) {
    // A change still waiting for its announcement is in what is read now.
    flush();
    if (!knows(parentId)) {
        refuse(parentId);
        return m_revision;
    }
    out = build(parentId, menuOf(parentId), depth, names);
    return m_revision;
}

QList<DBusMenuItemProperties> DBusMenuExporter::groupProperties(const QList<int>& ids, const QStringList& names) {
    QList<DBusMenuItemProperties> made;
    for (const int id : ids) {
        // Entries gone since the desktop read the layout are left out.
        const QPointer<QAction> action = m_actions.value(id);
        if (!action) continue;
        made << DBusMenuItemProperties{id, propertiesOf(*action, names)};
    }
    return made;
}

QVariant DBusMenuExporter::property(int id, const QString& name) {
    const QPointer<QAction> action = m_actions.value(id);
    if (!action) {
        refuse(id);
        return QString();
    }
    // Missing for properties left at their defaults as well as for names the entry doesn't have.
    const QVariant value = propertiesOf(*action, {name}).value(name);
    // A variant must hold something on the bus.
    return value.isValid() ? value : QVariant(QString());
}

// The result says only whether the entry exists: a click on a disabled entry or on one with a
// submenu does nothing yet returns true, as do event names not handled here.
bool DBusMenuExporter::event(int id, const QString& eventId) {
    if (!knows(id)) return false;
    if (eventId == u"clicked" && id != 0) {
        const QPointer<QAction> action = m_actions.value(id);
        // After the answer: the action may open a dialog or end the run.
        if (action && action->isEnabled() && !action->menu())
            QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    } else if (eventId == u"opened") {
        if (QMenu* menu = menuOf(id)) watch(menu);
    }
    return true;
}

// Slots that add or remove actions of a watched menu reach changed() through the event filter
// while the signal is being emitted, so flush can report the rebuild at once. A change still
// pending from before counts too.
bool DBusMenuExporter::aboutToShow(int id) {
    QMenu* menu = menuOf(id);
    if (!menu) {
        // A known entry without a submenu is no error, just nothing to prepare.
        if (!knows(id)) refuse(id);
        return false;
    }
    // The menu's own owner refills it now, as it does before it opens here.
    Q_EMIT menu->aboutToShow();
    return flush();
}
