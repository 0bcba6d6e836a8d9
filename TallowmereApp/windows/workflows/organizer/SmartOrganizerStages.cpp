// The smart organizer page's stages: the chooser with the common folders
// and the recent runs, the review of the plan (its intro, folder and staying
// headers, the items left alone and the row menus) and the done report.
#include "workflows/organizer/SmartOrganizerView.h"
#include "collections/FilePicker.h"

#include "components/AppTypography.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "components/StudioFadeIn.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/ElidedLabel.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "components/StudioInspectorButtons.h"
#include "components/StudioWorkflowTopBar.h"
#include "components/SymbolIcons.h"
#include "components/FileManagerReveal.h"
#include "components/ThumbnailView.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/QuickLookCoordinator.h"
#include "components/SegmentedPicker.h"
#include "workflows/kit/WorkflowActionBar.h"
#include "components/WorkflowMoreMenu.h"
#include "workflows/kit/WorkflowPrimaryButton.h"
#include "workflows/kit/WorkflowStateView.h"
#include "workflows/kit/WorkflowUndoButton.h"
#include "workflows/organizer/OrganizerCopy.h"
#include "components/NameSheet.h"
#include "components/SmoothActionButton.h"
#include "workflows/organizer/OrganizerReviewList.h"
#include "workflows/organizer/OrganizerPagePieces.h"
#include "workflows/organizer/OrganizerRowComponents.h"
#include "Platform/AppPaths.h"
#include "Platform/PathText.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using StringTable::formatted;
using PathText::lastComponent;
using StringTable::localized;
using Model = SmartOrganizerModel;
using namespace OrganizerPagePieces;

// --- choose

