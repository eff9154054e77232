#pragma once
// The label windows' local settings (nastaveni.ini, section STITKY): the
// printer position and the issuer chosen last. The main window reads them at
// start and writes them at close; the label windows share the one record the
// main window installs. A value is written back only when it was read from
// the file or the user changed it.

struct TNastaveniStitku {
    int IndexTiskarna = 0;
    // The issuer chosen last; until one is chosen, the firm itself (the
    // label lists' entry -1, from the firm's identity), 0 "Nedefinováno".
    int LastIdVystavce = -1;
    // Filled from the file: only then is there anything to write back.
    bool Nacteno = false;
    // Changed in a label window (written even when the file was not read).
    bool ZmenenaTiskarna = false;
    bool ZmenenVystavce = false;

    void nastavTiskarnu(int index)
    {
        IndexTiskarna = index;
        ZmenenaTiskarna = true;
    }
    void nastavVystavce(int id)
    {
        LastIdVystavce = id;
        ZmenenVystavce = true;
    }
};

// The record the label windows use: the one installed, otherwise a record of
// this process that was never read (so nothing of it is written back unless
// changed).
TNastaveniStitku& NastaveniStitku();
// Installs n (not owned); nullptr goes back to the process's own record.
void NastavitNastaveniStitku(TNastaveniStitku* n);
