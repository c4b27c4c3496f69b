// The settings an import run reads once: with a run's reads the first file reads
// them (on the server kind in one round trip) and the others take them; without, each
// file reads them anew.
#include "einvoice/clsImportFattureXML.h"
#include "core/LettureTransazione.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/ResultSet.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsProgrNumerazione.h"

namespace ravo {

namespace mcs = modComuniRavo;

// Queues the run's reads so that they travel together; their callbacks fill the run's reads, where
// the getters below look first. It only saves round trips: when it returns early, each getter
// still reads its own value on demand and keeps it. ImportaDocumento calls it before it asks for
// any setting.
void clsImportFattureXML::LeggiCorsaInUnGiro(const ServiziImportFE& s, const QStringList& altreCausali, bool conClienti) {
    LettureImportFE* const l = s.letture.get();
    // With a transaction already open, the begin, commit and rollback below would no longer
    // enclose these reads alone.
    if (!l || cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() > 0) return;
    // A reverse-charge document's causals with their registers, and the customers' list:
    // with the rest at the run's first file, in one round trip of their own at a later one.
    QStringList conRegistri;
    // A causal counts as read only when its kind, register kind and proposed register are all
    // kept. One read at the first file as a standard causal has its kind alone, so it is queued
    // again here, in full.
    for (const QString& c : altreCausali)
        if (!c.isEmpty() && !conRegistri.contains(c) &&
            !(l->tipiCausale.contains(c) && l->tipiRegistroCausale.contains(c) && l->registriProposti.contains(c)))
            conRegistri << c;
    const QString clienti = QStringLiteral("Anagrafica Clienti");
    const bool conLista = conClienti && !l->numeriNonPuliti.contains(clienti + QStringLiteral("|Partita Iva"));
    const bool prima = !l->corsaLetta;
    if (!prima && conRegistri.isEmpty() && !conLista) return;
    // Set before the reads go out: if they fail, later files don't repeat the whole batch and the
    // getters read value by value. DimenticaImpostazioni clears it, so a document made again after
    // a changed setting reads the batch afresh.
    l->corsaLetta = true;
    const LettureDellaCorsa corsa(*this, l);
    // A transaction of reads alone: its reads go with its COMMIT, one round trip.
    cn->BeginTrans();
    try {
        if (prima) {
            // DimenticaImpostazioni keeps this number, so a batch repeated after a changed setting
            // doesn't ask for it again.
            if (!l->pivaAzienda && s.objAnagraficaAzienda)
                cn->AccodaLettura(QStringLiteral("SELECT [Partita Iva] FROM [Tabella Azienda]"), {},
                                  [l](const db::ResultSet& r) {
                                      l->pivaAzienda = vb::AsText(letture::Valore(
                                          std::make_shared<const db::ResultSet>(r), 0, Variant(QString())));
                                  });
            // The rows of each setting go before its own read: the server checks them in a
            // document's flight.
            if (!l->codici) {
                // The key must be the one VerificaImpostazioni looks up: "S" here, "D" for the
                // decimals, "C" plus the code for a causal. Under another key the check would find
                // no rows and fall back to reading the value itself.
                AccodaRigheImpostazione(l, QStringLiteral("S"), CodiciStandardFE::Sql(), CodiciStandardFE::Parametri());
                CodiciStandardFE::Accoda(cn, [l](const CodiciStandardFE& c) { l->codici = c; });
            }
            // Two of the three settings may name the same causal, which is queued once. Those in
            // conRegistri are left out because their own read below brings the kind too.
            QStringList causali;
            for (const QString& causale :
                 {s.avar_CausaleFattureAcq, s.avar_CausaleNoteCreditoAcq, s.avar_CausaleFattureAcqProf})
                if (!causale.isEmpty() && !l->tipiCausale.contains(causale) && !causali.contains(causale) &&
                    !conRegistri.contains(causale))
                    causali << causale;
            if (s.objCausaliContabili)
                for (const QString& causale : causali) {
                    AccodaRigheCausale(*this, l, causale);
                    s.objCausaliContabili->AccodaTipoCausale(Variant(causale), [l, causale](const QString& tipo) {
                        l->tipiCausale.insert(causale, tipo);
                    });
                }
            if (!l->decimali) {
                AccodaRigheDecimali(*this, l);
                modRavoServer::AccodaDecimaliValuta(Variant(QString()), cn, [l](qint16 n) { l->decimali = n; });
            }
            if (s.objPrimaNota) s.objPrimaNota->AccodaNumeroPrevisto();
            // Read only while none is kept: after each registration ImportaDocumento stores the
            // protocol it has just written, and the next one foresees from that. A refused check
            // resets it.
            if (!l->protocollo && s.objProgrNumerazione)
                s.objProgrNumerazione->AccodaUltimoProtocollo(Variant(QStringLiteral("01")),
                                                              [l](qint32 ultimo, const QDate& data) {
                                                                  l->protocollo = LettureImportFE::ProtocolloScritto{
                                                                      QStringLiteral("01"), ultimo, data};
                                                              });
            // A new seller's look-up and its creation in the registration's flight stand on it.
            if (!l->numeriNonPuliti.contains(QStringLiteral("Anagrafica Fornitori|Partita Iva")))
                LeggiNumeriNonPuliti(QStringLiteral("Anagrafica Fornitori"));
        }
        if (s.objCausaliContabili)
            for (const QString& causale : conRegistri) {
                AccodaRigheCausale(*this, l, causale);
                s.objCausaliContabili->AccodaParametriCausale(
                    Variant(causale), [l, causale](const QString& tipoRegistro, const QString& tipo, const Variant& registro) {
                        // The three maps are filled together, so the test at the top finds this
                        // causal complete at the next file.
                        l->tipiCausale.insert(causale, tipo);
                        l->tipiRegistroCausale.insert(causale, tipoRegistro);
                        // Kept in normalised form, as RegistroPropostoCausale keeps it, because
                        // VerificaImpostazioni compares it with a value normalised the same way.
                        l->registriProposti.insert(causale, RegistroProposto(registro));
                    });
            }
        // A reverse-charge document's seller is looked up as a customer too.
        if (conLista) LeggiNumeriNonPuliti(clienti);
        // Until this returns, the values queued above may still be unset, so nothing in the block
        // may rely on them.
        cn->CommitTrans();
    } catch (...) {
        cn->RollbackTrans();
        throw;
    }
}

// An empty number is kept too: the test is whether a value was stored, not whether it has text.
QString clsImportFattureXML::PartitaIvaAzienda(const ServiziImportFE& s) {
    if (s.letture && s.letture->pivaAzienda) return *s.letture->pivaAzienda;
    const QString piva = s.objAnagraficaAzienda ? vb::AsText(s.objAnagraficaAzienda->GetPartitaIVAAzienda()) : QString();
    if (s.letture) s.letture->pivaAzienda = piva;
    return piva;
}

// A value kept by this path has no rows beside it, so VerificaImpostazioni reads the codes again
// and compares them whole.
CodiciStandardFE clsImportFattureXML::CodiciStandard(const ServiziImportFE& s) {
    if (s.letture && s.letture->codici) return *s.letture->codici;
    CodiciStandardFE c = CodiciStandardFE::Leggi(cn);
    if (s.letture) s.letture->codici = c;
    return c;
}

// The code is matched exactly as written, without trimming. On a miss s.objCausaliContabili must
// be set, here and in the two methods that follow.
QString clsImportFattureXML::TipoCausale(const ServiziImportFE& s, const QString& causale) {
    if (s.letture)
        if (const auto it = s.letture->tipiCausale.constFind(causale); it != s.letture->tipiCausale.cend()) return *it;
    const QString tipo = s.objCausaliContabili->GetTipoCausale(Variant(causale));
    if (s.letture) s.letture->tipiCausale.insert(causale, tipo);
    return tipo;
}

QString clsImportFattureXML::TipoRegistroCausale(const ServiziImportFE& s, const QString& causale) {
    if (s.letture)
        if (const auto it = s.letture->tipiRegistroCausale.constFind(causale); it != s.letture->tipiRegistroCausale.cend())
            return *it;
    const QString tipo = s.objCausaliContabili->GetTipoRegistroIvaCausaleContabile(Variant(causale));
    if (s.letture) s.letture->tipiRegistroCausale.insert(causale, tipo);
    return tipo;
}

// The text is normalised before it is kept, so a hit and a miss give the same form.
QString clsImportFattureXML::RegistroPropostoCausale(const ServiziImportFE& s, const QString& causale) {
    if (s.letture)
        if (const auto it = s.letture->registriProposti.constFind(causale); it != s.letture->registriProposti.cend())
            return *it;
    Variant registro;
    s.objCausaliContabili->GetRegistroIVAProposto(Variant(causale), registro);
    const QString testo = RegistroProposto(registro);
    if (s.letture) s.letture->registriProposti.insert(causale, testo);
    return testo;
}

// Any other register comes back trimmed but otherwise as written: " 03 " gives "03", and "2" stays
// "2" without a leading zero.
QString clsImportFattureXML::RegistroProposto(const Variant& registro) {
    const QString testo = vb::AsText(registro).trimmed();
    // "01" when it reads as 0 (empty, "00").
    return mcs::ConvertiInSingle(Variant(testo)) == 0 ? QStringLiteral("01") : testo;
}

// The rate is kept as the Variant read. Keeping it also puts the code under VerificaImpostazioni's
// check, which skips codes with no kept rate and compares the others as numbers.
Variant clsImportFattureXML::AliquotaCodiceIva(const ServiziImportFE& s, clsCodiciIva& codici, const QString& codice) {
    if (s.letture)
        if (const auto it = s.letture->aliquote.constFind(codice); it != s.letture->aliquote.cend()) return *it;
    const Variant aliquota = codici.GetAliquotaIva(Variant(codice));
    if (s.letture) s.letture->aliquote.insert(codice, aliquota);
    return aliquota;
}

int clsImportFattureXML::DecimaliValuta(const ServiziImportFE& s) {
    // Tests that a value is present, not that it differs from zero: a currency with 0 decimals is
    // kept like any other.
    if (s.letture && s.letture->decimali) return *s.letture->decimali;
    const int decimali = modRavoServer::GetDecimaliValuta(Variant(QString()), cn);
    if (s.letture) s.letture->decimali = decimali;
    return decimali;
}

} // namespace ravo
