// MenuBarEngineStatusRow: the dot and "Index Now" rules, and the painted row.
#include "companion/MenuBarEngineStatusRow.h"

#include "companion/CompanionProgressBar.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/TactileButton.h"
#include "appcore/AppLink.h"
#include "appcore/AppModel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {

constexpr double engineHorizontalPadding = 8;
constexpr double engineVerticalPadding = 5;
constexpr double engineSpacing = 6;
constexpr double dotSide = 6.5;
constexpr double engineProgressGap = 4 + 1;  // the stack's spacing and the bar's own gap
constexpr double pauseSide = 9 + 2 * 4;
constexpr double indexNowHeight = 16;
constexpr double indexNowPadding = 7;

QFont engineStatusFont() { return AppTypography::system(11.5, QFont::DemiBold); }
QFont powerFont() { return AppTypography::system(10, QFont::Normal, AppTypography::Design::standard, true); }
QFont indexNowFont() { return AppTypography::system(10, QFont::DemiBold); }

QString indexNowTitle() { return StringTable::localized(QStringLiteral("Index Now")); }

} // namespace

MenuBarEngineStatusRow::MenuBarEngineStatusRow(AppModel& model, std::function<void(bool)> onPauseChanged,
                                               std::function<void()> onIndexNow, QWidget* parent)
    : QWidget(parent), m_model(model), m_onPauseChanged(std::move(onPauseChanged)),
      m_onIndexNow(std::move(onIndexNow)) {
    m_onACPower = [] {
        AppLink* controller = AppLink::shared();
        return controller ? controller->onACPower() : true;
    };
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    const QSize indexNowSize(int(std::ceil(ComponentPainter::textWidth(indexNowTitle(), indexNowFont()) + 2 * indexNowPadding)),
                             int(indexNowHeight));
    m_indexNow = new TactileButton(indexNowSize, std::nullopt, [](QPainter& painter, const QRectF& rect, bool hovered) {
        const QColor fill = ComponentPainter::color(SystemColors::accent(), hovered ? 0.88 : 1.0);
        painter.fillPath(ComponentPainter::rounded(rect, 4.5), fill);
        ComponentPainter::text(painter, rect, indexNowTitle(), indexNowFont(), Qt::white, Qt::AlignCenter);
    }, this);
    m_indexNow->setShape(TactileButton::Shape::rectangle);
    m_indexNow->setObjectName(QStringLiteral("indexNow"));
    connect(m_indexNow, &QAbstractButton::clicked, this, [this] {
        if (m_onIndexNow) m_onIndexNow();
    });

    m_pause = new TactileButton(QSize(int(pauseSide), int(pauseSide)), std::nullopt, {}, this);
    m_pause->setShape(TactileButton::Shape::rectangle);
    m_pause->setObjectName(QStringLiteral("pause"));
    // The wanted state is the opposite of what the engine reports at the
    // press; the look follows the next report, not the press.
    connect(m_pause, &QAbstractButton::clicked, this, [this] {
        if (m_onPauseChanged) m_onPauseChanged(!m_model.status().paused);
    });

    m_progress = new CompanionProgressBar(this);

    connect(&m_model, &AppModel::statusChanged, this, &MenuBarEngineStatusRow::refresh);
    connect(&m_model, &AppModel::settingsChanged, this, &MenuBarEngineStatusRow::refresh);
    connect(&m_model, &AppModel::downloadChanged, this, &MenuBarEngineStatusRow::refresh);
    refresh();
}

MenuBarEngineStatusRow::Dot MenuBarEngineStatusRow::dot(const IndexStatus& status,
                                                        const std::optional<double>& progress) {
    if (status.paused) return Dot::paused;
    if (status.activity.kind == IndexActivity::Kind::failed) return Dot::failed;
    if (!progress && status.pending <= 0 && status.unfinished <= 0) return Dot::idle;
    return Dot::busy;
}

QColor MenuBarEngineStatusRow::dotColor(Dot dot) {
    switch (dot) {
    case Dot::paused: return ComponentPainter::color(SystemColors::secondary(), 0.6);
    case Dot::idle: return ComponentPainter::color(SystemColors::green(), 0.85);
    case Dot::busy: return ComponentPainter::color(SystemColors::orange());
    case Dot::failed: return ComponentPainter::color(SystemColors::red());
    }
    return {};
}

bool MenuBarEngineStatusRow::shouldShowIndexNow(const IndexStatus& status) {
    if (status.paused) return false;
    if (status.pending <= 0 && status.unfinished <= 0 && status.code.pending <= 0) return false;
    if (status.heldUntil) return false;
    return status.waitingFor == QStringLiteral("on battery");
}

QString MenuBarEngineStatusRow::powerSourceText(bool onACPower) {
    return StringTable::localized(onACPower ? QStringLiteral("AC Power") : QStringLiteral("Battery"));
}

