// The hot-key picker.
#include "hotkeys/SearchShortcutPicker.h"

#include "components/AppTypography.h"
#include "components/Badges.h"
#include "components/ComponentPainter.h"
#include "components/PanelSymbols.h"
#include "components/KeyCatcher.h"
#include "components/StringTable.h"
#include "components/StudioCardFamily.h"
#include "components/ChromeGlyph.h"

#include <QAccessible>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using StringTable::localized;

namespace {

// One preset button: key caps over the name, on a rounded tile whose fill
// and border follow active and hovered.
class PresetTile : public QWidget {
public:
    PresetTile(const SearchShortcutPreset& preset, bool active, std::function<void()> onClick,
               std::function<void(bool)> onHover)
        : m_active(active), m_onClick(std::move(onClick)), m_onHover(std::move(onHover)) {
        setObjectName(QStringLiteral("preset"));
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setMinimumWidth(10);
        setAccessibleName(preset.subtitle);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 10);
        column->setSpacing(6);
        if (preset.combo)
            column->addWidget(new Keycaps(preset.combo->caps, 12), 0, Qt::AlignLeft);
        else
            column->addWidget(ChromeGlyph::text(preset.title, AppTypography::system(12, QFont::DemiBold), SystemColors::primary()));
        auto* subtitle = ChromeGlyph::text(preset.subtitle, AppTypography::system(11),
                                           active ? SystemColors::primary() : SystemColors::secondary());
        column->addWidget(subtitle);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        using namespace ComponentPainter;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = m_active ? color(Tokens::tokenItemSelected())
                                     : color(SystemColors::primary(), m_hovered ? 0.05 : 0.03);
        const QColor border = color(SystemColors::primary(), m_active ? 0.22 : (m_hovered ? 0.12 : 0.06));
        fillAndStroke(painter, rounded(QRectF(rect()), 8), fill, border);
    }
    void enterEvent(QEnterEvent*) override {
        m_hovered = true;
        m_onHover(true);
        update();
    }
    void leaveEvent(QEvent*) override {
        m_hovered = false;
        m_onHover(false);
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_onClick();
    }

private:
    bool m_active;
    bool m_hovered = false;
    std::function<void()> m_onClick;
    std::function<void(bool)> m_onHover;
};

} // namespace

SearchShortcutPicker::SearchShortcutPicker(std::optional<ShortcutCombo> currentCombo, ShortcutParser parser, Apply apply,
                                           Listening listening, bool compact, QWidget* parent)
    : QWidget(parent), m_currentCombo(std::move(currentCombo)), m_parser(std::move(parser)), m_apply(std::move(apply)),
      m_listening(std::move(listening)), m_compact(compact), m_presets(SearchShortcutPreset::options6(m_parser)),
      m_highlightTask(new QTimer(this)), m_column(new QVBoxLayout(this)), m_catcher(new KeyCatcher(this)) {
    PanelSymbols::ensureRegistered();
    if (!m_apply) m_apply = [](const ShortcutCombo&) { return std::optional<QString>(); };
    if (!m_listening) m_listening = [](bool) {};
    const int margin = compact ? 12 : 16;
    m_column->setContentsMargins(margin, margin, margin, margin);
    m_catcher->setFixedSize(1, 1);
    m_catcher->setHandlers([this](QKeyEvent* event) { handleCustomKey(event->key(), event->modifiers()); },
                           [this] { stopRecording(); });
    m_highlightTask->setSingleShot(true);
    m_highlightTask->setInterval(highlightMilliseconds);
    connect(m_highlightTask, &QTimer::timeout, this, [this] {
        m_highlightActive = false;
        rebuild();
    });
    rebuild();
}

SearchShortcutPicker::~SearchShortcutPicker() {
    // The picker disappears: the pending highlight goes with it, and a
    // recording in progress ends so the host puts its hot key back.
    m_highlightTask->stop();
    if (m_recordingCustom) {
        m_recordingCustom = false;
        m_listening(false);
    }
}

void SearchShortcutPicker::setCurrentCombo(std::optional<ShortcutCombo> combo) {
    m_currentCombo = std::move(combo);
    rebuild();
}

std::optional<int> SearchShortcutPicker::activePreset() const {
    if (!m_currentCombo) return std::nullopt;
    for (size_t index = 0; index < m_presets.size(); ++index)
        if (m_presets[index].combo && *m_presets[index].combo == *m_currentCombo) return int(index);
    return std::nullopt;
}

bool SearchShortcutPicker::isUsingCustom() const { return m_currentCombo && !activePreset(); }

