// A status line: the text in primary with a mark before it, a green
// "checkmark.circle.fill" when good, else an orange
// "exclamationmark.circle.fill"; both at 12. GUI thread.
#pragma once

#include <QWidget>

class SettingsText;

class SettingsStatusLabel : public QWidget {
    Q_OBJECT
public:
    SettingsStatusLabel(const QString& text, bool isGood, QWidget* parent = nullptr);
    void setStatus(const QString& text, bool isGood);
    QString text() const;
    bool isGood() const { return m_good; }
    // The mark's symbol name for a state.
    static QString symbolName(bool isGood);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SettingsText* m_text;
    bool m_good = true;
};
