// OpenBLAS's best sgemm rate at the sentence encoder's shapes, measured in
// the calling benchmark's run: bench_SgemmFloor is started once per core type
// (the one OpenBLAS detects, Haswell's AVX2 kernel and SkylakeX's AVX-512
// kernel, each in that child's environment only) and the highest figure is
// kept, for one core and for all cores apart. Zero when the program is
// missing or fails.
#pragma once

#include <QString>

struct SgemmFloor {
    double oneCoreGflops = 0;   // best over one window and a pass of eight
    double allCoresGflops = 0;  // best over passes of 1,024 and 4,096 rows
    QString oneCoreType, allCoresType;

    // Measured once per process, on first use.
    static const SgemmFloor& measured();
};
