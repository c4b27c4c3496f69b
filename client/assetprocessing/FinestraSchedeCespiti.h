// FinestraSchedeCespiti: what the asset-card print and the depreciation-plan print
// share. Both have the fixed-asset service build the cards of the selected assets
// into the card work table, tagged with the computer's name, and print a query
// over those rows: the selection fields (print kind, category, asset range,
// nature) with their lists and checks, the terms of the query, and the header
// placeholders of the layouts.
#pragma once
#include "fields/FinestraElaborazione.h"
#include "runtime/Variant.h"
#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ravo {
class clsCespiti;
class clsCespitiAmm;
class clsCespitiCategorie;
}

namespace ravo::client {

class GroupBox;
class clsKelmo;

class FinestraSchedeCespiti : public FinestraElaborazione {
    Q_OBJECT
public:
    ~FinestraSchedeCespiti() override;

    Q_INVOKABLE void Stampa() override { Elabora(); }

    // The terms of the print query over the work table "w" joined with [Cespiti] "c"
    // and [CespitiCategorie] "k": the tag, the category, the asset range and the
    // nature (1 tangible, 2 intangible), each parenthesised; codes quoted.
    static QStringList CondizioniSchede(const QString& clientName, const QString& codiceCategoria,
                                        const QString& daCodiceCespite, const QString& aCodiceCespite,
                                        qint16 naturaPosizione);
    // "Tutti", "Materiale" or "Immateriale" for the nature position.
    static QString TestoNatura(qint16 naturaPosizione);
    // The work table joined with the asset and its category.
    static QString OrigineSchede();

    QComboBox* cmbTipoSchede = nullptr;
    QLineEdit* txtCodiceCategoria = nullptr;
    QLineEdit* txtDescrizioneCategoria = nullptr;
    std::array<QLineEdit*, 2> txtCodiceCespite{};
    std::array<QLineEdit*, 2> txtDesCespite{};
    QComboBox* cmbNatura = nullptr;

protected:
    // righeSopra: rows left free at the top of the selection box for the window's
    // own fields; f3Categoria: F3 in the category field writes it in upper case.
    FinestraSchedeCespiti(const QString& nome, const QString& caption, int righeSopra, bool f3Categoria,
                          QWidget* parent);

    // Fills the two lists, each on its first entry.
    void InizializzaListe();
    // The cards of the selection as the fields hold it, behind the hourglass.
    void CostruisciSchede();
    // The placeholders of the selection, in the layouts' order.
    void ImpostaSegnaposti(clsKelmo& k, const QString& codiceCategoria, const QString& daCodiceCespite,
                           const QString& aCodiceCespite, qint16 naturaPosizione);
    // The report to the chosen destination over the main window.
    void Mostra(clsKelmo& k);

    // The top of row `riga` of the selection box and its field column, in twips.
    static int Riga(int riga) { return 360 + riga * 420; }
    static constexpr int kColonnaCampo = 1920;

    GroupBox* fraSelezioni = nullptr;
    std::unique_ptr<clsCespitiCategorie> m_categorie;
    std::unique_ptr<clsCespiti> m_cespiti;
    std::unique_ptr<clsCespitiAmm> m_amm;

    void showEvent(QShowEvent* e) override;

private:
    void validaCategoria(bool& Cancel);
    void validaCespite(int indice, bool& Cancel);

    bool m_mostrata = false;
};

} // namespace ravo::client
