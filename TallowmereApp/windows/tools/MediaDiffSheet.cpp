// The visual compare sheet and its four mode views, the side badge and the
// error card. The views paint the model's pictures; blurred copies are made
// once per picture when the privacy shield asks for them.
#include "tools/MediaDiffSheet.h"

#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/ResultRow.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"
#include "components/StudioInspectorButtons.h"
#include "components/Surfaces.h"
#include "components/SymbolIcons.h"
#include "prefs/PrivacyShieldStore.h"
#include "components/SegmentedPicker.h"
#include "components/ElidedLabel.h"
#include "previews/ToolSymbols.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

using AppTypography::system;
using StringTable::formatted;
using StringTable::localized;
using Mode = MediaDiffModel::DiffMode;

namespace {

// Shows two files in four switchable views, all fed by one MediaDiffModel. Canvases repaint on the
// model's signals and send drags and clicks back to it; a ModePage around each canvas chooses
// between spinner, error card and content. The sheet owns the model, starts loading on the first
// show and calls disappear() on hide and on destruction. Picker, page stack and page list share
// one index, the mode's place in allModes(), so their orders have to agree. Under the privacy
// shield pictures are drawn blurred, while the labels stay sharp.
constexpr double blurRadius = 18;

// The keeper's accent of the duplicate screens.
const TokenColor& keepAccent() {
    static const TokenColor color{QColor(50, 215, 75), QColor(26, 127, 55)};
    return color;
}

TokenColor thinMaterial() { return VisualEffectBlur::tint(SurfaceMaterial::ultraThin); }

// Squares of `tile` points from the top-left corner, the even ones in the
// primary colour at 6.5 %, the others clear.
void paintCheckerboard(QPainter& painter, const QRectF& area, double tile) {
    const QColor fill = ComponentPainter::color(SystemColors::primary(), 0.065);
    // Rounded up so a cut tile still covers the far edge: at width 100 and tile 9 there are 12
    // columns, 108 points, and the clip trims the last 8.
    const int columns = int(std::ceil(area.width() / tile));
    const int rows = int(std::ceil(area.height() / tile));
    painter.save();
    // Intersected, not replaced, because callers set a rounded clip path first and the squares
    // would otherwise spill over its corners.
    painter.setClipRect(area, Qt::IntersectClip);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if ((row + column) % 2 == 0)
                painter.fillRect(QRectF(area.left() + column * tile, area.top() + row * tile, tile, tile), fill);
    painter.restore();
}

// A picture drawn fitted into `box` with its aspect kept.
QRectF drawFitted(QPainter& painter, const QImage& image, const QRectF& box) {
    const QRectF target = MediaDiffModel::fitRect(QSizeF(image.size()), box);
    painter.drawImage(target, image);
    return target;
}

// A capsule label: the text at 11 semibold on the thin material.
void paintCapsule(QPainter& painter, const QRectF& box, const QString& text, const QColor& color) {
    using namespace ComponentPainter;
    const QPainterPath shape = capsule(box);
    fillAndStroke(painter, shape, ComponentPainter::color(thinMaterial()), ComponentPainter::color(SystemColors::primary(), 0.14));
    painter.setFont(system(11, QFont::DemiBold));
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, text);
}

// Measured in the font paintCapsule draws with; the two have to stay alike or the text no longer
// fits its capsule. A text 40.3 wide and 13.2 high with margins 9 and 4 gives 41 + 18 = 59 by 14 +
// 8 = 22.
QSizeF capsuleSize(const QString& text, double horizontal, double vertical) {
    const QFontMetricsF metrics(system(11, QFont::DemiBold));
    return {std::ceil(metrics.horizontalAdvance(text)) + 2 * horizontal, std::ceil(metrics.height()) + 2 * vertical};
}

// The side badge in a corner of `area`, 10 points in.
void paintSideBadge(QPainter& painter, const QRectF& area, const QString& text, bool isPrimary, bool trailing) {
    const QSizeF size = capsuleSize(text, 9, 4);
    const double x = trailing ? area.right() - 10 - size.width() : area.left() + 10;
    paintCapsule(painter, QRectF(QPointF(x, area.top() + 10), size), text,
                 ComponentPainter::color(isPrimary ? keepAccent() : SystemColors::primary()));
}

