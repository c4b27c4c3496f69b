// The pictures of the tree windows of the chart of accounts and of the causals,
// by index: 1 account (the causal root closed), 2 sub-account (a causal), 3 group,
// 4 group open, 5 account open (the causal root open), 6 chart root, 7 selected leaf.
#pragma once
#include <QIcon>
#include <QList>

namespace ravo::client {

QList<QIcon> ImmaginiAlbero();

} // namespace ravo::client
