#include "studio/canvas/HomeHeroBand.h"

#include "studio/canvas/HomeHealthBannerPill.h"
#include "studio/canvas/HomeTexts.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppModel.h"
#include "studio/window/StudioAppLink.h"
#include "studio/window/StudioWindowContext.h"

#include "Platform/Calendar.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

HomeHeroBand::HomeHeroBand(StudioWindowContext& context, PrivacyShieldStore& shield, std::function<double()> now,
                           QWidget* parent)
    : QWidget(parent), m_context(context), m_shield(shield), m_now(std::move(now)), m_greeting(new QLabel(this)),
      m_status(new QLabel(this)),
      m_pill(new HomeHealthBannerPill(QStringLiteral("folder.badge.questionmark"),
                                      ComponentPainter::color(SystemColors::orange()), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_greeting->setFont(AppTypography::system(22, QFont::DemiBold));
    m_greeting->setTextFormat(Qt::PlainText);
    m_status->setFont(AppTypography::system(13, QFont::Normal, AppTypography::Design::standard, true));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    texts->addWidget(m_greeting);
    texts->addWidget(m_status);
    column->addLayout(texts);
    column->addWidget(m_pill);
    m_pill->setAction(StringTable::localized(QStringLiteral("Grant Access")), [this] { grantAccess(); });

    connect(&context.model, &AppModel::statusChanged, this, &HomeHeroBand::refresh);
    connect(&context.model, &AppModel::settingsChanged, this, &HomeHeroBand::refresh);
    connect(&shield, &PrivacyShieldStore::isActiveChanged, this, &HomeHeroBand::refresh);
    refresh();
}

QString HomeHeroBand::accessMessage(qint64 folders)
{
    if (folders == 1) return StringTable::localized(QStringLiteral("1 folder needs access permission"));
    return StringTable::formatted(QStringLiteral("%@ folders need access permission"), {Formatters::groupedInteger(folders)});
}

void HomeHeroBand::refresh()
{
    auto tint = [](QLabel* label, const TokenColor& token) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ComponentPainter::color(token));
        label->setPalette(palette);
    };
    m_greeting->setText(HomeGreeting::title(m_now(), Calendar::current()));
    tint(m_greeting, SystemColors::primary());
    const AppModel& model = m_context.model;
    m_status->setText(m_shield.isActive()
                          ? StringTable::localized(
                                QStringLiteral("Search by description or filename, or drop a file to find similar ones."))
                          : HomeStatusLine::text(model.status().files, model.status().searchable,
                                                 model.settings().roots.size()));
    tint(m_status, SystemColors::secondary());
    const QStringList unavailable = model.unavailableRoots();
    m_pill->setMessage(accessMessage(unavailable.size()));
    m_pill->setVisible(!unavailable.isEmpty());
}

void HomeHeroBand::changeEvent(QEvent* event)
{
    // A new appearance: the texts take its colours.
    if (event->type() == QEvent::PaletteChange) refresh();
    QWidget::changeEvent(event);
}

// The greeting keeps no timer: it is worked out again whenever the home
// comes back on screen.
void HomeHeroBand::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

QString HomeHeroBand::greeting() const { return m_greeting->text(); }

QString HomeHeroBand::statusText() const { return m_status->text(); }

HomeHealthBannerPill* HomeHeroBand::pill() const { return m_pill->isHidden() ? nullptr : m_pill; }

void HomeHeroBand::grantAccess()
{
    // The walk may outlive the home: only the application link (which
    // outlives every window) is captured.
    StudioAppLink& app = m_context.app;
    QWidget* window = QApplication::activeWindow() ? QApplication::activeWindow() : this->window();
    app.unlockAllUnreadableFolders(window, [&app](int granted) {
        if (granted == 0) app.showSettings(QStringLiteral("folders"));
    });
}