QWidget* SmartOrganizerView::buildChoose()
{
    // The page is a snapshot: folder names, counts and enabled states are read from the model once
    // while it is built, and the click handlers are what go back to the model later. A change in
    // the model shows up here after the page is built again.
    const Model& m = *m_model;
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(24, 32, 24, 32);
    stack->setSpacing(24);
    // noticeBox() can return null, and then nothing is added, so the layout's spacing leaves no
    // gap above the titles.
    if (QWidget* notice = noticeBox()) stack->addWidget(notice);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->addWidget(text(localized(QStringLiteral("Which folder needs tidying?")), uiFont(17, QFont::DemiBold),
                           SystemColors::primary()));
    titles->addWidget(text(localized(QStringLiteral("Smart Organizer sorts the loose files in a folder into a few clear subfolders. "
                                                    "You’ll see where every file goes before anything moves. Nothing is deleted, "
                                                    "and you can undo it any time.")),
                           uiFont(13), SystemColors::secondary(), true));
    stack->addLayout(titles);
    auto* folders = new QVBoxLayout;
    folders->setSpacing(8);
    auto* box = new OrganizerGroupBox;
    box->setObjectName(QStringLiteral("commonFolders"));
    const QString home = AppPaths::home();
    for (int i = 0; i < m.commonFolders().size(); ++i) {
        // A copy of the entry, so the row's texts and tooltip all come from the same values. The
        // click handler below takes its own copy of the path, because this local is gone once the
        // iteration ends.
        const FolderClutterInfo info = m.commonFolders()[i];
        // The divider goes in front of each row but the first, so three folders get two dividers
        // and one folder gets none.
        if (i > 0) box->addRow(new OrganizerRowDivider);
        auto* row = new OrganizerHoverRow([this, path = info.url] { m_model->open(path); });
        row->setToolTip(formatted(QStringLiteral("Review %@"), {info.name}));
        row->setAccessibleName(info.name);
        row->content()->addWidget(folderIcon(info.url, 28));
        auto* names = lines();
        names->addWidget(text(info.name, uiFont(13, QFont::Medium), SystemColors::primary()));
        QString shown = info.url;
        // Shortens paths under the home folder to a tilde. The test includes the slash so that a
        // sibling with a longer name doesn't match: with home C:/Users/ann, C:/Users/ann/Downloads
        // becomes ~/Downloads, while C:/Users/anna/Downloads stays as it is.
        if (shown == home || shown.startsWith(home + QLatin1Char('/'))) shown = QLatin1Char('~') + shown.mid(home.size());
        // Eliding in the middle keeps both the start of the path and the last folder name readable
        // when the row is narrow.
        names->addWidget(new ElidedLabel(shown, uiFont(11), SystemColors::secondary(), 1.0, Qt::ElideMiddle));
        names->addStretch(1);
        row->content()->addLayout(names, 1);
        row->content()->addSpacing(12);
        row->content()->addWidget(text(OrganizerCopy::filesToSort(info.looseCount), uiFont(12, QFont::Normal, true),
                                       SystemColors::secondary()));
        row->content()->addWidget(organizerSymbol(QStringLiteral("chevron.right"), 11, SystemColors::tertiary()));
        box->addRow(row);
    }
    // The progress row stands in only while there is nothing to list. As soon as one folder has
    // been counted its row takes this place, even if the count is still going on.
    if (m.isCountingFolders() && m.commonFolders().isEmpty()) {
        auto* progress = new WorkflowStateView(WorkflowStateContent{WorkflowState::scanning(QString())});
        progress->setFixedHeight(52);
        box->addRow(progress);
    }
    // Tests the folders and not the progress row, so the line appears under a real list but not
    // between the progress row and the row for choosing another folder.
    if (!m.commonFolders().isEmpty()) box->addRow(new OrganizerRowDivider);
    // This row is added in every case, so the box is never empty and a folder can be picked even
    // when no common folder was found or counting hasn't finished.
    auto* another = new OrganizerHoverRow([this] { chooseFolder(); });
    another->setObjectName(QStringLiteral("chooseAnother"));
    another->setAccessibleName(localized(QStringLiteral("Choose Another Folder…")));
    another->content()->addWidget(organizerSymbol(QStringLiteral("folder.badge.plus"), 17, Tokens::tokenIconMono(), 28));
    another->content()->addWidget(text(localized(QStringLiteral("Choose Another Folder…")), uiFont(13, QFont::Medium),
                                       SystemColors::primary()));
    another->content()->addStretch(1);
    box->addRow(another);
    folders->addWidget(box);
    folders->addWidget(text(localized(QStringLiteral("You can also drag a folder from Finder onto this window.")), uiFont(11),
                            SystemColors::secondary()));
    stack->addLayout(folders);
    // With no earlier runs the whole section is left out, heading and undo note included.
    if (!m.history().isEmpty()) {
        auto* history = new QVBoxLayout;
        history->setSpacing(8);
        history->addWidget(text(localized(QStringLiteral("Recently Organized")), uiFont(13, QFont::DemiBold),
                                SystemColors::primary()));
        auto* runs = new OrganizerGroupBox;
        runs->setObjectName(QStringLiteral("history"));
        // The clock gives milliseconds and the dates are compared in seconds, so it is divided as
        // a double to keep the fraction: 1500 becomes 1.5. It is read once, so the rows all
        // measure their age from the same moment.
        const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        // At most five runs are listed, from the front of the history in the order the model holds
        // it: eight runs show entries 0 to 4, two runs show both. The explicit int lets std::min
        // compare the two arguments as one type.
        const int shown = std::min<int>(5, int(m.history().size()));
        for (int i = 0; i < shown; ++i) {
            const OrganizerRunReport report = m.history()[i];
            if (i > 0) runs->addRow(new OrganizerRowDivider);
            auto* row = new QWidget;
            row->setMinimumHeight(52);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(12, 0, 12, 0);
            line->setSpacing(8);
            line->addWidget(folderIcon(report.root, 28));
            auto* names = lines();
            const QString rootName = lastComponent(report.root);
            names->addWidget(text(rootName, uiFont(13, QFont::Medium), SystemColors::primary()));
            // The spaces around the word belong to the translated piece, so a translation has to
            // keep them or the two counts run together.
            const QString counts = OrganizerCopy::files(report.fileCount) + localized(QStringLiteral(" into ")) +
                                   OrganizerCopy::folders(int(report.folders.size()));
            names->addWidget(text(formatted(QStringLiteral("%@ · %@"), {counts, Model::relativeDate(report.date, now)}),
                                  uiFont(11, QFont::Normal, true), SystemColors::secondary()));
            names->addStretch(1);
            line->addLayout(names, 1);
            line->addSpacing(12);
            auto* show = new SmoothActionButton(localized(QStringLiteral("Show")), false);
            show->setToolTip(formatted(QStringLiteral("Show %@ in Finder"), {rootName}));
            // The path is copied into the handler, and passing this as the context ends the
            // connection when the view is destroyed.
            connect(show, &QAbstractButton::clicked, this, [root = report.root] { FileManagerReveal::show({root}); });
            line->addWidget(show);
            auto* undo = new SmoothActionButton(localized(QStringLiteral("Undo")), false);
            undo->setObjectName(QStringLiteral("historyUndo"));
            // Undo can't be started while the model is busy. The state is taken when the row is
            // built, and nothing in this method switches the button back on afterwards.
            undo->setEnabled(!m.isWorking());
            undo->setToolTip(formatted(QStringLiteral("Put these %@ back where they were"), {OrganizerCopy::files(report.fileCount)}));
            // The handler holds the whole report and not its index, so a click undoes the run this
            // row describes even if the history has gained or lost entries since.
            connect(undo, &QAbstractButton::clicked, this, [this, report] { m_model->undo(report); });
            line->addWidget(undo);
            runs->addRow(row);
        }
        history->addWidget(runs);
        history->addWidget(text(localized(QStringLiteral("Undo puts every file back where it was, and removes the folders it made once they’re empty.")),
                                uiFont(11), SystemColors::tertiary(), true));
        stack->addLayout(history);
    }
    stack->addStretch(1);
    // 560 for the content plus the 24 margin on either side, 608 in all. If the side margins set
    // at the top change, the 48 has to change with them.
    return scrolled(column, 560 + 48);
}

