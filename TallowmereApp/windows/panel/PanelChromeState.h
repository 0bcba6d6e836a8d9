// What the panel's root and chrome views show, as one plain value: the
// controller's and the application model's members that the header, the
// strips, the command lists, the content area and the footer read. The host
// (the controller's glue) fills it on every change and hands it to
// SearchPanelView::setState; the views keep nothing else, so a test builds
// any screen from a few lines. GUI thread.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "index/Model.h"

struct PanelChromeState {
    enum class Phase { empty, words, meaning, wordsOnly, codeHint, codeOff, failed };
    enum class ImageQuery { idle, preparing, failed };
    enum class Encoder { stopped, starting, ready, unavailable };
    enum class ViewMode { list, grid };

    struct Pill {
        QString symbol;
        QString displayTitle;
        QString accessibleDescription;
    };
    struct Intent {
        QString title;
        QString detail;
        QString symbol;
    };
    struct MarkedRow {
        FileKind kind = FileKind::doc;
        bool isFolder = false;
    };
    struct ClipboardEntry {
        QString previewTitle;
        QString kindBadge;  // "FILE", "TEXT", "IMG"
        QString iconName;   // "doc", "text.alignleft", "photo"
        double copiedAt = 0;  // seconds since 1970
        QByteArray imageData;
    };
    struct SlashCommand {
        QString trigger;
        QString title;
        QString detail;
        QString symbol;
    };
    struct CodeProgress {
        qint64 done = 0;
        qint64 total = 0;
    };

    // The panel controller.
    QString query;
    Phase phase = Phase::empty;
    bool isCode = false;
    bool isSlashCommandActive = false;
    bool isClipboardHistoryMode = false;
    bool isExpanded = false;
    bool showsNowPlayingBar = false;
    std::optional<QString> note;
    ImageQuery imageQueryState = ImageQuery::idle;
    bool showsJustLandedList = false;
    bool hasResults = false;  // ranked or weaker rows
    bool filtersActive = false;
    std::optional<QString> filterPathPrefix;
    QList<Pill> activePills;
    std::optional<Intent> activeActionIntent;
    QList<MarkedRow> markedRows;
    ViewMode viewMode = ViewMode::list;
    QImage queryImageThumbnail;  // null: no picture query
    QString queryImagePath;
    QString queryImageSourceLabel;
    QImage clipboardImage;  // null: none offered
    std::optional<QString> clipboardHexColor;

    // The command lists.
    QList<ClipboardEntry> clipboardItems;
    int selectedClipboardIndex = 0;
    bool clipboardHistoryEnabled = true;
    QList<SlashCommand> slashCommands;
    int selectedSlashCommandIndex = 0;

    // The privacy shield.
    bool shieldActive = false;
    bool shieldHidesVisualPreviews = false;

    // The application model.
    bool hasAppController = true;
    QStringList roots;
    QStringList unavailableRoots;
    Encoder encoder = Encoder::ready;
    qint64 searchable = 0;
    qint64 pending = 0;
    bool paused = false;
    std::optional<double> progress;
    QString statusLine;
    std::optional<QString> meaningUnavailable;
    std::optional<QString> resultsCaveat;
    std::optional<QString> activityBadge;
    std::optional<CodeProgress> codeIndexing;
};
