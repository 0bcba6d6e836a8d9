// One chosen folder in the folder lists of the Indexed Folders and Code
// panes: its icon, name and path, how much of it is indexed, what waits or
// failed, the kinds found, and for a folder that is gone, not connected or
// cannot be read a badge and the ways to fix it. The remove button at its end runs
// the pane's action. Built from one engine summary; setSummary() redraws it
// after a refresh. The icon comes from the icon theme, never from the
// folder itself, so a dead mount cannot stall the window. GUI thread.
#pragma once

#include "engine/Engine.h"

#include <QLocale>
#include <QWidget>
#include <functional>
#include <optional>

class ElidedLabel;
class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class SettingsBackend;

class FolderStatusRow : public QWidget {
    Q_OBJECT
public:
    // What the row shows for a summary (tests read it without widgets).
    struct Presentation {
        QString name;
        QString shortPath;
        // "Not connected" (a folder on a drive that is not mounted), "Folder
        // Not Found" (any other folder that is gone) or "No access"; none
        // for a healthy folder.
        std::optional<QString> badge;
        // The picture: the folder, a drive for one on an unplugged drive, a
        // folder with a question mark for one that is gone.
        enum class Icon { folder, drive, missingFolder };
        Icon icon = Icon::folder;
        bool showsAccessButtons = false;
        bool dimmedIcon = false;
        QString progress;
        // "1 waiting · 3 skipped"; empty when every count is 0.
        QString states;
        bool showsKinds = false;
    };
    static Presentation present(const Engine::RootSummary& summary, const QLocale& locale = QLocale());

    FolderStatusRow(const Engine::RootSummary& summary, SettingsBackend& backend, std::function<void()> remove,
                    QWidget* parent = nullptr);

    // The red-on-hover "minus.circle.fill" button in a 24 by 24 frame that
    // ends the row (and each skipped folder of the Indexed Folders pane).
    static QAbstractButton* makeRemoveButton(double pixels, QWidget* parent);

    void setSummary(const Engine::RootSummary& summary);
    const Engine::RootSummary& summary() const { return m_summary; }
    const Presentation& presentation() const { return m_shown; }

    QAbstractButton* removeButton() const { return m_remove; }
    // Null unless the folder cannot be read.
    QAbstractButton* grantAccessButton() const { return m_grant; }
    QAbstractButton* settingsButton() const { return m_settings; }

private:
    void rebuild();

    Engine::RootSummary m_summary;
    SettingsBackend& m_backend;
    std::function<void()> m_removeAction;
    Presentation m_shown;
    QLabel* m_icon;
    QHBoxLayout* m_firstLine;
    QVBoxLayout* m_middle;
    QVBoxLayout* m_trailing;
    QAbstractButton* m_remove;
    QAbstractButton* m_grant = nullptr;
    QAbstractButton* m_settings = nullptr;
};
