#pragma once
// What the benchmarks share: the database account and the median of a series.

#include "data/fb/Fb.h"

#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

namespace bench {

// The SYSDBA password; KORBATO_DB_PASSWORD overrides it, as in the tests.
inline QString hesloDatabaze()
{
    const QString env = qEnvironmentVariable("KORBATO_DB_PASSWORD");
    return env.isEmpty() ? QStringLiteral("plumbvine") : env;
}

// An attachment to a database file (embedded engine) as SYSDBA.
inline fb::ParametryPripojeni parametryDatabaze(const QString& cesta)
{
    fb::ParametryPripojeni p;
    p.databaze = cesta;
    p.heslo = hesloDatabaze();
    return p;
}

inline double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median of one quantity of a series of measurements.
template <class T, class F>
double median(const std::vector<T>& v, F f)
{
    std::vector<double> x;
    x.reserve(v.size());
    for (const T& i : v) x.push_back(f(i));
    return median(std::move(x));
}

} // namespace bench
