// The transfer file's PRI records: the journal, one record a line, imported a
// registration at a time.
#include "standardtables/clsExportRavo_Interno.h"
#include "db/DbError.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "ui/UserInterface.h"
#include <QHash>
#include <QRegularExpression>
#include <cmath>

namespace ravo {

namespace mcs = modComuniRavo;
using namespace trasferimento;

namespace {

// The prefix of a journal line's code: only for a code that reads as a number
// other than 0 of a customer ("C") or supplier ("F").
QString PrefissoRiga(const QString& codice, const QString& indicatore, const QString& PrefissoCli,
                     const QString& PrefissoFor) {
    if (mcs::ConvertiInCurrency(Variant(codice)).isZero()) return codice;
    if (indicatore == QLatin1String("C")) return clsExportRavo::ApplicaPrefisso(codice, PrefissoCli);
    if (indicatore == QLatin1String("F")) return clsExportRavo::ApplicaPrefisso(codice, PrefissoFor);
    return codice;
}

const Tipo kPRI{"PRI", "RavoPlus - Funzione Import Prima Nota", "Export prima nota registrazione n.: ",
                "Import prima nota, registrazione numero: "};

// A whole number as text: "0" for Null or the empty text.
QString Intero(const Variant& v) {
    qint64 n;
    return InteroSemplice(v, n) ? QString::number(n) : QString::number(mcs::ConvertiInLong(v));
}
QString Numero(const Variant& v) {
    qint64 n;
    return InteroSemplice(v, n) ? QString::number(n) : QString::number(double(mcs::ConvertiInSingle(v)), 'g', 9);
}
// The one-character codes of the journal record, shared rather than made for each line.
const QString& Carattere(char c) {
    static const QString tabella[] = {QStringLiteral(" "), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    return tabella[c == '0' ? 1 : c == '1' ? 2 : c == '2' ? 3 : 0];
}
const QString& TestoDi(const Variant& v, QString& appoggio) {
    if (const QString* s = v.get<QString>()) return *s;
    appoggio = vb::AsText(v);
    return appoggio;
}
// Side: "0" for "D", "1" for "A", a blank otherwise.
const QString& Lato(const Variant& v) {
    QString a;
    const QString& t = TestoDi(v, a);
    return Carattere(t == QLatin1String("D") ? '0' : t == QLatin1String("A") ? '1' : ' ');
}
// Archive: "1" for "C", "2" for "F", "0" otherwise.
const QString& Archivio(const QString& t) {
    return Carattere(t == QLatin1String("C") ? '1' : t == QLatin1String("F") ? '2' : '0');
}
// Position pos of the flag string holding its letter: "1", else "0".
const QString& Indicatore(const QString& flag, int pos, char16_t lettera) {
    return Carattere(flag.size() >= pos && flag[pos - 1] == lettera ? '1' : '0');
}

// A ledger code as the file writes it: a full sub-account as it is.
QString CodiceConto(const QString& codice) {
    return codice.size() == 7 ? codice : vb::AsText(mcs::CodiceContoExport(Variant(codice)));
}
// An exchange rate with six decimals; a whole rate (1, 0) without the general formatter.
QString Cambio(const Variant& v) {
    if (const double* d = v.get<double>(); d && std::isfinite(*d) && *d == std::floor(*d) && std::fabs(*d) < 1e15)
        return QString::number(qint64(*d)) + QStringLiteral(".000000");
    return mcs::CambioExport(v);
}

} // namespace

namespace {
// The columns of the journal export, in the order of its query.
enum ColonnaPri {
    pDataRegistrazione, pNumeroRegistrazione, pDareAvere, pContoPrimaNota, pIndClienteFornitore, pCodClienteFornitore, pDataCompetenza, pTipoRegistroIva, pNumRegistroIva, pNumeroDiProtocollo, pDataDocumento, pSerieDocumento, pNumeroDocumento, pCodiceCausale, pDescrizioneSupplem, pImportoMovimento, pImponibile, pCodiceIva, pContropIvaIndeduc, pIndicatoreCliFor, pCodiceCliFor, pTotaleDocumento, pRegIvaCorrMonteAcq, pRigaLibroGiornale, pStringa10indicatori, pValuta, pImportoInValuta, pCambio, pDataDelCambio, pTipoRigaIvaNormale, pNumRigaAVideo, pDataCompetenzaIVA, pKeyDortel, pTotaleDocumentoVal, pImponibileValuta
};
const char* const kColonnePri[] = {"DataRegistrazione", "NumeroRegistrazione", "DareAvere", "ContoPrimaNota", "IndClienteFornitore", "CodClienteFornitore", "DataCompetenza", "TipoRegistroIva", "NumRegistroIva", "NumeroDiProtocollo", "DataDocumento", "SerieDocumento", "NumeroDocumento", "CodiceCausale", "DescrizioneSupplem", "ImportoMovimento", "Imponibile", "CodiceIva", "ContropIvaIndeduc", "IndicatoreCliFor", "CodiceCliFor", "TotaleDocumento", "RegIvaCorrMonteAcq", "RigaLibroGiornale", "Stringa10indicatori", "Valuta", "ImportoInValuta", "Cambio", "DataDelCambio", "TipoRigaIvaNormale", "NumRigaAVideo", "DataCompetenzaIVA", "KeyDortel", "TotaleDocumentoVal", "ImponibileValuta"};
} // namespace

QString clsExportRavo::SqlEsportaPrimaNota() {
    QStringList c;
    for (const char* n : kColonnePri) c << QStringLiteral("[%1]").arg(QLatin1String(n));
    return QStringLiteral("SELECT %1 FROM [Prima Nota] ORDER BY [NumeroRegistrazione], [TipoRigaIvaNormale], "
                          "[NumRigaAVideo], [DareAvere]")
        .arg(c.join(QStringLiteral(", ")));
}

Variant clsExportRavo::ExportPrimaNota(modRavoServer::BarraStato& formAttiva, clsCausaliContabili& objCausaliContabili,
                                        const QString& nomeFile, qint16 Separatore, const QString& PrefissoCli,
                                        const QString& PrefissoFor) {
    // The causal's type and operativity, asked once per causal for the whole export.
    struct DatiCausale {
        QString tipo, operativita;
    };
    QHash<QString, DatiCausale> causali;
    const QString zero = QStringLiteral("0"), vuoto;
    Esporta(cn, formAttiva, nomeFile, Separatore, kPRI,
            SqlEsportaPrimaNota(),
            [&](db::Recordset& rs) {
                auto v = [&](ColonnaPri c) -> const Variant& { return rs.Fields(c).Value(); };
                auto d = [&](ColonnaPri c, const Variant& def) { return mcs::GetValoreCampo(rs.Fields(c), def); };
                auto t = [&](ColonnaPri c) {
                    const Variant x = mcs::GetValoreCampo(rs.Fields(c), Variant(vuoto));
                    return x.isNull() || x.isEmpty() ? QString() : vb::AsText(x);
                };
                auto data = [&](ColonnaPri c) { return Sx(Data(v(c)), 8); };
                auto importo = [&](ColonnaPri c) { return Importo(d(c, Variant(0))); };

                const QString causale = t(pCodiceCausale);
                auto it = causali.constFind(causale);
                if (it == causali.constEnd())
                    it = causali.insert(causale, {objCausaliContabili.GetTipoCausale(Variant(causale)),
                                                  objCausaliContabili.GetOperativitàCausaleContabile(Variant(causale))});
                QString appoggio;
                const QString flag = TestoDi(rs.Fields(pStringa10indicatori).Value(), appoggio);
                const QString ind = t(pIndClienteFornitore), indDoc = t(pIndicatoreCliFor);
                const QString tipoRegistro = [&] {
                    const Variant x = mcs::GetValoreCampo(rs.Fields(pTipoRegistroIva), Variant(zero));
                    return x.isNull() || x.isEmpty() ? QString() : vb::AsText(x);
                }();
                QStringList f;
                f.reserve(48);
                f << data(pDataRegistrazione) << Dx(Intero(v(pNumeroRegistrazione)), 5)
                  << Lato(v(pDareAvere)) << Dx(CodiceConto(t(pContoPrimaNota)), 7)
                  << Archivio(ind)
                  << Dx(InteroOVuoto(Variant(PrefissoRiga(t(pCodClienteFornitore), ind, PrefissoCli, PrefissoFor))), 6)
                  << data(pDataCompetenza) << tipoRegistro << Dx(Numero(v(pNumRegistroIva)), 2)
                  << Dx(Intero(v(pNumeroDiProtocollo)), 5) << data(pDataDocumento) << Sx(t(pSerieDocumento), 6)
                  << Sx(t(pNumeroDocumento), 12) << Sx(causale, 3) << mcs::TipoCausaleExport(Variant(it->tipo))
                  << Sx(it->operativita, 1) << Sx(t(pDescrizioneSupplem), 25) << importo(pImportoMovimento)
                  << importo(pImponibile) << Sx(InteroOVuoto(v(pCodiceIva)), 3) << zero
                  << Dx(CodiceConto(t(pContropIvaIndeduc)), 7)
                  << Archivio(indDoc)
                  << Dx(InteroOVuoto(Variant(PrefissoRiga(t(pCodiceCliFor), indDoc, PrefissoCli, PrefissoFor))), 6)
                  << importo(pTotaleDocumento) << Dx(Numero(v(pRegIvaCorrMonteAcq)), 2)
                  << Dx(vb::AsText(d(pRigaLibroGiornale, Variant(0))), 6) << Indicatore(flag, 1, u'R')
                  << Indicatore(flag, 2, u'G') << Indicatore(flag, 4, u'S');
                for (int i = 31; i <= 36; ++i) f << vuoto;
                f << Sx(t(pValuta), 3) << importo(pImportoInValuta) << Dx(Cambio(d(pCambio, Variant(0))), 18)
                  << data(pDataDelCambio) << Carattere(TestoDi(v(pTipoRigaIvaNormale), appoggio) == QLatin1String("I") ? '1' : '0')
                  << Dx(Numero(v(pNumRigaAVideo)), 3) << data(pDataCompetenzaIVA)
                  << Dx(vb::AsText(d(pKeyDortel, Variant(0))), 10) << importo(pTotaleDocumentoVal)
                  << importo(pImponibileValuta) << zero << QStringLiteral("20020101");
                return f;
            },
            [](db::Recordset& rs) { return vb::AsText(rs.Fields(pNumeroRegistrazione).Value()); });
    return Variant();
}

namespace {

// A number of the file that its column cannot hold: the error names the column, as
// the layer's own refusals do.
[[noreturn]] void FuoriMisura(const char* campo) {
    throw RuntimeError(err::Overflow, QStringLiteral("Overflow (field '%1')").arg(QLatin1String(campo)));
}
// A number of the file for a column of doubles.
Variant NumeroCampo(const QString& t, const char* campo) {
    try {
        const Variant v = NumeroFile(t);
        if (!std::isfinite(vb::CDbl(v))) FuoriMisura(campo);
        return v;
    } catch (const RuntimeError& e) {
        if (e.Number() != err::Overflow) throw;
        FuoriMisura(campo);
    }
}
// An amount for a currency column.
Variant ImportoFile(const QString& t, const char* campo) {
    const Variant v = NumeroCampo(t, campo);
    try {
        (void)Currency::fromDouble(vb::CDbl(v));
    } catch (const RuntimeError& e) {
        if (e.Number() != err::Overflow) throw;
        FuoriMisura(campo);
    }
    return v;
}
// A whole number for a long column.
Variant InteroFile(const QString& t, const char* campo) {
    const Variant v = NumeroCampo(t, campo);
    const double d = vb::CDbl(v);
    if (!std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0) FuoriMisura(campo);
    return v;
}
qint32 LongFile(const QString& t, const char* campo) {
    try {
        return mcs::ConvertiInLong(Variant(t));
    } catch (const RuntimeError& e) {
        if (e.Number() != err::Overflow) throw;
        FuoriMisura(campo);
    }
}

// One PRI line decoded into the journal's values; false (with the reason) when it
// carries no registration number. A number beyond its column raises the overflow
// naming the column.
bool DecodificaRigaPrimaNota(const QStringList& campi, const QString& PrefissoCli, const QString& PrefissoFor,
                             QString& numeroFile, RigaPrimaNota& r, QString& motivo) {
    auto c = [&campi](int n) { return campi[n - 1].trimmed(); };
    const QString numero = c(2);
    bool cifre = !numero.isEmpty();
    for (QChar ch : numero) cifre = cifre && ch.isDigit();
    if (!cifre || numero.toLongLong() == 0) {
        motivo = QStringLiteral("numero di registrazione \"%1\" non valido").arg(numero);
        return false;
    }
    numeroFile = vb::Format(Variant(numero.toLongLong()), QStringLiteral("00000"));
    // The key read exactly as the file has it; the columns' own checks apply on saving.
    r.DataRegistrazione = r.DataRegistrazione2 = mcs::DataImport(Variant(c(1)));
    r.DareAvere = Variant(mcs::DareAvereImport(Variant(c(3))));
    r.ContoPrimaNota = Variant(c(4));
    r.IndClienteFornitore = Variant(mcs::IndClienteFornitoreImport(Variant(c(5))));
    // A code or number too large for its conversion names its column.
    const auto codice = [&](const char* campo, int n, QString (*converti)(const Variant&)) {
        return ValoreDelCampo(campo, [&] { return converti(Variant(c(n))); });
    };
    r.CodClienteFornitore = Variant(PrefissoRiga(codice("CodClienteFornitore", 6, mcs::NumeroImport6Cifre),
                                                 vb::AsText(r.IndClienteFornitore), PrefissoCli, PrefissoFor));
    r.DataCompetenza = mcs::DataImport(Variant(c(7)));
    r.TipoRegistroIva = Variant(c(8));
    const QString registro = c(9);
    r.NumRegistroIva = Variant(registro.isEmpty() || vb::IsNumeric(Variant(registro))
                                   ? vb::Format(Variant(vb::Val(Variant(registro))), QStringLiteral("00"))
                                   : registro);
    r.NumeroDiProtocollo = Variant(LongFile(c(10), "NumeroDiProtocollo"));
    r.DataDocumento = mcs::DataImport(Variant(c(11)));
    r.SerieDocumento = Variant(c(12).toUpper());
    r.NumeroDocumento = Variant(LongFile(c(13), "NumeroDocumento"));
    r.CodiceCausale = Variant(c(14));
    r.DescrizioneSupplem = Variant(c(17).left(20));
    r.ImportoMovimento = ImportoFile(c(18), "ImportoMovimento");
    r.Imponibile = ImportoFile(c(19), "Imponibile");
    r.CodiceIva = Variant(codice("CodiceIva", 20, mcs::NumeroImport3Cifre));
    r.ContropIvaIndeduc = Variant(c(22));
    r.IndicatoreCliFor = Variant(mcs::IndClienteFornitoreImport(Variant(c(23))));
    r.CodiceCliFor = Variant(PrefissoRiga(codice("CodiceCliFor", 24, mcs::NumeroImport6Cifre),
                                          vb::AsText(r.IndicatoreCliFor), PrefissoCli, PrefissoFor));
    r.TotaleDocumento = ImportoFile(c(25), "TotaleDocumento");
    r.RegIvaCorrMonteAcq = Variant(codice("RegIvaCorrMonteAcq", 26, mcs::NumeroImport2Cifre));
    r.RigaLibroGiornale = InteroFile(c(27), "RigaLibroGiornale");
    const QString operativita = c(16);
    r.Stringa10indicatori = Variant(mcs::IndicatoreRImport(Variant(c(28))) + mcs::IndicatoreGImport(Variant(c(29))) +
                                    (operativita.isEmpty() ? QStringLiteral(" ") : operativita.left(1)) +
                                    mcs::IndicatoreSImport(Variant(c(30))) + QString(6, u' '));
    const QString valuta = c(37);
    r.Valuta = Variant(!valuta.isEmpty() && vb::IsNumeric(Variant(valuta))
                           ? vb::Format(Variant(vb::Val(Variant(valuta))), QStringLiteral("00"))
                           : valuta);
    r.ImportoInValuta = ImportoFile(c(38), "ImportoInValuta");
    r.Cambio = NumeroCampo(c(39), "Cambio");
    r.DataDelCambio = mcs::DataImport(Variant(c(40)));
    r.TipoRigaIvaNormale = Variant(mcs::TipoRigaIvaImport(Variant(c(41))));
    r.NumRigaAVideo = Variant(vb::Format(InteroFile(c(42), "NumRigaAVideo"), QStringLiteral("000")));
    r.DataCompetenzaIVA = mcs::DataImport(Variant(c(43)));
    r.KeyDortel = InteroFile(c(44), "KeyDortel");
    r.TotaleDocumentoVal = ImportoFile(c(45), "TotaleDocumentoVal");
    r.ImponibileValuta = ImportoFile(c(46), "ImponibileValuta");
    r.TrasfQuirn = r.TrasfRavo = r.TrasfSabeln = r.TrasfDortel = Variant(QString());
    r.KeyScadenze = Variant(0);
    r.IndSpesometro = 0;
    r.NoteRegistrazione = r.NumeroDocumentoEsteso = QString();
    return true;
}

// The file kind keeps an amount with decimals exactly only below 2^39: its refusal
// names the amount, not the column. The column is the line's that carries it. The
// server's refusal of a balance past its column's digits is the lines' sum's.
RuntimeError ConCampoDellImporto(const RuntimeError& e, const std::vector<RigaPrimaNota>& righe) {
    if (const auto* d = dynamic_cast<const db::DbError*>(&e); d && d->SqlState() == QLatin1String("22003"))
        return RuntimeError(err::Overflow, clsPrimaNota::kSaldoFuoriMisura, e.Source());
    static const QRegularExpression importo(
        QStringLiteral(R"(^The amount (\S+) has more digits than the database file keeps exactly\.$)"));
    const QRegularExpressionMatch m = importo.match(e.Description());
    if (e.Number() != err::Overflow || !m.hasMatch()) return e;
    static const std::pair<const char*, Variant RigaPrimaNota::*> importi[] = {
        {"ImportoMovimento", &RigaPrimaNota::ImportoMovimento},     {"Imponibile", &RigaPrimaNota::Imponibile},
        {"TotaleDocumento", &RigaPrimaNota::TotaleDocumento},       {"ImportoInValuta", &RigaPrimaNota::ImportoInValuta},
        {"TotaleDocumentoVal", &RigaPrimaNota::TotaleDocumentoVal}, {"ImponibileValuta", &RigaPrimaNota::ImponibileValuta}};
    for (const RigaPrimaNota& r : righe)
        for (const auto& [campo, membro] : importi) {
            const Variant& v = r.*membro;
            if (v.isNull() || v.isEmpty()) continue;
            try {
                if (v.toCurrency().toDecimalText() != m.captured(1)) continue;
            } catch (const RuntimeError&) {
                continue;
            }
            return RuntimeError(e.Number(), QStringLiteral("%1 (field '%2')").arg(e.Description(), QLatin1String(campo)),
                                e.Source());
        }
    return e;
}

// The key of a line within its registration, as the engines compare it.
QString ChiaveRiga(const RigaPrimaNota& r) {
    return (vb::AsText(r.TipoRigaIvaNormale) + QChar(0) + vb::AsText(r.NumRigaAVideo) + QChar(0) +
            vb::AsText(r.DareAvere))
        .toUpper();
}

} // namespace

bool clsExportRavo::AnalisiPrimaNota(qint64 prima, qint64 dopo) {
    for (qint64 soglia = kRigheAnalisiPrimaNota; soglia <= dopo; soglia *= 2)
        if (soglia > prima) return true;
    return false;
}

Variant clsExportRavo::ImportPrimaNota(modRavoServer::BarraStato& formAttiva, clsPrimaNota& objPrimaNota,
                                        const QString& nomeFile, qint16 Separatore, const QString& PrefissoCli,
                                        const QString& PrefissoFor, const Variant& clientID, qint32 hWnd) {
    const QString titolo = QString::fromUtf8(kPRI.titoloImport);
    if (RifiutaSeparatore(Separatore, titolo)) return Variant();
    FileImport file;
    if (!ApriImport(file, nomeFile, titolo)) return Variant();
    const QChar sep = CarattereSeparatore(Separatore);
    std::vector<Scartata> scarti;
    objPrimaNota.Avvisi.clear();

    // The registration being read: its file number and its lines (a later line of
    // the same key replaces the earlier one, as a second save of that key would).
    QString numeroPrecedente;
    std::vector<RigaPrimaNota> righe;
    QHash<QString, size_t> posizioni;
    qint64 primaRiga = 0, ultimaRiga = 0;   // the file lines of the registration being read
    bool fermato = false;
    // The server plans a prepared look-up once and keeps the plan until the table is
    // analysed: one made while the journal was empty (or held far fewer lines) scans
    // the whole table, and keeps scanning it as the import fills it, until an
    // autovacuum happens to come by. The import brings the figures up to date itself.
    qint64 righeSalvate = 0;
    const bool analizza = cn->kind() == db::Kind::PostgreSQL;

    auto salva = [&]() {
        if (righe.empty()) return;
        const QString numeroFile = numeroPrecedente;
        cn->BeginTrans();
        QString numero;
        try {
            // The counters' row first: a save on another workstation waits for this
            // registration, and the number chosen stays free until the commit.
            objPrimaNota.BloccaProgressiviPrimaNota();
            numero = objPrimaNota.ExistRegistrazione(Variant(numeroFile))
                         ? vb::Format(objPrimaNota.GetNumeroNuovaRegistrazionePrimaNota(), QStringLiteral("00000"))
                         : numeroFile;
            for (int tentativo = 0;; ++tentativo) {
                for (RigaPrimaNota& r : righe) r.NumeroRegistrazione = r.NumeroRegistrazione2 = Variant(numero);
                try {
                    bool Cancel = false;
                    objPrimaNota.SalvaRecordNuovi(righe, clientID, hWnd, Cancel);
                    // The journal's last number follows the registrations imported,
                    // as it follows those saved: sent with the COMMIT, its count unused.
                    cn->Accoda(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [UltimaRegistrazionePN] = ? "
                                              "WHERE coalesce([UltimaRegistrazionePN], 0) < ?"),
                               {Variant(vb::CLng(Variant(numero))), Variant(vb::CLng(Variant(numero)))});
                    break;
                } catch (const RuntimeError& e) {
                    // A line stored under the number meanwhile (by a writer that took no
                    // lock): the registration moves to the next number, nothing overwritten.
                    if (e.Number() != db::dberr::DuplicateKey || tentativo >= 20) throw;
                    numero = vb::Format(objPrimaNota.GetNumeroNuovaRegistrazionePrimaNota(), QStringLiteral("00000"));
                }
            }
            cn->CommitTrans();
            const qint64 prima = righeSalvate;
            righeSalvate += qint64(righe.size());
            if (analizza && AnalisiPrimaNota(prima, righeSalvate)) cn->Execute(QStringLiteral("ANALYZE [Prima Nota]"));
        } catch (const RuntimeError& e) {
            try { cn->RollbackTrans(); } catch (...) {}
            // Only a number past 99999 is the end of the numbering; any other
            // overflow is a value of the registration's lines.
            if (e.Number() != err::Overflow || numero.toLongLong() <= 99999)
                throw RecordNonRegistrato(ConCampoDellImporto(e, righe),
                                          primaRiga == ultimaRiga
                                              ? QStringLiteral("alla riga %1").arg(primaRiga)
                                              : QStringLiteral("alle righe da %1 a %2").arg(primaRiga).arg(ultimaRiga),
                                          nomeFile);
            // Past 99999: this registration is not stored and the import stops.
            fermato = true;
            righe.clear();
            posizioni.clear();
            formAttiva.MsgBar(QString(), 0);
            objPrimaNota.MostraAvvisi();
            Beep();
            MsgBox(e.Description(), vbExclamation, titolo);
            return;
        } catch (...) {
            try { cn->RollbackTrans(); } catch (...) {}
            throw;
        }
        righe.clear();
        posizioni.clear();
        formAttiva.MsgBar(QString::fromUtf8(kPRI.progressoImport) + numero, 0);
    };