void MenuBarEngineStatusRow::setPowerSource(std::function<bool()> onACPower) {
    m_onACPower = std::move(onACPower);
    refresh();
}

QString MenuBarEngineStatusRow::powerText() const {
    return m_indexNowShown ? QString() : powerSourceText(m_onAC);
}

bool MenuBarEngineStatusRow::isProgressShown() const {
    return !m_progress->isHidden();
}

void MenuBarEngineStatusRow::refresh() {
    const IndexStatus& status = m_model.status();
    const std::optional<double> progress = m_model.progress();
    m_dot = dot(status, progress);
    m_statusLine = m_model.statusLine();
    m_indexNowShown = shouldShowIndexNow(status);
    m_onAC = m_onACPower ? m_onACPower() : true;
    m_paused = status.paused;

    m_indexNow->setVisible(m_indexNowShown);
    const bool paused = m_paused;
    m_pause->setToolTip(StringTable::localized(paused ? QStringLiteral("Resume Indexing") : QStringLiteral("Pause Indexing")));
    m_pause->setPainter([paused](QPainter& painter, const QRectF& rect, bool) {
        ComponentPainter::symbol(painter, paused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill"), rect, 9,
                                 ComponentPainter::color(SystemColors::secondary()));
    });

    const bool hadProgress = isProgressShown();
    m_progress->setVisible(progress.has_value());
    if (progress) m_progress->setFraction(*progress);
    if (hadProgress != progress.has_value()) updateGeometry();
    placeChildren();
    update();
}

double MenuBarEngineStatusRow::lineHeight() const {
    return std::max({QFontMetricsF(engineStatusFont()).height(), pauseSide, indexNowHeight});
}

QSize MenuBarEngineStatusRow::sizeHint() const {
    double height = 2 * engineVerticalPadding + lineHeight();
    if (isProgressShown()) height += engineProgressGap + CompanionProgressBar::barHeight;
    return {322, int(std::ceil(height))};
}

QSize MenuBarEngineStatusRow::minimumSizeHint() const {
    return {160, sizeHint().height()};
}

QRectF MenuBarEngineStatusRow::statusLineRect() const {
    return {engineHorizontalPadding, engineVerticalPadding, width() - 2 * engineHorizontalPadding, lineHeight()};
}

void MenuBarEngineStatusRow::placeChildren() {
    const QRectF line = statusLineRect();
    const double middle = line.center().y();
    double right = line.right() - pauseSide;
    m_pause->move(int(std::round(right)), int(std::round(middle - pauseSide / 2)));
    right -= engineSpacing + m_indexNow->width();
    m_indexNow->move(int(std::round(right)), int(std::round(middle - indexNowHeight / 2)));
    m_progress->setGeometry(int(engineHorizontalPadding), int(std::round(line.bottom() + engineProgressGap)),
                            int(line.width()), CompanionProgressBar::barHeight);
}

void MenuBarEngineStatusRow::resizeEvent(QResizeEvent*) {
    placeChildren();
}

void MenuBarEngineStatusRow::showEvent(QShowEvent*) {
    // A fresh power reading, taken by the policy off the main thread; the
    // row redraws when it arrives and meanwhile shows the last one.
    AppLink* controller = AppLink::shared();
    if (!controller) return;
    QPointer<MenuBarEngineStatusRow> self(this);
    controller->refreshPower([self] {
        if (self) self->refresh();
    });
}

void MenuBarEngineStatusRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ComponentPainter::rounded(QRectF(rect()), 6), ComponentPainter::color(SystemColors::primary(), 0.03));

    const QRectF line = statusLineRect();
    const double middle = line.center().y();
    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColor(m_dot));
    painter.drawEllipse(QRectF(line.left(), middle - dotSide / 2, dotSide, dotSide));

    // The right-hand cluster: the pause button, and before it either the
    // power text or the "Index Now" button.
    double right = line.right() - pauseSide - engineSpacing;
    if (m_indexNowShown) {
        right -= m_indexNow->width();
    } else {
        const QString power = powerSourceText(m_onAC);
        const double width = ComponentPainter::textWidth(power, powerFont());
        ComponentPainter::text(painter, QRectF(right - width, line.top(), width, line.height()), power, powerFont(),
                               ComponentPainter::color(SystemColors::secondary()), Qt::AlignVCenter | Qt::AlignRight);
        right -= width;
    }
    const double textLeft = line.left() + dotSide + engineSpacing;
    const QRectF textRect(textLeft, line.top(), std::max(0.0, right - engineSpacing - textLeft), line.height());
    ComponentPainter::text(painter, textRect, m_statusLine, engineStatusFont(), ComponentPainter::color(SystemColors::primary()));
}
