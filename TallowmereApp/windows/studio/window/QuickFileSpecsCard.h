// The compact "Information" card of one result under the browsing window's
// preview: dates, dimensions, duration, codec, pages, colour profile and
// camera, where the file came from, a privacy note and its tags, with a
// button that opens the full file information. It shows the row's own
// values at once and fills in the rest as a worker reads the file's tags,
// its origin and its metadata, each step landing as it finishes.
//
// One card lives as long as its place in the drawer; a new row replaces the
// tags and clears the origin and the metadata at once, and a load started
// for an earlier row never writes (every load carries the row's id and a
// generation). A tag change on any file makes the card read its own file's
// tags again. GUI thread; the reads run on the global thread pool.
#pragma once

#include "components/ResultRow.h"
#include "extract/FileMetadataSnapshot.h"
#include "tags/DiscoveredSource.h"

#include "Platform/NotificationCenter.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class Calendar;
class QVBoxLayout;

class QuickFileSpecsCard : public QWidget {
    Q_OBJECT
public:
    using ShowOrigin = std::function<void(const DiscoveredSource&)>;

    // The reads the card asks for; each runs on a worker thread.
    struct Loader {
        std::function<QStringList(const QString& path)> tags;
        // The file's detected origin, none for the catch-all other source.
        std::function<std::optional<DiscoveredSource>(const QString& path)> origin;
        std::function<FileMetadataSnapshot(const QString& path, FileKind kind)> metadata;
        // The file's tags, its provenance and its metadata from disk.
        static Loader live();
    };

    // One line of the file specs card.
    struct Line {
        enum class Kind { value, origin, tags };
        QString label;
        QString value;  // the origin's title; the tags joined by ", "
        Kind kind = Kind::value;
        bool operator==(const Line&) const = default;
    };

    QuickFileSpecsCard(const ResultRow& row, bool isPrivacyShieldActive, ShowOrigin showOrigin = {},
                       QWidget* parent = nullptr, Loader loader = Loader::live());
    ~QuickFileSpecsCard() override;

    const ResultRow& row() const { return m_row; }
    // Another row: a new id restarts the load; the same id only redraws.
    void setRow(const ResultRow& row);
    void setPrivacyShieldActive(bool active);
    void setShowOrigin(ShowOrigin showOrigin);

    const std::optional<FileMetadataSnapshot>& snapshot() const { return m_snapshot; }
    const QStringList& currentTags() const { return m_currentTags; }
    const std::optional<DiscoveredSource>& origin() const { return m_origin; }
    // The lines shown now, in order.
    QList<Line> lines() const;

    // The card's lines for these values; `maskPaths` is the shield's path
    // masking, `calendar` writes the dates.
    static QList<Line> specLines(const ResultRow& row, const std::optional<FileMetadataSnapshot>& snapshot,
                                 const std::optional<DiscoveredSource>& origin, const QStringList& tags,
                                 bool isPrivacyShieldActive, bool maskPaths, const Calendar& calendar);
    // A moment as the card writes it (medium date, short time).
    static QString dateText(double instant, const Calendar& calendar);
    // The row's info value under `key` when it is a whole decimal number;
    // none for anything else ("12a", "1.5", "").
    static std::optional<qint64> infoInteger(const ResultRow& row, const QString& key);
    // The dot of a tag chip: its colour for a colour index from 1 to 7, none
    // for the hollow ring of an uncoloured tag.
    static std::optional<QColor> tagDotColor(const QString& name);

    // The dates the card writes in: the user's calendar, made once.
    static const Calendar& sharedCalendar();

private:
    void startLoad();
    void reloadTags();
    void rebuild();
    QWidget* makeLine(const Line& line);
    QWidget* makeOriginValue(const DiscoveredSource& origin);
    QWidget* makeTagsValue();
    void postToggleFileInfo();

    ResultRow m_row;
    bool m_shield;
    ShowOrigin m_showOrigin;
    Loader m_loader;
    std::optional<FileMetadataSnapshot> m_snapshot;
    QStringList m_currentTags;
    std::optional<DiscoveredSource> m_origin;
    // Bumped by every new row (loads) and every tag reread (tags); a result
    // of an older number is dropped.
    std::uint64_t m_loadGeneration = 0;
    std::uint64_t m_tagGeneration = 0;
    ObserverToken m_tagObserver;
    QVBoxLayout* m_cardLayout = nullptr;
    QWidget* m_heading = nullptr;
    class QAbstractButton* m_specsButton = nullptr;
};
