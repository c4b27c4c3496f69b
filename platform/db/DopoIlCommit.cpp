// The levels of each connection's transaction and what waits for their commit, kept
// beside the connections so that the connection's interface stays as callers know it.
#include "db/DopoIlCommit.h"
#include "db/Connection.h"
#include <mutex>
#include <unordered_map>
#include <vector>

namespace ravo::db {

namespace {

struct Livello {
    quint64 id = 0;
    std::vector<std::function<void()>> dopo;
};

std::mutex g_mutex;
std::unordered_map<const Connection*, std::vector<Livello>> g_livelli;
quint64 g_ultimo = 0;

// The stack as deep as the engine's level: a level the engine ended without saying
// (a failed commit) is dropped, one it began unseen gets an identity of its own.
std::vector<Livello>& Pila(const Connection& cn, int livello) {
    std::vector<Livello>& pila = g_livelli[&cn];
    if (livello < 0) livello = 0;
    while (int(pila.size()) > livello) pila.pop_back();
    while (int(pila.size()) < livello) pila.push_back(Livello{++g_ultimo, {}});
    return pila;
}

} // namespace

void DopoIlCommit(const Connection& cn, std::function<void()> fatto) {
    const int livello = cn.TransactionLevel();
    if (livello == 0) {
        fatto();
        return;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    Pila(cn, livello).back().dopo.push_back(std::move(fatto));
}

quint64 LivelloCorrente(const Connection& cn) {
    const int livello = cn.TransactionLevel();
    if (livello == 0) return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    return Pila(cn, livello).back().id;
}

void LivelloIniziato(const Connection& cn, int livello) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Pila(cn, livello - 1).push_back(Livello{++g_ultimo, {}});
}

void LivelloConfermato(const Connection& cn, int livello) {
    std::vector<std::function<void()>> daFare;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        std::vector<Livello>& pila = Pila(cn, livello);
        if (pila.empty()) return;
        daFare = std::move(pila.back().dopo);
        pila.pop_back();
        if (!pila.empty()) {
            // A savepoint released: its work waits for the level around it.
            auto& fuori = pila.back().dopo;
            fuori.insert(fuori.end(), std::make_move_iterator(daFare.begin()), std::make_move_iterator(daFare.end()));
            return;
        }
        if (daFare.empty()) g_livelli.erase(&cn);
    }
    for (auto& f : daFare) f();
}

void LivelloAnnullato(const Connection& cn, int livello) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Pila(cn, livello - 1);
}

void DimenticaLivelli(const Connection& cn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_livelli.erase(&cn);
}

} // namespace ravo::db
