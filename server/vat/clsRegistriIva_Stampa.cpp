// The run every VAT register print shares: checks, work files and tables, the body
// and totals files that each register writes its own way, pagination, page numbers,
// the final-mode stores and the clean-up.
#include "core/ProgramFolder.h"
#include "core/RigheNumerazioneFogli.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "journal/clsPrimaNota.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsProgrNumerazione.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva_Stampa.h"
#include <QFile>
#include <QFileInfo>
#include "runtime/ScritturaFile.h"

namespace ravo {

namespace mcs = modComuniRavo;

namespace registri {

// Builds a register's work tables, prints them to a text file and, in final mode, records the
// print. EseguiStampa checks the period and the page length, has the register's callbacks fill the
// tables and write body and totals to work files, and passes these to ComponiStampa for headings,
// pages and page numbers. In final mode AggiornamentiBollato then stores dates and numbers and
// marks the printed lines. The Corsa carries the caller's objects and the computed period through
// these steps, the Stampa what differs between registers. PeriodoRegistro must come first, since
// later steps read the dates and the trimmed register number it sets.
const QString kTitoloStampa = QStringLiteral("Stampa registri IVA");
const QString kMarcatore = QStringLiteral("**COSTO/RICAVO SEMPLIFICATI**");
const QString kRiga = QString(131, QLatin1Char('-'));

// Null and empty both become an empty text, so callers can use isEmpty() or toInt() without a null
// check.
QString Testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::Trim(v); }
QString Sx(const QString& t, int n) { return mcs::AllineaASinistra(t, n); }
QString Dx(const QString& t, int n) { return mcs::AllineaADestra(t, n); }
// A negative count gives no blanks, so callers may pass a difference that falls below zero.
QString Blank(int n) { return QString(std::max(n, 0), QLatin1Char(' ')); }
QString Importo(const Variant& v, int n) { return mcs::AllineaImportoADestra(mcs::FormattaImporto(v), n); }
QString Data(const Variant& v) {
    // The short-date routine would read "00.00.00" as the zero date (30/12/99).
    if (v.isNull() || v.isEmpty()) return QStringLiteral("00.00.00");
    return vb::AsText(mcs::FormattaDataBreve(v));
}
QString Etichette(std::initializer_list<std::pair<int, const char*>> etichette, int larghezza) {
    QString r;
    for (const auto& [colonna, testo] : etichette) {
        // Column 10 after 4 characters adds 5 blanks, so the label starts at the tenth. A text
        // that already reaches the column is followed by the next label with no blank between, and
        // the result is not cut at the width.
        if (r.size() < colonna - 1) r += Blank(colonna - 1 - r.size());
        r += QString::fromUtf8(testo);
    }
    return r.size() < larghezza ? r + Blank(larghezza - r.size()) : r;
}

const Variant& Colonne::operator()(const char* nome) {
    // The search key borrows the characters of the name; the insert below makes its own copy,
    // since the map outlives the caller's pointer.
    auto it = m_indici.constFind(QByteArray::fromRawData(nome, int(qstrlen(nome))));
    if (it == m_indici.constEnd()) {
        int indice = -1;
        const QString n = QString::fromLatin1(nome);
        for (int i = 0; i < m_rs.FieldCount() && indice < 0; ++i)
            if (m_rs.Fields(i).Name().compare(n, Qt::CaseInsensitive) == 0) indice = i;
        // An unknown name fails as the look-up by name does.
        if (indice < 0) return m_rs.Fields(n).Value();
        it = m_indici.insert(QByteArray(nome), indice);
    }
    return m_rs.Fields(*it).Value();
}

void ScriviLegenda(const std::function<void(const QString&)>& riga) {
    riga(kRiga);
    riga(QStringLiteral("Tipo:  f,F=Fattura          C=Corrispettivi/Costo          D=Fattura IVA ad esigibilita' "
                        "differita      P=Fattura differita")
             .leftJustified(131));
    riga((Blank(7) + QStringLiteral("n,N=Nota accredito   S=Storno Corrispettivi/Costo   E=Nota accredito IVA "
                                    "esigibilita' differita  I=Incasso fattura sospesa"))
             .leftJustified(131));
}

// Opening creates the file and fixes its unique name; it is closed at once because the writing
// goes through a ScritturaFile opened on that name. The QTemporaryFile stays a member, as its
// destructor removes the file.
FileLavoro::FileLavoro(const QString& cartella, const char* nome)
    : m_tmp(cartella + QLatin1Char('/') + QLatin1String(nome) + QStringLiteral("_XXXXXX.tmp")) {
    if (!m_tmp.open()) throw RuntimeError(err::PathFileAccessError, QStringLiteral("Impossibile creare i file di lavoro in ") + cartella);
    m_tmp.close();
}
void FileLavoro::apri() {
    m_file = std::make_unique<ScritturaFile>(nome(), ScritturaFile::Modo::Tronca);
    if (!m_file->apri()) m_file->solleva();
}
void FileLavoro::riga(const QString& t) {
    // Needs apri() first: m_file is null until then and again after chiudi().
    if (!m_file->scrivi(t.toUtf8() + "\r\n")) m_file->solleva();
}
void FileLavoro::chiudi() {
    if (m_file && !m_file->chiudi()) m_file->solleva();
    m_file.reset();
}

} // namespace registri

