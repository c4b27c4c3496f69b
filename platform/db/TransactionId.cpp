// Transaction identities, kept beside the connections so that the connection's
// interface stays as the callers know it.
#include "db/TransactionId.h"
#include <mutex>
#include <unordered_map>

namespace ravo::db {

namespace {
std::mutex g_mutex;
std::unordered_map<const Connection*, quint64> g_ids;
quint64 g_last = 0;
} // namespace

quint64 TransactionId(const Connection& cn) {
    if (cn.TransactionLevel() == 0) return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_ids.find(&cn);
    return it == g_ids.end() ? 0 : it->second;
}

void BeganTransaction(const Connection& cn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_ids[&cn] = ++g_last;
}

void ForgetTransactions(const Connection& cn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_ids.erase(&cn);
}

} // namespace ravo::db
