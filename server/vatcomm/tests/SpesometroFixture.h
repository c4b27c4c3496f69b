// A company for the VAT communication: VAT codes of each communication kind,
// invoice and credit-note causals, customers and suppliers at home, in a black-list
// country ("ZB") and in San Marino ("ZS"), and helpers that write journal VAT lines
// and operations and read the work tables back as text.
#pragma once
#include "ComunicazioniIvaTest.h"
#include "QtPrinters.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "vatcomm/clsSpesometro2013.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace ravo::test {

class SpesometroDb : public ComunicazioneIvaDb {
protected:
    clsSpesometro2013 s;

    void SetUp() override {
        ComunicazioneIvaDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        s.cn = cn;
        cn->Execute("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Area Nazione], [Codice UIC], "
                    "[Nazione Black List]) VALUES ('ZB', 'Paradiso fiscale', 2, '999', 1), "
                    "('ZS', 'San Marino prova', 2, '037', 0), ('ZE', 'Estero UE', 1, '028', 0)");
        // Communication kinds: 0 included, 1 excluded, 4 VAT not shown, Null.
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], "
                    "[Tipo operazione spesometro], [Tipo operazione black list]) VALUES "
                    "('Q22', 22, 'Imponibile 22%', 0, 1), ('Q10', 10, 'Imponibile 10%', 0, 2), "
                    "('QES', 0, 'Fuori campo', 1, 6), ('QNE', 0, 'Iva non esposta', 4, 0), "
                    "('QNU', 0, 'Senza tipo', NULL, 5)");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoCausale], "
                    "[No su allegati IVA]) VALUES ('QFT', 'Fattura', '2', 0), ('QNC', 'Nota di credito', '1', 0), "
                    "('QN8', 'Nota 8', '8', 0), ('QN9', 'Nota 9', '9', 0), ('QNO', 'Fuori comunicazione', '2', 1)");
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati], [No su Allegati IVA], "
                    "[Località], [Indirizzo], [Persona Fisica], [Cognome], [Nome], [Provincia nascita], "
                    "[Nazione nascita], [Nazione Domicilio]) VALUES "
                    "('C00001', 'Alfa S.p.A.', '01234567897', '01234567897', 'IT', 0, 0, 'Milano', 'Via Roma 1', 0, "
                    "NULL, NULL, NULL, NULL, NULL), "
                    "('C00002', 'Offshore Ltd', '', '', 'ZB', 2, 0, 'Isola', 'Bay Street 3', 0, NULL, NULL, NULL, "
                    "NULL, 'ZB'), "
                    "('C00003', 'Riservata S.r.l.', '22222222220', '', 'IT', 0, 1, 'Roma', '', 0, NULL, NULL, NULL, "
                    "NULL, NULL), "
                    "('C00004', 'Titano S.A.', 'SM12345', '', 'ZS', 2, 0, 'Borgo', 'Contrada 5', 0, NULL, NULL, NULL, "
                    "NULL, NULL), "
                    "('C00005', 'Rossi Anna', '', 'RSSNNA70A41Z133Y', 'IT', 1, 0, 'Lugano', '', 1, 'Rossi', 'Anna', "
                    "'MI', 'ZE', 'ZE')");
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati], [No su Allegati IVA]) VALUES "
                    "('F00001', 'Fornitore Italia', '33333333335', '33333333335', 'IT', 0, 0), "
                    "('F00002', 'Fornitore Titano', 'SM99999', '', 'ZS', 2, 0), "
                    "('F00003', 'Fornitore Offshore', '', '', 'ZB', 2, 0), "
                    "('C00001', 'Alfa come fornitore', '44444444440', '', 'IT', 0, 0)");
    }

public:
    struct Riga : RigaGiornaleComunicazione {
        int documento = 1;
    };