// Blurred copies of the model's pictures, made again only when a picture changes.
class BlurCache {
public:
    // Found by QImage's cache key, which changes when the pixels do, so an altered picture misses
    // and is blurred anew. The reference points into the vector and holds until a later call adds
    // or clears entries; draw with it at once and do not keep it.
    const QImage& get(const QImage& image) {
        for (const auto& [key, value] : m_entries)
            if (key == image.cacheKey()) return value;
        // Tested before adding, so five copies can be held; a sixth picture empties the list and
        // starts again at one. Old pictures thus go without a record of their use.
        if (m_entries.size() > 4) m_entries.clear();
        m_entries.emplace_back(image.cacheKey(), VisualEffectBlur::blurred(image, blurRadius));
        return m_entries.back().second;
    }

private:
    std::vector<std::pair<qint64, QImage>> m_entries;
};

BlurCache& blurCache() {
    static BlurCache cache;
    return cache;
}

const QImage& shown(const MediaDiffModel& model, const QImage& image) {
    return model.shouldBlurPreviews() ? blurCache().get(image) : image;
}

// Base of the three picture views: the model, repainted on its changes.
class ModeCanvas : public QWidget {
public:
    explicit ModeCanvas(MediaDiffModel& model) : m_model(model) {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        // The signals share one signature, which lets a single loop connect them. update() is
        // overloaded; qOverload<>() picks the form without arguments, which repaints the whole
        // widget.
        for (auto signal : {&MediaDiffModel::loadChanged, &MediaDiffModel::splitRatioChanged,
                            &MediaDiffModel::blinkChanged, &MediaDiffModel::privacyChanged})
            connect(&model, signal, this, qOverload<>(&QWidget::update));
    }

protected:
    MediaDiffModel& m_model;
};

class SliderCanvas : public ModeCanvas {
public:
    using ModeCanvas::ModeCanvas;
    // The rectangle both sides are drawn into and the one a drag is measured against. Its shape
    // comes from picture A, from B while A is missing, and is the whole inset area while neither
    // is there. The fit is done from the origin and then moved by the 16 point margin.
    QRectF pictureRect() const {
        const QRectF reader = QRectF(rect()).adjusted(16, 16, -16, -16);
        const QImage& reference = !m_model.imageA().isNull() ? m_model.imageA() : m_model.imageB();
        const QRectF local(0, 0, reader.width(), reader.height());
        const QSizeF size = reference.isNull() ? local.size() : QSizeF(reference.size());
        return MediaDiffModel::fitRect(size, local).translated(reader.topLeft());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        using namespace ComponentPainter;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF reader = QRectF(rect()).adjusted(16, 16, -16, -16);
        const QRectF picture = pictureRect();
        // A ratio of 0.25 on a picture 800 wide starting at 16 puts the divider at 16 + 200 = 216;
        // A shows to its left, B to its right.
        const double divider = picture.left() + picture.width() * m_model.splitRatio();
        // The stack (blurred as a whole under the shield).
        QImage layer(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(devicePixelRatioF());
        layer.fill(Qt::transparent);
        {
            // Lives in its own block so that painting on the layer has ended before the layer is
            // blurred or drawn.
            QPainter stack(&layer);
            stack.setRenderHint(QPainter::Antialiasing);
            stack.setRenderHint(QPainter::SmoothPixmapTransform);
            // One side that may be transparent is enough for the board, since both sides share the
            // rectangle.
            if (MediaDiffModel::mayCarryTransparency(m_model.itemA().path) ||
                MediaDiffModel::mayCarryTransparency(m_model.itemB().path)) {
                const QRectF board(picture.topLeft(), picture.size().expandedTo({1, 1}));
                stack.save();
                stack.setClipPath(rounded(board, 6));
                paintCheckerboard(stack, board, 9);
                stack.restore();
            }
            // Both sides fill the one picture rectangle, so the halves meet
            // at the same scale even when the copies differ in size or shape.
            if (!m_model.imageB().isNull()) stack.drawImage(picture, m_model.imageB());
            // The clip for A is dropped again before the divider is drawn; left in place it would
            // cut off the right half of the bar and the handle. max() keeps the width from going
            // negative.
            stack.save();
            stack.setClipRect(QRectF(reader.left(), 0, std::max(divider - reader.left(), 0.0), height()));
            if (!m_model.imageA().isNull()) stack.drawImage(picture, m_model.imageA());
            stack.restore();
            const double barHeight = std::max(picture.height(), 1.0);
            stack.fillRect(QRectF(divider - 1.5, picture.center().y() - barHeight / 2, 3, barHeight), QColor(0, 0, 0, 107));
            stack.fillRect(QRectF(divider - 0.75, picture.center().y() - barHeight / 2, 1.5, barHeight),
                           QColor(255, 255, 255, 242));
            const QRectF handle(divider - 14, picture.center().y() - 14, 28, 28);
            const QPainterPath circle = [&] {
                QPainterPath path;
                path.addEllipse(handle);
                return path;
            }();
            shadow(stack, circle, QColor(0, 0, 0, 56), 3, {0, 1});
            fillAndStroke(stack, circle, color(thinMaterial()), color(SystemColors::primary(), 0.28), 0.75);
            symbol(stack, QStringLiteral("arrow.left.and.right"), handle, 10, color(SystemColors::primary()));
        }
        // Blurred as one piece and not through the cache, because the layer is new on each paint.
        // The badges come afterwards and stay readable.
        painter.drawImage(QPointF(0, 0), m_model.shouldBlurPreviews() ? VisualEffectBlur::blurred(layer, blurRadius) : layer);
        paintSideBadge(painter, reader, m_model.labelA(), true, false);
        paintSideBadge(painter, reader, m_model.labelB(), false, true);
    }
    void mousePressEvent(QMouseEvent* event) override { drag(event->position().x()); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton) drag(event->position().x());
    }

private:
    // Uses the same rectangle as the painting, so the divider lands under the pointer. The model
    // stores the ratio, and its signal repaints the view.
    void drag(double x) { m_model.setSplitRatio(MediaDiffModel::dragRatio(x, pictureRect())); }
};

