// What the pane tests share: one pane built the way the page builds it, over
// a recording backend, a fresh settings state and an application model,
// shown in a window and re-read when the page would re-read it (the
// preference revision and the settings record). Also a snapshot of a user
// defaults store, to tell which keys a control wrote, and a log of the
// notifications posted meanwhile.
#pragma once

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "RecordingSettingsBackend.h"
#include "settings/SettingsContext.h"
#include "settings/SettingsPane.h"
#include "settings/SettingsState.h"
#include "appcore/AppModel.h"

#include <QApplication>
#include <QSet>
#include <QStringList>
#include <memory>

template <typename Pane>
struct PaneTestRig {
    RecordingSettingsBackend backend;
    SettingsState state{backend};
    AppModel model{AppSettings{}};
    int cheatSheets = 0;
    SettingsContext context{state, backend, model, nullptr, [this] { ++cheatSheets; }};
    std::unique_ptr<Pane> pane;

    template <typename... Extra>
    void build(Extra&&... extra)
    {
        pane = std::make_unique<Pane>(context, nullptr, std::forward<Extra>(extra)...);
        QObject::connect(&state, &SettingsState::prefsRevisionChanged, pane.get(), [this] { pane->reload(); });
        QObject::connect(&model, &AppModel::settingsChanged, pane.get(), [this] { pane->reload(); });
        pane->resize(720, 900);
        pane->show();
        QApplication::processEvents();
    }
};

// The keys of a store whose value differs between two snapshots (added and
// removed keys count too).
class StoreSnapshot {
public:
    explicit StoreSnapshot(const UserDefaults& store) : m_store(store), m_before(store.persistentValues()) {}
    QSet<QString> changedKeys() const
    {
        const nlohmann::json after = m_store.persistentValues();
        QSet<QString> keys;
        for (const auto& [key, value] : after.items())
            if (!m_before.contains(key) || m_before.at(key) != value) keys.insert(QString::fromStdString(key));
        for (const auto& [key, value] : m_before.items())
            if (!after.contains(key)) keys.insert(QString::fromStdString(key));
        return keys;
    }

private:
    const UserDefaults& m_store;
    nlohmann::json m_before;
};

// Records the names of the notifications posted on a centre while it lives.
class PostedNotifications {
public:
    PostedNotifications(const QStringList& names, NotificationCenter& center = NotificationCenter::defaultCenter())
    {
        for (const QString& name : names)
            m_tokens.push_back(center.addObserver(name, [this](const QString& posted, const NotificationCenter::Payload&) {
                m_posted << posted;
            }));
    }
    QSet<QString> names() const { return QSet<QString>(m_posted.begin(), m_posted.end()); }
    int count() const { return int(m_posted.size()); }

private:
    QStringList m_posted;
    std::vector<ObserverToken> m_tokens;
};
