// The three text prints of the annual lists: the draft of the file, the control of
// the extracted documents per subject, and the subjects that share a VAT number or
// a tax code. Each writes its body into a work file of its own, pages it through the
// shared pagination into a second one and replaces the caller's file with it whole.
#include "core/TestoStampa.h"
#include "core/modComuniRavo.h"
#include "registry/clsCodiciIva.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "telematics/clsAllagatiCliFor.h"
#include <functional>

namespace ravo {

namespace mcs = modComuniRavo;
using mcs::AllineaADestra;
using mcs::AllineaASinistra;

namespace {

const QString kUguali(131, QLatin1Char('='));
const QString kMeno(131, QLatin1Char('-'));

QString Fisso(const Variant& v, int larghezza) {
    const QString t = v.isNull() || v.isEmpty() ? QString() : vb::AsText(v);
    return t.size() >= larghezza ? t.left(larghezza) : t + QString(larghezza - t.size(), QLatin1Char(' '));
}

void DatiAzienda(FonteDatiFiscali& azienda, Variant (&v)[11]) {
    azienda.GetDatiFiscaliAzienda(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
}

// "DITTA : " with the name, the fiscal domicile and the VAT number: 131 characters.
QString RigaDitta(const Variant (&v)[11]) {
    const QString domicilio = Fisso(v[5], 25).trimmed() + QStringLiteral(" - ") + Fisso(v[6], 5) + QLatin1Char(' ') +
                              Fisso(v[7], 25).trimmed() + QStringLiteral(" (") + Fisso(v[8], 2) + QLatin1Char(')');
    return QStringLiteral("DITTA : ") + Fisso(v[0], 40) + QLatin1Char(' ') + AllineaASinistra(domicilio, 62) +
           QStringLiteral(" P.IVA : ") + Fisso(v[10], 11);
}

QString RigaStampaElaborata(const Variant& azRagSoc, const Variant& azParIva) {
    return QStringLiteral("****************** STAMPA ELABORATA PRESSO : ") + vb::AsText(azRagSoc) +
           QStringLiteral(" P. IVA: ") + vb::AsText(azParIva) + QStringLiteral("  ************************");
}

QDateTime DataStampa(const Variant& v) {
    return !v.isNull() && !v.isEmpty() && vb::IsDate(v) ? vb::CDate(v) : vb::Date();
}

QString Importo(const Variant& v) {
    return mcs::AllineaImportoADestra(mcs::FormattaImporto(v.isNull() || v.isEmpty() ? Variant(0) : v), 18);
}

QString TestoCampo(db::Recordset& rs, const char* nome) {
    return vb::AsText(mcs::GetValoreCampo(rs.Fields(QString::fromUtf8(nome)), Variant(QString())));
}

Variant ImportoCampo(db::Recordset& rs, const char* nome) {
    return mcs::GetValoreCampo(rs.Fields(QString::fromUtf8(nome)), Variant(0));
}

const char* const kCodiciClienti[] = {"CL004001", "CL004002", "CL005001", "CL006001", "CL007001",
                                      "CL008001", "CL008002", "CL009001", "CL010001", "CL011001"};
const char* const kCodiciFornitori[] = {"FR004001", "FR004002", "FR005001", "FR006001", "FR007001", "FR008001",
                                        "FR009001", "FR009002", "FR010001", "FR011001", "FR012001", "FR013001"};

} // namespace

QString clsAllagatiCliFor::GetDesIdentificativo(const Variant& Identificativo) {
    struct Voce {
        const char* cliente;
        const char* fornitore;
        const char* descrizione;
    };
    static const Voce kVoci[] = {
        {"CL004001", "FR004001", "Totale delle operazioni imponibili"},
        {"CL004002", "FR004002", "Totale dell'imposta afferente alle operazioni imponibili"},
        {nullptr, "FR005001", "Totale dell'imposta afferente alle operazioni imponibili (no separaz. impon./imposta) "},
        {"CL005001", "FR006001", "Totale delle operazioni non imponibili"},
        {"CL006001", "FR007001", "Totale delle operazioni esenti"},
        {"CL007001", "FR008001", "Totale delle operazioni imponibili con IVA non esposta in fattura"},
        {"CL008001", "FR009001",
         "Totale delle operazioni imponibili relative a note var. ric./emesse nell'anno rif. anni prec."},
        {"CL008002", "FR009002",
         "Tot. oper. afferente ad operaz. imponibili relative a note var. ric./emesse nell'anno rif. anni prec."},
        {nullptr, "FR010001",
         "Tot. oper. imponibili relat. a note var. ric./emesse nell'anno rif. anni prec. (no separaz. impon./imposta)"},
        {"CL009001", "FR011001", "Tot. oper. non imponibili relative a note var. ric./emesse nell'anno rif. anni prec."},
        {"CL010001", "FR012001", "Tot. oper. esenti relative a note var. ric./emesse nell'anno rif. anni prec."},
        {"CL011001", "FR013001",
         "Tot. oper. imponibili relative a note var. ric./emesse nell'anno rif. anni prec. IVA non esposta"},
    };
    const QString codice = Identificativo.isNull() ? QString() : vb::AsText(Identificativo);
    for (const Voce& v : kVoci)
        if ((v.cliente && codice == QLatin1String(v.cliente)) || codice == QLatin1String(v.fornitore))
            return QString::fromUtf8(v.descrizione);
    return QString();
}

// ---- Draft ----

bool clsAllagatiCliFor::MakeStampaBrogliaccioAllegati(FonteDatiFiscali& objAnagraficaAzienda,
                                                      const Variant& avar_RighePagina, const Variant& AzRagSoc,
                                                      const Variant& AzParIva, const QString& nomeFile,
                                                      const Variant& IndiceTipoContribuente,
                                                      const Variant& TipoContribuente, const DatiFileTelematico& d) {
    TestoStampa corpo(QStringLiteral("AllegatiCliFor_XXXXXX.tmp"));
    const auto etichetta = [](const char* e) { return QString::fromUtf8(e); };
    const auto an = [&](const Variant& v, int n) { return vb::AsText(FormatAN(v, Variant(n))); };

    corpo << QString();
    corpo << QStringLiteral("RECORD DI TESTA");
    corpo << kMeno;
    corpo << etichetta("Tipo contribuente       : ") + vb::AsText(TipoContribuente);
    corpo << QString();
    corpo << etichetta("Codice Fiscale          : ") + vb::AsText(FormatCF(d.CodiceFiscaleContrib));
    corpo << etichetta("Partita IVA             : ") + vb::AsText(FormatPI(d.PartitaIVAContri));
    const double indice = mcs::ConvertiInDouble(IndiceTipoContribuente);
    if (indice == 0) {
        const QString nascita =
            !d.DataNascita.isNull() && !d.DataNascita.isEmpty() && vb::IsDate(d.DataNascita)
                ? vb::CDate(d.DataNascita).date().toString(QStringLiteral("dd/MM/yyyy"))
                : vb::AsText(d.DataNascita);
        corpo << etichetta("Cognome                 : ") + vb::AsText(d.Cognome);
        corpo << etichetta("Nome                    : ") + vb::AsText(d.Nome);
        corpo << etichetta("Sesso                   : ") + an(d.Sesso, 1);
        corpo << etichetta("Data di nascita         : ") + nascita;
        corpo << etichetta("Comune di nascita       : ") + an(d.ComuneNascita, 40);
        corpo << etichetta("Provincia di nasc.      : ") + vb::AsText(FormatPR(d.ProvinciaNascita, Variant(2)));
    } else if (indice == 1) {
        corpo << etichetta("Denominazione           : ") + an(d.Denominazione, 70);
        corpo << etichetta("Comune sede legale      : ") + an(d.ComuneSedeLegale, 40);
        corpo << etichetta("Prov. sede legale       : ") + an(d.ProvinciaSedeLegale, 2);
    }
    corpo << QString();
    corpo << etichetta("Cod.Fisc.Sogg.div.Contr.: ") + vb::AsText(FormatCF(d.CodiceFiscaleSogg));
    corpo << QString();
    corpo << etichetta("Cod.Fisc.Intermediario  : ") + vb::AsText(FormatCF(d.CodFiscIntermediario));
    corpo << etichetta("Num.Iscrizione C.A.F.   : ") + vb::AsText(FormatNU(d.NumIscrizioneCaf, Variant(5)));
    corpo << etichetta("Modalità impegno a tras.: ") + vb::AsText(d.ImpTrasmetViaTelemComun);
    corpo << etichetta("Data impegno a trasm.   : ") + vb::AsText(d.DataImpegno);

    const bool conCodiceFiscale = mcs::ConvertiInDouble(d.DatiCliFor) == 0;
    const auto riga = [](const QString& descrizione, const QString& valore) {
        return AllineaASinistra(descrizione, 110) + QStringLiteral(" : ") + valore;
    };
    for (const bool clienti : {true, false}) {
        db::Recordset rs;
        if (!LocalizzaTuttiRecordTotali(rs, d.AnnoRiferimento, Variant(clienti ? QStringLiteral("C") : QStringLiteral("F"))))
            continue;
        corpo << QString();
        corpo << (clienti ? QStringLiteral("DATI RIEPILOGATIVI CLIENTI") : QStringLiteral("DATI RIEPILOGATIVI FORNITORI"));
        corpo << kMeno;
        const QString nomeSoggetto = clienti ? QStringLiteral("Cliente   : ") : QStringLiteral("Fornitore : ");
        qint32 progressivo = 0;
        QString ultimo;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString codice = TestoCampo(rs, "CodiceCliFor");
            if (codice != ultimo || progressivo == 0) {
                ultimo = codice;
                ++progressivo;
                corpo << QString();
                corpo << QStringLiteral("Prog.: ") + AllineaASinistra(QString::number(progressivo), 6) +
                             AllineaASinistra(nomeSoggetto + TestoCampo(rs, "RagioneSociale"), 50) +
                             AllineaASinistra(conCodiceFiscale ? QStringLiteral("Cod.Fisc. : ") + TestoCampo(rs, "CodiceFiscale")
                                                               : QStringLiteral("Cod.Fisc. :"),
                                              33) +
                             AllineaASinistra(QStringLiteral("P.IVA. : ") + TestoCampo(rs, "PartitaIVA"), 33);
            }
            corpo << riga(GetDesIdentificativo(Variant(TestoCampo(rs, "Identificativo"))), Importo(ImportoCampo(rs, "Valore")));
        }
    }

