// The company of the VAT-communication grid tests: amounts in cents, operations
// written through the service, and the rows of a table read back as text.
#pragma once
#include "FinestreSpesometroFixture.h"
#include "controls/ActiveBar.h"
#include <QComboBox>
#include "vatcomm/clsSpesometro2013.h"

namespace ravo::test {

class GriglieSpesometroDb : public ImportiInCentesimi<FinestreSpesometroDb> {
protected:
    // One operation of the 2013 communication with its flags; its ID.
    struct Operazione {
        int tipo = 0;
        int anno = 2013;
        const char* periodo = "3";
        const char* I = "C";
        const char* codice = "C00001";
        int A = 0, S = 0;
        bool T = false, B = false, M = false, N = false;
        const char* imponibile = "100";
        const char* imposta = "22";
        const char* data = "15/03/2013";
    };
    qint32 operazione(const Operazione& o)
    {
        OperazioneSpesometro v;
        v.tipo = Variant(o.tipo);
        v.anno = Variant(o.anno);
        v.periodo = Variant(QString::fromLatin1(o.periodo));
        v.FlagBlackList = Variant(o.B);
        v.FlagSanMarino = Variant(o.M);
        v.IndTipoOperazBlackList = Variant(0);
        v.IndSoggettoSpesometro = Variant(o.S);
        v.DataRegistrazione = Variant(QString::fromLatin1(o.data));
        v.DataCompetenzaIVA = v.DataRegistrazione;
        v.indicatoreCliFor = Variant(QString::fromLatin1(o.I));
        v.codiceCliFor = Variant(QString::fromLatin1(o.codice));
        v.RagioneSociale = Variant(QStringLiteral("x"));
        v.imponibile = Variant(QString::fromLatin1(o.imponibile));
        v.imposta = Variant(QString::fromLatin1(o.imposta));
        v.AreaNazione = Variant(o.A);
        v.DataDocumento = v.DataRegistrazione;
        v.SerieDocumento = Variant(QStringLiteral("A"));
        v.NumeroDocumento = Variant(QStringLiteral("1"));
        for (Variant* f : {&v.FlagDocRiepilogativo, &v.FlagIVANonEsposta, &v.FlagAutofattura, &v.FlagReverseCharge})
            *f = Variant(false);
        v.FlagNotaVariazione = Variant(o.N);
        v.FlagOperazTurismo = Variant(o.T);
        v.IndTipoNoleggio = Variant(0);
        qint32 id = 0;
        bool cancel = false;
        s.SalvaRecord(Variant(0), v, id, Variant("NODO1"), 1, cancel);
        return id;
    }
    // A column of the stored operation, as text ("" when the row is gone).
    QString memorizzato(const char* tabella, qint32 id, const char* colonna)
    {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [ID] = ?")
                                         .arg(QLatin1String(colonna), QLatin1String(tabella)),
                                     {Variant(id)}));
    }
    qint64 righe(const char* tabella)
    {
        return cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(tabella))).toLong();
    }
    // A combo tool's entry picked as the user picks it.
    static void scegli(ActiveBarTool* t, int i)
    {
        t->comboBox()->setCurrentIndex(i);
        Q_EMIT t->comboBox()->activated(i);
    }
};

} // namespace ravo::test
