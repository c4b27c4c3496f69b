// What the tests of the VAT communications and of the annual customer and supplier
// lists share: a list that records its items, the company heading of the prints,
// rows read back as text, the golden folder beside a test source, and the base of
// their company fixtures (rows read back, counts, journal VAT lines).
#pragma once
#include "DbTest.h"
#include "ListaVoci.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace ravo::test {

// The company of the prints' heading: a name, two addresses in Milan, one number
// as tax code and VAT number; `esito` what the lookup answers.
struct DatiFiscaliProva : FonteDatiFiscali {
    QString ragioneSociale = QStringLiteral("Ditta Prova S.r.l.");
    bool esito = true;
    bool GetDatiFiscaliAzienda(Variant& a, Variant& b, Variant& c, Variant& d, Variant& e, Variant& f, Variant& g,
                               Variant& h, Variant& i, Variant& j, Variant& k) override {
        a = Variant(ragioneSociale);
        b = Variant("Via Roma 1");
        c = Variant("20121");
        d = Variant("Milano");
        e = Variant("MI");
        f = Variant("Corso Italia 10");
        g = Variant("20122");
        h = Variant("Milano");
        i = Variant("MI");
        j = Variant("01234567890");
        k = Variant("01234567890");
        return esito;
    }
};

// A value as the listings write it: dates dd/mm/yyyy, amounts with a point and
// their decimals, "NULL" for no value.
inline QString CellaElenco(const Variant& v) {
    if (v.isNull()) return QStringLiteral("NULL");
    if (v.isDate()) return v.toDate().date().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.type() == Variant::Type::Currency || v.type() == Variant::Type::Double || v.type() == Variant::Type::Single)
        return Currency::fromDouble(v.toDouble()).toDecimalText();
    if (v.type() == Variant::Type::Boolean) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

// Every row left in rs, its cells joined by "|".
inline QStringList RigheElenco(db::Recordset& rs) {
    QStringList out;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList r;
        for (int i = 0; i < rs.FieldCount(); ++i) r << CellaElenco(rs.Fields(i).Value());
        out << r.join(QLatin1Char('|'));
    }
    return out;
}

// The "golden" folder beside a test source (its __FILE__).
inline QString CartellaGoldenDi(const char* file) {
    QString sorgente = QString::fromUtf8(file);
    if (QFileInfo(sorgente).isRelative())
        sorgente = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../..")).filePath(sorgente);
    return QFileInfo(sorgente).dir().filePath(QStringLiteral("golden"));
}

inline QByteArray LeggiFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// One VAT line of the journal as the tests write it: side "A", register number
// "01", series "A"; a note and the 2011 communication's indicator only when given.
struct RigaIvaGiornale {
    QString numero, riga = QStringLiteral("001"), tipoRiga = QStringLiteral("I");
    QDate registrazione, documento;
    QString registro, causale, iva, ind, codice;
    double imponibile = 0, imposta = 0;
    int numeroDocumento = 0, protocollo = 0;
    Variant note = Variant::null(), indSpesometro = Variant::null();
};

// A journal row of the communications' fixtures, written in their tables of
// cases: registration number and row, side, counterpart, date, register type,
// causal, VAT code, amounts. Each fixture adds its own last field.
struct RigaGiornaleComunicazione {
    const char* numero;
    const char* riga;
    const char* ind;
    const char* codice;
    const char* data;
    const char* registro;
    const char* causale;
    const char* iva;
    double imponibile, imposta;
};

// The base of the communications' company fixtures: cnGlobale set, rows and counts
// read back, journal VAT lines written.
class ComunicazioneIvaDb : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::cnGlobale = cn;
    }
    void TearDown() override {
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }

    QStringList Query(const QString& sql, const std::vector<Variant>& p = {}, const db::ConnectionPtr& su = nullptr) {
        db::Recordset rs;
        rs.Open(sql, su ? su : cn, db::LockType::ReadOnly, p);
        return RigheElenco(rs);
    }
    qint32 Conta(const QString& sql, const db::ConnectionPtr& su = nullptr) {
        return vb::CLng((su ? su : cn)->Scalar(sql));
    }
    // A fixture's journal row as a VAT line: one date for registration and
    // document, the note "Nota <numero>".
    static RigaIvaGiornale RigaConNota(const RigaGiornaleComunicazione& r) {
        RigaIvaGiornale g;
        g.numero = QString::fromLatin1(r.numero);
        g.riga = QString::fromLatin1(r.riga);
        g.registrazione = g.documento = vb::CDate(Variant(r.data)).date();
        g.registro = QString::fromLatin1(r.registro);
        g.causale = QString::fromLatin1(r.causale);
        g.iva = QString::fromLatin1(r.iva);
        g.ind = QString::fromLatin1(r.ind);
        g.codice = QString::fromLatin1(r.codice);
        g.imponibile = r.imponibile;
        g.imposta = r.imposta;
        g.note = Variant(QStringLiteral("Nota %1").arg(QLatin1String(r.numero)));
        return g;
    }
    void GiornaleIva(const RigaIvaGiornale& r, const db::ConnectionPtr& su = nullptr) {
        QString colonne = QStringLiteral(
            "[NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], [DataRegistrazione], "
            "[DataCompetenzaIVA], [DataDocumento], [TipoRegistroIva], [NumRegistroIva], [CodiceCausale], [CodiceIva], "
            "[Imponibile], [ImportoMovimento], [IndicatoreCliFor], [CodiceCliFor], [NumeroDocumento], "
            "[SerieDocumento], [NumeroDiProtocollo]");
        QString valori = QStringLiteral("?, ?, ?, 'A', ?, ?, ?, ?, '01', ?, ?, ?, ?, ?, ?, ?, 'A', ?");
        std::vector<Variant> p = {Variant(r.numero), Variant(r.tipoRiga), Variant(r.riga), Variant(r.registrazione),
                                  Variant(r.registrazione), Variant(r.documento), Variant(r.registro),
                                  Variant(r.causale), Variant(r.iva), Variant(Currency::fromDouble(r.imponibile)),
                                  Variant(Currency::fromDouble(r.imposta)), Variant(r.ind), Variant(r.codice),
                                  Variant(r.numeroDocumento), Variant(r.protocollo)};
        for (const auto& [colonna, valore] : {std::pair{"NoteRegistrazione", &r.note},
                                              std::pair{"IndSpesometro", &r.indSpesometro}}) {
            if (valore->isNull()) continue;
            colonne += QStringLiteral(", [%1]").arg(QLatin1String(colonna));
            valori += QStringLiteral(", ?");
            p.push_back(*valore);
        }
        (su ? su : cn)->Execute(QStringLiteral("INSERT INTO [Prima Nota] (%1) VALUES (%2)").arg(colonne, valori), p);
    }
};

} // namespace ravo::test
