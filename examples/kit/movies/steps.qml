import QtQuick
import Lectern.Movie

// A starting point for a Template 4 screen: the movie plays to "step0" and, at each press of the
// room's Next button, on to the next step's label, where it stops. The picture of sub-screen k
// (its `img`) comes into `imageHolder` on the way to step k. Replace the boxes with your artwork.
MovieClip {
    id: movie
    width: 1070
    height: 650
    totalFrames: 60
    labels: [ FrameLabel { name: "step0"; frame: 20 }, FrameLabel { name: "step1"; frame: 40 },
              FrameLabel { name: "step2"; frame: 60 } ]
    FrameScript { frame: 20; onEntered: movie.stop() }
    FrameScript { frame: 40; onEntered: movie.stop() }
    FrameScript { frame: 60; onEntered: movie.stop() }

    RectangleShape { x: 500; y: 130; width: 520; height: 360; radius: 12; fillColor: "#f3efe6"
                     lineColor: "#c8bfae"; lineWidth: 2 }
    // A marker that walks along with the steps.
    EllipseShape {
        x: 540 + (movie.currentFrame - 1) / 59 * 420; y: 440; width: 24; height: 24
        fillColor: "#2f6fed"
    }
    Item { objectName: "imageHolder"; x: 560; y: 160; scale: 0.6; transformOrigin: Item.TopLeft }
}