class SideBySideCanvas : public ModeCanvas {
public:
    using ModeCanvas::ModeCanvas;

protected:
    void paintEvent(QPaintEvent*) override {
        using namespace ComponentPainter;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF area = QRectF(rect()).adjusted(16, 16, -16, -16);
        // Two equal panes with a gap of 12: an area 848 wide gives panes of 418, and B starts 430
        // to the right of A.
        const double paneWidth = (area.width() - 12) / 2;
        for (const bool sideB : {false, true}) {
            const QRectF pane(area.left() + (sideB ? paneWidth + 12 : 0), area.top(), paneWidth, area.height());
            fillAndStroke(painter, rounded(pane, 10), color(Studio::controlSurface()), color(SystemColors::primary(), 0.08));
            const QRectF inner = pane.adjusted(12, 12, -12, -12);
            painter.setFont(system(11.5, QFont::DemiBold));
            painter.setPen(color(sideB ? SystemColors::secondary() : keepAccent()));
            const double labelHeight = QFontMetricsF(painter.font()).height();
            const QImage& image = sideB ? m_model.imageB() : m_model.imageA();
            // A missing picture leaves its side's label centred in the pane. The skip comes before
            // painter.save(), so saves and restores stay paired.
            if (image.isNull()) {
                painter.drawText(inner, Qt::AlignCenter, sideB ? m_model.labelB() : m_model.labelA());
                continue;
            }
            painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), labelHeight), Qt::AlignCenter,
                             sideB ? m_model.labelB() : m_model.labelA());
            const QRectF frame(inner.left(), inner.top() + labelHeight + 8, inner.width(),
                               std::max(inner.height() - labelHeight - 8, 1.0));
            painter.save();
            painter.setClipPath(rounded(frame, 6));
            const QRectF box = frame.adjusted(6, 6, -6, -6);
            const QRectF target = MediaDiffModel::fitRect(QSizeF(image.size()), box);
            // Decided by each side's own file. The board is just as large as the fitted picture,
            // at least one pixel, so no squares show around it.
            if (MediaDiffModel::mayCarryTransparency((sideB ? m_model.itemB() : m_model.itemA()).path)) {
                QImage board(target.size().toSize().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
                board.fill(Qt::transparent);
                QPainter boardPainter(&board);
                paintCheckerboard(boardPainter, QRectF(QPointF(0, 0), QSizeF(board.size())), 9);
                // Ended by hand, since the board must not be read or copied while a painter is
                // still active on it.
                boardPainter.end();
                painter.drawImage(target.topLeft(), m_model.shouldBlurPreviews() ? blurCache().get(board) : board);
            }
            painter.drawImage(target, shown(m_model, image));
            painter.restore();
        }
    }
};

