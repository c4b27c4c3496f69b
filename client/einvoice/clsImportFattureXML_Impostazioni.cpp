// The settings an import run reads once (the standard VAT codes, the currency's decimals,
// the causals' kinds and registers, the VAT codes' rates) are taken by each document
// before its registration's transaction: another workstation may change them meanwhile.
// The transaction checks them under its lock, and a document built on a setting changed
// is made again from its start on the settings read afresh.
#include "einvoice/clsImportFattureXML.h"
#include "core/LettureTransazione.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "db/TransactionId.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include <algorithm>

namespace ravo {

namespace {

// The rows as the same read gives them now, in any order.
bool StesseRighe(const db::ResultSet& a, const db::ResultSet& b) {
    if (a.rows != b.rows || a.columns.size() != b.columns.size()) return false;
    const auto testi = [](const db::ResultSet& r) {
        QStringList out;
        for (size_t i = 0; i < r.rows; ++i) {
            QStringList riga;
            for (size_t c = 0; c < r.columns.size(); ++c) {
                const Variant& v = r.at(i, c);
                riga << (v.isNull() ? QStringLiteral("\x01") : QStringLiteral("\x02") + vb::AsText(v));
            }
            out << riga.join(QChar(0));
        }
        out.sort();
        return out;
    };
    return testi(a) == testi(b);
}

// A causal's row as the run keeps it: what the import takes of it, and the operativity
// its lines move the balances by.
const QString kSqlRigaCausale = QStringLiteral("SELECT [TipoCausale], [TipoRegistroIva], [RegistroIVAProposto], "
                                               "[OperativitaContabile] FROM [Causali Contabili] WHERE [CodiceCausale]=?");

} // namespace

void clsImportFattureXML::AnnunciaCausale(const ServiziImportFE& s, const QString& causale) {
    LettureImportFE* const l = s.letture.get();
    letture::Righe righe;
    // A code the lines look up trimmed is read so here only when it is written so.
    if (l && !causale.isEmpty() && causale == causale.trimmed()) {
        if (cn->kind() == db::Kind::PostgreSQL) {
            if (const auto it = l->righeImpostazioni.constFind(QStringLiteral("C") + causale);
                it != l->righeImpostazioni.cend())
                righe = std::make_shared<const db::ResultSet>(it->righe);
        } else {
            // Under the write lock the transaction took first: what the check compares too.
            db::ResultSet r;
            cn->Query(kSqlRigaCausale, {Variant(causale)}, r);
            righe = std::make_shared<const db::ResultSet>(r);
            // Missing or Null as the reads of one column give them.
            m_causaliLette.insert(causale,
                                  CausaleLettaFE{db::TransactionId(*cn),
                                                 vb::AsText(letture::Valore(righe, 0, Variant(QString()))),
                                                 vb::AsText(letture::Valore(righe, 1, Variant(QStringLiteral("0")))),
                                                 RegistroProposto(letture::Valore(righe, 2, Variant(QStringLiteral("01"))))});
        }
    }
    if (!righe) {
        s.objPrimaNota->PrecaricaCausale(causale);
        return;
    }
    bool esiste = false;
    const Variant operativita = letture::Valore(righe, 3, Variant(QStringLiteral("0")), &esiste);
    s.objPrimaNota->CausaleLetta(causale, esiste, vb::AsText(operativita));
}

void clsImportFattureXML::AccodaRigheImpostazione(LettureImportFE* l, const QString& chiave, const QString& sql,
                                                  std::vector<Variant> parametri) {
    if (!l || cn->kind() != db::Kind::PostgreSQL) return;
    cn->AccodaLettura(sql, parametri, [l, chiave, sql, parametri](const db::ResultSet& r) {
        l->righeImpostazioni.insert(chiave, LettureImportFE::RigheImpostazione{sql, parametri, r});
    });
}

void clsImportFattureXML::AccodaRigheCausale(clsImportFattureXML& x, LettureImportFE* l, const QString& causale) {
    x.AccodaRigheImpostazione(l, QStringLiteral("C") + causale, kSqlRigaCausale, {Variant(causale)});
}

void clsImportFattureXML::AccodaRigheAliquota(clsImportFattureXML& x, LettureImportFE* l, const QString& codice) {
    x.AccodaRigheImpostazione(l, QStringLiteral("I") + codice,
                              QStringLiteral("SELECT [Aliquota] FROM [Codici Iva] WHERE ([Codici Iva].[Codice IVA]) = ?"),
                              {Variant(codice)});
}

void clsImportFattureXML::AccodaRigheDecimali(clsImportFattureXML& x, LettureImportFE* l) {
    x.AccodaRigheImpostazione(l, QStringLiteral("D"),
                              QStringLiteral("SELECT [Numero decimali valuta] FROM [Valute] WHERE [Codice Valuta] = ?"),
                              {Variant(QString())});
}

void clsImportFattureXML::VerificaImpostazioni(const ServiziImportFE& s, const QStringList& causali,
                                               const QStringList& codiciIva, clsCodiciIva* codici, bool volo) {
    LettureImportFE* const l = s.letture.get();
    if (!l) return;   // without a run's reads each document reads its own
    const auto rifiutata = [this] { m_impostazioniVariate = true; };
    // True when the check went in the flight, or the rows read now are those kept.
    const auto righeFerme = [&](const QString& chiave, const QString& motivo, bool& conRighe) {
        const auto it = l->righeImpostazioni.constFind(chiave);
        conRighe = it != l->righeImpostazioni.cend();
        if (!conRighe) return true;
        // Under the rows' shared lock, so that the check holds to the COMMIT.
        const QString sql = letture::ConBloccoCondiviso(cn, it->sql);
        if (volo && letture::VerificaRighe(cn, sql, it->parametri, it->righe, motivo, rifiutata)) return true;
        db::ResultSet ora;
        cn->Query(sql, it->parametri, ora);
        return StesseRighe(ora, it->righe);
    };
    const auto rifiuta = [&](const QString& motivo) {
        rifiutata();
        throw db::DbError(db::dberr::DuplicateKey, motivo, letture::kPrevisioneRifiutata);
    };
    bool conRighe = false;
    if (l->codici) {
        const QString motivo = QStringLiteral("I codici IVA standard dell'importazione sono stati variati nel frattempo da "
                                              "un'altra postazione.");
        if (!righeFerme(QStringLiteral("S"), motivo, conRighe) || (!conRighe && !(CodiciStandardFE::Leggi(cn) == *l->codici)))
            rifiuta(motivo);
    }
    if (l->decimali) {
        const QString motivo =
            QStringLiteral("I decimali della valuta sono stati variati nel frattempo da un'altra postazione.");
        if (!righeFerme(QStringLiteral("D"), motivo, conRighe) ||
            (!conRighe && modRavoServer::GetDecimaliValuta(Variant(QString()), cn) != *l->decimali))
            rifiuta(motivo);
    }
    for (const QString& causale : causali) {
        if (causale.isEmpty()) continue;
        const QString motivo =
            QStringLiteral("La causale %1 è stata variata nel frattempo da un'altra postazione.").arg(causale);
        if (!righeFerme(QStringLiteral("C") + causale, motivo, conRighe)) rifiuta(motivo);
        if (conRighe || !s.objCausaliContabili) continue;
        const Variant c(causale);
        // Its row as this transaction read it for the lines, else each value read now.
        const auto letta = m_causaliLette.constFind(causale);
        const CausaleLettaFE* riga =
            letta != m_causaliLette.cend() && letta->transazione == db::TransactionId(*cn) ? &*letta : nullptr;
        if (const auto it = l->tipiCausale.constFind(causale);
            it != l->tipiCausale.cend() && (riga ? riga->tipo : s.objCausaliContabili->GetTipoCausale(c)) != *it)
            rifiuta(motivo);
        if (const auto it = l->tipiRegistroCausale.constFind(causale);
            it != l->tipiRegistroCausale.cend() &&
            (riga ? riga->tipoRegistro : s.objCausaliContabili->GetTipoRegistroIvaCausaleContabile(c)) != *it)
            rifiuta(motivo);
        if (const auto it = l->registriProposti.constFind(causale); it != l->registriProposti.cend()) {
            Variant registro;
            if (!riga) s.objCausaliContabili->GetRegistroIVAProposto(c, registro);
            if ((riga ? riga->registroProposto : RegistroProposto(registro)) != *it) rifiuta(motivo);
        }
    }
    for (const QString& codice : codiciIva) {
        const auto presa = l->aliquote.constFind(codice);
        if (presa == l->aliquote.cend()) continue;   // read for this document alone
        const QString motivo =
            QStringLiteral("Il codice IVA %1 è stato variato nel frattempo da un'altra postazione.").arg(codice);
        if (!righeFerme(QStringLiteral("I") + codice, motivo, conRighe)) rifiuta(motivo);
        if (!conRighe && codici &&
            modComuniRavo::ConvertiInDouble(codici->GetAliquotaIva(Variant(codice))) !=
                modComuniRavo::ConvertiInDouble(*presa))
            rifiuta(motivo);
    }
}

void clsImportFattureXML::DimenticaImpostazioni(LettureImportFE* l) {
    if (!l) return;
    l->codici.reset();
    l->decimali.reset();
    l->tipiCausale.clear();
    l->tipiRegistroCausale.clear();
    l->registriProposti.clear();
    l->aliquote.clear();
    l->righeImpostazioni.clear();
    // The next document reads them again in the run's one round trip.
    l->corsaLetta = false;
}

bool clsImportFattureXML::ImportaConImpostazioniFerme(LogImportFE& log, LettureImportFE* l,
                                                      const std::function<bool(LogImportFE&)>& importa) {
    const qsizetype prima = log.righe.size();
    m_rifacimento = 0;
    m_impostazioniVariate = false;
    m_risposte = RisposteDocumento();
    bool fatto = importa(log);
    while (m_impostazioniVariate) {
        DimenticaImpostazioni(l);
        ++m_rifacimento;
        m_impostazioniVariate = false;
        LogImportFE righe;
        fatto = importa(righe);
        if (m_impostazioniVariate && m_rifacimento < kUltimoRifacimento) continue;
        // The lines the first try wrote already, the same at the start of this one, once.
        const QStringList scritte = log.righe.mid(prima);
        qsizetype i = 0;
        while (i < righe.righe.size() && i < scritte.size() && righe.righe[i] == scritte[i]) ++i;
        for (; i < righe.righe.size(); ++i) log.Riga(righe.righe[i]);
        break;
    }
    m_rifacimento = 0;
    m_impostazioniVariate = false;
    m_risposte = RisposteDocumento();
    return fatto;
}

} // namespace ravo
