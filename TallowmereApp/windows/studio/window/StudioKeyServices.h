// The application's side of the key commands: the browsing window's focus
// and preview through its controller, and the shared services (notification
// centre, toasts, privacy shield, recent searches, player, staging shelf,
// collections, safe clipboard). The tasks that make pictures decode and
// encode on worker threads and finish on the main thread.
#pragma once

#include "studio/window/StudioKeyEnvironment.h"

#include <functional>

class SearchWindowController;

class StudioKeyServices : public StudioKeyEnvironment {
public:
    explicit StudioKeyServices(SearchWindowController& controller);

    // How a screen capture is taken (the sidebar's capture items use it);
    // none: the capture is not available here.
    static std::function<void(const QString& prefix, const QStringList& flags)>& screenCapture();

    bool isComposing() const override;
    bool isFocusedOnTextEditor() const override;
    bool isFocusedOnSearchField() const override;
    void clearFocus() override;
    void focusSearchField() override;

    bool isQuickLookOpen() const override;
    void toggleQuickLook() override;
    void updateQuickLook() override;
    void closeQuickLook() override;

    void post(const QString& name, const QVariant& object) override;
    void toast(const QString& message, const QString& icon) override;
    bool isPrivacyShieldActive() const override;
    void setPrivacyShieldActive(bool active) override;
    void recordRecentSearch(const QString& query) override;
    ReturnKeyAction defaultReturnAction() const override;
    void reveal(const ResultRow& row) override;
    void hideApplication() override;

    std::optional<ResultRow> playingRow() const override;
    void togglePlayback(const ResultRow& row) override;
    void togglePlayPause() override;
    void showFloatingReference(const ResultRow& row) override;

    bool isShelfPresented() const override;
    bool toggleStaged(const ResultRow& row) override;
    void copyAllStaged(bool isPrivacyShieldActive) override;

    std::vector<ProjectCollection> collections() const override;
    ProjectCollection createCollection(const QString& name) override;
    bool addToCollection(const ResultRow& row, const QUuid& collection) override;

    void copyFiles(const QStringList& paths, bool isPrivacyShieldActive) override;
    void copyText(const QString& text, bool isPrivacyShieldActive) override;

    void copyPicture(const ResultRow& row) override;
    void copyStillFrame(const ResultRow& row) override;

private:
    SearchWindowController& m_controller;
};
