// Parsing of index-service's command line.
#include "service/ServiceArguments.h"

#include "Platform/PathText.h"

// Fills one struct from the argument list in a single left-to-right pass, or yields nothing at the
// first argument it can't accept. Options and folders may be mixed in any order; a repeated list
// option adds to its list, while a repeated --index or --stall-seconds keeps the last value. Paths
// are stored through PathText::standardized, extensions as typed.
const char* const ServiceArguments::usage
    = "usage: furrow index-service --index DIR [--backfill] [--prune] [--exclude PATH]... [--exclude-ext EXT]... "
      "[--code-root PATH]... [--code-exclude PATH]... [--stall-seconds N] [ROOT...]\n";

std::optional<ServiceArguments> ServiceArguments::parse(const QStringList& args) {
    ServiceArguments a;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Moves `i` onto the value so that the loop's own step then passes it: in `--index a b`,
        // `i` goes from 0 to 1 here and `b` is read next, as a root.
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        std::optional<QString> v;
        if (arg == QLatin1String("--backfill")) a.backfill = true;
        else if (arg == QLatin1String("--prune")) a.prune = true;
        else if (arg == QLatin1String("--index")) { if (!(v = value())) return std::nullopt; a.index = PathText::standardized(*v); }
        else if (arg == QLatin1String("--exclude")) { if (!(v = value())) return std::nullopt; a.excluded << PathText::standardized(*v); }
        else if (arg == QLatin1String("--exclude-ext")) { if (!(v = value())) return std::nullopt; a.excludedTypes << *v; }
        else if (arg == QLatin1String("--code-root")) { if (!(v = value())) return std::nullopt; a.codeRoots << PathText::standardized(*v); }
        else if (arg == QLatin1String("--code-exclude")) { if (!(v = value())) return std::nullopt; a.codeExcluded << PathText::standardized(*v); }
        else if (arg == QLatin1String("--stall-seconds")) {
            bool ok = false;
            if (!(v = value())) return std::nullopt;
            a.stallSeconds = v->toDouble(&ok);
            if (!ok || a.stallSeconds <= 0) return std::nullopt;
        } else if (arg.startsWith(QLatin1String("--"))) return std::nullopt;
        else a.roots << PathText::standardized(arg);
    }
    // Can only be checked after the loop, since --index may come last. An empty list of roots is
    // accepted.
    if (a.index.isEmpty()) return std::nullopt;
    return a;
}
