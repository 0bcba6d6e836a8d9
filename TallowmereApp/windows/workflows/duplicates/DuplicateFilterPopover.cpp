// The duplicate cleaner's sort and filter popover.
#include "workflows/duplicates/DuplicateFilterPopover.h"

#include "components/PopoverPlacement.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/ElidedLabel.h"
#include "workflows/duplicates/DuplicateCleanerModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using StringTable::localized;

// Builds a popup whose controls write straight into the model and are filled again from it. An
// edit runs from the control's signal to a model setter; the model's changed signal then leads to
// sync(), which copies the model's values back into the controls. Each control is guarded in its
// own way against sending such a refresh back as a new edit. popUp() syncs once more before the
// popover is placed and shown.
DuplicateFilterPopover::DuplicateFilterPopover(DuplicateCleanerModel& model, QWidget* parent)
    : QWidget(parent, Qt::Popup), m_model(model) {
    // Leaves the corners outside the rounded card drawn by paintEvent() see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(260);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(new ElidedLabel(localized(QStringLiteral("Sort & Filter")), AppTypography::system(13, QFont::DemiBold),
                                      SystemColors::primary(), 1.0, Qt::ElideNone));
    header->addStretch(1);
    m_reset = new QPushButton(localized(QStringLiteral("Reset")));
    m_reset->setFlat(true);
    m_reset->setFont(AppTypography::system(11, QFont::Medium));
    connect(m_reset, &QPushButton::clicked, this, [this] { m_model.resetFilters(); });
    header->addWidget(m_reset);
    column->addLayout(header);
    m_search = new QLineEdit;
    m_search->setPlaceholderText(localized(QStringLiteral("Filter by filename or folder…")));
    m_search->setClearButtonEnabled(true);
    m_search->setFont(AppTypography::system(12));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { m_model.setSearchQuery(text); });
    column->addWidget(m_search);
    column->addWidget(new ElidedLabel(localized(QStringLiteral("Type")), AppTypography::system(11, QFont::Medium),
                                      SystemColors::secondary(), 1.0, Qt::ElideNone));
    m_type = new QComboBox;
    // The handler below casts the chosen row to the enum and sync() casts the enum back to a row,
    // so the order here must match the enumerators' values, counted from 0.
    for (DuplicateMediaFilter filter : {DuplicateMediaFilter::all, DuplicateMediaFilter::images, DuplicateMediaFilter::videos,
                                        DuplicateMediaFilter::pdfs, DuplicateMediaFilter::other})
        m_type->addItem(DuplicateCleanerModel::title(filter));
    // activated comes from a choice by the user, not from setCurrentIndex(), so sync() can move
    // the picker without calling the model.
    connect(m_type, &QComboBox::activated, this, [this](int index) { m_model.setMediaFilter(DuplicateMediaFilter(index)); });
    column->addWidget(m_type);
    column->addWidget(new ElidedLabel(localized(QStringLiteral("Sort By")), AppTypography::system(11, QFont::Medium),
                                      SystemColors::secondary(), 1.0, Qt::ElideNone));
    m_sort = new QComboBox;
    // The same rule as for the types: row n must be the enumerator with the value n.
    for (DuplicateSortOrder order : {DuplicateSortOrder::largestSavings, DuplicateSortOrder::mostCopies,
                                     DuplicateSortOrder::name, DuplicateSortOrder::newest})
        m_sort->addItem(DuplicateCleanerModel::title(order));
    connect(m_sort, &QComboBox::activated, this, [this](int index) { m_model.setSortOrder(DuplicateSortOrder(index)); });
    column->addWidget(m_sort);
    m_tiny = new QCheckBox(localized(QStringLiteral("Show Tiny Files (< 10 KB)")));
    m_tiny->setFont(AppTypography::system(12));
    connect(m_tiny, &QCheckBox::toggled, this, [this](bool on) { m_model.setShowSmallFiles(on); });
    column->addWidget(m_tiny);
    connect(&m_model, &DuplicateCleanerModel::changed, this, &DuplicateFilterPopover::sync);
    sync();
}

void DuplicateFilterPopover::sync() {
    // setText() puts the cursor at the end, so writing back an equal text would disturb someone
    // typing in the middle of the query.
    if (m_search->text() != m_model.searchQuery()) m_search->setText(m_model.searchQuery());
    m_type->setCurrentIndex(int(m_model.mediaFilter()));
    m_sort->setCurrentIndex(int(m_model.sortOrder()));
    // setChecked() emits toggled on a change, which would send the value back into the model
    // during the refresh.
    const QSignalBlocker blocker(m_tiny);
    m_tiny->setChecked(m_model.showSmallFiles());
    // With a count of 0 the box still stays while tiny files are shown, so that they can be
    // switched off again here.
    m_tiny->setVisible(m_model.derived().smallFilesCount > 0 || m_model.showSmallFiles());
    m_reset->setVisible(m_model.hasActiveFilters());
    // The box and the Reset button may have come or gone; the width is fixed, so only the height
    // follows.
    adjustSize();
}

void DuplicateFilterPopover::popUp(QWidget* anchor) {
    sync();
    // Settled before the placing, so that place() meets the popover at its final height.
    adjustSize();
    PopoverPlacement::place(this, QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()), PopoverPlacement::Align::trailing, 6);
    show();
    m_search->setFocus(Qt::PopupFocusReason);
}

void DuplicateFilterPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of half a pixel keeps an outline centred on the path from being cut at the
    // widget's edge.
    ComponentPainter::fillAndStroke(painter, ComponentPainter::rounded(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10),
                                    ComponentPainter::color(Tokens::finderCardBackground()),
                                    ComponentPainter::color(SystemColors::primary(), 0.12));
}
