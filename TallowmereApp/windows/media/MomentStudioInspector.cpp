// MomentStudioInspector: see MomentStudioInspector.h.
#include "media/MomentStudioInspector.h"

#include "Platform/DesktopOpen.h"
#include "Platform/PathText.h"
#include "collections/FilePicker.h"
#include "components/AppTypography.h"
#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/ElidedLabel.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "media/MomentStudioExportAction.h"
#include "media/MomentStudioExportMath.h"
#include "media/MomentStudioSectionCard.h"
#include "media/MomentStudioState.h"
#include "components/SettingsSwitch.h"
#include "components/SegmentedPicker.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

using namespace MomentStudioMath;

namespace {

QFont sized(double pixels, QFont::Weight weight = QFont::Normal) { return AppTypography::system(pixels, weight); }

void colour(QWidget* widget, const TokenColor& token) { MomentStudioInspector::tint(widget, token); }

QLabel* smallLabel(const QString& text, bool secondary = true) {
    auto* label = new QLabel(text);
    label->setFont(sized(11));
    colour(label, secondary ? SystemColors::secondary() : SystemColors::primary());
    return label;
}

QLabel* note(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(sized(10));
    label->setWordWrap(true);
    colour(label, SystemColors::secondary());
    return label;
}

// A hairline at 45 % opacity between a card's sections.
QWidget* divider() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    ApplicationAppearance::tint(line, SystemColors::separator().withAlpha(0.45), {QPalette::Window});
    return line;
}

// A small switch with its label at the left and an optional second line.
QWidget* switchRow(SettingsSwitch* toggle, const QString& title, const QString& subtitle = {}) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* label = new QLabel(title);
    label->setFont(sized(12));
    colour(label, SystemColors::primary());
    texts->addWidget(label);
    if (!subtitle.isEmpty()) texts->addWidget(note(subtitle));
    layout->addLayout(texts, 1);
    layout->addWidget(toggle, 0, Qt::AlignTop);
    return row;
}

// The path row's rounded fill: the primary colour at 5 %.
class PathRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(shape, SystemColors::primary().withAlpha(0.05).current());
    }
};

} // namespace

