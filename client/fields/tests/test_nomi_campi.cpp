// A field named by the caption a user reads beside it: the label on its row to
// its left, the one right on top of it (not a separator of its row), the heading
// of its column, the title of its frame; and the mandatory-field message.
#include "fields/modFormattazioneCampi.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

using namespace ravo::client;
namespace mfc = ravo::client::modFormattazioneCampi;

namespace test_nomi_campi {

QLabel* etichetta(QWidget* padre, const QString& testo, int x, int y, int l = 80) {
    auto* e = new QLabel(testo, padre);
    e->setGeometry(x, y, l, 16);
    return e;
}
QLineEdit* campo(QWidget* padre, int x, int y, int l = 80) {
    auto* c = new QLineEdit(padre);
    c->setGeometry(x, y, l, 21);
    return c;
}

TEST(NomiCampi, LaDidascaliaCheIlCampoHaAccanto) {
    QWidget f;
    // Label left of its field, and a second pair further along the row.
    etichetta(&f, QStringLiteral("&Ragione sociale:"), 10, 12, 100);
    QLineEdit* ragione = campo(&f, 115, 10);
    etichetta(&f, QStringLiteral("Provincia"), 200, 12, 60);
    QLineEdit* provincia = campo(&f, 265, 10, 30);
    // Captions above their fields, with a separator between number and series.
    etichetta(&f, QStringLiteral("N. doc."), 10, 50);
    QLineEdit* numero = campo(&f, 10, 66);
    etichetta(&f, QStringLiteral("/"), 95, 68, 8);
    QLineEdit* serie = campo(&f, 105, 66, 40);
    etichetta(&f, QStringLiteral("Protoc."), 200, 50);
    QLineEdit* protocollo = campo(&f, 200, 66);
    // A column heading over three rows of fields.
    etichetta(&f, QStringLiteral("Valore"), 10, 100);
    campo(&f, 10, 118);
    campo(&f, 10, 142);
    QLineEdit* terzo = campo(&f, 10, 166);
    // A field alone in its frame.
    auto* cornice = new QGroupBox(QStringLiteral("Sottoconto risultato"), &f);
    cornice->setGeometry(10, 200, 300, 60);
    QLineEdit* solo = campo(cornice, 10, 25);
    QLineEdit* senzaNome = campo(&f, 400, 300);

    const struct {
        QLineEdit* campo;
        const char* nome;
    } casi[] = {{ragione, "Ragione sociale"},
                {provincia, "Provincia"},
                {numero, "N. doc."},
                {serie, "/"},
                {protocollo, "Protoc."},
                {terzo, "Valore"},
                {solo, "Sottoconto risultato"},
                {senzaNome, ""}};
    for (const auto& c : casi) EXPECT_EQ(mfc::NomeCampo(c.campo), QString::fromUtf8(c.nome)) << c.nome;

    EXPECT_EQ(mfc::CampoObbligatorio(protocollo), QStringLiteral("Campo obbligatorio.\nProtoc."));
    EXPECT_EQ(mfc::CampoObbligatorio(senzaNome), QStringLiteral("Campo obbligatorio."));
    EXPECT_EQ(mfc::MessaggioCampo(QStringLiteral("Campo obbligatorio."), numero),
              QStringLiteral("Campo obbligatorio.\nN. doc."));
    EXPECT_EQ(mfc::MessaggioCampo(QStringLiteral("Data errata."), numero), QStringLiteral("Data errata."));
}

} // namespace test_nomi_campi