using namespace registri;

namespace {

void Copia(const QString& da, const QString& a) {
    QString errore;
    if (!ScritturaFile::Copia(da, a, &errore)) throw RuntimeError(err::PathFileAccessError, errore);
}

QString TitoloRegistro(const QString& titolo, int colonna, const clsRegistriIva::Corsa& c) {
    // The "nr." starts at column 67 as long as the title leaves room: column 40 and a title of 20
    // characters give 39 + 20 = 59, so 7 blanks follow. A longer title pushes it to the right.
    QString r = Blank(colonna - 1) + titolo;
    if (r.size() < 66) r += Blank(66 - r.size());
    return r + QStringLiteral("nr. ") + vb::AsText(c.numeroRegistro) + Blank(5) +
           QStringLiteral("di competenza del Mese di ") + mcs::NomeMese(Variant(Testo(c.mese).toInt())) +
           QLatin1Char(' ') + vb::AsText(c.anno);
}

} // namespace

// The checks come before any file or table: a month or year that is not one is an
// error of the call; a page too short for its heading, one line and the footer is
// refused.
void clsRegistriIva::PeriodoRegistro(Corsa& c) {
    const QString mese = Testo(c.mese), anno = Testo(c.anno);
    bool okMese = false, okAnno = false;
    const int m = mese.toInt(&okMese), a = anno.toInt(&okAnno);
    // The year must have four characters, so "24" is refused, and "0000" fails on a < 1.
    if (!okMese || !okAnno || m < 1 || m > 12 || anno.size() != 4 || a < 1)
        throw RuntimeError(13, QStringLiteral("Mese o anno non validi: \"%1\" \"%2\".").arg(mese, anno),
                           QStringLiteral("clsRegistriIva"));
    c.da = QDate(a, m, 1);
    // The last day is included: month 2 of 2024 gives 1 to 29 February. Corpo adds the day it
    // needs for its open upper bound.
    c.a = c.da.addMonths(1).addDays(-1);
    c.numero = Testo(c.numeroRegistro);
}

// In a savepoint: lines left unmarked would be printed and added to the
// progressives again by the next final print, so the run fails for the caller to
// roll back, with the message in Avvisi.
void clsRegistriIva::MarcaStampate(Corsa& c, const QString& corpo, const QString& messaggio) {
    cn->BeginTrans();
    try {
        c.primaNota.MarcaStampatoRegistriIvaPerChiave(corpo);
        cn->CommitTrans();
    } catch (const std::exception&) {
        cn->RollbackTrans();
        Avvisi.Aggiungi(messaggio, QStringLiteral("Stampa registri iva"));
        throw;
    }
}

