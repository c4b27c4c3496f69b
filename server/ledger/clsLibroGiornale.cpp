/*
 * Builds the month's journal as fixed-width text and turns it into a paged file. The keys of the
 * lines to print go first into a temporary table; one ordered reading joined to that table feeds a
 * day-by-day loop that writes to a work file, which is then paged and either numbered or copied to
 * the target. The row counter and the two progressives start from stored values and travel by
 * reference, while m_giorni keeps each day's sums for the total lines. A final print ends by
 * storing the progressives and marking the lines through the same key table, so its contents must
 * stay unchanged from the reading to the marking.
 */
#include "clsLibroGiornale.h"
#include "core/ProgramFolder.h"
#include "core/modComuniRavo.h"
#include "core/RigheNumerazioneFogli.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "journal/clsPrimaNota.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsProgAzienda.h"
#include "runtime/ScritturaFile.h"
#include <QTemporaryFile>

namespace ravo {

namespace {

const QString kTitolo = QStringLiteral("Stampa libro giornale");
// Nine heading lines, one text line and two footer lines.
constexpr int kRighePaginaMinime = 12;

// Not yet printed on the book: position 2 of the flag string is not "G" (a Null
// string counts as not printed).
const QString kNonStampata =
    QStringLiteral("([Prima Nota].[Stringa10indicatori] IS NULL OR substr([Prima Nota].[Stringa10indicatori], 2, 1) <> 'G')");

// A value trimmed, then cut or blank-padded to its width.
QString sx(const QString& t, int larghezza) {
    // Cutting matters as much as padding: each printed column starts at a fixed position, so one
    // long name would push the amounts out of place. For example sx("AB", 4) gives AB and two
    // blanks.
    const QString v = t.trimmed();
    return v.size() >= larghezza ? v.left(larghezza) : v + QString(larghezza - v.size(), QLatin1Char(' '));
}
// The same with the blanks in front, so that numbers line up on their right edge: dx("42", 6)
// gives four blanks and 42. A longer value keeps its leftmost characters, as in sx.
QString dx(const QString& t, int larghezza) {
    const QString v = t.trimmed();
    return v.size() >= larghezza ? v.left(larghezza) : QString(larghezza - v.size(), QLatin1Char(' ')) + v;
}
QString blank(int n) { return QString(n, QLatin1Char(' ')); }
QString data10(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString importo(const Currency& c) { return modComuniRavo::FormattaImporto(Variant(c)); }
// Date bounds are passed as midnight, so that "from this day, before that day" covers whole days
// even when a line carries a time.
QDateTime mezzanotte(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

} // namespace

void clsLibroGiornale::scrivi(const QString& riga) {
    // Each line is stored as UTF-8 with CR LF. A failed write raises at once, so the run stops
    // instead of paging a text with a gap.
    if (!m_file->scrivi(riga.toUtf8() + "\r\n")) m_file->solleva();
}

// The month's lines to print: those whose keys this run took (one statement, so a
// line saved meanwhile is neither printed nor marked), in the book's order. The
// sub-account's description is read from the chart by its key parts: the view's
// code is an expression, and the file kind would scan the chart once per line.
void clsLibroGiornale::apriRighe() {
    // Fields are read by position, so the column list must keep the order of the enum Colonna. The
    // left joins keep a line whose reason, account, VAT code or registry entry is missing; only
    // its description is then empty. The account code is split 2, 2 and the next 3 characters:
    // 0102003 is looked up as 01, 02 and 003. Sorting by date first keeps a day's lines together,
    // which the day loop relies on.
    m_righe.Open(QStringLiteral(
                     "SELECT P.[NumeroRegistrazione], P.[TipoRigaIvaNormale], P.[NumRigaAVideo], P.[DareAvere], "
                     "P.[DataRegistrazione], P.[NumeroDocumento], P.[SerieDocumento], P.[NumeroDiProtocollo], "
                     "P.[ContoPrimaNota], P.[CodClienteFornitore], P.[CodiceIva], P.[DescrizioneSupplem], "
                     "P.[ImportoMovimento], CC.[DescrizioneCausale], DS.[Descrizione], CI.[Descrizione Iva], "
                     "CASE WHEN P.[IndClienteFornitore] = 'F' THEN AF.[Ragione Sociale] ELSE AC.[Ragione Sociale] END "
                     "FROM [%1] K "
                     "INNER JOIN [Prima Nota] P ON P.[NumeroRegistrazione] = K.[NumeroRegistrazione] "
                     "AND P.[TipoRigaIvaNormale] = K.[TipoRigaIvaNormale] AND P.[NumRigaAVideo] = K.[NumRigaAVideo] "
                     "AND P.[DareAvere] = K.[DareAvere] "
                     "LEFT JOIN [Causali Contabili] CC ON CC.[CodiceCausale] = P.[CodiceCausale] "
                     "LEFT JOIN [Piano Dei Conti] DS ON DS.[Gruppo] = CAST(substr(P.[ContoPrimaNota], 1, 2) AS citext) "
                     "AND DS.[Conto] = CAST(substr(P.[ContoPrimaNota], 3, 2) AS citext) "
                     "AND DS.[Sottoconto] = CAST(substr(P.[ContoPrimaNota], 5, 3) AS citext) "
                     "AND DS.[Conto] <> '' AND DS.[Sottoconto] <> '' "
                     "LEFT JOIN [Codici Iva] CI ON CI.[Codice IVA] = P.[CodiceIva] "
                     "LEFT JOIN [Anagrafica Clienti] AC ON AC.[Codice Cliente] = P.[CodClienteFornitore] "
                     "LEFT JOIN [Anagrafica Fornitori] AF ON AF.[Codice Cliente] = P.[CodClienteFornitore] "
                     "ORDER BY P.[DataRegistrazione], P.[NumeroRegistrazione], P.[TipoRigaIvaNormale], "
                     "P.[NumRigaAVideo], P.[DareAvere]")
                     .arg(TabellaRighe),
                 cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
}

// Takes the keys of the lines from da to a (excluded) not yet on the book; how many.
long clsLibroGiornale::prendiRighe(const QDate& da, const QDate& a) {
    // The table is created once per connection and reused by later runs. Its four columns are the
    // key that the reading joins on and that marcaStampate compares.
    if (!modRavoServer::EsisteTemporanea(cn, TabellaRighe))
        modRavoServer::CreaTemporanea(cn, TabellaRighe,
                                      {{"NumeroRegistrazione", schema::LogicalType::Text, 5},
                                       {"TipoRigaIvaNormale", schema::LogicalType::Text, 1},
                                       {"NumRigaAVideo", schema::LogicalType::Text, 3},
                                       {"DareAvere", schema::LogicalType::Text, 1}});
    // Keys left by an earlier run would be printed and marked again with the new ones.
    cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(TabellaRighe));
    // The end day is excluded: for March the bounds are 1 March and 1 April, so a line of 31 March
    // with a time of day is still taken. The result is the number of keys inserted, and 0 tells
    // StampaLibroGiornale that there is nothing to print.
    return cn->Execute(QStringLiteral("INSERT INTO [%1] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                                      "[DareAvere]) SELECT [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                                      "[DareAvere] FROM [Prima Nota] WHERE [Prima Nota].[DataRegistrazione] >= ? "
                                      "AND [Prima Nota].[DataRegistrazione] < ? AND ")
                           .arg(TabellaRighe) +
                           kNonStampata,
                       {Variant(mezzanotte(da)), Variant(mezzanotte(a))});
}

QDate clsLibroGiornale::giornoCorrente() {
    // Reads the row the cursor stands on, so callers test Eof first. The time is dropped, which
    // lets lines of one day with different times compare equal.
    return modComuniRavo::CorreggiSecolo(vb::CDate(m_righe.Fields(cData).Value())).date();
}

void clsLibroGiornale::WriteMovimentiGiornaleAData(Variant& avar_ProgressivoRiga, const QDate& DataTmp,
                                                   bool avar_StampaCodiciConti) {
    // The 24 characters of text, the 10 of the date and 35 blanks make 69; the 62 dashes then end
    // at column 131, the full width of the book.
    scrivi(QStringLiteral("         Movimenti del  ") + data10(DataTmp) + blank(35) + QString(62, QLatin1Char('-')));
    // On its own (not within a month's run) the member takes the day's lines itself.
    const bool solo = !m_righe.IsOpen();
    // In a month's run the reading is already open and stands on the first line of DataTmp. Taking
    // keys again there would empty the table that the final marking needs.
    if (solo) {
        prendiRighe(DataTmp, DataTmp.addDays(1));
        apriRighe();
    }
    Giorno giorno{DataTmp, Currency(), Currency()};
    // The counter is advanced in a local copy and handed back after the loop. If it arrives as 120
    // and the day has five lines, they print as 121 to 125 and the next day starts from 125.
    qint32 riga = vb::CLng(avar_ProgressivoRiga);
    QString registrazione;
    bool prima = true;
    const auto campo = [this](int c) { return vb::AsText(m_righe.Fields(c).Value()); };
    // A Null or zero document or protocol number prints as blanks instead of a 0.
    const auto numeroONulla = [this](int c) {
        const Variant& v = m_righe.Fields(c).Value();
        return v.isNull() || vb::CDbl(v) == 0 ? QString() : vb::AsText(v);
    };
    // Eof is tested before the date because there is no row to read past the end. The loop stops
    // on the first line of another day without moving past it, so the next call starts exactly
    // there.
    for (; !m_righe.Eof() && giornoCorrente() == DataTmp; m_righe.MoveNext()) {
        ++riga;
        const QString numero = campo(cNumero);
        // A dashed rule parts one registration from the next within the day. The flag prima keeps
        // it from appearing directly under the day's heading.
        if (!prima && numero != registrazione) scrivi(blank(69) + QString(62, QLatin1Char('-')));
        prima = false;
        registrazione = numero;

        const QString dareAvere = campo(cDareAvere);
        const Variant& valore = m_righe.Fields(cImporto).Value();
        const Currency ammontare = vb::CCur(valore.isNull() ? Variant(0) : valore);
        // Only the sides D and A enter the sums. The amount is read as 0 when Null, so an empty
        // amount prints and adds nothing.
        if (dareAvere == QLatin1String("D")) giorno.dare = giorno.dare + ammontare;
        else if (dareAvere == QLatin1String("A")) giorno.avere = giorno.avere + ammontare;

        const QString serie = campo(cSerie).trimmed();
        const QString codice = campo(cCliFor).trimmed();
        QString conto;
        // With codes on, a customer or supplier line reads account/code name, for example
        // 0102003/45 followed by the name, and any other line reads account and description. With
        // codes off only the name or description is left. Either text is cut to 31 characters
        // further down.
        if (avar_StampaCodiciConti)
            conto = campo(cConto).trimmed() + (codice.isEmpty() ? QStringLiteral(" ") + campo(cDescrizioneConto).trimmed()
                                                                : QLatin1Char('/') + codice + QLatin1Char(' ') +
                                                                      campo(cRagioneSociale).trimmed());
        else
            conto = codice.isEmpty() ? campo(cDescrizioneConto) : campo(cRagioneSociale);
        // A line with a VAT code shows that code's description; the others show their own
        // supplementary text.
        const QString descrizione = campo(cCodiceIva).trimmed().isEmpty() ? campo(cSupplementare) : campo(cDescrizioneIva);
        // The fields below and the blanks between them add up to 110 characters while the counter
        // has six digits: 6 for the row, 8 for the date, 6 and 6 for document and series, 6 for
        // the protocol, 31, 20 and 20 for the texts, and 7 separators. That is why the amounts
        // start at 111; changing one width moves them all.
        const QDateTime data = vb::CDate(m_righe.Fields(cData).Value());
        // Past 999999 the counter takes seven digits and pushes the line right.
        QString r = vb::Format(Variant(riga), QStringLiteral("000000")) + QLatin1Char(' ') +
                    sx(data.toString(QStringLiteral("dd/MM/yy")), 8) + QLatin1Char(' ') + dx(numeroONulla(cDocumento), 6) +
                    (serie.isEmpty() ? QStringLiteral(" ") : QStringLiteral("/")) + sx(serie, 6) + QLatin1Char(' ') +
                    dx(numeroONulla(cProtocollo), 6) + QLatin1Char(' ') + sx(conto, 31) + QLatin1Char(' ') +
                    sx(campo(cDescrizioneCausale), 20) + QLatin1Char(' ') + sx(descrizione, 20);
        // A debit in 111-126; anything else in the credit column, 116-131.
        r += dareAvere == QLatin1String("D") ? dx(importo(ammontare), 16) : blank(5) + dx(importo(ammontare), 16);
        scrivi(r);
    }
    if (solo) m_righe.Close();
    avar_ProgressivoRiga = Variant(riga);
    // The sums are kept even for a day without lines. WriteTotaliGiornaleAData and
    // WriteGranTotaliGiornaleAData read them from here, so both must be called after this method.
    m_giorni.push_back(giorno);
}

// Adds up each entry of that date, so a day written by more than one call still gets one total,
// and a day with no entry prints zero. The blanks place the debit total so that it ends at column
// 126 and the credit at 131, under the line amounts.
void clsLibroGiornale::WriteTotaliGiornaleAData(const QDate& DataTmp) {
    Currency dare, avere;
    for (const Giorno& g : m_giorni)
        if (g.data == DataTmp) {
            dare = dare + g.dare;
            avere = avere + g.avere;
        }
    scrivi(blank(37) + QStringLiteral("Totale DARE  del giorno") + blank(2) + data10(DataTmp) + blank(36) + dx(importo(dare), 18));
    scrivi(blank(37) + QStringLiteral("Totale AVERE del giorno") + blank(2) + data10(DataTmp) + blank(41) + dx(importo(avere), 18));
}

void clsLibroGiornale::WriteGranTotaliGiornaleAData(const QDate& daData, const QDate& DataTmp, Currency& DareProgressivo,
                                                    Currency& AvereProgressivo) {
    // The two references come in holding the stored progressives and go out increased, both limits
    // included: 1000 stored and days of 200 and 50 give 1250. A second call for the same days
    // would add them again.
    for (const Giorno& g : m_giorni)
        if (g.data >= daData && g.data <= DataTmp) {
            DareProgressivo = DareProgressivo + g.dare;
            AvereProgressivo = AvereProgressivo + g.avere;
        }
    scrivi(blank(37) + QStringLiteral("TOTALE DARE  PROGRESSIVO") + blank(46) + dx(importo(DareProgressivo), 18));
    scrivi(blank(37) + QStringLiteral("TOTALE AVERE PROGRESSIVO") + blank(52) + dx(importo(AvereProgressivo), 18));
}

// The lines of this run, by the keys it took: a line added meanwhile stays
// unprinted for the next run.
void clsLibroGiornale::marcaStampate() {
    // The flags are padded to ten places, then rebuilt as place 1, the G, and places 3 to 10. So
    // 101 becomes 1G1 and seven blanks, and a Null string becomes a blank, G and eight blanks.
    // Place 3 must survive, because clsSaldiContabili reads it to tell opening lines from ordinary
    // ones.
    cn->Execute(QStringLiteral(
                    "UPDATE [Prima Nota] SET [Stringa10indicatori] = "
                    "substr(coalesce([Stringa10indicatori], '') || '          ', 1, 1) || 'G' || "
                    "substr(coalesce([Stringa10indicatori], '') || '          ', 3, 8) "
                    "WHERE ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere]) IN "
                    "(SELECT [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere] FROM [%1])")
                    .arg(TabellaRighe));
}

bool clsLibroGiornale::StampaLibroGiornale(modRavoServer::BarraStato& formAttiva, clsAnagraficaAzienda& objAnagraficaAzienda,
                                           clsProgAzienda& objProgressiviAzienda, clsPrimaNota& objPrimaNota,
                                           clsNumerazioneFogli& objNumerazioneFogli, const QString& AzRagSoc,
                                           const QString& AzParIva, const QString& nomeFile, int avar_Mese, int avar_Anno,
                                           bool avar_StampaCodiciConti, const QString& avar_ProvaBollato,
                                           int avar_RighePagina, bool avar_NumerazionePagine,
                                           const QString& avar_PrefissoTabelleTmp, const Variant& clientID, qint32 hWnd) {
    (void)objPrimaNota;
    (void)avar_PrefissoTabelleTmp; // the days come from one query: no shared work table
    // Sums left from an earlier run on the same object would otherwise enter this run's totals.
    m_giorni.clear();
    if (avar_RighePagina < kRighePaginaMinime) {
        Avvisi.Aggiungi(QStringLiteral("Il numero di righe per pagina deve essere almeno %1.").arg(kRighePaginaMinime), kTitolo);
        return false;
    }
    const bool bollato = avar_ProvaBollato == QLatin1String("B");
    QString cartella = TempFolder();
    modComuniRavo::CreaCartella(cartella);

    Variant ultimaStampa, riga, progDare, progAvere;
    // Without stored progressives the book still prints, with a warning, and counter and totals
    // start from zero.
    if (!objProgressiviAzienda.GetProgressiviLibroGiornale(ultimaStampa, riga, progDare, progAvere)) {
        Avvisi.Aggiungi(QStringLiteral("Mancano i dati nell'archivio progressivi azienda."), kTitolo);
        riga = Variant(0);
        progDare = progAvere = Variant(Currency());
    }
    Variant contatore(vb::CLng(riga.isNull() ? Variant(0) : riga));
    Currency dare = vb::CCur(progDare.isNull() ? Variant(0) : progDare);
    Currency avere = vb::CCur(progAvere.isNull() ? Variant(0) : progAvere);
    const QDate primoGiorno(avar_Anno, avar_Mese, 1);
    // Going one month on and one day back finds the last day for any month length: from 1 February
    // 2024 to 1 March, then 29 February.
    const QDate ultimoGiorno = primoGiorno.addMonths(1).addDays(-1);

    // The variables are captured by reference, so what is stored is their value at the moment of
    // the call: unchanged when the month had no lines, advanced when called after the printing.
    auto salvaProgressivi = [&] {
        objProgressiviAzienda.AggiornaProgressiviLibroGiornale(
            Variant(mezzanotte(ultimoGiorno)), contatore, Variant(modComuniRavo::ArrotondaImporto(Variant(dare))),
            Variant(modComuniRavo::ArrotondaImporto(Variant(avere))), clientID, hWnd);
    };

    // One day is added because prendiRighe leaves out its end date. An empty month returns before
    // nomeFile is written, but a final print still records the month's last day with the counters
    // as they were.
    if (prendiRighe(primoGiorno, ultimoGiorno.addDays(1)) == 0) {
        Avvisi.Aggiungi(QStringLiteral("Nessun dato da stampare."), QStringLiteral("STAMPA"));
        if (bollato) salvaProgressivi();
        return true;
    }

    // Work files of this run only.
    QTemporaryFile testoLibro(cartella + QStringLiteral("/libgio_XXXXXX.tmp"));
    QTemporaryFile pagine(cartella + QStringLiteral("/~libgio_XXXXXX.tmp"));
    if (!testoLibro.open() || !pagine.open())
        throw RuntimeError(err::PathFileAccessError, QStringLiteral("Impossibile creare i file di lavoro in ") + cartella);
    // Opening the files served to create them under unique names. They are closed here because the
    // following steps open them by name; the two objects delete them when the function ends.
    testoLibro.close();
    pagine.close();
    m_file = std::make_unique<ScritturaFile>(testoLibro.fileName(), ScritturaFile::Modo::Tronca);
    if (!m_file->apri()) m_file->solleva();
    try {
        // Day by day from one reading of the month.
        apriRighe();
        QDate ultimo;
        // Each pass consumes at least the line whose date it has just read, so the loop must end.
        // After it, ultimo holds the last printed day, which closes the range of the progressive
        // totals.
        while (!m_righe.Eof()) {
            ultimo = giornoCorrente();
            formAttiva.MsgBar(QStringLiteral(" Elaborazione registrazioni del ") + data10(ultimo), 0);
            WriteMovimentiGiornaleAData(contatore, ultimo, avar_StampaCodiciConti);
            WriteTotaliGiornaleAData(ultimo);
        }
        m_righe.Close();
        WriteGranTotaliGiornaleAData(primoGiorno, ultimo, dare, avere);
    } catch (...) {
        // Both members outlive this call. A reading left open would make a later call of
        // WriteMovimentiGiornaleAData believe it is inside a month's run.
        if (m_righe.IsOpen()) m_righe.Close();
        m_file.reset();
        throw;
    }
    // The last block goes to the file here: a full disk stops the book before any mark.
    if (!m_file->chiudi()) m_file->solleva();
    m_file.reset();

    // Pages: nine heading lines (the first two for the sheet numbers), the text, the footer.
    Variant f[11];
    objAnagraficaAzienda.GetDatiFiscaliAzienda(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]);
    const QStringList azienda = modComuniRavo::RigheAziendaStampa(f);
    const QString uguali(131, QLatin1Char('='));
    modComuniRavo::ImpaginaFileStampa(
        testoLibro.fileName(), pagine.fileName(), Variant(avar_RighePagina),
        blank(45) + QStringLiteral("G I O R N A L E     G E N E R A L E"), uguali, azienda[0], azienda[1],
        uguali,
        QStringLiteral("Riga   Data Doc  N.Doc/S.Doc  Prot.  Descrizione Conto               Desc. Causale        "
                       "Desc. Supplementare            Dare Avere"),
        uguali,
        modComuniRavo::RigaElaboratoPresso(AzRagSoc, AzParIva),
        QString(), Variant(true));

    if (avar_NumerazionePagine) {
        Variant azienda, numero, titolo, indirizzo, sede, daNumero;
        const Variant tipo(QStringLiteral("G")), vuoto{QString()}, anno(avar_Anno);
        objNumerazioneFogli.GetDatiNumerazioneAutomatica(tipo, vuoto, vuoto, anno, anno, azienda, numero, titolo, indirizzo,
                                                         sede, daNumero, clientID, hWnd);
        const QStringList righe = modComuniRavo::RigheNumerazioneFogli(azienda, numero, titolo, indirizzo);
        const QString riga1 = righe[0], riga2 = righe[1];
        // Without a stored starting number the sheets begin at 1.
        qint32 pagina = vb::CLng(daNumero.isNull() || vb::AsText(daNumero).trimmed().isEmpty() ? Variant(1) : daNumero);
        // The routine counts a page's lines from 2: the first two lines are 2 and 3.
        modComuniRavo::NumeraPagineFileStampa(pagine.fileName(), nomeFile, Variant(avar_RighePagina), 2, riga1, 3, riga2, 3,
                                              QString::number(avar_Anno), pagina);
        // Only a final print stores the sheet number. If that fails, a warning is queued and the
        // run goes on.
        if (bollato && !objNumerazioneFogli.SalvaUltimoNumero(tipo, vuoto, vuoto, anno, anno, Variant(pagina), clientID, hWnd))
            Avvisi.Aggiungi(QStringLiteral("Errore in fase di aggiornamento ultimo numero pagina stampato"),
                            QStringLiteral("Numerazione fogli"));
    } else {
        QString errore;
        // A failed copy raises here, before any progressive is stored or line marked.
        if (!ScritturaFile::Copia(pagine.fileName(), nomeFile, &errore)) throw RuntimeError(err::PathFileAccessError, errore);
    }
    formAttiva.MsgBar(QString(), 0);

    if (bollato) {
        salvaProgressivi();
        // In a savepoint of the caller's transaction. Lines left unmarked would be
        // printed and added to the progressives again by the next final print: the
        // run fails, for the caller to roll back the progressives with the marks.
        cn->BeginTrans();
        try {
            marcaStampate();
            cn->CommitTrans();
        } catch (const RuntimeError&) {
            // This undoes the marks alone: the progressives were stored before the inner
            // transaction began, so the false result is what tells the caller to undo them too.
            cn->RollbackTrans();
            Avvisi.Aggiungi(QStringLiteral("Problema in fase di variazione indicatori stampato su libro giornale."), kTitolo);
            return false;
        }
    }
    return true;
}

} // namespace ravo
