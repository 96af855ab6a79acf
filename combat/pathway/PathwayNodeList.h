#pragma once
// PathwayNodeList — the waypoint search's open and closed lists.
//
// The list is intrusive: every PathwayPoint owns one node, so moving a point
// between lists, taking it out of the middle or putting it back in order
// allocates nothing. A node belongs to at most one list at a time; pushing a
// node that is already in a list first takes it out of that one.

#include <cstddef>

class PathwayPoint;
class PathwayNodeList;

struct PathwayListNode {
    PathwayPoint* point = nullptr;    // the point this node stands for
    PathwayListNode* prev = nullptr;  // neighbours within the list holding it
    PathwayListNode* next = nullptr;
    PathwayNodeList* list = nullptr;  // the list holding it, null when free
};

class PathwayNodeList {
public:
    PathwayNodeList() = default;
    PathwayNodeList(const PathwayNodeList&) = delete;
    PathwayNodeList& operator=(const PathwayNodeList&) = delete;
    ~PathwayNodeList() { clear(); }

    PathwayListNode* first() const { return m_Head; }
    PathwayListNode* last() const { return m_Tail; }
    bool empty() const { return m_Head == nullptr; }
    std::size_t count() const { return m_Count; }

    void pushBack(PathwayListNode* node) { insertBefore(node, nullptr); }
    // Puts the node before `at` (at the end when `at` is null).
    void insertBefore(PathwayListNode* node, PathwayListNode* at) {
        if (node->list) node->list->remove(node);
        node->list = this;
        node->next = at;
        node->prev = at ? at->prev : m_Tail;
        if (node->prev) node->prev->next = node; else m_Head = node;
        if (at) at->prev = node; else m_Tail = node;
        ++m_Count;
    }
    void remove(PathwayListNode* node) {
        if (node->list != this) return;
        if (node->prev) node->prev->next = node->next; else m_Head = node->next;
        if (node->next) node->next->prev = node->prev; else m_Tail = node->prev;
        node->prev = node->next = nullptr;
        node->list = nullptr;
        --m_Count;
    }
    PathwayListNode* popFirst() {
        PathwayListNode* n = m_Head;
        if (n) remove(n);
        return n;
    }
    void clear() {
        while (m_Head) remove(m_Head);
    }

private:
    PathwayListNode* m_Head = nullptr;
    PathwayListNode* m_Tail = nullptr;
    std::size_t m_Count = 0;
};
