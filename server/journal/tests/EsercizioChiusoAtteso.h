// What a posting into a year the year change closed must show: the year's start
// written as the year change writes it, and the notices of a closed year among the
// messages a test recorded, each with the transaction level it was shown at.
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"
#include "setup/clsProgAzienda.h"
#include "ui/ScriptedUserInterface.h"
#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace ravo::test {

// The company's open year from `apertura`, as the year change leaves it.
inline void AperturaEsercizio(const db::ConnectionPtr& cn, const QDate& apertura) {
    clsProgAzienda prog;
    prog.cn = cn;
    prog.AggiornaDataAperturaBilancio(QDateTime(apertura, QTime(0, 0)), Variant("PC1"), 1);
}

// The notice the journal gives for a registration of `competenza` while the open year
// starts on `apertura`.
inline QString TestoEsercizioChiuso(const QDate& competenza, const QDate& apertura) {
    return QStringLiteral("La registrazione ha competenza %1, in un esercizio già chiuso con il cambio esercizio (il "
                          "nuovo esercizio è aperto dal %2): le scritture di chiusura e di apertura dell'esercizio "
                          "vanno rifatte. Per rifarle: da Contabilità, \"Prima nota\", cancellare le registrazioni di "
                          "chiusura e di apertura di bilancio; poi da Contabilità, \"Cambio esercizio contabile\", "
                          "ripetere il cambio esercizio con la chiusura al %3 e l'apertura al %2.")
        .arg(competenza.toString(QStringLiteral("dd/MM/yyyy")), apertura.toString(QStringLiteral("dd/MM/yyyy")),
             apertura.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
}

// The recorded messages that tell a closed year.
inline std::vector<ScriptedUserInterface::Message> AvvisiEsercizioChiuso(const ScriptedUserInterface& ui) {
    std::vector<ScriptedUserInterface::Message> out;
    for (const auto& m : ui.messages)
        if (m.prompt.contains(QStringLiteral("esercizio già chiuso"))) out.push_back(m);
    return out;
}

} // namespace ravo::test

namespace ravo::test {

// After a posting run: the notice of `competenza` (none when invalid) shown once, as the
// last message, with no transaction open, right after the posting's own last message
// (`ultimo`, the start of its text).
inline void VerificaAvvisoDopo(const ScriptedUserInterface& ui, const QString& ultimo, const QDate& competenza,
                               const QDate& apertura) {
    const auto avvisi = AvvisiEsercizioChiuso(ui);
    if (!competenza.isValid()) {
        EXPECT_TRUE(avvisi.empty()) << avvisi.front().prompt.toStdString();
        EXPECT_TRUE(ui.lastMessage().prompt.startsWith(ultimo)) << ui.lastMessage().prompt.toStdString();
        return;
    }
    ASSERT_EQ(avvisi.size(), 1u);
    ASSERT_GE(ui.messages.size(), 2u);
    EXPECT_EQ(ui.lastMessage().prompt, TestoEsercizioChiuso(competenza, apertura));
    EXPECT_EQ(ui.lastMessage().transactionLevel, 0);
    EXPECT_TRUE(ui.message(ui.messages.size() - 2).prompt.startsWith(ultimo))
        << ui.message(ui.messages.size() - 2).prompt.toStdString();
}

} // namespace ravo::test
