// SPDX-License-Identifier: GPL-3.0-or-later
#include "tukeytest.h"

#include "comparison/distributions.h"
#include "comparison/rangetail.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>

namespace tarvek
{

namespace
{

// The critical q and the tail table of the last few (treatments, df, alpha): the indices of
// one session mostly share their design, and both cost some hundred integrations. Each is a
// function of its key alone, so the figures do not depend on what was compared before.
struct RangeFigures {
    int means;
    int df;
    double alpha;
    double critical;
    std::shared_ptr<const RangeTail> tail;
};

RangeFigures rangeFigures(int k, int df, double alpha)
{
    thread_local std::deque<RangeFigures> recent;
    for (const RangeFigures &f : recent)
        if (f.means == k && f.df == df && f.alpha == alpha)
            return f;
    const double critical = Distributions::rangeQuantile(1.0 - alpha, k, df);
    // Up to 16 treatments (120 pairs) every p-value is the library's own.
    auto tail = std::make_shared<const RangeTail>(k, df, critical, k * (k - 1) / 2 > 120);
    recent.push_front(RangeFigures{k, df, alpha, critical, std::move(tail)});
    if (recent.size() > 4)
        recent.pop_back();
    return recent.front();
}

} // namespace

QVector<TukeyPair> TukeyTest::pairs(const QVector<TreatmentSummary> &means, double residualMs,
                                    int residualDf, double alpha, double *q)
{
    const int k = means.size();
    const RangeFigures figures = rangeFigures(k, residualDf, alpha);
    const double critical = figures.critical;
    const RangeTail &tail = *figures.tail;
    if (q)
        *q = critical;
    QVector<TukeyPair> result;
    result.reserve(k * (k - 1) / 2);
    for (int i = 0; i < k; ++i) {
        for (int j = i + 1; j < k; ++j) {
            TukeyPair pair;
            pair.first = means[i].treatment;
            pair.second = means[j].treatment;
            pair.difference = means[i].mean - means[j].mean;
            const double se = std::sqrt(residualMs / 2.0 * (1.0 / means[i].n + 1.0 / means[j].n));
            pair.minimumDifference = critical * se;
            pair.lower = pair.difference - pair.minimumDifference;
            pair.upper = pair.difference + pair.minimumDifference;
            pair.p = tail.upper(std::fabs(pair.difference) / se);
            pair.separated = std::fabs(pair.difference) >= pair.minimumDifference;
            result.push_back(pair);
        }
    }
    return result;
}

namespace
{

// A group of treatments as a bit set: k is at most a few hundred, so words keep the
// subset tests of the absorb step cheap.
using Group = std::vector<std::uint64_t>;

bool has(const Group &g, int i)
{
    return (g[i / 64] >> (i % 64)) & 1u;
}

void drop(Group &g, int i)
{
    g[i / 64] &= ~(std::uint64_t(1) << (i % 64));
}

bool subsetOf(const Group &a, const Group &b)
{
    for (size_t w = 0; w < a.size(); ++w)
        if (a[w] & ~b[w])
            return false;
    return true;
}

} // namespace

QStringList TukeyTest::letters(int count, const std::vector<char> &separated)
{
    if (count <= 0)
        return {};
    const size_t words = (count + 63) / 64;
    Group all(words, 0);
    for (int i = 0; i < count; ++i)
        all[i / 64] |= std::uint64_t(1) << (i % 64);
    std::vector<Group> groups{all};

    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (!separated[size_t(i) * count + j])
                continue;
            // Insert: each group holding both splits into one without i and one without j.
            std::vector<Group> kept;
            std::vector<Group> split;
            for (const Group &g : groups) {
                if (has(g, i) && has(g, j)) {
                    Group withoutI = g;
                    drop(withoutI, i);
                    Group withoutJ = g;
                    drop(withoutJ, j);
                    split.push_back(std::move(withoutI));
                    split.push_back(std::move(withoutJ));
                } else {
                    kept.push_back(g);
                }
            }
            if (split.empty())
                continue;
            // Absorb: a new group inside another group says nothing more. The kept groups
            // were not inside one another before, nor inside a new group, which is a part of
            // a group that was there.
            for (size_t s = 0; s < split.size(); ++s) {
                bool absorbed = false;
                for (const Group &g : kept)
                    if (subsetOf(split[s], g)) {
                        absorbed = true;
                        break;
                    }
                for (size_t t = 0; t < split.size() && !absorbed; ++t) {
                    if (t == s || !subsetOf(split[s], split[t]))
                        continue;
                    // Of two equal new groups, the later one goes.
                    absorbed = !subsetOf(split[t], split[s]) || t < s;
                }
                if (!absorbed)
                    kept.push_back(split[s]);
            }
            groups = std::move(kept);
        }
    }

    // Letters in the order the groups first appear along the means: by their first
    // treatment, then their next one, and so on.
    std::sort(groups.begin(), groups.end(), [count](const Group &a, const Group &b) {
        for (int i = 0; i < count; ++i) {
            if (has(a, i) != has(b, i))
                return has(a, i);
        }
        return false;
    });
    QStringList result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString text;
        for (size_t g = 0; g < groups.size(); ++g)
            if (has(groups[g], i))
                text += letterName(int(g));
        result.push_back(text);
    }
    return result;
}

QString TukeyTest::letterName(int index)
{
    const int round = index / 52;
    const int inRound = index % 52;
    const QChar letter = inRound < 26 ? QChar('a' + inRound) : QChar('A' + inRound - 26);
    return QString(letter) + QString(round, QChar('\''));
}

} // namespace tarvek
