// SPDX-License-Identifier: GPL-3.0-or-later
#include "rangetail.h"

#include "comparison/distributions.h"

#include <algorithm>
#include <cmath>

namespace tarvek
{

namespace
{

constexpr int points = 20;
constexpr double negligible = 1e-7;
constexpr double largestMiss = 1e-7;
// Piece bounds as multiples of the critical q: narrow where the tail falls from 1 to a few
// per cent, wider along the tail.
constexpr double bounds[] = {0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0, 12.0, 16.0, 24.0, 32.0};

} // namespace

RangeTail::RangeTail(double means, double df, double critical, bool interpolate)
    : m_means(means), m_df(df)
{
    if (!interpolate || !(critical > 0.0) || !std::isfinite(critical))
        return;
    double low = 0.0;
    bool reached = false;
    for (double factor : bounds) {
        Piece piece{low, critical * factor, std::vector<double>(points, 0.0)};
        std::vector<double> values(points);
        for (int j = 0; j < points; ++j) {
            const double x = std::cos(M_PI * (j + 0.5) / points);
            values[j] = direct(piece.low + (x + 1.0) / 2.0 * (piece.high - piece.low));
        }
        for (int m = 0; m < points; ++m) {
            double sum = 0.0;
            for (int j = 0; j < points; ++j)
                sum += values[j] * std::cos(M_PI * m * (j + 0.5) / points);
            piece.coefficients[m] = 2.0 * sum / points;
        }
        const double middle = (piece.low + piece.high) / 2.0;
        if (!(std::fabs(evaluate(piece, middle) - direct(middle)) <= largestMiss)) {
            m_pieces.clear();
            return;
        }
        low = piece.high;
        m_pieces.push_back(std::move(piece));
        if (factor >= 1.0) {
            m_bound = direct(low);
            if (m_bound < negligible) {
                reached = true;
                break;
            }
        }
    }
    if (!reached)
        m_pieces.clear();
}

double RangeTail::upper(double q) const
{
    if (m_pieces.empty() || !(q >= 0.0))
        return direct(q);
    for (const Piece &piece : m_pieces)
        if (q <= piece.high)
            return std::clamp(evaluate(piece, q), 0.0, 1.0);
    return m_bound;
}

double RangeTail::direct(double q) const
{
    return Distributions::rangeUpper(q, m_means, m_df);
}

double RangeTail::evaluate(const Piece &piece, double q)
{
    // Clenshaw's recurrence for the sum of c[m]·T_m(x), the first term halved.
    const double x = (2.0 * q - piece.low - piece.high) / (piece.high - piece.low);
    double b1 = 0.0;
    double b2 = 0.0;
    for (int m = points - 1; m >= 1; --m) {
        const double t = 2.0 * x * b1 - b2 + piece.coefficients[m];
        b2 = b1;
        b1 = t;
    }
    return x * b1 - b2 + piece.coefficients[0] / 2.0;
}

} // namespace tarvek
