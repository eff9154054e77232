/*
 * Edits the goods cards of table C_ZBOZI, lists them from VIEW_C_ZBOZI and lets other code use the
 * list as a picker. TDBBarvaTarn is a button that shows and picks a colour stored in the record as
 * an integer with red in the low byte. The editor checks the EAN-13 before saving. In pick mode
 * the list disables new, copy, delete and edit, and its slots ignore them. VybratZbozi shows the
 * list modally with a caller's condition and copies the chosen row into TInfoCZbozi.
 * NovaKartaZbozi shows the editor for a new card and reads the saved card back from the view by
 * its new ID.
 */
#include "CisZbozi.h"

#include "framework/ui/PoleEditoru.h"
#include "session/DM1.h"
#include "session/Dialogs.h"
#include "session/Verze.h"
#include "data/KodEan.h"
#include "data/Prava.h"
#include "framework/ModelMrizky.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Red is the low byte, green the next byte and blue the third. For example, 0x0000FF is pure red
// and 0xFF0000 is pure blue.
QColor zWindows(qint64 v) { return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff)); }
// This is the inverse of zWindows. For example, QColor(0, 128, 255) gives 0 | 128<<8 | 255<<16 =
// 0xFF8000.
qint64 doWindows(const QColor& c) { return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16); }

// A null or invalid value gives zero at the requested scale. A Decimal is rescaled, and anything
// else is parsed from its text, falling back to zero when parsing fails.
Decimal desetinne(const QVariant& v, int mist)
{
    if (v.isNull() || !v.isValid()) return Decimal(0, mist);
    if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().rescaled(mist);
    return Decimal::parse(v.toString(), mist).value_or(Decimal(0, mist));
}

} // namespace

// ---------------------------------------------------------------- colour box

TDBBarvaTarn::TDBBarvaTarn(QWidget* parent) : QPushButton(parent)
{
    setMinimumWidth(120);
    connect(this, &QPushButton::clicked, this, &TDBBarvaTarn::vybrat);
}

// Shows whatever the bound source currently holds.
void TDBBarvaTarn::nacist() { ukazat(hodnotaZdroje()); }

void TDBBarvaTarn::nastavitBarvu(const QVariant& barva)
{
    // Without a bound source nothing is written. A record that is only being browsed is put into
    // editing first, then written and shown.
    if (!m_zdroj) return;
    if (m_zdroj->stav() == MemTable::Stav::Prohlizeni) m_zdroj->upravit();
    zapsatDoZdroje(barva);
    ukazat(barva);
}

void TDBBarvaTarn::ukazat(const QVariant& barva)
{
    // A null value shows the text "(bez barvy)" and clears any background.
    if (barva.isNull() || !barva.isValid()) {
        setText(QStringLiteral("(bez barvy)"));
        setStyleSheet(QString());
        return;
    }
    const QColor c = zWindows(barva.toLongLong());
    setText(c.name());
    // The text is white on dark colours (lightness below 128) and black otherwise, so the colour
    // name stays readable.
    setStyleSheet(QStringLiteral("background-color: %1; color: %2;").arg(c.name(), c.lightness() < 128 ? "white" : "black"));
}

void TDBBarvaTarn::vybrat()
{
    // The first custom colour slot is set to yellow each time the dialog opens.
    QColorDialog::setCustomColor(0, QColor(Qt::yellow));
    const QVariant v = hodnotaZdroje();
    // The dialog starts from the stored colour, or from white when there is none. A cancelled
    // dialog returns an invalid colour, and the record is left as it was.
    const QColor c = QColorDialog::getColor(v.isNull() ? QColor(Qt::white) : zWindows(v.toLongLong()), this, QString(),
                                            QColorDialog::DontUseNativeDialog);
    if (c.isValid()) nastavitBarvu(doWindows(c));
}

// ---------------------------------------------------------------- editor