bool clsRegistriIva::EseguiStampa(const Stampa& s, Corsa& c) {
    PeriodoRegistro(c);
    // The one case that returns false: an invalid period or a failing step throws, and an empty
    // register returns true.
    if (mcs::ConvertiInLong(c.righePagina) < kRighePaginaMinime) {
        Avvisi.Aggiungi(QStringLiteral("Il numero di righe per pagina deve essere almeno %1.").arg(kRighePaginaMinime),
                        kTitoloStampa);
        return false;
    }

    QString cartella = TempFolder();
    mcs::CreaCartella(cartella);
    // The work tables go with the run, also when an error ends it.
    struct Pulizia {
        // Held by reference, so the Stampa must outlive the run. The destructor swallows errors
        // because one that left it during unwinding would end the program.
        const Stampa& s;
        ~Pulizia() {
            try {
                s.elimina();
            } catch (...) {
            }
        }
    } pulizia{s};
    // Clears what an earlier run on this connection may have left under the same names. The guard
    // is already in place, so a failure from here on drops the tables too.
    s.elimina();

    FileLavoro corpo(cartella, "regiva"), totali(cartella, "totiva");
    s.costruisci();
    {
        // The reader lives in this block, so it is gone before the totals and the final stores use
        // the database again.
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT %3 FROM [%1] ORDER BY %2").arg(s.corpo, s.ordine, s.colonne), cn,
                db::CursorType::ForwardOnly,
                db::LockType::ReadOnly);
        // A month without lines still counts as printed: in final mode its stores run, though no
        // print file is written.
        if (rs.Eof()) {
            rs.Close();
            Avvisi.Aggiungi(s.nessunDato, kTitoloStampa);
            if (c.bollato) AggiornamentiBollato(s, c);
            c.formAttiva.MsgBar(QString(), 0);
            return true;
        }
        corpo.apri();
        s.scriviCorpo(rs, [&](const QString& t) { corpo.riga(t); });
        corpo.chiudi();
    }
    totali.apri();
    s.scriviTotali([&](const QString& t) { totali.riga(t); });
    totali.chiudi();

    // The print file is complete before the lines are marked; an error while it is composed leaves
    // them unmarked, so they can be printed again.
    ComponiStampa(s, c, corpo.nome(), totali.nome());
    if (c.bollato) AggiornamentiBollato(s, c);
    c.formAttiva.MsgBar(QString(), 0);
    return true;
}

// Company lines, pages of both files with barred ends, the totals after the body,
// then the book's numbering lines and page numbers or a plain copy into nomeFile.
void clsRegistriIva::ComponiStampa(const Stampa& s, Corsa& c, const QString& fileCorpo, const QString& fileTotali) {
    // Filled by position, one slot per output argument; RigheAziendaStampa reads the same array,
    // so the order must hold.
    Variant f[11];
    c.anagrafica.GetDatiFiscaliAzienda(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]);
    const QStringList azienda = mcs::RigheAziendaStampa(f);
    const QString uguali(131, QLatin1Char('='));
    const QString banner = mcs::RigaElaboratoPresso(c.azRagSoc, c.azParIva);
    const QString cartella = QFileInfo(fileCorpo).absolutePath();
    // The unique suffix keeps this "totiva" apart from the unpaginated one in the same folder,
    // which is read a few lines below.
    FileLavoro paginato(cartella, "~regiva"), totaliPaginati(cartella, "totiva");
    mcs::ImpaginaFileStampa(fileCorpo, paginato.nome(), c.righePagina, QString(), QString(),
                            TitoloRegistro(s.titolo, s.colonnaTitolo, c), uguali, azienda[0], azienda[1], uguali, banner,
                            QString(), Variant(true));
    mcs::ImpaginaFileStampa(fileTotali, totaliPaginati.nome(), c.righePagina, QString(), QString(),
                            TitoloRegistro(s.titoloTotali, s.colonnaTitoloTotali, c), uguali, azienda[0], azienda[1], uguali,
                            banner, QString(), Variant(true));
    // Paginated apart because the titles differ, then joined before the numbering, so that page
    // numbers run on from the body into the totals.
    mcs::AccodaFile(totaliPaginati.nome(), paginato.nome());
    // Without numbering, the last page number is not stored either, even in final mode.
    if (!c.numeraPagine) {
        Copia(paginato.nome(), c.nomeFile);
        return;
    }
    // The same values key both the look-up of the first page number and the store of the last one,
    // so the two calls must agree.
    const Variant tipo(QStringLiteral("R")), libro(s.libro), anno(Testo(c.anno)), numero(c.numero);
    Variant ditta, partitaIva, descrizione, indirizzo, sede, daNumero;
    c.fogli.GetDatiNumerazioneAutomatica(tipo, libro, numero, anno, anno, ditta, partitaIva, descrizione, indirizzo, sede,
                                         daNumero, c.clientID, c.hWnd);
    const QStringList righe = mcs::RigheNumerazioneFogli(ditta, partitaIva, descrizione, indirizzo);
    // A blank start number begins at page 1. The numbering call below takes pagina, and the value
    // it holds afterwards is what gets stored.
    qint32 pagina = Testo(daNumero).isEmpty() ? 1 : vb::CLng(daNumero);
    // The routine counts a page's lines from 2: the first two lines are 2 and 3.
    mcs::NumeraPagineFileStampa(paginato.nome(), c.nomeFile, c.righePagina, 2, righe[0], 3, righe[1], 3, Testo(c.anno),
                                pagina);
    // A failed store adds a notice and does not stop the run; the print file is already written by
    // then.
    if (c.bollato && !c.fogli.SalvaUltimoNumero(tipo, libro, numero, anno, anno, Variant(pagina), c.clientID, c.hWnd))
        Avvisi.Aggiungi(QStringLiteral("Errore in fase di aggiornamento ultimo numero pagina stampato"), kTitoloStampa);
}

