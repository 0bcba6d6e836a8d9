// FolderRow and SubfolderRow: Qt widgets over FolderChoices.
#include "shell/FolderRow.h"

#include "shell/AppController.h"
#include "shell/ChooserText.h"
#include "folders/FolderChoices.h"
#include "appcore/LogText.h"

#include <QCheckBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Turns the model's state for one folder into widgets, once, in the constructors, and sends clicks
// back as toggles. Nothing here alters a widget after construction, so a row shows the model as it
// was when built and relies on being replaced to show a change. FolderRow takes its figures from
// the estimate and the selection mark and creates the SubfolderRow lines itself; both share the
// small helpers for names, labels and icons.
QString name(const QString& path) {
    return LogText::lastComponent(path);
}

// Sizes are design sizes scaled to points: 13 gives 13 * 0.75 + 1.5 = 11.25, and 11 gives 9.75.
// The plain text format shows a folder name containing markup literally. An opacity below 1
// replaces the alpha of the palette's text colour, so dimmed text still follows the theme.
QLabel* label(const QString& text, int pointSize, bool bold = false, double opacity = 1.0) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    QFont font = l->font();
    font.setPointSizeF(pointSize * 0.75 + 1.5);
    font.setBold(bold);
    l->setFont(font);
    if (opacity < 1.0) {
        QPalette p = l->palette();
        QColor c = p.color(QPalette::WindowText);
        c.setAlphaF(opacity);
        p.setColor(QPalette::WindowText, c);
        l->setPalette(p);
    }
    return l;
}

Qt::CheckState stateOf(FolderSelection::Mark mark) {
    switch (mark) {
    case FolderSelection::Mark::on: return Qt::Checked;
    case FolderSelection::Mark::mixed: return Qt::PartiallyChecked;
    case FolderSelection::Mark::off: return Qt::Unchecked;
    }
    return Qt::Unchecked;
}

QIcon folderIcon() {
    static QFileIconProvider provider;
    return provider.icon(QFileIconProvider::Folder);
}

} // namespace

