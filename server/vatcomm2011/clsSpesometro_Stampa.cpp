// The draft print of the communication: the header data, the ten sections of the
// file's records in its order, the totals per record kind, in pages.
#include "core/TestoStampa.h"
#include "core/modComuniRavo.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "vatcomm2011/clsSpesometro.h"
#include <cmath>

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

// Builds the report in two stages: lines are first gathered in a TestoStampa body, then handed to
// ImpaginaFileStampa to be laid out in pages. Each entry of kSezioni names a selection of
// clsSpesometro that fills a recordset; Riga reads the current row from it, Righe turns that row
// into one or two lines, and Conteggio adds it up for the closing summary. Tipo ties these parts
// together, because its value indexes the headings, the counters and the summary labels. Column
// widths are held twice, in the heading strings and in Righe, and have to change together.
const QString kUguali(131, QLatin1Char('='));
// 131 characters is the width the tables are drawn to: Record 1, for instance, has cells of 37,
// 23, 18, 25 and 24, which make 127, plus four bars.
const QString kMeno(131, QLatin1Char('-'));

QString Sx(const QString& t, int w) { return mcs::AllineaASinistra(t, w); }
QString Cx(const QString& t, int w) { return mcs::CentraTesto(t, w); }
// An amount's digits right-aligned; "*" across the column when they do not fit.
QString Dx(qint64 n, int w) { return mcs::AllineaImportoADestra(QString::number(n), w); }
// A blank cell of full width, so that a value left out still keeps the following bars under those
// of the heading.
QString Vuota(int w) { return QString(w, QLatin1Char(' ')); }

// Adds only the bars between the cells; each cell must arrive already padded to its width.
QString Unisci(const QStringList& colonne) { return colonne.join(QLatin1Char('|')); }

// The values of the current row as the draft prints them.
class Riga {
public:
    // Holds references and copies nothing, so one Riga follows the recordset through each
    // MoveNext; the recordset and the clsSpesometro must outlive it.
    Riga(clsSpesometro& s, db::Recordset& rs) : m_s(s), m_rs(rs) {}
    Variant Valore(const char* campo, const Variant& difetto = Variant(QString())) {
        return mcs::GetValoreCampo(m_rs.Fields(QString::fromUtf8(campo)), difetto);
    }
    // A null or empty field becomes an empty string before AsText is reached; other values lose
    // their outer blanks, so padding is decided by the column alone.
    QString Testo(const char* campo) {
        const Variant v = Valore(campo);
        return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v).trimmed();
    }
    // A field that holds a real date is printed as day/month/year; anything else falls back to its
    // text, so a missing date gives a blank cell and a date kept as text appears as stored.
    QString Data(const char* campo) {
        const Variant v = Valore(campo);
        if (v.isDate()) return v.toDate().date().toString(QStringLiteral("dd/MM/yyyy"));
        return Testo(campo);
    }
    // Amounts become whole numbers here, row by row, and the totals add these same numbers, so a
    // column's total agrees with converted rows and not with the conversion of an exact sum.
    qint64 Importo(const char* campo) { return clsSpesometro::ImportoIntero(Valore(campo, Variant(0))); }
    QString Modalita() { return m_s.GetDesModalitaPagamento(Valore("ModalitaPagamento", Variant(1))).trimmed(); }
    QString Tipologia() { return m_s.GetDesTipologiaOperazione(Valore("TipologiaOperazione", Variant(0))).trimmed(); }
    // The series goes through FormattaSerieDocumento, unlike in Riferimento, which appends it bare
    // to the number: 1029 with series B is printed there as 1029B.
    QString Documento() { return Testo("NumeroDocumento") + mcs::FormattaSerieDocumento(Variant(Testo("SerieDocumento"))); }
    QString Riferimento() { return Testo("NumeroFattRifNV") + Testo("SerieFattRifNV"); }
    // Decides which half of a non-resident row is filled in Righe: 2 the company line, 3 the
    // person line, 4 both.
    int Soggetto() { return int(mcs::ConvertiInDouble(Valore("IndSoggettoSpesometro", Variant(0)))); }

private:
    clsSpesometro& m_s;
    db::Recordset& m_rs;
};

