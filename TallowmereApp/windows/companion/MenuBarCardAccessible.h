// What assistive technology reads of a companion card: one button named by
// the file's shown name (masked while the shield masks names), whose press
// action opens the file as a click does. Installed once as an accessibility
// factory by the first card made. GUI thread.
#pragma once

#include <QAccessibleWidget>

class MenuBarCardAccessible : public QAccessibleWidget {
public:
    explicit MenuBarCardAccessible(QWidget* card);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // Registers the factory (only the first call does anything).
    static void install();
};
