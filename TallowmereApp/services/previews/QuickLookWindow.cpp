// The preview window: header, body and what each kind of file shows.
#include "previews/QuickLookWindow.h"

#include "appcore/GuiThread.h"
#include "components/AppTypography.h"
#include "components/CardTextReader.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "components/Thumbnails.h"
#include "playback/PlayerView.h"
#include "playback/MediaModule.h"
#include "playback/PlaybackBackend.h"
#include "prefs/CoreNotifications.h"
#include "previews/PreviewPicture.h"
#include "prefs/PrivacyShieldStore.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int pictureSide = 768;  // points; at scale 2 the largest thumbnail bucket

bool readsAsText(const ResultRow& row)
{
    return row.kind == FileKind::code || row.kind == FileKind::doc;
}

// A recording or a video: by the row's kind, else by the file's type.
bool playsAsMedia(const QString& url, const std::optional<ResultRow>& row)
{
    if (row) return row->kind == FileKind::audio || row->kind == FileKind::video;
    const QString type = QMimeDatabase().mimeTypeForFile(url, QMimeDatabase::MatchExtension).name();
    return type.startsWith(QStringLiteral("audio/")) || type.startsWith(QStringLiteral("video/"));
}

QString placeText(const std::optional<ResultRow>& row)
{
    if (!row) return QString();
    QStringList parts{ResultRow::kindLabel(row->kind)};
    if (const auto place = row->place()) parts << *place;
    return parts.join(QStringLiteral(" · "));
}

} // namespace

QuickLookWindow::QuickLookWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("QuickLookWindow"));
    // The window that opened the preview keeps the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(StringTable::localized(QStringLiteral("Quick Look")));
    resize(900, 640);

    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(AppTypography::system(14, QFont::DemiBold));
    m_title->setMinimumWidth(1);
    m_place = new QLabel(this);
    m_place->setTextFormat(Qt::PlainText);
    m_place->setFont(AppTypography::caption());

    m_pictureLabel = new QLabel;
    m_pictureLabel->setAlignment(Qt::AlignCenter);
    m_pictureLabel->setMinimumSize(1, 1);
    m_text = new QPlainTextEdit;
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setFocusPolicy(Qt::ClickFocus);
    m_text->installEventFilter(this);
    m_message = new QLabel;
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setFont(AppTypography::body());

    m_body = new QStackedWidget(this);
    m_body->addWidget(m_message);
    m_body->addWidget(m_pictureLabel);
    m_body->addWidget(m_text);
    m_mediaView = new PlayerView;
    PlayerView::Settings settings;
    settings.controlsStyle = PlayerView::ControlsStyle::inline_;
    m_mediaView->configure(settings);
    m_body->addWidget(m_mediaView);
    // Another player starting pauses this one; its own start says so too,
    // and is not taken for another's.
    m_stopObserver = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::stopAllMediaPlayback, [this](const QString&, const NotificationCenter::Payload&) {
            if (!m_postingExclusive && m_media) m_media->pause();
        });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setSpacing(4);
    layout->addWidget(m_title);
    layout->addWidget(m_place);
    layout->addSpacing(8);
    layout->addWidget(m_body, 1);
}

QuickLookWindow::~QuickLookWindow()
{
    m_stopObserver.reset();
    if (m_thumbnail) m_thumbnail->cancel();
    if (m_media) m_media->unload();
}

void QuickLookWindow::present(const QString& url, const std::optional<ResultRow>& row)
{
    load(url, row);
    if (!QWidget::isVisible()) {
        // Centred on the screen of the active window, else the primary one.
        QScreen* screen = QApplication::activeWindow() ? QApplication::activeWindow()->screen()
                                                       : QGuiApplication::primaryScreen();
        if (screen) move(screen->availableGeometry().center() - rect().center());
    }
    show();
    raise();
}