// One operation count and one taxable total per section.
struct Conteggio {
    // The total keeps the sign of the amounts, while Righe prints variation notes without it:
    // notes of -150, -60 and 80 appear as 150, 60 and 80 but add up to -130.
    qint64 numero = 0, totale = 0;
};

// The values are used as array indexes from 0 to 4 in IntestazioneDi, in perTipo and, through the
// summary loop, in kSoggetti; reordering or inserting one means changing those tables in the same
// way.
enum class Tipo { Record1, Record2, Record3, Record4, Record5 };

struct Sezione {
    Tipo tipo;
    // Fills the recordset for the year given; a false result makes the print skip the whole
    // section, title included.
    bool (clsSpesometro::*selezione)(db::Recordset&, const Variant&);
    const char* titolo;
};

// The order here is the printed order. The first entry must stay the manual archive, since the
// print loop recognises it by position. Two entries with the same Tipo share headings and one
// counter, so customers and suppliers are summed together in the summary.
const Sezione kSezioni[] = {
    {Tipo::Record1, &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioNOPIVA1,
     "RECORD 1 : OPERAZIONI (DI VENDITA) CON SOGGETTI RESIDENTI NON TITOLARI DI PARTITA IVA - ARCHIVIO A CARICAMENTO "
     "MANUALE"},
    {Tipo::Record1, &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioNOPIVAFattureAPrivati,
     "RECORD 1 : OPERAZIONI (DI VENDITA) CON SOGGETTI RESIDENTI NON TITOLARI DI PARTITA IVA - ESTRAZIONE FATTURE DI "
     "VENDITA DA PRIMA NOTA"},
    {Tipo::Record2, &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioPIVAClientiResidenti,
     "RECORD 2 : OPERAZIONI DI VENDITE CON SOGGETTI RESIDENTI TITOLARI DI PARTITA IVA - ESTRAZIONE FATTURE DI VENDITA "
     "DA PRIMA NOTA"},
    {Tipo::Record2, &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioPIVAFornitoriResidenti,
     "RECORD 2 : OPERAZIONI DI ACQUISTO CON SOGGETTI RESIDENTI TITOLARI DI PARTITA IVA - ESTRAZIONE FATTURE DI "
     "ACQUISTO DA PRIMA NOTA"},
    {Tipo::Record3, &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioNRClienti,
     "RECORD 3 : OPERAZIONI DI VENDITA CON SOGGETTI NON RESIDENTI - ESTRAZIONE FATTURE DI VENDITA DA PRIMA NOTA"},
    {Tipo::Record3, &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioNRFornitori,
     "RECORD 3 : OPERAZIONI DI ACQUISTO CON SOGGETTI NON RESIDENTI - ESTRAZIONE FATTURE DI ACQUISTO DA PRIMA NOTA"},
    {Tipo::Record4, &clsSpesometro::LocalizzaRecordSpesometroRecordNoteVARPIVAClienti,
     "RECORD 4 : OPERAZIONI DI VENDITA CON SOGGETTI RESIDENTI - NOTE DI VARIAZIONE - ESTRAZIONE FATTURE DI VENDITA DA "
     "PRIMA NOTA"},
    {Tipo::Record4, &clsSpesometro::LocalizzaRecordSpesometroRecordNoteVARPIVAFornitori,
     "RECORD 4 : OPERAZIONI DI ACQUISTO CON SOGGETTI RESIDENTI - NOTE DI VARIAZIONE - ESTRAZIONE FATTURE DI ACQUISTO "
     "DA PRIMA NOTA"},
    {Tipo::Record5, &clsSpesometro::LocalizzaRecordSpesometroRecordNoteVarNRClienti,
     "RECORD 5 : OPERAZIONI DI VENDITA CON SOGGETTI NON RESIDENTI - NOTE DI VARIAZIONE - ESTRAZIONE FATTURE DI VENDITA "
     "DA PRIMA NOTA"},
    {Tipo::Record5, &clsSpesometro::LocalizzaRecordSpesometroRecordNoteVarNRFornitori,
     "RECORD 5 : OPERAZIONI DI ACQUISTO CON SOGGETTI NON RESIDENTI - NOTE DI VARIAZIONE - ESTRAZIONE FATTURE DI "
     "ACQUISTO DA PRIMA NOTA"},
};