// The table, not the map, sets the order, and a kind missing from the table is skipped, so the
// result can be empty even for a non-empty map. With pdf 1, image 3 and audio 0 the text is "3
// pictures · 1 PDF".
QString kindCountsText(const QMap<QString, qint64>& counts) {
    struct Kind {
        const char* key;
        const char* one;
        const char* many;
    };
    static const Kind kinds[] = {{"image", "picture", "pictures"}, {"pdf", "PDF", "PDFs"},       {"doc", "document", "documents"},
                                 {"audio", "sound", "sounds"},     {"video", "video", "videos"}, {"code", "code file", "code files"}};
    QStringList parts;
    for (const Kind& kind : kinds) {
        const qint64 count = counts.value(QLatin1String(kind.key));
        if (count > 0)
            parts << QStringLiteral("%1 %2").arg(QLocale().toString(count), QLatin1String(count == 1 ? kind.one : kind.many));
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

FolderRow::FolderRow(FolderChoices& choices, const QString& row, bool showAll, QWidget* parent)
    : QFrame(parent), m_choices(choices), m_row(row) {
    const auto found = choices.estimates().constFind(row);
    // Null until the folder has been estimated. It points at the found entry, not at a copy, so it
    // is used only during construction and no connection below captures it.
    const EstimateFigures* estimate = found != choices.estimates().constEnd() ? &found.value() : nullptr;
    const FolderSelection::Mark mark = choices.selection().mark(row);
    const bool canOpen = estimate && !estimate->subfolders.isEmpty();
    const bool open = canOpen && choices.expanded().contains(row);
    const bool off = mark == FolderSelection::Mark::off;
    // An unchecked row counts everything in its own estimate, showing what checking it would add;
    // a checked or mixed row counts just the part the model says is searched. It stays empty for
    // an unchecked folder without an estimate.
    std::optional<FolderChoices::Part> part;
    if (off && estimate) {
        part = FolderChoices::Part{};
        part->add(*estimate, 1);
    } else if (!off) {
        part = choices.searchedPart(row);
    }

    setObjectName(QStringLiteral("folderRow"));
    setStyleSheet(QStringLiteral("#folderRow { border-radius: 10px; background: rgba(128,128,128,%1); }").arg(off ? 0.08 : 0.16));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 8, 12, 8);
    column->setSpacing(0);
    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("folderRowHeader"));
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(10);
    auto* chevron = new QToolButton;
    chevron->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    chevron->setAutoRaise(true);
    chevron->setFixedSize(14, 30);
    chevron->setEnabled(canOpen);
    // Invisible but keeping its place, so the rows line up.
    QSizePolicy keep = chevron->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    chevron->setSizePolicy(keep);
    chevron->setVisible(canOpen);
    chevron->setToolTip(open ? tr("Hide its subfolders") : tr("Choose among its subfolders"));
    chevron->setAccessibleName((open ? tr("Hide the subfolders of ") : tr("Show the subfolders of ")) + name(row));
    connect(chevron, &QToolButton::clicked, this, [this] { m_choices.toggleExpanded(m_row); });
    header->addWidget(chevron);
    auto* check = new QCheckBox;
    check->setTristate(true);
    check->setCheckState(stateOf(mark));
    check->setAccessibleName(name(row));
    // Listens to clicked, not toggled, so setting the state above does not call the model. A click
    // also advances the box through its own three states, but the mark that counts is the one the
    // model gives at the next rebuild.
    connect(check, &QCheckBox::clicked, this, [this] { m_choices.toggle(m_row); });
    header->addWidget(check);
    auto* icon = new QLabel;
    icon->setPixmap(folderIcon().pixmap(30, 30));
    header->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(label(name(row), 13, true));
    QWidget* status = nullptr;
    // The order matters: a failed look comes first, then a folder that can't be read, and only
    // then the counts, so a problem is not hidden behind figures.
    if (estimate && estimate->failed) {
        status = label(tr("Couldn't look inside it; it can still be searched."), 11, false, 0.6);
    } else if (estimate && !estimate->readable) {
        auto* line = new QWidget;
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        auto* warning = label(tr("Linux isn't letting Tallow read it."), 11);
        warning->setStyleSheet(QStringLiteral("color: #e07b00;"));
        h->addWidget(warning);
        auto* grant = new QPushButton(tr("Grant Access"));
        connect(grant, &QPushButton::clicked, this, [this] {
            if (AppController* app = AppController::shared()) {
                // The answer may come after a rebuild has deleted this row, so the callback holds
                // the model and a copy of the path instead of the row. The model has to outlive
                // the request.
                FolderChoices* choices = &m_choices;
                const QString row = m_row;
                app->unlockFolder(row, window(), [choices, row](bool granted) {
                    if (granted) choices->estimateAgain(row);
                });
            }
        });
        h->addWidget(grant);
        h->addStretch();
        status = line;
    } else if (part && !part->files.isEmpty()) {
        status = label(kindCountsText(part->files), 11, false, 0.75);
    } else {
        // Reached when there are no counts to show. An estimate with files means the folder has
        // something, but not in the checked subfolders; one without files means nothing was found
        // at all. Before any estimate the path stands in.
        QString text;
        if (estimate)
            text = !estimate->files.isEmpty() ? tr("Nothing to search in the subfolders checked")
                   : choices.code()           ? tr("No code here")
                                              : tr("Nothing to search here yet");
        else
            text = LogText::abbreviated(row);
        auto* l = label(text, 11, false, 0.6);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        status = l;
    }
    texts->addWidget(status);
    header->addLayout(texts, 1);
    if (estimate) {
        auto* figures = new QVBoxLayout;
        figures->setSpacing(1);
        // A dash marks a folder with no files to read, as distinct from a folder with files of
        // which none are selected, which gets the text for 0 seconds.
        const QString duration = estimate->files.isEmpty() ? QStringLiteral("\u2014") : ChooserText::firstPass(part ? part->seconds : 0);
        auto* first = label(duration, 12, false, off ? 0.45 : 1.0);
        first->setAlignment(Qt::AlignRight);
        figures->addWidget(first);
        QString second;
        // For code the second line is the index size; otherwise it is the work left after the
        // first pass, shown from 30 seconds up, so 29 adds no line.
        if (choices.code() && part && part->bytes > 0) second = ChooserText::sizeText(part->bytes);
        else if (part && part->laterSeconds >= 30) second = tr("+ %1 later").arg(ChooserText::roughDuration(part->laterSeconds));
        if (!second.isEmpty()) {
            auto* l = label(second, 11, false, 0.45);
            l->setAlignment(Qt::AlignRight);
            figures->addWidget(l);
        }
        auto* box = new QWidget;
        box->setLayout(figures);
        box->setToolTip(choices.code() ? tr("How long reading this code takes, once, and about how much room its index needs. After that, only what changes is read again.")
                                       : tr("The first pass takes this long. Long PDFs and documents get their first pages in it, and the rest afterwards, once everything else is in."));
        header->addWidget(box);
    } else {
        auto* spinner = label(QStringLiteral("\u2026"), 12, false, 0.6);
        spinner->setToolTip(tr("Looking inside"));
        header->addWidget(spinner);
    }
    column->addWidget(m_header);
    if (open) {
        const QList<EstimateFigures>& subfolders = estimate->subfolders;
        // Up to 8 subfolders are listed in full. With 11, the first 8 appear and the button reads
        // "Show 3 more", unless showAll is set.
        const int shown = showAll || subfolders.size() <= 8 ? int(subfolders.size()) : 8;
        auto* list = new QVBoxLayout;
        list->setContentsMargins(0, 4, 0, 4);
        list->setSpacing(0);
        for (int i = 0; i < shown; ++i) list->addWidget(new SubfolderRow(choices, subfolders[i]));
        if (shown < subfolders.size()) {
            auto* more = new QPushButton(tr("Show %1 more").arg(subfolders.size() - shown));
            more->setFlat(true);
            more->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 56px; color: palette(link); }"));
            // The row does not extend itself: the list has to remember the request, or the next
            // rebuild would fold the subfolders again.
            connect(more, &QPushButton::clicked, this, [this] { Q_EMIT showAllRequested(m_row); });
            list->addWidget(more);
        }
        column->addLayout(list);
    }
}