void QuickLookWindow::load(const QString& url, const std::optional<ResultRow>& given)
{
    const ResultRow row = given && given->url == url ? *given : ResultRow::fromFile(url, FileKind::doc);
    m_url = url;
    m_row.reset();
    const quint64 generation = ++m_generation;
    if (m_thumbnail) m_thumbnail->cancel();
    m_thumbnail.reset();
    m_name = QFileInfo(url).fileName();
    setWindowTitle(m_name);
    elideTitle();
    m_place->setText(placeText(given));
    // Colours follow the appearance at each showing.
    for (auto [label, token] : {std::pair{m_title, &Tokens::tokenText}, std::pair{m_place, &Tokens::tokenTextLabel},
                                std::pair{m_message, &Tokens::tokenTextLabel}}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, token().current());
        label->setPalette(palette);
    }
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::Base, Tokens::tokenBg().current());
    textPalette.setColor(QPalette::Text, Tokens::tokenText().current());
    m_text->setPalette(textPalette);
    m_message->setText(StringTable::localized(QStringLiteral("Loading…")));
    m_body->setCurrentWidget(m_message);

    if (m_media) {
        m_mediaView->setPlayer(nullptr);
        m_media->unload();
    }
    if (playsAsMedia(url, given) && QFileInfo(url).isFile()) {
        showMedia(url);
        return;
    }

    QPointer<QuickLookWindow> self(this);
    auto picture = [self, url, generation] {
        if (!self || self->m_generation != generation) return;
        self->m_thumbnail = Thumbnails::shared().load(url, pictureSide, 2, [self, generation](const QImage& image) {
            if (!self || self->m_generation != generation) return;
            if (image.isNull()) self->showNothing();
            else self->showPicture(image);
        });
    };
    if (!readsAsText(row) && given) {
        // A result row: the preview column's picture, at this window's size.
        m_row = row;
        showPreviewPicture();
        return;
    }
    if (!readsAsText(row)) {
        picture();
        return;
    }
    const bool shield = PrivacyShieldStore::shared().isActive();
    QThreadPool::globalInstance()->start([self, url, generation, shield, picture] {
        const std::optional<QString> text = CardTextReader::read(url, CardTextReader::wholeTextCap, shield);
        GuiThread::post([self, generation, text, picture] {
            if (!self || self->m_generation != generation) return;
            if (text) self->showText(*text);
            else picture();  // not text after all: whatever picture the file has
        });
    });
}

void QuickLookWindow::showPreviewPicture()
{
    if (!m_row) return;
    if (m_preview) {
        m_body->removeWidget(m_preview);
        m_preview->deleteLater();
    }
    m_previewSize = m_body->size().expandedTo(QSize(200, 150));
    m_preview = new PreviewPicture(*m_row, m_previewSize, PrivacyShieldStore::shared().isActive(), nullptr);
    m_body->addWidget(m_preview);
    m_body->setCurrentWidget(m_preview);
}

void QuickLookWindow::showMedia(const QString& url)
{
    if (!m_media) {
        m_media = MediaModule::makeBackend();
        connect(m_media.get(), &PlaybackBackend::runningChanged, this, [this](bool running) {
            if (!running) return;
            // One player at a time: the others stop as this one starts.
            m_postingExclusive = true;
            NotificationCenter::defaultCenter().post(CoreNotifications::pauseFloatingPlayer);
            NotificationCenter::defaultCenter().post(CoreNotifications::stopAllMediaPlayback);
            m_postingExclusive = false;
        });
        connect(m_media.get(), &PlaybackBackend::failed, this, [this](const QString& message) {
            m_mediaView->setPlayer(nullptr);
            m_message->setText(message);
            m_body->setCurrentWidget(m_message);
        });
    }
    m_media->load(url, false);
    // Paused rather than stopped: the engine decodes the first picture, so
    // a video opens on it instead of a black box waiting for Play.
    m_media->pause();
    m_mediaView->setPlayer(m_media.get());
    m_body->setCurrentWidget(m_mediaView);
}

