// StudioFilterPopover: see StudioFilterPopover.h.
#include "studio/window/StudioFilterPopover.h"

#include "components/TextContrast.h"
#include "components/PopoverPlacement.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/ChromeGlyph.h"
#include "appcore/AppLog.h"
#include "appcore/AppModel.h"
#include "appcore/DebugLogSwitches.h"
#include "searchstate/SearchModel.h"
#include "studio/results/ColorSwatchStrip.h"
#include "studio/window/StudioHeaderRules.h"
#include "studio/window/StudioWindowContext.h"
#include "studio/window/StudioWindowState.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The popover's words in the accent colour (active row labels, Reset, Save),
// darkened or lightened as far as small text on its card needs to read.
QColor accentInk()
{
    return TextContrast::readable(ComponentPainter::color(SystemColors::accent()),
                                  ComponentPainter::color(Tokens::finderCardBackground()));
}

QIcon entryIcon(const QString& name)
{
    if (name.isEmpty()) return {};
    return QIcon(SymbolIcons::pixmap(name, 14, ComponentPainter::color(SystemColors::primary()), 2.0));
}

// A hairline across the panel.
QWidget* divider()
{
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setObjectName(QStringLiteral("popoverDivider"));
    line->setAttribute(Qt::WA_StyledBackground);
    return line;
}

QComboBox* picker(const QString& accessibleTitle)
{
    auto* box = new QComboBox;
    box->setAccessibleName(accessibleTitle);
    box->setFont(AppTypography::system(11.5));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// Fills `box` with `entries`, each entry's value as the item data.
template <typename Entry, typename ToData>
void fill(QComboBox* box, const std::vector<Entry>& entries, ToData toData)
{
    box->clear();
    for (const Entry& entry : entries) {
        if (entry.divider)
            box->insertSeparator(box->count());
        else
            box->addItem(entryIcon(entry.symbol), entry.title, toData(entry.value));
    }
}

void selectData(QComboBox* box, const QVariant& data)
{
    for (int index = 0; index < box->count(); ++index)
        if (!box->itemText(index).isEmpty() && box->itemData(index) == data) {
            box->setCurrentIndex(index);
            return;
        }
    box->setCurrentIndex(-1);
}

QVariant kindData(const std::optional<ResultGroupKind>& kind) { return kind ? int(*kind) : -1; }

void styleTextButton(QPushButton* button)
{
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(AppTypography::system(11, QFont::Medium));
}

} // namespace

StudioFilterPopover::StudioFilterPopover(StudioWindowContext& context, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), m_context(context)
{
    setObjectName(QStringLiteral("studioFilterPopover"));
    // A click outside closes the panel and goes no further, so a click on the
    // filter button closes it instead of opening it again.
    setAttribute(Qt::WA_NoMouseReplay);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(panelWidth);
    build();
    connect(&context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        using Field = SearchModel::Field;
        switch (field) {
        case Field::navSection:
        case Field::query:
        case Field::filter:
        case Field::activeFolder:
        case Field::folderScopeCleared:
        case Field::activeDate:
        case Field::activeSize:
        case Field::activeKind:
        case Field::activeSource:
        case Field::activeColor:
            refresh();
            break;
        default:
            break;  // results, rows and the rest leave the panel as it is
        }
    });
    connect(&context.model, &AppModel::settingsChanged, this, [this] { refresh(); });
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { refresh(); });
    refresh();
}

