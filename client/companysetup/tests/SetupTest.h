// What the tests of the set-up windows share beyond the record windows' fixture:
// the run-time parameters as a test sets them, put back afterwards (a save of
// the accounting parameters reloads them), and the rows of the settings tables.
#pragma once
#include "core/modFWRavo.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QStringList>

namespace ravo::test {

// Copies the global parameters into members on entry, fixes the amount and exchange-rate decimals,
// and writes the copy back on exit, so that one test's save cannot change the next test's
// rounding. Around that it works straight on the settings tables by SQL: a test fills the single
// row, drives the window, then reads columns back. The base fixture must be set up first and torn
// down last, since the helpers use its connection.
template <class W> class SetupTest : public FinestraTest<W> {
public:
    void SetUp() override {
        FinestraTest<W>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        m_client = {mrc::Valuta_di_conto, mrc::Simbolo_valuta_conto, mrc::Descrizione_valuta_conto,
                    mrc::Decimali_importi, mrc::CodiceValuta_LIRE,   mrc::CodiceValuta_EURO,
                    mrc::Cambio_fisso_LIRE_EURO, mrc::Decimali_Cambi, mrc::Decimali_quantita,
                    mrc::Decimali_prezzi_valuta_conto};
        // The server side keeps its own decimals in another variable, saved apart from the
        // client's.
        m_server = modFWRavo::Decimali_importi;
        mrc::Decimali_importi = 2;
        mrc::Decimali_Cambi = 5;
    }
    void TearDown() override {
        mrc::Valuta_di_conto = m_client.Valuta_di_conto;
        mrc::Simbolo_valuta_conto = m_client.Simbolo_valuta_conto;
        mrc::Descrizione_valuta_conto = m_client.Descrizione_valuta_conto;
        mrc::Decimali_importi = m_client.Decimali_importi;
        mrc::CodiceValuta_LIRE = m_client.CodiceValuta_LIRE;
        mrc::CodiceValuta_EURO = m_client.CodiceValuta_EURO;
        mrc::Cambio_fisso_LIRE_EURO = m_client.Cambio_fisso_LIRE_EURO;
        mrc::Decimali_Cambi = m_client.Decimali_Cambi;
        mrc::Decimali_quantita = m_client.Decimali_quantita;
        mrc::Decimali_prezzi_valuta_conto = m_client.Decimali_prezzi_valuta_conto;
        modFWRavo::Decimali_importi = m_server;
        FinestraTest<W>::TearDown();
    }
    // The table's only row, replaced by one holding these columns.
    void riga(const QString& tabella, const QStringList& colonne, const std::vector<Variant>& valori) {
        this->esegui(QStringLiteral("DELETE FROM [%1]").arg(tabella));
        QStringList nomi, segni;
        for (const QString& c : colonne) {
            nomi << QStringLiteral("[%1]").arg(c);
            segni << QStringLiteral("?");
        }
        // Names and values pair up by position through the "?" marks, so both lists need the same
        // order and length. The brackets allow names with spaces, such as [Codice Nazione].
        this->esegui(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(tabella, nomi.join(", "), segni.join(", ")),
                     valori);
    }
    Variant colonna(const QString& tabella, const QString& nome) {
        return this->cn->Scalar(QStringLiteral("SELECT [%1] FROM [%2]").arg(nome, tabella));
    }
    // Writes through a second connection, as another workstation would, so that the window's next
    // save finds the row changed since it was read.
    void stampaAltrove(const QString& tabella) {
        this->openAgain()->Execute(QStringLiteral("UPDATE [%1] SET [clientName] = 'ALTRO', [hWnd] = 777").arg(tabella));
    }

private:
    // The fields stand in the order of the braces in SetUp, which fills them by position. Swapping
    // two of the same type would still compile and restore the wrong values.
    struct Parametri {
        QString Valuta_di_conto, Simbolo_valuta_conto, Descrizione_valuta_conto;
        qint16 Decimali_importi;
        QString CodiceValuta_LIRE, CodiceValuta_EURO;
        double Cambio_fisso_LIRE_EURO;
        qint16 Decimali_Cambi, Decimali_quantita, Decimali_prezzi_valuta_conto;
    } m_client{};
    qint16 m_server = 0;
};

} // namespace ravo::test
