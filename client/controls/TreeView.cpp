// TreeView: see the header. Keys and picture indexes live in the items' data.
#include "TreeView.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace ravo {

namespace {
// Each role needs its own number above Qt::UserRole: two values sharing one would overwrite each
// other in the item's data.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kPictureRole = Qt::UserRole + 2;
constexpr int kSelectedRole = Qt::UserRole + 3;
} // namespace

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setRootIsDecorated(true);
    // Qt reports mouse clicks here but not keyboard moves; keyPressEvent emits the same NodeClick
    // for those.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it, int) { Q_EMIT NodeClick(it); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { Q_EMIT DblClick(); });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* it) { Q_EMIT Expand(it); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* it) { Q_EMIT Collapse(it); });
    // The selected picture follows the selection.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* cur, QTreeWidgetItem* prev) {
        if (prev) refreshIcon(prev);
        if (cur) refreshIcon(cur);
    });
    // This signal does not name the items that changed, so every node is refreshed. It also covers
    // clearSelection(), which leaves the current item in place and so fires no currentItemChanged.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        for (QTreeWidgetItem* n : m_nodes) refreshIcon(n);
    });
}

void TreeView::setImageList(const QList<QIcon>& pictures) {
    m_images = pictures;
    for (QTreeWidgetItem* n : m_nodes) refreshIcon(n);
}

// All checks come before the item is created, so a refusal has nothing to undo.
QTreeWidgetItem* TreeView::Add(const QString& parentKey, const QString& key, const QString& text, int picture,
                               int selectedPicture) {
    m_errore.clear();
    if (key.isEmpty()) {
        m_errore = QStringLiteral("Chiave non valida.");
        return nullptr;
    }
    if (Find(key)) {
        m_errore = QStringLiteral("Chiave già presente: ") + key;
        return nullptr;
    }
    QTreeWidgetItem* parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = Find(parentKey);
        if (!parent) {
            m_errore = QStringLiteral("Nodo padre inesistente: ") + parentKey;
            return nullptr;
        }
    }
    // Built without a parent and filled first; once inserted below, the item belongs to the tree.
    auto* it = new QTreeWidgetItem(QStringList(text));
    it->setData(0, kKeyRole, key);
    it->setData(0, kPictureRole, picture);
    it->setData(0, kSelectedRole, selectedPicture);
    if (parent) parent->addChild(it);
    else addTopLevelItem(it);
    // The list gives positions and the hash gives lookup by key; both must hold the same nodes, so
    // forget and Clear update them together.
    m_nodes.push_back(it);
    m_perChiave.insert(key, it);
    refreshIcon(it);
    return it;
}

QTreeWidgetItem* TreeView::Find(const QString& key) const {
    return key.isEmpty() ? nullptr : m_perChiave.value(key, nullptr);
}

// Recursive, children first. With A, B and then C added under A, the positions are 1, 2, 3;
// forgetting A drops A and C, and B becomes position 1.
void TreeView::forget(QTreeWidgetItem* node) {
    for (int i = 0; i < node->childCount(); ++i) forget(node->child(i));
    m_perChiave.remove(Key(node));
    m_nodes.erase(std::remove(m_nodes.begin(), m_nodes.end(), node), m_nodes.end());
}

bool TreeView::Remove(const QString& key) {
    m_errore.clear();
    QTreeWidgetItem* n = Find(key);
    if (!n) {
        m_errore = QStringLiteral("Nodo inesistente: ") + key;
        return false;
    }
    // Must precede the delete: forget reads keys from living items, and deleting a selected item
    // can fire the selection handler, which walks m_nodes.
    forget(n);
    delete n;   // the item takes its children with it
    return true;
}

bool TreeView::Remove(int position) {
    QTreeWidgetItem* n = Node(position);
    if (!n) {
        m_errore = QStringLiteral("Posizione inesistente: ") + QString::number(position);
        return false;
    }
    // Keys are unique, so going back through the key reaches this same node.
    return Remove(Key(n));
}

void TreeView::Clear() {
    // Emptied before clear(), whose selection signals would otherwise refresh every node about to
    // be destroyed.
    m_nodes.clear();
    m_perChiave.clear();
    clear();
    m_errore.clear();
}

QTreeWidgetItem* TreeView::Node(int position) const {
    // Position 1 is m_nodes[0]; 0 and Count() + 1 both give nullptr.
    if (position < 1 || position > Count()) return nullptr;
    return m_nodes[size_t(position - 1)];
}

// A null node gives an empty key, which Find never matches.
QString TreeView::Key(const QTreeWidgetItem* node) { return node ? node->data(0, kKeyRole).toString() : QString(); }

QString TreeView::Text(const QTreeWidgetItem* node) { return node ? node->text(0) : QString(); }

void TreeView::setText(QTreeWidgetItem* node, const QString& text) {
    if (node) node->setText(0, text);
}

int TreeView::Picture(const QTreeWidgetItem* node) { return node ? node->data(0, kPictureRole).toInt() : 0; }

void TreeView::setPicture(QTreeWidgetItem* node, int picture) {
    if (!node) return;
    node->setData(0, kPictureRole, picture);
    refreshIcon(node);
}

int TreeView::SelectedImage(const QTreeWidgetItem* node) { return node ? node->data(0, kSelectedRole).toInt() : 0; }

void TreeView::setSelectedImage(QTreeWidgetItem* node, int picture) {
    if (!node) return;
    node->setData(0, kSelectedRole, picture);
    refreshIcon(node);
}

bool TreeView::Expanded(const QTreeWidgetItem* node) { return node && node->isExpanded(); }

void TreeView::setExpanded(QTreeWidgetItem* node, bool on) {
    if (node) node->setExpanded(on);
}

bool TreeView::Selected(const QTreeWidgetItem* node) const { return node && node->isSelected(); }

void TreeView::EnsureVisible(QTreeWidgetItem* node) {
    if (!node) return;
    // Starts at the parent, so the node itself is not expanded. Each ancestor that was collapsed
    // also emits Expand.
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
    scrollToItem(node);
}

QTreeWidgetItem* TreeView::SelectedItem() const {
    const QList<QTreeWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

void TreeView::setSelectedItem(QTreeWidgetItem* node) {
    if (!node) {
        clearSelection();
        // Clearing the selection alone would leave the node current.
        setCurrentItem(nullptr);
        return;
    }
    // Selecting from code emits no NodeClick; only itemClicked and keyPressEvent do.
    setCurrentItem(node);
    node->setSelected(true);
}

// With three images, picture 1 and selected picture 2, the node shows m_images.at(0), and at(1)
// while selected. A selected picture of 0 keeps the normal one; an index past the list, such as 5,
// gives an empty icon.
void TreeView::refreshIcon(QTreeWidgetItem* node) const {
    int idx = node->data(0, kPictureRole).toInt();
    const int sel = node->data(0, kSelectedRole).toInt();
    if (node->isSelected() && sel > 0) idx = sel;
    node->setIcon(0, idx >= 1 && idx <= m_images.size() ? m_images.at(idx - 1) : QIcon());
}

void TreeView::keyPressEvent(QKeyEvent* e) {
    QTreeWidgetItem* prima = currentItem();
    // The base class moves the current item, so the comparison must follow it. A key that leaves
    // it where it was, such as Down on the last node, emits nothing.
    QTreeWidget::keyPressEvent(e);
    if (currentItem() && currentItem() != prima) Q_EMIT NodeClick(currentItem());
}

} // namespace ravo
