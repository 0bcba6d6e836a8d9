// The layout check of development runs: walks the visible widgets of a
// window as it is laid out now and names what a person would see as broken:
// two siblings drawn over each other, a text cut without "…" (or cut to less
// than its first word, or cut although its row leaves the room unused), a
// control cut off by the widget that holds it, a popover, menu or window
// that leaves the screen, and a text whose colour is
// too close to what is painted behind it. A widget that paints its controls
// itself can name them in a "layoutParts" property (maps of "name" and
// "rect"); they are checked like siblings. The debug hooks run it over every
// page at several window sizes ("-debugLayoutCheck"); its unit tests run it
// over small fixture widgets. It reads geometry, fonts, palettes and one
// picture of the window; it changes nothing. GUI thread.
#pragma once

#include "components/TextContrast.h"
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

class QWidget;

class LayoutAudit {
public:
    struct Finding {
        QString path;       // "SearchWindow/QWidget[2]/ElidedLabel[0]", from the window down
        QString className;
        QString text;       // the widget's text, when it has one
        QString rule;       // what is wrong, in words
        bool operator==(const Finding&) const = default;
    };

    // The ratio the check asks of text against its background.
    static constexpr double minimumContrast = TextContrast::minimumRatio;

    // `screen`: the screen the windows must stay inside (global coordinates).
    explicit LayoutAudit(const QRect& screen);

    // Every finding in `window` and its visible descendants, in walk order.
    std::vector<Finding> check(QWidget* window) const;
    // The visible top-level windows, popups and menus that leave the screen.
    std::vector<Finding> checkWindows() const;

    // The contrast ratio of two opaque colours (1 to 21).
    static double contrast(const QColor& a, const QColor& b);
    // One line for the log: "<path> (<class>) “text”: <rule>".
    static QString describe(const Finding& finding);

private:
    struct Walk;
    void visit(Walk& walk, QWidget* widget) const;
    void checkOverlaps(Walk& walk, QWidget* parent) const;
    void checkText(Walk& walk, QWidget* widget) const;
    void checkToast(Walk& walk, QWidget* widget) const;
    void checkCutWithRoom(Walk& walk, QWidget* widget, const QString& shown, double needed, double room) const;
    void checkClipping(Walk& walk, QWidget* widget) const;
    void checkContrast(Walk& walk, QWidget* widget) const;

    QRect m_screen;
};
