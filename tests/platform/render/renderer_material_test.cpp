// Shared and own materials of renderers, as the game's colour changes rely on them.
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"

namespace {

using namespace eng;

// Gives renderers materials that the fixture owns, then checks which material each one draws with
// after its shared or own one changes. Asking a renderer for material() or materials() makes
// copies of its own, while shared_material() hands back the common one. Several tests use two
// renderers on one material, so that a change leaking from one to the other shows up.
class RendererMaterials : public ::testing::Test {
protected:
    void SetUp() override {
        shared.set_name("path");
        shared.set_color({1, 0, 0, 1});
        other.set_name("gate");
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so both materials go before the scene does.
        // Clearing here removes the renderers while the materials they point to still exist.
        scene.clear();
    }
    MeshRenderer* make() {
        auto* r = scene.create_object("r")->add_component<MeshRenderer>();
        r->set_shared_material(&shared);
        return r;
    }
    Scene scene;
    Material shared, other;
};

TEST_F(RendererMaterials, ChangingTheSharedMaterialRecoloursEveryUser) {
    MeshRenderer* a = make();
    MeshRenderer* b = make();
    // The colour is changed through a and read through b, which shows that both hold the same
    // object.
    a->shared_material()->set_color({0, 1, 0, 1});
    EXPECT_EQ(b->drawn_material()->color(), Color(0, 1, 0, 1));
}

TEST_F(RendererMaterials, OwnCopyRecoloursOnlyItsRenderer) {
    MeshRenderer* a = make();
    MeshRenderer* b = make();
    Material* own = a->material();
    EXPECT_NE(own, &shared);
    EXPECT_EQ(own, a->material()) << "the copy is made once";
    EXPECT_EQ(own->color(), Color(1, 0, 0, 1)) << "the copy starts as the shared one";
    own->set_color({0, 0, 1, 1});
    EXPECT_EQ(a->drawn_material()->color(), Color(0, 0, 1, 1));
    EXPECT_EQ(b->drawn_material()->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(shared.color(), Color(1, 0, 0, 1));
    // Sharing again drops the copy: the renderer follows the shared material once more.
    a->set_shared_material(&shared);
    EXPECT_EQ(a->drawn_material(), &shared);
}

TEST_F(RendererMaterials, SlotsGetOwnCopiesEach) {
    MeshRenderer* a = make();
    // One material per slot; the copies made below have to keep this order.
    a->set_materials({&shared, &other});
    const auto& own = a->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], &shared);
    EXPECT_NE(own[1], &other);
    EXPECT_EQ(own[1]->name(), "gate (Instance)");
    own[1]->set_color({0, 0, 0, 1});
    // SetUp gives this material a name but no colour, so white is its default, and blackening the
    // copy must not reach it.
    EXPECT_EQ(other.color(), Color::white());
}

TEST_F(RendererMaterials, PuttingOwnCopiesBackKeepsThemAlive) {
    MeshRenderer* a = make();
    // The list is copied by value, so the test holds its own pointers while set_materials replaces
    // what the renderer holds.
    std::vector<Material*> own = a->materials();
    own[0]->set_color({0.5f, 0.5f, 0.5f, 1});
    a->set_materials(own);  // must not free what it is given
    EXPECT_EQ(a->drawn_material()->color(), Color(0.5f, 0.5f, 0.5f, 1));
    // The same hazard through the single-material call: the renderer's own copy comes back to it
    // as the shared one.
    a->set_shared_material(a->material());
    EXPECT_EQ(a->drawn_material()->color(), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(RendererMaterials, EmptyRendererGetsADefaultWhiteMaterial) {
    auto* r = scene.create_object("bare")->add_component<MeshRenderer>();
    EXPECT_EQ(r->shared_material(), nullptr);
    EXPECT_EQ(r->drawn_material(), nullptr);
    // Asking for an own material creates one even with nothing to copy from; before this call the
    // renderer had nothing to draw with.
    Material* m = r->material();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color(), Color::white());
    EXPECT_EQ(r->drawn_material(), m);
}

}  // namespace
