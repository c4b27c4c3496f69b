// The measured company of a workload whose services write one file: open on one
// kind with cnGlobale set (reset when it goes), a temporary folder holding the
// file the services write and the one the raw side writes, and the services'
// bytes, read once, for the raw side to write again.
#pragma once
#include "BenchComune.h"
#include <QFile>
#include <QTemporaryDir>

namespace ravo::bench {

struct AziendaConFile {
    Azienda az;
    QTemporaryDir dir;
    QString file, fileRaw;

    // False when the server kind is not configured.
    bool Apri(db::Kind kind, const QString& nome, const QString& marca,
              const std::function<void(const db::ConnectionPtr&)>& prepara, const QString& nomeFile,
              const QString& nomeRaw) {
        if (!ApriAzienda(kind, nome, marca, prepara, az)) return false;
        modRavoServer::cnGlobale = az.cn;
        file = dir.filePath(nomeFile);
        fileRaw = dir.filePath(nomeRaw);
        return true;
    }
    ~AziendaConFile() {
        if (az.cn) modRavoServer::cnGlobale.reset();
    }
    // The services' file as they last wrote it, read at the first call.
    const QByteArray& Bytes() {
        if (m_bytes.isEmpty()) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) Fallisci(QStringLiteral("no file from the services"));
            m_bytes = f.readAll();
        }
        return m_bytes;
    }

private:
    QByteArray m_bytes;
};

} // namespace ravo::bench
