// The three transitions of a control through the module's states: a tint
// records and sets the state's colour, a swap sets the state's sprite (the
// authored one when normal), an animation sets the state's trigger.

#include <memory>

#include "WidgetBuilders.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/assets/Sprite.h"

namespace ui_test {
namespace {

using engine::SelectionState;

// Takes one slider per transition kind through the same five selection states and compares what
// the transition did after each step. The arrays `path` and `triggers` and the cases of the switch
// run in parallel by step number, so a change to one needs the same change in the others. Steps
// build on each other: each starts from the pointer position and selection the step before left
// behind. The animator graph and the sprites are shared by the rounds, while the slider is built
// and destroyed within each.
TEST_F(ModuleFixture, EachTransitionFollowsHoverPressSelectionAndDisabling) {
    // The states a slider passes through as the pointer hovers, presses,
    // releases, clicks elsewhere, and as it stops being interactable.
    const SelectionState path[] = {SelectionState::Highlighted, SelectionState::Pressed, SelectionState::Selected,
                                   SelectionState::Normal, SelectionState::Disabled};
    const char* const triggers[] = {"Highlighted", "Pressed", "Selected", "Normal", "Disabled"};
    auto graph = std::make_unique<engine::AnimatorController>();
    for (const char* t : triggers)
        graph->m_Parameters.push_back(
            engine::AnimatorParameter{t, engine::AnimatorControllerParameterType::Trigger, 0, 0, false});
    graph->m_States = {engine::AnimatorState{"Idle", {}, 1, "", {}}};
    graph->m_DefaultState = "Idle";
    ASSERT_TRUE(graph->Settle());
    engine::Sprite* authored = engine::Sprite::Create(nullptr, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f});
    engine::Sprite* sprites[5];
    // Numbered by step. Index 3 is the Normal step, where a swap goes back to `authored`, so the
    // slider is handed 0, 1, 2 and 4.
    for (engine::Sprite*& s : sprites) s = engine::Sprite::Create(nullptr, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f});

    for (const engine::Transition kind :
         {engine::Transition::ColorTint, engine::Transition::SpriteSwap, engine::Transition::Animation}) {
        engine::Slider* slider = MakeSlider(m_Canvas, engine::SliderDirection::LeftToRight);
        engine::Image* image = slider->image();
        ASSERT_NE(image, nullptr) << "a control without a target takes its own graphic";
        slider->m_Transition = kind;
        // Not 1, so a tint that ignored the multiplier would fail the checks against `want *
        // 0.5f`.
        slider->m_Colors.m_ColorMultiplier = 0.5f;
        // Set before the image becomes the target, so the authored sprite is already in place when
        // SetTargetGraphic runs.
        image->SetSprite(authored);
        slider->SetTargetGraphic(image);  // the authored sprite is the normal one
        slider->m_SpriteState = {engine::Ref<engine::Sprite>(sprites[0]), engine::Ref<engine::Sprite>(sprites[1]),
                                 engine::Ref<engine::Sprite>(sprites[2]), engine::Ref<engine::Sprite>(sprites[4])};
        engine::Animator* animator = nullptr;
        if (kind == engine::Transition::Animation) {
            animator = slider->gameObject()->AddComponent<engine::Animator>();
            // The graph stays owned by the test's unique_ptr, which outlives the animator: that
            // goes with the slider at the end of the round.
            animator->SetController(graph.get());
        }
        // Taken before the first state change, as the reference for the two kinds that must not
        // touch the colour.
        const engine::Color before = image->color();

        for (size_t step = 0; step < std::size(path); ++step) {
            switch (step) {
                // The track spans screen x 540 to 740 at y 360, so 600 is on the slider.
                case 0: MouseTo(600, 360); Run(); break;
                case 1: Press(); Run(); break;
                // The pointer is still over the slider, yet the expected state is Selected:
                // selection outranks hover.
                case 2: Release(); Run(); break;
                // Far from the slider, so the click both takes the pointer off it and drops the
                // selection.
                case 3: ClickAt(5, 5); break;
                // No Run follows: the new state must show as soon as the call returns.
                case 4: slider->SetInteractable(false); break;
            }
            const SelectionState state = path[step];
            // Stops the test on a mismatch, since the expectations below are all chosen from
            // `state`.
            ASSERT_EQ(slider->currentSelectionState(), state) << static_cast<int>(kind) << " step " << step;
            EXPECT_EQ(slider->lastTransitionState(), state);
            const engine::ColorBlock& c = slider->m_Colors;
            const engine::Color want = state == SelectionState::Highlighted ? c.m_HighlightedColor
                                       : state == SelectionState::Pressed   ? c.m_PressedColor
                                       : state == SelectionState::Selected  ? c.m_SelectedColor
                                       : state == SelectionState::Disabled  ? c.m_DisabledColor
                                                                            : c.m_NormalColor;
            switch (kind) {
                case engine::Transition::ColorTint:
                    EXPECT_EQ(slider->lastTint(), want * 0.5f) << step;
                    EXPECT_EQ(image->color(), want * 0.5f) << step;
                    break;
                case engine::Transition::SpriteSwap: {
                    engine::Sprite* expected = state == SelectionState::Highlighted ? sprites[0]
                                               : state == SelectionState::Pressed   ? sprites[1]
                                               : state == SelectionState::Selected  ? sprites[2]
                                               : state == SelectionState::Disabled  ? sprites[4]
                                                                                    : authored;
                    EXPECT_EQ(image->sprite(), expected) << step;
                    EXPECT_EQ(image->color(), before) << "a swap leaves the colour";
                    break;
                }
                case engine::Transition::Animation:
                    EXPECT_EQ(slider->lastTrigger(), triggers[step]) << step;
                    EXPECT_TRUE(animator->GetBool(triggers[step])) << step << ": the trigger is set";
                    // Cleared by hand, so the next step starts without this trigger set.
                    animator->ResetTrigger(triggers[step]);
                    EXPECT_EQ(image->color(), before) << "an animation leaves the colour";
                    break;
                case engine::Transition::None: break;
            }
        }
        // The next slider is built at the same place under the same name, so this one must be gone
        // first.
        engine::Object::DestroyImmediate(slider->gameObject());
        Run();
    }
}

}  // namespace
}  // namespace ui_test
