// FatturaPA values into the system's: VAT codes of summaries, payment types,
// numbers, dates and the split of the document number.
#include "einvoice/clsImportFattureXML.h"
#include "common/modComuniRavo.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"

namespace ravo {

namespace mcr = modComuniRavo;

namespace {

const QString kPrefisso = QStringLiteral("Import documento FE - ");

// Digits only, and at least one.
bool SoloCifre(const QString& t) { return !t.isEmpty() && client::modComuniRavo::SoloCifre(t); }

} // namespace

// ---- Standard VAT codes ----

CodiciStandardFE CodiciStandardFE::Leggi(const db::ConnectionPtr& cn) {
    CodiciStandardFE c;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Nome riferimento], [Valore riferimento] FROM [Riferimenti Standard] "
                           "WHERE [Nome riferimento] LIKE ?"),
            cn, db::LockType::ReadOnly, {Variant(kPrefisso + QLatin1Char('%'))});
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString nome = vb::AsText(rs.Fields(0).Value());
        if (!nome.startsWith(kPrefisso, Qt::CaseInsensitive)) continue;
        const Variant v = rs.Fields(1).Value();
        c.m_valori.insert(nome.mid(kPrefisso.size()).toUpper(), v.isNull() ? QString() : vb::AsText(v).trimmed());
    }
    return c;
}

QString CodiciStandardFE::Valore(const QString& chiave) const { return m_valori.value(chiave.toUpper()); }

void CodiciStandardFE::Imposta(const QString& chiave, const QString& valore) {
    m_valori.insert(chiave.toUpper(), valore.trimmed());
}

QString clsImportFattureXML::GetCodiceIvaDaParametri(const CodiciStandardFE& parametri, double aliquota,
                                                    QString& natura) {
    static const QStringList kSottocodici = {
        QStringLiteral("N2.1"), QStringLiteral("N2.2"), QStringLiteral("N3.1"), QStringLiteral("N3.2"),
        QStringLiteral("N3.3"), QStringLiteral("N3.4"), QStringLiteral("N3.5"), QStringLiteral("N3.6"),
        QStringLiteral("N6.1"), QStringLiteral("N6.2"), QStringLiteral("N6.3"), QStringLiteral("N6.4"),
        QStringLiteral("N6.5"), QStringLiteral("N6.6"), QStringLiteral("N6.7"), QStringLiteral("N6.8"),
        QStringLiteral("N6.9")};
    if (kSottocodici.contains(natura)) {
        const QString codice = parametri.Valore(QStringLiteral("Codice IVA ") + natura);
        if (!codice.isEmpty()) return codice;
    }
    natura = natura.left(2);
    // N7 has its key like the other families: the standard-codes window stores it.
    static const QStringList kFamiglie = {QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3"),
                                          QStringLiteral("N4"), QStringLiteral("N5"), QStringLiteral("N6"),
                                          QStringLiteral("N7")};
    if (kFamiglie.contains(natura)) return parametri.Valore(QStringLiteral("Codice IVA ") + natura);
    for (int i = 1; i <= 4; ++i) {
        const double a = mcr::ConvertiInDouble(Variant(parametri.Valore(QStringLiteral("Aliquota %1").arg(i))));
        if (a == aliquota) return parametri.Valore(QStringLiteral("Codice IVA %1").arg(i));
    }
    return QString();
}

QString clsImportFattureXML::GetCodiceIvaRiepilogo(const CodiciStandardFE& parametri, double aliquota,
                                                  QString& natura) {
    const QString codice = GetCodiceIvaDaParametri(parametri, aliquota, natura);
    if (!codice.isEmpty()) return codice;
    QString condizione;
    if (natura == QLatin1String("N1"))
        condizione = QStringLiteral(" AND [Flag Fatture Esenti] = '1' AND coalesce([Flag Articolo 8], 0) = 0"
                                    " AND coalesce([Flag Altre Esenzioni], 0) = 0");
    else if (natura == QLatin1String("N2") || natura == QLatin1String("N3") || natura == QLatin1String("N4"))
        condizione = QStringLiteral(" AND coalesce([Flag Altre Esenzioni], 0) <> 0");
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Codice IVA] FROM [Codici Iva] WHERE [Aliquota] = ?") + condizione +
                QStringLiteral(" ORDER BY [Codice IVA] LIMIT 1"),
            cn, db::LockType::ReadOnly, {Variant(mcr::ConvertiInCurrency(Variant(aliquota)))});
    return rs.Eof() ? QString() : vb::AsText(rs.Fields(0).Value()).trimmed();
}

