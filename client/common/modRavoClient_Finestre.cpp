// Window handles for the ownership stamps, and the status-line text.
// A handle is the process id (below 2^22 on Linux, the kernel's ceiling for
// pid_max) in the high 22 bits and a slot of this process in the low 10: the pid
// keeps programs apart, the slot keeps the windows of one program apart. A slot
// is freed when its window is destroyed, so a handle repeats only after the
// window that held it is gone, as window handles do.
#include "common/modRavoClient.h"
#include <QHash>
#include <QObject>
#include <QWidget>
#include <stdexcept>
#include <unistd.h>

namespace ravo::client::modRavoClient {

namespace {

constexpr int kBitSlot = 10;
constexpr quint32 kSlotMassimo = (1u << kBitSlot) - 1;

struct Handles {
    QHash<const QWidget*, quint32> perFinestra;
    QHash<quint32, const QWidget*> occupati;
    quint32 prossimo = 1;
};

Handles& handles() {
    static Handles h;
    return h;
}

} // namespace

qint32 HandleFinestra(QWidget* finestra) {
    if (!finestra) return 0;
    Handles& h = handles();
    if (auto it = h.perFinestra.constFind(finestra); it != h.perFinestra.constEnd()) return qint32(*it);
    // The next free slot after the last one given, so a closed window's handle is not
    // handed out again at once.
    quint32 slot = 0;
    for (quint32 i = 0; i < kSlotMassimo; ++i) {
        const quint32 s = (h.prossimo - 1 + i) % kSlotMassimo + 1;
        const quint32 candidato = (quint32(::getpid()) << kBitSlot) | s;
        if (!h.occupati.contains(candidato)) { slot = s; break; }
    }
    if (slot == 0) throw std::runtime_error("HandleFinestra: too many windows open");
    h.prossimo = slot % kSlotMassimo + 1;
    const quint32 id = (quint32(::getpid()) << kBitSlot) | slot;
    h.perFinestra.insert(finestra, id);
    h.occupati.insert(id, finestra);
    QObject::connect(finestra, &QObject::destroyed, [finestra] {
        Handles& hh = handles();
        hh.occupati.remove(hh.perFinestra.take(finestra));
    });
    return qint32(id);
}

QString TestoMsgBar(const QString& rsMsg, int rPauseFlag) {
    if (rsMsg.isEmpty()) return QStringLiteral("Pronto");
    if (rPauseFlag == -1) return rsMsg + QStringLiteral(", attendere...");
    return rsMsg;
}

} // namespace ravo::client::modRavoClient