// A subfolder is either searched or not, with no mixed state. Its figures are those of the whole
// subfolder in both cases; being unchecked only dims them. The left margin of 56 matches the
// padding of the "Show more" button, so they line up.
SubfolderRow::SubfolderRow(FolderChoices& choices, const EstimateFigures& subfolder, QWidget* parent)
    : QFrame(parent), m_choices(choices), m_folder(subfolder.folder) {
    const bool searched = choices.selection().isSearched(subfolder.folder);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(56, 4, 12, 4);
    row->setSpacing(8);
    auto* check = new QCheckBox;
    check->setChecked(searched);
    check->setAccessibleName(name(subfolder.folder));
    connect(check, &QCheckBox::clicked, this, [this] { m_choices.toggleSubfolder(m_folder); });
    row->addWidget(check);
    auto* icon = new QLabel;
    icon->setPixmap(folderIcon().pixmap(18, 18));
    row->addWidget(icon);
    row->addWidget(label(name(subfolder.folder), 12));
    row->addWidget(label(kindCountsText(subfolder.files), 11, false, searched ? 0.75 : 0.45));
    row->addStretch();
    QString figures = ChooserText::firstPass(subfolder.seconds);
    // Code always gets its size here, even when it is zero, unlike the folder's own line above.
    if (choices.code()) figures += QStringLiteral(" \u00B7 ") + ChooserText::sizeText(subfolder.bytes);
    else if (subfolder.laterSeconds >= 30) figures += QStringLiteral(" + ") + tr("%1 later").arg(ChooserText::roughDuration(subfolder.laterSeconds));
    row->addWidget(label(figures, 11, false, searched ? 0.7 : 0.45));
}

void FolderRow::mousePressEvent(QMouseEvent* event) {
    // The base class ignores a press, so one on a subfolder line travels up to this row too.
    // Testing against the header's area keeps it from toggling the parent folder. A press on the
    // check box is taken by the box and never gets here, so the row is not toggled twice.
    m_pressedOnHeader = event->button() == Qt::LeftButton && m_header->geometry().contains(event->position().toPoint());
    QFrame::mousePressEvent(event);
}

void FolderRow::mouseReleaseEvent(QMouseEvent* event) {
    // Press and release must both fall on the header, so sliding off before letting go cancels the
    // click.
    const bool click = m_pressedOnHeader && event->button() == Qt::LeftButton
                       && m_header->geometry().contains(event->position().toPoint());
    m_pressedOnHeader = false;
    if (click) m_choices.toggle(m_row);
    else QFrame::mouseReleaseEvent(event);
}

// A press that began elsewhere (a drag into the line) is no click.
void SubfolderRow::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    QFrame::mousePressEvent(event);
}

void SubfolderRow::mouseReleaseEvent(QMouseEvent* event) {
    // rect() is in this line's own coordinates, so the whole line counts as the target. The base
    // class is not called on release, which leaves the event accepted and stops it from passing on
    // to the enclosing FolderRow.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click) m_choices.toggleSubfolder(m_folder);
}