void StudioFilterPopover::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(5);
    header->addWidget(ChromeGlyph::symbol(QStringLiteral("line.3.horizontal.decrease"), 12.5, SystemColors::primary()));
    header->addWidget(ChromeGlyph::text(say("Search Filters"), AppTypography::system(12.5, QFont::DemiBold),
                                        SystemColors::primary()));
    header->addStretch(1);
    m_reset = new QPushButton(say("Reset"));
    m_reset->setObjectName(QStringLiteral("filterReset"));
    styleTextButton(m_reset);
    connect(m_reset, &QPushButton::clicked, this, [this] { m_context.search.resetFilters(); });
    header->addWidget(m_reset);
    column->addLayout(header);
    column->addWidget(divider());

    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(10);
    m_grid->setColumnStretch(1, 1);
    m_location = picker(say("Location"));
    m_fileType = picker(say("File Type"));
    m_date = picker(say("Date Modified"));
    m_size = picker(say("File Size"));
    m_source = picker(say("Download Source"));
    addRow(QStringLiteral("Location"), m_location);
    addRow(QStringLiteral("File Type"), m_fileType);
    addRow(QStringLiteral("Date"), m_date);
    addRow(QStringLiteral("Size"), m_size);
    addRow(QStringLiteral("Source"), m_source);

    m_colourRow = new QWidget;
    auto* colours = new QHBoxLayout(m_colourRow);
    colours->setContentsMargins(0, 0, 0, 0);
    colours->setSpacing(6);
    m_colours = new ColorSwatchStrip(11, 4);
    colours->addWidget(m_colours);
    m_clearColour = new QToolButton;
    m_clearColour->setObjectName(QStringLiteral("clearColour"));
    m_clearColour->setAutoRaise(true);
    m_clearColour->setFocusPolicy(Qt::NoFocus);
    m_clearColour->setToolTip(say("Clear color filter"));
    m_clearColour->setAccessibleName(say("Clear color filter"));
    m_clearColour->setIconSize({11, 11});
    m_clearColour->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;padding:0}"));
    colours->addWidget(m_clearColour);
    colours->addStretch(1);
    addRow(QStringLiteral("Color"), m_colourRow);
    column->addLayout(m_grid);
    column->addWidget(divider());

    auto* footer = new QHBoxLayout;
    m_footer = new QLabel;
    m_footer->setObjectName(QStringLiteral("filterFooter"));
    m_footer->setFont(AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true));
    footer->addWidget(m_footer);
    footer->addStretch(1);
    m_save = new QPushButton(say("Save as Smart Collection…"));
    m_save->setObjectName(QStringLiteral("filterSave"));
    styleTextButton(m_save);
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!m_context.search.isShowingSaveSmartBinSheet()) m_context.search.setIsShowingSaveSmartBinSheet(true);
    });
    footer->addWidget(m_save);
    column->addLayout(footer);

    SearchModel& search = m_context.search;
    // Each picker writes the model only when the user picks a value other
    // than the one in force: picking the shown entry again would re-run the
    // search for nothing. The first entries ("All Indexed Folders", "Any
    // Source") stand for none, never for an empty text.
    connect(m_location, &QComboBox::activated, this, [this, &search](int index) {
        if (m_filling) return;
        const QString path = m_location->itemData(index).toString();
        const std::optional<QString> chosen = path.isEmpty() ? std::nullopt : std::optional<QString>(path);
        if (chosen != search.effectiveSearchFolder()) search.setSelectedFolderFilter(chosen);
    });
    connect(m_fileType, &QComboBox::activated, this, [this, &search](int index) {
        if (m_filling) return;
        const int kind = m_fileType->itemData(index).toInt();
        const auto chosen = kind < 0 ? std::nullopt : std::optional<ResultGroupKind>(ResultGroupKind(kind));
        if (chosen != search.activeKind()) search.setActiveKind(chosen);
    });
    connect(m_date, &QComboBox::activated, this, [this, &search](int index) {
        const auto chosen = SearchDateFilter(m_date->itemData(index).toInt());
        if (!m_filling && chosen != search.activeDate()) search.setActiveDate(chosen);
    });
    connect(m_size, &QComboBox::activated, this, [this, &search](int index) {
        const auto chosen = SearchSizeFilter(m_size->itemData(index).toInt());
        if (!m_filling && chosen != search.activeSize()) search.setActiveSize(chosen);
    });
    connect(m_source, &QComboBox::activated, this, [this, &search](int index) {
        if (m_filling) return;
        const QString value = m_source->itemData(index).toString();
        const std::optional<QString> chosen = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        if (chosen != search.activeSource()) search.setActiveSource(chosen);
    });
    connect(m_colours, &ColorSwatchStrip::colourChosen, this,
            [&search](DominantColorName colour) { search.applyColorFilter(colour); });
    connect(m_clearColour, &QToolButton::clicked, this, [&search] { search.applyColorFilter(std::nullopt); });
}

