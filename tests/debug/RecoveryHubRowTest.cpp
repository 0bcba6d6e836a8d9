// The recovery hub's row for a chosen folder the application may not read,
// in both forms, light and dark, at the room the browsing window's centre
// gives at its three usual sizes (and the search panel's hub size), held
// to the layout check. Tests run as root, who reads every folder, so the
// folder checks (FolderHealth, where the hub learns what it may list) are
// handed a check that answers for the folder as a listing refused by the
// system does, and the index service's status names the folder unreadable
// as it does for such a folder. With TALLOWMERE_SHOTS set each state is
// photographed there.
#include "debug/LayoutAudit.h"
#include "debug/Snapshot.h"

#include "appcore/AppModel.h"
#include "appcore/FolderHealth.h"
#include "appcore/FolderRecoveryLink.h"
#include "components/ApplicationAppearance.h"
#include "components/ElidedLabel.h"
#include "recovery/FolderDiagnosticsHubView.h"
#include "studio/window/StudioShellRules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class Repairs : public FolderRecoveryLink {
public:
    QStringList calls;
    void unlockFolder(const QString& path) override { calls << QStringLiteral("unlock ") + path; }
    void locateAndReplaceFolder(const QString& path, QWidget*) override { calls << QStringLiteral("locate ") + path; }
    void removeFolder(const QString& path) override { calls << QStringLiteral("remove ") + path; }
    void addQuickstartFolders() override { calls << QStringLiteral("quickstart"); }
    void chooseAndAddFolder(QWidget*) override { calls << QStringLiteral("choose"); }
    void removeAllUnavailableFolders() override { calls << QStringLiteral("clean"); }
};

// The shown buttons' texts, in the order they were made.
QStringList shownButtons(QWidget& root) {
    QStringList texts;
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&root)) texts << button->text();
    return texts;
}

QLabel* labelSaying(QWidget& root, const QString& text) {
    for (QLabel* label : root.findChildren<QLabel*>())
        if (label->text() == text && label->isVisibleTo(&root)) return label;
    return nullptr;
}

} // namespace

TEST(RecoveryHub, APermissionDeniedRowAtEveryWindowSize) {
    const QString folder = QDir::homePath() + QStringLiteral("/Projects/Client Archive 2026");
    FolderHealth health(nullptr, [folder](const QString& path) {
        if (path != folder) return FolderHealth::check(path);
        return FolderHealth::Answer{true, FolderDiagnostic{folder, FolderAccessIssue::permissionDenied}};
    });
    health.checkNow(folder);
    AppSettings settings;
    settings.roots = {folder};
    AppModel model(settings, &health);
    IndexStatus status;
    status.unreadableRoots = {folder};
    model.setStatus(status);
    ASSERT_EQ(model.unavailableRoots(), QStringList{folder});

    struct Room {
        const char* name;
        bool compact;
        QSize size;
    };
    // The centre beside the sidebar at its first width, under the top bar;
    // the panel's hub in its own window, as the layout walk shows it.
    const int sidebar = int(StudioShellRules::defaultSidebarWidth), topBar = 52;
    const Room rooms[] = {
        {"880x579", false, {880 - sidebar, 579 - topBar}},
        {"1140x740", false, {1140 - sidebar, 740 - topBar}},
        {"1440x900", false, {1440 - sidebar, 900 - topBar}},
        {"panel", true, {460, 520}},
    };
    const QString shots = qEnvironmentVariable("TALLOWMERE_SHOTS");
    const LayoutAudit audit(QRect(0, 0, 1440, 900));
    for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
        ApplicationAppearance::choose(mode);
        for (const Room& room : rooms) {
            const std::string where = std::string(room.name) + (mode == AppearanceMode::dark ? " dark" : " light");
            SCOPED_TRACE(where);
            Repairs repairs;
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* hub = new FolderDiagnosticsHubView(model, repairs, room.compact, &health);
            layout->addWidget(hub);
            window.resize(room.size);
            window.show();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            EXPECT_EQ(hub->diagnostics(), (QList<FolderDiagnostic>{{folder, FolderAccessIssue::permissionDenied}}));
            // The whole name, its badge, never squeezed, and the path from
            // the home folder, whole too.
            QStringList shown;
            for (ElidedLabel* label : hub->findChildren<ElidedLabel*>()) shown << label->shownText();
            EXPECT_EQ(shown, (QStringList{QStringLiteral("Client Archive 2026"), QStringLiteral("~/Projects/Client Archive 2026")}));
            QLabel* badge = labelSaying(*hub, QStringLiteral("Permission Needed"));
            ASSERT_NE(badge, nullptr);
            EXPECT_GE(badge->width(), badge->sizeHint().width()) << "the badge is squeezed";
            // The row's repairs are the permission's; no folder is missing,
            // so the quick recovery offers no cleaning.
            EXPECT_EQ(shownButtons(*hub),
                      (QStringList{QStringLiteral("Grant Access"), QStringLiteral("Settings\u2026"), QStringLiteral("\u2715"),
                                   QStringLiteral("Add Desktop && Downloads"), QStringLiteral("Choose Folder\u2026")}));
            for (const auto& finding : audit.check(&window)) ADD_FAILURE() << LayoutAudit::describe(finding).toStdString();
            if (!shots.isEmpty()) {
                const QString file = QStringLiteral("%1/recovery-hub-denied-%2-%3.png")
                                         .arg(shots, QString::fromLatin1(room.name),
                                              mode == AppearanceMode::dark ? QStringLiteral("dark") : QStringLiteral("light"));
                EXPECT_EQ(Snapshot::write(&window, file), QString());
            }
            auto* grant = hub->findChild<QAbstractButton*>(QStringLiteral("grantAccess"));
            ASSERT_NE(grant, nullptr);
            grant->click();
            EXPECT_EQ(repairs.calls, QStringList{QStringLiteral("unlock ") + folder});
        }
    }
    ApplicationAppearance::choose(AppearanceMode::light);
}
