// Where Ctrl+Z goes. The key belongs to Edit ▸ Undo, which undoes the
// newest entry of the page on screen, whichever widget of the page has the
// focus: a page's own key handling, a list, a button or a menu just closed
// never keeps it. The one exception is a text field with typing of its own
// to undo that came after that entry (TextFieldEdits::keepsUndo). It is an
// event filter on the application that turns down the focus widget's claim
// on the key (its ShortcutOverride) so the shortcut reaches the menu's item.
// Made once by MainMenuBuilder; GUI thread, called on every shortcut key.
#pragma once

#include <QObject>

#include <functional>

class PageUndoHistory;

class UndoKeyRoute : public QObject {
public:
    UndoKeyRoute(std::function<PageUndoHistory*()> pageOnScreen, QObject* parent);
    ~UndoKeyRoute() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<PageUndoHistory*()> m_pageOnScreen;
};