QString SearchShortcutPicker::recordButtonText() const {
    if (m_recordingCustom) return localized(QStringLiteral("Press keys now… (Esc to cancel)"));
    if (isUsingCustom()) return localized(QStringLiteral("Custom"));
    return localized(QStringLiteral("Record Custom…"));
}

void SearchShortcutPicker::setProblem(std::optional<QString> problem) { m_problem = std::move(problem); }

void SearchShortcutPicker::clickPreset(int index) {
    if (index < 0 || index >= int(m_presets.size()) || !m_presets[index].combo) return;
    const ShortcutCombo combo = *m_presets[index].combo;
    m_recordingCustom = false;
    m_catcher->setActive(false);
    m_listening(false);
    const std::optional<QString> refusal = m_apply(combo);
    setProblem(refusal);
    if (!refusal) {
        // Adopted: it is the combination in force from now on, whether or
        // not the host passes it back.
        m_currentCombo = combo;
        flashActiveConfirmation(combo);
    }
    rebuild();
}

void SearchShortcutPicker::toggleRecording() {
    m_recordingCustom = !m_recordingCustom;
    if (!m_recordingCustom) setProblem(std::nullopt);
    m_catcher->setActive(m_recordingCustom);
    m_listening(m_recordingCustom);
    rebuild();
}

void SearchShortcutPicker::stopRecording() {
    if (!m_recordingCustom) return;
    m_recordingCustom = false;
    setProblem(std::nullopt);
    m_catcher->setActive(false);
    m_listening(false);
    rebuild();
}

void SearchShortcutPicker::handleCustomKey(int key, Qt::KeyboardModifiers modifiers) {
    // Only the modifiers a combination can hold count: no keypad or group switch.
    const Qt::KeyboardModifiers flags =
        modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if (key == Qt::Key_Escape && flags == Qt::NoModifier) {
        stopRecording();
        return;
    }
    const std::optional<ShortcutCombo> combo = m_parser.fromKey ? m_parser.fromKey(key, flags) : std::nullopt;
    if (!combo) {
        setProblem(localized(QStringLiteral("Use ⌘, ⌥ or ⌃ with a key (or F-keys)")));
        rebuild();
        return;
    }
    const std::optional<QString> refusal = m_apply(*combo);
    if (refusal) {
        setProblem(refusal);
        rebuild();
        return;
    }
    setProblem(std::nullopt);
    m_currentCombo = *combo;
    if (m_recordingCustom) {
        m_recordingCustom = false;
        m_catcher->setActive(false);
        m_listening(false);
    }
    flashActiveConfirmation(*combo);
    rebuild();
}

