// QuickLookMoment: see QuickLookMoment.h.
#include "previews/QuickLookMoment.h"

#include "previews/QuickLookPanel.h"
#include "appcore/AppLog.h"

#include <QTimer>
#include <cmath>

namespace {
quint64& generation()
{
    static quint64 counter = 0;
    return counter;
}
} // namespace

std::optional<QuickLookMoment::State> QuickLookMoment::displayState(const ResultRow& row)
{
    if (const auto page = row.page(); page && *page >= 2) return State{QStringLiteral("CurrentPage"), double(*page - 1)};
    if (const auto moment = row.moment(); moment && std::isfinite(*moment) && *moment >= 1)
        return State{QStringLiteral("CurrentTime"), *moment};
    return std::nullopt;
}

void QuickLookMoment::show(const std::optional<ResultRow>& row, QuickLookPanel& panel, QObject* context,
                           int firstMilliseconds, int secondMilliseconds)
{
    const quint64 mine = ++generation();
    if (!row) return;
    const std::optional<State> state = displayState(*row);
    if (!state) return;
    QuickLookPanel* target = &panel;
    const ResultRow shown = *row;
    auto attempt = [mine, target, shown, state = *state](bool logs) {
        if (generation() != mine || !target->isVisible() || target->currentItemPath() != shown.url) return;
        target->setDisplayState(state.key, state.value);
        if (logs)
            AppLog::shared().write(QStringLiteral("quick look: ") + shown.name + QStringLiteral(" at ") +
                                   shown.place().value_or(QStringLiteral("?")));
    };
    QTimer::singleShot(firstMilliseconds, context, [attempt] { attempt(true); });
    QTimer::singleShot(secondMilliseconds, context, [attempt] { attempt(false); });
}
