// StagedFileChip: see StagedFileChip.h.
#include "shelf/StagedFileChip.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "components/Surfaces.h"
#include "components/SymbolIcons.h"
#include "components/TactileButton.h"
#include "components/FileDragSource.h"
#include "shelf/StagedFileChipModel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

using namespace ComponentPainter;

namespace {

constexpr int copySide = 10 + 2 * 2;
constexpr int removeSide = 11 + 2 * 2;

QFont chipTitleFont() { return AppTypography::system(11, QFont::Medium); }

} // namespace

StagedFileChip::StagedFileChip(StagedFileChipModel* model, QWidget* parent)
    : QWidget(parent), m_model(model), m_copy(nullptr), m_remove(nullptr)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(model, &StagedFileChipModel::changed, this, &StagedFileChip::refresh);
    refresh();
}

void StagedFileChip::makeButtons()
{
    // Made on the first hover: a long shelf builds one widget per chip.
    m_copy = new TactileButton(QSize(copySide, copySide), std::nullopt,
                               [this](QPainter& painter, const QRectF& rect, bool) {
                                   const bool copied = m_model && m_model->hasCopied();
                                   symbol(painter, copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"),
                                          rect, 10, copied ? color(SystemColors::green()) : color(SystemColors::secondary()));
                               },
                               this);
    m_copy->setShape(TactileButton::Shape::rectangle);
    m_copy->setToolTip(StringTable::localized(QStringLiteral("Copy to clipboard")));
    m_copy->setAccessibleName(m_copy->toolTip());
    m_remove = new TactileButton(QSize(removeSide, removeSide), std::nullopt,
                                 [](QPainter& painter, const QRectF& rect, bool) {
                                     symbol(painter, QStringLiteral("xmark.circle.fill"), rect, 11,
                                            color(SystemColors::secondary(), 0.8));
                                 },
                                 this);
    m_remove->setShape(TactileButton::Shape::rectangle);
    m_remove->setToolTip(StringTable::localized(QStringLiteral("Remove from shelf")));
    m_remove->setAccessibleName(m_remove->toolTip());
    connect(m_copy, &QAbstractButton::clicked, this, [this] {
        if (m_model) m_model->copy();
    });
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        if (m_model) m_model->run(StagedChipRules::MenuAction::remove);
    });
}

StagedFileChipModel* StagedFileChip::model() const { return m_model; }

int StagedFileChip::titleWidth() const
{
    if (!m_model) return 0;
    const double width = textWidth(m_model->title(), chipTitleFont());
    return std::min(m_titleRoom, int(std::ceil(width)));
}

void StagedFileChip::setTitleRoom(int width)
{
    width = std::clamp(width, 1, int(titleWidest));
    if (width == m_titleRoom) return;
    m_titleRoom = width;
    refresh();
}

QSize StagedFileChip::sizeHint() const
{
    const bool hovered = m_model && m_model->isHovered();
    int width = leadingPadding + thumbnailWidth + spacing + titleWidth();
    width += hovered ? spacing + copySide + buttonSpacing + removeSide + hoveredTrailingPadding : trailingPadding;
    return QSize(width, thumbnailHeight + 2 * verticalPadding);
}

void StagedFileChip::refresh()
{
    if (!m_model) return;
    const bool hovered = m_model->isHovered();
    if (hovered && !m_copy) makeButtons();
    if (m_copy) {
        const int right = sizeHint().width() - hoveredTrailingPadding;
        const int middle = (thumbnailHeight + 2 * verticalPadding) / 2;
        m_remove->setGeometry(right - removeSide, middle - removeSide / 2, removeSide, removeSide);
        m_copy->setGeometry(right - removeSide - buttonSpacing - copySide, middle - copySide / 2, copySide, copySide);
        m_copy->setVisible(hovered);
        m_remove->setVisible(hovered);
        m_copy->update();
    }
    setToolTip(m_model->toolTip());
    setAccessibleName(m_model->title());
    if (size() != sizeHint()) {
        resize(sizeHint());
        updateGeometry();
    }
    update();
}

