// The VAT-code list: one fixed-width line per code into a work file, then the
// shared pagination with the company heading and the closing line.
#include "core/ProgramFolder.h"
#include "core/modComuniRavo.h"
#include "registry/Anagrafica.h"
#include "registry/clsCodiciIva.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "runtime/ScritturaFile.h"
#include <QTemporaryFile>

namespace ravo {

namespace {

using modComuniRavo::AllineaADestra;
using modComuniRavo::AllineaASinistra;

// Heading block (empty line and seven title lines), one code, the closing line.
constexpr int RigheMinime = 10;

// Indexed by the number stored in [Tipo allegato clifor]: a stored 3 prints "Esente". The order is
// therefore part of the data format, so an entry inserted or moved would change the text of codes
// already saved; new ones belong at the end.
const char* const kAllegatoCliFor[] = {"Non defin.", "Imponibile", "Non imponibile", "Esente",
                                       "Impon.IVA non esp.in ft.", "Impon. compr. imposta"};
// Same rule for [Tipo operazione black list], with eight positions, 0 to 7; a stored 5 prints
// "Operazione esente".
const char* const kBlackList[] = {"Non definito",           "Imponib. relativo beni",
                                  "Imponibile relativo servizi", "Non impon. relativo beni",
                                  "Non impon. relativo servizi", "Operazione esente",
                                  "Non sogg. relativo beni", "Non sogg. relat. servizi"};

// The text of a stored list position; Null is position 0, an unknown one prints blank.
template <size_t N>
QString TestoPosizione(const Variant& valore, const char* const (&testi)[N]) {
    // A column never filled in reads as position 0, so it prints the "not defined" text and not a
    // blank.
    const Variant v = valore.isNull() || valore.isEmpty() ? Variant(0) : valore;
    // Tested before CDbl, which would raise an error on a text that is no number and stop the
    // whole print for one odd row.
    if (!vb::IsNumeric(v)) return QString();
    const double p = vb::CDbl(v);
    // The array size N comes from the argument, so the limit follows the table: with six texts 5
    // is accepted and 6 prints blank. The bounds are checked first, which keeps the cast to qint64
    // in range; the cast then rejects fractions, as 2.5 becomes 2 and differs.
    if (p < 0 || p >= double(N) || p != double(qint64(p))) return QString();
    return QString::fromUtf8(testi[size_t(p)]);
}

QString SiNo(bool si) { return si ? QStringLiteral("Si") : QStringLiteral("No"); }

// Null or empty is replaced by 0 before formatting, so a code without a rate prints a formatted
// zero.
QString Percentuale(const Variant& v) {
    return modComuniRavo::FormattaNumero(v.isNull() || v.isEmpty() ? Variant(0) : v, Variant(2));
}

// Builds one body line from the current row of rs and leaves the cursor where it is;
// StampaCodiciIVA moves it. The column titles are a separate literal there, so a width or gap
// changed here has to be followed in that text.
QString RigaDettaglio(db::Recordset& rs) {
    const auto campo = [&](const char* nome) { return rs.Fields(QString::fromUtf8(nome)).Value(); };
    const auto flag = [&](const char* nome) { return SiNo(clsCodiciIva::FlagImpostato(campo(nome))); };
    const Variant spesometro = campo("Tipo operazione spesometro");
    // Null and a numeric 0 both mean not excluded and print "No"; a stored 2, or a text that is
    // not a number, prints "Si". IsNumeric guards the CDbl after it.
    const bool escluso = !(spesometro.isNull() || (vb::IsNumeric(spesometro) && vb::CDbl(spesometro) == 0));
    return AllineaASinistra(vb::AsText(campo("Codice IVA")), 5) + QLatin1Char(' ') +
           AllineaASinistra(vb::AsText(campo("Descrizione Iva")), 20) + QLatin1Char(' ') +
           AllineaADestra(Percentuale(campo("Aliquota")), 8) + QLatin1Char(' ') +
           AllineaADestra(Percentuale(campo("Percentuale indetraibilità")), 10) + QLatin1Char(' ') +
           AllineaADestra(flag("Flag Articolo 8"), 6) + QLatin1Char(' ') +
           AllineaADestra(flag("Flag Fatture Esenti"), 6) + QLatin1Char(' ') +
           AllineaADestra(flag("Flag Altre Esenzioni"), 7) + QStringLiteral("   ") +
           AllineaADestra(SiNo(escluso), 6) + QStringLiteral("    ") +
           AllineaASinistra(TestoPosizione(campo("Tipo allegato clifor"), kAllegatoCliFor), 25) + QLatin1Char(' ') +
           AllineaASinistra(TestoPosizione(campo("Tipo operazione black list"), kBlackList), 25);
}

// A fixed-length text field as the company data come back in: cut or blank-padded.
QString Fisso(const Variant& v, int larghezza) {
    // With a width of 5, "123" gets two blanks and "1234567" becomes "12345", so what follows the
    // field in the heading keeps its place.
    const QString t = vb::AsText(v);
    return t.size() >= larghezza ? t.left(larghezza) : t + QString(larghezza - t.size(), QLatin1Char(' '));
}

// Composes the company line of the page heading. The eleven values arrive by position, in the
// order of GetDatiFiscaliAzienda: 0 is the company name, 5 to 8 the fiscal domicile, 10 the VAT
// number. The business address (1 to 4) and the fiscal code (9) are fetched because the call
// requires them, but are not printed.
QString RigaDitta(FonteDatiFiscali& azienda) {
    Variant v[11];
    azienda.GetDatiFiscaliAzienda(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
    // Street and town are cut to 25 characters and then trimmed, so the separators follow the text
    // directly: "Via Roma 1 - 00100 Roma(RM)". Post code and province keep their fixed widths.
    const QString indirizzo = vb::Trim(Variant(Fisso(v[5], 25))) + QStringLiteral(" - ") + Fisso(v[6], 5) +
                              QLatin1Char(' ') + vb::Trim(Variant(Fisso(v[7], 25))) + QLatin1Char('(') +
                              Fisso(v[8], 2) + QLatin1Char(')');
    return QStringLiteral("DITTA : ") + Fisso(v[0], 40) + QLatin1Char(' ') + AllineaASinistra(indirizzo, 62) +
           QStringLiteral(" P.IVA : ") + Fisso(v[10], 11);
}

} // namespace

// Works in two passes: the rows go into a temporary body file, then ImpaginaFileStampaEstesa turns
// that file into nomeFile with the headings. The target is not touched until the body is complete,
// so an error while reading or writing rows leaves an earlier nomeFile as it was.
void clsCodiciIva::StampaCodiciIVA(modRavoServer::BarraStato& frm_FormAttiva, FonteDatiFiscali& objAnagraficaAzienda,
                                   const Variant& AzRagSoc, const Variant& AzParIva, const QString& nomeFile,
                                   const Variant& avar_DataStampa, const Variant& avar_RighePagina) {
    // A page without room for one code could never be completed: refused before
    // anything is read or written.
    const int righe = std::max<int>(vb::CInt(avar_RighePagina), 5);
    // 9 lines are refused and 10 accepted: eight for the heading block, one code and the closing
    // line.
    if (righe < RigheMinime)
        throw RuntimeError(err::InvalidProcedureCall,
                           QStringLiteral("Righe per pagina insufficienti: ne occorrono almeno %1.").arg(RigheMinime));

    // The folder has to exist before the temporary file is opened, as QTemporaryFile does not
    // create missing directories.
    QString cartella = TempFolder();
    modComuniRavo::CreaCartella(cartella);
    // A name of its own, so that two prints never share a work file; removed on
    // every way out.
    QTemporaryFile lavoro(cartella + QStringLiteral("/StamCIVA_XXXXXX.tmp"));
    // Opening is what creates the file and replaces the XXXXXX, so fileName() is usable only after
    // this call. The object must also outlive the pagination, because its destructor deletes the
    // file.
    if (!lavoro.open())
        throw RuntimeError(err::PathFileAccessError, QStringLiteral("Impossibile creare il file di lavoro in ") + cartella);
    // Its lines through the checked writer: a full disk is named as the cause, and
    // nothing is paged from a cut body.
    lavoro.close();
    ScritturaFile righeLavoro(lavoro.fileName(), ScritturaFile::Modo::Tronca);
    if (!righeLavoro.apri()) righeLavoro.solleva();

    // Anything that is not a date, Null included, falls back to today's date.
    const QDateTime data = vb::IsDate(avar_DataStampa) ? vb::CDate(avar_DataStampa) : vb::Date();

    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Codici Iva].* FROM [Codici Iva] ORDER BY [Codice IVA]"), cn,
            db::LockType::ReadOnly);
    // This return comes before the pagination, the only step that is given nomeFile, and before
    // the company data are asked for. The work file goes with its QTemporaryFile object.
    if (rs.Eof()) {
        rs.Close();
        modComuniRavo::MousePointerDefault();
        Beep();
        MsgBox(QStringLiteral("Nessun dato da stampare."), vbExclamation + vbOKOnly,
               QStringLiteral("Stampa codici IVA."));
        return;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        frm_FormAttiva.MsgBar(modComuniRavo::FormattaCodiceConto(vb::AsText(rs.Fields(QStringLiteral("Codice IVA")).Value())), 0);
        // Columns are aligned in characters before the conversion to UTF-8, so an accented letter
        // takes two bytes in the file without shifting the columns of the decoded text.
        const QByteArray riga = RigaDettaglio(rs).toUtf8() + "\r\n";
        if (!righeLavoro.scrivi(riga)) righeLavoro.solleva();
    }
    rs.Close();
    // The close is checked as well and has to come before the pagination, which opens the body by
    // its name.
    if (!righeLavoro.chiudi()) righeLavoro.solleva();

