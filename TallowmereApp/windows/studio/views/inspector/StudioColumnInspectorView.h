// The inspector column of one result row: header, hero picture with a page
// switcher for PDFs, identity, information rows with the download addresses,
// the tags section and the quick actions bar at its foot. The column browser
// ends its row of columns with it; the collection canvas and the origins
// screen build it too. Every reload (metadata, tags, picture, page count) is
// keyed on the row's id and dropped when the row has moved on. GUI thread.
//
// Two loads run while the column is on screen, each restarted when its key
// changes and stopped when the column leaves the screen: metadata and tags
// (keyed on the row's id) and the hero picture (keyed on "<id>-<page>", the
// page being 0 for a row that is no PDF). The page count of a PDF runs
// beside them and is cancelled by the next row. A reply whose load was
// stopped, or which belongs to another row or page, changes nothing.
#pragma once

#include "Platform/NotificationCenter.h"
#include "components/ResultRow.h"
#include "extract/FileMetadataSnapshot.h"
#include "studio/views/inspector/InspectorHeroRules.h"
#include "tags/FileTag.h"

#include <QImage>
#include <QList>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class InspectorHeroView;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SearchModel;
class StudioInspectorQuickActions;
class StudioInspectorTagsSection;

class StudioColumnInspectorView : public QWidget {
    Q_OBJECT
public:
    // The least width: that of the narrowest content area, beside the
    // widest drawer in the window at its least, so the column shows whole
    // there once scrolled to its end.
    static constexpr int minimumWidth = 240;

    // Where the column's data comes from. Every reply runs once on the GUI
    // thread, unless `context` is gone by then; the work runs elsewhere.
    struct Services {
        using ImageReply = std::function<void(const QImage&)>;
        std::function<void(const QString& path, FileKind kind, QObject* context,
                           std::function<void(FileMetadataSnapshot)>)> metadata;
        std::function<void(const QString& path, QObject* context, std::function<void(QList<FileTag>)>)> tags;
        std::function<void(const ResultRow&, double side, double scale, QObject* context, ImageReply)> load;
        std::function<void(const ResultRow&, int page, double side, double scale, QObject* context, ImageReply)>
            loadPage;
        std::function<void(const QString& path, double side, double scale, QObject* context, ImageReply)> thumbnail;
        // The page count of a PDF, none when it cannot be opened.
        std::function<void(const QString& path, double modified, QObject* context,
                           std::function<void(std::optional<int>)>)> countPages;
        // Hands an address to the desktop (only ever http or https).
        std::function<void(const QUrl&)> openAddress;

        // The metadata extractor, the tag reader (with its 5 s cache), the
        // preview renderer, the thumbnail service and the PDF reader.
        static Services live();
    };
    // Replaces the services of every inspector built afterwards (tests); an
    // empty set restores the live ones.
    static void setServices(Services services);

    StudioColumnInspectorView(const ResultRow& row, bool isPrivacyShieldActive, SearchModel& search,
                              bool showsHeroPreview, QWidget* parent = nullptr);
    ~StudioColumnInspectorView() override;

    const ResultRow& row() const { return m_row; }
    bool isPrivacyShieldActive() const { return m_shieldActive; }
    // The creator's rebuild: another row (or the same row with another
    // shield state). A new id runs the row-change reload.
    void setRow(const ResultRow& row, bool isPrivacyShieldActive);

    // The state, for the hosts and the tests.
    const std::optional<FileMetadataSnapshot>& snapshot() const { return m_snapshot; }
    const QImage& thumbnailImage() const { return m_thumbnailImage; }
    bool isLoading() const { return m_isLoading; }
    bool showAllInfo() const { return m_showAllInfo; }
    const std::vector<FileTag>& currentTags() const { return m_currentTags; }
    int activePage() const { return m_activePage; }
    int totalPages() const { return m_totalPages; }
    // The key of the running picture load ("" when none runs).
    QString pictureTaskKey() const { return m_pictureKey; }
    InspectorHeroRules::Content heroContent() const;
    bool showsPager() const;

    // The pieces, for the tests and the screens.
    InspectorHeroView* hero() const { return m_hero; }
    StudioInspectorTagsSection* tagsSection() const { return m_tags; }
    StudioInspectorQuickActions* quickActions() const { return m_actions; }
    QWidget* informationSection() const { return m_information; }
    // The texts shown now: title, "<kind> · <size>", the information rows
    // as "label: value" and the where-from entries as shown.
    QString titleText() const;
    QString kindAndSizeText() const;
    QStringList informationTexts() const;
    QStringList whereFromTexts() const;

    // The pager's actions and the header's hide action.
    void previousPage();
    void nextPage();
    void extractOrSplit();
    void hideInspector();
    void toggleShowAllInfo();
    // Opens a where-from address (http and https only; anything else is refused).
    bool openWhereFrom(const QString& address);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void appear();
    void disappear();
    void rowChange();
    void setActivePage(int page, bool mirror, bool sync = true);
    void updatePDFPageCount();
    // Starts the loads whose keys changed, while on screen.
    void syncTasks();
    void startMetadataAndTags();
    void startPictureLoad();
    void finishPicture(std::uint64_t generation, int page, const QImage& picture, bool fallback);
    void refreshHero();
    void rebuildIdentity();
    void rebuildInformation();
    void observePaging();

    ResultRow m_row;
    bool m_shieldActive;
    SearchModel& m_search;
    bool m_showsHeroPreview;
    Services m_services;

    std::optional<FileMetadataSnapshot> m_snapshot;
    bool m_isLoading = false;
    bool m_showAllInfo = true;
    QImage m_thumbnailImage;
    std::vector<FileTag> m_currentTags;
    int m_activePage = 1;
    int m_totalPages = 1;

    bool m_onScreen = false;
    QString m_metadataKey;  // running keys; empty while stopped
    QString m_pictureKey;
    std::uint64_t m_metadataGeneration = 0;
    std::uint64_t m_pictureGeneration = 0;
    std::uint64_t m_countGeneration = 0;
    ObserverToken m_stepObserver;
    ObserverToken m_jumpObserver;

    QScrollArea* m_scroll = nullptr;
    InspectorHeroView* m_hero = nullptr;
    QWidget* m_heroBox = nullptr;
    QWidget* m_identity = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_kindAndSize = nullptr;
    QWidget* m_information = nullptr;
    QVBoxLayout* m_informationRows = nullptr;
    class QAbstractButton* m_showMoreButton = nullptr;
    StudioInspectorTagsSection* m_tags = nullptr;
    StudioInspectorQuickActions* m_actions = nullptr;
};
