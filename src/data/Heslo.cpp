/*
 * Turns a password into its stored hash text, encoding it first as Windows-1250 or, without that
 * codec, as Latin-1.
 */
#include "Heslo.h"

#include <QCryptographicHash>
#include <QTextCodec>

QString HashHesla(const QString& heslo)
{
    QTextCodec* codec = QTextCodec::codecForName("Windows-1250");
    const QByteArray ansi = codec ? codec->fromUnicode(heslo) : heslo.toLatin1();
    const QByteArray digest = QCryptographicHash::hash(ansi, QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.left(16).toHex().toUpper());
}
