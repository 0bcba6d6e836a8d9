// MenuStatusView: the detail rule and the painted block.
#include "companion/MenuStatusView.h"

#include "companion/CompanionProgressBar.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "appcore/AppModel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

constexpr double horizontalPadding = 14;
constexpr double verticalPadding = 5;
constexpr double spacing = 4;
constexpr double progressGap = 2;

QFont statusFont() { return AppTypography::system(13, QFont::DemiBold); }
QFont detailFont() { return AppTypography::system(11); }

// Paths are compared as texts; canonically equivalent Unicode forms match,
// nothing else is folded (case, trailing "/").
bool containsPath(const QStringList& paths, const QString& path) {
    const QString wanted = path.normalized(QString::NormalizationForm_C);
    for (const QString& candidate : paths)
        if (candidate.normalized(QString::NormalizationForm_C) == wanted) return true;
    return false;
}

QString lastComponent(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

MenuStatusView::MenuStatusView(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    setFixedWidth(fixedWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_progress = new CompanionProgressBar(this);
    connect(&m_model, &AppModel::statusChanged, this, &MenuStatusView::refresh);
    connect(&m_model, &AppModel::settingsChanged, this, &MenuStatusView::refresh);
    connect(&m_model, &AppModel::downloadChanged, this, &MenuStatusView::refresh);
    refresh();
}

QString MenuStatusView::foldersLine(const QStringList& roots, const QStringList& missing, const QStringList& unreadable) {
    QStringList parts;
    for (const QString& root : roots) {
        QString part = lastComponent(root);
        if (containsPath(missing, root)) part += StringTable::localized(QStringLiteral(" (not connected)"));
        else if (containsPath(unreadable, root)) part += StringTable::localized(QStringLiteral(" (no access)"));
        parts << part;
    }
    return StringTable::formatted(QStringLiteral("In %@"), {parts.join(QStringLiteral(", "))});
}

std::optional<QString> MenuStatusView::detail(const AppModel& model) {
    using P = DownloadState::Phase;
    const DownloadState& download = model.download();
    switch (download.phase) {
    case P::retrying:
    case P::downloading:
    case P::verifying:
    case P::failed: return download.progressText;  // a failed download carries its failure message here
    case P::needed:
    case P::ready: break;
    }
    const QStringList& roots = model.settings().roots;
    if (!roots.isEmpty())
        return foldersLine(roots, model.status().missingRoots, model.status().unreadableRoots);
    return StringTable::localized(QStringLiteral("Pick the folders it should search."));
}

bool MenuStatusView::isProgressShown() const {
    return !m_progress->isHidden();
}

void MenuStatusView::refresh() {
    m_statusLine = m_model.statusLine();
    m_detail = detail(m_model);
    const std::optional<double> progress = m_model.progress();
    m_progress->setVisible(progress.has_value());
    if (progress) m_progress->setFraction(*progress);
    setFixedHeight(sizeHint().height());
    placeProgress();
    update();
}

QStringList MenuStatusView::detailLines() const {
    if (!m_detail) return {};
    return ComponentPainter::wrappedLines(*m_detail, detailFont(), fixedWidth - 2 * horizontalPadding, 2);
}

QSize MenuStatusView::sizeHint() const {
    double height = verticalPadding + QFontMetricsF(statusFont()).height();
    const QStringList lines = detailLines();
    if (!lines.isEmpty()) height += spacing + lines.size() * QFontMetricsF(detailFont()).height();
    if (isProgressShown()) height += spacing + progressGap + CompanionProgressBar::barHeight;
    height += verticalPadding;
    return {fixedWidth, int(std::ceil(height))};
}

void MenuStatusView::resizeEvent(QResizeEvent*) {
    placeProgress();
}

void MenuStatusView::placeProgress() {
    const double bottom = height() - verticalPadding - CompanionProgressBar::barHeight;
    m_progress->setGeometry(int(horizontalPadding), int(std::round(bottom)), int(fixedWidth - 2 * horizontalPadding),
                            CompanionProgressBar::barHeight);
}

void MenuStatusView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = fixedWidth - 2 * horizontalPadding;
    double y = verticalPadding;
    const double statusHeight = QFontMetricsF(statusFont()).height();
    ComponentPainter::text(painter, QRectF(horizontalPadding, y, width, statusHeight), m_statusLine, statusFont(),
                           ComponentPainter::color(SystemColors::primary()));
    y += statusHeight;
    const double detailHeight = QFontMetricsF(detailFont()).height();
    const QStringList lines = detailLines();
    if (!lines.isEmpty()) y += spacing;
    for (const QString& line : lines) {
        ComponentPainter::text(painter, QRectF(horizontalPadding, y, width, detailHeight), line, detailFont(),
                               ComponentPainter::color(SystemColors::secondary()));
        y += detailHeight;
    }
}
