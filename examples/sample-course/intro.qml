import QtQuick
import QtQuick.Timeline
import Lectern.Movie

// The course's intro: the logo and title come in, hold, and fade out; the skip button jumps to
// the fade-out. On its first frame it turns the sound to full; on its last it tells the room
// that it is complete.
MovieClip {
    id: intro
    width: 1070
    height: 650
    totalFrames: 114
    labels: [ FrameLabel { name: "end"; frame: 96 } ]

    // Full sound for the course, whatever the last run left.
    FrameScript { frame: 1; onEntered: Stage.soundVolume = 1 }
    FrameScript { frame: 114; onEntered: { intro.stop(); intro.dispatch("complete", {}) } }

    RectangleShape { width: 1070; height: 650; fillColor: "#14213a" }
    EllipseShape { id: glow; x: 285; y: -120; width: 500; height: 500; fillColor: "#1f3b6e"; opacity: 0.6 }

    Item {
        id: card
        width: 1070
        height: 650
        Image {
            id: logo
            x: 471; y: 170
            width: 128; height: 128
            source: "images/logo.png"
            fillMode: Image.PreserveAspectFit
        }
        TextField {
            id: title
            x: 135; y: 344; width: 800; height: 50
            opacity: 0
            htmlText: "<p align='center'><font face='Arial' size='34' color='#ffffff'><b>Workplace Safety Essentials</b></font></p>"
        }
        TextField {
            id: tagline
            x: 135; y: 378; width: 800; height: 30
            opacity: 0
            htmlText: "<p align='center'><font face='Arial' size='16' color='#9fb4d9'>Fifteen minutes that keep you and your colleagues safe</font></p>"
        }
    }

    MovieButton {
        objectName: "skip_button"
        x: 940; y: 596; width: 110; height: 34
        onClicked: intro.gotoAndPlay("end")
        RectangleShape {
            objectName: "up"
            width: 110; height: 34; radius: 17
            fillColor: "#2b3b5e"
            TextField { x: 0; y: 8; width: 110; height: 20
                htmlText: "<p align='center'><font face='Arial' size='12' color='#ffffff'>Skip intro</font></p>" }
        }
        RectangleShape {
            objectName: "over"
            width: 110; height: 34; radius: 17
            fillColor: "#2f6fed"
            TextField { x: 0; y: 8; width: 110; height: 20
                htmlText: "<p align='center'><font face='Arial' size='12' color='#ffffff'>Skip intro</font></p>" }
        }
    }

    Timeline {
        startFrame: 1
        endFrame: 114
        enabled: true
        currentFrame: intro.currentFrame
        KeyframeGroup { target: logo; property: "opacity"
            Keyframe { frame: 1; value: 0 } Keyframe { frame: 24; value: 1 } }
        KeyframeGroup { target: logo; property: "scale"
            Keyframe { frame: 1; value: 0.7 } Keyframe { frame: 24; value: 1; easing.type: Easing.OutBack } }
        // The title and tagline wait unseen from the first frame until their turn.
        KeyframeGroup { target: title; property: "opacity"
            Keyframe { frame: 1; value: 0 } Keyframe { frame: 14; value: 0 } Keyframe { frame: 40; value: 1 } }
        KeyframeGroup { target: title; property: "y"
            Keyframe { frame: 1; value: 344 } Keyframe { frame: 14; value: 344 } Keyframe { frame: 40; value: 320; easing.type: Easing.OutCubic } }
        KeyframeGroup { target: tagline; property: "opacity"
            Keyframe { frame: 1; value: 0 } Keyframe { frame: 30; value: 0 } Keyframe { frame: 56; value: 1 } }
        KeyframeGroup { target: card; property: "opacity"
            Keyframe { frame: 96; value: 1 } Keyframe { frame: 114; value: 0 } }
        KeyframeGroup { target: glow; property: "scale"
            Keyframe { frame: 1; value: 0.8 } Keyframe { frame: 114; value: 1.15 } }
    }
}
