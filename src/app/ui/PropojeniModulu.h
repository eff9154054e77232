#pragma once
// The shell joins the modules' windows to the seams of the lower floors: the
// lists print through the report windows, the editors pick partners and goods
// from the codebooks' lists.

void PropojitModuly();
