// FloatingReferencePinView: see FloatingReferencePinView.h.
#include "playback/FloatingReferencePinView.h"

#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "components/Surfaces.h"
#include "playback/FloatingReferenceController.h"
#include "playback/FloatingReferenceView.h"
#include "playback/WindowButtonsView.h"
#include "playback/PreviewCloakCard.h"
#include "playback/WindowDragTouchArea.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "previewrender/CodeLines.h"
#include "previewrender/Previews.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QToolButton>
#include <QVariantAnimation>
#include <cmath>

namespace {
constexpr double pinBarHeight = 28;
constexpr double pinCorner = 12;

QString decimal(double value)
{
    if (std::floor(value) == value && std::abs(value) < 1e15) return QString::number(value, 'f', 1);
    return QString::number(value, 'g', 15);
}

QColor primary(double opacity = 1) { return ComponentPainter::color(SystemColors::primary(), opacity); }
QColor secondary() { return ComponentPainter::color(SystemColors::secondary()); }
} // namespace

FloatingReferencePinView::FloatingReferencePinView(const ResultRow& row, FloatingReferenceController& controller,
                                                   FloatingReferenceView& root, QWidget* parent)
    : QWidget(parent), m_row(row), m_controller(controller), m_root(root),
      m_revealAnimation(new QVariantAnimation(this))
{
    Previews::ensureSymbols();
    setObjectName(QStringLiteral("floatingPinView"));
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);

    m_drag = new WindowDragTouchArea(this);
    m_drag->onDoubleClick = [this] { m_controller.openFile(m_row.url); };

    m_spinner = new ActivitySpinner(ActivitySpinner::Size::regular, this);
    m_spinner->hide();
    if (row.kind == FileKind::code) {
        m_code = new CodeLines(row, controller.shield().isActive(), this);
        m_code->hide();
    }
    m_open = new QToolButton(this);
    m_open->setObjectName(QStringLiteral("openOriginal"));
    m_open->setStyleSheet(QStringLiteral("QToolButton{background:transparent;border:none}"));
    m_open->setCursor(Qt::PointingHandCursor);
    m_open->setToolTip(StringTable::localized(QStringLiteral("Open original file")));
    connect(m_open, &QToolButton::clicked, this, [this] { m_controller.openFile(m_row.url); });
    m_card = new PreviewCloakCard(PreviewCloakCard::Look::material, [this] { reveal(); }, this);
    m_windowButtons = new WindowButtonsView([this] { m_root.close(); }, [this] { m_controller.miniaturize(); },
                                        [this] { m_controller.toggleZoom(); }, this);

    m_cloak = root.isRevealed() ? 0 : 1;
    connect(m_revealAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_cloak = value.toDouble();
        refresh();
    });
    connect(&root, &FloatingReferenceView::revealedChanged, this, [this](bool revealed) {
        if (m_revealAnimation->state() == QAbstractAnimation::Running) return;
        m_cloak = revealed ? 0 : 1;
        refresh();
    });
    PrivacyShieldStore& shield = controller.shield();
    for (auto signal : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::blurThumbnailsChanged,
                        &PrivacyShieldStore::hideVisualSearchPreviewsChanged, &PrivacyShieldStore::maskTitlesChanged,
                        &PrivacyShieldStore::redactSensitiveTextChanged})
        connect(&shield, signal, this, [this] { refresh(); });

    QPointer<FloatingReferencePinView> self(this);
    controller.previews().load(row, 800, 2, this, [self](const QImage& image) {
        if (!self) return;
        // A file that gives no picture (damaged, or not what its name says)
        // leaves the spinner for the card that says so.
        self->m_pictureFailed = image.isNull() && self->waitsForPicture();
        self->setImage(image);
    });
    refresh();
}

QString FloatingReferencePinView::loadKey(const ResultRow& row)
{
    return row.url + u':' + decimal(row.moment().value_or(0.0)) + u':' + QString::number(row.page().value_or(0));
}

void FloatingReferencePinView::setImage(const QImage& image)
{
    m_image = image;
    refresh();
}

bool FloatingReferencePinView::waitsForPicture() const
{
    return m_row.kind == FileKind::screenshot || m_row.kind == FileKind::image ||
           QFileInfo(m_row.url).suffix().toLower() == u"pdf";
}

FloatingReferencePinView::Face FloatingReferencePinView::face() const
{
    if (!m_image.isNull()) return Face::picture;
    if (waitsForPicture() && !m_pictureFailed) return Face::spinner;
    if (m_row.kind == FileKind::code) return Face::codeLines;
    return Face::documentCard;
}

