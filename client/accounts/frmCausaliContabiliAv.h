// frmCausaliContabiliAv: the posting causals as the leaves of a one-level tree,
// from which causals are added and changed (through the causal window, opened by
// name), deleted and printed. The tree is loaded once and then kept node by node.
#pragma once
#include "FinestraAlbero.h"
#include "journal/clsCausaliContabili.h"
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

class frmCausaliContabiliAv : public FinestraAlbero {
    Q_OBJECT
public:
    explicit frmCausaliContabiliAv(QWidget* parent = nullptr);
    ~frmCausaliContabiliAv() override;

    static const QString kRadice;

    void CaricaTreeView();
    Q_INVOKABLE void Aggiungi();
    Q_INVOKABLE void Modifica();
    Q_INVOKABLE void Elimina();
    void AggiungiNodoTreeView(const QString& codice, const QString& descrizione);
    void AggiornaEtichettaNodoTreeView(const QString& codice, const QString& descrizione);
    void RimuoviNodoTreeView(const QString& codice);
    void SelezionaNodoTreeView(const QString& codice);

    TreeView* trwCausali = nullptr;

protected:
    void StrumentoFinestra(const QString& nome) override;

private:
    // The selected causal node (not the root), or nullptr.
    QTreeWidgetItem* causaleSelezionata() const;
    // The causal window shown modally with the code preset (none: key entry);
    // its confirmed code, or an empty optional.
    bool apriCausale(const QString* codice, QString& confermata);

    std::unique_ptr<clsCausaliContabili> m_causali;
};

} // namespace ravo::client
