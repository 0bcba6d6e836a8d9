// The moment studio's strip of clip cards (one per staged clip, in stage
// order) followed by the Add tile. The cards scroll sideways (the wheel
// scrolls them, without a bar) when the page has no room for them all; the
// Add tile follows the last card and stays in view beside the strip then. A card shows the clip's picture (or the
// sound or film placeholder), its name and stored range, an order badge and
// move buttons in Highlight Reel mode, and a remove button; a press selects
// the clip, a double click shows its file in the file manager, a drag takes
// the file out, and the right button gives the file menu (on the picture and
// name) or the card's own menu. The cards draw the page's state and change
// it only through its operations. GUI thread.
#pragma once

#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <vector>

class MomentStudioState;
class FileDragArea;
class QHBoxLayout;
class QMenu;
class QScrollArea;
class TactileButton;

class MomentStudioClipCard : public QWidget {
    Q_OBJECT
public:
    MomentStudioClipCard(MomentStudioState& state, QUuid clipID, int index, QWidget* parent = nullptr);

    static constexpr int height = 52;
    static constexpr int nameWidthLimit = 132;

    QUuid clipID() const { return m_id; }
    int index() const { return m_index; }
    bool isActive() const;
    bool isHovered() const;
    bool isAudio() const;
    bool showsMoveButtons() const;
    bool showsBadge() const;
    TactileButton* earlierButton() const { return m_earlier; }
    TactileButton* laterButton() const { return m_later; }
    TactileButton* removeButton() const { return m_remove; }
    FileDragArea* dragArea() const { return m_drag; }
    // The card's own menu ("Select Clip", moves, "Reveal in Finder", "Remove Clip").
    QMenu* makeContextMenu(QWidget* parent);
    // The range line ("0:00.0 – 0:05.0").
    QString rangeText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    int nameWidth() const;
    QRectF mediaRect() const;
    void reveal() const;

    MomentStudioState& m_state;
    QUuid m_id;
    int m_index;
    FileDragArea* m_drag;
    TactileButton* m_earlier = nullptr;
    TactileButton* m_later = nullptr;
    TactileButton* m_remove;
};

class MomentStudioRail : public QWidget {
    Q_OBJECT
public:
    MomentStudioRail(MomentStudioState& state, std::function<void()> openMediaPicker, QWidget* parent = nullptr);

    const std::vector<QPointer<MomentStudioClipCard>>& cards() const { return m_cards; }
    TactileButton* addTile() const { return m_add; }
    // The scroll area the cards sit in.
    QScrollArea* strip() const { return m_strip; }
    // Builds the cards again now (the rail does it on the next turn after a change).
    void rebuild();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRebuild();
    void showActiveCard();

    MomentStudioState& m_state;
    std::function<void()> m_openMediaPicker;
    QScrollArea* m_strip;
    QWidget* m_cardsHost;
    QHBoxLayout* m_row;
    TactileButton* m_add;
    std::vector<QPointer<MomentStudioClipCard>> m_cards;
    bool m_rebuildPending = false;
};