class BlinkCanvas : public ModeCanvas {
public:
    using ModeCanvas::ModeCanvas;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF area = QRectF(rect()).adjusted(16, 16, -16, -16);
        // B's turn shows A's picture as long as B has none, so the view does not go blank.
        const bool showB = m_model.flickerShowB() && !m_model.imageB().isNull();
        const QImage& image = showB ? m_model.imageB() : m_model.imageA();
        const QString path = m_model.flickerShowB() ? m_model.itemB().path : m_model.itemA().path;
        const QRectF target = MediaDiffModel::fitRect(QSizeF(image.size()), area);
        if (MediaDiffModel::mayCarryTransparency(path)) {
            painter.save();
            painter.setClipPath(ComponentPainter::rounded(area, 8));
            // Here the board is faded under the shield, not blurred.
            if (m_model.shouldBlurPreviews()) painter.setOpacity(0.5);
            paintCheckerboard(painter, area, 9);
            painter.restore();
        }
        if (!image.isNull()) painter.drawImage(target, shown(m_model, image));
        // The showing badge, left of the Auto-Blink button (a child widget).
        const QString text = m_model.showingText();
        const QSizeF badge = capsuleSize(text, 9, 4.5);
        // Until the button has been placed m_buttonLeft is 0, and the badge then keeps 14 points
        // from the area's right edge.
        const double right = m_buttonLeft > 0 ? m_buttonLeft - 8 : area.right() - 14;
        paintCapsule(painter, QRectF(QPointF(right - badge.width(), area.top() + 14), badge), text,
                     ComponentPainter::color(m_model.flickerShowB() ? SystemColors::secondary() : keepAccent()));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) m_model.toggleShownSide();
    }
    // A page stack hides this view when another mode or page takes over, so these two events tell
    // the model when blinking can be seen.
    void showEvent(QShowEvent*) override { m_model.blinkViewAppeared(); }
    void hideEvent(QHideEvent*) override { m_model.blinkViewDisappeared(); }

public:
    double m_buttonLeft = 0;
};

// The Auto-Blink button: the play or pause symbol and its title on a capsule.
class AutoBlinkButton : public QAbstractButton {
public:
    explicit AutoBlinkButton(MediaDiffModel& model, QWidget* parent) : QAbstractButton(parent), m_model(model) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, &model, &MediaDiffModel::pressAutoBlink);
        connect(&model, &MediaDiffModel::blinkChanged, this, &AutoBlinkButton::sync);
        sync();
    }
    // The title changes with the state, so the size is worked out anew: text, a 10.5 symbol, a gap
    // of 4 and 9 at both ends. A text 60 wide gives 60 + 10.5 + 4 + 18 = 92.5, rounded up to 93.
    // The resize makes Corner move the button back to its edge.
    void sync() {
        setText(m_model.autoBlinkTitle());
        setAccessibleName(text());
        setToolTip(m_model.autoBlinkTooltip());
        const QFontMetricsF metrics(system(11, QFont::Medium));
        setFixedSize(int(std::ceil(metrics.horizontalAdvance(text()) + 10.5 + 4 + 18)),
                     int(std::ceil(metrics.height() + 9)));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        using namespace ComponentPainter;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a point in, because a stroke is centred on its path and would lose its outer half
        // at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        fillAndStroke(painter, capsule(box), color(thinMaterial(), isDown() ? 1.0 : 0.9),
                      color(SystemColors::primary(), 0.14));
        const QColor ink = color(SystemColors::primary());
        symbol(painter, m_model.flickerAutoPlay() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
               QRectF(9, 0, 10.5, height()), 10.5, ink);
        painter.setFont(system(11, QFont::Medium));
        painter.setPen(ink);
        // Starts at 23.5, after margin, symbol and gap, the same numbers sync() adds up; change
        // both together.
        painter.drawText(QRectF(9 + 10.5 + 4, 0, width() - 9 - 10.5 - 4, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         text());
    }

private:
    MediaDiffModel& m_model;
};

class DifferencesCanvas : public ModeCanvas {
public:
    using ModeCanvas::ModeCanvas;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!m_model.diffImage().isNull())
            drawFitted(painter, shown(m_model, m_model.diffImage()), QRectF(rect()));
    }
};

