// FolderStatusRow: icon, name line with badge and access buttons, path, kinds,
// and the counts column, rebuilt from each summary it is handed.
#include "settings/FolderStatusRow.h"

#include "Platform/PathText.h"
#include "components/AppTypography.h"
#include "components/Badges.h"
#include "components/ComponentPainter.h"
#include "components/ElidedLabel.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"
#include "components/TactileButton.h"
#include "settings/SettingsBackend.h"
#include "appcore/FolderDiagnostic.h"
#include "appcore/LogText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The orange capsule behind "Not connected" and "No access".
class Badge : public QLabel {
public:
    Badge(const QString& text, QWidget* parent) : QLabel(text, parent)
    {
        setFont(AppTypography::system(11, QFont::DemiBold));
        setContentsMargins(6, 1, 6, 1);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ComponentPainter::capsule(QRectF(rect())), ComponentPainter::color(SystemColors::orange(), 0.2));
        painter.end();
        QLabel::paintEvent(event);
    }
};

// A text button drawn as a link in the accent colour (the "Settings…" of a
// blocked folder).
QAbstractButton* linkButton(const QString& title, QWidget* parent)
{
    const QFont font = AppTypography::system(11);
    const QFontMetricsF metrics(font);
    const QSize size(int(std::ceil(metrics.horizontalAdvance(title))) + 8, int(std::ceil(metrics.height())) + 2);
    auto* button = new TactileButton(size, std::nullopt, [title, font](QPainter& painter, const QRectF& rect, bool hovered) {
        ComponentPainter::text(painter, rect.adjusted(2, 0, -2, 0), title, font,
                               ComponentPainter::color(SystemColors::accent(), hovered ? 0.8 : 1.0));
    }, parent);
    button->setShape(TactileButton::Shape::rectangle);
    button->setFixedSize(size);
    button->setAccessibleName(title);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The folder's picture from the icon theme (a drive for a folder on an
// unplugged drive) or the question-mark folder symbol for one that is gone;
// a folder that is not there is drawn at half strength.
QPixmap folderIcon(FolderStatusRow::Presentation::Icon kind, bool missing, double ratio)
{
    using Icon = FolderStatusRow::Presentation::Icon;
    QPixmap plain;
    if (kind == Icon::missingFolder) {
        plain = QPixmap(QSize(32, 32) * ratio);
        plain.setDevicePixelRatio(ratio);
        plain.fill(Qt::transparent);
        QPainter painter(&plain);
        painter.setRenderHint(QPainter::Antialiasing);
        ComponentPainter::symbol(painter, QStringLiteral("folder.badge.questionmark"), QRectF(0, 0, 32, 32), 26,
                                 ComponentPainter::color(SystemColors::secondary()));
    } else {
        const QIcon icon = kind == Icon::drive ? QIcon::fromTheme(QStringLiteral("drive-removable-media"),
                                                                  QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon))
                                               : QIcon::fromTheme(QStringLiteral("folder"),
                                                                  QApplication::style()->standardIcon(QStyle::SP_DirIcon));
        plain = icon.pixmap(QSize(32, 32), ratio);
    }
    if (!missing) return plain;
    QPixmap dimmed(plain.size());
    dimmed.setDevicePixelRatio(plain.devicePixelRatio());
    dimmed.fill(Qt::transparent);
    QPainter painter(&dimmed);
    painter.setOpacity(0.5);
    painter.drawPixmap(0, 0, plain);
    return dimmed;
}

void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
}

} // namespace

FolderStatusRow::Presentation FolderStatusRow::present(const Engine::RootSummary& summary, const QLocale& locale)
{
    Presentation shown;
    shown.name = PathText::lastComponent(summary.path);
    shown.shortPath = LogText::abbreviated(summary.path);
    // Only the path is consulted (the folder itself may hang on a dead mount).
    const bool onDrive = !FolderDiagnostic::volumeFolder(summary.path, FolderDiagnostic::mountRoots()).isEmpty();
    if (summary.missing) {
        shown.badge = onDrive ? say("Not connected") : badgeText(FolderAccessIssue::pathMissing);
        shown.icon = onDrive ? Presentation::Icon::drive : Presentation::Icon::missingFolder;
    } else if (summary.unreadable) {
        shown.badge = say("No access");
    }
    shown.showsAccessButtons = summary.unreadable;
    shown.dimmedIcon = summary.missing;
    const IndexStore::RootCounts& counts = summary.counts;
    shown.progress = summary.missing || summary.unreadable
                         ? say("Kept for when it's back")
                         : StringTable::formatted(QStringLiteral("%@ of %@ indexed"),
                                                  {locale.toString(qint64(counts.indexed)),
                                                   locale.toString(qint64(counts.files))});
    QStringList states;
    if (counts.pending > 0)
        states << StringTable::formatted(QStringLiteral("%@ waiting"), {locale.toString(qint64(counts.pending))});
    if (counts.unfinished > 0)
        states << StringTable::formatted(QStringLiteral("%lld long files to finish"), {qint64(counts.unfinished)});
    if (counts.skipped > 0)
        states << StringTable::formatted(QStringLiteral("%@ skipped"), {locale.toString(qint64(counts.skipped))});
    if (counts.failed > 0)
        states << StringTable::formatted(QStringLiteral("%@ couldn't be read"), {locale.toString(qint64(counts.failed))});
    shown.states = states.join(QStringLiteral(" \u00B7 "));
    shown.showsKinds = !counts.kinds.empty();
    return shown;
}

