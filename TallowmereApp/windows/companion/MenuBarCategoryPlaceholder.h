// What the companion panel's content area shows for an empty recent-files
// list: the category's symbol and "No Recent …" side by side, centred on a
// faint rounded fill that covers the whole area. Painted; GUI thread.
#pragma once

#include <QWidget>

class MenuBarCategoryPlaceholder : public QWidget {
    Q_OBJECT
public:
    MenuBarCategoryPlaceholder(const QString& title, const QString& icon, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    const QString& icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_icon;
};