// The error card: the symbol, the message and "Try Again".
QWidget* errorCard(MediaDiffModel& model, ElidedLabel** messageLabel, QAbstractButton** button) {
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(ToolSymbols::label(QStringLiteral("exclamationmark.triangle"), 28, SystemColors::secondary()), 0,
                      Qt::AlignHCenter);
    auto* message = new ElidedLabel({}, system(13, QFont::Medium), SystemColors::primary(), 1.0, Qt::ElideNone);
    message->setAlignment(Qt::AlignHCenter);
    message->setMaximumWidth(420);
    column->addWidget(message, 0, Qt::AlignHCenter);
    auto* retry = new SmoothActionButton(localized(QStringLiteral("Try Again")), false);
    QObject::connect(retry, &QAbstractButton::clicked, &model, &MediaDiffModel::loadImages);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    *messageLabel = message;
    *button = retry;
    return card;
}

QWidget* loadingView(const QString& caption, ElidedLabel** captionLabel) {
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(new ActivitySpinner(ActivitySpinner::Size::regular), 0, Qt::AlignHCenter);
    auto* text = new ElidedLabel(caption, system(12), SystemColors::secondary(), 1.0, Qt::ElideNone);
    text->setWordWrap(false);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    *captionLabel = text;
    return view;
}

// One mode's page: its loading state, its error card or its content,
// chosen from the model at every change.
class ModePage : public QWidget {
public:
    ModePage(MediaDiffModel& model, Mode mode, QWidget* content) : m_model(model), m_mode(mode), m_content(content) {
        auto* column = new QVBoxLayout(this);
        const bool differences = mode == Mode::diffHeatmap;
        column->setContentsMargins(differences ? 16 : 0, differences ? 16 : 0, differences ? 16 : 0, differences ? 16 : 0);
        column->setSpacing(8);
        if (differences) {
            auto* caption = new ElidedLabel(localized(QStringLiteral("Highlighted areas show where the two files differ")),
                                            system(11.5, QFont::Medium), SystemColors::secondary(), 1.0, Qt::ElideNone);
            caption->setAlignment(Qt::AlignHCenter);
            column->addWidget(caption);
        }
        m_stack = new QStackedLayout;
        // The order of the three addWidget calls fixes the page numbers sync() uses: 0 loading, 1
        // error, 2 content.
        m_stack->addWidget(loadingView(localized(differences ? QStringLiteral("Checking pixel differences...")
                                                             : QStringLiteral("Loading previews...")),
                                       &m_loadingText));
        m_stack->addWidget(errorCard(model, &m_message, &m_retry));
        m_stack->addWidget(content);
        column->addLayout(m_stack, 1);
        connect(&model, &MediaDiffModel::loadChanged, this, &ModePage::sync);
        sync();
    }
    void showMessage(const QString& text) {
        m_message->setText(text);
        // Centred in its column, so the layout would not ask its height
        // for the width: both are fixed here.
        m_message->setFixedWidth(420);
        m_message->setFixedHeight(m_message->heightForWidth(420));
    }
    // Runs at construction and on loadChanged, and picks the page from the model's present state
    // alone, so it can be repeated freely.
    void sync() {
        int page = 2;
        if (m_mode == Mode::diffHeatmap) {
            // The picture first, then the message, then loading, else unavailable.
            if (!m_model.diffImage().isNull()) page = 2;
            else if (m_model.errorMessage()) page = 1, showMessage(*m_model.errorMessage());
            else if (m_model.isLoading()) page = 0;
            else page = 1, showMessage(MediaDiffModel::diffUnavailableMessage());
        } else {
            // Here an error wins even over pictures already loaded, the reverse of the differences
            // page, where a finished picture comes before a message.
            if (m_model.errorMessage()) page = 1, showMessage(*m_model.errorMessage());
            else if (m_model.hasPictures()) page = 2;
            else page = 0;
        }
        m_stack->setCurrentIndex(page);
    }
    // The label keeps its last text after the card is left, so the page is checked first and an
    // empty string stands for no error on show.
    QString errorText() const { return m_stack->currentIndex() == 1 ? m_message->text() : QString(); }
    QString loadingText() const { return m_stack->currentIndex() == 0 ? m_loadingText->text() : QString(); }
    QAbstractButton* retry() const { return m_retry; }
    QWidget* content() const { return m_content; }

private:
    MediaDiffModel& m_model;
    Mode m_mode;
    QWidget* m_content;
    QStackedLayout* m_stack = nullptr;
    ElidedLabel* m_message = nullptr;
    ElidedLabel* m_loadingText = nullptr;
    QAbstractButton* m_retry = nullptr;
};

