// Draws the settings page and the building blocks offscreen, light and dark:
// the page with both badges, the "ocr" results and a revealed entry, and a
// pane of every block with one row highlighted. Checks that each picture
// holds drawn content and, when TALLOWMERE_SHOTS names a folder, writes them
// there (<name>-<light|dark>.png) for a look by eye.
#include "SettingsPageRig.h"

#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "prefs/PrivacyShieldStore.h"
#include "settings/InlineConfirmButton.h"
#include "settings/SettingsEmptyRow.h"
#include "settings/SettingsKeyCaps.h"
#include "settings/SettingsPane.h"
#include "settings/SettingsPathRow.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsSidebarList.h"
#include "settings/SettingsStatusLabel.h"
#include "settings/SettingsToggleRow.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include "results/PointerClicks.h"
#include "sidebar/SidebarInput.h"

#include <gtest/gtest.h>

namespace {

// Both tests build a widget, show it, let it settle and hand it to photograph, which switches the
// shared appearance to light and then dark and grabs the widget after a wait. The page test drives
// a single page through three states, so the later pictures build on the query and highlight left
// by the earlier steps. The appearance and the privacy shield are shared by the process:
// photograph ends by applying light again, and the page test puts the shield back. A picture with
// too few colours fails without stopping the remaining ones.
void photograph(QWidget& host, const QString& name)
{
    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(name.toStdString() + " " + look);
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        settleFor(250);
        const QImage shot = host.grab().toImage();
        EXPECT_GE(distinctColours(shot, 12), 12);
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            // The call to arg belongs to the pattern alone, so a percent sign in the folder name
            // is left as it is. With the folder /tmp/shots, the first dark picture becomes
            // /tmp/shots/settings-tabs-dark.png.
            shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/%1-%2.png").arg(name, QString::fromUtf8(look)));
        }
    }
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}

} // namespace

TEST(SettingsShotsTest, PageWithBadgesResultsAndARevealedEntry)
{
    AppSettings settings;
    settings.roots = {QStringLiteral("/home/ann/Documents"), QStringLiteral("/media/ann/Backup")};
    SettingsPageRig rig(settings);
    IndexStatus status;
    // Repeats the second root exactly, so one configured folder counts as missing while the other
    // does not.
    status.missingRoots = {QStringLiteral("/media/ann/Backup")};
    rig.model->setStatus(status);
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // The store is shared, so its earlier value is kept for the last line of the test. The shield
    // goes on before the page is built, so the first picture is taken with it active.
    const bool was = shield.isActive();
    shield.setIsActive(true);
    SettingsPageView& page = rig.makePage(SettingsTab::general);
    page.resize(1100, 680);
    page.show();
    settleFor(50);
    photograph(page, QStringLiteral("settings-tabs"));
    page.sidebar()->setQuery(QStringLiteral("ocr"));
    // Moves the highlight on from the first result, so Return below reveals the second match when
    // there is one.
    page.sidebar()->move(+1);
    photograph(page, QStringLiteral("settings-search"));
    SidebarInput::keyClick(page.sidebar()->searchField(), Qt::Key_Return);
    // The two waits of 250 ms in photograph add up to about half a second, which fits in the 1.6 s
    // that the state tests give a highlight before it clears.
    photograph(page, QStringLiteral("settings-revealed"));
    shield.setIsActive(was);
}

TEST(SettingsShotsTest, EveryBlockWithOneRowHighlighted)
{
    SettingsPageRig rig;
    SettingsPane pane(SettingsTab::general, *rig.context);
    // The toggle bindings capture these two by reference, so the rows read and write plain locals
    // and no stored preference is touched. One starts on and the other off, which puts both switch
    // positions in the picture.
    bool on = true;
    bool off = false;
    auto* appearance = new SettingsSection(QStringLiteral("Window"), QStringLiteral("Rows bring their own insets; the card adds none."));
    auto* picker = new QComboBox;
    picker->addItems({QStringLiteral("Past 90 Days"), QStringLiteral("All Time")});
    appearance->addRow(new SettingsRow(SettingsCatalog::entry(QStringLiteral("recentWindow")), picker));
    appearance->addDivider();
    appearance->addRow(new SettingsToggleRow(SettingsCatalog::entry(QStringLiteral("sidebarTags")),
                                             PrefBinding<bool>{[&on] { return on; }, [&on](bool v) { on = v; }}));
    appearance->addDivider();
    appearance->addRow(new SettingsToggleRow(SettingsCatalog::entry(QStringLiteral("monochromeIcons")),
                                             PrefBinding<bool>{[&off] { return off; }, [&off](bool v) { off = v; }}));
    pane.addSection(appearance);

    auto* storage = new SettingsSection(QString());
    storage->setAccessory(new InlineConfirmButton(QStringLiteral("Clear Caches"), QStringLiteral("Cleared"), true, [] {}));
    storage->addRow(new SettingsPathRow(SettingsCatalog::entry(QStringLiteral("dockIcon")),
                                        QDir::homePath() + QStringLiteral("/.local/share/tallowmere/index")));
    storage->addDivider();
    auto* status = new SettingsAnchor(SettingsCatalog::entry(QStringLiteral("menuBarIcon")));
    // Constructing the layout with the anchor installs it there, and widgets added to it become
    // children of the anchor.
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(16, 12, 16, 12);
    statusRow->addWidget(new SettingsStatusLabel(QStringLiteral("Every folder can be read"), true));
    statusRow->addWidget(new SettingsStatusLabel(QStringLiteral("One folder is missing"), false));
    statusRow->addWidget(new SettingsKeyCaps({QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("Space")}));
    storage->addRow(status);
    pane.addSection(storage);

    auto* empty = new SettingsSection(QStringLiteral("Code folders"));
    empty->addRow(new SettingsEmptyRow(QStringLiteral("No code folders yet")));
    pane.addSection(empty);

    pane.resize(820, 640);
    pane.show();
    settleFor(50);
    // The id has to be that of a row added above, here the first toggle. It is set straight on the
    // pane, without going through a reveal.
    pane.setHighlight(QStringLiteral("sidebarTags"));
    photograph(pane, QStringLiteral("settings-blocks"));
}
