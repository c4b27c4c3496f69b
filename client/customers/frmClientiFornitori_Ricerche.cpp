// The lookups of the code fields: F4 lists (and a click on the caption label),
// F3 into the table's window, the two-code lists of banks and zones, the town
// list, the keystroke filters; and the bank coordinates button.
#include "frmClientiFornitori.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/MainFrame.h"
#include "fields/CampoCodice.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "registry/clsLocalita.h"
#include "registry/clsNazioni.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// Holds the shared flag up for the life of one object, and the destructor lowers it even when the
// list leaves by an exception. The validate handlers of the bank codes return at once while it is
// up, so an open list cannot start another. The destructor writes false and not the previous
// value, so two of these must not be nested.
struct RicercaInCorso {
    RicercaInCorso() { mfc::RicercaF4InCorso = true; }
    ~RicercaInCorso() { mfc::RicercaF4InCorso = false; }
};

// Does nothing when there is no main frame.
void comandoPrincipale(const QString& comando) {
    if (MainFrame* m = mainFrame()) m->Esegui_Comando_Form(comando);
}

} // namespace

// Wires the code fields in three ways: the table of single codes goes through ImpostaCampoCodice,
// the pairs through dueCodici, and the town through its own handler. The local lambdas are
// factories whose results are kept by the events after this method has returned, so they capture
// by value what is local here. Changes made by a list or by F3 set DatiModificati themselves.
void frmClientiFornitori::collegaRicerche() {
    // The handlers keep a reference to the object ListeF4 returns, so that object must live as
    // long as they can run.
    clsF4Ravo& f4 = ListeF4();
    const Variant uno(qint16(1));
    // Looks the caption up by object name and gives null when no label has that name, which is why
    // callers test the result before connecting a click.
    auto etichetta = [this](const char* nome) { return findChild<QLabel*>(QString::fromUtf8(nome)); };
    // A list's key written into the field marks the record as changed.
    auto scrive = [this](QLineEdit* campo, std::function<Variant(const QString&)> lista) {
        // The comparison needs the field's old text, so it is made before the key is returned to
        // be written. Choosing the code already in the field leaves the record unmarked.
        return [this, campo, lista](const QString& testo) {
            const Variant scelta = lista(testo);
            if (vb::AsText(scelta) != campo->text()) DatiModificati = true;
            return scelta;
        };
    };
    // F3 into the table's window, linked to the field, on the code's form for it.
    auto collegata = [this](QLineEdit* campo, const QString& finestra, std::function<QString(const QString&)> forma,
                            const QString& archivio = QString()) {
        return [this, campo, finestra, forma, archivio] {
            // The code is put in its table form first and written back when that changes it. The
            // linked window is thus opened on the same text that the field shows.
            const QString codice = forma(campo->text());
            if (codice != campo->text()) {
                campo->setText(codice);
                DatiModificati = true;
            }
            mrc::ApriFinestraCollegata(finestra, this, campo, codice, archivio);
        };
    };
    // Cancel is passed on by reference, so a refusal by ValidaCodice reaches the event that raised
    // the check.
    auto verifica = [this](QLineEdit* campo) { return [this, campo](bool& Cancel) { ValidaCodice(campo, Cancel); }; };
    struct Singolo {
        QLineEdit* campo;
        const char* etichetta;
        std::function<Variant(const QString&)> lista;
        std::function<void()> f3;
        // When false, the loop below also registers the check as a validate handler of its own.
        // When true, the check is only handed to ImpostaCampoCodice.
        bool f4DallaVerifica;
    };
    const auto seiCifre = [](const QString& t) { return mcr::FormattaCodiceAnagrafico(Variant(t)); };
    const auto maiuscolo = [](const QString& t) { return mcr::FormattaCodiceNazione(Variant(t)); };
    // A row holds the field, its caption, its list, its F3 action and the check flag, in the order
    // of Singolo. A null caption means no label to click, and a null action means no F3 window, as
    // for the three shipping codes P, M and A.
    const std::vector<Singolo> singoli = {
        {txtCodiceNazione, "lblNazione", [&f4, uno](const QString& t) { return f4.F4_Nazioni(Variant(t), uno); },
         collegata(txtCodiceNazione, QStringLiteral("frmNazioni"), maiuscolo), false},
        {txtCodiceNazioneNascita, "lblNazioneNascita",
         [&f4, uno](const QString& t) { return f4.F4_Nazioni(Variant(t), uno); },
         collegata(txtCodiceNazioneNascita, QStringLiteral("frmNazioni"), maiuscolo), false},
        {txtCodiceNazioneDomicilio, "lblNazioneDomicilio",
         [&f4, uno](const QString& t) { return f4.F4_Nazioni(Variant(t), uno); },
         collegata(txtCodiceNazioneDomicilio, QStringLiteral("frmNazioni"), maiuscolo), false},
        {txtLingua, "lblLingua", [&f4, uno](const QString& t) { return f4.F4_Lingue(Variant(t), uno); },
         collegata(txtLingua, QStringLiteral("frmLingue"),
                   [](const QString& t) { return mcr::NumeroInStringa(Variant(mcr::ConvertiInSingle(Variant(t.trimmed())))); }),
         false},
        {txtCodiceIva, "lblCodIva", [&f4, uno](const QString& t) { return f4.F4_CodiciIva(Variant(t), uno); },
         collegata(txtCodiceIva, QStringLiteral("frmCodiciIva"),
                   [](const QString& t) { return mcr::FormattaCodiceIva(Variant(t)); }),
         true},
        {txtSottoconto[0], "lblSottoconto(0)",
         [this, &f4](const QString&) {
             // The groups are chosen when the list opens, not when it is wired, so the row follows
             // the current archive. The typed text is ignored here.
             const auto& g = m_archivio == QLatin1String("F") ? m_gruppiFornitori : m_gruppiClienti;
             // The lists count their groups from element 1.
             std::vector<Variant> gruppi(1);
             // The vector starts with one empty element at index 0 and the groups go after it. Two
             // groups give a size of 3, with the groups at 1 and 2.
             gruppi.insert(gruppi.end(), g.begin(), g.end());
             // The key passes through RimuoviPunti before scrive compares it with the field, so
             // the same account in dotted form does not count as a change.
             return Variant(mcr::RimuoviPunti(vb::AsText(f4.F4_PianoContiGruppiCliFor(gruppi))));
         },
         [] { comandoPrincipale(QStringLiteral("mnuPianoConti")); }, true},
        {txtSottoconto[1], "lblSottoconto(1)",
         [&f4, uno](const QString& t) {
             Variant c(t);
             return Variant(mcr::RimuoviPunti(vb::AsText(f4.F4_PianoDeiConti(c, uno))));
         },
         [] { comandoPrincipale(QStringLiteral("mnuPianoConti")); }, true},
        {txtCodGruppoCliFor, "lblCodiceGruppo", [&f4, uno](const QString& t) { return f4.F4_GruppiCliFor(Variant(t), uno); },
         collegata(txtCodGruppoCliFor, QStringLiteral("frmGruppiCliFor"), seiCifre), true},
        {txtCodicePagamento, "lblCodicePagamento",
         [&f4, uno](const QString& t) { return f4.F4_Pagamenti(Variant(t), uno); },
         collegata(txtCodicePagamento, QStringLiteral("frmPagamenti"),
                   [](const QString& t) { return mcr::FormattaCodicePagamento(Variant(t)); }),
         true},
        {txtNumeroListino, "lblNumListino",
         [&f4, uno](const QString& t) { return f4.F4_AnagraficaListini(Variant(t), uno); },
         collegata(txtNumeroListino, QStringLiteral("frmAnagraficaListini"),
                   [](const QString& t) { return mcr::FormattaNumeroListino(Variant(t)); }),
         true},
        {txtCodAgente, "lblCodAgente", [&f4, uno](const QString& t) { return f4.F4_Agenti(Variant(t), uno); },
         collegata(txtCodAgente, QStringLiteral("frmAgenti"), seiCifre), true},
        {txtCodSubagente, nullptr, [&f4, uno](const QString& t) { return f4.F4_Agenti(Variant(t), uno); },
         collegata(txtCodSubagente, QStringLiteral("frmAgenti"), seiCifre), true},
        {txtCodiceValuta, "lblValuta", [&f4, uno](const QString& t) { return f4.F4_Valute(Variant(t), uno); },
         collegata(txtCodiceValuta, QStringLiteral("frmValute"),
                   [](const QString& t) { return mcr::FormattaCodiceValuta(Variant(t)); }),
         true},
        {txtCodVettore, "lblVettore", [&f4, uno](const QString& t) { return f4.F4_Vettori(Variant(t), uno); },
         collegata(txtCodVettore, QStringLiteral("frmClientiFornitori"), seiCifre, QStringLiteral("F")), true},
        {txtCodPorto, "lblPorto",
         [&f4, uno](const QString& t) { return f4.F4_Spedizioni(Variant(QStringLiteral("P")), Variant(t), uno); },
         nullptr, true},
        {txtCodMezzo, "lblMezzoTrasporto",
         [&f4, uno](const QString& t) { return f4.F4_Spedizioni(Variant(QStringLiteral("M")), Variant(t), uno); },
         nullptr, true},
        {txtCodAspettoBeni, "lblAspettoBeni",
         [&f4, uno](const QString& t) { return f4.F4_Spedizioni(Variant(QStringLiteral("A")), Variant(t), uno); },
         nullptr, true},
    };
    for (const Singolo& s : singoli) {
        // scrive wraps the row's list so that the change is noticed whichever way the list is
        // opened from this field.
        ImpostaCampoCodice(s.campo, scrive(s.campo, s.lista), verifica(s.campo), {}, s.f3);
        // Codes of letters (countries) and numbers (languages) are checked as typed.
        if (!s.f4DallaVerifica) eventi()->onValidate(s.campo, verifica(s.campo));
        // The pointer is copied because s refers to an element of a local vector, which no longer
        // exists when the label is clicked.
        QLineEdit* campo = s.campo;
        if (QLabel* l = s.etichetta ? etichetta(s.etichetta) : nullptr)
            eventi()->onClick(l, [campo] { EseguiF4(campo); });
    }

    // Two codes from one list: bank and branch, company bank and branch, zone and sub-zone.
    auto dueCodici = [this, &f4, uno, etichetta](QLineEdit* primo, QLineEdit* secondo, int lunghezza, int inizio2,
                                                 const char* nomeEtichetta, bool azienda, bool zona) {
        // Runs one list for both fields: opens it on the text of the first, splits the key, fills
        // both, checks both and puts the focus back on the first. It serves F4, the caption click
        // and, for banks, the validation.
        auto f4Due = [this, &f4, uno, primo, secondo, lunghezza, inizio2, azienda, zona] {
            mrc::RipristinaCampo(primo);
            Variant scelta;
            {
                // The inner block ends the guard as soon as the list returns. The flag is already
                // down when the fields are filled and the focus is moved.
                RicercaInCorso inCorso;
                const Variant testo(primo->text());
                // zona is tested first, then azienda; with both false the list is that of the
                // customer's or supplier's own banks.
                scelta = zona ? f4.F4_Zone(testo, uno) : azienda ? f4.F4_BancheAzienda(testo, uno) : f4.F4_Banche(testo, uno);
            }
            const QString chiave = vb::AsText(scelta);
            // lunghezza is the length of the first code and inizio2 the position of the second,
            // counted from 1, hence the -1 for mid. With 5 and 7, "01234 56789" gives "01234" and
            // "56789", the sixth character being skipped. With 2 and 4, "05 12" gives "05" and
            // "12". A key that ends before inizio2 gives an empty second code.
            const QString a = chiave.left(lunghezza).trimmed();
            const QString b = chiave.mid(inizio2 - 1).trimmed();
            // Must come before the two setText calls, which would make the texts equal and hide
            // the change.
            if (a != primo->text() || b != secondo->text()) DatiModificati = true;
            primo->setText(a);
            secondo->setText(b);
            bool c1 = false;
            // The two checks have separate flags and the results are not used, so a refusal of the
            // first code does not keep the second from being checked.
            ValidaCodice(primo, c1);
            bool c2 = false;
            ValidaCodice(secondo, c2);
            mrc::EvidenziaCampo(primo);
            mfc::ImpostaFocus(primo);
        };
        // Shared by both fields of a pair. F4 counts only without modifiers. F3 does nothing for
        // the company's banks, needs no modifier for zones, and works with or without one for the
        // other banks: Shift+F3 opens the banks but not the zones.
        auto tasto = [this, f4Due, azienda, zona](int& KeyCode, int Shift) {
            if (KeyCode == vbkey::vbKeyF4 && Shift == 0) {
                // Cleared before the list opens, so that the key is already consumed when control
                // goes back to the event.
                KeyCode = 0;
                f4Due();
            } else if (KeyCode == vbkey::vbKeyF3 && !azienda && (Shift == 0 || !zona)) {
                KeyCode = 0;
                comandoPrincipale(zona ? QStringLiteral("mnuZone") : QStringLiteral("mnuBancheClienti"));
            }
        };
        eventi()->onKeyDown(primo, tasto);
        if (azienda) {
            // The company branch runs the bank's list, then its own entry, the focus staying on the bank.
            eventi()->onKeyDown(secondo, [this, f4Due, secondo](int& KeyCode, int Shift) {
                if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
                KeyCode = 0;
                f4Due();
                eventi()->RunGotFocus(secondo);
            });
        } else {
            eventi()->onKeyDown(secondo, tasto);
        }
        // Zones get no validate handler here: their codes are checked after a choice from the
        // list.
        if (!zona)
            eventi()->onValidate(primo, [this, primo, f4Due](bool& Cancel) {
                // The list is already open for a field, so this validation must neither open it
                // again nor check a text that is about to be replaced.
                if (mfc::RicercaF4InCorso) return;
                // A text such as "roma" is taken as a search and opens the list on it. f4Due
                // checks what was chosen, so the handler returns without a second check; only a
                // text of digits goes straight to ValidaCodice.
                if (mfc::ContieneNonCifre(primo->text())) {
                    f4Due();
                    return;
                }
                ValidaCodice(primo, Cancel);
            });
        if (QLabel* l = etichetta(nomeEtichetta)) eventi()->onClick(l, f4Due);
    };
    // Position 6 of the key is the separator between the 5 characters of the bank and the branch,
    // which starts at 7.
    dueCodici(txtCodiceBanca, txtCodiceAgenzia, 5, 7, "lblBancadappoggio", false, false);
    dueCodici(txtCodiceBancaAz, txtCodiceAgenziaAz, 5, 7, "lblBancaAz", true, false);
    dueCodici(txtCodiceZona, txtCodiceSottozona, 2, 4, "lblZonaSottozona", false, true);

    // The town: town, province and postcode from the list, no check.
    auto f4Localita = [this, &f4] {
        // The list gives an id and not a name, so the town's data are read with a second lookup.
        // As in f4Due, the guard covers only the time the list is open.
        mrc::RipristinaCampo(txtLocalità);
        QString scelta;
        {
            RicercaInCorso inCorso;
            scelta = f4.F4_Localita(Variant(txtLocalità->text()));
        }
        const Currency id = mcr::ConvertiInCurrency(Variant(scelta));
        // A choice that converts to zero, such as none at all, leaves the three fields and the
        // change flag as they were.
        if (id != Currency()) {
            clsLocalita localita;
            localita.cn = m_cliFor->cn;
            Variant nome, provincia, cap;
            localita.GetDatiLocalità(mcr::ConvertiInLong(Variant(id)), nome, provincia, cap);
            // The three fields are replaced together, so that postcode and province belong to the
            // chosen town. The record is marked as changed without comparing the old values.
            txtLocalità->setText(vb::AsText(nome));
            txtProvincia->setText(vb::AsText(provincia));
            txtCap->setText(vb::AsText(cap));
            DatiModificati = true;
        }
        // Outside the test, so the field is highlighted and gets the focus back with or without a
        // choice.
        mrc::EvidenziaCampo(txtLocalità);
        mfc::ImpostaFocus(txtLocalità);
    };
    // Only F4 without modifiers is taken; other keys keep their code and go on to the field.
    eventi()->onKeyDown(txtLocalità, [f4Localita](int& KeyCode, int Shift) {
        if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
        KeyCode = 0;
        f4Localita();
    });
    if (QLabel* l = etichetta("lblLocalità")) eventi()->onClick(l, f4Localita);

    // Keystroke filters.
    for (QLineEdit* e : {txtCodiceBanca, txtCodiceAgenzia, txtCodiceBancaAz, txtCodiceAgenziaAz, txtLingua, txtCap,
                         txt1MeseEs, txt2MeseEs, txtGiornoAl, txtProtocolloEsenzione})
        eventi()->onKeyPress(e, [e](int& k) { mfc::KeyPressSoloCifre(e, k); });
    for (QLineEdit* e : {txtScaglioneProvvigioni, txtScaglioneSubagente})
        eventi()->onKeyPress(e, [](int& k) {
            // A small n (110) becomes a capital N (78) before the test, which knows only the
            // capital. Backspace (8), N and the digits pass; an x (120) beeps and is dropped by
            // setting k to zero.
            if (k == 110) k = 78;
            if (k == 8 || k == 78 || (k >= '0' && k <= '9')) return;
            Beep();
            k = 0;
        });

    // Passing this as the context ends the connection with the window, so the lambda cannot run on
    // a destroyed one.
    connect(cmdCalcolaBBAN, &QPushButton::clicked, this, [this] { cmdCalcolaBBAN_Click(); });
}

