// clsLiquidazioneIva: the settlement print's page heading and footer, and the
// assembly of the two work files into the finished print.
#include "clsLiquidazioneIva.h"
#include "core/modComuniRavo.h"
#include "registry/clsCodiciIva.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include "setup/clsNumerazioneFogli.h"
#include <QFile>

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

QString Blank(int n) { return QString(n, QLatin1Char(' ')); }

} // namespace

// Returns two heading lines for whatever month is passed, because RighePaginaLiquidazione reads
// entries 0 and 1 without checking the size. Month 13 stands for the yearly summary, 1 to 12 for a
// month or for the last month of a quarter.
QStringList clsLiquidazioneIva::TitoliStampaLiquidazione(const Variant& avar_RegistroStampa, const Variant& avar_Mese,
                                                        const Variant& avar_RegimeIva, const Variant& avar_Anno) {
    const int mese = int(mcs::ConvertiInCurrency(avar_Mese).toDouble());
    // A month out of range still gives two entries, both empty, so the page keeps its number of
    // heading lines.
    if (mese < 1 || mese > 13) return {QString(), QString()};
    const QString anno = vb::AsText(avar_Anno);
    // Only "L", after trimming, selects the wording that fills both lines; with other values the
    // first line stays empty and the title goes on the second.
    const bool registroLiquidazioni = vb::AsText(avar_RegistroStampa).trimmed() == QLatin1String("L");
    if (mese == 13) {
        if (registroLiquidazioni)
            return {QStringLiteral("LIQUIDAZIONE I.V.A. RIEPILOGATIVA") + Blank(4) +
                        QStringLiteral("REGISTRO DELLE LIQUIDAZIONI D.M. 20/06/79") + Blank(2) + QLatin1Char('E') +
                        Blank(2) + QStringLiteral("REGISTRO RIEPILOGATIVO I.V.A.") + Blank(6) +
                        QStringLiteral("D.M. 24/01/77"),
                    QLatin1Char('E') + Blank(2) + QStringLiteral("D.M. 20/06/79") + Blank(41) +
                        QStringLiteral("DELL' ANNO ") + anno};
        return {QString(), Blank(28) + QStringLiteral("LIQUIDAZIONE I.V.A.RIEPILOGATIVA DELL' ANNO ") + anno};
    }
    const auto nome = [](int m) { return mcs::NomeMese(Variant(m)).toUpper(); };
    // With regime "T" the month closes a quarter: 6 gives the names of months 4, 5 and 6 joined by
    // hyphens. With another regime it gives the name of month 6 alone.
    const QString periodo = vb::AsText(avar_RegimeIva).trimmed() == QLatin1String("T")
                                ? nome(mese - 2) + QLatin1Char('-') + nome(mese - 1) + QLatin1Char('-') + nome(mese)
                                : nome(mese);
    if (registroLiquidazioni)
        return {QStringLiteral("ANNOTAZIONE PERIODICA D'IMPOSTA I.V.A.") + Blank(4) +
                    QStringLiteral("REGISTRO DELLE LIQUIDAZIONI D.M. 20/06/79") + Blank(2) + QLatin1Char('E') + Blank(2) +
                    QStringLiteral("REGISTRO RIEPILOGATIVO I.V.A. D.M. 24/01/77"),
                QLatin1Char('E') + Blank(2) + QStringLiteral("D.M. 20/06/79") + Blank(26) + QStringLiteral("DEL PERIODO ") +
                    periodo + QLatin1Char(' ') + anno};
    return {QString(), Blank(11) + QStringLiteral("ANNOTAZIONE PERIODICA D'IMPOSTA I.V.A. DEL PERIODO ") + periodo +
                           QLatin1Char(' ') + anno};
}

// Builds the nine lines in the order ComponiStampaLiquidazione hands them on by position, 0 to 8.
// Adding, dropping or moving an entry here means changing both paging calls there.
QStringList clsLiquidazioneIva::RighePaginaLiquidazione(const ParametriLiquidazioneSimulazione& p) {
    // Without a company object these stay empty Variants, and the company lines are still built
    // from them.
    Variant dati[11];
    if (p.objAnagraficaAzienda)
        p.objAnagraficaAzienda->GetDatiFiscaliAzienda(dati[0], dati[1], dati[2], dati[3], dati[4], dati[5], dati[6],
                                                      dati[7], dati[8], dati[9], dati[10]);
    const QStringList titoli = TitoliStampaLiquidazione(p.avar_RegistroStampa, p.avar_Mese, p.avar_RegimeIva, p.avar_Anno);
    const QStringList azienda = mcs::RigheAziendaStampa(dati);
    const QString uguali(132, QLatin1Char('='));
    return {QString(), titoli[0], titoli[1], uguali, azienda[0], azienda[1], uguali,
            mcs::RigaElaboratoPresso(vb::AsText(p.AzRagSoc), vb::AsText(p.AzParIva)), QString()};
}

