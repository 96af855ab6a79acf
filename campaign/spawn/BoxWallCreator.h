#pragma once
// BoxWallCreator — a scene component describing invisible walls as loops
// of corner points: its object's children named "group…" are the loops,
// each group's children named "point…" the corners in order.
//
// What it guarantees:
//   - LoopGroups and enumPointInGroup are lazy: each enumeration walks the
//     children as they are at that moment, in child order, yielding those
//     whose object name begins with the prefix (case-sensitive). Nothing is
//     held between enumerations, and an enumeration allocates nothing.
//   - Nothing at run time builds walls from the loops; the wall fields are
//     authoring data, kept as written.

#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"

class BoxWallCreator : public engine::Component {
    BD_REFLECT_OBJECT(BoxWallCreator)
public:
    // The children of one transform whose names begin with a prefix, walked
    // on demand.
    class ChildrenNamed {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = engine::Transform*;
            using difference_type = std::ptrdiff_t;
            using pointer = engine::Transform* const*;
            using reference = engine::Transform*;

            iterator() = default;
            iterator(const engine::Transform* parent, std::string_view prefix, size_t index)
                : m_Parent(parent), m_Prefix(prefix), m_Index(index) {
                skip();
            }
            engine::Transform* operator*() const { return m_Parent->GetChild(m_Index); }
            iterator& operator++() {
                ++m_Index;
                skip();
                return *this;
            }
            iterator operator++(int) {
                iterator before = *this;
                ++*this;
                return before;
            }
            // Iterators of one enumeration compare by position; every end is
            // past the last child.
            bool operator==(const iterator& o) const { return done() == o.done() && (done() || m_Index == o.m_Index); }

        private:
            bool done() const { return !m_Parent || m_Index >= m_Parent->childCount(); }
            void skip();

            const engine::Transform* m_Parent = nullptr;  // whose children are walked
            std::string_view m_Prefix;                    // the name prefix
            size_t m_Index = 0;                           // child index
        };

        ChildrenNamed(const engine::Transform* parent, std::string_view prefix) : m_Parent(parent), m_Prefix(prefix) {}
        iterator begin() const { return iterator(m_Parent, m_Prefix, 0); }
        iterator end() const { return iterator(); }

    private:
        const engine::Transform* m_Parent;  // none: an empty sequence
        std::string_view m_Prefix;          // the name prefix (a literal)
    };

    engine::Vector3 wallSize;                                 // size of the wall boxes
    bool clockwiseConcave = false;                            // winding of the corner loops
    engine::Ref<engine::Transform> generatedCollidersParent;  // parent of the generated wall colliders
    std::vector<engine::Ref<engine::GameObject>> generatedColliders;  // the generated wall collider objects

    // The wall loops: direct children named "group…", in child order.
    ChildrenNamed LoopGroups() const { return ChildrenNamed(transform(), "group"); }
    // The corners of one loop: its direct children named "point…", in order.
    static ChildrenNamed enumPointInGroup(const engine::Transform* group) { return ChildrenNamed(group, "point"); }
};