QAbstractButton* FolderStatusRow::makeRemoveButton(double pixels, QWidget* parent)
{
    auto* button = new TactileButton(QSize(24, 24), TactileButtonStyle{0.96, 0.88},
                                     [pixels](QPainter& painter, const QRectF& rect, bool hovered) {
                                         ComponentPainter::symbol(painter, QStringLiteral("minus.circle.fill"), rect, pixels,
                                                                  ComponentPainter::color(hovered ? SystemColors::red()
                                                                                                  : SystemColors::secondary()));
                                     },
                                     parent);
    button->setShape(TactileButton::Shape::rectangle);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

FolderStatusRow::FolderStatusRow(const Engine::RootSummary& summary, SettingsBackend& backend,
                                 std::function<void()> remove, QWidget* parent)
    : QWidget(parent), m_summary(summary), m_backend(backend), m_removeAction(std::move(remove)),
      m_icon(new QLabel(this))
{
    setObjectName(QStringLiteral("folderStatusRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(12);
    m_icon->setFixedSize(32, 32);
    row->addWidget(m_icon, 0, Qt::AlignTop);

    auto* middle = new QWidget(this);
    m_middle = new QVBoxLayout(middle);
    m_middle->setContentsMargins(0, 0, 0, 0);
    m_middle->setSpacing(2);
    row->addWidget(middle, 1, Qt::AlignTop);
    row->addSpacing(8);

    auto* trailing = new QWidget(this);
    m_trailing = new QVBoxLayout(trailing);
    m_trailing->setContentsMargins(0, 0, 0, 0);
    m_trailing->setSpacing(2);
    row->addWidget(trailing, 0, Qt::AlignTop);

    QAbstractButton* removeButton = makeRemoveButton(14, this);
    removeButton->setToolTip(say("Stop searching this folder"));
    connect(removeButton, &QAbstractButton::clicked, this, [this] {
        if (m_removeAction) m_removeAction();
    });
    m_remove = removeButton;
    row->addWidget(m_remove, 0, Qt::AlignTop);
    rebuild();
}

void FolderStatusRow::setSummary(const Engine::RootSummary& summary)
{
    if (summary == m_summary) return;
    m_summary = summary;
    rebuild();
}

void FolderStatusRow::rebuild()
{
    m_shown = present(m_summary);
    m_icon->setPixmap(folderIcon(m_shown.icon, m_shown.dimmedIcon, devicePixelRatioF()));
    m_remove->setAccessibleName(StringTable::formatted(QStringLiteral("Remove %@"), {m_shown.name}));
    clear(m_middle);
    clear(m_trailing);
    m_grant = nullptr;
    m_settings = nullptr;

    auto* first = new QWidget;
    m_firstLine = new QHBoxLayout(first);
    m_firstLine->setContentsMargins(0, 0, 0, 0);
    m_firstLine->setSpacing(6);
    // The name keeps room for a few characters beside the badge and the
    // access buttons instead of shrinking to its ellipsis.
    auto* name = new ElidedLabel(m_shown.name, AppTypography::system(13, QFont::DemiBold), SystemColors::primary(), 1.0,
                                 Qt::ElideMiddle, first);
    name->setObjectName(QStringLiteral("folderName"));
    name->setMinimumWidth(std::min(name->sizeHint().width(), 96));
    m_firstLine->addWidget(name, 0);
    if (m_shown.badge) m_firstLine->addWidget(new Badge(*m_shown.badge, first));
    if (m_shown.showsAccessButtons) {
        auto* grant = new SmoothActionButton(say("Grant Access"), true, first);
        connect(grant, &QAbstractButton::clicked, this, [this] { m_backend.unlockFolder(m_summary.path); });
        auto* settings = linkButton(say("Settings\u2026"), first);
        connect(settings, &QAbstractButton::clicked, this,
                [this] { m_backend.showPermissionAssistant(PermissionTarget::folders); });
        m_firstLine->addWidget(grant);
        m_firstLine->addWidget(settings);
        m_grant = grant;
        m_settings = settings;
    }
    m_firstLine->addStretch(1);
    m_middle->addWidget(first);

    auto* path = new ElidedLabel(m_shown.shortPath, AppTypography::system(11), SystemColors::secondary(), 1.0,
                                 Qt::ElideMiddle);
    path->setToolTip(m_summary.path);
    m_middle->addWidget(path);
    if (m_shown.showsKinds) {
        QMap<FileKind, int> kinds;
        for (const auto& [kind, count] : m_summary.counts.kinds) kinds.insert(kind, int(count));
        m_middle->addSpacing(1);
        m_middle->addWidget(new KindCounts(kinds));
    }

    auto* progress = new ElidedLabel(m_shown.progress, AppTypography::system(12, QFont::Medium,
                                                                             AppTypography::Design::standard, true),
                                     SystemColors::primary());
    // A short line that is never cut: the middle column gives way instead.
    progress->setObjectName(QStringLiteral("folderProgress"));
    progress->setMinimumWidth(progress->sizeHint().width());
    m_trailing->addWidget(progress, 0, Qt::AlignRight);
    if (!m_shown.states.isEmpty())
        m_trailing->addWidget(new ElidedLabel(m_shown.states, AppTypography::system(11), SystemColors::secondary()), 0,
                              Qt::AlignRight);
}
