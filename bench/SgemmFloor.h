// OpenBLAS's best sgemm rate at the sentence encoder's shapes, measured in
// the calling benchmark's run: bench_SgemmFloor is started once per core type
// (the one OpenBLAS detects, Haswell's AVX2 kernel and SkylakeX's AVX-512
// kernel, each in that child's environment only) and the highest figure is
// kept for one core; the all-core floor is that rate times the cores the
// process may use (ProcessorCount). Zero when the program is missing or fails.
// Figures on a shared machine: each rate is given per second of wall time
// and per second of processor time the process used (its busy cores), the
// latter what one core achieves however many other processes compete.
#pragma once

#include <QString>
#include <chrono>
#include <ctime>

struct SgemmFloor {
    double oneCoreGflops = 0;   // per busy core, best over one window and a pass of eight
    double allCoresGflops = 0;          // cores x oneCoreGflops
    double allCoresMeasuredGflops = 0;  // threaded OpenBLAS, wall, best over passes of 1,024 and 4,096 rows
    double allCoresPerBusyCore = 0;
    unsigned cores = 0;
    QString oneCoreType, allCoresType;

    // Measured once per process, on first use.
    static const SgemmFloor& measured();
    // The one-core figure again, now, for OpenBLAS's core type `coreType`
    // (oneCoreType of measured()): a few seconds, for
    // figures that pair each of their rounds with a floor measured just
    // before it.
    static double oneCoreNow(const QString& coreType);
};

// Wall and processor seconds (all threads of the process) since made.
class BusyClock {
public:
    BusyClock() : m_wall(std::chrono::steady_clock::now()), m_cpu(processSeconds()) {}
    double wallSeconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count(); }
    double busySeconds() const { return processSeconds() - m_cpu; }

private:
    static double processSeconds() {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }
    std::chrono::steady_clock::time_point m_wall;
    double m_cpu;
};
