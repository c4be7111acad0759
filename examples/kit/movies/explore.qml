import QtQuick
import Lectern.Movie

// A starting point for a Template 10 screen (a click on each button) or a Template 11 screen
// (the pointer over each button): each button is named after the label of its step and jumps
// there; the room shows that step's texts, and its forward button once every button was used.
MovieClip {
    id: movie
    width: 1070
    height: 650
    totalFrames: 40
    labels: [ FrameLabel { name: "start"; frame: 1 }, FrameLabel { name: "one"; frame: 10 },
              FrameLabel { name: "two"; frame: 20 }, FrameLabel { name: "three"; frame: 30 } ]
    FrameScript { frame: 1; onEntered: movie.stop() }
    FrameScript { frame: 10; onEntered: movie.stop() }
    FrameScript { frame: 20; onEntered: movie.stop() }
    FrameScript { frame: 30; onEntered: movie.stop() }

    component Spot: MovieButton {
        property color colour
        width: 140; height: 140
        RectangleShape { objectName: "up"; width: 140; height: 140; radius: 16; fillColor: colour }
        RectangleShape { objectName: "over"; width: 140; height: 140; radius: 16; fillColor: Qt.darker(colour, 1.2) }
    }
    Spot { objectName: "one"; colour: "#e07a5f"; x: 500; y: 240 }
    Spot { objectName: "two"; colour: "#81b29a"; x: 670; y: 240 }
    Spot { objectName: "three"; colour: "#7fb3e0"; x: 840; y: 240 }
}
