// The root view of the floating search panel, 780 wide: the header, the
// filter pills, the action card, then exactly one of the slash-command list,
// the clipboard history or the expanded result area with its footer (batch
// footer or status line), on the panel's rounded surface with its border.
// It takes dropped folders, files and pictures, and shows the shared toast
// at its bottom edge. The host sets the whole state on every change; pieces
// whose content is unchanged are kept and updated in place (the lists keep
// their scroll position, the highlight moves), so only what changed is
// made again. The view's only own state is whether an accepted drag
// hovers. GUI thread.
#pragma once

#include "panel/PanelChromeActions.h"
#include "panel/PanelChromeState.h"
#include "panel/PanelContentArea.h"

#include <QWidget>

class PanelHeaderView;
class StudioToastView;
class QVBoxLayout;
class QVariantAnimation;
class QMimeData;
class QPainter;

class SearchPanelView : public QWidget {
    Q_OBJECT
public:
    SearchPanelView(PanelChromeActions actions, PanelContentMakers makers, QWidget* parent = nullptr);

    void setState(const PanelChromeState& state);
    const PanelChromeState& state() const { return m_state; }
    PanelHeaderView* header() const { return m_header; }
    // The widget below the header and strips, by object name ("slashCommands",
    // "clipboardHistory", "content"), or none when collapsed.
    QWidget* section() const { return m_section; }
    // The footer under the results: a BatchFooter, a PanelStatusLine or none.
    QWidget* footer() const { return m_footer; }
    // The shared toast as the panel hosts it.
    StudioToastView* toast() const { return m_toast; }

    // Whether a drop of `data` is taken; what it does follows on the next
    // turn of the event loop, as a loaded item would.
    bool handleDrop(const QMimeData* data);
    bool isDropTarget() const { return m_dropTarget; }
    void setDropTarget(bool target);

    // Draws the panel's border (hudBorder at 0.5, the accent at 2 while an
    // accepted drag hovers) above the sections.
    void paintBorder(QPainter& painter) const;

    static constexpr int panelWidth = 780;
    static constexpr double cornerRadius = 18;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void rebuild();
    void placeToast();

    PanelChromeActions m_actions;
    PanelContentMakers m_makers;
    PanelChromeState m_state;
    QVBoxLayout* m_stack;
    PanelHeaderView* m_header;
    // The pieces under the header, in order; a piece whose key is unchanged
    // is kept from one state to the next.
    struct Piece {
        QString key;
        QWidget* widget = nullptr;
        int stretch = 0;
    };
    QList<Piece> m_pieces;
    QWidget* m_section = nullptr;
    QWidget* m_footer = nullptr;
    StudioToastView* m_toast;
    bool m_dropTarget = false;
    double m_dropLook = 0;  // 0 normal border, 1 drop border
    QVariantAnimation* m_borderMotion;
    QWidget* m_borderOverlay;
};
