// FolderDiagnosticsHubView: Qt widgets; the folder list is rebuilt on change.
#include "recovery/FolderDiagnosticsHubView.h"
#include "components/StringTable.h"

#include "appcore/AppLink.h"
#include "appcore/FolderRecoveryLink.h"

#include "appcore/AppModel.h"
#include "appcore/FolderHealth.h"
#include "appcore/LogText.h"
#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/ElidedLabel.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lays out the recovery panel once, then refills only its card of rows as folders change. The
// constructor builds the fixed parts, connects three change signals to rebuild(), asks m_health to
// check the roots and draws a first list at once. rebuild() empties m_list, takes the problems
// from diagnostics() and has row() make one widget for each. The buttons alter nothing here
// themselves: they call m_app or the shared AppLink, and the rows follow when a signal arrives.
// The free functions at the top supply the labels, icons and colours.
QLabel* text(const QString& value, double points, bool bold = false, bool secondary = false) {
    auto* label = new QLabel(value);
    // Folder names and translations appear literally, even if they contain something that looks
    // like markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // Design sizes are converted to smaller Qt point sizes: 11 gives 9.75 and 22 gives 18. row()
    // repeats the formula for the fonts it hands to ElidedLabel, so change them together.
    font.setPointSizeF(points * 0.75 + 1.5);
    font.setBold(bold);
    label->setFont(font);
    if (secondary) label->setStyleSheet(QStringLiteral("color: palette(placeholder-text);"));
    return label;
}

QStyle::StandardPixmap symbol(FolderAccessIssue issue) {
    switch (issue) {
    case FolderAccessIssue::permissionDenied: return QStyle::SP_MessageBoxWarning;
    case FolderAccessIssue::volumeUnmounted: return QStyle::SP_DriveHDIcon;
    case FolderAccessIssue::pathMissing: return QStyle::SP_MessageBoxQuestion;
    }
    // Reached only by a value outside the cases above. With no default in the switch, a compiler
    // can warn when a new issue is added without a symbol.
    return QStyle::SP_DirIcon;
}

QLabel* picture(QStyle* style, QStyle::StandardPixmap which, int size) {
    auto* label = new QLabel;
    const QIcon icon = style->standardIcon(which);
    // Themes ship these symbols small; scale up rather than show a speck.
    QPixmap pixmap = icon.pixmap(icon.actualSize(QSize(size, size)));
    // Only the width is compared. A 32 x 32 pixmap for size 42 becomes 42 x 42, while one that is
    // already wide enough is left alone.
    if (pixmap.width() < size) pixmap = pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The badge's ink, 4.5:1 on its grey pill in either theme.
QString tint(FolderAccessIssue issue) {
    // The result is text for a style sheet, either a palette role or a "#rrggbb" name.
    if (issue != FolderAccessIssue::permissionDenied) return QStringLiteral("palette(placeholder-text)");
    // The dark theme's colour comes first and the light one's second. The choice is made when the
    // row is built, so an existing badge keeps its orange until the next rebuild.
    const TokenColor orange{QColor(0xff, 0xb3, 0x40), QColor(0x9a, 0x52, 0x00)};
    return orange.current().name();
}

} // namespace

