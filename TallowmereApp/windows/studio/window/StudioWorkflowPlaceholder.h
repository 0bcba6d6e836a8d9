// The page the browsing window shows for a full-page tool that this build
// does not have yet (settings page, cleaners, organizer, duplicates, private
// collection, moment studio, origins): the page's top bar with
// the sidebar toggle and its title, a Close button that leaves the page the
// way every page closes, and a plain note that the page is not available.
// Kept while only the section's payload changes (another tab). GUI thread.
#pragma once

#include "studio/model/StudioNavSection.h"
#include "studio/window/StudioPageCallbacks.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;
class StudioWorkflowTopBar;

class StudioWorkflowPlaceholder : public QWidget {
    Q_OBJECT
public:
    StudioWorkflowPlaceholder(const StudioNavSection& section, const StudioPageCallbacks& callbacks,
                              bool showsSidebar, bool isFullScreen, QWidget* parent = nullptr);

    // The page's title and symbol for a section ("Settings", "Duplicate Cleaner" ...).
    static QString title(const StudioNavSection& section);
    static QString symbolName(const StudioNavSection& section);
    // The payload shown under the note ("Forgotten Downloads", a settings tab ...), empty when none.
    static QString payloadText(const StudioNavSection& section);

    // Hands a new payload of the same section in (another tab, another origin).
    void setSection(const StudioNavSection& section);
    const StudioNavSection& section() const { return m_section; }

    // A page of its own under the top bar in place of the note (the folders
    // settings); null removes it. The placeholder owns it.
    void setBody(QWidget* body);
    QWidget* body() const { return m_body; }

    StudioWorkflowTopBar* topBar() const { return m_topBar; }
    QPushButton* closeButton() const { return m_close; }
    QString noteText() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void applyColors();

    StudioNavSection m_section;
    StudioWorkflowTopBar* m_topBar;
    QPushButton* m_close;
    QLabel* m_note;
    QLabel* m_payload;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
};
