// The form and grid font settings of the program, for the window tests that look
// at windows under the fonts the start-up sets.
#pragma once
#include "common/modComuniRavo.h"
#include <QString>

namespace ravo::test {

// The form and grid font settings, kept as they were and put back when the case
// ends, so that no case sees what another (a start-up) left behind.
class FontMaschere {
public:
    FontMaschere()
        : m_nome(client::modComuniRavo::FontNameMaschere), m_dimensione(client::modComuniRavo::FontSizeMaschere), m_grassetto(client::modComuniRavo::FontBoldMaschere),
          m_corsivo(client::modComuniRavo::FontItalicMaschere), m_nomeGriglie(client::modComuniRavo::FontNameGriglie),
          m_dimensioneGriglie(client::modComuniRavo::FontSizeGriglie), m_grassettoGriglie(client::modComuniRavo::FontBoldGriglie),
          m_corsivoGriglie(client::modComuniRavo::FontItalicGriglie) {}
    ~FontMaschere() { imposta(m_nome, m_dimensione, m_grassetto, m_corsivo, m_nomeGriglie, m_dimensioneGriglie,
                              m_grassettoGriglie, m_corsivoGriglie); }
    // None set: the fields keep the program's font, as before the start-up.
    static void Nessuno() { imposta(QString(), 0, false, false, QString(), 0, false, false); }
    // What the start-up sets when the user changed nothing: the face installed,
    // 9 pt bold on the fields, 8 pt in the grids.
    static void DiAvvio() {
        const QString faccia = client::modComuniRavo::EsisteFont(QStringLiteral("Calibri")) ? QStringLiteral("Calibri") : QStringLiteral("Arial");
        imposta(faccia, 9, true, false, faccia, 8, false, false);
    }

private:
    static void imposta(const QString& nome, qint16 dimensione, bool grassetto, bool corsivo, const QString& nomeGriglie,
                        qint16 dimensioneGriglie, bool grassettoGriglie, bool corsivoGriglie) {
        client::modComuniRavo::FontNameMaschere = nome;
        client::modComuniRavo::FontSizeMaschere = dimensione;
        client::modComuniRavo::FontBoldMaschere = grassetto;
        client::modComuniRavo::FontItalicMaschere = corsivo;
        client::modComuniRavo::FontNameGriglie = nomeGriglie;
        client::modComuniRavo::FontSizeGriglie = dimensioneGriglie;
        client::modComuniRavo::FontBoldGriglie = grassettoGriglie;
        client::modComuniRavo::FontItalicGriglie = corsivoGriglie;
    }
    QString m_nome;
    qint16 m_dimensione;
    bool m_grassetto, m_corsivo;
    QString m_nomeGriglie;
    qint16 m_dimensioneGriglie;
    bool m_grassettoGriglie, m_corsivoGriglie;
};

} // namespace ravo::test
