/*
 * Turns the library's state into two lines of text and one repair offer. The texts come from
 * refresh(), which reads the clock, the model and the privacy shield afresh and keeps its verdict
 * in m_notice and m_locateFolder. Model and shield signals, a palette change and a show event lead
 * there. A press on the pill runs repair(), which acts on the notice the last refresh stored, so
 * wording and action come from the same pass.
 */
#include "studio/canvas/HomeHeroBand.h"

#include "studio/canvas/HomeHealthBannerPill.h"
#include "studio/canvas/HomeTexts.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppModel.h"
#include "appcore/FolderDiagnostic.h"
#include "appcore/FolderHealth.h"
#include "studio/window/StudioAppLink.h"
#include "studio/window/StudioWindowContext.h"

#include "Platform/Calendar.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

// The function in now must not be empty: refresh(), run at the end of this constructor, calls it
// without a check, and an empty std::function throws.
HomeHeroBand::HomeHeroBand(StudioWindowContext& context, PrivacyShieldStore& shield, std::function<double()> now,
                           QWidget* parent)
    : QWidget(parent), m_context(context), m_shield(shield), m_now(std::move(now)), m_greeting(new QLabel(this)),
      m_status(new QLabel(this)),
      m_pill(new HomeHealthBannerPill(QStringLiteral("folder.badge.questionmark"),
                                      ComponentPainter::color(SystemColors::orange()), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_greeting->setFont(AppTypography::system(22, QFont::DemiBold));
    m_greeting->setTextFormat(Qt::PlainText);
    m_status->setFont(AppTypography::system(13, QFont::Normal, AppTypography::Design::standard, true));
    // The line can carry a message from the model; as plain text, a character such as < in it is
    // shown and not read as markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    texts->addWidget(m_greeting);
    texts->addWidget(m_status);
    column->addLayout(texts);
    column->addWidget(m_pill);

    connect(&context.model, &AppModel::statusChanged, this, &HomeHeroBand::refresh);
    connect(&context.model, &AppModel::settingsChanged, this, &HomeHeroBand::refresh);
    connect(&shield, &PrivacyShieldStore::isActiveChanged, this, &HomeHeroBand::refresh);
    refresh();
}

// One gone folder is enough to rule out the grant offer. Two empty lists take the first branch and
// give a notice for 0 folders; refresh() then hides the pill or puts the damaged index notice in
// its place.
HomeHeroBand::AccessNotice HomeHeroBand::accessNotice(const QStringList& unreadable, const QStringList& gone)
{
    using StringTable::formatted;
    using StringTable::localized;
    AccessNotice notice;
    if (gone.isEmpty()) {
        notice.message = accessMessage(unreadable.size());
        notice.actionTitle = localized(QStringLiteral("Grant Access"));
        notice.repair = AccessNotice::Repair::grantAccess;
        return notice;
    }
    notice.actionTitle = localized(QStringLiteral("Folder Settings\u2026"));
    notice.repair = AccessNotice::Repair::folderSettings;
    // Mixed trouble gets one neutral sentence with the sum: 2 unreadable and 1 gone read as "3
    // folders can't be reached".
    const qint64 count = unreadable.size() + gone.size();
    if (!unreadable.isEmpty()) {
        notice.message = formatted(QStringLiteral("%@ folders can't be reached"), {Formatters::groupedInteger(count)});
        return notice;
    }
    // From here unreadable is empty, so count is the number of gone folders and at least 1. The
    // mounts are read once for the whole list.
    const QStringList mounts = FolderDiagnostic::mountRoots();
    const bool allOnDrives = std::all_of(gone.begin(), gone.end(), [&](const QString& path) {
        return !FolderDiagnostic::volumeFolder(path, mounts).isEmpty();
    });
    // A single path without a volume folder forces the general wording: with 2 gone folders, 1 of
    // them on a drive, the text is "2 folders can't be found".
    if (allOnDrives)
        notice.message = count == 1 ? localized(QStringLiteral("1 folder is on a disconnected drive"))
                                    : formatted(QStringLiteral("%@ folders are on a disconnected drive"),
                                                {Formatters::groupedInteger(count)});
    else
        notice.message = count == 1 ? localized(QStringLiteral("1 folder can't be found"))
                                    : formatted(QStringLiteral("%@ folders can't be found"), {Formatters::groupedInteger(count)});
    // Locating replaces one folder, so it is offered for exactly one; from 2 up the folder
    // settings chosen above stay.
    if (count == 1) {
        notice.actionTitle = localized(QStringLiteral("Locate\u2026"));
        notice.repair = AccessNotice::Repair::locate;
    }
    return notice;
}

QString HomeHeroBand::accessMessage(qint64 folders)
{
    if (folders == 1) return StringTable::localized(QStringLiteral("1 folder needs access permission"));
    return StringTable::formatted(QStringLiteral("%@ folders need access permission"), {Formatters::groupedInteger(folders)});
}

void HomeHeroBand::refresh()
{
    // The palette holds a resolved colour, not the token, so it has to be set again after a change
    // of appearance.
    auto tint = [](QLabel* label, const TokenColor& token) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ComponentPainter::color(token));
        label->setPalette(palette);
    };
    m_greeting->setText(HomeGreeting::title(m_now(), Calendar::current()));
    tint(m_greeting, SystemColors::primary());
    const AppModel& model = m_context.model;
    // An index that cannot be opened or an indexer that stopped counts
    // nothing: the line says what went wrong instead of "0 files".
    const IndexActivity& activity = model.status().activity;
    // The first match wins: an active shield hides counts and index errors alike, then a failure
    // shows its message, then an upgrade the model's own line, and the counts come last.
    m_status->setText(m_shield.isActive()
                          ? StringTable::localized(
                                QStringLiteral("Search by description or filename, or drop a file to find similar ones."))
                      : activity.kind == IndexActivity::Kind::failed
                          ? StringTable::localized(activity.message)
                      : activity.kind == IndexActivity::Kind::upgrading
                          ? model.statusLine()
                          : HomeStatusLine::text(model.status().files, model.status().searchable,
                                                 model.settings().roots.size(), QLocale(), model.status().failed,
                                                 model.status().skipped));
    tint(m_status, SystemColors::secondary());
    const QStringList unavailable = model.unavailableRoots();
    // A chosen folder the model calls unavailable that is still a folder is
    // one the indexer cannot read; the others are gone (the model's folder
    // checks run off the main thread, so a dead mount never stalls this).
    QStringList unreadable, gone;
    // A folder without an answer goes to unreadable, so it is not called gone without evidence; an
    // answer that it is no directory puts it in gone.
    for (const QString& root : unavailable) {
        const auto answer = FolderHealth::shared().answer(root);
        (!answer || answer->isDirectory ? unreadable : gone) << root;
    }
    m_notice = accessNotice(unreadable, gone);
    // Empty when nothing is gone. repair() reads it just for locate, which accessNotice() picks
    // when exactly one folder is gone, so the first entry is that folder.
    m_locateFolder = gone.value(0);
    // A damaged index comes first: until it is rebuilt nothing is searched.
    const bool damaged = activity.kind == IndexActivity::Kind::failed && model.status().indexDamaged;
    // Overwrites the folder notice, so it has to come after accessNotice(); folder trouble shows
    // again at the first refresh that finds no damage.
    if (damaged)
        m_notice = {StringTable::localized(QStringLiteral("The index file is damaged")),
                    StringTable::localized(QStringLiteral("Rebuild Index")), AccessNotice::Repair::rebuildIndex};
    m_pill->setMessage(m_notice.message);
    // The action looks up m_notice when pressed, not now, so it follows whatever the latest
    // refresh decided.
    m_pill->setAction(m_notice.actionTitle, [this] { repair(); });
    m_pill->setVisible(damaged || !unavailable.isEmpty());
}

