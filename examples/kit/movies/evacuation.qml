import QtQuick
import Lectern.Movie

// A content animation that stops at eleven places: the way out of the building when the alarm
// sounds, one stop at a time, with smoke drifting under the ceiling. At each stop the movie
// stands still until the learner presses Continue (a play-on button: its name holds
// "instance"); after the last one, "stepnext" leads on to the next screen. Each stop carries a
// label, "step0" to "step10", so that on a Template 9 screen the room shows the main screen's
// text at the first stop and sub-screen k's at stop k + 1.
//
// The smoke is a Fog layer made on the first frame (a loop of 20 s, its artwork 900 above the
// layer's top, so that only the artwork's lower edge hangs into the scene) and put second from
// the top of the movie's children, below the Continue button.
MovieClip {
    id: movie
    width: 1070
    height: 650
    totalFrames: 454
    labels: [
        FrameLabel { name: "step0"; frame: 33 }, FrameLabel { name: "step1"; frame: 75 },
        FrameLabel { name: "step2"; frame: 115 }, FrameLabel { name: "step3"; frame: 155 },
        FrameLabel { name: "step4"; frame: 196 }, FrameLabel { name: "step5"; frame: 240 },
        FrameLabel { name: "step6"; frame: 282 }, FrameLabel { name: "step7"; frame: 325 },
        FrameLabel { name: "step8"; frame: 368 }, FrameLabel { name: "step9"; frame: 411 },
        FrameLabel { name: "step10"; frame: 454 }
    ]

    // The rest frames, and where the walker stands at each (the way's corners in between).
    readonly property var stops: [33, 75, 115, 155, 196, 240, 282, 325, 368, 411, 454]
    readonly property var places: [[520, 470], [600, 470], [680, 470], [760, 470], [840, 470],
                                   [900, 400], [900, 320], [840, 250], [760, 250], [680, 180],
                                   [560, 150]]
    property var fog1: null

    // The stop the playhead is at or heading for.
    readonly property int stopIndex: {
        for (let i = 0; i < stops.length; ++i)
            if (currentFrame <= stops[i])
                return i
        return stops.length - 1
    }
    // The walker between the previous stop and the next one.
    function walkerAt(axis) {
        const i = stopIndex
        const from = i === 0 ? [460, 470] : places[i - 1]
        const start = i === 0 ? 1 : stops[i - 1]
        const t = Math.max(0, Math.min(1, (currentFrame - start) / (stops[i] - start)))
        return from[axis] + (places[i][axis] - from[axis]) * t
    }

    Component { id: fogLayer; Fog { duration: 20; offset: -900; artwork: smoke } }
    Component {
        id: smoke
        Item {
            width: 1070; height: 1150; opacity: 0.5
            Repeater {
                model: [ [-80, 930, 360, 150], [200, 900, 420, 190], [520, 940, 380, 140],
                         [800, 905, 420, 180], [990, 930, 360, 150] ]
                EllipseShape {
                    required property var modelData
                    x: modelData[0]; y: modelData[1]; width: modelData[2]; height: modelData[3]
                    fillColor: "#b9bec6"
                }
            }
        }
    }

    FrameScript {
        frame: 1
        onEntered: {
            if (movie.fog1)
                return
            movie.fog1 = fogLayer.createObject(movie)
            // Second from the top: just below the Continue button.
            movie.addChildAt(movie.fog1, movie.children.length - 2)
        }
    }
    // Every stop is a rest.
    FrameScript { frame: 33; onEntered: movie.stop() }
    FrameScript { frame: 75; onEntered: movie.stop() }
    FrameScript { frame: 115; onEntered: movie.stop() }
    FrameScript { frame: 155; onEntered: movie.stop() }
    FrameScript { frame: 196; onEntered: movie.stop() }
    FrameScript { frame: 240; onEntered: movie.stop() }
    FrameScript { frame: 282; onEntered: movie.stop() }
    FrameScript { frame: 325; onEntered: movie.stop() }
    FrameScript { frame: 368; onEntered: movie.stop() }
    FrameScript { frame: 411; onEntered: movie.stop() }
    FrameScript { frame: 454; onEntered: movie.stop() }

    // The floor plan: the office, the corridor, the stairs and the way out.
    RectangleShape { x: 440; y: 110; width: 600; height: 420; radius: 8; fillColor: "#f3efe6"; lineColor: "#c8bfae"; lineWidth: 2 }
    RectangleShape { x: 460; y: 430; width: 460; height: 80; fillColor: "#e6dfd0" }
    RectangleShape { x: 860; y: 210; width: 80; height: 300; fillColor: "#e6dfd0" }
    RectangleShape { x: 520; y: 130; width: 420; height: 140; fillColor: "#e6dfd0" }
    RectangleShape { x: 470; y: 120; width: 90; height: 60; radius: 4; fillColor: "#2e8b57" }
    TextField { x: 470; y: 138; width: 90; height: 24
        htmlText: "<p align='center'><font face='Arial' size='14' color='#ffffff'><b>EXIT</b></font></p>" }
    Repeater {
        model: movie.places.length
        EllipseShape {
            required property int index
            x: movie.places[index][0] - 7; y: movie.places[index][1] - 7; width: 14; height: 14
            fillColor: index < movie.stopIndex || (index === movie.stopIndex && !movie.playing) ? "#2f6fed" : "#c8ced8"
        }
    }
    // The walker.
    Item {
        x: movie.walkerAt(0) - 12
        y: movie.walkerAt(1) - 40
        EllipseShape { x: 4; width: 16; height: 16; fillColor: "#f0c8a0" }
        RectangleShape { x: 2; y: 16; width: 20; height: 24; radius: 4; fillColor: "#2f6fed" }
    }
    // The stop the walker is at.
    TextField {
        x: 440; y: 552; width: 300; height: 34
        htmlText: "<p align='left'><font face='Arial' size='17' color='#1F4E79'><b>Stop " + (movie.stopIndex + 1) + " of 11</b></font></p>"
    }

    // The last stop leads on.
    MovieButton {
        objectName: "stepnext"
        visible: movie.currentFrame === 454
        x: 890; y: 546; width: 150; height: 40
        RectangleShape { objectName: "up"; width: 150; height: 40; radius: 20; fillColor: "#2e8b57"
            TextField { y: 9; width: 150; height: 22
                htmlText: "<p align='center'><font face='Arial' size='15' color='#ffffff'><b>Done</b></font></p>" } }
    }
    // Continue, while the movie stands at a stop before the last: the topmost child.
    MovieButton {
        id: next
        objectName: "instance1"
        visible: !movie.playing && movie.currentFrame < 454
        x: 890; y: 546; width: 150; height: 40
        RectangleShape { objectName: "up"; width: 150; height: 40; radius: 20; fillColor: "#2f6fed"
            TextField { y: 9; width: 150; height: 22
                htmlText: "<p align='center'><font face='Arial' size='15' color='#ffffff'><b>Continue</b></font></p>" } }
    }
}
