// The contact sheet of the duplicate cleaner's stage: every copy of a group
// of three or more as a tile (made when it comes into view) (keep-or-trash toggle, "Best" or "Sharper"
// badge, preview, name, folder, size and picture size) in 2 to 5 columns
// worked out from the width. Kept copies have a green edge; clicking a tile
// focuses its copy, its toggle flips the keep mark. Draws values; GUI thread.
#pragma once

#include "cleanup/DuplicateItem.h"
#include "workflows/duplicates/DuplicateCardPreview.h"
#include "workflows/duplicates/DuplicatePreviewLoader.h"

#include <QFont>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class DuplicateContactSheet : public QWidget {
    Q_OBJECT
public:
    struct Layout {
        double inset = 20;
        int columns = 2;
        double tileWidth = 0;
        double previewHeight = 0;
    };
    // The grid for `fileCount` copies at a stage width.
    static Layout layout(double width, int fileCount, bool isVisual);
    // A tile's name or folder line as drawn in `width`: its letters drawn a
    // little closer where that makes it fit, else cut in the middle. The
    // name of a kept copy is semibold, of any other medium.
    struct Line {
        QFont font;
        QString shown;
    };
    static Line nameLine(const QString& name, bool isKept, double width);
    static Line folderLine(const QString& folder, double width);

    struct Tile {
        DuplicateItem item;
        bool isKept = false;
        bool isFocused = false;
        bool isRecommended = false;
        bool isSharperWarning = false;
        bool canToggleOff = false;
        QString shownName;      // the name as shown (masked under the shield)
        QString folderLabel;    // as shown (masked under the shield)
        QString folderTooltip;  // the folder's path as shown
        bool blurPreview = false;
        std::optional<QString> dimensions;
        std::function<void()> onToggle;
        std::function<void()> onFocus;
        std::function<void()> onQuickLook;
        // Fills the tile's context menu.
        std::function<void(class QMenu&)> fillMenu;
    };
    DuplicateContactSheet(std::vector<Tile> tiles, bool isVisual, QWidget* parent = nullptr);
    // Tiles are made only when they come into view (inside a scroll area;
    // elsewhere all at once when shown); `made(id)` runs for each, so the
    // owner can start that copy's preview then.
    void setOnTileMade(std::function<void(std::int64_t itemID)> made) { m_onTileMade = std::move(made); }
    int madeTileCount() const;
    // The preview of the copy with that id once it is loaded, whether it is
    // loading, and whether its file is gone.
    void setPreview(std::int64_t itemID, const DuplicatePreviewResult& result);
    void setLoading(std::int64_t itemID, bool loading);
    void setMissing(std::int64_t itemID);
    // The preview area's state of a tile (tests).
    const DuplicateCardPreviewState& previewState(int index) const;
    int tileCount() const { return int(m_contents.size()); }
    // The tile's widget; none until it has come into view.
    QWidget* tile(int index) const;
    // The tile's Quick Look button (shown while the tile is hovered).
    QWidget* quickLookButton(int index) const;
    const Tile& tileContent(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {600, heightForWidth(600)}; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void place();
    QRect wantedArea(double ahead) const;
    class DuplicateContactTile* made(std::int64_t itemID) const;
    std::vector<Tile> m_contents;
    std::vector<class DuplicateContactTile*> m_tiles;
    bool m_isVisual;
    class QScrollArea* m_scroll = nullptr;
    std::function<void(std::int64_t)> m_onTileMade;
};
