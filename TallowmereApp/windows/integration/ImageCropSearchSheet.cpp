// The crop-and-search sheet.
#include "integration/ImageCropSearchSheet.h"

#include "appcore/AppLog.h"
#include "appcore/DebugLogSwitches.h"
#include "appcore/GuiThread.h"
#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"
#include "components/StudioSheetScaffold.h"
#include "components/SymbolIcons.h"
#include "integration/CropPictureArea.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString colorStyle(const TokenColor& token) {
    return QStringLiteral("color:%1;").arg(ComponentPainter::color(token).name(QColor::HexArgb));
}
} // namespace

ImageCropSearchSheet::ImageCropSearchSheet(std::optional<QString> imagePath, std::optional<ResultRow> row,
                                           std::optional<QImage> fallbackImage,
                                           std::function<void(const QImage&)> onSearchCrop, QWidget* parent,
                                           CropImageLoader::Sources sources)
    : QDialog(parent), m_imagePath(std::move(imagePath)), m_row(std::move(row)), m_fallback(std::move(fallbackImage)),
      m_onSearchCrop(std::move(onSearchCrop)), m_sources(std::move(sources)),
      m_loadCancelled(std::make_shared<std::atomic_bool>(false)) {
    setObjectName(QStringLiteral("imageCropSearchSheet"));
    setWindowTitle(say("Crop & Search"));
    setFixedSize(sheetSize);
    build();
    refresh();
}

ImageCropSearchSheet::~ImageCropSearchSheet() { cancelLoad(); }

QString ImageCropSearchSheet::subtitle(const std::optional<QString>& imagePath, const std::optional<ResultRow>& row) {
    if (row) return row->name;
    if (imagePath) return QFileInfo(*imagePath).fileName();
    return say("Select part of the picture");
}

void ImageCropSearchSheet::build() {
    // Content: the canvas colour under exactly one of picture, error, loading.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("cropCanvas"));
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(QStringLiteral("#cropCanvas{background:%1;}")
                            .arg(ComponentPainter::color(Tokens::finderCanvas()).name(QColor::HexArgb)));
    m_pages = new QStackedLayout(body);
    m_area = new CropPictureArea(m_selection);
    connect(m_area, &CropPictureArea::selectionChanged, this, &ImageCropSearchSheet::refresh);
    m_pages->addWidget(m_area);

    m_errorPage = new QWidget;
    auto* column = new QVBoxLayout(m_errorPage);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    auto* symbol = new QLabel;
    symbol->setPixmap(SymbolIcons::pixmap(QStringLiteral("exclamationmark.triangle"), 32,
                                          ComponentPainter::color(SystemColors::secondary()), devicePixelRatioF()));
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    m_errorText = new QLabel;
    m_errorText->setObjectName(QStringLiteral("cropError"));
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setAlignment(Qt::AlignHCenter);
    m_errorText->setWordWrap(true);
    m_errorText->setFont(AppTypography::system(13, QFont::Medium));
    m_errorText->setStyleSheet(colorStyle(SystemColors::primary()));
    column->addWidget(m_errorText);
    auto* tryAgain = new SmoothActionButton(say("Try Again"), false);
    tryAgain->setObjectName(QStringLiteral("cropTryAgain"));
    tryAgain->setFont(AppTypography::system(11));
    connect(tryAgain, &QAbstractButton::clicked, this, &ImageCropSearchSheet::loadImage);
    column->addWidget(tryAgain, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_pages->addWidget(m_errorPage);

    m_loadingPage = new QWidget;
    auto* loading = new QHBoxLayout(m_loadingPage);
    loading->addStretch(1);
    loading->addWidget(new ActivitySpinner(ActivitySpinner::Size::small));
    auto* loadingText = new QLabel(say("Loading…"));
    loadingText->setFont(AppTypography::system(12));
    loadingText->setStyleSheet(colorStyle(SystemColors::secondary()));
    loading->addWidget(loadingText);
    loading->addStretch(1);
    m_pages->addWidget(m_loadingPage);

    // Footer: Clear Selection, space, Cancel, Find Similar.
    auto* footer = new QWidget;
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    m_clear = new QPushButton(say("Clear Selection"));
    m_clear->setObjectName(QStringLiteral("cropClearSelection"));
    m_clear->setFlat(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setFont(AppTypography::system(12));
    m_clear->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;%1}").arg(colorStyle(SystemColors::secondary())));
    m_clear->setAutoDefault(false);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_selection.clear();
        selectionUpdated();
    });
    m_cancel = new SmoothActionButton(say("Cancel"), false);
    m_cancel->setObjectName(QStringLiteral("cropCancel"));
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    m_find = new SmoothActionButton(say("Find Similar"), true);
    m_find->setObjectName(QStringLiteral("cropFindSimilar"));
    // The button paints no disabled look of its own: it fades instead.
    m_findFade = new QGraphicsOpacityEffect(m_find);
    m_find->setGraphicsEffect(m_findFade);
    connect(m_find, &QAbstractButton::clicked, this, &ImageCropSearchSheet::executeCropSearch);
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_find);

    SheetScaffoldContent content;
    content.icon = QStringLiteral("crop");
    content.title = say("Crop & Search");
    content.subtitle = subtitle(m_imagePath, m_row);
    content.iconColor = SystemColors::accent();
    content.contentPadding = 0;
    content.fillHeight = true;
    content.onClose = [this] { reject(); };
    m_scaffold = new StudioSheetScaffold(content, nullptr, body, footer);
    m_scaffold->setObjectName(QStringLiteral("scaffold"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_scaffold);
}

