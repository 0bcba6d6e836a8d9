// The file information drawer, "File Info & Specs": who one file is
// (identity card), its Finder tags, its technical metadata in cards by
// topic, its place in the file system with a SHA-256 on request, where it
// came from, and a footer of copy, share and reveal actions. The browsing
// window's right drawer shows it on its Info tab and the preview actions in
// a sheet; both hand it the selected row, the privacy shield's state and a
// close action.
//
// Each change of the row's id starts one metadata load on the global pool;
// only the newest load writes (a generation travels with it), and while it
// runs the metadata cards give way to a loading row. The identity card's size
// and the footer keep the previous snapshot only while it describes the same
// file; for another file the size is hidden and the footer's actions are
// off until the new snapshot lands. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "extract/FileMetadataSnapshot.h"

#include <QWidget>
#include <functional>
#include <optional>

class DrawerFooterBar;
class DrawerTagsCard;
class FileIdentityCard;
class QScrollArea;
class QVBoxLayout;

class FileInfoDrawer : public QWidget {
    Q_OBJECT
public:
    // Reads one file's snapshot; runs on a pool thread. Tests hand in fakes.
    using Extractor = std::function<FileMetadataSnapshot(const QString& path, FileKind kind)>;

    FileInfoDrawer(std::optional<ResultRow> row, bool isPrivacyShieldActive, std::function<void()> onClose,
                   bool embedded = false, QWidget* parent = nullptr);
    FileInfoDrawer(std::optional<ResultRow> row, bool isPrivacyShieldActive, std::function<void()> onClose,
                   bool embedded, Extractor extractor, QWidget* parent = nullptr);
    ~FileInfoDrawer() override;

    // The host shows another row (none: nothing selected) or a new shield
    // state. A row with the id already shown only refreshes its identity.
    void setRow(const std::optional<ResultRow>& row);
    void setPrivacyShieldActive(bool active);

    const std::optional<ResultRow>& row() const { return m_row; }
    const std::optional<FileMetadataSnapshot>& snapshot() const { return m_snapshot; }
    bool isLoading() const { return m_isLoading; }
    bool isPrivacyShieldActive() const { return m_shield; }
    bool isEmbedded() const { return m_embedded; }
    // The titles of the cards on show, top to bottom ("Finder Tags", "Media &
    // Visual Specs", ...; the identity card is "Identity").
    QStringList cardTitles() const;
    // What the content shows besides the cards.
    bool showsEmptyState() const;
    bool showsLoadingRow() const;
    bool showsFooter() const;
    FileIdentityCard* identityCard() const { return m_identity; }
    DrawerTagsCard* tagsCard() const { return m_tags; }
    DrawerFooterBar* footer() const { return m_footer; }
    QWidget* header() const { return m_header; }

    static constexpr int minimumWidth = 260;

Q_SIGNALS:
    // A load finished and its cards are on show.
    void snapshotShown();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildFrame();
    void startLoad();
    // Shows the content for the current row, load state and snapshot; the
    // metadata cards and the footer are made again only when `cards` is true.
    void rebuild(bool cards);
    void rebuildCards();
    bool snapshotDescribesRow() const;

    std::optional<ResultRow> m_row;
    bool m_shield = false;
    bool m_embedded = false;
    std::function<void()> m_onClose;
    Extractor m_extract;
    std::optional<FileMetadataSnapshot> m_snapshot;
    std::optional<ResultRow> m_snapshotRow;  // the row the snapshot was read for
    bool m_isLoading = false;
    quint64 m_generation = 0;
    QWidget* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_emptyState = nullptr;
    FileIdentityCard* m_identity = nullptr;
    DrawerTagsCard* m_tags = nullptr;
    QWidget* m_loadingRow = nullptr;
    QWidget* m_cards = nullptr;  // the metadata cards of the shown snapshot, in one column
    QWidget* m_footerRule = nullptr;
    QWidget* m_footerBox = nullptr;
    DrawerFooterBar* m_footer = nullptr;
};
