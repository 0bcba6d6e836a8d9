// StudioStatusBar: see StudioStatusBar.h.
#include "studio/window/StudioStatusBar.h"

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/ElidedLabel.h"
#include "components/GridZoom.h"
#include "components/LayoutPass.h"
#include "components/StringTable.h"
#include "components/StudioGridViewSettingsBar.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioAppLink.h"
#include "studio/window/StudioPathBar.h"
#include "studio/window/StudioWindowContext.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

namespace {

QFont barFont(double pixels = 11)
{
    QFont font;
    font.setPixelSize(qRound(pixels));
    return font;
}

// The determinate ring at the mini control size.
class ProgressRing : public QWidget {
public:
    explicit ProgressRing(QWidget* parent) : QWidget(parent) { setFixedSize(12, 12); }
    void setValue(double value)
    {
        if (qFuzzyCompare(m_value + 1, value + 1)) return;
        m_value = value;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        QColor track = SystemColors::primary().current();
        track.setAlphaF(0.12);
        painter.setPen(QPen(track, 2));
        painter.drawEllipse(ring);
        painter.setPen(QPen(SystemColors::accent().current(), 2, Qt::SolidLine, Qt::RoundCap));
        const double fraction = std::clamp(m_value, 0.0, 1.0);
        painter.drawArc(ring, 90 * 16, -int(fraction * 360 * 16));
    }

private:
    double m_value = 0;
};

// A plain-style button: an optional symbol and a text, no frame.
class PlainButton : public QAbstractButton {
public:
    PlainButton(QString symbol, double symbolSize, QWidget* parent)
        : QAbstractButton(parent), m_symbol(std::move(symbol)), m_symbolSize(symbolSize)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setFont(barFont());
    }
    void setColour(const TokenColor& colour)
    {
        m_colour = colour;
        update();
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        int width = 0;
        if (!m_symbol.isEmpty()) width += int(std::ceil(m_symbolSize));
        if (!text().isEmpty()) width += (width ? 4 : 0) + metrics.horizontalAdvance(text());
        return {width + 2, std::max(metrics.height(), int(std::ceil(m_symbolSize))) + 2};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor colour = m_colour.current();
        if (isDown()) colour.setAlphaF(colour.alphaF() * 0.6);
        double x = 1;
        if (!m_symbol.isEmpty()) {
            ComponentPainter::symbol(painter, m_symbol, QRectF(x, (height() - m_symbolSize) / 2, m_symbolSize, m_symbolSize),
                                     m_symbolSize, colour);
            x += m_symbolSize + 4;
        }
        if (!text().isEmpty()) {
            painter.setPen(colour);
            painter.setFont(font());
            painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                             fontMetrics().elidedText(text(), Qt::ElideRight, int(width() - x)));
        }
    }

private:
    QString m_symbol;
    double m_symbolSize;
    TokenColor m_colour = SystemColors::secondary();
};

} // namespace

StudioStatusBar::StudioStatusBar(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_pathBar(new StudioPathBar(context.defaults, this)),
      m_statusGroup(new QWidget(this)), m_ring(new ProgressRing(m_statusGroup)),
      m_statusButton(new PlainButton({}, 0, m_statusGroup)), m_count(new ElidedLabel(QString(), barFont(), SystemColors::secondary(), 1.0, Qt::ElideRight, this)),
      m_helpButton(new PlainButton(QStringLiteral("questionmark.circle"), 12, this)),
      m_gridBar(nullptr), m_updateButton(new PlainButton(QStringLiteral("arrow.down.circle.fill"), 11, this))
{
    setObjectName(QStringLiteral("studioStatusBar"));
    setFixedHeight(28);
    setFont(barFont());
    SearchModel& search = context.search;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(10);

    m_pathBar->setOnSelectFolder([&search](const QString& folder) { search.browse(StudioNavSection::folder(folder), true); });
    // The path's segments arrive from a worker after the row was fitted, and
    // with them the least width the path bar asks for: fitted again then, or
    // the row squeezes the grid controls over each other.
    connect(m_pathBar, &StudioPathBar::segmentsReady, this, [this] { fitRow(); });
    row->addWidget(m_pathBar, 1);

    auto* statusRow = new QHBoxLayout(m_statusGroup);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(6);
    statusRow->addWidget(m_ring);
    statusRow->addWidget(m_statusButton);
    m_statusButton->setObjectName(QStringLiteral("studioStatusLine"));
    connect(m_statusButton, &QAbstractButton::clicked, this, &StudioStatusBar::openStatusSettings);
    row->addWidget(m_statusGroup);
    // Takes the free room only when no path bar (which stretches) is shown.
    row->addStretch(0);

    m_count->setObjectName(QStringLiteral("studioResultCount"));
    row->addWidget(m_count);

    m_helpButton->setAccessibleName(say("Keyboard shortcuts"));
    m_helpButton->setToolTip(say("Keyboard Shortcuts (⌘?)"));
    connect(m_helpButton, &QAbstractButton::clicked, this,
            [&search] { search.setIsShowingCheatSheet(!search.isShowingCheatSheet()); });
    row->addWidget(m_helpButton);

    GridViewSettingsCallbacks callbacks;
    callbacks.onZoomIn = [&search] { search.zoomIn(); };
    callbacks.onZoomOut = [&search] { search.zoomOut(); };
    callbacks.onResetZoom = [&search] { search.setGridCardSize(GridZoom::standardSize); };
    callbacks.onToggleShortcuts = [&search] { search.setIsShowingCheatSheet(!search.isShowingCheatSheet()); };
    m_gridBar = new StudioGridViewSettingsBar(search.gridCardSize(), search.gridImageAspectMode(), search.gridCardStyle(),
                                              callbacks, this);
    connect(m_gridBar, &StudioGridViewSettingsBar::gridCardSizeChanged, this,
            [&search](double size) { search.setGridCardSize(size); });
    connect(m_gridBar, &StudioGridViewSettingsBar::aspectModeChanged, this,
            [&search](GridImageAspectMode mode) { search.setGridImageAspectMode(mode); });
    connect(m_gridBar, &StudioGridViewSettingsBar::cardStyleChanged, this,
            [&search](GridCardStyle style) { search.setGridCardStyle(style); });
    row->addWidget(m_gridBar);

    static_cast<PlainButton*>(m_updateButton)->setColour(Brand::ember());
    m_updateButton->setToolTip(say("See what's new and update"));
    connect(m_updateButton, &QAbstractButton::clicked, this, [this] { m_context.app.checkForUpdates(); });
    row->addWidget(m_updateButton);

    connect(&search, &SearchModel::changed, this, [this] { scheduleRefresh(); });
    AppModel& model = context.model;
    for (auto signal : {&AppModel::settingsChanged, &AppModel::statusChanged, &AppModel::downloadChanged,
                        &AppModel::updateAvailableChanged})
        connect(&model, signal, this, [this] { scheduleRefresh(); });
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    connect(&shield, &PrivacyShieldStore::isActiveChanged, this, [this] { scheduleRefresh(); });
    connect(&shield, &PrivacyShieldStore::maskPathsChanged, this, [this] { scheduleRefresh(); });
    refresh();
}

void StudioStatusBar::scheduleRefresh()
{
    if (m_refreshPending) return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshPending) refresh();
    });
}

