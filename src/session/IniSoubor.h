#pragma once
// Local settings files in Windows INI syntax ([SECTION], KEY=value; section
// and key names compared without regard to case). Every write goes straight
// to the file, and a file that cannot be read is treated as empty. Comment
// lines (starting with ";") are kept when the file is written back.
//
// A file opened with Komentare::ZaStrednikem (param.ini, which people edit by
// hand) also takes text after an unquoted ";" as a comment: "NET=2   ; server"
// is 2, and "[DATABASE]   ; server" is the header of DATABASE. A value in
// double quotes keeps its ";" ("PASSWORD=\"ab;c\"" is ab;c). A line such a
// file cannot place is kept and reported by chybaRozboru().
// Writing a value keeps the comment that followed the old one, and quotes a
// value that would otherwise not read back the same.

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <stdexcept>

class IniSoubor {
public:
    enum class Komentare { JenRadky, ZaStrednikem };

    explicit IniSoubor(QString cesta, Komentare komentare = Komentare::JenRadky);

    const QString& cesta() const { return m_cesta; }
    bool existuje() const;

    QString text(const QString& sekce, const QString& klic, const QString& vychozi = {}) const;
    int cislo(const QString& sekce, const QString& klic, int vychozi = 0) const;
    bool logicka(const QString& sekce, const QString& klic, bool vychozi = false) const;
    bool maKlic(const QString& sekce, const QString& klic) const;

    // Strict readings: nothing when the key is missing, and
    // ChybaNastaveni (with the file, section and key named) when the value
    // is not a whole number / not 0, 1, true or false.
    std::optional<int> cisloPovinne(const QString& sekce, const QString& klic) const;
    std::optional<bool> logickaPovinna(const QString& sekce, const QString& klic) const;
    // A file with comments (param.ini): the Czech message naming the file and
    // the first line that is neither a section header, a KEY=value inside a
    // section nor a comment; empty when every line has its place.
    QString chybaRozboru() const;
    // The message for a value the key does not accept; `platne` says what it takes.
    QString zpravaNeplatneHodnoty(const QString& sekce, const QString& klic, const QString& platne) const;

    // Returns false when the file cannot be written.
    bool zapsat(const QString& sekce, const QString& klic, const QString& hodnota);
    bool zapsatCislo(const QString& sekce, const QString& klic, int hodnota);
    bool zapsatLogickou(const QString& sekce, const QString& klic, bool hodnota);
    bool smazatSekci(const QString& sekce);

private:
    struct Radek {
        QString klic;     // empty: a comment line kept as it is in `surova`
        QString surova;   // the text after "=" as the file has it (or the comment line)
    };
    struct Sekce {
        QString nazev;
        QVector<Radek> radky;
        bool bezHlavicky = false;   // the comment lines before the first section
        QString komentarHlavicky;   // what followed the header's "]" ("   ; server")
    };
    struct NezarazenyRadek {
        int cislo;       // 1-based line number in the file
        QString text;
    };
    void nacist();
    bool ulozit() const;
    const Radek* najdi(const QString& sekce, const QString& klic) const;
    QString hodnota(const Radek& r) const;

    QString m_cesta;
    Komentare m_komentare;
    QVector<Sekce> m_sekce;
    QVector<NezarazenyRadek> m_nezarazene;
};

class Slozky;
// param.ini of a program folder, read with its comments (text after an
// unquoted ";") set aside.
IniSoubor OtevritParamIni(const Slozky& slozky);

// A setting in a local file that its key does not accept. what() is the
// Czech message naming the file and the key.
class ChybaNastaveni : public std::runtime_error {
public:
    explicit ChybaNastaveni(const QString& zprava) : std::runtime_error(zprava.toStdString()), m_zprava(zprava) {}
    const QString& zprava() const { return m_zprava; }

private:
    QString m_zprava;
};
