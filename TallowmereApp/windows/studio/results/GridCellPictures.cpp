// GridCellPictures: stills, artwork, snippets and icons of the card grids.
#include "studio/results/GridCellPictures.h"

#include "Platform/DesktopEntry.h"
#include "components/CardTextReader.h"
#include "components/DocumentCardPreview.h"
#include "components/GuiThreadInbox.h"
#include "components/PlatformFlags.h"
#include "components/Thumbnails.h"
#include "components/PictureDrawing.h"
#include "playback/PreviewPlayback.h"
#include "prefs/PrivacyShieldStore.h"
#include "previewrender/Previews.h"

#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <cmath>
#include <numbers>

namespace {

// The name or file of an application's icon: the Icon key of its desktop
// entry, or of the entry named like an application folder. Reads a file.
QString readIconName(const QString& path)
{
    // A path that ends in ".desktop" is read as it is. Other paths are turned into an entry beside
    // them, in lower case and without the last suffix: "/opt/Foo.Bar.app" gives
    // "/opt/foo.bar.desktop".
    QString entry = path;
    if (!entry.endsWith(QLatin1String(".desktop"))) {
        const QFileInfo info(path);
        entry = info.absolutePath() + u'/' + info.completeBaseName().toLower() + QStringLiteral(".desktop");
    }
    const auto keys = DesktopEntry::read(entry);
    // An entry that could not be read and one without an Icon key give the same empty string,
    // which icon() takes as "no name".
    return keys ? keys->value(QStringLiteral("Icon")).trimmed() : QString();
}

} // namespace

// m_context carries no data: its lifetime stands for the grid's. Connections, the wave timer and
// pending answers hang on it, so deleting it ends them all.
GridCellPictures::GridCellPictures(std::function<void(const QString& id)> changed)
    : m_changed(std::move(changed)), m_context(std::make_unique<QObject>())
{
    m_stills = std::make_unique<MomentStillLoader>([this](const QString& id) { notify(id); });
}

// Defined here because the header only forward-declares QObject, and unique_ptr needs the full
// type to delete m_context.
GridCellPictures::~GridCellPictures() = default;

void GridCellPictures::notify(const QString& id)
{
    // Calling an empty std::function throws, so a grid built without a callback is skipped.
    if (m_changed) m_changed(id);
}

QImage GridCellPictures::picture(const ResultRow& row, const QSizeF& box, double ratio)
{
    // Only the height of the box chooses the still; its width has no effect.
    return still(row, box.height(), ratio).image;
}

MomentStillLoader::Still GridCellPictures::still(const ResultRow& row, double cardHeight, double ratio)
{
    return m_stills->still(row.id, row, cardHeight, ratio);
}

QImage GridCellPictures::artwork(const ResultRow& row, double tileHeight, double ratio)
{
    // Must run before the comparison below: on the first call it fills m_lastPlayingID, so a row
    // already held by the player is recognised in its first paint.
    watchPlayback();
    if (row.id == m_lastPlayingID) m_playingShown = true;
    // Creates the entry when there is none, so from here on the card counts in heldIDs() and
    // isEmpty(), even if no image ever arrives.
    Artwork& held = m_artwork[row.id];
    const QString key = row.previewKey();
    // An equal key also returns a null image, so repaints during a load, or after one that found
    // nothing, do not ask again. Only a new key or a keepOnly() that drops the card leads to
    // another load.
    if (held.key == key) return held.image;
    held.key = key;
    // Twice the tile's height, but at least 180: a 60-point tile asks for 180, a 120-point tile
    // for 240.
    const double side = std::max(tileHeight * 2, 180.0);
    // Overwrites the image of the former key even with null, so a card never shows artwork of an
    // earlier key while the new one loads.
    held.image = Previews::shared().cached(Previews::key(row, side, ratio));
    if (held.image.isNull() && !row.moment() && !row.page())
        held.image = Thumbnails::shared().cached(row.url, side, 2);
    if (!held.image.isNull()) return held.image;
    const QString id = row.id;
    Previews::shared().load(row, side, ratio, m_context.get(), [this, id, key](const QImage& image) {
        auto found = m_artwork.find(id);
        // The answer counts only if the card is still held under the key it was asked for. If the
        // row moved from key A to key B meanwhile, the late answer for A ends here and cannot
        // replace B's image.
        if (found == m_artwork.end() || found->key != key) return;
        found->image = image;
        if (!image.isNull()) notify(id);
    });
    return {};
}

std::optional<QString> GridCellPictures::snippet(const ResultRow& row)
{
    // An excerpt of nothing but white space counts as missing, so the file is still read for it.
    if (!DocumentCardPreview::isTextBased(row) || (row.excerpt && !row.excerpt->trimmed().isEmpty()))
        return std::nullopt;
    if (const auto found = m_snippets.constFind(row.url); found != m_snippets.constEnd()) return *found;
    // Entered before the read starts: the next paint finds the path and does not queue a second
    // read. A read that fails leaves nullopt in place and is not repeated.
    m_snippets.insert(row.url, std::nullopt);
    const QString path = row.url;
    const QString id = row.id;
    // Read here, on the calling thread, and handed over by value, so the worker does not touch the
    // store.
    const bool shield = PrivacyShieldStore::shared().isActive();
    QPointer<QObject> context = m_context.get();
    QThreadPool::globalInstance()->start([this, context, path, id, shield] {
        const std::optional<QString> text = CardTextReader::read(path, CardTextReader::snippetBytes, shield);
        GuiThreadInbox::shared().post([this, context, path, id, text] {
            // The worker only passes `this` along; it is used after this test, which fails once
            // the grid and its m_context are gone.
            if (!context) return;
            m_snippets.insert(path, text);
            if (text) notify(id);
        });
    });
    return std::nullopt;
}

