// The two-line label of a settings row: the title, and under it an optional
// wrapping subtitle in the secondary colour. Texts go through the string
// table. GUI thread.
#pragma once

#include <QWidget>
#include <optional>

class QLabel;

class SettingsRowLabel : public QWidget {
    Q_OBJECT
public:
    SettingsRowLabel(const QString& title, const std::optional<QString>& subtitle, QWidget* parent = nullptr);
    void setSubtitle(const std::optional<QString>& subtitle);
    QString titleText() const;
    QString subtitleText() const;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
};