MomentStudioInspector::MomentStudioInspector(MomentStudioState& state, FilePicker* picker, QWidget* parent)
    : QWidget(parent), m_state(state), m_picker(picker) {
    setAccessibleName(say("Export settings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Framing & Captions.
    auto* framing = new QWidget;
    auto* framingLayout = new QVBoxLayout(framing);
    framingLayout->setContentsMargins(0, 0, 0, 0);
    framingLayout->setSpacing(8);
    framingLayout->addWidget(smallLabel(say("Aspect Ratio")));
    m_aspect = new SegmentedPicker({say("Original"), say("9:16"), say("1:1")});
    m_aspect->setAccessibleName(say("Aspect Ratio"));
    m_aspect->setMinimumWidth(120);
    framingLayout->addWidget(m_aspect);
    m_cropNote = note(QString());
    framingLayout->addWidget(m_cropNote);
    framingLayout->addWidget(divider());
    m_burnIn = new SettingsSwitch;
    m_burnIn->setAccessibleName(say("Burn-in Caption"));
    framingLayout->addWidget(switchRow(m_burnIn, say("Burn-in Caption")));
    m_caption = new QPlainTextEdit;
    m_caption->setPlaceholderText(say("Enter burned-in caption text…"));
    m_caption->setAccessibleName(say("Caption"));
    m_caption->setTabChangesFocus(true);
    m_caption->installEventFilter(this);
    framingLayout->addWidget(m_caption);
    m_framingCard = card(say("Framing & Captions"), &m_cards[0], framing);
    column->addWidget(m_framingCard);

    // Audio.
    m_normalize = new SettingsSwitch;
    m_normalize->setAccessibleName(say("Normalize Audio Level"));
    column->addWidget(card(say("Audio"), &m_cards[1],
                           switchRow(m_normalize, say("Normalize Audio Level"),
                                     say("Targets -14 dBFS RMS (first 90s) with soft limiter"))));

    // Export.
    auto* exporting = new QWidget;
    auto* exportLayout = new QVBoxLayout(exporting);
    exportLayout->setContentsMargins(0, 0, 0, 0);
    exportLayout->setSpacing(8);
    exportLayout->addWidget(smallLabel(say("Format")));
    m_format = new QComboBox;
    m_format->setAccessibleName(say("Format"));
    for (const ExportQuality quality : ExportQualities::all()) m_format->addItem(ExportQualities::title(quality));
    // As wide as the card, never wider: the drawer may be narrow.
    m_format->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_format->setMinimumContentsLength(8);
    m_format->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    exportLayout->addWidget(m_format);
    m_reencodeNote = note(say("Framing, captions, audio leveling, or reels require Universal H.264 encoding."));
    exportLayout->addWidget(m_reencodeNote);
    exportLayout->addWidget(divider());
    exportLayout->addWidget(smallLabel(say("Assembly")));
    m_assembly = new SegmentedPicker({StringTable::localized(BatchAssemblyModes::rawValue(BatchAssemblyMode::individual)),
                                      StringTable::localized(BatchAssemblyModes::rawValue(BatchAssemblyMode::stitchedReel))});
    m_assembly->setAccessibleName(say("Assembly"));
    m_assembly->setMinimumWidth(120);
    exportLayout->addWidget(m_assembly);
    m_reelName = new QLineEdit;
    m_reelName->setPlaceholderText(say("Highlight Reel"));
    m_reelName->setAccessibleName(say("Reel name"));
    m_reelName->setMinimumWidth(60);
    m_reelName->installEventFilter(this);
    exportLayout->addWidget(m_reelName);
    exportLayout->addWidget(divider());
    auto* destinationHeader = new QHBoxLayout;
    destinationHeader->addWidget(smallLabel(say("Destination")));
    destinationHeader->addStretch(1);
    auto* change = new QToolButton;
    change->setText(say("Change…"));
    change->setAutoRaise(true);
    change->setCursor(Qt::PointingHandCursor);
    change->setFont(sized(11));
    colour(change, SystemColors::accent());
    connect(change, &QToolButton::clicked, this, &MomentStudioInspector::chooseExportDestination);
    destinationHeader->addWidget(change);
    exportLayout->addLayout(destinationHeader);
    auto* pathRow = new PathRow;
    m_pathRow = new QHBoxLayout(pathRow);
    m_pathRow->setContentsMargins(8, 6, 8, 6);
    m_pathRow->setSpacing(6);
    auto* folderIcon = new QLabel;
    folderIcon->setObjectName(QStringLiteral("destinationFolderSymbol"));
    m_pathRow->addWidget(folderIcon);
    m_path = new ElidedLabel(QString(), sized(12, QFont::Medium), SystemColors::primary(), 1.0, Qt::ElideMiddle);
    m_pathRow->addWidget(m_path, 1);
    auto* open = new QToolButton;
    open->setObjectName(QStringLiteral("openDestinationButton"));
    open->setAutoRaise(true);
    // The two symbols are pictures in the secondary colour: drawn again when the appearance changes.
    const auto drawSymbols = [this, folderIcon, open] {
        const QColor ink = SystemColors::secondary().current();
        folderIcon->setPixmap(SymbolIcons::pixmap(QStringLiteral("folder"), 13, ink, devicePixelRatioF()));
        open->setIcon(QIcon(SymbolIcons::pixmap(QStringLiteral("arrow.up.forward.square"), 13, ink, devicePixelRatioF())));
    };
    drawSymbols();
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, folderIcon, drawSymbols);
    open->setToolTip(say("Open destination folder in Finder"));
    open->setAccessibleName(open->toolTip());
    connect(open, &QToolButton::clicked, this, [this] {
        const QString folder = m_state.exportDestination();
        // Starting the desktop's opener reads the file system: off the GUI thread.
        QThreadPool::globalInstance()->start([folder] { DesktopOpen::open(folder); });
    });
    m_pathRow->addWidget(open);
    exportLayout->addWidget(pathRow);
    column->addWidget(card(say("Export"), &m_cards[2], exporting));
    column->addStretch(1);

    // Controls write the state at once.
    connect(m_aspect, &SegmentedPicker::chosen, this, [this](int index) {
        if (index >= 0 && index < AspectCropModes::all().size()) m_state.setAspectCrop(AspectCropModes::all().at(index));
    });
    connect(m_burnIn, &QAbstractButton::toggled, this, [this](bool on) {
        if (!m_refreshing) m_state.setBurnInCaptions(on);
    });
    connect(m_caption, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing) m_state.setCaptionText(m_caption->toPlainText());
    });
    connect(m_normalize, &QAbstractButton::toggled, this, [this](bool on) {
        if (!m_refreshing) m_state.setNormalizeAudio(on);
    });
    connect(m_format, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_refreshing && index >= 0 && index < ExportQualities::all().size())
            m_state.setExportQuality(ExportQualities::all().at(index));
    });
    connect(m_assembly, &SegmentedPicker::chosen, this, [this](int index) {
        m_state.setBatchMode(index == 1 ? BatchAssemblyMode::stitchedReel : BatchAssemblyMode::individual);
    });
    connect(m_reelName, &QLineEdit::textEdited, this, [this](const QString& text) { m_state.setSequenceName(text); });
    connect(&m_state, &MomentStudioState::changed, this, [this](MomentStudioState::Field field) {
        using F = MomentStudioState::Field;
        switch (field) {
        case F::stagedClips: case F::activeClipIndex: case F::aspectCrop: case F::burnInCaptions: case F::captionText:
        case F::normalizeAudio: case F::exportQuality: case F::batchMode: case F::sequenceName: case F::exportDestination:
            refresh();
            break;
        default: break;
        }
    });
    refresh();
}