bool FloatingReferencePinView::shouldBlur() const
{
    PrivacyShieldStore& shield = m_controller.shield();
    if (!shield.isActive() || m_root.isRevealed()) return false;
    const bool visual = m_row.kind == FileKind::screenshot || m_row.kind == FileKind::image;
    return (shield.hideVisualSearchPreviews() && visual) || shield.blurThumbnails();
}

bool FloatingReferencePinView::isCloakCardShown() const { return !m_card->isHidden(); }

double FloatingReferencePinView::blurRadius() const
{
    const PrivacyShieldStore& shield = m_controller.shield();
    const bool cloaking = shouldBlur() || (m_root.isRevealed() && m_cloak > 0 && shield.isActive());
    if (!cloaking) return 0;
    switch (face()) {
    case Face::picture: return 22 * m_cloak;
    case Face::documentCard: return 18 * m_cloak;
    default: return 0;
    }
}

QString FloatingReferencePinView::displayTitle() const
{
    PrivacyShieldStore& shield = m_controller.shield();
    if (shield.isActive() && shield.maskTitles()) return PrivacyMasker::mask(m_row.name);
    return m_row.name;
}

std::optional<QString> FloatingReferencePinView::displayExcerpt() const
{
    if (m_pictureFailed)
        return StringTable::localized(QStringLiteral("No preview: this file could not be read."));
    if (!m_row.excerpt) return std::nullopt;
    PrivacyShieldStore& shield = m_controller.shield();
    if (shield.isActive() && shield.redactSensitiveText()) return PrivacyMasker::mask(*m_row.excerpt);
    return m_row.excerpt;
}

QString FloatingReferencePinView::placeText() const
{
    const auto place = m_row.place();
    if (!place) return {};
    return StringTable::formatted(QStringLiteral("(%@)"), {*place});
}

QRectF FloatingReferencePinView::previewRect() const
{
    return QRectF(0, 0, width(), std::max(0.0, double(height()) - pinBarHeight));
}

QRectF FloatingReferencePinView::openButtonRect() const
{
    return QRectF(width() - 12 - 18, height() - pinBarHeight + 5, 18, 18);
}

void FloatingReferencePinView::reveal()
{
    const bool reduce = PlatformFlags::shared().reduceMotion();
    const MotionSpec motion = StudioAnimation::easeInOutFor(0.15, reduce);
    m_revealAnimation->stop();
    m_revealAnimation->setDuration(motion.milliseconds());
    m_revealAnimation->setEasingCurve(motion.curve);
    m_revealAnimation->setStartValue(m_cloak);
    m_revealAnimation->setEndValue(0.0);
    m_root.setRevealed(true);
    m_revealAnimation->start();
}

void FloatingReferencePinView::refresh()
{
    const Face now = face();
    m_spinner->setVisible(now == Face::spinner);
    if (m_code) m_code->setVisible(now == Face::codeLines);
    const bool cardShown = shouldBlur() || (m_root.isRevealed() && m_cloak > 0.01 && m_controller.shield().isActive());
    m_card->setVisible(cardShown);
    if (cardShown) m_card->setWindowOpacity(1);
    resizeEvent(nullptr);
    update();
}

void FloatingReferencePinView::resizeEvent(QResizeEvent*)
{
    m_drag->setGeometry(rect());
    const QRectF area = previewRect();
    m_spinner->adjustSize();
    m_spinner->move((area.center() - QPointF(m_spinner->width() / 2.0, m_spinner->height() / 2.0)).toPoint());
    if (m_code) m_code->setGeometry(area.adjusted(12, 12, -12, -12).toRect());
    m_card->resize(m_card->sizeHint());
    m_card->move((area.center() - QPointF(m_card->width() / 2.0, m_card->height() / 2.0)).toPoint());
    m_open->setGeometry(openButtonRect().adjusted(-4, -4, 4, 4).toRect());
    m_windowButtons->move(width() - 10 - m_windowButtons->width(), 10);
    m_windowButtons->raise();
    m_card->raise();
}

