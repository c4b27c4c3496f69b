// Invoice posting: the rows of the main entry (sides, revenues by account, VAT
// included, discounts, accessory revenues, split payment, VAT by code), the
// settlement entries with their payments, the refusals and their messages, the
// registration date, the due dates and flags, one document failing among others.
#include "DbTest.h"
#include "SecondaPostazione.h"
#include "RifiutaScrittura.h"
#include "core/modFWRavo.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsScadenze.h"
#include "journal/clsCausaliContabili.h"
#include "journal/tests/PrimaNotaFixture.h"
#include "journal/tests/EsercizioChiusoAtteso.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsCodiciIva.h"
#include "setup/clsTabRiferimenti.h"
#include "BarraTesti.h"
#include "GuastiDelCommit.h"
#include "Staffetta.h"
#include "db/DbError.h"
#include <functional>
#include <map>

using namespace ravo;
using namespace ravo::test;

namespace {

// Five 42-character slots of the sibling product: code, taxable, rate.
QString Slot(int codice, double imponibile, double aliquota) {
    auto n = [](double x) { return QString::number(x, 'f', 2).replace('.', ',').leftJustified(14); };
    return QString::number(codice).leftJustified(14) + n(imponibile) + n(aliquota);
}

// The posting's accounts and causals of the fixture.
ArgomentiElaborazioneFatture Riferimenti() {
    ArgomentiElaborazioneFatture rif;
    rif.avar_DaData = Variant(QDate(2024, 3, 1));
    rif.avar_AData = Variant(QDate(2024, 3, 31));
    rif.avar_DataContabilizzazione = Variant(QDate(2024, 3, 31));
    rif.avar_CausaleFatture = Variant("FV");
    rif.avar_CausaleNoteCredito = Variant("NC");
    rif.avar_CausaleIncassi = Variant("IN");
    rif.avar_CausaleOmaggi = Variant("OM");
    rif.avar_CausaleSplitPayment = Variant("SP");
    rif.avar_CausaleRitenuteSubite = Variant("RT");
    rif.avar_CausaleAbbuoni = Variant("AB");
    rif.avar_ClientiStandard = Variant("0105009");
    rif.avar_RicaviStandard = Variant("0301009");
    rif.avar_RicaviAccessori = Variant("0302001");
    rif.avar_IvaVendite = Variant("0110001");
    rif.avar_IvaCorrispettiviScorporo = Variant("0110002");
    rif.avar_IvaSospensione = Variant("0110003");
    rif.avar_IvaEsigDiff = Variant("0110004");
    rif.avar_SottocontoCassa = Variant("0106002");
    rif.avar_SottocontoImponibileOmaggi = Variant("0303001");
    rif.avar_SottocontoIvaOmaggi = Variant("0303002");
    rif.avar_SottIVASplitPaymentVend = Variant("0110005");
    rif.avar_SottocontoRitenuteSubite = Variant("0107001");
    rif.avar_SottocontoAbbuoni = Variant("0304001");
    rif.avar_TipoContabRicAcc = Variant(0);
    rif.avar_SottRicaviAccessori2 = Variant("0302005");
    rif.avar_SottRicaviSpeseIncasso = Variant("0302003");
    rif.avar_SottRicaviSpeseTrasporto = Variant("0302002");
    rif.avar_SottRicaviBolli = Variant("0302004");
    return rif;
}

RAVO_SECONDA_POSTAZIONE(ElaboraFatture) {
    modFWRavo::Decimali_importi = 2;
    clsElaboraFatture ef;
    clsPrimaNota pn;
    clsCausaliContabili causali;
    clsClientiFornitori clienti;
    clsScadenze scadenze;
    clsTabRiferimenti riferimenti;
    clsCodiciIva codici;
    ef.cn = pn.cn = causali.cn = clienti.cn = scadenze.cn = riferimenti.cn = codici.cn = cn;
    if (!argomenti.isEmpty()) ef.FatturePerLettura = argomenti.first().toInt();
    ArgomentiElaborazioneFatture rif = Riferimenti();
    ef.ElaboraFatture(nullptr, pn, causali, clienti, nullptr, scadenze, riferimenti, codici, rif, Variant("PC2"), 9);
    return QStringLiteral("fatto");
}

class Fatture : public PrimaNotaDb {
public:
    clsElaboraFatture ef;
    clsCausaliContabili causali;
    clsClientiFornitori clienti;
    clsScadenze scadenze;
    clsTabRiferimenti riferimenti;
    clsCodiciIva codici;
    BarraTesti barra;
    ArgomentiElaborazioneFatture rif;
    qint16 m_decimali = 0;

    void SetUp() override {
        PrimaNotaDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ef.cn = causali.cn = clienti.cn = scadenze.cn = riferimenti.cn = codici.cn = cn;
        m_decimali = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
        cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES "
                    "('03', '01', '001', 'Ricavi merci'), ('03', '01', '002', 'Ricavi servizi'), "
                    "('03', '01', '009', 'Ricavi vari')");
        cn->Execute("DELETE FROM [Causali Contabili]");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoRegistroIva], "
                    "[TipoCausale], [OperativitaContabile], [RegistroIVAProposto]) VALUES "
                    "('FV', 'Fattura', '1', '0', '0', '02'), ('NC', 'Nota credito', '1', '1', '0', '02'), "
                    "('ED', 'Esigibilita differita', '1', '7', '0', '03'), ('CS', 'Corrispettivi', '3', '0', '0', ''), "
                    "('SO', 'Sospensione', '5', '0', '0', '00'), ('GC', 'Giroconto', '0', '0', '0', ''), "
                    "('IN', 'Incasso', '0', '0', '0', ''), ('OM', 'Omaggi', '0', '0', '0', ''), "
                    "('SP', 'Split', '0', '0', '0', ''), ('RT', 'Ritenute', '0', '0', '0', ''), "
                    "('AB', 'Abbuoni', '0', '0', '0', '')");
        cn->Execute("UPDATE [Anagrafica Clienti] SET [SottocontoApparten] = '0105003' WHERE [Codice Cliente] = '000123'");
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) VALUES "
                    "('000124', 'Senza conto', NULL), ('000125', 'Conto ignoto', '0105777')");
        cn->Execute("DELETE FROM [Codici Iva]");
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], [Flag Fatture Esenti]) VALUES "
                    "('22', 22, 'Iva 22', ''), ('822', 22, 'Omaggi 22', ''), ('922', 22, 'Omaggi senza iva', ''), "
                    "('10', 10, 'Iva 10', ''), ('4', 4, 'Iva 4', ''), ('5', 5, 'Iva 5', ''), ('6', 6, 'Iva 6', ''), "
                    "('015', 0, 'Escluso art. 15', '1')");
        cn->Execute("UPDATE [Tabella Azienda] SET [Codice Iva Spese Incasso] = '', [Codice Iva Art 15] = '015'");

        rif = Riferimenti();
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = m_decimali;
        PrimaNotaDb::TearDown();
    }

    // An invoice of customer 000123 dated 15 March 2024, printed and not posted; the
    // columns given replace the defaults.
    void Fattura(int numero, const char* serie, std::map<QString, Variant> colonne = {}) {
        std::map<QString, Variant> c{{"Numero", Variant(numero)},
                                     {"Serie", Variant(serie)},
                                     {"Data", Variant(QDate(2024, 3, 15))},
                                     {"Tipo cli/for", Variant("C")},
                                     {"Codice Cliente", Variant("000123")},
                                     {"Ragione Sociale", Variant("Rossi")},
                                     {"Stampata", Variant("1")},
                                     {"Elaborata", Variant(qint16(0))},
                                     {"Cambio", Variant(1.0)},
                                     {"Codice valuta", Variant("")}};
        for (auto& [k, v] : colonne) c[k] = v;
        QStringList nomi, segni;
        std::vector<Variant> valori;
        for (auto& [k, v] : c) {
            nomi << "[" + k + "]";
            segni << "?";
            valori.push_back(v);
        }
        cn->Execute("INSERT INTO [Fatture] (" + nomi.join(", ") + ") VALUES (" + segni.join(", ") + ")", valori);
    }
    void Linea(int numero, const char* serie, const char* conto, const char* importo, bool scorporo = false,
               const char* codiceIva = "22", const char* tipo = "F") {
        cn->Execute("INSERT INTO [Movimenti Magazzino] ([Numero], [Serie], [Tipo documento], [Contropartita], [Importo], "
                    "[Scorporo iva], [Codice Iva]) VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {Variant(numero), Variant(serie), Variant(tipo), *conto ? Variant(conto) : Variant::null(),
                     Variant(Currency::fromDecimalText(importo)), Variant(qint16(scorporo ? 1 : 0)), Variant(codiceIva)});
    }
    // A due date of invoice numero/serie dated 15 March 2024.
    void Scadenza(int chiave, int numero, const char* serie, const char* tipoEffetto, const char* importo,
                  const char* note, const char* cliente = "000123") {
        cn->Execute("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], [Data Documento], "
                    "[Numero Documento], [Serie], [Tipo di Effetto], [Importo Scadenza], [Importo Pagato], [Note]) "
                    "VALUES (?, 'CL', ?, ?, ?, ?, ?, ?, 0, ?)",
                    {Variant(chiave), Variant(cliente), Variant(QDate(2024, 3, 15)), Variant(numero), Variant(serie),
                     Variant(tipoEffetto), Variant(Currency::fromDecimalText(importo)), Variant(note)});
    }
    void elabora() {
        ef.ElaboraFatture(&barra, pn, causali, clienti, nullptr, scadenze, riferimenti, codici, rif, Variant("PC1"), 9);
    }
    // "number|type|row|side|account|amount|customer|key|causal|description" of every line.
    QStringList righe() {
        QStringList out;
        AccodaRighe(out, "SELECT [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                         "[ContoPrimaNota], [ImportoMovimento], [CodClienteFornitore], [KeyScadenze], [CodiceCausale], "
                         "[DescrizioneSupplem] FROM [Prima Nota] ORDER BY 1, 2, 3, 4 DESC");
        for (QString& r : out) r.replace("<null>", "");
        return out;
    }
    QStringList messaggi() {
        QStringList out;
        for (const auto& m : ui.messages) out << m.prompt;
        return out;
    }
    static QString Unite(const QStringList& l) { return l.join("\n"); }
    void VariatiRigheClienteEScadenze();
    void TestataVariata();
};

