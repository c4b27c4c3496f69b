// Every standard causal of a new company, ordinary and simplified accounting,
// keyed by its own proposals: the accounts it proposes row by row, the amount the
// window proposes for the document row and for the row that closes the entry.
// The entry balances, and the VAT is posted once: by the VAT rows on the causal's
// VAT account, never again by an accounting row.
#include "PrimaNotaTest.h"
#include "db/Recordset.h"
#include "client/journal/frmScorporoIva.h"
#include <QTimer>

using namespace ravo;
using namespace ravo::test;

namespace {

// The code drives the test. The description is read only to make a failure message recognisable.
struct CausaleStandard {
    QString codice, descrizione;
};

// verificaTutte() lists the causals and passes them one at a time to registra(), which keys the
// whole entry in the one open window. It answers with an empty string on success or with the
// reason for the failure. Because registra() returns text instead of asserting, a causal that
// fails does not stop the ones after it.
class CausaliStandard : public PrimaNotaTest {
public:
    void SetUp() override {
        PrimaNotaTest::SetUp();
        // A skip or a fatal failure in the base set-up only returns from that function, so it has
        // to be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("UPDATE [Parametri Ravo] SET [GestDataCompetenzaIVA] = '1'"));
    }
    // The simplified set in place of the ordinary one, as a new company of that kind gets it.
    void semplificate() {
        // The same list names the target and the source columns of the INSERT below, so values are
        // paired by name and the two tables may order their columns differently.
        QStringList colonne;
        for (const char* c : {"CodiceCausale", "DescrizioneCausale", "TipoRegistroIva", "TipoCausale",
                              "OperativitaPartite", "OperativitaContabile", "OperativitaIntra", "OperativitaRitenute",
                              "OperativitaCespiti", "RegistroIVAProposto", "FlagInsoluto", "Spostamento",
                              "FlagDatiDocumento", "TrasferitaQuirn", "TrasferitaSabeln", "PosContrClifor",
                              "FlagNonUtilizzata", "IndQuadratura", "TipoRegistroIVACRSemp", "RegistroIVACRSemp",
                              "SottocontoIVARSM", "OperativitaIntAut"})
            colonne << QStringLiteral("[%1]").arg(QLatin1String(c));
        // Ten debit and credit pairs, the same limit as the row loop in registra() and the check
        // in ultimaRiga().
        for (int i = 1; i <= 10; ++i)
            colonne << QStringLiteral("[SottocontoDare%1]").arg(i) << QStringLiteral("[SottocontoAvere%1]").arg(i);
        const QString elenco = colonne.join(QStringLiteral(", "));
        // The table is emptied first, so that no ordinary causal stays among the simplified ones
        // and is tested with them.
        esegui(QStringLiteral("DELETE FROM [Causali Contabili]"));
        esegui(QStringLiteral("INSERT INTO [Causali Contabili] (%1) SELECT %1 FROM [Causali Contabili Mod Semplificati]")
                   .arg(elenco));
    }
    // The list is read in full before any entry is keyed, so the forward-only recordset is not
    // left open while the window works on the same connection.
    std::vector<CausaleStandard> causali() {
        std::vector<CausaleStandard> v;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [CodiceCausale], [DescrizioneCausale] FROM [Causali Contabili] "
                               "ORDER BY [CodiceCausale]"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            v.push_back({vb::AsText(rs.Fields(0).Value()), vb::AsText(rs.Fields(1).Value())});
        return v;
    }
    // A customer or supplier of the account, made on first need.
    QString cliFor(const QString& indicatore, const QString& conto) {
        const QString tabella = indicatore == QLatin1String("C") ? QStringLiteral("Anagrafica Clienti")
                                                                 : QStringLiteral("Anagrafica Fornitori");
        // Account 1401001 gives code 901001. Customers and suppliers live in separate tables, so
        // the same code may exist in both.
        const QString codice = QStringLiteral("9") + conto.right(5);
        // Many causals propose the same account. The count lets later ones reuse the record
        // instead of inserting its code twice.
        if (cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE [Codice Cliente] = ?").arg(tabella),
                       {Variant(codice)})
                .toLong() == 0)
            esegui(QStringLiteral("INSERT INTO [%1] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) "
                                  "VALUES (?, 'Prova', ?)")
                       .arg(tabella),
                   {Variant(codice), Variant(conto)});
        return codice;
    }
    // An asterisk in a proposed account counts as no proposal, just like an empty value.
    QString proposto(const Variant& v) const {
        const QString s = vb::AsText(v).trimmed();
        return s == QLatin1String("*") ? QString() : s;
    }
    // Row n is the last when neither side of row n + 1 has an account. The proposal arrays are
    // read with the row number itself as index, and row 10 returns before index 11 could be read.
    bool ultimaRiga(int n) const {
        if (n >= 10) return true;
        return proposto(w->arr_SottocontiPropostiDare[size_t(n + 1)]).isEmpty() &&
               proposto(w->arr_SottocontiPropostiAvere[size_t(n + 1)]).isEmpty();
    }