void SmartOrganizerView::chooseFolder()
{
    FilePickerRequest request;
    request.prompt = localized(QStringLiteral("Review Folder"));
    request.title = localized(QStringLiteral("Choose a folder to sort. Nothing moves until you approve it."));
    // Starts the picker in the folder now being worked on. Without one the request keeps its own
    // default directory.
    if (const auto folder = m_model->targetDirectory()) request.directory = *folder;
    // An empty result means no folder was picked, and the model is left untouched. A picked folder
    // goes through the same open() call as a click on one of the common folders.
    if (const std::optional<QString> chosen = FilePicker::system().chooseFolder(request)) m_model->open(*chosen);
}

// --- review

QWidget* SmartOrganizerView::buildReview()
{
    // The list asks for its headers, sections and menus through these hooks, while the view
    // decides what goes into them. Nearly all hold a plain this, so the view has to outlive the
    // list that stores them.
    OrganizerReviewList::Hooks hooks;
    hooks.intro = [this] { return reviewIntro(); };
    // Updates the intro's two texts in place so the widget needn't be built again. The label
    // members point into the intro built last, so the ancestor test rejects a different intro, and
    // false tells the caller that nothing was updated.
    hooks.refreshIntro = [this](QWidget* intro) {
        if (!m_introHeadline || !m_introDetail || !intro->isAncestorOf(m_introHeadline)) return false;
        const Model& m = *m_model;
        // These two texts must be put together exactly as in reviewIntro(), or the wording would
        // change between the first build and a refresh. The notice and the explanation of the
        // method aren't touched here, so a change to either needs a new intro.
        m_introHeadline->setText(OrganizerCopy::reviewHeadline(m.movingCount(), int(m.movingFolderNames().size())));
        m_introDetail->setText(OrganizerCopy::reviewDetail(m.stayingCount(), m.renamedCount(), m.folderNameForTexts()));
        return true;
    };
    hooks.folderHeader = [this](const QString& name, int count, qint64 bytes) { return folderHeader(name, count, bytes); };
    hooks.stayingHeader = [this] { return stayingHeader(); };
    hooks.leftAlone = [this] { return leftAloneSection(); };
    hooks.moveMenu = [this](QMenu& menu, const OrganizerAction& action) { fillMoveMenu(menu, action); };
    hooks.contextMenu = [this](QMenu& menu, const OrganizerAction& action) { fillRowContextMenu(menu, action); };
    // fromLocalFile() is needed because the action holds a plain path. Parsed as a URL, the drive
    // letter in C:/Users would be taken for a scheme.
    hooks.open = [](const OrganizerAction& action) { QDesktopServices::openUrl(QUrl::fromLocalFile(action.sourceURL)); };
    hooks.focusPage = [this] { setFocus(Qt::MouseFocusReason); };
    // Cleared so that headers and updateRows() don't reach the earlier list while the new one is
    // being made. This method only returns the new list and doesn't store it here; as long as the
    // member is null, header tints are 0.0 and updateRows() does nothing.
    m_review = nullptr;
    return new OrganizerReviewList(*m_model, std::move(hooks));
}