protected:
    void Giornale(const Riga& r, const db::ConnectionPtr& su = nullptr) {
        RigaIvaGiornale g = RigaConNota(r);
        g.numeroDocumento = g.protocollo = r.documento;
        GiornaleIva(g, su);
    }

    int prossimo = 1000;

    // One operation written as the rebuild or a save leaves it.
    struct Op {
        int tipo;
        const char* periodo;
        const char* ind;
        const char* codice;
        const char* registrazione;  // nullptr: Null
        const char* dataDoc;
        Variant numero;             // NumeroDocumento
        const char* serie;
        int protocollo;
        double imponibile, imposta;
        int area = 0, soggetto = 0;
        bool nota = false, nonEsposta = false, turismo = false, blackList = false, sanMarino = false;
        int tipoBL = 0;
        Variant noleggio = Variant::null();
        bool riepilogativo = false;
    };
    void Scrivi(const Op& o, int anno = 2013) {
        cn->Execute("INSERT INTO [Spesometro2013Riepilogato] ([ID], [Tipo], [Anno], [Periodo], [IndicatoreCliFor], "
                    "[CodiceCliFor], [NumeroRegistrazione], [DataRegistrazione], [DataDocumento], [NumeroDocumento], "
                    "[SerieDocumento], [NumeroDiProtocollo], [Imponibile], [Imposta], [AreaNazione], "
                    "[IndSoggettoSpesometro], [FlagNotaVariazione], [FlagIVANonEsposta], [FlagOperazTurismo], "
                    "[FlagBlackList], [FlagSanMarino], [IndTipoOperazBlackList], [IndTipoNoleggio], "
                    "[FlagDocRiepilogativo], [FlagAutofattura], [FlagReverseCharge]) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)",
                    {Variant(prossimo++), Variant(o.tipo), Variant(anno), Variant(o.periodo), Variant(o.ind),
                     Variant(o.codice), o.registrazione ? Variant(o.registrazione) : Variant::null(),
                     Variant(vb::CDate(Variant(o.dataDoc)).date()), Variant(vb::CDate(Variant(o.dataDoc)).date()),
                     o.numero, Variant(o.serie), Variant(o.protocollo), Variant(Currency::fromDouble(o.imponibile)),
                     Variant(Currency::fromDouble(o.imposta)), Variant(o.area), Variant(o.soggetto), Variant(o.nota),
                     Variant(o.nonEsposta), Variant(o.turismo), Variant(o.blackList), Variant(o.sanMarino),
                     Variant(o.tipoBL), o.noleggio, Variant(o.riepilogativo)});
    }
    // The extracted lines of a selection: registration, period, side, counterpart,
    // name, amounts, VAT code kind, subject kind, country, area, flags.
    QStringList Estratte(int tipo, int anno, const db::ConnectionPtr& su = nullptr, const char* periodo = nullptr) {
        std::vector<Variant> p = {Variant(tipo), Variant(anno)};
        if (periodo) p.push_back(Variant(periodo));
        return Query("SELECT [NumeroRegistrazione], [Periodo], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], "
                     "[Imponibile], [Imposta], [IndTipoOperazSpesometro], [IndSoggettoSpesometro], [CodiceNazione], "
                     "[AreaNazione], [FlagBlackList], [FlagSanMarino], [FlagNotaVariazione] FROM [Spesometro2013] "
                     "WHERE [Tipo] = ? AND [Anno] = ?" +
                         QString(periodo ? " AND [Periodo] = ?" : "") +
                         " ORDER BY [NumeroRegistrazione], [NumRigaAVideo], [Periodo]",
                     p, su);
    }
    // The operations of a kind and year, by journal line: ID, period, registration,
    // counterpart, amounts, flags.
    QStringList Operazioni(int tipo, int anno, const db::ConnectionPtr& su = nullptr) {
        return Query("SELECT [ID], [Periodo], [NumeroRegistrazione], [CodiceCliFor], [Imponibile], [Imposta], "
                     "[FlagIVANonEsposta], [FlagNotaVariazione] FROM [Spesometro2013Riepilogato] "
                     "WHERE [Tipo] = ? AND [Anno] = ? "
                     "ORDER BY [NumeroRegistrazione] NULLS FIRST, [NumRigaAVideo] NULLS FIRST, [ID]",
                     {Variant(tipo), Variant(anno)}, su);
    }
    // An operation as the management window saves it.
    OperazioneSpesometro Operazione(int tipo, int anno, const char* periodo, const char* codice, double imponibile) {
        OperazioneSpesometro o;
        o.tipo = Variant(tipo);
        o.anno = Variant(anno);
        o.periodo = Variant(periodo);
        o.FlagBlackList = Variant(false);
        o.FlagSanMarino = Variant(false);
        o.IndTipoOperazBlackList = Variant(qint16(0));
        o.IndSoggettoSpesometro = Variant(qint16(0));
        o.DataRegistrazione = Variant("15/03/2013");
        o.DataCompetenzaIVA = Variant("15/03/2013");
        o.indicatoreCliFor = Variant("C");
        o.codiceCliFor = Variant(codice);
        o.RagioneSociale = Variant("A mano");
        o.imponibile = Variant(imponibile);
        o.imposta = Variant(imponibile * 0.22);
        o.AreaNazione = Variant(qint16(0));
        o.DataDocumento = Variant("10/03/2013");
        o.SerieDocumento = Variant("M");
        o.NumeroDocumento = Variant("77");
        o.FlagNotaVariazione = Variant(false);
        o.FlagDocRiepilogativo = Variant(false);
        o.FlagIVANonEsposta = Variant(false);
        o.IndTipoNoleggio = Variant(qint16(0));
        o.FlagAutofattura = Variant(false);
        o.FlagReverseCharge = Variant(false);
        o.FlagOperazTurismo = Variant(false);
        return o;
    }
};

} // namespace ravo::test
