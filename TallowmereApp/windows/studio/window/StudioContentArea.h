// The centre of the browsing window between the header and the bottom
// block: the page of the current section. Every browsing section (library,
// timeline, collections, smart collections, folders, tags, applications,
// recent) shares one browsing view, kept while moving between them; each
// full-page tool gets its own page, built with the window's page callbacks,
// kept while only the section's payload changes (another tab) and dropped
// when another section is shown. The pages that other windows' folders hold
// come from the shell through the window's link (StudioSectionPages). A new page fades in from 2 points below
// (a plain fade under reduce motion). GUI thread.
#pragma once

#include "searchstate/StudioNavSection.h"
#include "appcore/StudioPageCallbacks.h"

#include <QPointer>
#include <memory>
#include <QWidget>
#include <optional>

class StaleCleanerModel;
class StudioCentreView;
class StudioSectionPages;
struct StudioWindowContext;

class StudioContentArea : public QWidget {
    Q_OBJECT
public:
    StudioContentArea(StudioWindowContext& context, QWidget* parent = nullptr);
    ~StudioContentArea() override;

    // The page on screen: the browsing view or a full page.
    QWidget* currentPage() const;
    // The browsing view, once a browsing section has been shown.
    StudioCentreView* centreView() const { return m_centre; }
    // The stale cleaner's model, made when the cleaner is first shown and
    // kept for the window's lifetime (its undo stack outlives the page).
    StaleCleanerModel* staleCleanerModel() const;
    // The callbacks every full page is built with.
    const StudioPageCallbacks& callbacks() const { return m_callbacks; }

    // The prompt of the folder chooser a page opens.
    static QString chooseFolderPrompt() { return QStringLiteral("Choose Folder to Index"); }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void showSection();
    QWidget* makePage(const StudioNavSection& section);
    void handPayload(QWidget* page, const StudioNavSection& section);
    void animateEntrance(QWidget* page);

    StudioWindowContext& m_context;
    std::unique_ptr<StudioSectionPages> m_pages;
    StudioPageCallbacks m_callbacks;
    StudioCentreView* m_centre = nullptr;
    QPointer<QWidget> m_page;
    std::optional<StudioNavSection::Kind> m_pageKind;
    QString m_pageID;
};
