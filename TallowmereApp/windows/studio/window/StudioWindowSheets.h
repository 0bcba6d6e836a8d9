// The sheets of the browsing window: each opens when its model state is set
// (rename, move, crop, export, save smart collection, the keyboard shortcut
// cheat sheet...) as a window-modal
// dialog over `window`, and clears that state when it closes. Main thread.
//
// A tool that acts on one row is keyed by the row's id: another target row
// replaces the open sheet, and clearing the target closes it. The tools'
// dialogs come from the application's sheet registry (PreviewSheets); a tool
// with nothing registered clears its state again, so a menu item never leaves
// its state set.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

class QDialog;
class QWidget;
struct StudioWindowContext;

class StudioWindowSheets : public QObject {
    Q_OBJECT
public:
    // In the order the window attaches them.
    enum class Sheet {
        rename, smartRename, crop, pdfCut, moveToFolder, timelineExport, compare, cheatSheet, saveSmartBin,
    };
    static constexpr int sheetCount = 9;

    // The registry names the window looks its tools up under.
    static QString registryName(Sheet sheet);

    StudioWindowSheets(StudioWindowContext& context, QWidget* window, QObject* parent = nullptr);
    ~StudioWindowSheets() override;

    // The open dialog of `sheet`, or null.
    QDialog* openSheet(Sheet sheet) const;

private:
    // Opens, replaces or closes `sheet`'s dialog after its state changed.
    void follow(Sheet sheet);
    // The key the open dialog was built for: a row's id, "on" for the
    // others; empty while the state asks for no sheet.
    QString wantedKey(Sheet sheet) const;
    QDialog* makeDialog(Sheet sheet);
    void clearState(Sheet sheet);
    void closeDialog(Sheet sheet);

    StudioWindowContext& m_context;
    QWidget* m_window;
    std::array<QPointer<QDialog>, sheetCount> m_dialogs;
    std::array<QString, sheetCount> m_keys;
};