// The main entry of one document per case: customer, revenues, accessory
// revenues, split payment and VAT rows; then its settlement entries.
TEST_P(Fatture, RigheDellaRegistrazione) {
    struct Caso {
        const char* nome;
        std::function<void(Fatture&)> prepara;
        QStringList righe;
    };
    const QString t22 = Slot(22, 300, 22);
    const Caso casi[] = {
        {"fattura: un conto per gruppo di righe, iva inclusa scorporata, conto vuoto sul ricavo standard",
         [&](Fatture& f) {
             f.Fattura(1, "A", {{"Totale Documento", Variant(Currency(366))}, {"TabellaIVA", Variant(t22)}});
             f.Linea(1, "A", "0301001", "100");
             f.Linea(1, "A", "0301001", "122", true);
             f.Linea(1, "A", "", "100");
             f.Linea(1, "B", "0301002", "999");       // another series
             f.Linea(1, "A", "0301002", "999", false, "22", "B");  // not an invoice line
         },
         {"00001||001|D|0105003|366|000123|0|FV|", "00001||002|A|0301009|100||0|FV|Rossi",
          "00001||003|A|0301001|200||0|FV|Rossi", "00001|I|001|A|0110001|66||0|FV|Rossi"}},
        {"nota di credito: lati scambiati, causale delle note",
         [&](Fatture& f) {
             f.Fattura(1, "A", {{"Tipo documento", Variant("NOTA CREDITO")}, {"Totale Documento", Variant(Currency(366))},
                                {"TabellaIVA", Variant(t22)}});
             f.Linea(1, "A", "0301001", "300");
         },
         {"00001||001|A|0105003|366|000123|0|NC|", "00001||002|D|0301001|300||0|NC|Rossi",
          "00001|I|001|D|0110001|66||0|NC|Rossi"}},
        {"sconti 10, 5 e 2 in cascata: 1000 diventa 837,90",
         [&](Fatture& f) {
             f.Fattura(1, "", {{"Totale Documento", Variant(Currency::fromDecimalText("1022.24"))},
                               {"Sconto (cliente)%", Variant(10.0)}, {"Sconto2 (cliente)%", Variant(5.0)},
                               {"Sconto Pagamento %", Variant(2.0)}, {"TabellaIVA", Variant(Slot(22, 1000, 22))}});
             f.Linea(1, "", "0301001", "1000");
         },
         {"00001||001|D|0105003|1022.24|000123|0|FV|", "00001||002|A|0301001|837.9||0|FV|Rossi",
          "00001|I|001|A|0110001|184.34||0|FV|Rossi"}},
        // Each account's revenue rounded once: 1.67 less 1.5 % is 1.64495, 1.64; 50.00
        // less 33.33 % is 33.335, 33.34; 122 with VAT inside at 22 % less 12.5 % is 87.5.
        {"sconti e iva inclusa arrotondati una volta per conto",
         [&](Fatture& f) {
             f.Fattura(1, "", {{"Totale Documento", Variant(Currency::fromDecimalText("2.00"))},
                               {"Sconto Pagamento %", Variant(1.5)}, {"TabellaIVA", Variant(Slot(22, 1.67, 22))}});
             f.Linea(1, "", "0301001", "1.67");
             f.Fattura(2, "", {{"Totale Documento", Variant(Currency::fromDecimalText("40.67"))},
                               {"Sconto (cliente)%", Variant(33.33)}, {"TabellaIVA", Variant(Slot(22, 50, 22))}});
             f.Linea(2, "", "0301001", "20");
             f.Linea(2, "", "0301001", "30");
             f.Fattura(3, "", {{"Totale Documento", Variant(Currency::fromDecimalText("106.75"))},
                               {"Sconto2 (cliente)%", Variant(12.5)}, {"TabellaIVA", Variant(Slot(22, 100, 22))}});
             f.Linea(3, "", "0301001", "61", true);
             f.Linea(3, "", "0301001", "61", true);
         },
         {"00001||001|D|0105003|2|000123|0|FV|", "00001||002|A|0301001|1.64||0|FV|Rossi",
          "00001|I|001|A|0110001|0.36||0|FV|Rossi", "00002||001|D|0105003|40.67|000123|0|FV|",
          "00002||002|A|0301001|33.34||0|FV|Rossi", "00002|I|001|A|0110001|7.33||0|FV|Rossi",
          "00003||001|D|0105003|106.75|000123|0|FV|", "00003||002|A|0301001|87.5||0|FV|Rossi",
          "00003|I|001|A|0110001|19.25||0|FV|Rossi"}},
        {"ricavi accessori su un conto: 10 + 2 + 2 = 14",
         [&](Fatture& f) {
             f.Fattura(1, "", {{"Totale Documento", Variant(Currency(136))}, {"Spese di trasporto", Variant(Currency(10))},
                               {"Spese di incasso", Variant(Currency(2))}, {"Bolli", Variant(Currency(2))},
                               {"Totale Righe", Variant(Currency(100))}, {"TabellaIVA", Variant(Slot(22, 100, 22))}});
             f.Linea(1, "", "0301001", "100");
         },
         {"00001||001|D|0105003|136|000123|0|FV|", "00001||002|A|0301001|100||0|FV|Rossi",
          "00001||003|A|0302001|14||0|FV|Rossi", "00001|I|001|A|0110001|24.64||0|FV|Rossi",
          "00001|I|002|A|0110001|0||0|FV|Rossi"}},
        {"ricavi accessori separati: trasporto, incasso, bolli nell'ordine",
         [&](Fatture& f) {
             f.rif.avar_TipoContabRicAcc = Variant(1);
             f.Fattura(1, "", {{"Totale Documento", Variant(Currency(136))}, {"Spese di trasporto", Variant(Currency(10))},
                               {"Spese di incasso", Variant(Currency(2))}, {"Bolli", Variant(Currency(2))},
                               {"Totale Righe", Variant(Currency(100))}, {"TabellaIVA", Variant(Slot(22, 100, 22))}});
             f.Linea(1, "", "0301001", "100");
         },
         {"00001||001|D|0105003|136|000123|0|FV|", "00001||002|A|0301001|100||0|FV|Rossi",
          "00001||003|A|0302002|10||0|FV|Rossi", "00001||004|A|0302003|2||0|FV|Rossi",
          "00001||005|A|0302004|2||0|FV|Rossi", "00001|I|001|A|0110001|24.64||0|FV|Rossi",
          "00001|I|002|A|0110001|0||0|FV|Rossi"}},
        {"split payment: coppia sotto un numero, poi il giroconto con il suo pagamento",
         [&](Fatture& f) {
             f.Fattura(1, "", {{"Totale Documento", Variant(Currency(122))}, {"PA Totale Split Payment", Variant(Currency(22))},
                               {"TabellaIVA", Variant(Slot(22, 100, 22))}});
             f.Linea(1, "", "0301001", "100");
             f.Scadenza(7, 1, "", "RD", "22", "Rilevaz. Split Payment");
         },
         {"00001||001|D|0105003|122|000123|0|FV|", "00001||002|A|0301001|100||0|FV|Rossi",
          "00001||003|D|0110001|22||0|FV|", "00001||003|A|0110005|22||0|FV|", "00001|I|001|A|0110001|22||0|FV|Rossi",
          "00002||001|A|0105003|22|000123|7|SP|Giroconto split paym", "00002||002|D|0110005|22||0|SP|Giroconto split paym"}},
        {"22 e 822: una riga iva del 22 con le somme, omaggio di tre righe",
         [&](Fatture& f) {
             f.Fattura(1, "", {{"Totale Documento", Variant(Currency(183))},
                               {"TabellaIVA", Variant(Slot(22, 100, 22) + Slot(822, 50, 22))}});
             f.Linea(1, "", "0301001", "150");
             f.Scadenza(8, 1, "", "CO", "61", "Rilevaz. omaggi");
         },
         {"00001||001|D|0105003|183|000123|0|FV|", "00001||002|A|0301001|150||0|FV|Rossi",
          "00001|I|001|A|0110001|33||0|FV|Rossi", "00002||001|A|0105003|61|000123|8|OM|",
          "00002||002|D|0303001|50||0|OM|", "00002||003|D|0303002|11||0|OM|"}},
        {"omaggio senza iva (922): due righe di 50",
         [&](Fatture& f) {
             f.Fattura(1, "", {{"Totale Documento", Variant(Currency(122))},
                               {"TabellaIVA", Variant(Slot(22, 100, 22) + Slot(922, 50, 22))}});
             f.Linea(1, "", "0301001", "150");
             f.Scadenza(8, 1, "", "CO", "50", "Rilevaz. omaggi");
         },
         {"00001||001|D|0105003|122|000123|0|FV|", "00001||002|A|0301001|150||0|FV|Rossi",
          "00001|I|001|A|0110001|33||0|FV|Rossi", "00002||001|A|0105003|50|000123|8|OM|",
          "00002||002|D|0303001|50||0|OM|"}},
        {"acconto, due ritenute e abbuono: quattro rilevazioni nell'ordine",
         [&](Fatture& f) {
             f.Fattura(1, "", {{"Totale Documento", Variant(Currency(122))}, {"Acconto", Variant(Currency(100))},
                               {"Ritenuta1", Variant(Currency(4))}, {"Ritenuta2", Variant(Currency(3))},
                               {"Abbuono", Variant(Currency::fromDecimalText("0.5"))},
                               {"TabellaIVA", Variant(Slot(22, 100, 22))}});
             f.Linea(1, "", "0301001", "100");
             f.Scadenza(11, 1, "", "CO", "100", "Rilevaz. acconto");
             f.Scadenza(12, 1, "", "RD", "4", "Rilevaz. ritenuta 1");
             f.Scadenza(13, 1, "", "RD", "3", "Rilevaz. ritenuta 2");
             f.Scadenza(14, 1, "", "RD", "0.5", "Rilevaz. abbuono");
         },
         {"00001||001|D|0105003|122|000123|0|FV|", "00001||002|A|0301001|100||0|FV|Rossi",
          "00001|I|001|A|0110001|22||0|FV|Rossi", "00002||001|A|0105003|100|000123|11|IN|Contanti al 15/03/20",
          "00002||002|D|0106002|100||0|IN|Contanti al 15/03/20", "00003||001|A|0105003|4|000123|12|RT|",
          "00003||002|D|0107001|4||0|RT|", "00004||001|A|0105003|3|000123|13|RT|", "00004||002|D|0107001|3||0|RT|",
          "00005||001|A|0105003|0.5|000123|14|AB|", "00005||002|D|0304001|0.5||0|AB|"}},
        {"nota di credito con acconto: cliente in dare, cassa in avere",
         [&](Fatture& f) {
             f.Fattura(1, "", {{"Tipo documento", Variant("NOTA CREDITO")}, {"Totale Documento", Variant(Currency(122))},
                               {"Acconto", Variant(Currency(100))}, {"TabellaIVA", Variant(Slot(22, 100, 22))}});
             f.Linea(1, "", "0301001", "100");
             f.Scadenza(11, 1, "", "CO", "100", "Rilevaz. acconto");
         },
         {"00001||001|A|0105003|122|000123|0|NC|", "00001||002|D|0301001|100||0|NC|Rossi",
          "00001|I|001|D|0110001|22||0|NC|Rossi", "00002||001|D|0105003|100|000123|11|IN|Contanti al 15/03/20",
          "00002||002|A|0106002|100||0|IN|Contanti al 15/03/20"}},
        {"cliente senza sottoconto: conto clienti standard; cambio Null conta 1",
         [&](Fatture& f) {
             f.Fattura(1, "", {{"Codice Cliente", Variant("000124")}, {"Cambio", Variant::null()},
                               {"Totale Documento", Variant(Currency(122))}, {"TabellaIVA", Variant(Slot(22, 100, 22))}});
             f.Linea(1, "", "0301001", "100");
         },
         {"00001||001|D|0105009|122|000124|0|FV|", "00001||002|A|0301001|100||0|FV|Rossi",
          "00001|I|001|A|0110001|22||0|FV|Rossi"}},
    };
    const QString prima = Istantanea();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->BeginTrans();
        ui.messages.clear();
        const ArgomentiElaborazioneFatture salvati = rif;
        c.prepara(*this);
        elabora();
        EXPECT_EQ(Unite(righe()).toStdString(), Unite(c.righe).toStdString());
        int registrazioni = 0;
        for (const QString& r : c.righe) registrazioni = std::max(registrazioni, r.left(5).toInt());
        EXPECT_EQ(Unite(messaggi()), QStringLiteral("Create %1 registrazioni di prima nota.").arg(registrazioni));
        rif = salvati;
        cn->RollbackTrans();
        ASSERT_EQ(Istantanea(), prima);
    }
}