class Hairline : public QWidget {
public:
    explicit Hairline(bool vertical) {
        if (vertical) setFixedSize(1, 30);
        else setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), ComponentPainter::color(SystemColors::separator()));
    }
};

class SurfaceBar : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), ComponentPainter::color(Studio::controlSurface()));
    }
};

} // namespace

// The new model has no parent yet; the constructor called here takes it over.
MediaDiffSheet::MediaDiffSheet(const DuplicateItem& itemA, const DuplicateItem& itemB, const QString& labelA,
                               const QString& labelB, std::function<void()> onKeepOther, QWidget* parent)
    : MediaDiffSheet(new MediaDiffModel(itemA, itemB, labelA, labelB, PrivacyShieldStore::shared(),
                                        PlatformFlags::shared()),
                     std::move(onKeepOther), parent) {}

MediaDiffSheet::MediaDiffSheet(MediaDiffModel* model, std::function<void()> onKeepOther, QWidget* parent)
    : QDialog(parent), m_model(model) {
    // From here on the sheet owns the model, whichever constructor was used. It happens before
    // build(), whose views keep references to it.
    m_model->setParent(this);
    ToolSymbols::ensureRegistered();
    setWindowTitle(localized(QStringLiteral("Compare Files")));
    setAccessibleName(windowTitle());
    setMinimumSize(740, 500);
    resize(880, 640);
    build(std::move(onKeepOther));
    connect(m_model, &MediaDiffModel::modeChanged, this, [this] { showMode(true); });
    connect(m_model, &MediaDiffModel::loadChanged, this, &MediaDiffSheet::refresh);
    connect(m_model, &MediaDiffModel::privacyChanged, this, &MediaDiffSheet::refresh);
    refresh();
}

// Needed besides hideEvent: once this destructor is done, a hide from the base class no longer
// reaches this class's hideEvent. The model is still alive here, as child objects are deleted by
// the base destructors. disappear() can therefore be called twice.
MediaDiffSheet::~MediaDiffSheet() { m_model->disappear(); }

