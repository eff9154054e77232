#include "reports/engine/CarovyKod.h"

#include "data/KodEan.h"

#include <QRegularExpression>

#include <zint.h>

namespace sestavy {

namespace {

// zint's message in Czech for the faults a user makes when typing a code;
// any other keeps zint's own text after its number.
QString popisChyby(const char* errtxt)
{
    QString t = QString::fromUtf8(errtxt);
    t.remove(QRegularExpression(QStringLiteral("^(Warning|Error) \\d+: ")));
    QRegularExpressionMatch m;
    if ((m = QRegularExpression(QStringLiteral("^AI \\((\\d+)\\) position \\d+: Bad checksum '(.)', expected '(.)'")).match(t)).hasMatch())
        return QStringLiteral("AI (%1) má chybnou kontrolní číslici %2, správná je %3").arg(m.captured(1), m.captured(2), m.captured(3));
    if ((m = QRegularExpression(QStringLiteral("^AI \\((\\d+)\\) position \\d+: Invalid CSET 82 character '(.*)'")).match(t)).hasMatch())
        return QStringLiteral("AI (%1) obsahuje nepovolený znak „%2“ (povolena jsou písmena bez diakritiky, číslice a znaky jako - / .)")
            .arg(m.captured(1), m.captured(2));
    if ((m = QRegularExpression(QStringLiteral("^AI \\((\\d+)\\) position \\d+: Non-numeric character '(.*)'")).match(t)).hasMatch())
        return QStringLiteral("AI (%1) smí obsahovat jen číslice, ne „%2“").arg(m.captured(1), m.captured(2));
    if (t.startsWith(QLatin1String("Extended ASCII characters are not supported by GS1")))
        return QStringLiteral("kód GS1 nesmí obsahovat písmena s diakritikou");
    if ((m = QRegularExpression(QStringLiteral("^Invalid data length for AI \\((\\d+)\\)")).match(t)).hasMatch())
        return QStringLiteral("AI (%1) má chybnou délku").arg(m.captured(1));
    return t;
}

} // namespace

std::shared_ptr<const SymbolKodu> vytvoritKod(TypKodu typ, const QString& data, bool sTextem)
{
    if (data.isEmpty()) throw ChybaKodu(QStringLiteral("Čárový kód nemá žádná data"));
    // Twelve digits are drawn with the check digit added.
    if (typ == TypKodu::Ean13)
        if (const auto ch = ChybaEan13(data, true)) throw ChybaKodu(*ch);

    zint_symbol* s = ZBarcode_Create();
    if (!s) throw ChybaKodu(QStringLiteral("Čárový kód nelze vytvořit (nedostatek paměti)"));
    struct Uvolnit { zint_symbol* s; ~Uvolnit() { ZBarcode_Delete(s); } } uvolnit{s};
    switch (typ) {
    case TypKodu::Ean13: s->symbology = BARCODE_EANX; break;
    case TypKodu::Gs1_128:
        // Application identifiers in parentheses: square brackets are the template's expressions.
        s->symbology = BARCODE_GS1_128;
        s->input_mode = GS1_MODE | GS1PARENS_MODE;
        break;
    case TypKodu::Code128: s->symbology = BARCODE_CODE128; s->input_mode = UNICODE_MODE; break;
    case TypKodu::Qr: s->symbology = BARCODE_QRCODE; s->input_mode = UNICODE_MODE; break;
    }
    s->show_hrt = sTextem ? 1 : 0;
    const QByteArray utf8 = data.toUtf8();
    int rc = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()));
    // A symbol that breaks its standard (a GTIN with a wrong check digit, a
    // blank in a batch) would be printed but refused by the buyer's scanners:
    // it is an error here, not a warning.
    if (rc >= ZINT_ERROR || rc == ZINT_WARN_NONCOMPLIANT)
        throw ChybaKodu(QStringLiteral("Čárový kód „%1“ nelze vytvořit: %2").arg(data, popisChyby(s->errtxt)));
    rc = ZBarcode_Buffer_Vector(s, 0);
    if (rc >= ZINT_ERROR || !s->vector)
        throw ChybaKodu(QStringLiteral("Čárový kód „%1“ nelze vykreslit: %2").arg(data, QString::fromUtf8(s->errtxt)));

    auto k = std::make_shared<SymbolKodu>();
    k->sirka = s->vector->width;
    k->vyska = s->vector->height;
    k->ctvercovy = typ == TypKodu::Qr;
    for (const zint_vector_rect* r = s->vector->rectangles; r; r = r->next)
        if (r->colour == -1 || r->colour == 7) k->pruhy.append(QRectF(r->x, r->y, r->width, r->height));
    for (const zint_vector_string* t = s->vector->strings; t; t = t->next)
        k->texty.append({QString::fromUtf8(reinterpret_cast<const char*>(t->text), t->length), t->x, t->y, t->fsize, t->width, t->halign});
    return k;
}

} // namespace sestavy
