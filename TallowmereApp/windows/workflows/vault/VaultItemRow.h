// One file of the unlocked private collection: a 32 pt thumbnail tile (a
// double click on it shows the file in the preview window), the name over
// where it came from ("~" for the home folder), the size, and while the
// row is hovered or active the Quick Look, Restore and Delete buttons; the
// selection or hover tint behind it and the context menu. It draws the
// screen model and forwards every action to the host. GUI thread.
#pragma once

#include "prefs/VaultItem.h"

#include <QWidget>
#include <functional>
#include <optional>

class QMenu;
class QVBoxLayout;
class SecretVaultScreenModel;
class WorkflowRowActionButton;

class VaultItemRow : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const VaultItem&)> restore;
        std::function<void(const VaultItem&)> askDelete;
    };
    static constexpr int tileSide = 32;

    VaultItemRow(SecretVaultScreenModel& model, const VaultItem& item, Actions actions, QWidget* parent = nullptr);

    const VaultItem& item() const { return m_item; }
    bool isSelected() const;
    bool isHovered() const;
    bool showsButtons() const;
    // The original path with the home folder written "~".
    static QString shownOrigin(const QString& originalPath);
    // The row's context menu (the caller owns it).
    QMenu* makeMenu();
    QWidget* tile() const { return m_tile; }
    QList<WorkflowRowActionButton*> buttons() const { return m_buttons; }
    // Follows the model's hover and selection without being rebuilt.
    void refreshState();
    // A double click on the tile: select, then the preview window.
    void tileDoubleClicked();
    void quickLook();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    SecretVaultScreenModel& m_model;
    VaultItem m_item;
    std::optional<QString> m_fileURL;
    Actions m_actions;
    QWidget* m_tile = nullptr;
    QWidget* m_buttonBox = nullptr;
    QVBoxLayout* m_names = nullptr;
    QWidget* m_name = nullptr;
    bool m_nameSelected = false;
    QList<WorkflowRowActionButton*> m_buttons;
};
