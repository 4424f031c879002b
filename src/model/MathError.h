#pragma once
// Arithmetic faults in the models.
//
// The models compute in double and store 32-bit floats. A division by zero,
// an invalid operation (square root of a negative number, a negative base to
// a fractional power, 0/0) or an overflow must never leave a model operation
// as a NaN or an infinity: it would reach a graph or a file. Public model
// operations therefore run under an FpGuard, which clears the floating-point
// status flags on entry and raises EMathError on exit if a fault was flagged.

#include <cfenv>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace cx {

class EMathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kMsgDivByZero = "Floating point division by zero";
inline constexpr const char* kMsgInvalid = "Invalid floating point operation";
inline constexpr const char* kMsgOverflow = "Floating point overflow";

// The floating-point status flags. On x86-64 the models' arithmetic runs in
// SSE registers, whose flags live in MXCSR; the x87 status word is read and
// cleared too, for the odd library routine that uses it. Going straight to the
// two registers is several times cheaper than the <cfenv> calls, which matters
// for operations evaluated a million times in an optimisation. Elsewhere the
// portable calls serve.
namespace fpflags {
#if defined(__x86_64__) && defined(__GNUC__)
inline constexpr unsigned kInvalid = 0x01, kDivByZero = 0x04, kOverflow = 0x08, kAll = 0x3F;

inline unsigned Read()
{
    std::uint32_t csr;
    std::uint16_t sw;
    asm volatile("stmxcsr %0" : "=m"(csr) : : "memory");
    asm volatile("fnstsw %0" : "=am"(sw) : : "memory");
    return (csr | sw) & kAll;
}

inline void Clear()
{
    std::uint32_t csr;
    asm volatile("stmxcsr %0" : "=m"(csr));
    csr &= ~std::uint32_t(kAll);
    asm volatile("ldmxcsr %0" : : "m"(csr) : "memory");
    asm volatile("fnclex" : : : "memory");
}

#else
inline constexpr unsigned kInvalid = FE_INVALID, kDivByZero = FE_DIVBYZERO, kOverflow = FE_OVERFLOW,
                          kAll = FE_ALL_EXCEPT;
inline unsigned Read() { return unsigned(std::fetestexcept(FE_ALL_EXCEPT)); }
inline void Clear() { std::feclearexcept(FE_ALL_EXCEPT); }
#endif
} // namespace fpflags

// Raises EMathError for the first fault flagged in the status word.
inline void RaiseIfFpFault()
{
    const unsigned f = fpflags::Read() & (fpflags::kInvalid | fpflags::kDivByZero | fpflags::kOverflow);
    if (f == 0)
        return;
    fpflags::Clear();
    if (f & fpflags::kInvalid)
        throw EMathError(kMsgInvalid);
    if (f & fpflags::kDivByZero)
        throw EMathError(kMsgDivByZero);
    throw EMathError(kMsgOverflow);
}

// Scope guard for a public model operation. Nested guards are cheap: only the
// outermost one clears and checks the flags, so the inner operations of a
// daily calculation do not pay for it a million times.
class FpGuard {
public:
    FpGuard() noexcept
        : m_outer(s_depth++ == 0)
    {
        if (m_outer)
            fpflags::Clear();
    }
    FpGuard(const FpGuard&) = delete;
    FpGuard& operator=(const FpGuard&) = delete;
    ~FpGuard() { --s_depth; }

    // Call before returning; throws EMathError on a flagged fault.
    void check() const
    {
        if (m_outer)
            RaiseIfFpFault();
    }

    // Returns v after checking the flags. The compiler may otherwise compute a
    // value that lives only in a register after the flags were tested; the
    // empty asm forces v to exist before the test.
    template <typename T>
    T ret(T v) const
    {
        Materialize(v);
        check();
        return v;
    }

    template <typename T>
    static void Materialize(T& v)
    {
        asm volatile("" : "+m"(v));
    }

private:
    bool m_outer;
    static inline thread_local int s_depth = 0;
};

// Checks the flags around a callable and returns its result.
template <typename F>
auto Guarded(F&& f)
{
    FpGuard g;
    if constexpr (std::is_void_v<decltype(f())>) {
        f();
        g.check();
    } else {
        return g.ret(f());
    }
}

// For the few operations that catch their own faults and return a fixed value
// (the boundary-layer conductance returns 0, the CO2-function coefficients -1):
// runs f with clean flags and tells whether it faulted. Flags raised before the
// call are put back, so an enclosing guard still sees its own faults.
template <typename F>
bool FaultsLocally(F&& f)
{
    // The library calls are opaque to the compiler, which keeps the
    // computation of f between them; f should still pass its result through
    // FpGuard::Materialize.
    std::fexcept_t saved;
    std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    f();
    const bool faulted = std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW) != 0;
    std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
    return faulted;
}

} // namespace cx