QLabel* StudioFilterPopover::addRow(const QString& label, QWidget* control)
{
    auto* title = new QLabel(StringTable::localized(label));
    title->setObjectName(label);
    title->setFixedWidth(62);
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int row = m_grid->rowCount();
    m_grid->addWidget(title, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_grid->addWidget(control, row, 1, Qt::AlignVCenter);
    control->setSizePolicy(QSizePolicy::Expanding, control->sizePolicy().verticalPolicy());
    m_labels.append(title);
    return title;
}

QLabel* StudioFilterPopover::rowLabel(const QString& label) const
{
    for (QLabel* title : m_labels)
        if (title->objectName() == label) return title;
    return nullptr;
}

bool StudioFilterPopover::showsColourRow() const
{
    return !m_colourRow->isHidden();
}

void StudioFilterPopover::styleRowLabel(QLabel* label, bool active)
{
    label->setFont(AppTypography::system(11.5, active ? QFont::DemiBold : QFont::Medium));
    label->setProperty("active", active);
    const QColor ink = active ? accentInk() : ComponentPainter::color(SystemColors::secondary());
    label->setStyleSheet(QStringLiteral("color:%1").arg(ink.name(QColor::HexArgb)));
}

void StudioFilterPopover::fillPickers()
{
    const SearchModel& search = m_context.search;
    const AppSettings& settings = m_context.model.settings();
    const auto effective = search.effectiveSearchFolder();
    fill(m_location, StudioHeaderRules::locationEntries(effective, settings.roots),
         [](const QString& value) { return QVariant(value); });
    // Two chosen folders may share a name; the full path tells them apart.
    for (int index = 0; index < m_location->count(); ++index)
        if (const QString path = m_location->itemData(index).toString(); !path.isEmpty())
            m_location->setItemData(index, path, Qt::ToolTipRole);
    selectData(m_location, effective.value_or(QString()));

    fill(m_fileType, StudioHeaderRules::fileTypeEntries(search.navSection(), !settings.codeRoots.isEmpty()),
         [](const std::optional<ResultGroupKind>& value) { return kindData(value); });
    selectData(m_fileType, kindData(search.activeKind()));

    m_date->clear();
    for (const SearchDateFilter value : SearchDateFilters::all)
        m_date->addItem(StringTable::localized(SearchDateFilters::rawValue(value)), int(value));
    selectData(m_date, int(search.activeDate()));
    m_size->clear();
    for (const SearchSizeFilter value : SearchSizeFilters::all)
        m_size->addItem(StringTable::localized(SearchSizeFilters::rawValue(value)), int(value));
    selectData(m_size, int(search.activeSize()));

    fill(m_source, StudioHeaderRules::sourceEntries(), [](const QString& value) { return QVariant(value); });
    selectData(m_source, search.activeSource().value_or(QString()));
}

void StudioFilterPopover::refresh()
{
    const SearchModel& search = m_context.search;
    const int count = search.activeFilterCount();
    const StudioNavSection section = search.navSection();

    // Refilling the pickers is the model talking, not the user: no picker
    // signal may reach a model setter from here.
    {
        const QSignalBlocker blockLocation(m_location), blockType(m_fileType), blockDate(m_date), blockSize(m_size),
            blockSource(m_source);
        m_filling = true;
        fillPickers();
        m_filling = false;
    }

    styleRowLabel(rowLabel(QStringLiteral("Location")), search.effectiveSearchFolder().has_value());
    styleRowLabel(rowLabel(QStringLiteral("File Type")),
                  StudioHeaderRules::isFileTypeFilterActive(section, search.activeKind()));
    styleRowLabel(rowLabel(QStringLiteral("Date")), search.activeDate() != SearchDateFilter::anytime);
    styleRowLabel(rowLabel(QStringLiteral("Size")), search.activeSize() != SearchSizeFilter::any);
    styleRowLabel(rowLabel(QStringLiteral("Source")), search.activeSource().has_value());
    styleRowLabel(rowLabel(QStringLiteral("Color")), search.activeColor().has_value());

    const bool colourRow = StudioHeaderRules::shouldShowColorFilter(section, search.activeKind());
    m_colourRow->setHidden(!colourRow);
    rowLabel(QStringLiteral("Color"))->setHidden(!colourRow);
    m_colours->setSelected(search.activeColor());
    m_clearColour->setHidden(!search.activeColor());
    m_clearColour->setIcon(QIcon(SymbolIcons::pixmap(QStringLiteral("xmark.circle.fill"), 11,
                                                     ComponentPainter::color(SystemColors::secondary()), 2.0)));

    const QString accent = accentInk().name(QColor::HexArgb);
    const QString buttonSheet =
        QStringLiteral("QPushButton{color:%1;border:none;background:transparent;padding:0}").arg(accent);
    m_reset->setStyleSheet(buttonSheet);
    m_save->setStyleSheet(buttonSheet);
    m_reset->setVisible(count > 0);
    m_save->setVisible(StudioHeaderRules::showsSaveButton(count, search.query()));
    m_footer->setText(StudioHeaderRules::footerStatusText(count, section));
    m_footer->setStyleSheet(QStringLiteral("color:%1").arg(
        ComponentPainter::color(SystemColors::secondary()).name(QColor::HexArgb)));
    const QString line = ComponentPainter::color(SystemColors::separator()).name(QColor::HexArgb);
    for (QWidget* rule : findChildren<QWidget*>(QStringLiteral("popoverDivider")))
        rule->setStyleSheet(QStringLiteral("background:%1").arg(line));
    adjustSize();
    logState();
}

void StudioFilterPopover::popup(const QRect& anchor)
{
    adjustSize();
    PopoverPlacement::place(this, anchor, PopoverPlacement::Align::centre, 6);
    show();
}

void StudioFilterPopover::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    logState();
}

void StudioFilterPopover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    if (DebugLogSwitches::studioRows()) AppLog::shared().write(QStringLiteral("debug: studio filter popover: closed"));
    m_context.state.setShowingFilterPopover(false);
}

void StudioFilterPopover::logState()
{
    // For the end-to-end checks that click the pickers: where the date
    // picker is on screen and what the footer says, written on change.
    if (!DebugLogSwitches::studioRows() || !isVisible()) return;
    const QPoint date = m_date->mapToGlobal(m_date->rect().center());
    const QString line = QStringLiteral("debug: studio filter popover: shown; Date@%1,%2; footer: %3")
                             .arg(date.x())
                             .arg(date.y())
                             .arg(m_footer->text());
    if (line == m_loggedState) return;
    m_loggedState = line;
    AppLog::shared().write(line);
}

void StudioFilterPopover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    ComponentPainter::fillAndStroke(painter, ComponentPainter::rounded(shape, 10),
                                    ComponentPainter::color(Tokens::finderCardBackground()),
                                    ComponentPainter::color(SystemColors::primary(), 0.12), 0.5);
}
