#pragma once

#include <complex>
#include <vector>

namespace conditions {

/// The discrete Fourier transform in place, of a power-of-two length: X[k] = sum x[n] e^(-2 pi i k n / N),
/// or with inverse the sum with e^(+...) divided by N.
void Fft(std::vector<std::complex<double>>& data, bool inverse = false);

} // namespace conditions
