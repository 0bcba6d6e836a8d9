// The detail view of one file in the private collection: a 176 pt preview
// panel (the file's thumbnail, or a question-mark folder while the
// collection is locked; a double click asks for the preview window), the
// name and size, where it came from, when it was added and how the
// collection opens, then Quick Look, Restore and Delete Permanently… and the
// notice that the files are not encrypted. It holds no state and touches no
// file: every action is the host's. GUI thread.
#pragma once

#include "prefs/VaultItem.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QAbstractButton;

class VaultItemInspector : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onQuickLook;
        std::function<void()> onRestore;
        std::function<void()> onDelete;
    };
    static constexpr int previewHeight = 176;
    static constexpr int thumbnailSide = 152;

    VaultItemInspector(const VaultItem& item, std::optional<QString> fileURL, Actions actions, QWidget* parent = nullptr);

    // The texts that depend on whether the original place is known.
    static QString restoreTitle(const VaultItem& item);
    static QString restoreHelp(const VaultItem& item);
    static QString cameFrom(const VaultItem& item);
    static QString notice();
    // The original folder of a known original path.
    static QString originalFolder(const VaultItem& item);

    const VaultItem& item() const { return m_item; }
    bool showsThumbnail() const { return m_fileURL.has_value(); }
    QWidget* previewPanel() const { return m_preview; }
    QAbstractButton* quickLookButton() const { return m_quickLook; }
    QAbstractButton* restoreButton() const { return m_restore; }
    QAbstractButton* deleteButton() const { return m_delete; }
    // "label: value" for each information row.
    QStringList informationTexts() const;

private:
    VaultItem m_item;
    std::optional<QString> m_fileURL;
    Actions m_actions;
    QWidget* m_preview = nullptr;
    QAbstractButton* m_quickLook = nullptr;
    QAbstractButton* m_restore = nullptr;
    QAbstractButton* m_delete = nullptr;
    QStringList m_information;
};