    qint64 n = 0;
    try {
        LeggiRighe(file, [&](const QByteArray& byte) {
            ++n;
            if (fermato) return;
            const QStringList campi = CampiRiga(byte, sep, 48, n, scarti);
            if (campi.isEmpty()) return;
            QString numeroFile, motivo;
            RigaPrimaNota r;
            try {
                if (!DecodificaRigaPrimaNota(campi, PrefissoCli, PrefissoFor, numeroFile, r, motivo)) {
                    scarti.push_back({n, motivo});
                    return;
                }
            } catch (const RuntimeError& e) {
                throw RecordNonRegistrato(e, QStringLiteral("alla riga %1").arg(n), nomeFile);
            }
            if (numeroFile != numeroPrecedente) {
                salva();
                if (fermato) return;
                numeroPrecedente = numeroFile;
            }
            if (righe.empty()) primaRiga = n;
            ultimaRiga = n;
            const QString chiave = ChiaveRiga(r);
            auto it = posizioni.constFind(chiave);
            if (it != posizioni.constEnd()) {
                righe[*it] = std::move(r);
            } else {
                posizioni.insert(chiave, righe.size());
                righe.push_back(std::move(r));
            }
        });
        if (!fermato) salva();
    } catch (...) {
        ChiudiImport(file, kPRI, scarti);
        objPrimaNota.MostraAvvisi();
        throw;
    }
    ChiudiImport(file, kPRI, scarti);
    formAttiva.MsgBar(QString(), 0);
    // The journal's warnings (a causal or sub-account missing), each once.
    objPrimaNota.MostraAvvisi();
    return Variant();
}

} // namespace ravo
