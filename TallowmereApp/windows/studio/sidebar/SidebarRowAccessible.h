// What assistive technology reads of the sidebar's rows: a button named by
// the row's shown title ("Tag " and the name for a tag row), valued by the
// item row's count text ("", "1 item", "N items"), and selected while the
// row stands for the window's current section; a section header's title
// reads as its name, "Expanded"/"Collapsed" and a hint. Installed once as an
// accessibility factory by the first row made. GUI thread.
#pragma once

#include <QAccessibleWidget>

class SidebarRowAccessible : public QAccessibleWidget {
public:
    explicit SidebarRowAccessible(QWidget* row);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    // Registers the factory (only the first call does anything).
    static void install();
};