TFoZboziEdit::TFoZboziEdit(QWidget* parent) : TFoBasedMemEdit(parent, QStringLiteral("FoZboziEdit"), QStringLiteral("C_ZBOZI"))
{
    setWindowTitle(QStringLiteral("Úprava zboží"));
    auto* l = new QVBoxLayout(plocha());
    l->setContentsMargins(12, 12, 12, 12);

    auto* zakladni = new QGroupBox(QStringLiteral("Základní údaje"), plocha());
    zakladni->setObjectName(QStringLiteral("GroupZakladni"));
    auto* f1 = new QFormLayout(zakladni);
    EdKodKarta = novyEdit(zakladni, "EdKodKarta", 160);
    svazat(EdKodKarta, QStringLiteral("KOD_KARTA"));
    f1->addRow(QStringLiteral("Kód karty"), EdKodKarta);
    EdEan13 = novyEdit(zakladni, "EdEan13", 160);
    EdEan13->setToolTip(QStringLiteral("Čárový kód EAN-13: 13 číslic včetně kontrolní"));
    svazat(EdEan13, QStringLiteral("EAN13"));
    f1->addRow(QStringLiteral("EAN 13"), EdEan13);
    EdRadekA = novyEdit(zakladni, "EdRadekA", 480);
    svazat(EdRadekA, QStringLiteral("RADEK_A"));
    f1->addRow(QStringLiteral("Název zboží  (A)"), EdRadekA);
    EdRadekB = novyEdit(zakladni, "EdRadekB", 480);
    svazat(EdRadekB, QStringLiteral("RADEK_B"));
    f1->addRow(QStringLiteral("Název zboží  (B)"), EdRadekB);
    EdRadekC = novyEdit(zakladni, "EdRadekC", 480);
    svazat(EdRadekC, QStringLiteral("RADEK_C"));
    f1->addRow(QStringLiteral("Název zboží  (C)"), EdRadekC);
    EdKodMj = novyEdit(zakladni, "EdKodMj", 80);
    svazat(EdKodMj, QStringLiteral("KOD_MJ"));
    f1->addRow(QStringLiteral("Kod mj"), EdKodMj);
    CBDphIndex = novaVolba(zakladni, "CBDphIndex", 200);
    svazat(CBDphIndex, QStringLiteral("DPH_INDEX"));
    f1->addRow(QStringLiteral("Dph Sazba"), CBDphIndex);
    EdCenaMj = novyEdit(zakladni, "EdCenaMj", 140, true);
    svazat(EdCenaMj, QStringLiteral("CENA_MJ"));
    f1->addRow(QStringLiteral("Cena Mj"), EdCenaMj);
    EdPrepocetNaLitry = novyEdit(zakladni, "EdPrepocetNaLitry", 140, true);
    svazat(EdPrepocetNaLitry, QStringLiteral("PREPOCET_NA_LITRY"));
    f1->addRow(QStringLiteral("Přepočet na litry"), EdPrepocetNaLitry);
    l->addWidget(zakladni);

    auto* ostatni = new QGroupBox(QStringLiteral("Ostatní údaje"), plocha());
    ostatni->setObjectName(QStringLiteral("GroupOstatni"));
    auto* f2 = new QFormLayout(ostatni);
    MemoPopisZbozi = new TDBMemoTarn(ostatni);
    MemoPopisZbozi->setObjectName(QStringLiteral("MemoPopisZbozi"));
    MemoPopisZbozi->KeyLikeTab = keyEnter;
    MemoPopisZbozi->setFixedHeight(70);
    svazat(MemoPopisZbozi, QStringLiteral("POPIS_ZBOZI"));
    f2->addRow(QStringLiteral("Popis zboží"), MemoPopisZbozi);
    EdObvyklyPocetMj = novyEdit(ostatni, "EdObvyklyPocetMj", 140, true);
    svazat(EdObvyklyPocetMj, QStringLiteral("OBVYKLY_POCET_MJ"));
    f2->addRow(QStringLiteral("Obvyklý výdej"), EdObvyklyPocetMj);
    EdPracovniNazev = novyEdit(ostatni, "EdPracovniNazev", 320);
    svazat(EdPracovniNazev, QStringLiteral("PRACOVNI_NAZEV"));
    f2->addRow(QStringLiteral("Pracovní název"), EdPracovniNazev);
    auto* barvy = new QHBoxLayout;
    BarvaRadekA = new TDBBarvaTarn(ostatni);
    BarvaRadekA->setObjectName(QStringLiteral("BarvaRadekA"));
    svazat(BarvaRadekA, QStringLiteral("BARVA_RADEK_A"));
    BtnVynulovatBarvuA = new QPushButton(QStringLiteral("X"), ostatni);
    BtnVynulovatBarvuA->setObjectName(QStringLiteral("BtnVynulovatBarvuA"));
    BtnVynulovatBarvuA->setToolTip(QStringLiteral("\"Vynuluje\" barvu řádku A "));
    BtnVynulovatBarvuA->setFixedWidth(32);
    // The X button writes a null value, which the colour button then shows as having no colour.
    connect(BtnVynulovatBarvuA, &QPushButton::clicked, this, [this] { BarvaRadekA->nastavitBarvu(QVariant()); });
    barvy->addWidget(BarvaRadekA);
    barvy->addWidget(BtnVynulovatBarvuA);
    barvy->addStretch(1);
    f2->addRow(QStringLiteral("Barva řádku A"), barvy);
    EdZkratkaZbozi = novyEdit(ostatni, "EdZkratkaZbozi", 80);
    svazat(EdZkratkaZbozi, QStringLiteral("ZKRATKA_ZBOZI"));
    f2->addRow(QStringLiteral("Zkratka zboží"), EdZkratkaZbozi);
    EdPoradi = novyEdit(ostatni, "EdPoradi", 80);
    svazat(EdPoradi, QStringLiteral("PORADI"));
    f2->addRow(QStringLiteral("Pořadí zboží"), EdPoradi);
    CBVychoziObal = novaVolba(ostatni, "CBVychoziObal", 280);
    svazat(CBVychoziObal, QStringLiteral("ID_VYCHOZI_OBAL"));
    f2->addRow(QStringLiteral("Výchozí obal"), CBVychoziObal);
    CBExpSkupina = novaVolba(ostatni, "CBExpSkupina", 280);
    svazat(CBExpSkupina, QStringLiteral("ID_EXP_SKUPINA"));
    f2->addRow(QStringLiteral("Expediční skupina"), CBExpSkupina);
    CBSlevaIndex = novaVolba(ostatni, "CBSlevaIndex", 280);
    // The three labels are stored as the values "1" to "3", with "1" meaning that no discount is
    // allowed.
    CBSlevaIndex->naplnit({QStringLiteral("Sleva není povolena"), QStringLiteral("Sleva v režimu 1"), QStringLiteral("Sleva v režimu 2")},
                          {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    svazat(CBSlevaIndex, QStringLiteral("ID_SLEVA_INDEX"));
    f2->addRow(QStringLiteral("Dokladová sleva"), CBSlevaIndex);
    l->addWidget(ostatni);
    dokoncitVytvoreni();
}

bool TFoZboziEdit::KontrolaZaznamu()
{
    // An EAN-13 code is printed on labels and documents: a wrong check digit
    // is refused here, the typing stays for the user to correct.
    const QString ean = BaseMemTaEdit.text(QStringLiteral("EAN13")).trimmed();
    if (ean != BaseMemTaEdit.text(QStringLiteral("EAN13")))
        BaseMemTaEdit.nastavit(QStringLiteral("EAN13"), ean.isEmpty() ? QVariant() : QVariant(ean));
    if (ean.isEmpty()) return true;
    // ChybaEan13 returns a message only for a bad code. The message is shown and focus goes back
    // to the box.
    if (const auto chyba = ChybaEan13(ean)) {
        dialogy().upozorneni(*chyba, QString());
        EdEan13->setFocus();
        return false;
    }
    return true;
}

void TFoZboziEdit::PriVytvoreni()
{
    // When jeDM1 is false, the three choice boxes stay unfilled.
    if (!jeDM1()) return;
    const Databaze& db = DM1().db();
    const SeznamVyberu obaly = db.NaplnitVyber(DruhVyberu::Obaly);
    CBVychoziObal->naplnit(obaly.polozky, obaly.hodnoty);
    const SeznamVyberu skupiny = db.NaplnitVyber(DruhVyberu::ExpedicniSkupiny);
    CBExpSkupina->naplnit(skupiny.polozky, skupiny.hodnoty);
    const SeznamVyberu dph = db.NaplnitVyber(DruhVyberu::DphOznaceni);
    CBDphIndex->naplnit(dph.polozky, dph.hodnoty);
}

// ---------------------------------------------------------------- list

TFoZboziView::TFoZboziView(QWidget* parent) : TFoBasedView(parent, QStringLiteral("FoZboziView"))
{
    setWindowTitle(QStringLiteral("Zboží "));
    IdxSkupinaReportu = 2;
    akce("ActPreviewAll")->setVisible(true);
    inicializovat();
    // A new select enables the record commands again; in pick mode they stay off.
    connect(BaseDataSet, &QAbstractItemModel::modelReset, this, [this] {
        // The commands are disabled through a zero-delay timer, so that this runs after the
        // handling of the same reset that turns them back on.
        if (vyber()) QTimer::singleShot(0, this, [this] { zakazatPrikazy(); });
    });
}

void TFoZboziView::NastavitSqlSeznamu()
{
    NastavitZakladniSql(QStringLiteral("VIEW_C_ZBOZI"), QStringLiteral("C_ZBOZI"), QStringLiteral("ORDER BY ID,CISLO_RADEK"));
}

void TFoZboziView::VytvoritEditor()
{
    if (!EditMemForm) EditMemForm = new TFoZboziEdit(this);
    EditMemForm->FormModulCodeNameEdit = FormModulCodeNameView;
}

void TFoZboziView::zakazatPrikazy()
{
    // These four commands are all switched off in pick mode: copy, delete, new and edit.
    for (const char* a : {"ActCopyZaznamInNew", "ActDeleteZaznam", "ActNewZaznam", "ActOpenEditForm"}) akce(QLatin1String(a))->setEnabled(false);
}

void TFoZboziView::NastavitVyber()
{
    // The command states for picking are applied first, and only then are the four record commands
    // switched off.
    NastavPodleActionEnabled(TCisActionEnabled::AePrevzit);
    zakazatPrikazy();
}

void TFoZboziView::Novy()
{
    // In pick mode this slot and the three after it do nothing, so the picker cannot change cards
    // even if a command is still triggered.
    if (!vyber()) TFoBasedView::Novy();
}

void TFoZboziView::Kopirovat()
{
    if (!vyber()) TFoBasedView::Kopirovat();
}

void TFoZboziView::Editovat()
{
    if (!vyber()) TFoBasedView::Editovat();
}

void TFoZboziView::Smazat()
{
    if (!vyber()) TFoBasedView::Smazat();
}

void PrevzitZbozi(const TFoBasedView& s, TInfoCZbozi& out)
{
    // A null text column becomes an empty string. Integer columns go through toInt, so a null
    // there gives 0.
    auto text = [&](const char* pole) {
        const QVariant v = s.aktualniHodnota(QLatin1String(pole));
        return v.isNull() ? QString() : v.toString();
    };
    out.IdZbozi = s.aktualniHodnota(QStringLiteral("ID")).toInt();
    out.KodKarta = text("KOD_KARTA");
    out.Radek_A = text("RADEK_A");
    out.Radek_B = text("RADEK_B");
    out.Radek_C = text("RADEK_C");
    out.KodMj = text("KOD_MJ");
    out.IdExpSkupina = s.aktualniHodnota(QStringLiteral("ID_EXP_SKUPINA")).toInt();
    out.DphIndex = s.aktualniHodnota(QStringLiteral("DPH_INDEX")).toInt();
    // The price is kept to four decimal places. The usual quantity keeps whatever scale out
    // already had.
    out.CenaMj = desetinne(s.aktualniHodnota(QStringLiteral("CENA_MJ")), 4);
    out.ObvyklyPohybMnozstvi = desetinne(s.aktualniHodnota(QStringLiteral("OBVYKLY_POCET_MJ")), out.ObvyklyPohybMnozstvi.scale());
}

bool VybratZbozi(TInfoCZbozi& out, const QString& podminka, const QString& hledat, QWidget* rodic)
{
    const QString modul = QLatin1String(MC_CIS_ZBOZI);
    // Picking requires the right to view the goods module. Without it the user gets a message and
    // false is returned.
    if (!DM1().MuzeProvest(modul, QLatin1String(AC_VIEW_REC))) {
        dialogy().informace(QStringLiteral("Nemáte právo k prohlížení požadovaného objektu (%1)").arg(modul),
                            QString::fromUtf8(kTitulAplikace));
        return false;
    }
    TFoZboziView seznam(rodic);
    seznam.FormModulCodeNameView = modul;
    // The caller's search text is put into the filter box only when a box with that name exists.
    if (auto* hledani = seznam.findChild<QComboBox*>(QStringLiteral("CBFiltrText"))) hledani->setEditText(hledat);
    // Any extra condition is dropped and the caller's condition is used as the quick filter. The
    // select then runs before pick mode is set.
    seznam.BaseSqlSet.AddingSQLWhere.clear();
    seznam.BaseSqlSet.FastSQLWhere = podminka;
    seznam.GetNewSelectBase(seznam.BaseDataSet, seznam.BaseSqlSet, 0);
    seznam.NastavitVyber();
    // A cancelled dialog or a list with no current row returns false, and out is left untouched.
    if (seznam.exec() != QDialog::Accepted || seznam.aktualniRadek() < 0) return false;
    PrevzitZbozi(seznam, out);
    return true;
}

bool NovaKartaZbozi(TInfoCZbozi& out, QWidget* rodic)
{
    const QString modul = QLatin1String(MC_CIS_ZBOZI);
    // A new card requires the right to add records in the goods module.
    if (!DM1().MuzeProvest(modul, QLatin1String(AC_NEW_REC))) {
        dialogy().informace(QStringLiteral("Nemáte oprávnění pořizovat nové záznamy"), QString());
        return false;
    }
    TFoZboziEdit editor(rodic);
    editor.FormModulCodeNameEdit = modul;
    // The mode and the new-record flag are set before NovyZaznam, so the editor starts in the
    // state of a new record.
    editor.ModZaznamu = TCisEditMode::EmNew;
    editor.IsNewRec = true;
    editor.NovyZaznam();
    if (editor.exec() != QDialog::Accepted) return false;
    // The card as the goods list gives it, read back by its new key.
    const Databaze& db = DM1().db();
    // The card is read in its own read transaction, which is committed once the read is done.
    auto tr = db.NovaCteciTransakce();
    TInfoCZbozi karta;
    const int n = db.NacistZbozi(*tr, QStringLiteral("SELECT * FROM VIEW_C_ZBOZI WHERE ID = :ID"), karta,
                                 {{QStringLiteral("ID"), editor.BaseMemTaEdit.hodnota(QStringLiteral("ID"))}});
    tr->commit();
    // Unless exactly one row comes back, out is left unchanged and the result is false.
    if (n != 1) return false;
    out = karta;
    return true;
}

QWidget* VytvoritZboziView(QWidget* rodic, const QString& modul)
{
    auto* okno = new TFoZboziView(rodic);
    // The module code is set after construction, and the editor receives it through
    // VytvoritEditor.
    okno->FormModulCodeNameView = modul;
    return okno;
}
