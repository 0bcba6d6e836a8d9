// StudioShelfOverlay: see StudioShelfOverlay.h.
#include "studio/window/StudioShelfOverlay.h"

#include "appcore/AppLog.h"
#include "appcore/DebugLogSwitches.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "components/TactileButton.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/StagingShelfStore.h"
#include "searchstate/SearchModel.h"
#include "shelf/StagingShelfView.h"
#include "studio/window/StudioWindowContext.h"

#include <QPainter>
#include <cmath>

namespace {

QFont capsuleFont() { return AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true); }

} // namespace

StudioShelfOverlay::StudioShelfOverlay(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setAttribute(Qt::WA_TranslucentBackground);
    SearchModel& search = m_context.search;
    m_shelf = new StagingShelfView(StagingShelfServices{}, PrivacyShieldStore::shared().isActive(),
                                   [&search](const ResultRow& row) { search.select(row, Qt::NoModifier); }, this);
    // A hovered chip grows, and so does the bar.
    connect(m_shelf, &StagingShelfView::preferredSizeChanged, this, [this] { refresh(); });
    m_capsule = new TactileButton(QSize(80, 24), std::nullopt, [this](QPainter& painter, const QRectF& rect, bool) {
        using namespace ComponentPainter;
        const QPainterPath path = ComponentPainter::capsule(rect.adjusted(0.25, 0.25, -0.25, -0.25));
        // The blurred material of the capsule: a translucent fill here.
        const TokenColor material{Tokens::hex("#2A2A2C", 0.86), Tokens::hex("#F4F4F6", 0.86)};
        fillAndStroke(painter, path, color(material), color(SystemColors::primary(), 0.12), 0.5);
        const QRectF inner = rect.adjusted(10, 5, -10, -5);
        symbol(painter, QStringLiteral("tray.full.fill"), QRectF(inner.left(), inner.top(), 13, inner.height()), 11,
               color(SystemColors::accent()));
        text(painter, inner.adjusted(13 + 5, 0, 0, 0), capsuleText(), capsuleFont(), color(SystemColors::primary()),
             Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    }, this);
    m_capsule->setToolTip(StringTable::localized(QStringLiteral("Return to Library to view full staging shelf")));
    m_capsule->setAccessibleName(StringTable::localized(QStringLiteral("Return to Library to view full staging shelf")));
    connect(m_capsule, &QAbstractButton::clicked, this,
            [&search] { search.browse(StudioNavSection::library(), true); });

    connect(&StagingShelfStore::shared(), &StagingShelfStore::stagedRowsChanged, this, [this] { refresh(); });
    connect(&search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        if (field == SearchModel::Field::navSection) refresh();
    });
    connect(&PrivacyShieldStore::shared(), &PrivacyShieldStore::isActiveChanged, this,
            [this] {
                m_shelf->setPrivacyShieldActive(PrivacyShieldStore::shared().isActive());
                refresh();
            });
    m_shelf->setPrivacyShieldActive(PrivacyShieldStore::shared().isActive());
    refresh();
}

QString StudioShelfOverlay::capsuleText() const
{
    return StringTable::formatted(QStringLiteral("%lld staged"),
                                  {qint64(StagingShelfStore::shared().stagedRows().size())});
}

bool StudioShelfOverlay::isShowingCapsule() const { return !m_capsule->isHidden() && !isHidden(); }

bool StudioShelfOverlay::isShowingShelf() const { return !m_shelf->isHidden() && !isHidden(); }

QSize StudioShelfOverlay::capsuleSize() const
{
    // Digits share one width, so the capsule keeps its size from "1" to "9".
    const double textWidth = ComponentPainter::textWidth(capsuleText(), capsuleFont());
    return QSize(int(std::ceil(10 + 13 + 5 + textWidth + 10)), 24);
}

bool StudioShelfOverlay::wantsCapsule() const
{
    return m_context.search.navSection().isWorkflow() && !StagingShelfStore::shared().stagedRows().isEmpty();
}

int StudioShelfOverlay::reservedPageBottom() const
{
    return wantsCapsule() ? capsuleBottomPadding + capsuleSize().height() : 0;
}

void StudioShelfOverlay::placeIn(const QRect& area)
{
    m_area = area;
    refresh();
}

void StudioShelfOverlay::refresh()
{
    const bool staged = !StagingShelfStore::shared().stagedRows().isEmpty();
    const bool workflow = m_context.search.navSection().isWorkflow();
    const bool capsuleShown = wantsCapsule();
    const bool shelfShown = !workflow && staged;
    m_capsule->setVisible(capsuleShown);
    m_shelf->setVisible(shelfShown);
    if (capsuleShown) {
        const QSize size = capsuleSize();
        m_capsule->setFixedSize(size);
        m_capsule->move(0, 0);
        setGeometry(m_area.right() + 1 - capsuleTrailingPadding - size.width(),
                    m_area.bottom() + 1 - capsuleBottomPadding - size.height(), size.width(), size.height());
        m_capsule->update();
    } else if (shelfShown) {
        // The bar at its preferred width (20 in from either side at most),
        // its bottom 38 above the area's; the view's margins around the
        // bar hold its shadow.
        const QMargins shadow = StagingShelfView::shadowMargins;
        m_shelf->setAvailableWidth(std::max(0, m_area.width() - 40));
        const QSize hint = m_shelf->sizeHint().shrunkBy(shadow);
        const QSize bar(std::min(hint.width(), std::max(0, m_area.width() - 40)), hint.height());
        const QRect barRect(m_area.left() + (m_area.width() - bar.width()) / 2,
                            m_area.bottom() + 1 - shelfBottomPadding - bar.height(), bar.width(), bar.height());
        const QRect frame = barRect.marginsAdded(shadow);
        m_shelf->setGeometry(0, 0, frame.width(), frame.height());
        setGeometry(frame);
    }
    setVisible(capsuleShown || shelfShown);
    if (DebugLogSwitches::studioRows()) {
        const QRect bar = geometry().marginsRemoved(StagingShelfView::shadowMargins);
        const QString line = shelfShown ? QStringLiteral("debug: studio shelf: %1 staged; bar@%2,%3 %4x%5")
                                              .arg(StagingShelfStore::shared().stagedRows().size())
                                              .arg(bar.x())
                                              .arg(bar.y())
                                              .arg(bar.width())
                                              .arg(bar.height())
                                        : QStringLiteral("debug: studio shelf: hidden");
        if (line != m_logged) AppLog::shared().write(m_logged = line);
    }
}