// refresh() sets palettes on the child labels and not on this widget, so it does not bring this
// event back in a loop.
void HomeHeroBand::changeEvent(QEvent* event)
{
    // A new appearance: the texts take its colours.
    if (event->type() == QEvent::PaletteChange) refresh();
    QWidget::changeEvent(event);
}

// The greeting keeps no timer: it is worked out again whenever the home
// comes back on screen.
void HomeHeroBand::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

QString HomeHeroBand::greeting() const { return m_greeting->text(); }

QString HomeHeroBand::statusText() const { return m_status->text(); }

// isHidden() reports the explicit hide done by refresh(). isVisible() would also be false while a
// parent is off screen, and the pill would then seem absent in a window not yet shown.
HomeHealthBannerPill* HomeHeroBand::pill() const { return m_pill->isHidden() ? nullptr : m_pill; }

void HomeHeroBand::repair()
{
    switch (m_notice.repair) {
    case AccessNotice::Repair::grantAccess: grantAccess(); break;
    case AccessNotice::Repair::locate: m_context.app.locateAndReplaceFolder(m_locateFolder, window()); break;
    case AccessNotice::Repair::folderSettings: m_context.app.showSettings(QStringLiteral("folders")); break;
    case AccessNotice::Repair::rebuildIndex: m_context.app.rebuildDamagedIndex(); break;
    }
}

void HomeHeroBand::grantAccess()
{
    // The walk may outlive the home: only the application link (which
    // outlives every window) is captured.
    StudioAppLink& app = m_context.app;
    // activeWindow() is null while no window of the application is active; the band's own window
    // steps in then.
    QWidget* window = QApplication::activeWindow() ? QApplication::activeWindow() : this->window();
    app.unlockAllUnreadableFolders(window, [&app](int granted) {
        if (granted == 0) app.showSettings(QStringLiteral("folders"));
    });
}
