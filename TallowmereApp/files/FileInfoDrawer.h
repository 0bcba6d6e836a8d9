// The file information drawer, "File Info & Specs": who one file is
// (identity card), its Finder tags, its technical metadata in cards by
// topic, its place in the file system with a SHA-256 on request, where it
// came from, and a footer of copy, share and reveal actions. The browsing
// window's right drawer shows it on its Info tab and the preview actions in
// a sheet; both hand it the selected row, the privacy shield's state and a
// close action.
//
// Each row change starts one metadata load on the global pool; only the
// newest load writes (the row's id and a generation travel with it), and
// while it runs the spec cards give way to a loading row while the identity
// card's size and the footer keep the previous snapshot. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "extract/FileMetadataSnapshot.h"

#include <QWidget>
#include <functional>
#include <optional>

class DrawerFooterBar;
class DrawerTagsCard;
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

    // The host shows another row (none: nothing selected) or a new shield state.
    void setRow(const std::optional<ResultRow>& row);
    void setPrivacyShieldActive(bool active);

    const std::optional<ResultRow>& row() const { return m_row; }
    const std::optional<FileMetadataSnapshot>& snapshot() const { return m_snapshot; }
    bool isLoading() const { return m_isLoading; }
    bool isPrivacyShieldActive() const { return m_shield; }
    // The titles of the cards on show, top to bottom ("Finder Tags", "Media &
    // Visual Specs", ...; the identity card is "Identity").
    QStringList cardTitles() const;
    DrawerTagsCard* tagsCard() const { return m_tags; }
    DrawerFooterBar* footer() const { return m_footer; }

    static constexpr int minimumWidth = 260;

Q_SIGNALS:
    // A load finished and its cards are on show.
    void snapshotShown();

private:
    void startLoad();
    void rebuild();

    std::optional<ResultRow> m_row;
    bool m_shield = false;
    bool m_embedded = false;
    std::function<void()> m_onClose;
    Extractor m_extract;
    std::optional<FileMetadataSnapshot> m_snapshot;
    bool m_isLoading = false;
    quint64 m_generation = 0;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_content = nullptr;
    DrawerTagsCard* m_tags = nullptr;
    DrawerFooterBar* m_footer = nullptr;
};
