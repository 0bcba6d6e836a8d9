// A folder's path row: the entry's title over the path ("~" for the home
// folder, middle-truncated, full path as tooltip), then "Copy Path" (through
// the privacy-aware clipboard) and "Show in Finder". GUI thread.
#pragma once

#include "settings/SettingsAnchor.h"

class QLabel;
class InlineConfirmButton;
class SmoothActionButton;

class SettingsPathRow : public SettingsAnchor {
    Q_OBJECT
public:
    SettingsPathRow(const SettingsEntry& entry, const QString& path, QWidget* parent = nullptr);
    void setPath(const QString& path);
    const QString& path() const { return m_path; }
    QString shownPath() const;
    InlineConfirmButton* copyButton() const { return m_copy; }
    SmoothActionButton* revealButton() const { return m_reveal; }

private:
    QString m_path;
    QLabel* m_pathLabel;
    InlineConfirmButton* m_copy;
    SmoothActionButton* m_reveal;
};
