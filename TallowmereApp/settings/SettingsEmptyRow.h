// A placeholder line in a settings card that has no rows ("No folders yet").
// GUI thread.
#pragma once

#include <QWidget>

class QLabel;

class SettingsEmptyRow : public QWidget {
    Q_OBJECT
public:
    explicit SettingsEmptyRow(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;

private:
    QLabel* m_label;
};
