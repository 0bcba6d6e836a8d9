// ResultPictureActions: desktop picture, subject cut-out, PNG and tables.
#include "previews/ResultPictureActions.h"

#include "Platform/Error.h"
#include "components/OffGuiThread.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "documents/ImageSubjectCutout.h"
#include "files/FileMenuActions.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/PreviewFileActions.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

const QString warningIcon = QStringLiteral("exclamationmark.triangle");

bool isImage(const ResultRow& row)
{
    return !row.isFolder && (row.kind == FileKind::image || row.kind == FileKind::screenshot);
}

struct Cutout {
    QImage image;
    QString failure;
};

struct Transcoded {
    std::optional<QByteArray> png;
    std::optional<QImage> image;
};

} // namespace

ResultPictureActions::ResultPictureActions(QObject* parent) : ResultPictureActions(Services{}, parent) {}

ResultPictureActions::ResultPictureActions(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
    FileMenuActions::Services fileServices;
    fileServices.toasts = m_services.toasts;
    fileServices.shield = m_services.shield;
    fileServices.pasteboard = m_services.pasteboard;
    fileServices.setDesktopPicture = m_services.setDesktopPicture;
    m_fileActions = new FileMenuActions(fileServices, this);
    connect(m_fileActions, &FileMenuActions::finished, this, &ResultPictureActions::finished);

    PreviewFileActions::Services previewServices;
    previewServices.toasts = m_services.toasts;
    previewServices.shield = m_services.shield;
    previewServices.pasteboard = m_services.pasteboard;
    previewServices.readTable = m_services.readTable;
    previewServices.rememberedPage = m_services.rememberedPage;
    previewServices.tablePool = &tablePool();
    m_previewActions = new PreviewFileActions(previewServices, this);
    connect(m_previewActions, &PreviewFileActions::finished, this, &ResultPictureActions::finished);
}

QThreadPool& ResultPictureActions::tablePool()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool(QCoreApplication::instance());
        made->setMaxThreadCount(tableThreads);
        return made;
    }();
    return *pool;
}

ToastManager& ResultPictureActions::toasts() const
{
    return m_services.toasts ? *m_services.toasts : ToastManager::shared();
}

PrivacyShieldStore& ResultPictureActions::shield() const
{
    return m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
}

// Whether the copy just made carries the transient markers: with the shield's
// clipboard switch off a copy carries none, so the toast must not say it does.
bool ResultPictureActions::copiedTransient() const
{
    return SafeClipboard::containsSensitiveMarkers(m_services.pasteboard ? *m_services.pasteboard : SystemPasteboard::general());
}

bool ResultPictureActions::canSetDesktopPicture(const ResultRow& row) { return isImage(row); }
bool ResultPictureActions::canCopySubject(const ResultRow& row) { return isImage(row); }
bool ResultPictureActions::canCopyAsPNG(const ResultRow& row) { return isImage(row); }

bool ResultPictureActions::canExtractTable(const ResultRow& row)
{
    return !row.isFolder && (row.kind == FileKind::pdf || row.kind == FileKind::image || row.kind == FileKind::screenshot);
}

void ResultPictureActions::setDesktopPicture(const ResultRow& row)
{
    // The desktop's own commands can take seconds: the file menu's action
    // runs them off the GUI thread and says "Desktop picture updated" or why not.
    m_fileActions->setDesktopPicture(row.url);
}

void ResultPictureActions::copySubject(const ResultRow& row)
{
    const auto cut = m_services.cutout;
    const QString path = row.url;
    OffGuiThread::run<Cutout>(
        this,
        [cut, path] {
            Cutout out;
            try {
                out.image = cut ? cut(path) : ImageSubjectCutout::extractCutout(path);
            } catch (const TallowmereError& error) {
                out.failure = error.message();
            } catch (const std::exception& error) {
                out.failure = QString::fromUtf8(error.what());
            }
            if (out.image.isNull() && out.failure.isEmpty()) out.failure = say("No distinct foreground subject found in image.");
            return out;
        },
        [this](Cutout out) {
            if (out.image.isNull()) {
                toasts().show(out.failure, warningIcon);
            } else {
                SafeClipboard::copy(QList<PasteboardObject>{out.image}, shield().isActive(), m_services.pasteboard, &shield());
                toasts().show(copiedTransient() ? say("Copied Cutout (transient PNG)") : say("Copied Cutout (transparent PNG)"),
                              QStringLiteral("person.crop.rectangle.badge.plus"));
            }
            Q_EMIT finished();
        });
}

void ResultPictureActions::copyAsPNG(const ResultRow& row)
{
    const auto png = m_services.pngData;
    const auto universal = m_services.universalImage;
    const QString path = row.url;
    OffGuiThread::run<Transcoded>(
        this,
        [png, universal, path] {
            Transcoded out;
            out.png = png ? png(path) : ImageSubjectCutout::transcodeToPNGData(path);
            if (!out.png || out.png->isEmpty()) {
                out.png.reset();
                out.image = universal ? universal(path) : ImageSubjectCutout::transcodeToUniversalPNG(path);
                if (out.image && out.image->isNull()) out.image.reset();
            }
            return out;
        },
        [this](Transcoded out) {
            const bool active = shield().isActive();
            const QString icon = QStringLiteral("doc.badge.arrow.up");
            if (out.png) {
                SafeClipboard::copyPNGData(*out.png, active, m_services.pasteboard, &shield());
                toasts().show(copiedTransient() ? say("Copied Universal PNG (transient)") : say("Copied Universal PNG"), icon);
            } else if (out.image) {
                SafeClipboard::copy(QList<PasteboardObject>{*out.image}, active, m_services.pasteboard, &shield());
                toasts().show(copiedTransient() ? say("Copied Universal Image (transient)") : say("Copied Universal Image"), icon);
            } else {
                toasts().show(say("Failed to transcode image"), warningIcon);
            }
            Q_EMIT finished();
        });
}

void ResultPictureActions::copyTable(const ResultRow& row, TableFormat format)
{
    m_previewActions->extractTable(row, format == TableFormat::tsv, std::nullopt);
}