    // Keys the causal's entry; what went wrong, or nothing.
    QString registra(const CausaleStandard& c) {
        // One row is the heading alone. The window is reused for every causal, so the rows of the
        // previous entry must go or they would enter the new totals.
        w->vsMovimenti->setRows(1);
        w->vsIVA->setRows(1);
        w->Azzera_campi_inserimento_contabili();
        w->Azzera_campi_inserimento_iva();
        // Cleared so that the messages quoted in a failure belong to this causal only.
        ui.messages.clear();
        if (!w->ImpostaOperativitàCausale(c.codice)) return QStringLiteral("causale rifiutata: ") + messaggi().join('|');
        // Decides whether a VAT row is keyed and, further down, which of the amount and total
        // checks apply.
        const bool conIva = !w->str_DareAvereIva.isEmpty() && w->txtCodIva->isEnabled();
        if (conIva) {
            w->txtCodIva->setText(QStringLiteral("022"));
            // Receipts open the VAT extraction dialog on the code: closed, the taxable typed instead.
            QTimer scorporo;
            // The dialog would hold txtCodIva_Validate() until someone closed it. The timer has to
            // be running before that call, because it fires from the dialog's own event loop. If
            // no dialog opens, it is simply stopped afterwards.
            scorporo.setInterval(5);
            QObject::connect(&scorporo, &QTimer::timeout, [] {
                // With no modal window, or one of another type, the cast gives null and the tick
                // does nothing.
                if (auto* d = qobject_cast<client::frmScorporoIva*>(QApplication::activeModalWidget()))
                    d->cmdCancel->click();
            });
            scorporo.start();
            bool cancel = false;
            w->txtCodIva_Validate(cancel);
            scorporo.stop();
            if (cancel) return QStringLiteral("codice IVA rifiutato");
            // This taxable amount fixes the figures used below: 220,00 of VAT and a document total
            // of 1.220,00.
            w->txtImponibile->SetText(QStringLiteral("1.000,00"));
            w->CalcolaImposta();
            w->CalcolaDifferenzaIva();
            w->cmdInsIva_Click();
            // The heading plus the one VAT row.
            if (w->vsIVA->Rows() != 2) return QStringLiteral("riga IVA non inserita: ") + messaggi().join('|');
        }
        // Typed where nothing is proposed: with VAT rows the document total and then its
        // VAT, as a collection moves them.
        const char* digitati[] = {"1.220,00", "220,00", "10,00", "1,00", "0,10", "0,01", "0,02", "0,03", "0,04"};
        // Advances only when an amount is really typed, so the first typed row gets 1.220,00
        // whatever its position in the entry.
        int k = 0;
        bool rigaCliFor = false;
        const QString& R = w->str_TipoRegistroIva;
        // Only on these registers must the counterparty's row propose the total. With VAT rows on
        // another register, that row follows the ordinary branches below.
        const bool documento = R == QLatin1String("1") || R == QLatin1String("2") || R == QLatin1String("3") ||
                               R == QLatin1String("5");
        for (int n = 1; n <= 10; ++n) {
            const QString dare = w->ProponiDareAvere(QStringLiteral("D"));
            const QString avere = w->ProponiDareAvere(QStringLiteral("A"));
            if (dare.isEmpty() && avere.isEmpty()) break;
            const bool ultima = ultimaRiga(n);
            w->txtDare->setText(dare);
            w->txtAvere->setText(avere);
            // The debit side is tried first. The credit account is looked up only when the debit
            // one belongs to neither a customer nor a supplier.
            const QString indDare = w->GetIndClienteFornitoreFast(dare);
            const QString conto = indDare.isEmpty() ? avere : dare;
            const QString ind = indDare.isEmpty() ? w->GetIndClienteFornitoreFast(avere) : indDare;
            w->str_IndClientefornitore = ind;
            w->txtCliFor->setText(ind.isEmpty() ? QString() : cliFor(ind, conto));
            // Must be worked out before the next line updates rigaCliFor, otherwise it could never
            // be true.
            const bool primaCliFor = !ind.isEmpty() && !rigaCliFor;
            rigaCliFor = rigaCliFor || !ind.isEmpty();
            w->txtCausale->setText(c.codice);
            // Emptied so that the text read after ProponiImporto() is this row's proposal and not
            // an amount left by the previous row.
            w->txtImporto->SetText(QString());
            w->ProponiImporto();
            const QString proposta = w->txtImporto->Text();
            const bool zero = mcr::ConvertiInCurrency(Variant(proposta)) == Currency();
            // A row with both a debit and a credit account balances by itself and cannot close a
            // difference, so even as the last row it takes a typed amount.
            const bool unLato = dare.isEmpty() != avere.isEmpty();
            if (conIva && documento && primaCliFor) {
                // The document's counterparty: the window proposes the document's total.
                if (proposta != QLatin1String("1.220,00"))
                    return QStringLiteral("riga %1: totale documento proposto %2").arg(n).arg(proposta);
            } else if (ultima && unLato) {
                // Only a zero is refused here. Whether the proposed amount is the right one shows
                // in the debit and credit total after the loop.
                if (zero) return QStringLiteral("riga %1, l'ultima: nessun importo proposto").arg(n);
            } else {
                w->txtImporto->SetText(QString::fromLatin1(digitati[k++]));
            }
            const int prima = w->vsMovimenti->Rows();
            w->cmdIns_Click();
            // A refused row leaves the count unchanged, and the window's messages then say why.
            if (w->vsMovimenti->Rows() != prima + 1)
                return QStringLiteral("riga %1 non inserita: ").arg(n) + messaggi().join('|');
        }
        if (w->vsMovimenti->Rows() < 2) return QStringLiteral("nessuna riga proposta");
        w->Aggiorna_Totali();
        QStringList errori;
        // From here on the errors are collected rather than returned at once, so one causal can
        // report several.
        if (w->txtTotali[0]->text() != QLatin1String("0,00"))
            errori << QStringLiteral("Quadratura D/A ") + w->txtTotali[0]->text();
        // A customer's or supplier's document, or its collection, squares with its VAT rows too.
        if (conIva && rigaCliFor && w->txtTotali[1]->text() != QLatin1String("0,00"))
            errori << QStringLiteral("Quadratura IVA ") + w->txtTotali[1]->text();
        if (conIva)
            for (int r = 1; r < w->vsMovimenti->Rows(); ++r)
                for (int col : {0, 1})
                    if (w->vsMovimenti->TextMatrix(r, col).trimmed() == w->str_SottocontoIva)
                        errori << QStringLiteral("conto IVA %1 anche sulla riga %2").arg(w->str_SottocontoIva).arg(r);
        return errori.join(QStringLiteral("; "));
    }
    void verificaTutte() {
        const std::vector<CausaleStandard> tutte = causali();
        // Without a minimum, an empty or half-filled table would let the loop pass having tested
        // little or nothing.
        ASSERT_GT(tutte.size(), 50u);
        int provate = 0;
        // The automatic transfer of non-deductible VAT is not keyed by hand.
        const QString automatica =
            vb::AsText(cn->Scalar(QStringLiteral("SELECT [CausStornoIvaInded] FROM [Riferimenti Contabili]"))).trimmed();
        int saltate = 0;
        for (const CausaleStandard& c : tutte) {
            // The free transfer proposes nothing.
            if (c.codice == QLatin1String("56") || c.codice == automatica) {
                ++saltate;
                continue;
            }
            ++provate;
            const QString esito = registra(c);
            EXPECT_TRUE(esito.isEmpty()) << c.codice.toStdString() << " " << c.descrizione.toStdString() << ": "
                                         << esito.toStdString();
        }
        // Both exclusions must be found in the table. If the setting were empty or named 56 as
        // well, only one causal would be skipped and this would fail.
        EXPECT_EQ(saltate, 2);
        EXPECT_EQ(provate, int(tutte.size()) - saltate);
    }
};

TEST_P(CausaliStandard, OrdinarieBilancianoConLIvaUnaVolta) {
    apri();
    modoDati();
    verificaTutte();
}

TEST_P(CausaliStandard, SemplificateBilancianoConLIvaUnaVolta) {
    // The causals are replaced before the window opens, so it never works with the ordinary set.
    semplificate();
    apri();
    modoDati();
    verificaTutte();
}

RAVO_BOTH_KINDS(CausaliStandard);

} // namespace