void SearchShortcutPicker::flashActiveConfirmation(const ShortcutCombo& combo) {
    m_highlightActive = true;
    const QString message = StringTable::formatted(QStringLiteral("Tallow Bar shortcut set to %@"), {combo.display});
    setAccessibleDescription(message);
    QAccessibleEvent event(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
    Q_EMIT announced(message);
    m_highlightTask->start();  // restarting cancels the pending one
}

void SearchShortcutPicker::paintEvent(QPaintEvent*) {
    using namespace ComponentPainter;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillAndStroke(painter, rounded(QRectF(rect()), 12), color(SystemColors::primary(), 0.02),
                  color(SystemColors::primary(), 0.08));
}

void SearchShortcutPicker::rebuild() {
    if (m_body) {
        m_column->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget;
    m_body->setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Header row with the active badge.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(ChromeGlyph::symbol(QStringLiteral("command.square.fill"), 16, SystemColors::accent()));
    header->addWidget(ChromeGlyph::text(localized(QStringLiteral("Tallow Bar Shortcut")),
                                        AppTypography::system(13, QFont::DemiBold), SystemColors::primary()));
    header->addStretch(1);
    if (m_currentCombo) {
        auto* badge = new StudioCardFrame(6.0);
        badge->setObjectName(QStringLiteral("activeBadge"));
        badge->setPadding(8, 4, 8, 3);
        badge->row()->setSpacing(5);
        badge->setLook(SystemColors::green().withAlpha(m_highlightActive ? 0.20 : 0.08),
                       SystemColors::green().withAlpha(m_highlightActive ? 0.45 : 0.0), 1);
        badge->row()->addWidget(ChromeGlyph::symbol(QStringLiteral("checkmark.circle.fill"), 11, SystemColors::green()));
        badge->row()->addWidget(ChromeGlyph::text(localized(QStringLiteral("Active:")), AppTypography::system(11),
                                                  SystemColors::secondary()));
        badge->row()->addWidget(new Keycaps(m_currentCombo->caps, 11));
        header->addWidget(badge);
    }
    column->addLayout(header);

    column->addWidget(ChromeGlyph::text(localized(QStringLiteral("Quick Select (6 Popular Shortcuts)")),
                                        AppTypography::system(11, QFont::DemiBold), SystemColors::secondary()));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    const std::optional<int> active = activePreset();
    for (int index = 0; index < int(m_presets.size()); ++index) {
        const QString id = m_presets[index].id;
        auto* tile = new PresetTile(
            m_presets[index], active == index, [this, index] { clickPreset(index); },
            [this, id](bool inside) {
                if (inside)
                    m_hoveredPresetId = id;
                else if (m_hoveredPresetId == id)
                    m_hoveredPresetId.reset();
            });
        grid->addWidget(tile, index / 3, index % 3);
    }
    for (int columnIndex = 0; columnIndex < 3; ++columnIndex) grid->setColumnStretch(columnIndex, 1);
    column->addLayout(grid);

    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background:%1").arg(ComponentPainter::color(SystemColors::separator()).name(QColor::HexArgb)));
    auto* dividerSpace = new QVBoxLayout;
    dividerSpace->setContentsMargins(0, 2, 0, 2);
    dividerSpace->addWidget(divider);
    column->addLayout(dividerSpace);

    // The custom section.
    auto* custom = new QVBoxLayout;
    custom->setSpacing(8);
    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(ChromeGlyph::text(localized(QStringLiteral("Create Custom Shortcut")),
                                       AppTypography::system(12, QFont::Medium), SystemColors::primary()));
    texts->addWidget(ChromeGlyph::text(localized(QStringLiteral("Press any keys on your keyboard (e.g. ⌘⌥F, ⌃⇧Space, F3)")),
                                       AppTypography::system(11), SystemColors::secondary()));
    row->addLayout(texts);
    row->addStretch(1);
    auto* record = new StudioCardFrame(7.0);
    record->setObjectName(QStringLiteral("recordButton"));
    record->setPadding(12, 7, 12, 7);
    record->row()->setSpacing(6);
    record->setClickable(true);
    record->setAccessibleName(recordButtonText());
    if (m_recordingCustom) {
        record->setLook(SystemColors::accent().withAlpha(0.12), SystemColors::accent(), 1.5);
        auto* dot = new StudioCardFrame(std::nullopt);
        dot->setFixedSize(8, 8);
        dot->setLook(SystemColors::red(), std::nullopt);
        record->row()->addWidget(dot, 0, Qt::AlignVCenter);
        record->row()->addWidget(ChromeGlyph::text(recordButtonText(), AppTypography::system(12, QFont::Medium),
                                                   SystemColors::primary()));
    } else {
        record->setLook(SystemColors::primary().withAlpha(0.04), SystemColors::primary().withAlpha(0.12), 0.5);
        if (isUsingCustom()) {
            record->row()->addWidget(new Keycaps(m_currentCombo->caps, 12));
            record->row()->addWidget(ChromeGlyph::text(recordButtonText(), AppTypography::system(11, QFont::Medium),
                                                       SystemColors::secondary()));
            record->row()->addWidget(ChromeGlyph::symbol(QStringLiteral("pencil"), 11, SystemColors::secondary()));
        } else {
            record->row()->addWidget(ChromeGlyph::symbol(QStringLiteral("record.circle"), 12, SystemColors::accent()));
            record->row()->addWidget(ChromeGlyph::text(recordButtonText(), AppTypography::system(12, QFont::Medium),
                                                       SystemColors::accent()));
        }
    }
    connect(record, &StudioCardFrame::clicked, this, [this] { toggleRecording(); });
    row->addWidget(record);
    custom->addLayout(row);
    if (m_problem) {
        auto* problem = new QHBoxLayout;
        problem->setSpacing(5);
        problem->setContentsMargins(0, 2, 0, 0);
        problem->addWidget(ChromeGlyph::symbol(QStringLiteral("exclamationmark.triangle.fill"), 11, SystemColors::red()));
        auto* text = ChromeGlyph::text(*m_problem, AppTypography::system(11), SystemColors::red());
        text->setObjectName(QStringLiteral("problem"));
        problem->addWidget(text);
        problem->addStretch(1);
        custom->addLayout(problem);
    }
    column->addLayout(custom);
    m_column->addWidget(m_body);
}