void QuickLookWindow::setDisplayState(const QString& key, double value)
{
    if (!std::isfinite(value)) return;
    if (key == QStringLiteral("CurrentPage") && m_preview && m_body->currentWidget() == m_preview) {
        m_preview->jumpToPage(int(std::lround(value)) + 1);
    } else if (key == QStringLiteral("CurrentTime") && m_media && m_body->currentWidget() == m_mediaView) {
        m_media->seek(std::max(0.0, value), {});
    }
}

void QuickLookWindow::hideEvent(QHideEvent* event)
{
    if (m_media) m_media->pause();
    QWidget::hideEvent(event);
}

void QuickLookWindow::showPicture(const QImage& image)
{
    m_picture = image;
    m_body->setCurrentWidget(m_pictureLabel);
    fitPicture();
}

void QuickLookWindow::showText(const QString& text)
{
    m_text->setFont(AppTypography::system(12, QFont::Normal, AppTypography::Design::monospaced));
    m_text->setPlainText(text);
    m_body->setCurrentWidget(m_text);
}

void QuickLookWindow::showNothing()
{
    m_picture = QImage();
    m_message->setText(StringTable::localized(QStringLiteral("No Preview Available")));
    m_body->setCurrentWidget(m_message);
}

void QuickLookWindow::fitPicture()
{
    if (m_picture.isNull()) return;
    const double ratio = devicePixelRatioF();
    const QSize room = m_body->size() * ratio;
    QImage fitted = m_picture;
    // Never enlarged past the picture's own size.
    if (fitted.width() > room.width() || fitted.height() > room.height())
        fitted = fitted.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(fitted);
    pixmap.setDevicePixelRatio(ratio);
    m_pictureLabel->setPixmap(pixmap);
}

const QImage& QuickLookWindow::shownPicture() const
{
    if (m_preview && m_body->currentWidget() == m_preview) return m_preview->image();
    return m_picture;
}

QString QuickLookWindow::shownContent() const
{
    if (m_preview && m_body->currentWidget() == m_preview) {
        if (!m_preview->isLoaded()) return QStringLiteral("loading");
        switch (m_preview->shownContent()) {
        case PreviewPicture::Content::picture: return QStringLiteral("picture");
        case PreviewPicture::Content::icon: return QStringLiteral("nothing");
        default: return QStringLiteral("text");
        }
    }
    if (m_body->currentWidget() == m_pictureLabel) return QStringLiteral("picture");
    if (m_body->currentWidget() == m_text) return QStringLiteral("text");
    if (m_body->currentWidget() == m_mediaView) return QStringLiteral("media");
    return m_message->text() == StringTable::localized(QStringLiteral("Loading…")) ? QStringLiteral("loading")
                                                                                  : QStringLiteral("nothing");
}

void QuickLookWindow::elideTitle()
{
    const int room = std::max(1, width() - 32);
    m_title->setText(m_title->fontMetrics().elidedText(m_name, Qt::ElideMiddle, room));
}

bool QuickLookWindow::closesOn(const QKeyEvent& event)
{
    if ((event.key() != Qt::Key_Space && event.key() != Qt::Key_Escape) || event.modifiers() != Qt::NoModifier)
        return false;
    hide();
    return true;
}

bool QuickLookWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The text view would scroll on Space; in a preview Space closes.
    if (watched == m_text && event->type() == QEvent::KeyPress && closesOn(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void QuickLookWindow::keyPressEvent(QKeyEvent* event)
{
    if (!closesOn(*event)) QWidget::keyPressEvent(event);
}

void QuickLookWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Tokens::tokenBg().current());
}

void QuickLookWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elideTitle();
    fitPicture();
    // The preview picture is made for one size: a new one for the new size,
    // once the layout has settled.
    if (m_preview && m_body->currentWidget() == m_preview) {
        QPointer<QuickLookWindow> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_preview && self->m_body->size() != self->m_previewSize) self->showPreviewPicture();
        });
    }
}
