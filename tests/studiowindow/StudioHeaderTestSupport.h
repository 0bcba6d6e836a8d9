// The header's tests: a rig with the header built over it and shown
// offscreen, clicks delivered as mouse events, and readers of the View
// Options menu's titles, the filter popover opened and its pickers chosen
// from, texts in the interface's language. The privacy shield is shared by the whole program,
// so each test leaves it off.
#pragma once

#include "StudioWindowRig.h"

#include "components/StringTable.h"
#include "prefs/PrivacyShieldStore.h"
#include "studio/window/StudioFilterPopover.h"
#include "studio/window/StudioHeaderView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>

struct HeaderRig : StudioWindowRig {
    explicit HeaderRig(const std::function<void(UserDefaults&)>& seed = {}, const AppSettings& settings = AppSettings{})
        : StudioWindowRig(seed, settings)
    {
        header = std::make_unique<StudioHeaderView>(*context);
        header->resize(1200, 140);
        header->show();
    }
    ~HeaderRig()
    {
        header.reset();
        PrivacyShieldStore::shared().setIsActive(false);
        PrivacyShieldStore::shared().setHideVisualSearchPreviews(true);
    }

    // The library section counts as the home launchpad once folders are
    // chosen and something is searchable.
    void makeLaunchpadPossible()
    {
        appModel->editSettings([](AppSettings& settings) { settings.roots = {QStringLiteral("/srv/photos")}; });
        appModel->editStatus([](IndexStatus& status) { status.searchable = 10; });
    }

    std::unique_ptr<StudioHeaderView> header;
};

// A left click in the middle of `widget`, as the pointer gives it.
inline void clickWidget(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// An item's title without the key hint after the tab.
inline QString menuTitle(const QAction* action)
{
    return action->text().section(u'\t', 0, 0);
}

// The titles of `menu`'s items and section headings, in order (rules left out).
inline QStringList menuTitles(const QMenu* menu)
{
    QStringList titles;
    for (const QAction* action : menu->actions())
        if (!action->text().isEmpty()) titles << menuTitle(action);
    return titles;
}

// The item titled `title` in `menu` or its submenus.
inline QAction* menuItem(const QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions()) {
        if (menuTitle(action) == title && action->isEnabled() && !action->isSeparator()) return action;
        if (action->menu())
            if (QAction* inner = menuItem(action->menu(), title)) return inner;
    }
    return nullptr;
}

// `text` in the interface's language.
inline QString words(const char* text) { return StringTable::localized(QString::fromUtf8(text)); }

// Opens the header's filter popover, as its button does.
inline StudioFilterPopover* openPopover(HeaderRig& rig)
{
    rig.state->setShowingFilterPopover(true);
    return rig.header->filterPopover();
}

// Picks the entry titled `title` in `box` as a user does (the box tells of
// the choice); a failure of the test when it has none.
inline void choose(QComboBox* box, const QString& title)
{
    const int index = box->findText(title);
    ASSERT_GE(index, 0) << title.toStdString();
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}
