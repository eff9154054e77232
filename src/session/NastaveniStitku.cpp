/*
 * Returns the installed record when there is one, otherwise a function-local static record created
 * on first use.
 */
#include "NastaveniStitku.h"

namespace {

TNastaveniStitku* g_nainstalovane = nullptr;

} // namespace

TNastaveniStitku& NastaveniStitku()
{
    static TNastaveniStitku vlastni;
    return g_nainstalovane ? *g_nainstalovane : vlastni;
}

void NastavitNastaveniStitku(TNastaveniStitku* n) { g_nainstalovane = n; }