// The VAT row, the customer row and a settlement entry in full: codes, taxable,
// registers, document and currency values, payment row, due dates and flag.
TEST_P(Fatture, ValoriDelleRigheScadenzeEFlag) {
    Fattura(5, "A", {{"Totale Documento", Variant(Currency(244))}, {"Codice valuta", Variant("USD")},
                     {"Cambio", Variant(2.0)}, {"DataCompetenzaIVA", Variant(QDate(2024, 4, 2))},
                     {"Acconto", Variant(Currency(100))}, {"TabellaIVA", Variant(Slot(22, 200, 22))}});
    Linea(5, "A", "0301001", "200");
    // Last year's invoice with the same number and series stays to be posted.
    Fattura(5, "A", {{"Data", Variant(QDate(2023, 3, 15))}});
    Scadenza(21, 5, "A", "RB", "72", "");
    Scadenza(22, 5, "A", "RB", "72", "");
    Scadenza(23, 5, "A", "CO", "100", "Rilevaz. acconto");
    cn->Execute("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato]) VALUES (23, 1, 5)");
    elabora();

    QStringList iva;
    AccodaRighe(iva, "SELECT [NumeroRegistrazione], [NumRigaAVideo], [ImportoMovimento], [Imponibile], [CodiceIva], "
                     "[IndicatoreCliFor], [CodiceCliFor], [TotaleDocumento], [TipoRegistroIva], [NumRegistroIva], "
                     "[Valuta], [ImportoInValuta], [Cambio], [NumeroDocumento], [SerieDocumento], [DataDocumento], "
                     "[DataRegistrazione], [DataCompetenzaIVA] FROM [Prima Nota] ORDER BY [NumeroRegistrazione], "
                     "[TipoRigaIvaNormale], [NumRigaAVideo]");
    for (QString& r : iva) r.replace(" 00:00:00", "");
    // Amounts in the account currency at rate 2; the settlement rows carry no VAT accrual date of their own.
    EXPECT_EQ(Unite(iva).toStdString(),
              Unite({"00001|001|122|0||||0|0|00|USD|244|2|5|A|15/03/2024|31/03/2024|02/04/2024",
                     "00001|002|100|0||||0|0|00|USD|200|2|5|A|15/03/2024|31/03/2024|02/04/2024",
                     "00001|001|22|100|022|C|000123|122|1|01|USD|44|2|5|A|15/03/2024|31/03/2024|02/04/2024",
                     "00002|001|50|0||||0|0|00|USD|100|2|5|A|15/03/2024|31/03/2024|31/03/2024",
                     "00002|002|50|0||||0|0|00|USD|100|2|5|A|15/03/2024|31/03/2024|31/03/2024"})
                  .toStdString());
    QStringList scad;
    AccodaRighe(scad, "SELECT [Numero Progressivo], [NumeroRegistrazione], [DataRegistrazione], [Importo Pagato] "
                      "FROM [Scadenziario] ORDER BY 1");
    for (QString& r : scad) r.replace(" 00:00:00", "");
    EXPECT_EQ(scad, QStringList({"21|00001|31/03/2024|0", "22|00001|31/03/2024|0", "23|00001|31/03/2024|0"}));
    // The payment after the row already there, with the settlement entry's number.
    QStringList pag;
    AccodaRighe(pag, "SELECT [Riga], [Importo Pagato], [Descrizione Pagamento], [NumeroRegistrazione], [Data pagamento], "
                     "[Tipo], [Codice Cliente], [Numero Documento], [Serie], [Codice valuta], [Cambio], "
                     "[Importo Documento] FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = 23 ORDER BY 1");
    for (QString& r : pag) r.replace(" 00:00:00", "");
    EXPECT_EQ(pag, QStringList({"1|5|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0",
                                "2|100|Acconto|00002|31/03/2024|CL|000123|5|A|USD|2|244"}));
    EXPECT_EQ(Conta("SELECT count(*) FROM [Fatture] WHERE [Elaborata] <> 0 AND [Data] = ?", {Variant(QDate(2024, 3, 15))}), 1);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Fatture] WHERE coalesce([Elaborata], 0) = 0"), 1);
    // The series counter of the sales register moved to the document; the last registration is the settlement's.
    EXPECT_EQ(T(Leggi("SELECT [UltimaRegistrazionePN] FROM [Progressivi Azienda Ravo]")), "2");
    EXPECT_EQ(Conta("SELECT count(*) FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '1' AND "
                    "[NumeroRegistro] = '01' AND [NumeroUltimoDoc] = 5"), 1);
    EXPECT_EQ(barra.testi.first(), QStringLiteral("Elaborazione fattura n. 5 /A del 15/03/2024"));
    EXPECT_EQ(barra.testi.last(), QStringLiteral("Elaborazione fattura completata."));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Create 2 registrazioni di prima nota."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Elaborazione fatture"));

    // The same range again: nothing left.
    ui.messages.clear();
    elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Nessuna fattura da elaborare."));
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), 5);
}

