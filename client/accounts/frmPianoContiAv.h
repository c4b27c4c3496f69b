// frmPianoContiAv: the chart of accounts as a tree (root, groups, accounts,
// sub-accounts), loaded lazily a branch at a time, from which rows are added,
// changed (through the account edit window), deleted and searched.
#pragma once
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

class frmPianoContiAv : public QWidget {
    Q_OBJECT
public:
    explicit frmPianoContiAv(QWidget* parent = nullptr);
    ~frmPianoContiAv() override;

    // Flag -1: the message and ", attendere..."; otherwise the message as given.
    void MsgBar(const QString& rsMsg, int rPauseFlag = 1);
    Q_INVOKABLE void Stampa();
    Q_INVOKABLE void Modifica();
    Q_INVOKABLE void Esci();
    void RimuoviNodoTreeView(const Variant& Gruppo, const Variant& Conto, const Variant& Sottoconto);
    void AggiornaEtichettaNodoTreeView(const Variant& Gruppo, const Variant& Conto, const Variant& Sottoconto,
                                       const QString& Descrizione);
    void AggiungiNodoTreeView(const Variant& Gruppo, const Variant& Conto, const Variant& Sottoconto,
                              const QString& Descrizione);
    void SelezionaNodoTreeView(const Variant& Gruppo, const Variant& Conto, const Variant& Sottoconto);
    void Carica_Tutti();
    static void EspandiTreeView(TreeView* albero);
    static void AzzeraTreeView(TreeView* albero);
    void TrovaNodo();

    TreeView* trwPianoConti = nullptr;
    StatusBar* stbStato = nullptr;
    ActiveBar* acbControlli = nullptr;

    // The root's key.
    static const QString kRadice;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Carica_Gruppi();
    void Carica_RamoGruppo(const QString& gruppo);
    void Carica_RamoConto(const QString& gruppo, const QString& conto);
    void Aggiungi();
    void Elimina();
    // Every row of the recordset that can be a node becomes one (row-to-node rule).
    void CaricaRighe(db::Recordset& rs);
    void toolClick(const QString& nome);
    void esplodiTutto();
    QTreeWidgetItem* nodoSelezionato() const;
    bool nodoPerComando(QString& chiave);

    std::unique_ptr<clsPianoConti> m_piano;
    FormEvents* m_eventi = nullptr;
    QString m_ultimoTesto;
    bool m_primaVisualizzazione = true;
};

} // namespace ravo::client
