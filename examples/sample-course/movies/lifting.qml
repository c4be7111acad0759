import QtQuick
import QtQuick.Timeline
import Lectern.Movie

// Lifting and carrying (template 4): a stepwise animation. The worker walks up to the box and
// stops to plan (step0), crouches with a straight back and grips it (step1), then stands up
// with the box held close and carries it away (step2). Each step label is a rest: the movie
// stops there and the template offers its next button.
MovieClip {
    id: movie
    width: 520
    height: 380
    totalFrames: 72
    labels: [
        FrameLabel { name: "step0"; frame: 24 },
        FrameLabel { name: "tip1"; frame: 30 },
        FrameLabel { name: "step1"; frame: 48 },
        FrameLabel { name: "tip2"; frame: 60 },
        FrameLabel { name: "step2"; frame: 72 }
    ]
    FrameScript { frame: 24; onEntered: movie.stop() }
    FrameScript { frame: 48; onEntered: movie.stop() }
    FrameScript { frame: 72; onEntered: movie.stop() }

    // The room: a wall, a floor and a shelf to carry the box to.
    RectangleShape { width: 520; height: 380; radius: 14; fillColor: "#F6EFE2"
        shadow.enabled: true; shadow.distance: 3; shadow.blurX: 10; shadow.blurY: 10; shadow.alpha: 0.2 }
    RectangleShape { y: 300; width: 520; height: 80; radius: 14; fillColor: "#D9CBB2" }
    RectangleShape { y: 300; width: 520; height: 4; fillColor: "#B8A88C" }
    RectangleShape { x: 20; y: 150; width: 70; height: 10; radius: 3; fillColor: "#8D6E63" }
    RectangleShape { x: 26; y: 160; width: 6; height: 140; fillColor: "#8D6E63" }
    RectangleShape { x: 78; y: 160; width: 6; height: 140; fillColor: "#8D6E63" }

    // A notice board on the wall. On the way to each step (at the labels tip1 and tip2) the
    // template pins the step's tip card, the sub-screen's img, into the image holder.
    RectangleShape { x: 330; y: 16; width: 176; height: 116; radius: 6; fillColor: "#A1887F" }
    RectangleShape { x: 338; y: 24; width: 160; height: 100; fillColor: "#EFE6D6" }
    Item { objectName: "imageHolder"; x: 338; y: 24; scale: 0.4; transformOrigin: Item.TopLeft }

    component Limb: Rectangle { x: -7; width: 14; height: 58; radius: 7; color: "#1F4E79" }

    // The box, on the floor until it is lifted.
    Item {
        id: box
        x: 155; y: 250
        RectangleShape { width: 70; height: 52; radius: 4; fillColor: "#C8954F"; lineColor: "#8A5F2C"; lineWidth: 2 }
        RectangleShape { x: 30; width: 10; height: 52; fillColor: "#E8C38A" }
    }

    // The worker faces left; every joint turns about its own top.
    Item {
        id: worker
        x: 460
        Item {
            id: hip
            y: 184
            // The back leg, then the torso with the head and arms, then the front leg.
            Item { id: backThigh; rotation: 0; transformOrigin: Item.TopLeft
                Limb { color: "#173A5C" }
                Item { id: backShin; y: 58; transformOrigin: Item.TopLeft
                    Limb { color: "#173A5C" }
                    Item { y: 54; rotation: -backThigh.rotation - backShin.rotation; transformOrigin: Item.TopLeft
                        RectangleShape { x: -16; width: 24; height: 8; radius: 4; fillColor: "#333333" } } } }
            Item { id: torso; transformOrigin: Item.TopLeft
                Rectangle { x: -10; y: -92; width: 20; height: 96; radius: 10; color: "#F2B705" }
                EllipseShape { x: -17; y: -128; width: 34; height: 34; fillColor: "#F1C9A5"; lineColor: "#C99B74"; lineWidth: 1 }
                RectangleShape { x: -19; y: -132; width: 38; height: 14; radius: 7; fillColor: "#F2B705" }
                Item { id: upperArm; y: -86; transformOrigin: Item.TopLeft
                    Limb { height: 50; color: "#D99E00" }
                    Item { id: forearm; y: 48; transformOrigin: Item.TopLeft
                        Limb { height: 46; color: "#F1C9A5" } } } }
            Item { id: frontThigh; transformOrigin: Item.TopLeft
                Limb { }
                Item { id: frontShin; y: 58; transformOrigin: Item.TopLeft
                    Limb { }
                    Item { y: 54; rotation: -frontThigh.rotation - frontShin.rotation; transformOrigin: Item.TopLeft
                        RectangleShape { x: -16; width: 24; height: 8; radius: 4; fillColor: "#333333" } } } }
        }
    }

    // What each step is about, at the bottom of the picture.
    component Caption: Text {
        x: 24; y: 326
        font.family: "Arial"; font.pixelSize: 20; font.bold: true; color: "#3D2E1A"
    }
    Caption { Frames.from: 1; Frames.to: 24; text: "1   Plan the lift" }
    Caption { Frames.from: 25; Frames.to: 48; text: "2   Bend your knees, grip firmly" }
    Caption { Frames.from: 49; text: "3   Hold it close, move your feet" }

    Timeline {
        startFrame: 1; endFrame: 72; enabled: true; currentFrame: movie.currentFrame
        // Walking up to the box, legs swinging.
        KeyframeGroup { target: worker; property: "x"
            Keyframe { frame: 1; value: 460 } Keyframe { frame: 24; value: 290 }
            Keyframe { frame: 48; value: 290 } Keyframe { frame: 56; value: 290 }
            Keyframe { frame: 72; value: 150 } }
        KeyframeGroup { target: frontThigh; property: "rotation"
            Keyframe { frame: 1; value: 0 } Keyframe { frame: 6; value: 22 } Keyframe { frame: 12; value: -18 }
            Keyframe { frame: 18; value: 22 } Keyframe { frame: 24; value: 0 }
            Keyframe { frame: 40; value: 80 } Keyframe { frame: 48; value: 80 }
            Keyframe { frame: 56; value: 0 } Keyframe { frame: 61; value: 20 } Keyframe { frame: 66; value: -16 }
            Keyframe { frame: 72; value: 0 } }
        KeyframeGroup { target: backThigh; property: "rotation"
            Keyframe { frame: 1; value: 0 } Keyframe { frame: 6; value: -18 } Keyframe { frame: 12; value: 22 }
            Keyframe { frame: 18; value: -18 } Keyframe { frame: 24; value: 0 }
            Keyframe { frame: 40; value: 78 } Keyframe { frame: 48; value: 78 }
            Keyframe { frame: 56; value: 0 } Keyframe { frame: 61; value: -16 } Keyframe { frame: 66; value: 20 }
            Keyframe { frame: 72; value: 0 } }
        // Crouching: the knees go forward, the shins back, the hips down, the back straight.
        KeyframeGroup { target: frontShin; property: "rotation"
            Keyframe { frame: 24; value: 0 } Keyframe { frame: 40; value: -100 } Keyframe { frame: 48; value: -100 }
            Keyframe { frame: 56; value: 0 } }
        KeyframeGroup { target: backShin; property: "rotation"
            Keyframe { frame: 24; value: 0 } Keyframe { frame: 40; value: -112 } Keyframe { frame: 48; value: -112 }
            Keyframe { frame: 56; value: 0 } }
        KeyframeGroup { target: hip; property: "y"
            Keyframe { frame: 24; value: 184 } Keyframe { frame: 40; value: 240 } Keyframe { frame: 48; value: 240 }
            Keyframe { frame: 56; value: 184 } }
        KeyframeGroup { target: torso; property: "rotation"
            Keyframe { frame: 24; value: 0 } Keyframe { frame: 40; value: -25 } Keyframe { frame: 48; value: -25 }
            Keyframe { frame: 56; value: 0 } }
        // The arms hang, reach down to the box, then hold it at the waist.
        KeyframeGroup { target: upperArm; property: "rotation"
            Keyframe { frame: 1; value: 8 } Keyframe { frame: 24; value: 8 } Keyframe { frame: 40; value: 42 }
            Keyframe { frame: 48; value: 42 } Keyframe { frame: 56; value: 20 } }
        KeyframeGroup { target: forearm; property: "rotation"
            Keyframe { frame: 24; value: 0 } Keyframe { frame: 40; value: 0 } Keyframe { frame: 48; value: 0 }
            Keyframe { frame: 56; value: 70 } }
        // The box goes up with the hands and along with the worker.
        KeyframeGroup { target: box; property: "y"
            Keyframe { frame: 48; value: 250 } Keyframe { frame: 56; value: 128 } }
        KeyframeGroup { target: box; property: "x"
            Keyframe { frame: 48; value: 155 } Keyframe { frame: 56; value: 216 } Keyframe { frame: 72; value: 76 } }
    }
}
