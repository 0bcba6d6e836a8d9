// A folder's path row: the entry's title over the path ("~" for the home
// folder, one line cut in the middle, full path as tooltip), then "Copy Path"
// and "Show in File Manager". The copy goes through the privacy-aware clipboard,
// so it carries the transient markers while the shield asks for them (a
// plain pasteboard write would let clipboard managers record the path); the
// reveal asks the desktop's file manager. GUI thread.
#pragma once

#include "settings/SettingsAnchor.h"

#include <functional>

class InlineConfirmButton;
class SettingsText;
class SmoothActionButton;

class SettingsPathRow : public SettingsAnchor {
    Q_OBJECT
public:
    SettingsPathRow(const SettingsEntry& entry, const QString& path, QWidget* parent = nullptr);
    void setPath(const QString& path);
    const QString& path() const { return m_path; }
    // The path as shown, "~" standing for the home folder.
    QString shownPath() const;
    static QString abbreviated(const QString& path);
    InlineConfirmButton* copyButton() const { return m_copy; }
    SmoothActionButton* revealButton() const { return m_reveal; }

    // The two actions, as the buttons run them.
    void copyPath() const;
    void reveal() const;
    // Replaces how the folder is shown in the file manager (tests).
    void setRevealAction(std::function<void(const QString&)> action) { m_revealAction = std::move(action); }

private:
    QString m_path;
    SettingsText* m_pathLabel;
    InlineConfirmButton* m_copy;
    SmoothActionButton* m_reveal;
    std::function<void(const QString&)> m_revealAction;
};