// A null health selects the shared instance. The model, the link and the health object are
// borrowed, so they must stay alive as long as this widget can rebuild or receive clicks.
FolderDiagnosticsHubView::FolderDiagnosticsHubView(const AppModel& model, FolderRecoveryLink& app, bool compact,
                                                   FolderHealth* health, QWidget* parent)
    : QWidget(parent), m_model(model), m_app(app), m_compact(compact), m_health(health ? health : &FolderHealth::shared()) {
    setObjectName(QStringLiteral("recoveryHub"));
    auto* outer = new QVBoxLayout(this);
    const int inset = compact ? 16 : 24;
    outer->setContentsMargins(inset, inset, inset, inset);
    outer->setSpacing(compact ? 12 : 20);
    // This stretch and the one at the end of the constructor share the spare height, which keeps
    // the content vertically centred.
    outer->addStretch();
    auto* header = new QVBoxLayout;
    header->setSpacing(6);
    header->addWidget(picture(style(), QStyle::SP_DirLinkIcon, compact ? 28 : 42));
    auto* title = text(tr("Let\u2019s reconnect your folders"), compact ? 16 : 22, true);
    title->setAlignment(Qt::AlignCenter);
    header->addWidget(title);
    auto* subtitle = text(compact ? tr("Tallow can't access these folders. Unlock them or pick new ones.")
                                  : tr("Tallow cannot access the folders configured for search. Fix permissions or choose a "
                                       "folder to start searching."),
                          compact ? 12 : 13, false, true);
    subtitle->setWordWrap(true);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setFixedWidth(compact ? 380 : 500);
    auto* subtitleRow = new QHBoxLayout;
    subtitleRow->addStretch();
    subtitleRow->addWidget(subtitle);
    subtitleRow->addStretch();
    header->addLayout(subtitleRow);
    outer->addLayout(header);

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("hubCard"));
    // The id selector limits the fill and border to the card. A bare rule would also reach the row
    // widgets inside it.
    card->setStyleSheet(QStringLiteral("#hubCard { background: palette(base); border: 1px solid rgba(128,128,128,0.25); border-radius: 12px; }"));
    card->setMaximumWidth(compact ? 420 : 540);
    card->setMinimumWidth(compact ? 360 : 480);
    // rebuild() owns the contents of this layout and removes everything in it, so nothing
    // permanent may be added here.
    m_list = new QVBoxLayout(card);
    const int cardInset = compact ? 10 : 14;
    m_list->setContentsMargins(cardInset, cardInset, cardInset, cardInset);
    m_list->setSpacing(8);
    auto* cardRow = new QHBoxLayout;
    cardRow->addStretch();
    cardRow->addWidget(card);
    cardRow->addStretch();
    outer->addLayout(cardRow);

    auto* quick = new QVBoxLayout;
    quick->setSpacing(10);
    quick->setContentsMargins(0, 4, 0, 0);
    auto* quickTitle = text(tr("Quick Recovery"), 11, true, true);
    quickTitle->setAlignment(Qt::AlignCenter);
    quick->addWidget(quickTitle);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    // QPushButton reads a single "&" as a shortcut marker, and this caption contains one that must
    // be shown.
    auto* quickstart = new QPushButton(StringTable::asMenuText(tr("Add Desktop & Downloads")));
    quickstart->setDefault(true);
    quickstart->setToolTip(tr("Instantly index your Desktop and Downloads folders."));
    connect(quickstart, &QPushButton::clicked, this, [this] { m_app.addQuickstartFolders(); });
    buttons->addWidget(quickstart);
    auto* choose = new QPushButton(tr("Choose Folder\u2026"));
    // window() is evaluated at the click, so the call receives the top-level window the hub is in
    // at that moment.
    connect(choose, &QPushButton::clicked, this, [this] { m_app.chooseAndAddFolder(window()); });
    buttons->addWidget(choose);
    auto* clean = new QPushButton(tr("Clean Missing Folders"));
    clean->setFlat(true);
    clean->setToolTip(tr("Remove disconnected or missing folders from your search list."));
    connect(clean, &QPushButton::clicked, this, [this] { m_app.removeAllUnavailableFolders(); });
    buttons->addWidget(clean);
    // Kept so that rebuild() can hide the button when there is nothing for it to clean.
    m_clean = clean;
    buttons->addStretch();
    quick->addLayout(buttons);
    outer->addLayout(quick);
    outer->addStretch();

    connect(&model, &AppModel::settingsChanged, this, &FolderDiagnosticsHubView::rebuild);
    connect(&model, &AppModel::statusChanged, this, &FolderDiagnosticsHubView::rebuild);
    // Connected before refresh() below, so a change reported during that call is not missed.
    connect(m_health, &FolderHealth::changed, this, &FolderDiagnosticsHubView::rebuild);
    m_health->refresh(model.settings().roots);
    // Shows what is known already, without waiting for the checks to report.
    rebuild();
}

// Combines two sources: the model's list of unavailable roots and the health answers, which may
// not exist yet. Walking the settings' roots keeps the user's order.
QList<FolderDiagnostic> FolderDiagnosticsHubView::diagnostics() const {
    const QStringList unavailable = m_model.unavailableRoots();
    const QSet<QString> listed(unavailable.begin(), unavailable.end());
    QList<FolderDiagnostic> result;
    for (const QString& root : m_model.settings().roots) {
        const auto answer = m_health->answer(root);
        // A root is skipped if the model does not list it and its check is either pending or found
        // a directory. An unlisted root whose answer is not a directory still gets a row, and so
        // does a listed root with no answer.
        if (!listed.contains(root) && (!answer || answer->isDirectory)) continue;
        // Without a specific problem the row falls back to permissionDenied. A listed root whose
        // check is pending therefore offers Grant Access first, and may change to Locate after a
        // later rebuild.
        if (answer && answer->problem) result << *answer->problem;
        else result << FolderDiagnostic{root, FolderAccessIssue::permissionDenied};
    }
    return result;
}

