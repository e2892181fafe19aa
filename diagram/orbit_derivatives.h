#pragma once

#include <cstdint>

#include "maps/map.h"

// The orbit of x under f_r for m steps, with its derivatives by x and by r
// and their derivatives by x again: what Newton's method on the two
// equations of a cycle's birth or doubling needs.
struct OrbitDerivatives {
    double x = 0.0;    // f^m(x)
    double dx = 1.0;   // (f^m)'(x)
    double dr = 0.0;   // ∂f^m/∂r
    double dxx = 0.0;  // (f^m)''(x)
    double dxr = 0.0;  // ∂(f^m)'/∂r
};

// The chain rule through m steps of `at` (a map's At, or one that calls
// it), in this order.
template <typename At>
OrbitDerivatives IterateWith(const At& at, double r, double x0, std::uint64_t m) {
    OrbitDerivatives it{x0};
    for (std::uint64_t k = 0; k < m; ++k) {
        const auto [f, fx, fr, fxx, fxr] = at(r, it.x);
        it = {f, fx * it.dx, fx * it.dr + fr, fxx * it.dx * it.dx + fx * it.dxx,
              fxx * it.dx * it.dr + fxr * it.dx + fx * it.dxr};
    }
    return it;
}

// The same through m steps of a map kernel's At, inlined.
template <typename Kernel>
OrbitDerivatives IterateWithDerivatives(const Kernel& kernel, double r, double x0, std::uint64_t m) {
    return IterateWith([&kernel](double rate, double x) { return kernel.At(rate, x); }, r, x0, m);
}