// The final print's stores after the progressives: the register's last final-print
// date, the highest number printed per series, the printed lines marked by key.
void clsRegistriIva::AggiornamentiBollato(const Stampa& s, Corsa& c) {
    // Calling an empty std::function would throw, hence the test here and on dopoMarcatura.
    if (s.primaDelBollato) s.primaDelBollato();
    bool cancel = false;
    // The amounts are zero: this row carries a date, the last day of the printed period.
    c.progressivi.SalvaRecord_ProgressivoIva(Variant(QStringLiteral("P2")), Variant(QStringLiteral("R")),
                                             Variant(s.tipoRegistro), Variant(c.numero), Variant(QStringLiteral("00")),
                                             Variant(Currency()), Variant(Currency()), Variant(c.a), c.clientID, c.hWnd,
                                             cancel);
    if (c.progrNumerazione && !s.colonnaSerie.isEmpty()) {
        struct Serie {
            QString serie;
            Variant massimo;
        };
        // The maxima are gathered first and stored once the reader is closed. Numbers 3, 9 and 7
        // of one series store 9; a series whose numbers are all null stores 0.
        std::vector<Serie> serie;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [SerieDocumento], max([%1]) FROM [%2] %3 GROUP BY [SerieDocumento]")
                    .arg(s.colonnaSerie, s.corpo, s.filtroSerie),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) serie.push_back({Testo(rs.Fields(0).Value()), rs.Fields(1).Value()});
        rs.Close();
        for (const Serie& r : serie)
            c.progrNumerazione->SalvaNumeroUltimoDocBollato(Variant(s.tipoRegistro), Variant(c.numero), Variant(r.serie),
                                                            r.massimo.isNull() ? Variant(0) : r.massimo, c.clientID,
                                                            c.hWnd);
    }
    // Works from the body table, so it must run before the clean-up drops it.
    MarcaStampate(c, s.corpo, QStringLiteral("Problema in fase di variazione indicatori stampato su registri iva."));
    if (s.dopoMarcatura) s.dopoMarcatura();
}

// The cost and revenue lines of a simplified-regime registration under its marker
// row; the document part only on the first.
void clsRegistriIva::ScriviCostiRicavi(const Scrivi& riga, const QString& numeroRegistrazione, bool primaDare,
                                       const Variant& str_RegIVASemSoloContiEco, const Variant& numeroDocumento,
                                       const Variant& serieDocumento, int parteDocumento, int spazio) {
    db::Recordset T;
    if (!LocalizzaRecordsRilevazioneCostiRicavi(T, numeroRegistrazione, primaDare, str_RegIVASemSoloContiEco)) return;
    bool prima = true;
    for (; !T.Eof(); T.MoveNext()) {
        const auto v = [&](const char* col) -> const Variant& { return T.Fields(QString::fromLatin1(col)).Value(); };
        // The document columns take 8 + 10 + 6 + 7 = 31 characters, so a parteDocumento of 40 adds
        // 9 blanks; later lines get 40 blanks instead and the accounts stay aligned. Below 31 the
        // first line would be wider than the others.
        const QString testa = prima ? Sx(Data(v("DataRegistrazione")), 8) + Blank(10) + Dx(Testo(numeroDocumento), 6) +
                                          Sx(mcs::FormattaSerieDocumento(Variant(Testo(serieDocumento))), 7) +
                                          Blank(parteDocumento - 31)
                                    : Blank(parteDocumento);
        prima = false;
        riga(testa + Sx(Testo(v("ContoPrimaNota")) + QLatin1Char(' ') + Testo(v("Descrizione")), 34) +
             Blank(spazio) + Importo(v("ImportoMovimento"), 15) + Sx(Testo(v("DareAvere")), 1) +
             QStringLiteral(" Descr.Op.: ") + Sx(Testo(v("DescrizioneSupplem")), 20));
    }
}

} // namespace ravo
