#pragma once
// Choice of the arithmetic kernel that evaluates the candidates of the
// protein search. Every kernel gives the same bits; the wider ones evaluate
// more candidates per instruction. By default the search takes the widest
// kernel the processor runs; tests and benchmarks force each one in turn.

#include <vector>

namespace cx::search {

enum class Kernel {
    Auto,   // the widest kernel this processor supports
    Scalar, // one candidate at a time (two interleaved), no vector registers
    Sse2,   // two candidates per instruction, every x86-64 processor
    Avx2,   // four candidates per instruction
    Avx512, // eight candidates per instruction
};

// Whether this processor (and its operating system) can run the kernel.
bool KernelSupported(Kernel k);
const char* KernelName(Kernel k);
// The kernel that Auto stands for on this processor.
Kernel WidestKernel();

// Forces the kernel of every following search in the process; Auto restores
// the default. A kernel the processor lacks falls back to the widest one.
void ForceKernel(Kernel k);
// The kernel the next search will use.
Kernel ActiveKernel();

// Collects, for searches run on the calling thread, every candidate's
// objective in search order (appended); nullptr stops collecting.
void TraceObjectives(std::vector<float>* objectives);

} // namespace cx::search
