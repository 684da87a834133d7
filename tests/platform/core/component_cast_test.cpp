// Component lookups remember each (dynamic type, wanted type) answer: the remembered answer must
// be dynamic_cast's for every shape of class the game uses: subclasses, siblings, an interface
// mixed in at an offset, and many more types than the table first holds.
#include "platform/core/component_cast.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/scene.h"

using namespace eng;

namespace {

struct Base : Component {};
struct Derived : Base {};
struct Sibling : Component {};
// An interface that is not a component, placed before the component base so that the
// component and the interface sit at different addresses inside the object.
struct Pressable {
    virtual ~Pressable() = default;
    int presses = 0;
};
struct Mixed : Pressable, Base {};

template <int N>
struct Many : Component {};

template <int... I>
void add_many(GameObject& g, std::integer_sequence<int, I...>) {
    (g.add_component<Many<I>>(), ...);
}

}  // namespace

TEST(ComponentCast, AgreesWithDynamicCastForEveryShapeOfClass) {
    Derived d;
    Sibling s;
    Mixed m;
    std::vector<Component*> all{&d, &s, &m};
    // Twice: the first answer is computed, the second remembered.
    for (int round = 0; round < 2; ++round) {
        for (Component* c : all) {
            EXPECT_EQ(component_cast<Base>(c), dynamic_cast<Base*>(c));
            EXPECT_EQ(component_cast<Derived>(c), dynamic_cast<Derived*>(c));
            EXPECT_EQ(component_cast<Sibling>(c), dynamic_cast<Sibling*>(c));
            EXPECT_EQ(component_cast<Pressable>(c), dynamic_cast<Pressable*>(c));
            EXPECT_EQ(component_cast<Mixed>(c), dynamic_cast<Mixed*>(c));
        }
    }
    Component* null = nullptr;
    EXPECT_EQ(component_cast<Base>(null), nullptr);
    // The interface pointer is the adjusted one, not the component's address.
    ASSERT_NE(component_cast<Pressable>(static_cast<Component*>(&m)), nullptr);
    component_cast<Pressable>(static_cast<Component*>(&m))->presses = 3;
    EXPECT_EQ(m.presses, 3);
}

TEST(ComponentCast, LookupsStayRightPastTheTablesFirstSize) {
    Scene scene;
    GameObject* g = scene.create_object("many");
    add_many(*g, std::make_integer_sequence<int, 80>{});
    auto* wanted = g->add_component<Derived>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(g->get_component<Derived>(), wanted);
        EXPECT_EQ(g->get_component<Base>(), wanted);
        EXPECT_EQ(g->get_component<Sibling>(), nullptr);
        EXPECT_EQ(g->get_component<Many<57>>(), dynamic_cast<Many<57>*>(g->components()[57].get()));
        EXPECT_EQ(g->get_components<Component>().size(), 81u);
        EXPECT_EQ(scene.find_objects_of_type<Base>(true).size(), 1u);
    }
}

// Lookups by type keep a list per type once asked: it must stay in step with the scene as
// components go live, are destroyed and the scene is cleared, in the order they went live.
TEST(ComponentLookup, TypeListsFollowTheSceneInOrder) {
    Scene scene;
    auto names = [&](bool include_inactive = true) {
        std::vector<std::string> r;
        for (Base* b : scene.find_objects_of_type<Base>(include_inactive)) r.push_back(b->game_object()->name());
        return r;
    };
    scene.create_object("a")->add_component<Derived>();
    scene.create_object("s")->add_component<Sibling>();
    EXPECT_EQ(names(), std::vector<std::string>{"a"});  // the list is made here
    GameObject* b = scene.create_object("b");
    b->add_component<Mixed>();
    GameObject* c = scene.create_object("c");
    c->add_component<Base>();
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
    scene.destroy(b);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));  // until the end of the frame
    scene.flush_destroyed();
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"}));
    c->set_active(false);
    EXPECT_EQ(names(false), std::vector<std::string>{"a"});
    EXPECT_EQ(names(true), (std::vector<std::string>{"a", "c"}));
    scene.create_object("d")->add_component<Derived>();
    EXPECT_EQ(scene.find_object_of_type<Derived>()->game_object()->name(), "a");
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c", "d"}));
    scene.clear();
    EXPECT_TRUE(names().empty());
    scene.create_object("e")->add_component<Base>();
    EXPECT_EQ(names(), std::vector<std::string>{"e"});
}