// Builds BBAN and IBAN from country, ABI, CAB and account number. The checks and the overwrite
// question come first and return early, so both fields keep their old values until everything has
// passed.
void frmClientiFornitori::cmdCalcolaBBAN_Click() {
    const QString titolo = windowTitle();
    // The lookup is made only with a country code present. An empty field and a country without
    // ISO code both end in an empty iso and share one message.
    const QString iso = txtCodiceNazione->text().isEmpty() ? QString()
                                                            : m_nazioni->GetCodiceIsoNazione(txtCodiceNazione->text());
    const QString impossibile = QStringLiteral("Impossibile calcolare i codici.");
    if (iso.isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Non è stata specificata alcuna nazione oppure una nazione senza codice ISO.") + QChar(13) +
                   impossibile,
               vbInformation, titolo);
        return;
    }
    if (txtAbi->text().isEmpty() || txtCab->text().isEmpty() || txtNumeroCC->text().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Per poter effettuare il calcolo dei codici IBAN e BBAN deveno essere specificati il "
                              "codice ABI, il codice CAB (banca/agenzia) ed il numero di conto corrente.") +
                   QChar(13) + impossibile,
               vbInformation, titolo);
        return;
    }
    // ISO 13616 admits capitals only; an account of more than 12 letters and digits does not fit.
    QString conto;
    // Keeps digits and unaccented letters, raised to capitals, and drops spaces and signs:
    // "12-345/a" becomes "12345A". The length is measured after this, so "0000 1234 5678", 14
    // characters as typed, counts as 12 and is accepted. The field itself keeps the text as typed.
    for (const QChar c : txtNumeroCC->text())
        if (c.isDigit() || (c.isLetter() && c.unicode() < 128)) conto += c.toUpper();
    if (conto.length() > 12) {
        Beep();
        MsgBox(QStringLiteral("Numero di conto corrente troppo lungo."), vbExclamation, titolo);
        return;
    }
    // An answer other than Yes leaves both codes untouched.
    if (!txtBban->text().isEmpty()) {
        Beep();
        if (MsgBox(QStringLiteral("Attenzione, verranno sovrascritti gli attuali codici IBAN e BBAN.") + QChar(13) +
                       QStringLiteral("Vuoi continuare con il calcolo dei nuovi codici?"),
                   vbYesNo + vbInformation, titolo) != vbYes)
            return;
    }
    // The BBAN must be written first, because the next line reads it back from the field to
    // compute the IBAN.
    txtBban->setText(mcr::CalcolaBban(txtAbi->text(), txtCab->text(), conto));
    txtIban->setText(mcr::CalcolaIban(txtBban->text(), m_nazioni->GetCodiceIsoNazione(txtCodiceNazione->text())));
    // Set by hand, as the list handlers do, because the codes were written by the program.
    DatiModificati = true;
}

} // namespace ravo::client
