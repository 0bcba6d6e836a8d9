// A settings pane under test: the recording backend, the page's model, an
// application model loaded from the stores, and a window model, wired the way
// the page wires them (reload on a revision move or a settings change). The
// settings record lives in a suite of its own ("settingsRecord"), apart from
// the standard store, so a test can tell which store a control wrote to;
// both are emptied before each pane. Also: the changed keys of a store, the
// posted notifications, and choosing in a pop-up or a segmented picker.
#pragma once

#include "RecordingSettingsBackend.h"

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "panel/PanelFakes.h"
#include "prefs/CoreNotifications.h"
#include "search/RecentSearchesStore.h"
#include "settings/SettingsContext.h"
#include "settings/SettingsPane.h"
#include "settings/SettingsState.h"
#include "appcore/AppModel.h"
#include "appcore/AppSettings.h"
#include "searchstate/SearchModel.h"
#include "support/TestSupport.h"
#include "components/SegmentedPicker.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace PaneRigStores {

// Names the record's suite before anything opens it (AppSettings::defaults()
// settles its store on first use).
class SeparateRecordSuite : public ::testing::Environment {
public:
    void SetUp() override { UserDefaults::standard().setText(QStringLiteral("defaultsSuite"), QStringLiteral("settingsRecord")); }
};
inline ::testing::Environment* const separateRecordSuite =
    ::testing::AddGlobalTestEnvironment(new SeparateRecordSuite);

inline void empty(UserDefaults& store)
{
    const nlohmann::json values = store.persistentValues();
    for (const auto& [key, value] : values.items()) {
        const QString name = QString::fromStdString(key);
        if (name != QLatin1String("defaultsSuite")) store.remove(name);
    }
}

// The keys whose value differs between two snapshots (added, changed or removed), sorted.
inline QStringList changedKeys(const nlohmann::json& before, const nlohmann::json& after)
{
    QStringList keys;
    for (const auto& [key, value] : after.items())
        if (!before.contains(key) || before.at(key) != value) keys << QString::fromStdString(key);
    for (const auto& [key, value] : before.items())
        if (!after.contains(key)) keys << QString::fromStdString(key);
    keys.sort();
    return keys;
}

} // namespace PaneRigStores

// Every notification a settings control may post, recorded as
// "name" or "name=value" in order.
class PostRecorder {
public:
    PostRecorder()
    {
        namespace N = CoreNotifications;
        for (const QString& name :
             {N::menuBarVisibilityChanged, N::dockVisibilityChanged, N::appearanceModeChanged,
              N::itemSubtitlePreferencesChanged, N::screenshotPreferencesChanged,
              N::screenshotRetentionPreferencesChanged, N::previewPreferencesChanged, N::gridPreferencesChanged,
              N::toolbarPreferencesChanged, N::menuBarPreferencesChanged})
            m_tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                name, [this](const QString& posted, const NotificationCenter::Payload& payload) {
                    const QVariant object = payload.value(CoreNotifications::objectKey);
                    posts << (object.typeId() == QMetaType::Bool
                                  ? posted + QStringLiteral("=") + (object.toBool() ? QStringLiteral("on") : QStringLiteral("off"))
                                  : posted);
                }));
    }
    QStringList posts;

private:
    std::vector<ObserverToken> m_tokens;
};

template <typename Pane>
struct PaneRig {
    PaneRig()
    {
        PaneRigStores::empty(UserDefaults::standard());
        PaneRigStores::empty(AppSettings::defaults());
        RecentSearchesStore::shared().setHistoryEnabled(true);
        model = std::make_unique<AppModel>(AppSettings::load());
        search = std::make_unique<SearchModel>(engine, clock, UserDefaults::standard());
        context = std::make_unique<SettingsContext>(SettingsContext{state, backend, *model, search.get(), {}});
        pane = std::make_unique<Pane>(*context);
        QObject::connect(&state, &SettingsState::prefsRevisionChanged, pane.get(), [this] { pane->reload(); });
        QObject::connect(model.get(), &AppModel::settingsChanged, pane.get(), [this] { pane->reload(); });
        pane->resize(720, 1400);
        pane->show();
        QApplication::processEvents();
    }
    ~PaneRig()
    {
        pane.reset();
        search.reset();
    }

    // Runs `act` and reports what it changed.
    struct Outcome {
        QStringList recordKeys;
        QStringList standardKeys;
        QStringList posts;
        int revisionMoves = 0;
    };
    template <typename Act>
    Outcome observe(Act&& act)
    {
        const nlohmann::json record = AppSettings::defaults().persistentValues();
        const nlohmann::json standard = UserDefaults::standard().persistentValues();
        const int revision = state.prefsRevision();
        PostRecorder recorder;
        act();
        return {PaneRigStores::changedKeys(record, AppSettings::defaults().persistentValues()),
                PaneRigStores::changedKeys(standard, UserDefaults::standard().persistentValues()), recorder.posts,
                state.prefsRevision() - revision};
    }

    RecordingSettingsBackend backend;
    SettingsState state{backend};
    FakeEngine engine;
    FakeClock clock;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<SearchModel> search;
    std::unique_ptr<SettingsContext> context;
    std::unique_ptr<Pane> pane;
};

// Chooses the entry at `index` as a user would: a pop-up's activation, or a
// click on the picker's segment.
inline void choose(QWidget* control, int index)
{
    if (auto* menu = qobject_cast<QComboBox*>(control)) {
        menu->setCurrentIndex(index);
        Q_EMIT menu->activated(index);
        return;
    }
    if (auto* picker = qobject_cast<SegmentedPicker*>(control)) {
        const int segments = int(picker->titles().size());
        const QPointF at((index + 0.5) * picker->width() / segments, picker->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, picker->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(picker, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, picker->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(picker, &release);
        return;
    }
    ADD_FAILURE() << "not a choice control";
}

// The text a choice control shows now.
inline QString shownChoice(QWidget* control)
{
    if (auto* menu = qobject_cast<QComboBox*>(control)) return menu->currentText();
    if (auto* picker = qobject_cast<SegmentedPicker*>(control))
        return picker->currentIndex() >= 0 ? picker->titles().value(picker->currentIndex()) : QString();
    return QStringLiteral("(not a choice control)");
}
