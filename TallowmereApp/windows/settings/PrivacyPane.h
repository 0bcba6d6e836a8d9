// The settings page's Privacy pane: the privacy shield's switch (through the
// window's model, so its lists follow), pinning the shield's button to the
// toolbar, the eight options that apply while the shield is on, restoring
// those eight to their defaults, and a pointer to where file access is
// managed. The shield's values live in PrivacyShieldStore: the pane writes
// them directly and draws again on every change of the store. GUI thread.
#pragma once

#include "settings/SettingsPane.h"

class InlineConfirmButton;
class PrivacyShieldStore;
class QAbstractButton;

class PrivacyPane : public SettingsPane {
    Q_OBJECT
public:
    // `shield` null: the shared store.
    explicit PrivacyPane(SettingsContext& context, QWidget* parent = nullptr, PrivacyShieldStore* shield = nullptr);
    void reload() override;

    InlineConfirmButton* restoreButton() const { return m_restore; }
    QAbstractButton* foldersLink() const { return m_foldersLink; }

private:
    PrivacyShieldStore& m_shield;
    InlineConfirmButton* m_restore;
    QAbstractButton* m_foldersLink;
};
