// What each kind of indexing work really costs on this machine. The batch run
// adds measurements to an in-memory value and merges them into "costs.json" in
// the helper's costs folder at the end of every run; a measured device speed
// lives in the same file. From tallies and speed come the Costs that time
// estimates use. Values are plain; merge() and setSpeed() take one process-wide
// lock around their read-modify-write of the file, so two threads never lose
// each other's update. Any thread.
#pragma once

#include "indexing/Costs.h"

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <utility>

struct MeasuredCosts {
    struct Tally {
        double seconds = 0;
        double units = 0;
        bool operator==(const Tally&) const = default;
    };

    struct Speed {
        double embedding = 1;  // matrix probe time / reference time
        double ocr = 1;        // recognition probe time / reference time
        std::optional<std::map<QString, double>> kinds;
        std::optional<QString> device;
        std::optional<int> checks;
        std::optional<bool> doubtful;
        bool operator==(const Speed&) const = default;

        // Raw probe times in seconds.
        struct Seconds {
            double multiplies = 0;
            double ocr = 0;
            bool operator==(const Seconds&) const = default;
        };
        // The reference machine's probe times.
        static constexpr Seconds baseline{0.046, 0.43};

        // The two probes, each giving its time or none. The matrix probe runs
        // first; without its time the recognition probe is not run.
        struct Probes {
            std::function<std::optional<double>()> matrixSeconds;  // null: the built-in probe
            std::function<std::optional<double>()> ocrSeconds;     // null: the built-in probe
        };
        static std::optional<Speed> measure(const Probes& probes = {});
        static std::optional<Seconds> measuredSeconds(const Probes& probes = {});
        static Speed compared(const Seconds& seconds);

        // Line i (0 to 29) of the sample screen the recognition probe reads.
        static QString sampleLine(int i);

        // The costs stored in `folder`; when they hold no speed yet (the
        // first run on this machine), the probes run and their speed is
        // stored there (when a folder is given) and used at once.
        static MeasuredCosts withMeasuredSpeed(const QString& folder, const Probes& probes = {});
    };

    std::map<QString, Tally> tallies;
    std::optional<Speed> speed;

    bool operator==(const MeasuredCosts&) const = default;

    // The kind names in their fixed order, each with the Costs field it reads and writes.
    using Field = double Costs::*;
    static const std::array<std::pair<QString, Field>, 7>& fields();
    // Units at which a kind counts as measured enough.
    static const std::map<QString, double>& enough();

    // "costs.json" in the folder.
    static QString file(const QString& folder);
    // MeasuredCosts() when the file is missing or does not decode whole.
    static MeasuredCosts load(const QString& folder);
    // Creates the folder, writes atomically; failures are silent. Not
    // `durable`: nothing is flushed to disk, and a crash may lose the write.
    void save(const QString& folder, bool durable = true) const;
    // Adds a run's tallies to the file's. A tally is one run's share of an
    // average: it is written without waiting for the disk (which can take
    // longer than the run's last files under load), and a crash loses it.
    static void merge(const MeasuredCosts& run, const QString& folder);
    static void setSpeed(const Speed& speed, const QString& folder, bool forgetTallies);

    void add(const QString& kind, double units, double seconds);
    bool isEmpty() const { return tallies.empty(); }

    Costs expected() const;
    std::optional<double> pace() const;
    Costs costs() const;

    // The JSON text of the file, and its reading (none when it does not decode).
    QByteArray encoded() const;
    static std::optional<MeasuredCosts> decoded(const QByteArray& bytes);
};
