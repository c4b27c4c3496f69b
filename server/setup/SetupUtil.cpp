// Helpers shared by the company set-up services (see SetupUtil.h).
#include "SetupUtil.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"

namespace ravo::setup {

Variant Campo(db::Recordset& rs, const QString& colonna, const Variant& predefinito) {
    return modComuniRavo::GetValoreCampo(rs.Fields(colonna), predefinito);
}

QString Testo(db::Recordset& rs, const QString& colonna, const QString& predefinito) {
    return vb::AsText(Campo(rs, colonna, Variant(predefinito)));
}

QString TestoFormattato(db::Recordset& rs, const QString& colonna, const QString& predefinito) {
    QString def = predefinito;
    return vb::AsText(modComuniRavo::GetValoreCampoFormattato(rs.Fields(colonna), def));
}

void ApriTabella(db::Recordset& rs, const db::ConnectionPtr& cn, const QString& tabella, bool aggiornabile) {
    rs.Open(QStringLiteral("SELECT [%1].* FROM [%1]").arg(tabella), cn,
            aggiornabile ? db::LockType::Optimistic : db::LockType::ReadOnly);
}

void CondizioneTesto(QString& where, std::vector<Variant>& params, const QString& colonna, const Variant& valore) {
    if (!where.isEmpty()) where += QStringLiteral(" AND");
    const QString testo = vb::AsText(valore);
    if (testo.isEmpty()) {
        where += QStringLiteral(" ((%1)='' OR (%1) IS NULL)").arg(colonna);
    } else {
        where += QStringLiteral(" ((%1)=?)").arg(colonna);
        params.emplace_back(testo);
    }
}

bool LocalizzaEMarca(db::Recordset& T, const db::ConnectionPtr& cn, const QString& sql,
                     const std::vector<Variant>& params, const Variant& clientID, qint32 hWnd) {
    if (T.IsOpen()) T.Close();
    T.Open(sql, cn, db::LockType::Optimistic, params);
    if (T.Eof()) return false;
    modRavoServer::MarcaRecordUtente(T, clientID, hWnd);
    return true;
}

bool SalvaRiga(db::Recordset& rs, const std::vector<Assegnazione>& valori, const Variant& clientID,
               qint32 hWnd, bool& Cancel, bool chiedi) {
    const bool nuova = rs.Eof();
    if (!nuova && chiedi && modRavoServer::AnnullaPerRecordVariato(rs, clientID, hWnd)) {
        rs.Close();
        Cancel = true;
        return false;
    }
    // Convert first: a value the column refuses must fail before the row is touched.
    std::vector<Variant> convertiti;
    convertiti.reserve(valori.size());
    for (const auto& a : valori) convertiti.push_back(ValorePerColonna(rs.Fields(a.colonna), a.valore, a.colonna));

    if (nuova) rs.AddNew();
    try {
        for (std::size_t i = 0; i < valori.size(); ++i) rs.Fields(valori[i].colonna) = convertiti[i];
        modRavoServer::MarcaRecordUtente(rs, clientID, hWnd);
        rs.Update();
    } catch (...) {
        if (rs.EditMode()) rs.CancelUpdate();
        throw;
    }
    rs.Close();
    return true;
}

namespace {

bool IsTesto(int tipo) {
    switch (tipo) {
    case db::adChar: case db::adWChar: case db::adVarChar: case db::adLongVarChar:
    case db::adVarWChar: case db::adLongVarWChar:
        return true;
    default:
        return false;
    }
}

[[noreturn]] void ValoreNonValido(const QString& nome, const Variant& valore) {
    throw RuntimeError(err::TypeMismatch,
                       QStringLiteral("Valore non valido per il campo %1: \"%2\".").arg(nome, vb::AsText(valore)));
}

} // namespace

Variant ValorePerColonna(const db::Field& campo, const Variant& valore, const QString& nome) {
    const QString& colonna = nome.isEmpty() ? campo.Name() : nome;
    if (valore.isNull() || valore.isEmpty()) return Variant::null();
    const int tipo = campo.Type();
    if (IsTesto(tipo)) return valore.isString() ? valore : Variant(vb::CStr(valore));
    if (valore.isString() && valore.get<QString>()->trimmed().isEmpty()) return Variant::null();
    try {
        switch (tipo) {
        case db::adDate: case db::adDBDate: case db::adDBTimeStamp:
            if (valore.isString() && !vb::IsDate(valore)) ValoreNonValido(colonna, valore);
            return Variant(valore.toDate());
        case db::adCurrency: case db::adNumeric:
            return Variant(valore.toCurrency());
        case db::adSmallInt: case db::adTinyInt: case db::adUnsignedTinyInt:
            return Variant(valore.toInteger());
        case db::adInteger: case db::adBigInt:
            return Variant(valore.toLong());
        case db::adSingle:
            return Variant(valore.toSingle());
        case db::adDouble:
            return Variant(valore.toDouble());
        case db::adBoolean:
            return Variant(valore.toBool());
        default:
            return valore;
        }
    } catch (const RuntimeError& e) {
        if (e.Number() == err::TypeMismatch || e.Number() == err::Overflow) ValoreNonValido(colonna, valore);
        throw;
    }
}

bool LeggiFlag(const Variant& v, bool fallback) {
    if (v.isNull() || v.isEmpty()) return fallback;
    if (v.isString()) {
        if (!vb::IsNumeric(v)) return fallback;
        return vb::Val(QString(*v.get<QString>()).replace(u',', u'.')) != 0;
    }
    if (v.isNumber()) return v.toDouble() != 0;
    return fallback;
}

qint16 LeggiIntero16(const Variant& v, qint16 fallback) {
    if (v.isNull() || v.isEmpty()) return fallback;
    try {
        if (v.isString() && !vb::IsNumeric(v)) return fallback;
        return v.toInteger();
    } catch (const RuntimeError&) {
        return fallback;
    }
}

} // namespace ravo::setup