// Own causals: the VAT account and register by the causal's register type, and
// the four refusals, each rolled back with its message after it.
TEST_P(Fatture, CausaleDelDocumento) {
    struct Caso {
        const char* causale;
        const char* tipoDocumento;
        const char* atteso;  // "account|register type|register" or the message
    };
    const Caso casi[] = {
        {"FV", "", "0110001|1|02"},
        {"ED", "", "0110004|1|03"},
        {"CS", "", "0110002|3|01"},
        {"SO", "", "0110003|5|01"},
        {"NC", "NOTA CREDITO", "0110001|1|02"},
        {"ZZ", "", "Impossibile elaborare la fattura/nota credito n. 3/B la causale contabile indicata non è codificata su RavoPlus."},
        {"GC", "", "Impossibile elaborare la fattura/nota credito n. 3/B la causale contabile indicata non è una causale IVA utilizzabile."},
        {"FV", "NOTA CREDITO", "Impossibile elaborare la nota credito n. 3/B la causale contabile indicata non è allineata al tipo di documento."},
        {"NC", "", "Impossibile elaborare la fattura n. 3/B la causale contabile indicata non è allineata al tipo di documento."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.causale + std::string(" ") + c.tipoDocumento);
        cn->BeginTrans();
        ui.messages.clear();
        Fattura(3, "B", {{"Causale Contabile", Variant(c.causale)}, {"Tipo documento", Variant(c.tipoDocumento)},
                         {"Totale Documento", Variant(Currency(122))}, {"TabellaIVA", Variant(Slot(22, 100, 22))}});
        Linea(3, "B", "0301001", "100");
        elabora();
        const QString atteso = QString::fromUtf8(c.atteso);
        if (atteso.startsWith("Impossibile")) {
            EXPECT_EQ(messaggi(), QStringList({atteso, "Nessuna fattura da elaborare."}));
            EXPECT_EQ(ui.message(0).title, QStringLiteral("Elaborazione fatture"));
            EXPECT_EQ(ui.message(0).style & 0x70, int(vbExclamation));
            EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), 0);
            EXPECT_EQ(Conta("SELECT count(*) FROM [Fatture] WHERE [Elaborata] <> 0"), 0);
        } else {
            EXPECT_EQ(messaggi(), QStringList({"Create 1 registrazioni di prima nota."}));
            EXPECT_EQ(T(Leggi("SELECT [ContoPrimaNota] || '|' || [TipoRegistroIva] || '|' || [NumRegistroIva] FROM "
                              "[Prima Nota] WHERE [TipoRigaIvaNormale] = 'I'")),
                      atteso);
            EXPECT_EQ(T(Leggi("SELECT [CodiceCausale] FROM [Prima Nota] WHERE [NumRigaAVideo] = '001' AND "
                              "[TipoRigaIvaNormale] = ''")),
                      QString::fromLatin1(c.causale));
        }
        cn->RollbackTrans();
    }
}

// Which invoices are selected, the messages of odd documents (each after its own
// document), the registration date rule, and a run where all are refused.
TEST_P(Fatture, SelezioneEMessaggi) {
    Fattura(1, "", {{"Tipo fattura", Variant::null()}, {"Totale Documento", Variant(Currency(10))}});
    Linea(1, "", "0301001", "10", false, "");
    for (int tipo : {8, 9, 10, 11}) Fattura(tipo, "", {{"Tipo fattura", Variant(tipo)}});
    Fattura(20, "", {{"Stampata", Variant(" ")}});
    Fattura(21, "", {{"Elaborata", Variant(qint16(1))}});
    Fattura(22, "", {{"Data", Variant(QDate(2024, 4, 1))}});
    // Customer account not in the chart: posted on it, with the message.
    Fattura(30, "X", {{"Codice Cliente", Variant("000125")}, {"Totale Documento", Variant(Currency(10))}});
    Linea(30, "X", "0301001", "10", false, "");
    // No revenue line; a revenue account not in the chart.
    Fattura(31, "", {{"Totale Documento", Variant(Currency(10))}});
    Fattura(32, "", {{"Totale Documento", Variant(Currency(10))}, {"Data", Variant(QDate(2024, 3, 20))}});
    Linea(32, "", "0399999", "10", false, "");
    // A settlement amount without its due date.
    Fattura(33, "", {{"Totale Documento", Variant(Currency(10))}, {"Acconto", Variant(Currency(10))}});
    Linea(33, "", "0301001", "10", false, "");
    // Both in one document: the account's message first, on both kinds.
    Fattura(34, "", {{"Codice Cliente", Variant("000125")}, {"Totale Documento", Variant(Currency(10))},
                     {"Acconto", Variant(Currency(5))}});
    Linea(34, "", "0301001", "10", false, "");
    rif.bool_ContabilizzaDataFattura = true;
    elabora();
    EXPECT_EQ(Unite(messaggi()).toStdString(),
              Unite({"Attenzione per il cliente con codice 000125 (utilizzato nella fattura numero 30/X) è stato "
                     "impostato il sottoconto 0105777 non esistente nel piano dei conti.",
                     "Attenzione per il documento n. 31 non sono state rilevate contropartite di ricavo.",
                     "Attenzione per la registrazione n. 4 è stato impostato il sottoconto 0399999 non esistente nel "
                     "piano dei conti.",
                     "Attenzione per la fattura n. 33 non è stata trovata la scadenza \"Rilevaz. acconto\" di 10,00: il "
                     "pagamento non è stato registrato.",
                     "Attenzione per il cliente con codice 000125 (utilizzato nella fattura numero 34) è stato "
                     "impostato il sottoconto 0105777 non esistente nel piano dei conti.",
                     "Attenzione per la fattura n. 34 non è stata trovata la scadenza \"Rilevaz. acconto\" di 5,00: il "
                     "pagamento non è stato registrato.",
                     "Create 8 registrazioni di prima nota."})
                  .toStdString());
    EXPECT_EQ(ui.message(0).title, QStringLiteral("ElaborazioneFatture"));
    EXPECT_EQ(ui.message(0).style & 0x70, int(vbInformation));
    EXPECT_EQ(ui.message(1).style & 0x70, int(vbExclamation));
    QStringList r;
    AccodaRighe(r, "SELECT [NumeroRegistrazione], [NumeroDocumento], [NumRigaAVideo], [ContoPrimaNota], "
                   "[ImportoMovimento], [KeyScadenze], [DataRegistrazione] FROM [Prima Nota] ORDER BY 1, 3, [DareAvere] DESC");
    for (QString& s : r) s.replace(" 00:00:00", "");
    EXPECT_EQ(Unite(r).toStdString(),
              Unite({"00001|1|001|0105003|10|0|15/03/2024", "00001|1|002|0301001|10|0|15/03/2024",
                     "00002|30|001|0105777|10|0|15/03/2024", "00002|30|002|0301001|10|0|15/03/2024",
                     "00003|31|001|0105003|10|0|15/03/2024", "00003|31|002|0301009|0|0|15/03/2024",
                     "00004|32|001|0105003|10|0|20/03/2024", "00004|32|002|0399999|10|0|20/03/2024",
                     "00005|33|001|0105003|10|0|15/03/2024", "00005|33|002|0301001|10|0|15/03/2024",
                     "00006|33|001|0105003|10|0|15/03/2024", "00006|33|002|0106002|10|0|15/03/2024",
                     "00007|34|001|0105777|10|0|15/03/2024", "00007|34|002|0301001|10|0|15/03/2024",
                     "00008|34|001|0105777|5|0|15/03/2024", "00008|34|002|0106002|5|0|15/03/2024"})
                  .toStdString());
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti]"), 0);

    // Every document refused: the empty count.
    cn->Execute("DELETE FROM [Fatture]");
    ui.messages.clear();
    Fattura(41, "", {{"Causale Contabile", Variant("ZZ")}});
    elabora();
    EXPECT_EQ(messaggi(),
              QStringList({"Impossibile elaborare la fattura/nota credito n. 41 la causale contabile indicata non è "
                           "codificata su RavoPlus.",
                           "Nessuna fattura da elaborare."}));
    EXPECT_EQ(ui.message(1).title, QStringLiteral("Elaborazione fatture"));
}

