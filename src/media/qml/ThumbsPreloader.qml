import QtQuick
import QtQuick.Timeline
import Lectern.Movie
import Lectern.Media

// A small card: caption and three pulsing dots above a rounded bar, the percentage beside it.
ThumbsPreloader {
    width: 380
    height: 100

    RectangleShape {
        objectName: "card"
        width: 380
        height: 100
        radius: 14
        fillColor: "#ffffff"
        shadow.enabled: true
        shadow.distance: 6
        shadow.angle: 90
        shadow.blurX: 20
        shadow.blurY: 20
        shadow.alpha: 0.18
        shadow.color: "#0b1220"
        shadow.quality: 2
    }

    TextField {
        objectName: "loadingWhat"
        x: 24
        y: 24
        width: 260
        height: 22
        fontFamily: "Arial"
        fontSize: 13
        bold: true
        letterSpacing: 1.2
        color: "#334155"
    }

    MovieClip {
        id: dots
        objectName: "loadingMsg"
        x: 316
        y: 31
        width: 38
        height: 8
        totalFrames: 24

        EllipseShape { id: dot1; x: 0; width: 8; height: 8; fillColor: "#2563eb" }
        EllipseShape { id: dot2; x: 15; width: 8; height: 8; fillColor: "#2563eb" }
        EllipseShape { id: dot3; x: 30; width: 8; height: 8; fillColor: "#2563eb" }

        Timeline {
            startFrame: 1
            endFrame: 24
            enabled: true
            currentFrame: dots.currentFrame
            KeyframeGroup {
                target: dot1; property: "opacity"
                Keyframe { frame: 1; value: 1 } Keyframe { frame: 8; value: 0.25 } Keyframe { frame: 24; value: 1 }
            }
            KeyframeGroup {
                target: dot2; property: "opacity"
                Keyframe { frame: 1; value: 0.25 } Keyframe { frame: 8; value: 1 } Keyframe { frame: 16; value: 0.25 } Keyframe { frame: 24; value: 0.25 }
            }
            KeyframeGroup {
                target: dot3; property: "opacity"
                Keyframe { frame: 1; value: 0.25 } Keyframe { frame: 8; value: 0.25 } Keyframe { frame: 16; value: 1 } Keyframe { frame: 24; value: 0.25 }
            }
        }
    }

    RectangleShape {
        objectName: "track"
        x: 26
        y: 66
        width: 260
        height: 10
        radius: 5
        fillColor: "#e2e8f0"
    }

    RectangleShape {
        objectName: "bar"
        x: 26
        y: 66
        width: 260
        height: 10
        radius: 5
        fillColor: "#2563eb"
    }

    TextField {
        objectName: "perc"
        x: 296
        y: 58
        width: 60
        height: 26
        align: TextField.AlignRight
        fontFamily: "Arial"
        fontSize: 17
        bold: true
        color: "#0f172a"
    }
}