struct Intestazione {
    // Printed three times per section: above the headings, below them and after the last row. Its
    // plus signs stand where the rows have their bars.
    const char* regola;
    const char* riga1;
    const char* riga2;  // nullptr for one heading line
};

// The table is static, so the reference returned stays valid after the call. Its entries follow
// the order of Tipo, and each heading cell is as wide as the matching cell in Righe.
const Intestazione& IntestazioneDi(Tipo t) {
    static const Intestazione k[] = {
        {"-------------------------------------+-----------------------+------------------+-------------------------+"
         "------------------------",
         "Denominazione                        |Codice Fiscale         | Data operazione  |   Modalita pagamento    |"
         "          Importo dovuto",
         nullptr},
        {"-------------------------------------+-------------+-----------+-------------+---------------+------------+"
         "-----------+------------",
         "Denominazione / Ragione sociale      |Partita IVA  | Data oper.| Num. fatt.  |Modalita pagam.| Imponibile |"
         "  Imposta  |Tipol. oper.",
         nullptr},
        {"------------------+----------------+------+---------------+----------+-------+---------------+------------+"
         "-----------+------------",
         "Ragione Sociale   |Citta sede leg. |UIC S.|Indirizzo      |Data reg. |N.Doc. |Modalita pagam.| Imponibile |"
         "  Imposta  |Tipol. oper.",
         "Cognome           |Nome            |      |Comune Nasc.   |Data Nasc.|P.Nasc.|UIC Nasc.      | Serie Doc. |"
         "           |            "},
        {"--------------------+-----------+----------------+----------+-------------+------------+-----------+"
         "----------+-------+-----+-----",
         "Denominazione       |Partita IVA|Codice Fiscale  |Data oper.|Num.Nota Var.| Imponibile |  Imposta  |"
         "D.Fat.Rif.|N.Fat.R|V.Imp|V.IVA",
         nullptr},
        {"------------------+----------------+------+---------------+----------+-------+------------+---------+"
         "----------+-------+-----+-----",
         "Ragione Sociale   |Citta sede leg. |UIC S.|Indirizzo      |Data reg. |N.Doc. |Imponibile  |Imposta  |"
         "D.Fat.Rif.|N.Fat.R|V.Imp|V.IVA",
         "Cognome           |Nome            |      |Comune Nasc.   |Data Nasc.|P.Nasc.|UIC Nasc.   |         |"
         "          |Serie  |     |     "},
    };
    return k[int(t)];
}

