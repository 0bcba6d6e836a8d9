// The tray item as a StatusNotifierItem, on a private session bus (a
// dbus-daemon of the test's own) with a small watcher written here that
// records every RegisterStatusNotifierItem: an item that starts with no
// watcher registers once one comes, and again when it comes back after its
// end; the host's clicks open the popup and the context menu; the menu reads
// over com.canonical.dbusmenu and its clicks run the items; hiding gives the
// name up; changes reach the host as signals. Also the choice between the
// kinds of tray, and menu labels.
#include "companion/NotifierStatusTray.h"
#include "companion/StatusMenuController.h"
#include "companion/TrayHostWatcher.h"

#include "../integration/PrivateBus.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "appcore/AppModel.h"
#include "desktop/DBusMenuExporter.h"
#include "desktop/DBusMenuLayoutItem.h"
#include "desktop/StatusNotifierItem.h"
#include "desktop/StatusNotifierPixmap.h"
#include "desktop/StatusNotifierToolTip.h"
#include "files/ClipboardHistoryStore.h"
#include "panel/PanelServiceFakes.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PreferenceStorage.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QMenu>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// Waits for a state the bus brings; the limit only ends a broken run.
bool waitFor(const std::function<bool()>& done, int milliseconds = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a state reached in the last round of events still counts; a timeout
    // returns false and leaves the failing to the caller's ASSERT.
    return done();
}

// The desktop's side: the name org.kde.StatusNotifierWatcher with its one
// call that matters here, recorded.
class FakeWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
public:
    FakeWatcher(PrivateBus& daemon, const QString& connection) : m_bus(daemon.connect(connection)), m_name(connection) {
        // The object is there before the name is taken: a client that reacts to the name can call
        // at once and find the slot. A failure at any of the three steps leaves this false, which
        // the tests assert before they go on.
        up = m_bus->isConnected()
             && m_bus->registerObject(StatusNotifierItem::watcherPath, this, QDBusConnection::ExportAllSlots)
             && m_bus->registerService(StatusNotifierItem::watcherService);
    }
    // As if the panel ended: its connection closes (once nothing holds it),
    // the bus drops its name.
    void end() {
        // This handle must go first: a QDBusConnection shares its connection, and
        // disconnectFromBus gives up only the reference Qt keeps under the name. With a copy still
        // held, the bus would go on seeing the watcher.
        m_bus.reset();
        QDBusConnection::disconnectFromBus(m_name);
    }

    bool up = false;
    QStringList registered;

public Q_SLOTS:
    // The slot is the D-Bus method itself: ExportAllSlots publishes it under this name with the
    // argument types of its signature, so renaming it or changing the parameter changes what an
    // item can call.
    void RegisterStatusNotifierItem(const QString& service) { registered << service; }

private:
    std::optional<QDBusConnection> m_bus;
    QString m_name;
};

// The host's side of the change signals.
class SignalRecorder : public QObject {
    Q_OBJECT
public:
    QList<uint> revisions;
    int icons = 0;
    int toolTips = 0;

public Q_SLOTS:
    void layoutUpdated(uint revision, int) { revisions << revision; }
    void newIcon() { ++icons; }
    void newToolTip() { ++toolTips; }
};

IndexStatus indexingStep(qint64 done, qint64 total) {
    IndexStatus status;
    status.activity = IndexActivity::indexing(done, total);
    return status;
}

