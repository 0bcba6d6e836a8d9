// The drawer's footer (see the header).
#include "fileinfo/DrawerFooterBar.h"
#include "components/MailComposer.h"

#include "Platform/ChildProcess.h"
#include "components/OffGuiThread.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "fileinfo/DrawerCapsuleButton.h"
#include "fileinfo/DrawerClipboard.h"
#include "components/FileManagerReveal.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <optional>

DrawerFooterBar::DrawerFooterBar(const FileMetadataSnapshot& snapshot, const ResultRow& row, bool isPrivacyShieldActive,
                                 QWidget* parent)
    : QWidget(parent), m_snapshot(snapshot), m_shield(isPrivacyShieldActive)
{
    (void)row;  // the snapshot's path is the one acted on: it is where the shown facts came from
    setObjectName(QStringLiteral("drawerFooter"));
    // No layout of its own: both rows cover the bar and one shows, so the
    // bar can be narrower than the full row.
    m_full = makeRow(false);
    m_compactRow = makeRow(true);
    m_compactRow->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    setShareAvailable(false);
    MailComposer::whenAvailabilityKnown(this, [this](bool found) {
        setShareAvailable(found);
        Q_EMIT shareAvailabilityKnown(found);
    });
}

QWidget* DrawerFooterBar::makeRow(bool compact)
{
    auto* row = new QWidget(this);
    row->setObjectName(compact ? QStringLiteral("compactFooterRow") : QStringLiteral("fullFooterRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(compact ? 6 : 8);

    DrawerCapsuleButton::Look text;
    text.horizontalInset = compact ? 9 : 10;
    DrawerCapsuleButton::Look icon;
    icon.horizontalInset = 6;
    icon.verticalInset = 6;

    auto* specs = new DrawerCapsuleButton(QStringLiteral("doc.on.clipboard"), compact ? say("Specs") : say("Copy Specs"), text, row);
    specs->setObjectName(QStringLiteral("copySpecs"));
    specs->setToolTip(say("Copy formatted technical summary to clipboard"));
    connect(specs, &QAbstractButton::clicked, this, &DrawerFooterBar::copySpecs);
    auto* path = new DrawerCapsuleButton(QStringLiteral("link"), compact ? say("Path") : say("Copy Path"), text, row);
    path->setObjectName(QStringLiteral("copyPath"));
    path->setToolTip(say("Copy absolute file path"));
    connect(path, &QAbstractButton::clicked, this, &DrawerFooterBar::copyPath);
    auto* share = new DrawerCapsuleButton(QStringLiteral("square.and.arrow.up"), {}, icon, row);
    share->setObjectName(QStringLiteral("share"));
    share->setToolTip(say("Share or AirDrop file…"));
    share->setAccessibleName(say("Share or AirDrop file…"));
    connect(share, &QAbstractButton::clicked, this, &DrawerFooterBar::share);
    m_shareButtons[compact ? 1 : 0] = share;
    auto* reveal = new DrawerCapsuleButton(QStringLiteral("folder"), {}, icon, row);
    reveal->setObjectName(QStringLiteral("reveal"));
    reveal->setToolTip(say("Reveal in Finder (⌘↩)"));
    reveal->setAccessibleName(say("Reveal in Finder"));
    connect(reveal, &QAbstractButton::clicked, this, &DrawerFooterBar::reveal);

    line->addWidget(specs, 0, Qt::AlignVCenter);
    line->addWidget(path, 0, Qt::AlignVCenter);
    line->addStretch(1);
    line->addSpacing(4);
    line->addWidget(share, 0, Qt::AlignVCenter);
    line->addWidget(reveal, 0, Qt::AlignVCenter);
    return row;
}

int DrawerFooterBar::fullRowWidth() const { return m_full->layout()->minimumSize().width(); }

QSize DrawerFooterBar::sizeHint() const { return m_full->layout()->sizeHint(); }

QSize DrawerFooterBar::minimumSizeHint() const { return QSize(0, m_full->layout()->sizeHint().height()); }

void DrawerFooterBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_full->setGeometry(rect());
    m_compactRow->setGeometry(rect());
    pickRow();
}

void DrawerFooterBar::pickRow()
{
    // The full row when it fits; the compact one otherwise, even when that
    // does not fit either.
    m_compact = width() < fullRowWidth();
    m_full->setVisible(!m_compact);
    m_compactRow->setVisible(m_compact);
}

void DrawerFooterBar::setShareAvailable(bool available)
{
    for (DrawerCapsuleButton* button : m_shareButtons) button->setEnabled(available);
}

void DrawerFooterBar::copySpecs()
{
    DrawerClipboard::copy(m_snapshot.specsSummary(), m_shield, QStringLiteral("Copied Technical Specs"),
                          QStringLiteral("doc.on.clipboard"));
}

void DrawerFooterBar::copyPath()
{
    DrawerClipboard::copy(m_snapshot.url, m_shield, QStringLiteral("Copied File Path"), QStringLiteral("link"));
}

void DrawerFooterBar::share()
{
    MailComposer::send({m_snapshot.url});
}

void DrawerFooterBar::reveal() { FileManagerReveal::show({m_snapshot.url}); }