QIcon GridCellPictures::icon(const ResultRow& row)
{
    // An application may itself be a folder, so only plain folders take this way out.
    if (row.isFolder && !row.isApplication()) return PictureDrawing::fileIcon(row.url, true);
    const auto found = m_iconNames.constFind(row.url);
    if (found == m_iconNames.constEnd()) {
        // The empty name marks the path as asked. It stays when no name is found, and such a card
        // keeps the generic icon without reading again.
        m_iconNames.insert(row.url, QString());
        const QString path = row.url;
        const QString id = row.id;
        QPointer<QObject> context = m_context.get();
        QThreadPool::globalInstance()->start([this, context, path, id] {
            const QString name = readIconName(path);
            GuiThreadInbox::shared().post([this, context, path, id, name] {
                if (!context || name.isEmpty()) return;
                m_iconNames.insert(path, name);
                notify(id);
            });
        });
    } else if (!found->isEmpty()) {
        // The Icon key may hold a file path or a theme name. A name the theme lacks gives a null
        // icon and falls through to the generic one.
        const QIcon named = QFileInfo(*found).isAbsolute() ? QIcon(*found) : QIcon::fromTheme(*found);
        if (!named.isNull()) return named;
    }
    const QIcon generic = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    return generic.isNull() ? PictureDrawing::fileIcon(row.url, false) : generic;
}

double GridCellPictures::wavePhase() const
{
    if (!m_waveClock.isValid()) return 0;
    const double cycles = m_waveClock.elapsed() / 900.0;
    return (cycles - std::floor(cycles)) * std::numbers::pi;
}

void GridCellPictures::watchPlayback()
{
    if (m_watching) return;
    // Set before playbackChanged() below can run the callback, so an artwork() call from there
    // does not connect everything twice.
    m_watching = true;
    PreviewPlayback& playback = PreviewPlayback::shared();
    m_waveTimer = new QTimer(m_context.get());
    m_waveTimer->setInterval(33);
    QObject::connect(m_waveTimer, &QTimer::timeout, m_context.get(), [this] {
        // Only a tile this grid painted since the last tick is moved on.
        if (!m_playingShown || m_lastPlayingID.isEmpty()) return;
        // Cleared before notify(): if the callback paints at once, artwork() sets the flag again,
        // and clearing it afterwards would lose that paint and halt the bars.
        m_playingShown = false;
        notify(m_lastPlayingID);
    });
    QObject::connect(&playback, &PreviewPlayback::isPlayingChanged, m_context.get(), [this] { playbackChanged(); });
    QObject::connect(&playback, &PreviewPlayback::currentRowChanged, m_context.get(), [this] { playbackChanged(); });
    // The signals report later changes only; this call picks up a row that is already playing.
    playbackChanged();
}

void GridCellPictures::playbackChanged()
{
    const PreviewPlayback& playback = PreviewPlayback::shared();
    const QString before = m_lastPlayingID;
    const auto& row = playback.currentRow();
    m_lastPlayingID = row ? row->id : QString();
    // When playback moves from A to B, both cards are told, A to drop its playing look and B to
    // gain it. If only the play state changed, the card is told once, below.
    if (!before.isEmpty() && before != m_lastPlayingID) notify(before);
    if (!m_lastPlayingID.isEmpty()) notify(m_lastPlayingID);
    // The bars travel only while something plays and motion is welcome.
    const bool moving = playback.isPlaying() && !PlatformFlags::shared().suppressesDecorativeMotion();
    // A timer already running is left alone, so a change of row during playback does not throw the
    // wave back to its start.
    if (moving && !m_waveTimer->isActive()) {
        m_waveClock.start();
        m_waveTimer->start();
    } else if (!moving) {
        m_waveTimer->stop();
        m_waveClock.invalidate();
    }
}

// Snippets and icon names do not count here or in heldIDs(): they are kept by path, not by card
// id, and keepOnly() leaves them in place.
bool GridCellPictures::isEmpty() const { return m_stills->isEmpty() && m_artwork.isEmpty(); }

QSet<QString> GridCellPictures::heldIDs() const
{
    QSet<QString> ids = m_stills->heldIDs();
    for (auto it = m_artwork.cbegin(); it != m_artwork.cend(); ++it) ids.insert(it.key());
    return ids;
}

void GridCellPictures::keepOnly(const QSet<QString>& ids)
{
    m_stills->keepOnly(ids);
    // erase() returns the next entry, so the iterator is advanced only for a card that stays. A
    // load still running for an erased card finds no entry and is dropped.
    for (auto it = m_artwork.begin(); it != m_artwork.end();) {
        if (ids.contains(it.key()))
            ++it;
        else
            it = m_artwork.erase(it);
    }
}
