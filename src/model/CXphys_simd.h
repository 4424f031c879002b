#pragma once
// Vector kernels of the protein search: the layer sums and the objectives of
// many candidates at once. Each lane repeats the scalar double arithmetic of the daily
// calculation operation by operation and in the same order (no fused
// multiply-add, no reciprocal estimates; division and square root are
// correctly rounded in every width), so each lane's sums equal the scalar
// ones to the bit. The wider kernels are compiled for their instruction set
// with target attributes and only called after a run-time check.

#include <cstddef>

namespace cx::search::detail {

// The columns are candidates, the rows layers. Inputs not depending on the
// candidate are per layer (tau, Il_s, Il_d as doubles, exactly the floats of
// the daily calculation) or constants; the intercepted fraction as the
// profile uses it is given per layer and column (gpT[l * stride + column]),
// and the top-of-canopy protein per column.
struct ColumnArgs {
    std::size_t layers = 0;
    const double* tau = nullptr;
    const double* Il_s = nullptr;
    const double* Il_d = nullptr;
    const double* gpT = nullptr;
    std::size_t stride = 0;
    const double* fp0 = nullptr;
    double fpb = 0;
    double fpRef = 0;
    double fpPmMx = 0;
    double ratioPmMx = 0;
    double pe = 0;
    double pmRefFcFt = 0;
    bool thPositive = false;
    double fourTh = 0;
    double halfOverTh = 0;
    // Optional: the layers' results (topPg[l]) for every protein content
    // from topLow to topHigh, a range in which the results are all the same.
    const double* topPg = nullptr;
    double topLow = 0;
    double topHigh = 0;
    int columns = 0; // a multiple of the kernel's width
    // The daily balance: the growth efficiency per column and the constants
    // of phys::DayConstants.
    const double* Y = nullptr;
    double LAI = 0;
    double dayLength = 0;
    double dayFpRef = 0;
    double muRef = 0;
    double fQ = 0;
    double shootW = 0;
    double eta = 0;
    bool exponential = false;
    // Out: each column's objective (an exact float).
    double* objective = nullptr;
};

// Each returns false when a layer's hyperbola has a negative discriminant
// (the caller raises the invalid-operation error the scalar path raises).
#if defined(__x86_64__) && defined(__GNUC__)
bool SumColumnsSse2(const ColumnArgs& a);
bool SumColumnsAvx2(const ColumnArgs& a);
bool SumColumnsAvx512(const ColumnArgs& a);
// Each layer's gross photosynthesis for the protein contents a.fp0 (one per
// column, exact floats), into table[l * a.stride + column].
bool LayerPgTableSse2(const ColumnArgs& a, double* table);
bool LayerPgTableAvx2(const ColumnArgs& a, double* table);
bool LayerPgTableAvx512(const ColumnArgs& a, double* table);
#endif

} // namespace cx::search::detail
