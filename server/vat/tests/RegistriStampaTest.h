// What the register print tests share: golden texts, line-by-line comparison and a
// status bar that keeps nothing.
#pragma once
#include "core/modRavoServer.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace ravo::test {

// A golden text included as a raw string: its first and last (empty) lines dropped.
inline QStringList Golden(const char* testo) {
    QStringList r = QString::fromUtf8(testo).split(u'\n');
    r.removeFirst();
    r.removeLast();
    return r;
}

inline void Confronta(const QStringList& righe, const QStringList& attese) {
    ASSERT_EQ(righe.size(), attese.size()) << righe.join('\n').toStdString();
    for (int i = 0; i < righe.size(); ++i) EXPECT_EQ(righe[i].toStdString(), attese[i].toStdString()) << "line " << i + 1;
}

class BarraMuta : public modRavoServer::BarraStato {
public:
    void MsgBar(const QString&, int) override {}
};

} // namespace ravo::test