// The row's line (two for the non-resident records).
QStringList Righe(Tipo t, Riga& r) {
    // Each case lists its cells in heading order, with widths copied from the heading strings; a
    // width changed on one side only shifts every bar to its right.
    switch (t) {
    case Tipo::Record1:
        return {Unisci({Sx(r.Testo("RagioneSociale"), 37), Sx(r.Testo("CodiceFiscaleCliFor"), 23),
                        Cx(r.Data("DataOperazione"), 18), Sx(r.Modalita(), 25), Dx(r.Importo("ImportoDovuto"), 24)})};
    case Tipo::Record2:
        return {Unisci({Sx(r.Testo("RagioneSociale"), 37), Sx(r.Testo("PartitaIVACliFor"), 13),
                        Cx(r.Data("DataRegistrazione"), 11), Sx(r.Documento(), 13), Sx(r.Modalita(), 15),
                        Dx(r.Importo("Imponibile"), 12), Dx(r.Importo("Imposta"), 11), Sx(r.Tipologia(), 12)})};
    // Notes print their amounts without sign; the last two columns show the kinds of variation of
    // the taxable amount and of the tax.
    case Tipo::Record4:
        return {Unisci({Sx(r.Testo("RagioneSociale"), 20), Sx(r.Testo("PartitaIVACliFor"), 11),
                        Sx(r.Testo("CodiceFiscaleCliFor"), 16), Cx(r.Data("DataRegistrazione"), 10),
                        Sx(r.Documento(), 13), Dx(std::llabs(r.Importo("Imponibile")), 12),
                        Dx(std::llabs(r.Importo("Imposta")), 11), Cx(r.Data("DataFattRifNV"), 10),
                        Sx(r.Riferimento(), 7), Sx(r.Testo("TipoVariazioneImponibileNV"), 5),
                        Sx(r.Testo("TipoVariazioneImpostaNV"), 5)})};
    case Tipo::Record3:
    case Tipo::Record5: {
        const int k = r.Soggetto();
        // Kind 4 sets both flags, so such a subject fills both lines. A kind other than 2, 3 or 4
        // sets neither, and only the cells that do not depend on the subject are printed.
        const bool societa = k == 2 || k == 4, persona = k == 3 || k == 4;
        // Chooses between the text and a blank of the same width. Arguments are evaluated before
        // the call, so the field is read even when its text is then dropped.
        const auto se = [](bool c, const QString& t, int w) { return c ? t : Vuota(w); };
        // First line: company data, then registration date and document number, which are printed
        // whatever the subject kind.
        QStringList uno = {se(societa, Sx(r.Testo("RagioneSociale"), 18), 18),
                           se(societa, Sx(r.Testo("CittaSedeLegale"), 16), 16),
                           se(societa, Sx(r.Testo("CodiceUICNazioneSedeLegale"), 6), 6),
                           se(societa, Sx(r.Testo("IndirizzoSedeLegale"), 15), 15), Cx(r.Data("DataRegistrazione"), 10),
                           Sx(r.Testo("NumeroDocumento"), 7)};
        // Second line: personal data under the company cells, with the same six widths, 18, 16, 6,
        // 15, 10 and 7, so that both lines share their bars. The third cell has no personal
        // counterpart and stays blank.
        QStringList due = {se(persona, Sx(r.Testo("Cognome"), 18), 18), se(persona, Sx(r.Testo("Nome"), 16), 16),
                           Vuota(6), se(persona, Sx(r.Testo("ComuneNascita"), 15), 15),
                           se(persona, Cx(r.Data("DataNascita"), 10), 10),
                           se(persona, Cx(r.Testo("ProvinciaNascita"), 7), 7)};
        // The two kinds differ from the seventh column on. Whatever is appended to one line needs
        // cells of equal width on the other: 15, 12, 11 and 12 for Record 3.
        if (t == Tipo::Record3) {
            uno << Sx(r.Modalita(), 15) << Dx(r.Importo("Imponibile"), 12) << Dx(r.Importo("Imposta"), 11)
                << Sx(r.Tipologia(), 12);
            due << se(persona, Sx(r.Testo("CodiceUICNazioneDomicilio"), 15), 15) << Sx(r.Testo("SerieDocumento"), 12)
                << Vuota(11) << Vuota(12);
        } else {
            // For Record 5 the tail is 12, 9, 10, 7, 5 and 5, so the tax has 9 places here against
            // 11 in Record 3.
            uno << Dx(std::llabs(r.Importo("Imponibile")), 12) << Dx(std::llabs(r.Importo("Imposta")), 9)
                << Cx(r.Data("DataFattRifNV"), 10) << Sx(r.Riferimento(), 7)
                << Sx(r.Testo("TipoVariazioneImponibileNV"), 5) << Sx(r.Testo("TipoVariazioneImpostaNV"), 5);
            // The document series sits under the reference number here, while in Record 3 it sits
            // under the taxable amount.
            due << se(persona, Sx(r.Testo("CodiceUICNazioneDomicilio"), 12), 12) << Vuota(9) << Vuota(10)
                << Sx(r.Testo("SerieDocumento"), 7) << Vuota(5) << Vuota(5);
        }
        return {Unisci(uno), Unisci(due)};
    }
    }
    return {};
}

} // namespace

