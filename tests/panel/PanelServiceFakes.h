// Fakes the panel's service tests share: a clipboard in memory whose change
// counter moves on every write (also on the writes "other programs" make),
// and a privacy shield over private user defaults.
#pragma once

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "files/HistoryPasteboard.h"
#include "prefs/PrivacyShieldStore.h"
#include "support/TestSupport.h"

#include <QMimeData>
#include <QUrl>
#include <functional>
#include <memory>

class FakePasteboard : public HistoryPasteboard {
public:
    int changeCount() const override { return m_count; }
    const QMimeData* contents() const override {
        if (onRead) onRead();
        return m_data.get();
    }
    bool write(std::unique_ptr<QMimeData> data) override {
        if (refuseWrites) return false;
        m_data = std::move(data);
        ++m_count;
        return true;
    }

    // What another program copies.
    void copy(const std::function<void(QMimeData&)>& fill) {
        auto data = std::make_unique<QMimeData>();
        fill(*data);
        m_data = std::move(data);
        ++m_count;
        if (afterCopy) afterCopy();
    }
    void copyText(const QString& text) {
        copy([&](QMimeData& data) { data.setText(text); });
    }
    // Runs whenever the contents are read (a copy racing the poll).
    std::function<void()> onRead;
    std::function<void()> afterCopy;
    void touch() const { ++m_count; }
    bool refuseWrites = false;

private:
    mutable int m_count = 0;
    std::unique_ptr<QMimeData> m_data;
};

struct ShieldFixture {
    TempFolder folder;
    UserDefaults defaults{QStringLiteral("Tallowmere"), folder.path()};
    NotificationCenter center;
    PrivacyShieldStore shield{defaults, center};
};