// Errors inside a document: it is rolled back and reported with its number, the
// others are posted.
TEST_P(Fatture, ErroreInUnDocumento) {
    for (int n : {1, 2, 3}) {
        Fattura(n, "", {{"Totale Documento", Variant(Currency(122))}, {"Ragione Sociale", Variant(QString("Cliente %1").arg(n))},
                        {"Acconto", Variant(Currency(10))}, {"TabellaIVA", Variant(Slot(22, 100, 22))}});
        Linea(n, "", "0301001", "100");
        Scadenza(10 + n, n, "", "CO", "10", "Rilevaz. acconto");
    }
    // The second document's revenue row is refused by the database.
    RifiutaInserimento(cn, isPostgres(), "Prima Nota", "DescrizioneSupplem", "Cliente 2");
    // The fourth has a slot that is no number, the fifth six VAT codes.
    Fattura(4, "", {{"Totale Documento", Variant(Currency(10))}, {"TabellaIVA", Variant(Slot(22, 100, 22).left(14) + "abc")}});
    Linea(4, "", "0301001", "10");
    Fattura(5, "", {{"Totale Documento", Variant(Currency(10))}, {"Bolli", Variant(Currency(2))},
                    {"TabellaIVA", Variant(Slot(22, 10, 22) + Slot(10, 10, 10) + Slot(4, 10, 4) + Slot(5, 10, 5) +
                                           Slot(6, 10, 6))}});
    Linea(5, "", "0301001", "10");
    elabora();
    const QStringList m = messaggi();
    ASSERT_EQ(m.size(), 4);
    EXPECT_TRUE(m[0].startsWith("Impossibile elaborare la fattura n. 2: ")) << m[0].toStdString();
    EXPECT_TRUE(m[1].startsWith("Impossibile elaborare la fattura n. 4: ")) << m[1].toStdString();
    EXPECT_EQ(m[2], QStringLiteral("Impossibile elaborare la fattura n. 5: Impossibile gestire piu' di 5 codici iva."));
    EXPECT_EQ(m[3], QStringLiteral("Create 4 registrazioni di prima nota."));
    EXPECT_EQ(cn->TransactionLevel(), 0);
    QStringList r;
    AccodaRighe(r, "SELECT DISTINCT [NumeroRegistrazione], [NumeroDocumento] FROM [Prima Nota] ORDER BY 1");
    EXPECT_EQ(r, QStringList({"00001|1", "00002|1", "00003|3", "00004|3"}));
    QStringList pag;
    AccodaRighe(pag, "SELECT [Numero Progressivo], [NumeroRegistrazione] FROM [Scadenziario Pagamenti] ORDER BY 1");
    EXPECT_EQ(pag, QStringList({"11|00002", "13|00004"}));
    QStringList flag;
    AccodaRighe(flag, "SELECT [Numero] FROM [Fatture] WHERE [Elaborata] <> 0 ORDER BY 1");
    EXPECT_EQ(flag, QStringList({"1", "3"}));
    QStringList scad;
    AccodaRighe(scad, "SELECT [Numero Progressivo], coalesce([NumeroRegistrazione], '-') FROM [Scadenziario] ORDER BY 1");
    EXPECT_EQ(scad, QStringList({"11|00001", "12|-", "13|00003"}));
}

// Two workstations posting the same invoices: the second waits on the first's
// claim of each document, then finds it posted and leaves it, with the notice. Read an
// invoice at a time, the second reads the next one after the first's commit and finds
// nothing more to post.
TEST_P(Fatture, DuePostazioniNonContabilizzanoDueVolte) {
    for (int n : {1, 2}) {
        Fattura(n, "", {{"Totale Documento", Variant(Currency(122))}, {"TabellaIVA", Variant(Slot(22, 100, 22))}});
        Linea(n, "", "0301001", "100");
    }
    cn->SetBusyTimeout(30000);
    for (const int perLettura : {256, 1}) {
        SCOPED_TRACE(perLettura);
        Azzera();
        cn->Execute("UPDATE [Fatture] SET [Elaborata] = 0");
        ef.FatturePerLettura = perLettura;
        cn->BeginTrans();
        elabora();
        const int righe = Conta("SELECT count(*) FROM [Prima Nota]");
        ASSERT_EQ(righe, 6);
        SecondaPostazione b(*this, "ElaboraFatture", {QString::number(perLettura)}, &ui);
        EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
        cn->CommitTrans();
        EXPECT_EQ(b.Esito(), "fatto");
        EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), righe);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Fatture] WHERE [Elaborata] <> 0"), 2);
        EXPECT_TRUE(b.Messaggi().contains(QStringLiteral("La fattura n. 1 risulta già contabilizzata (da un'altra "
                                                         "postazione): non è stata contabilizzata di nuovo.")))
            << b.Messaggi().join('|').toStdString();
        EXPECT_EQ(b.Messaggi().last(), QStringLiteral("Nessuna fattura da elaborare."));
    }
}

// On the server kind an invoice is posted in a handful of round trips: the reads of
// the tables a posting never writes go with the customer's account, the claim and the
// counters' lock with the number, the lines, balances, due dates and warnings' checks
// with the revenues' read and the COMMIT. The warnings of accounts not in the chart
// still come, on both kinds.
TEST_P(Fatture, PocheAndateAlServerPerFattura) {
    const QString slot = Slot(22, 100, 22);
    for (int n : {1, 2, 3, 4}) {
        Fattura(n, "", {{"Totale Documento", Variant(Currency(122))}, {"TabellaIVA", Variant(slot)},
                        {"Codice Cliente", Variant(n == 4 ? "000125" : "000123")}});
        Linea(n, "", n == 3 ? "0301777" : "0301001", "100");
        Scadenza(10 + n, n, "", "RB", "122", "", n == 4 ? "000125" : "000123");
    }
    rif.avar_DaData = rif.avar_AData = Variant(QDate(2024, 3, 15));
    // The first one reads the tables' layouts too.
    cn->Execute("UPDATE [Fatture] SET [Stampata] = ' ' WHERE [Numero] > 1");
    elabora();
    cn->Execute("UPDATE [Fatture] SET [Stampata] = '1'");
    ui.messages.clear();
    const quint64 giri = cn->GiriServer();
    elabora();
    if (isPostgres()) {
        // Three invoices, the selection and the run's end included.
        EXPECT_LE(cn->GiriServer() - giri, 3u * 6u);
    }
    EXPECT_EQ(Conta("SELECT count(*) FROM [Fatture] WHERE [Elaborata] <> 0"), 4);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario] WHERE [NumeroRegistrazione] IS NOT NULL"), 4);
    const QStringList m = messaggi();
    EXPECT_TRUE(m.contains(QStringLiteral("Attenzione per la registrazione n. 3 è stato impostato il sottoconto 0301777 "
                                          "non esistente nel piano dei conti.")))
        << Unite(m).toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Attenzione per il cliente con codice 000125 (utilizzato nella fattura numero "
                                          "4) è stato impostato il sottoconto 0105777 non esistente nel piano dei conti.")))
        << Unite(m).toStdString();
    EXPECT_EQ(m.last(), QStringLiteral("Create 3 registrazioni di prima nota."));
}