QWidget* FolderDiagnosticsHubView::row(const FolderDiagnostic& item) {
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(10);
    auto* icon = picture(style(), symbol(item.issue), 16);
    icon->setFixedWidth(20);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QString name = QFileInfo(item.path).fileName();
    // QFileInfo gives an empty file name for "/" and for a path ending in a slash, so the whole
    // path serves as the name.
    if (name.isEmpty()) name = item.path;
    // The name and the path give way with "…" in the middle (the whole in
    // their tooltips); the badge never does, so it has a line of its own
    // under the name: beside it, with the buttons, a card of the hub's
    // width cut an ordinary name to a few letters.
    QFont nameFont = font();
    nameFont.setPointSizeF(13 * 0.75 + 1.5);
    nameFont.setBold(true);
    auto* title = new ElidedLabel(name, nameFont, SystemColors::primary(), 1.0, Qt::ElideMiddle);
    title->setToolTip(item.path);
    texts->addWidget(title);
    auto* badge = text(badgeText(item.issue), 11, true);
    badge->setStyleSheet(QStringLiteral("color: %1; background: rgba(128,128,128,0.15); border-radius: 8px; padding: 2px 6px;")
                             .arg(tint(item.issue)));
    // Keeps the pill at the size of its text instead of letting the layout stretch it.
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    texts->addWidget(badge, 0, Qt::AlignLeft);
    QFont pathFont = font();
    pathFont.setPointSizeF(11 * 0.75 + 1.5);
    // The secondary labels' colour of the palette, 4.5:1 on the card.
    const TokenColor secondary{ApplicationAppearance::palette(Appearance::dark).color(QPalette::PlaceholderText),
                               ApplicationAppearance::palette(Appearance::light).color(QPalette::PlaceholderText)};
    auto* path = new ElidedLabel(LogText::abbreviated(item.path), pathFont, secondary, 1.0, Qt::ElideMiddle);
    // The compact form can allow more width, although its card is narrower, because its buttons
    // sit below the texts and not beside them.
    path->setMaximumWidth(m_compact ? 320 : 260);
    path->setToolTip(item.path);
    texts->addWidget(path);

    // The click handlers capture this copy. The item belongs to a list local to rebuild() and is
    // gone by the time a button is pressed.
    const QString folder = item.path;
    auto* actions = new QHBoxLayout;
    actions->setSpacing(6);
    // A denied folder still has its place, so it is unlocked. An unmounted or missing one has to
    // be located again, and the replacement takes the old path as its key.
    if (item.issue == FolderAccessIssue::permissionDenied) {
        auto* grant = new QPushButton(tr("Grant Access"));
        grant->setObjectName(QStringLiteral("grantAccess"));
        grant->setDefault(true);
        connect(grant, &QPushButton::clicked, this, [this, folder] { m_app.unlockFolder(folder); });
        actions->addWidget(grant);
        // Linux decides read rights outside the application: the assistant
        // explains the steps and notices when the folder can be read.
        auto* settings = new QPushButton(tr("Settings\u2026"));
        settings->setObjectName(QStringLiteral("folderAccessSettings"));
        connect(settings, &QPushButton::clicked, this, [] {
            // With no shared AppLink the click does nothing.
            if (AppLink* app = AppLink::shared()) app->showPermissionAssistant(PermissionTarget::folders);
        });
        actions->addWidget(settings);
    } else {
        auto* locate = new QPushButton(tr("Locate\u2026"));
        connect(locate, &QPushButton::clicked, this, [this, folder] { m_app.locateAndReplaceFolder(folder, window()); });
        actions->addWidget(locate);
    }
    // The compact card is too narrow for the texts beside the buttons: the
    // buttons go under the texts there.
    if (m_compact) {
        actions->addStretch();
        texts->addSpacing(4);
        texts->addLayout(actions);
        layout->addLayout(texts, 1);
    } else {
        layout->addLayout(texts, 1);
        layout->addLayout(actions);
    }
    auto* remove = new QToolButton;
    remove->setText(QStringLiteral("\u2715"));
    remove->setAutoRaise(true);
    remove->setFixedSize(18, 18);
    remove->setToolTip(tr("Remove %1 from search").arg(name));
    connect(remove, &QToolButton::clicked, this, [this, folder] { m_app.removeFolder(folder); });
    // A compact row is taller because of the buttons under its texts, so the cross stays level
    // with the name. In the regular row it is centred vertically.
    layout->addWidget(remove, 0, m_compact ? Qt::AlignTop : Qt::Alignment());
    return widget;
}

void FolderDiagnosticsHubView::rebuild() {
    while (QLayoutItem* item = m_list->takeAt(0)) {
        // Deletion is deferred because this can run inside the click handler of a button in the
        // very row being removed. Deleting the layout item does not delete its widget, so both
        // steps are needed.
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    const QList<FolderDiagnostic> items = diagnostics();
    bool anyMissing = false;
    for (const FolderDiagnostic& item : items) {
        m_list->addWidget(row(item));
        anyMissing = anyMissing || item.issue != FolderAccessIssue::permissionDenied;
    }
    // Two denied folders leave the button hidden; one unmounted or missing folder among them
    // brings it back.
    if (m_clean) m_clean->setVisible(anyMissing);
}
