// The frame of the browsing window's tool pages that come as a body of their
// own (the private collection, the origins page, the folders settings): the
// page's top bar with the sidebar toggle and its title, a Close button that
// leaves the page the way every page closes, and the body under it. Kept
// while only the section's payload changes (another tab, another origin).
// GUI thread.
#pragma once

#include "searchstate/StudioNavSection.h"
#include "appcore/StudioPageCallbacks.h"
#include "components/StudioWorkflowTopBar.h"

#include <QWidget>

class QPushButton;
class QVBoxLayout;

class StudioToolPageFrame : public QWidget {
    Q_OBJECT
public:
    StudioToolPageFrame(const StudioNavSection& section, const StudioPageCallbacks& callbacks,
                        bool showsSidebar, bool isFullScreen, QWidget* parent = nullptr);

    // The page's title and symbol for a section ("Settings", "Private Collection" ...).
    static QString title(const StudioNavSection& section);
    static QString symbolName(const StudioNavSection& section);

    // Hands a new payload of the same section in (another tab, another origin).
    void setSection(const StudioNavSection& section);
    const StudioNavSection& section() const { return m_section; }

    // The page under the top bar; null removes it. The frame owns it.
    void setBody(QWidget* body);
    QWidget* body() const { return m_body; }

    StudioWorkflowTopBar* topBar() const { return m_topBar; }
    // What the frame's top bar was given, for a body that carries its own.
    const WorkflowTopBarContent& topBarContent() const { return m_topBarContent; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    StudioNavSection m_section;
    WorkflowTopBarContent m_topBarContent;
    StudioWorkflowTopBar* m_topBar;
    QPushButton* m_close;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
};
