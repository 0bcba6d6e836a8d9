// A private user-defaults store, screen-capture domain and notification
// centre for one test, with a spy that records every post.
#pragma once

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PreferenceStorage.h"
#include "support/TestSupport.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <vector>

// One recorded post; the object is an invalid variant when the post carried none.
struct Post {
    QString name;
    QVariant object;
};

class PreferenceTest : public ::testing::Test {
protected:
    PreferenceTest()
        : defaults("Tallowmere", folder.path()), screenCapture("com.apple.screencapture", folder.path()),
          override(defaults, center, &screenCapture),
          spy(center.addObserver(QString(), [this](const QString& name, const NotificationCenter::Payload& payload) {
              posts.push_back({name, payload.value(CoreNotifications::objectKey)});
          })) {}

    // The order of these members matters, as they are built from top to bottom and destroyed in
    // reverse: the stores need the folder's path, and the override needs both stores and the
    // centre.
    TempFolder folder;
    UserDefaults defaults;
    UserDefaults screenCapture;
    NotificationCenter center;
    PreferenceStorage::Override override;
    // Declared before the spy, whose callback appends here, so the list outlives it.
    std::vector<Post> posts;
    ObserverToken spy;
};
