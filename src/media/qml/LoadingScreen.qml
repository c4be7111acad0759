import QtQuick
import QtQuick.Timeline
import Lectern.Movie
import Lectern.Media
import "." as Layouts

// Frame "screen": the course's texts and pictures above the progress card; frame "preloader":
// the card alone in the middle of the scene.
LoadingScreen {
    id: screen
    width: 1070
    height: 650
    totalFrames: 2
    labels: [
        FrameLabel { name: "screen"; frame: 1 },
        FrameLabel { name: "preloader"; frame: 2 }
    ]

    RectangleShape {
        objectName: "backdrop"
        width: 1070
        height: 650
        fillColor: "#eef2f7"
    }
    EllipseShape {
        objectName: "glowLeft"
        x: -180
        y: -220
        width: 560
        height: 560
        fillColor: "#e3e9f4"
    }
    EllipseShape {
        objectName: "glowRight"
        x: 760
        y: 380
        width: 480
        height: 480
        fillColor: "#e6ebf5"
    }

    TextField {
        objectName: "loading_text1"
        Frames.to: 1
        x: 135
        y: 64
        width: 800
        wordWrap: true
        multiline: true
        autoSize: TextField.Left
        align: TextField.AlignCenter
        fontFamily: "Arial"
        fontSize: 28
        bold: true
        color: "#0f172a"
    }
    Item {
        objectName: "loading_image1"
        Frames.to: 1
        x: 360
        y: 150
        width: 150
        height: 150
    }
    Item {
        objectName: "loading_image2"
        Frames.to: 1
        x: 560
        y: 150
        width: 150
        height: 150
    }
    TextField {
        objectName: "loading_text2"
        Frames.to: 1
        x: 185
        y: 322
        width: 700
        wordWrap: true
        multiline: true
        autoSize: TextField.Left
        align: TextField.AlignCenter
        fontFamily: "Arial"
        fontSize: 16
        color: "#475569"
    }

    Item {
        id: preloaderSlot
        objectName: "preloaderSlot"
        x: 345
        y: 440

        // The preloader as its own layout draws it.
        Layouts.ThumbsPreloader {
            objectName: "preloader"
        }
    }

    Timeline {
        startFrame: 1
        endFrame: 2
        enabled: true
        currentFrame: screen.currentFrame
        KeyframeGroup {
            target: preloaderSlot; property: "y"
            Keyframe { frame: 1; value: 440 }
            Keyframe { frame: 2; value: 275 }
        }
    }
}
