#pragma once
// Safety copies beside the database: the file kept before a restore
// (KORBATO_PRED_OBNOVOU.FDB) and the old database kept by a structure
// transfer (KORBATO_OLD.FDB). The next operation never throws the previous
// copy away: it moves aside under a name with its date
// (KORBATO_PRED_OBNOVOU_20190319-080502.FDB, the time the copy was last
// written), and of those dated copies the newest few are kept.

#include <QString>
#include <QStringList>

inline constexpr int kPonechatUschovanychKopii = 3;

// The dated name of a safety copy for the given time, e.g.
// /data/KORBATO_OLD.FDB -> /data/KORBATO_OLD_20190319-080502.FDB.
QString NazevDatovaneKopie(const QString& kopie, const class QDateTime& cas);

// The dated copies of kopie in its folder, newest first.
QStringList DatovaneKopie(const QString& kopie);

// Moves an existing safety copy aside under its dated name (a second copy of
// the same second gets "_2", "_3"…) and removes the dated copies beyond the
// newest `ponechat`. Nothing there: true. False with the reason in chyba when
// the copy cannot be moved (it then stays where it is); a dated copy that
// cannot be removed is only left behind.
bool OdsunoutUschovanouKopii(const QString& kopie, QString* chyba = nullptr, int ponechat = kPonechatUschovanychKopii);