QString clsImportFattureXML::GetCodiceIvaReverseCharge(const CodiciStandardFE& parametri, const QString& natura) {
    QString codice;
    if (natura.size() == 4 && natura.startsWith(QLatin1String("N6.")) && natura[3] >= QLatin1Char('1') &&
        natura[3] <= QLatin1Char('9'))
        codice = parametri.Valore(QStringLiteral("Codice IVA ") + natura + QStringLiteral(" R.C."));
    if (codice.isEmpty()) codice = parametri.Valore(QStringLiteral("Codice IVA N6 R.C."));
    return codice;
}

// ---- Payment types, kinds, numbers, dates ----

QString clsImportFattureXML::ConvertiModalitaPagamento(const QString& ModalitaPagamento) {
    static const QHash<QString, QString> kMappa = {
        {"MP01", "CO"}, {"MP02", "AS"}, {"MP03", "AC"}, {"MP04", "CO"}, {"MP05", "BO"}, {"MP06", "RD"},
        {"MP07", "AB"}, {"MP08", "CP"}, {"MP09", "RI"}, {"MP10", "RI"}, {"MP11", "RI"}, {"MP12", "RB"},
        {"MP13", "AB"}, {"MP14", "RD"}, {"MP15", "RD"}, {"MP16", "AB"}, {"MP17", "RD"}, {"MP18", "CT"},
        {"MP19", "RI"}, {"MP20", "RI"}, {"MP21", "RI"}, {"MP22", "TT"}, {"MP23", "PA"},
    };
    return kMappa.value(ModalitaPagamento);
}

bool clsImportFattureXML::IsNotaCredito(const QString& TipoDocumento) {
    return TipoDocumento == QLatin1String("TD04");
}

double clsImportFattureXML::ConvertiNumeroXML(const QString& testo) {
    if (testo.isEmpty()) return 0;
    QString t = testo;
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return mcr::ConvertiInDouble(Variant(t.trimmed()));
}

QString clsImportFattureXML::ConvertiDataXML(const QString& testo) {
    if (testo.isEmpty()) return QString();
    return testo.mid(8, 2) + QLatin1Char('/') + testo.mid(5, 2) + QLatin1Char('/') + testo.left(4);
}

void clsImportFattureXML::DividiNumeroDocumento(QString Numero, QString& numero, QString& serie) {
    numero.clear();
    serie.clear();
    const QString t = Numero.trimmed();
    if (t.isEmpty()) return;
    QString sorgente;
    bool trovato = false;
    for (const QChar sep : {QLatin1Char(' '), QLatin1Char('-'), QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char('_')}) {
        const qsizetype i = t.indexOf(sep);
        if (i < 0) continue;
        trovato = true;
        const QString sinistra = t.left(i), destra = t.mid(i + 1);
        // Plain digits only: other numeric forms ("1e20") would overflow the number.
        if (SoloCifre(sinistra)) {
            sorgente = sinistra.right(9);
            serie = destra;
        } else {
            QString cifre;
            for (const QChar c : destra)
                if (c.isDigit() && c.unicode() < 128) cifre += c;
            sorgente = cifre.isEmpty() ? QStringLiteral("999999") : cifre.right(9);
            serie = sinistra;
        }
        break;
    }
    if (!trovato) {
        if (SoloCifre(t)) {
            sorgente = t.right(9);
        } else {
            const auto cifra = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
            if (cifra(t[0])) {
                qsizetype n = 0;
                while (n < t.size() && cifra(t[n])) ++n;
                sorgente = t.left(n);
                serie = t.mid(n);
            } else {
                qsizetype n = t.size();
                while (n > 0 && cifra(t[n - 1])) --n;
                sorgente = t.mid(n);
                serie = t.left(n);
            }
            if (sorgente.isEmpty()) sorgente = QStringLiteral("999999");
            sorgente = sorgente.right(6);
        }
    }
    numero = QString::number(mcr::ConvertiInLong(Variant(sorgente)));
    serie = serie.left(6);
}

} // namespace ravo
