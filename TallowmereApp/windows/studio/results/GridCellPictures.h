// The pictures the cards of one grid show: stills of pictures, videos and
// documents (through MomentStillLoader: memory first, loads keyed by 40-point
// bands of card height, the transparency scan off the GUI thread), audio
// artwork, the opening lines of text documents without an excerpt, and the
// icons of applications (from their desktop entries) and folders. Each call
// answers at once with what is in memory and starts what is missing;
// `changed(id)` runs when something the card `id` shows arrived. It also
// repaints the card of the row the inline player holds while its play state
// changes, and keeps the playing tile's bars moving. Files are read off the
// GUI thread only; an answer for a card that went away is dropped. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "studio/results/MomentStillLoader.h"

#include <QElapsedTimer>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QTimer;

class GridCellPictures {
public:
    explicit GridCellPictures(std::function<void(const QString& id)> changed);
    ~GridCellPictures();
    GridCellPictures(const GridCellPictures&) = delete;
    GridCellPictures& operator=(const GridCellPictures&) = delete;

    // The still to draw for `row` in a box of `box` points at `ratio`
    // device pixels per point; null when there is none yet.
    QImage picture(const ResultRow& row, const QSizeF& box, double ratio);
    // The still of a picture, video or document card `cardHeight` tall,
    // with the transparency flag.
    MomentStillLoader::Still still(const ResultRow& row, double cardHeight, double ratio);
    // An audio row's artwork for a tile `tileHeight` tall (null: none, or
    // not yet).
    QImage artwork(const ResultRow& row, double tileHeight, double ratio);
    // The opening lines of a text document without an excerpt, once read.
    std::optional<QString> snippet(const ResultRow& row);
    // The icon of an application (its desktop entry's, once read) or folder.
    QIcon icon(const ResultRow& row);
    // Where the bars of the playing tile are in their wave (0 … π).
    double wavePhase() const;
    // Forgets every card but those listed; empty while it holds no card;
    // the cards it holds a picture or a load for.
    void keepOnly(const QSet<QString>& ids);
    bool isEmpty() const;
    QSet<QString> heldIDs() const;

    MomentStillLoader& stills() { return *m_stills; }

private:
    struct Artwork {
        QString key;
        QImage image;
    };
    void watchPlayback();
    void playbackChanged();
    void notify(const QString& id);

    std::function<void(const QString&)> m_changed;
    std::unique_ptr<QObject> m_context;
    std::unique_ptr<MomentStillLoader> m_stills;
    QHash<QString, Artwork> m_artwork;                   // by card id
    QHash<QString, std::optional<QString>> m_snippets;  // by path; present once asked
    QHash<QString, QString> m_iconNames;                 // by path; present once asked
    QTimer* m_waveTimer = nullptr;
    QElapsedTimer m_waveClock;
    bool m_watching = false;
    bool m_playingShown = false;  // the playing row's tile was painted since the last tick
    QString m_lastPlayingID;
};
