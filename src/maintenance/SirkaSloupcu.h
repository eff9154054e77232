#pragma once
// Columns that got wider after databases were already in use. A database
// built before is brought up to the shipped widths when the program opens it:
// the columns are widened (a wider column keeps every stored value), the
// views over the table are defined again as they are (so that no attachment
// reads them with their old record layout) and the save procedures that take
// the columns get the same widths for their parameters (their bodies stay as
// they are). A database that already has the widths costs one catalogue query
// per column.

#include <QString>
#include <QStringList>
#include <QVector>

namespace fb {
class Spojeni;
}

struct SirsiSloupec {
    QString tabulka;
    QString sloupec;
    int delka;        // characters of its VARCHAR
};

// The widths of the invoice head's customer and final-recipient columns the
// program works with (those of the address book they are copied from).
QVector<SirsiSloupec> SirsiSloupceFaktur();

// Widens every listed column narrower than its width, then every text
// parameter of the same name in `procedury` that is narrower. Returns what it
// changed, one line each ("FAKTURA_HEAD.ODBERATEL_DIC 10 → 20", "pohled
// VIEW_FAKTURA_HEAD", "FAKTURA_HEAD_IU(ODBERATEL_DIC) 10 → 20"); empty when
// nothing needed it. A database error propagates (what was committed before
// stays; the next opening finishes the rest).
QStringList RozsiritSloupce(fb::Spojeni& spojeni, const QVector<SirsiSloupec>& sloupce, const QStringList& procedury);

// The step of the program's start: the invoice head and FAKTURA_HEAD_IU.
QStringList RozsiritSloupceFaktur(fb::Spojeni& spojeni);

// The same at the program's start: a failure is shown as a warning and the
// program goes on.
void RozsiritSloupceFakturPriOtevreni(fb::Spojeni& spojeni);