    corpo << QString();
    corpo << QStringLiteral("RIEPILOGO TOTALI");
    corpo << kMeno;
    corpo << riga(QStringLiteral("Numero totale di clienti"),
                  AllineaADestra(QString::number(GetNumeroCliFor(d.AnnoRiferimento, Variant(QStringLiteral("C")))), 18));
    corpo << riga(QStringLiteral("Numero totale di fornitori"),
                  AllineaADestra(QString::number(GetNumeroCliFor(d.AnnoRiferimento, Variant(QStringLiteral("F")))), 18));
    const auto totale = [&](const char* codice) {
        const Variant t(GetTotaliOperazioni(d.AnnoRiferimento, Variant(QString::fromLatin1(codice))));
        // The whole number the file carries, shown as an amount.
        const Variant intero(vb::CDbl(Variant(vb::AsText(FormatNU(t, Variant(20))))));
        corpo << riga(GetDesIdentificativo(Variant(QString::fromLatin1(codice))), Importo(intero));
    };
    corpo << QString();
    corpo << QStringLiteral("CLIENTI");
    corpo << QString();
    for (const char* c : kCodiciClienti) totale(c);
    corpo << QString();
    corpo << QStringLiteral("FORNITORI");
    corpo << QString();
    for (const char* c : kCodiciFornitori) totale(c);

