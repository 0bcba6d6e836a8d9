// The add-folders sheet (and its code-folders twin): lists candidate folders
// not searched yet, lets the user tick folders and subfolders or pick others,
// shows what the choice costs from the helper's estimates, and applies it
// through the controller. One choice at a time per controller. Main thread.
#pragma once

#include "folders/FolderChoices.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class AppController;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

class AddFoldersController {
public:
    AddFoldersController(AppController& app, bool code);
    ~AddFoldersController();

    void begin(QWidget* window);
    void end();
    void add();

    FolderChoices* choices() const { return m_choices.get(); }
    QDialog* sheet() const { return m_sheet.data(); }
    bool code() const { return m_code; }
    std::function<void()> onAdded;
    // Tests and the debug hooks give their own estimates.
    FolderChoices::EstimateRunner estimateRunner;

    // The main sheet's candidates: the first run's (OnboardingState::candidates()).
    static QStringList mainCandidates();

private:
    void present(QWidget* window);
    void pick();
    void refreshSummary();

    AppController& m_app;
    bool m_code;
    std::unique_ptr<FolderChoices> m_choices;
    QPointer<QDialog> m_sheet;
    QPointer<QLabel> m_summary;
    QPointer<QPushButton> m_addButton;
};
