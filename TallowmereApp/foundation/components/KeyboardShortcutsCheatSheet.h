// The keyboard shortcut cheat sheet: a 720 x 460 dialog listing the
// application's keys in three fixed columns (navigation and view, file
// actions, tools and drawers), with the summon hot key as the user has set
// it on the first row. Every other key is read from CommandKeys, the table
// the menu bar binds its keys from and the browsing window's and the bar's
// key tables match presses against. Key texts use this desktop's names:
// Ctrl, Alt, Shift and Super. Escape, "Done" and the close cross all reject the dialog; whoever
// shows it (the browsing window's sheets) clears its own state on
// `finished`. It redraws when the hot key changes. GUI thread.
#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class AppModel;
class QHBoxLayout;
class QScrollArea;

class KeyboardShortcutsCheatSheet : public QDialog {
    Q_OBJECT
public:
    struct ShortcutGroup {
        QString title;
        QString icon;
        std::vector<std::pair<QString, QString>> items;  // key text, description
        // Per item, one entry per alternative of its key text (joined by
        // " / ", or by spaces for the arrows): the text of that key and the
        // CommandKeys identifier it shows, or empty for a key of its own.
        std::vector<QStringList> keys;
        std::vector<QStringList> commands;
    };

    // `model`: where the hot key is read; null shows the default key.
    explicit KeyboardShortcutsCheatSheet(AppModel* model, QWidget* parent = nullptr);

    // The three columns, the first row's key being `hotkey` (its display
    // text) or the default summon key when none is set.
    static std::vector<ShortcutGroup> groups(const std::optional<QString>& hotkey);
    // A key text written with the key symbols in this desktop's words:
    // "⇧⌘C" -> "Ctrl+Shift+C", "⌘[ / ⌘]" -> "Ctrl+[ / Ctrl+]". Texts without
    // modifier symbols come back unchanged.
    static QString desktopKeys(const QString& keys);

    // The key text on show in the first row (tests).
    QString firstKeyShown() const;
    QScrollArea* columns() const { return m_scroll; }

    static constexpr int width = 720;
    static constexpr int height = 460;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();

    AppModel* m_model;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_footer = nullptr;
};
