// A placeholder line in a settings card that has no rows ("No folders yet"):
// 12, secondary, inset 16 on every side. GUI thread.
#pragma once

#include <QWidget>

class SettingsText;

class SettingsEmptyRow : public QWidget {
    Q_OBJECT
public:
    explicit SettingsEmptyRow(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;

private:
    SettingsText* m_label;
};