void MediaDiffSheet::build(std::function<void()> onKeepOther) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(18, 12, 18, 12);
    header->setSpacing(14);
    auto* titleGroup = new QHBoxLayout;
    titleGroup->setSpacing(8);
    titleGroup->addWidget(ToolSymbols::label(QStringLiteral("square.split.2x1"), 14, SystemColors::accent()));
    auto* title = new ElidedLabel(localized(QStringLiteral("Compare Files")), system(14, QFont::DemiBold),
                                  SystemColors::primary(), 1.0, Qt::ElideNone);
    title->setWordWrap(false);
    title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    titleGroup->addWidget(title);
    header->addLayout(titleGroup);
    header->addStretch(1);
    QStringList titles;
    for (Mode mode : MediaDiffModel::allModes()) titles << localized(MediaDiffModel::rawValue(mode));
    m_picker = new SegmentedPicker(titles);
    m_picker->setFixedWidth(360);
    m_picker->setAccessibleName(localized(QStringLiteral("Comparison Mode")));
    // Picking a segment changes the model alone; the page follows through modeChanged, so a mode
    // set from elsewhere takes the same path.
    connect(m_picker, &SegmentedPicker::chosen, this,
            [this](int index) { m_model->setMode(MediaDiffModel::allModes().value(index)); });
    header->addWidget(m_picker);
    header->addStretch(1);
    // Without a callback there is no button and m_keep is left unset, which is why refresh() tests
    // it.
    if (onKeepOther) {
        auto* keep = new SmoothActionButton(formatted(QStringLiteral("Keep %@"), {m_model->labelB()}), false);
        connect(keep, &QAbstractButton::clicked, this, [this, onKeepOther] {
            // The callback runs first, while the sheet is still open; done() may lead to its
            // deletion.
            onKeepOther();
            done(QDialog::Accepted);
        });
        m_keep = keep;
        header->addWidget(keep);
    }
    header->addWidget(new StudioInspectorCloseButton(QStringLiteral("Close (Esc)"), [this] { done(QDialog::Rejected); }));
    column->addLayout(header);
    column->addWidget(new Hairline(false));

    // Content.
    m_modes = new QStackedWidget;
    auto* slider = new SliderCanvas(*m_model);
    auto* sideBySide = new SideBySideCanvas(*m_model);
    auto* blink = new BlinkCanvas(*m_model);
    // A child of the canvas outside of a layout, so it floats above the painted picture and has to
    // be placed by hand.
    auto* autoBlink = new AutoBlinkButton(*m_model, blink);
    m_autoBlink = autoBlink;
    // The Auto-Blink button keeps to the top-trailing corner, 14 points in.
    class Corner : public QObject {
    public:
        // Child of the canvas, so it is deleted with it. It watches both widgets: the canvas
        // because its right edge moves, the button because its width changes with its title.
        Corner(BlinkCanvas* canvas, QWidget* button) : QObject(canvas), m_canvas(canvas), m_button(button) {
            canvas->installEventFilter(this);
            button->installEventFilter(this);
        }
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Resize || event->type() == QEvent::Show) place();
            return false;
        }
        void place() {
            // Canvas 880 wide, button 93: x = 880 - 16 - 14 - 93 = 757, and the showing badge then
            // ends 8 points before it, at 749. The button is moved but not resized, so placing it
            // sets off no further resize event.
            const int x = m_canvas->width() - 16 - 14 - m_button->width();
            m_button->move(x, 16 + 14);
            m_canvas->m_buttonLeft = x;
            m_canvas->update();
        }

    private:
        BlinkCanvas* m_canvas;
        QWidget* m_button;
    };
    new Corner(blink, autoBlink);
    auto* differences = new DifferencesCanvas(*m_model);
    // The order has to match allModes(), because showMode() uses the mode's index there as the
    // page index. The slider also has to stay first: sliderPictureRect() casts the first page's
    // content to it.
    const QList<std::pair<Mode, QWidget*>> pages{
        {Mode::split, slider}, {Mode::sideBySide, sideBySide}, {Mode::flicker, blink}, {Mode::diffHeatmap, differences}};
    for (const auto& [mode, content] : pages) {
        auto* page = new ModePage(*m_model, mode, content);
        m_modePages << page;
        m_modes->addWidget(page);
    }
    m_fade = new QGraphicsOpacityEffect(m_modes);
    m_fade->setOpacity(1.0);
    // Switched on just for a fade: while enabled, it makes Qt draw the whole stack through an
    // offscreen picture, which costs time on each repaint.
    m_fade->setEnabled(false);
    m_modes->setGraphicsEffect(m_fade);
    column->addWidget(m_modes, 1);
    column->addWidget(new Hairline(false));

    // Metadata bar.
    auto* bar = new SurfaceBar;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(18, 11, 18, 11);
    row->setSpacing(24);
    // A's lines go left, B's right, each half with stretch 1. The separator is added at the start
    // of B's turn and so lands between them.
    for (const bool sideB : {false, true}) {
        auto* lines = new QVBoxLayout;
        lines->setSpacing(3);
        auto* title = new ElidedLabel({}, system(12, QFont::DemiBold), SystemColors::primary(), 1.0, Qt::ElideMiddle);
        auto* details = new ElidedLabel({}, system(11, QFont::Normal, AppTypography::Design::standard, true),
                                        SystemColors::secondary(), 1.0, Qt::ElideRight);
        // The names never widen the sheet.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        details->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        const Qt::Alignment edge = sideB ? Qt::AlignRight : Qt::AlignLeft;
        title->setAlignment(edge | Qt::AlignVCenter);
        details->setAlignment(edge | Qt::AlignVCenter);
        lines->addWidget(title);
        lines->addWidget(details);
        (sideB ? m_titleB : m_titleA) = title;
        (sideB ? m_detailsB : m_detailsA) = details;
        if (sideB) row->addWidget(new Hairline(true));
        row->addLayout(lines, 1);
    }
    column->addWidget(bar);
    showMode(false);
}