    const QString uguali(131, QLatin1Char('='));
    const QString titolo =
        QStringLiteral("===                                   S T A M P A   C O D I C I  I V A                             Data: ") +
        vb::AsText(modComuniRavo::FormattaDataBreve(Variant(data))) + QStringLiteral("    Pag: 1     ===");
    const QString colonne = QStringLiteral(
        "C.IVA Descrizione            Aliquota %Indetr.  Art.8 Fat.Es. Altre.Es. Escl.Sp. Tipo operaz spesom.       "
        "Tipo operaz. B.L.       ");
    const QString chiusura = QStringLiteral("****************** STAMPA ELABORATA PRESSO : ") + vb::AsText(AzRagSoc) +
                             QStringLiteral(" P. IVA: ") + vb::AsText(AzParIva) +
                             QStringLiteral("  ************************");

    // The heading lines are passed in printing order: company, rule, title, rule, column titles,
    // dashes. A line added to them changes the height of the heading block, and RigheMinime has to
    // follow.
    modComuniRavo::ImpaginaFileStampaEstesa(lavoro.fileName(), nomeFile, Variant(righe), QString(),
                                            RigaDitta(objAnagraficaAzienda), uguali, titolo, uguali, colonne,
                                            QString(131, QLatin1Char('-')), QString(), QString(), chiusura,
                                            QString(), QString(), QString(), Variant(4), Variant(true));
    lavoro.remove();
    frm_FormAttiva.MsgBar(QStringLiteral("Operazione completata"), 0);
}

} // namespace ravo
