// The file cards of the home's showcase band: as many columns of at least
// 140 points with 12 between them as the width holds, every card with a
// 90-point picture, painted with the panel's card (its size only while the
// "Show size" setting is on, repainted when it changes). A transparent drag area
// over each card makes it a file drag source, turns clicks into selection
// and double clicks into opening, and offers the file menu. Reports its
// width whenever it changes. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "Platform/NotificationCenter.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class FileDragArea;
class ThumbnailSlots;

class HomeCardGrid : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const ResultRow&, Qt::KeyboardModifiers)> select;
        std::function<void(const ResultRow&)> open;
        std::function<bool(const ResultRow&)> isSelected;
        std::function<QStringList()> selectedURLs;
        std::function<void(double width)> widthChanged;
        // The menu a right click on a card shows (the caller owns it once
        // made); null: the shared file menu.
        std::function<QMenu*(const ResultRow&, QWidget* parent)> menu;
    };

    explicit HomeCardGrid(Actions actions, QWidget* parent = nullptr);
    ~HomeCardGrid() override;

    void setRows(std::vector<ResultRow> rows, bool isPrivacyShieldActive);
    const std::vector<ResultRow>& rows() const { return m_rows; }
    // A card's identity: "home-" and the row's id, distinct from the same
    // file's cell elsewhere in the window.
    static QString cellID(const ResultRow& row) { return QStringLiteral("home-") + row.id; }
    // Where the card of row `index` lies for a grid `width` wide.
    static QRectF cardRect(int index, double width);
    static double cardHeight();
    // The drag area over the card of row `index` (tests).
    FileDragArea* dragArea(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeAreas();

    Actions m_actions;
    std::vector<ResultRow> m_rows;
    std::vector<FileDragArea*> m_areas;
    bool m_shield = false;
    int m_hovered = -1;
    double m_reportedWidth = -1;
    std::unique_ptr<ThumbnailSlots> m_thumbnails;
    // Repaints when the "Show size" setting changes.
    ObserverToken m_subtitleObserver;
};
