// The two-line label of a settings row: the title (13, primary), and under
// it an optional subtitle (11, secondary) wrapping over as many lines as it
// needs. Texts go through the string table. One accessible element. GUI
// thread.
#pragma once

#include <QWidget>
#include <optional>

class SettingsText;

class SettingsRowLabel : public QWidget {
    Q_OBJECT
public:
    SettingsRowLabel(const QString& title, const std::optional<QString>& subtitle, QWidget* parent = nullptr);
    void setSubtitle(const std::optional<QString>& subtitle);
    QString titleText() const;
    // Empty when the label has no subtitle line.
    QString subtitleText() const;

private:
    void updateAccessibleName();

    SettingsText* m_title;
    SettingsText* m_subtitle;
};
