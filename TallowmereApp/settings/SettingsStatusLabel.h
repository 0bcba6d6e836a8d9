// A status line with a green check or an orange exclamation mark. GUI thread.
#pragma once

#include <QWidget>

class QLabel;

class SettingsStatusLabel : public QWidget {
    Q_OBJECT
public:
    SettingsStatusLabel(const QString& text, bool isGood, QWidget* parent = nullptr);
    void setStatus(const QString& text, bool isGood);
    QString text() const;
    bool isGood() const { return m_good; }

private:
    QLabel* m_icon;
    QLabel* m_text;
    bool m_good = true;
};
