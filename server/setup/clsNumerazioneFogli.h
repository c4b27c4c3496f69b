// clsNumerazioneFogli: page numbering of the bound fiscal books ([Numerazione
// Fogli], one row per book, register, year and series): the page the next final
// print starts from and the heading printed on the pages.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

// The five key parts of a book's row, compared as text.
struct ChiaveFogli {
    Variant TipoStampa, TipoRegistro, NumeroRegistro, anno, Serie;
};

// The thirteen columns that SalvaRecord writes: the key, then the page and heading.
struct DatiNumerazioneFogli {
    Variant TipoStampa, TipoRegistro, NumeroRegistro, anno, Serie, Numero, Azienda, PartitaIVA, Descrizione, IndSede,
        IndZero, Indirizzo, IndStampaAnno;
};

class clsNumerazioneFogli {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& TipoStampa, const Variant& TipoRegistro,
                         const Variant& NumeroRegistro, const Variant& anno, const Variant& Serie,
                         const Variant& clientID, qint32 hWnd);
    bool SalvaRecord(const DatiNumerazioneFogli& valori, const Variant& clientID, qint32 hWnd, bool& Cancel);
    bool CancellaRecord(const Variant& TipoStampa, const Variant& TipoRegistro, const Variant& NumeroRegistro,
                        const Variant& anno, const Variant& Serie);
    // The proposed title of a book, or Empty.
    Variant GetDescrizioneRegistroProposta(const Variant& TipoStampa, const Variant& TipoRegistro);
    // The heading proposed from the company record: name, VAT number (tax code for a
    // natural person), kind of address ("0" registered office, "1" residence), address.
    Variant GetDatiFiscaliProposti(Variant& Azienda, Variant& Partita_IVA, Variant& Ind_TipoSede, Variant& Indirizzo);
    // Before a print: the stored heading and first page (stamping the row), or the
    // proposals and page "1" when the book has no row yet.
    Variant GetDatiNumerazioneAutomatica(const Variant& TipoStampa, const Variant& TipoRegistro,
                                         const Variant& NumeroRegistro, const Variant& anno, const Variant& Serie,
                                         Variant& Azienda, Variant& Partita_IVA, Variant& Descrizione,
                                         Variant& Indirizzo, Variant& Ind_TipoSede, Variant& DaNumero,
                                         const Variant& clientID, qint32 hWnd);
    // After a final print: stores the next page (adding the book's row with the
    // proposals when missing); never asks. An empty TipoStampa does nothing.
    bool SalvaUltimoNumero(const Variant& TipoStampa, const Variant& TipoRegistro, const Variant& NumeroRegistro,
                           const Variant& anno, const Variant& Serie, const Variant& Numero, const Variant& clientID,
                           qint32 hWnd);
    Variant AzzeraNumerazioneFogliIVA();
    Variant AzzeraNumerazioneFogliLibroGiornale();
    Variant AzzeraNumerazioneFogliRegistroCespiti();
};

} // namespace ravo