ImageCropSearchSheet::State ImageCropSearchSheet::state() const {
    if (!m_bitmap.isNull()) return State::shown;
    if (m_error) return State::failed;
    return State::loading;
}

void ImageCropSearchSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_started) return;
    m_started = true;
    loadImage();
    if (DebugLogSwitches::studioRows()) logPlaces();
}

void ImageCropSearchSheet::logPlaces() {
    // For the end-to-end checks: the sheet's state, where the displayed
    // picture sits on the screen and the selection in the bitmap's pixels,
    // written whenever one of them changes (looked at now and then, as the
    // layout settles after the picture arrives).
    auto* timer = new QTimer(this);
    auto last = std::make_shared<QString>();
    connect(timer, &QTimer::timeout, this, [this, last] {
        if (!isVisible()) return;
        static const char* const states[] = {"loading", "failed", "shown"};
        QString picture = QStringLiteral("none");
        if (state() == State::shown && m_area->isVisible()) {
            const QPointF origin = m_area->pictureOrigin() + QPointF(CropPictureArea::inset, CropPictureArea::inset);
            const QPoint global = m_area->mapToGlobal(origin.toPoint());
            const QSizeF displayed = m_area->displayedSize();
            picture = QStringLiteral("%1,%2,%3,%4").arg(global.x()).arg(global.y()).arg(qRound(displayed.width())).arg(qRound(displayed.height()));
        }
        const std::optional<QRect> pixels = m_bitmap.isNull() ? std::nullopt : m_selection.pixelRect(m_bitmap.size());
        const QString line = QStringLiteral("debug: crop sheet: state=%1 picture=%2 bitmap=%3x%4 selection=%5")
                                 .arg(QString::fromLatin1(states[int(state())]), picture)
                                 .arg(m_bitmap.width())
                                 .arg(m_bitmap.height())
                                 .arg(pixels ? QStringLiteral("%1x%2").arg(pixels->width()).arg(pixels->height())
                                             : QStringLiteral("none"));
        if (line != *last) AppLog::shared().write(line);
        *last = line;
    });
    timer->start(100);
}

void ImageCropSearchSheet::cancelLoad() {
    *m_loadCancelled = true;
    ++m_loadRun;
}

void ImageCropSearchSheet::loadImage() {
    m_started = true;
    m_error.reset();
    cancelLoad();
    m_loadCancelled = std::make_shared<std::atomic_bool>(false);
    const quint64 run = m_loadRun;
    refresh();
    // A picture handed in is used as it is, without a load.
    if (m_fallback) {
        apply({*m_fallback, m_fallback->deviceIndependentSize()});
        return;
    }
    const CropImageLoader::Request request{m_imagePath, m_row, std::nullopt};
    const auto cancelled = m_loadCancelled;
    const CropImageLoader::Sources sources = m_sources;
    QPointer<ImageCropSearchSheet> self(this);
    QThreadPool::globalInstance()->start([request, cancelled, sources, self, run] {
        const std::optional<CropImageLoader::Picture> picture = CropImageLoader::load(request, sources, *cancelled);
        GuiThread::post([self, run, cancelled, picture] {
            // A superseded or cancelled load sets nothing.
            if (!self || *cancelled || run != self->m_loadRun) return;
            if (picture) self->apply(*picture);
            else self->fail();
        });
    });
}

void ImageCropSearchSheet::apply(const CropImageLoader::Picture& picture) {
    m_bitmap = picture.bitmap;
    m_pointSize = picture.pointSize;
    m_area->setPicture(m_bitmap, m_pointSize);
    refresh();
}

void ImageCropSearchSheet::fail() {
    m_error = say("This file couldn’t be opened for cropping.");
    refresh();
}

void ImageCropSearchSheet::selectionUpdated() {
    refresh();
    m_area->update();
}

void ImageCropSearchSheet::refresh() {
    // The picture stays while a new load runs; the error shows only without one.
    if (!m_bitmap.isNull()) m_pages->setCurrentWidget(m_area);
    else if (m_error) {
        m_errorText->setText(*m_error);
        m_pages->setCurrentWidget(m_errorPage);
    } else m_pages->setCurrentWidget(m_loadingPage);
    m_clear->setVisible(m_selection.isUsable());
    m_find->setEnabled(m_selection.isUsable());
    m_findFade->setOpacity(m_find->isEnabled() ? 1.0 : 0.45);
}

void ImageCropSearchSheet::executeCropSearch() {
    if (m_bitmap.isNull()) return;
    const std::optional<QRect> pixels = m_selection.pixelRect(m_bitmap.size());
    if (!pixels) return;
    QImage cut = m_bitmap.copy(*pixels);
    if (cut.isNull()) return;
    cut.setDevicePixelRatio(1);  // its size in points is its size in pixels
    const auto onSearchCrop = m_onSearchCrop;
    accept();
    if (onSearchCrop) onSearchCrop(cut);
}

void ImageCropSearchSheet::done(int result) {
    cancelLoad();
    QDialog::done(result);
}

void ImageCropSearchSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The default action: only with a usable selection.
        if (m_selection.isUsable()) executeCropSearch();
        return;
    }
    QDialog::keyPressEvent(event);
}
