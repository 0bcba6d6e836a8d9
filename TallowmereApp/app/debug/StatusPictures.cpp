// StatusPictures: the status-icon sheet and the menu header.
#include "debug/StatusPictures.h"

#include "companion/MenuStatusView.h"
#include "debug/Snapshot.h"
#include "components/StatusIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace StatusPictures {

const std::vector<IconState>& iconStates() {
    static const std::vector<IconState> states{{std::nullopt, false, false}, {0.0, false, false}, {0.42, false, false},
                                               {0.9, false, false},          {std::nullopt, true, false},
                                               {std::nullopt, false, true},  {0.42, false, true}};
    return states;
}

QString drawIcons(const QString& file) {
    constexpr int cell = 72;
    const auto& states = iconStates();
    QImage sheet(cell * int(states.size()), cell, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        for (std::size_t k = 0; k < states.size(); ++k) {
            // Each icon on its own image first: the update dot's transparent
            // ring must not cut into the sheet.
            const QImage icon = StatusIcon::image(states[k].progress, states[k].paused, states[k].update, cell / StatusIcon::side);
            painter.drawImage(QRect(int(k) * cell, 0, cell, cell), icon);
        }
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!sheet.save(file, "PNG")) return QStringLiteral("icon: ") + file + QStringLiteral(" not written");
    return QStringLiteral("icon: ") + file;
}

QString drawMenuHeader(AppModel& model, const QString& file) {
    // A window of its own that is never shown: the header at its fitting size.
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MenuStatusView(model, &window));
    window.adjustSize();
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QString failure = Snapshot::write(&window, file, 6);
    if (!failure.isEmpty()) return QStringLiteral("snapshot of menu header failed: ") + failure;
    return QStringLiteral("snapshot: menu header \u2192 ") + file;
}

} // namespace StatusPictures
