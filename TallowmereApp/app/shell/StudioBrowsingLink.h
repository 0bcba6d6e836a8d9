// The shell's way into the browsing window: the links, menus, the status
// item and the search panel's hand-off name a query, a result kind word, a
// section ("settings:folders", "secretVault" ...) or a file, and this turns
// them into calls on the window's controller and model. Main thread.
#pragma once

#include "appcore/ShellLinks.h"

class SearchWindowController;

class StudioBrowsingLink : public BrowsingWindowLink {
public:
    // The shell's controller is made before the window's, which needs it:
    // the link answers nothing until `attach`.
    StudioBrowsingLink() = default;
    void attach(SearchWindowController& controller) { m_controller = &controller; }

    // A kind word ("images", "video" ...); an unknown word: all kinds.
    void show(const std::optional<QString>& query, const std::optional<QString>& kind) override;
    void browse(const QString& section) override;
    void inspect(const QString& path, const QString& kind) override;
    void openMomentStudio(const std::vector<ResultRow>& rows) override;
    void findRelated(const QString& path) override;
    bool isWindowVisible() const override;
    QWidget* window() const override;

private:
    SearchWindowController* m_controller = nullptr;
};
