#pragma once
// Helpers for the photosynthesis model tests.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace phystest {

// A published reference value written with its digits ("22.264",
// "1,822,228"): the model value must round to it, that is lie within half a
// unit of its last digit.
inline ::testing::AssertionResult MatchesDigits(double actual, const std::string& reference)
{
    std::string plain;
    for (char c : reference)
        if (c != ',')
            plain += c;
    const double expected = std::strtod(plain.c_str(), nullptr);
    const auto dot = plain.find('.');
    const int decimals = dot == std::string::npos ? 0 : int(plain.size() - dot - 1);
    const double tol = 0.5 * std::pow(10.0, -decimals);
    if (std::fabs(actual - expected) <= tol * (1 + 1e-9))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "value " << testing::PrintToString(actual) << " does not round to "
                                         << reference;
}

} // namespace phystest
