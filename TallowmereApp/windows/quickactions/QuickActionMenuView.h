// The quick-action menu over the search panel: a dimming layer over the
// whole panel (a click on it closes the menu) and, centred on it, the 320-
// point card with the file's header (icon, name, path, close button) above
// the scrolling list of actions. It follows "Tallowmere.quickActionMenuMove",
// "Tallowmere.quickActionMenuConfirm" and "Tallowmere.quickActionMenuKey"
// while it lives and never keeps the keyboard: keys go on to the panel,
// which turns them into those three.
//
// `make` is the panel's menu factory, over what the shell hands it of the
// panel. GUI thread.
#pragma once

#include "Platform/NotificationCenter.h"
#include "components/PrintedKeysSource.h"
#include "quickactions/QuickActionMenu.h"
#include "quickactions/QuickActionPanelLink.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class QScrollArea;
class QuickActionList;

class QuickActionMenuView : public QWidget, public PrintedKeysSource {
    Q_OBJECT
public:
    static constexpr double headerHeight = 45;  // 8 + the 29-point text stack + 8

    QuickActionMenuView(QuickActionMenu menu, QWidget* parent = nullptr);
    ~QuickActionMenuView() override;

    // The panel's factory: the menu for `row` over `host`, with the panel's
    // services and the sheets it can open.
    static QWidget* make(QuickActionPanelLink panel, const ResultRow& row, QWidget* host);

    QuickActionMenu& menu() { return m_menu; }
    QStringList printedKeys() const override { return m_menu.printedKeys(); }
    QuickActionList* list() const { return m_list; }
    // The card in this widget's coordinates.
    QRectF cardRect() const;
    QRectF closeButtonRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutCard();
    void scrollToSelection();
    void dismiss();

    QuickActionMenu m_menu;
    QScrollArea* m_scroll = nullptr;
    QuickActionList* m_list = nullptr;
    QPointer<QWidget> m_keyboardHolder;
    bool m_appeared = false;
    // The frosted card as last drawn: what lies behind a menu does not change
    // while it is open, and blurring the window again for every selection
    // step costs far more than the step itself.
    QImage m_frosted;
    QRectF m_frostedCard;
    ObserverToken m_moveObserver;
    ObserverToken m_confirmObserver;
    ObserverToken m_keyObserver;
};
