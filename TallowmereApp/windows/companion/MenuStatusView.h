// A compact status block sized for a menu header: the index's status line,
// a detail line (the model download's progress or failure, the chosen
// folders and which of them are out of reach, or a nudge to pick some) and
// a progress bar while there is measurable progress. 280 wide. Follows the
// application model; offers no actions. Rendered off screen for the
// development snapshot of the menu header. Main thread.
#pragma once

#include <QWidget>
#include <optional>

class AppModel;
class CompanionProgressBar;

class MenuStatusView : public QWidget {
    Q_OBJECT
public:
    explicit MenuStatusView(AppModel& model, QWidget* parent = nullptr);

    // The second line for this model; none while nothing is to be said
    // (never, as it stands: without folders it asks for some).
    static std::optional<QString> detail(const AppModel& model);
    // "In Documents, Photos (not connected)": the last component of each
    // folder, in the given order, marked when the engine reports it missing
    // (first) or unreadable.
    static QString foldersLine(const QStringList& roots, const QStringList& missing, const QStringList& unreadable);

    QString statusText() const { return m_statusLine; }
    std::optional<QString> detailText() const { return m_detail; }
    bool isProgressShown() const;

    static constexpr int fixedWidth = 280;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void refresh();
    void placeProgress();
    QStringList detailLines() const;

    AppModel& m_model;
    CompanionProgressBar* m_progress = nullptr;
    QString m_statusLine;
    std::optional<QString> m_detail;
};
