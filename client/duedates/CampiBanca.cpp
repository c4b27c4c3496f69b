/*
 * Checks the bank and branch codes in a window's fields, fills in their names and works out the
 * BBAN and IBAN. The Uscita methods are the entry on leaving a field and pass on to the Valida
 * methods, which format a code, write it back and look its name up in `banche`. F4 fills both
 * codes from the list and runs the same checks. They share the flag RicercaF4InCorso, which
 * silences the exit checks while the list is open. The pointers are used without a test, so they
 * must be set before any call.
 */
#include "client/duedates/CampiBanca.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "registry/clsBanche.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;

namespace {


} // namespace

void CampiBanca::ValidaBanca(bool& Cancel) const {
    Cancel = false;
    // The formatted code is written back first, because the lookup and the branch check read it
    // from the field.
    codiceBanca->setText(mcr::FormattaCodiceAbiCab(Variant(codiceBanca->text())));
    ControlloCampo c(codiceBanca);
    descrizioneBanca->setText(
        vb::AsText(banche->GetDescrizioneBanca(Variant(codiceBanca->text()), Variant(QString()), &Cancel, &c)));
    if (codiceBanca->text().isEmpty()) {
        codiceAgenzia->clear();
        // The branch's outcome goes into a flag of its own, so it cannot replace the bank's result
        // in Cancel.
        bool locale = false;
        ValidaAgenzia(locale);
    }
}

void CampiBanca::ValidaAgenzia(bool& Cancel) const {
    Cancel = false;
    codiceAgenzia->setText(mcr::FormattaCodiceAbiCab(Variant(codiceAgenzia->text())));
    ControlloCampo c(codiceAgenzia);
    // A branch is looked up under the bank now in the field, so the bank has to be validated
    // first.
    descrizioneAgenzia->setText(vb::AsText(banche->GetDescrizioneAgenzia(Variant(codiceBanca->text()),
                                                                    Variant(codiceAgenzia->text()), &Cancel, &c)));
}

void CampiBanca::UscitaBanca(bool& Cancel) const {
    Cancel = false;
    if (mfc::RicercaF4InCorso) return;
    if (mfc::ContieneNonCifre(codiceBanca->text())) {
        // Cancel stays false here: F4 does its own checks and puts the focus back itself.
        F4();
        return;
    }
    ValidaBanca(Cancel);
}

void CampiBanca::UscitaAgenzia(bool& Cancel) const {
    Cancel = false;
    if (mfc::RicercaF4InCorso) return;
    ValidaAgenzia(Cancel);
}

bool CampiBanca::F4() const {
    mrc::RipristinaCampo(codiceBanca);
    Variant scelta;
    {
        // The codes' own checks stay quiet while the list is open.
        mfc::RicercaF4InCorso = true;
        // The destructor lowers the flag even if the list throws; left raised, it would switch off
        // the exit checks for good.
        struct Fine {
            ~Fine() { mfc::RicercaF4InCorso = false; }
        } fine;
        scelta = FormAnagrafica::ListeF4().F4_Banche(Variant(codiceBanca->text()), Variant(qint16(1)));
    }
    // The key: the bank in characters 1-5, the branch in 7-11.
    const QString chiave = vb::AsText(scelta);
    // A key "01234-56789" gives bank "01234" and branch "56789"; the character at index 5 is
    // skipped. An empty choice gives two empty codes.
    const QString banca = chiave.left(5).trimmed(), agenzia = chiave.mid(6, 5).trimmed();
    // Compared before the fields are overwritten, otherwise the answer would always be false.
    const bool cambiato = banca != codiceBanca->text() || agenzia != codiceAgenzia->text();
    codiceBanca->setText(banca);
    codiceAgenzia->setText(agenzia);
    bool c1 = false, c2 = false;
    ValidaBanca(c1);
    ValidaAgenzia(c2);
    mrc::EvidenziaCampo(codiceBanca);
    mfc::ImpostaFocus(codiceBanca);
    return cambiato;
}

bool CampiBanca::CalcolaBbanIban(const QString& titolo, const QString& iso, const QLineEdit* conto, QLineEdit* bban,
                                 QLineEdit* iban) const {
    const QString impossibile = QStringLiteral("Impossibile calcolare i codici.");
    const QChar cr(13);
    if (iso.isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Non è stata trovata una nazione associata all'anagrafica oppure la nazione è senza "
                              "codice ISO.") +
                   cr + impossibile,
               vbInformation, titolo);
        return false;
    }
    // The ABI and CAB come from the bank and branch records, not from the typed codes, so an
    // unknown code ends in the message below.
    const QString abi = vb::AsText(banche->GetAbiBanca(Variant(codiceBanca->text()))).trimmed();
    const QString cab =
        vb::AsText(banche->GetCabBanca(Variant(codiceBanca->text()), Variant(codiceAgenzia->text()))).trimmed();
    if (conto->text().trimmed().isEmpty() || cab.isEmpty() || abi.isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Per poter effettuare il calcolo dei codici IBAN e BBAN deveno essere specificati il "
                              "codice ABI, il codice CAB (banca/agenzia) ed il numero di conto corrente.") +
                   cr + impossibile,
               vbInformation, titolo);
        return false;
    }
    // Only letters and digits make the account part; more than 12 cannot form a BBAN.
    QString numero;
    // "12-34 ab" becomes "1234AB", so separators do not count towards the 12 characters.
    for (const QChar c : conto->text())
        if (c.isDigit() || (c.isLetter() && c.unicode() < 128)) numero += c.toUpper();
    if (numero.length() > 12) {
        Beep();
        MsgBox(QStringLiteral("Il numero di conto corrente supera i 12 caratteri del BBAN, impossibile calcolare i codici."),
               vbExclamation, titolo);
        return false;
    }
    if (!bban->text().isEmpty()) {
        Beep();
        if (MsgBox(QStringLiteral("Attenzione, verranno sovrascritti gli attuali codici IBAN e BBAN.") + cr +
                       QStringLiteral("Vuoi continuare con il calcolo dei nuovi codici?"),
                   vbYesNo + vbInformation, titolo) != vbYes)
            return false;
    }
    // The IBAN is built from the BBAN just written, so this order matters.
    bban->setText(mcr::CalcolaBban(abi, cab, numero));
    iban->setText(mcr::CalcolaIban(bban->text(), iso));
    return true;
}

} // namespace ravo::client
