// StagedFileChipModel: see StagedFileChipModel.h.
#include "shelf/StagedFileChipModel.h"

#include "components/OffGuiThread.h"
#include "components/StringTable.h"
#include "components/Thumbnails.h"
#include "components/ToastManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "shelf/ChipTextRecognition.h"

#include <QPointer>
#include <QUrl>

using StagedChipRules::MenuAction;
using StringTable::formatted;
using StringTable::localized;

StagedFileChipModel::StagedFileChipModel(const ResultRow& row, const StagingShelfServices& services,
                                         bool isPrivacyShieldActive, std::function<void()> onUnstage,
                                         std::function<void()> onClick, QObject* parent)
    : QObject(parent), m_row(row), m_services(services), m_shieldActive(isPrivacyShieldActive),
      m_onUnstage(std::move(onUnstage)), m_onClick(std::move(onClick))
{
    startLoading();
}

StagedFileChipModel::~StagedFileChipModel() { stopLoading(); }

void StagedFileChipModel::setRow(const ResultRow& row)
{
    const bool moved = row.url != m_row.url;
    m_row = row;
    if (moved) {
        stopLoading();
        m_thumbnail = QImage();
        m_ocrText.reset();
        m_isScreenshotFile = false;
        startLoading();
    }
    Q_EMIT changed();
}

void StagedFileChipModel::setPrivacyShieldActive(bool active)
{
    if (m_shieldActive == active) return;
    m_shieldActive = active;
    Q_EMIT changed();
}

void StagedFileChipModel::setCanShare(bool canShare) { m_canShare = canShare; }

void StagedFileChipModel::setHovered(bool hovered)
{
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    Q_EMIT changed();
}

void StagedFileChipModel::setHasCopied(bool value)
{
    if (m_hasCopied == value) return;
    m_hasCopied = value;
    Q_EMIT changed();
}

StagedChipRules::Shield StagedFileChipModel::shield() const
{
    const PrivacyShieldStore& store = m_services.shieldStore();
    return {m_shieldActive, store.isActive(), store.maskTitles(), store.blurThumbnails(),
            store.strictThumbnailCloaking()};
}

QString StagedFileChipModel::title() const
{
    return StagedChipRules::formattedTitle(m_row.name, m_row.kind, m_isScreenshotFile, shield());
}

QString StagedFileChipModel::toolTip() const
{
    return StagedChipRules::tooltip(StagedChipRules::shownName(m_row.name, shield()));
}

double StagedFileChipModel::blurRadius() const { return StagedChipRules::blurRadius(shield(), m_hovered); }

QList<StagedChipRules::MenuEntry> StagedFileChipModel::menuEntries() const
{
    return StagedChipRules::menuEntries(m_ocrText && !m_ocrText->isEmpty(), m_canShare);
}

void StagedFileChipModel::startLoading()
{
    const quint64 generation = ++m_generation;
    const QString path = m_row.url;
    QPointer<StagedFileChipModel> self(this);

    // The file test reads the file's attributes: off the GUI thread.
    const auto isScreenshot = m_services.isScreenshot;
    OffGuiThread::run<bool>(
        this, [isScreenshot, path] { return isScreenshot(path); },
        [self, generation](bool screenshot) {
            if (!self || self->m_generation != generation || self->m_isScreenshotFile == screenshot) return;
            self->m_isScreenshotFile = screenshot;
            Q_EMIT self->changed();
        });

    const QImage cached = m_services.cachedThumbnail(path);
    if (!cached.isNull()) {
        thumbnailArrived(cached);
        return;
    }
    m_thumbnailLoad = m_services.loadThumbnail(path, [self, generation](const QImage& image) {
        if (!self || self->m_generation != generation) return;
        self->m_thumbnailLoad.reset();
        self->thumbnailArrived(image);
    });
}

void StagedFileChipModel::thumbnailArrived(const QImage& image)
{
    if (!image.isNull()) {
        m_thumbnail = image;
        Q_EMIT changed();
    }
    if (m_row.kind != FileKind::screenshot && m_row.kind != FileKind::image) return;
    const quint64 generation = m_generation;
    QPointer<StagedFileChipModel> self(this);
    m_recognition = ChipTextRecognition::shared().recognise(
        m_row.url, m_services.recognise, this, [self, generation](const QString& text) {
            if (!self || self->m_generation != generation || text.isEmpty()) return;
            self->m_ocrText = text;
            Q_EMIT self->changed();
        });
}

void StagedFileChipModel::stopLoading()
{
    ++m_generation;
    if (m_thumbnailLoad) m_thumbnailLoad->cancel();
    m_thumbnailLoad.reset();
    m_recognition.cancel();
    m_recognition = {};
}

void StagedFileChipModel::click()
{
    if (m_onClick) m_onClick();
}

void StagedFileChipModel::open() { m_services.open(m_row.url); }

void StagedFileChipModel::copy()
{
    SafeClipboard::copy(QList<PasteboardObject>{QUrl::fromLocalFile(m_row.url)}, m_shieldActive, m_services.pasteboard, m_services.shield);
    setHasCopied(true);
    // The file's name takes no part in the toast's style.
    const QString key = QStringLiteral("Copied %@ to clipboard");
    m_services.toastManager().showQuoting(formatted(key, {StagedChipRules::shownName(m_row.name, shield())}),
                                          formatted(key, {QString()}), QStringLiteral("checkmark.circle.fill"));
    QPointer<StagedFileChipModel> self(this);
    m_services.later(copiedSeconds, [self] {
        if (self) self->setHasCopied(false);
    });
}

void StagedFileChipModel::run(MenuAction action)
{
    ToastManager& toasts = m_services.toastManager();
    switch (action) {
    case MenuAction::copyFile:
        SafeClipboard::copy(QList<PasteboardObject>{QUrl::fromLocalFile(m_row.url)}, m_shieldActive, m_services.pasteboard, m_services.shield);
        toasts.show(localized(QStringLiteral("Copied file to clipboard")), QStringLiteral("doc.on.clipboard"));
        break;
    case MenuAction::copyRecognizedText: {
        if (!m_ocrText || m_ocrText->isEmpty()) return;
        // Text read off a picture can hold anything the picture showed: it goes
        // through the safe clipboard like every other copy, markers included.
        SafeClipboard::copy(*m_ocrText, m_shieldActive, m_services.pasteboard, m_services.shield);
        toasts.show(localized(QStringLiteral("Copied OCR text to clipboard")), QStringLiteral("text.viewfinder"));
        break;
    }
    case MenuAction::searchSimilar:
        m_services.searchSimilar(m_row);
        toasts.show(localized(QStringLiteral("Searching similar items…")), QStringLiteral("magnifyingglass"));
        break;
    case MenuAction::pin: m_services.pin(m_row); break;
    case MenuAction::open: open(); break;
    case MenuAction::reveal: m_services.reveal({m_row.url}); break;
    case MenuAction::share:
        if (m_canShare) m_services.sendByMail({m_row.url});
        break;
    case MenuAction::remove:
        if (m_onUnstage) m_onUnstage();
        break;
    case MenuAction::separator: break;
    }
}
