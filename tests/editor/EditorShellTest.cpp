/*
 * Checks the editor shell built over a processor. Its starting size and design come from the
 * processor's editorWidth: 849 gives the full design and 707 the collapsed one. Its constrainer
 * allows half to double the design size at that design's ratio. The collapse and expand buttons
 * swap width, ratio and editorWidth at any scale. Moves, unrelated components and re-showing the
 * same content type change nothing.
 */
#include <gtest/gtest.h>

#include "common/TestHelpers.h"
#include "editor/MainComponent.h"
#include "editor/PluginEditor.h"

#include <memory>

namespace
{
// Width / height of the two designs, each divided in single precision.
constexpr double fullRatio = 1.5664206743240356;      // 849.0f / 542.0f
// The constrainer's ratio is compared with EXPECT_EQ, so these must be exactly the float quotients
// widened to double, not the double quotients.
constexpr double collapsedRatio = 1.3044281005859375; // 707.0f / 542.0f

// The constrainer's four size limits, read into one value so that each can be checked by name.
struct Limits
{
    int minWidth, minHeight, maxWidth, maxHeight;
};

Limits limitsOf (const juce::ComponentBoundsConstrainer& c)
{
    return { c.getMinimumWidth(), c.getMinimumHeight(), c.getMaximumWidth(), c.getMaximumHeight() };
}

// The processor lives for the whole test while open() replaces the editor over it, so an
// editorWidth set before open() decides the design that editor is built with.
class EditorShellTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The editor goes before the thread is stopped, as it started that thread.
        editor.reset();
        // The editor started the analysis thread; stop it with more than the 200 ms the
        // processor's destructor allows, which a sanitizer build on a busy machine can miss.
        processor.processor.stopThread (2000);
        testing_support::pumpMessages (20);
    }

    QuarvelEditor& open()
    {
        editor = std::make_unique<QuarvelEditor> (processor);
        // Construction posts asynchronous work, so the message loop runs briefly before anything
        // is checked.
        testing_support::pumpMessages (20);
        return *editor;
    }

    MainComponent& mainView() { return *dynamic_cast<MainComponent*> (editor->content.get()); }

    QuarvelProcessor processor;
    std::unique_ptr<QuarvelEditor> editor;
};
} // namespace

TEST_F (EditorShellTest, TakesTheDesignSizeItsLimitsAndRatio)
{
    auto& e = open();

    EXPECT_EQ (e.getWidth(), 849);
    EXPECT_EQ (e.getHeight(), 542);
    EXPECT_TRUE (e.isResizable());
    EXPECT_EQ (e.getConstrainer(), &e.boundsConstrainer);

    const auto limits = limitsOf (e.boundsConstrainer);
    // Half and double the 849 x 542 design, with integer width: 849 / 2 = 424.5 gives 424, 542 / 2
    // = 271, 1698 and 1084.
    EXPECT_EQ (limits.minWidth, 424);
    EXPECT_EQ (limits.minHeight, 271);
    EXPECT_EQ (limits.maxWidth, 1698);
    EXPECT_EQ (limits.maxHeight, 1084);
    EXPECT_EQ (e.boundsConstrainer.getFixedAspectRatio(), fullRatio);

    ASSERT_NE (dynamic_cast<MainComponent*> (e.content.get()), nullptr);
    EXPECT_EQ (e.content->getBounds(), e.getLocalBounds());
    EXPECT_EQ (e.content->getParentComponent(), &e);
}

TEST_F (EditorShellTest, BuiltWhileCollapsedTakesTheNarrowDesign)
{
    // Set before open() so that the editor is built narrow, with 707 / 2 = 353.5 giving a minimum
    // width of 353 and double 707 giving a maximum of 1414.
    processor.editorWidth = 707;
    auto& e = open();

    EXPECT_EQ (e.getWidth(), 707);
    EXPECT_EQ (e.getHeight(), 542);
    const auto limits = limitsOf (e.boundsConstrainer);
    EXPECT_EQ (limits.minWidth, 353);
    EXPECT_EQ (limits.minHeight, 271);
    EXPECT_EQ (limits.maxWidth, 1414);
    EXPECT_EQ (limits.maxHeight, 1084);
    EXPECT_EQ (e.boundsConstrainer.getFixedAspectRatio(), collapsedRatio);

    // The main view starts collapsed too: only the arrow that widens it is offered.
    EXPECT_TRUE (mainView().expandButton.isVisible());
    EXPECT_FALSE (mainView().collapseButton.isVisible());
}

