#pragma once
// The data of a list grid: one select over a database view, read through a
// forward-only cursor on the list's own transaction and handed to a QTableView
// in batches as the view scrolls (canFetchMore/fetchMore). Opening a select
// reads only the first batch; nothing reads the whole result unless asked to
// (locating an id that is far down, nacistVse for an export).
//
// The model's columns are the grid's visible columns (DefiniceSloupce, in
// order); every column of the result stays readable by name through hodnota(),
// whether a grid column shows it or not.
//
// Cell texts use the program's fixed formats whatever the locale:
//   date            "dd.MM.yyyy"
//   timestamp       "dd.MM.yyyy hh:mm:ss"
//   time            "hh:mm:ss"
//   NUMERIC/DECIMAL every decimal place of the column, "." as the point ("12.5000")
//   integer         plain digits
//   double          at most 6 decimals, trailing zeros dropped ("0.1", "2", "0.333333")
//   native boolean  "1" / "0"
//   text            as stored; line breaks and tabs shown as spaces
//   binary data     nothing
// A null shows nothing (DisplayRole is an invalid QVariant), an empty text an
// empty string. A check box column shows no text and its state (CheckStateRole)
// is Checked for a non-zero value, Unchecked for zero and nothing for null. A
// colour column shows no text and a QColor (DecorationRole) decoded from the
// Windows colour value 0x00BBGGRR. EditRole gives the raw value.

#include "data/Databaze.h"
#include "data/fb/Fb.h"
#include "framework/DefiniceSloupce.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <vector>

class ModelMrizky : public QAbstractTableModel {
    Q_OBJECT
public:
    // Kind of a result column, as the window needs to know it.
    enum class DruhPole {
        Cele,          // SMALLINT, INTEGER, BIGINT (booleans are SMALLINT 0/1)
        Desetinne,     // NUMERIC/DECIMAL with decimal places (Decimal)
        Realne,        // FLOAT, DOUBLE PRECISION
        Logicky,       // a native BOOLEAN (not used by the program's tables)
        Text,          // CHAR, VARCHAR
        Datum,         // DATE
        Cas,           // TIME
        CasoveRazitko, // TIMESTAMP
        TextovyBlob,   // BLOB SUB_TYPE 1
        Blob,          // binary data: other blobs, OCTETS texts, a bare NULL column
    };
    struct InfoPole {
        QString jmeno;           // upper case, as the database names it
        DruhPole druh = DruhPole::Text;
        int desetinnaMista = 0;  // of a Desetinne column
        int delkaTextu = 0;      // characters of a Text column
        QMetaType metaTyp;       // the type its values arrive in through hodnota()
    };

    static constexpr int kVychoziDavka = 100;

    explicit ModelMrizky(fb::Spojeni& spojeni, QObject* parent = nullptr);
    ~ModelMrizky() override;

    // Closes any open cursor, runs the select and reads the first batch. The
    // same text as the last successful select reuses its prepared statement.
    // A database error leaves the model empty and closed, and propagates.
    void otevrit(const QString& sql, const Parametry& parametry = {});
    void zavrit();
    bool jeOtevreny() const { return m_prikaz != nullptr; }
    const QString& sql() const { return m_sql; }
    // Runs the current select again and reads as many rows as were loaded
    // before (at least one batch). Rows keep their places: the rows that are
    // still there change their data, the surplus is removed or appended.
    void obnovit();

    // Seconds of the last otevrit (prepare, open, first batch), and of the last
    // obnovit.
    double posledniTrvani() const { return m_trvani; }
    double trvaniObnoveni() const { return m_trvaniObnoveni; }

    // Rows read per batch (at least 1).
    int davka() const { return m_davka; }
    void nastavDavku(int davka);

    // The visible columns, in order. With none set the model has no columns.
    void nastavSloupce(const RozlozeniSloupcu& sloupce);
    const RozlozeniSloupcu& sloupce() const { return m_sloupce; }
    int sirkaSloupce(int sloupec) const;        // pixels, 0 for a column that does not exist
    QString poleSloupce(int sloupec) const;     // bound field of a visible column

    // Columns of the result.
    QStringList pole() const;
    int indexPole(const QString& pole) const;   // -1 when the result has no such column
    InfoPole infoPole(int index) const;         // default InfoPole for a bad index
    DruhPole druhPole(const QString& pole) const;        // Text when missing
    QMetaType metaTypPole(const QString& pole) const;    // invalid when missing

    // Raw values of loaded rows by result column; null (and a missing column or
    // row) is an invalid QVariant. Integers arrive as int (qlonglong for
    // BIGINT), NUMERIC as Decimal, DATE as QDate, TIMESTAMP as QDateTime, TIME
    // as QTime, texts and text blobs as QString, binary data as QByteArray.
    QVariant hodnota(int radek, const QString& pole) const;
    QVariant hodnota(int radek, int indexPole) const;
    bool jeNull(int radek, const QString& pole) const;   // true also for a missing column or row
    // The value of a visible column as text in the cell formats above; check
    // box and colour columns give their number ("1", "0", "255"). Empty for null.
    QString textBunky(int radek, int sloupec) const;

    int pocetNactenych() const { return m_pocet; }
    bool vsechnoNacteno() const { return m_konec; }
    void nacistVse();

    // Row whose column ID equals id (compared as a number when the column is
    // numeric, as text otherwise), reading further batches until it is found or
    // the result ends; -1 when not found.
    int najdiId(const QVariant& id);
    // First row whose text in the visible column (textBunky) starts with text,
    // ignoring case, reading further batches as needed; -1 when none.
    int najdiPrefix(int sloupec, const QString& text);

    // The list's own transaction (read only, nowait, rec_version,
    // read_committed), started on first use. Whatever the select carries (a
    // filter kept in lastsql.ini included) it changes nothing in the
    // database; the list's deletes run in a write transaction of their own,
    // and the list's next select sees them.
    fb::Transakce& transakce() { return m_tr; }

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // Rows were added to the loaded ones (by otevrit, a further batch or
    // obnovit); pocet is the number of rows loaded now.
    void nacteno(int pocet);

private:
    struct Data;
    struct SloupecDat;

    int nacist(int pocet);                        // next rows, announced to views; returns how many
    int cist(Data& cil, int pocet);               // next rows into cil, no signals
    std::unique_ptr<Data> novaData() const;
    void priraditSloupce();
    void zverejnitObnovu(std::unique_ptr<Data> nova);
    const SloupecDat* sloupecRadku(int radek, int indexPole) const;   // null for a row or column not there
    QString text(int radek, int indexPole) const;
    int radekId(int od, int indexPole, const QVariant& id) const;

    fb::Transakce m_tr;
    std::unique_ptr<fb::Prikaz> m_prikaz;
    QString m_sql;
    std::unique_ptr<Data> m_data;
    QHash<QString, int> m_indexPoli;
    RozlozeniSloupcu m_sloupce;
    std::vector<int> m_poleSloupcu;   // result column of each visible column, -1 when missing
    int m_pocet = 0;
    bool m_konec = true;
    bool m_zmena = false;             // a change is being announced: no batch is read meanwhile
    int m_davka = kVychoziDavka;
    double m_trvani = 0;
    double m_trvaniObnoveni = 0;
};

// The address a click on a link cell opens: http and https addresses (a bare
// "www.vino.cz" as http), mailto addresses (a bare "info@vino.cz" as
// mailto:); anything else (a file, a path, another scheme) gives an invalid
// QUrl and opens nothing.
QUrl AdresaOdkazu(const QString& textBunky);