// On the server kind an invoice costs one round trip once the run has posted one (its
// number foreseen, the company table's VAT codes known): the claim with its check, the
// counters' lock, the checks of the kept reads (causal, company table, VAT codes), of the
// revenues read with its piece of the run and of the customer's account the selection
// read, the lines, balances and due dates with the foreseen number's check and the COMMIT,
// in one flight; the next piece of the run (its invoices, their revenues, their due dates
// once a document settles an amount) goes in the flight of a document of the piece
// before. A run's fixed round trips are two, however its invoices are pieced: the first
// piece's read, and the first document's reads (the kept ones, its revenues, the number
// under the counters' lock) before its flight. Held as the difference between a run of
// three invoices and one of one, and by the one's count.
TEST_P(Fatture, UnGiroPerFattura) {
    // Without settlement entries, and with an advance settled at once: its entry, its due
    // date looked up among those read with the piece, and its payment go in the same flight.
    for (const int perLettura : {1, 2, 256})
        for (const bool acconto : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 a lettura, %2").arg(perLettura).arg(acconto ? "con acconto" : "senza rilevazioni")
                             .toStdString());
            ef.FatturePerLettura = perLettura;
            for (const char* t : {"Fatture", "Movimenti Magazzino", "Scadenziario", "Scadenziario Pagamenti", "Prima Nota"})
                cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
            // Header values of every kind the server compares with what the run read (a
            // single-precision discount with no short decimal form, a rate, a date,
            // expenses): an exact comparison refuses none of them.
            const auto prepara = [&](int da, int a) {
                for (int n = da; n <= a; ++n) {
                    Fattura(n, "", {{"Totale Documento", Variant(Currency(132))}, {"TabellaIVA", Variant(Slot(22, 100, 22))},
                                    {"Acconto", Variant(Currency(acconto ? 10 : 0))},
                                    {"Sconto (cliente)%", Variant(12.3)}, {"Sconto Pagamento %", Variant(1.7)},
                                    {"Codice valuta", Variant("USD")}, {"Cambio", Variant(1.1)},
                                    {"DataCompetenzaIVA", Variant(QDate(2024, 4, 2))},
                                    {"Spese di trasporto", Variant(Currency::fromDecimalText("10.35"))},
                                    {"Totale Righe", Variant(Currency(100))}});
                    Linea(n, "", "0301001", "100");
                    Scadenza(10 + n, n, "", "RB", acconto ? "112" : "122", "");
                    if (acconto) Scadenza(20 + n, n, "", "CO", "10", "Rilevaz. acconto");
                }
            };
            const auto giri = [&] {
                const quint64 prima = cn->GiriServer();
                elabora();
                return cn->GiriServer() - prima;
            };
            const int perFattura = acconto ? 2 : 1;
            prepara(1, 1);
            elabora();   // reads the tables' layouts too
            prepara(2, 2);
            const quint64 una = giri();
            prepara(3, 5);
            const quint64 tre = giri();
            EXPECT_EQ(Conta("SELECT count(*) FROM [Fatture] WHERE [Elaborata] <> 0"), 5);
            EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 5 * perFattura);
            EXPECT_EQ(T(Leggi("SELECT max([NumeroRegistrazione]) FROM [Prima Nota]")),
                      QStringLiteral("%1").arg(5 * perFattura, 5, 10, QLatin1Char('0')));
            EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario] WHERE [NumeroRegistrazione] IS NOT NULL"), 5 * perFattura);
            QStringList pagamenti;
            AccodaRighe(pagamenti, "SELECT p.[Numero Progressivo], p.[Riga], p.[Importo Pagato], p.[NumeroRegistrazione], "
                                   "k.[NumeroDocumento] FROM [Scadenziario Pagamenti] p JOIN [Prima Nota] k ON "
                                   "k.[KeyScadenze] = p.[Numero Progressivo] AND k.[NumeroRegistrazione] = "
                                   "p.[NumeroRegistrazione] ORDER BY 1");
            EXPECT_EQ(pagamenti, acconto ? QStringList({"21|1|10|00002|1", "22|1|10|00004|2", "23|1|10|00006|3",
                                                        "24|1|10|00008|4", "25|1|10|00010|5"})
                                         : QStringList());
            if (isPostgres()) {
                EXPECT_EQ(tre - una, 2u);
                EXPECT_EQ(una, 1u + 2u) << "the run's fixed round trips";
            }
        }
}