    Variant az[11];
    DatiAzienda(objAnagraficaAzienda, az);
    const QStringList ditta = mcs::RigheAziendaStampa(az);
    const QString titolo =
        QString(29, QLatin1Char(' ')) +
        QStringLiteral("B R O G L I A C C I O  E L E N C H I  C L I E N T I / F O R N I T O R I");
    const QString anno = QStringLiteral(" ANNO DI RIFERIMENTO     : ") + vb::AsText(FormatNU(d.AnnoRiferimento, Variant(4)));
    corpo.Pubblica(nomeFile, [&](const QString& sorgente, const QString& destinazione) {
        mcs::ImpaginaFileStampa(sorgente, destinazione, avar_RighePagina, titolo, kUguali, ditta.value(0),
                                ditta.value(1), kUguali, anno, kMeno,
                                mcs::RigaElaboratoPresso(vb::AsText(AzRagSoc), vb::AsText(AzParIva)), QString(),
                                Variant(true));
    });
    return true;
}

// ---- Documents per subject ----

Variant clsAllagatiCliFor::MakeStampaControlloProgressivi(modRavoServer::BarraStato& frm_FormAttiva,
                                                          FonteDatiFiscali& objAnagraficaAzienda,
                                                          const Variant& AzRagSoc, const Variant& AzParIva,
                                                          const QString& nomeFile, const Variant& avar_DataStampa,
                                                          const Variant& anno, const Variant& indicatoreCliFor,
                                                          const Variant& avar_RighePagina) {
    const QString lato = vb::AsText(indicatoreCliFor).trimmed().toUpper();
    if (lato != QLatin1String("C") && lato != QLatin1String("F"))
        throw RuntimeError(err::InvalidProcedureCall,
                           QStringLiteral("Controparte non valida: \"%1\" (clienti \"C\", fornitori \"F\").")
                               .arg(vb::AsText(indicatoreCliFor)));
    TestoStampa corpo(QStringLiteral("ProgressiviAllegati_XXXXXX.tmp"));
    const QDateTime data = DataStampa(avar_DataStampa);
    const auto a = Anno(anno);
    const Variant annoSql = a ? Variant(*a) : Variant::null();

    db::Recordset rs;
    rs.Open(QStringLiteral(
                "SELECT r.[Anno], r.[IndicatoreCliFor], r.[CodiceCliFor], r.[RagioneSociale], r.[CodiceCausale], "
                "r.[DescrizioneCausale], r.[DataDocumento] AS [DataDoc], r.[NumeroDocumento] AS [NumDoc], "
                "r.[SerieDocumento] AS [S], r.[CodiceIVA], r.[Imponibile], r.[Imposta], r.[Tipo allegato clifor], "
                "i.[Descrizione Iva] FROM [Allegati CliFor] r LEFT JOIN [Codici Iva] i ON i.[Codice IVA] = r.[CodiceIVA] "
                "WHERE r.[Anno] = ? AND r.[IndicatoreCliFor] = ? "
                "ORDER BY r.[IndicatoreCliFor], r.[CodiceCliFor] NULLS FIRST, r.[DataDocumento] NULLS FIRST, "
                "r.[NumeroDocumento] NULLS FIRST, r.[ID]"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {annoSql, Variant(lato)});
    const QString regolaParziale = QString(64, QLatin1Char(' ')) + QString(43, QLatin1Char('-'));
    Currency imponibile, imposta;
    const auto parziale = [&] {
        corpo << regolaParziale;
        corpo << QString(64, QLatin1Char(' ')) + QStringLiteral("Totali ") + Importo(Variant(imponibile)) +
                     Importo(Variant(imposta));
    };
    const QString spazio(QLatin1Char(' '));
    QString ultimo;
    bool primo = true;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString codice = TestoCampo(rs, "CodiceCliFor");
        if (primo || codice != ultimo) {
            ultimo = codice;
            if (primo) {
                primo = false;
            } else {
                parziale();
                imponibile = imposta = Currency();
            }
            const QString ind = TestoCampo(rs, "IndicatoreCliFor");
            const QString etichetta = ind == QLatin1String("C")   ? QStringLiteral("Cliente   : ")
                                      : ind == QLatin1String("F") ? QStringLiteral("Fornitore : ")
                                                                  : QString();
            corpo << QString();
            corpo << AllineaASinistra(etichetta + codice + spazio + TestoCampo(rs, "RagioneSociale"), 50);
            corpo << kMeno;
        }
        const Variant imp = ImportoCampo(rs, "Imponibile"), iva = ImportoCampo(rs, "Imposta");
        const QString tipo = vb::AsText(mcs::GetValoreCampo(rs.Fields(QStringLiteral("Tipo allegato clifor")),
                                                            Variant(QString())));
        corpo << AllineaASinistra(TestoCampo(rs, "CodiceCausale") + spazio + TestoCampo(rs, "DescrizioneCausale"), 25) +
                     spazio + AllineaADestra(TestoCampo(rs, "NumDoc"), 6) + spazio +
                     AllineaASinistra(TestoCampo(rs, "S"), 1) + spazio +
                     AllineaASinistra(vb::AsText(mcs::FormattaDataBreve(rs.Fields(QStringLiteral("DataDoc")).Value())), 8) +
                     QStringLiteral("  ") +
                     AllineaASinistra(TestoCampo(rs, "CodiceIVA") + spazio + TestoCampo(rs, "Descrizione Iva"), 25) + spazio +
                     Importo(imp) + Importo(iva) + QStringLiteral("  ") + AllineaASinistra(tipo, 1) + spazio +
                     GetDesTipoAllegato(Variant(tipo));
        imponibile += mcs::ConvertiInCurrency(imp);
        imposta += mcs::ConvertiInCurrency(iva);
    }
    rs.Close();
    parziale();

    rs.Open(QStringLiteral(
                "SELECT r.[Anno], r.[IndicatoreCliFor], r.[CodiceIVA], i.[Descrizione Iva], "
                "sum(r.[Imponibile]) AS [SommaDiImponibile], sum(r.[Imposta]) AS [SommaDiImposta] "
                "FROM [Allegati CliFor] r LEFT JOIN [Codici Iva] i ON i.[Codice IVA] = r.[CodiceIVA] "
                "WHERE r.[Anno] = ? AND r.[IndicatoreCliFor] = ? "
                "GROUP BY r.[Anno], r.[IndicatoreCliFor], r.[CodiceIVA], i.[Descrizione Iva] "
                "ORDER BY r.[IndicatoreCliFor], r.[CodiceIVA] NULLS FIRST"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {annoSql, Variant(lato)});
    if (!rs.Eof()) {
        const QString margine(45, QLatin1Char(' '));
        corpo << QString();
        corpo << QString();
        corpo << margine + QStringLiteral("RIEPILOGO TOTALI PER CODICE IVA");
        corpo << margine + QString(62, QLatin1Char('-'));
        for (; !rs.Eof(); rs.MoveNext())
            corpo << margine + AllineaASinistra(TestoCampo(rs, "CodiceIVA") + spazio + TestoCampo(rs, "Descrizione Iva"), 25) +
                         spazio + Importo(ImportoCampo(rs, "SommaDiImponibile")) +
                         Importo(ImportoCampo(rs, "SommaDiImposta"));
    }
    rs.Close();

    Variant az[11];
    DatiAzienda(objAnagraficaAzienda, az);
    const QString titolo =
        (lato == QLatin1String("C")
             ? QStringLiteral("===  S T A M P A   D E T T A G L I O   D O C U M E N T I   A L L E G A T I   C L I E N T I         Data: ")
             : QStringLiteral("===  S T A M P A   D E T T A G L I O   D O C U M E N T I   A L L E G A T I   F O R N I T O R I     Data: ")) +
        vb::AsText(mcs::FormattaDataBreve(Variant(data))) + QStringLiteral("    Pag: 1     ===");
    const QString colonne = QStringLiteral(
        "Causale                   Num.Doc. Data Doc. Codice IVA                        Imponibile           Imposta  "
        "Operaz. su allegati");
    const QString annoRiga = QStringLiteral(" ANNO DI RIFERIMENTO   : ") + vb::AsText(FormatNU(anno, Variant(4)));
    corpo.Pubblica(nomeFile, [&](const QString& sorgente, const QString& destinazione) {
        mcs::ImpaginaFileStampaEstesa(sorgente, destinazione, avar_RighePagina, QString(), RigaDitta(az), kUguali,
                                      titolo, kUguali, annoRiga, kMeno, colonne, kMeno,
                                      RigaStampaElaborata(AzRagSoc, AzParIva), QString(), QString(), QString(),
                                      Variant(4), Variant(true));
    });
    frm_FormAttiva.MsgBar(QStringLiteral("Pronto"), 0);
    return Variant();
}

// ---- Subjects sharing a VAT number or a tax code ----

Variant clsAllagatiCliFor::MakeStampaControlloDoppi(modRavoServer::BarraStato& frm_FormAttiva,
                                                    FonteDatiFiscali& objAnagraficaAzienda, const Variant& AzRagSoc,
                                                    const Variant& AzParIva, const QString& nomeFile,
                                                    const Variant& avar_DataStampa, const Variant& anno,
                                                    const Variant& avar_RighePagina) {
    TestoStampa corpo(QStringLiteral("RaggruppamentiAllegati_XXXXXX.tmp"));
    const QDateTime data = DataStampa(avar_DataStampa);
    const auto a = Anno(anno);
    const Variant annoSql = a ? Variant(*a) : Variant::null();

    struct Sezione {
        const char* colonna;
        const char* titolo;
        const char* stato;
        const char* etichetta;
    };
    static const Sezione kSezioni[] = {
        {"PartitaIVA", " RICERCA PARTITE IVA DOPPIE NEI DATI RELATIVI AGLI ALLEGATI CLIENTI/FORNITORI",
         "Controllo Partita IVA ", " Partita IVA    : "},
        {"CodiceFiscale", " RICERCA CODICI FISCALI DOPPI NEI DATI RELATIVI AGLI ALLEGATI CLIENTI/FORNITORI",
         "Controllo Codice Fiscale ", " Codice Fiscale : "},
    };
    for (const Sezione& s : kSezioni) {
        // The year's subjects once each, by side and value: a group is a run of one
        // side and one value (compared as the database compares text, without case).
        db::Recordset rs;
        // The column itself (not an expression of it) keeps the comparison without case
        // on both kinds; a Null value reads as empty and sorts next to the empty ones.
        rs.Open(QStringLiteral("SELECT DISTINCT [IndicatoreCliFor], [%1] AS [Valore], [CodiceCliFor], "
                               "[RagioneSociale] FROM [Allegati CliFor Totali] WHERE [Anno] = ? "
                               "ORDER BY [IndicatoreCliFor] NULLS FIRST, [%1] NULLS FIRST, [CodiceCliFor] NULLS FIRST, "
                               "[RagioneSociale] NULLS FIRST")
                    .arg(QLatin1String(s.colonna)),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {annoSql});
        if (rs.Eof()) continue;
        corpo << QString::fromLatin1(s.titolo);
        corpo << kMeno;
        QStringList gruppo;
        QString lato, valore;
        bool primo = true;
        const auto chiudi = [&] {
            if (gruppo.size() > 1) {
                for (const QString& r : gruppo) corpo << r;
                corpo << kMeno;
            }
            gruppo.clear();
        };
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString l = TestoCampo(rs, "IndicatoreCliFor"), v = TestoCampo(rs, "Valore");
            if (primo || l.compare(lato, Qt::CaseInsensitive) != 0 || v.compare(valore, Qt::CaseInsensitive) != 0) {
                chiudi();
                primo = false;
                lato = l;
                valore = v;
                frm_FormAttiva.MsgBar(QString::fromLatin1(s.stato) + v, 0);
            }
            gruppo << AllineaASinistra(l + QLatin1Char(' ') + TestoCampo(rs, "CodiceCliFor") + QLatin1Char(' ') +
                                           TestoCampo(rs, "RagioneSociale"),
                                       50) +
                          QString::fromLatin1(s.etichetta) + v;
        }
        chiudi();
    }

    Variant az[11];
    DatiAzienda(objAnagraficaAzienda, az);
    const QString titolo =
        QStringLiteral("===  S T A M P A  C O N T R O L L O  P A R T I T E  I V A / C O D I C I  F I S C A L I  D O P P I  Data: ") +
        vb::AsText(mcs::FormattaDataBreve(Variant(data))) + QStringLiteral("    Pag: 1     ===");
    const QString annoRiga = QStringLiteral(" ANNO DI RIFERIMENTO     : ") + vb::AsText(FormatNU(anno, Variant(4)));
    corpo.Pubblica(nomeFile, [&](const QString& sorgente, const QString& destinazione) {
        mcs::ImpaginaFileStampaEstesa(sorgente, destinazione, avar_RighePagina, QString(), RigaDitta(az), kUguali,
                                      titolo, kUguali, annoRiga, kMeno, QString(), QString(),
                                      RigaStampaElaborata(AzRagSoc, AzParIva), QString(), QString(), QString(),
                                      Variant(4), Variant(true));
    });
    frm_FormAttiva.MsgBar(QStringLiteral("Pronto"), 0);
    return Variant();
}

} // namespace ravo
