import QtQuick
import QtQuick.Timeline
import Lectern.Movie

// The course's intro, to make your own: 114 frames (about 4 s), a "skip_button" that jumps to
// the label "end", the sound turned to full on frame 1, and "complete" raised on frame 114,
// where the room takes over. Change the artwork and the place of "end"; keep the rest.
MovieClip {
    id: intro
    width: 1070
    height: 650
    totalFrames: 114
    labels: [ FrameLabel { name: "end"; frame: 96 } ]

    FrameScript { frame: 1; onEntered: Stage.soundVolume = 1 }
    FrameScript { frame: 114; onEntered: { intro.stop(); intro.dispatch("complete", {}) } }

    RectangleShape { width: 1070; height: 650; fillColor: "#14213a" }
    TextField {
        id: title
        x: 135; y: 300; width: 800; height: 50
        htmlText: "<p align='center'><font face='Arial' size='34' color='#ffffff'><b>Course title</b></font></p>"
    }

    MovieButton {
        objectName: "skip_button"
        x: 940; y: 596; width: 110; height: 34
        onClicked: intro.gotoAndPlay("end")
        RectangleShape {
            objectName: "up"
            width: 110; height: 34; radius: 17; fillColor: "#2b3b5e"
            TextField { y: 8; width: 110; height: 20
                htmlText: "<p align='center'><font face='Arial' size='12' color='#ffffff'>Skip intro</font></p>" }
        }
    }

    Timeline {
        startFrame: 1; endFrame: 114; enabled: true
        currentFrame: intro.currentFrame
        KeyframeGroup { target: title; property: "opacity"
            Keyframe { frame: 1; value: 0 } Keyframe { frame: 30; value: 1 }
            Keyframe { frame: 96; value: 1 } Keyframe { frame: 114; value: 0 } }
    }
}
