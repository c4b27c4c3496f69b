// Fixture of the posting-causal tests: a new company on each kind, a scripted user
// interface, the service on its connection, and a causal with a distinct value in
// each of its columns.
#pragma once
#include "DbTest.h"
#include "QtPrinters.h"
#include "db/Recordset.h"
#include "journal/clsCausaliContabili.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <gtest/gtest.h>

namespace ravo::test {

class CausaliDb : public DbTest {
protected:
    ScriptedUserInterface ui;
    clsCausaliContabili c;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        c.cn = cn;
        cn->Execute(QStringLiteral("DELETE FROM [Causali Contabili]"));
    }

    // A causal of a sales invoice whose every column holds its own value; texts carry
    // blanks around them, which the look-ups trim and the save keeps.
    static DatiCausaleContabile Completa(const QString& codice) {
        DatiCausaleContabile d;
        d.codiceCausale = codice;
        d.DescrizioneCausale = QStringLiteral(" Fattura d'acquisto ");
        const char* conti[] = {"0501", "0502", "0503", "0504", "0505", "0506", "0507", "0508", "0509"};
        Variant* campiConto[] = {&d.Conto1, &d.Conto2, &d.Conto3, &d.Conto4, &d.Conto5,
                                 &d.Conto6, &d.Conto7, &d.Conto8, &d.Conto9};
        for (int i = 0; i < 9; ++i) *campiConto[i] = conti[i];
        d.TipoRegistroIva = "9";
        d.TipoCausale = ";";
        d.OperativitaPartite = "3";
        d.OperativitaContabile = "2";
        d.IndLibero1 = "L1";
        d.IndLibero2 = "L2";
        d.IndLibero3 = "L3";
        d.IndLibero4 = "L4";
        d.IndLibero5 = "5";
        d.LiberoDescrittivo1 = QString(255, QLatin1Char('x'));
        d.LiberoDescrittivo2 = "D2";
        d.LiberoDescrittivo3 = "D3";
        d.LiberoDescrittivo4 = "D4";
        d.LiberoDescrittivo5 = "D5";
        d.OperativitaIntra = "4";
        d.serieProposta = " F%A ";
        d.RegistroIVAProposto = "03";
        d.FlagInsoluto = "1";
        d.Spostamento = "1";
        d.FlagDatiDocumento = "1";
        d.OperativitaRitenute = "4";
        d.TrasferitaQuirn = "1";
        d.TrasferitaSabeln = "1";
        d.PosContrClifor = 12;
        d.FlagNonUtilizzata = "1";
        d.IndQuadratura = "1";
        d.OperativitaCespiti = "12";
        d.RegistroIVAPropostoCorr = "04";
        d.No_su_allegati_IVA = true;
        d.TipoRegistroIVACRSemp = "2";
        d.RegistroIVACRSemp = "05";
        d.SottocontoIVARSM = "2601007";
        d.OperativitaIntAut = 4;
        return d;
    }

    // A row holding only its code (every other column Null).
    void SoloCodice(const QString& codice) {
        cn->Execute(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale]) VALUES (?)"), {Variant(codice)});
    }
    Variant Leggi(const QString& colonna, const QString& codice) {
        return cn->Scalar(QStringLiteral("SELECT [%1] FROM [Causali Contabili] WHERE [CodiceCausale]=?").arg(colonna),
                          {Variant(codice)});
    }
    long Conta() { return vb::CLng(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Causali Contabili]"))); }
};

} // namespace ravo::test
