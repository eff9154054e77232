/*
 * Keeps the single process-wide printing hookup the lists call through.
 */
#include "TiskSeznamu.h"

#include <utility>

namespace {
TiskSeznamu g_tisk;
}

TiskSeznamu& tiskSeznamu() { return g_tisk; }

void NastavitTiskSeznamu(TiskSeznamu tisk) { g_tisk = std::move(tisk); }