// One test's whole desktop in one thread: the controller drives a real NotifierStatusTray on
// appBus, and client plays the host on a second connection to the same daemon, so calls and
// signals cross a bus. What the controller asks for ends up as words in log. Members are destroyed
// from the last one up, so the order of their declarations is part of the set-up.
class StatusNotifierTrayTest : public ::testing::Test {
protected:
    // folder has to be built before defaults, defaults and center before override, and pasteboard
    // and shields before clipboard, for each later one takes the earlier ones in its constructor.
    StatusNotifierTrayTest()
        : defaults("Tallowmere", folder.path()), override(defaults, center, nullptr),
          clipboard(pasteboard, [] { return false; }, &shields.shield, [] { return 1'800'000'000.0; }) {}

    void SetUp() override {
        // A skip here ends SetUp and keeps the test body from running, but TearDown still runs,
        // with controller null; resetting it then does nothing.
        if (!daemon.isUp()) GTEST_SKIP() << "no dbus-daemon to start";
        appBus = daemon.connect(QStringLiteral("tray-app"));
        client = daemon.connect(QStringLiteral("tray-host"));
        ASSERT_TRUE(appBus->isConnected() && client->isConnected());
        StatusMenuController::Services services;
        auto made = std::make_unique<NotifierStatusTray>(*appBus);
        // Taken before the move below: the services, then the controller, own the tray, and this
        // plain pointer is good only until TearDown resets the controller.
        tray = made.get();
        services.tray = std::move(made);
        services.clipboard = &clipboard;
        services.quit = [this] { log << QStringLiteral("quit"); };
        services.companion.clipboard = &clipboard;
        services.companion.pool = &pool;
        services.companion.cards.loadsThumbnails = false;
        services.companion.scan = [](const RecentScanRequest&, const RecentScanCancelled&) { return RecentFileLists{}; };
        // Building the controller is enough to put the item on the bus: the first test finds the
        // name taken with no further call.
        controller = std::make_unique<StatusMenuController>(model, std::move(services));
        controller->onSearch = [this] { log << QStringLiteral("search"); };
        controller->onOpenWindow = [this] { log << QStringLiteral("window"); };
        controller->onSettings = [this] { log << QStringLiteral("settings"); };
    }

    void TearDown() override {
        // The controller goes before the wait: it can then queue nothing new, and work still in
        // the pool ends while the model, the clipboard and the folder are alive.
        controller.reset();
        pool.waitForDone();
    }

    QString service() { return tray->item().serviceName(); }
    bool nameOwned(const QString& name) { return client->interface()->isServiceRegistered(name).value(); }

    QDBusMessage call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(service(), path, interface, method);
        message.setArguments(arguments);
        // The item answers on this thread: its events keep running meanwhile.
        return client->call(message, QDBus::BlockWithGui, 30000);
    }
    QVariant itemProperty(const QString& name) {
        const QDBusMessage reply =
            call(StatusNotifierItem::itemPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                 {QStringLiteral("org.kde.StatusNotifierItem"), name});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // Get answers with a variant, unwrapped here once. value(0) on an empty reply gives an
        // invalid QVariant, so a failed call is reported by the EXPECT above and then reads as an
        // empty value instead of ending the run.
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    QDBusMessage itemCall(const QString& method, const QVariantList& arguments) {
        return call(StatusNotifierItem::itemPath, QStringLiteral("org.kde.StatusNotifierItem"), method, arguments);
    }
    QDBusMessage menuCall(const QString& method, const QVariantList& arguments) {
        return call(StatusNotifierItem::menuPath, QStringLiteral("com.canonical.dbusmenu"), method, arguments);
    }
    DBusMenuLayoutItem layout() {
        // Parent 0 is the menu's root, depth -1 asks for all levels, and an empty list of names
        // asks for all properties.
        const QDBusMessage reply = menuCall(QStringLiteral("GetLayout"), {0, -1, QStringList()});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // The answer is the revision, then the tree, so the root is value 1.
        return qdbus_cast<DBusMenuLayoutItem>(reply.arguments().value(1));
    }

    TempFolder folder;
    UserDefaults defaults;
    NotificationCenter center;
    PreferenceStorage::Override override;
    ShieldFixture shields;
    FakePasteboard pasteboard;
    ClipboardHistoryStore clipboard;
    AppModel model{AppSettings{}};
    QStringList log;
    QThreadPool pool;
    PrivateBus daemon;
    std::optional<QDBusConnection> appBus;
    std::optional<QDBusConnection> client;
    NotifierStatusTray* tray = nullptr;
    std::unique_ptr<StatusMenuController> controller;
};

TEST_F(StatusNotifierTrayTest, RegistersWithAWatcherThatComesLaterAndAgainAfterItRestarts) {
    // Shown with no panel yet: the name is held, nobody took the item.
    ASSERT_FALSE(service().isEmpty());
    EXPECT_TRUE(nameOwned(service()));
    EXPECT_FALSE(tray->item().isRegistered());

    auto first = std::make_unique<FakeWatcher>(daemon, QStringLiteral("watcher-1"));
    ASSERT_TRUE(first->up);
    // Both sides are waited for, since the watcher records the call before the item can have its
    // answer.
    ASSERT_TRUE(waitFor([&] { return first->registered.contains(service()) && tray->item().isRegistered(); }));
    // contains() above would pass for two registrations as well; comparing the whole list does
    // not.
    EXPECT_EQ(first->registered, QStringList{service()});

    // The panel ends and starts again: a new watcher, told again.
    first->end();
    // Without this wait the item could still count as registered with the first watcher when the
    // second one is checked.
    ASSERT_TRUE(waitFor([&] { return !tray->item().isRegistered(); }));
    FakeWatcher second(daemon, QStringLiteral("watcher-2"));
    ASSERT_TRUE(second.up);
    ASSERT_TRUE(waitFor([&] { return second.registered.contains(service()) && tray->item().isRegistered(); }));
    EXPECT_EQ(second.registered, QStringList{service()});

    // Hidden: the name goes, and the panel with it drops the item.
    center.post(CoreNotifications::menuBarVisibilityChanged, {{CoreNotifications::objectKey, false}});
    ASSERT_TRUE(waitFor([&] { return !nameOwned(service()); }));
    center.post(CoreNotifications::menuBarVisibilityChanged, {{CoreNotifications::objectKey, true}});
    // The second watcher had one entry, so a size of 2 means the item registered again with a
    // watcher that had stayed all along.
    ASSERT_TRUE(waitFor([&] { return nameOwned(service()) && second.registered.size() == 2; }));
}

TEST_F(StatusNotifierTrayTest, ReadsAsAStatusNotifierItem) {
    EXPECT_EQ(itemProperty(QStringLiteral("Id")).toString(), "tallowmere");
    EXPECT_EQ(itemProperty(QStringLiteral("Category")).toString(), "ApplicationStatus");
    EXPECT_EQ(itemProperty(QStringLiteral("Status")).toString(), "Active");
    EXPECT_EQ(itemProperty(QStringLiteral("Title")).toString(), "Tallow");
    EXPECT_FALSE(itemProperty(QStringLiteral("ItemIsMenu")).toBool());
    EXPECT_EQ(itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path(), StatusNotifierItem::menuPath);
    // The plain picture by name and as pixels, 18 and 36 wide.
    EXPECT_EQ(itemProperty(QStringLiteral("IconName")).toString(), "tallowmere");
    const auto pixmaps = qdbus_cast<QList<StatusNotifierPixmap>>(itemProperty(QStringLiteral("IconPixmap")));
    QList<int> widths;
    for (const StatusNotifierPixmap& pixmap : pixmaps) {
        widths << pixmap.width;
        // Four bytes a pixel with no padding at the row ends: 18 by 18 makes 1296 bytes. A host
        // finds the rows by width alone, so a padded row would slant the picture.
        EXPECT_EQ(pixmap.bytes.size(), pixmap.width * pixmap.height * 4);
    }
    EXPECT_TRUE(widths.contains(18) && widths.contains(36)) << widths.size();
    const auto tip = qdbus_cast<StatusNotifierToolTip>(itemProperty(QStringLiteral("ToolTip")));
    EXPECT_EQ(tip.title, QString::fromUtf8("Tallow — ") + model.statusLine());
}

TEST_F(StatusNotifierTrayTest, HostClicksOpenThePopupAndTheContextMenu) {
    ASSERT_EQ(controller->popup(), nullptr);
    const QDBusMessage activated = itemCall(QStringLiteral("Activate"), {640, 12});
    ASSERT_EQ(activated.type(), QDBusMessage::ReplyMessage) << activated.errorMessage().toStdString();
    ASSERT_TRUE(waitFor([&] { return controller->popup() != nullptr; }));
    // The point the host sent becomes the tray's place: a click at 640, 12 gives a geometry that
    // starts there.
    EXPECT_EQ(tray->geometry().topLeft(), QPoint(640, 12));

    QMenu* menu = controller->contextMenu();
    ASSERT_FALSE(menu->isVisible());
    const QDBusMessage asked = itemCall(QStringLiteral("ContextMenu"), {600, 30});
    ASSERT_EQ(asked.type(), QDBusMessage::ReplyMessage) << asked.errorMessage().toStdString();
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    menu->hide();
}

TEST_F(StatusNotifierTrayTest, MenuReadsOverDBusMenuAndItsClicksRunTheItems) {
    model.setUpdateAvailable(QStringLiteral("2.1"));
    const QDBusMessage opening = menuCall(QStringLiteral("AboutToShow"), {0});
    ASSERT_EQ(opening.type(), QDBusMessage::ReplyMessage) << opening.errorMessage().toStdString();
    const DBusMenuLayoutItem root = layout();
    QStringList labels;
    // 0 is the root's own id, so it can stand for not found; the ASSERT below keeps a missing
    // entry from turning into a click on the root.
    int openWindow = 0;
    for (const DBusMenuLayoutItem& entry : root.children) {
        // A separator is known by its type and has no label to compare, so a dash takes its place
        // and its position in the list is still checked.
        if (entry.properties.value(QStringLiteral("type")).toString() == u"separator") {
            labels << QStringLiteral("—");
            continue;
        }
        const QString label = entry.properties.value(QStringLiteral("label")).toString();
        // A property left out has its default, and for enabled that is true; reading a missing one
        // as false would mark usable entries as disabled.
        labels << label + (entry.properties.value(QStringLiteral("enabled"), true).toBool() ? QString() : QStringLiteral(" (disabled)"));
        if (label == u"Open Tallow") openWindow = entry.id;
        if (label == u"Settings…") {
            const auto keys = qdbus_cast<QList<QStringList>>(entry.properties.value(QStringLiteral("shortcut")));
            EXPECT_EQ(keys, (QList<QStringList>{{"Control", "comma"}}));
        }
    }
    EXPECT_EQ(labels, (QStringList{model.statusLine() + " (disabled)", "—", "Open Tallow Bar…", "Open Tallow", "—",
                                   "Update to Tallow 2.1…", "—", "Settings…", "Quit Tallow"}));
    ASSERT_NE(openWindow, 0);

    // The desktop's click runs the item, after the answer.
    const QDBusMessage clicked = menuCall(QStringLiteral("Event"), {openWindow, QStringLiteral("clicked"),
                                                                    QVariant::fromValue(QDBusVariant(QString())), 0u});
    ASSERT_EQ(clicked.type(), QDBusMessage::ReplyMessage) << clicked.errorMessage().toStdString();
    ASSERT_TRUE(waitFor([&] { return !log.isEmpty(); }));
    EXPECT_EQ(log, QStringList{"window"});

    // An entry of an older layout is refused, not guessed.
    const QDBusMessage stale = menuCall(QStringLiteral("GetLayout"), {99999, -1, QStringList()});
    EXPECT_EQ(stale.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(stale.errorName(), "com.canonical.dbusmenu.Error.UnknownId");
}

TEST_F(StatusNotifierTrayTest, ChangesAreSignalledToTheHost) {
    AppSettings settings;
    settings.roots = {folder.path()};
    model.setSettings(settings);
    SignalRecorder host;
    const QString item = QStringLiteral("org.kde.StatusNotifierItem");
    // Subscribed before the changes under test are made: a signal sent earlier would be lost, as
    // the bus keeps none for later listeners.
    ASSERT_TRUE(client->connect(service(), StatusNotifierItem::menuPath, QStringLiteral("com.canonical.dbusmenu"),
                                QStringLiteral("LayoutUpdated"), &host, SLOT(layoutUpdated(uint, int))));
    ASSERT_TRUE(client->connect(service(), StatusNotifierItem::itemPath, item, QStringLiteral("NewIcon"), &host,
                                SLOT(newIcon())));
    ASSERT_TRUE(client->connect(service(), StatusNotifierItem::itemPath, item, QStringLiteral("NewToolTip"), &host,
                                SLOT(newToolTip())));
    const uint before = menuCall(QStringLiteral("GetLayout"), {0, -1, QStringList()}).arguments().value(0).toUInt();

    // A new update item rebuilds the menu with no opening: one newer revision.
    model.setUpdateAvailable(QStringLiteral("3.0"));
    // Compared with the revision read above and not just counted: a signal still on its way from
    // an earlier change carries a revision no newer than that and does not end the wait.
    ASSERT_TRUE(waitFor([&] { return !host.revisions.isEmpty() && host.revisions.last() > before; }));
    bool found = false;
    for (const DBusMenuLayoutItem& entry : layout().children)
        found = found || entry.properties.value(QStringLiteral("label")).toString() == QString::fromUtf8("Update to Tallow 3.0…");
    EXPECT_TRUE(found);

    // Indexing: a new picture (drawn, so no theme name) and a new tooltip.
    const int icons = host.icons;
    const QString idle = model.statusLine();
    model.setStatus(indexingStep(1, 4));
    // If the status line had stayed the same, the tooltip comparison below would prove nothing.
    ASSERT_NE(model.statusLine(), idle);
    ASSERT_TRUE(waitFor([&] { return host.icons > icons && host.toolTips > 0; }));
    // The name has to be empty, for a host may prefer a named icon to the pixels and would then go
    // on showing the plain one.
    EXPECT_EQ(itemProperty(QStringLiteral("IconName")).toString(), QString());
    EXPECT_FALSE(qdbus_cast<QList<StatusNotifierPixmap>>(itemProperty(QStringLiteral("IconPixmap"))).isEmpty());
    EXPECT_EQ(qdbus_cast<StatusNotifierToolTip>(itemProperty(QStringLiteral("ToolTip"))).title,
              QString::fromUtf8("Tallow — ") + model.statusLine());
}

TEST(TrayHostChoice, AWatcherWinsOverXEmbed) {
    struct Case {
        const char* name;
        bool watcher;
        bool xembed;
        StatusTray::Kind expected;
    };
    // All four combinations; the last one decides the rule, the others hold with either order of
    // preference.
    const QList<Case> cases{
        {"nothing", false, false, StatusTray::Kind::none},
        {"XEmbed only", false, true, StatusTray::Kind::xembed},
        {"watcher only", true, false, StatusTray::Kind::statusNotifier},
        {"both", true, true, StatusTray::Kind::statusNotifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrayHostWatcher::choose(c.watcher, c.xembed), c.expected);
    }
}

TEST(DBusMenuLabels, MnemonicsAndUnderscoresInTheProtocolsForm) {
    struct Case {
        QString text;
        QString expected;
    };
    // A single & marks the mnemonic and turns into _, so a real underscore has to be doubled, and
    // && becomes one plain &. The tab and the shortcut text after it are cut, since the shortcut
    // travels as its own property; an & with nothing after it goes away.
    const QList<Case> cases{
        {"&Open", "_Open"},       {"file_name", "file__name"}, {"R&&D", "R&D"},
        {"Open\tCtrl+O", "Open"}, {"Trailing&", "Trailing"},   {QString::fromUtf8("Settings…"), QString::fromUtf8("Settings…")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(DBusMenuExporter::label(c.text), c.expected);
    }
    EXPECT_EQ(DBusMenuExporter::shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Space)),
              (QList<QStringList>{{"Control", "Shift", "space"}}));
    EXPECT_EQ(DBusMenuExporter::shortcut(QKeySequence(Qt::CTRL | Qt::Key_Q)), (QList<QStringList>{{"Control", "q"}}));
    // No shortcut gives an empty list, not a list with an empty combination in it.
    EXPECT_TRUE(DBusMenuExporter::shortcut(QKeySequence()).isEmpty());
}

} // namespace

#include "StatusNotifierTrayTest.moc"
