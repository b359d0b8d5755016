/*
 * Transforms the data in place by radix-2 steps: the values are first put in bit-reversed order,
 * then combined in blocks of doubling length, which leaves the result in natural order.
 */
#include "conditions/Fft.h"

#include <cassert>
#include <cmath>
#include <numbers>
#include <utility>

namespace conditions {

void Fft(std::vector<std::complex<double>>& data, bool inverse)
{
    const std::size_t n = data.size();
    assert((n & (n - 1)) == 0 && "a power of two");
    // j follows i with its bits reversed, by a carry that runs from the top bit down: for n = 8 it
    // goes 4, 2, 6, 1 and so on.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Each pair is swapped once only; a second swap would undo the first.
        if (i < j)
            std::swap(data[i], data[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = (inverse ? 2.0 : -2.0) * std::numbers::pi / static_cast<double>(length);
        const std::size_t half = length / 2;
        // The twiddles of each stage computed directly, so that rounding does not build up along a stage.
        std::vector<std::complex<double>> twiddle(half);
        for (std::size_t k = 0; k < half; ++k)
            twiddle[k] = std::polar(1.0, angle * static_cast<double>(k));
        for (std::size_t start = 0; start < n; start += length) {
            for (std::size_t k = 0; k < half; ++k) {
                const std::complex<double> odd = data[start + k + half] * twiddle[k];
                // The upper half is written first, since both results need the old data[start +
                // k].
                data[start + k + half] = data[start + k] - odd;
                data[start + k] += odd;
            }
        }
    }
    if (inverse)
        for (std::complex<double>& value : data)
            value /= static_cast<double>(n);
}

} // namespace conditions
