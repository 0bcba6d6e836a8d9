// The search panel's clipboard-history mode and its clipboard hints. In the
// mode the search field filters the clipboard history instead of searching;
// one entry is selected and is either written back to the clipboard (the
// panel closes, and only the panel, so the user can paste at once) or
// becomes a search (by its picture, its file or its text). Apart from the
// mode, every opening of the panel looks at the clipboard once and offers a
// copied picture as a search by picture and a copied "#RRGGBB" as a colour
// filter.
//
// The search panel controller owns one and reaches it for these operations;
// what belongs to the controller (the query, the search state, the window) is
// asked of it through ClipboardHistoryHost. Main thread only.
#pragma once

#include "searchstate/PanelValueTypes.h"
#include "files/ClipboardHistoryStore.h"

#include <QImage>
#include <QObject>
#include <functional>
#include <optional>

class PrivacyShieldStore;

class ClipboardHistoryHost {
public:
    virtual ~ClipboardHistoryHost() = default;
    virtual QString query() const = 0;
    // Stores the text; runs the query pipeline only when it changed.
    virtual void setQuery(const QString& query) = 0;
    // No slash suggestions, empty results (phase empty), no selected row,
    // no active pills, no action intent.
    virtual void clearSearchState() = 0;
    virtual void setShowsZeroQueryDrawer(bool shows) = 0;
    virtual void resizeWindow(bool animated) = 0;
    // Gives the search field the keyboard, when the window and field exist.
    virtual void focusSearchField() = 0;
    // Hides the panel, and only the panel: the other windows stay as they are.
    virtual void hidePanel() = 0;
    // A search by a picture with no file and a source label.
    virtual void searchByImage(const QImage& image, const QString& pillTitle) = 0;
    // A search by a file (a picture, a video's still, a document).
    virtual void searchByFile(const QString& path) = 0;
};

class ClipboardHistoryMode : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isClipboardHistoryMode READ isClipboardHistoryMode NOTIFY isClipboardHistoryModeChanged)
    Q_PROPERTY(int selectedClipboardIndex READ selectedClipboardIndex WRITE setSelectedClipboardIndex NOTIFY
                   selectedClipboardIndexChanged)
public:
    // `shield` null: the shared privacy shield.
    ClipboardHistoryMode(ClipboardHistoryHost& host, ClipboardHistoryStore& store,
                         PrivacyShieldStore* shield = nullptr, QObject* parent = nullptr);

    bool isClipboardHistoryMode() const { return m_mode; }
    int selectedClipboardIndex() const { return m_selectedIndex; }
    void setSelectedClipboardIndex(int index);
    const std::optional<QImage>& clipboardImageAvailable() const { return m_image; }
    const std::optional<ClipboardColorHint>& clipboardHexColor() const { return m_hexColor; }
    ClipboardHistoryStore& store() const { return m_store; }

    // The entries listed: none while the shield is on or the history is off;
    // else the history filtered by the trimmed, lower-cased query (found in
    // the title, the text or the kind badge), newest first.
    QList<ClipboardHistoryItem> filteredClipboardItems() const;
    // The selected entry, the index clamped into the list; none for an empty list.
    std::optional<ClipboardHistoryItem> selectedClipboardItem() const;
    // Moves the selection by `delta`, clamped to the list; nothing for an empty list.
    void moveSelection(int delta);

    // On with a filter ("/paste rep" gives "rep"; the slash command "").
    void enterClipboardHistoryMode(const QString& filter);
    void exitClipboardHistoryMode();
    // The mode's branch of the query pipeline: no search runs.
    void queryChangedInMode();
    // The controller's hide and a fresh opening end the mode silently.
    void reset();
    void restoreClipboardItem(const ClipboardHistoryItem& item);
    void searchFromClipboardItem(const ClipboardHistoryItem& item);

    // Refreshes both hints from the clipboard (every opening of the panel).
    void checkClipboardImage();
    // Drops both hints (the shield was switched on through the panel).
    void clearClipboardHints();
    // The picture hint was used: makes it the query picture and drops it.
    void searchClipboardImage();
    // The colour hint was used: gives it and drops it.
    std::optional<ClipboardColorHint> takeClipboardHexColor();

Q_SIGNALS:
    void isClipboardHistoryModeChanged();
    void selectedClipboardIndexChanged();
    void clipboardImageAvailableChanged();
    void clipboardHexColorChanged();

private:
    void setMode(bool on);
    void setImage(std::optional<QImage> image);
    void setHexColor(std::optional<ClipboardColorHint> hint);

    ClipboardHistoryHost& m_host;
    ClipboardHistoryStore& m_store;
    PrivacyShieldStore* m_shield;
    bool m_mode = false;
    int m_selectedIndex = 0;
    std::optional<QImage> m_image;
    std::optional<ClipboardColorHint> m_hexColor;
};
