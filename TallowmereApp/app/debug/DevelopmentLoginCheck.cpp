// DevelopmentLoginCheck: see DevelopmentLoginCheck.h.
#include "debug/DevelopmentLoginCheck.h"

#include "Platform/LoginCheck.h"
#include "debug/DebugArguments.h"
#include "appcore/AppLog.h"

namespace DevelopmentLoginCheck {

void installIfAsked()
{
    const auto path = DebugArguments::textArgument(QStringLiteral("debugLoginPasswordFile"));
    if (!path || path->isEmpty()) return;
#ifdef NDEBUG
    AppLog::shared().write(QStringLiteral("launch: -debugLoginPasswordFile ignored (release build)"));
#else
    LoginCheck::installChecker(LoginCheck::passwordFileChecker(DebugArguments::expandTilde(*path)));
    AppLog::shared().write(QStringLiteral("launch: login passwords are checked against a password file (development run)"));
#endif
}

} // namespace DevelopmentLoginCheck
