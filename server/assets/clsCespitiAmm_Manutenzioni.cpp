// The base of the deductible-maintenance ceiling.
#include "assets/clsCespiti.h"
#include "assets/clsCespitiAmm.h"
#include "assets/clsCespitiCategorie.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <vector>

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

// Left-aligned in n characters: trimmed, padded with blanks or cut.
QString Colonna(const QString& t, int n) { return t.trimmed().leftJustified(n, QLatin1Char(' '), true); }

} // namespace

double clsCespitiAmm::GetBaseCalcoloLimiteDeducibilita(modRavoServer::BarraStato* objFormAttiva,
                                                       const QString& clientName, qint16 anno, qint16 annoCostituzione,
                                                       QString& stringaDatiBaseCalcolo,
                                                       QString& stringaErroriRiscontrati, clsCespiti& objCespiti,
                                                       clsCespitiCategorie& objCespitiCategorie) {
    const QString acapo = QStringLiteral("\r\n");
    CreaTabellaSchede(cn);
    modRavoServer::SvuotaTemporanea(cn, TabellaSchede, clientName);
    std::vector<QString> codici;
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [CodiceCespite] FROM [Cespiti] ORDER BY [CodiceCespite]"), cn,
                db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) codici.push_back(vb::AsText(mcs::GetValoreCampo(rs.Fields(0), Variant(QString()))));
    }
    if (codici.empty()) {
        Beep();
        MsgBox(QStringLiteral("Non è stato trovato nessun cespite per i parametri di selezione indicati"), vbOKOnly,
               QString());
        return 0;
    }
    double base = 0;
    qint32 numeroRiga = 0;
    // The cards in one transaction (inside the caller's, if any).
    cn->BeginTrans();
    try {
        for (const QString& codice : codici) {
            const Variant c(codice);
            if (objFormAttiva)
                objFormAttiva->MsgBar(QStringLiteral("Calcolo base calcolo limite deducibilità cespite: ") + codice, 1);
            const qint16 natura = objCespitiCategorie.GetIndNatura(Variant(objCespiti.GetCategoriaCespite(c)));
            const bool flag = objCespiti.GetFlagManutenzioneContr(c);
            if (!flag || natura != 0) {
                if (flag && natura == 1)
                    stringaErroriRiscontrati += QStringLiteral("Cespite: ") + codice +
                                                QStringLiteral(" - Riscontrato il flag Manutenzioni Contrattuali per un "
                                                               "bene immateriale, il cespite non è considerato nella "
                                                               "calcolo.") +
                                                acapo;
                continue;
            }
            const QDate acquisto = GetDataAcquistoCespite(codice);
            if (acquisto == NessunaDataMinima()) {
                stringaErroriRiscontrati += QStringLiteral("Cespite: ") + codice +
                                            QStringLiteral(" - Il cespite ha il flag Manutenzioni Contrattuali ma non ha "
                                                           "una data di acquisto, non è stato considerato nel calcolo.") +
                                            acapo;
                continue;
            }
            const int annoAcquisto = acquisto.year();
            const int annoVendita = GetDataVenditaDismissioneCespite(codice).year();
            const bool primoAnno = anno == annoCostituzione;
            if (annoAcquisto > anno || (annoAcquisto == anno && !primoAnno) || annoVendita < anno ||
                (annoVendita == anno && primoAnno))
                continue;
            const qint16 riferimento = primoAnno ? anno : qint16(anno - 1);
            if (objFormAttiva) objFormAttiva->MsgBar(QStringLiteral("Creazione scheda cespite: ") + codice, 1);
            MakeSchedaCespite(objFormAttiva, clientName, objCespiti, numeroRiga, codice, true, riferimento);
            const double valore = mcs::ConvertiInDouble(
                cn->Scalar(QStringLiteral("SELECT [ValoreCespiteFisc] FROM [%1] WHERE [ClientName] = ? AND "
                                          "[CodiceCespite] = ? AND [Anno] = ?")
                               .arg(TabellaSchede),
                           {Variant(clientName), c, Variant(qint32(riferimento))}));
            double perc = objCespiti.GetPercDeducFisc(c);
            if (perc == 0) perc = 100;
            // The deductible value of the asset, rounded once: the base is the sum of
            // the values listed.
            const double deducibile = mcs::PercentualeImporto(Currency::fromDouble(valore), perc, Variant(), cn).toDouble();
            stringaDatiBaseCalcolo += QStringLiteral("Cespite: ") + codice + QStringLiteral(" - Valore cespite al 31/12/") +
                                      QString::number(riferimento) + QStringLiteral(" : ") +
                                      Colonna(vb::Format(Variant(deducibile), QStringLiteral("###,###,###,##0.000")), 16) +
                                      QStringLiteral(" - DataAcq.: ") +
                                      Colonna(acquisto.toString(QStringLiteral("dd/MM/yyyy")), 10) + acapo;
            base += deducibile;
        }
        cn->CommitTrans();
    } catch (...) {
        try {
            cn->RollbackTrans();
        } catch (...) {
        }
        throw;
    }
    return base;
}

} // namespace ravo
