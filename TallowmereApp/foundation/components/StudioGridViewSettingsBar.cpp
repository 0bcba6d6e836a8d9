// The grid view settings bar.
#include "components/StudioGridViewSettingsBar.h"

#include "components/ComponentPainter.h"
#include "components/GridZoom.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/TactileButton.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QSlider>

using namespace ComponentPainter;
using StringTable::localized;

namespace {

// The slider works in tenths of a point, so any size shows where it is.
constexpr int sliderScale = 10;

TactileButton* symbolButton(const QString& name, double pixels, const TokenColor& tint, QSize size) {
    auto* button = new TactileButton(size, std::nullopt, [name, pixels, &tint](QPainter& painter, const QRectF& rect, bool) {
        symbol(painter, name, rect, pixels, color(tint));
    });
    button->setShape(TactileButton::Shape::rectangle);
    return button;
}

// One of the two mode toggles: on in one state, off in the other.
void paintModeButton(QPainter& painter, const QRectF& rect, const QString& name, bool on) {
    painter.fillPath(rounded(rect, 5.5), on ? color(SystemColors::primary(), 0.16) : QColor(Qt::transparent));
    symbol(painter, name, rect, 10.5, color(on ? SystemColors::primary() : SystemColors::secondary()));
}

} // namespace

StudioGridViewSettingsBar::StudioGridViewSettingsBar(double gridCardSize, GridImageAspectMode aspectMode,
                                                     GridCardStyle cardStyle, GridViewSettingsCallbacks callbacks,
                                                     QWidget* parent)
    : QWidget(parent), m_size(gridCardSize), m_aspect(aspectMode), m_style(cardStyle),
      m_callbacks(std::move(callbacks)), m_zoomGroup(new QWidget), m_slider(new QSlider(Qt::Horizontal)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    auto* zoom = new QHBoxLayout(m_zoomGroup);
    zoom->setContentsMargins(0, 0, 0, 0);
    zoom->setSpacing(4);
    auto* smaller = symbolButton(QStringLiteral("photo"), 9, SystemColors::tertiary(), {12, 16});
    smaller->setToolTip(localized(QStringLiteral("Smaller thumbnails (⌘-)")));
    connect(smaller, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onZoomOut)
            m_callbacks.onZoomOut();
    });
    zoom->addWidget(smaller);
    m_slider->setRange(int(GridZoom::minimumSize) * sliderScale, int(GridZoom::maximumSize) * sliderScale);
    m_slider->setFixedSize(88, 14);
    m_slider->setFocusPolicy(Qt::NoFocus);
    m_slider->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { height: 3px; background: %1; border-radius: 1px; }"
                       "QSlider::sub-page:horizontal { background: %2; border-radius: 1px; }"
                       "QSlider::handle:horizontal { width: 10px; height: 10px; margin: -4px 0; border-radius: 5px;"
                       " background: %3; border: 0.5px solid %4; }")
            .arg(color(SystemColors::primary(), 0.15).name(QColor::HexArgb),
                 color(SystemColors::accent()).name(QColor::HexArgb),
                 (appearance() == Appearance::dark ? QColor(0xCC, 0xCC, 0xCE) : QColor(Qt::white)).name(QColor::HexArgb),
                 color(SystemColors::primary(), 0.25).name(QColor::HexArgb)));
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (!m_settingSlider)
            userSetSize(double(value) / sliderScale);
    });
    zoom->addWidget(m_slider);
    auto* larger = symbolButton(QStringLiteral("photo.fill"), 11, SystemColors::tertiary(), {14, 16});
    larger->setToolTip(localized(QStringLiteral("Larger thumbnails (⌘+)")));
    connect(larger, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onZoomIn)
            m_callbacks.onZoomIn();
    });
    zoom->addWidget(larger);
    m_zoomGroup->setAccessibleName(localized(QStringLiteral("Thumbnail zoom controls")));
    // The whole group answers double-clicks and the context menu, its
    // buttons and slider included.
    for (QWidget* part : {m_zoomGroup, static_cast<QWidget*>(smaller), static_cast<QWidget*>(m_slider),
                          static_cast<QWidget*>(larger)})
        part->installEventFilter(this);
    row->addWidget(m_zoomGroup);

    const QSize modeSize(18, 18);  // 10.5 symbol inset 3.5 on every side
    m_aspectButton = new TactileButton(modeSize, std::nullopt, [this](QPainter& painter, const QRectF& rect, bool) {
        const bool fit = m_aspect == GridImageAspectMode::fit;
        paintModeButton(painter, rect, fit ? QStringLiteral("aspectratio") : QStringLiteral("rectangle.arrowtriangle.2.outward"), fit);
    });
    m_aspectButton->setShape(TactileButton::Shape::rectangle);
    connect(m_aspectButton, &QAbstractButton::clicked, this, &StudioGridViewSettingsBar::flipAspectMode);
    row->addWidget(m_aspectButton);
    m_styleButton = new TactileButton(modeSize, std::nullopt, [this](QPainter& painter, const QRectF& rect, bool) {
        const bool finder = m_style == GridCardStyle::finder;
        paintModeButton(painter, rect, finder ? QStringLiteral("macwindow") : QStringLiteral("rectangle.grid.2x2"), finder);
    });
    m_styleButton->setShape(TactileButton::Shape::rectangle);
    connect(m_styleButton, &QAbstractButton::clicked, this, &StudioGridViewSettingsBar::flipCardStyle);
    row->addWidget(m_styleButton);

    if (m_callbacks.onToggleShortcuts) {
        m_shortcutsButton = symbolButton(QStringLiteral("questionmark.circle"), 12, SystemColors::secondary(), {16, 16});
        m_shortcutsButton->setAccessibleName(localized(QStringLiteral("Keyboard shortcuts")));
        m_shortcutsButton->setToolTip(localized(QStringLiteral("Keyboard Shortcuts (⌘?)")));
        connect(m_shortcutsButton, &QAbstractButton::clicked, this, [this] { m_callbacks.onToggleShortcuts(); });
        row->addWidget(m_shortcutsButton);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setGridCardSize(m_size);
    setAspectMode(m_aspect);
    setCardStyle(m_style);
}

