// The journal keyed as the user keys it, over the user's path (PercorsoUtente.h):
// each step types into whatever holds the focus and moves on by Tab, checking only
// where the focus went. A registration is the header (date, causal), the document
// (date, number), its accounting rows and its VAT rows, then its save by Ctrl+N.
// The names given are where the focus must arrive, never where a key is sent.
#pragma once
#include "PercorsoUtente.h"
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QString>
#include <vector>
#include <gtest/gtest.h>

namespace ravo::test::primanota {

// One accounting row: the debit or the credit account, the customer or supplier
// code (empty: none), the amount as typed.
struct Riga {
    QString dare, avere, cliFor, importo;
};

// One VAT row: the code and the taxable amount; the tax is the window's own.
struct RigaIva {
    QString codice, imponibile;
};

// Tab until the focus reaches `campo`; a failure names the fields passed.
inline bool Raggiungi(QWidget* finestra, const char* campo) {
    QStringList visti;
    if (TabFino(finestra, campo, 40, &visti)) return true;
    ADD_FAILURE() << "Tab never reached " << campo << " (passed: " << visti.join(u' ').toStdString() << ")";
    return false;
}

// From the registration number (key entry): Tab, the date, Tab, the causal, Tab.
// The focus must then be in the document date, the window in data entry.
inline bool Testata(QWidget* pn, const QString& data, const QString& causale) {
    if (!FuocoIn(pn, "txtNumeroReg")) {
        ADD_FAILURE() << "the journal does not wait on its number: " << NomeFuoco().toStdString();
        return false;
    }
    Tab();
    Scrivi(data);
    Tab();
    if (!FuocoIn(pn, "txtCodCausale")) {
        ADD_FAILURE() << "after the date the focus is in " << NomeFuoco().toStdString();
        return false;
    }
    Scrivi(causale);
    Tab();
    if (!FuocoIn(pn, "txtDataDoc")) {
        ADD_FAILURE() << "after the causal the focus is in " << NomeFuoco().toStdString();
        return false;
    }
    return true;
}

// The document date, Tab, the document number.
inline bool Documento(QWidget* pn, const QString& data, const QString& numero) {
    Scrivi(data);
    Tab();
    if (!FuocoIn(pn, "txtNumeroDoc")) {
        ADD_FAILURE() << "after the document date the focus is in " << NomeFuoco().toStdString();
        return false;
    }
    Scrivi(numero);
    return true;
}

// An accounting row typed from wherever the focus is, stored by Space on "Ins.".
inline bool RigaContabile(QWidget* pn, const Riga& r) {
    if (!r.dare.isEmpty()) {
        if (!Raggiungi(pn, "txtDare")) return false;
        Scrivi(r.dare);
    }
    if (!r.avere.isEmpty()) {
        if (!Raggiungi(pn, "txtAvere")) return false;
        Scrivi(r.avere);
    }
    if (!r.cliFor.isEmpty()) {
        if (!Raggiungi(pn, "txtCliFor")) return false;
        Scrivi(r.cliFor);
    }
    if (!Raggiungi(pn, "txtImporto")) return false;
    Scrivi(r.importo);
    if (!Raggiungi(pn, "cmdIns")) return false;
    Tasto(Qt::Key_Space);
    return true;
}

// A VAT row typed from wherever the focus is, stored by Space on its "Ins.".
inline bool RigaIvaDigitata(QWidget* pn, const RigaIva& r) {
    if (!Raggiungi(pn, "txtCodIva")) return false;
    Scrivi(r.codice);
    if (!Raggiungi(pn, "txtImponibile")) return false;
    Scrivi(r.imponibile);
    if (!Raggiungi(pn, "cmdInsIva")) return false;
    Tasto(Qt::Key_Space);
    return true;
}

// The child window at the front of the main window's work area (nullptr: none).
inline QWidget* FinestraDavanti(QMdiArea* area) {
    QMdiSubWindow* s = area->activeSubWindow();
    return s ? s->widget() : nullptr;
}

// The save by Ctrl+N of a registration with a customer or supplier: the journal
// waits for the due-date window it opens, which is keyed there as the user does
// (the document total typed again, the due dates generated from the payment by
// Space on its command, Ctrl+T to save them and return). True when the window
// came with the focus inside and the journal got the front and the keyboard back.
// `immagine`: the picture of the due-date window, under "finestre/".
inline bool SalvaConScadenze(QMdiArea* area, QWidget* pn, const QString& totale, const QString& immagine) {
    bool scadenze = false;
    Tasto(Qt::Key_N, Qt::ControlModifier, [&] {
        QWidget* a = FinestraDavanti(area);
        QWidget* f = QApplication::focusWidget();
        if (!a || a->objectName() != QLatin1String("frmScadenze") || !f || !a->isAncestorOf(f)) return false;
        scadenze = true;
        QDir().mkpath(QStringLiteral("finestre"));
        a->parentWidget()->grab().save(QStringLiteral("finestre/") + immagine + QStringLiteral(".png"));
        Scrivi(totale);
        if (!Raggiungi(a, "cmdGeneraScadenze")) return true;
        Tasto(Qt::Key_Space);
        Tasto(Qt::Key_T, Qt::ControlModifier);
        return true;
    });
    if (!scadenze) {
        ADD_FAILURE() << "no due-date window came with the focus after Ctrl+N; focus " << NomeFuoco().toStdString();
        return false;
    }
    if (!QTest::qWaitFor(
            [&] {
                QWidget* f = QApplication::focusWidget();
                return FinestraDavanti(area) == pn && f && pn->isAncestorOf(f);
            },
            5000)) {
        ADD_FAILURE() << "the journal did not come back with the keyboard; focus " << NomeFuoco().toStdString();
        return false;
    }
    return true;
}

// A whole registration with a customer or supplier, keyed from the number in key
// entry to the due dates saved: header, document, rows, VAT rows, Ctrl+N.
struct Registrazione {
    QString data, causale, dataDoc, numeroDoc;
    std::vector<Riga> righe;
    std::vector<RigaIva> iva;
    QString totale;     // typed again in the due-date window
    QString immagine;   // the due-date window's picture
    QString immagineDati;  // the journal's picture once in data entry (empty: none)
};

// The names of the fields a new registration must have enabled, for a check that
// the window opened its data entry (the document, currency, notes and rows).
inline const std::vector<const char*>& CampiDellaRegistrazione() {
    static const std::vector<const char*> campi = {"txtDataDoc",   "txtNumeroDoc", "txtRegistroIva",
                                                   "txtCompetenzaIva", "txtCodValuta", "txtNoteReg",
                                                   "txtDare",      "txtAvere",     "txtImporto"};
    return campi;
}

inline bool Registra(QMdiArea* area, QWidget* pn, const Registrazione& r) {
    if (!Testata(pn, r.data, r.causale)) return false;
    if (!r.immagineDati.isEmpty()) {
        QDir().mkpath(QStringLiteral("finestre"));
        pn->parentWidget()->grab().save(QStringLiteral("finestre/") + r.immagineDati + QStringLiteral(".png"));
    }
    for (const char* n : CampiDellaRegistrazione()) {
        QWidget* c = pn->findChild<QWidget*>(QString::fromLatin1(n));
        if (!c || !c->isEnabled()) {
            ADD_FAILURE() << n << " is not enabled in data entry";
            return false;
        }
    }
    if (!Documento(pn, r.dataDoc, r.numeroDoc)) return false;
    for (const Riga& riga : r.righe)
        if (!RigaContabile(pn, riga)) return false;
    for (const RigaIva& riga : r.iva)
        if (!RigaIvaDigitata(pn, riga)) return false;
    return SalvaConScadenze(area, pn, r.totale, r.immagine);
}

} // namespace ravo::test::primanota
