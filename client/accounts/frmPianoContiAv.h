// frmPianoContiAv: the chart of accounts as a tree (root, groups, accounts,
// sub-accounts), loaded lazily a branch at a time, from which rows are added,
// changed (through the account edit window), deleted and searched.
#pragma once
#include "FinestraAlbero.h"
#include "journal/clsPianoConti.h"
#include "runtime/Variant.h"
#include <QString>
#include <QWidget>
#include <memory>

class QTreeWidgetItem;

namespace ravo {
class ActiveBar;
class StatusBar;
class TreeView;
}

namespace ravo::client {

class FormEvents;

class frmPianoContiAv : public FinestraAlbero {
    Q_OBJECT
public:
    explicit frmPianoContiAv(QWidget* parent = nullptr);
    ~frmPianoContiAv() override;

    Q_INVOKABLE void Modifica();
    void RimuoviNodoTreeView(const Variant& Gruppo, const Variant& Conto, const Variant& Sottoconto);
    void AggiornaEtichettaNodoTreeView(const Variant& Gruppo, const Variant& Conto, const Variant& Sottoconto,
                                       const QString& Descrizione);
    void AggiungiNodoTreeView(const Variant& Gruppo, const Variant& Conto, const Variant& Sottoconto,
                              const QString& Descrizione);
    void SelezionaNodoTreeView(const Variant& Gruppo, const Variant& Conto, const Variant& Sottoconto);
    void Carica_Tutti();
    static void EspandiTreeView(TreeView* t);
    static void AzzeraTreeView(TreeView* t);
    void TrovaNodo();

    TreeView* trwPianoConti = nullptr;

    // The root's key.
    static const QString kRadice;

protected:
    void StrumentoFinestra(const QString& nome) override;

private:
    void Carica_Gruppi();
    void Carica_RamoGruppo(const QString& gruppo);
    void Carica_RamoConto(const QString& gruppo, const QString& conto);
    void Aggiungi();
    void Elimina();
    // Every row of the recordset that can be a node becomes one (row-to-node rule).
    void CaricaRighe(db::Recordset& rs);
    // The tree emptied to its root, then the rows of one service read.
    void CaricaDaRadice(const QString& messaggio, bool (clsPianoConti::*lettura)(db::Recordset&));
    void esplodiTutto();
    QTreeWidgetItem* nodoSelezionato() const;
    bool nodoPerComando(QString& chiave);

    std::unique_ptr<clsPianoConti> m_piano;
    QString m_ultimoTesto;
};

} // namespace ravo::client
