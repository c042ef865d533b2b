// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace tarvek
{

// The upper tail P(Q > q) of the studentized range for one count of means and one residual
// df, for the many pairs of a large comparison: the library's integration costs some 50 µs a
// call, 1225 pairs of 50 treatments would take 60 ms an index. Over 0 to the q where the tail
// falls under 1e-7, pieces of Chebyshev interpolation of the library's own figures (20 points
// each, bounds at fixed multiples of the critical q) agree with them to some 1e-8; the middle
// of each piece is checked against the library, and a table that misses by more than 1e-7 is
// not used (every q then goes to the library). Past the last piece the tail is given as its
// bound there, which is under 1e-7 (the library's own figures there are within its
// integration error of zero).
class RangeTail
{
public:
    // `critical`: q(1 - alpha; means, df), where the pieces are placed.
    RangeTail(double means, double df, double critical, bool interpolate);

    double upper(double q) const;
    bool interpolated() const { return !m_pieces.empty(); }

private:
    struct Piece {
        double low;
        double high;
        std::vector<double> coefficients;
    };
    double direct(double q) const;
    static double evaluate(const Piece &piece, double q);

    double m_means;
    double m_df;
    double m_bound = 0.0;
    std::vector<Piece> m_pieces;
};

} // namespace tarvek
