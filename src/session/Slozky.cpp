#include "Slozky.h"

#include <QCoreApplication>

Slozky::Slozky(const QString& slozkaProgramu) : m_program(slozkaProgramu)
{
    m_program.replace(u'\\', u'/');
    if (!m_program.endsWith(u'/')) m_program += u'/';
}

Slozky Slozky::zProgramu() { return Slozky(QCoreApplication::applicationDirPath()); }

bool Slozky::vBin() const { return m_program.toUpper().contains(QStringLiteral("BIN/")); }

// The root is P without its last four characters ("BIN/").
QString Slozky::korenA() const { return (vBin() ? m_program.left(m_program.size() - 4) : m_program).trimmed(); }

QString Slozky::korenB() const { return vBin() ? m_program.left(m_program.size() - 4).trimmed() : QString(); }
