import QtQuick
import QtQuick.Timeline
import Lectern.Movie
import Lectern.Templates

// Template 3: a folder lies on the desk, its cover swings open and the sheet inside settles,
// tilted, under the screen's text; the label "mainpage" is where the text comes.
FolderScreen {
    MovieClip {
        id: folder
        objectName: "folderAnimation"
        width: 1070
        height: 650
        totalFrames: 40
        labels: [
            FrameLabel { name: "closed"; frame: 1 },
            FrameLabel { name: "opening"; frame: 6 },
            FrameLabel { name: "mainpage"; frame: 30 }
        ]
        FrameScript { frame: 40; onEntered: folder.stop() }

        // The folder's back panel with its tab.
        Item {
            x: 30; y: 122; rotation: -3; transformOrigin: Item.TopLeft
            RectangleShape { x: 24; y: -22; width: 170; height: 34; radius: 8; fillColor: "#c9a15b" }
            RectangleShape { width: 1000; height: 460; radius: 10; fillColor: "#d8b26e"
                             lineColor: "#a98443"; lineWidth: 2 }
            // The sheet the screen's text lies on.
            RectangleShape {
                id: sheet
                x: 14; y: 12; width: 970; height: 434; radius: 4
                fillColor: "#fffdf7"; lineColor: "#e2dccb"; lineWidth: 1
            }
            // The cover: it folds up from its bottom edge until it is gone from sight.
            RectangleShape {
                id: cover
                width: 1000; height: 460; radius: 10
                fillColor: "#e4c07c"; lineColor: "#a98443"; lineWidth: 2
                transform: Scale { id: coverFold; origin.y: 0; yScale: 1 }
                TextField {
                    x: 40; y: 40; width: 600; height: 40
                    htmlText: "<font face='Arial' size='22' color='#6b4e1f'><b>Course file</b></font>"
                }
            }
            MovieClip {
                objectName: "catch_anim"
                x: 475; y: 440; totalFrames: 1
                RectangleShape { id: clasp; width: 50; height: 26; radius: 6; fillColor: "#8a6a35" }
            }
        }

        Timeline {
            startFrame: 1
            endFrame: 40
            enabled: true
            currentFrame: folder.currentFrame
            KeyframeGroup { target: coverFold; property: "yScale"
                Keyframe { frame: 6; value: 1 }
                Keyframe { frame: 26; value: 0; easing.type: Easing.InOutQuad } }
            KeyframeGroup { target: cover; property: "opacity"
                Keyframe { frame: 22; value: 1 } Keyframe { frame: 27; value: 0 } }
            KeyframeGroup { target: sheet; property: "y"
                Keyframe { frame: 18; value: 40 } Keyframe { frame: 30; value: 12; easing.type: Easing.OutCubic } }
        }
    }
}