// The run reads its invoices a piece at a time; whatever the piece's size the documents
// are posted as one read would give them: by number, series (none first) and date, the
// invoices of one number together (the series a claim takes as one, two dates of one
// number), those left out by the selection never, one without a number where the engine
// orders it (first on the file kind, last on the server kind).
TEST_P(Fatture, InPezziComeInUnaSolaLettura) {
    const auto prepara = [&] {
        for (const char* t : {"Fatture", "Movimenti Magazzino", "Scadenziario", "Prima Nota"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        const auto fattura = [&](const Variant& numero, const Variant& serie, std::map<QString, Variant> altre = {}) {
            altre["Totale Documento"] = Variant(Currency(122));
            altre["TabellaIVA"] = Variant(Slot(22, 100, 22));
            altre["Serie"] = serie;
            Fattura(0, "", altre);
            cn->Execute("UPDATE [Fatture] SET [Numero] = ? WHERE [Numero] = 0", {numero});
        };
        fattura(Variant(7), Variant(""));
        fattura(Variant(3), Variant(""));
        fattura(Variant(1), Variant("B"));
        fattura(Variant(1), Variant("A"));
        fattura(Variant(1), Variant(""));         // taken with the one without series
        fattura(Variant(1), Variant::null());
        fattura(Variant(2), Variant(""), {{"Data", Variant(QDate(2024, 3, 20))}});
        fattura(Variant(2), Variant(""), {{"Data", Variant(QDate(2024, 3, 10))}});
        fattura(Variant(4), Variant(""), {{"Stampata", Variant(" ")}});
        fattura(Variant(5), Variant(""), {{"Tipo fattura", Variant(qint16(8))}});
        fattura(Variant(6), Variant(""), {{"Elaborata", Variant(qint16(1))}});
        fattura(Variant(8), Variant(""), {{"Data", Variant(QDate(2024, 4, 2))}});
        fattura(Variant::null(), Variant("Z"));
        for (const int n : {1, 2, 3, 7}) Linea(n, "", "0301001", "100");
        Linea(1, "A", "0301002", "100");
        Linea(1, "B", "0301009", "100");
    };
    const QString senzaNumero = QStringLiteral("La fattura n. 0/Z risulta già contabilizzata (da un'altra postazione): "
                                               "non è stata contabilizzata di nuovo.");
    QStringList attese{"00001|1||15/03/2024|0301001", "00002|1|A|15/03/2024|0301002", "00003|1|B|15/03/2024|0301009",
                       "00004|2||10/03/2024|0301001", "00005|2||20/03/2024|0301001", "00006|3||15/03/2024|0301001",
                       "00007|7||15/03/2024|0301001"};
    QStringList messaggiAttesi{QStringLiteral("La fattura n. 1 risulta già contabilizzata (da un'altra postazione): non "
                                              "è stata contabilizzata di nuovo."),
                               QStringLiteral("Create 7 registrazioni di prima nota.")};
    messaggiAttesi.insert(isPostgres() ? 1 : 0, senzaNumero);
    for (const int perLettura : {1, 2, 3, 256}) {
        SCOPED_TRACE(perLettura);
        prepara();
        ui.messages.clear();
        ef.FatturePerLettura = perLettura;
        elabora();
        QStringList r;
        AccodaRighe(r, "SELECT p.[NumeroRegistrazione], p.[NumeroDocumento], p.[SerieDocumento], p.[DataDocumento], "
                       "r.[ContoPrimaNota] FROM [Prima Nota] p JOIN [Prima Nota] r ON r.[NumeroRegistrazione] = "
                       "p.[NumeroRegistrazione] AND r.[NumRigaAVideo] = '002' AND r.[TipoRigaIvaNormale] = '' WHERE "
                       "p.[NumRigaAVideo] = '001' AND p.[TipoRigaIvaNormale] = '' ORDER BY 1");
        for (QString& riga : r) riga.replace("<null>", "");
        EXPECT_EQ(r, attese);
        EXPECT_EQ(messaggi(), messaggiAttesi) << Unite(messaggi()).toStdString();
        // With the one posted before.
        EXPECT_EQ(Conta("SELECT count(*) FROM [Fatture] WHERE [Elaborata] <> 0"), 9);
    }
}

// The services of a posting over a connection of their own, as a second workstation's.
struct PostazioneFatture {
    clsElaboraFatture ef;
    clsPrimaNota pn;
    clsCausaliContabili causali;
    clsClientiFornitori clienti;
    clsScadenze scadenze;
    clsTabRiferimenti riferimenti;
    clsCodiciIva codici;
    explicit PostazioneFatture(const db::ConnectionPtr& cn) {
        ef.cn = pn.cn = causali.cn = clienti.cn = scadenze.cn = riferimenti.cn = codici.cn = cn;
    }
    void Elabora(modRavoServer::BarraStato* barra, const ArgomentiElaborazioneFatture& rif) {
        ef.ElaboraFatture(barra, pn, causali, clienti, nullptr, scadenze, riferimenti, codici, rif, Variant("PC1"), 9);
    }
};

// What a document takes without a read on the server kind changed by another
// workstation after the run read it: the customer's account, a line's revenue account,
// the rate of a VAT code its lines include (read with the revenues and kept across the
// documents), a due date of its advance stored before the one the run read. The document
// the change meets is refused by the server, made again on what is stored now and posted
// once; the one before keeps what it was posted with. So whether the run read the
// document with the first piece or in the flight of the document before (a piece of one).
// Then each column of the invoice's header the posting takes, changed the same way: the
// registrations carry the new value, as a run that found it stored from its start.
TEST_P(Fatture, VariatiDaUnAltraPostazioneDuranteLaCorsa) {
    if (isPostgres()) VariatiRigheClienteEScadenze();
    TestataVariata();
}

void Fatture::VariatiRigheClienteEScadenze() {
    const db::ConnectionPtr via = db::Connection::OpenServer(serverParams());
    for (const int perLettura : {1, 256}) {
        SCOPED_TRACE(perLettura);
        for (const char* t : {"Fatture", "Movimenti Magazzino", "Scadenziario", "Scadenziario Pagamenti", "Prima Nota"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        cn->Execute("UPDATE [Anagrafica Clienti] SET [SottocontoApparten] = '0105003' WHERE [Codice Cliente] = '000123'");
        cn->Execute("UPDATE [Codici Iva] SET [Aliquota] = 22 WHERE [Codice IVA] = '22'");
        for (int n : {1, 2, 3}) {
            Fattura(n, "", {{"Totale Documento", Variant(Currency(122))}, {"TabellaIVA", Variant(Slot(22, 100, 22))},
                            {"Acconto", Variant(Currency(10))}});
            Linea(n, "", "0301001", "122", true);
            Scadenza(10 + n, n, "", "RB", "112", "");
            Scadenza(20 + n, n, "", "CO", "10", "Rilevaz. acconto");
        }
        PostazioneFatture b(via);
        b.ef.FatturePerLettura = perLettura;
        bool variati = false;
        barra.azione = [&](const QString& t) {
            if (variati || !t.startsWith(QStringLiteral("Elaborazione fattura n. 2 "))) return;
            variati = true;
            cn->Execute("UPDATE [Anagrafica Clienti] SET [SottocontoApparten] = '0301009' WHERE [Codice Cliente] = '000123'");
            cn->Execute("UPDATE [Movimenti Magazzino] SET [Contropartita] = '0301002' WHERE [Numero] = 3");
            cn->Execute("UPDATE [Codici Iva] SET [Aliquota] = 10 WHERE [Codice IVA] = '22'");
            // A due date of the third invoice's advance, found before the one the run read.
            Scadenza(5, 3, "", "CO", "10", "Rilevaz. acconto");
        };
        ui.messages.clear();
        b.Elabora(&barra, rif);
        barra.azione = nullptr;
        EXPECT_TRUE(variati);
        QStringList r;
        AccodaRighe(r, "SELECT [NumeroDocumento], [DareAvere], [ContoPrimaNota], [ImportoMovimento] FROM [Prima Nota] "
                       "WHERE [TipoRigaIvaNormale] = '' AND [CodiceCausale] = 'FV' ORDER BY [NumeroRegistrazione], "
                       "[NumRigaAVideo]");
        EXPECT_EQ(r, QStringList({"1|D|0105003|122", "1|A|0301001|100", "2|D|0301009|122", "2|A|0301001|110.91",
                                  "3|D|0301009|122", "3|A|0301002|110.91"}));
        // Each advance on its due date: the third on the one stored meanwhile.
        QStringList anticipi;
        AccodaRighe(anticipi, "SELECT k.[NumeroDocumento], k.[ContoPrimaNota], k.[KeyScadenze], p.[Numero Progressivo] "
                              "FROM [Prima Nota] k LEFT JOIN [Scadenziario Pagamenti] p ON p.[NumeroRegistrazione] = "
                              "k.[NumeroRegistrazione] WHERE k.[CodiceCausale] = 'IN' AND k.[DareAvere] = 'A' ORDER BY 1");
        EXPECT_EQ(anticipi, QStringList({"1|0105003|21|21", "2|0301009|22|22", "3|0301009|5|5"}));
        EXPECT_EQ(messaggi(), QStringList({"Create 6 registrazioni di prima nota."}));
        EXPECT_EQ(Conta("SELECT count(*) FROM [Fatture] WHERE [Elaborata] <> 0"), 3);
        EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 6);
    }
}

// The header of the second of two invoices changed, one column a case, after the run
// read it and before its document's transaction. On the server kind by another connection
// as the document starts (its flight not sent yet), whether the run read it with the
// first piece or in the first document's flight; on the file kind, whose posting holds the
// write lock from its document's start, through the posting's own connection inside the
// first document's transaction, committed with it, after the run read both. Each run is
// held to a run that found the new value stored from its start: the same registrations,
// payments, flags and messages.
void Fatture::TestataVariata() {
    struct Caso {
        const char* colonna;
        Variant valore;
        // The second invoice's value as the run reads it, when not the fixture's: one the
        // posting refuses, made one it posts.
        Variant prima = Variant::null();
    };
    const Caso casi[] = {
        {"Tipo cli/for", Variant("F")},
        {"Codice Cliente", Variant("000125")},
        {"Codice valuta", Variant("USD")},
        {"Cambio", Variant(2.0)},
        {"Tipo documento", Variant("NOTA CREDITO")},
        {"Ragione Sociale", Variant("Bianchi")},
        {"Totale Documento", Variant(Currency(123))},
        {"DataCompetenzaIVA", Variant(QDate(2024, 4, 2))},
        {"Sconto (cliente)%", Variant(5.5)},
        {"Sconto2 (cliente)%", Variant(3.0)},
        {"Sconto Pagamento %", Variant(2.0)},
        {"Causale Contabile", Variant("ED")},
        {"Bolli", Variant(Currency(2))},
        {"Spese di incasso", Variant(Currency(3))},
        {"Spese di trasporto", Variant(Currency(20))},
        {"Spese accessorie", Variant(Currency(4))},
        {"Spese varie", Variant(Currency(6))},
        {"PA Totale Split Payment", Variant(Currency(22))},
        {"TabellaIVA", Variant(Slot(10, 100, 10))},
        {"Totale Righe", Variant(Currency(50))},
        {"Acconto", Variant(Currency(20))},
        {"Ritenuta1", Variant(Currency(4))},
        {"Ritenuta2", Variant(Currency(3))},
        {"Abbuono", Variant(Currency::fromDecimalText("0.5"))},
        {"Stampata", Variant(" ")},
        {"Tipo fattura", Variant(qint16(8))},
        // Refused on what the run read (a causal not coded, a credit note's causal on an
        // invoice), posted on what is stored.
        {"Causale Contabile", Variant("FV"), Variant("XX")},
        {"Tipo documento", Variant("NOTA CREDITO"), Variant("")},
    };
    const db::ConnectionPtr via = isPostgres() ? db::Connection::OpenServer(serverParams()) : cn;
    PostazioneFatture b(via);
    const auto prepara = [&] {
        Azzera();
        for (const char* t : {"Fatture", "Movimenti Magazzino", "Scadenziario", "Scadenziario Pagamenti"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        Fattura(1, "", {{"Totale Documento", Variant(Currency(122))}, {"TabellaIVA", Variant(Slot(22, 100, 22))}});
        Linea(1, "", "0301001", "100");
        // A discount whose single-precision value has no short decimal form, expenses
        // spread by the lines' total, an advance on its due date.
        Fattura(2, "", {{"Totale Documento", Variant(Currency(134))}, {"TabellaIVA", Variant(Slot(22, 100, 22))},
                        {"Sconto (cliente)%", Variant(12.3)}, {"Spese di trasporto", Variant(Currency(10))},
                        {"Totale Righe", Variant(Currency(100))}, {"Acconto", Variant(Currency(10))}});
        Linea(2, "", "0301001", "60");
        Linea(2, "", "0301002", "40");
        Scadenza(12, 2, "", "RB", "124", "");
        Scadenza(22, 2, "", "CO", "10", "Rilevaz. acconto");
    };
    const auto varia = [&](const db::ConnectionPtr& su, const Caso& c) {
        su->Execute(QStringLiteral("UPDATE [Fatture] SET [%1] = ? WHERE [Numero] = 2").arg(QLatin1String(c.colonna)),
                    {c.valore});
    };
    const auto esito = [&] {
        QStringList out;
        AccodaRighe(out, "SELECT [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                         "[ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], [TipoRegistroIva], "
                         "[NumRegistroIva], [NumeroDocumento], [CodiceCausale], [DescrizioneSupplem], "
                         "[ImportoMovimento], [Imponibile], [CodiceIva], [IndicatoreCliFor], [CodiceCliFor], "
                         "[TotaleDocumento], [Valuta], [ImportoInValuta], [Cambio], [KeyScadenze], "
                         "[DataCompetenzaIVA], [ImponibileValuta], [TotaleDocumentoVal] FROM [Prima Nota] "
                         "ORDER BY 1, 2, 3, 4");
        AccodaRighe(out, "SELECT [Numero Progressivo], [Riga], [Importo Pagato], [NumeroRegistrazione], [Tipo], "
                         "[Codice valuta], [Cambio], [Importo Documento] FROM [Scadenziario Pagamenti] ORDER BY 1, 2");
        AccodaRighe(out, "SELECT [Numero Progressivo], [NumeroRegistrazione] FROM [Scadenziario] ORDER BY 1");
        AccodaRighe(out, "SELECT [Numero], [Elaborata] FROM [Fatture] ORDER BY 1");
        out << messaggi();
        return Unite(out);
    };
    const auto elaboraCon = [&](int perLettura, const std::function<void(const QString&)>& azione) {
        ui.messages.clear();
        b.ef.FatturePerLettura = perLettura;
        BarraTesti barra2;
        barra2.azione = azione;
        b.Elabora(&barra2, rif);
        EXPECT_EQ(via->TransactionLevel(), 0);
        return esito();
    };
    prepara();
    const QString invariato = elaboraCon(256, nullptr);
    ASSERT_TRUE(invariato.endsWith(QStringLiteral("\nCreate 3 registrazioni di prima nota."))) << invariato.toStdString();
    // On the file kind a piece of one is read after the first document's commit: the
    // change made in it is no change to what the run read.
    const std::vector<int> pezzi = isPostgres() ? std::vector<int>{1, 256} : std::vector<int>{256};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.colonna);
        const bool rifiutata = !c.prima.isNull();
        const auto preparaCaso = [&] {
            prepara();
            if (rifiutata) varia(cn, {c.colonna, c.prima});
            // A credit note's causal on the invoice: refused until it is a credit note.
            if (rifiutata && QLatin1String(c.colonna) == QLatin1String("Tipo documento"))
                varia(cn, {"Causale Contabile", Variant("NC")});
        };
        preparaCaso();
        const QString rifiuto = rifiutata ? elaboraCon(256, nullptr) : invariato;
        if (rifiutata) {
            EXPECT_TRUE(rifiuto.contains(QStringLiteral("\nImpossibile elaborare la"))) << rifiuto.toStdString();
        }
        preparaCaso();
        varia(cn, c);
        const QString atteso = elaboraCon(256, nullptr);
        EXPECT_NE(atteso, rifiuto) << "the column changes nothing the posting writes";
        // A refused document shows no progress of its own: changed as the first one's shows,
        // read with the run's first piece.
        for (const int perLettura : rifiutata ? std::vector<int>{256} : pezzi) {
            SCOPED_TRACE(perLettura);
            preparaCaso();
            bool variata = false;
            const QString durante = isPostgres() && !rifiutata ? QStringLiteral("Elaborazione fattura n. 2 ")
                                                               : QStringLiteral("Elaborazione fattura n. 1 ");
            const QString visto = elaboraCon(perLettura, [&](const QString& t) {
                if (variata || !t.startsWith(durante)) return;
                variata = true;
                varia(isPostgres() ? cn : via, c);
            });
            EXPECT_TRUE(variata);
            EXPECT_EQ(visto.toStdString(), atteso.toStdString());
        }
    }
}

// A document's one flight under each fault of its COMMIT (the table of the data layer's
// tests), met at the run's second document (with an advance settled at once): an answer
// held is the document posted; a COMMIT held or a backend ended before it arrived is that
// document told with its cause and nothing of it stored (no entry, no payment), the run
// going on with the next. Run again, every invoice is posted once, its due dates given
// their registration once, the advance paid once.
TEST_P(Fatture, UnGiroPerFatturaSottoOgniGuastoDelCommit) {
    if (!isPostgres()) GTEST_SKIP() << "server kind: the file kind's COMMIT ends in the program";
    db::Connection::SetServerNoticeMs(200);
    struct Ripristina {
        ~Ripristina() { db::Connection::SetServerNoticeMs(db::Connection::DefaultServerNoticeMs); }
    } ripristina;
    // The second with an advance: its settlement entry and payment in the same flight.
    for (int n : {1, 2, 3}) {
        Fattura(n, "",
                {{"Totale Documento", Variant(Currency(122))},
                 {"TabellaIVA", Variant(Slot(22, 100, 22))},
                 {"Acconto", Variant(Currency(n == 2 ? 10 : 0))}});
        Linea(n, "", "0301001", "100");
        Scadenza(10 + n, n, "", "RB", n == 2 ? "112" : "122", "");
    }
    Scadenza(22, 2, "", "CO", "10", "Rilevaz. acconto");
    // Read a document at a time, the third invoice's piece goes in the second's flight and
    // is lost with it: the run reads it again.
    for (const int perLettura : {1, 256})
        for (const CasoGuastoCommit& c : CasiGuastoCommit()) {
            SCOPED_TRACE(c.nome);
            SCOPED_TRACE(perLettura);
            cn->Execute("DELETE FROM [Prima Nota]");
            cn->Execute("DELETE FROM [Saldi Piano Dei Conti]");
            cn->Execute("DELETE FROM [Scadenziario Pagamenti]");
            cn->Execute("UPDATE [Fatture] SET [Elaborata] = 0");
            cn->Execute("UPDATE [Scadenziario] SET [NumeroRegistrazione] = NULL, [DataRegistrazione] = NULL");
            PostazioneInStaffetta postazione(serverParams());
            ASSERT_NE(postazione.cn, nullptr) << "the relay did not open";
            Staffetta& staffetta = postazione.staffetta;
            const db::ConnectionPtr via = postazione.cn;
            PostazioneFatture b(via);
            b.ef.FatturePerLettura = perLettura;
            BarraTesti barra2;
            bool armata = false;
            barra2.azione = [&](const QString& t) {
                if (armata || !t.startsWith(QStringLiteral("Elaborazione fattura n. 2 "))) return;
                armata = true;
                postazione.Arma(c, *cn, ui);
            };
            ui.messages.clear();
            b.Elabora(&barra2, rif);
            ui.annullaAttesa = false;
            ui.duranteAttesa = nullptr;
            EXPECT_TRUE(staffetta.Visto());
            EXPECT_EQ(via->TransactionLevel(), 0);
            staffetta.Rilascia();
            postazione.Finito(*cn);
            const QStringList m = messaggi();
            if (c.atteso == db::EsitoSalvataggio::Salvato) {
                EXPECT_EQ(m, QStringList({"Create 4 registrazioni di prima nota."}));
            } else {
                ASSERT_EQ(m.size(), 2) << Unite(m).toStdString();
                EXPECT_TRUE(m[0].startsWith(QStringLiteral("Impossibile elaborare la fattura n. 2: ")))
                    << m[0].toStdString();
                EXPECT_EQ(m[1], QStringLiteral("Create 2 registrazioni di prima nota."));
                EXPECT_EQ(Conta("SELECT count(*) FROM [Fatture] WHERE [Elaborata] <> 0 AND [Numero] = 2"), 0);
                EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota] WHERE [NumeroDocumento] = 2"), 0);
                EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti]"), 0);
                // Run again: what the first run left is posted now.
                ui.messages.clear();
                b.Elabora(nullptr, rif);
                EXPECT_EQ(messaggi(), QStringList({"Create 2 registrazioni di prima nota."}));
            }
            EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 4);
            EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), 11);
            EXPECT_EQ(Conta("SELECT count(*) FROM [Fatture] WHERE [Elaborata] <> 0"), 3);
            for (int n : {1, 2, 3})
                EXPECT_EQ(
                    Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota] WHERE [NumeroDocumento] = ?",
                          {Variant(n)}),
                    n == 2 ? 2 : 1)
                    << n;
            EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario] WHERE [NumeroRegistrazione] IS NOT NULL"), 4);
            // The advance paid once, by its settlement entry.
            QStringList pagamento;
            AccodaRighe(pagamento,
                        "SELECT p.[Numero Progressivo], p.[Importo Pagato] FROM [Scadenziario Pagamenti] p JOIN "
                        "[Prima Nota] k ON k.[NumeroRegistrazione] = p.[NumeroRegistrazione] AND k.[KeyScadenze] = "
                        "p.[Numero Progressivo]");
            EXPECT_EQ(pagamento, QStringList({"22|10"}));
        }
}

// Invoices posted into a year the year change closed: told once after the run's report;
// one posted into the open year tells nothing.
TEST_P(Fatture, EsercizioChiuso) {
    struct Caso {
        int numero;
        QDate apertura, competenza;
    };
    const Caso casi[] = {
        {1, QDate(2024, 3, 1), {}},
        {2, QDate(2024, 4, 1), QDate(2024, 3, 31)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.numero);
        AperturaEsercizio(cn, c.apertura);
        Fattura(c.numero, "A",
                {{"Totale Documento", Variant(Currency(122))}, {"TabellaIVA", Variant(Slot(22, 100, 22))}});
        Linea(c.numero, "A", "0301001", "122", true);
        ui.messages.clear();
        elabora();
        VerificaAvvisoDopo(ui, "Create 1 registrazioni di prima nota.", c.competenza, c.apertura);
    }
}

RAVO_BOTH_KINDS(Fatture);

} // namespace
