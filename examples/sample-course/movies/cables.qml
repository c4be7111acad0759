import QtQuick
import Lectern.Movie

// Trailing cables, moved by the narrator: a cable across the walkway (frame 1), the same cable
// routed along the wall ("sync1") and run under a cover strip ("sync2"). The narration's sync
// bookmarks carry the same names, so the picture changes as the voice says it.
MovieClip {
    id: movie
    width: 400
    height: 250
    totalFrames: 30
    labels: [ FrameLabel { name: "sync1"; frame: 10 }, FrameLabel { name: "sync2"; frame: 20 } ]
    FrameScript { frame: 1; onEntered: movie.stop() }

    RectangleShape { width: 400; height: 250; radius: 6; fillColor: "#f6efe2" }
    // The wall with its socket, and the walkway with its yellow edges.
    RectangleShape { width: 400; height: 92; radius: 6; fillColor: "#e2d6c1" }
    RectangleShape { x: 24; y: 50; width: 26; height: 30; radius: 4; fillColor: "#ffffff"; lineColor: "#9c8f7a"; lineWidth: 1 }
    RectangleShape { x: 0; y: 140; width: 400; height: 58; fillColor: "#c9c3b8" }
    RectangleShape { x: 0; y: 140; width: 400; height: 4; fillColor: "#f2c14e" }
    RectangleShape { x: 0; y: 194; width: 400; height: 4; fillColor: "#f2c14e" }
    // A desk lamp on the far side, where the cable leads.
    RectangleShape { x: 330; y: 206; width: 46; height: 8; radius: 3; fillColor: "#5d6b7a" }
    RectangleShape { x: 350; y: 170; width: 6; height: 38; fillColor: "#5d6b7a" }

    // Frame 1: straight across the walkway, a trip waiting to happen.
    Item {
        Frames.from: 1; Frames.to: 9
        Rectangle { x: 36; y: 78; width: 5; height: 80; color: "#263238" }
        Rectangle { x: 38; y: 156; width: 320; height: 5; color: "#263238"; rotation: 8; transformOrigin: Item.Left }
        RectangleShape { x: 150; y: 100; width: 100; height: 30; radius: 15; fillColor: "#c62828"
            TextField { x: 0; y: 6; width: 100; height: 20
                htmlText: "<p align='center'><font face='Arial' size='13' color='#ffffff'><b>Trip!</b></font></p>" } }
    }
    // "sync1": along the wall and down the far side.
    Item {
        Frames.from: 10; Frames.to: 19
        Rectangle { x: 36; y: 78; width: 5; height: 14; color: "#263238" }
        Rectangle { x: 36; y: 88; width: 320; height: 5; color: "#263238" }
        Rectangle { x: 351; y: 88; width: 5; height: 84; color: "#263238" }
    }
    // "sync2": under a cover strip across the walkway.
    Item {
        Frames.from: 20; Frames.to: 30
        Rectangle { x: 36; y: 78; width: 5; height: 80; color: "#263238" }
        RectangleShape { x: 30; y: 152; width: 330; height: 14; radius: 7; fillColor: "#2b2b2b" }
        RectangleShape { x: 30; y: 156; width: 330; height: 3; fillColor: "#f2c14e" }
        Rectangle { x: 351; y: 164; width: 5; height: 8; color: "#263238" }
    }
    // What the picture says, for each of the three.
    TextField { Frames.from: 1; Frames.to: 9; x: 20; y: 214; width: 300; height: 24
        htmlText: "<p><font face='Arial' size='14' color='#9b2c2c'><b>Across the walkway</b></font></p>" }
    TextField { Frames.from: 10; Frames.to: 19; x: 20; y: 214; width: 300; height: 24
        htmlText: "<p><font face='Arial' size='14' color='#2e7d32'><b>Along the wall</b></font></p>" }
    TextField { Frames.from: 20; Frames.to: 30; x: 20; y: 214; width: 300; height: 24
        htmlText: "<p><font face='Arial' size='14' color='#2e7d32'><b>Under a cover</b></font></p>" }
}