TEST_F (EditorShellTest, FollowsTheSidePanelAtEveryScale)
{
    struct Case
    {
        int height, fullWidth, collapsedWidth;
    };

    // The widths at each height follow the two designs' widths truncated: at 271, 849 * 0.5 =
    // 424.5 gives 424 and 707 * 0.5 = 353.5 gives 353.
    for (const auto& c : { Case { 542, 849, 707 }, Case { 271, 424, 353 }, Case { 1084, 1698, 1414 } })
    {
        SCOPED_TRACE (c.height);
        // Every round starts from the full design, whatever the round before left in the
        // processor.
        processor.editorWidth = 849;
        auto& e = open();
        e.setSize (c.fullWidth, c.height);
        auto& view = mainView();

        view.collapseButton.triggerClick();
        // Collapsing resizes the editor asynchronously, so the loop is pumped until the width
        // moves, failing after 2 s.
        ASSERT_TRUE (testing_support::pumpUntil ([&] { return e.getWidth() != c.fullWidth; }, 2000));
        EXPECT_EQ (e.getWidth(), c.collapsedWidth);
        EXPECT_EQ (e.getHeight(), c.height);
        EXPECT_EQ (processor.editorWidth, 707);
        EXPECT_EQ (e.boundsConstrainer.getFixedAspectRatio(), collapsedRatio);
        EXPECT_EQ (view.getBounds(), e.getLocalBounds());
        EXPECT_TRUE (view.expandButton.isVisible());
        EXPECT_FALSE (view.collapseButton.isVisible());

        view.expandButton.triggerClick();
        ASSERT_TRUE (testing_support::pumpUntil ([&] { return e.getWidth() == c.fullWidth; }, 2000));
        EXPECT_EQ (e.getHeight(), c.height);
        EXPECT_EQ (processor.editorWidth, 849);
        EXPECT_EQ (e.boundsConstrainer.getFixedAspectRatio(), fullRatio);
        EXPECT_TRUE (view.collapseButton.isVisible());
        EXPECT_FALSE (view.expandButton.isVisible());
        // The old editor is destroyed here so that it is gone before the next round's open()
        // builds a new one.
        editor.reset();
    }
}

TEST_F (EditorShellTest, ResizingWhileCollapsedKeepsTheNarrowRatioWithinTheOriginalLimits)
{
    auto& e = open();
    mainView().collapseButton.triggerClick();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return e.getWidth() == 707; }, 2000));

    // What the resize corner does with a drag: ask for a size, let the constrainer decide.
    struct Case
    {
        juce::Rectangle<int> asked;
        int width, height;
    };

    // 600 * 707 / 542 = 782.66 rounds to 783. At 5000 the maximum height 1084 holds and its width
    // is 1414. At 100 the minimum width of 424 holds and 424 / 1.3044 gives a height of 325.
    for (const auto& c : { Case { { 0, 0, 707, 600 }, 783, 600 },    // 600 * 707 / 542 = 782.66
                           Case { { 0, 0, 5000, 5000 }, 1414, 1084 }, // the height limit decides
                           Case { { 0, 0, 100, 100 }, 424, 325 } })   // the full design's minimum width stays
    {
        SCOPED_TRACE (c.asked.toString());
        // The request goes through the editor's constrainer, as a drag of the resize corner does.
        e.setBoundsConstrained (c.asked);
        EXPECT_EQ (e.getWidth(), c.width);
        EXPECT_EQ (e.getHeight(), c.height);
    }

    EXPECT_EQ (mainView().getBounds(), e.getLocalBounds());
}

TEST_F (EditorShellTest, IgnoresMovesAndOtherComponents)
{
    auto& e = open();
    auto& view = mainView();

    // Only a move of the content, with no resize, which must leave the editor's size alone.
    view.setTopLeftPosition (5, 7);
    EXPECT_EQ (e.getWidth(), 849);
    EXPECT_EQ (e.getHeight(), 542);

    juce::Component stranger;
    stranger.setSize (100, 100);
    // A resize notice from a component that is not the content must not resize the editor.
    e.componentMovedOrResized (stranger, false, true);
    EXPECT_EQ (e.getWidth(), 849);
    EXPECT_EQ (e.getHeight(), 542);
}

TEST_F (EditorShellTest, ShowingTheSameContentTypeAgainBuildsNothing)
{
    auto& e = open();
    auto* before = e.content.get();

    e.showContentComponent<MainComponent> (processor);
    EXPECT_EQ (e.content.get(), before);
    EXPECT_EQ (e.getNumChildComponents(), 2); // the main view and the resize corner
}
