// The screen that stands in for the library until folders are chosen and
// files become searchable: the welcome headline and sentence, the button
// that opens the first-run window, what the application does, and how to
// open search from anywhere. With folders chosen the button and the points
// give way to a status card (the one-line status, the model download while
// it is not done, the progress and the repairs the state calls for) and the
// grid of chosen folders (without those the privacy shield cloaks). Also
// the test the status bar and the sidebar ask before they show their own
// indexing status. Keeps no state of its own; follows the application
// model and the privacy shield. GUI thread.
#pragma once

#include "studio/canvas/LibraryPreparationPresentation.h"

#include <QStringList>
#include <QWidget>

class AppModel;
class QAbstractButton;
class QScrollArea;
class SearchModel;
struct StudioNavSection;
struct StudioWindowContext;

class LibraryPreparationView : public QWidget {
    Q_OBJECT
public:
    explicit LibraryPreparationView(StudioWindowContext& context, QWidget* parent = nullptr);

    // Whether the preparation state owns the centre for `section`: never on
    // the workflow, settings and guide pages; always while no folder is
    // chosen; never while every chosen folder is unavailable and nothing is
    // searchable; else on the main library with no query while nothing is
    // searchable yet.
    static bool isDisplayed(const StudioNavSection& section, const SearchModel& search, const AppModel& model);

    // The presentation for the application model as it is now.
    static LibraryPreparationPresentation presentationFor(const AppModel& model);

    // Rebuilds the content now when what it shows changed.
    void refresh();
    // The chosen folders as the page lists them: all of them in their order,
    // less those the privacy shield cloaks while it is on.
    static QStringList visibleRoots(const QStringList& roots);

    // The texts shown, in order: headline and sentence; without folders the
    // button and the three points; with folders the status line, the
    // download row, the repair buttons, then "Your folders", "Manage…" and
    // the folder names; last the footer.
    QStringList shownTexts() const { return m_texts; }
    // Presses the button titled `title`; false when none shows.
    bool pressButton(const QString& title);
    QAbstractButton* setUpButton() const { return m_setUp; }
    // The status card's progress bar, when it shows.
    QWidget* progressBar() const { return m_progress; }

Q_SIGNALS:
    // The texts shown changed.
    void contentChanged();

private:
    void build();

    StudioWindowContext& m_context;
    QScrollArea* m_scroll;
    QAbstractButton* m_setUp = nullptr;
    QWidget* m_progress = nullptr;
    QStringList m_texts;
    QString m_key;
};