void StudioGridViewSettingsBar::setGridCardSize(double size) {
    m_size = size;
    m_settingSlider = true;
    m_slider->setValue(int(std::lround(GridZoom::clampToSlider(size) * sliderScale)));
    m_settingSlider = false;
    refreshZoomTexts();
}

void StudioGridViewSettingsBar::setAspectMode(GridImageAspectMode mode) {
    m_aspect = mode;
    m_aspectButton->setToolTip(localized(mode == GridImageAspectMode::fill
                                             ? QStringLiteral("Fill Card (Aspect Fill) — Click for Full Image")
                                             : QStringLiteral("Full Image (Aspect Fit) — Click to Fill Card")));
    m_aspectButton->update();
}

void StudioGridViewSettingsBar::setCardStyle(GridCardStyle style) {
    m_style = style;
    m_styleButton->setToolTip(localized(style == GridCardStyle::studio
                                            ? QStringLiteral("Studio Cards Mode — Click for Finder Icons")
                                            : QStringLiteral("Finder Icons Mode — Click for Studio Cards")));
    m_styleButton->update();
}

void StudioGridViewSettingsBar::userSetSize(double size) {
    setGridCardSize(size);
    Q_EMIT gridCardSizeChanged(size);
}

void StudioGridViewSettingsBar::refreshZoomTexts() {
    m_zoomGroup->setToolTip(GridZoom::tooltip(m_size));
    m_zoomGroup->setAccessibleDescription(GridZoom::accessibilityValue(m_size));
}

void StudioGridViewSettingsBar::resetZoom() {
    if (m_callbacks.onResetZoom)
        m_callbacks.onResetZoom();
    else
        userSetSize(GridZoom::standardSize);
}

void StudioGridViewSettingsBar::choosePreset(int index) {
    // Presets set the size themselves, the 240 one too.
    if (index >= 0 && index < int(GridZoom::presets().size()))
        userSetSize(GridZoom::presets()[size_t(index)].size);
}

void StudioGridViewSettingsBar::flipAspectMode() {
    setAspectMode(m_aspect == GridImageAspectMode::fit ? GridImageAspectMode::fill : GridImageAspectMode::fit);
    Q_EMIT aspectModeChanged(m_aspect);
}

void StudioGridViewSettingsBar::flipCardStyle() {
    setCardStyle(m_style == GridCardStyle::studio ? GridCardStyle::finder : GridCardStyle::studio);
    Q_EMIT cardStyleChanged(m_style);
}

QMenu* StudioGridViewSettingsBar::presetMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    connect(menu->addAction(localized(QStringLiteral("Standard Size (240 pt)"))), &QAction::triggered, this,
            &StudioGridViewSettingsBar::resetZoom);
    menu->addSeparator();
    const std::optional<int> ticked = GridZoom::tickedPreset(m_size);
    for (size_t i = 0; i < GridZoom::presets().size(); ++i) {
        QAction* action = menu->addAction(localized(QString::fromUtf8(GridZoom::presets()[i].title)));
        if (ticked == int(i))
            // In the menu's own text colour: menus follow the desktop's theme.
            action->setIcon(QIcon(SymbolIcons::pixmap(QStringLiteral("checkmark"), 12,
                                                      menu->palette().color(QPalette::Text), devicePixelRatioF())));
        action->setData(ticked == int(i));
        connect(action, &QAction::triggered, this, [this, i] { choosePreset(int(i)); });
    }
    return menu;
}

MotionSpec StudioGridViewSettingsBar::zoomMotion(bool reduceMotion) {
    return StudioAnimation::easeOutFor(0.08, 0.04, reduceMotion);
}

MotionSpec StudioGridViewSettingsBar::modeMotion(bool reduceMotion) {
    return StudioAnimation::easeInOutFor(0.15, reduceMotion);
}

bool StudioGridViewSettingsBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        resetZoom();
        return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        QMenu* menu = presetMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
