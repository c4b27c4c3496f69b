// The registry listing of customers and suppliers; see frmStampaAnagCliFor.h.
#include "listings/frmStampaAnagCliFor.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "core/modComuniRavo.h"
#include "fields/ControlloCampo.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>

namespace ravo::client {

namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;

namespace {

// The registry columns, in the listing's order: a column of the archive by its
// name, or a description of a joined table as "table.column AS name".
struct Colonna {
    // Output name of the column in the report's query. For the archive's own columns it is also
    // the column read from the table, so it must match the database name, blanks and accents
    // included.
    const char* nome;
    const char* origine = nullptr;   // joined table and column; null for the archive's own
};

// Drives the SELECT list in QueryElencoCliFor: one output column per entry, in this order. The
// table aliases in the second members, such as [Nazioni_1], [Zone] or [Banche], are set up in the
// FROM text of that method, so renaming one there means renaming it here too. First members must
// stay unique, or the query returns two columns of the same name. They are read back with
// fromUtf8, so the accented ones rely on UTF-8 literals.
const Colonna kColonne[] = {
    {"Codice Cliente"}, {"Ragione Sociale"}, {"Ragione Sociale 2"}, {"Partita Iva"}, {"Codice Nazione"},
    {"Descrizione Nazione", "[Nazioni].[Descrizione Nazione]"}, {"Codice Fiscale"}, {"Persona Fisica"},
    {"Indirizzo"}, {"Cap"}, {"Località"}, {"Provincia"}, {"Telefono"}, {"Fax"}, {"Cellulare"}, {"Telefono2"},
    {"Fax2"}, {"Cellulare2"}, {"Contatto"}, {"Richiesta trattamento dati"}, {"Autorizzazione trattamento dati"},
    {"E-mail"}, {"Sito Web"}, {"User Web"}, {"Codice selezione"}, {"Cognome"}, {"Nome"}, {"Località nascita"},
    {"Provincia nascita"}, {"Nazione nascita"}, {"DesNazioneNascita", "[Nazioni_1].[Descrizione Nazione]"},
    {"Nazione domicilio"}, {"DesNazioneDomicilio", "[Nazioni_2].[Descrizione Nazione]"}, {"Data nascita"},
    {"Sesso"}, {"Codice Iva"}, {"Descrizione Iva", "[Codici Iva].[Descrizione Iva]"}, {"Numero Esenzione"},
    {"Data Esenzione"}, {"Protocollo Esenzione"}, {"Codice Zona"}, {"DesZona", "[Zone].[Descrizione]"},
    {"Codice Sottozona"}, {"DesSottozona", "[Zone Sottozone].[Descrizione]"}, {"Codice Gruppo"},
    {"DesGruppo", "[Gruppi cli/for].[Descrizione gruppo]"}, {"Codice Pagamento"},
    {"DesPagamento", "[Pagamenti].[Descrizione Pagamento]"}, {"1 Mese Escluso"}, {"2 Mese Escluso"},
    {"Scadenza al"}, {"Codice Banca"}, {"DesBanca", "[Banche].[Descrizione]"}, {"Codice Agenzia"},
    {"DesAgenzia", "[Banche Clienti].[Descrizione]"}, {"Codice ABI", "[Banche].[Codice ABI]"},
    {"Codice CAB", "[Banche Clienti].[Codice CAB]"}, {"Codice BIC", "[Banche Clienti].[Codice BIC]"},
    {"Numero C/C"}, {"IBAN"}, {"BBAN"}, {"Codice Banca Azienda"}, {"Codice Agenzia Azienda"},
    {"DesBancaAzienda", "[Banche Azienda].[Descrizione]"}, {"Numero Listino"},
    {"DesListino", "[Anagrafica Listini].[Descrizione Listino]"}, {"Codice valuta"},
    {"DesValuta", "[Valute].[Descrizione valuta]"}, {"Sconto %"}, {"Sconto2 %"}, {"Sconto articolo %"},
    {"Sconto2 articolo %"}, {"Saldo"}, {"Fido"}, {"Scaglione provvigioni"}, {"Scaglione provvigioni subagente"},
    {"Provvigioni su ricavo"}, {"Cod agente"}, {"RagAgente", "[Anagrafica Agenti].[Ragione Sociale]"},
    {"Cod Subagente"}, {"RagSubAgente", "[Anagrafica Agenti_1].[Ragione Sociale]"}, {"Addebito spese incasso"},
    {"Addebito bolli in fattura"}, {"Scorporo iva"}, {"Fattura riepilogativa"}, {"Stampa prezzi in DDT"},
    {"No stampa codart docven"}, {"Gestione ultimi prezzi"}, {"Proposta ultimi prezzi"}, {"Cod Aspetto Beni"},
    {"SottocontoApparten"}, {"Des Aspetto Beni"}, {"Cod Porto"}, {"SaldoInizPeriodo"}, {"Des Porto"},
    {"Cod Mezzo"}, {"SaldoDarePeriodo"}, {"Des Mezzo"}, {"Mezzo di trasporto"}, {"SaldoAverePeriodo"},
    {"Cod Vettore"}, {"SaldoInizProgress"}, {"Rag Vettore"}, {"ContrCostoRic"}, {"SaldoDareProgress"},
    {"SaldoAvereProgress"}, {"Note su documenti vendita"}, {"Note"}, {"Note2"}, {"Obsoleto"},
    {"Tipo soggetto allegati"}, {"No su allegati IVA"}, {"Lingua"}, {"NumeroIscrizioneAlbo"}, {"FlagVettore"},
    {"Libero1"}, {"Libero2"}, {"Libero3"}, {"Libero4"}, {"Libero5"}, {"Libero6"}, {"Libero7"}, {"Libero8"},
    {"Libero9"}, {"Libero10"},
};

// The position is the code that the CASE in the analytic query compares, so the order must not
// change. The loop there runs over exactly five entries; a sixth label needs its limit raised as
// well.
const char* const kTipiSoggetto[] = {"0=Titolare partita IVA", "1=Non titolare partita IVA",
                                     "2=Soggetto non residente pers. giurd", "3=Soggetto non resid pers fis",
                                     "4=Soggetto non res associaz"};

// The result goes into the SQL with no quotes added around it, so TestoSQL has to deliver the
// complete literal. The full qualification fixes the lookup to the ravo namespace, whatever
// ravo::client declares under the same name.
QString testoSQL(const QString& v) { return ravo::modComuniRavo::TestoSQL(Variant(v)); }

} // namespace

// Builds the window in a fixed order: controls, default choices, tab chain, field handlers,
// Completa, and last the look of the two name boxes. The true asks the frame to let "mnuEsci"
// close only when the focused field is valid.
frmStampaAnagCliFor::frmStampaAnagCliFor(QWidget* parent)
    : FinestraStampa(QStringLiteral("frmStampaAnagCliFor"), QStringLiteral("Stampa anagrafica"), true, parent),
      m_cliFor(std::make_unique<clsClientiFornitori>()) {
    // Set before the field handlers exist, because the name lookup attached by impostaCodice goes
    // through this object.
    m_cliFor->cn = mrc::ConnessioneAziendaAttiva();
    QWidget* s = superficie();
    using namespace Disposizione;
    // Top and height are the same for all the options, so only left and width vary. Positions
    // count from the parent box, not from the window.
    auto opzione = [](const QString& nome, const QString& caption, QWidget* padre, int left, int width) {
        auto* o = new QRadioButton(caption, padre);
        o->setObjectName(nome);
        Posiziona(o, left, 300, width, 255);
        return o;
    };
    // Radio buttons exclude each other within one parent, so each pair needs a box of its own.
    // With a shared parent, choosing the order would clear the choice between customers and
    // suppliers. The boxes are stacked 60 twips apart: this one ends at 60 + 675 = 735 and the
    // next starts at 795.
    GroupBox* FrameBox1 = Riquadro(QStringLiteral("FrameBox1"), QStringLiteral("Tipo di stampa"), s, 120, 60, 6855, 675);
    optClienti = opzione(QStringLiteral("optClienti"), QStringLiteral("Clienti"), FrameBox1, 240, 1800);
    optFornitori = opzione(QStringLiteral("optFornitori"), QStringLiteral("Fornitori"), FrameBox1, 2400, 1800);
    GroupBox* FrameBox2 =
        Riquadro(QStringLiteral("FrameBox2"), QStringLiteral("Tipo di ordinamento"), s, 120, 795, 6855, 675);
    optCodice = opzione(QStringLiteral("optCodice"), QStringLiteral("Codice"), FrameBox2, 240, 1800);
    optRagioneSociale =
        opzione(QStringLiteral("optRagioneSociale"), QStringLiteral("Ragione sociale"), FrameBox2, 2400, 2400);
    GroupBox* fraPeriodoSaldi =
        Riquadro(QStringLiteral("fraPeriodoSaldi"), QStringLiteral("Selezione tipo di stampa"), s, 120, 1530, 6855, 675);
    optStampaSintetica =
        opzione(QStringLiteral("optStampaSintetica"), QStringLiteral("Stampa sintetica"), fraPeriodoSaldi, 240, 2100);
    optStampaAnalitica =
        opzione(QStringLiteral("optStampaAnalitica"), QStringLiteral("Stampa analitica"), fraPeriodoSaldi, 2400, 2100);
    GroupBox* Frame4 = Riquadro(QStringLiteral("Frame4"), QStringLiteral("Selezioni"), s, 120, 2265, 6855, 1155);
    lbldaCodice = Etichetta(QStringLiteral("lbldaCodice"), QStringLiteral("Da codice"), Frame4, 240, 300);
    txtdaCodice = Testo(QStringLiteral("txtdaCodice"), Frame4, 1200, 300, 855, 6);
    txtdaRagSoc = Testo(QStringLiteral("txtdaRagSoc"), Frame4, 2160, 300, 4455, 0);
    lblaCodice = Etichetta(QStringLiteral("lblaCodice"), QStringLiteral("A codice"), Frame4, 240, 720);
    txtaCodice = Testo(QStringLiteral("txtaCodice"), Frame4, 1200, 720, 855, 6);
    txtaRagSoc = Testo(QStringLiteral("txtaRagSoc"), Frame4, 2160, 720, 4455, 0);
    // One option of each pair has to be on from the start. Elabora prints nothing when neither
    // listing type is checked, while archivio and the order would silently take their second
    // value.
    optClienti->setChecked(true);
    optCodice->setChecked(true);
    optStampaSintetica->setChecked(true);
    // Each call puts the second widget right after the first, so the pairs form a chain and have
    // to run in this sequence. The two name boxes stay out of the chain, as they are only filled
    // by the code lookup.
    setTabOrder(optClienti, optFornitori);
    setTabOrder(optFornitori, optCodice);
    setTabOrder(optCodice, optRagioneSociale);
    setTabOrder(optRagioneSociale, optStampaSintetica);
    setTabOrder(optStampaSintetica, optStampaAnalitica);
    setTabOrder(optStampaAnalitica, txtdaCodice);
    setTabOrder(txtdaCodice, txtaCodice);

    Suggerimento(optClienti, QStringLiteral("Stampa anagrafica clienti"), false);
    Suggerimento(optFornitori, QStringLiteral("Stampa anagrafica fornitori"), false);
    Suggerimento(optCodice, QStringLiteral("Stampa ordinata per codice"), false);
    Suggerimento(optRagioneSociale, QStringLiteral("Stampa ordinata per ragione sociale"), false);
    Suggerimento(optStampaSintetica, QStringLiteral("Stampa sintetica"), false);
    Suggerimento(optStampaAnalitica, QStringLiteral("Stampa analitica"), false);
    // Both bounds share one setup; the only differences are the widgets and the help text. Each
    // code writes the name found into the box on its own row.
    impostaCodice(txtdaCodice, txtdaRagSoc, lbldaCodice, QStringLiteral("Codice Iniziale (F4 = Lista)"));
    impostaCodice(txtaCodice, txtaRagSoc, lblaCodice, QStringLiteral("Codice finale (F4 = Lista)"));
    // The size follows from the boxes plus a margin of 120: 120 + 6855 + 120 = 7095 wide, and 2265
    // + 1155 + 120 = 3540 high. A box added or enlarged needs these figures changed too.
    Completa(7095, 3540, optClienti);
    // Comes after Completa, so the disabled look is applied on top of the common layout. Read-only
    // stops typing, but setText from the code check still works.
    for (QLineEdit* r : {txtdaRagSoc, txtaRagSoc}) {
        r->setReadOnly(true);
        mfc::DisabilitaCampo(r);
    }
}

// Defined here, where clsClientiFornitori is a complete type. The header only declares that class,
// and unique_ptr cannot delete an incomplete type.
frmStampaAnagCliFor::~frmStampaAnagCliFor() = default;

// Anything but a checked optClienti counts as suppliers. It is evaluated at each call, so the
// lists, the code check and the print all follow the option as it stands at that moment.
QString frmStampaAnagCliFor::archivio() const { return optClienti->isChecked() ? QStringLiteral("C") : QStringLiteral("F"); }

void frmStampaAnagCliFor::impostaCodice(QLineEdit* codice, QLineEdit* ragione, QLabel* etichetta, const QString& aiuto) {
    // Connects one code field to its list and its check. The frame opens the list for F4, a click
    // on the caption or text that is not all digits, and sends a code of digits to the second
    // lambda. Both lambdas keep plain pointers to widgets of this window, so they must not outlive
    // it.
    ImpostaCampoCodice(
        codice, etichetta, aiuto,
        [this](const QString& testo) {
            // The archive is asked for when the list opens, not when the handler is attached; a
            // value captured here would stay on customers after a switch to suppliers.
            return ListeF4().F4_ClientiFornitori(Variant(archivio()), Variant(testo), Variant(QString()),
                                                 Variant(qint16(1)));
        },
        [this, codice, ragione](bool& Cancel) {
            // The field is rewritten in the form FormattaCodiceAnagrafico gives before the lookup,
            // so the check, the text on screen and the bound later put into the query are all the
            // same string.
            codice->setText(mcr::FormattaCodiceAnagrafico(Variant(codice->text())));
            ControlloCampo controllo(codice);
            // The lookup receives Cancel and the field, so it can refuse the code. Its result is
            // written in either case, which replaces the name left from an earlier code.
            ragione->setText(vb::AsText(m_cliFor->GetRagioneSocialeCliFor(
                Variant(archivio()), Variant(codice->text()), Variant(), &Cancel, &controllo)));
        });
}

QString frmStampaAnagCliFor::QueryElencoCliFor(const QString& archivio, const QString& daCodice,
                                               const QString& aCodice, qint16 ordine, bool analitico) {
    // Any value other than "F" selects customers. The rest of the query is the same for both
    // archives, so both tables must have all the plain columns of kColonne; suppliers too are
    // keyed by [Codice Cliente].
    const QString t = archivio == QLatin1String("F") ? QStringLiteral("[Anagrafica Fornitori]")
                                                     : QStringLiteral("[Anagrafica Clienti]");
    QStringList c;
    // For customers, the entry "Cap" becomes [Anagrafica Clienti].[Cap] AS [Cap], while "DesZona"
    // becomes [Zone].[Descrizione] AS [DesZona]. Own columns carry the table name because several
    // joined tables have columns of the same name, such as [Codice Banca].
    for (const Colonna& col : kColonne) {
        const QString nome = QString::fromUtf8(col.nome);
        if (col.origine) c << QString::fromUtf8(col.origine) + QStringLiteral(" AS [") + nome + QLatin1Char(']');
        else c << t + QStringLiteral(".[") + nome + QStringLiteral("] AS [") + nome + QLatin1Char(']');
    }
    // The two derived columns go at the end of the list, so the common columns keep their
    // positions in both listings.
    if (analitico) {
        QString tipo = QStringLiteral("CASE %1.[Tipo soggetto allegati]").arg(t);
        // The codes are compared as numbers: 2 gives "2=Soggetto non residente pers. giurd". A
        // null or a code above 4 matches no branch and falls to the ELSE, which leaves the column
        // null.
        for (int i = 0; i < 5; ++i) tipo += QStringLiteral(" WHEN %1 THEN %2").arg(i).arg(testoSQL(QString::fromUtf8(kTipiSoggetto[i])));
        c << tipo + QStringLiteral(" ELSE NULL END AS [TipoSoggSpesometro]");
        // A null flag counts as 0 and gives 'No'; any value other than zero, negative ones
        // included, gives 'Si'.
        c << QStringLiteral("CASE WHEN coalesce(%1.[No su allegati IVA], 0) <> 0 THEN 'Si' ELSE 'No' END AS [EscludiSpesometro]")
                 .arg(t);
    }
    // Zones and banks have no tables of their own: a zone is the row of
    // [Zone Sottozone] without a sub-zone, a bank the row of [Banche Clienti]
    // without an agency. A sub-zone or an agency needs its own code besides the
    // zone's or the bank's, so an empty one never finds the zone's or bank's row.
    const QString from =
        t + QStringLiteral(" LEFT JOIN [Nazioni] ON %1.[Codice Nazione] = [Nazioni].[Codice Nazione]"
                           " LEFT JOIN [Pagamenti] ON %1.[Codice Pagamento] = [Pagamenti].[Codice Pagamento]"
                           " LEFT JOIN [Gruppi cli/for] ON %1.[Codice Gruppo] = [Gruppi cli/for].[Codice gruppo]"
                           " LEFT JOIN [Codici Iva] ON %1.[Codice Iva] = [Codici Iva].[Codice Iva]"
                           " LEFT JOIN [Nazioni] AS [Nazioni_1] ON %1.[Nazione nascita] = [Nazioni_1].[Codice Nazione]"
                           " LEFT JOIN [Nazioni] AS [Nazioni_2] ON %1.[Nazione domicilio] = [Nazioni_2].[Codice Nazione]"
                           " LEFT JOIN (SELECT [Codice Zona], [Descrizione] FROM [Zone Sottozone]"
                           " WHERE rtrim(coalesce([Codice Sottozona], '')) = '') AS [Zone]"
                           " ON %1.[Codice Zona] = [Zone].[Codice Zona]"
                           " LEFT JOIN [Zone Sottozone] ON rtrim(%1.[Codice Sottozona]) <> ''"
                           " AND rtrim(%1.[Codice Sottozona]) = rtrim([Zone Sottozone].[Codice Sottozona])"
                           " AND %1.[Codice Zona] = [Zone Sottozone].[Codice Zona]"
                           " LEFT JOIN [Banche Clienti] ON rtrim(%1.[Codice Agenzia]) <> ''"
                           " AND %1.[Codice Agenzia] = [Banche Clienti].[Codice Agenzia]"
                           " AND %1.[Codice Banca] = [Banche Clienti].[Codice Banca]"
                           " LEFT JOIN (SELECT [Codice Banca], [Descrizione], [Codice ABI] FROM [Banche Clienti]"
                           " WHERE rtrim(coalesce([Codice Agenzia], '')) = '') AS [Banche]"
                           " ON %1.[Codice Banca] = [Banche].[Codice Banca]"
                           " LEFT JOIN [Anagrafica Agenti] ON %1.[Cod agente] = [Anagrafica Agenti].[Codice Agente]"
                           " LEFT JOIN [Anagrafica Agenti] AS [Anagrafica Agenti_1]"
                           " ON %1.[Cod Subagente] = [Anagrafica Agenti_1].[Codice Agente]"
                           " LEFT JOIN [Anagrafica Listini] ON %1.[Numero Listino] = [Anagrafica Listini].[Numero Listino]"
                           " LEFT JOIN [Valute] ON %1.[Codice valuta] = [Valute].[Codice valuta]"
                           " LEFT JOIN [Banche Azienda] ON %1.[Codice Agenzia Azienda] = [Banche Azienda].[Codice agenzia]"
                           " AND %1.[Codice Banca Azienda] = [Banche Azienda].[Codice banca]")
                .arg(t);
    // Stays empty when both bounds are empty, and then the whole archive is listed. The joins are
    // all left joins, so a customer whose codes find no description is still listed, with null
    // descriptions.
    QString where;
    const QString chiave = t + QStringLiteral(".[Codice Cliente]");
    // Both ends belong to the range, and a first code greater than the last gives no rows. The arg
    // call with several arguments replaces all the markers in one pass, so a "%2" typed into a
    // code is not taken for a marker.
    if (!daCodice.isEmpty() && !aCodice.isEmpty())
        where = QStringLiteral("WHERE (%1 BETWEEN %2 AND %3)").arg(chiave, testoSQL(daCodice), testoSQL(aCodice));
    else if (!daCodice.isEmpty()) where = QStringLiteral("WHERE (%1 >= %2)").arg(chiave, testoSQL(daCodice));
    else if (!aCodice.isEmpty()) where = QStringLiteral("WHERE (%1 <= %2)").arg(chiave, testoSQL(aCodice));
    QString orderBy;
    // Names may repeat, so the code comes second and keeps rows with equal names in a fixed order.
    // NULLS FIRST puts rows without a name at the top whatever the database's default. Any other
    // value of ordine leaves the rows unsorted.
    if (ordine == 0) orderBy = QStringLiteral("ORDER BY %1").arg(chiave);
    else if (ordine == 1) orderBy = QStringLiteral("ORDER BY %1.[Ragione Sociale] NULLS FIRST, %2").arg(t, chiave);
    return QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from +
           QLatin1Char(' ') + where + QLatin1Char(' ') + orderBy + QLatin1Char(';');
}

// Takes options and codes as they stand when the print starts. The names beside the codes play no
// part in the selection.
void frmStampaAnagCliFor::Elabora() {
    const QString a = archivio();
    // Only 0 or 1 can result, the two values that QueryElencoCliFor knows how to sort by.
    const qint16 ordine = optCodice->isChecked() ? 0 : 1;
    if (optStampaSintetica->isChecked()) StampaElencoSintetico(a, txtdaCodice->text(), txtaCodice->text(), ordine);
    else if (optStampaAnalitica->isChecked()) StampaElencoAnalitico(a, txtdaCodice->text(), txtaCodice->text(), ordine);
}

// Passing false leaves TipoSoggSpesometro and EscludiSpesometro out of the query, so this layout
// cannot show them.
void frmStampaAnagCliFor::StampaElencoSintetico(const QString& archivio, const QString& daCodice,
                                                const QString& aCodice, qint16 ordine) {
    // "SINTITICO" is how the suppliers' title has always been spelled.
    StampaReport(archivio == QLatin1String("C") ? QStringLiteral("ELENCO SINTETICO CLIENTI")
                                                : QStringLiteral("ELENCO SINTITICO FORNITORI"),
                 QStringLiteral("/Stampa clifor sintetica.xml"),
                 QueryElencoCliFor(archivio, daCodice, aCodice, ordine, false), {});
}

// Differs from the synthetic print in the titles, the layout and the true that adds the two
// derived columns.
void frmStampaAnagCliFor::StampaElencoAnalitico(const QString& archivio, const QString& daCodice,
                                                const QString& aCodice, qint16 ordine) {
    StampaReport(archivio == QLatin1String("C") ? QStringLiteral("ELENCO ANALITICO CLIENTI")
                                                : QStringLiteral("ELENCO ANALITICO FORNITORI"),
                 QStringLiteral("/Stampa clifor analitica.xml"),
                 QueryElencoCliFor(archivio, daCodice, aCodice, ordine, true), {});
}

} // namespace ravo::client
