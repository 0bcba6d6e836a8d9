// MomentStudioFooter: see MomentStudioFooter.h.
#include "media/MomentStudioFooter.h"

#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/ElidedLabel.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/TactileButtonStyle.h"
#include "media/MomentStudioExportMath.h"
#include "media/MomentStudioExportSide.h"
#include "media/MomentStudioInspector.h"
#include "media/MomentStudioMoreMenu.h"
#include "media/MomentStudioState.h"
#include "media/VideoExporter.h"
#include "media/MomentStudioLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFont sized(double pixels, QFont::Weight weight = QFont::Normal) { return AppTypography::system(pixels, weight); }

void colour(QWidget* widget, const TokenColor& token) { MomentStudioInspector::tint(widget, token); }

// The export split button in the app's prominent look (the smooth action
// style's accent fill and white label, its corners and its pressed feel):
// the symbol and title on the main part, a hairline, then the arrow part that
// opens the menu. Sized to its content; half strength while disabled.
class ExportSplitButton : public QToolButton {
public:
    static constexpr int arrowWidth = 22;
    static constexpr int buttonHeight = 28;
    static constexpr int symbolPixels = 13;
    static constexpr int gap = 5;

    ExportSplitButton() {
        setPopupMode(QToolButton::MenuButtonPopup);
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setFont(sized(13, QFont::DemiBold));
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QRect arrowRect() const { return QRect(width() - arrowWidth, 0, arrowWidth, height()); }

    QSize sizeHint() const override {
        const double title = QFontMetricsF(font()).horizontalAdvance(text());
        const double main = SmoothActionButtonStyle::horizontalMargin + symbolPixels + gap + title +
                            SmoothActionButtonStyle::horizontalMargin;
        return {int(std::ceil(main)) + arrowWidth, buttonHeight};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // The arrow part opens the menu; the rest is the button.
        if (event->button() == Qt::LeftButton && arrowRect().contains(event->position().toPoint())) {
            m_arrowDown = true;
            update();
            showMenu();
            m_arrowDown = false;
            update();
            return;
        }
        QAbstractButton::mousePressEvent(event);
    }
    bool hitButton(const QPoint& pos) const override {
        return rect().adjusted(0, 0, -arrowWidth, 0).contains(pos);
    }

    void paintEvent(QPaintEvent*) override {
        using namespace ComponentPainter;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool pressed = isDown() || m_arrowDown;
        if (pressed) {
            const double scale = SmoothActionButtonStyle::pressedScale;
            painter.translate(bounds.center());
            painter.scale(scale, scale);
            painter.translate(-bounds.center());
        }
        painter.setOpacity(!isEnabled() ? 0.5 : pressed ? SmoothActionButtonStyle::pressedOpacity : 1.0);
        const SmoothActionButtonStyle::Look look = SmoothActionButtonStyle{true}.look(isEnabled() && underMouse());
        fillAndStroke(painter, rounded(bounds, SmoothActionButtonStyle::cornerRadius), color(look.fill), color(look.border), 1);
        const QColor ink = color(look.foreground);
        const QRectF main(bounds.left(), bounds.top(), bounds.width() - arrowWidth, bounds.height());
        const double title = QFontMetricsF(font()).horizontalAdvance(text());
        const double left = main.center().x() - (symbolPixels + gap + title) / 2;
        symbol(painter, QStringLiteral("square.and.arrow.down"), QRectF(left, main.top(), symbolPixels, main.height()),
               symbolPixels, ink);
        ComponentPainter::text(painter, QRectF(left + symbolPixels + gap, main.top(), title + 1, main.height()), text(),
                               font(), ink, Qt::AlignVCenter | Qt::AlignLeft);
        QColor hairline = ink;
        hairline.setAlphaF(0.35f);
        painter.fillRect(QRectF(main.right(), bounds.top() + 6, 1, bounds.height() - 12), hairline);
        symbol(painter, QStringLiteral("chevron.down"), QRectF(main.right() + 1, bounds.top(), arrowWidth - 1, bounds.height()),
               9, ink);
    }

private:
    bool m_arrowDown = false;
};

} // namespace

