// The save of a customer or supplier: the five blocks in one transaction, so that
// a failure of any block leaves the stored row as it was; the ownership question
// asked once, with no transaction open, through SalvaRigheVerificate.
#include "frmClientiFornitori.h"
#include "common/modComuniRavo.h"
#include "inputs/ValutaBox.h"
#include "registry/Anagrafica.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;

namespace {

// A block refused or failed inside the transaction: undone with the others.
struct BloccoNonScritto {};

} // namespace

bool frmClientiFornitori::Salva_Record(bool& Cancel) {
    Cancel = false;
    const Variant ind(m_archivio);
    const QString codice = txtCodiceCliente->text().trimmed();
    const QString tabella =
        m_archivio == QLatin1String("F") ? QStringLiteral("Anagrafica Fornitori") : QStringLiteral("Anagrafica Clienti");
    // Every value is read before the question and the transaction.
    const CliForDatiCommerciali commerciali = ValoriCommerciali();
    const CliForDatiSecondoBlocco secondo = ValoriSecondoBlocco();
    const CliForDatiAnagrafici anagrafici = ValoriAnagrafici();
    const CliForDatiTrasporto trasporto = ValoriTrasporto();
    const bool variaSaldi = chkVariaSaldi->checkState() != Qt::Unchecked;
    Variant saldi[6];
    for (int i = 0; i < 6; ++i) saldi[i] = Variant(mcr::ConvertiInCurrency(Variant(txtImporto[i]->Text())));

    const registry::Chiave chiave =
        registry::Chiave().Uguale(QStringLiteral("[%1].[Codice Cliente]").arg(tabella), Variant(codice));
    const Variant id = clientID();
    const qint32 h = hWnd();
    bool saldiVariati = false;
    // Checked under the lock, asked with none open: no question while a transaction holds the company's locks.
    const bool scritto = SalvaRigheVerificate(
        {{tabella, chiave.Condizione(), chiave.Parametri()}},
        [&](bool& c) {
            saldiVariati = false;
            try {
                auto blocco = [&](int n, bool scritto) {
                    if (!scritto) throw BloccoNonScritto{};
                    if (guastoDopoBlocco == n)
                        throw RuntimeError(err::InvalidProcedureCall, QStringLiteral("guasto di prova"));
                };
                blocco(1, m_cliFor->SalvaRecord(ind, commerciali, id, h, c, true));
                blocco(2, m_cliFor->SalvaRecord2(ind, Variant(codice), secondo.ScontoArticolo_, secondo.Sconto2Articolo_,
                                                 secondo.Codice_Univoco_PA, secondo.IndModalitaCorrisp,
                                                 secondo.IndTipoSoggettoFE, id, h, c, true));
                blocco(3, m_cliFor->SalvaRecordDatiAnagrafici(ind, anagrafici, id, h, c, true));
                blocco(4, m_cliFor->SalvaRecordDatiTrasporto(ind, Variant(codice), trasporto, id, h, c, true));
                if (variaSaldi) {
                    // The stored balances must be those shown at the load: postings saved
                    // meanwhile are never overwritten with old figures.
                    db::Recordset T;
                    const bool trovato = m_cliFor->LocalizzaRecordSaldi(T, ind, Variant(codice), id, h);
                    for (int i = 0; i < 6 && trovato; ++i)
                        if (mcr::ConvertiInCurrency(mcr::GetValoreCampo(T.Fields(i), Variant(0))) != m_saldiCaricati[i])
                            saldiVariati = true;
                    T.Close();
                    if (saldiVariati) return false;
                    const Variant r = m_cliFor->SalvaRecordSaldi(ind, Variant(codice), saldi[0], saldi[1], saldi[2],
                                                                 saldi[3], saldi[4], saldi[5], id, h, c, true);
                    blocco(5, !r.isNull() && vb::CBool(r));
                }
                return true;
            } catch (const BloccoNonScritto&) {
                return false;
            }
        },
        Cancel);
    if (!scritto) {
        if (!saldiVariati) return false;
        ui().SetHourglass(false);
        Beep();
        MsgBox(QStringLiteral("I saldi sono stati variati da registrazioni successive: ricaricati."), vbExclamation,
               windowTitle());
        Carica_Saldi();
        Cancel = true;
        return false;
    }
    for (int i = 0; i < 6; ++i)
        if (variaSaldi) m_saldiCaricati[i] = mcr::ConvertiInCurrency(saldi[i]);
    return true;
}

} // namespace ravo::client
