// The welcome page shown while no folder is chosen: its texts with and
// without a search shortcut, its buttons and Return, as the browsing
// window's centre shows it.
#include "studio/canvas/LibraryPreparationView.h"
#include "studio/window/StudioCentreView.h"
#include "studiowindow/StudioWindowRig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The page's window-wide shortcut for `key`, as the window's key handling
// would trigger it.
void type(QWidget& page, Qt::Key key)
{
    for (QShortcut* shortcut : page.findChildren<QShortcut*>())
        if (shortcut->key() == QKeySequence(key) && shortcut->context() == Qt::WindowShortcut &&
            shortcut->isEnabled())
            Q_EMIT shortcut->activated();
}

const QString welcomeTitle = QStringLiteral("Your files, easier to find");
const QString welcomeDetail =
    QStringLiteral("Add your folders once. Then find files by their name or by what you remember about them.");
const QString howItWorks = QStringLiteral("Search by filename first, or describe a file once its contents have been "
                                          "indexed. Select a result to preview it; press Return to open it.");

TEST(LibraryPreparationView, TextsWithAndWithoutASearchShortcut)
{
    StudioWindowRig rig;
    LibraryPreparationView view(*rig.context);
    const QStringList points = {QStringLiteral("Add your standard folders together"),
                                QStringLiteral("Search photos, videos, documents, and audio"),
                                QStringLiteral("Keep your files and searches on this computer")};
    EXPECT_EQ(view.shownTexts(), QStringList({welcomeTitle, welcomeDetail, QStringLiteral("Set Up Tallow")}) + points +
                                     QStringList({QStringLiteral("Set a search shortcut…"), howItWorks}));
    EXPECT_TRUE(view.pressButton(QStringLiteral("Set a search shortcut…")));
    EXPECT_EQ(rig.app.settingsTabs, QStringList{QStringLiteral("general")});

    // The page follows the hot key as it is registered and dropped.
    int changes = 0;
    QObject::connect(&view, &LibraryPreparationView::contentChanged, [&] { ++changes; });
    rig.appModel->setHotkey(QStringLiteral("Ctrl+Space"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view.shownTexts().value(6), QStringLiteral("Open search anytime with Ctrl+Space"));
    EXPECT_FALSE(view.pressButton(QStringLiteral("Set a search shortcut…")));
    // A status change that leaves the texts alone rebuilds nothing.
    IndexStatus status;
    status.activity = IndexActivity::indexing(1, 5);
    rig.appModel->setStatus(status);
    EXPECT_EQ(changes, 1);
    rig.appModel->setHotkey(std::nullopt);
    EXPECT_EQ(view.shownTexts().value(6), QStringLiteral("Set a search shortcut…"));
}

TEST(LibraryPreparationView, SetUpOpensTheFirstRunWindowByClickOrReturn)
{
    StudioWindowRig rig;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(field);
    auto* view = new LibraryPreparationView(*rig.context, &window);
    layout->addWidget(view);
    window.resize(900, 700);
    window.show();

    EXPECT_TRUE(view->pressButton(QStringLiteral("Set Up Tallow")));
    EXPECT_EQ(rig.app.onboardingCount, 1);

    // Return is the page's default action, wherever the focus is in the window.
    field->setFocus();
    type(*view, Qt::Key_Return);
    EXPECT_EQ(rig.app.onboardingCount, 2);
    type(*view, Qt::Key_Enter);
    EXPECT_EQ(rig.app.onboardingCount, 3);

    // Hidden, the page takes no keys.
    view->hide();
    type(*view, Qt::Key_Return);
    EXPECT_EQ(rig.app.onboardingCount, 3);
}

TEST(LibraryPreparationView, LaysOutWithinItsColumn)
{
    StudioWindowRig rig;
    LibraryPreparationView view(*rig.context);
    view.resize(1200, 800);
    view.show();
    QAbstractButton* setUp = view.setUpButton();
    ASSERT_NE(setUp, nullptr);
    QCoreApplication::processEvents();
    // 32 points in from the leading edge; the column fills the page up to 680.
    EXPECT_EQ(setUp->mapTo(&view, QPoint(0, 0)).x(), 32);
    EXPECT_EQ(setUp->parentWidget()->width(), 680);
    view.resize(500, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(setUp->parentWidget()->width(), 500 - 64);
    view.resize(1200, 800);
    QCoreApplication::processEvents();
    for (QWidget* child : view.findChildren<QWidget*>()) {
        if (!child->isVisible() || child == &view) continue;
        const QRect box(child->mapTo(&view, QPoint(0, 0)), child->size());
        if (child->inherits("QScrollBar") || child->inherits("QScrollArea") || box.width() >= 1100) continue;
        EXPECT_LE(box.right(), 32 + 680) << child->metaObject()->className();
    }
}

TEST(LibraryPreparationInCentre, TheCentreShowsTheWelcomePageWhileNoFolderIsChosen)
{
    StudioWindowRig rig;
    StudioCentreView centre(*rig.context);
    rig.search->setQuery(QStringLiteral("anything"));
    centre.refresh();
    EXPECT_EQ(centre.outer(), StudioCentreOuter::libraryPreparation);
    auto* page = centre.findChild<LibraryPreparationView*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(centre.shownTexts(), page->shownTexts());
    EXPECT_TRUE(centre.pressButton(QStringLiteral("Set Up Tallow")));
    EXPECT_EQ(rig.app.onboardingCount, 1);

    // Laid out in the centre, the column takes the page's width up to 680.
    centre.resize(400, 600);
    centre.show();
    StudioWindowRig::spinUntil([] { return false; }, 50);
    centre.resize(900, 700);
    StudioWindowRig::spinUntil([&] { return page->setUpButton() && page->setUpButton()->parentWidget()->width() == 680; });
    ASSERT_NE(page->setUpButton(), nullptr);
    EXPECT_EQ(page->setUpButton()->parentWidget()->width(), 680);

    // The page is kept across refreshes, and the centre's texts follow it.
    centre.refresh();
    EXPECT_EQ(centre.findChild<LibraryPreparationView*>(), page);
    rig.appModel->setHotkey(QStringLiteral("Alt+Space"));
    ASSERT_TRUE(StudioWindowRig::spinUntil(
        [&] { return centre.shownTexts().contains(QStringLiteral("Open search anytime with Alt+Space")); }));
}

} // namespace