bool clsSpesometro::MakeStampaBrogliaccioSpesometro(
    FonteDatiFiscali& objAnagraficaAzienda, const Variant& avar_RighePagina, const Variant& AzRagSoc,
    const Variant& AzParIva, const QString& nomeFile, const Variant& IndiceTipoContribuente,
    const Variant& TipoContribuente, const Variant& CodiceFiscaleContrib, const Variant& PartitaIVAContri,
    const Variant& Cognome, const Variant& Nome, const Variant& Sesso, const Variant& DataNascita,
    const Variant& ComuneNascita, const Variant& ProvinciaNascita, const Variant& Denominazione,
    const Variant& ComuneSedeLegale, const Variant& ProvinciaSedeLegale, const Variant& CodiceFiscaleSogg,
    const Variant& AnnoRiferimento, const Variant& ProgrInvioTelem, const Variant& NumTotInviiTelem,
    const Variant& CodFiscIntermediario, const Variant& NumIscrizioneCaf, const Variant& ImpTrasmetViaTelemComun,
    const Variant& DataImpegno) {
    Q_UNUSED(CodiceFiscaleSogg);
    Q_UNUSED(ProgrInvioTelem);
    Q_UNUSED(NumTotInviiTelem);
    // Null and empty arguments become an empty string before AsText, so their label is printed
    // with nothing after it.
    const auto testo = [](const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v); };
    const auto an = [&](const Variant& v, int n) { return vb::AsText(FormatAN(v, Variant(n))); };
    // Labels are decoded as UTF-8 because one of them has an accented letter; the section titles
    // and headings, read as Latin-1, are plain ASCII.
    const auto e = [](const char* etichetta) { return QString::fromUtf8(etichetta); };

    // Gathers the lines of the whole report; nomeFile comes into play only with Pubblica at the
    // end.
    TestoStampa corpo(QStringLiteral("Spesometro_XXXXXX.tmp"));
    corpo << QString();
    corpo << QStringLiteral("RECORD DI TESTA");
    corpo << kMeno;
    corpo << e("Tipo contribuente       : ") + testo(TipoContribuente);
    corpo << QString();
    corpo << e("Codice Fiscale          : ") + vb::AsText(FormatCF(CodiceFiscaleContrib));
    corpo << e("Partita IVA             : ") + vb::AsText(FormatPI(PartitaIVAContri));
    const double indice = mcs::ConvertiInDouble(IndiceTipoContribuente);
    // 0 prints the data of a person and 1 those of a company; with another value neither block
    // appears and the report goes on with the intermediary.
    if (indice == 0) {
        // CDate is reached only after IsDate has accepted the value; text that is not a date is
        // printed as received.
        const QString nascita = !DataNascita.isNull() && !DataNascita.isEmpty() && vb::IsDate(DataNascita)
                                    ? vb::CDate(DataNascita).date().toString(QStringLiteral("dd/MM/yyyy"))
                                    : testo(DataNascita);
        corpo << e("Cognome                 : ") + testo(Cognome);
        corpo << e("Nome                    : ") + testo(Nome);
        corpo << e("Sesso                   : ") + an(Sesso, 1);
        corpo << e("Data di nascita         : ") + nascita;
        corpo << e("Comune di nascita       : ") + an(ComuneNascita, 40);
        corpo << e("Provincia di nasc.      : ") + vb::AsText(FormatPR(ProvinciaNascita, Variant(2)));
    } else if (indice == 1) {
        corpo << e("Denominazione           : ") + an(Denominazione, 70);
        corpo << e("Comune sede legale      : ") + an(ComuneSedeLegale, 40);
        corpo << e("Prov. sede legale       : ") + an(ProvinciaSedeLegale, 2);
    }
    corpo << QString();
    corpo << e("Cod.Fisc.Intermediario  : ") + vb::AsText(FormatCF(CodFiscIntermediario));
    corpo << e("Num.Iscrizione C.A.F.   : ") + vb::AsText(FormatNU(NumIscrizioneCaf, Variant(5)));
    corpo << e("Modalità impegno a tras.: ") + testo(ImpTrasmetViaTelemComun);
    corpo << e("Data impegno a trasm.   : ") + testo(DataImpegno);

    // All counters start from zero, so a kind whose sections are skipped still has its two summary
    // lines, with 0.
    Conteggio perTipo[5];
    bool primaSezione = true;
    for (const Sezione& sez : kSezioni) {
        const bool manuale = primaSezione;
        // Cleared before the selection can skip the section, otherwise the second entry would be
        // taken for the manual archive whenever the first has no rows to print.
        primaSezione = false;
        db::Recordset rs;
        if (!(this->*sez.selezione)(rs, AnnoRiferimento)) continue;
        const Intestazione& i = IntestazioneDi(sez.tipo);
        const QString regola = QString::fromLatin1(i.regola);
        corpo << QString();
        corpo << QString::fromLatin1(sez.titolo);
        corpo << regola;
        corpo << QString::fromLatin1(i.riga1);
        if (i.riga2) corpo << QString::fromLatin1(i.riga2);
        corpo << regola;
        // Created after the selection has succeeded, when the recordset is ready to be read.
        Riga r(*this, rs);
        Conteggio& c = perTipo[int(sez.tipo)];
        for (; !rs.Eof(); rs.MoveNext()) {
            ++c.numero;
            // Record 1 rows have one amount due, the other kinds a taxable amount; the tax is
            // printed but not added up.
            c.totale += r.Importo(sez.tipo == Tipo::Record1 ? "ImportoDovuto" : "Imponibile");
            for (const QString& l : Righe(sez.tipo, r)) corpo << l;
        }
        corpo << regola;
        // Together with the blank line before each title this leaves two blank lines after a
        // section, but one after the manual archive.
        if (!manuale) corpo << QString();
    }

    // The notes no record takes until they are classified, named so the user can.
    const QStringList note = NoteNonClassificate(AnnoRiferimento);
    if (!note.isEmpty()) {
        corpo << QString();
        corpo << QStringLiteral("NOTE DI VARIAZIONE NON CLASSIFICATE - NON SONO NEL FILE");
        corpo << kMeno;
        for (const QString& n : note) corpo << n;
        corpo << kMeno;
    }

    corpo << QString();
    corpo << QStringLiteral("RIEPILOGO TOTALI");
    corpo << kMeno;
    // In the order of Tipo, since the same k picks the label here and the counter in perTipo.
    static const char* const kSoggetti[5] = {
        "con soggetti residenti non titolari di partita IVA", "con soggetti residenti titolari di partita IVA",
        "con soggetti non residenti", "con soggetti residenti - note di variazione",
        "con soggetti non residenti - note di variazione"};
    for (int k = 0; k < 5; ++k) {
        const QString chi = QStringLiteral("Record %1 - ").arg(k + 1);
        // 111 for the label, 2 for the colon and blank and 18 for the figure make the 131 of the
        // rules; the longest label takes 93.
        corpo << Sx(chi + QStringLiteral("Numero totale delle operazioni ") + QLatin1String(kSoggetti[k]), 111) +
                     QStringLiteral(": ") + Dx(perTipo[k].numero, 18);
        corpo << Sx(chi + QStringLiteral("Importo totale delle operazioni ") + QLatin1String(kSoggetti[k]), 111) +
                     QStringLiteral(": ") + Dx(perTipo[k].totale, 18);
    }

    // GetDatiFiscaliAzienda fills the eleven slots by position and RigheAziendaStampa takes the
    // array whole, so the order of the arguments matters.
    Variant az[11];
    objAnagraficaAzienda.GetDatiFiscaliAzienda(az[0], az[1], az[2], az[3], az[4], az[5], az[6], az[7], az[8], az[9],
                                               az[10]);
    const QStringList ditta = mcs::RigheAziendaStampa(az);
    const QString titolo =
        QString(39, QLatin1Char(' ')) + QStringLiteral("B R O G L I A C C I O     S P E S O M E T R O");
    const QString anno = QStringLiteral(" ANNO DI RIFERIMENTO     : ") + vb::AsText(FormatNU(AnnoRiferimento, Variant(4)));
    // The lambda captures locals by reference, so it has to run before this method returns.
    // value(0) and value(1) give an empty string when the company yields fewer than two lines,
    // where plain indexing would go out of range.
    corpo.Pubblica(nomeFile, [&](const QString& sorgente, const QString& destinazione) {
        mcs::ImpaginaFileStampa(sorgente, destinazione, avar_RighePagina, titolo, kUguali, ditta.value(0),
                                ditta.value(1), kUguali, anno, kMeno,
                                mcs::RigaElaboratoPresso(testo(AzRagSoc), testo(AzParIva)), QString(), Variant(true));
    });
    // Reached even when no section had rows: the report then holds the header data and a summary
    // of zeros.
    return true;
}

} // namespace ravo
