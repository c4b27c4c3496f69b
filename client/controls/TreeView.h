// TreeView: the tree control of the list windows (chart of accounts, causals) on
// a QTreeWidget. Nodes are addressed by a unique key; each has a text, a picture
// and a picture shown while selected, both 1-based indexes into the tree's image
// list (0: none). Positions count the nodes 1..Count() in the order they were
// added, whatever their place in the tree. A node refused by Add (duplicate key,
// missing parent) leaves the tree unchanged; Add returns nullptr and
// UltimoErrore() says why.
#pragma once
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QTreeWidget>
#include <vector>

namespace ravo {

class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);

    // The pictures of the image list, used by 1-based index.
    void setImageList(const QList<QIcon>& pictures);
    const QList<QIcon>& ImageList() const { return m_images; }

    // Adds a node under the node of parentKey (empty: a top-level node). nullptr,
    // with the tree unchanged, for an empty or duplicate key or a missing parent.
    QTreeWidgetItem* Add(const QString& parentKey, const QString& key, const QString& text, int picture = 0,
                         int selectedPicture = 0);
    QTreeWidgetItem* Find(const QString& key) const;
    // Removes the node and everything under it; false when there is none.
    bool Remove(const QString& key);
    bool Remove(int position);
    void Clear();
    int Count() const { return int(m_nodes.size()); }
    // The node at a position (1..Count()), nullptr outside.
    QTreeWidgetItem* Node(int position) const;
    // Why the last Add or Remove was refused (empty when it was not).
    const QString& UltimoErrore() const { return m_errore; }

    // ---- A node's members ----
    static QString Key(const QTreeWidgetItem* node);
    static QString Text(const QTreeWidgetItem* node);
    void setText(QTreeWidgetItem* node, const QString& text);
    static int Picture(const QTreeWidgetItem* node);
    void setPicture(QTreeWidgetItem* node, int picture);
    static int SelectedImage(const QTreeWidgetItem* node);
    void setSelectedImage(QTreeWidgetItem* node, int picture);
    static bool Expanded(const QTreeWidgetItem* node);
    static void setExpanded(QTreeWidgetItem* node, bool on);
    bool Selected(const QTreeWidgetItem* node) const;
    // Expands its ancestors and scrolls it into view.
    void EnsureVisible(QTreeWidgetItem* node);

    // The selected node (nullptr when none); setting it with nullptr clears it.
    QTreeWidgetItem* SelectedItem() const;
    void setSelectedItem(QTreeWidgetItem* node);

Q_SIGNALS:
    // A click on a node, or the keyboard moving to another node.
    void NodeClick(QTreeWidgetItem* node);
    void Expand(QTreeWidgetItem* node);
    void Collapse(QTreeWidgetItem* node);
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void refreshIcon(QTreeWidgetItem* node) const;
    void forget(QTreeWidgetItem* node);

    QList<QIcon> m_images;
    std::vector<QTreeWidgetItem*> m_nodes;   // in the order they were added
    QHash<QString, QTreeWidgetItem*> m_perChiave;
    QString m_errore;
};

} // namespace ravo