MomentStudioFooter::MomentStudioFooter(MomentStudioExportSide& side, QWidget* parent) : QWidget(parent), m_side(side) {
    setAccessibleName(say("Export"));
    setFixedHeight(44);
    auto* row = new QHBoxLayout(this);
    // The page's footer band pads the row 16 px left and right.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto* summary = new QVBoxLayout;
    summary->setSpacing(1);
    summary->setContentsMargins(0, 0, 0, 0);
    m_summary = new QLabel;
    QFont digits = sized(12, QFont::Medium);
    m_summary->setFont(digits);
    colour(m_summary, SystemColors::primary());
    summary->addWidget(m_summary);
    m_destinationHolder = new QWidget;
    auto* holder = new QHBoxLayout(m_destinationHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    summary->addWidget(m_destinationHolder);
    row->addLayout(summary, 1);
    row->addSpacing(12);

    m_status = new QStackedWidget;
    // Busy: the progress or "Preparing…", then Cancel.
    m_busyRow = new QWidget;
    auto* busy = new QHBoxLayout(m_busyRow);
    busy->setContentsMargins(0, 0, 0, 0);
    busy->setSpacing(10);
    m_progress = new QProgressBar;
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(96);
    m_progress->setFixedHeight(6);
    m_progress->setAccessibleName(say("Export progress"));
    busy->addWidget(m_progress);
    m_percent = new QLabel;
    QFont caption = sized(11);
    m_percent->setFont(caption);
    colour(m_percent, SystemColors::secondary());
    busy->addWidget(m_percent);
    m_spinner = new ActivitySpinner(ActivitySpinner::Size::small);
    busy->addWidget(m_spinner);
    m_preparing = new QLabel(say("Preparing…"));
    m_preparing->setFont(sized(11));
    colour(m_preparing, SystemColors::secondary());
    busy->addWidget(m_preparing);
    m_cancel = new QPushButton(say("Cancel"));
    m_cancel->setAccessibleName(say("Cancel export"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_side.state().exporter().cancel(); });
    busy->addWidget(m_cancel);
    m_status->addWidget(m_busyRow);

    // Not busy: Reveal Export and the export split button.
    auto* idle = new QWidget;
    auto* idleRow = new QHBoxLayout(idle);
    idleRow->setContentsMargins(0, 0, 0, 0);
    idleRow->setSpacing(12);
    // The stack is as wide as its wider busy row: the buttons keep to the trailing edge.
    idleRow->addStretch(1);
    // Folder symbol 11 pt and 12-pt medium text in the primary colour, 10 pt
    // side padding on the capsule fill.
    const QString revealTitle = say("Reveal Export");
    m_reveal = MomentStudioLook::capsuleButton(QStringLiteral("folder"), 11, 10, [revealTitle] { return revealTitle; });
    m_reveal->setToolTip(revealTitle);
    connect(m_reveal, &QAbstractButton::clicked, this, [this] { m_side.revealLastExport(); });
    idleRow->addWidget(m_reveal);
    m_export = new ExportSplitButton;
    auto* menu = new QMenu(m_export);
    m_export->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, &MomentStudioFooter::rebuildExportMenu);
    connect(m_export, &QToolButton::clicked, this, [this] { m_side.run(MomentStudioMenus::Action::exportDefault); });
    idleRow->addWidget(m_export);
    m_status->addWidget(idle);
    row->addWidget(m_status, 0, Qt::AlignVCenter);

    connect(&m_side.state(), &MomentStudioState::changed, this, [this](MomentStudioState::Field field) {
        using F = MomentStudioState::Field;
        switch (field) {
        case F::stagedClips: case F::activeClipIndex: case F::exportDestination: case F::exportStatus:
        case F::lastExportedURL: case F::batchMode: case F::startTime: case F::endTime: case F::playerState:
            refresh();
            break;
        default: break;
        }
    });
    // The status is also read straight from the exporter, so every change redraws.
    connect(&m_side.state().exporter(), &VideoExporter::statusChanged, this, [this] { refresh(); });
    refresh();
}

void MomentStudioFooter::rebuildExportMenu() {
    QMenu* menu = m_export->menu();
    menu->clear();
    MomentStudioMoreMenu::populate(*menu, MomentStudioMenus::exportMenu(m_side.facts()),
                                   [this](MomentStudioMenus::Action action) { m_side.run(action); });
}

void MomentStudioFooter::refresh() {
    MomentStudioState& state = m_side.state();
    const QList<TimelineClip>& clips = state.stagedClips();
    m_summary->setText(MomentStudioMath::footerSummary(
        clips.size(), MomentStudioMath::formatDuration(MomentStudioMath::totalRuntime(clips))));
    const QString line = MomentStudioMath::footerDestinationLine(state.exportDestination());
    if (!m_destination || m_destination->text() != line) {
        auto* label = new ElidedLabel(line, sized(11), SystemColors::secondary(), 1.0, Qt::ElideMiddle);
        label->setToolTip(state.exportDestination());
        if (m_destination) {
            delete m_destinationHolder->layout()->replaceWidget(m_destination, label);
            m_destination->deleteLater();
        } else {
            m_destinationHolder->layout()->addWidget(label);
        }
        m_destination = label;
    }
    const ExportStatus& status = state.exporter().status();
    const bool exporting = status.kind == ExportStatus::Kind::exporting;
    if (status.isBusy()) {
        m_status->setCurrentIndex(0);
        m_progress->setVisible(exporting);
        m_percent->setVisible(exporting);
        m_spinner->setVisible(!exporting);
        m_preparing->setVisible(!exporting);
        if (exporting) {
            m_progress->setValue(qRound(std::clamp(status.progress, 0.0, 1.0) * 1000));
            m_percent->setText(MomentStudioMath::progressPercentText(status.progress));
        }
    } else {
        m_status->setCurrentIndex(1);
        m_reveal->setVisible(state.lastExportedURL().has_value());
        const QString title = MomentStudioMath::exportButtonTitle(clips.size(), state.batchMode() == BatchAssemblyMode::stitchedReel);
        if (m_export->text() != title) {
            m_export->setText(title);
            m_export->setAccessibleName(title);
            m_export->updateGeometry();
        }
        m_export->setEnabled(!clips.isEmpty());
    }
}

QString MomentStudioFooter::summaryText() const { return m_summary->text(); }
QString MomentStudioFooter::destinationText() const { return m_destination ? m_destination->text() : QString(); }
bool MomentStudioFooter::isShowingBusy() const { return m_status->currentIndex() == 0; }
QString MomentStudioFooter::percentText() const { return m_percent->isVisibleTo(this) ? m_percent->text() : QString(); }
QWidget* MomentStudioFooter::revealButton() const { return m_reveal; }
