// EditMenu: the items and the Undo, Copy and Select All rules.
#include "menus/EditMenu.h"

#include "menus/MainMenuBuilder.h"

#include "Platform/StringTable.h"

#include "components/StringTable.h"
#include "components/CommandKeys.h"
#include "components/PageUndoHistory.h"
#include "components/TextFieldEdits.h"
#include "components/ToastManager.h"
#include "files/FileOperationManager.h"
#include "files/PathFormatter.h"
#include "playback/PreviewPlayback.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "playback/StillFrameCopy.h"
#include "previews/ResultPictureActions.h"
#include "searchstate/SearchModel.h"
#include "studio/window/SearchWindowController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QUrl>

using MenuItems::Weak;
using MenuItems::isPicture;
using MenuItems::key;

void EditMenu::undo(MainMenuBuilder& builder)
{
    PageUndoHistory* history = builder.undoHistoryOnScreen();
    // A full page that keeps no history of its own undoes its own way; on
    // one without, a text field in focus takes it.
    if (!history) {
        if (!builder.performOnFullPage(QStringLiteral("edit.undo"))) MainMenuBuilder::sendToFocus("undo");
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    if (TextFieldEdits::keepsUndo(focus, history)) {
        MainMenuBuilder::sendToFocus("undo");
        return;
    }
    if (!history->undoNewest())
        ToastManager::shared().show(say("Nothing to undo"), QStringLiteral("arrow.uturn.backward"));
}

void EditMenu::update(MainMenuBuilder& builder)
{
    QAction* item = builder.editMenu ? builder.editMenu->findChild<QAction*>(QStringLiteral("edit.undo")) : nullptr;
    if (!item) return;
    PageUndoHistory* history = builder.undoHistoryOnScreen();
    const bool fieldUndo = TextFieldEdits::keepsUndo(QApplication::focusWidget(), history);
    if (history && !fieldUndo) {
        item->setText(history->undoTitle());
        item->setEnabled(history->canUndo());
        return;
    }
    // A field's typing, or a page that undoes its own way.
    item->setText(say("Undo"));
    item->setEnabled(true);
}

void EditMenu::copy(MainMenuBuilder& builder)
{
    SearchModel* model = builder.activeSearchModel();
    const std::vector<ResultRow> rows = model ? model->selectedRows() : std::vector<ResultRow>{};
    if (rows.empty()) {
        MainMenuBuilder::sendToFocus("copy");
        return;
    }
    PrivacyShieldStore& shield = builder.shield();
    QList<PasteboardObject> objects;
    for (const ResultRow& row : rows) objects << QUrl::fromLocalFile(row.url);
    SafeClipboard::copy(objects, shield.isActive(), nullptr, &shield);
    // The name as the result views show it while the shield masks titles.
    const QString name = shield.isActive() && shield.maskTitles() ? PrivacyMasker::mask(rows.front().name)
                                                                   : rows.front().name;
    const QString message = rows.size() == 1
                                ? StringTable::formatted(QStringLiteral("Copied “%@”"), {name})
                                : StringTable::formatted(QStringLiteral("Copied %lld files"), {qint64(rows.size())});
    ToastManager::shared().show(message, QStringLiteral("doc.on.doc"));
}

QMenu* EditMenu::make(MainMenuBuilder& builder)
{
    auto* menu = new QMenu(say("Edit"));
    builder.editMenu = menu;
    const Weak weak(&builder);
    // The picture and table tools of the result menus, shared by the items
    // below; they copy and report on their own.
    const QPointer<ResultPictureActions> pictures = new ResultPictureActions(menu);

    builder.addCommand(menu, QStringLiteral("Undo"), CommandKeys::key(QStringLiteral("edit.undo")), [weak] {
        if (weak) undo(*weak);
    }, QStringLiteral("edit.undo"));
    builder.addCommand(menu, QStringLiteral("Redo"), key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                       [] { MainMenuBuilder::sendToFocus("redo"); });
    menu->addSeparator();
    builder.addCommand(menu, QStringLiteral("Cut"), key(Qt::CTRL | Qt::Key_X), [] { MainMenuBuilder::sendToFocus("cut"); });
    builder.addCommand(menu, QStringLiteral("Copy"), CommandKeys::key(QStringLiteral("edit.copy")), [weak] {
        if (weak) copy(*weak);
    }, QStringLiteral("edit.copy"));

    QMenu* special = builder.addSubmenu(menu, QStringLiteral("Copy Special"));
    builder.copySpecialSubmenu = special;
    const auto copyPaths = [weak](PathFormatStyle style) {
        return [weak, style] {
            if (!weak) return;
            // The window's own selection: a row chosen only in the panel is
            // not copied here.
            if (SearchModel* model = weak->activeSearchModel()) model->copySelectedPathFormatted(style);
        };
    };
    builder.addCommand(special, QStringLiteral("Copy File Path"), key(Qt::ALT | Qt::Key_P),
                       copyPaths(PathFormatStyle::posix));
    builder.addCommand(special, QStringLiteral("Copy as Tilde Path (~/…)"), QKeySequence(),
                       copyPaths(PathFormatStyle::tilde));
    builder.addCommand(special, QStringLiteral("Copy as File URL"), QKeySequence(), copyPaths(PathFormatStyle::fileURL));
    special->addSeparator();
    builder.addCommand(special, QStringLiteral("Copy Quote with Citation"),
                       CommandKeys::key(QStringLiteral("edit.quoteWithCitation")), [weak] {
        if (!weak) return;
        SearchModel* model = weak->activeSearchModel();
        if (const auto row = weak->selectedRow(); model && row) model->copyCitation(*row);
    }, QStringLiteral("edit.quoteWithCitation"));
    builder.addCommand(special, QStringLiteral("Copy Matched Text"), CommandKeys::key(QStringLiteral("edit.matchedText")),
                       [weak] {
        if (!weak) return;
        SearchModel* model = weak->activeSearchModel();
        if (const auto row = weak->selectedRow(); model && row) model->copyMatchedText(*row);
    }, QStringLiteral("edit.matchedText"));
    special->addSeparator();
    builder.addCommand(special, QStringLiteral("Copy Subject Cutout"), CommandKeys::key(QStringLiteral("edit.subjectCutout")),
                       [weak, pictures] {
                           if (!weak || !pictures) return;
                           if (const auto row = weak->selectedRow(); row && isPicture(*row)) pictures->copySubject(*row);
                       }, QStringLiteral("edit.subjectCutout"));
    builder.addCommand(special, QStringLiteral("Copy as Universal PNG"), QKeySequence(), [weak, pictures] {
        if (!weak || !pictures) return;
        if (const auto row = weak->selectedRow(); row && isPicture(*row)) pictures->copyAsPNG(*row);
    });
    builder.addCommand(special, QStringLiteral("Copy Still Frame at Playhead"), QKeySequence(), [weak] {
        if (!weak) return;
        if (const auto row = weak->selectedRow(); row && row->kind == FileKind::video)
            StillFrameCopy::copy(*row, PreviewPlayback::shared(), weak->shield().isActive());
    });
    special->addSeparator();
    const auto table = [weak, pictures](ResultPictureActions::TableFormat format) {
        return [weak, pictures, format] {
            if (!weak || !pictures) return;
            const auto row = weak->selectedRow();
            if (!row || !(isPicture(*row) || row->kind == FileKind::pdf)) return;
            pictures->copyTable(*row, format);
        };
    };
    builder.addCommand(special, QStringLiteral("Extract Table as TSV (Excel / Numbers)"), QKeySequence(),
                       table(ResultPictureActions::TableFormat::tsv));
    builder.addCommand(special, QStringLiteral("Extract Table as Markdown (GitHub / Notion)"), QKeySequence(),
                       table(ResultPictureActions::TableFormat::markdown));

    builder.addCommand(menu, QStringLiteral("Paste"), key(Qt::CTRL | Qt::Key_V), [] { MainMenuBuilder::sendToFocus("paste"); });
    builder.addCommand(menu, QStringLiteral("Select All"), key(Qt::CTRL | Qt::Key_A), [weak] {
        if (!weak) return;
        SearchModel* model = weak->activeSearchModel();
        if (model && model->isResultsContext()) model->selectAll();
        else MainMenuBuilder::sendToFocus("selectAll");
    });
    menu->addSeparator();

    QMenu* find = builder.addSubmenu(menu, QStringLiteral("Find"));
    builder.addCommand(find, QStringLiteral("Find in Library…"), key(Qt::CTRL | Qt::Key_F), [weak] {
        if (!weak) return;
        SearchWindowController* window = weak->searchWindow();
        if (!window) return;
        window->show(std::nullopt, std::nullopt, std::nullopt);
        window->focusSearchField();
    });
    builder.addCommand(find, QStringLiteral("Find Similar"), key(Qt::CTRL | Qt::Key_S), [weak] {
        if (!weak) return;
        SearchModel* model = weak->activeSearchModel();
        if (const auto row = weak->selectedRow(); model && row) model->findSimilar(*row, std::nullopt, true);
    });
    builder.addCommand(find, QStringLiteral("Save Search as Smart Collection…"), key(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                       [weak] {
                           if (!weak) return;
                           SearchModel* model = weak->activeSearchModel();
                           if (model && !model->isShowingSaveSmartBinSheet()) model->setIsShowingSaveSmartBinSheet(true);
                       });
    builder.addCommand(find, QStringLiteral("Clear Search Context"), key(Qt::Key_Escape), [weak] {
        if (!weak) return;
        if (SearchModel* model = weak->activeSearchModel()) model->clearSearchContext();
    });
    return menu;
}