void MomentStudioInspector::tint(QWidget* widget, const TokenColor& token) {
    ApplicationAppearance::tint(widget, token);
}

QWidget* MomentStudioInspector::card(const QString& title, MomentStudioSectionCard** slot, QWidget* content) {
    auto* card = new MomentStudioSectionCard(title);
    card->content()->addWidget(content);
    card->setAccessibleName(title);
    *slot = card;
    return card;
}

void MomentStudioInspector::refresh() {
    m_refreshing = true;
    const StudioExportSettings settings = MomentStudioExportAction::settingsOf(m_state);
    const int count = m_state.stagedClips().size();
    m_framingCard->setVisible(m_state.hasAnyVideoClip() && settings.quality != ExportQuality::audioOnly);
    const QString scope = batchScopeLabel(count, settings.stitchedReel).value_or(QString());
    for (MomentStudioSectionCard* card : m_cards)
        card->setTrailing(scope.isEmpty() ? std::nullopt : std::optional<QString>(scope));
    m_aspect->setCurrentIndex(AspectCropModes::all().indexOf(settings.aspectCrop));
    const std::optional<QString> crop = MomentStudioMath::cropNote(settings.aspectCrop);
    m_cropNote->setText(crop.value_or(QString()));
    m_cropNote->setVisible(crop.has_value());
    m_burnIn->setChecked(settings.burnInCaptions);
    m_caption->setVisible(settings.burnInCaptions);
    if (m_caption->toPlainText() != settings.captionText) m_caption->setPlainText(settings.captionText);
    // Two to four lines, growing with the text.
    const int lineHeight = m_caption->fontMetrics().lineSpacing();
    const int lines = std::clamp(int(m_caption->document()->lineCount()), 2, 4);
    m_caption->setFixedHeight(lines * lineHeight + 12);
    m_normalize->setChecked(settings.normalizeAudio);
    m_format->setCurrentIndex(ExportQualities::all().indexOf(settings.quality));
    m_reencodeNote->setVisible(requiresReencodeFromLossless(settings));
    m_assembly->setCurrentIndex(settings.stitchedReel ? 1 : 0);
    m_reelName->setVisible(settings.stitchedReel);
    if (m_reelName->text() != m_state.sequenceName()) m_reelName->setText(m_state.sequenceName());
    const QString name = PathText::lastComponent(m_state.exportDestination());
    if (m_path->text() != name) {
        // The label keeps its text for life: a new one takes its place.
        auto* label = new ElidedLabel(name, sized(12, QFont::Medium), SystemColors::primary(), 1.0, Qt::ElideMiddle);
        label->setToolTip(m_state.exportDestination());
        delete m_pathRow->replaceWidget(m_path, label);
        m_path->deleteLater();
        m_path = label;
    }
    m_refreshing = false;
}

QString MomentStudioInspector::destinationName() const { return m_path->text(); }

QString MomentStudioInspector::scopeText() const { return m_cards[2]->trailing().value_or(QString()); }

void MomentStudioInspector::chooseExportDestination() {
    FilePickerRequest request;
    request.prompt = say("Select Destination");
    request.directory = m_state.exportDestination();
    const std::optional<QString> folder = (m_picker ? *m_picker : FilePicker::system()).chooseFolder(request);
    if (folder && !folder->isEmpty()) m_state.setExportDestination(*folder);
}

bool MomentStudioInspector::eventFilter(QObject* watched, QEvent* event) {
    // The caption and reel name fields take part in the page's focus state.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_caption) m_state.setFocusedField(TrimFieldFocus::caption);
        else if (watched == m_reelName) m_state.setFocusedField(TrimFieldFocus::reelName);
    } else if (event->type() == QEvent::FocusOut) {
        const auto focus = m_state.focusedField();
        if ((watched == m_caption && focus == TrimFieldFocus::caption) ||
            (watched == m_reelName && focus == TrimFieldFocus::reelName))
            m_state.setFocusedField(std::nullopt);
    }
    return QWidget::eventFilter(watched, event);
}
