// The sidebar's tag row: the tag's colour dot (or an empty ring for a tag
// without a colour) and its name. Files dropped on it go to the section's
// drop action in one call per drop; its context menu copies the tag's name
// and, where the section allows, hides the tags section. GUI thread.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QUrl>
#include <functional>

class Pasteboard;
class SidebarRowMotion;
class PrivacyShieldStore;
class ToastManager;

class SidebarTagItemRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit SidebarTagItemRow(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return m_title; }
    void setColor(const QColor& color);
    // The tag has a label colour (colour index 1 to 7).
    void setHasColor(bool hasColor);
    bool hasColor() const { return m_hasColor; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    bool isDropTarget() const { return m_dropTarget; }
    // The background's eased hover, drop and selection layers.
    const SidebarRowMotion& motion() const { return *m_motion; }
    // Run on click.
    void setAction(std::function<void()> action);
    // What files dropped on the row do: called once per drop with every file
    // URL of the drop; none leaves drops unanswered.
    void setOnDropURLs(std::function<void(const QList<QUrl>&)> onDrop);
    // Hides the whole tags section; none leaves its menu item out.
    void setOnHideSection(std::function<void()> onHide);

    // The items of the row's context menu (built fresh for each showing).
    void fillContextMenu(class QMenu& menu);

    // Where "Copy Tag Name" writes and reports; null members take the shared
    // pasteboard, privacy shield and toasts.
    struct Services {
        Pasteboard* pasteboard = nullptr;
        const PrivacyShieldStore* shield = nullptr;
        ToastManager* toasts = nullptr;
    };
    void setServices(const Services& services) { m_services = services; }
    // Copies the tag's name (through the privacy-aware clipboard, with the
    // shield's state) and confirms it in a toast.
    void copyTagName();

    // "Tag " and the tag's shown name, the row's accessible name.
    static QString accessibilityLabel(const QString& title);
    // The confirmation after a copy: Copied "name" (straight quotes); the
    // name masked while the privacy shield is on.
    static QString copiedMessage(const QString& title, bool shieldActive);
    QString shownTitle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setHovered(bool hovered);
    void setDropTarget(bool dropTarget);

    QString m_title;
    QColor m_color;
    bool m_hasColor = false;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_dropTarget = false;
    SidebarRowMotion* m_motion;
    std::function<void()> m_action;
    std::function<void(const QList<QUrl>&)> m_onDrop;
    std::function<void()> m_onHide;
    Services m_services;
};
