// The stage's own frames: drawn on a pool thread into one of two images, shown once drawn.
#include "desktop/stage_widget.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "../core/views/solved_scene.h"

namespace cw::desktop {
namespace {

// The default document's pair of wheels, seen whole.
struct PairScene : SolvedScene {
  PairScene() : SolvedScene(false) {
    solveAndSync();
    tree.root().setViewBox(-60, -60, 120, 120);
    frame(0.3, 120.0 / 200);
  }
};

TEST(StageWidgetTest, EachFrameShownIsTheSceneAsDrawnThen) {
  PairScene scene;
  StageWidget stage;
  stage.resize(200, 200);
  stage.attach(&scene.tree, nullptr);
  stage.setRevealed(true);
  for (double turn : {0.3, 0.9, 1.7}) {
    scene.frame(turn, 120.0 / 200);
    stage.redraw();
    // The paint starts the frame and, this one being quick, shows it.
    const QImage shown = stage.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(stage.showsScene()) << turn;
    EXPECT_FALSE(stage.drawing()) << turn;
    const QImage drawn = stage.render().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, drawn) << "turned to " << turn;
  }
}

}  // namespace
}  // namespace cw::desktop