QWidget* SmartOrganizerView::reviewIntro()
{
    const Model& m = *m_model;
    auto* introBox = new QWidget;
    auto* intro = new QVBoxLayout(introBox);
    intro->setContentsMargins(0, 24, 0, 4);
    intro->setSpacing(12);
    if (QWidget* notice = noticeBox()) intro->addWidget(notice);
    auto* summary = new QHBoxLayout;
    summary->setSpacing(12);
    // The icon is left out when no target folder is set, and the texts then start at the left
    // edge.
    if (const auto folder = m.targetDirectory()) summary->addWidget(folderIcon(*folder, 40), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    const QStringList names = m.movingFolderNames();
    // Kept in a member, like the detail label below, so the refreshIntro hook can change the text
    // after the user ticks, unticks or moves files.
    m_introHeadline = text(OrganizerCopy::reviewHeadline(m.movingCount(), int(names.size())), uiFont(15, QFont::DemiBold, true),
                           SystemColors::primary());
    texts->addWidget(m_introHeadline);
    m_introDetail = text(OrganizerCopy::reviewDetail(m.stayingCount(), m.renamedCount(), m.folderNameForTexts()),
                         uiFont(12, QFont::Normal, true), SystemColors::secondary(), true);
    texts->addWidget(m_introDetail);
    // The model stores the method as a raw value. One that matches no known method falls back to
    // sorting by kind, so there is an explanation to show in every case.
    const OrganizeMethod method = OrganizeMethods::fromRawValue(m.methodRaw()).value_or(OrganizeMethod::kind);
    auto* explanation = text(formatted(QStringLiteral("%@ Drag a file onto another folder to move it."),
                                       {OrganizeMethods::explanation(method)}),
                             uiFont(11), SystemColors::tertiary(), true);
    texts->addSpacing(2);
    texts->addWidget(explanation);
    summary->addLayout(texts, 1);
    summary->addSpacing(12);
    auto* change = new SmoothActionButton(localized(QStringLiteral("Change Folder…")), false);
    connect(change, &QAbstractButton::clicked, this, [this] { m_model->goToChooser(); });
    summary->addWidget(change, 0, Qt::AlignTop);
    intro->addLayout(summary);
    return introBox;
}

QWidget* SmartOrganizerView::folderHeader(const QString& name, int count, qint64 bytes)
{
    // Count and bytes are handed in by the caller, while the collapsed and existing states are
    // looked up here by the raw folder name. That raw name is also the key for the drop target,
    // the toggle and the menu; only the title goes through displayName().
    const Model& m = *m_model;
    const bool collapsed = m.collapsedFolders().contains(name);
    const bool exists = m.existingFolders().contains(name);
    auto* header = new DropHeader;
    header->setObjectName(QStringLiteral("folderHeader:") + name);
    header->setContentsMargins(4, 16 + 4, 4, 4 + 4);
    // One target is copied into the three hooks below, so the drop, the hover report and the tint
    // can't disagree about which folder is meant.
    const Model::DropTarget target = Model::DropTarget::toFolder(name);
    header->onDrop = [this, target](const QStringList& items) { return m_model->dropFiles(items, target); };
    // The key says which widget the drag is over and the target says where a drop would go. For a
    // folder named Images the key is header:Images.
    header->onHover = [this, name, target](bool on) { m_model->setDropHover(on, QStringLiteral("header:") + name, target); };
    // m_review is looked up each time the tint is asked for, not when the header is built, so a
    // header made before the list is stored still works and simply shows no tint until then.
    header->highlight = [this, target] { return m_review ? m_review->dropTint(target) : 0.0; };
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(8);
    // Only the chevron, icon, title and state text sit inside the click area. The summary and the
    // options button are outside it, so using the menu doesn't collapse the folder.
    auto* toggle = new ClickArea([this, name] { m_model->toggleCollapsed(name); });
    // The chevron is only a picture, so the state is added to the spoken name, as in "Images,
    // collapsed".
    toggle->setAccessibleName(name + QStringLiteral(", ") +
                              localized(collapsed ? QStringLiteral("collapsed") : QStringLiteral("expanded")));
    toggle->setToolTip(exists ? localized(QStringLiteral("Files are added to the folder that’s already there."))
                              : formatted(QStringLiteral("This folder will be made inside %@."), {m.folderNameForTexts()}));
    auto* toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(0, 0, 0, 0);
    toggleRow->setSpacing(8);
    toggleRow->addWidget(organizerSymbol(collapsed ? QStringLiteral("chevron.right") : QStringLiteral("chevron.down"), 10,
                                         SystemColors::secondary(), 12));
    toggleRow->addWidget(organizerSymbol(QStringLiteral("folder.fill"), 13, Tokens::tokenIconMono()));
    auto* title = new ElidedLabel(Model::displayName(name), uiFont(13, QFont::DemiBold), SystemColors::primary(), 1.0,
                                  Qt::ElideMiddle);
    // Lets clicks on the title pass to the click area underneath. Otherwise the label would be the
    // widget under the mouse, and the same goes for the state text below.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    toggleRow->addWidget(title);
    auto* state = text(exists ? formatted(QStringLiteral("Already in %@"), {m.folderNameForTexts()})
                              : localized(QStringLiteral("New folder")),
                       uiFont(11), SystemColors::secondary());
    state->setAttribute(Qt::WA_TransparentForMouseEvents);
    toggleRow->addWidget(state);
    row->addWidget(toggle, 0);
    row->addStretch(1);
    // The cast matches the 64-bit %lld placeholder. A count of 1 has its own text, and 0 reads "0
    // files".
    QString summary = count == 1 ? localized(QStringLiteral("1 file")) : formatted(QStringLiteral("%lld files"), {qint64(count)});
    // A total of zero is left out, so twelve files with no known size read "12 files" with no dot
    // or size after it.
    if (bytes > 0) summary += QStringLiteral(" · ") + Formatters::byteCount(bytes);
    row->addWidget(text(summary, uiFont(11, QFont::Normal, true), SystemColors::secondary()));
    // Only the name is handed to the menu callback. fillFolderMenu() looks up the folder's files
    // itself, so they are the ones in the folder when the menu is filled and not when the header
    // was built.
    row->addWidget(new WorkflowMoreMenu(formatted(QStringLiteral("Options for %@"), {name}),
                                        [this, name](QMenu& menu) { fillFolderMenu(menu, name); }));
    return header;
}

void SmartOrganizerView::fillFolderMenu(QMenu& menu, const QString& name)
{
    // The same menu can be filled more than once, and without this the entries would pile up.
    menu.clear();
    const Model& m = *m_model;
    if (!m.plan()) return;
    // The same files are gathered in two forms because the model calls differ: reassign() and
    // requestNewFolder() get the set of ids, setMoves() gets the list of actions. Both are copied
    // into the entries, which therefore act on the files found at this point.
    QSet<QUuid> ids;
    QList<OrganizerAction> actions;
    for (const OrganizerAction& action : m.moving())
        if (action.folderName == name) {
            ids.insert(action.id);
            actions.push_back(action);
        }
    // Renaming is offered only for a folder directly inside the target. Photos gets the entry, a
    // nested name such as Photos/2024 doesn't.
    if (!name.contains(QLatin1Char('/')))
        menu.addAction(localized(QStringLiteral("Rename Folder…")), this, [this, name] { m_model->requestRename(name); });
    QMenu* moveTo = menu.addMenu(localized(QStringLiteral("Move These Files To")));
    for (const QString& other : m.plan()->targetFolderNames()) {
        // The folder itself is no destination for its own files. If the plan has no other folder,
        // the submenu still offers New Folder.
        if (other == name) continue;
        moveTo->addAction(Model::displayName(other), this, [this, ids, other] { m_model->reassign(ids, other); });
    }
    moveTo->addSeparator();
    moveTo->addAction(localized(QStringLiteral("New Folder…")), this, [this, ids] { m_model->requestNewFolder(ids); });
    menu.addAction(formatted(QStringLiteral("Keep These Files in %@"), {m.folderNameForTexts()}), this,
                   [this, actions] { m_model->setMoves(actions, false); });
    // A folder that is yet to be made has nothing on disk to show, so the entry is limited to
    // those already there. The second test guards the dereference that builds the path in the
    // handler.
    if (m.existingFolders().contains(name) && m.targetDirectory()) {
        menu.addSeparator();
        menu.addAction(localized(QStringLiteral("Show Folder in Finder")), this,
                       [path = *m.targetDirectory() + QLatin1Char('/') + name] { FileManagerReveal::show({path}); });
    }
}

QWidget* SmartOrganizerView::stayingHeader()
{
    // Wired for drops like folderHeader(), but with the stay target, so dropping files here keeps
    // them where they are. It has no collapse toggle and takes its count from the model, not from
    // the caller.
    const Model& m = *m_model;
    auto* header = new DropHeader;
    header->setObjectName(QStringLiteral("stayingHeader"));
    header->setContentsMargins(4, 24 + 4, 4, 4 + 4);
    header->onDrop = [this](const QStringList& items) { return m_model->dropFiles(items, Model::DropTarget::stay()); };
    header->onHover = [this](bool on) { m_model->setDropHover(on, QStringLiteral("header:stay"), Model::DropTarget::stay()); };
    header->highlight = [this] { return m_review ? m_review->dropTint(Model::DropTarget::stay()) : 0.0; };
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(8);
    row->addWidget(organizerSymbol(QStringLiteral("pin"), 12, Tokens::tokenIconMono(), 20));
    row->addWidget(text(formatted(QStringLiteral("Stays in %@"), {m.folderNameForTexts()}), uiFont(13, QFont::DemiBold),
                        SystemColors::primary()));
    row->addWidget(text(localized(QStringLiteral("Unticked files don’t move")), uiFont(11), SystemColors::secondary()));
    row->addStretch(1);
    row->addWidget(text(OrganizerCopy::files(m.stayingCount()), uiFont(11, QFont::Normal, true),
                        SystemColors::secondary()));
    auto* sort = new QPushButton(localized(QStringLiteral("Sort These Too")));
    sort->setFlat(true);
    sort->setFont(uiFont(11, QFont::Medium));
    // Neither a click nor the Tab key moves the keyboard focus to this button, so the keys keep
    // going to whatever had the focus before.
    sort->setFocusPolicy(Qt::NoFocus);
    // staying() is asked at the click, so the button ticks the files that are staying at that
    // moment, not those counted in the label when the header was built.
    connect(sort, &QPushButton::clicked, this, [this] { m_model->setMoves(m_model->staying(), true); });
    row->addWidget(sort);
    return header;
}

QWidget* SmartOrganizerView::leftAloneSection()
{
    const Model& m = *m_model;
    // Expects the model to have a plan, because the skipped items are read from it straight away.
    // The menu methods test for a plan first; this one relies on being asked for only during the
    // review.
    const QList<OrganizerSkippedItem>& skipped = m.plan()->skipped;
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("leftAlone"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The state is read again at the click and flipped, so the handler doesn't depend on how the
    // section looked when it was built.
    auto* toggle = new ClickArea([this] { m_model->setShowsLeftAlone(!m_model->showsLeftAlone()); });
    // Stretches the click area across the full width, so the empty part of the line toggles the
    // section too.
    toggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* line = new QHBoxLayout(toggle);
    line->setContentsMargins(4, 0, 4, 0);
    line->setSpacing(8);
    line->addWidget(organizerSymbol(m.showsLeftAlone() ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), 10,
                                    SystemColors::secondary(), 12));
    line->addWidget(text(localized(QStringLiteral("Left as they are")), uiFont(13, QFont::DemiBold), SystemColors::primary()));
    // Counts the skipped items of every reason together, and is shown whether or not the section
    // is open.
    line->addWidget(text(Formatters::groupedInteger(skipped.size()), uiFont(11, QFont::Normal, true), SystemColors::secondary()));
    line->addStretch(1);
    column->addWidget(toggle);
    // When the section is closed its details aren't built at all, so opening it takes a new
    // section and not just a change of visibility.
    if (m.showsLeftAlone()) {
        auto* box = new OrganizerGroupBox;
        bool first = true;
        // The order here is the order on the page. A reason missing from this list would still be
        // counted in the header but have no entry below, so a new one has to be added here as
        // well.
        for (const auto reason : {OrganizerSkippedItem::Reason::folder, OrganizerSkippedItem::Reason::appOrLibrary,
                                  OrganizerSkippedItem::Reason::sharedCompanion,
                                  OrganizerSkippedItem::Reason::unmatchedCompanion}) {
            QStringList names;
            for (const OrganizerSkippedItem& item : skipped)
                if (item.reason == reason) names << lastComponent(item.url);
            if (names.isEmpty()) continue;
            // Reasons without items are skipped, so the loop position can't tell whether a divider
            // is due. If only the first and third reasons have items, the flag gives one divider,
            // between the two.
            if (!first) box->addRow(new OrganizerRowDivider(12));
            first = false;
            auto* entry = new QWidget;
            auto* lines = new QVBoxLayout(entry);
            lines->setContentsMargins(12, 10, 12, 10);
            lines->setSpacing(2);
            lines->addWidget(text(OrganizerCopy::skipTitle(reason, int(names.size())), uiFont(12, QFont::Medium, true),
                                  SystemColors::primary()));
            lines->addWidget(text(OrganizerCopy::skipExplanation(reason), uiFont(11), SystemColors::secondary(), true));
            auto* list = text(names.join(QStringLiteral(", ")), uiFont(11), SystemColors::tertiary(), true);
            // Limits the names to two lines plus 2 pixels, for example 30 with a line spacing of
            // 14. A longer list is cut off there and doesn't stretch the box.
            list->setMaximumHeight(QFontMetrics(list->font()).lineSpacing() * 2 + 2);
            lines->addWidget(list);
            box->addRow(entry);
        }
        column->addWidget(box);
    }
    return section;
}

void SmartOrganizerView::fillMoveMenu(QMenu& menu, const OrganizerAction& action)
{
    // Appends to the menu without clearing it, since it also fills the submenu of the row's
    // context menu. The caller has to hand in an empty one.
    const Model& m = *m_model;
    if (!m.plan()) return;
    for (const QString& name : m.plan()->targetFolderNames()) {
        // A ticked file already goes to its own folder, so that one is left out. For an unticked
        // file it stays in the list: a file meant for Images but staying put can be sent to Images
        // from here.
        if (action.isSelected && name == action.folderName) continue;
        // Only the id is copied into the handler, so the entry still works after the action passed
        // in by reference is gone.
        menu.addAction(Model::displayName(name), this, [this, id = action.id, name] { m_model->reassign({id}, name); });
    }
    menu.addSeparator();
    menu.addAction(localized(QStringLiteral("New Folder…")), this, [this, id = action.id] { m_model->requestNewFolder({id}); });
    // An unticked file is staying already, so the entry would change nothing for it.
    if (action.isSelected)
        menu.addAction(formatted(QStringLiteral("Keep in %@"), {m.folderNameForTexts()}), this,
                       [this, id = action.id] { m_model->setMoves(QList<QUuid>{id}, false); });
}

void SmartOrganizerView::fillRowContextMenu(QMenu& menu, const OrganizerAction& action)
{
    const Model& m = *m_model;
    // The handler keeps a copy of the whole action, because the reference may no longer be valid
    // when the entry is chosen.
    menu.addAction(localized(QStringLiteral("Quick Look")), this, [this, action] { m_model->quickLook(action); });
    menu.addAction(localized(QStringLiteral("Open")), this,
                   [path = action.sourceURL] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    menu.addAction(localized(QStringLiteral("Show in Finder")), this,
                   [path = action.sourceURL] { FileManagerReveal::show({path}); });
    // The privacy shield is asked when the entry is chosen, not when the menu opens, so the copy
    // follows the setting in force at that moment.
    menu.addAction(localized(QStringLiteral("Copy Path")), this, [path = action.sourceURL] {
        SafeClipboard::copy(path, PrivacyShieldStore::shared().isActive());
    });
    menu.addSeparator();
    QMenu* moveTo = menu.addMenu(localized(QStringLiteral("Move To")));
    // Reuses the row's own move menu, so both offer the same folders under the same rules.
    fillMoveMenu(*moveTo, action);
    // One entry serves both ways. The ticked state is captured together with the label, so the
    // entry does what it says even if the file's state changes meanwhile: a ticked file shows
    // "Keep in" and passes false, an unticked one shows "Sort This File" and passes true.
    menu.addAction(action.isSelected ? formatted(QStringLiteral("Keep in %@"), {m.folderNameForTexts()})
                                     : localized(QStringLiteral("Sort This File")),
                   this, [this, id = action.id, selected = action.isSelected] {
                       m_model->setMoves(QList<QUuid>{id}, !selected);
                   });
}

void SmartOrganizerView::updateRows()
{
    // The list redraws its rows and the headers in view, and brings a newly
    // focused row into view.
    if (m_review) m_review->updateFlags();
}

// --- done

QWidget* SmartOrganizerView::buildDone()
{
    // Expects a stage that carries a report, as it is dereferenced without a test. The copy keeps
    // the page's values steady if the model moves on to another stage.
    const OrganizerRunReport report = *m_model->stage().report;
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(24, 40, 24, 40);
    stack->setSpacing(16);
    stack->addWidget(organizerSymbol(QStringLiteral("checkmark.circle"), 28, Tokens::tokenSuccess()), 0, Qt::AlignHCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    const QString rootName = lastComponent(report.root);
    auto* title = text(formatted(QStringLiteral("%@ Is Organized"), {rootName}), uiFont(15, QFont::DemiBold), SystemColors::primary());
    title->setAlignment(Qt::AlignHCenter);
    titles->addWidget(title);
    // The sentence is joined from translated pieces that carry their own spaces and full stop, in
    // a fixed order: moved, files, into, folders, closing remark.
    auto* detail = text(localized(QStringLiteral("Moved ")) + OrganizerCopy::files(report.fileCount) +
                            localized(QStringLiteral(" into ")) + OrganizerCopy::folders(int(report.folders.size())) +
                            localized(QStringLiteral(". Nothing was deleted.")),
                        uiFont(12, QFont::Normal, true), SystemColors::secondary());
    detail->setAlignment(Qt::AlignHCenter);
    titles->addWidget(detail);
    stack->addLayout(titles);
    auto* box = new OrganizerGroupBox;
    box->setObjectName(QStringLiteral("doneFolders"));
    box->setFixedWidth(400);
    for (int i = 0; i < report.folders.size(); ++i) {
        const FolderCount folder = report.folders[i];
        if (i > 0) box->addRow(new OrganizerRowDivider);
        // The path uses the folder's raw name and only the label goes through displayName(). With
        // root C:/Users/ann/Downloads and the name Images, the row opens
        // C:/Users/ann/Downloads/Images.
        const QString path = report.root + QLatin1Char('/') + folder.name;
        auto* row = new OrganizerHoverRow([path] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
        row->setToolTip(formatted(QStringLiteral("Open %@ in Finder"), {folder.name}));
        row->content()->addWidget(organizerSymbol(QStringLiteral("folder.fill"), 15, Tokens::tokenIconMono(), 28));
        // The stretch of 1 gives the name all the spare width in the fixed 400 box, which lines
        // the counts and arrows up at the right edge.
        row->content()->addWidget(new ElidedLabel(Model::displayName(folder.name), uiFont(13), SystemColors::primary()), 1);
        row->content()->addSpacing(12);
        row->content()->addWidget(text(OrganizerCopy::files(folder.count), uiFont(12, QFont::Normal, true), SystemColors::secondary()));
        row->content()->addWidget(organizerSymbol(QStringLiteral("arrow.up.forward"), 11, SystemColors::tertiary()));
        box->addRow(row);
    }
    stack->addWidget(box, 0, Qt::AlignHCenter);
    auto* show = new SmoothActionButton(formatted(QStringLiteral("Show %@ in Finder"), {rootName}), false);
    connect(show, &QAbstractButton::clicked, this, [root = report.root] { FileManagerReveal::show({root}); });
    stack->addWidget(show, 0, Qt::AlignHCenter);
    auto* footer = text(localized(QStringLiteral("Changed your mind? Undo puts every file back. It stays available under Recently Organized.")),
                        uiFont(11), SystemColors::tertiary(), true);
    footer->setAlignment(Qt::AlignHCenter);
    footer->setFixedWidth(340);
    // The text wraps, so its height depends on its width. Asking for the height at the same 340
    // reserves room for all its lines; both numbers have to change together, and this has to come
    // after the text and font are set.
    footer->setMinimumHeight(footer->heightForWidth(340));
    stack->addWidget(footer, 0, Qt::AlignHCenter);
    stack->addStretch(1);
    // Passes 4000 where the chooser passes 608. The folder box and the footer set their own widths
    // of 400 and 340 and are centred, so they don't rely on this number to stay narrow.
    return scrolled(column, 4000);
}