QImage StagedFileChip::shownThumbnail() const
{
    const QImage& picture = m_model->thumbnail();
    const double radius = m_model->blurRadius();
    if (radius <= 0) return picture;
    if (m_blurred.isNull() || m_blurredKey != picture.cacheKey() || m_blurredRadius != radius) {
        // Blur a copy the size it is drawn at (twice, for sharp screens), so
        // the radius means the same on every picture.
        const QImage small = picture.scaled(thumbnailWidth * 2, thumbnailHeight * 2, Qt::KeepAspectRatioByExpanding,
                                            Qt::SmoothTransformation);
        m_blurred = VisualEffectBlur::blurred(small, radius * 2);
        m_blurredKey = picture.cacheKey();
        m_blurredRadius = radius;
    }
    return m_blurred;
}

void StagedFileChip::paintEvent(QPaintEvent*)
{
    if (!m_model) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool hovered = m_model->isHovered();
    const bool copied = m_model->hasCopied();

    const QRectF box = QRectF(rect());
    const QPainterPath shape = rounded(box, cornerRadius);
    const QColor fill = copied ? color(SystemColors::green(), 0.18)
                               : color(SystemColors::primary(), hovered ? 0.09 : 0.04);
    const QColor border = copied ? color(SystemColors::green(), 0.6)
                                 : (hovered ? color(SystemColors::accent(), 0.3) : QColor(Qt::transparent));
    fillAndStroke(painter, shape, fill, border, 1);

    const QRectF thumb(leadingPadding, (height() - thumbnailHeight) / 2.0, thumbnailWidth, thumbnailHeight);
    const QPainterPath thumbShape = rounded(thumb, 4);
    if (!m_model->thumbnail().isNull()) {
        const QImage picture = shownThumbnail();
        // Scaled to fill: the middle of the picture, cut to the frame's shape.
        const QSizeF fitted = QSizeF(picture.size()).scaled(thumb.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(thumb.center().x() - fitted.width() / 2, thumb.center().y() - fitted.height() / 2,
                            fitted.width(), fitted.height());
        painter.save();
        painter.setClipPath(thumbShape);
        painter.drawImage(target, picture);
        painter.restore();
        fillAndStroke(painter, thumbShape, Qt::transparent,
                      QColor(255, 255, 255, int(255 * 0.15)), 0.5);
    } else {
        painter.fillPath(thumbShape, color(SystemColors::primary(), 0.08));
        symbol(painter, m_model->kindSymbol(), thumb, 12, color(SystemColors::accent()));
    }

    const QRectF title(thumb.right() + spacing, 0, titleWidth(), height());
    text(painter, title, m_model->title(), chipTitleFont(), color(SystemColors::primary()),
         Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideMiddle);
}

void StagedFileChip::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (m_model) m_model->setHovered(true);
}

void StagedFileChip::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_model) m_model->setHovered(false);
}

void StagedFileChip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_model) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_gesture.setFiles(m_model->row().url, {});
    const FileDragGesture::Answer answer = m_gesture.press(event->position().toPoint(), 1, event->modifiers());
    if (answer.reaction == FileDragGesture::Reaction::click) m_model->click();
}

void StagedFileChip::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_model) return;
    const FileDragGesture::Answer answer = m_gesture.press(event->position().toPoint(), 2, event->modifiers());
    if (answer.reaction == FileDragGesture::Reaction::open) m_model->open();
}

void StagedFileChip::mouseMoveEvent(QMouseEvent* event)
{
    const FileDragGesture::Answer answer = m_gesture.move(event->position().toPoint());
    if (answer.reaction == FileDragGesture::Reaction::drag) FileDragSource::start(this, answer.files);
}

void StagedFileChip::mouseReleaseEvent(QMouseEvent* event)
{
    m_gesture.release(event->modifiers());
}

QMenu* StagedFileChip::makeMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    if (!m_model) return menu;
    const double ratio = devicePixelRatioF();
    const QColor ink = color(SystemColors::primary());
    for (const StagedChipRules::MenuEntry& entry : m_model->menuEntries()) {
        if (entry.action == StagedChipRules::MenuAction::separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(
            QIcon(SymbolIcons::pixmap(entry.symbol, 14, entry.destructive ? color(SystemColors::red()) : ink, ratio)),
            entry.title);
        action->setEnabled(entry.enabled);
        const StagedChipRules::MenuAction what = entry.action;
        QPointer<StagedFileChipModel> model = m_model;
        connect(action, &QAction::triggered, menu, [model, what] {
            if (model) model->run(what);
        });
    }
    return menu;
}

void StagedFileChip::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