// With an empty destinazione the print goes to p.nomeFile; Esegui passes a work file instead when
// the pages are still to be numbered. Both source files must be closed first, as Esegui does, so
// that their last lines are on disk.
void clsLiquidazioneIva::ComponiStampaLiquidazione(const QString& fileRegistri, const QString& fileLiquidazione,
                                                   const QString& paginato, const ParametriLiquidazioneSimulazione& p,
                                                   const QString& destinazione) {
    const QStringList L = RighePaginaLiquidazione(p);
    const QString nomeFile = destinazione.isEmpty() ? vb::AsText(p.nomeFile) : destinazione;
    // The two parts are joined in work files beside `paginato`, then the whole print
    // takes the target's place: a step that fails leaves neither half a print under
    // the target's name nor a work file.
    const QString registri = paginato + QStringLiteral(".registri");
    // The destructor removes the file on return and on a throw alike. It is set up before the
    // first paging call so that a failure there is covered too; paginato stays with the caller,
    // who removes it.
    struct Rimuovi {
        QString path;
        ~Rimuovi() { QFile::remove(path); }
    } rimuovi{registri};
    mcs::ImpaginaFileStampa(fileRegistri, registri, p.avar_RighePagina, L[0], L[1], L[2], L[3], L[4], L[5], L[6], L[7],
                            L[8], Variant(true));
    mcs::ImpaginaFileStampa(fileLiquidazione, paginato, p.avar_RighePagina, L[0], L[1], L[2], L[3], L[4], L[5], L[6],
                            L[7], L[8], Variant(true));
    // The settlement pages are appended to the register pages, so registri now holds the whole
    // print and is the file copied below.
    mcs::AccodaFile(paginato, registri);
    QString errore;
    if (!ScritturaFile::Copia(registri, nomeFile, &errore)) throw RuntimeError(err::PathFileAccessError, errore);
}

// Turns the book's code into the pair the sheet numbering is looked up by. Both outputs are
// cleared first, so an unknown code leaves them empty, which NumeraStampaLiquidazione takes as a
// book without stored numbering.
void clsLiquidazioneIva::LibroLiquidazione(const Variant& TipoRegLiquidazione, QString& TipoStampa, QString& TipoRegistro) {
    const QString t = vb::AsText(TipoRegLiquidazione).trimmed();
    TipoStampa = TipoRegistro = QString();
    if (t == QLatin1String("0")) {
        TipoStampa = QStringLiteral("L");
    } else if (t.size() == 1 && t >= QLatin1String("1") && t <= QLatin1String("4")) {
        // The length test above matters because the comparison is textual: "12" also sorts between
        // "1" and "4".
        TipoStampa = QStringLiteral("R");
        // The code's distance from '1' picks the letter: "3" gives index 2, hence "C".
        TipoRegistro = QString(QLatin1String("VACE").at(t.at(0).unicode() - '1'));
    }
}

// Changes two of the caller's variables: a zero NumRegLiquidazione becomes "01", and contatore is
// overwritten with the first page number, whatever it held before.
void clsLiquidazioneIva::NumeraStampaLiquidazione(const QString& sorgente, const QString& destinazione,
                                                  clsNumerazioneFogli& fogli, const Variant& TipoRegLiquidazione,
                                                  Variant& NumRegLiquidazione, const Variant& avar_Anno,
                                                  const Variant& avar_RighePagina, const Variant& clientID, qint32 hWnd,
                                                  qint32& contatore) {
    QString tipoStampa, tipoRegistro;
    LibroLiquidazione(TipoRegLiquidazione, tipoStampa, tipoRegistro);
    // Done before the lookup below, which would otherwise ask for book number zero.
    if (mcs::ConvertiInCurrency(NumRegLiquidazione) == Currency()) NumRegLiquidazione = Variant(QStringLiteral("01"));
    Variant azienda, partitaIva, descrizione, indirizzo, sede, daNumero;
    fogli.GetDatiNumerazioneAutomatica(Variant(tipoStampa), Variant(tipoRegistro), NumRegLiquidazione, avar_Anno, avar_Anno,
                                       azienda, partitaIva, descrizione, indirizzo, sede, daNumero, clientID, hWnd);
    // Eleven characters is the length of an Italian VAT number; any other length, an empty text
    // included, is labelled as a fiscal code.
    const QString piva = vb::AsText(partitaIva).trimmed();
    const QString riga1 = mcs::AllineaASinistra(vb::AsText(azienda), 40) +
                          (piva.size() == 11 ? QStringLiteral("  P. IVA: ") : QStringLiteral("  COD. FISC.: ")) +
                          mcs::AllineaASinistra(vb::AsText(partitaIva), 16) + QLatin1Char(' ') + vb::AsText(descrizione);
    const QString riga2 = mcs::AllineaASinistra(vb::AsText(indirizzo), 60);
    // A book outside the five is numbered from 1 and never stored.
    contatore = tipoStampa.isEmpty() ? 1 : std::max<qint32>(1, mcs::ConvertiInLong(daNumero));
    // The routine counts a page's lines from 2: the first two lines are 2 and 3.
    mcs::NumeraPagineFileStampa(sorgente, destinazione, avar_RighePagina, 2, riga1, 3, riga2, 3,
                                vb::AsText(avar_Anno).trimmed(), contatore);
}

} // namespace ravo