// Runs again on loading and on privacy changes, since the model's lines may read differently after
// either. true stands for side B, the file the keep button is about.
void MediaDiffSheet::refresh() {
    m_titleA->setText(m_model->titleLine(false));
    m_titleB->setText(m_model->titleLine(true));
    m_detailsA->setText(m_model->detailsLine(false));
    m_detailsB->setText(m_model->detailsLine(true));
    if (m_keep)
        m_keep->setToolTip(formatted(QStringLiteral("Keep %@ safe instead"), {m_model->shownName(true)}));
}

void MediaDiffSheet::showMode(bool animated) {
    const int index = int(MediaDiffModel::allModes().indexOf(m_model->mode()));
    m_picker->setCurrentIndex(index);
    m_modes->setCurrentIndex(index);
    // Page and picker are already switched; just the fade is skipped while the sheet is not on
    // screen.
    if (!animated || !isVisible()) return;
    const bool reduce = PlatformFlags::shared().reduceMotion();
    // The page is in place before the fade, so the new one rises from 0 to 1 and the old one is
    // gone at once. With reduced motion it takes 50 ms, not 150.
    auto* fade = new QPropertyAnimation(m_fade, "opacity", this);
    fade->setDuration(reduce ? 50 : 150);
    fade->setEasingCurve(reduce ? QEasingCurve::OutQuad : QEasingCurve::InOutQuad);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    m_fade->setEnabled(true);
    connect(fade, &QPropertyAnimation::finished, this, [this] { m_fade->setEnabled(false); });
    // Starting on the same property stops a fade still running, and a stopped animation does not
    // emit finished, so the effect stays enabled until the latest fade ends. The animation deletes
    // itself then.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void MediaDiffSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once; the flag keeps later shows from loading again.
    if (!m_loadedOnce) {
        m_loadedOnce = true;
        m_model->loadImages();
    }
}

void MediaDiffSheet::hideEvent(QHideEvent* event) {
    m_model->disappear();
    QDialog::hideEvent(event);
}

void MediaDiffSheet::keyPressEvent(QKeyEvent* event) {
    // Escape ends with Rejected like the close button, so the keep callback is not run; other keys
    // go on to QDialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        done(QDialog::Rejected);
        return;
    }
    QDialog::keyPressEvent(event);
}

void MediaDiffSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ComponentPainter::color(Tokens::finderCanvas()));
}

// m_modes and m_modePages are filled side by side, so one index serves both. The cast holds
// because build() puts nothing but ModePage objects into the list.
QAbstractButton* MediaDiffSheet::tryAgainButton() const {
    return static_cast<ModePage*>(m_modePages.value(m_modes->currentIndex()))->retry();
}

QWidget* MediaDiffSheet::currentModeView() const {
    return static_cast<ModePage*>(m_modePages.value(m_modes->currentIndex()))->content();
}

// Given in the slider canvas's own coordinates, not the sheet's.
QRectF MediaDiffSheet::sliderPictureRect() const {
    return static_cast<SliderCanvas*>(static_cast<ModePage*>(m_modePages.first())->content())->pictureRect();
}

QString MediaDiffSheet::titleText(bool sideB) const { return (sideB ? m_titleB : m_titleA)->text(); }
QString MediaDiffSheet::detailsText(bool sideB) const { return (sideB ? m_detailsB : m_detailsA)->text(); }

QString MediaDiffSheet::shownErrorMessage() const {
    return static_cast<ModePage*>(m_modePages.value(m_modes->currentIndex()))->errorText();
}

QString MediaDiffSheet::shownLoadingText() const {
    return static_cast<ModePage*>(m_modePages.value(m_modes->currentIndex()))->loadingText();
}

// Returns at once with the sheet still open; a choice to keep the other file comes through
// onKeepOther. The sheet deletes itself on close, so the returned pointer is good until then and
// must not be used later.
MediaDiffSheet* openMediaDiff(QWidget* parent, const DuplicateItem& a, const DuplicateItem& b, const QString& labelA,
                              const QString& labelB, std::function<void()> onKeepOther) {
    auto* sheet = new MediaDiffSheet(a, b, labelA, labelB, std::move(onKeepOther), parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    sheet->open();
    return sheet;
}

// The number is the caller's choice, as a row's own id is a text. Fields not set here keep the
// defaults of DuplicateItem.
DuplicateItem compareItem(const ResultRow& row, std::int64_t id) {
    DuplicateItem item;
    item.id = id;
    item.path = row.url;
    item.size = row.size;
    item.modified = row.modified;
    return item;
}
