#pragma once
// Inside the Firebird layer only: the client's master interface, its status
// wrappers and the conversion of a failed status into ChybaDatabaze, shared by
// the attachment code and the services.

#include "Fb.h"

#include <firebird/Interface.h>
#include <ibase.h>

namespace fb::rozhrani {

inline Firebird::IMaster* master()
{
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

inline Firebird::IUtil* util() { return master()->getUtilInterface(); }

inline Firebird::IProvider* provider()
{
    static Firebird::IProvider* p = master()->getDispatcher();
    return p;
}

// Status wrapper that throws FbException; each call site converts.
struct Status {
    Firebird::IStatus* raw = master()->getStatus();
    Firebird::ThrowStatusWrapper w{raw};
    ~Status() { w.dispose(); }
    Firebird::ThrowStatusWrapper* operator&() { return &w; }
};

// Status that never throws, for clean-up paths.
struct TichyStatus {
    Firebird::IStatus* raw = master()->getStatus();
    Firebird::CheckStatusWrapper w{raw};
    ~TichyStatus() { w.dispose(); }
    Firebird::CheckStatusWrapper* operator&() { return &w; }
};

// The failed status as the layer's one exception type, with the client's
// formatted message.
inline ChybaDatabaze preved(Firebird::IStatus* status)
{
    char buf[2048];
    util()->formatStatus(buf, sizeof buf, status);
    const ISC_STATUS* v = reinterpret_cast<const ISC_STATUS*>(status->getErrors());
    const int sqlKod = int(isc_sqlcode(v));
    char state[6] = {};
    fb_sqlstate(state, v);
    const long gds = (v[0] == isc_arg_gds) ? long(v[1]) : 0;
    return ChybaDatabaze(QString::fromUtf8(buf), sqlKod, gds, QString::fromLatin1(state, 5));
}

} // namespace fb::rozhrani
