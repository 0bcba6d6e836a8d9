// One chip of the staging shelf without its widget: the staged row, the
// view state a chip starts empty each time it is made (thumbnail, hover,
// recognised text, the copied flash), the shield's say over its title and
// blur, and what its buttons and context menu do. It loads its thumbnail
// when made (memory first, then the thumbnail service) and, for pictures,
// recognises their text on the chips' recognition queue; both are
// cancelled when the chip goes away, and a recognition that has not started
// by then never runs.
//
// Made and owned by StagingShelfModel, one per staged row id. GUI thread.
#pragma once

#include "Platform/SerialQueue.h"
#include "components/ResultRow.h"
#include "shelf/StagedChipRules.h"
#include "shelf/StagingShelfServices.h"

#include <QImage>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class StagedFileChipModel : public QObject {
    Q_OBJECT
public:
    // `onUnstage` removes the row from the shelf; `onClick` is the single-click
    // action (may be empty). `services` must be resolved.
    StagedFileChipModel(const ResultRow& row, const StagingShelfServices& services, bool isPrivacyShieldActive,
                        std::function<void()> onUnstage, std::function<void()> onClick, QObject* parent = nullptr);
    ~StagedFileChipModel() override;

    const ResultRow& row() const { return m_row; }
    // A new version of the row under the same id; a new URL loads anew.
    void setRow(const ResultRow& row);
    void setPrivacyShieldActive(bool active);
    bool isPrivacyShieldActive() const { return m_shieldActive; }
    // Whether the mail composer can take the file ("Share…").
    void setCanShare(bool canShare);

    const QImage& thumbnail() const { return m_thumbnail; }
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);
    const std::optional<QString>& ocrText() const { return m_ocrText; }
    bool hasCopied() const { return m_hasCopied; }
    // The file test's answer (known shortly after the chip is made).
    bool isScreenshotFile() const { return m_isScreenshotFile; }

    StagedChipRules::Shield shield() const;
    QString title() const;
    QString toolTip() const;
    double blurRadius() const;
    QString kindSymbol() const { return StagedChipRules::kindSymbol(m_row.kind); }
    QList<StagedChipRules::MenuEntry> menuEntries() const;

    void click();
    void open();
    // The hover copy button: the file on the clipboard, the copied flash for
    // 1.2 s (each click schedules its own reset; the first to come clears
    // it) and a toast naming the file.
    void copy();
    void run(StagedChipRules::MenuAction action);

    // The chip is going away: its thumbnail load and a recognition that has
    // not started end now, and no answer reaches it any more.
    void stopLoading();

    static constexpr double copiedSeconds = 1.2;

Q_SIGNALS:
    // Any of the state above changed.
    void changed();

private:
    void startLoading();
    void thumbnailArrived(const QImage& image);
    void setHasCopied(bool value);

    ResultRow m_row;
    StagingShelfServices m_services;
    bool m_shieldActive = false;
    bool m_canShare = false;
    std::function<void()> m_onUnstage;
    std::function<void()> m_onClick;

    QImage m_thumbnail;
    bool m_hovered = false;
    std::optional<QString> m_ocrText;
    bool m_hasCopied = false;
    bool m_isScreenshotFile = false;

    // Bumped by every (re)start, so answers of an earlier load are dropped.
    quint64 m_generation = 0;
    std::shared_ptr<ThumbnailLoad> m_thumbnailLoad;
    SerialQueue::WorkItem m_recognition;
};