void StudioStatusBar::refresh()
{
    m_refreshPending = false;
    SearchModel& search = m_context.search;
    const AppModel& model = m_context.model;

    const StudioStatusLeadingItem leading = StudioStatusRules::leading(search, model);
    m_leading = leading.kind;
    m_pathBar->setDesktop(search.desktop);
    if (leading.kind == StudioStatusLeading::pathBar) {
        const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
        m_pathBar->setLocation(leading.path, shield.isActive() && shield.maskPaths());
    }
    m_pathBar->setVisible(leading.kind == StudioStatusLeading::pathBar);

    m_statusGroup->setVisible(leading.kind == StudioStatusLeading::indexStatus);
    if (leading.kind == StudioStatusLeading::indexStatus) {
        const std::optional<double> progress = model.progress();
        m_ring->setVisible(progress.has_value());
        if (progress) static_cast<ProgressRing*>(m_ring)->setValue(*progress);
        m_statusButton->setText(model.statusLine());
        m_batteryHint = StudioStatusRules::batteryHint(model.status());
        m_statusButton->setToolTip(StudioStatusRules::statusHelp(m_batteryHint));
        m_statusButton->updateGeometry();
    }

    const std::optional<QString> count = StudioStatusRules::countText(search, model);
    m_count->setText(count.value_or(QString()));
    // The count keeps its whole width while the grid controls can make
    // room (fitRow drops them first); past that it is cut with "…".
    m_count->setMinimumWidth(count ? m_count->sizeHint().width() : 0);
    m_count->setVisible(count.has_value());

    const bool gridControls = StudioStatusRules::showsGridControls(search, model);
    m_helpButton->setVisible(!gridControls);
    m_showsGridControls = gridControls;
    m_gridBar->setVisible(gridControls);
    m_gridBar->setGridCardSize(search.gridCardSize());
    m_gridBar->setAspectMode(search.gridImageAspectMode());
    m_gridBar->setCardStyle(search.gridCardStyle());

    const std::optional<QString> notice = StudioStatusRules::updateNotice(model.updateAvailable());
    m_updateButton->setVisible(notice.has_value());
    if (notice) {
        m_updateButton->setText(*notice);
        m_updateButton->updateGeometry();
    }
    fitRow();
    update();
}

void StudioStatusBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitRow();
}

void StudioStatusBar::fitRow()
{
    if (!m_showsGridControls) return;
    auto fits = [this] {
        // The grid bar's layout and the row's record of its size keep the
        // old size until told: without this a bar without its zoom group
        // still asked for the zoom's room, and the whole bar went.
        m_gridBar->layout()->invalidate();
        m_gridBar->updateGeometry();
        layout()->invalidate();
        return layout()->minimumSize().width() <= width();
    };
    QWidget* zoom = m_gridBar->zoomGroup();
    m_gridBar->setVisible(true);
    zoom->setVisible(true);
    if (!fits()) {
        zoom->setVisible(false);
        if (!fits()) m_gridBar->setVisible(false);
    }
    // Fitted in the resize too, after the layout's pass for it.
    LayoutPass::redo(this);
    LayoutPass::redo(m_gridBar);
}

QString StudioStatusBar::countText() const
{
    return m_count->isVisibleTo(this) ? m_count->text() : QString();
}

void StudioStatusBar::openStatusSettings()
{
    // The tab that matched the state shown when the row was last brought up to date.
    m_context.app.showSettings(StudioStatusRules::statusSettingsTab(m_batteryHint));
}

void StudioStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Tokens::finderCanvas().current());
    painter.fillRect(QRectF(0, 0, width(), 1), SystemColors::separator().current());
}