QImage FloatingReferencePinView::documentCard(const QSize& size) const
{
    const qreal ratio = devicePixelRatioF();
    QImage card(size * ratio, QImage::Format_ARGB32_Premultiplied);
    card.setDevicePixelRatio(ratio);
    card.fill(Qt::transparent);
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const QFont titleFont = AppTypography::system(13, QFont::DemiBold);
    const QFont excerptFont = AppTypography::system(11);
    const auto excerpt = displayExcerpt();
    const double textWidth = std::max(0.0, w - 32);
    const QRectF excerptBounds =
        excerpt ? QFontMetricsF(excerptFont).boundingRect(QRectF(0, 0, textWidth, 10000), Qt::TextWordWrap, *excerpt)
                : QRectF();
    const double excerptHeight = std::min(excerptBounds.height(), std::max(0.0, double(size.height()) - 48 - 12 - 18 - 12 - 24));
    const double total = 48 + 12 + 18 + (excerpt ? 12 + excerptHeight : 0);
    double y = std::max(0.0, (size.height() - total) / 2);
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(m_row.url, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    const QRectF iconBox(w / 2 - 24, y, 48, 48);
    if (!icon.isNull())
        icon.paint(&painter, iconBox.toRect());
    else
        ComponentPainter::symbol(painter, QStringLiteral("doc.text"), iconBox, 40, secondary());
    y += 48 + 12;
    const QFontMetricsF titleMetrics(titleFont);
    ComponentPainter::text(painter, QRectF(16, y, w - 32, 18), displayTitle(), titleFont, primary(), Qt::AlignCenter,
                           Qt::ElideMiddle);
    y += 18 + 12;
    if (excerpt) {
        painter.setFont(excerptFont);
        painter.setPen(secondary());
        painter.setClipRect(QRectF(16, y, textWidth, excerptHeight));
        painter.drawText(QRectF(16, y, textWidth, excerptBounds.height()), Qt::TextWordWrap | Qt::AlignHCenter, *excerpt);
    }
    return card;
}

void FloatingReferencePinView::paintPreview(QPainter& painter)
{
    const QRectF area = previewRect();
    const double radius = blurRadius();
    switch (face()) {
    case Face::picture: {
        const QRectF box(area.left(), area.top() + 8, area.width(), std::max(0.0, area.height() - 8));
        const QSizeF fitted = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        const QImage shown = radius > 0.5 ? VisualEffectBlur::blurred(m_image, radius * m_image.width() / std::max(1.0, target.width()))
                                          : m_image;
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, shown);
        painter.restore();
        break;
    }
    case Face::documentCard: {
        const QImage card = documentCard(area.size().toSize());
        painter.drawImage(area.topLeft(), radius > 0.5 ? VisualEffectBlur::blurred(card, radius * card.devicePixelRatio()) : card);
        break;
    }
    case Face::spinner:
    case Face::codeLines: break;
    }
}

void FloatingReferencePinView::paintBar(QPainter& painter)
{
    const QRectF bar(0, height() - pinBarHeight, width(), pinBarHeight);
    painter.fillRect(bar, primary(0.04));
    double x = 12;
    ComponentPainter::symbol(painter, QStringLiteral("pin.fill"), QRectF(x, bar.top(), 11, bar.height()), 11,
                             ComponentPainter::color(SystemColors::accent()));
    x += 11 + 8;
    const QFont titleFont = AppTypography::system(11, QFont::Medium);
    const QFont placeFont = AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true);
    const QString place = placeText();
    const double placeWidth = place.isEmpty() ? 0 : ComponentPainter::textWidth(place, placeFont) + 2;
    const double room = std::max(0.0, openButtonRect().left() - 8 - x - (place.isEmpty() ? 0 : placeWidth + 8));
    const QString title = QFontMetricsF(titleFont).elidedText(displayTitle(), Qt::ElideMiddle, room);
    const double titleWidth = std::min(room, ComponentPainter::textWidth(title, titleFont) + 1);
    ComponentPainter::text(painter, QRectF(x, bar.top(), titleWidth, bar.height()), title, titleFont, primary(),
                           Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    if (!place.isEmpty())
        ComponentPainter::text(painter, QRectF(x + titleWidth + 8, bar.top(), placeWidth, bar.height()), place, placeFont,
                               secondary(), Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    ComponentPainter::symbol(painter, QStringLiteral("arrow.up.forward.app"), openButtonRect(), 12, primary(0.85));
}

void FloatingReferencePinView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = ComponentPainter::rounded(QRectF(rect()), pinCorner);
    painter.setClipPath(shape);
    VisualEffectBlur::paintFrosted(painter, this, shape, SurfaceMaterial::hudWindow, SurfaceBlending::behindWindow);
    paintPreview(painter);
    paintBar(painter);
    painter.setClipping(false);
    painter.setPen(QPen(primary(0.12), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ComponentPainter::rounded(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), pinCorner));
}
